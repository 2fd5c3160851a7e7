/*
 * Builds the start page, fades its content in and then decides which screen takes its place. The
 * constructor lays out brand, dots, status text and a hidden retry button, starts the fade and
 * schedules _navigateToNext(). That method opens the database first; on an exception it hands the
 * message to _mostrarFallo() and stays on the page, where the retry button runs the same method
 * again. Once the database opens, two stored facts, whether the setup is done and whether a local
 * password exists, choose the screen that replaces this one in the page stack.
 */
#include "features/onboarding/presentation/splash_screen.h"

#include "core/database/database_helper.h"

#include "core/navigation/page_stack.h"
#include "core/navigation/transiciones.h"
#include "core/services/auth_zr_service.h"
#include "core/services/key_value_store.h"
#include "core/theme/app_theme.h"
#include "core/utils/temporizador.h"
#include "core/widgets/ravelto_logo.h"
#include "features/auth/presentation/desbloqueo_negocio_screen.h"
#include "features/home/presentation/main_scaffold.h"
#include "features/onboarding/presentation/setup_screen.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
QLabel *splashTexto(const QString &text, double size, int weight, const QColor &color, double spacing, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::fuente(size, weight, spacing));
    // HexArgb writes the colour as #aarrggbb, so the translucent whites from splashBlanco() keep
    // their alpha inside the style sheet; the default name() would drop it.
    label->setStyleSheet(u"color: %1; background: transparent;"_s.arg(color.name(QColor::HexArgb)));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QColor splashBlanco(double opacity)
{
    QColor color(Qt::white);
    color.setAlphaF(float(opacity));
    return color;
}
} // namespace

SplashScreen::SplashScreen(int esperaMs, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"splashScreen"_s);
    // A QWidget subclass does not paint a style sheet background by itself; without this attribute
    // the page colour would not appear.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#splashScreen { background: %1; }"_s.arg(AppTheme::primario().name()));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget(this);
    content->setObjectName(u"splashContenido"_s);
    outer->addWidget(content);

    // The brand is centred on the whole page and the progress block is pinned to the
    // bottom: both share one grid cell, so neither pushes the other off centre.
    auto *page = new QGridLayout(content);
    page->setContentsMargins(0, 0, 0, 0);

    auto *brand = new QWidget(content);
    auto *column = new QVBoxLayout(brand);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *logo = new RaveltoLogo(100, true, brand);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(20);
    column->addWidget(splashTexto(u"Ravelto"_s, 34, 800, Qt::white, -0.5, brand));
    column->addSpacing(6);
    column->addWidget(splashTexto(u"TALLER & TIENDA"_s, 13, 600, AppTheme::menta(), 3.0, brand));
    column->addSpacing(14);
    column->addWidget(splashTexto(u"Tu negocio, en orden."_s, 15, 400, splashBlanco(0.85), 0, brand));
    page->addWidget(brand, 0, 0, Qt::AlignCenter);

    auto *progress = new QWidget(content);
    progress->setObjectName(u"splashProgreso"_s);
    auto *bottom = new QVBoxLayout(progress);
    bottom->setContentsMargins(0, 0, 0, 40);
    bottom->setSpacing(0);
    _puntos = new QWidget(progress);
    auto *dots = new QHBoxLayout(_puntos);
    dots->setContentsMargins(0, 0, 0, 0);
    dots->setSpacing(8);
    dots->addStretch(1);
    // Three dots with the middle one brighter; the stretches on both sides keep the group centred.
    for (double opacity : {0.5, 0.9, 0.5})
        dots->addWidget(_buildDot(opacity));
    dots->addStretch(1);
    bottom->addWidget(_puntos);
    bottom->addSpacing(14);
    _estado = splashTexto(u"Preparando tu espacio"_s, 12, 400, splashBlanco(0.7), 0, progress);
    _estado->setObjectName(u"splashEstado"_s);
    bottom->addWidget(_estado, 0, Qt::AlignHCenter);
    _reintentar = new QPushButton(u"Reintentar"_s, progress);
    _reintentar->setObjectName(u"btnReintentar"_s);
    _reintentar->setCursor(Qt::PointingHandCursor);
    _reintentar->setStyleSheet(u"QPushButton { background: white; color: %1; border: none; border-radius: 8px; "
                               "padding: 0 28px; font-weight: 600; }"_s.arg(AppTheme::primario().name()));
    _reintentar->setFixedHeight(44);
    _reintentar->hide();
    connect(_reintentar, &QPushButton::clicked, this, [this] { _navigateToNext(); });
    bottom->addSpacing(16);
    bottom->addWidget(_reintentar, 0, Qt::AlignHCenter);
    page->addWidget(progress, 0, 0, Qt::AlignBottom);

    // The effect sits on the content widget and not on the screen, so the coloured page is solid
    // from the first frame and only what lies on it fades. It starts at 0 to avoid a flash of full
    // content before the animation runs.
    _fadeAnim = new QGraphicsOpacityEffect(content);
    _fadeAnim->setOpacity(0.0);
    content->setGraphicsEffect(_fadeAnim);
    _animController = new QPropertyAnimation(_fadeAnim, "opacity", this);
    _animController->setDuration(kFadeMs);
    _animController->setStartValue(0.0);
    _animController->setEndValue(1.0);
    _animController->setEasingCurve(QEasingCurve::InOutQuad);
    _animController->start();

    // With the default times the fade ends at 1200 ms and routing comes at 2400 ms, so the brand
    // stands fully visible for about 1200 ms.
    Temporizador::actual().unaVez(esperaMs, this, [this] { _navigateToNext(); });
}

double SplashScreen::opacidadContenido() const
{
    return _fadeAnim ? _fadeAnim->opacity() : 1.0;
}

QWidget *SplashScreen::_buildDot(double opacity)
{
    // The screen is only the first parent: adding the dot to the row's layout moves it under
    // _puntos, which is why hiding _puntos hides the dots as well.
    auto *dot = new QLabel(this);
    dot->setFixedSize(7, 7);
    dot->setStyleSheet(u"background: %1; border-radius: 3px;"_s.arg(splashBlanco(opacity).name(QColor::HexArgb)));
    return dot;
}

// Turns the progress block into an error notice. It can run again after a failed retry: each step
// sets a final state and adds nothing, so repeated failures just refresh the text and its size.
void SplashScreen::_mostrarFallo(const QString &mensaje)
{
    // Upper limit of the message width, which is the page width less 48, held between 200 and 560:
    // a page of 400 gives 352, one of 1000 gives 560, one of 220 gives 200.
    constexpr int kAnchoMensaje = 560;
    _puntos->hide();
    _estado->setText(mensaje);
    _estado->setWordWrap(true);
    _estado->setStyleSheet(AppTheme::css(15, 500, Qt::white) + u" background: transparent;"_s);
    // A wrapped label in this grid is not given its height: fix both.
    _estado->setFixedWidth(std::min(kAnchoMensaje, std::max(width() - 48, 200)));
    // Must follow the text, the font and the fixed width, because the wrapped height is computed
    // from all three.
    _estado->setFixedHeight(_estado->heightForWidth(_estado->width()));
    _reintentar->show();
}

// Reached from the start timer and from the retry button, so it must cope with being called more
// than once.
void SplashScreen::_navigateToNext()
{
    // Before any screen: a file that cannot be opened or brought to the schema stops here.
    try {
        // Called for its failure, not its result: an exception here keeps the settings below from
        // being read and the next screen from being created.
        DatabaseHelper::instance().database();
    } catch (const std::exception &error) {
        _mostrarFallo(mensajeParaUsuario(
            error, u"No se pudo abrir la base de datos del negocio. Cierra otros programas que la usen y "
                   "vuelve a intentarlo."_s));
        return;
    }

    const bool configurado = KeyValueStore::instance().getBool(u"is_configured"_s, false);
    const bool conPassword = AuthZrService::tienePasswordLocal();
    PageStack *stack = PageStack::of(this);
    // Leaves quietly when the screen is in no stack or another page is already on top, so a late
    // call cannot replace a page it does not own.
    if (!stack || stack->top() != this)
        return;

    // The setup check comes first: an unconfigured business goes to the setup even if a local
    // password exists. The password only decides between the lock screen and the shell.
    QWidget *target = nullptr;
    if (!configurado)
        target = new SetupScreen;
    else if (conPassword)
        target = new DesbloqueoNegocioScreen;
    else
        target = new MainScaffold;
    // The new screen has to be in the stack before its entrance transition starts.
    stack->replace(target);
    Transiciones::aparecer(target, kTransicionMs);
}
