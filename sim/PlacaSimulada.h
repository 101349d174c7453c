#pragma once
// Placa simulada: habla el protocolo de la placa por TCP y responde a la
// búsqueda UDP. La usan el ejecutable placa-simulada y las pruebas.
#include <QObject>

class PlacaSimulada : public QObject {
    Q_OBJECT
public:
    explicit PlacaSimulada(QObject* padre = nullptr) : QObject(padre) {}
};
