#pragma once
// Tramas de la placa: LF, CRC (4 hex), "0", largo (3 hex), cuerpo, CR.
#include <QString>

// Trama de petición para un cuerpo ("#001[]" o "#002[9001]").
QString ArmaTrama(const QString& body);

enum class TipoTrama { Nada, Datos, Confirmacion };

struct ResultadoTrama {
    TipoTrama tipo = TipoTrama::Nada;
    QString Variable_Recibida;  // índice de tres caracteres
    QString datos;              // entre el primer "[" y el primer "]" (solo Datos)
    QString cuerpo;             // desde la posición 10 hasta antes del CR
};

// Revisa una línea recibida, con su CR final. dato recibe la línea recortada.
// Función pura sobre el texto: no lanza, acepta cualquier entrada.
ResultadoTrama RevisaTrama(const QString& line, QString* dato = nullptr);
