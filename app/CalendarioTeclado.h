#pragma once
// El calendario de una fecha con "calendarPopup" se abre con el teclado, como
// la lista de un desplegable: F4 o Alt+Flecha abajo. Qt solo lo abre con el
// ratón.
class QDateEdit;

void AbreCalendarioConTeclado(QDateEdit* fecha);
