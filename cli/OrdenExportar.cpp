#include "cli/OrdenExportar.h"

#include <QEventLoop>
#include <QFileInfo>

#include "base/Planificador.h"
#include "cli/Consola.h"
#include "cli/FraseConsola.h"
#include "cli/Opciones.h"
#include "lote/CodigoSalida.h"
#include "lote/VistaSesion.h"
#include "motor/Programador.h"
#include "persist/AlmacenClave.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/FrasesSesion.h"

namespace {
// Las contraseñas del archivo de origen se descifran con la clave de esta
// cuenta, que puede estar en el almacén del escritorio.
bool EsperaAlmacen(AlmacenClave& almacen)
{
    almacen.Prepara(AlmacenClave::Uso::Leer);
    if (almacen.EstaLista(AlmacenClave::Uso::Leer))
        return true;
    QEventLoop espera;
    almacen.AvisaSiTarda(AlmacenClave::Uso::Leer, &espera, [] {
        Consola::Error(QStringLiteral("quorel: Esperando al almacén de claves del escritorio (desbloquéelo si lo pide)..."));
    });
    bool lista = false;
    almacen.CuandoLista(AlmacenClave::Uso::Leer, &espera, [&] {
        lista = true;
        espera.quit();
    });
    if (!lista)
        espera.exec();
    return lista;
}

bool EsElMismo(const QString& a, const QString& b)
{
    const QFileInfo ia(a), ib(b);
    return ia.exists() && ib.exists() && ia.canonicalFilePath() == ib.canonicalFilePath();
}
}

int EjecutaExportar(const Opciones& o, const Ajustes& ajustes)
{
    auto falla = [&o](int codigo, const QString& mensaje) {
        Consola::ErrorDeOrden(codigo, mensaje, o.json);
        return codigo;
    };
    if (EsElMismo(o.archivo, o.destino))
        return falla(SalidaUso,
                     QStringLiteral("El destino es el mismo archivo: exporte a otro nombre y conserve el de "
                                    "esta cuenta."));
    QString error;
    std::unique_ptr<FraseSecreta> indicada = FraseIndicada(o, &error);
    if (!error.isEmpty())
        return falla(SalidaUso, error);

    PlanificadorReal reloj;
    VistaSesion callada({});
    Programador p(callada, reloj, ajustes);
    ArchivoConfiguracion& archivo = *p.archivo;
    // Un archivo que ya es para otro equipo se abre con la misma frase.
    if (indicada)
        archivo.Frases().Conoce(indicada->Copia());
    else
        PreparaFrases(o, archivo.Frases());
    if (!EsperaAlmacen(archivo.Almacen()))
        return falla(SalidaArchivo, QStringLiteral("El almacén de claves del escritorio no contestó."));
    // Todo el archivo, identidad incluida: el modelo decide en qué placas se
    // puede programar.
    const EstadoArchivo leido = archivo.LeeConfiguracion(o.archivo, p.form);
    if (!leido.ok)
        return falla(SalidaArchivo, leido.mensaje);
    // En el otro equipo quedarían vacías sin que nadie lo sepa.
    if (leido.secretosIlegibles > 0)
        return falla(SalidaArchivo, leido.mensaje + QStringLiteral(" No se exporta."));

    const std::unique_ptr<FraseSecreta> frase = FraseNueva(std::move(indicada), &error);
    if (!frase)
        return falla(SalidaUso, error);
    const EstadoArchivo hecho = archivo.ExportaConfiguracion(o.destino, *frase);
    archivo.Frases().Olvida();
    if (!hecho.ok)
        return falla(SalidaArchivo, hecho.mensaje);
    Consola::Error(QStringLiteral("quorel: ") + hecho.mensaje);
    return SalidaHecho;
}
