#pragma once
// Un solo programa por usuario: el segundo arranque (doble clic en otro .qrl,
// o el menú otra vez) entrega su archivo a la ventana que ya corre y termina.
// Se hablan por un socket local en la carpeta de ejecución del usuario, que
// solo él puede abrir.
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

class InstanciaUnica : public QObject {
    Q_OBJECT
public:
    // Sin carpeta, la de ejecución del usuario (XDG_RUNTIME_DIR).
    explicit InstanciaUnica(const QString& carpeta = {}, QObject* padre = nullptr);
    ~InstanciaUnica() override;

    enum class Papel {
        Primera,    // esta es la ventana (escucha si puede: EsEscuchando)
        Entregado,  // otra ventana tiene el archivo: salir sin error
        Fallo,      // otra ventana escucha pero no contestó a tiempo
    };
    // Entrega el archivo (ruta absoluta; vacío: solo traerla al frente) a la
    // ventana que ya corre o, si no hay ninguna, se queda escuchando. Dos
    // arranques a la vez acaban con una sola ventana: la decisión se toma
    // con un candado; un socket que dejó un programa caído se quita.
    Papel Decide(const QString& archivo, int plazoMs = 20000);

    QString RutaSocket() const { return ruta_; }
    bool EsEscuchando() const { return servidor_ != nullptr; }

    // Lo que pide una línea recibida: como mucho una ruta, sin saltos.
    static constexpr qsizetype kLineaMaxima = 16 * 1024;

signals:
    // Otro arranque pide la ventana; archivo vacío si no trae ninguno.
    void Pedida(const QString& archivo);

private:
    void Atiende();
    bool Entrega(const QString& archivo, int plazoMs);
    bool Escucha();

    QString carpeta_;
    QString ruta_;
    QLocalServer* servidor_ = nullptr;
};
