#pragma once
// La clave de los secretos en una carpeta temporal de la prueba: nunca el
// almacén del escritorio ni la configuración del usuario que corre las pruebas.
#include <QTemporaryDir>

class ClavePrueba {
public:
    ClavePrueba()
    {
        if (carpeta_.isValid())
            qputenv("QUOREL_CARPETA_CLAVE", carpeta_.path().toUtf8());
    }
    ~ClavePrueba() { qunsetenv("QUOREL_CARPETA_CLAVE"); }
    ClavePrueba(const ClavePrueba&) = delete;
    ClavePrueba& operator=(const ClavePrueba&) = delete;

    bool EsValida() const { return carpeta_.isValid(); }
    QString Carpeta() const { return carpeta_.path(); }

private:
    QTemporaryDir carpeta_;
};
