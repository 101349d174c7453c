/*
 * Test bench around a Programador bound to loopback addresses, with a virtual clock and a test
 * view. Every request the Programador announces is recorded. Conecta and ConectaAutorizada pass
 * fake connections through the connection handler. Responde and Confirma frame replies and deliver
 * them for the first client. Nuevas returns only the requests added since the previous call,
 * tracked with a counter.
 */
#include "apoyo/Banco.h"

#include "link/Codigo1252.h"
#include "link/Trama.h"

Banco::Banco(Ajustes ajustes)
{
    // El banco nunca abre puertos reales salvo que la prueba lo pida.
    ajustes.Pon(Clave::DireccionEscucha, QStringLiteral("127.0.0.1"));
    // A loopback broadcast address keeps discovery traffic on this machine.
    ajustes.Pon(Clave::DifusionGeneral, QStringLiteral("127.255.255.255"));
    ajustes.Pon(Clave::DifusionSubred, false);
    p = std::make_unique<Programador>(vista, reloj, ajustes);
    // Using p.get() as the context object ties the recording lambda's lifetime to the Programador.
    QObject::connect(p.get(), &Programador::PeticionEnviada, p.get(),
                     [this](const QString& indice, const QString& datos, bool escritura) {
                         Peticion pe;
                         pe.indice = indice;
                         pe.datos = datos;
                         pe.escritura = escritura;
                         enviadas_.append(pe);
                     });
}

Banco::~Banco()
{
    // The Programador goes first, so it is gone before the connections it was handed are deleted.
    p.reset();
    qDeleteAll(conexiones);
}

ConexionFalsa* Banco::Conecta(const QString& ip)
{
    auto* c = new ConexionFalsa(ip);
    conexiones.append(c);
    p->AlConectar(c);
    return c;
}

void Banco::Desconecta(ConexionFalsa* c)
{
    // The connection is marked dead before the handler hears of it; the object remains in
    // conexiones until the destructor.
    c->conectada = false;
    p->AlDesconectar(c);
}

ConexionFalsa* Banco::ConectaAutorizada(const QString& modelo)
{
    ConexionFalsa* c = Conecta();
    p->PonCampo(QStringLiteral("LabeledEdit3"), modelo);
    p->placa.ModeloTarjeta = modelo;
    // Sets the chain state in one step: authorized, verified, and not reading the board.
    Cambia(p->cadena, [&](CamposCadena& c) {
        c.Autorizado = true;
        c.VerificacionHecha = true;
        c.Leyendo_Tarjeta = false;
    });
    p->form.PonHabilitado(QStringLiteral("PageControl1"), true);
    p->form.PonVisible(QStringLiteral("FEsperaPlaca"), false);
    // Discards the requests made so far, so the test sees only later ones.
    Nuevas();
    return c;
}

QString Banco::TramaRespuesta(const QString& indice, const QString& valor)
{
    // Index "002" with value "5000" gives the body "#002[5000]" before ArmaTrama wraps it.
    const QString cuerpo = QLatin1Char('#') + indice + QLatin1Char('[') + valor + QLatin1Char(']');
    return ArmaTrama(cuerpo);
}

QString Banco::TramaConfirmacion(const QString& indice)
{
    // For "002" the body is "\"ACK\"#002[]".
    const QString cuerpo = QStringLiteral("\"ACK\"#") + indice + QStringLiteral("[]");
    return ArmaTrama(cuerpo);
}

void Banco::Responde(const QString& indice, const QString& valor) { Linea(TramaRespuesta(indice, valor)); }

void Banco::Confirma(const QString& indice) { Linea(TramaConfirmacion(indice)); }

void Banco::Linea(const QString& lineaConCr)
{
    // Lines are delivered for the first client in the link's list, or with a null connection when
    // there is none.
    ConexionPlaca* c = p->enlace->ClientList.isEmpty() ? nullptr : p->enlace->ClientList.first();
    p->AlRecibirLinea(c, lineaConCr);
}

bool DesarmaPeticion(const QByteArray& trama, Peticion* salida)
{
    const QString t = DeCodigo1252(trama);
    // Frames shorter than 16 characters, or not starting with LF and ending with CR, are rejected.
    if (t.size() < 16 || !t.startsWith(QLatin1Char('\n')) || !t.endsWith(QLatin1Char('\r')))
        return false;
    // The body runs from position 9 up to the final CR; a 16-character frame gives a 6-character
    // body such as "#002[]".
    const QString cuerpo = t.mid(9, t.size() - 10);
    // Como una placa: el CRC de los bytes que llegaron.
    if (t.mid(1, 4) != CrcCuerpo(cuerpo, ReglaCrc::Bytes) || !cuerpo.startsWith(QLatin1Char('#')))
        return false;
    Peticion p;
    // The index is the three characters after '#'.
    p.indice = cuerpo.mid(1, 3);
    const QString resto = cuerpo.mid(4);
    if (!resto.startsWith(QLatin1Char('[')) || !resto.endsWith(QLatin1Char(']')))
        return false;
    p.datos = resto.mid(1, resto.size() - 2);
    // An empty "[]" counts as a read.
    p.escritura = resto != QStringLiteral("[]");
    *salida = p;
    return true;
}

QList<Peticion> Banco::Peticiones() const { return enviadas_; }

QList<Peticion> Banco::Nuevas()
{
    const QList<Peticion> todas = Peticiones();
    // Takes the requests from the counter onward, then moves the counter to the total.
    const QList<Peticion> r = todas.mid(vistas_);
    vistas_ = todas.size();
    return r;
}

QStringList Banco::NuevasTexto()
{
    QStringList r;
    for (const Peticion& pe : Nuevas())
        r.append(pe.Texto());
    return r;
}
