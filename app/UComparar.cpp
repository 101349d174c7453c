#include "app/UComparar.h"
#include "app/NombresAccesibles.h"

#include <QTimer>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/CuadrosMensaje.h"
#include "base/Controles.h"
#include "motor/Programador.h"
#include "tabs/Global.h"
#include "verify/Comparador.h"
#include "verify/EnvioDiferencias.h"

namespace {
QPushButton* Boton(QWidget* padre, QLatin1String nombre, const QString& texto)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
}

enum Columna { ColFicha, ColParametro, ColClave, ColFormulario, ColPlaca, ColEstado, NumColumnas };

QTableWidgetItem* Celda(const QString& texto)
{
    auto* c = new QTableWidgetItem(texto);
    c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return c;
}
}

TFComparar::TFComparar(Programador& p, QWidget* principal) : QDialog(principal), p_(p)
{
    setObjectName(Control::VentanaComparar);
    setWindowTitle(QStringLiteral("Comparar con la placa"));
    setModal(true);
    resize(760, 440);

    LblComparar = new QLabel(this);
    LblComparar->setObjectName(Control::EtiquetaEstadoComparar);
    LblComparar->setWordWrap(true);
    LblComparar->setStyleSheet(QStringLiteral("color: navy;"));

    PBComparar = new QProgressBar(this);
    PBComparar->setObjectName(Control::AvanceComparar);
    PBComparar->setRange(0, 100);

    SGComparar = new QTableWidget(0, NumColumnas, this);
    SGComparar->setObjectName(Control::TablaComparacion);
    SGComparar->setHorizontalHeaderLabels({QStringLiteral("Ficha"), QStringLiteral("Parámetro"),
                                           QStringLiteral("Clave del archivo"), QStringLiteral("Formulario"),
                                           QStringLiteral("Placa"), QStringLiteral("Estado")});
    SGComparar->verticalHeader()->setVisible(false);
    SGComparar->setSelectionBehavior(QAbstractItemView::SelectRows);
    SGComparar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab sale de la tabla (se recorre con las flechas): si no, el teclado
    // se queda dando vueltas por sus celdas y no llega a los botones.
    SGComparar->setTabKeyNavigation(false);
    SGComparar->horizontalHeader()->setSectionResizeMode(ColParametro, QHeaderView::Stretch);

    CBTodosParametros = new QCheckBox(QStringLiteral("&Mostrar todos los parámetros"), this);
    CBTodosParametros->setObjectName(Control::MarcaTodosParametros);

    BEnviarDiferencias = Boton(this, Control::BotonEnviarDiferencias, QStringLiteral("&Enviar diferencias"));
    BTomarDePlaca = Boton(this, Control::BotonTomarDePlaca, QStringLiteral("&Tomar valores de la placa"));
    BCerrarComparar = Boton(this, Control::BotonCerrarComparar, QStringLiteral("&Cerrar"));

    auto* botones = new QHBoxLayout;
    botones->addWidget(CBTodosParametros);
    botones->addStretch(1);
    botones->addWidget(BEnviarDiferencias);
    botones->addWidget(BTomarDePlaca);
    botones->addWidget(BCerrarComparar);
    auto* columna = new QVBoxLayout(this);
    columna->addWidget(LblComparar);
    columna->addWidget(PBComparar);
    columna->addWidget(SGComparar, 1);
    columna->addLayout(botones);

    // La misma barra que la ventana principal: el avance de la cadena en curso.
    connect(&p_.form, &Formulario::Cambiado, this, [this](const QString& control, Propiedad propiedad) {
        if (control == Control::Avance && propiedad == Propiedad::Posicion)
            PBComparar->setValue(p_.form.Posicion(Control::Avance));
    });
    connect(p_.comparador.get(), &Comparador::Terminada, this, &TFComparar::AlTerminarLectura);
    connect(p_.diferencias.get(), &EnvioDiferencias::Terminado, this, &TFComparar::AlTerminarEnvio);
    connect(CBTodosParametros, &QCheckBox::toggled, this, &TFComparar::Llena);
    connect(BEnviarDiferencias, &QPushButton::clicked, this, &TFComparar::EnviaDiferencias);
    connect(BTomarDePlaca, &QPushButton::clicked, this, &TFComparar::TomaValoresDeLaPlaca);
    connect(BCerrarComparar, &QPushButton::clicked, this, &TFComparar::reject);
    PonOcupada(false);
    CompletaNombresAccesibles(this);
}

void TFComparar::Inicia()
{
    leyendo_ = true;
    PonOcupada(true);
    PBComparar->setValue(0);
    LblComparar->setText(QStringLiteral("Leyendo la placa (el formulario no cambia)..."));
    SGComparar->setRowCount(0);
    if (p_.Compara(p_.form))
        return;
    // Otra secuencia en marcha: el motivo ya se mostró.
    leyendo_ = false;
    PonOcupada(false);
    LblComparar->setText(QStringLiteral("No se leyó la placa: hay otra secuencia en marcha."));
}

void TFComparar::reject()
{
    // Mientras se envían las diferencias la ventana principal no se alcanza
    // (esta es modal): aquí Esc, cerrar y el botón son "Detener". La
    // ventana queda abierta y dice hasta dónde llegó el envío.
    if (enviando_ && p_.Detiene())
        return;
    // Cerrar mientras lee es "Detener": la lectura que quedó en el cable
    // sigue ocupando la línea hasta su respuesta o su plazo.
    if (leyendo_ && !p_.Detiene())
        p_.comparador->Cancela();
    QDialog::reject();
}

void TFComparar::PonOcupada(bool ocupada)
{
    const bool hayLectura = !ocupada && p_.comparador->HayLectura();
    BEnviarDiferencias->setEnabled(hayLectura && !p_.comparador->Resultado().IndicesDistintos().isEmpty());
    BTomarDePlaca->setEnabled(hayLectura);
    RotulaCerrar();
}

void TFComparar::RotulaCerrar()
{
    BCerrarComparar->setText(enviando_ ? QStringLiteral("&Detener")
                                       : (leyendo_ ? QStringLiteral("&Cancelar") : QStringLiteral("&Cerrar")));
}

void TFComparar::AlTerminarLectura(bool hecha, const QString& motivo)
{
    if (!leyendo_)
        return;
    leyendo_ = false;
    if (!hecha) {
        LblComparar->setText(enviado_ + motivo);
        enviado_.clear();
        PonOcupada(false);
        BCerrarComparar->setFocus(Qt::OtherFocusReason);
        return;
    }
    Llena();
    // El foco a la vista donde sigue el trabajo: en la primera fila de la
    // tabla, o en "Cerrar" si no hay nada que mirar.
    if (SGComparar->rowCount() > 0) {
        SGComparar->setCurrentCell(0, ColFicha);
        SGComparar->setFocus(Qt::OtherFocusReason);
    } else {
        BCerrarComparar->setFocus(Qt::OtherFocusReason);
    }
    const int n = int(p_.comparador->Resultado().Diferencias().size());
    LblComparar->setText(enviado_
                         + (n == 0 ? QStringLiteral("La placa tiene los valores del formulario.")
                                   : QStringLiteral("%1 diferencia(s) entre el formulario y la placa.").arg(n)));
    enviado_.clear();
    PonOcupada(false);
}

void TFComparar::Llena()
{
    const ResultadoComparacion& r = p_.comparador->Resultado();
    QList<ParametroComparado> filas = r.identidad;
    if (CBTodosParametros->isChecked())
        filas += r.parametros;
    else
        filas = r.Diferencias();
    SGComparar->setRowCount(int(filas.size()));
    for (int i = 0; i < filas.size(); ++i) {
        const ParametroComparado& f = filas.at(i);
        SGComparar->setItem(i, ColFicha, Celda(f.ficha));
        SGComparar->setItem(i, ColParametro, Celda(f.etiqueta));
        SGComparar->setItem(i, ColClave, Celda(f.Nombre()));
        // De un secreto solo se dice si es igual: sus valores no están aquí.
        SGComparar->setItem(i, ColFormulario, Celda(f.valorConfiguracion));
        SGComparar->setItem(i, ColPlaca, Celda(f.valorPlaca));
        QTableWidgetItem* estado = Celda(f.TextoEstado());
        if (f.estado == EstadoParametro::Distinto) {
            QFont negrita = estado->font();
            negrita.setBold(true);
            estado->setFont(negrita);
        }
        SGComparar->setItem(i, ColEstado, estado);
    }
    SGComparar->resizeColumnsToContents();
    SGComparar->horizontalHeader()->setSectionResizeMode(ColParametro, QHeaderView::Stretch);
}

void TFComparar::EnviaDiferencias()
{
    // Lo que la programación global revisa antes de enviar, con sus mensajes.
    if (!p_.globales->CompruebaCampos())
        return;
    const QStringList indices = p_.comparador->Resultado().IndicesDistintos();
    if (!CuadrosMensaje::Pregunta(
            this, QStringLiteral("Enviar diferencias"),
            QStringLiteral("Se van a escribir en la placa %1 parámetro(s) con los valores del formulario.\r\n"
                           "¿Desea enviarlos?")
                .arg(indices.size())))
        return;
    enviando_ = true;
    RotulaCerrar();
    BEnviarDiferencias->setEnabled(false);
    BTomarDePlaca->setEnabled(false);
    PBComparar->setValue(0);
    LblComparar->setText(QStringLiteral("Enviando %1 diferencia(s)...").arg(indices.size()));
    if (p_.EnviaDiferencias(indices))
        return;
    enviando_ = false;
    PonOcupada(false);
    LblComparar->setText(QStringLiteral("No se envió nada: hay otra secuencia en marcha."));
}

void TFComparar::AlTerminarEnvio(bool hecho, const QString& motivo)
{
    if (!enviando_)
        return;
    enviando_ = false;
    RotulaCerrar();
    BEnviarDiferencias->setEnabled(false);
    BTomarDePlaca->setEnabled(false);
    if (!hecho) {
        LblComparar->setText(motivo);
        return;
    }
    // Lo leído ya no es lo que tiene la placa: se compara otra vez, y se ve
    // si lo enviado quedó. Después de que el envío acabe del todo.
    enviado_ = QStringLiteral("La placa confirmó %1 parámetro(s). ").arg(p_.diferencias->Confirmados().size());
    QTimer::singleShot(0, this, [this] {
        Inicia();
        LblComparar->setText(enviado_ + QStringLiteral("Comparando otra vez..."));
    });
}

void TFComparar::TomaValoresDeLaPlaca()
{
    p_.comparador->TomaValoresDeLaPlaca();
    Llena();
    LblComparar->setText(QStringLiteral("El formulario tiene ahora los valores de la placa."));
    PonOcupada(false);
}
