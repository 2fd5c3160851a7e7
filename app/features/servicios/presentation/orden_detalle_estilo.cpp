#include "orden_detalle_estilo.h"

#include "theme/app_theme.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace OrdenDetalleEstilo {

QFrame *tarjeta(const QString &nombre, QWidget *parent, QVBoxLayout **columna)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(nombre);
    frame->setStyleSheet(u"QFrame#%1 { background: white; border: 1px solid %2; border-radius: 14px; }"_s.arg(
        nombre, AppTheme::lineaFina().name()));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    if (columna)
        *columna = column;
    return frame;
}

static QLabel *etiqueta(const QString &t, double size, int weight, const QColor &color, QWidget *parent,
                        const QString &nombre, bool ajustar)
{
    auto *label = new QLabel(t, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    label->setWordWrap(ajustar);
    if (!nombre.isEmpty())
        label->setObjectName(nombre);
    return label;
}

QLabel *texto(const QString &t, double size, int weight, const QColor &color, QWidget *parent, const QString &nombre)
{
    return etiqueta(t, size, weight, color, parent, nombre, true);
}

QLabel *linea(const QString &t, double size, int weight, const QColor &color, QWidget *parent, const QString &nombre)
{
    return etiqueta(t, size, weight, color, parent, nombre, false);
}

QLabel *icono(const QString &nombre, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"icono_"_s + nombre);
    label->setPixmap(Iconos::pixmapPorNombre(nombre, size, color));
    label->setFixedSize(size, size);
    label->setStyleSheet(u"background: transparent; border: none;"_s);
    return label;
}

QLabel *chip(const QString &t, const QColor &fondo, const QColor &tinta, QWidget *parent, const QString &nombre)
{
    auto *label = new QLabel(t, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::fuente(11, 700));
    label->setStyleSheet(u"color: %1; background: %2; border: none; border-radius: 6px; padding: 2px 7px;"_s.arg(
        tinta.name(), fondo.name()));
    label->setObjectName(nombre.isEmpty() ? u"chip"_s : nombre);
    return label;
}

QPushButton *botonTexto(Icono icono, const QString &t, const QString &nombre, const QColor &color, QWidget *parent)
{
    auto *b = new QPushButton(Iconos::icon(icono, 18, color), t, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; font-size: 13px; "
                     "font-weight: 700; padding: 4px 6px; min-height: 28px; }"
                     "QPushButton:hover { background: %2; border-radius: 8px; }"
                     "QPushButton:disabled { color: %3; }"_s.arg(color.name(), AppTheme::resaltado().name(),
                                                                 AppTheme::textoSugerencia().name()));
    return b;
}

QToolButton *botonIcono(Icono icono, const QString &tooltip, const QString &nombre, const QColor &color,
                        QWidget *parent, int size)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setToolTip(tooltip);
    b->setIcon(Iconos::icon(icono, size, color));
    b->setIconSize(QSize(size, size));
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setStyleSheet(u"QToolButton { border: none; padding: 6px; border-radius: 8px; background: transparent; }"
                     "QToolButton:hover { background: %1; }"_s.arg(AppTheme::resaltado().name()));
    return b;
}

QPushButton *botonAccion(Icono icono, const QString &t, const QString &nombre, const QColor &color, bool contorno,
                         QWidget *parent)
{
    const QColor tinta = contorno ? color : QColor(Qt::white);
    auto *b = new QPushButton(Iconos::icon(icono, 18, tinta), t, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1.5px solid %3; border-radius: 12px; "
                     "min-height: 44px; min-width: 0px; padding: 0px 8px; font-size: 14px; font-weight: 800; }"
                     "QPushButton:hover { background: %4; }"
                     "QPushButton:disabled { background: %5; color: %6; border-color: %5; }"_s.arg(
                         contorno ? u"white"_s : color.name(), tinta.name(), color.name(),
                         contorno ? AppTheme::resaltado().name() : color.darker(110).name(),
                         AppTheme::superficieSuave().name(), AppTheme::textoSugerencia().name()));
    return b;
}

} // namespace OrdenDetalleEstilo
