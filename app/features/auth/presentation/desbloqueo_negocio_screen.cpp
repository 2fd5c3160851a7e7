/*
 * Asks for the local password and replaces itself on the page stack with a new MainScaffold once
 * AuthZrService accepts it. The constructor builds the card, loads the business data and then
 * picks the starting state: unreadable password, running wait, or ready. The button and the Return
 * key both lead to _verificarYDesbloquear, whose result either opens the shell or moves the screen
 * to one of those states. m_verificando, m_ilegible and m_esperaRestanteS together decide whether
 * a try is taken. The wait belongs to the service; the screen keeps its own countdown with timers
 * that re-arm one another.
 */
#include "features/auth/presentation/desbloqueo_negocio_screen.h"

#include "core/navigation/page_stack.h"
#include "core/navigation/transiciones.h"
#include "core/services/auth_zr_service.h"
#include "core/theme/app_theme.h"
#include "core/utils/temporizador.h"
#include "core/widgets/boton_progreso.h"
#include "core/widgets/campo_formulario.h"
#include "core/widgets/iconos.h"
#include "core/widgets/snack_bar.h"
#include "features/home/presentation/main_scaffold.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// The match is exact and case-sensitive. Any other text, including the initial "taller", falls
// through to the motorcycle.
Icono desbloqueoIcono(const QString &tipo)
{
    if (tipo == u"tienda"_s)
        return Icono::Tienda;
    if (tipo == u"hibrido"_s)
        return Icono::LlaveCirculo;
    return Icono::Moto;
}

QString desbloqueoTextoEspera(int segundos)
{
    return u"Demasiados intentos. Espera %1 s para volver a intentar."_s.arg(segundos);
}

const QString kTextoIlegible = u"La contraseña guardada en este equipo no se puede leer. "
                               "Por seguridad el programa sigue bloqueado."_s;
} // namespace

DesbloqueoNegocioScreen::DesbloqueoNegocioScreen(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"desbloqueoScreen"_s);
    // A QWidget subclass does not paint a style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#desbloqueoScreen { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *page = new QWidget(scroll);
    page->setObjectName(u"fondoDesbloqueo"_s);
    page->setStyleSheet(u"#fondoDesbloqueo { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    scroll->setWidget(page);
    auto *center = new QVBoxLayout(page);
    center->setContentsMargins(20, 24, 20, 24);
    center->addStretch(1);

    auto *card = new QFrame(page);
    card->setObjectName(u"tarjetaDesbloqueo"_s);
    card->setMaximumWidth(420);
    card->setMinimumWidth(300);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    card->setStyleSheet(u"#tarjetaDesbloqueo { background: white; border: 1px solid %1; border-radius: 24px; }"_s.arg(
        AppTheme::lineaFina().name()));
    auto *middle = new QHBoxLayout;
    middle->addStretch(1);
    // The 1:4:1 stretch gives the card about two thirds of the width between its limits of 300 and
    // 420: 560 px of room gives roughly 373.
    middle->addWidget(card, 4);
    middle->addStretch(1);
    center->addLayout(middle);
    center->addStretch(1);

    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 32, 28, 28);
    column->setSpacing(0);

    // The business icon with a padlock badge on its lower right corner.
    auto *iconBox = new QWidget(card);
    iconBox->setFixedSize(84, 84);
    m_icono = Iconos::etiqueta(desbloqueoIcono(m_tipo), 38, Qt::white, iconBox);
    m_icono->setFixedSize(76, 76);
    m_icono->setStyleSheet(u"background: %1; border-radius: 20px;"_s.arg(AppTheme::primario().name()));
    auto *badge = Iconos::etiqueta(Icono::Candado, 14, Qt::white, iconBox);
    badge->setFixedSize(26, 26);
    badge->setStyleSheet(u"background: %1; border-radius: 13px; border: 2px solid white;"_s.arg(AppTheme::secundario().name()));
    // The 26 px badge placed at 58 ends at 84, the edge of the box, so it hangs 8 px past the 76
    // px icon.
    badge->move(58, 58);
    column->addWidget(iconBox, 0, Qt::AlignHCenter);
    column->addSpacing(18);

    m_etiquetaNombre = new QLabel(m_nombre, card);
    m_etiquetaNombre->setObjectName(u"nombreNegocio"_s);
    m_etiquetaNombre->setAlignment(Qt::AlignCenter);
    m_etiquetaNombre->setWordWrap(true);
    m_etiquetaNombre->setFont(AppTheme::fuente(22, 800, -0.3));
    column->addWidget(m_etiquetaNombre);
    column->addSpacing(4);
    m_etiquetaEmail = new QLabel(card);
    m_etiquetaEmail->setObjectName(u"emailNegocio"_s);
    m_etiquetaEmail->setAlignment(Qt::AlignCenter);
    m_etiquetaEmail->setFont(AppTheme::fuente(13));
    m_etiquetaEmail->setStyleSheet(u"color: %1;"_s.arg(AppTheme::textoSecundario().name()));
    m_etiquetaEmail->hide();
    column->addWidget(m_etiquetaEmail);
    column->addSpacing(14);

    auto *pill = new QFrame(card);
    pill->setObjectName(u"estadoSesion"_s);
    pill->setStyleSheet(u"#estadoSesion { background: %1; border-radius: 12px; }"_s.arg(AppTheme::verdeClaro().name()));
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(12, 5, 12, 5);
    pillRow->setSpacing(6);
    auto *dot = new QFrame(pill);
    dot->setFixedSize(7, 7);
    dot->setStyleSheet(u"background: %1; border-radius: 3px;"_s.arg(AppTheme::secundario().name()));
    pillRow->addWidget(dot, 0, Qt::AlignVCenter);
    auto *pillText = new QLabel(u"Modo Offline • Sesión Protegida"_s, pill);
    pillText->setObjectName(u"textoEstadoSesion"_s);
    pillText->setFont(AppTheme::fuente(11.5, 600));
    pillText->setStyleSheet(u"color: %1; background: transparent;"_s.arg(AppTheme::secundario().name()));
    pillRow->addWidget(pillText);
    column->addWidget(pill, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    m_password = new CampoFormulario(u"Contraseña"_s, u"Ingresa tu contraseña"_s, Icono::Candado, card);
    m_password->setObjectName(u"campoPassword"_s);
    m_password->setContrasena(true);
    // Not trimmed: a password of blanks is still a password.
    m_password->setValidador([](const QString &text) {
        return text.isEmpty() ? u"Por favor escribe tu contraseña"_s : QString();
    });
    // Return does not pass through the button, so a disabled button alone would not stop it; the
    // guards at the top of the slot do.
    connect(m_password->editor(), &QLineEdit::returnPressed, this, &DesbloqueoNegocioScreen::_verificarYDesbloquear);
    column->addWidget(m_password);
    column->addSpacing(12);
    // Red notices under the field, hidden until they apply.
    const auto aviso = [&](const QString &nombre, const QString &texto) {
        auto *label = new QLabel(texto, card);
        label->setObjectName(nombre);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setFont(AppTheme::fuente(13, 600));
        label->setStyleSheet(u"color: %1;"_s.arg(AppTheme::error().name()));
        label->hide();
        column->addWidget(label);
        return label;
    };
    m_avisoEspera = aviso(u"avisoEspera"_s, QString());
    m_avisoIlegible = aviso(u"avisoPasswordIlegible"_s, kTextoIlegible);
    column->addSpacing(8);

    m_boton = new BotonProgreso(u"Aceptar  →"_s, card);
    m_boton->setObjectName(u"btnAceptar"_s);
    m_boton->setFixedHeight(48);
    connect(m_boton, &QPushButton::clicked, this, &DesbloqueoNegocioScreen::_verificarYDesbloquear);
    column->addWidget(m_boton);

    // Has to run after the widgets are built, because it writes to both labels and to the icon.
    cargarDatosNegocio();
    // A wait or a damaged hash outlives a restart of the program.
    if (AuthZrService::estadoPasswordLocal() == AuthZrService::EstadoPassword::Ilegible)
        mostrarIlegible();
    else
        mostrarEspera();
}

void DesbloqueoNegocioScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The focus is requested once control is back in the event loop, after the show has been
    // handled. With the editor as context, the call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, m_password->editor(), [editor = m_password->editor()] { editor->setFocus(); });
}

void DesbloqueoNegocioScreen::cargarDatosNegocio()
{
    try {
        const auto datos = AuthZrService::getDatosNegocioLocal();
        // A missing key keeps the value the member already has, so partial data still gives a
        // usable card.
        m_nombre = datos.value(u"nombre"_s, m_nombre);
        m_email = datos.value(u"email"_s, m_email);
        m_tipo = datos.value(u"tipo"_s, m_tipo);
    } catch (const std::exception &) {
        return;  // the initial values stay
    }
    m_etiquetaNombre->setText(m_nombre);
    m_etiquetaEmail->setText(m_email);
    m_etiquetaEmail->setVisible(!m_email.isEmpty());
    Iconos::pintarEn(m_icono, desbloqueoIcono(m_tipo), 38, Qt::white);
    m_icono->setFixedSize(76, 76);
}

void DesbloqueoNegocioScreen::_verificarYDesbloquear()
{
    // validar() comes last, so a try refused by one of the other guards does not run the field's
    // validator.
    if (m_verificando || m_ilegible || m_esperaRestanteS > 0 || !m_password->validar())
        return;
    m_verificando = true;
    m_boton->setBusy(true);
    // Notices if the screen is destroyed while the check runs; from then on no member may be
    // touched.
    QPointer<DesbloqueoNegocioScreen> self(this);
    // Starts as the refusing value, so the shell opens only when the service itself returns
    // Correcta.
    auto resultado = AuthZrService::Verificacion::Incorrecta;
    try {
        resultado = AuthZrService::verificarPasswordLocal(m_password->text());
    } catch (const std::exception &) {
        // A failed check never opens and never leaves the screen disabled.
        resultado = AuthZrService::Verificacion::Incorrecta;
    }
    if (!self)
        return;
    // Released before the switch, so every outcome leaves the screen out of its busy state.
    m_verificando = false;
    m_boton->setBusy(false);
    switch (resultado) {
    case AuthZrService::Verificacion::Correcta:
        // replace() takes this screen off the stack, so nothing of the instance is used
        // afterwards; kTransicionMs is a static constant.
        if (PageStack *stack = PageStack::of(this)) {
            auto *shell = new MainScaffold;
            stack->replace(shell);
            Transiciones::aparecer(shell, kTransicionMs);
        }
        return;
    case AuthZrService::Verificacion::Ilegible:
        return mostrarIlegible();
    case AuthZrService::Verificacion::EnEspera:
        return mostrarEspera();
    case AuthZrService::Verificacion::Incorrecta:
        break;
    }
    m_password->editor()->clear();
    m_password->editor()->setFocus();
    SnackBar::show(this, u"Contraseña incorrecta. Por favor inténtalo de nuevo."_s, AppTheme::error(), 3000,
                   Iconos::glifo(Icono::ErrorContorno));
    // The wrong try may have started a wait in the service. If so, the field that has just taken
    // the focus is disabled; if not, this returns without changing any widget.
    mostrarEspera();
}

void DesbloqueoNegocioScreen::mostrarIlegible()
{
    // No method sets this back to false, so the block lasts as long as the screen. It is entered
    // only with no countdown running, so contarSegundo() cannot enable the field again behind it.
    m_ilegible = true;
    m_password->editor()->clear();
    m_password->setEnabled(false);
    m_boton->setEnabled(false);
    m_avisoEspera->hide();
    m_avisoIlegible->show();
}

// The wait is the store's: the screen shows what is left and counts it down.
void DesbloqueoNegocioScreen::mostrarEspera()
{
    // Read before the member is overwritten. A countdown already running has its next tick armed,
    // and a second chain of ticks would take off two seconds for each one that passes.
    const bool yaContaba = m_esperaRestanteS > 0;
    m_esperaRestanteS = AuthZrService::segundosDeEspera();
    if (m_esperaRestanteS <= 0 || yaContaba)
        return;
    m_password->setEnabled(false);
    m_boton->setEnabled(false);
    m_avisoEspera->setText(desbloqueoTextoEspera(m_esperaRestanteS));
    m_avisoEspera->show();
    Temporizador::actual().unaVez(1000, this, [this] { contarSegundo(); });
}

// With 30 shown, a service answer of 29 or 30 gives 29, while an answer of 12 jumps straight to
// 12. An answer of 0 ends the wait at this tick.
void DesbloqueoNegocioScreen::contarSegundo()
{
    // One less each second, and never more than the store still asks for; a try taken
    // before the store's wait ends is answered with the wait again.
    m_esperaRestanteS = qMin(m_esperaRestanteS - 1, AuthZrService::segundosDeEspera());
    if (m_esperaRestanteS > 0) {
        m_avisoEspera->setText(desbloqueoTextoEspera(m_esperaRestanteS));
        Temporizador::actual().unaVez(1000, this, [this] { contarSegundo(); });
        return;
    }
    // Brings a result below zero back to 0, the value that segundosDeEspera() promises when a try
    // is accepted.
    m_esperaRestanteS = 0;
    m_avisoEspera->hide();
    m_password->setEnabled(true);
    m_boton->setEnabled(true);
    // Comes after setEnabled(true), because a disabled widget does not take the focus.
    m_password->editor()->setFocus();
}
