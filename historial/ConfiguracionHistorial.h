#pragma once
// Abrir una operación del historial como configuración: lo que la placa
// contestó o lo que se le escribió pasa a los campos como lo haría un .qrl,
// campo a campo y con sus manejadores; lo que la operación no tocó queda como
// está. Nada llega a la placa hasta que el usuario envía.
#include <QByteArray>
#include <QList>

#include "motor/RegistroOperacion.h"

class Formulario;

struct AperturaHistorial {
    int campos = 0;             // valores que llegaron a un campo
    int secretosIlegibles = 0;  // contraseñas que no se pudieron recuperar: quedan vacías
};

// ¿Lleva algún valor que vaya a un campo? (una prueba WiFi no lleva ninguno)
bool TieneConfiguracion(const QList<ValorOperacion>& valores);
// Los secretos se recuperan con cualquiera de las claves dadas.
AperturaHistorial AbreComoConfiguracion(const QList<ValorOperacion>& valores, Formulario& form, const QList<QByteArray>& claves);
