#pragma once
// Reglas de los campos que dependen del estado (cambio y salida de foco).
// Los filtros de tecla y los largos máximos viven en los widgets
// (tabs/ui/FiltrosCampos.h).
#include <QString>
#include <QStringList>

#include "base/Formulario.h"

#include "base/Entorno.h"

class ReglasCampos {
public:
    explicit ReglasCampos(Entorno& e);
    ~ReglasCampos();
    ReglasCampos(const ReglasCampos&) = delete;
    ReglasCampos& operator=(const ReglasCampos&) = delete;

    // El foco deja un campo; false si la regla devolvió el foco al campo.
    // Un campo sin regla de salida devuelve true.
    bool AlSalir(const QString& control);
    // Campos que tienen regla de salida.
    static QStringList CamposConSalida();

    // Reglas de cambio; corren solas con cada cambio del formulario y al crear.
    void LabeledEdit16Change();
    void CheckBox2Click();

private:
    void AlCambiar(const QString& control, Propiedad propiedad);
    Entorno& e_;
    QMetaObject::Connection conexion_;
};
