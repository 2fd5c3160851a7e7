/*
 * Builds the panel that sums up a sale on credit and asks for the days to pay, then lets the user
 * accept or leave. The constructor lays the given data out from top to bottom and wires the two
 * buttons. Confirming goes through confirmar(), which closes the dialog only if diasEscritos() can
 * read the field. After acceptance the caller asks dias() for the result, which is read from the
 * same field again, so no parsed copy is kept that could fall out of step with the text.
 */
#include "features/servicios/presentation/entrega_credito_dialog.h"

#include "features/servicios/presentation/orden_detalle_estilo.h"

#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoEntregaCredito = 480;
} // namespace

EntregaCreditoDialog::EntregaCreditoDialog(QWidget *parent, const Datos &datos) : DialogoSuperpuesto(parent)
{
    setObjectName(u"dialogoEntregaCredito"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelEntregaCredito"_s);
    // The rule is tied to the object name because QLabel is a QFrame too: a plain QFrame selector
    // would also restyle the labels inside. The name set above and the one in the rule must stay
    // equal.
    caja->setStyleSheet(u"QFrame#panelEntregaCredito { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(24, 22, 24, 20);
    column->setSpacing(12);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Billetera, 24, OrdenDetalleEstilo::morado(), 42, 21, caja));
    titulo->addWidget(etiquetaTexto(u"Entregar Moto a Crédito"_s, 20, 800, AppTheme::textoPrincipal(), caja, true), 1);
    column->addLayout(titulo);

    auto *resumen = new QFrame(caja);
    resumen->setObjectName(u"resumenCredito"_s);
    resumen->setStyleSheet(u"QFrame#resumenCredito { background: #F5F3FF; border: 1px solid #DDD6FE; "
                           "border-radius: 12px; }"_s);
    auto *r = new QVBoxLayout(resumen);
    r->setContentsMargins(14, 12, 14, 12);
    r->setSpacing(4);
    auto *cliente = etiquetaTexto(u"Cliente: "_s + datos.cliente, 15, 700, AppTheme::textoPrincipal(), resumen, true);
    cliente->setObjectName(u"clienteCredito"_s);
    r->addWidget(cliente);
    auto *limite = etiquetaTexto(u"Límite crédito: "_s + FormatoMx::moneda(datos.limite) + u" · Deuda actual: "_s +
                                     FormatoMx::moneda(datos.deuda),
                                 12, 500, AppTheme::textoSecundario(), resumen, true);
    limite->setObjectName(u"limiteCredito"_s);
    r->addWidget(limite);
    r->addSpacing(4);
    r->addWidget(etiquetaTexto(u"Saldo a cargar:"_s, 13, 600, AppTheme::textoPrincipal(), resumen));
    auto *saldo = etiquetaTexto(FormatoMx::moneda(datos.saldo), 26, 800, OrdenDetalleEstilo::morado(), resumen);
    saldo->setObjectName(u"saldoCredito"_s);
    r->addWidget(saldo);
    column->addWidget(resumen);

    if (!datos.vehiculo.isEmpty()) {
        auto *vehiculo =
            etiquetaTexto(u"Vehículo: "_s + datos.vehiculo, 14, 500, AppTheme::textoPrincipal(), caja, true);
        vehiculo->setObjectName(u"vehiculoCredito"_s);
        column->addWidget(vehiculo);
    }
    auto *folio = etiquetaTexto(u"Folio OT: "_s + datos.folio, 14, 500, AppTheme::textoPrincipal(), caja, true);
    folio->setObjectName(u"folioCredito"_s);
    column->addWidget(folio);

    auto *filaDias = new QHBoxLayout;
    filaDias->setSpacing(8);
    filaDias->addWidget(Iconos::etiqueta(Icono::CalendarioMes, 20, AppTheme::textoSecundario(), caja));
    filaDias->addWidget(etiquetaTexto(u"Días de crédito para pagar"_s, 13, 700, AppTheme::textoPrincipal(), caja, true),
                        1);
    column->addLayout(filaDias);
    // The field starts with the days the caller gave and is free text, with no validator; what it
    // holds is checked only when the user confirms.
    m_dias = new QLineEdit(QString::number(datos.dias), caja);
    m_dias->setObjectName(u"diasCredito"_s);
    // The hint repeats the 15 that diasEscritos() gives for an empty field, whatever datos.dias
    // was. Change them together, or the hint will promise another term than the one accepted.
    m_dias->setPlaceholderText(u"15"_s);
    m_dias->setMinimumHeight(40);
    column->addWidget(m_dias);
    // Made empty and hidden so that it takes no room until confirmar() fills it.
    m_errorDias = etiquetaTexto(QString(), 12, 600, AppTheme::error(), caja, true);
    m_errorDias->setObjectName(u"errorDiasCredito"_s);
    m_errorDias->hide();
    column->addWidget(m_errorDias);

    column->addWidget(etiquetaTexto(u"Al confirmar, la orden pasará a estado \"Entregado\" y se registrará la cuenta "
                                    "por cobrar en el módulo de Créditos con pagaré legal."_s,
                                    12, 500, AppTheme::textoSecundario(), caja, true));

    auto *no = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarCredito"_s, caja);
    auto *si = BotonesDialogo::accion(u"Confirmar y Entregar"_s, u"btnConfirmarCredito"_s, OrdenDetalleEstilo::morado(), caja,
                                      Iconos::icon(Icono::Palomita, 18, Qt::white));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    // Goes to confirmar() and not straight to accept(), since the days must be checked before the
    // dialog may close.
    connect(si, &QPushButton::clicked, this, &EntregaCreditoDialog::confirmar);
    column->addLayout(BotonesDialogo::pie(no, si));
}

// Spaces around the text are ignored. An empty field gives 15, "0" gives 0 and " 30 " gives 30,
// while "-5", "1.5", "abc" or a number too big for an int give nothing. Zero is a valid term, so
// test the optional itself and not its value.
std::optional<int> EntregaCreditoDialog::diasEscritos() const
{
    const QString texto = m_dias->text().trimmed();
    if (texto.isEmpty())
        return 15;
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok && n >= 0 ? std::optional<int>(n) : std::nullopt;
}

int EntregaCreditoDialog::dias() const
{
    // The fallback matters only if this is called while the field holds text that does not read;
    // after confirmar() has accepted, the optional has a value.
    return diasEscritos().value_or(15);
}

void EntregaCreditoDialog::confirmar()
{
    // Days that are no term keep the dialog open and say why; nothing is charged.
    if (!diasEscritos()) {
        // Parsed a second time because diasEscritos() does not say why it gave nothing. "-3" reads
        // as a number below zero and gets the first message; "abc" leaves ok false and gets the
        // second, as does a number that overflows.
        bool ok = false;
        const int n = m_dias->text().trimmed().toInt(&ok);
        m_errorDias->setText(ok && n < 0 ? u"Los días de crédito no pueden ser negativos."_s
                                         : u"Escribe los días de crédito como un número entero."_s);
        m_errorDias->show();
        recolocar(); // the panel grows by the message line
        return;
    }
    accept();
}

QRect EntregaCreditoDialog::geometriaPanel(const QSize &area) const
{
    // The placing depends on the content, which is why confirmar() calls recolocar() once its
    // message is visible.
    return centradoSegunContenido(area, kAnchoEntregaCredito, 16);
}
