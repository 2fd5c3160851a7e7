/*
 * Turns the rows of a supplier's sheet into reception lines and new-product entries. A Mapeo,
 * guessed from the headers, says which column feeds which field; leerFilas applies it to build
 * FilaCompra values, and emparejar splits those between products the catalogue knows and entries
 * still to be created. After the creation, lineasDeNuevas looks the entries up again and gives
 * their lines. No state is kept between calls, so each step depends just on what it is handed. An
 * unreadable quantity does not stop a row: it becomes 1 and carries a doubtful mark along.
 */
#include "features/inventario/services/recepcion_compras.h"

#include "utils/dinero.h"
#include "utils/producto_search_helper.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ComprasRecepcion {

namespace {

// Ties one field of Mapeo, through a pointer to member, to the words that claim a header for it:
// `contiene` matches anywhere in the text, `exacto` only the whole of it. A text as short as "id"
// is kept exact because it also occurs inside longer words such as "unidad".
struct Regla {
    int Mapeo::*destino;
    QStringList contiene;
    QStringList exacto;
};

// The order is the priority. With SKU followed by Producto, SKU takes the code column, so
// Producto, which "prod" would also claim for the code, falls through to the description.
const Regla kReglas[] = {
    {&Mapeo::clave, {u"clave"_s, u"sku"_s, u"codigo"_s, u"ref"_s, u"parte"_s, u"art"_s, u"prod"_s}, {u"id"_s}},
    {&Mapeo::cantidad, {u"cant"_s, u"pieza"_s, u"pza"_s, u"recib"_s, u"unid"_s, u"surti"_s}, {u"qty"_s}},
    {&Mapeo::costo, {u"cost"_s, u"precio"_s, u"compra"_s, u"unitario"_s, u"neto"_s}, {u"p_costo"_s}},
    {&Mapeo::descripcion,
     {u"desc"_s, u"nombre"_s, u"concepto"_s, u"detalle"_s, u"articulo"_s, u"producto"_s},
     {}},
};

bool comprasCumple(const Regla &regla, const QString &normal)
{
    if (regla.exacto.contains(normal))
        return true;
    return std::any_of(regla.contiene.cbegin(), regla.contiene.cend(),
                       [&normal](const QString &palabra) { return normal.contains(palabra); });
}

// The cell's digits and full stops, everything else dropped ("$1,250.50" → "1250.50").
QString comprasDigitos(const QString &celda)
{
    QString out;
    out.reserve(celda.size());
    for (const QChar c : celda) {
        if ((c >= u'0' && c <= u'9') || c == u'.')
            out.append(c);
    }
    return out;
}

// Gives nothing for a cell without digits and for one with two points: "1.2.3" keeps both and does
// not convert.
std::optional<double> comprasNumero(const QString &celda)
{
    bool ok = false;
    const double valor = comprasDigitos(celda).toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

// The pointer looks into `fila` and lasts no longer than it does. Null stands for both an omitted
// column (-1) and a row too short to reach it, which callers treat differently from a cell that is
// there but empty.
const QString *comprasCelda(const QStringList &fila, int columna)
{
    return columna >= 0 && columna < fila.size() ? &fila.at(columna) : nullptr;
}

QString comprasTexto(const QStringList &fila, int columna)
{
    const QString *c = comprasCelda(fila, columna);
    return c ? *c : QString();
}

// Each distinct folded code once in `claves` (for one walk of the catalogue), and for each
// item the position of its code there.
template <typename T, typename Clave>
QList<qsizetype> comprasClaves(const QList<T> &items, QStringList *claves, Clave clave)
{
    // Two items whose codes fold to the same text share one position: codes A, B, A give `claves`
    // {A, B} and positions 0, 1, 0. The result runs parallel to `items`, so callers index both
    // with the same i.
    QHash<QString, qsizetype> indice;
    QList<qsizetype> posiciones;
    posiciones.reserve(items.size());
    for (const T &item : items) {
        const QString normal = ProductoSearchHelper::normalizar(clave(item));
        auto it = indice.constFind(normal);
        if (it == indice.cend()) {
            it = indice.insert(normal, claves->size());
            *claves << normal;
        }
        posiciones << *it;
    }
    return posiciones;
}

} // namespace

Mapeo proponerColumnas(const QStringList &encabezados)
{
    Mapeo m{-1, -1, -1, -1};
    for (int i = 0; i < encabezados.size(); ++i) {
        const QString normal = ProductoSearchHelper::normalizar(Hojas::recortar(encabezados[i]));
        for (const Regla &regla : kReglas) {
            // A field that already has its column is passed over, so a later header cannot replace
            // an earlier one; the break below keeps a header from feeding two fields.
            if (m.*regla.destino >= 0 || !comprasCumple(regla, normal))
                continue;
            m.*regla.destino = i;
            break;
        }
    }
    // Code and quantity must end with a column even when no header was recognised: the first two
    // columns, or column 0 for both when the sheet has just one.
    if (m.clave < 0)
        m.clave = 0;
    if (m.cantidad < 0)
        m.cantidad = encabezados.size() >= 2 ? 1 : 0;
    return m;
}

QString lineaVistaPrevia(int numero, const QStringList &fila, const Mapeo &mapeo)
{
    const QString descripcion = mapeo.descripcion < 0 ? u"Auto"_s : comprasTexto(fila, mapeo.descripcion);
    const QString costo = mapeo.costo < 0 ? u"Catálogo"_s : comprasTexto(fila, mapeo.costo);
    // The texts go in through a single arg call, which replaces the marks in one pass; chained
    // calls would also replace a "%2" that happened to be inside a cell.
    return u"Fila %1: \"%2\"  |  \"%3\"  |  Cant: %4  |  Costo: %5"_s.arg(QString::number(numero),
                                                                          comprasTexto(fila, mapeo.clave), descripcion,
                                                                          comprasTexto(fila, mapeo.cantidad), costo);
}

Cantidad leerCantidad(const QString *celda)
{
    if (!celda)
        return {1.0, true};
    // Commas are dropped before the conversion, so "1,5" is read as 15 and "2,50 pza" as 250; this
    // pattern marks both as doubtful. "1,250" has three digits after its comma and passes as 1250.
    static const QRegularExpression comaDecimal(u",\\d{1,2}\\D*$"_s);
    const std::optional<double> valor = comprasNumero(*celda);
    const bool legible = valor && *valor > 0.0;
    // The sign is lost with the other characters, so "-3" gives 3 and has to be marked here. The
    // typographic minus (U+2212) counts as well as the hyphen.
    const bool signo = celda->contains(u'-') || celda->contains(QChar(0x2212));
    Cantidad c;
    c.valor = legible ? *valor : 1.0;
    c.dudosa = !legible || signo || comaDecimal.match(Hojas::recortar(*celda)).hasMatch();
    return c;
}

std::optional<double> leerCosto(const QString &celda)
{
    const std::optional<double> valor = comprasNumero(celda);
    if (!valor)
        return std::nullopt;
    return Dinero::redondear(*valor);
}

QList<FilaCompra> leerFilas(const Hojas::Filas &filas, const Mapeo &mapeo)
{
    QList<FilaCompra> leidas;
    leidas.reserve(filas.size());
    // Starts at 1 because row 0 is the header.
    for (qsizetype i = 1; i < filas.size(); ++i) {
        const QStringList &fila = filas[i];
        const QString *clave = comprasCelda(fila, mapeo.clave);
        if (!clave)
            continue;
        FilaCompra f;
        f.clave = Hojas::recortar(*clave);
        if (f.clave.isEmpty())
            continue;
        f.cantidad = leerCantidad(comprasCelda(fila, mapeo.cantidad));
        // Without a cost cell `costo` stays empty, which later lets a known product's line take
        // the catalogue's cost.
        if (const QString *costo = comprasCelda(fila, mapeo.costo))
            f.costo = leerCosto(*costo);
        if (const QString *descripcion = comprasCelda(fila, mapeo.descripcion))
            f.descripcion = Hojas::recortar(*descripcion);
        leidas.append(std::move(f));
    }
    return leidas;
}

Emparejado emparejar(const QList<FilaCompra> &filas, const CatalogoRecepcion &catalogo)
{
    QStringList claves;
    const QList<qsizetype> deFila = comprasClaves(filas, &claves, [](const FilaCompra &f) { return f.clave; });
    // One result is expected per entry of `claves`, in the same order, since the loop below
    // reaches it through deFila.
    const std::vector<std::optional<size_t>> posiciones = catalogo.porClaves(claves, true, true);
    // Keeps each matched product by its catalogue position, so a code repeated in the file fetches
    // its product once.
    QHash<size_t, ProductoRecepcion> productos;
    Emparejado e;
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const FilaCompra &f = filas[i];
        if (const std::optional<size_t> pos = posiciones[size_t(deFila[i])]) {
            auto it = productos.find(*pos);
            if (it == productos.end())
                it = productos.insert(*pos, catalogo.producto(*pos));
            e.conocidas.append({*it, f.cantidad.valor, f.costo, f.cantidad.dudosa});
            continue;
        }
        const QString clave = f.clave.toUpper();
        // Repeated unknown codes are not joined here: each row makes its own entry. Their
        // quantities come together later, when the lines reach LineasRecepcion::agregarLote under
        // one product.
        e.nuevas.append({clave, f.descripcion.isEmpty() ? u"Refacción "_s + clave : f.descripcion, f.cantidad.valor,
                         f.costo.value_or(0.0), f.cantidad.dudosa});
    }
    return e;
}

QList<AgregadoRecepcion> lineasDeNuevas(const QList<EntradaNueva> &nuevas, const CatalogoRecepcion &catalogo)
{
    QStringList claves;
    const QList<qsizetype> deEntrada =
        comprasClaves(nuevas, &claves, [](const EntradaNueva &n) { return n.clave.trimmed(); });
    const std::vector<std::optional<size_t>> posiciones = catalogo.porClaves(claves, false, false);
    QList<AgregadoRecepcion> lineas;
    for (qsizetype i = 0; i < nuevas.size(); ++i) {
        // An entry whose code is still not found gives no line, so the result can be shorter than
        // `nuevas`.
        if (const std::optional<size_t> pos = posiciones[size_t(deEntrada[i])])
            lineas.append({catalogo.producto(*pos), nuevas[i].cantidad, nuevas[i].costo, nuevas[i].dudosa});
    }
    return lineas;
}

double precioSugerido(double costo, double margen)
{
    return costo > 0.0 ? costo * (1.0 + margen / 100.0) : 0.0;
}

Row filaProducto(const EntradaNueva &entrada, double margen)
{
    // The margin is a markup on the cost: 45.50 at 30 gives 59.15, and the three price columns
    // share that one rounded figure. The entry's quantity is not stored in the row, whose stock
    // starts at 0.
    const double precio = Dinero::redondear(precioSugerido(entrada.costo, margen));
    return Row{{u"clave"_s, entrada.clave.trimmed().toUpper()},
               {u"descripcion"_s, entrada.descripcion.trimmed()},
               {u"categoria"_s, u"Refacciones"_s},
               {u"unidad_medida"_s, u"PZA"_s},
               {u"costo"_s, Dinero::redondear(entrada.costo)},
               {u"preciodeventa"_s, precio},
               {u"precio1"_s, precio},
               {u"precio_publico"_s, precio},
               {u"stock"_s, 0.0},
               {u"stock_minimo"_s, 5.0}};
}

QString cantidadConDecimal(double cantidad)
{
    // The bound keeps the cast within the range of qint64; larger or fractional values take the
    // other branch.
    if (cantidad == std::floor(cantidad) && std::abs(cantidad) < 1e15)
        return QString::number(qint64(cantidad)) + u".0"_s;
    return QString::number(cantidad, 'f', QLocale::FloatingPointShortest);
}

QByteArray plantilla()
{
    // Its headings hold words of kReglas, so a filled-in template maps to code 0, description 1,
    // quantity 2 and cost 3.
    return QByteArrayLiteral("CLAVE,DESCRIPCION,CANTIDAD,COSTO_UNITARIO\r\n"
                             "PF-002,PASTILLAS DE FRENO DELANTERAS FT150,10,45.50\r\n"
                             "BAL-001,BALATAS TRASERAS TAMBOR UNIVERSAL,5,85.00\r\n"
                             "ACE-201,ACEITE REPSOL 20W50 4T 1L,12,110.00\r\n");
}

QString mensajeFinal(const Resumen &r)
{
    QString texto = u"✅ Se cargaron %1 refacciones a la recepción de mercancía."_s.arg(r.cargadas);
    if (r.dudosas > 0)
        texto += u" (%1 con cantidad dudosa: revísalas antes de aplicar)"_s.arg(r.dudosas);
    if (r.fallidas > 0)
        texto += u" (%1 no se pudieron crear: %2)"_s.arg(QString::number(r.fallidas), r.motivo);
    return texto;
}

} // namespace ComprasRecepcion
