// Programa con ventanas: el núcleo, la ventana principal y las demás
// ventanas, que viven todas desde el arranque hasta el cierre.
//
//   programador-quorel [ARCHIVO.qrl]       uso normal; abre esa configuración
//   programador-quorel --captura foto.png [Ficha]
//                                           guarda una imagen de la ventana
//                                           (con esa ficha al frente) y sale
//   programador-quorel --help | --version  sin pantalla
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "app/ArgumentosVentana.h"
#include "app/AvisoEnvioCentral.h"
#include "app/IconosBarra.h"
#include "app/InstanciaUnica.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Ajustes.h"
#include "base/Controles.h"
#include "base/Planificador.h"
#include "base/TraduccionQt.h"
#include "base/VersionPrograma.h"
#include "historial/EnvioCentral.h"
#include "historial/Historial.h"
#include "motor/Programador.h"

namespace {
// Captura de la ventana para la documentación: sin cuadros ni confirmaciones.
void ProgramaCaptura(TForm1& principal, const QString& ruta, const QString& ficha)
{
    QTimer::singleShot(800, &principal, [&principal, ruta, ficha] {
        if (!ficha.isEmpty()) {
            principal.p.form.PonVisible(ficha, true);
            principal.p.form.PonTexto(Control::Fichas, ficha);
        }
        QTimer::singleShot(300, &principal, [&principal, ruta] {
            const bool ok = principal.grab().save(ruta);
            QCoreApplication::exit(ok ? 0 : 1);
        });
    });
}

void Escribe(std::FILE* salida, const QString& texto)
{
    std::fputs(texto.toLocal8Bit().constData(), salida);
    std::fflush(salida);
}

// El mismo código que quorel y placa-simulada para un error de uso.
int ErrorDeUso(const QString& error)
{
    Escribe(stderr, QStringLiteral("programador-quorel: %1\nPruebe «programador-quorel --help».\n").arg(error));
    return 1;
}

bool HayPantalla()
{
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
        || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
}
}

int main(int argc, char* argv[])
{
    // Antes de QApplication, que sin pantalla no arranca.
    QStringList crudos;
    for (int i = 1; i < argc; ++i)
        crudos.append(QString::fromLocal8Bit(argv[i]));
    const ArgumentosVentana previos = AnalizaArgumentosVentana(crudos);
    if (previos.accion == ArgumentosVentana::Accion::Ayuda) {
        Escribe(stdout, TextoAyudaVentana());
        return 0;
    }
    if (previos.accion == ArgumentosVentana::Accion::Version) {
        Escribe(stdout, TextoVersionVentana());
        return 0;
    }
    // Sin pantalla QApplication aborta: un error de uso se dice antes. Con
    // pantalla se espera a que Qt quite sus propias opciones (-platform...).
    if (previos.accion == ArgumentosVentana::Accion::Error && !HayPantalla())
        return ErrorDeUso(previos.error);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Programador Quorel"));
    QApplication::setApplicationVersion(QStringLiteral(QUOREL_VERSION));
    QApplication::setWindowIcon(IconosBarra::Aplicacion());
    CargaTraduccionQt(app);
    // Los diálogos de archivo de Qt, no los del escritorio: con los textos
    // arreglados en CargaTraduccionQt, iguales en cualquier escritorio.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // El escritorio (Wayland) une la ventana con su entrada de menú e icono.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quorel.ProgramadorQuorel"));
    // El programa termina cuando se confirma el cierre de la ventana principal,
    // aunque otra ventana siga a la vista.
    QApplication::setQuitOnLastWindowClosed(false);

    const ArgumentosVentana argumentos = AnalizaArgumentosVentana(QCoreApplication::arguments().mid(1));
    if (argumentos.accion == ArgumentosVentana::Accion::Error)
        return ErrorDeUso(argumentos.error);

    // Antes de escuchar en la red: si ya hay una ventana, ella abre el archivo.
    // La captura para la documentación va siempre aparte.
    const QString archivo = argumentos.archivo.isEmpty() ? QString() : QFileInfo(argumentos.archivo).absoluteFilePath();
    InstanciaUnica instancia;
    if (argumentos.captura.isEmpty()) {
        switch (instancia.Decide(archivo)) {
        case InstanciaUnica::Papel::Entregado:
            return 0;
        case InstanciaUnica::Papel::Fallo:
            Escribe(stderr, QStringLiteral("programador-quorel: el programa ya está abierto pero no contesta.\n"));
            return 1;
        case InstanciaUnica::Papel::Primera:
            break;
        }
    }

    PlanificadorReal reloj;
    VistaVentana vista;
    InformeAjustes informe;
    // Antes que el programador: lo último que haga al cerrarse también se anota.
    Historial historial;
    const Ajustes ajustes = Ajustes::DelUsuario(&informe);
    Programador p(vista, reloj, ajustes);
    historial.Vigila(p, QStringLiteral("ventana"));

    TForm1 Form1(p);
    Form1.CreaVentanas(&vista);
    Form1.PonHistorial(&historial);
    QObject::connect(&Form1, &TForm1::Terminado, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    // El historial de la empresa: lo pendiente sale al arrancar y después
    // de cada operación anotada, en su propio hilo; un fallo se reintenta solo.
    std::unique_ptr<EnvioCentral> envio;
    if (const QString conexion = ajustes.Texto(Clave::HistorialConexion); !conexion.isEmpty()) {
        envio = std::make_unique<EnvioCentral>(historial.Ruta(), conexion, reloj);
        QObject::connect(&historial, &Historial::Anotada, envio.get(), &EnvioCentral::Envia);
        QObject::connect(envio.get(), &EnvioCentral::Aviso, &Form1, [&vista](const QString& aviso) { vista.Registra(aviso); });
        PonAvisoEnvioCentral(Form1, *envio);
        envio->Envia();
    }

    if (!archivo.isEmpty())
        Form1.AbreAlMostrar(archivo);
    QObject::connect(&instancia, &InstanciaUnica::Pedida, &Form1, &TForm1::RecibeArchivo);
    if (!argumentos.captura.isEmpty())
        ProgramaCaptura(Form1, argumentos.captura, argumentos.fichaCaptura);

    Form1.show();
    // Lo que no sirvió del archivo de ajustes se dice antes de usar nada.
    if (!informe.Vacio())
        QTimer::singleShot(0, &Form1, [&vista, informe] {
            for (const QString& problema : informe.problemas)
                vista.Registra(problema);
            vista.Mensaje(informe.Texto());
        });
    const int salida = QApplication::exec();
    vista.PonCerrando(true);
    return salida;
}
