/*
 * Changes only the view settings of the list it is given; it sets no model or delegate.
 */
#include "widgets/lista_tarjetas.h"

#include <QListView>
#include <QScrollBar>

namespace ListaTarjetas {

void preparar(QListView *lista)
{
    lista->setFrameShape(QFrame::NoFrame);
    lista->setSelectionMode(QAbstractItemView::NoSelection);
    lista->setFocusPolicy(Qt::NoFocus);
    lista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With scrolling by pixel the step is counted in pixels, not rows.
    lista->verticalScrollBar()->setSingleStep(24);
    lista->setMouseTracking(true);
    lista->viewport()->setAttribute(Qt::WA_Hover);
}

} // namespace ListaTarjetas
