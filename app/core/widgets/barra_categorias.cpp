/*
 * Keeps a strip of chip buttons inside a scroll area whose scroll bars are hidden, so movement
 * comes from the arrows, the wheel or touch. ponerCategorias rebuilds the chips when the list
 * differs from m_mostradas and then restyles those whose chosen state changed. Arrow clicks and
 * wheel events, caught by a filter on the viewport, both end in desplazar, which clamps the
 * target. A chip click only emits elegida; the mark moves when the owner calls ponerCategorias
 * again.
 */
#include "widgets/barra_categorias.h"

#include "theme/app_theme.h"
#include "widgets/iconos.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

BarraCategorias::BarraCategorias(const QColor &colorElegido, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"barraCategorias"_s);
    setFixedHeight(38);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Builds either arrow; the sign of paso sets the direction, -200 towards the start and 200
    // towards the end.
    auto flecha = [this](Icono icono, const QString &nombre, const QString &ayuda, int paso) {
        auto *boton = new QToolButton(this);
        boton->setObjectName(nombre);
        boton->setToolTip(ayuda);
        boton->setIcon(Iconos::icon(icono, 22, AppTheme::textoSecundario()));
        boton->setAutoRaise(true);
        boton->setFixedSize(30, 34);
        connect(boton, &QToolButton::clicked, this, [this, paso] { desplazar(paso, true); });
        return boton;
    };
    row->addWidget(flecha(Icono::ChevronIzquierda, u"btnCategoriasAnteriores"_s, u"Categorías anteriores"_s, -kPaso));
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"scrollCategorias"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The chips keep their own width; the bar scrolls over them.
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
    m_chips = new QWidget;
    m_chips->setObjectName(u"chipsCategorias"_s);
    // The chosen look hangs on the dynamic property seleccionado, which ponerCategorias sets on
    // each chip.
    m_chips->setStyleSheet(
        u"QWidget#chipsCategorias { background: transparent; }"
        "QPushButton#chipCategoria { background: %1; color: %2; border: 1px solid %3; border-radius: 15px; "
        "min-height: 28px; max-height: 28px; min-width: 0px; padding: 0px 14px; font-size: 13px; font-weight: 500; }"
        "QPushButton#chipCategoria[seleccionado=\"true\"] { background: %4; color: white; border: 1px solid %4; "
        "font-weight: 700; }"_s.arg(AppTheme::superficie().name(), AppTheme::textoPrincipal().name(),
                                    AppTheme::lineaFina().name(), colorElegido.name()));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_chipsLayout = new QHBoxLayout(m_chips);
    m_chipsLayout->setContentsMargins(0, 3, 0, 3);
    m_chipsLayout->setSpacing(8);
    // Holds m_chips at the size its layout asks for. The scroll area does not resize its widget,
    // so this width decides how far the bar can scroll.
    m_chipsLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_scroll->setWidget(m_chips);
    // Wheel events over the strip arrive at the viewport, so the filter has to sit there and not
    // on the scroll area.
    m_scroll->viewport()->installEventFilter(this);
    QScroller::grabGesture(m_scroll->viewport(), QScroller::TouchGesture);
    row->addWidget(m_scroll, 1);
    row->addWidget(flecha(Icono::Chevron, u"btnMasCategorias"_s, u"Más categorías"_s, kPaso));
}

void BarraCategorias::ponerCategorias(const QStringList &categorias, const QString &seleccionada)
{
    // With the same names in the same order the chips stay, and only the marking below runs.
    if (categorias != m_mostradas) {
        while (m_chipsLayout->count() > 0) {
            QLayoutItem *item = m_chipsLayout->takeAt(0);
            // takeAt only detaches the layout item, so the button and the item are each deleted
            // here.
            delete item->widget();
            delete item;
        }
        for (const QString &categoria : categorias) {
            auto *chip = new QPushButton(categoria, m_chips);
            chip->setObjectName(u"chipCategoria"_s);
            chip->setProperty("categoria", categoria);
            chip->setCursor(Qt::PointingHandCursor);
            chip->setFocusPolicy(Qt::NoFocus);
            // Each chip keeps its whole label; the bar scrolls instead.
            chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            connect(chip, &QPushButton::clicked, this, [this, categoria] { Q_EMIT elegida(categoria); });
            m_chipsLayout->addWidget(chip);
        }
        m_mostradas = categorias;
    }
    m_chips->adjustSize();
    for (auto *chip : m_chips->findChildren<QPushButton *>(u"chipCategoria"_s)) {
        const bool elegido = chip->property("categoria").toString() == seleccionada;
        // A new chip has no such property, and a missing one reads as false. Without the isValid
        // test an unchosen new chip would look up to date and never get its first value.
        if (chip->property("seleccionado").toBool() == elegido && chip->property("seleccionado").isValid())
            continue;
        chip->setProperty("seleccionado", elegido);
        // A style sheet does not re-evaluate property selectors when a property changes; unpolish
        // and polish make it apply the matching rule.
        chip->style()->unpolish(chip);
        chip->style()->polish(chip);
    }
    // The chosen chip is bold and so can be wider, hence the size is taken again after the
    // marking.
    m_chips->adjustSize();
}

void BarraCategorias::desplazar(int delta, bool animado)
{
    if (!m_scroll->isVisible())
        return;
    QScrollBar *barra = m_scroll->horizontalScrollBar();
    // At value 150 with maximum 300, a delta of 200 gives 350, cut to 300; a delta of -200 gives
    // -50, raised to 0. When all chips fit, the maximum is 0 and nothing moves.
    const int destino = std::clamp(barra->value() + delta, 0, barra->maximum());
    if (!animado) {
        barra->setValue(destino);
        return;
    }
    // No start value is set, so the animation begins at the bar's current value. It deletes itself
    // when it stops.
    auto *animacion = new QPropertyAnimation(barra, "value", barra);
    animacion->setDuration(250);
    animacion->setEasingCurve(QEasingCurve::OutCubic);
    animacion->setEndValue(destino);
    animacion->start(QAbstractAnimation::DeleteWhenStopped);
}

bool BarraCategorias::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto *rueda = static_cast<QWheelEvent *>(event);
        // Devices that report pixels are followed exactly; otherwise the angle delta is used as a
        // pixel count, so a usual wheel notch of 120 moves 120 px.
        const QPoint delta = rueda->pixelDelta().isNull() ? rueda->angleDelta() : rueda->pixelDelta();
        // Vertical movement wins, and the horizontal one counts only when y is 0. The minus turns
        // a wheel-up of 120 into a move of 120 px towards the start.
        desplazar(-(delta.y() != 0 ? delta.y() : delta.x()), false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
