// Un plan o cualquier CSV puede venir de cualquier sitio: leerlo nunca falla,
// y lo que el módulo escribe con las celdas leídas se vuelve a leer igual.
#include <cstddef>
#include <cstdint>

#include "persist/Csv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    LecturaCsv lectura;
    FalloCsv fallo;
    if (!LeeCsv(bytes, &lectura, &fallo)) {
        (void)fallo.Texto();
        return 0;
    }
    for (const FilaCsv& fila : lectura.filas) {
        QStringList celdas;
        for (const CeldaCsv& c : fila.celdas)
            celdas.append(c.texto);
        // Una cabecera con tantas celdas y la fila: la misma fila al releer.
        const QString texto = QStringLiteral("sep=") + lectura.separador + QStringLiteral("\r\n")
            + LineaCsv(QStringList(celdas.size(), QStringLiteral("h")), lectura.separador, FormulasCsv::TalCual)
            + LineaCsv(celdas, lectura.separador, FormulasCsv::TalCual);
        LecturaCsv otra;
        if (!LeeTextoCsv(texto, &otra, &fallo) || otra.filas.size() != 2)
            __builtin_trap();
        QStringList releidas;
        for (const CeldaCsv& c : otra.filas.at(1).celdas)
            releidas.append(c.texto);
        if (releidas != celdas)
            __builtin_trap();
    }
    return 0;
}
