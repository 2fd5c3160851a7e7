/*
 * Creates a combo box whose own arrow area is blank and lays an icon label over its right end.
 */
#include "features/inventario/presentation/menu_desplegable.h"

#include "core/theme/app_theme.h"
#include "core/widgets/iconos.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

QComboBox *menuDesplegable(const QString &nombre, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(nombre);
    combo->setFont(AppTheme::fuente(14));
    combo->setStyleSheet(u"QComboBox::drop-down { border: none; width: 34px; }"_s);
    auto *capa = new QHBoxLayout(combo);
    capa->setContentsMargins(0, 0, 10, 0);
    capa->addStretch(1);
    auto *flecha = Iconos::etiqueta(Icono::FlechaDesplegar, 24, AppTheme::textoSecundario(), combo);
    // The label covers the combo's drop-down area; clicks must pass through it, or pressing the
    // arrow would not open the list.
    flecha->setAttribute(Qt::WA_TransparentForMouseEvents);
    capa->addWidget(flecha, 0, Qt::AlignVCenter);
    return combo;
}
