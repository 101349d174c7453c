#pragma once
// Una placa de principio a fin sin ventana: espera a que se conecte, deja que
// el núcleo la identifique y compruebe su código como en la ventana, hace el
// trabajo pedido con las mismas cadenas (lectura global, programación global,
// comparación con un archivo, fábrica, WiFi) y dice cómo terminó, con su
// código de salida.
//
// El final de cada cosa se ve en los campos de gobierno del Programador y en
// su formulario (global, la acción de la barra de estado, Leyendo_Tarjeta,
// VerificacionHecha...). Una placa que calla o contesta basura se da por
// perdida cuando pasa la espera de respuesta sin que salga la petición
// siguiente.
#include <QJsonObject>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include <memory>

#include "base/Planificador.h"
#include "persist/AlmacenClave.h"

class Formulario;
class Programador;
class VistaSesion;
struct ParametroComparado;

enum class Trabajo { Leer, Programar, Comparar, Fabrica, WifiEscanear, WifiProbar };

// Lo que toca programar en una placa del lote: su archivo y, si ya se armó,
// la configuración que sale de él (con los valores de su fila).
struct ConfiguracionLote {
    QString archivo;
    std::shared_ptr<const Formulario> registro;
};

struct EncargoPlaca {
    Trabajo trabajo = Trabajo::Leer;
    QString archivo;    // leer: dónde guardar; programar, comparar: de dónde cargar
    int redWifi = 1;    // wifi probar
    QString macPedida;  // otra placa se rechaza y se sigue esperando
    // Lote: lo que toca a cada MAC; archivo vacío y el motivo si no toca (no
    // está en el plan, o ya se atendió).
    std::function<ConfiguracionLote(const QString& mac, QString* motivo)> configuracionDeMac;
    int esperaRespuestaMs = 10000;
    bool verificar = false;        // programar: después, leer y comparar con el archivo
    bool soloDiferencias = false;  // programar: leer antes y escribir solo lo que difiere
};

// Una diferencia como la da quorel: en JSON (de un secreto, sin valores) y
// en una línea, "SECCION/CLAVE: archivo «a», placa «b»" o "SECCION/CLAVE: distinta".
QJsonObject JsonDiferencia(const ParametroComparado& p);
QString LineaDiferencia(const QJsonObject& diferencia);

class SesionPlaca : public QObject {
    Q_OBJECT
public:
    enum class Fase { EsperandoConexion, Identificando, Trabajando, Terminada };
    // Código de una placa del lote que no toca programar.
    static constexpr int kFueraDelPlan = -1;

    SesionPlaca(Programador& p, VistaSesion& vista, EncargoPlaca encargo, QObject* padre = nullptr);
    ~SesionPlaca() override;

    Fase FaseActual() const { return fase_; }
    bool EstaTerminada() const { return fase_ == Fase::Terminada; }
    int Codigo() const { return codigo_; }
    QString Mensaje() const { return mensaje_; }
    // Lo que la orden da como resultado: ip, mac, modelo, firmware, serie,
    // archivo, redes, prueba, diferencias...
    const QJsonObject& Datos() const { return datos_; }
    QString Mac() const;
    QString Modelo() const;
    // Milisegundos desde la conexión hasta el final (0 si no se conectó).
    qint64 DuracionMs() const;

    // Termina desde fuera (plazo de conexión vencido...). Una sola vez.
    void Termina(int codigo, const QString& mensaje);
    // Vencida la espera sin placa: con el mensaje dado, o con lo que le pasó
    // a la última conexión descartada, si la hubo.
    void TerminaSinPlaca(const QString& mensaje);

signals:
    // Un hito para la consola: conectada, identificada, guardado...
    void Hito(const QString& texto);
    void Terminada(int codigo, const QString& mensaje);
    // La placa identificada no es la pedida: quien escucha la desconecta.
    void PlacaAjena();
    // Lo conectado no se identificó en su plazo, o se fue antes: quizá no era
    // una placa. La sesión vuelve a esperar; quien escucha cierra esa conexión
    // si sigue abierta y atiende a la siguiente.
    void ConexionDescartada(const QString& aviso);

private:
    void AlConectar();
    void AlDesconectar(const QString& ip);
    void Descarta(const QString& mensaje, bool sigueConectada);
    void AlEnviar(const QString& indice);
    void PideRevision();
    void Revisa();
    void IdentificacionHecha();
    void Trabaja();
    void EmpiezaProgramacion();
    void CargaYPrograma();
    // Comparar y verificar: una lectura aparte y la comparación con el archivo.
    enum class Comparacion { Ninguna, Archivo, AntesDeEscribir, Verificacion };
    void EmpiezaComparacion();
    void LeeArchivoYCompara();
    void Compara(Comparacion para, const Formulario& configuracion);
    void AlTerminarComparacion(bool hecha, const QString& motivo);
    void AlTerminarDiferencias(bool hecho, const QString& motivo);
    void Verifica();
    void GuardaDiferencias();
    void Programa();
    // Sigue cuando la clave de las contraseñas está lista para ese uso.
    void EsperaClave(AlmacenClave::Uso uso, std::function<void()> sigue);
    void EmpiezaEscaneo();
    void EmpiezaPrueba();
    void ExplicaQueNoArranco(int codigoCampos);
    void RevisaGlobal();
    void TerminaGlobal();
    void AlRecibirRedes();
    void VenceEscaneo();
    void AlCambiarPrueba();
    void VenceSilencio();

    Programador& p_;
    VistaSesion& vista_;
    EncargoPlaca encargo_;
    Fase fase_ = Fase::EsperandoConexion;
    int codigo_ = 0;
    QString mensaje_;
    QJsonObject datos_;
    QString archivo_;
    bool globalEnCurso_ = false;
    Comparacion comparacion_ = Comparacion::Ninguna;
    std::unique_ptr<Formulario> delArchivo_;  // comparar: el archivo, aparte del formulario
    bool ajenaSaliendo_ = false;
    QStringList ajenas_;  // las MAC que llegaron sin ser la pedida
    QString descarte_;    // lo que le pasó a la última conexión descartada
    QString etiquetaPrueba_;
    qint64 conectadaMs_ = -1;
    qint64 finMs_ = -1;

    // Silencio de la placa: desde la última petición sin que salga otra.
    Temporizador silencio_;
    QString ultimoIndice_;
    int lineasDesdeEnvio_ = 0;
    int revision_ = 0;
    int envioDiferido_ = 0;
    QList<QMetaObject::Connection> conexiones_;
};
