#include "verify/EnvioDiferencias.h"

#include "base/Controles.h"
#include "base/RecorteBlancos.h"
#include "base/Vista.h"
#include "link/EnlacePlaca.h"
#include "params/Avance.h"
#include "params/Catalogo.h"

EnvioDiferencias::EnvioDiferencias(Entorno& e, EnlacePlaca& enlace, Avance& avance, QObject* padre)
    : QObject(padre), e_(e), enlace_(enlace), avance_(avance)
{}

void EnvioDiferencias::Envia(const QStringList& indices)
{
    pendientes_ = indices;
    confirmados_.clear();
    total_ = int(indices.size());
    activo_ = true;
    if (e_.pausa.HayQueEsperar()) {
        // La placa pudo irse mientras tanto: el envío ya terminó.
        e_.pausa.CuandoLibre([this] {
            if (activo_)
                Arranca();
        });
        return;
    }
    Arranca();
}

void EnvioDiferencias::Arranca()
{
    if (pendientes_.isEmpty()) {
        Termina(true, QString());
        return;
    }
    if (!e_.cadena.cliente_tarjeta) {
        e_.vista.Mensaje(QStringLiteral("No hay placa conectada. ¡Verifique!"));
        Termina(false, QStringLiteral("No hay placa conectada."));
        return;
    }
    e_.pausa.Anula();
    e_.PonEstado(1, QStringLiteral("Acción: Programando ... "));
    e_.Registra(QStringLiteral("Enviando diferencias: %1 parámetro(s)").arg(total_));
    e_.cadena.IniciaEnvioLista();
    // El total queda a la vista desde el principio: si la placa se va antes
    // del primer ACK, el aviso dice de cuántos.
    avance_.PonAvance(0);
    avance_.AjustaAvance(total_, 0);
    EnviaSiguiente();
}

void EnvioDiferencias::EnviaSiguiente()
{
    enviando_ = pendientes_.takeFirst();
    const bool enviado = EnviaParametro(e_, enlace_, enviando_);
    // El enlace pudo cortar la cadena mientras tanto, y con ella el envío.
    if (!activo_)
        return;
    // El control de envío pudo rechazarla: ya dejó su estado y su registro.
    if (!e_.cadena.EnviandoLista) {
        Termina(false, QStringLiteral("La placa está bloqueada: no se envió el parámetro %1.").arg(enviando_));
        return;
    }
    if (!enviado) {
        e_.cadena.TerminaEnvioLista();
        Termina(false, QStringLiteral("El parámetro %1 no tiene valor que enviar.").arg(enviando_));
    }
}

bool EnvioDiferencias::AtiendeConfirmacion(const QString& indice)
{
    if (!e_.cadena.EnviandoLista || !activo_)
        return false;
    confirmados_.append(indice);
    // Lo que la placa acaba de confirmar pasa a ser su código.
    // Lo que viajó, no lo que el campo diga ahora (pudo cambiar mientras).
    if (indice == QLatin1String("016") && enlace_.UltimaEscritura().indice == indice)
        e_.placa.CodigoVerificacion = RecortaBlancos(enlace_.UltimaEscritura().datos);
    avance_.AjustaAvance(total_, int(confirmados_.size()));
    e_.pausa.Pausa(e_.PausaNormal(), [this] {
        if (!activo_ || !e_.cadena.EnviandoLista)
            return;
        if (!pendientes_.isEmpty()) {
            EnviaSiguiente();
            return;
        }
        e_.cadena.TerminaEnvioLista();
        e_.PonEstado(1, QStringLiteral("Acción: Ninguna "));
        e_.Registra(QStringLiteral("Diferencias enviadas: la placa confirmó %1 parámetro(s)").arg(confirmados_.size()));
        Termina(true, QString());
    });
    return true;
}

void EnvioDiferencias::AlNoConfirmar()
{
    if (!activo_)
        return;
    Termina(false, QStringLiteral("La placa no confirmó la escritura del parámetro %1.").arg(enviando_));
}

void EnvioDiferencias::AlPerderPlaca()
{
    if (!activo_)
        return;
    Termina(false,
            QStringLiteral("La placa se desconectó: confirmó %1 de %2 parámetro(s).").arg(confirmados_.size()).arg(total_));
}

void EnvioDiferencias::Detiene(const QString& motivo)
{
    if (activo_)
        Termina(false, motivo);
}

void EnvioDiferencias::Termina(bool hecho, const QString& motivo)
{
    activo_ = false;
    emit Terminado(hecho, motivo);
}
