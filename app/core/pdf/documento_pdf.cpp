/*
 * Draws one-page documents by recording now and painting later. A content method lays out its
 * material at the current height, stores a closure with fixed coordinates in `m_pinturas` and
 * moves `m_y` down; `pdf()` then knows the page height and replays the closures in order on a
 * QPdfWriter. Between `abrirCaja` and `cerrarCaja` the region is narrower, so the two must be
 * paired around the content they hold. Text is measured on a 72 dpi device, which makes one layout
 * unit one PDF point. The font, the measuring device and the line breaker are free functions that
 * need no Documento.
 */
#include "pdf/documento_pdf.h"

#include "pdf/codigo128.h"
#include "utils/app_paths.h"
#include "utils/texto_documento.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QMutex>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace Pdf {

namespace {

// Hinting is off so that glyph shapes and advances are not fitted to the coarse 72 dpi grid the
// text is measured on; the same layout is later painted a hundred times finer.
QFont fuente(const Estilo &estilo)
{
    QFont font(familiaSans());
    font.setPointSizeF(estilo.puntos);
    font.setBold(estilo.negrita);
    font.setItalic(estilo.cursiva);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Takes the widest line by its own text, not by the width it was given, so right-aligned or
// centred text measures the same as left-aligned. The lines must already be made; a layout without
// lines gives 0.
double anchoLayout(const QTextLayout &layout)
{
    double ancho = 0.0;
    for (int i = 0; i < layout.lineCount(); ++i)
        ancho = std::max(ancho, layout.lineAt(i).naturalTextWidth());
    return ancho;
}

// Qt 6.4's writer states the page in whole points (a 48 mm roll as 136 pt, not 136.06).
// Its box is written as "<int>.000000": the exact width takes the same number of bytes,
// so the file's offsets stay right and nothing drawn moves (x runs from the left edge).
QByteArray anchoExacto(QByteArray pdf, double ancho)
{
    const QByteArray prefijo = "/MediaBox [0 0 ";
    const qsizetype inicio = pdf.indexOf(prefijo);
    // The patch needs exactly one match: with none, or with a second one elsewhere in the bytes,
    // the file is returned as the writer left it.
    if (inicio < 0 || pdf.indexOf(prefijo, inicio + 1) >= 0)
        return pdf;
    const qsizetype numero = inicio + prefijo.size();
    const qsizetype fin = pdf.indexOf(' ', numero);
    if (fin < 0)
        return pdf;
    const QByteArray escrito = pdf.mid(numero, fin - numero);
    const QByteArray exacto = QByteArray::number(ancho, 'f', 6);
    // Same length or no change, since the PDF's cross-reference table holds byte offsets. For 48
    // mm, "136.000000" becomes "136.062992", ten bytes each; "100.000000" against "99.900000"
    // differs in length and stays.
    if (escrito.size() == exacto.size() && escrito.endsWith(".000000"))
        pdf.replace(numero, escrito.size(), exacto);
    return pdf;
}

} // namespace

// A one-pixel image that exists for its resolution: 72 / 0.0254 rounds to 2835 dots per metre,
// which Qt reads back as 72 dpi. It is built on the first call and shared from then on, so callers
// must not delete or alter it.
QPaintDevice *dispositivoMedida()
{
    static QImage imagen = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        i.setDotsPerMeterX(qRound(kResolucion / 0.0254));
        i.setDotsPerMeterY(qRound(kResolucion / 0.0254));
        return i;
    }();
    return &imagen;
}

void maquetarLineas(QTextLayout &layout, double ancho, Qt::Alignment alineacion)
{
    QTextOption opcion(alineacion & Qt::AlignHorizontal_Mask);
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    opcion.setUseDesignMetrics(true);
    layout.setTextOption(opcion);
    // Keeps the shaped glyphs after `endLayout()`, because the layout is drawn later and possibly
    // more than once.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0.0;
    for (QTextLine linea = layout.createLine(); linea.isValid(); linea = layout.createLine()) {
        // Padding wider than its region can leave a zero or negative width; with a floor of 1 pt
        // the text still breaks into lines.
        linea.setLineWidth(std::max(ancho, 1.0));
        linea.setPosition(QPointF(0.0, y));
        y += linea.height();
    }
    layout.endLayout();
}

// The mutex covers both the check and the loading, so two threads cannot register the files twice
// at once. Four files are loaded so that bold and italic come from real faces instead of being
// synthesised from the regular one.
QString familiaSans()
{
    static QMutex mutex;
    static QString familia;
    QMutexLocker lock(&mutex);
    if (!familia.isEmpty())
        return familia;
    const QString carpeta = AppPaths::assetsDir() + u"/fonts/"_s;
    QString encontrada;
    for (const QString &estilo : {u"Regular"_s, u"Bold"_s, u"Italic"_s, u"BoldItalic"_s}) {
        const int id = QFontDatabase::addApplicationFont(carpeta + u"LiberationSans-"_s + estilo + u".ttf"_s);
        const QStringList familias = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (familias.isEmpty())
            throw ErrorDocumento(u"No se encontró la tipografía de los documentos (Liberation Sans %1)."_s.arg(estilo));
        encontrada = familias.first();
    }
    // Stored only after the four styles have loaded. If one fails, the exception leaves `familia`
    // empty and the next call tries again.
    familia = encontrada;
    return familia;
}

// Replaces one UTF-16 unit by one, so the length is kept: "Nota #12" becomes "Nota__12", and a
// character outside the basic plane gives two underscores. `siVacio` is returned unfiltered, so it
// must already be a valid name.
QString nombreSeguro(const QString &texto, const QString &siVacio)
{
    QString nombre;
    nombre.reserve(texto.size());
    for (const QChar c : texto) {
        const bool valido = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                            c == u'_' || c == u'.' || c == u'-';
        nombre.append(valido ? c : u'_');
    }
    // Dots alone would name the folder or its parent.
    if (nombre.isEmpty() || nombre.count(u'.') == nombre.size())
        return siVacio;
    return nombre;
}

// `m_y` is measured from the page's top edge and therefore starts at the top margin, which makes
// it part of `alturaContenido()`. The bottom margin is added in `pdf()`.
Documento::Documento(double anchoPagina, const QMarginsF &margenes) : m_anchoPagina(anchoPagina), m_margenes(margenes)
{
    m_region.x = margenes.left();
    m_region.ancho = anchoPagina - margenes.left() - margenes.right();
    m_y = margenes.top();
}

Documento::~Documento() = default;

// The layout is shared because the closures that draw it are held in copyable std::function
// objects and must keep it alive until `pdf()` runs.
std::shared_ptr<QTextLayout> Documento::maquetar(const QString &texto, const Estilo &estilo, double ancho) const
{
    // Every text of the page is laid out here: what is stored is drawn without its controls.
    auto layout = std::make_shared<QTextLayout>(TextoDocumento::limpio(texto), fuente(estilo), dispositivoMedida());
    maquetarLineas(*layout, ancho, estilo.alineacion);
    return layout;
}

void Documento::espacio(double puntos)
{
    m_y += puntos;
}

// The indent moves the left edge and is taken off the width, so the right edge stays where it was.
void Documento::texto(const QString &texto, const Estilo &estilo, double sangria)
{
    const double x = m_region.x + sangria;
    const auto layout = maquetar(texto, estilo, m_region.ancho - sangria);
    // Copied because the closure runs long after `m_y` has moved on.
    const double y = m_y;
    const QColor color = estilo.color;
    m_pinturas.append([layout, x, y, color](QPainter &p) {
        p.setPen(color);
        layout->draw(&p, QPointF(x, y));
    });
    m_y += layout->boundingRect().height();
}

// A weight below 1 counts as 1 both in the sum and in the share, so the columns fill the width
// exactly: weights 2, 1 and 1 over 120 pt give 60, 30 and 30. The row is as tall as its tallest
// cell. An empty list divides nothing and takes no height.
void Documento::fila(const QList<Celda> &celdas)
{
    int pesos = 0;
    for (const Celda &celda : celdas)
        pesos += std::max(celda.peso, 1);
    double x = m_region.x;
    double alto = 0.0;
    for (const Celda &celda : celdas) {
        const double ancho = m_region.ancho * std::max(celda.peso, 1) / pesos;
        const auto layout = maquetar(celda.texto, celda.estilo, ancho);
        const double y = m_y;
        const QColor color = celda.estilo.color;
        m_pinturas.append([layout, x, y, color](QPainter &p) {
            p.setPen(color);
            layout->draw(&p, QPointF(x, y));
        });
        alto = std::max(alto, layout->boundingRect().height());
        x += ancho;
    }
    m_y += alto;
}

// Measures both texts at full width, chooses between one line and two, then lays them out again at
// their final widths. The alignments of the two styles are overridden.
void Documento::filaExtremos(const QString &etiqueta, const Estilo &estiloEtiqueta, const QString &valor,
                             const Estilo &estiloValor)
{
    constexpr double kSeparacion = 4.0;
    Estilo derecha = estiloValor;
    derecha.alineacion = Qt::AlignRight;
    Estilo izquierda = estiloEtiqueta;
    izquierda.alineacion = Qt::AlignLeft;
    // The extra 0.5 pt keeps rounding from wrapping the value when it is laid out again at its own
    // measured width.
    const double anchoValor = std::min(anchoLayout(*maquetar(valor, derecha, m_region.ancho)) + 0.5, m_region.ancho);
    // Over 120 pt, a value of 40 and a label of 70 need 70 + 4 + 40 = 114 and share the line; a
    // label of 80 needs 124 and goes above the value.
    const double anchoEtiqueta = anchoLayout(*maquetar(etiqueta, izquierda, m_region.ancho));
    // Too wide for one line ("TOTAL A PAGAR:" and a large total on a 48 mm roll): the label
    // whole on its line and the value under it at the right, rather than a broken label.
    if (anchoEtiqueta + kSeparacion + anchoValor > m_region.ancho) {
        texto(etiqueta, izquierda);
        texto(valor, derecha);
        return;
    }
    const auto layoutValor = maquetar(valor, derecha, anchoValor);
    const auto layoutEtiqueta = maquetar(etiqueta, izquierda, m_region.ancho - anchoValor - kSeparacion);

    const double altoEtiqueta = layoutEtiqueta->boundingRect().height();
    const double altoValor = layoutValor->boundingRect().height();
    const double alto = std::max(altoEtiqueta, altoValor);
    const double y = m_y;
    const double xEtiqueta = m_region.x;
    const double xValor = m_region.x + m_region.ancho - anchoValor;
    const QColor colorEtiqueta = estiloEtiqueta.color;
    const QColor colorValor = estiloValor.color;
    m_pinturas.append([=](QPainter &p) {
        p.setPen(colorEtiqueta);
        layoutEtiqueta->draw(&p, QPointF(xEtiqueta, y + (alto - altoEtiqueta) / 2));
        p.setPen(colorValor);
        layoutValor->draw(&p, QPointF(xValor, y + (alto - altoValor) / 2));
    });
    m_y += alto;
}

void Documento::rectangulo(const QRectF &rect, const QColor &color)
{
    m_pinturas.append([rect, color](QPainter &p) { p.fillRect(rect, color); });
}

void Documento::reglaPunteada(double antes, double despues)
{
    espacio(antes);
    reglaPunteada();
    espacio(despues);
}

void Documento::reglaDiscontinua(double antes, double despues)
{
    espacio(antes);
    reglaDiscontinua();
    espacio(despues);
}

// Spreads the dots so that the last one ends on the right edge: 100 pt gives 33 dots and a step of
// 99 / 32, which puts the last at 99. Below 3 pt nothing is drawn and no height is taken.
void Documento::reglaPunteada()
{
    constexpr double kDiametro = 1.0;
    const int puntosRegla = int(std::floor(m_region.ancho / 3.0));
    if (puntosRegla <= 0)
        return;
    // A single dot has no gaps to share out, so the step is 0 instead of a division by zero.
    const double paso = puntosRegla > 1 ? (m_region.ancho - kDiametro) / (puntosRegla - 1) : 0.0;
    const double x0 = m_region.x;
    const double y = m_y;
    m_pinturas.append([=](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x61, 0x61, 0x61));
        for (int i = 0; i < puntosRegla; ++i)
            p.drawEllipse(QRectF(x0 + i * paso, y, kDiametro, kDiametro));
    });
    m_y += kDiametro;
}

void Documento::reglaDiscontinua()
{
    constexpr double kLargo = 3.0;
    constexpr double kGrosor = 1.0;
    const int guiones = int(std::floor(m_region.ancho / 5.0));
    if (guiones <= 0)
        return;
    // For 100 pt, 20 dashes step by 97 / 19, so the last starts at 97 and ends at 100.
    const double paso = guiones > 1 ? (m_region.ancho - kLargo) / (guiones - 1) : 0.0;
    const double x0 = m_region.x;
    const double y = m_y;
    m_pinturas.append([=](QPainter &p) {
        for (int i = 0; i < guiones; ++i)
            p.fillRect(QRectF(x0 + i * paso, y, kLargo, kGrosor), Qt::black);
    });
    m_y += kGrosor;
}

void Documento::linea(double ancho, double grosor)
{
    ancho = std::min(ancho, m_region.ancho);
    rectangulo(QRectF(m_region.x + (m_region.ancho - ancho) / 2, m_y, ancho, grosor), Qt::black);
    m_y += grosor;
}

// The box's full height is used up even when the picture is shorter, while a null picture takes
// none. A 400 × 200 picture in a 100 × 60 box scales by min(0.25, 0.3) to 100 × 50, with 5 pt free
// above and below. Smaller pictures are enlarged to fit.
void Documento::imagen(const QImage &imagen, double anchoCaja, double altoCaja)
{
    if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0)
        return;
    const double escala = std::min(anchoCaja / imagen.width(), altoCaja / imagen.height());
    const QSizeF tamano(imagen.width() * escala, imagen.height() * escala);
    // A photo-sized logo would make every ticket heavy and slow: keep about 300 dpi.
    const QSize maximo(int(std::ceil(anchoCaja * 300 / 72)), int(std::ceil(altoCaja * 300 / 72)));
    const QImage guardada = imagen.width() > maximo.width() || imagen.height() > maximo.height()
                                ? imagen.scaled(maximo, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : imagen;
    const QRectF destino(m_region.x + (m_region.ancho - tamano.width()) / 2, m_y + (altoCaja - tamano.height()) / 2,
                         tamano.width(), tamano.height());
    m_pinturas.append([guardada, destino](QPainter &p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, guardada);
    });
    m_y += altoCaja;
}

// Scales the symbol's own units to the requested size, independently across and down. Encoding
// comes first, so if it throws, neither the height nor the recorded drawing has changed.
void Documento::codigo128(const QString &texto, double ancho, double alto)
{
    const Codigo128::Simbolo simbolo = Codigo128::codificar(texto);
    ancho = std::min(ancho, m_region.ancho);
    const double escalaX = ancho / simbolo.ancho;
    const double escalaY = alto / simbolo.alto;
    const double x0 = m_region.x + (m_region.ancho - ancho) / 2;
    const double y0 = m_y;
    QList<QRectF> barras;
    barras.reserve(simbolo.barras.size());
    for (const QRectF &barra : simbolo.barras)
        barras.append(QRectF(x0 + barra.x() * escalaX, y0 + barra.y() * escalaY, barra.width() * escalaX,
                             barra.height() * escalaY));
    m_pinturas.append([barras](QPainter &p) {
        for (const QRectF &barra : barras)
            p.fillRect(barra, Qt::black);
    });
    m_y += alto;
}

void Documento::cajaTexto(const QString &texto, const Estilo &estilo, const QMarginsF &relleno, double borde)
{
    const double interior = m_region.ancho - relleno.left() - relleno.right() - 2 * borde;
    // First pass at the widest the box allows, to learn the text's width; the second lays it out
    // at that width so that alignment works inside the shrunken box.
    const auto medida = maquetar(texto, estilo, interior);
    const double anchoTexto = std::min(anchoLayout(*medida) + 0.5, interior);
    const auto layout = maquetar(texto, estilo, anchoTexto);
    const double anchoCaja = anchoTexto + relleno.left() + relleno.right() + 2 * borde;
    const double altoCaja = layout->boundingRect().height() + relleno.top() + relleno.bottom() + 2 * borde;
    const QRectF caja(m_region.x + (m_region.ancho - anchoCaja) / 2, m_y, anchoCaja, altoCaja);
    const QPointF origen(caja.x() + borde + relleno.left(), caja.y() + borde + relleno.top());
    const QColor color = estilo.color;
    m_pinturas.append([=](QPainter &p) {
        p.setPen(QPen(Qt::black, borde));
        p.setBrush(Qt::NoBrush);
        // The pen is centred on its path, so the path is drawn half a border inwards: a 50 pt box
        // with a 1 pt border is stroked along 49 pt and stays inside its measured size.
        p.drawRect(caja.adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2));
        p.setPen(color);
        layout->draw(&p, origen);
    });
    m_y += altoCaja;
}

void Documento::abrirCaja(double relleno, double borde)
{
    abrirCaja(QMarginsF(relleno, relleno, relleno, relleno), borde);
}

void Documento::abrirCaja(const QMarginsF &relleno, double borde, const QColor &fondo)
{
    // Saves what `cerrarCaja` needs to undo the narrowing, plus the current number of recorded
    // drawings, which marks where the fill must go.
    m_cajas.append(CajaAbierta{m_region, m_y, relleno, borde, fondo, m_pinturas.size()});
    m_region.x += borde + relleno.left();
    m_region.ancho -= 2 * borde + relleno.left() + relleno.right();
    m_y += borde + relleno.top();
}

// Boxes close in reverse order of opening, and a call with none open does nothing. Fill and border
// are recorded here, since the height is unknown until now; a box left open gets neither.
void Documento::cerrarCaja()
{
    if (m_cajas.isEmpty())
        return;
    const CajaAbierta caja = m_cajas.takeLast();
    m_y += caja.relleno.bottom() + caja.borde;
    m_region = caja.exterior;
    const double borde = caja.borde;
    const QRectF rect(m_region.x, caja.yInicio, m_region.ancho, m_y - caja.yInicio);
    // Inserted before the content because drawings replay in order. Nested boxes opened at the
    // same index still work: the inner fill goes in first, then the outer one pushes it up and
    // lies beneath.
    if (caja.fondo.alpha() > 0)
        m_pinturas.insert(caja.primeraPintura, [rect, fondo = caja.fondo](QPainter &p) { p.fillRect(rect, fondo); });
    if (borde <= 0)
        return;
    m_pinturas.append([rect, borde](QPainter &p) {
        p.setPen(QPen(Qt::black, borde));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect.adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2));
    });
}

QByteArray Documento::pdf(const QString &titulo) const
{
    QByteArray bytes;
    QBuffer salida(&bytes);
    salida.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter and then the writer before `bytes` is read, so the
        // file is complete by then.
        QPdfWriter writer(&salida);
        writer.setResolution(kResolucionEscritura);
        writer.setTitle(TextoDocumento::limpio(titulo, false));
        writer.setCreator(u"Ravelto"_s);
        // Whole points: the writer keeps no fraction of the height (the bottom margin takes it).
        const double alto = std::ceil(m_y + m_margenes.bottom());
        // In mm and ExactMatch: a size in points is kept in whole points, and without
        // ExactMatch Qt snaps it to a known paper.
        const QPageSize tamano(QSizeF(m_anchoPagina / kPuntosPorMm, alto / kPuntosPorMm), QPageSize::Millimeter, titulo,
                               QPageSize::ExactMatch);
        if (!writer.setPageLayout(QPageLayout(tamano, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point)))
            throw ErrorDocumento(u"No se pudo preparar la página del documento."_s);
        QPainter painter;
        if (!painter.begin(&writer))
            throw ErrorDocumento(u"No se pudo dibujar el documento."_s);
        painter.setRenderHint(QPainter::Antialiasing);
        // The stored coordinates and layouts are in points at 72 per inch; 7200 / 72 = 100 brings
        // both to the writer's units.
        painter.scale(double(kResolucionEscritura) / kResolucion, double(kResolucionEscritura) / kResolucion);
        for (const Pintura &pintura : m_pinturas) {
            // Pens, brushes and render hints set by one closure must not reach the next.
            painter.save();
            pintura(painter);
            painter.restore();
        }
        if (!painter.end())
            throw ErrorDocumento(u"No se pudo dibujar el documento."_s);
    }
    return anchoExacto(bytes, m_anchoPagina);
}

} // namespace Pdf
