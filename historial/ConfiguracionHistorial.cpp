/*
 * Loads logged operation values into form fields. VaAUnCampo decides whether a value lands in a
 * field by trying it on a throwaway form. AbreComoConfiguracion applies those values to a copy of
 * the current form, decoding secrets with each given key in turn, and then copies the result back.
 */
#include "historial/ConfiguracionHistorial.h"

#include "base/Formulario.h"
#include "params/Catalogo.h"
#include "persist/ArchivoConfiguracion.h"
#include "persist/Secretos.h"

namespace {
bool VaAUnCampo(const ValorOperacion& v)
{
    if (v.sentido == SentidoValor::Esperado)
        return false;
    // Only the result of PonValorEnRegistro on this blank form is kept; the form itself is
    // discarded.
    Formulario prueba;
    return PonValorEnRegistro(prueba, v.indice, v.valor, v.sentido == SentidoValor::Escrito);
}
}

bool TieneConfiguracion(const QList<ValorOperacion>& valores)
{
    for (const ValorOperacion& v : valores)
        if (VaAUnCampo(v))
            return true;
    return false;
}

AperturaHistorial AbreComoConfiguracion(const QList<ValorOperacion>& valores, Formulario& form, const QList<QByteArray>& claves)
{
    AperturaHistorial a;
    // Un registro aparte con lo que muestran hoy los campos del .qrl.
    Formulario registro;
    // Values go into a copy, and form receives them in one CopiaConfiguracion at the end, so
    // fields no value touches keep their current content.
    CopiaConfiguracion(form, registro);
    for (const ValorOperacion& v : valores) {
        if (!VaAUnCampo(v))
            continue;
        QString valor = v.valor;
        if (v.secreto) {
            // The logged plain value of a secret is never used: the field gets the decoded text
            // from the first key that yields Protegido, or stays empty and is counted as
            // unreadable.
            valor.clear();
            bool recuperado = false;
            for (const QByteArray& clave : claves) {
                SecretoLeido s = DecodificaSecreto(v.protegido.toLatin1(), ContextoSecretoHistorial(v.campo), clave);
                if (s.forma == FormaSecreto::Protegido) {
                    valor = QString::fromUtf8(s.texto);
                    // The decoded bytes are wiped once they have been copied into valor.
                    BorraSecreto(s.texto);
                    recuperado = true;
                    break;
                }
            }
            if (!recuperado)
                ++a.secretosIlegibles;
        }
        if (PonValorEnRegistro(registro, v.indice, valor, v.sentido == SentidoValor::Escrito))
            ++a.campos;
    }
    CopiaConfiguracion(registro, form);
    return a;
}
