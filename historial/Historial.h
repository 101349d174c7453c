#pragma once
// El historial de lo hecho con las placas: qué se leyó, escribió, devolvió a
// fábrica o probó, desde la ventana, quorel o el lote; cuándo, con qué placa,
// cómo salió y con qué valores. Vive en una base SQLite de la carpeta de datos
// del usuario (~/.local/share/Quorel/historial.sqlite), o en la carpeta que
// diga QUOREL_CARPETA_HISTORIAL.
//
// Anotar nunca detiene la programación: cada operación se escribe en un hilo
// aparte, en una transacción. Si la base no se puede abrir o escribir se avisa
// una sola vez y se sigue programando sin anotar.
//
// Los secretos llegan ya resumidos y protegidos (ver ObservadorOperaciones)
// con una clave propia del historial, que se guarda como la de los archivos
// sin almacén del escritorio: un archivo que solo el usuario puede leer, en su
// carpeta de configuración, aparte de la base. Así una copia de la base no
// lleva con qué abrir sus contraseñas.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QThread>
#include <memory>

#include "motor/RegistroOperacion.h"
#include "persist/AlmacenClave.h"

class EscritorHistorial;
class Programador;

class Historial : public QObject {
    Q_OBJECT
public:
    // La base del usuario, o la de la carpeta de QUOREL_CARPETA_HISTORIAL.
    static QString RutaDelUsuario();
    // Dónde se guarda la clave del historial.
    static AlmacenClave::Opciones OpcionesClave();

    explicit Historial(QString ruta = RutaDelUsuario(), QObject* padre = nullptr);
    // esperaMs: cuánto espera cada escritura a otro programa que tiene la
    // base tomada antes de dejarla para la siguiente vez.
    Historial(QString ruta, int esperaMs, QObject* padre = nullptr);
    // Escribe lo pendiente antes de irse.
    ~Historial() override;
    Historial(const Historial&) = delete;
    Historial& operator=(const Historial&) = delete;

    const QString& Ruta() const { return ruta_; }

    // Anota cada operación que termine en ese programador, con el nombre del
    // programa ("ventana", "quorel", "lote") y la clave del historial.
    void Vigila(Programador& p, const QString& programa);
    // Anota una operación; vuelve enseguida.
    void Anota(const RegistroOperacion& r);
    // Espera a que esté escrito todo lo anotado y entrega sus avisos.
    void EsperaEscrituras();

    // La clave con que se resumen y protegen los secretos (la crea si falta);
    // vacía si no se pudo. Y las que sirven para leerlos.
    QByteArray Clave();
    QList<QByteArray> ClavesLectura();

signals:
    // Una sola vez: la base no se pudo abrir o escribir. La programación sigue.
    void Aviso(const QString& texto);
    // Una operación quedó escrita.
    void Anotada();

private:
    void AlFallar(const QString& motivo);

    QString ruta_;
    QThread hilo_;
    EscritorHistorial* escritor_ = nullptr;
    std::unique_ptr<AlmacenClave> clave_;
    bool avisado_ = false;
};
