#pragma once
// Contraseñas de un archivo que esta sesión no pudo descifrar: su campo está
// vacío, pero el valor protegido sigue en el archivo y Guardar lo devuelve tal
// cual. Mientras el usuario no las escriba de nuevo, nada las envía a la
// placa (sería enviar una contraseña vacía). Lo apunta la carga del archivo y
// lo consultan las órdenes de envío, sobre el mismo Formulario.
#include <QString>
#include <QStringList>

class Formulario;

// Los campos (controles) retenidos, en el orden en que se apuntaron.
QStringList SecretosRetenidos(const Formulario& form);
void PonSecretosRetenidos(Formulario& form, const QStringList& controles);

// El mensaje que impide enviar los parámetros de esa ficha (vacía: todas las
// del modelo) mientras alguno de sus campos está retenido; vacío si nada lo
// impide.
QString MotivoSecretoRetenido(const Formulario& form, const QString& ficha = {});
