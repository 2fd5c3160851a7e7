/*
 * Presents the products of the shared sales state as a list of painted cards. The model reports
 * how many rows there are and their texts, while the delegate takes each product straight from the
 * state by row number and draws it. Neither keeps a copy, so the model must be refreshed whenever
 * the shown products change, or rows and products no longer match. The photo and the button are
 * not widgets: painting and mouse handling use the same rectangles, and a click is sent on as a
 * signal with the row.
 */
#include "features/tienda_pos/presentation/pos_catalogo_vista.h"

#include "features/tienda_pos/services/miniaturas_producto.h"
#include "features/tienda_pos/services/pos_estado.h"
#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "utils/producto_search_helper.h"
#include "widgets/iconos.h"
#include "widgets/producto_image_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

PosCatalogoModelo::PosCatalogoModelo(const PosEstado &estado, QObject *parent)
    : QAbstractListModel(parent), m_estado(estado)
{
}

int PosCatalogoModelo::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_estado.mostrados().size());
}

QVariant PosCatalogoModelo::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Only text is served here, for display and for screen readers. The card's price, stock and
    // photo do not pass through roles.
    const ProductoPos p = producto(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return p.descripcion;
    case Qt::AccessibleTextRole:
        return QString(p.clave + u' ' + p.descripcion);
    default:
        return {};
    }
}

ProductoPos PosCatalogoModelo::producto(int fila) const
{
    return m_estado.mostrado(fila);
}

// There is no data to change between the two calls: the reset makes the view drop its indexes and
// read the state again. Call it once the state holds the new products.
void PosCatalogoModelo::refrescar()
{
    beginResetModel();
    endResetModel();
}

void PosCatalogoModelo::fotoLista(const QString &referencia)
{
    // Only the cards in sight are painted, so a repaint of all rows costs what is visible.
    Q_UNUSED(referencia);
    // With no rows, index(0) would be invalid, so nothing is announced.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

PosCatalogoDelegado::PosCatalogoDelegado(const PosEstado &estado, MiniaturasProducto &miniaturas, QObject *parent)
    : QStyledItemDelegate(parent), m_estado(estado), m_miniaturas(miniaturas)
{
}

QSize PosCatalogoDelegado::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The view gives each card its own width; a width here would only add a sideways scroll.
    return {1, kAlto + kSeparacion};
}

// The button sits 14 from the card's right side, centred in its height. In a cell that starts at 0
// and is 300 wide, right() is 299, so the button starts at 285 - kLadoBoton.
QRect PosCatalogoDelegado::rectBoton(const QRect &celda)
{
    const QRect tarjeta(celda.left(), celda.top(), celda.width(), kAlto);
    return {tarjeta.right() - 14 - kLadoBoton, tarjeta.top() + (kAlto - kLadoBoton) / 2, kLadoBoton, kLadoBoton};
}

namespace {
// A rounded chip with its text; returns its width.
int chip(QPainter *p, int x, int y, const QString &texto, const QColor &fondo, const QColor &color, int maxAncho)
{
    const QFont fuente = AppTheme::fuente(11, 700);
    const QFontMetrics fm(fuente);
    // The text gets the maximum less 6 of padding on each side, but at least 20: a maximum of 100
    // leaves 88 for it. With very little room the chip can therefore be wider than asked, up to
    // 32.
    const QString visible = fm.elidedText(texto, Qt::ElideRight, qMax(20, maxAncho - 12));
    const int ancho = fm.horizontalAdvance(visible) + 12;
    const QRect r(x, y, ancho, 20);
    p->setPen(Qt::NoPen);
    p->setBrush(fondo);
    p->drawRoundedRect(r, 6, 6);
    p->setFont(fuente);
    p->setPen(color);
    p->drawText(r, Qt::AlignCenter, visible);
    return ancho;
}

// Up to `lineas` lines of `texto` in `r`, the last cut with an ellipsis.
int textoEnLineas(QPainter *p, const QRect &r, const QString &texto, const QFont &fuente, int lineas)
{
    const QFontMetrics fm(fuente);
    QTextLayout layout(texto, fuente);
    layout.beginLayout();
    int y = r.top();
    int dibujadas = 0;
    for (int n = 0; n < lineas; ++n) {
        QTextLine linea = layout.createLine();
        if (!linea.isValid())
            break;
        linea.setLineWidth(r.width());
        const bool ultima = n == lineas - 1;
        QString parte = texto.mid(linea.textStart(), linea.textLength());
        // If text remains after the last permitted line, that line is taken again from its start
        // to the end of the text and cut with an ellipsis. With two lines permitted and text for
        // three, the first is drawn as broken and the second ends in the ellipsis.
        if (ultima && linea.textStart() + linea.textLength() < texto.size())
            parte = fm.elidedText(texto.mid(linea.textStart()), Qt::ElideRight, r.width());
        p->setFont(fuente);
        p->drawText(QRect(r.left(), y, r.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, parte.trimmed());
        y += fm.height();
        ++dibujadas;
    }
    layout.endLayout();
    return dibujadas;
}
} // namespace

void PosCatalogoDelegado::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ProductoPos producto = m_estado.mostrado(index.row());
    const bool bloqueado = m_estado.bloqueado(producto);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRect tarjeta(option.rect.left(), option.rect.top(), option.rect.width(), kAlto);

    p->setPen(QPen(AppTheme::lineaFina(), 1));
    p->setBrush(bloqueado ? AppTheme::superficieSuave() : AppTheme::superficie());
    // The inset of half a pixel centres the 1 pixel border on the pixels, which keeps it sharp and
    // inside the card.
    p->drawRoundedRect(QRectF(tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    if (bloqueado)
        p->setOpacity(0.6);

    // Thumbnail
    const QRect foto = rectFoto(option.rect);
    QPainterPath marco;
    marco.addRoundedRect(foto, 8, 8);
    // A product without a photo and one whose thumbnail comes back null both get the icon instead.
    const QImage imagen = producto.foto ? m_miniaturas.miniatura(*producto.foto) : QImage();
    if (!imagen.isNull()) {
        // The inner save and restore confine the rounded clip to the photo; otherwise the texts
        // and the button would be clipped away.
        p->save();
        p->setClipPath(marco);
        p->drawImage(foto, imagen);
        p->restore();
    } else {
        p->fillPath(marco, AppTheme::resaltado());
        const QPixmap icono = Iconos::pixmap(bloqueado ? Icono::CarritoVacio : Icono::Inventario, 26,
                                             bloqueado ? AppTheme::textoSugerencia() : AppTheme::primario());
        p->drawPixmap(foto.left() + (kLadoFoto - 26) / 2, foto.top() + (kLadoFoto - 26) / 2, icono);
    }

    // Text column
    const QRect boton = rectBoton(option.rect);
    const int x = foto.right() + 14;
    const int ancho = boton.left() - 12 - x;
    int y = tarjeta.top() + 10;
    // The key takes at most half the width and the stock chip what is left. With 200 available and
    // a key chip of 70, the stock starts 76 in and may take 124.
    const int anchoClave = chip(p, x, y, producto.clave, AppTheme::resaltado(), AppTheme::primario(), ancho / 2);
    const bool conStock = producto.stock > 0;
    const QString stock = conStock ? u"Stock: %1"_s.arg(qint64(std::llround(producto.stock))) : u"AGOTADO (0)"_s;
    chip(p, x + anchoClave + 6, y, stock, conStock ? QColor(0xDC, 0xFC, 0xE7) : QColor(0xFE, 0xE2, 0xE2),
         conStock ? QColor(0x15, 0x80, 0x3D) : QColor(0xB9, 0x1C, 0x1C), ancho - anchoClave - 6);
    y += 24;
    const QFont fuenteDesc = AppTheme::fuente(14, 600);
    p->setFont(fuenteDesc);
    p->setPen(AppTheme::textoPrincipal());
    const QFontMetrics fmDesc(fuenteDesc);
    p->drawText(QRect(x, y, ancho, fmDesc.height()), Qt::AlignLeft | Qt::AlignVCenter,
                fmDesc.elidedText(producto.descripcion, Qt::ElideRight, ancho));
    y += fmDesc.height() + 1;
    const BadgeCompatibilidad badge = ProductoSearchHelper::badge(producto.compatibilidad, 11);
    const QFont fuenteBadge = AppTheme::fuente(badge.tamanoFuente, badge.peso);
    p->setPen(badge.color);
    const int lineas = textoEnLineas(p, QRect(x, y, ancho, 32), badge.texto, fuenteBadge, badge.maxLineas);
    // Moves down by the lines really drawn, so the price follows closely under a badge of one line
    // as well as under a longer one.
    y += lineas * QFontMetrics(fuenteBadge).height() + 3;
    p->setFont(AppTheme::fuente(15, 800));
    p->setPen(AppTheme::primario());
    p->drawText(QRect(x, y, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter, FormatoMx::moneda(producto.precio));

    // Add button: pressable on a blocked card too, where the cart tells why it refuses.
    p->setOpacity(1.0);
    p->setPen(Qt::NoPen);
    p->setBrush(bloqueado ? AppTheme::lineaFina() : AppTheme::primario());
    p->drawRoundedRect(boton, 10, 10);
    const QPixmap icono = Iconos::pixmap(bloqueado ? Icono::Bloqueo : Icono::AgregarCarrito, 22,
                                         bloqueado ? AppTheme::textoSecundario() : AppTheme::sobrePrimario());
    p->drawPixmap(boton.left() + (kLadoBoton - 22) / 2, boton.top() + (kLadoBoton - 22) / 2, icono);
    p->restore();
}

// Turns a left release on the button or the photo into a signal and reports it as handled.
// Everything else returns false and is left to the view. The signal carries only the row, which
// refers to the products shown at that moment.
bool PosCatalogoDelegado::editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && rectBoton(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT agregar(index.row());
            return true;
        }
        if (mouse->button() == Qt::LeftButton && rectFoto(option.rect).contains(mouse->position().toPoint())) {
            Q_EMIT verFoto(index.row());
            return true;
        }
    }
    return false;
}

// The mirror of rectBoton: 14 from the left and centred in the card's height. Painting and clicks
// share it, so the area that responds is the one drawn.
QRect PosCatalogoDelegado::rectFoto(const QRect &celda)
{
    return {celda.left() + 14, celda.top() + (kAlto - kLadoFoto) / 2, kLadoFoto, kLadoFoto};
}
