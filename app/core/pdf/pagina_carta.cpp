/*
 * Builds multi-page Letter documents from a tree of blocks. A block tells its height for a width,
 * paints itself into a rectangle and may cut itself into a head and a rest; the free functions
 * create the blocks and hide their classes. DocumentoCarta keeps the body as a list, `paginar()`
 * places or cuts its entries between header and footer, and `pdf()` paints the result page by
 * page. Cutting makes new blocks and leaves the original as it was. Placement relies on `alto()`
 * alone, so a block must paint within the height it reports for that same width.
 */
#include "pdf/pagina_carta.h"

#include "utils/imagen_foto.h"
#include "utils/texto_documento.h"

#include <QBuffer>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Pdf::Carta {

namespace {

constexpr double kPpp = 300.0; // pixels per inch kept of a photo
// Slack in points for sums of heights: a block that fills the space exactly must not be pushed out
// by a rounding error.
constexpr double kHolgura = 0.01;

// Absolute letter spacing is counted in pixels, which on the 72 dpi measuring device are points.
QFont fuenteDe(const Estilo &estilo, double espaciado)
{
    QFont font(familiaSans());
    font.setPointSizeF(estilo.puntos);
    font.setBold(estilo.negrita);
    font.setItalic(estilo.cursiva);
    font.setHintingPreference(QFont::PreferNoHinting);
    if (espaciado != 0.0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, espaciado);
    return font;
}

// --- Paragraph -------------------------------------------------------------------------

struct DatosTexto {
    // The texts of `tramos` joined in order. The lengths must match, because formats are applied
    // by character position, and there must be at least one run.
    QString texto;
    QList<Tramo> tramos;
};

// The laid-out lines of a paragraph for one width (the last width asked is kept).
class Maqueta {
public:
    // Measuring, cutting and painting ask for the same width in turn, so one kept layout serves
    // them all. The reference holds until the next call with another width, which replaces the
    // layout. The cache changes inside const methods, so a paragraph must not be used from two
    // threads at once.
    const QTextLayout &para(const DatosTexto &datos, double ancho) const
    {
        if (m_layout && m_ancho == ancho)
            return *m_layout;
        // The first run gives the base font, and its alignment applies to the whole paragraph.
        const Tramo &primero = datos.tramos.constFirst();
        m_layout = std::make_unique<QTextLayout>(datos.texto, fuenteDe(primero.estilo, primero.espaciado),
                                                 dispositivoMedida());
        QList<QTextLayout::FormatRange> formatos;
        // Position of the run in the joined text: "Total: " and "$50" get the ranges 0 to 7 and 7
        // to 10.
        int inicio = 0;
        for (const Tramo &tramo : datos.tramos) {
            QTextLayout::FormatRange rango;
            rango.start = inicio;
            rango.length = int(tramo.texto.size());
            rango.format.setFont(fuenteDe(tramo.estilo, tramo.espaciado));
            rango.format.setForeground(tramo.estilo.color);
            formatos.append(rango);
            inicio += int(tramo.texto.size());
        }
        m_layout->setFormats(formatos);
        maquetarLineas(*m_layout, ancho, primero.estilo.alineacion);
        m_ancho = ancho;
        return *m_layout;
    }

private:
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable double m_ancho = -1.0;
};

// A range of lines, from `m_desde` up to but not including `m_hasta`, over text shared with the
// other pieces of the same paragraph. Each piece lays out the whole text again, so its line
// numbers hold only at the width used for the cut, and it must be measured and painted at that
// width.
class Parrafo final : public Bloque {
public:
    Parrafo(std::shared_ptr<const DatosTexto> datos, int desde, int hasta)
        : m_datos(std::move(datos)), m_desde(desde), m_hasta(hasta)
    {
    }

    double alto(double ancho) const override
    {
        const QTextLayout &layout = m_maqueta.para(*m_datos, ancho);
        const int hasta = fin(layout);
        if (hasta <= m_desde)
            return 0.0;
        return layout.lineAt(hasta - 1).rect().bottom() - layout.lineAt(m_desde).y();
    }

    double anchoNatural() const override
    {
        // Widest line of the text laid out without a limit (each paragraph of it).
        const QTextLayout &layout = m_maqueta.para(*m_datos, 1.0e6);
        double ancho = 0.0;
        for (int i = 0; i < layout.lineCount(); ++i)
            ancho = std::max(ancho, layout.lineAt(i).naturalTextWidth());
        // Rounded up with slack so that the text does not wrap when given back its natural width:
        // 41.2 gives 42.
        return std::ceil(ancho + 0.5);
    }

    void pintar(QPainter &painter, const QRectF &rect) const override
    {
        const QTextLayout &layout = m_maqueta.para(*m_datos, rect.width());
        const int hasta = fin(layout);
        if (hasta <= m_desde)
            return;
        // Lines keep their position in the full layout; subtracting the first one's top brings a
        // continuation up to the top of its rectangle.
        const double y0 = layout.lineAt(m_desde).y();
        painter.setPen(m_datos->tramos.constFirst().estilo.color);
        for (int i = m_desde; i < hasta; ++i)
            layout.lineAt(i).draw(&painter, QPointF(rect.x(), rect.y() - y0));
    }

    // Counts the lines that fit whole: with lines of 12 pt and 30 pt free, the bottoms at 12 and
    // 24 pass and 36 does not, so the head takes two. No cut is made when not even one line fits,
    // or when they all do.
    std::optional<Partes> partir(double ancho, double disponible) const override
    {
        const QTextLayout &layout = m_maqueta.para(*m_datos, ancho);
        const int hasta = fin(layout);
        const double y0 = layout.lineAt(m_desde).y();
        int corte = m_desde;
        while (corte < hasta && layout.lineAt(corte).rect().bottom() - y0 <= disponible + kHolgura)
            ++corte;
        if (corte == m_desde || corte >= hasta)
            return std::nullopt;
        return Partes{std::make_shared<Parrafo>(m_datos, m_desde, corte),
                      std::make_shared<Parrafo>(m_datos, corte, m_hasta)};
    }

private:
    int fin(const QTextLayout &layout) const { return m_hasta < 0 ? layout.lineCount() : m_hasta; }

    std::shared_ptr<const DatosTexto> m_datos;
    int m_desde;
    int m_hasta; // -1: to the last line
    Maqueta m_maqueta;
};

// --- Simple pieces ---------------------------------------------------------------------

class Espacio final : public Bloque {
public:
    // Reports itself as a gap, which lets columns and pagination drop it where a page ends or
    // starts.
    explicit Espacio(double alto) : m_alto(alto) {}
    double alto(double) const override { return m_alto; }
    double anchoNatural() const override { return 0.0; }
    void pintar(QPainter &, const QRectF &) const override {}
    bool esEspacio() const override { return true; }

private:
    double m_alto;
};

class Regla final : public Bloque {
public:
    Regla(double grosor, QColor color, double ancho, Qt::Alignment alineacion)
        : m_grosor(grosor), m_color(color), m_ancho(ancho), m_alineacion(alineacion)
    {
    }
    double alto(double) const override { return m_grosor; }
    double anchoNatural() const override { return m_ancho; }
    void pintar(QPainter &painter, const QRectF &rect) const override
    {
        // A width of 0 or less means the full width of the rectangle; a larger one is limited to
        // it and placed by the alignment, at the left by default.
        const double ancho = m_ancho <= 0.0 ? rect.width() : std::min(m_ancho, rect.width());
        double x = rect.x();
        if (m_alineacion & Qt::AlignHCenter)
            x += (rect.width() - ancho) / 2;
        else if (m_alineacion & Qt::AlignRight)
            x += rect.width() - ancho;
        painter.fillRect(QRectF(x, rect.y(), ancho, m_grosor), m_color);
    }

private:
    double m_grosor;
    QColor m_color;
    double m_ancho;
    Qt::Alignment m_alineacion;
};

// The stroke is centred on its path, so the path moves in by half the thickness: a 2 pt border on
// a 100 pt rectangle runs along 98 pt. A fully transparent fill or border is left out.
void dibujarMarco(QPainter &painter, const QRectF &rect, double radio, const QColor &fondo, const QColor &borde,
                  double grosor)
{
    const bool conBorde = grosor > 0.0 && borde.alpha() > 0;
    const QRectF r = conBorde ? rect.adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2) : rect;
    painter.setPen(conBorde ? QPen(borde, grosor) : QPen(Qt::NoPen));
    painter.setBrush(fondo.alpha() > 0 ? QBrush(fondo) : QBrush(Qt::NoBrush));
    if (radio > 0.0)
        painter.drawRoundedRect(r, radio, radio);
    else
        painter.drawRect(r);
}

// Fills the target without distortion and crops what is left over equally on both sides: 800 × 600
// for 300 × 300 scales to 400 × 300 and loses 50 pixels at each side. A picture already of that
// size is returned untouched, which spares a second resampling of one from `fotoCubierta` made for
// the same frame.
QImage cubrir(const QImage &imagen, const QSize &objetivo)
{
    if (imagen.size() == objetivo)
        return imagen;
    const QImage escalada = imagen.scaled(objetivo, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect centro((escalada.width() - objetivo.width()) / 2, (escalada.height() - objetivo.height()) / 2,
                       objetivo.width(), objetivo.height());
    return escalada.copy(centro);
}

// 72 pt gives 300 pixels. The minimum of 1 keeps a tiny frame from asking for an empty picture.
QSize pixelesDe(const QSizeF &marco)
{
    return QSize(std::max(1, int(std::ceil(marco.width() * kPpp / 72.0))),
                 std::max(1, int(std::ceil(marco.height() * kPpp / 72.0))));
}

class Imagen final : public Bloque {
public:
    // Cropped here, once, so that the block holds no more pixels than it prints.
    Imagen(const QImage &imagen, const QSizeF &tamano, const Marco &marco)
        : m_imagen(cubrir(imagen, pixelesDe(tamano))), m_tamano(tamano), m_marco(marco)
    {
    }
    double alto(double) const override { return m_tamano.height(); }
    double anchoNatural() const override { return m_tamano.width(); }
    void pintar(QPainter &painter, const QRectF &rect) const override
    {
        // The size is fixed: a wider or taller rectangle only gives the top left corner.
        const QRectF destino(rect.topLeft(), m_tamano);
        painter.save();
        QPainterPath contorno;
        contorno.addRoundedRect(destino, m_marco.radio, m_marco.radio);
        // Intersecting keeps a clip already set by `pdf()`; replacing it would let a block that is
        // too tall paint over the footer.
        painter.setClipPath(contorno, Qt::IntersectClip);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(destino, m_imagen);
        painter.restore();
        // Drawn after the clip is restored and on top of the photo, so the border covers the
        // photo's edge and is not trimmed.
        dibujarMarco(painter, destino, m_marco.radio, Qt::transparent, m_marco.borde, m_marco.grosor);
    }

private:
    QImage m_imagen;
    QSizeF m_tamano;
    Marco m_marco;
};

// --- Stacks, rows and boxes ------------------------------------------------------------

class Columna final : public Bloque {
public:
    Columna(QList<BloquePtr> bloques, double separacion, bool conSiguiente)
        : m_bloques(std::move(bloques)), m_separacion(separacion), m_conSiguiente(conSiguiente)
    {
    }

    double alto(double ancho) const override
    {
        double total = 0.0;
        // Gaps count between blocks, not around them: heights 10, 20 and 30 with a gap of 4 give
        // 68. `pintar` walks the same sum and must stay in step with it.
        for (qsizetype i = 0; i < m_bloques.size(); ++i)
            total += m_bloques[i]->alto(ancho) + (i > 0 ? m_separacion : 0.0);
        return total;
    }
    double anchoNatural() const override
    {
        double ancho = 0.0;
        for (const BloquePtr &b : m_bloques)
            ancho = std::max(ancho, b->anchoNatural());
        return ancho;
    }
    void pintar(QPainter &painter, const QRectF &rect) const override
    {
        double y = rect.y();
        for (qsizetype i = 0; i < m_bloques.size(); ++i) {
            if (i > 0)
                y += m_separacion;
            const double h = m_bloques[i]->alto(rect.width());
            m_bloques[i]->pintar(painter, QRectF(rect.x(), y, rect.width(), h));
            y += h;
        }
    }
    // Finds the first block that does not fit, then cuts it or moves it whole to the rest. With
    // three blocks of 40, a gap of 5 and 100 free, two end at 85; the third is offered 100 - 85 -
    // 5 = 10 and, if it refuses, starts the rest.
    std::optional<Partes> partir(double ancho, double disponible) const override
    {
        double y = 0.0;
        for (qsizetype i = 0; i < m_bloques.size(); ++i) {
            const double antes = i > 0 ? m_separacion : 0.0;
            const double h = m_bloques[i]->alto(ancho);
            if (y + antes + h <= disponible + kHolgura) {
                y += antes + h;
                continue;
            }
            QList<BloquePtr> cabeza = m_bloques.mid(0, i);
            QList<BloquePtr> resto = m_bloques.mid(i);
            const auto partes = m_bloques[i]->partir(ancho, disponible - y - antes);
            if (partes) {
                cabeza.append(partes->cabeza);
                resto[0] = partes->resto;
            }
            // A caption stays with the start of what it announces.
            if (m_conSiguiente && (i == 0 || (i == 1 && !partes)))
                return std::nullopt;
            // Gaps next to the cut are dropped, so that no blank space is left at the foot of one
            // part or the head of the next.
            while (!cabeza.isEmpty() && cabeza.constLast()->esEspacio())
                cabeza.removeLast();
            while (!resto.isEmpty() && resto.constFirst()->esEspacio())
                resto.removeFirst();
            // A cut with an empty side would gain nothing; refusing it makes the caller move the
            // whole column.
            if (cabeza.isEmpty() || resto.isEmpty())
                return std::nullopt;
            // Once cut, the title already has part of its body beside it, so neither part is bound
            // by that rule again.
            return Partes{std::make_shared<Columna>(cabeza, m_separacion, false),
                          std::make_shared<Columna>(resto, m_separacion, false)};
        }
        return std::nullopt;
    }

private:
    QList<BloquePtr> m_bloques;
    double m_separacion;
    bool m_conSiguiente;
};

// Cells side by side. Measuring, painting and cutting all take their widths from `anchos()`, so
// they agree on where text wraps.
class Fila final : public Bloque {
public:
    Fila(QList<Hueco> huecos, double separacion, Qt::Alignment vertical, bool igualar)
        : m_huecos(std::move(huecos)), m_separacion(separacion), m_vertical(vertical), m_igualar(igualar)
    {
    }

    // Settles natural and fixed widths first and shares what is left by weight. For 420 pt with a
    // gap of 10, a fixed cell of 100 and weights 1 and 2: 420 - 20 - 100 = 300, so the weighted
    // cells get 100 and 200. If nothing is left they get 0.
    QList<double> anchos(double ancho) const
    {
        QList<double> anchos(m_huecos.size(), 0.0);
        double fijo = m_separacion * std::max<qsizetype>(0, m_huecos.size() - 1);
        double pesos = 0.0;
        for (qsizetype i = 0; i < m_huecos.size(); ++i) {
            const Hueco &h = m_huecos[i];
            if (h.natural)
                anchos[i] = std::min(h.bloque->anchoNatural(), ancho);
            else if (h.peso <= 0.0)
                anchos[i] = h.ancho;
            // Weights on natural cells are ignored here as in the sharing loop; counting them
            // would leave part of the width unused.
            pesos += h.natural ? 0.0 : std::max(h.peso, 0.0);
            fijo += anchos[i];
        }
        const double libre = std::max(0.0, ancho - fijo);
        for (qsizetype i = 0; i < m_huecos.size(); ++i)
            if (!m_huecos[i].natural && m_huecos[i].peso > 0.0)
                anchos[i] = libre * m_huecos[i].peso / pesos;
        return anchos;
    }

    double alto(double ancho) const override
    {
        const QList<double> a = anchos(ancho);
        double alto = 0.0;
        for (qsizetype i = 0; i < m_huecos.size(); ++i)
            alto = std::max(alto, m_huecos[i].bloque->alto(a[i]));
        return alto;
    }
    double anchoNatural() const override
    {
        double ancho = m_separacion * std::max<qsizetype>(0, m_huecos.size() - 1);
        // A weighted cell has no width of its own, so its content's natural width stands in for
        // it.
        for (const Hueco &h : m_huecos)
            ancho += h.natural || h.peso > 0.0 ? h.bloque->anchoNatural() : h.ancho;
        return ancho;
    }
    void pintar(QPainter &painter, const QRectF &rect) const override
    {
        const QList<double> a = anchos(rect.width());
        double x = rect.x();
        for (qsizetype i = 0; i < m_huecos.size(); ++i) {
            // With `m_igualar` a cell receives the full row height, so boxes side by side end
            // level and the vertical alignment has no effect.
            const double h = m_igualar ? rect.height() : m_huecos[i].bloque->alto(a[i]);
            double y = rect.y();
            if (m_vertical & Qt::AlignVCenter)
                y += (rect.height() - h) / 2;
            else if (m_vertical & Qt::AlignBottom)
                y += rect.height() - h;
            m_huecos[i].bloque->pintar(painter, QRectF(x, y, a[i], h));
            x += a[i] + m_separacion;
        }
    }
    // Cuts the cells in parallel. With 50 pt free, a cell of 30 stays whole in the head and one of
    // 90 is cut; if a cell that does not fit cannot be cut, the whole row refuses.
    std::optional<Partes> partir(double ancho, double disponible) const override
    {
        const QList<double> a = anchos(ancho);
        QList<Hueco> cabeza = m_huecos;
        QList<Hueco> resto = m_huecos;
        bool quedaAlgo = false;
        for (qsizetype i = 0; i < m_huecos.size(); ++i) {
            if (m_huecos[i].bloque->alto(a[i]) <= disponible + kHolgura) {
                resto[i].bloque = espacio(0.0);
                continue;
            }
            const auto partes = m_huecos[i].bloque->partir(a[i], disponible);
            if (!partes)
                return std::nullopt;
            cabeza[i].bloque = partes->cabeza;
            resto[i].bloque = partes->resto;
            quedaAlgo = true;
        }
        if (!quedaAlgo)
            return std::nullopt;
        // The widths were worked out for the whole row: keep them for both parts.
        for (qsizetype i = 0; i < m_huecos.size(); ++i) {
            // Working the widths out again could change a natural cell, whose content is now
            // different, and the line numbers of a cut paragraph are valid at the old width alone.
            cabeza[i] = Hueco{cabeza[i].bloque, a[i], 0.0, false};
            resto[i] = Hueco{resto[i].bloque, a[i], 0.0, false};
        }
        return Partes{std::make_shared<Fila>(cabeza, m_separacion, m_vertical, m_igualar),
                      std::make_shared<Fila>(resto, m_separacion, m_vertical, m_igualar)};
    }

private:
    QList<Hueco> m_huecos;
    double m_separacion;
    Qt::Alignment m_vertical;
    bool m_igualar;
};

// Padding and border around one block. Both are subtracted before asking the content and added
// back to its answers.
class Caja final : public Bloque {
public:
    Caja(BloquePtr contenido, const EstiloCaja &estilo) : m_contenido(std::move(contenido)), m_estilo(estilo) {}

    double alto(double ancho) const override { return m_contenido->alto(interior(ancho)) + vertical(); }
    double anchoNatural() const override { return m_contenido->anchoNatural() + horizontal(); }
    void pintar(QPainter &painter, const QRectF &rect) const override
    {
        dibujarMarco(painter, rect, m_estilo.radio, m_estilo.fondo, m_estilo.borde, m_estilo.grosor);
        const double g = m_estilo.grosor;
        const QRectF dentro(rect.x() + g + m_estilo.relleno.left(), rect.y() + g + m_estilo.relleno.top(),
                            interior(rect.width()), rect.height() - vertical());
        // The content gets its own height, not the box's, so in a box stretched by its row it
        // stays at the top.
        m_contenido->pintar(painter,
                            QRectF(dentro.topLeft(), QSizeF(dentro.width(), m_contenido->alto(dentro.width()))));
    }
    std::optional<Partes> partir(double ancho, double disponible) const override
    {
        // Both parts are complete boxes with their own padding and border, so the head gives up
        // that space first: with 10 pt of padding and a 1 pt border, 100 free leaves 78 for
        // content.
        const auto partes = m_contenido->partir(interior(ancho), disponible - vertical());
        if (!partes)
            return std::nullopt;
        return Partes{std::make_shared<Caja>(partes->cabeza, m_estilo),
                      std::make_shared<Caja>(partes->resto, m_estilo)};
    }

private:
    double horizontal() const { return m_estilo.relleno.left() + m_estilo.relleno.right() + 2 * m_estilo.grosor; }
    double vertical() const { return m_estilo.relleno.top() + m_estilo.relleno.bottom() + 2 * m_estilo.grosor; }
    // At least 1 pt, so that padding wider than the box does not pass a negative width down.
    double interior(double ancho) const { return std::max(1.0, ancho - horizontal()); }

    BloquePtr m_contenido;
    EstiloCaja m_estilo;
};

// Passes on measuring and painting but not `partir`, so the inherited refusal applies and
// pagination moves the block whole to the next page.
class Entero final : public Bloque {
public:
    explicit Entero(BloquePtr bloque) : m_bloque(std::move(bloque)) {}
    double alto(double ancho) const override { return m_bloque->alto(ancho); }
    double anchoNatural() const override { return m_bloque->anchoNatural(); }
    void pintar(QPainter &painter, const QRectF &rect) const override { m_bloque->pintar(painter, rect); }

private:
    BloquePtr m_bloque;
};

} // namespace

// By default a block cannot be cut. An empty result also covers the case where everything fits, so
// callers check the height first.
std::optional<Bloque::Partes> Bloque::partir(double, double) const
{
    return std::nullopt;
}

BloquePtr texto(const QString &texto, const Estilo &estilo)
{
    // Qualified because the parameter `texto` hides the function of the same name.
    return Carta::texto(QList<Tramo>{Tramo{texto, estilo, 0.0}});
}

BloquePtr texto(const QList<Tramo> &tramos)
{
    auto datos = std::make_shared<DatosTexto>();
    // An empty list becomes one empty run, since the paragraph reads its first run without
    // checking.
    datos->tramos = tramos.isEmpty() ? QList<Tramo>{Tramo{}} : tramos;
    // Every text of the page comes through here: what is stored is drawn without its controls.
    for (Tramo &tramo : datos->tramos) {
        // Cleaned inside the run before joining, so that the run's length matches its stretch of
        // the joined text.
        tramo.texto = TextoDocumento::limpio(tramo.texto);
        datos->texto += tramo.texto;
    }
    // A line break of the text is a line break of the paragraph.
    datos->texto.replace(u'\n', QChar::LineSeparator);
    return std::make_shared<Parrafo>(datos, 0, -1);
}

BloquePtr espacio(double alto)
{
    return std::make_shared<Espacio>(alto);
}

BloquePtr regla(double grosor, const QColor &color, double ancho, Qt::Alignment alineacion)
{
    return std::make_shared<Regla>(grosor, color, ancho, alineacion);
}

// Gives nothing for empty bytes, for a JPEG that `jpegCompleto` refuses and for data that does not
// decode; otherwise a picture of exactly the frame's size in pixels.
std::optional<QImage> fotoCubierta(const QByteArray &bytes, const QSizeF &marco)
{
    if (bytes.isEmpty())
        return std::nullopt;
    QByteArray datos = bytes; // shares the data; QBuffer wants a non-const array
    QBuffer buffer(&datos);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the photo, so one taken sideways comes out upright.
    reader.setAutoTransform(true);
    const QByteArray formato = reader.format();
    // A truncated JPEG can still decode into a picture with part of it blank, so the null check
    // after reading would not catch it.
    if ((formato == "jpeg" || formato == "jpg") && !ImagenFoto::jpegCompleto(bytes))
        return std::nullopt;
    const QSize objetivo = pixelesDe(marco);
    const QSize original = reader.size();
    // Decoding straight at the covering size spares decoding a full-size photo.
    if (original.isValid() && original.width() > objetivo.width() && original.height() > objetivo.height())
        reader.setScaledSize(original.scaled(objetivo, Qt::KeepAspectRatioByExpanding));
    const QImage imagen = reader.read();
    if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0)
        return std::nullopt;
    // The size used for decoding is the one before rotation, so a turned photo may come out too
    // large or too small for the frame; this step makes it fit exactly.
    return cubrir(imagen, objetivo);
}

BloquePtr imagen(const QImage &imagen, const QSizeF &tamano, const Marco &marco)
{
    return std::make_shared<Imagen>(imagen, tamano, marco);
}

BloquePtr columna(const QList<BloquePtr> &bloques, double separacion)
{
    return std::make_shared<Columna>(bloques, separacion, false);
}

// The title stays with the start of the body: a cut must fall inside the body, and when the body
// cannot be cut in the space left, both move together.
BloquePtr titulado(BloquePtr titulo, double separacion, BloquePtr cuerpo)
{
    return std::make_shared<Columna>(QList<BloquePtr>{std::move(titulo), std::move(cuerpo)}, separacion, true);
}

BloquePtr fila(const QList<Hueco> &huecos, double separacion, Qt::Alignment vertical, bool igualarAlto)
{
    return std::make_shared<Fila>(huecos, separacion, vertical, igualarAlto);
}

BloquePtr entero(BloquePtr bloque)
{
    return std::make_shared<Entero>(std::move(bloque));
}

BloquePtr caja(BloquePtr contenido, const EstiloCaja &estilo)
{
    return std::make_shared<Caja>(std::move(contenido), estilo);
}

DocumentoCarta::DocumentoCarta(const QMarginsF &margenes) : m_margenes(margenes)
{
}

// Null blocks are dropped because a null entry in `m_cuerpo` is the mark for a page break.
void DocumentoCarta::agregar(BloquePtr bloque)
{
    if (bloque)
        m_cuerpo.append(std::move(bloque));
}

// The break takes effect only if the current page has content, so two in a row, or one at the very
// start, leave no blank page.
void DocumentoCarta::saltoDePagina()
{
    m_cuerpo.append(nullptr);
}

// Places blocks from the top down. Each pass over a block places it, cuts it, drops it as a gap or
// opens a page, and the last page in the list is the one being filled.
QList<QList<DocumentoCarta::Colocado>> DocumentoCarta::paginar() const
{
    const double ancho = anchoContenido();
    const double arriba = m_margenes.top() + (m_encabezado ? m_encabezado->alto(ancho) : 0.0);
    // Every footer is as tall as the first one: they differ only in their numbers.
    const double abajo = kAlto - m_margenes.bottom() - (m_pie ? m_pie(1, 1)->alto(ancho) : 0.0);

    QList<QList<Colocado>> paginas(1);
    double y = arriba;
    auto nuevaPagina = [&] {
        paginas.append(QList<Colocado>());
        y = arriba;
    };
    for (const BloquePtr &entrada : m_cuerpo) {
        if (!entrada) {
            if (!paginas.constLast().isEmpty())
                nuevaPagina();
            continue;
        }
        BloquePtr bloque = entrada;
        while (bloque) {
            const bool vacia = paginas.constLast().isEmpty();
            // A gap separates blocks, so it is dropped at the top of a page.
            if (bloque->esEspacio() && vacia)
                break;
            const double alto = bloque->alto(ancho);
            if (y + alto <= abajo + kHolgura) {
                paginas.last().append(Colocado{bloque, QRectF(m_margenes.left(), y, ancho, alto)});
                y += alto;
                break;
            }
            // A gap that does not fit ends the page and is used up by it.
            if (bloque->esEspacio()) {
                nuevaPagina();
                break;
            }
            // The rest goes round the loop again and may be cut once more. With 50 pt free, a
            // paragraph of ten 12 pt lines leaves four here and takes six to the next page.
            if (const auto partes = bloque->partir(ancho, abajo - y)) {
                const double h = partes->cabeza->alto(ancho);
                paginas.last().append(Colocado{partes->cabeza, QRectF(m_margenes.left(), y, ancho, h)});
                nuevaPagina();
                bloque = partes->resto;
                continue;
            }
            // Tried again on an empty page. If it does not fit there either, `vacia` is true on
            // that pass and the block is placed as it is, which ends the loop.
            if (!vacia) {
                nuevaPagina();
                continue;
            }
            // Taller than a page and not cuttable: drawn from the top, cut off at the footer.
            paginas.last().append(Colocado{bloque, QRectF(m_margenes.left(), y, ancho, alto)});
            nuevaPagina();
            break;
        }
    }
    // Removes the blank page opened after a final break or an oversized block. One page remains
    // even with an empty body, so header and footer are still drawn.
    while (paginas.size() > 1 && paginas.constLast().isEmpty())
        paginas.removeLast();
    return paginas;
}

QByteArray DocumentoCarta::pdf(const QString &titulo) const
{
    // Pagination comes before any painting because the footer receives the total number of pages.
    const QList<QList<Colocado>> paginas = paginar();
    const double ancho = anchoContenido();
    const double arriba = m_margenes.top() + (m_encabezado ? m_encabezado->alto(ancho) : 0.0);
    // Must match the limits worked out in `paginar()`, since the stored rectangles were placed
    // between them.
    const double finCuerpo = kAlto - m_margenes.bottom() - (m_pie ? m_pie(1, 1)->alto(ancho) : 0.0);

    QByteArray bytes;
    QBuffer salida(&bytes);
    salida.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&salida);
        writer.setResolution(kResolucionEscritura);
        writer.setTitle(TextoDocumento::limpio(titulo, false));
        writer.setCreator(u"Ravelto"_s);
        if (!writer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(), QPageLayout::Point)))
            throw ErrorDocumento(u"No se pudo preparar la página del documento."_s);
        QPainter painter;
        if (!painter.begin(&writer))
            throw ErrorDocumento(u"No se pudo dibujar el documento."_s);
        painter.setRenderHint(QPainter::Antialiasing);
        const double escala = double(kResolucionEscritura) / kResolucion;
        const int total = int(paginas.size());
        for (int i = 0; i < total; ++i) {
            // The writer opens with its first page ready, so a new one is asked for from the
            // second on.
            if (i > 0 && !writer.newPage())
                throw ErrorDocumento(u"No se pudo dibujar el documento."_s);
            // The transform outlives a page change; without the reset the scale of 100 would
            // multiply to 10000 on the second page.
            painter.resetTransform();
            painter.scale(escala, escala);
            if (m_encabezado) {
                painter.save();
                m_encabezado->pintar(painter,
                                     QRectF(m_margenes.left(), m_margenes.top(), ancho, arriba - m_margenes.top()));
                painter.restore();
            }
            for (const Colocado &colocado : paginas[i]) {
                painter.save();
                // Only a block taller than the page is clipped, at the footer.
                if (colocado.rect.bottom() > finCuerpo + kHolgura)
                    painter.setClipRect(QRectF(0.0, arriba, kAncho, finCuerpo - arriba));
                colocado.bloque->pintar(painter, colocado.rect);
                painter.restore();
            }
            if (m_pie) {
                // Built again for its own page number but placed by the height of the first
                // footer. `m_pie` must therefore return a block, not null, and one of the same
                // height for any number.
                const BloquePtr pie = m_pie(i + 1, total);
                painter.save();
                pie->pintar(painter, QRectF(m_margenes.left(), finCuerpo, ancho, pie->alto(ancho)));
                painter.restore();
            }
        }
        // Ending the painter completes the file, so a failure here throws instead of returning
        // partial bytes.
        if (!painter.end())
            throw ErrorDocumento(u"No se pudo dibujar el documento."_s);
    }
    return bytes;
}

} // namespace Pdf::Carta
