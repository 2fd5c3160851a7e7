/*
 * Creates the two dialog buttons with their own style sheets in theme colours, and sets them in a
 * row. A caller makes them with volver and accion, then hands both to pie. No click is connected
 * here, so the caller decides what each button does.
 */
#include "widgets/botones_dialogo.h"

#include "theme/app_theme.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace BotonesDialogo {

QPushButton *volver(const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *boton = new QPushButton(texto, parent);
    boton->setObjectName(nombre);
    boton->setCursor(Qt::PointingHandCursor);
    boton->setStyleSheet(u"QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 10px; "
                         "min-height: 40px; padding: 0px 14px; font-weight: 600; }"_s.arg(
                             AppTheme::textoPrincipal().name(), AppTheme::lineaFina().name()));
    return boton;
}

QPushButton *accion(const QString &texto, const QString &nombre, const QColor &fondo, QWidget *parent,
                    const QIcon &icono)
{
    auto *boton = new QPushButton(icono, texto, parent);
    boton->setObjectName(nombre);
    boton->setCursor(Qt::PointingHandCursor);
    // Without the disabled rule the button would keep its fill and white text while it cannot be
    // pressed.
    boton->setStyleSheet(u"QPushButton { background: %1; color: white; border: none; border-radius: 10px; "
                         "min-height: 40px; padding: 0px 14px; font-weight: 700; } "
                         "QPushButton:disabled { background: %2; color: %3; }"_s.arg(
                             fondo.name(), AppTheme::lineaFina().name(), AppTheme::textoSugerencia().name()));
    return boton;
}

QHBoxLayout *pie(QPushButton *volver, QPushButton *accion)
{
    // The row is returned without a parent, so the caller must add it to the dialog's layout,
    // which then takes ownership of it.
    auto *fila = new QHBoxLayout;
    fila->setSpacing(8);
    // The stretch ahead of the buttons takes the spare width and holds them at the right.
    fila->addStretch(1);
    fila->addWidget(volver);
    fila->addWidget(accion);
    return fila;
}

} // namespace BotonesDialogo
