#pragma once
// La ventana principal de verdad sobre el programa entero, con tiempo virtual
// y la escucha en un puerto libre de loopback, para las pruebas con widgets.
// La vista se elige (una que conteste los diálogos de archivo, por ejemplo).
// Quien guarde una conexión que el programa usa la declara en una base
// anterior a esta, para que se destruya después de la ventana.
#include <QCoreApplication>
#include <QTest>
#include <functional>
#include <memory>

#include "app/UPrincipal.h"
#include "app/VistaVentana.h"
#include "base/Ajustes.h"
#include "base/Planificador.h"
#include "motor/Programador.h"

// Escucha y difusión solo en loopback.
inline Ajustes AjustesVentanaPrueba()
{
    Ajustes a;
    a.Pon(Clave::DireccionEscucha, QStringLiteral("127.0.0.1"));
    a.Pon(Clave::PuertoTcp, 0);
    a.Pon(Clave::DifusionGeneral, QStringLiteral("127.255.255.255"));
    a.Pon(Clave::DifusionSubred, false);
    return a;
}

template <class V = VistaVentana>
struct MontajeVentana {
    // antesDeLaVentana prepara el programa antes de que la ventana lo lea.
    explicit MontajeVentana(const std::function<void(Programador&)>& antesDeLaVentana = {},
                            const Ajustes& ajustes = AjustesVentanaPrueba())
    {
        p = std::make_unique<Programador>(vista, reloj, ajustes);
        if (antesDeLaVentana)
            antesDeLaVentana(*p);
        ventana = std::make_unique<TForm1>(*p);
        ventana->CreaVentanas(&vista);
    }
    ~MontajeVentana()
    {
        vista.PonCerrando(true);
        ventana.reset();
        p.reset();
    }
    MontajeVentana(const MontajeVentana&) = delete;
    MontajeVentana& operator=(const MontajeVentana&) = delete;

    bool Muestra()
    {
        ventana->show();
        const bool expuesta = QTest::qWaitForWindowExposed(ventana.get());
        QCoreApplication::processEvents();
        return expuesta;
    }
    template <class W = QWidget>
    W* Busca(const QString& nombre) const
    {
        return ventana->findChild<W*>(nombre);
    }
    const TForm1::Ventanas& ventanas() const { return ventana->ventanas(); }

    PlanificadorVirtual reloj;
    V vista;
    std::unique_ptr<Programador> p;
    std::unique_ptr<TForm1> ventana;
};
