/*
 * Builds the payment sheet once, in the constructor, and afterwards only repaints it. A method
 * chip, an edit of the cash field or a quick amount first changes m_cobro; refrescar() then
 * derives the chips, the panels, the change and the confirm button from it. The text of the cash
 * field is written apart from refrescar(), so typing is not disturbed. The sale's totals are whole
 * centavos, turned into pesos when shown. The sheet leaves through accept() or reject(), and the
 * caller's callback runs after that.
 */
#include "features/tienda_pos/presentation/pos_cobro_sheet.h"

#include "features/tienda_pos/services/pos_estado.h"
#include "theme/app_theme.h"
#include "utils/conteo_texto.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// Font and colour are fixed here. A caller that changes the colour later replaces the whole style
// sheet, so it has to state the transparent background again, as refrescar() does for the result
// labels.
QLabel *cobroTexto(const QString &t, double size, int weight, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(t, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    return label;
}

// Amounts stay whole centavos until this point, so sums and comparisons are exact: 20000 becomes
// 200 pesos just for the text.
QString cobroPesos(qint64 centavos)
{
    return FormatoMx::moneda(Dinero::aPesos(centavos));
}

// What a chip needs besides its label: the method it stands for, its object name and its icon. The
// label comes from textoFormaPago().
struct Metodo {
    FormaPago forma;
    QString nombre;
    Icono icono;
};

// The order of this list is the order of the chips on screen. refrescar() pairs m_chips[i] with
// metodos()[i], so the chips must be built by walking this same list without skipping an entry.
const QList<Metodo> &metodos()
{
    static const QList<Metodo> lista{{FormaPago::Efectivo, u"chipEfectivo"_s, Icono::Pagos},
                                     {FormaPago::Tarjeta, u"chipTarjeta"_s, Icono::Tarjeta},
                                     {FormaPago::Transferencia, u"chipTransferencia"_s, Icono::Banco},
                                     {FormaPago::Credito, u"chipCredito"_s, Icono::Billetera}};
    return lista;
}
} // namespace

// m_cobro takes the total and whether the customer is registered here, and nothing in the sheet
// updates them later. The sheet shows the sale as it stood when it was opened; another customer or
// total needs a new sheet.
PosCobroSheet::PosCobroSheet(QWidget *parent, const Datos &datos)
    : BottomSheet(parent), m_datos(datos), m_cobro(datos.totales.total, datos.clienteRegistrado)
{
    setObjectName(u"hojaCobro"_s);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area, its viewport and the content are made transparent so that the sheet's own
    // background shows through.
    scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    auto *contenido = new QWidget;
    contenido->setObjectName(u"contenidoCobro"_s);
    auto *column = new QVBoxLayout(contenido);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->addWidget(cobroTexto(u"Cobrar Venta"_s, 20, 800, AppTheme::textoPrincipal(), contenido), 1);
    auto *cerrar = new QToolButton(contenido);
    cerrar->setObjectName(u"btnCerrarCobro"_s);
    cerrar->setIcon(Iconos::icon(Icono::Cerrar, 22, AppTheme::textoSecundario()));
    cerrar->setIconSize(QSize(22, 22));
    cerrar->setAutoRaise(true);
    cerrar->setToolTip(u"Cerrar"_s);
    // Closing by this button calls neither callback, so the caller gets no payment.
    connect(cerrar, &QToolButton::clicked, this, &QDialog::reject);
    header->addWidget(cerrar);
    column->addLayout(header);
    column->addWidget(construirCajaTotal());

    column->addWidget(cobroTexto(u"Forma de pago"_s, 14, 700, AppTheme::textoPrincipal(), contenido));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const Metodo &m : metodos()) {
        auto *chip = new QToolButton(contenido);
        chip->setObjectName(m.nombre);
        chip->setText(textoFormaPago(m.forma));
        chip->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        chip->setIconSize(QSize(24, 24));
        // A checkable button toggles itself on a click. refrescar() sets the mark again from
        // m_cobro, so pressing the chip already chosen does not leave it unchecked.
        chip->setCheckable(true);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chip->setMinimumHeight(64);
        chip->setProperty("forma", int(m.forma));
        connect(chip, &QToolButton::clicked, this, [this, forma = m.forma] { elegir(forma); });
        chips->addWidget(chip, 1);
        m_chips << chip;
    }
    column->addLayout(chips);

    // Both panels are built whatever the method is, and refrescar() shows the one that applies.
    // They have to exist before its first call.
    m_credito = construirCredito();
    column->addWidget(m_credito);
    m_efectivo = construirEfectivo();
    column->addWidget(m_efectivo);
    column->addStretch(1);

    m_confirmar = new QPushButton(contenido);
    m_confirmar->setObjectName(u"btnConfirmarVenta"_s);
    m_confirmar->setCursor(Qt::PointingHandCursor);
    m_confirmar->setMinimumHeight(50);
    // The button is already disabled while the payment is blocked; the handler asks m_cobro again,
    // so the rule does not rest on the button's look alone.
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        if (m_cobro.bloqueado())
            return;
        // The payment and the callback are copied to locals before accept(), so nothing after the
        // sheet closes reads its members.
        const PagoVenta pago = m_cobro.pago();
        const auto alConfirmar = onConfirmar;
        // Closed first: the sale runs with the sheet gone.
        accept();
        if (alConfirmar)
            alConfirmar(pago);
    });
    column->addWidget(m_confirmar);

    // The scroll area takes ownership of the content here, once its layout is complete.
    scroll->setWidget(contenido);
    setContent(scroll);
    // Needs every widget built above. It also has to run before the height is measured below,
    // because the panels it hides then take no room in the size hint. With a hint of 540 and a
    // window 800 high, the factor is (540 + 60) / 800 = 0.75; qMax keeps a window of height zero
    // from dividing by zero.
    refrescar();
    // refrescar() leaves the field alone, so its first text is put in here.
    if (m_campo)
        m_campo->setText(m_cobro.textoCampo());
    // As tall as the content, up to the whole window.
    if (parent && parent->window())
        setHeightFactor(double(contenido->sizeHint().height() + 60) / qMax(1, parent->window()->height()));
}

// Built once and not touched by refrescar(): the amounts in this box do not depend on the payment
// method or on the cash received.
QWidget *PosCobroSheet::construirCajaTotal()
{
    auto *caja = new QFrame;
    caja->setObjectName(u"cajaTotalCobro"_s);
    caja->setStyleSheet(u"QFrame#cajaTotalCobro { background: %1; border-radius: 16px; }"_s.arg(
        AppTheme::primario().name()));
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(18, 14, 18, 14);
    column->setSpacing(2);
    column->addWidget(cobroTexto(u"TOTAL A COBRAR"_s, 12, 700, AppTheme::menta(), caja), 0, Qt::AlignHCenter);
    auto *total = cobroTexto(cobroPesos(m_datos.totales.total), 32, 800, AppTheme::sobrePrimario(), caja);
    total->setObjectName(u"totalCobro"_s);
    column->addWidget(total, 0, Qt::AlignHCenter);
    auto *articulos = cobroTexto(
        ConteoTexto::conteo(CarritoPos::textoCantidad(m_datos.totales.articulos), u"artículo"_s, u"artículos"_s) +
            u" en mostrador"_s,
        12, 500, AppTheme::menta(), caja);
    articulos->setObjectName(u"articulosCobro"_s);
    column->addWidget(articulos, 0, Qt::AlignHCenter);
    // Discount and advance are tested separately. If both are above zero there are two lines, each
    // with the subtotal; if neither is, no label is created at all.
    QStringList detalle;
    if (m_datos.totales.descuento > 0) {
        // The percentage is rounded to a whole number for the text, halves away from zero, so 12.5
        // reads 13%. The amount beside it comes from the totals and is not worked out from that
        // rounded figure. The percent sign after the second placeholder is plain text.
        detalle << u"Subtotal: %1 · Descuento (%2%): -%3"_s.arg(cobroPesos(m_datos.totales.subtotal),
                                                                 QString::number(qint64(std::llround(m_datos.porcentajeDescuento))),
                                                                 cobroPesos(m_datos.totales.descuento));
    }
    if (m_datos.totales.anticipo > 0) {
        detalle << u"Subtotal: %1 · Anticipo de la orden: -%2"_s.arg(cobroPesos(m_datos.totales.subtotal),
                                                                      cobroPesos(m_datos.totales.anticipo));
    }
    if (!detalle.isEmpty()) {
        auto *linea = cobroTexto(detalle.join(u'\n'), 12, 500, AppTheme::sobrePrimario(), caja);
        linea->setObjectName(u"detalleCobro"_s);
        linea->setAlignment(Qt::AlignHCenter);
        linea->setWordWrap(true);
        column->addWidget(linea);
    }
    return caja;
}

// Which of the two panels is built depends on clienteRegistrado and is settled once. Without a
// registered customer the panel explains the obstacle and offers to pick one; otherwise it shows
// the account to be charged.
QWidget *PosCobroSheet::construirCredito()
{
    auto *panel = new QFrame;
    panel->setObjectName(u"panelCredito"_s);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(8);
    if (!m_datos.clienteRegistrado) {
        panel->setStyleSheet(u"QFrame#panelCredito { background: #FEF2F2; border: 1px solid #FECACA; "
                             "border-radius: 14px; }"_s);
        titulo->addWidget(Iconos::etiqueta(Icono::Billetera, 22, AppTheme::error(), panel));
        auto *t = cobroTexto(u"Cliente Requerido para Crédito"_s, 15, 700, AppTheme::error(), panel);
        t->setObjectName(u"tituloCredito"_s);
        titulo->addWidget(t, 1);
        column->addLayout(titulo);
        auto *explica = cobroTexto(u"Para vender a crédito es obligatorio seleccionar un cliente registrado (no se puede "
                              "otorgar crédito a \"Público General\")."_s,
                              13, 400, QColor(0x99, 0x1B, 0x1B), panel);
        explica->setWordWrap(true);
        column->addWidget(explica);
        auto *elegir = new QPushButton(Iconos::icon(Icono::PersonaBuscar, 18, AppTheme::sobrePrimario()),
                                       u"Seleccionar Cliente Ahora"_s, panel);
        elegir->setObjectName(u"btnSeleccionarClienteCredito"_s);
        elegir->setCursor(Qt::PointingHandCursor);
        elegir->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                              "min-height: 40px; font-weight: 700; }"_s.arg(AppTheme::error().name()));
        // The sheet is rejected, so no payment is handed over, and the callback is copied first
        // because it runs after the sheet has closed. The sheet does not open itself again.
        connect(elegir, &QPushButton::clicked, this, [this] {
            const auto seleccionar = onSeleccionarCliente;
            reject();
            if (seleccionar)
                seleccionar();
        });
        column->addWidget(elegir);
        return panel;
    }
    panel->setStyleSheet(u"QFrame#panelCredito { background: #F5F3FF; border: 1px solid #DDD6FE; "
                         "border-radius: 14px; }"_s);
    titulo->addWidget(Iconos::etiqueta(Icono::Billetera, 22, kVioleta, panel));
    auto *t = cobroTexto(u"Venta a Crédito · Cargo a Cuenta"_s, 15, 700, kVioleta, panel);
    t->setObjectName(u"tituloCredito"_s);
    titulo->addWidget(t, 1);
    column->addLayout(titulo);
    // A registered customer with an empty name still gets a readable line, with a general word in
    // place of the name.
    const QString nombre = m_datos.clienteNombre.isEmpty() ? u"Cliente"_s : m_datos.clienteNombre;
    auto *cliente = cobroTexto(u"Cliente: "_s + nombre, 13, 600, AppTheme::textoPrincipal(), panel);
    cliente->setObjectName(u"clienteCredito"_s);
    cliente->setWordWrap(true);
    column->addWidget(cliente);
    // Balance and limit are doubles already in pesos and go straight to the formatter. Sending
    // them through cobroPesos() would treat them as centavos and show a hundredth of the value.
    auto *saldo = cobroTexto(u"Saldo actual: %1 · Límite: %2"_s.arg(FormatoMx::moneda(m_datos.saldoActual),
                                                               FormatoMx::moneda(m_datos.limiteCredito)),
                        13, 500, AppTheme::textoSecundario(), panel);
    saldo->setObjectName(u"saldoCredito"_s);
    column->addWidget(saldo);
    auto *nota = cobroTexto(u"Se creará un pagaré por %1 en Cuentas por Cobrar."_s.arg(cobroPesos(m_datos.totales.total)), 12,
                       500, kVioleta, panel);
    nota->setObjectName(u"notaCredito"_s);
    nota->setWordWrap(true);
    column->addWidget(nota);
    return panel;
}

// Also creates the field and the result labels that elegir() and refrescar() use without a null
// check, so it must run even when the sale is not paid in cash.
QWidget *PosCobroSheet::construirEfectivo()
{
    auto *seccion = new QWidget;
    seccion->setObjectName(u"seccionEfectivo"_s);
    auto *column = new QVBoxLayout(seccion);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(cobroTexto(u"Paga con:"_s, 14, 700, AppTheme::textoPrincipal(), seccion));
    m_campo = new QLineEdit(seccion);
    m_campo->setObjectName(u"campoRecibido"_s);
    m_campo->setPlaceholderText(u"0.00"_s);
    m_campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_campo->setFont(AppTheme::fuente(20, 700));
    m_campo->setMinimumHeight(50);
    m_campo->addAction(Iconos::icon(Icono::Dinero, 22, AppTheme::primario()), QLineEdit::LeadingPosition);
    // textEdited reports what the user does and not setText(). The quick buttons and elegir() can
    // therefore write the field without their text coming back through escribir().
    connect(m_campo, &QLineEdit::textEdited, this, [this](const QString &t) {
        m_cobro.escribir(t);
        refrescar();
    });
    column->addWidget(m_campo);

    auto *rapidos = new QHBoxLayout;
    rapidos->setSpacing(8);
    // The helper captures by reference because it is used inside this function alone. The click
    // handler within it outlives the function and so keeps its own copy of monto.
    const auto rapido = [&](const QString &etiqueta, const QString &nombre, qint64 monto) {
        auto *b = new QPushButton(etiqueta, seccion);
        b->setObjectName(nombre);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px; "
                         "min-height: 38px; min-width: 0px; padding: 0px 6px; font-weight: 700; }"_s.arg(
                             AppTheme::verdeClaro().name(), AppTheme::primario().name(), AppTheme::menta().name()));
        // m_cobro gets the amount first and the field is then filled from it, so the text shown
        // and the amount counted have one source.
        connect(b, &QPushButton::clicked, this, [this, monto] {
            m_cobro.montoRapido(monto);
            m_campo->setText(m_cobro.textoCampo());
            refrescar();
        });
        rapidos->addWidget(b, 1);
    };
    // The amounts are in centavos, as the total is: 20000 stands behind the $200 label, 50000
    // behind $500 and 100000 behind $1000.
    rapido(u"Exacto"_s, u"btnExacto"_s, m_datos.totales.total);
    rapido(u"$200"_s, u"btn200"_s, 20000);
    rapido(u"$500"_s, u"btn500"_s, 50000);
    rapido(u"$1000"_s, u"btn1000"_s, 100000);
    column->addLayout(rapidos);

    m_resultado = new QFrame(seccion);
    m_resultado->setObjectName(u"resultadoEfectivo"_s);
    auto *fila = new QHBoxLayout(m_resultado);
    fila->setContentsMargins(16, 12, 16, 12);
    // Both labels start empty; the first refrescar() gives them their text and colour.
    m_resultadoTitulo = cobroTexto({}, 15, 700, AppTheme::textoPrincipal(), m_resultado);
    m_resultadoTitulo->setObjectName(u"tituloResultado"_s);
    m_resultadoMonto = cobroTexto({}, 22, 800, AppTheme::textoPrincipal(), m_resultado);
    m_resultadoMonto->setObjectName(u"montoResultado"_s);
    fila->addWidget(m_resultadoTitulo, 1);
    fila->addWidget(m_resultadoMonto);
    column->addWidget(m_resultado);
    return seccion;
}

// The field is rewritten for every method, even when its section is about to be hidden, so it
// already agrees with m_cobro when cash is chosen again.
void PosCobroSheet::elegir(FormaPago forma)
{
    m_cobro.elegir(forma);
    m_campo->setText(m_cobro.textoCampo());
    refrescar();
}

// Reads m_cobro and changes no payment data, so it can be called after any change and as often as
// needed. Whoever changes m_cobro must call it, since nothing else brings the widgets up to date.
void PosCobroSheet::refrescar()
{
    const FormaPago forma = m_cobro.forma();
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        QToolButton *chip = m_chips[i];
        const FormaPago propia = metodos()[i].forma;
        const bool elegido = propia == forma;
        chip->setChecked(elegido);
        // Credit has its own violet, shared by its panel and the confirm button. The colour fills
        // the chosen chip; the others get the surface colour and a thin border.
        const QColor color = propia == FormaPago::Credito ? kVioleta : AppTheme::primario();
        const QColor tinta = elegido ? AppTheme::sobrePrimario() : AppTheme::textoSecundario();
        chip->setIcon(Iconos::icon(metodos()[i].icono, 24, tinta));
        chip->setStyleSheet(u"QToolButton { background: %1; color: %2; border: 1px solid %3; border-radius: 12px; "
                            "font-size: 12px; font-weight: 700; padding: 6px 2px; }"_s.arg(
                                elegido ? color.name() : AppTheme::superficie().name(), tinta.name(),
                                elegido ? color.name() : AppTheme::lineaFina().name()));
    }
    // Card and transfer match neither test, so both panels are hidden for them.
    m_credito->setVisible(forma == FormaPago::Credito);
    m_efectivo->setVisible(forma == FormaPago::Efectivo);

    // The same two labels serve both cases: short, they show in red what is missing; otherwise the
    // change to hand back. They are updated even while the cash section is hidden.
    const bool corto = m_cobro.corto();
    const QColor color = corto ? AppTheme::error() : AppTheme::secundario();
    m_resultado->setStyleSheet(u"QFrame#resultadoEfectivo { background: %1; border-radius: 12px; }"_s.arg(
        corto ? u"#FEF2F2"_s : AppTheme::verdeClaro().name()));
    m_resultadoTitulo->setText(corto ? u"Faltan:"_s : u"Cambio a entregar:"_s);
    m_resultadoMonto->setText(cobroPesos(corto ? m_cobro.faltanCentavos() : m_cobro.cambioCentavos()));
    m_resultadoTitulo->setStyleSheet(u"color: %1; background: transparent;"_s.arg(color.name()));
    m_resultadoMonto->setStyleSheet(u"color: %1; background: transparent;"_s.arg(color.name()));

    const bool credito = forma == FormaPago::Credito;
    m_confirmar->setText(credito ? u"Registrar Venta a Crédito"_s : u"Confirmar Venta y Generar Ticket"_s);
    m_confirmar->setIcon(Iconos::icon(credito ? Icono::Billetera : Icono::Recibo, 20, AppTheme::sobrePrimario()));
    // Follows the same bloqueado() test that the click handler makes.
    m_confirmar->setEnabled(!m_cobro.bloqueado());
    const QColor fondo = credito ? kVioleta : AppTheme::primario();
    // The style sheet is replaced as a whole, so the disabled look has to be part of it each time.
    m_confirmar->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 12px; "
                               "font-size: 15px; font-weight: 700; }"
                               "QPushButton:disabled { background: %2; color: %3; }"_s.arg(
                                   fondo.name(), AppTheme::lineaFina().name(), AppTheme::textoSugerencia().name()));
}
