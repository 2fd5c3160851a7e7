#pragma once

#include <QDialog>
#include <QPixmap>

class QFrame;

// A modal dialog that covers its window with the window dimmed and shows one panel on
// top; a click on the dimmed part closes it, as a tap outside a dialog does on a phone.
class DialogoSuperpuesto : public QDialog {
    Q_OBJECT
public:
    explicit DialogoSuperpuesto(QWidget *parent);

    QFrame *panel() const { return m_panel; }

protected:
    // Where the panel goes inside the covered area (its own coordinates, from 0,0).
    virtual QRect geometriaPanel(const QSize &area) const = 0;
    void recolocar();

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *ventana() const;

    QFrame *m_panel = nullptr;
    QPixmap m_fondo;
};
