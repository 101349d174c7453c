#pragma once
// Vista de pruebas: guarda todo lo que el núcleo muestra y contesta las
// preguntas y el diálogo del código con respuestas preparadas de antemano.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/Vista.h"

class VistaPrueba : public Vista {
public:
    void Mensaje(const QString& texto) override { mensajes.append(texto); }
    bool Pregunta(const QString& texto, const QString& titulo) override;
    void Registra(const QString& linea) override { registro.append(linea); }
    void EnfocaCampo(const QString& control) override { foco = control; }
    void ProcesaEventos() override
    {
        ++eventosProcesados;
        if (alProcesarEventos)
            alProcesarEventos();
    }
    bool PideCodigoVerificacion(QString& codigo) override;
    QString PideArchivoGuardar(const QString& carpeta, const QString& propuesto) override;
    QString PideArchivoAbrir(const QString& carpeta) override;

    // Respuestas preparadas, en orden. Sin respuesta: No / Cancelar.
    QList<bool> respuestas;
    QStringList codigos;   // cada entrada acepta el diálogo con ese texto
    QStringList archivos;  // siguiente nombre de archivo de cada diálogo
    // Lo que se mostró.
    QStringList mensajes;
    QStringList preguntas;  // "titulo|texto"
    QStringList registro;
    QStringList codigosMostrados;  // lo que el diálogo traía al abrirse
    QString foco;
    QString propuestoGuardar;
    int eventosProcesados = 0;
    QStringList dialogos;  // "abrir" / "guardar", en el orden en que se abrieron
    // Lo que "llega" mientras el núcleo deja correr el bucle de eventos.
    std::function<void()> alProcesarEventos;
};
