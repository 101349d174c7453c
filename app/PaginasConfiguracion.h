#pragma once
// Las diez fichas de configuración de la ventana principal (PageControl1),
// con sus grupos, campos, etiquetas, límites y pistas. Cada control lleva
// como objectName su nombre de control, que es también su nombre en p.form.
class Programador;
class QTabWidget;
class QWidget;

QTabWidget* CreaPageControl1(Programador& p, QWidget* padre);
