#pragma once
// Etiquetas de resultado de la prueba de red (LblTestWifi1 y LblTestWifi2):
// negrita, dos líneas, texto plano y el color que les da el núcleo.
class Programador;
class QWidget;

// Busca las dos etiquetas por objectName bajo principal y las enlaza al
// núcleo; devuelve cuántas encontró.
int EnlazaEtiquetasPruebaWifi(Programador& p, QWidget* principal);
