#include "navigation/transiciones.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace Transiciones {

namespace {
void (*g_salida)(int) = nullptr;
}

void aparecer(QWidget *page, int ms)
{
    auto *effect = new QGraphicsOpacityEffect(page);
    effect->setOpacity(0.0);
    page->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", page);
    animation->setDuration(ms);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::Linear);
    // Drop the effect at the end: an opacity effect repaints its page off-screen on every frame.
    QObject::connect(animation, &QPropertyAnimation::finished, page, [page] { page->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void salirDelSistema(int code)
{
    if (g_salida) {
        g_salida(code);
        return;
    }
    QCoreApplication::exit(code);
    // Should the event loop not end (a nested loop that keeps running), end the process.
    QTimer::singleShot(2000, [code] { std::exit(code); });
}

void setSalidaParaPruebas(void (*salida)(int code))
{
    g_salida = salida;
}

} // namespace Transiciones
