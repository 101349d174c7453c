#pragma once
// Diálogos para elegir un archivo, fuera de los de Abrir y Guardar de la
// ventana principal (la ventana del lote elige planes, archivos .qrl y dónde
// exportar). Como los cuadros de mensaje, las pruebas dicen de antemano qué
// se elige: con una respuesta preparada el diálogo no se abre.
#include <QList>
#include <QString>

class QWidget;

class DialogosArchivo {
public:
    struct Pedido {
        bool guardar = false;
        QString titulo;
        QString carpeta;
        QString filtro;
    };

    // Ruta elegida, o vacía si se canceló. filtro: "Plan de placas (*.csv)".
    static QString Abre(QWidget* padre, const QString& titulo, const QString& carpeta, const QString& filtro);
    // Con la extensión del filtro si el nombre no trae ninguna.
    static QString Guarda(QWidget* padre, const QString& titulo, const QString& propuesto, const QString& filtro);

    // --- Guion para las pruebas ---
    // Lo que elige el próximo diálogo (vacío: cancelar), en orden.
    static void PonSiguienteRespuesta(const QString& ruta);
    static const QList<Pedido>& Pedidos();
    static void Reinicia();
};
