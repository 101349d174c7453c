#include "params/Avance.h"

#include "base/Controles.h"
#include "params/ModelosPlaca.h"

#include <QtGlobal>
#include <cmath>

namespace {
const QString kBarra = Control::Avance;
const QString kContador = Control::ContadorPasos;

// Pasos que cada familia suma a una secuencia global: sus parámetros propios.
constexpr int kPasosLectura = 28;
constexpr int kPasosEscrituraDhcp = 22;
constexpr int kPasosEscrituraFija = 27;
constexpr int kPasosWifi = 4;
constexpr int kPasosCelular = 6;
constexpr int kPasosBus = 8;

QString Contador(int actual, int total) { return QStringLiteral("%1 / %2").arg(actual).arg(total); }
}

Avance::Avance(Entorno& e) : e_(e) {}

int Avance::TotalEnCurso() const { return e_.cadena.global ? e_.cadena.TotalGlobal : ultimoTotal_; }

void Avance::PonAvance(int Porcentaje)
{
    // Una cadena nueva empieza desde cero: el total de la anterior ya no vale.
    if (Porcentaje == 0)
        ultimoTotal_ = 0;
    // El modelo guarda la posición final; la ventana la muestra sin animación.
    e_.form.PonPosicion(kBarra, qBound(0, Porcentaje, 100));
}

void Avance::AjustaAvance(int Total, int Actual)
{
    if (Total <= 0)
        return;
    ultimoTotal_ = Total;
    if (Actual > Total)
        Actual = Total;
    // Redondeo al par más cercano en el empate: 1 de 8 muestra 12 y 3 de 8 muestra 38.
    const double porcentaje = double(Actual) * 100.0 / double(Total);
    PonAvance(int(std::nearbyint(porcentaje)));
    e_.form.PonTexto(kContador, Contador(Actual, Total));
}

int Avance::PasosGlobales(bool Escritura) const
{
    const QString modelo = e_.Campo(Control::ModeloPlaca);
    int pasos = kPasosLectura;
    if (Escritura)
        pasos = e_.form.Marcado(Control::MarcaDhcp) ? kPasosEscrituraDhcp : kPasosEscrituraFija;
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
    e_.cadena.IniciaCuentaGlobal(PasosGlobales(Escritura));
    PonAvance(0);
    e_.form.PonTexto(kContador, Contador(0, e_.cadena.TotalGlobal));
}

void Avance::AvanceGlobal() { AjustaAvance(e_.cadena.TotalGlobal, e_.cadena.PasoGlobal); }

void Avance::FinalizaProcesoGlobal()
{
    const bool aparte = e_.cadena.LecturaAparte;
    e_.cadena.TerminaGlobal();
    PonAvance(100);
    if (e_.cadena.TotalGlobal > 0)
        e_.form.PonTexto(kContador, Contador(e_.cadena.TotalGlobal, e_.cadena.TotalGlobal));
    e_.PonEstado(1, QStringLiteral("Acción: Ninguna "));
    if (aparte && alTerminarAparte_)
        alTerminarAparte_();
}
