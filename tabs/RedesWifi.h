#pragma once
// Ficha "Wifi": escaneo de redes, elección, prueba y envío de una red, y
// lectura y envío de la ficha completa.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "base/Formulario.h"
#include "base/Planificador.h"

#include "tabs/ArranqueFicha.h"

// Una red que ve la placa (TWiFiNetwork: SSID y SignalLevel en barras).
struct RedWifi {
    QString ssid;
    int nivel = 0;
    bool operator==(const RedWifi& o) const { return ssid == o.ssid && nivel == o.nivel; }
};

// Colores de las etiquetas de resultado, 0xRRGGBB.
namespace ColorWifi {
constexpr unsigned Marino = 0x000080;
constexpr unsigned Verde = 0x008000;
constexpr unsigned Rojo = 0xFF0000;
constexpr unsigned Gris = 0x808080;
}

class RedesWifi : public QObject {
    Q_OBJECT
public:
    explicit RedesWifi(const ContextoFicha& f);
    ~RedesWifi() override;

    // Atiende un botón de la ficha por su nombre de control; false si no es
    // suyo. Un botón deshabilitado no hace nada (pero es suyo).
    bool Pulsa(const QString& boton);
    static QStringList Botones();

    // Lo que el despachador le pasa: true si la línea era de esta ficha
    // (lista de redes 047, prueba 062/063, ACK de una red enviada sola).
    bool AtiendeRespuesta(const QString& indice, const QString& valor);
    bool AtiendeConfirmacion(const QString& indice);

    void ParseWiFiData(const QString& datos);
    void MuestraResultadoTestWifi(const QString& indice, const QString& resultado);
    // Lista de redes ordenada a partir de los datos del escaneo, sin mostrarla.
    static QList<RedWifi> LeeRedesWifi(const QString& datos);

    // Envío de una sola red (1 o 2). La continuación la llama el despachador
    // con cada confirmación esperada mientras EnviandoRedWifi != 0, después
    // de la pausa de 500 ms (la pausa es suya, no de aquí). Devuelve false si
    // no hizo nada: índice ajeno a la secuencia (045, 046, 048, 049) o
    // secuencia ya terminada.
    void EnviaRedWifi(int red);
    bool ContinuaEnvioRedWifi(const QString& indice);
    // Prueba de la red guardada en la placa: "062" principal, "063" secundaria.
    void ProbarRedWifi(const QString& indice);

    void BuscaRedes();      // Button14 "Buscar Redes"
    void BorraRedes();      // Button21 "Borrar Redes"
    void LeeFichaWifi();    // Button15 "Leer Ficha"
    void EnviaFichaWifi();  // Button16 "Enviar Ficha"
    void LimpiaRedesWifi();
    // Copia el SSID de la fila al campo de la red elegida con RadioButton7/8;
    // fila < 0 = ninguna fila actual.
    void UpdateSSIDFromSelectedRow(int fila);
    void ActualizaBotonesProbarWifi();
    // "Detener": ni la cuenta del escaneo ni el plazo de la prueba siguen.
    void Detiene();
    // El enlace cortó la cadena antes de que saliera la petición (la placa no
    // contestó la lectura separadora): lo mismo, y la etiqueta lo dice.
    void AlCortarseCadena();
    // La placa se fue: su respuesta ya no llegará.
    void AlPerderPlaca();

    // Lo que muestra la rejilla: una fila por red (una fila vacía si no hay).
    const QList<RedWifi>& Redes() const { return redes_; }
    // Color de LblTestWifi1 / LblTestWifi2.
    unsigned ColorEtiqueta(const QString& etiqueta) const { return colores_.value(etiqueta, ColorWifi::Marino); }

    // Estado de la ficha.
    int ContWifi;                 // segundos que quedan de la cuenta atrás del escaneo
    Temporizador TWifi;           // 1 s, cuenta atrás del escaneo
    Temporizador FTimerTestWifi;  // plazo de la prueba de red
    QString FIndiceTestWifi;

signals:
    void RedesCambiadas();
    void ColorEtiquetaCambiado(const QString& etiqueta, unsigned rgb);

private:
    void TerminaEsperas(const QString& textoPrueba);
    bool RechazaSecretoRetenido();
    void TWifiTimer();
    void TerminaEscaneo();
    void TimerTestWifiTimer();
    void AlCambiar(const QString& control, Propiedad propiedad);
    void PonEtiqueta(const QString& etiqueta, unsigned rgb, const QString& texto);
    int SegundosEscaneo() const;
    void TerminaEnvioRedWifi();

    Entorno& e_;
    EnlacePlaca& enlace_;
    Avance& avance_;
    QList<RedWifi> redes_;
    QHash<QString, unsigned> colores_;
};
