#pragma once
// Estado de los controles de la ventana principal, por nombre de control.
// El núcleo lee y escribe aquí el texto de los campos, las marcas, qué está
// habilitado o visible, los paneles de la barra de estado y el avance; la
// ventana refleja cada cambio en sus widgets y devuelve lo que teclea el
// usuario. La línea de órdenes y las pruebas usan el mismo modelo sin widgets.
//
// Además de los controles, el Formulario guarda el estado de la ventana con
// nombres especiales: el título (Control::VentanaPrincipal), los paneles de la
// barra de estado (Control::PanelEstado), la ficha al frente y si las fichas
// se pueden usar (Control::Fichas), el avance (Control::Avance, 0..100) y el
// contador de pasos "k / N" (Control::ContadorPasos). Ver base/Controles.h.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include "base/Controles.h"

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
    void PonElementos(const QString& control, const QStringList& valor);  // listas (Control::ZonaHoraria)

    // Atajos de uso constante.
    void PonEstado(int panel, const QString& texto) { PonTexto(Control::PanelEstado(panel), texto); }
    QString Estado(int panel) const { return Texto(Control::PanelEstado(panel)); }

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
