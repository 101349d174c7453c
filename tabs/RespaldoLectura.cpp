/*
 * Keeps one backup per Formulario, stored as its child. Guarda snapshots texts and radio groups.
 * Vigila starts recording each text or check change the form signals. Restaura writes back only
 * untouched values and then forgets everything. AlArrancarRespaldo picks which of these to call
 * for each kind of chain start.
 */
#include "tabs/RespaldoLectura.h"

#include <algorithm>

RespaldoLectura& RespaldoLectura::De(Formulario& form)
{
    // Searches direct children only; a new backup is parented to the form, so Qt deletes it along
    // with the form.
    if (auto* r = form.findChild<RespaldoLectura*>(QString(), Qt::FindDirectChildrenOnly))
        return *r;
    return *new RespaldoLectura(form);
}

RespaldoLectura::RespaldoLectura(Formulario& form) : QObject(&form), form_(form)
{
    connect(&form_, &Formulario::Cambiado, this, &RespaldoLectura::AnotaCambio);
}

void RespaldoLectura::Guarda(const QStringList& textos, const QList<QStringList>& grupos)
{
    // A new snapshot always replaces the previous one and its record of touched fields.
    Olvida();
    for (const QString& c : textos)
        textos_.insert(c, form_.Texto(c));
    for (const QStringList& g : grupos) {
        QHash<QString, bool> marcas;
        for (const QString& c : g)
            marcas.insert(c, form_.Marcado(c));
        grupos_.append(marcas);
    }
}

void RespaldoLectura::Vigila()
{
    tocados_.clear();
    // With nothing saved, watching stays off and Restaura does nothing.
    vigilando_ = !textos_.isEmpty() || !grupos_.isEmpty();
}

void RespaldoLectura::AnotaCambio(const QString& control, Propiedad propiedad)
{
    if (vigilando_ && (propiedad == Propiedad::Texto || propiedad == Propiedad::Marcado))
        tocados_.insert(control);
}

void RespaldoLectura::Restaura()
{
    if (!vigilando_)
        return;
    // Lo que se devuelve no es una respuesta.
    vigilando_ = false;
    for (auto it = textos_.cbegin(); it != textos_.cend(); ++it)
        if (!tocados_.contains(it.key()))
            form_.PonTexto(it.key(), it.value());
    for (const QHash<QString, bool>& g : grupos_) {
        // A group with any touched member is skipped whole; if a reply marked RadioKorva1,
        // restoring RadioSia1 would leave both marked.
        const bool tocado = std::any_of(g.keyBegin(), g.keyEnd(), [this](const QString& c) { return tocados_.contains(c); });
        if (tocado)
            continue;
        for (auto it = g.cbegin(); it != g.cend(); ++it)
            form_.PonMarcado(it.key(), it.value());
    }
    Olvida();
}

void RespaldoLectura::Olvida()
{
    vigilando_ = false;
    textos_.clear();
    grupos_.clear();
    tocados_.clear();
}

void AlArrancarRespaldo(RespaldoLectura& respaldo, ArranqueCadena arranque)
{
    switch (arranque) {
    case ArranqueCadena::LecturaGlobal:
    case ArranqueCadena::LecturaFicha:
    case ArranqueCadena::LecturaBus:
        respaldo.Vigila();
        break;
    case ArranqueCadena::Identificacion:
        break;
    // Any other kind of start drops the backup.
    default:
        respaldo.Olvida();
        break;
    }
}
