#pragma once
// Una configuración (el formulario o un .qrl leído aparte) frente a lo que la
// placa tiene (un registro lleno por una lectura global aparte), parámetro a
// parámetro. Dos valores son iguales cuando en el cable serían iguales: así
// valen las reglas del catálogo ("NULL" y el campo vacío donde el catálogo lo
// dice, "(UTC-06:00)" y "-06:00", "SIA"/"TALMO" y los radios, el Keep Alive en
// su mínimo) sin repetirlas aquí.
//
// Solo cuentan los parámetros que una programación global de esa
// configuración escribiría en ese modelo: los de su familia que se escriben,
// sin la dirección fija si la configuración pide DHCP, y sin un protocolo sin
// radio marcado (no se envía nada).
#include <QList>
#include <QString>
#include <QStringList>

class Formulario;

enum class EstadoParametro {
    Igual,
    Distinto,
    SinEnvio,  // la configuración no lo escribiría: no se compara
};

struct ParametroComparado {
    QString indice;    // "001"; en la identidad, el de su lectura (017, 022)
    QString ficha;     // título de la ficha ("Bus de Datos")
    QString etiqueta;  // qué es, en palabras
    QString seccion;   // del .qrl
    QString clave;
    // Como irían a la placa. En un secreto quedan siempre vacíos: se compara,
    // pero no se guarda ni se muestra.
    QString valorConfiguracion;
    QString valorPlaca;
    // Lo que se muestra: como lo escribe el .qrl ("NO", "(UTC+05:30)"), lo
    // que el instalador tiene delante en su archivo. Vacíos en un secreto.
    QString textoConfiguracion;
    QString textoPlaca;
    bool secreto = false;
    bool identidad = false;  // el archivo es de otra placa o de otro modelo
    EstadoParametro estado = EstadoParametro::Igual;

    QString Nombre() const { return seccion + u'/' + clave; }
    // "igual"/"distinta" de un secreto; "igual"/"distinto" de lo demás.
    QString TextoEstado() const;
};

struct ResultadoComparacion {
    QList<ParametroComparado> identidad;   // solo lo que no coincide; va antes que todo
    QList<ParametroComparado> parametros;  // todos los del modelo, en el orden de la programación global

    // La identidad distinta y después los parámetros distintos.
    QList<ParametroComparado> Diferencias() const;
    // Los parámetros distintos, en el orden en que se escriben.
    QStringList IndicesDistintos() const;
    bool HayDiferencias() const { return !Diferencias().isEmpty(); }
};

// modeloPlaca y macPlaca son los de la placa conectada; los de la
// configuración salen de sus campos de identidad (vacíos: no se comparan).
ResultadoComparacion ComparaConfiguracion(const Formulario& configuracion, const Formulario& leido, const QString& modeloPlaca,
                                          const QString& macPlaca);

// Los parámetros que se escriben en ese modelo, en el orden de la
// programación global.
QStringList ParametrosEscribibles(const QString& modelo);

// Pasa al formulario lo que se leyó de la placa, parámetro a parámetro del
// modelo y como si se tecleara (las reglas de los campos corren).
void CopiaValoresLeidos(const Formulario& leido, Formulario& form, const QString& modelo);

// Título de una ficha a partir de su nombre de control.
QString TituloFicha(const QString& ficha);
