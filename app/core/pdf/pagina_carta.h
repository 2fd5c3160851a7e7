#pragma once

#include "pdf/documento_pdf.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

// Letter-size documents (US letter, 612 × 792 pt): a header repeated at the top of every
// page, an optional footer that knows its page number, and a body of blocks placed one
// under another. A block that does not fit the rest of a page is cut where it allows it
// (a table between rows, a paragraph between lines, a stack between its parts) or moved
// whole to the next page. Units are PDF points; the text is the packaged sans, embedded.
namespace Pdf::Carta {

inline constexpr double kAncho = 612.0;
inline constexpr double kAlto = 792.0;

class Bloque;
using BloquePtr = std::shared_ptr<const Bloque>;

// A piece of a page, measured for a width and painted into a rectangle of that width.
class Bloque {
public:
    virtual ~Bloque() = default;
    virtual double alto(double ancho) const = 0;
    // The width it takes when nothing constrains it (the longest line of a text).
    virtual double anchoNatural() const = 0;
    virtual void pintar(QPainter &painter, const QRectF &rect) const = 0;

    struct Partes {
        BloquePtr cabeza; // fits the height asked for
        BloquePtr resto;
    };
    // The block cut so that its first part fits `disponible`; nothing when it cannot be cut
    // there (its first line or row alone would not fit, or it is one piece).
    virtual std::optional<Partes> partir(double ancho, double disponible) const;
    // A gap that is dropped at the top of a page.
    virtual bool esEspacio() const { return false; }
};

// One run of a paragraph; `espaciado` is extra space between letters, in points.
struct Tramo {
    QString texto;
    Estilo estilo;
    double espaciado = 0.0;
};

// A paragraph wrapped at words; its alignment is the first run's.
BloquePtr texto(const QString &texto, const Estilo &estilo);
BloquePtr texto(const QList<Tramo> &tramos);
BloquePtr espacio(double alto);
// A horizontal line; `ancho` 0 spans the whole width, else the line is aligned.
BloquePtr regla(double grosor, const QColor &color, double ancho = 0.0, Qt::Alignment alineacion = Qt::AlignLeft);

// Bytes decoded as a picture made to cover `marco` (scaled by the larger factor and
// cropped around the centre) at about 300 dpi, decoded straight at that size. Bytes that
// are not a whole picture (a JPEG cut short included) give nothing.
std::optional<QImage> fotoCubierta(const QByteArray &bytes, const QSizeF &marco);

struct Marco {
    double radio = 0.0;
    QColor borde = Qt::transparent;
    double grosor = 0.0;
};
// A picture in a frame of fixed size, covering it (cropped around the centre), placed at
// the left of its rectangle.
BloquePtr imagen(const QImage &imagen, const QSizeF &tamano, const Marco &marco = {});

// Blocks one under another, `separacion` apart; cut between them or inside the one that
// crosses the page's end.
BloquePtr columna(const QList<BloquePtr> &bloques, double separacion = 0.0);
// A caption over a block that is never left alone at the end of a page: it moves with the
// start of the block (the block itself may still be cut further down).
BloquePtr titulado(BloquePtr titulo, double separacion, BloquePtr cuerpo);

// A place in a row: a fixed width, a share of what the fixed places leave (`peso`), or the
// block's natural width (at most the row's).
struct Hueco {
    BloquePtr bloque;
    double ancho = 0.0;
    double peso = 0.0;
    bool natural = false;
};
inline Hueco fijo(BloquePtr bloque, double ancho)
{
    return Hueco{std::move(bloque), ancho, 0.0, false};
}
inline Hueco flexible(BloquePtr bloque, double peso = 1.0)
{
    return Hueco{std::move(bloque), 0.0, peso, false};
}
inline Hueco natural(BloquePtr bloque)
{
    return Hueco{std::move(bloque), 0.0, 0.0, true};
}
// Blocks side by side, `separacion` apart, aligned at the top, the centre or the bottom;
// `igualarAlto` stretches each to the tallest (boxes side by side look as one band).
BloquePtr fila(const QList<Hueco> &huecos, double separacion = 0.0, Qt::Alignment vertical = Qt::AlignTop,
               bool igualarAlto = false);

struct EstiloCaja {
    QColor fondo = Qt::transparent;
    QColor borde = Qt::transparent;
    double grosor = 0.0;
    double radio = 0.0;
    QMarginsF relleno;
};
// A block that is never cut: it moves whole to the next page (a signature, a totals box).
BloquePtr entero(BloquePtr bloque);

// A framed box around a block; when the block is cut, each part gets its own box.
BloquePtr caja(BloquePtr contenido, const EstiloCaja &estilo);

struct ColumnaTabla {
    double ancho = 0.0; // fixed width, or 0 for a share of the rest
    double peso = 1.0;
};
struct Tabla {
    QList<ColumnaTabla> columnas;
    QList<BloquePtr> encabezado; // empty: no header row
    QList<QList<BloquePtr>> filas;
    QColor fondoEncabezado = Qt::transparent;
    QColor fondoPar = Qt::transparent;   // first, third, … body row
    QColor fondoImpar = Qt::transparent; // second, fourth, …
    double reglaFilas = 0.0;             // between body rows
    QColor colorReglaFilas = Qt::transparent;
    double reglaCierre = 0.0; // under the last row of each part
    QColor colorReglaCierre = Qt::transparent;
    QMarginsF relleno{4.0, 4.0, 4.0, 4.0}; // of every cell
    bool repetirEncabezado = false;        // on each page the table continues on
    double rejilla = 0.0;                  // a full grid (frame, columns, rows) of this width
    QColor colorRejilla = Qt::black;
};
// Cut between body rows; cells are centred vertically in their row.
BloquePtr tabla(const Tabla &tabla);

// The document: the header at the top margin of every page, the footer (given the page
// number and the page count) at the bottom margin, the body flowed between them.
class DocumentoCarta {
public:
    explicit DocumentoCarta(const QMarginsF &margenes = QMarginsF(36.0, 36.0, 36.0, 36.0));

    double anchoContenido() const { return kAncho - m_margenes.left() - m_margenes.right(); }

    void encabezado(BloquePtr bloque) { m_encabezado = std::move(bloque); }
    void pie(std::function<BloquePtr(int pagina, int total)> pie) { m_pie = std::move(pie); }
    void agregar(BloquePtr bloque);
    // What follows starts on a new page (nothing when the page is still empty).
    void saltoDePagina();

    // Throws ErrorDocumento when the writer cannot draw the document.
    QByteArray pdf(const QString &titulo) const;

private:
    struct Colocado {
        BloquePtr bloque;
        QRectF rect;
    };
    QList<QList<Colocado>> paginar() const;

    QMarginsF m_margenes;
    BloquePtr m_encabezado;
    std::function<BloquePtr(int, int)> m_pie;
    QList<BloquePtr> m_cuerpo; // a null entry is a page break
};

} // namespace Pdf::Carta
