/*
 * Turns sales into ready-made card texts held by a flat list model, and paints those cards with a
 * delegate. The model formats date, total and payment method as rows are loaded, so painting works
 * on finished strings. The delegate draws its fixed pictures once in its constructor, then
 * measures a card by row and width; sizeHint() and paint() share that measurement, so the height
 * reserved fits what is drawn. Clicks return through editorEvent(), which tests the rectangles
 * paint() draws in and emits the sale's id to open or print it.
 */
#include "features/tienda_pos/presentation/ventas_historial_vista.h"

#include "theme/app_theme.h"
#include "utils/formato_mx.h"
#include "widgets/iconos.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace {
// Logical pixels, shared by measuring, painting and hit testing, so a change here moves all three
// together.
constexpr int kPadH = 12;
constexpr int kPadV = 10;
constexpr int kTile = 42;
constexpr int kHueco = 12;
constexpr int kAltoBoton = 26;
constexpr int kIconoBoton = 15;

// The constructor measures these texts to size the button and badges, so the pictures grow with
// the wording.
const QString kTextoImprimir = u"Imprimir"_s;
const QString kCompletada = u"COMPLETADA"_s;
const QString kCancelada = u"CANCELADA"_s;

// The same colour at 12% opacity, so a tile or badge background always matches the glyph or text
// drawn over it.
QColor histTinte(const QColor &color)
{
    QColor tinte = color;
    tinte.setAlphaF(0.12f);
    return tinte;
}

QFont histTachada(QFont fuente)
{
    fuente.setStrikeOut(true);
    return fuente;
}

// A transparent pixmap of `tamano` logical pixels at the screen's ratio, drawn by `dibujar`.
template <typename F> QPixmap histPintado(QSize tamano, F dibujar)
{
    // Without an application object the ratio falls back to 1.0. At 1.5, a 42-pixel tile gets a
    // 63-pixel pixmap.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(tamano * ratio);
    // Set before the painter opens, so `dibujar` works in logical coordinates whatever the ratio.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's contents are uninitialised; without this fill the rounded corners would show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    dibujar(p, QRect(QPoint(0, 0), tamano));
    return pixmap;
}

// The 14 extra pixels leave 7 on either side of the text, and the 4 extra leave 2 above and below.
// The constructor and paint() repeat both numbers when they reserve room for the badge, so they
// must change together.
QPixmap histBadge(const QString &texto, const QColor &color, const QFont &fuente)
{
    const QFontMetrics fm(fuente);
    return histPintado(QSize(fm.horizontalAdvance(texto) + 14, fm.height() + 4), [&](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(histTinte(color));
        p.drawRoundedRect(r, 7, 7);
        p.setFont(fuente);
        p.setPen(color);
        p.drawText(r, Qt::AlignCenter, texto);
    });
}

// The state's tile: its icon on the state's colour.
QPixmap histTile(Icono icono, const QColor &color)
{
    const QPixmap glifo = Iconos::pixmap(icono, 22, color);
    return histPintado(QSize(kTile, kTile), [&](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(histTinte(color));
        p.drawRoundedRect(r, 12, 12);
        p.drawPixmap((kTile - 22) / 2, (kTile - 22) / 2, glifo);
    });
}

// `ancho` must be the constructor's sum: 8 of margin, the 15-pixel icon, a gap of 4, the text and
// 8 more. The text therefore starts at x = 27; a narrower picture would squeeze it.
QPixmap histBoton(int ancho, const QFont &fuente)
{
    const QPixmap impresora = Iconos::pixmap(Icono::Imprimir, kIconoBoton, AppTheme::primario());
    return histPintado(QSize(ancho, kAltoBoton), [&](QPainter &p, const QRect &r) {
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::verdeClaro());
        p.drawRoundedRect(r, 8, 8);
        p.drawPixmap(8, (kAltoBoton - kIconoBoton) / 2, impresora);
        p.setFont(fuente);
        p.setPen(AppTheme::primario());
        p.drawText(r.adjusted(8 + kIconoBoton + 4, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter, kTextoImprimir);
    });
}
} // namespace

int VentasHistorialModelo::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : int(m_tarjetas.size());
}

QVariant VentasHistorialModelo::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Tarjeta &t = m_tarjetas.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return t.folio;
    case Qt::AccessibleTextRole:
        // Folio, detail and total in one string, so a screen reader gets the painted card's main
        // content.
        return QString(t.folio + u' ' + t.detalle + u' ' + t.total);
    case RolId:
        return t.id;
    case RolEstado:
        return t.cancelada ? u"CANCELADA"_s : u"COMPLETADA"_s;
    case RolDetalle:
        return t.detalle;
    case RolCliente:
        return t.cliente;
    case RolTotal:
        return t.total;
    case RolCancelada:
        return t.cancelada;
    default:
        return {};
    }
}

// Does the formatting once per sale, not at every repaint. A missing folio becomes N/A, and a date
// the formatter returns empty for is shown as it was stored.
VentasHistorialModelo::Tarjeta VentasHistorialModelo::deVenta(const VentaHistorial &v)
{
    Tarjeta t;
    t.id = v.id;
    t.folio = v.folio.isEmpty() ? u"N/A"_s : v.folio;
    const QString fecha = FormatoMx::fechaHoraDeIso(v.fecha);
    t.detalle = (fecha.isEmpty() ? v.fecha : fecha) + u" • "_s + v.formaPago.toUpper();
    t.cliente = v.clienteNombre;
    t.total = FormatoMx::moneda(v.total);
    t.cancelada = v.cancelada();
    return t;
}

// A reset tells views that every row and index they hold is void, which suits a new result set;
// agregar() keeps the existing rows.
void VentasHistorialModelo::reemplazar(const QList<VentaHistorial> &ventas)
{
    beginResetModel();
    m_tarjetas.clear();
    m_tarjetas.reserve(ventas.size());
    for (const VentaHistorial &v : ventas)
        m_tarjetas.append(deVenta(v));
    endResetModel();
}

void VentasHistorialModelo::agregar(const QList<VentaHistorial> &ventas)
{
    // With no sales the last row would come before the first, a range beginInsertRows() does not
    // accept.
    if (ventas.isEmpty())
        return;
    // Both ends are inclusive: 50 cards plus 50 new ones announce rows 50 to 99. The call must
    // come before the cards are appended.
    beginInsertRows({}, int(m_tarjetas.size()), int(m_tarjetas.size() + ventas.size() - 1));
    for (const VentaHistorial &v : ventas)
        m_tarjetas.append(deVenta(v));
    endInsertRows();
}

// Prepares what does not depend on a sale: fonts, metrics, fixed sizes and pictures. Initialisers
// build on one another (font, metric, width, pixmap) and C++ runs them in the order the class
// declares the members, so that declaration order must follow these dependencies.
VentasHistorialDelegado::VentasHistorialDelegado(QObject *parent)
    : QStyledItemDelegate(parent), m_fuenteFolio(AppTheme::fuente(15, 800)), m_fuenteBadge(AppTheme::fuente(10, 800)),
      m_fuenteLinea(AppTheme::fuente(12, 500)), m_fuenteTotal(AppTheme::fuente(16, 800)),
      m_fuenteTachada(histTachada(m_fuenteTotal)), m_fuenteBoton(AppTheme::fuente(12, 700)),
      m_metricaFolio(m_fuenteFolio), m_metricaBadge(m_fuenteBadge), m_metricaLinea(m_fuenteLinea),
      m_metricaTotal(m_fuenteTotal),
      m_anchoBoton(8 + kIconoBoton + 4 + QFontMetrics(m_fuenteBoton).horizontalAdvance(kTextoImprimir) + 8),
      m_altoFolio(qMax(m_metricaFolio.height(), m_metricaBadge.height() + 4)),
      m_altoDerecha(m_metricaTotal.height() + 4 + kAltoBoton),
      m_anchoCompletada(m_metricaBadge.horizontalAdvance(kCompletada) + 14),
      m_anchoCancelada(m_metricaBadge.horizontalAdvance(kCancelada) + 14),
      m_tileCompletada(histTile(Icono::Recibo, AppTheme::secundario())),
      m_tileCancelada(histTile(Icono::Cancelar, AppTheme::error())), m_boton(histBoton(m_anchoBoton, m_fuenteBoton)),
      m_badgeCompletada(histBadge(kCompletada, AppTheme::secundario(), m_fuenteBadge)),
      m_badgeCancelada(histBadge(kCancelada, AppTheme::error(), m_fuenteBadge))
{
}

// The cell minus its right margin and the gap below it. sizeHint() adds that same gap to the
// height, so the two must agree.
QRect VentasHistorialDelegado::rectTarjeta(const QRect &celda)
{
    return celda.adjusted(0, 0, -kMargenDerecho, -kSeparacion);
}

// The total and the button form one block, centred vertically in the card. QRect::right() is the
// last pixel inside, hence the + 1: in a card 400 wide starting at 0, the button ends at x = 387,
// leaving 12 free.
QRect VentasHistorialDelegado::rectImprimir(const QRect &celda) const
{
    const QRect tarjeta = rectTarjeta(celda);
    const int arriba = tarjeta.top() + (tarjeta.height() - m_altoDerecha) / 2;
    return {tarjeta.right() - kPadH - m_anchoBoton + 1, arriba + m_metricaTotal.height() + 4, m_anchoBoton, kAltoBoton};
}

int VentasHistorialDelegado::altoTexto(const QString &texto, int ancho, bool &unaLinea) const
{
    // Most texts fit on one line: one shaping, not a wrapped layout.
    unaLinea = m_metricaLinea.horizontalAdvance(texto) <= ancho;
    if (unaLinea)
        return m_metricaLinea.height();
    // The 1000 is just a tall layout area; the height returned is that of the wrapped text.
    return m_metricaLinea.boundingRect(QRect(0, 0, ancho, 1000), Qt::TextWordWrap, texto).height();
}

// Lays out a card once and keeps the result by row, measuring again when the width differs. The
// reference points into that cache; paint() holds it while drawing a single row and measures no
// other meanwhile.
const VentasHistorialDelegado::Medida &VentasHistorialDelegado::medida(const VentasHistorialModelo::Tarjeta &t,
                                                                       int fila, int ancho) const
{
    Medida &m = m_medidas[fila];
    if (m.ancho == ancho)
        return m;
    m.ancho = ancho;
    m.anchoDerecha = qMax(m_metricaTotal.horizontalAdvance(t.total), m_anchoBoton);
    // What remains after paddings, tile, two gaps and the right column: for 400 wide with a
    // 90-pixel column, 400 - 24 - 42 - 24 - 90 = 220. The floor of 40 keeps the width positive in
    // a very narrow view.
    m.anchoTexto = qMax(40, ancho - 2 * kPadH - kTile - 2 * kHueco - m.anchoDerecha);
    const int anchoBadge = t.cancelada ? m_anchoCancelada : m_anchoCompletada;
    const int libreFolio = qMax(20, m.anchoTexto - anchoBadge - 8);
    m.anchoFolio = m_metricaFolio.horizontalAdvance(t.folio);
    // Compared before the width is capped below, since afterwards it could never exceed the free
    // space.
    m.folioCortado = m.anchoFolio > libreFolio;
    m.anchoFolio = qMin(m.anchoFolio, libreFolio);
    m.altoDetalle = altoTexto(t.detalle, m.anchoTexto, m.detalleEnUnaLinea);
    m.altoCliente = t.cliente.isEmpty() ? 0 : altoTexto(t.cliente, m.anchoTexto, m.clienteEnUnaLinea);
    // The gaps of 3 are the ones paint() adds to y. With a 20-pixel folio row and 16-pixel lines,
    // a card with a customer needs 20 + 3 + 16 + 3 + 16 = 58, so 78 with padding if the right
    // column is no taller.
    const int centro = m_altoFolio + 3 + m.altoDetalle + (t.cliente.isEmpty() ? 0 : 3 + m.altoCliente);
    m.alto = 2 * kPadV + qMax(kTile, qMax(centro, m_altoDerecha));
    return m;
}

QSize VentasHistorialDelegado::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast is unchecked: the view must use this model directly, as a proxy in between would
    // make it invalid.
    const auto *modelo = static_cast<const VentasHistorialModelo *>(index.model());
    // The view's own width: the cards fill it, and their texts wrap to it.
    const int ancho = (option.widget ? option.widget->width() : option.rect.width()) - kMargenDerecho;
    return {1, medida(modelo->tarjeta(index.row()), index.row(), ancho).alto + kSeparacion};
}

void VentasHistorialDelegado::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *modelo = static_cast<const VentasHistorialModelo *>(index.model());
    const VentasHistorialModelo::Tarjeta &t = modelo->tarjeta(index.row());
    const QRect tarjeta = rectTarjeta(option.rect);
    const Medida &m = medida(t, index.row(), tarjeta.width());
    const bool encima = option.state & QStyle::State_MouseOver;

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(encima ? AppTheme::menta() : AppTheme::lineaFina(), 1));
    p->setBrush(AppTheme::superficie());
    // Half a pixel inwards centres the 1-pixel outline on whole pixels, keeping it sharp and
    // inside the card.
    p->drawRoundedRect(QRectF(tarjeta).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);

    // The state's tile
    const QRect tile(tarjeta.left() + kPadH, tarjeta.top() + (tarjeta.height() - kTile) / 2, kTile, kTile);
    p->drawPixmap(tile.topLeft(), t.cancelada ? m_tileCancelada : m_tileCompletada);

    // The middle column: folio and badge, date and method, customer
    const int x = tile.right() + 1 + kHueco;
    int y = tarjeta.top() + kPadV;
    p->setFont(m_fuenteFolio);
    p->setPen(AppTheme::textoPrincipal());
    p->drawText(QRect(x, y, m.anchoFolio + 1, m_altoFolio), Qt::AlignLeft | Qt::AlignVCenter,
                m.folioCortado ? m_metricaFolio.elidedText(t.folio, Qt::ElideRight, m.anchoFolio) : t.folio);
    const QPixmap &badge = t.cancelada ? m_badgeCancelada : m_badgeCompletada;
    const int altoBadge = m_metricaBadge.height() + 4;
    // Follows the folio's drawn width, so the badge sits right beside a short folio and still fits
    // after a cut one.
    p->drawPixmap(x + m.anchoFolio + 8, y + (m_altoFolio - altoBadge) / 2, badge);
    y += m_altoFolio + 3;
    p->setFont(m_fuenteLinea);
    p->setPen(AppTheme::textoSecundario());
    p->drawText(QRect(x, y, m.anchoTexto, m.altoDetalle),
                m.detalleEnUnaLinea ? int(Qt::AlignLeft) : int(Qt::TextWordWrap), t.detalle);
    y += m.altoDetalle + 3;
    if (!t.cliente.isEmpty())
        p->drawText(QRect(x, y, m.anchoTexto, m.altoCliente),
                    m.clienteEnUnaLinea ? int(Qt::AlignLeft) : int(Qt::TextWordWrap), t.cliente);

    // The right column: the total over the button
    const QRect boton = rectImprimir(option.rect);
    const int derecha = tarjeta.right() - kPadH + 1;
    p->setFont(t.cancelada ? m_fuenteTachada : m_fuenteTotal);
    p->setPen(t.cancelada ? AppTheme::textoSugerencia() : AppTheme::textoPrincipal());
    const int altoTotal = m_metricaTotal.height();
    // Placed upwards from the button, which lands the total at the top of the block centred by
    // rectImprimir().
    p->drawText(QRect(derecha - m.anchoDerecha, boton.top() - 4 - altoTotal, m.anchoDerecha, altoTotal),
                Qt::AlignRight | Qt::AlignVCenter, t.total);
    p->drawPixmap(boton.topLeft(), m_boton);
    p->restore();
}

// Acts on a left-button release inside the card; the margin and the gap between cards do nothing.
// Returning false leaves the event unhandled by the delegate.
bool VentasHistorialDelegado::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                          const QModelIndex &index)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint punto = mouse->position().toPoint();
    if (mouse->button() != Qt::LeftButton || !rectTarjeta(option.rect).contains(punto))
        return false;
    const qint64 id = model->data(index, VentasHistorialModelo::RolId).toLongLong();
    // The button lies inside the card, so it is tested first; otherwise printing would open the
    // sale instead.
    if (rectImprimir(option.rect).contains(punto))
        Q_EMIT imprimir(id);
    else
        Q_EMIT abrir(id);
    return true;
}
