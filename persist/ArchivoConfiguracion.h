#pragma once
// Archivos de configuración .qrl (INI, CR LF, Windows-1252): guardar lo que
// muestran los campos y volver a cargarlo. Cargar solo toca los campos; nada
// llega a la placa hasta que el usuario envía.
#include <QString>
#include <memory>

#include "base/Entorno.h"
class AlmacenClave;

// Carpeta "Quorel" de los documentos del usuario; la crea si falta.
QString GetQuorelDataPath();
QString RemoveColonsFromMAC(const QString& mac);

// Resultado de guardar o cargar sin diálogo. El mensaje, en español, nunca
// lleva el valor de una contraseña ni del código de acceso.
struct EstadoArchivo {
    bool ok = false;
    QString mensaje;
    int secretosIlegibles = 0;  // contraseñas protegidas que no se pudieron recuperar
};

class ArchivoConfiguracion {
public:
    explicit ArchivoConfiguracion(Entorno& e);
    ~ArchivoConfiguracion();

    // Menú "Archivo": Guardar y Abrir, con sus diálogos. Si la clave espera al
    // almacén del escritorio, guardar o cargar ocurre cuando este contesta.
    void SaveFormDataWithDialog();
    void LoadFormDataWithDialog();
    // Lo que hace Abrir con el archivo elegido, con sus mensajes; también para
    // el archivo con que se arranca la ventana (doble clic en un .qrl).
    void AbreConfiguracion(const QString& ruta);
    // Guardar1 y Abrir1; false si el control no es suyo.
    bool Pulsa(const QString& control);

    // Sin diálogo (línea de órdenes). Guardar actualiza un archivo existente
    // en su sitio y lo reemplaza de una vez: si algo falla, el anterior queda
    // intacto. Cargar un archivo que no existe no toca ningún campo.
    EstadoArchivo GuardaConfiguracion(const QString& ruta);
    EstadoArchivo CargaConfiguracion(const QString& ruta);

    // "Cuenta_MAC_aammdd.qrl" con placa conectada o MAC conocida; si no, "config.qrl".
    QString NombrePropuesto() const;

    // De dónde sale la clave que protege las contraseñas (pruebas, línea de órdenes).
    void PonAlmacenClave(std::unique_ptr<AlmacenClave> almacen);
    AlmacenClave& Almacen();

private:
    Entorno& e_;
    std::unique_ptr<AlmacenClave> almacen_;
};
