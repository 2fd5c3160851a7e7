/*
 * Builds the labels, small buttons and icon tiles used by the order form, and empties a layout so
 * that it can be filled again. The makers hand back widgets already parented to the given widget,
 * so a caller only has to place them. formaVaciar takes down what was placed, nested layouts
 * included.
 */
#include "features/servicios/presentation/orden_servicio_form_estilo.h"

#include "core/theme/app_theme.h"
#include "core/widgets/etiqueta_elidida.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace OrdenServicioFormEstilo {

QLabel *formaTexto(const QString &text, double size, int weight, const QColor &color, QWidget *parent, bool wrap)
{
    auto *label = new EtiquetaMedida(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    label->setWordWrap(wrap);
    return label;
}

QLabel *formaTextoFila(const QString &text, double size, int weight, const QColor &color, QWidget *parent,
                       bool wrap)
{
    auto *label = new EtiquetaMedida(text, parent);
    label->setFont(AppTheme::fuente(size, weight));
    QPalette palette = label->palette();
    // A sheet on an ancestor that sets a label colour still wins over this palette entry.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setWordWrap(wrap);
    return label;
}

QPushButton *formaBotonPequeno(const QString &text, Icono icono, const QString &nombre, QWidget *parent)
{
    auto *boton = new QPushButton(text, parent);
    boton->setObjectName(nombre);
    boton->setProperty("variante", u"outlined"_s);
    boton->setIcon(Iconos::icon(icono, 16, AppTheme::primario()));
    boton->setCursor(Qt::PointingHandCursor);
    boton->setStyleSheet(u"QPushButton { min-height: 32px; padding: 0px 12px; font-size: 13px; }"_s);
    return boton;
}

void formaVaciar(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        else if (QLayout *child = item->layout())
            formaVaciar(child);
        // takeAt leaves the item to the caller. For a nested layout the item is the layout itself;
        // for a widget it is only a wrapper, so the widget is dropped separately, and later, as it
        // may still be handling an event.
        delete item;
    }
}

QPixmap formaBaldosaFila(Icono icono, const QColor &color)
{
    constexpr int kLado = 36;
    QPixmap pixmap(kLado * 2, kLado * 2);
    // 72 real pixels at ratio 2 give the painter 36 units, so an 18-unit glyph starts at (36 - 18)
    // / 2 = 9.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tinte = color;
    tinte.setAlphaF(0.12f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tinte);
    painter.drawRoundedRect(QRectF(0, 0, kLado, kLado), 10, 10);
    const QPixmap glifo = Iconos::pixmap(icono, 18, color);
    const QSizeF tam = glifo.deviceIndependentSize();
    painter.drawPixmap(QPointF((kLado - tam.width()) / 2, (kLado - tam.height()) / 2), glifo);
    return pixmap;
}

QLabel *formaTextoCampo(const QString &text, QWidget *parent)
{
    return formaTexto(text, 13, 600, AppTheme::textoPrincipal(), parent);
}

} // namespace OrdenServicioFormEstilo
