/*
 * Asks for the owner PIN and reports only the accepted case, through a signal emitted once the
 * dialog has closed. The constructor receives the expected value and builds the field and buttons;
 * each press of the accept button hands the typed text and that value to the lock from
 * CandadoPin::dueno(), whose answer picks between closing and a notice. The dialog itself counts
 * no tries.
 */
#include "features/comisiones/presentation/comisiones_pin_dialog.h"

#include "features/comisiones/presentation/comisiones_estilo.h"
#include "features/comisiones/services/pin_dueno.h"
#include "theme/app_theme.h"
#include "widgets/botones_dialogo.h"
#include "widgets/campo_formulario.h"
#include "widgets/etiqueta_texto.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kPinAncho = 440;
} // namespace

PinMaestroDialog::PinMaestroDialog(QWidget *parent, const QString &esperado)
    : DialogoSuperpuesto(parent), m_esperado(esperado)
{
    setObjectName(u"dialogoPinMaestro"_s);
    QFrame *caja = panel();
    caja->setObjectName(u"panelPinMaestro"_s);
    caja->setStyleSheet(u"QFrame#panelPinMaestro { background: white; border-radius: 20px; }"_s);
    auto *column = new QVBoxLayout(caja);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(12);

    auto *titulo = new QHBoxLayout;
    titulo->setSpacing(10);
    titulo->addWidget(Iconos::baldosa(Icono::Escudo, 22, ComisionesEstilo::violeta(), 40, 20, caja));
    auto *textoTitulo = etiquetaTexto(u"Acceso Protegido por PIN"_s, 18, 800, AppTheme::textoPrincipal(), caja, true);
    textoTitulo->setObjectName(u"tituloPinMaestro"_s);
    titulo->addWidget(textoTitulo, 1);
    column->addLayout(titulo);
    column->addWidget(etiquetaTexto(u"Los porcentajes de comisión de mecánicos y vendedores están protegidos contra "
                                    "modificaciones no autorizadas."_s,
                                    13, 500, AppTheme::textoSecundario(), caja, true));

    // No hint: nothing on screen gives the PIN away.
    m_pin = new CampoFormulario(u"PIN Maestro del Dueño"_s, {}, Icono::Candado, caja);
    m_pin->setObjectName(u"campoPinMaestro"_s);
    m_pin->editor()->setObjectName(u"txtPinMaestro"_s);
    // These hints only steer input methods such as an on-screen keyboard; they do not filter what
    // a physical keyboard types.
    m_pin->editor()->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    m_pin->editor()->setMinimumHeight(42);
    m_pin->setContrasena(true);
    column->addWidget(m_pin);

    auto *no = BotonesDialogo::volver(u"Cancelar"_s, u"btnCancelarPin"_s, caja);
    auto *si = BotonesDialogo::accion(u"Autorizar"_s, u"btnAutorizarPin"_s, ComisionesEstilo::violeta(), caja,
                                      Iconos::icon(Icono::CandadoAbierto, 18, Qt::white));
    // Without this the cancel button could become the one that Enter presses; with it Enter goes
    // to the accept button.
    no->setAutoDefault(false);
    si->setDefault(true);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
    connect(si, &QPushButton::clicked, this, &PinMaestroDialog::_autorizar);
    column->addLayout(BotonesDialogo::pie(no, si));
}

void PinMaestroDialog::showEvent(QShowEvent *event)
{
    DialogoSuperpuesto::showEvent(event);
    // Runs after the base class has handled the event, so the owner can type at once without
    // clicking the field.
    m_pin->editor()->setFocus();
}

void PinMaestroDialog::_autorizar()
{
    // The lock's answer is the only decision taken here; the text goes to it as typed.
    switch (CandadoPin::dueno().intentar(m_pin->text(), m_esperado)) {
    case CandadoPin::Resultado::Aceptado:
        // Closes before emitting, so what the receiver opens does not appear under this dialog.
        accept();
        Q_EMIT autorizado();
        return;
    case CandadoPin::Resultado::Incorrecto:
        SnackBar::show(this, u"PIN Maestro incorrecto."_s, AppTheme::error(), 4000);
        break;
    case CandadoPin::Resultado::Bloqueado:
        SnackBar::show(this, u"Demasiados intentos. Espera 30 segundos."_s, AppTheme::error(), 4000);
        break;
    }
    // Both refusals arrive here, while the accepted case has already returned. The notice leaves
    // the text alone, and the focus goes back for another try.
    m_pin->editor()->setFocus();
}

QRect PinMaestroDialog::geometriaPanel(const QSize &area) const
{
    return centradoSegunContenido(area, kPinAncho, 16);
}
