#pragma once
// La Vista de la línea de órdenes: la de una placa sin ventana, con los
// mensajes por la salida de errores ("quorel: ..."), el registro de actividad
// solo con --verboso, y el código de verificación rechazado pedido sin eco si
// la entrada es una terminal.
#include <QString>
#include <optional>

#include "lote/VistaSesion.h"

class VistaConsola : public VistaSesion {
public:
    explicit VistaConsola(Config config);

    static std::optional<QString> LeeSinEco(const QString& aviso);
};
