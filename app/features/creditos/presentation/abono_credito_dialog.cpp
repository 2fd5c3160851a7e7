/*
 * Takes a credit payment through a form and books it in the store. The constructor builds the
 * fields and wires two paths: each edit of the amount recomputes the balance preview, and the save
 * button runs _guardar(). That reads the amount through CreditosReglas, calls the store and keeps
 * the returned row in m_abono, then closes the dialog and emits registrado. An unreadable amount
 * or an exception from the store goes to _error() instead, leaving the fields as typed. Until a
 * booking succeeds, abono() returns an empty row.
 */
#include "features/creditos/presentation/abono_credito_dialog.h"

#include "database/creditos/creditos_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/creditos/presentation/creditos_estilo.h"
#include "features/creditos/services/creditos_reglas.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoAbono = 460;

QLabel *abonoRotulo(const QString &texto, QWidget *parent)
{
    return etiquetaTexto(texto, 13, 700, AppTheme::textoPrincipal(), parent);
}

// Appended to the panel's own rule in the constructor, so the amount, method and notes fields look
// alike without a style sheet each.
const QString kAbonoCampoCss = u"QLineEdit, QPlainTextEdit, QComboBox { background: white; border: 1px solid #D1D5DB; "
                               "border-radius: 10px; padding: 4px 10px; font-size: 14px; }"_s;
} // namespace

AbonoCreditoDialog::AbonoCreditoDialog(QWidget *parent, const Datos &datos) : DialogoSuperpuesto(parent), m_datos(datos)
{
    setObjectName(u"dialogoAbonoCredito"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelAbonoCredito"_s);
    // The panel rule is tied to the object name because QLabel is also a QFrame: a bare QFrame
    // selector would give every label the white rounded card.
    caja->setStyleSheet(u"QFrame#panelAbonoCredito { background: white; border-radius: 20px; }"_s + kAbonoCampoCss);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(10);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Pagos, 22, CreditosEstilo::verde(), 40, 20, caja));
    titulo->addWidget(etiquetaTexto(u"Registrar Abono a Crédito"_s, 19, 800, AppTheme::textoPrincipal(), caja, true),
                      1);
    column->addLayout(titulo);

    auto *info = new QFrame(caja);
    info->setObjectName(u"infoAbono"_s);
    info->setStyleSheet(u"QFrame#infoAbono { background: #F9FAFB; border: 1px solid #E5E7EB; border-radius: 12px; }"_s);
    auto *i = new QVBoxLayout(info);
    i->setContentsMargins(12, 10, 12, 10);
    i->setSpacing(4);
    auto *cliente =
        etiquetaTexto(u"Cliente: "_s + datos.clienteNombre, 14, 700, AppTheme::textoPrincipal(), info, true);
    cliente->setObjectName(u"clienteAbono"_s);
    i->addWidget(cliente);
    // An empty folioReferencia leaves the account line out; only the customer's name then heads
    // the balances.
    if (!datos.folioReferencia.isEmpty()) {
        auto *folio = etiquetaTexto(u"Aplicando a cuenta: "_s + datos.folioReferencia, 12, 600,
                                    AppTheme::textoSecundario(), info, true);
        folio->setObjectName(u"cuentaAbono"_s);
        i->addWidget(folio);
    }
    auto *saldos = new QHBoxLayout;
    auto *anterior =
        etiquetaTexto(u"Saldo Anterior: "_s + FormatoMx::moneda(datos.saldo), 13, 700, CreditosEstilo::rojo(), info);
    anterior->setObjectName(u"saldoAnteriorAbono"_s);
    saldos->addWidget(anterior);
    saldos->addStretch();
    // Created empty and before the amount field is connected, because _actualizarNuevoSaldo()
    // writes to this label without a null check.
    m_nuevoSaldo = etiquetaTexto({}, 13, 700, CreditosEstilo::verde(), info);
    m_nuevoSaldo->setObjectName(u"nuevoSaldoAbono"_s);
    saldos->addWidget(m_nuevoSaldo);
    i->addLayout(saldos);
    column->addWidget(info);

    column->addWidget(abonoRotulo(u"Monto a abonar ($):"_s, caja));
    m_monto = new QLineEdit(caja);
    m_monto->setObjectName(u"montoAbono"_s);
    m_monto->setPlaceholderText(u"0.00"_s);
    m_monto->setMinimumHeight(40);
    // The hint only steers on-screen keyboards; a physical one can still type letters, so
    // _guardar() has to check the text.
    m_monto->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_monto->addAction(Iconos::sufijo(u"$"_s, 14, 14), QLineEdit::LeadingPosition);
    connect(m_monto, &QLineEdit::textChanged, this, &AbonoCreditoDialog::_actualizarNuevoSaldo);
    column->addWidget(m_monto);

    column->addWidget(abonoRotulo(u"Forma de pago:"_s, caja));
    m_metodo = new QComboBox(caja);
    m_metodo->setObjectName(u"metodoAbono"_s);
    m_metodo->setMinimumHeight(38);
    // The second argument is the item's data, which _guardar() passes to the store through
    // currentData(). The visible wording can change without touching what is booked.
    m_metodo->addItem(u"Efectivo (Entra a Caja)"_s, u"efectivo"_s);
    m_metodo->addItem(u"Tarjeta de Débito / Crédito"_s, u"tarjeta"_s);
    m_metodo->addItem(u"Transferencia Bancaria"_s, u"transferencia"_s);
    column->addWidget(m_metodo);

    column->addWidget(abonoRotulo(u"Notas / Observaciones:"_s, caja));
    m_notas = new QPlainTextEdit(caja);
    m_notas->setObjectName(u"notasAbono"_s);
    m_notas->setPlaceholderText(u"Ej. Pago quincenal, anticipo parcial..."_s);
    // Room for two lines plus 22 px for frame and margins: a line spacing of 17 gives 17 * 2 + 22
    // = 56.
    m_notas->setFixedHeight(QFontMetrics(m_notas->font()).lineSpacing() * 2 + 22);
    // Without this, Tab would insert a tab character in the notes instead of moving on to the
    // checkbox.
    m_notas->setTabChangesFocus(true);
    column->addWidget(m_notas);

    m_imprimir = new QCheckBox(u"Imprimir comprobante térmico"_s, caja);
    m_imprimir->setObjectName(u"imprimirAbono"_s);
    m_imprimir->setChecked(true);
    column->addWidget(m_imprimir);

    m_error = etiquetaTexto({}, 12, 600, AppTheme::error(), caja, true);
    m_error->setObjectName(u"errorAbono"_s);
    m_error->hide();
    column->addWidget(m_error);

    auto *no = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarAbono"_s, caja);
    auto *si = BotonesDialogo::accion(u"Guardar Abono"_s, u"btnGuardarAbono"_s, CreditosEstilo::verde(), caja,
                                      Iconos::icon(Icono::Palomita, 18, Qt::white));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(si, &QPushButton::clicked, this, &AbonoCreditoDialog::_guardar);
    column->addLayout(BotonesDialogo::pie(no, si));
    // textChanged has not fired yet, so the preview is filled once by hand for the empty amount.
    _actualizarNuevoSaldo();
    // Focus waits for the next turn of the event loop, after the constructor has returned and the
    // caller has had its chance to open the dialog. With m_monto as context, the call is dropped
    // if the field is destroyed first.
    QTimer::singleShot(0, m_monto, qOverload<>(&QWidget::setFocus));
}

bool AbonoCreditoDialog::imprimir() const
{
    return m_imprimir->isChecked();
}

// Runs on each keystroke with the raw text, so half-typed and empty amounts reach
// CreditosReglas::nuevoSaldo too. It only previews; the store receives the amount and not this
// figure.
void AbonoCreditoDialog::_actualizarNuevoSaldo()
{
    m_nuevoSaldo->setText(u"Nuevo Saldo: "_s +
                          FormatoMx::moneda(CreditosReglas::nuevoSaldo(m_datos.saldo, m_monto->text())));
}

void AbonoCreditoDialog::_error(const QString &texto)
{
    // The label takes no room in the layout while hidden, so it is shown before recolocar() lets
    // the panel adapt to the taller content.
    m_error->setText(texto);
    m_error->show();
    recolocar();
}

void AbonoCreditoDialog::_guardar()
{
    const std::optional<double> monto = CreditosReglas::leerMontoAbono(m_monto->text());
    if (!monto) {
        _error(u"Ingresa un monto válido mayor a 0"_s);
        return;
    }
    const QString notas = m_notas->toPlainText().trimmed();
    // The booking runs synchronously in this slot. An exception must not leave a Qt slot, so it is
    // logged and shown here; m_abono then keeps its former value and the dialog stays open.
    try {
        // The store refuses an amount above the balance it settles with its own sentence.
        m_abono = DatabaseHelper::instance().creditos().registrarAbonoCredito(
            m_datos.clienteId, m_datos.creditoId.value_or(0), m_metodo->currentData().toString(),
            notas.isEmpty() ? QString() : notas, *monto);
    } catch (const std::exception &e) {
        qWarning().noquote() << "Error al guardar abono:" << e.what();
        _error(u"Error al guardar abono: "_s + mensajeParaUsuario(e));
        return;
    }
    // The order matters: the row is stored first, the dialog closes next, and listeners hear of it
    // last, so whatever they show is not covered by this form.
    const bool conComprobante = imprimir();
    accept();
    Q_EMIT registrado(m_abono, conComprobante);
}

QRect AbonoCreditoDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoAbono, 16);
}
