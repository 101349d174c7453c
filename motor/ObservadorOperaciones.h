#pragma once
// Lleva la cuenta de lo que se hace con cada placa: ve arrancar cada cadena
// (lectura o programación global, reinicio de fábrica, una ficha, un grupo
// suelto, la prueba de una red WiFi), junta los valores que salen y llegan
// por índice, y ve cómo acaba: bien cuando la acción vuelve a "Ninguna", mal
// por una escritura sin confirmar, por la placa bloqueada, por una
// desconexión, porque otra cadena la reemplazó o porque quien maneja la placa
// la da por perdida. Al acabar emite un solo registro.
//
// Como mira al núcleo y no a quien pulsa, la ventana, quorel y el lote dejan
// la misma cuenta; cada programa solo dice su nombre y, si lo sabe, el archivo.
//
// Los secretos (contraseñas y código de acceso) no salen de aquí en claro: se
// resumen y se protegen con la clave que se le dé. Sin clave, solo consta que
// había un secreto.
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "base/Entorno.h"
#include "motor/RegistroOperacion.h"

class ArchivoConfiguracion;
class ConfirmacionEscritura;
class EnlacePlaca;

class ObservadorOperaciones : public QObject {
    Q_OBJECT
public:
    ObservadorOperaciones(Entorno& e, EnlacePlaca& enlace, ConfirmacionEscritura& confirmacion,
                          const ArchivoConfiguracion& archivo, QObject* padre = nullptr);
    ~ObservadorOperaciones() override;

    // "ventana", "quorel", "lote"...
    void PonPrograma(const QString& programa) { programa_ = programa; }
    // El archivo de las operaciones que siguen. Sin él, una escritura lleva el
    // último .qrl cargado o guardado.
    void PonArchivo(const QString& ruta) { archivo_ = ruta; }
    // De dónde sale la clave con que se resumen y protegen los secretos.
    void PonClave(std::function<QByteArray()> clave) { clave_ = std::move(clave); }

    bool HayOperacionEnCurso() const { return curso_.has_value(); }
    // La operación en curso termina mal con ese motivo (la placa se da por
    // perdida, el programa se cierra). Sin operación en curso, nada.
    void InterrumpeEnCurso(const QString& motivo);
    // Quien maneja la placa pulsó "Detener": la operación en curso consta
    // como detenida, con hasta dónde llegó.
    void DetieneEnCurso(const QString& hastaDonde);

    // Una comparación de la placa con un archivo, hecha por su componente. Los
    // valores van en claro, con su índice, su sentido (Leido: la placa;
    // Esperado: el archivo) y su valor; ficha, campo y significado los pone el
    // catálogo, y los secretos se protegen aquí como en cualquier operación.
    // hecha: la comparación llegó al final; lo que encontró (también sus
    // diferencias) es su resultado, no un fallo.
    void RegistraComparacion(const QString& archivo, bool hecha, const QString& mensaje, const QList<ValorOperacion>& valores,
                             qint64 duracionMs);
    // La próxima comparación es la lectura que verifica lo que se acaba de
    // programar, y así se anota.
    void MarcaVerificacion() { verificacion_ = true; }

    // Lo que el Programador le pasa: cada línea de la placa y la baja de una
    // placa (antes de que la barra de estado vuelva a "Ninguna").
    void AlRecibirLinea(const QString& linea);
    void AlIrsePlaca(bool eraLaActiva, const QString& ip, const QString& programadaEnParte);
    // Cada arranque de una cadena (el Programador reparte el aviso).
    void AlArrancar(ArranqueCadena arranque);

signals:
    void OperacionTerminada(const RegistroOperacion& registro);

private:
    struct EnCurso {
        int numero = 0;  // cuál de las abiertas: lo que se programó para otra no la cierra
        RegistroOperacion r;
        qint64 inicioMs = 0;
        QString primerIndice;      // el de la primera petición: dice la ficha o el grupo
        QString lecturaPendiente;  // índice leído que aún no contestó
    };

    void AlEnviar(const QString& indice, const QString& datos, bool escritura);
    void AlCambiarAccion();
    void AlCompletarAvance();
    void Abre(TipoOperacion tipo);
    // Con la primera petición se sabe de qué ficha o grupo es.
    void PonDetalle(const QString& indice);
    void Cierra(bool correcta, const QString& mensaje);
    void Emite(RegistroOperacion r);
    QString ResumenExito() const;

    Entorno& e_;
    EnlacePlaca& enlace_;
    ConfirmacionEscritura& confirmacion_;
    const ArchivoConfiguracion& archivoConfiguracion_;
    QString programa_;
    QString archivo_;
    bool verificacion_ = false;
    std::function<QByteArray()> clave_;
    std::optional<EnCurso> curso_;
    int abiertas_ = 0;
    int revision_ = 0;  // la revisión pendiente del final de una ficha
};

// Un valor con lo que el catálogo dice de su índice (ficha, campo,
// significado, si es secreto).
ValorOperacion ValorDeCatalogo(const QString& indice, SentidoValor sentido, const QString& valor);
