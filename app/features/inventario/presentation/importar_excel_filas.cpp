/*
 * Shows the import preview as a list of cards. The model turns each row into ready texts and
 * flags, served by role, and the delegate reads those roles to measure a card in sizeHint and draw
 * it in paint. The model holds only a pointer to the rows: reiniciar swaps the pointer under a
 * full reset, while refrescar announces new values in the same rows. Measuring and drawing share
 * the constants and the two text helpers, so a change of spacing or font in one has to be made in
 * the other.
 */
#include "features/inventario/presentation/importar_excel_barra.h"
#include "features/inventario/presentation/importar_excel_filas.h"

#include "core/theme/app_theme.h"
#include "core/utils/formato_mx.h"
#include "core/widgets/iconos.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using namespace ImportarColores;
using VistaPreviaImportacion::FilaImportacion;

namespace {


// These heights, margins and the icon size feed both sizeHint and paint. The bare gaps (4, 8, 12,
// 24) are written out in both, so they have to be changed in pairs.
constexpr int kRelleno = 12;
constexpr int kLinea1 = 24;
constexpr int kLinea2 = 20;
constexpr int kLinea3 = 18;
constexpr int kEspacio = 6;
constexpr int kIconoFranja = 16;

// Cuts the decimals toward zero instead of rounding: 3.9 gives "3" and -2.7 gives "-2".
QString truncado(double valor)
{
    return QString::number(qint64(std::trunc(valor)));
}

QFont fuente(int tam, int peso)
{
    return AppTheme::fuente(tam, peso);
}

// The third line's parts flowed into lines of `ancho`: where each starts.
QList<QPoint> fluir(const QStringList &partes, const QFontMetrics &fm, int ancho, int *lineas)
{
    // Each point holds x in pixels but y as a line number, which paint multiplies by kLinea3. With
    // a width of 300 and parts of 150, 100 and 80, the places are (0,0), (164,0) and (0,1): the
    // third would end at 278 + 80 = 358, so it wraps, and `lineas` becomes 2.
    QList<QPoint> lugares;
    int x = 0;
    int linea = 0;
    constexpr int hueco = 14;
    for (const QString &p : partes) {
        const int w = fm.horizontalAdvance(p);
        // The test on x lets a part wider than the whole line stay at its start, rather than leave
        // an empty line above it; paint elides it.
        if (x > 0 && x + w > ancho) {
            ++linea;
            x = 0;
        }
        lugares << QPoint(x, linea);
        x += w + hueco;
    }
    *lineas = partes.isEmpty() ? 1 : linea + 1;
    return lugares;
}

int altoProblemas(const QString &texto, int ancho)
{
    // The font has to be the one paint uses for the strip, or the measured height would not fit
    // the wrapped text. The 10000 is only room to grow downwards.
    const QFontMetrics fm(fuente(12, 600));
    return fm.boundingRect(QRect(0, 0, ancho, 10000), Qt::TextWordWrap, texto).height();
}

} // namespace

// Passing null empties the model. The list is not copied, so it must stay alive and keep its rows
// until the next call; views drop their old indexes through the reset.
void FilasImportacionModelo::reiniciar(const QList<FilaImportacion> *filas)
{
    beginResetModel();
    m_filas = filas;
    endResetModel();
}

// Only for changed values: a different number of rows needs reiniciar. The guard avoids sending
// invalid indexes when the list is empty.
void FilasImportacionModelo::refrescar()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

int FilasImportacionModelo::rowCount(const QModelIndex &parent) const
{
    // A valid parent has no children because the list is flat, and a null pointer counts as no
    // rows.
    return parent.isValid() || !m_filas ? 0 : int(m_filas->size());
}

QString FilasImportacionModelo::estado(const FilaImportacion &f)
{
    // The error is tested first, so a faulty row that already exists in the catalogue still reads
    // "ERROR".
    if (f.tieneError())
        return u"ERROR"_s;
    return f.existe ? u"ACTUALIZAR"_s : u"NUEVO"_s;
}

QString FilasImportacionModelo::stock(const FilaImportacion &f)
{
    return truncado(f.stockActual) + u" → "_s + truncado(f.stockResultante) + u' ' + f.unidadMedida;
}

QString FilasImportacionModelo::diferencia(const FilaImportacion &f)
{
    // The empty text matters to paint, which then reserves no width for the difference. A negative
    // number brings its own minus sign; only the plus is added by hand.
    if (f.diferencia == 0.0)
        return {};
    return f.diferencia > 0.0 ? u"(+"_s + truncado(f.diferencia) + u')' : u"("_s + truncado(f.diferencia) + u')';
}

QStringList FilasImportacionModelo::lineaPrecio(const FilaImportacion &f)
{
    // The order is a contract with paint, which colours by position: the price comes first, and a
    // last part that does not start with "Cat: " is taken as the compatibility.
    QStringList partes{u"Precio de Venta: "_s + FormatoMx::moneda(f.precioVenta)};
    // A cost above 0 also protects the division below. A cost of 100 and a price of 150 give
    // "Margen: +50.0%"; a price at or below the cost adds no margin part.
    if (f.costo > 0.0) {
        partes << u"Costo: "_s + FormatoMx::moneda(f.costo);
        if (f.precioVenta > f.costo)
            partes << u"Margen: +"_s + QString::number((f.precioVenta - f.costo) / f.costo * 100.0, 'f', 1) + u'%';
    }
    partes << u"Cat: "_s + f.categoria;
    if (!f.compatibilidad.trimmed().isEmpty())
        partes << f.compatibilidad;
    return partes;
}

QVariant FilasImportacionModelo::data(const QModelIndex &index, int role) const
{
    // The check compares the row with rowCount, which is 0 while the pointer is null, so no index
    // gets past it to the dereference below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FilaImportacion &f = m_filas->at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return f.descripcion.isEmpty() ? u"[Descripción faltante]"_s : f.descripcion;
    case RolEstado:
        return estado(f);
    case RolFila:
        return QString(u"Fila "_s + QString::number(f.numeroFila));
    case RolSku:
        return QString(u"SKU: "_s + (f.clave.isEmpty() ? u"[Sin clave]"_s : f.clave));
    case RolStock:
        return stock(f);
    case RolDiferencia:
        return diferencia(f);
    case RolPrecio:
        return lineaPrecio(f);
    case RolProblemas:
        return f.errores.join(u" • "_s);
    case RolConError:
        return f.tieneError();
    case RolNegativa:
        return f.diferencia < 0.0;
    default:
        return {};
    }
}

QHash<int, QByteArray> FilasImportacionModelo::roleNames() const
{
    // Starting from the base names keeps the standard roles reachable by name beside these.
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(RolEstado, "estado");
    roles.insert(RolFila, "fila");
    roles.insert(RolSku, "sku");
    roles.insert(RolStock, "stock");
    roles.insert(RolDiferencia, "diferencia");
    roles.insert(RolPrecio, "precio");
    roles.insert(RolProblemas, "problemas");
    return roles;
}

QSize FilaImportacionDelegado::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // From 200 pixels up this is the same width paint gets for its area, so both wrap the parts at
    // the same places.
    const int ancho = std::max(200, option.rect.width()) - 2 * kRelleno;
    int lineas = 1;
    fluir(index.data(FilasImportacionModelo::RolPrecio).toStringList(), QFontMetrics(fuente(12, 600)), ancho, &lineas);
    // With one line of parts this is 12 + 24 + 6 + 20 + 4 + 18 + 12 = 96, and the view gets 106
    // with the gap between cards.
    int alto = kRelleno + kLinea1 + kEspacio + kLinea2 + 4 + lineas * kLinea3 + kRelleno;
    if (index.data(FilasImportacionModelo::RolConError).toBool()) {
        const QString problemas = index.data(FilasImportacionModelo::RolProblemas).toString();
        // The strip's text loses 12 at each side, the icon and 8 between them: a card 400 wide
        // leaves 376 inside and 328 for the text. The 8 is the gap above the strip and the 12 its
        // upper and lower padding.
        alto += 8 + std::max(kIconoFranja, altoProblemas(problemas, ancho - 24 - kIconoFranja - 8)) + 12;
    }
    return {option.rect.width(), alto + kSeparacion};
}

void FilaImportacionDelegado::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool error = index.data(FilasImportacionModelo::RolConError).toBool();
    // The gap between cards belongs to the item's rectangle and is left unpainted at the bottom.
    // The half pixel centres the one-pixel border on the pixel grid.
    const QRectF tarjeta = QRectF(option.rect.adjusted(0, 0, 0, -kSeparacion)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath borde;
    borde.addRoundedRect(tarjeta, 12, 12);
    painter->fillPath(borde, error ? QColor(0xFE, 0xF2, 0xF2) : QColor(Qt::white));
    painter->setPen(QPen(error ? QColor(0xFC, 0xA5, 0xA5) : AppTheme::lineaFina(), 1));
    painter->drawPath(borde);

    const QRect area = option.rect.adjusted(kRelleno, kRelleno, -kRelleno, -kSeparacion - kRelleno);
    int x = area.left();
    int y = area.top();

    // First line: the chips and the key at the left, the stock at the right.
    const auto chip = [&](const QString &texto, const QColor &fondo, const QColor &tinta) {
        // The font is set before measuring because the chip's width comes from the painter's font.
        // Each call moves x past the chip, so the order of calls is the order on screen, and x
        // then marks where the key begins.
        painter->setFont(fuente(10, 800));
        const QFontMetrics fm(painter->font());
        const QRect r(x, y + 2, fm.horizontalAdvance(texto) + 14, kLinea1 - 4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fondo);
        painter->drawRoundedRect(r, 6, 6);
        painter->setPen(tinta);
        painter->drawText(r, Qt::AlignCenter, texto);
        x = r.right() + 8;
    };
    const QString estado = index.data(FilasImportacionModelo::RolEstado).toString();
    const QColor colorEstado = error ? kRojo : estado == u"NUEVO"_s ? kVerde : kAzul;
    chip(estado, colorEstado, Qt::white);
    chip(index.data(FilasImportacionModelo::RolFila).toString(), AppTheme::superficieSuave(), AppTheme::textoSecundario());

    const bool negativa = index.data(FilasImportacionModelo::RolNegativa).toBool();
    const QString diferencia = index.data(FilasImportacionModelo::RolDiferencia).toString();
    const QString stock = index.data(FilasImportacionModelo::RolStock).toString();
    painter->setFont(fuente(12, 700));
    const QFontMetrics fmStock(painter->font());
    // The 6 is the gap between stock and difference. With a right edge of 376, a difference 30
    // wide and a stock 80 wide, the stock's box runs from 256 to 340 and the difference starts at
    // 346.
    const int anchoDif = diferencia.isEmpty() ? 0 : fmStock.horizontalAdvance(diferencia) + 6;
    const int anchoStock = fmStock.horizontalAdvance(stock) + 4; // room for rounding, so it is never elided
    const int derecha = area.right();
    painter->setPen(negativa ? kRojo : kVerde);
    if (!diferencia.isEmpty())
        painter->drawText(QRect(derecha - anchoDif + 6, y, anchoDif, kLinea1), Qt::AlignLeft | Qt::AlignVCenter,
                          diferencia);
    // The maximum with x keeps the stock off the chips in a narrow card. It is then elided from
    // the left, which keeps the resulting stock and the unit readable.
    const int inicioStock = std::max(x, derecha - anchoDif - anchoStock);
    painter->setPen(negativa ? kRojo : kVerde);
    painter->drawText(QRect(inicioStock, y, derecha - anchoDif - inicioStock, kLinea1), Qt::AlignRight | Qt::AlignVCenter,
                      fmStock.elidedText(stock, Qt::ElideLeft, derecha - anchoDif - inicioStock));
    painter->setFont(fuente(12, 700));
    painter->setPen(AppTheme::textoPrincipal());
    // The key takes what is left between the chips and the stock, less a gap of 10, and shrinks to
    // nothing before it overlaps them.
    const int anchoSku = std::max(0, inicioStock - 10 - x);
    painter->drawText(QRect(x, y, anchoSku, kLinea1), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font())
                          .elidedText(index.data(FilasImportacionModelo::RolSku).toString(), Qt::ElideRight, anchoSku));

    // Second line: the description.
    y += kLinea1 + kEspacio;
    painter->setFont(fuente(14, 600));
    painter->setPen(AppTheme::textoPrincipal());
    painter->drawText(QRect(area.left(), y, area.width(), kLinea2), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(painter->font()).elidedText(index.data().toString(), Qt::ElideRight, area.width()));

    // Third line, wrapping: price, cost, margin, category, compatibility.
    y += kLinea2 + 4;
    painter->setFont(fuente(12, 600));
    const QFontMetrics fm(painter->font());
    const QStringList partes = index.data(FilasImportacionModelo::RolPrecio).toStringList();
    int lineas = 1;
    // The same parts, font and helper as in sizeHint, so the number of lines matches the height
    // the view reserved.
    const QList<QPoint> lugares = fluir(partes, fm, area.width(), &lineas);
    for (int i = 0; i < partes.size(); ++i) {
        const QString &p = partes.at(i);
        QColor color = AppTheme::textoSecundario();
        if (i == 0)
            color = p.endsWith(u"$0.00"_s) ? kRojo : kVerde;
        else if (p.startsWith(u"Margen:"_s) || (i == partes.size() - 1 && !p.startsWith(u"Cat: "_s)))
            color = kAzul;
        painter->setPen(color);
        const QPoint lugar = lugares.at(i);
        // Eliding to the rest of the line matters for a part that is wider than the line on its
        // own, since fluir places it anyway.
        painter->drawText(QRect(area.left() + lugar.x(), y + lugar.y() * kLinea3, area.width() - lugar.x(), kLinea3),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          fm.elidedText(p, Qt::ElideRight, area.width() - lugar.x()));
    }
    y += lineas * kLinea3;

    // The problems, in a red strip.
    if (error) {
        y += 8;
        const QString problemas = index.data(FilasImportacionModelo::RolProblemas).toString();
        const int anchoTexto = area.width() - 24 - kIconoFranja - 8;
        // Here the 12 of padding is part of the strip's height, and the text starts 6 below its
        // top. Together with the 8 above it, this uses up exactly what sizeHint added for an
        // error.
        const int alto = std::max(kIconoFranja, altoProblemas(problemas, anchoTexto)) + 12;
        const QRect franja(area.left(), y, area.width(), alto);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0xFE, 0xE2, 0xE2));
        painter->drawRoundedRect(franja, 8, 8);
        painter->drawPixmap(franja.left() + 12, franja.top() + 6,
                            Iconos::pixmapPorNombre(u"cancel"_s, kIconoFranja, kRojo));
        painter->setFont(fuente(12, 600));
        painter->setPen(QColor(0x99, 0x1B, 0x1B));
        painter->drawText(QRect(franja.left() + 12 + kIconoFranja + 8, franja.top() + 6, anchoTexto, alto - 12),
                          Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, problemas);
    }
    painter->restore();
}
