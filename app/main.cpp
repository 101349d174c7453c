// Programa con ventanas: el núcleo, la ventana principal y las demás
// ventanas, que viven todas desde el arranque hasta el cierre.
//
//   programador-quorel                      uso normal
//   programador-quorel --captura foto.png [Ficha]
//                                           guarda una imagen de la ventana
//                                           (con esa ficha al frente) y sale
#include <QApplication>
#include <QTimer>

#include "app/IconosBarra.h"
#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Ajustes.h"
#include "base/Planificador.h"
#include "base/TraduccionQt.h"
#include "motor/Programador.h"

namespace {
// Captura de la ventana para la documentación: sin cuadros ni confirmaciones.
void ProgramaCaptura(TForm1& principal, const QString& ruta, const QString& ficha)
{
    QTimer::singleShot(800, &principal, [&principal, ruta, ficha] {
        if (!ficha.isEmpty()) {
            principal.p.form.PonVisible(ficha, true);
            principal.p.form.PonTexto(QStringLiteral("PageControl1"), ficha);
        }
        QTimer::singleShot(300, &principal, [&principal, ruta] {
            const bool ok = principal.grab().save(ruta);
            QCoreApplication::exit(ok ? 0 : 1);
        });
    });
}
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Programador Quorel"));
    QApplication::setApplicationVersion(QStringLiteral("2.10"));
    QApplication::setWindowIcon(IconosBarra::Aplicacion());
    CargaTraduccionQt(app);
    // El programa termina cuando se confirma el cierre de la ventana principal,
    // aunque otra ventana siga a la vista.
    QApplication::setQuitOnLastWindowClosed(false);

    PlanificadorReal reloj;
    VistaVentana vista;
    InformeAjustes informe;
    Programador p(vista, reloj, Ajustes::DelUsuario(&informe));

    TForm1 Form1(p);
    Form1.CreaVentanas(&vista);
    QObject::connect(&Form1, &TForm1::Terminado, &app, &QCoreApplication::quit, Qt::QueuedConnection);

    const QStringList argumentos = QCoreApplication::arguments();
    const qsizetype captura = argumentos.indexOf(QStringLiteral("--captura"));
    if (captura >= 0 && captura + 1 < argumentos.size())
        ProgramaCaptura(Form1, argumentos.at(captura + 1), argumentos.value(captura + 2));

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
