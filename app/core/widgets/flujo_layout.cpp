/*
 * Places items in lines that wrap at the available width. colocar does both the measuring and the
 * placing: heightForWidth runs it without moving anything and setGeometry runs it for real, so the
 * reported height follows the same line breaks as the final placement. The layout owns its items
 * until takeAt hands one over.
 */
#include "widgets/flujo_layout.h"

#include <QWidget>

FlujoLayout::FlujoLayout(QWidget *parent, int espacioH, int espacioV)
    : QLayout(parent), m_espacioH(espacioH), m_espacioV(espacioV)
{
    setContentsMargins(0, 0, 0, 0);
}

FlujoLayout::~FlujoLayout()
{
    // QLayout leaves the items to the subclass. Deleting a widget's item does not delete the
    // widget, which belongs to its parent.
    qDeleteAll(m_items);
}

void FlujoLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlujoLayout::takeAt(int index)
{
    // Qt code empties a layout by calling takeAt(0) until it gets null, so an index out of range
    // must return null.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlujoLayout::heightForWidth(int width) const
{
    // The height of 0 does no harm: colocar reads only the position and width of the area.
    return colocar(QRect(0, 0, width, 0), false);
}

QSize FlujoLayout::minimumSize() const
{
    // As narrow as the widest item: everything else wraps.
    QSize tam;
    for (const QLayoutItem *item : m_items)
        tam = tam.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return tam + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlujoLayout::sizeHint() const
{
    // One line of everything.
    int ancho = 0;
    int alto = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint();
        // The gap goes before every item but the first: widths 50 and 70 with a gap of 8 make 128.
        ancho += (ancho > 0 ? m_espacioH : 0) + s.width();
        alto = qMax(alto, s.height());
    }
    const QMargins m = contentsMargins();
    return {ancho + m.left() + m.right(), alto + m.top() + m.bottom()};
}

void FlujoLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    colocar(rect, true);
}

int FlujoLayout::colocar(const QRect &rect, bool aplicar) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int altoLinea = 0;
    // Items of one line share its height, each centred in it.
    QList<QPair<QLayoutItem *, QRect>> linea;
    // Centring needs the final height of the line, so items wait here until it is closed: one 20
    // high in a line of 40 moves down 10.
    auto cerrarLinea = [&] {
        if (aplicar) {
            for (auto &[item, r] : linea)
                item->setGeometry(QRect(r.x(), r.y() + (altoLinea - r.height()) / 2, r.width(), r.height()));
        }
        linea.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize s = item->sizeHint().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX));
        // right() is the last pixel inside, so + 1 gives the real edge. In a width of 100, an item
        // at x = 58 fits if it is 42 wide and wraps at 43. The first item of a line never wraps,
        // which avoids empty lines.
        if (!linea.isEmpty() && x + s.width() > area.right() + 1) {
            cerrarLinea();
            x = area.x();
            y += altoLinea + m_espacioV;
            altoLinea = 0;
        }
        linea.append({item, QRect(QPoint(x, y), s)});
        x += s.width() + m_espacioH;
        altoLinea = qMax(altoLinea, s.height());
    }
    // The loop closes a line only when another begins, so the last one is still waiting.
    cerrarLinea();
    return y + altoLinea - rect.y() + contentsMargins().bottom();
}
