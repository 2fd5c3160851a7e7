/*
 * Builds the scrolling white list shared by the commission dialogs and hands back both the scroll
 * area, to be placed by the caller, and the layout that receives the rows.
 */
#include "features/comisiones/presentation/comisiones_estilo.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace ComisionesEstilo {

ListaDesplazable listaDesplazable(const QString &nombre, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(nombre);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *contenido = new QWidget(scroll);
    contenido->setObjectName(nombre + u"Filas"_s);
    contenido->setStyleSheet(u"QWidget#%1 { background: white; }"_s.arg(contenido->objectName()));
    auto *v = new QVBoxLayout(contenido);
    // The 8 pixels on the right keep rows clear of the vertical bar.
    v->setContentsMargins(0, 0, 8, 0);
    scroll->setWidget(contenido);
    return {scroll, v};
}

} // namespace ComisionesEstilo
