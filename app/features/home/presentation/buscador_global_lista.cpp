/*
 * Turns the search results into a flat list of section headings and hit cards, and draws it. The
 * model keeps only a kind and a position per item, plus a pointer to the results it was given. The
 * delegate asks the model for each text and colour by role, and the first role that needs a hit's
 * row makes the model read the page of rows holding it. Rows are thus read as cards come into
 * view, not when the search ends. The section table is shared by both sides and is indexed by kind
 * of hit, so its order matters.
 */
#include "features/home/presentation/buscador_global_lista.h"

#include "core/database/ordenes/estados_orden.h"
#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/utils/precio_venta.h"
#include "core/widgets/etiqueta_elidida.h"
#include "core/widgets/iconos.h"
#include "utils/conteo_texto.h"

#include <QAbstractListModel>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>

using namespace Qt::Literals::StringLiterals;

namespace {
using Tipo = _BuscadorGlobalDialog;

// Compares in lower case, so "Terminado" and "terminado" give the same green. A state not listed
// gets the theme's primary colour, so a new state still shows a readable badge.
QColor buscadorColorOrden(const QString &estado)
{
    const QString e = estado.toLower();
    if (e == u"recepcion"_s)
        return QColor(0x25, 0x63, 0xEB);
    if (e == u"diagnostico"_s)
        return QColor(0xD9, 0x77, 0x06);
    if (e == u"en_proceso"_s || e == u"en_reparacion"_s)
        return QColor(0x02, 0x84, 0xC7);
    if (e == u"espera_refacciones"_s)
        return QColor(0xEA, 0x58, 0x0C);
    if (e == u"terminado"_s)
        return QColor(0x16, 0xA3, 0x4A);
    if (e == u"entregado"_s)
        return QColor(0x4B, 0x55, 0x63);
    if (e == u"cancelado"_s)
        return QColor(0xDC, 0x26, 0x26);
    return AppTheme::primario();
}

// Works as buscadorColorOrden does, for the states of a quote: pairs such as "enviada" and
// "pendiente" share a colour, and an unlisted state gets the primary one.
QColor buscadorColorCotizacion(const QString &estado)
{
    const QString e = estado.toLower();
    if (e == u"borrador"_s)
        return QColor(0x6B, 0x72, 0x80);
    if (e == u"enviada"_s || e == u"pendiente"_s)
        return QColor(0xD9, 0x77, 0x06);
    if (e == u"aprobada"_s || e == u"aceptada"_s)
        return QColor(0x16, 0xA3, 0x4A);
    if (e == u"convertida"_s)
        return QColor(0x7C, 0x3A, 0xED);
    if (e == u"rechazada"_s)
        return QColor(0xDC, 0x26, 0x26);
    return AppTheme::primario();
}

// Model and plates are each optional: "Modelo X" with plates "ABC12" gives "Modelo X (ABC12)",
// plates alone give "(ABC12)". With neither the result is empty, which segunda tests so as not to
// add a stray separator.
QString buscadorMoto(const Row &row)
{
    QStringList parts;
    if (!rowText(row, u"moto_modelo"_s).isEmpty())
        parts << rowText(row, u"moto_modelo"_s);
    if (!rowText(row, u"moto_placas"_s).isEmpty())
        parts << u"("_s + rowText(row, u"moto_placas"_s) + u")"_s;
    return parts.join(u' ');
}

// Whole quantities lose their decimals and others keep one: 3.0 gives "3", 2.46 gives "2.5".
QString buscadorCantidad(double value)
{
    return value == std::floor(value) ? QString::number(qint64(value)) : QString::number(value, 'f', 1);
}

} // namespace

// Empty when the row has no id, a null one, or text that is not a whole number. Callers must tell
// that from an id of 0, which is returned as a value.
std::optional<int> buscadorId(const Row &row)
{
    const QVariant id = row.value(u"id"_s);
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    // Numeric ids skip the text route, since a double's text form need not parse as an int. Other
    // types go through text: " 42 " gives 42, "A7" gives nothing.
    if (id.typeId() == QMetaType::Double || id.typeId() == QMetaType::LongLong || id.typeId() == QMetaType::Int)
        return int(id.toDouble());
    bool ok = false;
    const int value = id.toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The position of each entry must equal its kind's value: data and color look sections up by kind,
// while headings hold the position. Moving an entry without changing the enum would give hits
// another section's colour.
const QList<BuscadorSeccion> &buscadorSecciones()
{
    static const QList<BuscadorSeccion> secciones{
        {Tipo::HitOrden, u"Órdenes"_s, u"Órdenes de Trabajo / Taller"_s, Icono::LlaveCirculo, QColor(0x25, 0x63, 0xEB)},
        {Tipo::HitCotizacion, u"Cotizaciones"_s, u"Cotizaciones y Presupuestos"_s, Icono::Documento,
         QColor(0x7C, 0x3A, 0xED)},
        {Tipo::HitCliente, u"Clientes"_s, u"Clientes y Motocicletas"_s, Icono::Persona, QColor(0x05, 0x96, 0x69)},
        {Tipo::HitProducto, u"Refacciones"_s, u"Refacciones en Inventario"_s, Icono::Inventario, QColor(0xD9, 0x77, 0x06)},
    };
    return secciones;
}

// The dialog's kinds of hit are the service's, in the same order.
static_assert(int(Tipo::HitOrden) == BuscadorGlobal::Ordenes && int(Tipo::HitCotizacion) == BuscadorGlobal::Cotizaciones
              && int(Tipo::HitCliente) == BuscadorGlobal::Clientes && int(Tipo::HitProducto) == BuscadorGlobal::Productos);

// Asks for the kind only, which the model answers without touching the row, so laying out a long
// list reads no rows. A card's height includes the gap below it, which pintarTarjeta takes off
// again before drawing.
QSize BuscadorDelegado::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const bool encabezado = index.data(Tipo::RolTipo).toInt() < 0;
    return QSize(option.rect.width(), encabezado ? kAltoEncabezado : kAltoTarjeta + kHueco);
}

void BuscadorDelegado::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The painter is shared with the view and the other items, so the font, pen, brush and
    // antialiasing set here are undone by the restore below.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(Tipo::RolTipo).toInt() < 0)
        pintarEncabezado(painter, option.rect, index);
    else
        pintarTarjeta(painter, option, index);
    painter->restore();
}

// Keeps each rendered icon by shape, size and colour, so that a repaint while scrolling does not
// render it again. color.name() leaves out the alpha, so the key tells colours apart by red, green
// and blue only.
QPixmap BuscadorDelegado::glifo(Icono icono, int size, const QColor &color) const
{
    const QString key = u"%1|%2|%3"_s.arg(int(icono)).arg(size).arg(color.name());
    auto it = m_glifos.find(key);
    if (it == m_glifos.end())
        it = m_glifos.insert(key, Iconos::pixmap(icono, size, color));
    return it.value();
}

// Returns the width drawn so the caller can place what follows. The box is the text plus 6 px on
// each side: a text 40 px wide takes 52.
int BuscadorDelegado::pintarInsignia(QPainter *painter, const QString &text, int x, int centroY, const QColor &color)
{
    const QFont font = AppTheme::fuente(10.5, 700);
    const QFontMetrics metrics(font);
    const QRect box(x, centroY - (metrics.height() + 2) / 2, metrics.horizontalAdvance(text) + 12,
                    metrics.height() + 2);
    // The fill is the badge's own colour at 12 % opacity and the text the same colour in full, so
    // one colour per state is enough.
    QColor tint = color;
    tint.setAlphaF(0.12f);
    painter->setPen(Qt::NoPen);
    painter->setBrush(tint);
    painter->drawRoundedRect(box, 6, 6);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(box, Qt::AlignCenter, text);
    return box.width();
}

void BuscadorDelegado::pintarEncabezado(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    const QColor color = index.data(Tipo::RolColor).value<QColor>();
    const auto &seccion = buscadorSecciones().at(index.data(Tipo::RolSeccion).toInt());
    // The 2 px added here match the translation of the title below; icon, title and count stay
    // level only if both change together.
    const int centroY = rect.top() + rect.height() / 2 + 2;
    painter->drawPixmap(rect.left() + 2, centroY - 9, glifo(seccion.icono, 18, color));
    const QFont font = AppTheme::fuente(12.5, 800, 0.4);
    const QString titulo = index.data(Qt::DisplayRole).toString();
    painter->setFont(font);
    painter->setPen(color);
    const int x = rect.left() + 28;
    // Measured with the same font the title is drawn in, so the count badge lands 10 px after its
    // last letter.
    const int ancho = QFontMetrics(font).horizontalAdvance(titulo);
    painter->drawText(QRect(x, rect.top(), ancho + 2, rect.height()).translated(0, 2),
                      Qt::AlignLeft | Qt::AlignVCenter, titulo);
    pintarInsignia(painter, index.data(Tipo::RolConteo).toString(), x + ancho + 10, centroY, color);
}

// Lays the card out from both ends: chevron and amount move `derecha` leftwards, the photo and a
// product's code move `x` rightwards, and the texts are cut to what is left between. The right
// side must therefore be settled before any text is elided.
void BuscadorDelegado::pintarTarjeta(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect card = option.rect.adjusted(1, 0, -1, -kHueco);
    const bool encima = option.state & QStyle::State_MouseOver;
    painter->setPen(QPen(AppTheme::lineaFina(), 1));
    painter->setBrush(encima ? QColor(0xF6, 0xF9, 0xF8) : QColor(Qt::white));
    // The half-pixel inset centres the 1 px border on whole pixels; without it antialiasing would
    // spread the line over two.
    painter->drawRoundedRect(QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);

    const int tipo = index.data(Tipo::RolTipo).toInt();
    const QColor color = index.data(Tipo::RolColor).value<QColor>();
    const QRect foto(card.left() + kMargenTarjeta, card.top() + (card.height() - kLadoFoto) / 2, kLadoFoto, kLadoFoto);
    // A product's photo is a widget of its own over the card (it may load later).
    if (tipo != Tipo::HitProducto) {
        const Icono icono = tipo == Tipo::HitOrden        ? Icono::Llave
                            : tipo == Tipo::HitCotizacion ? Icono::Documento
                                                          : Icono::Persona;
        painter->drawPixmap(foto.center().x() - 10, foto.center().y() - 10, glifo(icono, 22, color));
    }

    int derecha = card.right() - kMargenTarjeta;
    // A hit whose row could not be read opens nothing: no chevron (read, it always has
    // a first line).
    if (!index.data(Tipo::RolPrimera).toString().isEmpty())
        painter->drawPixmap(derecha - 20, card.center().y() - 10, glifo(Icono::Chevron, 20, AppTheme::textoSugerencia()));
    // Taken off even when no chevron was drawn, so the texts and amounts of all cards share the
    // same right edge.
    derecha -= 20 + kMargenTarjeta;
    const QString monto = index.data(Tipo::RolMonto).toString();
    if (!monto.isEmpty()) {
        const QFont font = AppTheme::fuente(14, 800);
        painter->setFont(font);
        painter->setPen(AppTheme::textoPrincipal());
        const int ancho = QFontMetrics(font).horizontalAdvance(monto);
        painter->drawText(QRect(derecha - ancho, card.top(), ancho, card.height()), Qt::AlignRight | Qt::AlignVCenter, monto);
        derecha -= ancho + kMargenTarjeta;
    }

    // QRect::right() is the last pixel inside the rectangle, hence the + 1 to step outside the
    // photo.
    int x = foto.right() + 1 + kMargenTarjeta;
    const int linea1 = card.top() + 20;
    const QString insignia = index.data(Tipo::RolInsignia).toString();
    // A product's code goes before its description and pushes it right; the state of an order or
    // quote goes after the folio, further down, once the width of the elided text is known.
    if (tipo == Tipo::HitProducto && !insignia.isEmpty())
        x += pintarInsignia(painter, insignia, x, linea1, color) + 8;
    const QFont fuerte = AppTheme::fuente(14, 700);
    const QFontMetrics fuerteMetricas(fuerte);
    // `derecha - x` can fall below zero on a narrow card with a long code or amount; qMax turns
    // that into no room at all.
    const QString primera = fuerteMetricas.elidedText(index.data(Tipo::RolPrimera).toString(), Qt::ElideRight,
                                                      qMax(0, derecha - x));
    painter->setFont(fuerte);
    painter->setPen(AppTheme::textoPrincipal());
    painter->drawText(QRect(x, linea1 - 11, qMax(0, derecha - x), 22), Qt::AlignLeft | Qt::AlignVCenter, primera);
    if ((tipo == Tipo::HitOrden || tipo == Tipo::HitCotizacion) && !insignia.isEmpty())
        pintarInsignia(painter, insignia, x + fuerteMetricas.horizontalAdvance(primera) + 8, linea1, color);

    // The second line starts again at the photo's edge, because `x` may have moved past a
    // product's code.
    const int inicio = foto.right() + 1 + kMargenTarjeta;
    const QFont chica = AppTheme::fuente(12);
    painter->setFont(chica);
    painter->setPen(AppTheme::textoSecundario());
    const QString segunda = QFontMetrics(chica).elidedText(index.data(Tipo::RolSegunda).toString(), Qt::ElideRight,
                                                           qMax(0, derecha - inicio));
    painter->drawText(QRect(inicio, card.top() + 32, qMax(0, derecha - inicio), 18), Qt::AlignLeft | Qt::AlignVCenter,
                      segunda);
}

// Keeps a pointer to `resultados`, not a copy, and fila fills rows into it later; it must stay
// alive until the next mostrar or vaciar.
void BuscadorResultadosModelo::mostrar(ResultadosBusqueda &resultados, const QString &filtro)
{
    beginResetModel();
    m_resultados = &resultados;
    m_items.clear();
    // Forgetting the attempts lets pages whose read failed be tried once more for the new list.
    m_intentadas.clear();
    for (qsizetype s = 0; s < buscadorSecciones().size(); ++s) {
        const auto &seccion = buscadorSecciones().at(s);
        const HitsBusqueda &hits = resultados.de(BuscadorGlobal::Tipo(seccion.tipo));
        // The filter is matched against the chip's name ("Órdenes"), not the section title. A
        // section without hits gets no heading.
        if (hits.isEmpty() || (filtro != u"Todos"_s && filtro != seccion.chip))
            continue;
        m_items.append({-1, int(s)});
        for (qsizetype i = 0; i < hits.size(); ++i)
            m_items.append({seccion.tipo, int(i)});
    }
    endResetModel();
}

// Lets go of the results, so it has to run before they are destroyed while the model is still
// shown.
void BuscadorResultadosModelo::vaciar()
{
    beginResetModel();
    m_resultados = nullptr;
    m_items.clear();
    m_intentadas.clear();
    endResetModel();
}

// Headings are disabled and hits are enabled but not selectable, so the view keeps no selection.
Qt::ItemFlags BuscadorResultadosModelo::flags(const QModelIndex &index) const
{
    if (!index.isValid() || m_items.at(index.row()).tipo < 0)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled;
}

QVariant BuscadorResultadosModelo::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || !m_resultados)
        return {};
    const Item &item = m_items.at(index.row());
    if (item.tipo < 0) {
        const auto &seccion = buscadorSecciones().at(item.indice);
        switch (role) {
        case Tipo::RolTipo:
            return -1;
        case Tipo::RolSeccion:
            return item.indice;
        case Qt::DisplayRole:
            return seccion.titulo.toUpper();
        case Tipo::RolTitulo:
            return seccion.titulo;
        case Tipo::RolConteo:
            // Counts the hits found, whether or not their rows have been read yet.
            return int(m_resultados->de(BuscadorGlobal::Tipo(seccion.tipo)).size());
        case Tipo::RolColor:
            return seccion.color;
        default:
            return {};
        }
    }
    // Must stay ahead of the call to fila: sizeHint asks for this role on every item it measures,
    // and each would otherwise load its page.
    if (role == Tipo::RolTipo)
        return item.tipo;
    const Row *leida = fila(item);
    if (!leida) {
        // Not read (its read failed, or its record is gone): an empty card in the
        // section's colour.
        return role == Tipo::RolColor ? QVariant(buscadorSecciones().at(item.tipo).color) : QVariant();
    }
    const Row &row = *leida;
    switch (role) {
    case Tipo::RolFila:
        return row;
    case Qt::DisplayRole:
    case Tipo::RolPrimera:
        return primera(row, item.tipo);
    case Tipo::RolInsignia:
        return insignia(row, item.tipo);
    case Tipo::RolSegunda:
        return segunda(row, item.tipo);
    case Tipo::RolMonto:
        if (item.tipo == Tipo::HitCliente)
            return QString();
        // A product's amount comes from precioVenta, while orders and quotes carry theirs in
        // "total".
        return FormatoMx::moneda(item.tipo == Tipo::HitProducto ? precioVenta(row) : rowDouble(row, u"total"_s));
    case Tipo::RolColor:
        return color(row, item.tipo);
    // The card may cut the second line short; the tooltip gives it whole.
    case Qt::ToolTipRole:
        return segunda(row, item.tipo);
    default:
        return {};
    }
}

// Badge and colour both take the state from here, so the fallback ("recepcion" for orders,
// "borrador" for quotes) gives a matching pair.
QString BuscadorResultadosModelo::estado(const Row &row, int tipo)
{
    return rowText(row, u"estado"_s, tipo == Tipo::HitOrden ? u"recepcion"_s : u"borrador"_s);
}

// Each kind has a fallback text because pintarTarjeta takes an empty first line to mean an unread
// row and leaves out the chevron. A new kind needs one too.
QString BuscadorResultadosModelo::primera(const Row &row, int tipo)
{
    switch (tipo) {
    case Tipo::HitOrden:
        return rowText(row, u"folio"_s, u"OT-S/N"_s);
    case Tipo::HitCotizacion:
        return rowText(row, u"folio"_s, u"COT-S/N"_s);
    case Tipo::HitCliente:
        return rowText(row, u"nombre"_s, u"Cliente"_s);
    default:
        return rowText(row, u"descripcion"_s, u"Producto"_s);
    }
}

QString BuscadorResultadosModelo::insignia(const Row &row, int tipo)
{
    // An order's state by its name, in the badges' capitals ("EN REPARACIÓN"), never its code.
    if (tipo == Tipo::HitOrden)
        return EstadosOrden::nombre(estado(row, tipo)).toUpper();
    if (tipo == Tipo::HitCotizacion)
        return estado(row, tipo).toUpper();
    if (tipo == Tipo::HitProducto)
        return rowText(row, u"clave"_s);
    return {};
}

// Joins only the parts the row has: a product with compatibility "X" and stock 3 gives "X • Stock:
// 3". The customer name, the count of motorcycles and the stock are put in regardless, so the line
// is not left blank.
QString BuscadorResultadosModelo::segunda(const Row &row, int tipo)
{
    QStringList partes;
    if (tipo == Tipo::HitOrden || tipo == Tipo::HitCotizacion) {
        partes << rowText(row, u"cliente_nombre"_s, u"Cliente General"_s);
        const QString moto = buscadorMoto(row);
        if (!moto.isEmpty())
            partes << moto;
    } else if (tipo == Tipo::HitCliente) {
        if (!rowText(row, u"telefono"_s).isEmpty())
            partes << u"Tel: "_s + rowText(row, u"telefono"_s);
        if (!rowText(row, u"rfc"_s).isEmpty())
            partes << u"RFC: "_s + rowText(row, u"rfc"_s);
        const qint64 motos = rowInt(row, u"total_motos"_s);
        partes << ConteoTexto::conteo(motos, u"moto"_s, u"motos"_s);
    } else {
        if (!rowText(row, u"compatibilidad"_s).isEmpty())
            partes << rowText(row, u"compatibilidad"_s);
        partes << u"Stock: "_s + buscadorCantidad(rowDouble(row, u"stock"_s));
    }
    return partes.join(u" • "_s);
}

QColor BuscadorResultadosModelo::color(const Row &row, int tipo)
{
    if (tipo == Tipo::HitOrden)
        return buscadorColorOrden(estado(row, tipo));
    if (tipo == Tipo::HitCotizacion)
        return buscadorColorCotizacion(estado(row, tipo));
    return buscadorSecciones().at(tipo).color;
}

// Returns the hit's row, reading its page on first need, or null when it cannot be had. The
// callbacks run inside data(), often amid a paint, while `item` still refers into m_items, so they
// must leave the list as it is until data() has returned.
const Row *BuscadorResultadosModelo::fila(const Item &item) const
{
    HitsBusqueda &hits = m_resultados->de(BuscadorGlobal::Tipo(item.tipo));
    if (const Row *row = hits.fila(item.indice))
        return row;
    // Integer division finds the page: if pages held 50 rows, hit 120 would be on page 2, read
    // from row 100.
    const qsizetype pagina = item.indice / BuscadorGlobal::kFilasPorPagina;
    // Kind and page packed in one number, the kind from bit 40 up, so page 3 of customers and page
    // 3 of products stay apart.
    const qint64 clave = qint64(item.tipo) << 40 | pagina;
    if (m_intentadas.contains(clave))
        return nullptr;
    // Marked before the read, so a failing page is tried once and not at every repaint, and a
    // callback that asks for the same row does not start a second read.
    m_intentadas.insert(clave);
    try {
        // alCambiar is told only when rows did arrive, as the other cards of the page can now be
        // drawn as well.
        if (BuscadorGlobal::leerFilas(hits, pagina * BuscadorGlobal::kFilasPorPagina, BuscadorGlobal::kFilasPorPagina) > 0
            && alCambiar)
            alCambiar();
    } catch (const std::exception &error) {
        if (alFallar)
            alFallar(error);
    }
    // Looked up again, since the page may have been read without this record; the result is then
    // null and data shows an empty card.
    return hits.fila(item.indice);
}
