#include "base/EstadoCadena.h"

void EstadoCadena::IniciaEscritura()
{
    c_.Escribiendo = true;
    c_.ParametrosConfirmados = 0;
}

void EstadoCadena::CuentaConfirmacion() { ++c_.ParametrosConfirmados; }

void EstadoCadena::Conecta()
{
    c_.cliente_tarjeta = true;
    c_.Autorizado = false;
    c_.VerificacionHecha = false;
}

void EstadoCadena::SeVaPlaca(bool eraLaActiva)
{
    c_.EnviandoRedWifi = 0;
    if (eraLaActiva) {
        // La cadena que corría era de esa conexión y no va a seguir. Si la
        // lectura quedara en marcha, una placa que vuelve a llamar enseguida se
        // identificaría por el camino de la lectura global y nunca terminaría.
        c_.global = false;
        c_.LeerSoloFicha = false;
        c_.Variable_actual = QStringLiteral("000");
    }
}

void EstadoCadena::Desconecta()
{
    c_.cliente_tarjeta = false;
    c_.Autorizado = false;
    c_.VerificacionHecha = false;
}

void EstadoCadena::MarcaVerificacionHecha() { c_.VerificacionHecha = true; }

void EstadoCadena::Autoriza() { c_.Autorizado = true; }

void EstadoCadena::Desautoriza() { c_.Autorizado = false; }

void EstadoCadena::Reinicia()
{
    c_.Contador_Variable = 0;
    c_.Cant_Datos = 0;
    c_.EnviandoRedWifi = 0;
    c_.cliente_tarjeta = false;
    c_.Boton_Individual = false;
    c_.global = false;
    c_.LeerSoloFicha = false;
    c_.Autorizado = false;
    c_.VerificacionHecha = false;
}

void EstadoCadena::IniciaIdentificacion()
{
    c_.Escribiendo = false;
    c_.Variable_actual = QStringLiteral("016");
    c_.Contador_Variable = 0;
    // Antes de pedir: el control de envío solo deja pasar 016 si ya se está identificando.
    c_.Leyendo_Tarjeta = true;
}

void EstadoCadena::TerminaIdentificacion() { c_.Leyendo_Tarjeta = false; }

void EstadoCadena::IniciaLecturaGlobal()
{
    c_.Escribiendo = false;
    c_.global = true;
}

void EstadoCadena::IniciaEscrituraGlobal()
{
    IniciaEscritura();
    c_.Boton_Individual = false;
    c_.ProgramaSoloFicha = false;
    c_.global = true;
    c_.Variable_actual = QStringLiteral("001");
    c_.Contador_Variable = 0;
}

void EstadoCadena::IniciaLecturaFicha(bool soloFicha)
{
    c_.Escribiendo = false;
    // Las fichas que la lectura global también recorre (Servidor, Ethernet,
    // NTP) se leen sin LeerSoloFicha: sus pasos miran si hay lectura global.
    if (soloFicha)
        c_.LeerSoloFicha = true;
    c_.Contador_Variable = 0;
}

void EstadoCadena::IniciaLecturaBus()
{
    c_.Escribiendo = false;
    c_.global = false;
    c_.LeerSoloFicha = true;
    c_.Contador_Variable = 0;
}

void EstadoCadena::IniciaEscrituraFicha()
{
    IniciaEscritura();
    c_.Boton_Individual = false;
    c_.global = false;
    c_.ProgramaSoloFicha = true;
    c_.Contador_Variable = 0;
}

void EstadoCadena::IniciaEscrituraCelular()
{
    IniciaEscritura();
    c_.ProgramaSoloFicha = true;
    c_.Contador_Variable = 0;
}

void EstadoCadena::IniciaEnvioIndividual(int contador)
{
    IniciaEscritura();
    c_.Boton_Individual = true;
    c_.ProgramaSoloFicha = false;
    c_.global = false;
    c_.Contador_Variable = contador;
}

void EstadoCadena::IniciaEnvioKeepAlive()
{
    IniciaEscritura();
    c_.Boton_Individual = false;
    c_.ProgramaSoloFicha = false;
    c_.global = false;
    c_.Contador_Variable = 0;
    c_.Variable_actual = QStringLiteral("061");
}

void EstadoCadena::IniciaEscaneoWifi()
{
    c_.Escribiendo = false;
    c_.Contador_Variable = 0;
}

void EstadoCadena::IniciaPruebaWifi()
{
    c_.Escribiendo = false;
    c_.global = false;
    c_.LeerSoloFicha = false;
    c_.Contador_Variable = 0;
}

void EstadoCadena::IniciaEnvioRedWifi(int red)
{
    IniciaEscritura();
    c_.Boton_Individual = false;
    c_.ProgramaSoloFicha = false;
    c_.global = false;
    c_.Contador_Variable = 0;
    c_.EnviandoRedWifi = red;
}

void EstadoCadena::TerminaGlobal()
{
    c_.global = false;
    c_.Contador_Variable = 0;
}

void EstadoCadena::TerminaFichaBus(bool escritura)
{
    if (escritura)
        c_.ProgramaSoloFicha = false;
    else
        c_.LeerSoloFicha = false;
    c_.Contador_Variable = 0;
}

void EstadoCadena::TerminaEnvioRedWifi()
{
    c_.EnviandoRedWifi = 0;
    c_.Contador_Variable = 0;
}

void EstadoCadena::TerminaEscrituraSinConfirmar()
{
    c_.EnviandoRedWifi = 0;
    c_.global = false;
    c_.ProgramaSoloFicha = false;
    c_.Boton_Individual = false;
    c_.Contador_Variable = 0;
    // Ningún ACK trae este índice: uno tardío ya no se acepta.
    c_.Variable_actual = QStringLiteral("000");
}

void EstadoCadena::TerminaPorBloqueo()
{
    c_.global = false;
    c_.LeerSoloFicha = false;
    c_.ProgramaSoloFicha = false;
    c_.Boton_Individual = false;
    c_.EnviandoRedWifi = 0;
}

void EstadoCadena::TerminaPorValorIntransmisible()
{
    TerminaPorBloqueo();
    c_.Contador_Variable = 0;
    c_.Variable_actual = QStringLiteral("000");
}

void EstadoCadena::Espera(const QString& indice) { c_.Variable_actual = indice; }

void EstadoCadena::NoEsperaNada() { c_.Variable_actual = QStringLiteral("000"); }

void EstadoCadena::AvanzaContador() { ++c_.Contador_Variable; }

void EstadoCadena::PonContador(int n) { c_.Contador_Variable = n; }

void EstadoCadena::QuitaLeerSoloFicha() { c_.LeerSoloFicha = false; }

void EstadoCadena::QuitaProgramaSoloFicha() { c_.ProgramaSoloFicha = false; }

void EstadoCadena::QuitaBotonIndividual() { c_.Boton_Individual = false; }

void EstadoCadena::IniciaCuentaGlobal(int total)
{
    c_.PasoGlobal = 0;
    c_.TotalGlobal = total;
}

void EstadoCadena::CuentaPasoGlobal() { ++c_.PasoGlobal; }
