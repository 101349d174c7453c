#pragma once
// Une los widgets de una ventana, por su objectName, con el estado de los
// controles del núcleo (p.form), en los dos sentidos:
//   QLineEdit, QComboBox, QPlainTextEdit, QLabel, botones  texto
//   QCheckBox, QRadioButton                               marcado
//   QComboBox                                             elementos
//   QProgressBar                                          posición
//   la ventana misma ("Form1")                            texto = título
//   QTabWidget ("PageControl1")                           texto = ficha al frente
//   página de pestañas (Servidor, Wifi, ...)              visible/habilitado = su pestaña
//   todo widget y acción                                  habilitado, visible
// Al enlazar, un control que el núcleo ya conoce toma su valor; uno que no,
// le da al núcleo el suyo. Los clics de botones y acciones llegan al núcleo
// con p.Pulsa(nombre) y la pérdida de foco de un campo con p.reglas->AlSalir.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include "base/Formulario.h"

class Programador;
class QWidget;

class Enlazador : public QObject {
    Q_OBJECT
public:
    Enlazador(Programador& p, QWidget* ventana);

    // Enlaza los controles con nombre que aún no lo están; se puede repetir
    // si la ventana crea controles después.
    void Enlaza();
    // Controles cuyos clics atiende la propia ventana (no van al núcleo).
    void PonSoloVentana(const QStringList& controles);
    QObject* Control(const QString& nombre) const { return controles_.value(nombre); }
    // Vuelve a aplicar el habilitado de todos: el de cada control en el
    // núcleo, salvo lo que una secuencia en marcha apaga.
    void RefrescaHabilitado();

signals:
    // Un botón, opción de menú o botón de barra se pulsó; atendido = lo que devolvió el núcleo.
    void Pulsado(const QString& control, bool atendido);
    // El foco dejó un campo (después de pasar por las reglas del núcleo).
    void Salio(const QString& control);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    enum class Tipo { Ventana, Fichas, Pagina, Campo, Lista, Memo, Etiqueta, Marca, Boton, Barra, Accion, Otro };

    bool EsEnlazable(QObject* objeto) const;
    Tipo TipoDe(QObject* objeto) const;
    void EnlazaControl(QObject* objeto);
    void ConectaSenales(QObject* objeto, Tipo tipo);
    void AlCambiarModelo(const QString& control, Propiedad propiedad);
    // Del núcleo al widget.
    void Aplica(QObject* objeto, Propiedad propiedad);
    void AplicaTodo(QObject* objeto);
    // Del widget al núcleo.
    void Siembra(QObject* objeto, bool soloTexto = false);
    void DelWidget(QObject* objeto, Propiedad propiedad);
    void AlPulsar(const QString& control);

    QString Texto(QObject* objeto) const;
    void PonTextoWidget(QObject* objeto, const QString& texto);
    bool TieneTexto(Tipo tipo) const;

    Programador& p_;
    QWidget* ventana_;
    QHash<QString, QPointer<QObject>> controles_;
    QHash<QObject*, Tipo> tipos_;
    QSet<QString> soloVentana_;
    QString aplicando_;      // control que se está escribiendo desde el núcleo
    bool saliendo_ = false;  // una regla de salida en curso (puede abrir un cuadro)
};
