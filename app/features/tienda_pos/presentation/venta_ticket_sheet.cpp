/*
 * Builds the sheet for one stored sale: header with folio, date and state, a scrolling list of
 * line cards, and a footer with totals and actions. All of it is laid out once in the constructor
 * from the sheet's own copy of the sale, and nothing refreshes it later, so a change to the sale
 * needs a new sheet. The buttons do no work themselves: they call the public callbacks, looked up
 * at the click, which lets the owner assign them after construction. A cancelled sale keeps
 * reprint and WhatsApp but gets no cancel or return buttons.
 */
#include "features/tienda_pos/presentation/venta_ticket_sheet.h"

#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/formato_mx.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Wraps by default, so a long description grows in height instead of widening the sheet; a caller
// that needs one line turns it off afterwards.
QLabel *ticketTexto(const QString &t, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(t, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    label->setWordWrap(true);
    return label;
}

QString ticketPiezas(double cantidad)
{
    return cantidad == std::trunc(cantidad) ? QString::number(qint64(cantidad)) : QString::number(cantidad, 'g', 12);
}

QLabel *ticketInsignia(const QString &t, const QColor &color, const QString &nombre, QWidget *parent)
{
    auto *badge = new QLabel(t, parent);
    badge->setObjectName(nombre);
    badge->setFont(AppTheme::fuente(11, 800, 0.4));
    QColor fondo = color;
    // The background is the text colour at 12% opacity. It has to be written as HexArgb below,
    // because plain name() drops the alpha and would paint the badge solid, with its text
    // invisible.
    fondo.setAlphaF(0.12);
    badge->setStyleSheet(u"color: %1; background: %2; border-radius: 8px; padding: 2px 8px;"_s.arg(
        color.name(), fondo.name(QColor::HexArgb)));
    // Maximum keeps the badge as narrow as its text even when the layout has room to spare.
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return badge;
}

QPushButton *ticketBoton(Icono icono, const QString &texto, const QString &nombre, const QColor &fondo,
                         const QColor &tinta, QWidget *parent)
{
    auto *b = new QPushButton(Iconos::icon(icono, 18, tinta), texto, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    // A white button gets the thin grey border; a filled one gets a border in its own colour, so
    // both kinds measure the same.
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                     "min-height: 42px; min-width: 0px; padding: 0px 12px; font-weight: 700; }"_s.arg(
                         fondo.name(), tinta.name(), fondo == Qt::white ? AppTheme::lineaFina().name() : fondo.name()));
    return b;
}

} // namespace

// The sale is copied into m_venta before the body runs, which _buildLinea depends on: it reads the
// sale's state from the member.
VentaTicketSheet::VentaTicketSheet(QWidget *parent, const DetalleVenta &venta) : BottomSheet(parent), m_venta(venta)
{
    setObjectName(u"ticketSheet"_s);
    setHeightFactor(0.85);
    // Refers to the member copy and not to the parameter, so it matches what the rest of the sheet
    // reads.
    const VentaHistorial &v = m_venta.venta;
    const bool cancelada = v.cancelada();
    const QString folio = v.folio.isEmpty() ? u"N/A"_s : v.folio;

    // Has no parent until setContent takes it at the end; everything below is built inside it
    // first.
    auto *contenido = new QWidget;
    auto *column = new QVBoxLayout(contenido);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(10);

    auto *cabecera = new QHBoxLayout;
    auto *textos = new QVBoxLayout;
    textos->setSpacing(2);
    auto *lFolio = ticketTexto(folio, 20, 800, AppTheme::textoPrincipal(), contenido);
    lFolio->setObjectName(u"folioTicket"_s);
    textos->addWidget(lFolio);
    const QString fecha = FormatoMx::fechaHoraDeIso(v.fecha);
    // A stored date that the formatter gives back empty is shown as it was stored, so the header
    // does not lose it.
    auto *lFecha = ticketTexto(fecha.isEmpty() ? v.fecha : fecha, 13, 500, AppTheme::textoSecundario(), contenido);
    lFecha->setObjectName(u"fechaTicket"_s);
    textos->addWidget(lFecha);
    cabecera->addLayout(textos, 1);
    cabecera->addWidget(ticketInsignia(cancelada ? u"CANCELADA"_s : u"COMPLETADA"_s,
                                       cancelada ? AppTheme::error() : AppTheme::secundario(), u"estadoTicket"_s,
                                       contenido),
                        0, Qt::AlignTop);
    column->addLayout(cabecera);

    // A cancelled sale without a stored reason shows just the badge, not an empty box.
    if (cancelada && !v.canceladaMotivo.isEmpty()) {
        auto *caja = new QFrame(contenido);
        caja->setObjectName(u"motivoCancelada"_s);
        // The selector names this frame because QLabel is itself a QFrame: a bare QFrame rule
        // would draw the border round the icon and the text too.
        caja->setStyleSheet(u"QFrame#motivoCancelada { background: #FEF2F2; border: 1px solid #FECACA; "
                            "border-radius: 10px; }"_s);
        auto *fila = new QHBoxLayout(caja);
        fila->setContentsMargins(12, 8, 12, 8);
        fila->addWidget(Iconos::etiqueta(Icono::Informacion, 18, AppTheme::error(), caja), 0, Qt::AlignTop);
        auto *texto =
            ticketTexto(u"Motivo cancelación: "_s + v.canceladaMotivo, 13, 600, QColor(0x99, 0x1B, 0x1B), caja);
        texto->setObjectName(u"textoMotivoCancelada"_s);
        fila->addWidget(texto, 1);
        column->addWidget(caja);
    }

    // Created without a parent because the scroll area takes ownership in setWidget.
    auto *lista = new QWidget;
    auto *lineas = new QVBoxLayout(lista);
    lineas->setContentsMargins(0, 0, 6, 0);
    lineas->setSpacing(8);
    for (const LineaHistorial &linea : m_venta.lineas)
        lineas->addWidget(_buildLinea(linea, lista));
    // Takes the spare height, so a ticket with one or two lines keeps its cards at the top and at
    // their natural size.
    lineas->addStretch(1);
    auto *desplazable = new QScrollArea(contenido);
    desplazable->setObjectName(u"lineasTicket"_s);
    // The list follows the viewport's width, so the card texts wrap to it. With the horizontal bar
    // off, content wider than that could not be reached by scrolling.
    desplazable->setWidgetResizable(true);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplazable->setWidget(lista);
    // Set after setWidget, which turns on the list's own background fill; the sheet's colour has
    // to show between the cards.
    lista->setStyleSheet(u"background: transparent;"_s);
    desplazable->viewport()->setStyleSheet(u"background: transparent;"_s);
    // The list alone stretches: a long ticket scrolls while the header and the footer with its
    // buttons stay in view.
    column->addWidget(desplazable, 1);

    auto *pie = new QFrame(contenido);
    pie->setObjectName(u"pieTicket"_s);
    pie->setStyleSheet(u"QFrame#pieTicket { border-top: 1px solid %1; }"_s.arg(AppTheme::lineaFina().name()));
    auto *pieColumna = new QVBoxLayout(pie);
    pieColumna->setContentsMargins(0, 10, 0, 0);
    pieColumna->setSpacing(8);
    // Captures by reference the footer and its column, which are locals, so it may be used only
    // inside this constructor. The value gets the stretch and sits at the right edge.
    const auto filaDato = [&](const QString &etiqueta, const QString &valor, const QString &nombre, double size) {
        auto *fila = new QHBoxLayout;
        fila->addWidget(ticketTexto(etiqueta, 14, 600, AppTheme::textoSecundario(), pie));
        auto *l = ticketTexto(valor, size, 800, AppTheme::textoPrincipal(), pie);
        l->setObjectName(nombre);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fila->addWidget(l, 1);
        pieColumna->addLayout(fila);
    };
    filaDato(u"Forma de pago:"_s, v.formaPago.toUpper(), u"formaPagoTicket"_s, 14);
    filaDato(u"Total del ticket:"_s, FormatoMx::moneda(v.total), u"totalTicket"_s, 20);

    auto *acciones = new QHBoxLayout;
    acciones->setSpacing(8);
    auto *reimprimir =
        ticketBoton(Icono::Imprimir, u"Reimprimir Ticket"_s, u"btnReimprimir"_s, AppTheme::primario(), Qt::white, pie);
    auto *whatsapp =
        ticketBoton(Icono::Compartir, u"WhatsApp"_s, u"btnWhatsAppTicket"_s, QColor(0x16, 0xA3, 0x4A), Qt::white, pie);
    acciones->addWidget(reimprimir, 2);
    acciones->addWidget(whatsapp, 1);
    pieColumna->addLayout(acciones);
    // The callback is tested at the click, not here, since the owner assigns it once the sheet
    // exists; an unassigned one makes the button do nothing.
    connect(reimprimir, &QPushButton::clicked, this, [this] {
        if (onReimprimir)
            onReimprimir();
    });
    connect(whatsapp, &QPushButton::clicked, this, [this] {
        if (onWhatsApp)
            onWhatsApp();
    });
    // A sale is cancelled once. _buildLinea applies the same test to hide the return buttons.
    if (!cancelada) {
        auto *cancelar = ticketBoton(Icono::Cancelar, u"Cancelar Ticket Completo"_s, u"btnCancelarTicket"_s, Qt::white,
                                     AppTheme::error(), pie);
        // ticketBoton gave this white button the grey border; swapping that colour's text makes it
        // light red. It works because both places write the same lineaFina name: if ticketBoton
        // changes its border colour, the replace finds nothing and the border stays as built.
        cancelar->setStyleSheet(cancelar->styleSheet().replace(AppTheme::lineaFina().name(), u"#FECACA"_s));
        pieColumna->addWidget(cancelar);
        connect(cancelar, &QPushButton::clicked, this, [this] {
            if (onCancelar)
                onCancelar();
        });
    }
    column->addWidget(pie);
    setContent(contenido);
}

// Builds the card of one line: description, key, quantity and price at the left, with a badge for
// returned pieces; amount and return button at the right. The card belongs to `parent`.
QWidget *VentaTicketSheet::_buildLinea(const LineaHistorial &linea, QWidget *parent)
{
    auto *tarjeta = new QFrame(parent);
    // The line's id makes the name unique within the sheet, and the style rule below selects the
    // card by that name, so the border stays off the labels inside it.
    tarjeta->setObjectName(u"lineaTicket_%1"_s.arg(linea.id));
    tarjeta->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 12px; }"_s.arg(
        tarjeta->objectName(), AppTheme::lineaFina().name()));
    auto *fila = new QHBoxLayout(tarjeta);
    fila->setContentsMargins(12, 10, 12, 10);
    fila->setSpacing(10);

    auto *izquierda = new QVBoxLayout;
    izquierda->setSpacing(3);
    auto *descripcion = ticketTexto(linea.descripcion, 14, 700, AppTheme::textoPrincipal(), tarjeta);
    descripcion->setObjectName(u"descripcionLinea"_s);
    izquierda->addWidget(descripcion);
    // The three values go in with a single arg call. Chained calls would also replace a "%2" that
    // happened to be part of a product key or an earlier value.
    auto *detalle = ticketTexto(
        u"SKU: %1 • %2 x %3"_s.arg(linea.clave, ticketPiezas(linea.cantidad), FormatoMx::moneda(linea.precioUnitario)),
        12, 500, AppTheme::textoSecundario(), tarjeta);
    detalle->setObjectName(u"detalleLinea"_s);
    izquierda->addWidget(detalle);
    // Shown on a cancelled sale too, because it tells what happened to the line and offers no
    // action.
    if (linea.cantidadDevuelta > 0) {
        // In a row of its own: a lone narrow badge would make the wrapped texts above as narrow.
        auto *insignia = new QHBoxLayout;
        insignia->addWidget(ticketInsignia(
            u"Devuelto: "_s + ConteoTexto::conteo(ticketPiezas(linea.cantidadDevuelta), u"pza"_s, u"pzas"_s),
            QColor(0xB4, 0x53, 0x09), u"devueltoLinea"_s, tarjeta));
        insignia->addStretch(1);
        izquierda->addLayout(insignia);
    }
    izquierda->addStretch(1);
    fila->addLayout(izquierda, 1);

    auto *derecha = new QVBoxLayout;
    derecha->setSpacing(6);
    auto *importe = ticketTexto(FormatoMx::moneda(linea.importe), 15, 800, AppTheme::textoPrincipal(), tarjeta);
    importe->setObjectName(u"importeLinea"_s);
    // Undoes the wrapping set by ticketTexto, so a narrow column cannot break an amount over two
    // lines.
    importe->setWordWrap(false);
    importe->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    derecha->addWidget(importe, 0, Qt::AlignRight);
    // Offered while the sale stands and the line still has something pending. Once a line has been
    // returned in full, its badge stays and the button goes.
    if (!m_venta.venta.cancelada() && linea.pendiente() > 0) {
        auto *devolver =
            new QPushButton(Iconos::icon(Icono::Devolver, 16, AppTheme::primario()), u"Devolver"_s, tarjeta);
        devolver->setObjectName(u"btnDevolver_%1"_s.arg(linea.id));
        devolver->setCursor(Qt::PointingHandCursor);
        devolver->setStyleSheet(u"QPushButton { background: %1; color: %2; border: none; border-radius: 8px; "
                                "min-height: 30px; min-width: 0px; padding: 0px 10px; font-weight: 700; }"_s.arg(
                                    AppTheme::verdeClaro().name(), AppTheme::primario().name()));
        // The line is captured by value, so the click does not depend on the reference this method
        // was given.
        connect(devolver, &QPushButton::clicked, this, [this, linea] {
            if (onDevolver)
                onDevolver(linea);
        });
        derecha->addWidget(devolver, 0, Qt::AlignRight);
    }
    derecha->addStretch(1);
    fila->addLayout(derecha);
    return tarjeta;
}
