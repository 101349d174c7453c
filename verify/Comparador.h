#pragma once
// Comparar con la placa: una lectura global a un registro aparte (la misma
// cadena, las mismas pausas y el mismo avance; el formulario no se toca) y,
// al terminar, la comparación con una configuración. Quien lo usa (la
// ventana, quorel) se entera del final por Terminada.
#include <QObject>
#include <QString>
#include <memory>

#include "base/Entorno.h"
#include "verify/ComparacionConfiguracion.h"

class Global;

class Comparador : public QObject {
    Q_OBJECT
public:
    Comparador(Entorno& e, Global& globales, QObject* padre = nullptr);
    ~Comparador() override;

    // Lee la placa y la compara con configuracion (el formulario o un registro
    // leído de un archivo, que debe seguir vivo hasta Terminada). Si una
    // cadena está en su pausa, arranca cuando termine el paso.
    void Compara(const Formulario& configuracion);
    // La comparación otra vez con lo ya leído (tras cambiar la configuración).
    void ComparaDeNuevo();
    // Deja la lectura en curso: una respuesta tardía ya no se acepta.
    void Cancela();
    bool EstaLeyendo() const { return leyendo_; }
    // La última acabó porque quien la lanzó la canceló (o la detuvo).
    bool EsCancelada() const { return cancelada_; }
    bool HayLectura() const { return hayLectura_; }
    // De la última comparación: desde que arrancó su lectura hasta ahora.
    qint64 DuracionMs() const;

    const ResultadoComparacion& Resultado() const { return resultado_; }
    const Formulario& LeidoDeLaPlaca() const { return *leido_; }
    // Pasa al formulario lo que se leyó de la placa.
    void TomaValoresDeLaPlaca();

    // Los finales que no son de la cadena: los avisa quien los ve.
    void AlTerminarLectura();  // FinalizaProcesoGlobal de una lectura aparte
    void AlPerderPlaca();      // la placa se fue, o llegó otra
    // El enlace cortó la lectura (la placa no contestó la lectura separadora).
    void AlCortarseCadena(const QString& motivo);

signals:
    // hecha: la lectura terminó y Resultado() vale; si no, motivo dice por qué.
    void Terminada(bool hecha, const QString& motivo);

private:
    void Arranca();
    void Falla(const QString& motivo);
    void Interrumpe(const QString& motivo);

    Entorno& e_;
    Global& globales_;
    std::unique_ptr<Formulario> leido_;
    const Formulario* configuracion_ = nullptr;
    ResultadoComparacion resultado_;
    bool leyendo_ = false;
    bool hayLectura_ = false;
    bool cancelada_ = false;
    bool enCola_ = false;  // pedida durante una pausa: arranca cuando termine
    qint64 inicioMs_ = 0;
};
