#include "tabs/ArranqueFicha.h"

#include "base/Vista.h"
#include "motor/Programador.h"
#include "params/Avance.h"

const QString kNoHayPlacaConectada = QStringLiteral("No hay placa conectada. ¡Verifique!");
const QString kAccionLeyendo = QStringLiteral("Accción: Leyendo ... ");
const QString kAccionProgramando = QStringLiteral("Accción: Programando ... ");
const QString kAccionNinguna = QStringLiteral("Accción: Ninguna ");

bool HayPlacaConectada(Programador& p, const QString& mensaje)
{
    if (p.cliente_tarjeta)
        return true;
    p.vista.Mensaje(mensaje);
    return false;
}

bool PasaComprobaciones(Programador& p, const QList<Comprobacion>& comprobaciones)
{
    for (const Comprobacion& c : comprobaciones) {
        if (p.Campo(c.campo).size() < c.largoMinimo) {
            p.vista.Mensaje(c.mensaje);
            p.vista.EnfocaCampo(c.campo);
            return false;
        }
    }
    return true;
}

void LeeFichaComun(Programador& p, const LecturaFicha& ficha)
{
    if (!HayPlacaConectada(p))
        return;
    p.IniciaSecuencia();
    for (const QString& campo : ficha.campos)
        p.PonCampo(campo, QString());
    for (const QString& marca : ficha.marcasQueApaga)
        p.form.PonMarcado(marca, false);
    p.avance->PonAvance(0);
    p.PonEstado(1, kAccionLeyendo);
    p.Registra(ficha.registro);
    // Que se vean los campos vacíos y el estado antes de que llegue nada.
    p.vista.ProcesaEventos();
    p.avance->PonAvance(0);
    if (ficha.leerSoloFicha)
        p.LeerSoloFicha = true;
    p.Contador_Variable = 0;
    p.Lee(ficha.primerIndice);
}
