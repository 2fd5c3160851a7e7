#include "widgets/bottom_sheet.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
constexpr int kAnchoMaximo = 720;
}

BottomSheet::BottomSheet(QWidget *parent, const QString &title)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("bottomSheet"));
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);

    // The panel is placed by hand over the dimmed window: see place().
    auto *panel = new QFrame(this);
    m_panel = panel;
    panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    panel->setStyleSheet(QStringLiteral("#bottomSheetPanel { background: palette(window);"
                                        " border-top-left-radius: 20px; border-top-right-radius: 20px; }"));

    m_body = new QVBoxLayout(panel);
    m_body->setContentsMargins(20, 12, 20, 20);
    auto *handle = new QFrame(panel);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #BDBDBD; border-radius: 2px;"));
    m_body->addWidget(handle, 0, Qt::AlignHCenter);
    if (!title.isEmpty()) {
        auto *label = new QLabel(title, panel);
        label->setObjectName(QStringLiteral("bottomSheetTitle"));
        label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
        m_body->addWidget(label);
    }
}

void BottomSheet::setContent(QWidget *content)
{
    content->setParent(m_body->parentWidget());
    m_body->addWidget(content, 1);
}

void BottomSheet::setHeightFactor(double factor)
{
    m_heightFactor = qBound(0.3, factor, 1.0);
    if (isVisible())
        place();
}

void BottomSheet::showEvent(QShowEvent *event)
{
    // A see-through window needs a compositor; without one (a bare X server) it comes out
    // black, so the dimmed window is painted from a snapshot instead.
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr)
        m_fondo = window->grab();
    place();
    QDialog::showEvent(event);
}

void BottomSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_fondo.isNull())
        painter.drawPixmap(rect(), m_fondo);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));  // black at 54 %
}

void BottomSheet::mousePressEvent(QMouseEvent *event)
{
    if (!m_panel->geometry().contains(event->position().toPoint())) {
        reject();
        return;
    }
    QDialog::mousePressEvent(event);
}

void BottomSheet::place()
{
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window)
        return;
    const QRect area = window->geometry();
    setGeometry(area);
    const int width = qMin(area.width(), kAnchoMaximo);
    const int height = int(area.height() * m_heightFactor);
    m_panel->setGeometry((area.width() - width) / 2, area.height() - height, width, height);
}
