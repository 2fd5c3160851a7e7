/*
 * Paints icon codes and short texts as pixmaps and wraps them in icons and labels. glifo turns a
 * code into a one-character string and pixmapPorNombre draws it in the icon font; the icon, label
 * and tile functions all go through that path. sufijo is separate: it uses the theme's text font
 * and a fixed scale of 2.
 */
#include "widgets/iconos.h"

#include "theme/app_theme.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace Iconos {

QString glifo(Icono icono)
{
    return QString(QChar(char16_t(icono)));
}

QPixmap pixmap(Icono icono, int size, const QColor &color)
{
    return pixmapPorNombre(glifo(icono), size, color);
}

QPixmap pixmapPorNombre(const QString &nombre, int size, const QColor &color)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // Sized in device pixels: a size of 24 at ratio 2 makes 48 × 48. With the ratio set before the
    // painter opens, the drawing below still works in 24 × 24.
    QPixmap result(QSize(size, size) * ratio);
    result.setDevicePixelRatio(ratio);
    // A new pixmap holds undefined pixels, so it is cleared before painting.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QString::fromLatin1(AppTheme::kFamiliaIconos));
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, nombre);
    return result;
}

QIcon icon(Icono icono, int size, const QColor &color)
{
    return QIcon(pixmap(icono, size, color));
}

QIcon sufijo(const QString &texto, int ancho, double size)
{
    // Twice the logical size whatever the screen: an `ancho` of 24 gives 48 × 40 pixels, drawn as
    // 24 × 20.
    QPixmap pixmap(ancho * 2, 20 * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(AppTheme::fuente(size, 600));
    painter.setPen(AppTheme::textoSecundario());
    painter.drawText(QRect(0, 0, ancho, 20), Qt::AlignCenter, texto);
    return QIcon(pixmap);
}

void pintarEn(QLabel *label, Icono icono, int size, const QColor &color)
{
    label->setPixmap(pixmap(icono, size, color));
    label->setFixedSize(size, size);
    // The pixmap cannot tell which icon it shows, so the code is kept beside it.
    label->setProperty("icono", int(icono));
}

QLabel *etiqueta(Icono icono, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    pintarEn(label, icono, size, color);
    return label;
}

QLabel *baldosa(Icono icono, int size, const QColor &color, int box, int radius, QWidget *parent)
{
    auto *tile = etiqueta(icono, size, color, parent);
    QColor tint = color;
    tint.setAlphaF(0.12f);
    // Replaces the smaller fixed size that pintarEn set, so it must come after etiqueta. Calling
    // pintarEn on a finished tile would shrink it back to the icon's size.
    tile->setFixedSize(box, box);
    // HexArgb keeps the alpha in the colour's name; the default format drops it and the square
    // would be opaque.
    tile->setStyleSheet(
        u"background: %1; border-radius: %2px; border: none;"_s.arg(tint.name(QColor::HexArgb)).arg(radius));
    return tile;
}

} // namespace Iconos
