#pragma once
// Antes de llamar a ninguna placa, lo que la programación global de cada fila
// comprobaría al empezar (campos obligatorios, redes WiFi del modelo, bus de
// datos): una fila que no arrancaría se dice ya, y no a mitad del lote con
// las demás placas programadas.
#include <QString>
#include <optional>

class Ajustes;
class Formulario;
struct PlanLote;

// Lo que diría la programación global al empezar con esa configuración en un
// núcleo aparte, en una placa de ese modelo, con el código dado y las
// preguntas contestadas con si; vacío si arrancaría.
QString MotivoQueNoArrancaria(const Formulario& configuracion, const QString& modelo, const Ajustes& ajustes,
                              const std::optional<QString>& codigo, bool si);

// Cada fila con su configuración armada (PreparaConfiguraciones) se pasa a un
// núcleo aparte, con el modelo de su archivo, el código dado y las preguntas
// contestadas con si, como lo hará su placa. Vacío si todas arrancarían; si
// no, la fila, el archivo y el motivo.
QString RevisaProgramacionPlan(const PlanLote& plan, const Ajustes& ajustes, const std::optional<QString>& codigo, bool si);
