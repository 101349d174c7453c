#include "params/Avance.h"

#include "motor/Programador.h"
#include "params/ModelosPlaca.h"

#include <QtGlobal>
#include <cmath>

namespace {
const QString kBarra = QStringLiteral("ProgressBar1");
const QString kContador = QStringLiteral("Label3");

// Pasos que cada familia suma a una secuencia global: sus parámetros propios.
constexpr int kPasosLectura = 28;
constexpr int kPasosEscrituraDhcp = 22;
constexpr int kPasosEscrituraFija = 27;
constexpr int kPasosWifi = 4;
constexpr int kPasosCelular = 6;
constexpr int kPasosBus = 8;

QString Contador(int actual, int total) { return QStringLiteral("%1 / %2").arg(actual).arg(total); }
}

Avance::Avance(Programador& p) : p_(p) {}

void Avance::PonAvance(int Porcentaje)
{
    // El modelo guarda la posición final; la ventana la muestra sin animación.
    p_.form.PonPosicion(kBarra, qBound(0, Porcentaje, 100));
}

void Avance::AjustaAvance(int Total, int Actual)
{
    if (Total <= 0)
        return;
    if (Actual > Total)
        Actual = Total;
    // Redondeo al par más cercano en el empate: 1 de 8 muestra 12 y 3 de 8 muestra 38.
    const double porcentaje = double(Actual) * 100.0 / double(Total);
    PonAvance(int(std::nearbyint(porcentaje)));
    p_.form.PonTexto(kContador, Contador(Actual, Total));
}

int Avance::PasosGlobales(bool Escritura) const
{
    const QString modelo = p_.Campo(QStringLiteral("LabeledEdit3"));
    int pasos = kPasosLectura;
    if (Escritura)
        pasos = p_.form.Marcado(QStringLiteral("CheckBox2")) ? kPasosEscrituraDhcp : kPasosEscrituraFija;
    if (EsModeloWifi(modelo))
        pasos += kPasosWifi;
    if (EsModeloCelular(modelo))
        pasos += kPasosCelular;
    if (EsModeloBus(modelo))
        pasos += kPasosBus;
    return pasos;
}

void Avance::IniciaAvanceGlobal(bool Escritura)
{
    p_.PasoGlobal = 0;
    p_.TotalGlobal = PasosGlobales(Escritura);
    PonAvance(0);
    p_.form.PonTexto(kContador, Contador(0, p_.TotalGlobal));
}

void Avance::AvanceGlobal() { AjustaAvance(p_.TotalGlobal, p_.PasoGlobal); }

void Avance::FinalizaProcesoGlobal()
{
    p_.global = false;
    p_.Contador_Variable = 0;
    PonAvance(100);
    if (p_.TotalGlobal > 0)
        p_.form.PonTexto(kContador, Contador(p_.TotalGlobal, p_.TotalGlobal));
    p_.PonEstado(1, QStringLiteral("Accción: Ninguna "));
}
