/*
 * Turns inventory movements into painted cards for a list view. tarjetaMovimiento() makes the
 * display texts of one movement, the model keeps the pages read so far, and the delegate paints
 * them. The delegate does not go through data(): it takes the row number of the index and reads
 * the movement straight from the model's list, so both must belong to the same view. sizeHint()
 * and paint() work out the height separately and have to agree on it, above all on the extra line
 * of a card with a reference.
 */
#include "features/inventario/presentation/inventario_historial_tarjeta.h"

#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/widgets/iconos.h"
#include "features/inventario/services/catalogo_inventario.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;
using HistorialInventario::Clase;

namespace {
// Sum of the vertical steps in paint(): 40 to the detail line, 20 for it, 6 + 6 around the rule,
// 18 for the foot and 14 of margin make 104. A change to one of those steps has to change this
// too.
constexpr int kAltoBase = 104;
constexpr int kAltoReferencia = 20;
const QColor kTarjetaVerde(0x16, 0xA3, 0x4A);
const QColor kTarjetaRojo(0xDC, 0x26, 0x26);
} // namespace

TarjetaMovimiento tarjetaMovimiento(const HistorialInventario::Movimiento &m)
{
    TarjetaMovimiento t;
    t.clase = HistorialInventario::clase(m);
    t.titulo = m.descripcion.isEmpty() && !m.tieneDescripcion ? u"Producto"_s : m.descripcion;
    if (t.titulo.isEmpty())
        t.titulo = u"Producto"_s;
    // Only a rise gets a plus sign here; zero and falls show what cantidad() returns.
    t.cifra = (m.diferencia > 0 ? u"+"_s : QString()) + ReglasStock::cantidad(m.diferencia);
    // Zero counts as green, so an adjustment that changed nothing is not shown as a loss.
    t.cifraVerde = m.diferencia >= 0;
    t.detalle = HistorialInventario::etiqueta(t.clase) + u" • SKU: "_s + (m.clave.isEmpty() ? u"N/A"_s : m.clave)
                + u" • "_s + (m.motivo.isEmpty() ? u"Ajuste"_s : m.motivo);
    if (!m.folio.isEmpty())
        t.referencia = u"Ref: "_s + m.folio;
    t.stock = u"Stock: "_s + ReglasStock::cantidad(m.anterior) + u" → "_s + ReglasStock::cantidad(m.nueva);
    const QString fecha = FormatoMx::fechaHoraDeIso(m.fecha);
    t.fecha = fecha.isEmpty() ? m.fecha : fecha;
    return t;
}

int HistorialModelo::rowCount(const QModelIndex &parent) const
{
    // A flat list: Qt asks for the children of a row too, and the answer must be zero.
    return parent.isValid() ? 0 : int(m_filas.size());
}

QVariant HistorialModelo::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The title alone serves screen readers and plain text lookups; the painted card comes from
    // the delegate.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return tarjetaMovimiento(m_filas.at(index.row())).titulo;
    return {};
}

bool HistorialModelo::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_hayMas;
}

void HistorialModelo::fetchMore(const QModelIndex &parent)
{
    // The view calls this when canFetchMore() is true. Nothing is returned: new rows enter by
    // anexar(), and without a function in pedirMas the call does nothing.
    if (!parent.isValid() && m_hayMas && pedirMas)
        pedirMas();
}

void HistorialModelo::poner(const QList<HistorialInventario::Movimiento> &filas, bool hayMas)
{
    // A reset makes the views drop their selection and indexes, as befits a new list. Rows and
    // flag change inside it, so a view that reacts to its end sees both already new.
    beginResetModel();
    m_filas = filas;
    m_hayMas = hayMas;
    endResetModel();
}

void HistorialModelo::anexar(const QList<HistorialInventario::Movimiento> &filas, bool hayMas)
{
    // Set before the early return: an empty last page must still clear the flag, or the view would
    // go on asking for more.
    m_hayMas = hayMas;
    if (filas.isEmpty())
        return;
    // Qt wants the first and last new row, both included: 50 rows plus 20 give 50 to 69. An empty
    // page would put the last before the first, hence the return above.
    beginInsertRows({}, int(m_filas.size()), int(m_filas.size() + filas.size() - 1));
    m_filas << filas;
    endInsertRows();
}

// Holds the model by reference, so the model must outlive the delegate. The icons are rendered
// here because paint() runs for each visible card at each repaint.
HistorialDelegado::HistorialDelegado(const HistorialModelo &modelo, QObject *parent)
    : QStyledItemDelegate(parent), m_modelo(modelo)
{
    // A kind left out of this table would get a null pixmap in paint(), and its tile would stay
    // empty.
    m_iconos.insert(int(Clase::Devolucion), Iconos::pixmap(Icono::Devolver, 22, color(Clase::Devolucion)));
    m_iconos.insert(int(Clase::Cancelacion), Iconos::pixmap(Icono::Cancelar, 22, color(Clase::Cancelacion)));
    m_iconos.insert(int(Clase::Entrada), Iconos::pixmapPorNombre(u"add_box"_s, 22, color(Clase::Entrada)));
    m_iconos.insert(int(Clase::Salida), Iconos::pixmap(Icono::Carrito, 22, color(Clase::Salida)));
}

QColor HistorialDelegado::color(Clase clase)
{
    switch (clase) {
    case Clase::Devolucion:
        return QColor(0x25, 0x63, 0xEB);
    case Clase::Cancelacion:
        return QColor(0x7C, 0x3A, 0xED);
    case Clase::Entrada:
        return kTarjetaVerde;
    // Leaves the switch for the red below, which also answers for a value outside the enumeration.
    case Clase::Salida:
        break;
    }
    return kTarjetaRojo;
}

QSize HistorialDelegado::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const bool ref = index.row() < m_modelo.filas().size() && !m_modelo.filas().at(index.row()).folio.isEmpty();
    // The height is 104 + 10 = 114, or 134 with a reference. The width is only a token, as paint()
    // takes its own from the list.
    return {1, kAltoBase + (ref ? kAltoReferencia : 0) + kSeparacion};
}

void HistorialDelegado::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.row() >= m_modelo.filas().size())
        return;
    const TarjetaMovimiento t = tarjetaMovimiento(m_modelo.filas().at(index.row()));
    const int anchoLista = option.widget ? option.widget->width() : option.rect.width();
    // A list 1000 wide gives min(720, 1000) - 32 = 688, centred from 156; one of 400 gives 368,
    // from 16.
    const int ancho = qMin(kAnchoMaximo, anchoLista) - 32;
    // The last kSeparacion pixels of the row stay unpainted and make the gap between cards.
    const QRect tarjeta((anchoLista - ancho) / 2, option.rect.top(), ancho, option.rect.height() - kSeparacion);
    const QColor acento = color(t.clase);
    // The view shares this painter among its rows, so pen, brush, font and hints must be put back
    // at the end.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(AppTheme::lineaFina(), 1));
    p->setBrush(AppTheme::superficie());
    // Half a pixel inwards centres the 1 px pen on whole pixels; on the edge itself antialiasing
    // would blur it over two.
    p->drawRoundedRect(QRectF(tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    const QRect baldosa(tarjeta.left() + 14, tarjeta.top() + 14, 40, 40);
    QColor tinte = acento;
    tinte.setAlphaF(0.12);
    p->setPen(Qt::NoPen);
    p->setBrush(tinte);
    p->drawRoundedRect(baldosa, 10, 10);
    // The 22 px icon is centred in the 40 px tile: 9 + 22 + 9.
    p->drawPixmap(baldosa.left() + 9, baldosa.top() + 9, m_iconos.value(int(t.clase)));

    // The badge of the difference at the right of the first line.
    const QFont fuenteCifra = AppTheme::fuente(13, 800);
    const QFontMetrics fmCifra(fuenteCifra);
    // The badge grows with its text, with 10 px of padding at each side.
    const int anchoCifra = fmCifra.horizontalAdvance(t.cifra) + 20;
    const QColor colorCifra = t.cifraVerde ? kTarjetaVerde : kTarjetaRojo;
    const QRect badge(tarjeta.right() - 14 - anchoCifra, tarjeta.top() + 14, anchoCifra, 24);
    QColor fondoCifra = colorCifra;
    fondoCifra.setAlphaF(0.12);
    p->setBrush(fondoCifra);
    p->drawRoundedRect(badge, 12, 12);
    p->setFont(fuenteCifra);
    p->setPen(colorCifra);
    p->drawText(badge, Qt::AlignCenter, t.cifra);

    // right() is the last pixel inside the rectangle, so one more is added before the gap of 12;
    // the texts start 66 px from the card's left.
    const int x = baldosa.right() + 1 + 12;
    const int anchoTexto = qMax(40, tarjeta.right() - 14 - x);
    const QFont fuenteTitulo = AppTheme::fuente(15, 700);
    const QFontMetrics fmTitulo(fuenteTitulo);
    p->setFont(fuenteTitulo);
    p->setPen(AppTheme::textoPrincipal());
    // The title stops 10 px before the badge and is cut with dots; the minimum keeps the width
    // positive in a very narrow list.
    const int anchoTitulo = qMax(20, badge.left() - 10 - x);
    p->drawText(QRect(x, tarjeta.top() + 14, anchoTitulo, 24), Qt::AlignLeft | Qt::AlignVCenter,
                fmTitulo.elidedText(t.titulo, Qt::ElideRight, anchoTitulo));
    int y = tarjeta.top() + 40;
    const QFont fuenteDetalle = AppTheme::fuente(12, 500);
    const QFontMetrics fmDetalle(fuenteDetalle);
    p->setFont(fuenteDetalle);
    p->setPen(AppTheme::textoSecundario());
    p->drawText(QRect(x, y, anchoTexto, 18), Qt::AlignLeft | Qt::AlignVCenter,
                fmDetalle.elidedText(t.detalle, Qt::ElideRight, anchoTexto));
    y += 20;
    if (!t.referencia.isEmpty()) {
        p->setPen(AppTheme::textoPrincipal());
        p->drawText(QRect(x, y, anchoTexto, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    fmDetalle.elidedText(t.referencia, Qt::ElideRight, anchoTexto));
        // The same step that sizeHint() adds for the reference, so the foot keeps its margin.
        y += kAltoReferencia;
    }
    y += 6;
    p->setPen(QPen(AppTheme::lineaFina(), 1));
    p->drawLine(x, y, tarjeta.right() - 14, y);
    y += 6;
    const QFont fuentePie = AppTheme::fuente(12, 700);
    const QFontMetrics fmPie(fuentePie);
    p->setFont(fuentePie);
    p->setPen(AppTheme::textoPrincipal());
    // The date is measured first and drawn whole; the stock text gets what is left, less a gap of
    // 10, and is the one to be shortened.
    const int anchoFecha = fmPie.horizontalAdvance(t.fecha);
    p->drawText(QRect(x, y, qMax(20, anchoTexto - anchoFecha - 10), 18), Qt::AlignLeft | Qt::AlignVCenter,
                fmPie.elidedText(t.stock, Qt::ElideRight, qMax(20, anchoTexto - anchoFecha - 10)));
    p->setPen(AppTheme::textoSecundario());
    p->drawText(QRect(x, y, anchoTexto, 18), Qt::AlignRight | Qt::AlignVCenter, t.fecha);
    p->restore();
}
