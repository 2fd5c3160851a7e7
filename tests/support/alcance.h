#pragma once

// For tests that draw screens: whether a control can be seen whole where it stands, and
// whether a field's placeholder fits the room the field leaves for text.

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QWidget>

// Empty when `w` is shown whole: visible, inside every widget that holds it and inside
// `ventana` (the window it is shown over). Otherwise what hides it, for the failure message.
inline QString fueraDeVista(const QWidget *w, const QWidget *ventana)
{
    if (!w)
        return QStringLiteral("no existe");
    if (!w->isVisible())
        return QStringLiteral("%1 no está visible").arg(w->objectName());
    QRect r = w->rect();
    for (const QWidget *c = w; !c->isWindow(); c = c->parentWidget()) {
        r.translate(c->pos());
        const QWidget *p = c->parentWidget();
        if (!p->rect().contains(r)) {
            return QStringLiteral("%1 (%2,%3 %4×%5) sale de %6 %7 (%8×%9)")
                .arg(w->objectName())
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height())
                .arg(QString::fromLatin1(p->metaObject()->className()), p->objectName())
                .arg(p->width())
                .arg(p->height());
        }
    }
    const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
    const QRect area(ventana->mapToGlobal(QPoint(0, 0)), ventana->size());
    if (!area.contains(global))
        return QStringLiteral("%1 queda fuera de la ventana de %2×%3")
            .arg(w->objectName())
            .arg(area.width())
            .arg(area.height());
    return {};
}

// The rectangle a line edit paints its text in (and clips it to): the style's contents
// rectangle less the text margins.
inline QRect rectTextoCampo(const QLineEdit *campo)
{
    QStyleOptionFrame opt;
    opt.initFrom(campo);
    opt.rect = campo->contentsRect();
    opt.lineWidth = campo->hasFrame() ? campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, campo) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    opt.features = QStyleOptionFrame::None;
    return campo->style()
        ->subElementRect(QStyle::SE_LineEditContents, &opt, campo)
        .marginsRemoved(campo->textMargins());
}

// The width a line edit leaves for its text, as QLineEdit lays it out: the text rectangle
// less the icons of its actions (the clear button counts once shown) and its own two
// pixels a side.
inline int anchoTextoCampo(const QLineEdit *campo)
{
    int ancho = rectTextoCampo(campo).width() - 2 * 2;
    const int icono = campo->style()->pixelMetric(QStyle::PM_LineEditIconSize, nullptr, campo);
    const int separacion = campo->style()->pixelMetric(QStyle::PM_LineEditIconMargin, nullptr, campo);
    for (const QToolButton *b : campo->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (b->isVisibleTo(campo))
            ancho -= icono + 6 + separacion;
    }
    return ancho;
}

// Empty when the placeholder is drawn whole, in width and in height (the text is clipped
// to its rectangle: a short one cuts the descenders off); else the field, its room and
// what it needs.
inline QString placeholderRecortado(const QLineEdit *campo)
{
    const QFontMetrics fm = campo->fontMetrics();
    const int necesita = fm.horizontalAdvance(campo->placeholderText());
    const int cabe = anchoTextoCampo(campo);
    const int alto = rectTextoCampo(campo).height();
    if (necesita <= cabe && fm.ascent() + fm.descent() <= alto)
        return {};
    return QStringLiteral("%1: \"%2\" necesita %3×%4 px y el campo deja %5×%6 (campo de %7×%8 px)")
        .arg(campo->objectName(), campo->placeholderText())
        .arg(necesita)
        .arg(fm.ascent() + fm.descent())
        .arg(cabe)
        .arg(alto)
        .arg(campo->width())
        .arg(campo->height());
}
