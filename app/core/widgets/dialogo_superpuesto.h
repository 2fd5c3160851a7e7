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
    // A panel centred in the area, at most `ancho` × `alto` and `margen` from each edge.
    static QRect centrado(const QSize &area, int ancho, int alto, int margen);
    // A panel centred in the area, at most `ancho` wide, as tall as its content is at that
    // width (at most the area less `margen` above and below).
    QRect centradoSegunContenido(const QSize &area, int ancho, int margen) const;
    // Enter stays with the field it is typed in (a field that adds an entry with it) instead
    // of pressing the dialog's first button, which may close the dialog.
    void setEnterEnLosCampos(bool enCampos) { m_enterEnCampos = enCampos; }
    void keyPressEvent(QKeyEvent *event) override;

    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QWidget *ventana() const;

    QFrame *m_panel = nullptr;
    QPixmap m_fondo;
    bool m_enterEnCampos = false;
};
