#include "discovery/EsperaPlaca.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
EsperaPlaca::EsperaPlaca(Programador& p) : p_(p) {}
EsperaPlaca::~EsperaPlaca() = default;
void EsperaPlaca::BuscarTarjeta() {}
void EsperaPlaca::StartProcess(int) {}
void EsperaPlaca::StopProcess() {}
void EsperaPlaca::TimeoutTimerTimer() {}
void EsperaPlaca::MuestraEsperaPlaca() { p_.form.PonVisible(QStringLiteral("FEsperaPlaca"), true); }
void EsperaPlaca::CierraEsperaPlaca() { p_.form.PonVisible(QStringLiteral("FEsperaPlaca"), false); }
