#include "app/CalendarioTeclado.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QKeyEvent>

namespace {
bool EsTeclaCalendario(const QKeyEvent* tecla)
{
    return (tecla->key() == Qt::Key_F4 && tecla->modifiers() == Qt::NoModifier)
        || (tecla->key() == Qt::Key_Down && tecla->modifiers() == Qt::AltModifier);
}

class TeclaCalendario : public QObject {
public:
    explicit TeclaCalendario(QDateEdit* fecha) : QObject(fecha), fecha_(fecha) {}

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (objeto != fecha_ || evento->type() != QEvent::KeyPress || !EsTeclaCalendario(static_cast<QKeyEvent*>(evento)))
            return QObject::eventFilter(objeto, evento);
        Abre();
        return true;
    }

private:
    // El mismo calendario que abre el ratón, bajo la fecha y con ella elegida:
    // Intro (o un clic) la toma y lo cierra, Esc lo cierra sin cambiarla.
    void Abre()
    {
        QCalendarWidget* calendario = fecha_->calendarWidget();
        if (calendario == nullptr || !fecha_->isEnabled())
            return;
        QWidget* ventana = calendario->window();
        if (ventana == fecha_->window())
            return;
        calendario->setSelectedDate(fecha_->date());
        ventana->move(fecha_->mapToGlobal(QPoint(0, fecha_->height())));
        ventana->show();
        calendario->setFocus(Qt::PopupFocusReason);
    }

    QDateEdit* fecha_;
};
}

void AbreCalendarioConTeclado(QDateEdit* fecha) { fecha->installEventFilter(new TeclaCalendario(fecha)); }
