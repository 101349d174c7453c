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

// Peticiones como "R001" o "W001=valor".
inline QStringList TextosPeticiones(const QList<Peticion>& peticiones)
{
    QStringList r;
    for (const Peticion& pe : peticiones)
        r.append(pe.Texto());
    return r;
}
