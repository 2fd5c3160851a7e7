#pragma once

#include "widgets/iconos.h"

#include <QColor>
#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QMargins>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QPainter;
class QVBoxLayout;

// The small pieces the order detail's cards share.
// One line of the order (a part or a labour charge), painted by itself: its icon, its
// description, its chips, its note and its amount; the delete button, when given, is its
// one child. An order of many lines would otherwise build and style a dozen widgets each.
class FilaPartida : public QWidget {
    Q_OBJECT
public:
    struct Contenido {
        QString icono; // Material icon name
        QColor colorIcono;
        QString descripcion;
        QStringList chips;
        QString nota; // italic, may be empty
        QString importe;
        bool enLinea = false; // labour: description and amount on one row
    };
    FilaPartida(const Contenido &contenido, QWidget *parent);

    const Contenido &contenido() const { return m_c; }
    // Takes the delete button and keeps it at the right end.
    void setBoton(QToolButton *boton);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Lays the pieces out for `ancho`; paints them when `p` is given. Returns the height.
    int colocar(int ancho, QPainter *p) const;

    Contenido m_c;
    QToolButton *m_boton = nullptr;
    // Height for each width asked: the page's layouts ask the same few widths many times
    // and each answer shapes every text of the row.
    mutable QHash<int, int> m_alturas;
};

// A label that measures its text once: unwrapped plain text is one line at any width (QLabel
// shapes it three times for its two hints), and a wrapped one keeps its height for each width
// the layouts ask again and again while a long order opens. A new text, font or style
// forgets the measures.
class EtiquetaMedida : public QLabel {
public:
    using QLabel::QLabel;

    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    bool sencilla() const;
    QSize unaLinea() const;
    void vigente() const;

    mutable QString m_medido;
    mutable QMargins m_margenes;
    mutable bool m_plano = true;
    mutable QHash<int, int> m_alturas;
    mutable QSize m_linea;
};

// A box painted by itself (fill, border, rounded corners): a style sheet on a frame would
// be matched again against every widget inside it.
class CajaPintada : public QFrame {
    Q_OBJECT
public:
    CajaPintada(const QColor &fondo, const QColor &borde, int radio, qreal grosor, QWidget *parent);
    // Only a line along the top edge instead of a full border (the bottom bar).
    void setSoloBordeSuperior(bool solo) { m_soloArriba = solo; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fondo;
    QColor m_borde;
    int m_radio;
    qreal m_grosor;
    bool m_soloArriba = false;
};

namespace OrdenDetalleEstilo {

// A painted box with its name; `borde` invalid or equal to `fondo` draws no border.
CajaPintada *caja(const QString &nombre, const QColor &fondo, const QColor &borde, QWidget *parent, int radio = 12,
                  qreal grosor = 1);

// Icons drawn once per glyph, size and colour: the page is rebuilt at every reload, and
// drawing a glyph shapes its text each time.
QPixmap pixmap(const QString &glifoONombre, int size, const QColor &color);
QIcon icon(Icono icono, int size, const QColor &color);
QLabel *etiquetaIcono(Icono icono, int size, const QColor &color, QWidget *parent);

// A white bordered card with its column.
QFrame *tarjeta(const QString &nombre, QWidget *parent, QVBoxLayout **columna);
// A wrapped label (the detail's texts may be long: names, notes, descriptions).
QLabel *texto(const QString &texto, double size, int weight, const QColor &color, QWidget *parent,
              const QString &nombre = {});
// A one-line label.
QLabel *linea(const QString &texto, double size, int weight, const QColor &color, QWidget *parent,
              const QString &nombre = {});
// An icon of the Material font by its name ("hourglass_top").
QLabel *icono(const QString &nombre, int size, const QColor &color, QWidget *parent);
// A small rounded chip, painted by itself: a page of many lines would otherwise parse and
// polish a style sheet per chip.
QLabel *chip(const QString &texto, const QColor &fondo, const QColor &tinta, QWidget *parent,
             const QString &nombre = {});
// A flat text button with an icon, in `color`.
QPushButton *botonTexto(Icono icono, const QString &texto, const QString &nombre, const QColor &color, QWidget *parent);
// A round icon button with a tooltip.
QToolButton *botonIcono(Icono icono, const QString &tooltip, const QString &nombre, const QColor &color,
                        QWidget *parent, int size = 22);
// A filled (or, with `contorno`, outlined) action button.
QPushButton *botonAccion(Icono icono, const QString &texto, const QString &nombre, const QColor &color, bool contorno,
                         QWidget *parent);

inline QColor verdeWhatsApp()
{
    return QColor(0x25, 0xD3, 0x66);
}
inline QColor morado()
{
    return QColor(0x7C, 0x3A, 0xED);
}
inline QColor ambar()
{
    return QColor(0xD9, 0x77, 0x06);
}
inline QColor verdeDinero()
{
    return QColor(0x15, 0x80, 0x3D);
}

} // namespace OrdenDetalleEstilo
