/*
 * Defines the six logging categories, each showing only warnings by default. It also defines
 * helpers that turn on full detail, quote outside values with their control characters written
 * out, and replace secrets with their length.
 */
#include "base/Registro.h"

Q_LOGGING_CATEGORY(RegistroEnlace, "quorel.enlace", QtWarningMsg)
Q_LOGGING_CATEGORY(RegistroCadena, "quorel.cadena", QtWarningMsg)
Q_LOGGING_CATEGORY(RegistroBusqueda, "quorel.busqueda", QtWarningMsg)
Q_LOGGING_CATEGORY(RegistroArchivo, "quorel.archivo", QtWarningMsg)
Q_LOGGING_CATEGORY(RegistroAjustes, "quorel.ajustes", QtWarningMsg)
Q_LOGGING_CATEGORY(RegistroSecretos, "quorel.secretos", QtWarningMsg)

namespace Registro {
void EnciendeTodo() { QLoggingCategory::setFilterRules(QStringLiteral("quorel.*=true")); }

QString Valor(const QString& texto) { return QStringLiteral("«") + TextoImprimible(texto, false) + QStringLiteral("»"); }

// A 12-character password is logged as "(oculto, 12 caracteres)".
QString Oculto(const QString& valor) { return QStringLiteral("(oculto, %1 caracteres)").arg(valor.size()); }
}
