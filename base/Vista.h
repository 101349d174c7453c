#pragma once
// Lo que el núcleo pide a su interfaz y no es estado de un control:
// cuadros modales, preguntas, el registro de actividad, el foco y dejar
// correr los eventos pendientes. La ventana, la línea de órdenes y las
// pruebas lo implementan cada una a su manera.
#include <QString>

class Vista {
public:
    virtual ~Vista() = default;
    // Mensaje modal de información.
    virtual void Mensaje(const QString& texto) = 0;
    // Pregunta Sí/No con icono de pregunta; true = Sí.
    virtual bool Pregunta(const QString& texto, const QString& titulo) = 0;
    // Una línea del registro de actividad (FActividad), sin marca de tiempo.
    virtual void Registra(const QString& linea) = 0;
    // Pone el foco en un control por su nombre.
    virtual void EnfocaCampo(const QString& control) = 0;
    // Deja que la interfaz atienda sus eventos pendientes (repintar).
    virtual void ProcesaEventos() {}
    // Diálogo del código de verificación; true si el usuario aceptó.
    virtual bool PideCodigoVerificacion(QString& codigo) = 0;
    // Diálogos de archivo: nombre elegido o vacío si se canceló.
    virtual QString PideArchivoGuardar(const QString& carpeta, const QString& propuesto)
    {
        Q_UNUSED(carpeta);
        Q_UNUSED(propuesto);
        return {};
    }
    virtual QString PideArchivoAbrir(const QString& carpeta)
    {
        Q_UNUSED(carpeta);
        return {};
    }
};
