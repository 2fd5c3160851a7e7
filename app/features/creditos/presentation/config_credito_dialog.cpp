/*
 * Edits the credit switch, limit and days of one customer. The constructor fills the fields from
 * Datos, and nothing is written until the save button runs _guardar(). That hands both texts to
 * CreditosReglas in one call, which gives back either a usable configuration or the sentence to
 * show. With a configuration, the store is updated, the dialog closes and guardado is emitted. A
 * refusal or an exception passes through _error() and leaves the form open. The signal carries no
 * data, so a listener has to reload what it displays.
 */
#include "features/creditos/presentation/config_credito_dialog.h"

#include "database/creditos/creditos_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/creditos/presentation/creditos_estilo.h"
#include "features/creditos/services/creditos_reglas.h"
#include "theme/app_theme.h"
#include "widgets/botones_dialogo.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kAnchoConfig = 460;

// Builds both numeric fields alike. The input hint does not validate, so the text stays free until
// _guardar() has it read.
QLineEdit *configCampo(const QString &nombre, const QString &texto, const QString &hint, QWidget *parent)
{
    auto *campo = new QLineEdit(texto, parent);
    campo->setObjectName(nombre);
    campo->setPlaceholderText(hint);
    campo->setMinimumHeight(40);
    campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return campo;
}
} // namespace

ConfigCreditoDialog::ConfigCreditoDialog(QWidget *parent, const Datos &datos)
    : DialogoSuperpuesto(parent), m_datos(datos)
{
    setObjectName(u"dialogoConfigCredito"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelConfigCredito"_s);
    // The panel selector names the object so that the labels, which are QFrames as well, do not
    // inherit the white card; the QLineEdit rule is meant for both fields.
    caja->setStyleSheet(u"QFrame#panelConfigCredito { background: white; border-radius: 20px; } "
                        "QLineEdit { background: white; border: 1px solid #D1D5DB; border-radius: 10px; "
                        "padding: 4px 10px; font-size: 14px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(8);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Ajustes, 22, CreditosEstilo::azul(), 40, 20, caja));
    titulo->addWidget(etiquetaTexto(u"Parámetros de Crédito"_s, 19, 800, AppTheme::textoPrincipal(), caja, true), 1);
    column->addLayout(titulo);
    auto *cliente =
        etiquetaTexto(u"Cliente: "_s + datos.clienteNombre, 14, 700, AppTheme::textoPrincipal(), caja, true);
    cliente->setObjectName(u"clienteConfig"_s);
    column->addWidget(cliente);

    // The switch does not disable the fields below. Limit and days are read and must be acceptable
    // even when credit is being turned off.
    m_activo = new QCheckBox(u"Habilitar compras a crédito"_s, caja);
    m_activo->setObjectName(u"switchCredito"_s);
    m_activo->setChecked(datos.activo);
    m_activo->setFont(AppTheme::fuente(14, 700));
    column->addWidget(m_activo);
    column->addWidget(etiquetaTexto(u"Permite seleccionar \"Crédito\" en POS y Taller"_s, 12, 500,
                                    AppTheme::textoSecundario(), caja, true));
    column->addSpacing(4);

    column->addWidget(etiquetaTexto(u"Límite de crédito en pesos ($):"_s, 13, 700, AppTheme::textoPrincipal(), caja));
    // A limit of 0 or less leaves the field blank, so the placeholder shows; 3000 appears as
    // "3000.00". QString::number ignores the locale and adds no thousands separators, which keeps
    // the prefilled text plain for the reader.
    m_limite = configCampo(u"limiteCredito"_s, datos.limite > 0 ? QString::number(datos.limite, 'f', 2) : QString(),
                           u"Ej. 3000.00"_s, caja);
    m_limite->addAction(Iconos::sufijo(u"$"_s, 14, 14), QLineEdit::LeadingPosition);
    column->addWidget(m_limite);
    column->addWidget(etiquetaTexto(u"Monto máximo que se le puede fiar a este cliente"_s, 11, 500,
                                    AppTheme::textoSugerencia(), caja, true));

    column->addWidget(
        etiquetaTexto(u"Plazo de gracia (Días para pagar):"_s, 13, 700, AppTheme::textoPrincipal(), caja));
    // Unlike the limit, the stored days are shown even when they are 0; the "15" is only a
    // placeholder, seen once the field is emptied.
    m_dias = configCampo(u"diasCredito"_s, QString::number(datos.dias), u"15"_s, caja);
    // A label beside the field: a line edit squeezes a wide trailing mark into a square.
    auto *filaDias = new QHBoxLayout;
    filaDias->setSpacing(8);
    filaDias->addWidget(m_dias, 1);
    filaDias->addWidget(etiquetaTexto(u"días"_s, 14, 600, AppTheme::textoSecundario(), caja));
    column->addLayout(filaDias);
    column->addWidget(etiquetaTexto(u"Días que transcurren antes de marcar como vencido"_s, 11, 500,
                                    AppTheme::textoSugerencia(), caja, true));

    m_error = etiquetaTexto({}, 12, 600, AppTheme::error(), caja, true);
    m_error->setObjectName(u"errorConfig"_s);
    m_error->hide();
    column->addWidget(m_error);

    auto *no = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarConfig"_s, caja);
    auto *si = BotonesDialogo::accion(u"Guardar Configuración"_s, u"btnGuardarConfig"_s, CreditosEstilo::azul(), caja,
                                      Iconos::icon(Icono::Palomita, 18, Qt::white));
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(si, &QPushButton::clicked, this, &ConfigCreditoDialog::_guardar);
    column->addLayout(BotonesDialogo::pie(no, si));
}

void ConfigCreditoDialog::_error(const QString &texto)
{
    // Text and visibility come before recolocar(), since a hidden label does not count in the
    // layout's height.
    m_error->setText(texto);
    m_error->show();
    recolocar();
}

void ConfigCreditoDialog::_guardar()
{
    // Both fields are judged together before the store is touched, so a good limit is not saved
    // beside a bad term.
    const CreditosReglas::LecturaConfig leida = CreditosReglas::leerConfigCredito(m_limite->text(), m_dias->text());
    if (!leida.config) {
        _error(leida.error);
        return;
    }
    try {
        // The arguments go as days, switch, limit, unlike the order on screen. Numbers and bools
        // convert into each other silently in C++, so check the order when editing this call.
        DatabaseHelper::instance().creditos().actualizarConfigCreditoCliente(
            m_datos.clienteId, leida.config->dias, m_activo->isChecked(), leida.config->limite);
    } catch (const std::exception &e) {
        // The log gets the raw exception text, while the user sees the wording of
        // mensajeParaUsuario().
        qWarning().noquote() << "Error al guardar la configuración de crédito:" << e.what();
        _error(u"No se pudo guardar la configuración: "_s + mensajeParaUsuario(e));
        return;
    }
    // Reached only when the update did not throw, so guardado means that the store accepted the
    // values.
    accept();
    Q_EMIT guardado();
}

QRect ConfigCreditoDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kAnchoConfig, 16);
}
