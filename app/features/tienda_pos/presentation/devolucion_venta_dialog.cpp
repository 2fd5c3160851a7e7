/*
 * Asks how many pieces of one sale line come back, why, and whether they return to stock, showing
 * the refund as the fields change. The constructor builds the form and connects it to actualizar,
 * which rewrites the subtitle, the confirm button and the refund from the current fields. Nothing
 * is stored here: once the dialog is accepted, the caller reads the answer through devolucion().
 * The sale and the line are copied when the dialog opens, so the limit and the refund stay tied to
 * that moment.
 */
#include "features/tienda_pos/presentation/devolucion_venta_dialog.h"

#include "database/caja/caja_types.h"
#include "theme/app_theme.h"
#include "utils/dinero.h"
#include "utils/formato_mx.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoDevolucion = 460;

} // namespace

DevolucionVentaDialog::DevolucionVentaDialog(QWidget *parent, const DetalleVenta &venta, const LineaHistorial &linea)
    : DialogoSuperpuesto(parent), m_venta(venta), m_linea(linea)
{
    setObjectName(u"dialogoDevolucionVenta"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelDevolucionVenta"_s);
    caja->setStyleSheet(u"QFrame#panelDevolucionVenta { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(10);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Devolver, 24, AppTheme::primario(), 42, 21, caja));
    auto *t = etiquetaTexto(u"Devolución de Refacción"_s, 20, 800, AppTheme::textoPrincipal(), caja, true);
    t->setObjectName(u"tituloDevolucion"_s);
    titulo->addWidget(t, 1);
    column->addLayout(titulo);

    auto *descripcion = etiquetaTexto(linea.descripcion, 15, 700, AppTheme::textoPrincipal(), caja, true);
    descripcion->setObjectName(u"descripcionDevolucion"_s);
    column->addWidget(descripcion);
    // The fraction is cut off before formatting because formatting with no decimals would round:
    // 2.7 pending would read as 3, one piece more than can be returned.
    auto *disponibles =
        etiquetaTexto(u"Disponibles para devolver: %1"_s.arg(QString::number(std::trunc(linea.pendiente()), 'f', 0)),
                      13, 500, AppTheme::textoSecundario(), caja, true);
    disponibles->setObjectName(u"disponiblesDevolucion"_s);
    column->addWidget(disponibles);

    column->addWidget(
        etiquetaTexto(u"¿Cuántas piezas regresa el cliente?"_s, 13, 700, AppTheme::textoPrincipal(), caja, true));
    m_cantidad = new QLineEdit(u"1"_s, caja);
    m_cantidad->setObjectName(u"cantidadDevolucion"_s);
    m_cantidad->setPlaceholderText(u"1"_s);
    m_cantidad->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_cantidad->setMinimumHeight(40);
    column->addWidget(m_cantidad);

    column->addWidget(etiquetaTexto(u"Motivo de devolución:"_s, 13, 700, AppTheme::textoPrincipal(), caja, true));
    m_motivo = new QComboBox(caja);
    m_motivo->setObjectName(u"motivoDevolucion"_s);
    m_motivo->addItems(VentaDevoluciones::motivos());
    m_motivo->setMinimumHeight(40);
    column->addWidget(m_motivo);

    m_reintegrar = new QCheckBox(u"Reintegrar al stock vendible"_s, caja);
    m_reintegrar->setObjectName(u"reintegrarStock"_s);
    m_reintegrar->setChecked(true);
    m_reintegrar->setFont(AppTheme::fuente(14, 600));
    column->addWidget(m_reintegrar);
    // Created empty, like the refund label below; the call to actualizar at the end of the
    // constructor fills both.
    m_subtitulo = etiquetaTexto({}, 12, 500, AppTheme::textoSecundario(), caja, true);
    m_subtitulo->setObjectName(u"subtituloReintegro"_s);
    column->addWidget(m_subtitulo);

    auto *cajaReembolso = new QFrame(caja);
    cajaReembolso->setObjectName(u"cajaReembolso"_s);
    cajaReembolso->setStyleSheet(
        u"QFrame#cajaReembolso { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
            AppTheme::verdeClaro().name(), AppTheme::menta().name()));
    auto *fila = new QHBoxLayout(cajaReembolso);
    fila->setContentsMargins(12, 10, 12, 10);
    fila->addWidget(etiquetaTexto(u"Reembolso al cliente:"_s, 14, 600, AppTheme::primario(), cajaReembolso, true), 1);
    m_reembolso = etiquetaTexto({}, 16, 800, AppTheme::primario(), cajaReembolso, true);
    m_reembolso->setObjectName(u"reembolsoDevolucion"_s);
    m_reembolso->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_reembolso->setWordWrap(false);
    fila->addWidget(m_reembolso);
    column->addWidget(cajaReembolso);
    // The note appears only for credit sales and is information for the user. The amount shown
    // above is worked out the same way for every payment method.
    if (clasificarMetodoPago(venta.venta.formaPago) == MetodoPago::Credito) {
        auto *nota = etiquetaTexto(u"Venta a crédito: primero se descuenta del saldo pendiente; solo lo ya pagado "
                                   "de más se entrega en efectivo."_s,
                                   12, 500, AppTheme::textoSecundario(), caja, true);
        nota->setObjectName(u"notaCreditoDevolucion"_s);
        column->addWidget(nota);
    }

    auto *cancelar = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarDevolucion"_s, caja);
    m_confirmar =
        BotonesDialogo::accion(u"Confirmar Devolución"_s, u"btnConfirmarDevolucion"_s, AppTheme::primario(), caja);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The range is guarded by actualizar, which disables the button for a quantity that is not
    // allowed, and a disabled button sends no click. This check only makes sure that the text
    // still reads as a number before closing.
    connect(m_confirmar, &QPushButton::clicked, this, [this] {
        if (cantidad())
            accept();
    });
    column->addLayout(BotonesDialogo::pie(cancelar, m_confirmar));

    connect(m_cantidad, &QLineEdit::textChanged, this, &DevolucionVentaDialog::actualizar);
    connect(m_reintegrar, &QCheckBox::toggled, this, &DevolucionVentaDialog::actualizar);
    // A damaged piece does not go back to the shelf; another reason leaves the switch as it is.
    connect(m_motivo, &QComboBox::currentTextChanged, this, [this](const QString &motivo) {
        // Unchecking fires toggled, which runs actualizar and changes the subtitle. The box stays
        // enabled, so the user can tick it again, and choosing another reason later does not tick
        // it back.
        if (VentaDevoluciones::apagaReintegro(motivo))
            m_reintegrar->setChecked(false);
    });
    actualizar();
}

// Reads with the C locale, so the decimal point is a dot whatever the language of the system.
// Empty text and words give nullopt, and the finite check also drops "inf" and "nan", which parse
// as numbers. The range is not checked here: 0 and -2 come back as values, and actualizar turns
// them down.
std::optional<double> DevolucionVentaDialog::cantidad() const
{
    bool ok = false;
    const double valor = QLocale::c().toDouble(m_cantidad->text().trimmed(), &ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

QString DevolucionVentaDialog::motivo() const
{
    return m_motivo->currentText();
}

bool DevolucionVentaDialog::reintegrar() const
{
    return m_reintegrar->isChecked();
}

// Built from the widgets at the time of the call, so it has to be read while the dialog still
// exists. The fallback of 0 pieces stands for text that is not a number, which cannot happen after
// a confirmed close.
Devolucion DevolucionVentaDialog::devolucion() const
{
    return Devolucion{m_linea.id, cantidad().value_or(0.0), motivo(), reintegrar()};
}

// Runs after a change of the quantity or the stock switch, and once from the constructor so that
// the first state matches the initial quantity of 1. It always recomputes everything from the
// fields, so the order of the changes does not matter.
void DevolucionVentaDialog::actualizar()
{
    m_subtitulo->setText(reintegrar() ? u"Pieza en buen estado: se sumará al inventario."_s
                                      : u"Dañada/Garantía: no se sumará a inventario vendible."_s);
    const std::optional<double> q = cantidad();
    // The small margin absorbs floating point error in the pending quantity: if it comes out as
    // 2.9999999996, a typed 3 still passes, while 3.01 does not. With 0 pending no quantity is
    // valid and the button stays disabled.
    const bool valida = q && *q > 0 && *q <= m_linea.pendiente() + 1e-9;
    m_confirmar->setEnabled(valida);
    // The figure the store will hand back: the sale's discount applies to the pieces.
    const qint64 valor = q && *q > 0 ? VentaDevoluciones::valorDevolucion(m_venta, m_linea, *q) : 0;
    // The refund is an integer amount that aPesos converts for display. Text that is not a number,
    // zero and negative quantities never reach valorDevolucion and show a refund of zero.
    m_reembolso->setText(FormatoMx::moneda(Dinero::aPesos(valor)));
}

// The width is fixed by kAnchoDevolucion while the height depends on the content, which is taller
// for a credit sale because of its extra note.
QRect DevolucionVentaDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoDevolucion, 16);
}
