// Lista de zonas horarias de ComboBox1. Solo la parte "(UTC±hh:mm)" llega a la
// placa (caracteres 5 a 10); los nombres de lugar son para el instalador. Las
// entradas repetidas son las de siempre: los archivos y las placas ya
// programadas cuentan con que el índice 25 sea "México Zona Centro".
#include "persist/ValoresFabrica.h"

namespace {
// Offset and place names are kept apart in the table and joined with a tab in ZonasHorarias. Both
// are null-terminated UTF-16 literals read by QString::fromUtf16.
struct Zona {
    // Always eleven characters in the form "(UTC±hh:mm)". Zero offsets use a space in place of the
    // sign, so every entry keeps the same width and layout.
    const char16_t* desfase;
    const char16_t* lugares;
};

// Entre "EE." y "UU." va un espacio de no separación.
constexpr Zona kZonas[] = {
    {u"(UTC+04:00)", u"Abu Dhabi, Muscat"},
    {u"(UTC+01:00)", u"África Central Occidental"},
    {u"(UTC+01:00)", u"África Central Occidental"},
    {u"(UTC+02:00)", u"Ammán"},
    {u"(UTC+01:00)", u"Ámsterdam, Berlín, Bern, Roma, Estocolmo, Viena"},
    {u"(UTC+05:00)", u"Asjabad, Tashkent"},
    {u"(UTC+06:00)", u"Astana"},
    {u"(UTC-04:00)", u"Asunción"},
    {u"(UTC+02:00)", u"Atenas, Bucarest"},
    {u"(UTC+12:00)", u"Auckland, Wellington"},
    {u"(UTC+03:00)", u"Bagdad"},
    {u"(UTC+04:00)", u"Baku"},
    {u"(UTC+07:00)", u"Bangkok, Hanói, Yakarta"},
    {u"(UTC+02:00)", u"Beirut"},
    {u"(UTC+01:00)", u"Belgrado, Bratislava, Budapest, Liubliana, Praga"},
    {u"(UTC-05:00)", u"Bogotá, Lima, Quito, Río Branco"},
    {u"(UTC-03:00)", u"Brasilia"},
    {u"(UTC+01:00)", u"Bruselas, Copenhague, Madrid, París"},
    {u"(UTC-01:00)", u"Cabo Verde"},
    {u"(UTC+02:00)", u"Cairo"},
    {u"(UTC+10:00)", u"Canberra, Melbourne, Sídney"},
    {u"(UTC-04:30)", u"Caracas"},
    {u"(UTC 00:00)", u"Casablanca"},
    {u"(UTC-03:00)", u"Cayenne, Fortaleza"},
    {u"(UTC-06:00)", u"Central America"},
    {u"(UTC-06:00)", u"México Zona Centro"},
    {u"(UTC-08:00)", u"México Zona Noroeste"},
    {u"(UTC-07:00)", u"México Zona Pacífico"},
    {u"(UTC-05:00)", u"México Zona Sureste"},
    {u"(UTC+05:30)", u"Chennai, Kolkata, Mumbai, Nueva Delhi"},
    {u"(UTC-03:00)", u"Ciudad Autónoma de Buenos Aires"},
    {u"(UTC+02:00)", u"Damasco"},
    {u"(UTC+06:00)", u"Dhaka"},
    {u"(UTC 00:00)", u"Dublín, Edimburgo, Lisboa, Londres"},
    {u"(UTC+02:00)", u"E. Europa"},
    {u"(UTC+04:00)", u"Ereván"},
    {u"(UTC+02:00)", u"Estambul"},
    {u"(UTC+12:00)", u"Fiyi"},
    {u"(UTC-04:00)", u"Georgetown, La Paz, Manaus, San Juan"},
    {u"(UTC-03:00)", u"Groenlandia"},
    {u"(UTC-03:00)", u"Groenlandia"},
    {u"(UTC-06:00)", u"Guadalajara, Ciudad de México, Monterrey"},
    {u"(UTC+10:00)", u"Guam, Port Moresby"},
    {u"(UTC+02:00)", u"Harare, Pretoria"},
    {u"(UTC-10:00)", u"Hawái"},
    {u"(UTC-10:00)", u"Hawái"},
    {u"(UTC+02:00)", u"Helsinki, Kiev, Riga, Sofía, Tallin, Vilna"},
    {u"(UTC-07:00)", u"Hora de las Montañas Rocosas (EE.\u00A0UU. y Canadá)"},
    {u"(UTC-04:00)", u"Hora del Atlántico (Canadá)"},
    {u"(UTC-05:00)", u"Hora del este (EE.\u00A0UU. y Canadá)"},
    {u"(UTC-08:00)", u"Hora del Pacífico (EE.\u00A0UU. y Canadá)"},
    {u"(UTC-08:00)", u"Hora del Pacífico (EE.\u00A0UU. y Canadá)"},
    {u"(UTC 00:00)", u"Hora universal coordinada"},
    {u"(UTC+12:00)", u"Hora universal coordinada+12"},
    {u"(UTC-02:00)", u"Hora universal coordinada-02"},
    {u"(UTC-11:00)", u"Hora universal coordinada-11"},
    {u"(UTC+05:00)", u"Islamabad, Karachi"},
    {u"(UTC+11:00)", u"Islas Salomón, Nueva Caledonia"},
    {u"(UTC+04:30)", u"Kabul"},
    {u"(UTC+05:45)", u"Kathmandu"},
    {u"(UTC+08:00)", u"Kuala Lumpur, Singapur"},
    {u"(UTC+03:00)", u"Kuwait, Riyadh"},
    {u"(UTC+03:00)", u"Minsk"},
};
}

// The index in the returned list equals the position in kZonas. The 26th entry, index 25, is
// "(UTC-06:00)" TAB "México Zona Centro", the one kZonaPorOmision selects. Duplicated entries each
// take their own index, so removing one would shift every later index and change what stored index
// values refer to.
const QStringList& ZonasHorarias()
{
    // Built once, on the first call, and shared by every caller. The const reference stays valid
    // for the rest of the process, so callers may keep it.
    static const QStringList zonas = [] {
        QStringList l;
        // Sized to the table so the loop appends without reallocating.
        l.reserve(int(std::size(kZonas)));
        for (const Zona& z : kZonas)
            l.append(QString::fromUtf16(z.desfase) + QLatin1Char('\t') + QString::fromUtf16(z.lugares));
        return l;
    }();
    return zonas;
}
