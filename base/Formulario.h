#pragma once
// Estado de los controles de la ventana principal, por nombre de control.
// El núcleo lee y escribe aquí el texto de los campos, las marcas, qué está
// habilitado o visible, los paneles de la barra de estado y el avance; la
// ventana refleja cada cambio en sus widgets y devuelve lo que teclea el
// usuario. La línea de órdenes y las pruebas usan el mismo modelo sin widgets.
//
// Nombres especiales (además de los de los controles):
//   "Form1"            texto = título de la ventana principal
//   "StatusBar1.0..2"  texto = paneles de la barra de estado
//   "PageControl1"     texto = nombre de la ficha al frente; habilitado = fichas usables
//   "ProgressBar1"     posicion = 0..100
//   "Label3"           texto = contador de pasos "k / N"
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

enum class Propiedad { Texto, Marcado, Habilitado, Visible, Posicion, Elementos };

class Formulario : public QObject {
    Q_OBJECT
public:
    explicit Formulario(QObject* padre = nullptr) : QObject(padre) {}

    // true si el núcleo o la ventana ya dieron algún valor a ese control.
    bool Conoce(const QString& control) const { return estado_.contains(control); }
    QString Texto(const QString& control) const { return estado_.value(control).texto; }
    bool Marcado(const QString& control) const { return estado_.value(control).marcado; }
    bool Habilitado(const QString& control) const { return estado_.value(control).habilitado; }
    bool Visible(const QString& control) const { return estado_.value(control).visible; }
    int Posicion(const QString& control) const { return estado_.value(control).posicion; }
    QStringList Elementos(const QString& control) const { return estado_.value(control).elementos; }

    void PonTexto(const QString& control, const QString& valor);
    void PonMarcado(const QString& control, bool valor);
    void PonHabilitado(const QString& control, bool valor);
    void PonVisible(const QString& control, bool valor);
    void PonPosicion(const QString& control, int valor);
    void PonElementos(const QString& control, const QStringList& valor);  // listas (ComboBox1)

    // Atajos de uso constante.
    void PonEstado(int panel, const QString& texto) { PonTexto(QStringLiteral("StatusBar1.%1").arg(panel), texto); }
    QString Estado(int panel) const { return Texto(QStringLiteral("StatusBar1.%1").arg(panel)); }

signals:
    // Se emite solo cuando el valor cambia de verdad.
    void Cambiado(const QString& control, Propiedad propiedad);

private:
    struct EstadoControl {
        QString texto;
        bool marcado = false;
        bool habilitado = true;
        bool visible = true;
        int posicion = 0;
        QStringList elementos;
    };
    QHash<QString, EstadoControl> estado_;
};
