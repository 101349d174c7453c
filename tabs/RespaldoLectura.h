#pragma once
// Lo que una lectura vació antes de pedir nada a la placa. Una lectura que no
// llega al final (detenida, sin respuesta, la placa se fue) no puede dejar
// vacíos los campos a los que no llegó: el siguiente envío los mandaría así o
// se negaría por un campo obligatorio. Quien arranca una lectura guarda aquí
// los campos antes de vaciarlos; al cerrarse la operación sin terminar se
// devuelven los que ninguna respuesta tocó.
//
// Uno por formulario (hijo suyo), para que las fichas y el programador
// hablen del mismo sin pasárselo.
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "base/EstadoCadena.h"
#include "base/Formulario.h"

class RespaldoLectura : public QObject {
    Q_OBJECT
public:
    static RespaldoLectura& De(Formulario& form);

    // Antes de vaciar: los textos y los grupos de marcas (radios) tal como
    // están. Un grupo se devuelve entero o no se toca, para no dejar dos
    // radios marcados.
    void Guarda(const QStringList& textos, const QList<QStringList>& grupos = {});
    // Arrancó la cadena: lo que cambie desde aquí lo puso una respuesta.
    void Vigila();
    // La operación se cerró sin terminar: vuelve lo que nadie tocó.
    void Restaura();
    void Olvida();
    bool EsVigilando() const { return vigilando_; }

private:
    explicit RespaldoLectura(Formulario& form);
    void AnotaCambio(const QString& control, Propiedad propiedad);

    Formulario& form_;
    QHash<QString, QString> textos_;
    QList<QHash<QString, bool>> grupos_;
    QSet<QString> tocados_;
    bool vigilando_ = false;
};

// Cada arranque: una lectura empieza a vigilar lo que guardó quien la
// arrancó; cualquier otra cadena (salvo la identificación de una placa que
// llega) deja el respaldo, que ya no es de nadie.
void AlArrancarRespaldo(RespaldoLectura& respaldo, ArranqueCadena arranque);
