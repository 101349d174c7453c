/*
 * Splits incoming bytes into CR-terminated lines, each kept with its CR, and carries an incomplete
 * tail in pendiente_ across calls.
 */
#include "link/LectorLineas.h"

QList<QByteArray> LectorLineas::Agrega(const QByteArray& bytes)
{
    QList<QByteArray> lineas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        const qsizetype cr = bytes.indexOf('\r', inicio);
        const qsizetype fin = cr < 0 ? bytes.size() : cr + 1;
        const QByteArrayView trozo(bytes.constData() + inicio, fin - inicio);
        if (descartando_) {
            if (cr >= 0)
                descartando_ = false;
        } else if (pendiente_.size() + trozo.size() > limite_ + (cr >= 0 ? 1 : 0)) {
            pendiente_.clear();
            // squeeze releases the buffer's memory, not just its contents.
            pendiente_.squeeze();
            ++descartadas_;
            descartando_ = cr < 0;
        } else {
            pendiente_.append(trozo);
            if (cr >= 0) {
                lineas.append(pendiente_);
                pendiente_.clear();
            }
        }
        inicio = fin;
    }
    return lineas;
}
