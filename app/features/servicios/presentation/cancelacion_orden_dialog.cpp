/*
 * Asks whether an order is really to be cancelled and collects the reason and the fate of its
 * deposit; the cancelling itself is left to the caller. The constructor builds the panel and adds
 * the deposit section when there is money to decide about. The button group made there doubles as
 * the mark that an answer is needed: confirmar() refuses to accept while it has no checked radio,
 * and destinoAnticipo() reads its checked id. The caller reads motivo() and destinoAnticipo()
 * after the dialog is accepted.
 */
#include "features/servicios/presentation/cancelacion_orden_dialog.h"

#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/pulsable.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoCancelacionOrden = 480;
// Dark amber for the heading and the amount of the deposit section, set against its pale yellow
// background.
const QColor kAmbarOscuro{0x92, 0x40, 0x0E};

// One answer about the deposit: a radio with its title and, under it, what it does.
Pulsable *opcionAnticipo(QButtonGroup *grupo, AnticipoAlCancelar valor, const QString &nombre, const QString &titulo,
                         const QString &detalle, QWidget *parent)
{
    auto *radio = new QRadioButton(titulo);
    radio->setObjectName(nombre);
    radio->setFont(AppTheme::fuente(14, 700));
    radio->setCursor(Qt::PointingHandCursor);
    // The enum value becomes the button's id, and destinoAnticipo() casts it back. No enumerator
    // may be negative: checkedId() gives -1 for no answer, and an id of -1 given here would make
    // Qt choose one of its own.
    grupo->addButton(radio, int(valor));
    // The whole card answers, not just the radio. Checking a radio that is already checked changes
    // nothing, so a second click on the same card sends no toggle.
    auto *tarjeta = new Pulsable([radio] { radio->setChecked(true); }, parent);
    tarjeta->setObjectName(nombre + u"Tarjeta"_s);
    tarjeta->setCursor(Qt::PointingHandCursor);
    auto *v = new QVBoxLayout(tarjeta);
    v->setContentsMargins(12, 8, 12, 10);
    v->setSpacing(2);
    // The card must be the radio's direct parent, because pintarOpciones() finds the card to
    // redraw through parentWidget().
    radio->setParent(tarjeta);
    v->addWidget(radio);
    auto *explica = etiquetaTexto(detalle, 12, 500, AppTheme::textoSecundario(), tarjeta, true);
    // The left margin of 26 px indents the explanation under the radio's title.
    explica->setContentsMargins(26, 0, 0, 0);
    v->addWidget(explica);
    return tarjeta;
}
} // namespace

// Builds from top to bottom: title, consequences, deposit section if there is one, reason,
// buttons. Neither radio starts checked, so money is never handled by a default choice.
CancelacionOrdenDialog::CancelacionOrdenDialog(QWidget *parent, const QString &folio, double anticipo)
    : DialogoSuperpuesto(parent)
{
    setObjectName(u"dialogoCancelacionOrden"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelCancelacionOrden"_s);
    caja->setStyleSheet(u"QFrame#panelCancelacionOrden { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Advertencia, 24, AppTheme::error(), 42, 21, caja));
    titulo->addWidget(etiquetaTexto(u"¿Cancelar Orden de Trabajo?"_s, 20, 800, AppTheme::textoPrincipal(), caja, true),
                      1);
    column->addLayout(titulo);

    // The adjacent literals join into one string before arg() runs, so %1 is replaced by the folio
    // although it stands in the first piece.
    auto *texto =
        etiquetaTexto(u"Estás a punto de cancelar la orden %1.\n\nAl cancelar:\n"
                      "• Todas las refacciones descontadas del inventario serán devueltas al stock en automático.\n"
                      "• Se registrarán los movimientos de entrada correspondientes en el inventario.\n"
                      "• Los técnicos asignados quedarán liberados.\n"
                      "• El estatus cambiará definitivamente a \"Cancelado\"."_s.arg(folio),
                      14, 500, AppTheme::textoSecundario(), caja, true);
    texto->setObjectName(u"textoCancelacionOrden"_s);
    column->addWidget(texto);
    // Half a cent is the limit, which keeps the tiny remainders of sums in double from raising the
    // question: 0.004 adds no section, 0.005 does. Without the section m_opciones stays null, and
    // the other methods test for that.
    if (anticipo >= 0.005)
        column->addWidget(seccionAnticipo(anticipo));

    column->addWidget(
        etiquetaTexto(u"Motivo de cancelación (opcional)"_s, 13, 700, AppTheme::textoPrincipal(), caja, true));
    m_motivo = new QLineEdit(caja);
    m_motivo->setObjectName(u"motivoCancelacionOrden"_s);
    m_motivo->setPlaceholderText(u"Ej. Cliente desistió / Presupuesto rechazado"_s);
    m_motivo->setMinimumHeight(40);
    column->addWidget(m_motivo);

    auto *no = BotonesDialogo::volver(u"Volver"_s, u"btnVolverCancelacion"_s, caja);
    auto *si = BotonesDialogo::accion(u"Sí, Cancelar Orden"_s, u"btnSiCancelarOrden"_s, AppTheme::error(), caja);
    // "Volver" rejects at once, while the other button goes through confirmar(), which may keep
    // the dialog open.
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(si, &QPushButton::clicked, this, &CancelacionOrdenDialog::confirmar);
    column->addLayout(BotonesDialogo::pie(no, si));
}

// Creates m_opciones and m_falta together, so code that finds the group non-null may use the label
// too. Returns the section for the constructor to place in the column.
QWidget *CancelacionOrdenDialog::seccionAnticipo(double anticipo)
{
    auto *seccion = new QFrame(panel());
    seccion->setObjectName(u"seccionAnticipo"_s);
    seccion->setStyleSheet(u"QFrame#seccionAnticipo { background: #FFFBEB; border: 1px solid #FDE68A; "
                           "border-radius: 12px; }"_s);
    auto *v = new QVBoxLayout(seccion);
    v->setContentsMargins(14, 12, 14, 12);
    v->setSpacing(8);
    auto *cabeza = new QHBoxLayout;
    cabeza->addWidget(etiquetaTexto(u"Anticipo y abonos recibidos:"_s, 13, 700, kAmbarOscuro, seccion, true), 1);
    auto *monto = etiquetaTexto(FormatoMx::moneda(anticipo), 22, 800, kAmbarOscuro, seccion);
    monto->setObjectName(u"anticipoCancelacion"_s);
    cabeza->addWidget(monto);
    v->addLayout(cabeza);
    v->addWidget(etiquetaTexto(u"¿Se le devuelve al cliente?"_s, 13, 600, AppTheme::textoPrincipal(), seccion, true));

    // The group belongs to the dialog and only ties the radios together; each radio is owned by
    // its card. Being exclusive, it has at most one checked button, which is what gives
    // checkedId() a single meaning.
    m_opciones = new QButtonGroup(this);
    m_opciones->setExclusive(true);
    v->addWidget(opcionAnticipo(m_opciones, AnticipoAlCancelar::Devolver, u"opcionDevolverAnticipo"_s,
                                u"Sí, devolver "_s + FormatoMx::moneda(anticipo),
                                u"Se registra una salida de efectivo de la caja en el turno actual."_s, seccion));
    v->addWidget(opcionAnticipo(m_opciones, AnticipoAlCancelar::Conservar, u"opcionConservarAnticipo"_s,
                                u"No, el taller lo conserva"_s,
                                u"No sale dinero de la caja; queda anotado en la orden."_s, seccion));
    // The handler uses m_falta, which is created just below, so no radio may be checked before
    // that. Moving from one answer to the other fires it twice, once for the radio switched off
    // and once for the one switched on; repainting twice does no harm.
    connect(m_opciones, &QButtonGroup::idToggled, this, [this] {
        m_falta->hide();
        pintarOpciones();
    });
    m_falta = etiquetaTexto(u"Indica si el anticipo se devuelve o se conserva."_s, 12, 600, AppTheme::error(), seccion,
                            true);
    m_falta->setObjectName(u"faltaDestinoAnticipo"_s);
    m_falta->hide();
    v->addWidget(m_falta);
    // First painting, with nothing checked: both cards get the thin border.
    pintarOpciones();
    return seccion;
}

// Redraws both cards from the state of their radios: 2 px in the primary colour for the checked
// one, 1 px in a light line for the other. Needs m_opciones, so it is called only once the deposit
// section exists.
void CancelacionOrdenDialog::pintarOpciones()
{
    for (QAbstractButton *b : m_opciones->buttons()) {
        QWidget *tarjeta = b->parentWidget();
        const QString borde = b->isChecked() ? AppTheme::primario().name() : AppTheme::lineaFina().name();
        // The object name in the selector keeps the border on the card itself and off the widgets
        // inside it.
        tarjeta->setStyleSheet(u"QFrame#%1 { background: white; border: %2px solid %3; border-radius: 10px; }"_s.arg(
            tarjeta->objectName(), b->isChecked() ? u"2"_s : u"1"_s, borde));
    }
}

void CancelacionOrdenDialog::confirmar()
{
    // Money the order holds is never given back or kept without an answer.
    if (m_opciones && m_opciones->checkedId() < 0) {
        m_falta->show();
        // The warning that just appeared makes the content taller, so the panel has to be placed
        // again.
        recolocar();
        return;
    }
    accept();
}

std::optional<AnticipoAlCancelar> CancelacionOrdenDialog::destinoAnticipo() const
{
    // No group means the order held no money, so there was nothing to ask and nothing to give
    // back.
    if (!m_opciones)
        return AnticipoAlCancelar::Conservar;
    // After an accept through confirmar() the id is a real answer; the empty result is for callers
    // that ask earlier.
    const int id = m_opciones->checkedId();
    if (id < 0)
        return std::nullopt;
    return AnticipoAlCancelar(id);
}

QString CancelacionOrdenDialog::motivo() const
{
    return m_motivo->text().trimmed();
}

QRect CancelacionOrdenDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoCancelacionOrden, 16);
}
