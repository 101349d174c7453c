#pragma once
// Revisión de los archivos de una orden antes de tocar la placa: que el .qrl
// que se va a programar sea de verdad una configuración (y de qué modelo), y
// que se pueda guardar donde se pide el de una lectura.
#include <QString>
#include <functional>

class ArchivoConfiguracion;
class Formulario;

struct RevisionQrl {
    bool ok = false;
    QString mensaje;  // por qué no sirve, en español, con la ruta
    QString modelo;   // [COMUNICADOR] MOD; vacío si se guardó sin placa
};

// Un .qrl para programar: existe, se lee, es texto INI con la configuración
// y su modelo, si lo trae, es uno de los seis.
RevisionQrl RevisaArchivoQrl(const QString& ruta);
// Lo que la carga de programar va a encontrar, antes de llamar a ninguna
// placa: cada valor con las reglas de los campos y las contraseñas
// descifradas (por eso espera, si hace falta, al almacén de claves; espera
// dice que empieza a esperarlo). El formulario no se toca.
// Si registro no es nulo, lo leído queda en él (vacío, nuevo).
RevisionQrl RevisaValoresQrl(const QString& ruta, ArchivoConfiguracion& archivo, const std::function<void()>& espera = {},
                             Formulario* registro = nullptr);
// Vacío si se puede guardar ahí; si no, el motivo.
QString RevisaDestinoQrl(const QString& ruta);
// Mensaje de un archivo que es de otro modelo que la placa.
QString MensajeOtroModelo(const QString& ruta, const QString& modeloArchivo, const QString& modeloPlaca);
