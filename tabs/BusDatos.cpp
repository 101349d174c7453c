#include "tabs/BusDatos.h"

#include "base/Vista.h"
#include "motor/Programador.h"
#include "params/Avance.h"
#include "params/Catalogo.h"

namespace {
const QString kFicha = QStringLiteral("BusDatos");
const QString kNoHayPlaca = QStringLiteral("No hay placa conectada. ¡Verifique!");

bool EnRango(int indice) { return indice >= PRIMER_PARAM_BUS && indice <= ULTIMO_PARAM_BUS; }
}

BusDatos::BusDatos(Programador& p) : p_(p) {}

QString BusDatos::CampoBus(int indice) const
{
    if (!EnRango(indice))
        return {};
    if (indice == PRIMER_PARAM_BUS)
        return QStringLiteral("LETecladoHW");
    return QStringLiteral("LECuentaP%1").arg(indice - 52);
}

QString BusDatos::EtiquetaBus(int indice) const
{
    if (!EnRango(indice))
        return {};
    if (indice == PRIMER_PARAM_BUS)
        return QStringLiteral("Dirección del teclado HW");
    return QStringLiteral("Cuenta partición %1").arg(indice - 52);
}

QString BusDatos::ValorBus(int indice) const
{
    if (!EnRango(indice))
        return QStringLiteral("NULL");
    // El catálogo recorta y pone "NULL" al vacío para 053..060.
    return ValorParaPlaca(p_, IndiceParametro(indice));
}

void BusDatos::LeeParametroBus(int indice) { p_.Lee(IndiceParametro(indice)); }

void BusDatos::ProgramaParametroBus(int indice)
{
    const QString x = IndiceParametro(indice);
    p_.Variable_actual = x;
    p_.programa_QRL(x, ValorBus(indice));
}

void BusDatos::FallaValidacion(const QString& mensaje, const QString& campo)
{
    p_.vista.Mensaje(mensaje);
    p_.form.PonTexto(QStringLiteral("PageControl1"), kFicha);
    p_.vista.EnfocaCampo(campo);
}

bool BusDatos::ValidaFichaBus()
{
    const QString teclado = CampoBus(PRIMER_PARAM_BUS);
    if (RecortaBlancos(p_.Campo(teclado)).size() != 2) {
        FallaValidacion(QStringLiteral("Revisar dirección del teclado HW (2 dígitos)."), teclado);
        return false;
    }
    for (int n = PRIMER_PARAM_BUS + 1; n <= ULTIMO_PARAM_BUS; ++n) {
        const QString campo = CampoBus(n);
        const QString texto = p_.Campo(campo);
        // Vacía: la partición no se usa.
        if (texto.isEmpty() || (texto.size() == 4 && texto != QLatin1String("0000")))
            continue;
        FallaValidacion(QStringLiteral("Revisar ") + EtiquetaBus(n)
                            + QStringLiteral(". Colocar un valor entre 0001 y FFFF o dejarla vacía si no se usa."),
                        campo);
        return false;
    }
    return true;
}

void BusDatos::BLeerBusClick()
{
    if (!p_.cliente_tarjeta) {
        p_.vista.Mensaje(kNoHayPlaca);
        return;
    }
    p_.IniciaSecuencia();
    for (int n = PRIMER_PARAM_BUS; n <= ULTIMO_PARAM_BUS; ++n)
        p_.PonCampo(CampoBus(n), QString());
    p_.avance->PonAvance(0);
    p_.PonEstado(1, QStringLiteral("Accción: Leyendo ... "));
    p_.Registra(QStringLiteral("Leyendo Ficha Bus de Datos"));
    p_.vista.ProcesaEventos();
    p_.global = false;
    p_.LeerSoloFicha = true;
    p_.Contador_Variable = 0;
    LeeParametroBus(PRIMER_PARAM_BUS);
}

void BusDatos::BEnviarBusClick()
{
    if (!p_.cliente_tarjeta) {
        p_.vista.Mensaje(kNoHayPlaca);
        return;
    }
    if (!ValidaFichaBus())
        return;
    p_.IniciaSecuencia();
    p_.avance->PonAvance(0);
    p_.PonEstado(1, QStringLiteral("Accción: Programando ... "));
    p_.Registra(QStringLiteral("Enviando Ficha Bus de Datos"));
    p_.Boton_Individual = false;
    p_.ProgramaSoloFicha = true;
    p_.global = false;
    p_.Contador_Variable = 0;
    ProgramaParametroBus(PRIMER_PARAM_BUS);
}

void BusDatos::ManejaRespuesta(int indice, const QString& valor)
{
    if (!EnRango(indice))
        return;
    // "NULL" vacía el campo, también el del teclado.
    GuardaDesdePlaca(p_, IndiceParametro(indice), valor);
    p_.Registra(QStringLiteral("Recibido: ") + EtiquetaBus(indice));
    Continua(indice, false);
}

void BusDatos::ManejaConfirmacion(int indice)
{
    if (!EnRango(indice))
        return;
    p_.Registra(QStringLiteral("Programado: ") + EtiquetaBus(indice));
    Continua(indice, true);
}

void BusDatos::Continua(int indice, bool escritura)
{
    // En una secuencia global el despachador ya contó este paso: aquí solo se muestra.
    if (p_.global)
        p_.avance->AvanceGlobal();
    else
        p_.avance->AjustaAvance(NUM_PARAM_BUS, indice - 52);
    p_.Pausa(p_.PausaNormal(), [this, indice, escritura] {
        if (indice < ULTIMO_PARAM_BUS) {
            if (escritura)
                ProgramaParametroBus(indice + 1);
            else
                LeeParametroBus(indice + 1);
            return;
        }
        if (p_.global) {
            p_.avance->FinalizaProcesoGlobal();
            return;
        }
        if (escritura)
            p_.ProgramaSoloFicha = false;
        else
            p_.LeerSoloFicha = false;
        p_.Contador_Variable = 0;
        p_.PonEstado(1, QStringLiteral("Accción: Ninguna "));
    });
}

bool BusDatos::Pulsa(const QString& boton)
{
    if (boton == QLatin1String("BLeerBus")) {
        BLeerBusClick();
        return true;
    }
    if (boton == QLatin1String("BEnviarBus")) {
        BEnviarBusClick();
        return true;
    }
    return false;
}
