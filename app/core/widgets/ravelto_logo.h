#pragma once

#include <QRectF>
#include <QWidget>

class QPainter;

// Paints the brand mark's two shapes into a box; nothing outside it.
class _RaveltoLogoPainter {
public:
    explicit _RaveltoLogoPainter(bool onDark)
        : m_onDark(onDark)
    {
    }
    void paint(QPainter &canvas, const QRectF &box) const;

private:
    bool m_onDark;
};

// The drawn logo: `size` wide and 0.9 x `size` high, for a light or a dark background.
class RaveltoLogo : public QWidget {
    Q_OBJECT
public:
    RaveltoLogo(double size, bool onDark, QWidget *parent = nullptr);

    double logoSize() const { return m_size; }
    bool onDark() const { return m_onDark; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_size;
    bool m_onDark;
};
