#pragma once
// La memoria de la placa: índice -> valor. Lee con "NULL" para lo vacío,
// acepta o rechaza escrituras como lo haría el firmware, y se guarda y se
// carga como JSON ({"001": "...", ...}) para que una placa simulada conserve
// su configuración entre una sesión y otra.
#include <QJsonObject>
#include <QMap>
#include <QString>

class Ajustes;

// Lo que identifica a una placa. Un campo vacío significa "no indicado".
struct IdentidadPlaca {
    QString modelo;
    QString mac;
    QString serie;
    QString firmware;
    QString codigo;
    QString serieKorva;
};

enum class ResultadoEscritura {
    Guardada,       // se confirma
    Ajeno,          // el modelo no tiene ese parámetro
    SoloLectura,    // identidad, escaneo o prueba de red
    ValorInvalido,  // no cabría en una respuesta, o un interruptor con otra palabra
};

class AlmacenParametros {
public:
    // Lo más largo que se guarda: tiene que caber en una respuesta (el largo
    // del cuerpo va en tres dígitos hexadecimales).
    static constexpr int kLargoMaximoValor = 4000;

    // Valores de fábrica del modelo; la identidad completa con valores por
    // omisión lo que venga vacío, y los servidores salen de los ajustes.
    static AlmacenParametros DeFabrica(const IdentidadPlaca& identidad, const Ajustes& ajustes);

    // Arma el almacén de arranque: fábrica, encima el archivo de estado (si
    // existe), encima lo indicado en la identidad. false si el archivo no se
    // puede leer o trae algo que la placa no podría guardar.
    static bool Prepara(const IdentidadPlaca& pedida, const QString& rutaEstado, const Ajustes& ajustes,
                        AlmacenParametros* salida, QString* error);

    QString Modelo() const { return Valor(QStringLiteral("017")); }
    bool Existe(const QString& indice) const;
    // El valor guardado, vacío si no hay.
    QString Valor(const QString& indice) const { return valores_.value(indice); }
    // El valor tal como sale en una respuesta: "NULL" si está vacío.
    QString Lectura(const QString& indice) const;
    // Una escritura que llega de la placa, con las reglas del firmware.
    ResultadoEscritura Escribe(const QString& indice, const QString& datos);
    // Sin reglas: para la carga y las opciones.
    void Pon(const QString& indice, const QString& valor) { valores_.insert(indice, valor); }
    const QMap<QString, QString>& Valores() const { return valores_; }

    QJsonObject AJson() const;
    // Sobrepone las entradas del objeto; no toca nada si alguna es inválida.
    bool SobreponeJson(const QJsonObject& objeto, QString* error);
    // Escritura atómica, solo legible por el dueño (guarda el código de acceso).
    bool Guarda(const QString& ruta, QString* error) const;
    static bool LeeArchivo(const QString& ruta, QJsonObject* objeto, QString* error);

private:
    void PonIdentidad(const IdentidadPlaca& identidad);
    QMap<QString, QString> valores_;
};
