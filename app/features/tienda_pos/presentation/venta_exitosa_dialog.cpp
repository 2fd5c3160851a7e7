/*
 * Shows the figures of a stored sale and offers its ticket, leaving the sending and printing to
 * the callbacks its opener sets. The constructor builds the whole panel from the VentaTicket.
 * After that the foot line, m_pie, is what changes: impresionEnCurso and mostrarImpresion rewrite
 * it through ponerPie, which has a visible panel placed again. geometriaPanel measures the panel
 * from its contents, so a longer foot line makes it taller.
 */
#include "features/tienda_pos/presentation/venta_exitosa_dialog.h"

#include "features/tienda_pos/presentation/venta_ticket_servicio.h"

#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAncho = 440;

// These labels wrap because geometriaPanel limits the width: long text has to grow downwards, and
// heightForWidth then counts its extra lines.
QLabel *exitoTexto(const QString &t, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(t, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    label->setWordWrap(true);
    return label;
}

// "Folio: " in grey, its value in bold.
QWidget *exitoDato(const QString &etiqueta, const QString &valor, const QString &nombre, QWidget *parent)
{
    auto *fila = new QWidget(parent);
    auto *row = new QHBoxLayout(fila);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(exitoTexto(etiqueta, 14, 500, AppTheme::textoSecundario(), fila));
    auto *v = exitoTexto(valor, 14, 700, AppTheme::textoPrincipal(), fila);
    v->setObjectName(nombre);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The value takes all the width its caption leaves, so right alignment lines the values up at
    // the panel's edge.
    row->addWidget(v, 1);
    return fila;
}
} // namespace

// The ticket is read during construction and not kept; callbacks that print or send it need a copy
// of their own.
VentaExitosaDialog::VentaExitosaDialog(QWidget *parent, const VentaTicket &t, Vinculo vinculo)
    : DialogoSuperpuesto(parent)
{
    setObjectName(u"dialogoVentaExitosa"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelVentaExitosa"_s);
    caja->setStyleSheet(u"QFrame#panelVentaExitosa { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(10);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::PalomitaCirculo, 26, AppTheme::secundario(), 44, 22, caja));
    auto *t1 = exitoTexto(u"¡Venta Exitosa!"_s, 20, 800, AppTheme::primario(), caja);
    t1->setObjectName(u"tituloVentaExitosa"_s);
    titulo->addWidget(t1, 1);
    column->addLayout(titulo);

    const QString metodo = textoFormaPago(t.venta.forma);
    column->addWidget(exitoDato(u"Folio: "_s, t.venta.folio, u"folioVenta"_s, caja));
    // Total and change come from the sale inside the ticket and not from the cart, which may
    // already be empty when this opens.
    column->addWidget(exitoDato(u"Total cobrado: "_s, FormatoMx::moneda(t.venta.totales.totalPesos()), u"totalVenta"_s, caja));
    column->addWidget(exitoDato(u"Forma de pago: "_s, metodo, u"formaVenta"_s, caja));
    // Change is shown for cash alone; the other forms of payment get no such row.
    if (t.venta.forma == FormaPago::Efectivo)
        column->addWidget(exitoDato(u"Cambio entregado: "_s, FormatoMx::moneda(t.venta.cambio), u"cambioVenta"_s, caja));
    if (t.venta.forma == FormaPago::Credito) {
        // A credit sale without a customer name still gets its row, with a general word in place
        // of the name.
        column->addWidget(exitoDato(u"Cargo a cuenta de: "_s, t.clienteNombre.isEmpty() ? u"Cliente"_s : t.clienteNombre,
                               u"cuentaVenta"_s, caja));
    }
    // Both the kind and the folio are required, as the sentence would otherwise name a document
    // without its number.
    if (vinculo != Vinculo::Ninguno && !t.folioVinculo.isEmpty()) {
        auto *nota = new QFrame(caja);
        nota->setObjectName(u"notaVinculo"_s);
        nota->setStyleSheet(u"QFrame#notaVinculo { background: #EFF6FF; border: 1px solid #BFDBFE; "
                            "border-radius: 10px; }"_s);
        auto *row = new QHBoxLayout(nota);
        row->setContentsMargins(12, 8, 12, 8);
        // Ninguno was ruled out above, so whatever is not an order is a quotation here.
        const QString frase = vinculo == Vinculo::Orden
                                  ? u"Orden %1 cobrada: su saldo quedó liquidado."_s.arg(t.folioVinculo)
                                  : u"Cotización %1 convertida a venta y cerrada con éxito."_s.arg(t.folioVinculo);
        auto *l = exitoTexto(frase, 13, 600, QColor(0x1E, 0x40, 0xAF), nota);
        l->setObjectName(u"textoNotaVinculo"_s);
        row->addWidget(l);
        column->addWidget(nota);
    }
    // This first text stays until a print begins; from then on the line tells how the print went.
    m_pie = exitoTexto(u"Inventario local actualizado automáticamente."_s, 12, 500, AppTheme::textoSecundario(), caja);
    m_pie->setObjectName(u"pieVentaExitosa"_s);
    column->addWidget(m_pie);

    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    const auto boton = [&](Icono icono, const QString &etiqueta, const QString &nombre, const QColor &fondo,
                           const QColor &tinta) {
        auto *b = new QPushButton(Iconos::icon(icono, 18, tinta), etiqueta, caja);
        b->setObjectName(nombre);
        b->setCursor(Qt::PointingHandCursor);
        // A white button would lose its edge against the white panel, so it gets a fine grey line,
        // while a coloured one uses its own background as border: "Imprimir Ticket" has the line,
        // "Cerrar" does not.
        b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                         "min-height: 40px; min-width: 0px; padding: 0px 10px; font-weight: 700; }"_s.arg(
                             fondo.name(), tinta.name(), fondo == Qt::white ? AppTheme::lineaFina().name()
                                                                            : fondo.name()));
        return b;
    };
    auto *whatsapp = boton(Icono::Compartir, u"WhatsApp"_s, u"btnWhatsApp"_s, QColor(0x16, 0xA3, 0x4A), Qt::white);
    auto *imprimir = boton(Icono::Imprimir, u"Imprimir Ticket"_s, u"btnImprimirTicket"_s, Qt::white,
                           AppTheme::primario());
    auto *cerrar = boton(Icono::Cerrar, u"Cerrar"_s, u"btnCerrarVenta"_s, AppTheme::primario(), Qt::white);
    // The two ticket buttons side by side, "Cerrar" below them across the dialog.
    botones->addWidget(whatsapp, 1);
    botones->addWidget(imprimir, 1);
    // The callbacks are tested at each click because the opener sets them after construction.
    // Neither ticket button closes the dialog, so the ticket can be sent and printed, or printed
    // again.
    connect(whatsapp, &QPushButton::clicked, this, [this] {
        if (onWhatsApp)
            onWhatsApp();
    });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        if (onImprimir)
            onImprimir();
    });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    column->addLayout(botones);
    column->addWidget(cerrar);
}

void VentaExitosaDialog::ponerPie(const QString &texto, const QColor &color)
{
    m_pie->setText(texto);
    // The colour is set with every text, so the error colour of a failed print does not stay on
    // the next attempt's message.
    m_pie->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    // A longer line (a failure's reason) must not be clipped by the panel.
    if (isVisible())
        recolocar();
}

void VentaExitosaDialog::impresionEnCurso()
{
    ponerPie(u"🖨️ Enviando el ticket a la impresora…"_s, AppTheme::textoSecundario());
}

void VentaExitosaDialog::mostrarImpresion(const ResultadoImpresion &r, bool automatica)
{
    using Estado = ResultadoImpresion::Estado;
    // Added to the cancelled and failed texts on a line of its own, so a missing ticket is not
    // taken for a missing sale.
    const QString registrada = u"\nLa venta quedó registrada."_s;
    // There is no default case: a state not listed would leave the foot line as it was.
    switch (r.estado) {
    case Estado::Impreso:
        // The automatica flag changes the success wording alone; a cancelled or failed print reads
        // the same either way.
        ponerPie(automatica ? u"🖨️ Mandado a imprimir automáticamente a la impresora configurada."_s
                            : u"🖨️ Ticket mandado a la impresora configurada."_s,
                 AppTheme::textoSecundario());
        break;
    case Estado::Cancelado:
        ponerPie(VentaTicketServicio::textoImpresionCancelada() + registrada, AppTheme::error());
        break;
    case Estado::Fallido:
        // The printer's own reason comes first, with a general text when it gave none.
        ponerPie((r.mensaje.isEmpty() ? u"No se pudo imprimir el ticket."_s : r.mensaje) + registrada,
                 AppTheme::error());
        break;
    }
}

// Returns whatever the foot line says now, which before a first print is the inventory text.
QString VentaExitosaDialog::textoImpresion() const
{
    return m_pie->text();
}

QRect VentaExitosaDialog::geometriaPanel(const QSize &area) const
{
    // An area 1000 wide gives a panel of 440 starting at x 280; one of 360 gives 328, with 16 px
    // free on each side.
    const int ancho = qMin(kAncho, area.width() - 32);
    // The wrapped height at that width is used when the layout reports one, otherwise the size
    // hint; both stop 32 px short of the area's height.
    const int alto = qMin(panel()->layout()->heightForWidth(ancho) > 0 ? panel()->layout()->heightForWidth(ancho)
                                                                        : panel()->sizeHint().height(),
                          area.height() - 32);
    return {(area.width() - ancho) / 2, (area.height() - alto) / 2, ancho, alto};
}

// Goes straight to QDialog and skips DialogoSuperpuesto's handler; calling the direct base here
// would bring its reaction to a tap back.
void VentaExitosaDialog::mousePressEvent(QMouseEvent *event)
{
    // Unlike other overlays, a tap outside keeps it: the folio and change stay readable.
    QDialog::mousePressEvent(event);
}
