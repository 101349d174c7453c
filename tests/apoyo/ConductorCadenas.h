#pragma once
// Hace de placa obediente sobre un Banco: contesta cada petición nueva (valor
// para una lectura, ACK para una escritura) y avanza el reloj virtual tarea a
// tarea hasta la siguiente petición. Guarda cuándo salió cada petición y
// cuándo se contestó la anterior, para medir la pausa entre ambas.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "apoyo/Banco.h"
#include "link/EnlacePlaca.h"

class ConductorCadenas {
public:
    struct Salida {
        Peticion peticion;
        qint64 enviadaMs = 0;
        qint64 respuestaAnteriorMs = -1;  // -1: la primera, nadie la precede
    };

    explicit ConductorCadenas(Banco& b) : b_(b)
    {
        conexion_ = QObject::connect(b_.p.get(), &Programador::PeticionEnviada, b_.p.get(),
                                     [this](const QString& indice, const QString& datos, bool escritura) {
                                         Salida s;
                                         s.peticion.indice = indice;
                                         s.peticion.datos = datos;
                                         s.peticion.escritura = escritura;
                                         s.enviadaMs = b_.reloj.AhoraMs();
                                         s.respuestaAnteriorMs = ultimaRespuestaMs_;
                                         salidas.append(s);
                                         if (const ConexionFalsa* c = Servida())
                                             dePeticion_[c].insert(c->enviado.size());
                                     });
        // Lo que ya salió antes no es de esta cadena.
        for (const ConexionFalsa* c : b_.conexiones)
            revisadas_[c] = c->enviado.size();
    }
    ~ConductorCadenas() { QObject::disconnect(conexion_); }
    ConductorCadenas(const ConductorCadenas&) = delete;
    ConductorCadenas& operator=(const ConductorCadenas&) = delete;

    // Valor con que contesta cada lectura; sin entrada, "v" + índice.
    QHash<QString, QString> valores;

    // Contesta y avanza hasta que la cadena no pide nada más (o maxPeticiones).
    void Corre(int maxPeticiones = 200)
    {
        qsizetype atendidas = 0;
        for (;;) {
            if (ContestaSeparadora())
                continue;
            if (atendidas >= salidas.size() || atendidas >= maxPeticiones)
                break;
            const Peticion pe = salidas.at(atendidas++).peticion;
            ultimaRespuestaMs_ = b_.reloj.AhoraMs();
            if (pe.escritura)
                b_.Confirma(pe.indice);
            else
                b_.Responde(pe.indice, valores.value(pe.indice, QStringLiteral("v") + pe.indice));
            AvanzaHastaPeticion(atendidas);
        }
    }

    // Deja correr las pausas de la cadena hasta que haya más de n salidas. No
    // toca otros plazos: el del ACK vence solo si la prueba avanza el reloj.
    void AvanzaHastaPeticion(qsizetype n)
    {
        for (int vueltas = 0; salidas.size() <= n && b_.p->pausa.EnPausa() && vueltas < 100; ++vueltas)
            b_.reloj.Avanza(qMax<qint64>(0, b_.reloj.ProximoVencimiento() - b_.reloj.AhoraMs()));
    }

    // La lectura separadora del enlace (link/LineaOcupada.h) no es una
    // petición de la cadena: la placa la contesta igual.
    bool ContestaSeparadora()
    {
        const ConexionFalsa* c = Servida();
        if (!c)
            return false;
        qsizetype& revisadas = revisadas_[c];
        while (revisadas < c->enviado.size()) {
            const QByteArray trama = c->enviado.at(revisadas++);
            Peticion pe;
            if (dePeticion_[c].contains(revisadas) || !DesarmaPeticion(trama, &pe) || pe.escritura)
                continue;
            b_.Responde(pe.indice, QStringLiteral("v") + pe.indice);
            return true;
        }
        return false;
    }

    QStringList Texto() const
    {
        QStringList r;
        for (const Salida& s : salidas)
            r.append(s.peticion.Texto());
        return r;
    }
    QStringList Indices() const
    {
        QStringList r;
        for (const Salida& s : salidas)
            r.append((s.peticion.escritura ? QStringLiteral("W") : QStringLiteral("R")) + s.peticion.indice);
        return r;
    }

    QList<Salida> salidas;

private:
    Banco& b_;
    qint64 ultimaRespuestaMs_ = -1;
    QMetaObject::Connection conexion_;

private:
    const ConexionFalsa* Servida() const
    {
        if (b_.p->enlace->ClientList.isEmpty())
            return nullptr;
        for (const ConexionFalsa* c : b_.conexiones)
            if (c == b_.p->enlace->ClientList.first())
                return c;
        return nullptr;
    }
    QHash<const ConexionFalsa*, QSet<qsizetype>> dePeticion_;  // posiciones (1..n) de las tramas que son peticiones
    QHash<const ConexionFalsa*, qsizetype> revisadas_;
};
