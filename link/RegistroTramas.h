#pragma once
// Las tramas contadas para el registro de soporte. El enlace no sabe qué
// parámetro es secreto: quien lo sabe le da la regla. Sin regla, ningún valor
// se muestra, solo su largo; una línea que no es trama, tampoco.
#include <QString>
#include <functional>

// ¿Puede verse en el registro el valor de este índice?
using ValorVisible = std::function<bool(const QString& indice)>;

// "lectura #001" o "escritura #046: (oculto, 11 caracteres)".
QString DescribePeticion(const QString& indice, const QString& datos, bool escritura, const ValorVisible& visible);
// "#001 «central.example.com»", "confirmación #046" o "línea de 7 caracteres
// que no es una trama válida".
QString DescribeLinea(const QString& linea, const ValorVisible& visible);
