#pragma once
// Ayudas de las pruebas de las fichas: rellenar campos con una lista corta de
// asignaciones y comparar peticiones sabiendo qué partes ya están construidas.
#include <QString>
#include <QStringList>

#include "apoyo/Banco.h"
#include "params/Avance.h"
#include "params/Catalogo.h"

// "Campo=texto" pone el texto; "Campo:1" / "Campo:0" marca o desmarca.
inline void Rellena(Programador& p, const QStringList& asignaciones)
{
    for (const QString& a : asignaciones) {
        const qsizetype igual = a.indexOf(QLatin1Char('='));
        const qsizetype dos = a.indexOf(QLatin1Char(':'));
        if (igual > 0 && (dos < 0 || igual < dos))
            p.PonCampo(a.left(igual), a.mid(igual + 1));
        else if (dos > 0)
            p.form.PonMarcado(a.left(dos), a.mid(dos + 1) == QLatin1String("1"));
    }
}

// Mientras el catálogo no tenga su tabla, el valor que sale hacia la placa no
// es el definitivo: se comparan índice y sentido, y el valor cuando ya existe.
inline bool CatalogoListo() { return BuscaParametro(QStringLiteral("001")) != nullptr; }

// La barra de avance hace su trabajo (y no es todavía la de relleno).
inline bool AvanceListo(Programador& p)
{
    const int antes = p.form.Posicion(QStringLiteral("ProgressBar1"));
    p.avance->PonAvance(37);
    const bool listo = p.form.Posicion(QStringLiteral("ProgressBar1")) == 37;
    p.form.PonPosicion(QStringLiteral("ProgressBar1"), antes);
    return listo;
}

// Peticiones como "R001" o "W001=valor"; sin valor cuando conValor es false.
inline QStringList Comparables(const QList<Peticion>& peticiones, bool conValor)
{
    QStringList r;
    for (const Peticion& pe : peticiones)
        r.append(conValor ? pe.Texto() : pe.Texto().section(QLatin1Char('='), 0, 0));
    return r;
}

inline QStringList Comparables(const QStringList& textos, bool conValor)
{
    QStringList r;
    for (const QString& t : textos)
        r.append(conValor ? t : t.section(QLatin1Char('='), 0, 0));
    return r;
}
