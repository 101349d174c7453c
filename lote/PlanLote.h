#pragma once
// El plan de un lote: un CSV con una fila por placa. Columnas MAC y ARCHIVO
// (en cualquier orden, con "," o ";") y, si hace falta, una columna por cada
// clave del .qrl que cambia de una placa a otra, con el nombre SECCION/CLAVE
// ("CUENTA/CUENTA", "WIFI/SSID1"; sin distinguir mayúsculas). Una celda con
// algo cambia esa clave para esa placa, encima de lo que dice su archivo;
// una celda vacía deja la del archivo. Las rutas relativas lo son a la
// carpeta del plan. Las filas en blanco y las que empiezan por "#" no cuentan.
// La columna CODIGO ACTUAL (en claro o protegida) dice con qué código de
// acceso se entra en cada placa, para repetir un lote que cambió CUENTA/COVE.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Formulario;
struct ClaveQrl;

// Una celda de una columna por placa.
struct ValorPlan {
    QString columna;                  // como la escribe la cabecera
    const ClaveQrl* clave = nullptr;  // la clave del .qrl que cambia
    QString valor;                    // el de la celda (ValorDeCelda); nunca vacío
};

struct FilaPlan {
    QString mac;      // normalizada: "00:1A:2B:3C:4D:5E"
    QString archivo;  // ruta absoluta del .qrl
    int linea = 0;    // del CSV, para los mensajes
    QList<ValorPlan> valores;
    // El código de acceso que tiene ahora la placa, como lo trae la celda (en
    // claro o protegido); vacío: el de la orden. PreparaConfiguraciones lo
    // deja en codigoAcceso, ya en claro.
    QString celdaCodigo;
    QString codigoAcceso;
    // Lo que se programa en esa placa: su archivo con los valores de la fila,
    // ya revisado (PreparaConfiguraciones). Sin él, la placa carga su archivo.
    std::shared_ptr<const Formulario> configuracion;
};

struct PlanLote {
    QList<FilaPlan> filas;
    // Las columnas por placa, como las escribe la cabecera, en su orden.
    QStringList columnas;
    // La fila de esa MAC (se escriba como se escriba); -1 si no está.
    int Busca(const QString& mac) const;
};

// false y el motivo (con la línea y la columna) si el plan no se puede usar.
bool LeePlanLote(const QString& ruta, PlanLote* plan, QString* error);
bool AnalizaPlanLote(const QByteArray& bytes, const QString& carpeta, PlanLote* plan, QString* error);

// La columna del código de acceso actual de cada placa.
inline constexpr char kColumnaCodigoActual[] = "CODIGO ACTUAL";
bool EsColumnaCodigoActual(const QString& nombre);
// La clave del .qrl que cambia una columna SECCION/CLAVE; nullptr si no es una.
const ClaveQrl* ClaveDeColumna(const QString& nombre);
// Lo que vale una celda de esa columna. Entre comillas, exactamente su texto;
// sin comillas, sin blancos en los extremos donde las reglas del campo dicen
// que no cuentan (cifras, cuentas, direcciones, MAC, rutas...) y tal cual
// donde sí (SSID, contraseñas, servidores). Una celda de solo blancos sin
// comillas está vacía.
struct CeldaCsv;
QString ValorDeCelda(const QString& columna, const CeldaCsv& celda);
