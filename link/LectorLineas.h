#pragma once
// Junta bytes hasta un CR y entrega cada línea con su CR. Una línea que pasa
// del límite sin CR se descarta entera (como cualquier línea malformada) y la
// conexión sigue: la memoria nunca crece sin cota.
#include <QByteArray>
#include <QList>

class LectorLineas {
public:
    static constexpr qsizetype kLimitePorOmision = 8 * 1024;
    explicit LectorLineas(qsizetype limite = kLimitePorOmision) : limite_(limite) {}

    // Añade bytes y devuelve las líneas completas que aparecen.
    QList<QByteArray> Agrega(const QByteArray& bytes);
    qsizetype Pendientes() const { return pendiente_.size(); }
    qsizetype Descartadas() const { return descartadas_; }

private:
    qsizetype limite_;
    QByteArray pendiente_;
    bool descartando_ = false;  // se tira todo hasta el próximo CR
    qsizetype descartadas_ = 0;
};
