#include "tabs/ComandosFicha.h"

#include "app/Programador.h"

// Provisional: pendiente de implementar.
ComandosFicha::ComandosFicha(Programador& p) : p_(p) {}
void ComandosFicha::LeeFicha(const QString&) {}
void ComandosFicha::EnviaFicha(const QString&) {}
void ComandosFicha::EnviaServidor(const QString&) {}
void ComandosFicha::BEnviarKeepAliveClick() {}
void ComandosFicha::AjustaKeepAliveMinimo() {}
QString ComandosFicha::ValorKeepAlive() { return p_.Campo(QStringLiteral("LEKeepAlive")).trimmed(); }
void ComandosFicha::LEKeepAliveExit() {}
