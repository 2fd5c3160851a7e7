/*
 * Fills the panel supplied by DialogoSuperpuesto with a column: a small handle, a title if one was
 * given, then the content. The subclass decides the panel's place through geometriaPanel, which
 * depends on the window area and m_heightFactor.
 */
#include "widgets/bottom_sheet.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kAnchoMaximoHoja = 720;
}

BottomSheet::BottomSheet(QWidget *parent, const QString &title)
    : DialogoSuperpuesto(parent)
{
    setObjectName(QStringLiteral("bottomSheet"));
    QFrame *hoja = panel();
    hoja->setObjectName(QStringLiteral("bottomSheetPanel"));
    // The id selector keeps the rounded corners and background off the panel's children.
    hoja->setStyleSheet(QStringLiteral("#bottomSheetPanel { background: palette(window);"
                                       " border-top-left-radius: 20px; border-top-right-radius: 20px; }"));

    m_body = new QVBoxLayout(hoja);
    m_body->setContentsMargins(20, 12, 20, 20);
    auto *handle = new QFrame(hoja);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #BDBDBD; border-radius: 2px;"));
    m_body->addWidget(handle, 0, Qt::AlignHCenter);
    if (!title.isEmpty()) {
        auto *label = new QLabel(title, hoja);
        label->setObjectName(QStringLiteral("bottomSheetTitle"));
        label->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: 700;"));
        m_body->addWidget(label);
    }
}

void BottomSheet::setContent(QWidget *content)
{
    content->setParent(panel());
    // The stretch of 1 gives the content the height left by the handle and title.
    m_body->addWidget(content, 1);
}

void BottomSheet::setHeightFactor(double factor)
{
    m_heightFactor = qBound(0.3, factor, 1.0);
    // A sheet already on screen has to be placed again to show the new height.
    if (isVisible())
        recolocar();
}

QRect BottomSheet::geometriaPanel(const QSize &area) const
{
    // In a 1000 x 800 area with factor 0.5 the sheet is 720 x 400 at (140, 400): centred, touching
    // the bottom edge.
    const int width = qMin(area.width(), kAnchoMaximoHoja);
    const int height = int(area.height() * m_heightFactor);
    return {(area.width() - width) / 2, area.height() - height, width, height};
}
