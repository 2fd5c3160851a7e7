/*
 * Supplies and paints the cards of the product list. The model stores no rows: it answers from the
 * screen's shown list, so the screen replaces that list first and then calls refrescar. The
 * delegate also takes its product straight from the screen, using the index just for its row
 * number, and draws photo, stock pill and text column by hand. When a thumbnail becomes ready,
 * fotoLista triggers a repaint and paint asks for the image again.
 */
#include "features/inventario/presentation/productos_list_tarjeta.h"

#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/utils/producto_search_helper.h"
#include "core/widgets/iconos.h"
#include "core/widgets/texto_lineas.h"
#include "features/inventario/presentation/productos_list_screen.h"
#include "features/tienda_pos/services/miniaturas_producto.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::Literals::StringLiterals;

ProductosListaModelo::ProductosListaModelo(const ProductosListScreen &pantalla, QObject *parent)
    : QAbstractListModel(parent), m_pantalla(pantalla)
{
}

// The list is flat, so a valid parent, meaning a card, has no children.
int ProductosListaModelo::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_pantalla.mostrados().size());
}

QVariant ProductosListaModelo::data(const QModelIndex &index, int role) const
{
    // The row is checked here because mostrado indexes the shown list with at(), which requires a
    // valid position.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // These roles serve keyboard search and screen readers; the card itself is painted without
    // them.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m_pantalla.mostrado(index.row()).descripcion;
    return {};
}

// The screen has already swapped its list, so nothing happens between the two calls. The reset
// makes the view drop its old indexes and ask for the row count again.
void ProductosListaModelo::refrescar()
{
    beginResetModel();
    endResetModel();
}

// The model is not told which product the photo belongs to, so it announces the whole range. An
// empty list is skipped, as it has no first or last index to report.
void ProductosListaModelo::fotoLista()
{
    // Only the cards in sight are painted, so a repaint of all rows costs what is visible.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::DecorationRole});
}

ColoresPastilla coloresPastilla(double stock)
{
    switch (ReglasStock::pastilla(stock)) {
    case ReglasStock::Pastilla::Agotado:
        return {QColor(0xDC, 0x26, 0x26), QColor(0xFE, 0xE2, 0xE2)};
    case ReglasStock::Pastilla::Ambar:
        return {QColor(0xD9, 0x77, 0x06), QColor(0xFE, 0xF3, 0xC7)};
    case ReglasStock::Pastilla::Verde:
        // Green leaves the switch and returns below, so the function has a return value on each
        // path. With no default case, the compiler can warn about a new Pastilla value.
        break;
    }
    return {QColor(0x16, 0xA3, 0x4A), QColor(0xDC, 0xFC, 0xE7)};
}

// The two icons are rendered once here, so that painting a card does not build them again.
ProductosListaDelegado::ProductosListaDelegado(const ProductosListScreen &pantalla, MiniaturasProducto &miniaturas,
                                               QObject *parent)
    : QStyledItemDelegate(parent), m_icono(Iconos::pixmap(Icono::Inventario, 26, AppTheme::primario())),
      m_pin(Iconos::pixmap(Icono::Ubicacion, 14, AppTheme::textoSecundario())), m_pantalla(pantalla),
      m_miniaturas(miniaturas)
{
}

QSize ProductosListaDelegado::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The width is nominal, since paint takes it from the view. kSeparacion becomes the gap under
    // the card, because rectTarjeta uses kAlto alone.
    return {1, kAlto + kSeparacion};
}

// Leaves 16 px on either side up to the maximum width, then centres: a 400 px list gives a 368 px
// card at x = 16, a 1000 px list a 688 px card at x = 156.
QRect ProductosListaDelegado::rectTarjeta(const QRect &item, int anchoLista)
{
    const int ancho = qMin(ProductosListScreen::kAnchoMaximo, anchoLista) - 32;
    const int x = (anchoLista - ancho) / 2;
    return {x, item.top(), ancho, kAlto};
}

void ProductosListaDelegado::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ProductoInventario producto = m_pantalla.mostrado(index.row());
    // Measured on the view rather than the item, so the card does not shift sideways when a scroll
    // bar narrows the rows.
    const QRect tarjeta = rectTarjeta(option.rect, option.widget ? option.widget->width() : option.rect.width());
    const bool encima = option.state & QStyle::State_MouseOver;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(encima ? AppTheme::menta() : AppTheme::lineaFina(), 1));
    p->setBrush(AppTheme::superficie());
    // A 1 px pen is centred on its path; the half pixel inset puts the border on whole pixels,
    // where antialiasing would otherwise blur it over two.
    p->drawRoundedRect(QRectF(tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    // Photo, cropped to fill; the inventory icon while it loads or when there is none.
    const QRect foto(tarjeta.left() + 14, tarjeta.top() + (kAlto - kLadoFoto) / 2, kLadoFoto, kLadoFoto);
    QPainterPath marco;
    marco.addRoundedRect(foto, 10, 10);
    const QImage imagen =
        producto.foto.trimmed().isEmpty() ? QImage() : m_miniaturas.miniatura(producto.foto.trimmed());
    if (!imagen.isNull()) {
        // The inner save and restore confine the rounded clip to the photo; left in place, it
        // would cut off the pill and the text.
        p->save();
        p->setClipPath(marco);
        p->drawImage(foto, imagen);
        p->restore();
    } else {
        p->fillPath(marco, AppTheme::resaltado());
        p->drawPixmap(foto.left() + (kLadoFoto - 26) / 2, foto.top() + (kLadoFoto - 26) / 2, m_icono);
    }

    // Stock pill at the right, centred.
    const ColoresPastilla colores = coloresPastilla(producto.stock);
    const QString textoPastilla = ReglasStock::textoPastilla(producto.stock);
    const QFont fuentePastilla = AppTheme::fuente(12, 700);
    const QFontMetrics fmPastilla(fuentePastilla);
    // The pill is measured before the text column, which gets the width left over. The extra 20 px
    // are 10 on either side of the text.
    const int anchoPastilla = fmPastilla.horizontalAdvance(textoPastilla) + 20;
    const QRect pastilla(tarjeta.right() - 14 - anchoPastilla, tarjeta.top() + (kAlto - 26) / 2, anchoPastilla, 26);
    p->setPen(Qt::NoPen);
    p->setBrush(colores.fondo);
    p->drawRoundedRect(pastilla, 13, 13);
    p->setFont(fuentePastilla);
    p->setPen(colores.texto);
    p->drawText(pastilla, Qt::AlignCenter, textoPastilla);

    // Text column.
    const int x = foto.right() + 1 + 14;
    // With text starting at 100 and the pill at 300, the column is 300 - 12 - 100 = 188 px wide.
    // The floor of 40 keeps the width positive for eliding on very narrow cards.
    const int ancho = qMax(40, pastilla.left() - 12 - x);
    const QFont fuenteDesc = AppTheme::fuente(15, 700);
    const QFontMetrics fmDesc(fuenteDesc);
    const BadgeCompatibilidad badge =
        ProductoSearchHelper::badge(producto.compatibilidad, 11, QColor(0x25, 0x63, 0xEB));
    const QFont fuenteBadge = AppTheme::fuente(badge.tamanoFuente, badge.peso);
    const QString lineas = textoEnLineas(badge.texto, fuenteBadge, ancho, badge.maxLineas);
    // Packs the lines slightly tighter than the font's height; the result is truncated, so 15 px
    // becomes 14.
    const int altoLinea = int(QFontMetrics(fuenteBadge).height() * 0.95);
    // One line break means two lines; an empty text still counts as one, so its space is kept.
    const int numLineas = int(lineas.count(u'\n') + 1);
    // The column is centred in the card, one or two compatibility lines alike.
    const int altoColumna = fmDesc.height() + 1 + 20 + altoLinea * numLineas + 2 + 20;
    // The height summed above must match the steps added to y below, or the column drifts off
    // centre. With a 20 px title and 14 px lines, two lines give 91 and one gives 77, which starts
    // 7 px lower.
    int y = tarjeta.top() + (kAlto - altoColumna) / 2;
    p->setFont(fuenteDesc);
    p->setPen(AppTheme::textoPrincipal());
    p->drawText(QRect(x, y, ancho, fmDesc.height()), Qt::AlignLeft | Qt::AlignVCenter,
                fmDesc.elidedText(producto.descripcion, Qt::ElideRight, ancho));
    y += fmDesc.height() + 1;

    const QFont fuenteSku = AppTheme::fuente(12, 500);
    const QFontMetrics fmSku(fuenteSku);
    const QString sku = u"SKU: "_s + producto.clave;
    // A location takes its room out of the SKU's width; a blank one reserves nothing and its pin
    // is not drawn.
    const int anchoUbicacion = producto.ubicacion.trimmed().isEmpty() ? 0 : kAnchoUbicacion + 24;
    const QString skuVisible = fmSku.elidedText(sku, Qt::ElideRight, qMax(20, ancho - anchoUbicacion));
    p->setFont(fuenteSku);
    p->setPen(AppTheme::textoSecundario());
    // Measured on the elided text, so the pin follows right after a short SKU instead of standing
    // in a fixed column.
    const int anchoSku = fmSku.horizontalAdvance(skuVisible);
    p->drawText(QRect(x, y, anchoSku + 2, 18), Qt::AlignLeft | Qt::AlignVCenter, skuVisible);
    if (anchoUbicacion > 0) {
        const int xu = x + anchoSku + 10;
        p->drawPixmap(xu, y + 2, m_pin);
        p->drawText(QRect(xu + 16, y, kAnchoUbicacion, 18), Qt::AlignLeft | Qt::AlignVCenter,
                    fmSku.elidedText(producto.ubicacion, Qt::ElideRight, kAnchoUbicacion));
    }
    y += 20;

    p->setFont(fuenteBadge);
    p->setPen(badge.color);
    p->drawText(QRect(x, y, ancho, altoLinea * numLineas), Qt::AlignLeft | Qt::AlignTop, lineas);
    y += altoLinea * numLineas + 2;

    p->setFont(AppTheme::fuente(15, 800));
    p->setPen(AppTheme::primario());
    p->drawText(QRect(x, y, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter, FormatoMx::moneda(producto.precio));
    // Pairs with the save at the start, so the next card gets the painter without this one's font,
    // pen and brush.
    p->restore();
}
