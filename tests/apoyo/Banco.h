#pragma once
// Banco de pruebas del núcleo: un Programador con tiempo virtual, una vista
// de pruebas y conexiones falsas que guardan cada trama enviada.
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "apoyo/VistaPrueba.h"
#include "base/Planificador.h"
#include "link/ConexionPlaca.h"
#include "link/EnlacePlaca.h"
#include "motor/Programador.h"

class ConexionFalsa : public ConexionPlaca {
public:
    explicit ConexionFalsa(QString ip = QStringLiteral("127.0.0.1")) : ip_(std::move(ip)) {}
    bool EstaConectada() const override { return conectada; }
    void Envia(const QByteArray& bytes) override { enviado.append(bytes); }
    QString Ip() const override { return ip_; }
    void Desconecta() override { conectada = false; }

    bool conectada = true;
    QList<QByteArray> enviado;

private:
    QString ip_;
};

// Monta un estado de la cadena para una prueba: los campos de gobierno solo
// se leen desde fuera, y un escenario se arma de una vez.
template <class Cambio>
void Cambia(EstadoCadena& cadena, Cambio cambio)
{
    CamposCadena c = cadena.Foto();
    cambio(c);
    cadena.Restaura(c);
}

// Petición enviada, ya desarmada.
struct Peticion {
    bool escritura = false;
    QString indice;
    QString datos;
    QString Texto() const
    {
        return (escritura ? QStringLiteral("W") : QStringLiteral("R")) + indice
            + (escritura ? QLatin1Char('=') + datos : QString());
    }
};

class Banco {
public:
    explicit Banco(Ajustes ajustes = Ajustes());
    ~Banco();

    PlanificadorVirtual reloj;
    VistaPrueba vista;
    std::unique_ptr<Programador> p;

    // Conecta una placa falsa (pasa por el manejador de conexión).
    ConexionFalsa* Conecta(const QString& ip = QStringLiteral("127.0.0.1"));
    void Desconecta(ConexionFalsa* c);
    // Conexión y estado autorizado sin pasar por la identificación.
    ConexionFalsa* ConectaAutorizada(const QString& modelo = QStringLiteral("QRL-GSM3-D"));

    // Líneas de la placa.
    void Responde(const QString& indice, const QString& valor);
    void Confirma(const QString& indice);
    void Linea(const QString& lineaConCr);
    static QString TramaRespuesta(const QString& indice, const QString& valor);
    static QString TramaConfirmacion(const QString& indice);

    // Todas las peticiones enviadas, en orden.
    QList<Peticion> Peticiones() const;
    // Y las nuevas desde la última llamada.
    QList<Peticion> Nuevas();
    QStringList NuevasTexto();

    QList<ConexionFalsa*> conexiones;

private:
    qsizetype vistas_ = 0;
    QList<Peticion> enviadas_;
};

// Desarma una trama de petición; false si no lo es. Una escritura con datos
// vacíos no se distingue en el cable de una lectura: se toma como lectura.
bool DesarmaPeticion(const QByteArray& trama, Peticion* salida);
