/*
 * Measures and paints the rows, labels and boxes of an order's detail, and builds the icons, chips
 * and buttons that go with them. Each row has one layout routine that serves both to measure and
 * to paint, so the height promised to Qt's layouts is the height that gets drawn. Rows and labels
 * remember their heights by width and drop them when something that changes the measure does. The
 * factory functions hand the new widget to the given parent, which owns it, and icons come from
 * one pixmap cache shared by all callers, so the code belongs on the GUI thread.
 */
#include "orden_detalle_estilo.h"

#include "theme/app_theme.h"

#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Named, so the unity build keeps these apart from other files' helpers.
namespace FilaPartidaMedidas {

// In pixels. Text starts at 24 + 10 = 34 from the left edge; kBoton is the strip kept free at the
// right once a delete button is set, and also the least content height of a stacked row.
constexpr int kIcono = 24;
constexpr int kHueco = 10;
constexpr int kBoton = 40;

// Measuring and painting both take their fonts from these helpers. A font changed at only one of
// the two ends would make the text outgrow the box measured for it.
QFont fuenteDescripcion()
{
    return AppTheme::fuente(14, 700);
}
QFont fuenteChip()
{
    return AppTheme::fuente(11, 700);
}
QFont fuenteNota()
{
    QFont f = AppTheme::fuente(12, 400);
    f.setItalic(true);
    return f;
}
QFont fuenteImporte(bool enLinea)
{
    return AppTheme::fuente(enLinea ? 14 : 13, enLinea ? 800 : 700);
}

} // namespace FilaPartidaMedidas

namespace M = FilaPartidaMedidas;

FilaPartida::FilaPartida(const Contenido &contenido, QWidget *parent) : QWidget(parent), m_c(contenido)
{
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    // The texts are painted, not held in child labels, so this name is what a screen reader gets:
    // description and amount, without the chips or the note.
    setAccessibleName(m_c.descripcion + u" · "_s + m_c.importe);
}

// Needs a real button, since it is used at once. The reserved strip narrows the text, so heights
// remembered without it no longer hold and the layouts must ask again. resizeEvent() is what puts
// the button in its place.
void FilaPartida::setBoton(QToolButton *boton)
{
    m_boton = boton;
    boton->setParent(this);
    // 36 px inside the 40 px strip leaves 4 px between the text and the button.
    boton->setFixedSize(M::kBoton - 4, M::kBoton - 4);
    m_alturas.clear();
    updateGeometry();
}

// heightForWidth() calls this without a painter and paintEvent() with one. Every step that moves
// `y` or `x` must stay outside the `if (p)` blocks, or the row would be painted with a different
// height than the layout reserved.
int FilaPartida::colocar(int ancho, QPainter *p) const
{
    const int x0 = M::kIcono + M::kHueco;
    const int derecha = ancho - (m_boton ? M::kBoton : 0);
    // With a button and a width of 90, only 90 - 40 - 34 = 16 px would be left and words would
    // break letter by letter, so 60 is used. minimumSizeHint() asks for the width at which this
    // floor is just met: 34 + 60 + 40 = 134.
    const int util = qMax(60, derecha - x0);
    int y = 6;
    if (p) {
        p->drawPixmap(0, y, OrdenDetalleEstilo::pixmap(m_c.icono, M::kIcono, m_c.colorIcono));
    }
    // The amount is measured first and the description wraps in the rest. At width 320 with a
    // button, util is 280 - 34 = 246; an amount taking 70 leaves 246 - 70 - 10 = 166 for the
    // description.
    if (m_c.enLinea) {
        const QFontMetrics fmImporte(M::fuenteImporte(true));
        const int anchoImporte = fmImporte.horizontalAdvance(m_c.importe) + 4;
        const QFontMetrics fm(M::fuenteDescripcion());
        const QRect caja(x0, y, qMax(40, util - anchoImporte - M::kHueco), 10000);
        const QRect texto = fm.boundingRect(caja, Qt::TextWordWrap, m_c.descripcion);
        // The tallest piece sets the row, and both texts are centred in it. The icon alone gives 6
        // + 24 + 6 = 36, just the height of the delete button.
        const int alto = std::max({texto.height(), fmImporte.height(), M::kIcono});
        if (p) {
            p->setFont(M::fuenteDescripcion());
            p->setPen(AppTheme::textoPrincipal());
            p->drawText(QRect(x0, y, caja.width(), alto), Qt::TextWordWrap | Qt::AlignVCenter, m_c.descripcion);
            p->setFont(M::fuenteImporte(true));
            p->setPen(AppTheme::primario());
            p->drawText(QRect(derecha - anchoImporte, y, anchoImporte, alto), Qt::AlignRight | Qt::AlignVCenter,
                        m_c.importe);
        }
        return y + alto + 6;
    }
    const QFontMetrics fm(M::fuenteDescripcion());
    const QRect desc = fm.boundingRect(QRect(x0, y, util, 10000), Qt::TextWordWrap, m_c.descripcion);
    if (p) {
        p->setFont(M::fuenteDescripcion());
        p->setPen(AppTheme::textoPrincipal());
        p->drawText(QRect(x0, y, util, desc.height()), Qt::TextWordWrap, m_c.descripcion);
    }
    y += desc.height() + 3;
    if (!m_c.chips.isEmpty()) {
        const QFontMetrics fc(M::fuenteChip());
        const int altoChip = fc.height() + 4;
        int x = x0;
        for (const QString &chip : m_c.chips) {
            // A little slack: a glyph from a fallback font may draw wider than measured.
            const int natural = fc.horizontalAdvance(chip) + 20;
            // Of the 20 px added, 14 are the two 7 px paddings used when drawing and 6 are the
            // slack. A chip wider than the text area is cut to it and its text elided.
            const int w = qMin(natural, util);
            // The first chip of a row never wraps, or one as wide as the area would leave a blank
            // row above it. With util 200 and chips of 90, 80 and 60, the offsets are 0, 96 and
            // 182; 182 + 60 passes 200, so the third starts a new row.
            if (x > x0 && x + w > x0 + util) {
                x = x0;
                y += altoChip + 4;
            }
            if (p) {
                p->setPen(Qt::NoPen);
                p->setBrush(AppTheme::superficieSuave());
                p->drawRoundedRect(QRect(x, y, w, altoChip), 6, 6);
                p->setFont(M::fuenteChip());
                p->setPen(AppTheme::textoPrincipal());
                p->drawText(QRect(x + 7, y, w - 14, altoChip), Qt::AlignCenter,
                            natural > util ? fc.elidedText(chip, Qt::ElideRight, w - 14) : chip);
            }
            x += w + 6;
        }
        y += altoChip + 3;
    }
    if (!m_c.nota.isEmpty()) {
        const QFontMetrics fn(M::fuenteNota());
        const QRect nota = fn.boundingRect(QRect(x0, y, util, 10000), Qt::TextWordWrap, m_c.nota);
        if (p) {
            p->setFont(M::fuenteNota());
            p->setPen(AppTheme::textoSecundario());
            p->drawText(QRect(x0, y, util, nota.height()), Qt::TextWordWrap, m_c.nota);
        }
        y += nota.height() + 3;
    }
    const QFontMetrics fi(M::fuenteImporte(false));
    if (p) {
        p->setFont(M::fuenteImporte(false));
        p->setPen(AppTheme::primario());
        p->drawText(QRect(x0, y, util, fi.height()), Qt::AlignLeft | Qt::AlignVCenter, m_c.importe);
    }
    y += fi.height();
    // A short text still leaves room for the button, which sits at y = 4 and ends at 40; a stacked
    // row is therefore at least 46 high.
    return qMax(y, M::kBoton) + 6;
}

int FilaPartida::heightForWidth(int ancho) const
{
    // The contents are fixed at construction, so setBoton() is the only place that has to empty
    // this memory.
    const auto it = m_alturas.constFind(ancho);
    if (it != m_alturas.constEnd())
        return *it;
    const int alto = colocar(ancho, nullptr);
    m_alturas.insert(ancho, alto);
    return alto;
}

QSize FilaPartida::sizeHint() const
{
    // Before its first layout a widget has a small default width, and measuring there would wrap
    // the text into a needlessly tall hint.
    const int ancho = qMax(width(), 320);
    return {ancho, heightForWidth(ancho)};
}

QSize FilaPartida::minimumSizeHint() const
{
    // The height is taken at 240 and not at the minimum width beside it, where a long description
    // would demand a very tall row.
    return {M::kIcono + M::kHueco + 60 + (m_boton ? M::kBoton : 0), heightForWidth(240)};
}

void FilaPartida::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    colocar(width(), &p);
}

void FilaPartida::resizeEvent(QResizeEvent *)
{
    // A one-row item centres its button; a stacked one keeps it at the top, beside the
    // description.
    if (m_boton)
        m_boton->move(width() - m_boton->width(), m_c.enLinea ? qMax(0, (height() - m_boton->height()) / 2) : 4);
}

int EtiquetaMedida::heightForWidth(int ancho) const
{
    // Must run before the lookup, or a height that belongs to an earlier text could be returned.
    vigente();
    const auto it = m_alturas.constFind(ancho);
    if (it != m_alturas.constEnd())
        return *it;
    const int alto = QLabel::heightForWidth(ancho);
    m_alturas.insert(ancho, alto);
    return alto;
}

QSize EtiquetaMedida::sizeHint() const
{
    return sencilla() ? unaLinea() : QLabel::sizeHint();
}

QSize EtiquetaMedida::minimumSizeHint() const
{
    return sencilla() ? unaLinea() : QLabel::minimumSizeHint();
}

void EtiquetaMedida::changeEvent(QEvent *event)
{
    // A new font or style leaves the text the same, so vigente() would not notice it and the old
    // measures have to be dropped here.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        m_alturas.clear();
        m_linea = QSize();
    }
    QLabel::changeEvent(event);
}

// One unwrapped line of plain text, with no frame, margin or indent to add.
bool EtiquetaMedida::sencilla() const
{
    // QLabel's indent is -1 until one is set, so 0 or more counts as set. An empty text also goes
    // to QLabel, which may be showing a pixmap instead.
    if (wordWrap() || margin() || indent() >= 0 || frameWidth() || text().isEmpty() || textFormat() == Qt::RichText ||
        textFormat() == Qt::MarkdownText)
        return false;
    vigente();
    return m_plano;
}

QSize EtiquetaMedida::unaLinea() const
{
    // A default QSize is invalid and means "not measured yet". Margins are added to the text's own
    // box: a text of 80 x 17 with margins of 7 at the sides and 2 above and below gives 94 x 21.
    if (!m_linea.isValid()) {
        const QMargins m = contentsMargins();
        // QLabel's own measure: its width of 2000 and its flags, without the vertical centring
        // whose half pixels would round the height up.
        const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignBottom)) | Qt::TextExpandTabs;
        const QRect br = fontMetrics().boundingRect(0, 0, 2000 - m.left() - m.right(), 2000, flags, text());
        m_linea = QSize(br.width() + m.left() + m.right(), br.height() + m.top() + m.bottom());
    }
    // Outside the memory: a minimum size set later still counts.
    return m_linea.expandedTo(minimumSize());
}

// QLabel::setText() is not virtual and sends no change event, so a new text is found by comparing
// it with the one last measured. Each method that uses the remembered values has to pass through
// here first.
void EtiquetaMedida::vigente() const
{
    if (m_medido == text() && m_margenes == contentsMargins())
        return;
    m_medido = text();
    m_margenes = contentsMargins();
    m_plano = textFormat() == Qt::PlainText || !Qt::mightBeRichText(m_medido);
    m_alturas.clear();
    m_linea = QSize();
}

CajaPintada::CajaPintada(const QColor &fondo, const QColor &borde, int radio, qreal grosor, QWidget *parent)
    : QFrame(parent), m_fondo(fondo), m_borde(borde), m_radio(radio), m_grosor(grosor)
{
}

void CajaPintada::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool conBorde = m_borde.isValid() && m_borde != m_fondo && m_grosor > 0;
    if (m_soloArriba) {
        p.fillRect(rect(), m_fondo);
        if (conBorde)
            p.fillRect(QRectF(0, 0, width(), m_grosor), m_borde);
        return;
    }
    // A pen is centred on its path, so half of it would fall outside the widget and be clipped.
    // With a thickness of 1.5 in a box 300 wide, the path runs from 0.75 to 299.25 and the border
    // ends exactly at the edges.
    const qreal medio = conBorde ? m_grosor / 2 : 0;
    const QRectF r = QRectF(rect()).adjusted(medio, medio, -medio, -medio);
    p.setPen(conBorde ? QPen(m_borde, m_grosor) : QPen(Qt::NoPen));
    p.setBrush(m_fondo);
    if (m_radio > 0)
        p.drawRoundedRect(r, m_radio, m_radio);
    else
        p.drawRect(r);
}

namespace OrdenDetalleEstilo {

CajaPintada *caja(const QString &nombre, const QColor &fondo, const QColor &borde, QWidget *parent, int radio,
                  qreal grosor)
{
    auto *frame = new CajaPintada(fondo, borde, radio, grosor, parent);
    frame->setObjectName(nombre);
    return frame;
}

QPixmap pixmap(const QString &glifoONombre, int size, const QColor &color)
{
    static QHash<QString, QPixmap> cache;
    // The key carries the alpha too (HexArgb), so two colours that differ only in opacity get
    // separate pixmaps. Entries stay until the program ends, one for each combination used.
    const QString clave = glifoONombre + u'|' + QString::number(size) + u'|' + color.name(QColor::HexArgb);
    const auto it = cache.constFind(clave);
    if (it != cache.constEnd())
        return *it;
    const QPixmap dibujo = Iconos::pixmapPorNombre(glifoONombre, size, color);
    cache.insert(clave, dibujo);
    return dibujo;
}

QIcon icon(Icono icono, int size, const QColor &color)
{
    return QIcon(pixmap(Iconos::glifo(icono), size, color));
}

QLabel *etiquetaIcono(Icono icono, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(pixmap(Iconos::glifo(icono), size, color));
    label->setFixedSize(size, size);
    // The label shows only a pixmap; the property lets other code tell which icon it is.
    label->setProperty("icono", int(icono));
    return label;
}

// `columna` may be null; otherwise it receives the card's layout, which stays owned by the frame.
QFrame *tarjeta(const QString &nombre, QWidget *parent, QVBoxLayout **columna)
{
    QFrame *frame = caja(nombre, Qt::white, AppTheme::lineaFina(), parent, 14);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(8);
    if (columna)
        *columna = column;
    return frame;
}

static QLabel *etiqueta(const QString &t, double size, int weight, const QColor &color, QWidget *parent,
                        const QString &nombre, bool ajustar)
{
    auto *label = new EtiquetaMedida(t, parent);
    // Names and notes typed by people are shown literally, even with a "<" in them, and
    // EtiquetaMedida can skip its search for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::fuente(size, weight));
    label->setStyleSheet(u"color: %1; background: transparent; border: none;"_s.arg(color.name()));
    label->setWordWrap(ajustar);
    if (!nombre.isEmpty())
        label->setObjectName(nombre);
    return label;
}

QLabel *texto(const QString &t, double size, int weight, const QColor &color, QWidget *parent, const QString &nombre)
{
    return etiqueta(t, size, weight, color, parent, nombre, true);
}

QLabel *linea(const QString &t, double size, int weight, const QColor &color, QWidget *parent, const QString &nombre)
{
    return etiqueta(t, size, weight, color, parent, nombre, false);
}

QLabel *icono(const QString &nombre, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"icono_"_s + nombre);
    label->setPixmap(pixmap(nombre, size, color));
    label->setFixedSize(size, size);
    return label;
}

namespace {

// The padding is set as contents margins, so QLabel counts it in its size hint, and paintEvent()
// draws the text inside contentsRect(). Measure and drawing thus use the same 7 and 2 px.
class Chip : public QLabel {
public:
    Chip(const QString &t, const QColor &fondo, const QColor &tinta, QWidget *parent)
        : QLabel(t, parent), m_fondo(fondo), m_tinta(tinta)
    {
        setTextFormat(Qt::PlainText);
        setFont(AppTheme::fuente(11, 700));
        setContentsMargins(7, 2, 7, 2);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fondo);
        p.drawRoundedRect(rect(), 6, 6);
        p.setPen(m_tinta);
        p.setFont(font());
        p.drawText(contentsRect(), Qt::AlignCenter, text());
    }

private:
    QColor m_fondo;
    QColor m_tinta;
};

} // namespace

QLabel *chip(const QString &t, const QColor &fondo, const QColor &tinta, QWidget *parent, const QString &nombre)
{
    auto *label = new Chip(t, fondo, tinta, parent);
    label->setObjectName(nombre.isEmpty() ? u"chip"_s : nombre);
    return label;
}

QPushButton *botonTexto(Icono icono, const QString &t, const QString &nombre, const QColor &color, QWidget *parent)
{
    auto *b = new QPushButton(icon(icono, 18, color), t, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { background: transparent; color: %1; border: none; font-size: 13px; "
                     "font-weight: 700; padding: 4px 6px; min-height: 28px; }"
                     "QPushButton:hover { background: %2; border-radius: 8px; }"
                     "QPushButton:disabled { color: %3; }"_s.arg(color.name(), AppTheme::resaltado().name(),
                                                                 AppTheme::textoSugerencia().name()));
    return b;
}

QToolButton *botonIcono(Icono icono, const QString &tooltip, const QString &nombre, const QColor &color,
                        QWidget *parent, int size)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nombre);
    b->setToolTip(tooltip);
    b->setIcon(icon(icono, size, color));
    b->setIconSize(QSize(size, size));
    b->setCursor(Qt::PointingHandCursor);
    // The style's own flat button: a sheet per button costs a parse and a polish each.
    b->setAutoRaise(true);
    return b;
}

QPushButton *botonAccion(Icono icono, const QString &t, const QString &nombre, const QColor &color, bool contorno,
                         QWidget *parent)
{
    // Outlined is the colour on white, filled is white on the colour. The border takes the colour
    // in both, so the two kinds have the same size side by side.
    const QColor tinta = contorno ? color : QColor(Qt::white);
    auto *b = new QPushButton(icon(icono, 18, tinta), t, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QPushButton { background: %1; color: %2; border: 1.5px solid %3; border-radius: 12px; "
                     "min-height: 44px; min-width: 0px; padding: 0px 8px; font-size: 14px; font-weight: 800; }"
                     "QPushButton:hover { background: %4; }"
                     "QPushButton:disabled { background: %5; color: %6; border-color: %5; }"_s.arg(
                         contorno ? u"white"_s : color.name(), tinta.name(), color.name(),
                         contorno ? AppTheme::resaltado().name() : color.darker(110).name(),
                         AppTheme::superficieSuave().name(), AppTheme::textoSugerencia().name()));
    return b;
}

} // namespace OrdenDetalleEstilo
