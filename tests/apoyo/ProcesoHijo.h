#pragma once
// Un proceso auxiliar de una prueba (un bus D-Bus, un almacén de secretos)
// que no debe sobrevivir a la prueba si esta muere a medias. Solo Linux sabe
// hacerlo desde el hijo (PR_SET_PDEATHSIG); en otros sistemas no se hace nada
// y, si la prueba muere, el auxiliar queda vivo.
class QProcess;

void TerminaConLaPrueba(QProcess& proceso);
