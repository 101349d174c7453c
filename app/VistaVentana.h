#pragma once
// La Vista del programa con ventanas: cuadros modales sobre la ventana
// principal, el registro en MemoLog de FActividad, el foco en los campos y
// los diálogos de archivo y del código de verificación.
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "base/Vista.h"

class VistaVentana : public Vista {
public:
    // Se crea antes que las ventanas (el núcleo la necesita al nacer) y se
    // une a ellas cuando existen; hasta entonces guarda las líneas del registro.
    void PonVentanas(QWidget* principal, QPlainTextEdit* registro);
    // Tras confirmar el cierre ya no se abre ningún cuadro: las placas que se
    // desconectan al cerrar no deben detener la salida con un aviso.
    void PonCerrando(bool cerrando) { cerrando_ = cerrando; }
    bool Cerrando() const { return cerrando_; }

    void Mensaje(const QString& texto) override;
    bool Pregunta(const QString& texto, const QString& titulo) override;
    void Registra(const QString& linea) override;
    void EnfocaCampo(const QString& control) override;
    void ProcesaEventos() override;
    bool PideCodigoVerificacion(QString& codigo) override;
    QString PideArchivoGuardar(const QString& carpeta, const QString& propuesto) override;
    QString PideArchivoAbrir(const QString& carpeta) override;

    // Título de los mensajes de información.
    static QString TituloMensajes() { return QStringLiteral("Programador Quorel"); }

private:
    QPointer<QWidget> principal_;
    QPointer<QPlainTextEdit> registro_;
    QStringList pendientes_;
    bool cerrando_ = false;
};

// Trae al frente la ficha que contiene el control, y cualquier pestaña
// intermedia, y le da el foco con la razón de tabulador.
void MuestraYEnfoca(QWidget* control);
