#include "widgets/bottom_sheet.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

BottomSheet::BottomSheet(QWidget *parent, const QString &title)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("bottomSheet"));
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("bottomSheetPanel"));
    panel->setStyleSheet(QStringLiteral("#bottomSheetPanel { background: palette(window);"
                                        " border-top-left-radius: 20px; border-top-right-radius: 20px; }"));
    outer->addWidget(panel);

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
    place();
    QDialog::showEvent(event);
}

void BottomSheet::place()
{
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window)
        return;
    const QRect area = window->geometry();
    const int width = qMin(area.width(), 720);
    const int height = int(area.height() * m_heightFactor);
    setGeometry(area.x() + (area.width() - width) / 2, area.y() + area.height() - height, width, height);
}
