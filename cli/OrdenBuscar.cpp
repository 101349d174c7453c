#include "cli/OrdenBuscar.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "base/TextoSegundos.h"
#include "cli/AjustesOrden.h"
#include "cli/Consola.h"
#include "cli/Opciones.h"
#include "cli/TablaTexto.h"
#include "cli/VistaConsola.h"
#include "discovery/BuscarPlaca.h"
#include "motor/Programador.h"

namespace {
QString FinDeBusqueda(int encontradas)
{
    if (encontradas == 0)
        return QStringLiteral("No se encontraron placas. Una placa con firmware anterior no contesta la búsqueda: "
                              "llámela con --cualquiera (por ejemplo, quorel leer ARCHIVO.qrl --cualquiera).");
    const QString cuantas =
        encontradas == 1 ? QStringLiteral("1 placa encontrada") : QStringLiteral("%1 placas encontradas").arg(encontradas);
    return cuantas
        + QStringLiteral(". Para trabajar con una, indique su MAC con --mac (por ejemplo, quorel leer "
                         "ARCHIVO.qrl --mac MAC).");
}

// Las respuestas descartadas se anotan una a una en el registro, que solo
// --verboso muestra: sin él, al menos se dice cuántas hubo.
QString Descartadas(int n, bool verboso)
{
    if (n == 0)
        return {};
    const QString cuantas = n == 1 ? QStringLiteral("1 respuesta no válida descartada")
                                   : QStringLiteral("%1 respuestas no válidas descartadas").arg(n);
    if (verboso)
        return cuantas + u'.';
    return cuantas + (n == 1 ? QStringLiteral(" (--verboso la muestra).") : QStringLiteral(" (--verboso las muestra)."));
}

int Falla(const Opciones& o, int codigo, const QString& mensaje)
{
    if (o.json)
        Consola::Salida(QStringLiteral("[]\n"));
    Consola::Error(QStringLiteral("quorel: ") + mensaje);
    return codigo;
}
}

int EjecutaBuscar(const Opciones& o, const Ajustes& ajustes)
{
    VistaConsola::Config config;
    config.verboso = o.verboso;
    VistaConsola vista(config);
    PlanificadorReal reloj;
    Programador p(vista, reloj, AjustesDeOrden(o, ajustes));

    QStringList redes;
    LocalIPList(redes);
    if (!o.red.isEmpty()) {
        redes.removeAll(o.red);
        redes.prepend(o.red);
    }
    if (redes.isEmpty())
        return Falla(o, SalidaUso, QStringLiteral("Este PC no tiene ninguna red IPv4 activa: indique su dirección con --red."));
    p.form.PonElementos(ControlBuscar::Red, redes);

    QEventLoop bucle;
    QObject::connect(&p.form, &Formulario::Cambiado, &bucle, [&](const QString& control, Propiedad propiedad) {
        if (control == ControlBuscar::Buscar && propiedad == Propiedad::Habilitado && p.form.Habilitado(ControlBuscar::Buscar)
            && !p.buscador->Buscando())
            bucle.quit();
    });
    // Mostrar la ventana de búsqueda arranca la búsqueda, como en el programa.
    p.form.PonVisible(ControlBuscar::Ventana, true);
    const QString red = p.Campo(ControlBuscar::Red);
    // Una búsqueda que no salió no es una búsqueda sin placas.
    if (!p.buscador->BusquedaEnviada()) {
        const QString estado = p.Campo(ControlBuscar::Estado);
        p.form.PonVisible(ControlBuscar::Ventana, false);
        return Falla(o, SalidaBusquedaSinEnviar, estado);
    }
    if (!p.buscador->EscuchaActiva()) {
        p.form.PonVisible(ControlBuscar::Ventana, false);
        return Falla(o, SalidaSinPlaca, p.Campo(ControlBuscar::Estado));
    }
    Consola::Error(QStringLiteral("Buscando placas en la red de %1 durante %2...").arg(red, TextoSegundos(o.segundos)));
    if (p.buscador->Buscando())
        bucle.exec();

    const TarjetasEncontradas& t = p.buscador->Tarjetas();
    // Con una sola red en el PC la columna no dice nada; con cable y WiFi a la
    // vez dice por cuál contestó cada placa.
    const bool conRedPc = redes.size() > 1;
    QJsonArray lista;
    QList<QStringList> filas;
    for (int i = 0; i < t.Cuenta(); ++i) {
        const TarjetaEncontrada& f = t.Fila(i);
        filas.append({f.MAC, f.Modelo, f.Firmware, f.Serie, f.IP});
        if (conRedPc)
            filas.last().append(f.RedPC);
        lista.append(QJsonObject{{QStringLiteral("mac"), f.MAC},
                                 {QStringLiteral("modelo"), f.Modelo},
                                 {QStringLiteral("firmware"), f.Firmware},
                                 {QStringLiteral("serie"), f.Serie},
                                 {QStringLiteral("ip"), f.IP},
                                 {QStringLiteral("red_pc"), f.RedPC}});
    }
    // El estado de la ventana habla de sus botones; aquí se habla de las
    // opciones. Si la escucha se perdió por el camino, lo que cuenta es su error.
    const QString estado = p.buscador->EscuchaActiva() ? FinDeBusqueda(t.Cuenta()) : p.Campo(ControlBuscar::Estado);
    p.form.PonVisible(ControlBuscar::Ventana, false);
    Consola::Error(estado);
    const QString descartadas = Descartadas(p.buscador->RespuestasDescartadas(), o.verboso);
    if (!descartadas.isEmpty())
        Consola::Error(descartadas);
    if (o.json)
        Consola::SalidaJson(QJsonDocument(lista));
    else if (!filas.isEmpty()) {
        QStringList titulos = {QStringLiteral("MAC"), QStringLiteral("Modelo"), QStringLiteral("Firmware"),
                               QStringLiteral("Serie"), QStringLiteral("IP")};
        if (conRedPc)
            titulos.append(QStringLiteral("Red del PC"));
        Consola::Salida(TablaTexto(titulos, filas));
    }
    return SalidaHecho;
}
