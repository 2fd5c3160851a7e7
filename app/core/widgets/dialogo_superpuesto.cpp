#include "widgets/dialogo_superpuesto.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

DialogoSuperpuesto::DialogoSuperpuesto(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    // The panel is placed by hand over the dimmed window: see recolocar().
    m_panel = new QFrame(this);
}

QWidget *DialogoSuperpuesto::ventana() const
{
    return parentWidget() ? parentWidget()->window() : nullptr;
}

void DialogoSuperpuesto::recolocar()
{
    QWidget *window = ventana();
    if (!window)
        return;
    setGeometry(window->geometry());
    m_panel->setGeometry(geometriaPanel(window->size()));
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
        if (event->type() == QEvent::Resize)
            m_fondo = ventana()->grab();
        recolocar();
        update();
    }
    return QDialog::eventFilter(watched, event);
}

void DialogoSuperpuesto::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_fondo.isNull())
        painter.drawPixmap(rect(), m_fondo);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));  // black at 54 %
}

void DialogoSuperpuesto::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}
