#include "tabs/ArranqueFicha.h"

#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "params/Avance.h"
#include "tabs/RespaldoLectura.h"

const QString kNoHayPlacaConectada = QStringLiteral("No hay placa conectada. ¡Verifique!");
const QString kAccionLeyendo = QStringLiteral("Acción: Leyendo ... ");
const QString kAccionProgramando = QStringLiteral("Acción: Programando ... ");
const QString kAccionNinguna = QStringLiteral("Acción: Ninguna ");

bool HayPlacaConectada(Entorno& e, const QString& mensaje)
{
    if (e.cadena.cliente_tarjeta)
        return true;
    e.vista.Mensaje(mensaje);
    return false;
}

bool PasaComprobaciones(Entorno& e, const QList<Comprobacion>& comprobaciones)
{
    for (const Comprobacion& c : comprobaciones) {
        if (e.Campo(c.campo).size() < c.largoMinimo) {
            e.vista.Mensaje(c.mensaje);
            e.vista.EnfocaCampo(c.campo);
            return false;
        }
    }
    return true;
}

void LeeFichaComun(const ContextoFicha& f, const LecturaFicha& ficha)
{
    Entorno& e = f.e;
    if (!HayPlacaConectada(e))
        return;
    RespaldoLectura::De(e.form).Guarda(ficha.campos, ficha.marcasQueApaga);
    for (const QString& campo : ficha.campos)
        e.PonCampo(campo, QString());
    for (const QStringList& grupo : ficha.marcasQueApaga)
        for (const QString& marca : grupo)
            e.form.PonMarcado(marca, false);
    f.avance.PonAvance(0);
    e.PonEstado(1, kAccionLeyendo);
    e.Registra(ficha.registro);
    // Que se vean los campos vacíos y el estado antes de que llegue nada.
    e.vista.ProcesaEventos();
    // Después de procesar eventos: una respuesta tardía de la cadena anterior
    // se descarta con su pausa en vez de correr con las marcas de esta.
    e.pausa.Anula();
    f.avance.PonAvance(0);
    e.cadena.IniciaLecturaFicha(ficha.leerSoloFicha);
    f.enlace.Lee(ficha.primerIndice);
}
