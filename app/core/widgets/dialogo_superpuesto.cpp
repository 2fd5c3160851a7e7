/*
 * Covers the parent's window with a frameless dialog that paints a darkened snapshot of it and
 * holds one panel. Showing takes the snapshot, starts watching the window and calls recolocar,
 * which gets the panel's rectangle from the derived class. While shown, moves and resizes of the
 * window repeat the placement; hiding ends the watch. With no parent there is no snapshot and no
 * placement.
 */
#include "widgets/dialogo_superpuesto.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

DialogoSuperpuesto::DialogoSuperpuesto(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // The panel is placed by hand over the dimmed window: see recolocar().
    m_panel = new QFrame(this);
}

QWidget *DialogoSuperpuesto::ventana() const
{
    // Climbs to the top-level window, so a widget nested at any depth can be the parent and the
    // whole window is still covered.
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void DialogoSuperpuesto::recolocar()
{
    QWidget *window = ventana();
    if (!window)
        return;
    // geometry() leaves out the window frame, so the cover lies over the content and the title bar
    // stays free. The panel's rectangle is relative to the cover and starts from 0,0.
    setGeometry(window->geometry());
    m_panel->setGeometry(geometriaPanel(window->size()));
}

QRect DialogoSuperpuesto::centrado(const QSize &area, int ancho, int alto, int margen)
{
    // In an area 400 wide with `ancho` 460 and `margen` 16, the width is 368 and the panel starts
    // at x = 16.
    const int w = qMin(ancho, area.width() - 2 * margen);
    const int h = qMin(alto, area.height() - 2 * margen);
    return {(area.width() - w) / 2, (area.height() - h) / 2, w, h};
}

QRect DialogoSuperpuesto::centradoSegunContenido(const QSize &area, int ancho, int margen) const
{
    const int w = qMin(ancho, area.width() - 2 * margen);
    const QLayout *layout = m_panel->layout();
    // Uses the width already limited by the margins, since wrapped text needs more height in a
    // narrow window.
    const int deseado =
        layout && layout->hasHeightForWidth() ? layout->heightForWidth(w) : m_panel->sizeHint().height();
    return centrado(area, w, deseado, margen);
}

void DialogoSuperpuesto::keyPressEvent(QKeyEvent *event)
{
    if (m_enterEnCampos && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Accepting the key without calling the base keeps QDialog from pressing its default
        // button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogoSuperpuesto::showEvent(QShowEvent *event)
{
    // A see-through window needs a compositor; without one (a bare X server) it comes out
    // black, so the dimmed window is painted from a snapshot instead.
    if (QWidget *window = ventana()) {
        m_fondo = window->grab();
        // The cover follows the window when it is moved, resized or maximised.
        window->installEventFilter(this);
    }
    recolocar();
    QDialog::showEvent(event);
}

void DialogoSuperpuesto::hideEvent(QHideEvent *event)
{
    if (QWidget *window = ventana())
        window->removeEventFilter(this);
    QDialog::hideEvent(event);
}

bool DialogoSuperpuesto::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ventana() && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        // A move leaves the window's content as it was, so only a resize needs a new snapshot.
        if (event->type() == QEvent::Resize)
            m_fondo = ventana()->grab();
        recolocar();
        update();
    }
    // The event is watched, not consumed, so the window still handles its own move or resize.
    return QDialog::eventFilter(watched, event);
}

void DialogoSuperpuesto::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_fondo.isNull())
        painter.drawPixmap(rect(), m_fondo);
    painter.fillRect(rect(), QColor(0, 0, 0, 138)); // black at 54 %
}

void DialogoSuperpuesto::mousePressEvent(QMouseEvent *event)
{
    // Presses that the panel's widgets ignore travel up to the dialog as well, so the position
    // decides whether the click was outside.
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}
