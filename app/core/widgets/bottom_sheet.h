#pragma once

#include "widgets/dialogo_superpuesto.h"

class QVBoxLayout;

// A modal sheet that rises from the bottom edge of its window, with rounded top corners,
// over the window dimmed; a click on the dimmed part closes it.
class BottomSheet : public DialogoSuperpuesto {
    Q_OBJECT
public:
    explicit BottomSheet(QWidget *parent, const QString &title = {});

    // The sheet takes ownership of `content`.
    void setContent(QWidget *content);
    QVBoxLayout *bodyLayout() const { return m_body; }

    // Height as a share of the window (0.3 to 1.0).
    void setHeightFactor(double factor);

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    QVBoxLayout *m_body = nullptr;
    double m_heightFactor = 0.6;
};
