/*
 * Feeds and paints the rows of the valuation. A row number is looked up in the vista vector, which
 * gives the index of a product in ValuacionInventario. The model hands rows out in parts of kParte
 * as the view asks for more, and refrescar() must be called after vista changes. Both delegates
 * take the product straight from the valuation and use the model for the row count; table cells
 * get their text, colour, font and alignment from the same celda functions that data() uses, so
 * the two agree.
 */
#include "features/inventario/presentation/valuacion_inventario_vista.h"

#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "features/inventario/services/valuacion_inventario.h"

#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {
const QColor kVistaRojo(0xDC, 0x26, 0x26);
const QColor kVistaAmbar(0xD9, 0x77, 0x06);
const QColor kVistaVerde(0x16, 0xA3, 0x4A);

// The position in this list is the column number that celdaTexto(), celdaColor(), celdaFuente(),
// celdaAlineacion() and headerData() test for. Moving or inserting a column means changing those
// numbers too.
const QStringList kColumnas{u"Clave"_s,       u"Descripción / Refacción"_s, u"Categoría"_s,   u"Ubicación"_s,
                            u"Stock"_s,       u"Costo Unit."_s,             u"Inversión Costo"_s, u"Precio Venta"_s,
                            u"Valor Venta"_s, u"Utilidad Est."_s,           u"Margen %"_s};

// The flag decides, not the text: a value that is present but empty shows as blank, and the
// substitute appears just when the value is absent.
QString vistaTexto(bool hay, const QString &valor, const QString &porOmision)
{
    return hay ? valor : porOmision;
}

QString vistaMargen(double margen)
{
    return QString::number(margen, 'f', 1) + u"%"_s;
}
} // namespace

ValuacionModelo::ValuacionModelo(const ValuacionInventario &valuacion, const std::vector<int> &vista, QObject *parent)
    : QAbstractTableModel(parent), m_valuacion(valuacion), m_vista(vista)
{
}

// Counts the rows handed out so far, not all of vista. The minimum covers the moment when vista
// has shrunk and refrescar() has not run yet: with 200 handed out and 50 left, it answers 50.
int ValuacionModelo::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMin(m_entregadas, int(m_vista.size()));
}

bool ValuacionModelo::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_entregadas < int(m_vista.size());
}

void ValuacionModelo::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    // beginInsertRows() wants the last row inclusive, hence the minus one. With 5 rows handed out,
    // 8 in all and parts of at least 3, hasta is 8 and rows 5 to 7 are announced. The check above
    // rules out an empty range.
    const int hasta = qMin(int(m_vista.size()), m_entregadas + kParte);
    beginInsertRows({}, m_entregadas, hasta - 1);
    m_entregadas = hasta;
    endInsertRows();
}

int ValuacionModelo::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(kColumnas.size());
}

QVariant ValuacionModelo::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnas.size())
        return {};
    if (role == Qt::DisplayRole)
        return kColumnas.at(section);
    // Numbers start at column 4 and go to the right. celdaAlineacion() has the same limit, and the
    // two must change together or headers and cells would no longer line up.
    if (role == Qt::TextAlignmentRole)
        return int((section >= 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

namespace {
QString celdaTexto(const ProductoValuado &p, int c)
{
    switch (c) {
    case 0:
        return vistaTexto(p.hayClave, p.clave, u"-"_s);
    case 1:
        // One line: a stored line break shows as a blank.
        return vistaTexto(p.hayDescripcion, p.descripcion, u"-"_s).simplified();
    case 2:
        return vistaTexto(p.hayCategoria, p.categoria, u"General"_s);
    case 3:
        return vistaTexto(p.hayUbicacion, p.ubicacion, u"-"_s);
    case 4:
        return cantidadValuacion(p.stock);
    case 5:
        return FormatoMx::moneda(p.costo);
    case 6:
        return FormatoMx::moneda(p.valorCosto());
    case 7:
        return FormatoMx::moneda(p.precio);
    case 8:
        return FormatoMx::moneda(p.valorVenta());
    case 9:
        return FormatoMx::moneda(p.utilidad());
    // Column 10, the margin, as the last of kColumnas.
    default:
        return vistaMargen(p.margen());
    }
}

// The first matching rule wins. Stock and cost that are zero or negative stand out in red and
// amber, while a profit of exactly zero is still green. The margin is compared before rounding:
// 24.96 is amber although it reads "25.0%".
QColor celdaColor(const ProductoValuado &p, int c)
{
    if (c == 3)
        return AppTheme::textoSecundario();
    if (c == 4 && !(p.stock > 0.0))
        return kVistaRojo;
    if (c == 5 && !(p.costo > 0.0))
        return kVistaAmbar;
    if (c == 9)
        return p.utilidad() >= 0 ? kVistaVerde : kVistaRojo;
    if (c == 10)
        return p.margen() >= 25.0 ? kVistaVerde : kVistaAmbar;
    return AppTheme::textoPrincipal();
}

// The fonts are created at the first call, when the application is already running, and reused for
// each cell after that. Being static, they can be returned by reference.
const QFont &celdaFuente(int c)
{
    static const QFont normal = AppTheme::fuente(13, 500);
    static const QFont negrita = AppTheme::fuente(13, 700);
    static const QFont chica = AppTheme::fuente(12, 500);
    return c == 3 ? chica : c == 0 || c == 4 ? negrita : normal;
}

Qt::Alignment celdaAlineacion(int c)
{
    return (c >= 4 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}
} // namespace

QVariant ValuacionModelo::data(const QModelIndex &index, int role) const
{
    // The row is checked against the current count before it indexes vista, so an index from
    // before a change yields an empty value instead of reading past the end.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ProductoValuado &p = m_valuacion.producto(m_vista[size_t(index.row())]);
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return celdaTexto(p, c);
    case Qt::TextAlignmentRole:
        return int(celdaAlineacion(c));
    case Qt::ForegroundRole:
        return celdaColor(p, c);
    case Qt::FontRole:
        return celdaFuente(c);
    case Qt::ToolTipRole:
        // The full stored text, line breaks included, since the cell flattens and may cut it.
        return c == 1 ? QVariant(p.descripcion) : QVariant();
    default:
        return {};
    }
}

ValuacionCeldaDelegado::ValuacionCeldaDelegado(const ValuacionInventario &valuacion, const std::vector<int> &vista,
                                               QObject *parent)
    : QStyledItemDelegate(parent), m_valuacion(valuacion), m_vista(vista)
{
}

// Draws the text of a cell and nothing else: the base class is not called, so selection, hover and
// any new role in data() have no effect here. Changes meant for the table belong in the celda
// functions.
void ValuacionCeldaDelegado::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    if (index.row() >= index.model()->rowCount())
        return;
    const ProductoValuado &p = m_valuacion.producto(m_vista[size_t(index.row())]);
    const int c = index.column();
    const QFont &fuente = celdaFuente(c);
    const QRect area = option.rect.adjusted(kMargen, 0, -kMargen, 0);
    // The painter is shared by the cells of the view, so font and pen are put back at the end.
    painter->save();
    painter->setFont(fuente);
    painter->setPen(celdaColor(p, c));
    painter->drawText(area, int(celdaAlineacion(c)) | Qt::TextSingleLine,
                      QFontMetrics(fuente).elidedText(celdaTexto(p, c), Qt::ElideRight, area.width()));
    painter->restore();
}

// Tells the view that all rows are new and starts again with the first part, whatever had been
// fetched before.
void ValuacionModelo::refrescar()
{
    beginResetModel();
    m_entregadas = qMin(int(m_vista.size()), kParte);
    endResetModel();
}

ValuacionTarjetaDelegado::ValuacionTarjetaDelegado(const ValuacionInventario &valuacion,
                                                   const std::vector<int> &vista, QObject *parent)
    : QStyledItemDelegate(parent), m_valuacion(valuacion), m_vista(vista)
{
}

// The height must not depend on the row, because the screen turns on uniform item sizes for this
// list. The width is a token value; paint() works from the rectangle it is given.
QSize ValuacionTarjetaDelegado::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {1, kAlto + kSeparacion};
}

// Paints a card from top to bottom, with y as the running position. The last text ends 12 + 28 +
// 26 + 10 + 56 = 132 pixels below the top of the card, so kAlto has to leave room for that.
void ValuacionTarjetaDelegado::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.row() >= index.model()->rowCount())
        return;
    const ProductoValuado &v = m_valuacion.producto(m_vista[size_t(index.row())]);
    const QRect tarjeta = option.rect.adjusted(12, 0, -12, -kSeparacion);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(AppTheme::lineaFina(), 1));
    p->setBrush(AppTheme::superficie());
    // The half pixel puts the centre of the one-pixel pen in the middle of a pixel; on whole
    // coordinates antialiasing would spread the line over two.
    p->drawRoundedRect(QRectF(tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    const int x = tarjeta.left() + 14;
    const int ancho = tarjeta.width() - 28;
    int y = tarjeta.top() + 12;

    // Code tag and description.
    const QFont fuenteTag = AppTheme::fuente(11, 800);
    const QFontMetrics fmTag(fuenteTag);
    const QString clave = vistaTexto(v.hayClave, v.clave, u"-"_s);
    // The code may take up to a third of the width, so a long one leaves room for the description.
    // With ancho at 360 the text stops at 120 and the tag, with its padding of 14, at 134.
    const QString tagTexto = fmTag.elidedText(clave, Qt::ElideRight, ancho / 3);
    const QRect tag(x, y, fmTag.horizontalAdvance(tagTexto) + 14, 22);
    p->setPen(Qt::NoPen);
    p->setBrush(AppTheme::verdeClaro());
    p->drawRoundedRect(tag, 8, 8);
    p->setFont(fuenteTag);
    p->setPen(AppTheme::primario());
    p->drawText(tag, Qt::AlignCenter, tagTexto);
    const QFont fuenteDesc = AppTheme::fuente(14, 700);
    const QFontMetrics fmDesc(fuenteDesc);
    const int xd = tag.right() + 10;
    p->setFont(fuenteDesc);
    p->setPen(AppTheme::textoPrincipal());
    p->drawText(QRect(xd, y, tarjeta.right() - 14 - xd, 22), Qt::AlignLeft | Qt::AlignVCenter,
                fmDesc.elidedText(vistaTexto(v.hayDescripcion, v.descripcion, u"-"_s).simplified(), Qt::ElideRight,
                                  tarjeta.right() - 14 - xd));
    y += 28;

    const QFont fuenteLinea = AppTheme::fuente(12, 500);
    const QFontMetrics fmLinea(fuenteLinea);
    const QString stock = u"Stock: "_s + cantidadValuacion(v.stock) + u" pzas"_s;
    // Measured in the bold font the stock is drawn with further down; the lighter font of this
    // line would give too small a width, and category and location could run into it.
    const int anchoStock = QFontMetrics(AppTheme::fuente(12, 700)).horizontalAdvance(stock);
    p->setFont(fuenteLinea);
    p->setPen(AppTheme::textoSecundario());
    const QString lugar = u"Cat: "_s + vistaTexto(v.hayCategoria, v.categoria, u"General"_s) + u"   Ubic: "_s
                          + vistaTexto(v.hayUbicacion, v.ubicacion, u"-"_s);
    p->drawText(QRect(x, y, ancho - anchoStock - 10, 18), Qt::AlignLeft | Qt::AlignVCenter,
                fmLinea.elidedText(lugar, Qt::ElideRight, ancho - anchoStock - 10));
    p->setFont(AppTheme::fuente(12, 700));
    p->setPen(v.stock > 0.0 ? AppTheme::textoPrincipal() : kVistaRojo);
    p->drawText(QRect(x, y, ancho, 18), Qt::AlignRight | Qt::AlignVCenter, stock);
    y += 26;
    p->setPen(QPen(AppTheme::lineaFina(), 1));
    p->drawLine(x, y, x + ancho, y);
    y += 10;

    // Whole-number division: with ancho at 360 the columns start at 0, 120 and 240, and each cell
    // is 114 wide, which leaves a gap of 6.
    const int col = ancho / 3;
    const struct {
        QString titulo;
        QString valor;
        QString pie;
        QColor color;
    } columnas[3] = {
        {u"Invertido (Costo)"_s, FormatoMx::moneda(v.valorCosto()), u"Costo unit: "_s + FormatoMx::moneda(v.costo),
         AppTheme::textoPrincipal()},
        {u"Valor en Venta"_s, FormatoMx::moneda(v.valorVenta()), u"Precio: "_s + FormatoMx::moneda(v.precio),
         AppTheme::textoPrincipal()},
        {u"Utilidad / Margen"_s, FormatoMx::moneda(v.utilidad()), QString::number(v.margen(), 'f', 1) + u"% margen"_s,
         kVistaVerde},
    };
    for (int i = 0; i < 3; ++i) {
        const QRect celda(x + i * col, y, col - 6, 60);
        p->setFont(AppTheme::fuente(11, 600));
        p->setPen(AppTheme::textoSecundario());
        p->drawText(QRect(celda.left(), celda.top(), celda.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(p->font()).elidedText(columnas[i].titulo, Qt::ElideRight, celda.width()));
        p->setFont(AppTheme::fuente(14, 800));
        p->setPen(columnas[i].color);
        p->drawText(QRect(celda.left(), celda.top() + 18, celda.width(), 20), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(p->font()).elidedText(columnas[i].valor, Qt::ElideRight, celda.width()));
        p->setFont(AppTheme::fuente(11, 500));
        p->setPen(i == 2 ? kVistaVerde : AppTheme::textoSecundario());
        p->drawText(QRect(celda.left(), celda.top() + 40, celda.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(p->font()).elidedText(columnas[i].pie, Qt::ElideRight, celda.width()));
    }
    p->restore();
}
