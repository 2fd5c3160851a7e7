/*
 * Builds three overlay dialogs of a repair order: taking a payment, showing its receipt, and
 * choosing what to do when the bike is delivered with money owed. None of them writes to the store
 * itself; each works through callbacks handed to its constructor. The payment dialog waits for its
 * callback's answer and closes only if there is no refusal, the receipt's callbacks leave it open,
 * and the balance dialog reports a choice once it finishes. The small helpers at the top give all
 * three the same panel, title and spacing.
 */
#include "orden_detalle_dialogos.h"

#include "features/servicios/services/orden_detalle.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/tienda_pos/presentation/caja_estilo.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "utils/numero_texto.h"
#include "widgets/iconos.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QLabel *rotulo(const QString &texto, QWidget *parent)
{
    return CajaEstilo::texto(texto, 13, 600, AppTheme::textoSecundario(), parent);
}

QLineEdit *campo(const QString &nombre, const QString &sugerencia, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(nombre);
    edit->setPlaceholderText(sugerencia);
    edit->setMinimumHeight(40);
    edit->setFont(AppTheme::fuente(15, 500));
    return edit;
}

// The returned layout has no parent yet: the caller must add it to another layout, which takes it
// over. The icon and label belong to `parent` from the start.
QHBoxLayout *titulo(Icono icono, const QColor &color, const QString &texto, QWidget *parent)
{
    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    fila->addWidget(Iconos::etiqueta(icono, 26, color, parent));
    auto *label = CajaEstilo::texto(texto, 18, 800, AppTheme::textoPrincipal(), parent, u"tituloDialogo"_s, true);
    fila->addWidget(label, 1);
    return fila;
}

// `nombre` serves as both object name and style selector, so the white rounded look reaches the
// panel itself and not the frames inside it. Call it once per panel, since a widget accepts only
// one layout.
QVBoxLayout *columnaDe(QFrame *panel, const QString &nombre)
{
    panel->setObjectName(nombre);
    panel->setStyleSheet(u"QFrame#%1 { background: white; border-radius: 18px; }"_s.arg(nombre));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 18, 20, 16);
    column->setSpacing(10);
    return column;
}

} // namespace

// ---------------------------------------------------------------- payment

OrdenAbonoDialog::OrdenAbonoDialog(QWidget *parent, const Row &orden, Registrar registrar)
    : DialogoSuperpuesto(parent), m_registrar(std::move(registrar))
{
    setObjectName(u"dialogoAbono"_s);
    QFrame *caja = panel();
    auto *column = columnaDe(caja, u"panelAbono"_s);
    column->addLayout(titulo(Icono::Pagos, AppTheme::primario(), u"Registrar Abono / Anticipo"_s, caja));

    const double saldo = OrdenDetalle::saldo(orden);
    auto *saldoLabel = CajaEstilo::texto(u"Saldo actual: "_s + FormatoMx::moneda(saldo), 15, 800,
                                         AppTheme::textoPrincipal(), caja, u"saldoActual"_s);
    column->addWidget(saldoLabel);

    column->addWidget(rotulo(u"Monto a pagar *"_s, caja));
    auto *filaMonto = new QHBoxLayout;
    filaMonto->setSpacing(6);
    filaMonto->addWidget(CajaEstilo::texto(u"$ "_s, 16, 700, AppTheme::textoPrincipal(), caja));
    m_monto = campo(u"campoMonto"_s, u"0.00"_s, caja);
    // The proposed amount is only a starting value: it is selected when the dialog is set up, so
    // typing replaces it.
    m_monto->setText(OrdenDetalle::montoPropuesto(orden));
    m_monto->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    filaMonto->addWidget(m_monto, 1);
    column->addLayout(filaMonto);
    m_error = CajaEstilo::texto(QString(), 12, 600, AppTheme::error(), caja, u"errorMonto"_s, true);
    // Hidden until _registrar has something to tell, so it takes no room in the panel.
    m_error->hide();
    column->addWidget(m_error);

    column->addWidget(rotulo(u"Método de pago"_s, caja));
    m_metodo = new QComboBox(caja);
    m_metodo->setObjectName(u"comboMetodo"_s);
    m_metodo->setMinimumHeight(40);
    // The first text is what the user reads and the second is the value handed to `registrar`:
    // "Tarjeta Débito/Crédito" is passed on as "Tarjeta".
    m_metodo->addItem(u"Efectivo"_s, u"Efectivo"_s);
    m_metodo->addItem(u"Tarjeta Débito/Crédito"_s, u"Tarjeta"_s);
    m_metodo->addItem(u"Transferencia SPEI"_s, u"Transferencia"_s);
    column->addWidget(m_metodo);

    column->addWidget(rotulo(u"Nota de referencia (opcional)"_s, caja));
    m_nota = campo(u"campoNota"_s, u"Ej. Ticket #1234 de terminal"_s, caja);
    column->addWidget(m_nota);

    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    auto *cancelar = CajaEstilo::boton(Icono::Cerrar, u"Cancelar"_s, u"btnCancelarAbono"_s, Qt::white,
                                       AppTheme::textoPrincipal(), caja);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addWidget(cancelar);
    m_aceptar = CajaEstilo::boton(Icono::Palomita, u"Registrar Pago"_s, u"btnRegistrarPago"_s, AppTheme::primario(),
                                  Qt::white, caja);
    connect(m_aceptar, &QPushButton::clicked, this, &OrdenAbonoDialog::_registrar);
    botones->addWidget(m_aceptar);
    column->addLayout(botones);

    m_monto->setFocus();
    m_monto->selectAll();
}

// Checks the amount, hands it to m_registrar and closes the dialog on an empty answer. An
// unreadable amount and one of zero or less get different messages, and neither reaches the
// callback. A refusal leaves the dialog open with what was typed, so the user can correct it and
// try again.
void OrdenAbonoDialog::_registrar()
{
    // Stops a second entry while m_registrar is still running, for instance if it lets events
    // through.
    if (m_enviando)
        return;
    const auto monto = NumeroTexto::leerDinero(m_monto->text());
    if (!monto) {
        m_error->setText(u"Escribe un monto válido, por ejemplo 1,500.00."_s);
        m_error->show();
        return;
    }
    // A field reading 0 is a valid number, so it passes the check above and is caught here.
    if (*monto <= 0) {
        m_error->setText(u"El monto debe ser mayor a $0.00."_s);
        m_error->show();
        return;
    }
    // Both are set before the callback, because a second press could arrive while it runs.
    m_enviando = true;
    m_aceptar->setEnabled(false);
    // The callback may end up destroying this dialog. The guarded pointer turns null in that case,
    // and no member may be touched after that, which is why it is tested before the answer is.
    QPointer<OrdenAbonoDialog> vivo(this);
    const QString rechazo = m_registrar(*monto, m_metodo->currentData().toString(), m_nota->text().trimmed());
    if (!vivo)
        return;
    if (rechazo.isEmpty()) {
        accept();
        return;
    }
    // Only a refusal gets here; without this reset the button would stay dead and no retry would
    // be possible.
    m_enviando = false;
    m_aceptar->setEnabled(true);
    m_error->setText(rechazo);
    m_error->show();
}

// The last argument is 12 for an area narrower than 600 px and 24 from there on: 599 gives 12, 600
// gives 24. The other two dialogs switch at the same point.
QRect OrdenAbonoDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, 460, area.width() < 600 ? 12 : 24);
}

// ---------------------------------------------------------------- receipt

OrdenComprobanteDialog::OrdenComprobanteDialog(QWidget *parent, const Row &abono, const Row &config, const Row &orden,
                                               std::function<void()> imprimir, std::function<void()> compartir)
    : DialogoSuperpuesto(parent)
{
    setObjectName(u"dialogoComprobante"_s);
    // The receipt's texts are worked out once here; the rest of the constructor only lays them
    // out, so wording changes belong in OrdenDetalle::comprobante.
    const OrdenDetalle::Comprobante c = OrdenDetalle::comprobante(abono, config, orden);
    const QColor verde(0x15, 0x80, 0x3D);
    QFrame *caja = panel();
    auto *column = columnaDe(caja, u"panelComprobante"_s);
    // A payment that settles the order gets the verified icon in green; a partial one gets the
    // plain tick in the primary colour.
    column->addLayout(titulo(c.liquidado ? Icono::Verificado : Icono::PalomitaCirculo,
                             c.liquidado ? verde : AppTheme::primario(), c.titulo, caja));

    column->addWidget(CajaEstilo::texto(c.folio, 15, 800, AppTheme::primario(), caja, u"comprobanteFolio"_s));
    column->addWidget(CajaEstilo::texto(c.orden, 13, 500, AppTheme::textoSecundario(), caja, u"comprobanteOrden"_s));
    auto *linea = new QFrame(caja);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(u"color: %1;"_s.arg(AppTheme::lineaFina().name()));
    column->addWidget(linea);

    // Puts a caption on the left and a ready-made value label on the right. Capturing by reference
    // is fine because the lambda is used only inside this constructor.
    auto fila = [&](const QString &izquierda, QLabel *derecha) {
        auto *h = new QHBoxLayout;
        h->addWidget(CajaEstilo::texto(izquierda, 14, 500, AppTheme::textoSecundario(), caja));
        h->addStretch(1);
        h->addWidget(derecha);
        column->addLayout(h);
    };
    fila(u"Monto recibido:"_s, CajaEstilo::texto(c.monto, 16, 800, verde, caja, u"comprobanteMonto"_s));
    fila(u"Método de pago:"_s,
         CajaEstilo::texto(c.metodo, 14, 700, AppTheme::textoPrincipal(), caja, u"comprobanteMetodo"_s));

    // Background and text change as a pair: greens when the order is settled, blues while
    // something is still owed.
    const QColor fondo = c.liquidado ? QColor(0xE8, 0xF5, 0xE9) : QColor(0xE3, 0xF2, 0xFD);
    const QColor tinta = c.liquidado ? QColor(0x1B, 0x5E, 0x20) : QColor(0x0D, 0x47, 0xA1);
    QFrame *estado = CajaEstilo::caja(u"comprobanteCaja"_s, fondo, fondo, caja, 10);
    auto *h = new QHBoxLayout(estado);
    h->setContentsMargins(12, 10, 12, 10);
    h->addWidget(CajaEstilo::texto(c.rotuloEstado, 13, 800, tinta, estado, u"comprobanteRotulo"_s));
    h->addStretch(1);
    h->addWidget(CajaEstilo::texto(c.valorEstado, 15, 900, tinta, estado, u"comprobanteValor"_s));
    column->addWidget(estado);
    // The text is ready from the start, but the line stays hidden until mostrarImpresion(true).
    m_impresora = CajaEstilo::texto(c.impresora, 12, 500, AppTheme::textoSecundario(), caja, u"comprobanteImpresora"_s);
    m_impresora->hide();
    column->addWidget(m_impresora);

    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    auto *whats = CajaEstilo::boton(Icono::Compartir, u"WhatsApp"_s, u"btnComprobanteWhatsApp"_s, Qt::white,
                                    QColor(0x25, 0xD3, 0x66), caja);
    // The callback is captured by value because the click comes long after the constructor's
    // parameters are gone. An empty one makes the button do nothing, and the receipt stays open
    // either way.
    connect(whats, &QPushButton::clicked, this, [compartir] {
        if (compartir)
            compartir();
    });
    auto *imprimirBtn = CajaEstilo::boton(Icono::Imprimir, u"Imprimir Ticket"_s, u"btnComprobanteImprimir"_s,
                                          AppTheme::primario(), Qt::white, caja);
    connect(imprimirBtn, &QPushButton::clicked, this, [imprimir] {
        if (imprimir)
            imprimir();
    });
    auto *cerrar = CajaEstilo::boton(Icono::Cerrar, u"Cerrar"_s, u"btnComprobanteCerrar"_s, Qt::white,
                                     AppTheme::textoPrincipal(), caja);
    connect(cerrar, &QPushButton::clicked, this, &QDialog::accept);
    botones->addWidget(whats, 1);
    botones->addWidget(imprimirBtn, 1);
    botones->addWidget(cerrar, 1);
    column->addLayout(botones);
}

// Works in one direction: once shown, the line stays, and a later call with false does not hide
// it. isVisibleTo(this) asks whether the label itself is hidden, so the answer is right even while
// the dialog is not on screen, when isVisible() would be false regardless.
void OrdenComprobanteDialog::mostrarImpresion(bool impreso)
{
    if (!impreso || m_impresora->isVisibleTo(this))
        return;
    m_impresora->show();
    // The extra line makes the content taller, so a dialog already on screen has to place its
    // panel again.
    if (isVisible())
        recolocar();
}

QRect OrdenComprobanteDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, 480, area.width() < 600 ? 12 : 24);
}

// The empty body is what matters: the base class's handler is not called, so removing this
// override would bring its behaviour back.
void OrdenComprobanteDialog::mousePressEvent(QMouseEvent *)
{
    // A tap outside does not close the receipt: only "Cerrar" does.
}

// ---------------------------------------------------------------- pending balance

OrdenSaldoPendienteDialog::OrdenSaldoPendienteDialog(QWidget *parent, double saldo,
                                                     std::function<void(Eleccion)> elegido)
    : DialogoSuperpuesto(parent), m_elegido(std::move(elegido))
{
    setObjectName(u"dialogoSaldoPendiente"_s);
    QFrame *caja = panel();
    auto *column = columnaDe(caja, u"panelSaldoPendiente"_s);
    column->addLayout(titulo(Icono::Advertencia, CajaEstilo::ambar(), u"Orden con Saldo Pendiente"_s, caja));
    // The balance is only displayed; it is the value given by the caller and is not read again
    // while the dialog is open.
    column->addWidget(CajaEstilo::texto(
        u"Esta orden tiene un saldo pendiente de "_s + FormatoMx::moneda(saldo) +
            u".\n\n¿Deseas registrar el cobro/liquidación ahora o entregar la moto a crédito cargando el saldo a "
            "la cuenta del cliente?"_s,
        14, 500, AppTheme::textoPrincipal(), caja, u"textoSaldoPendiente"_s, true));

    auto *botones = new QHBoxLayout;
    botones->setSpacing(8);
    // The choice must be stored before accept(), because accept() emits finished and the handler
    // connected below reads m_eleccion at that moment.
    auto elegir = [this](Eleccion e) {
        m_eleccion = e;
        accept();
    };
    auto *cancelar = CajaEstilo::boton(Icono::Cerrar, u"Cancelar"_s, u"btnSaldoCancelar"_s, Qt::white,
                                       AppTheme::textoPrincipal(), caja);
    // Rejecting leaves m_eleccion at Ninguna, so the callback hears that nothing was chosen.
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *credito = CajaEstilo::boton(Icono::Billetera, u"Entregar a Crédito"_s, u"btnSaldoCredito"_s, Qt::white,
                                      OrdenDetalleEstilo::morado(), caja);
    connect(credito, &QPushButton::clicked, this, [elegir] { elegir(Eleccion::Credito); });
    auto *liquidar = CajaEstilo::boton(Icono::Pagos, u"Abonar / Liquidar"_s, u"btnSaldoLiquidar"_s,
                                       AppTheme::primario(), Qt::white, caja);
    connect(liquidar, &QPushButton::clicked, this, [elegir] { elegir(Eleccion::Liquidar); });
    botones->addWidget(cancelar);
    botones->addStretch(1);
    botones->addWidget(credito);
    botones->addWidget(liquidar);
    column->addLayout(botones);

    // finished comes after both accept() and reject(), so this one handler reports every outcome
    // and the result code can be ignored. Pressing "Entregar a Crédito", for example, stores
    // Credito, accepts, and ends in m_elegido(Credito). An empty callback is skipped.
    connect(this, &QDialog::finished, this, [this](int) {
        if (m_elegido)
            m_elegido(m_eleccion);
    });
}

QRect OrdenSaldoPendienteDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, 520, area.width() < 600 ? 12 : 24);
}
