/*
 * Keeps the product list's rows in memory: the sale screen's catalogue in m_pos and, by the same
 * position, the location, minimum, price, category group and stock flags the list adds. cargar
 * must run first; it reads the database, then refreshes the changed positions or rebuilds them
 * all, keeping the low and sold-out counts in step. filtrar returns positions, which producto and
 * idEn turn into card data and ids. A later cargar can change which product a position stands for.
 */
#include "features/inventario/services/catalogo_inventario.h"

#include "database/database.h"

#include <QLocale>

#include <cmath>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {
// Only what the list reads beyond the sale screen's catalogue; a missing minimum is 5 and
// the price is the first stored of its three columns, a stored 0 included.
const QString kSqlExtras = u"SELECT id, ubicacion, COALESCE(stock_minimo, 5.0), "
                           "CAST(COALESCE(preciodeventa, precio1, precio_publico, 0.0) AS REAL) FROM productos"_s;
} // namespace

namespace ReglasStock {

bool agotado(double stock)
{
    return stock <= 0.0;
}

// Leaves out sold-out stock, so a product counts as low or as sold out, never both: with a minimum
// of 5, a stock of 5 is low and a stock of 0 is not.
bool bajo(double stock, double minimo)
{
    return stock > 0.0 && stock <= minimo;
}

// Does not look at the product's minimum, so pill and filter can differ: with a minimum of 10, a
// stock of 8 is low for bajo yet gets Verde, since 8 is above kTopeAmbar.
Pastilla pastilla(double stock)
{
    if (agotado(stock))
        return Pastilla::Agotado;
    return stock <= kTopeAmbar ? Pastilla::Ambar : Pastilla::Verde;
}

QString cantidad(double valor)
{
    // The bound keeps the cast to qint64 in range. Infinity fails it and NaN fails the equality,
    // so both take the floating-point text.
    const bool entero = valor == std::floor(valor) && std::abs(valor) < 1e15;
    return entero ? QString::number(qint64(valor)) : QString::number(valor, 'f', QLocale::FloatingPointShortest);
}

QString textoPastilla(double stock)
{
    // A negative stock is sold out too: -2 reads "Agotado", not a negative figure.
    if (agotado(stock))
        return u"Agotado"_s;
    return u"Stock: "_s + cantidad(stock);
}

} // namespace ReglasStock

// A null `ids` reads the whole table; an empty list runs no query. An id without a row is absent
// from the result: reindexar then gives up, while indexar falls back to defaults.
QHash<qint64, CatalogoInventario::Extra> CatalogoInventario::leerExtras(Database &db, const QList<qint64> *ids)
{
    QHash<qint64, Extra> extras;
    const auto leerFila = [&extras](const Fila &f) {
        extras.insert(f.entero(0), Extra{f.texto(1), f.real(2), f.real(3)});
    };
    if (!ids) {
        // The whole table in parts at once where the store can, as the sale screen's read does.
        std::vector<std::vector<std::pair<qint64, Extra>>> partes(Database::kMaxPartes);
        int usadas = 0;
        const bool enPartes = db.leerTablaPorTramos(
            u"productos"_s, kSqlExtras, 4000,
            [&partes](int parte, const Fila &f) {
                // Each part appends to its own vector, so parts read at the same time share no
                // container; the hash is filled only after the call returns.
                partes[size_t(parte)].push_back({f.entero(0), Extra{f.texto(1), f.real(2), f.real(3)}});
            },
            [](int) {}, &usadas);
        if (!enPartes) {
            db.leer(kSqlExtras, {}, leerFila);
            return extras;
        }
        size_t total = 0;
        for (const auto &parte : partes)
            total += parte.size();
        extras.reserve(qsizetype(total));
        for (auto &parte : partes) {
            for (auto &[id, extra] : parte)
                extras.insert(id, std::move(extra));
        }
        return extras;
    }
    // Bounds the placeholders in one statement: 1200 ids run as queries of 500, 500 and 200.
    constexpr qsizetype kBloque = 500;
    for (qsizetype inicio = 0; inicio < ids->size(); inicio += kBloque) {
        QVariantList params;
        for (qint64 id : ids->mid(inicio, kBloque))
            params << id;
        db.leer(kSqlExtras + u" WHERE id IN ("_s + QStringList(params.size(), u"?"_s).join(u", "_s) + u")"_s, params,
                leerFila);
    }
    return extras;
}

void CatalogoInventario::cargar(Database &db)
{
    // Everything is read before anything changes, so a failed read leaves the list as it was.
    const CambiosProductos::Marca marca = CambiosProductos::marcar(db);
    std::optional<QList<qint64>> cambiados;
    if (m_marca)
        cambiados = CambiosProductos::desde(db, *m_marca);
    if (cambiados) {
        CatalogoPos::Cambios cambios = CatalogoPos::leerCambios(db, *cambiados);
        const QHash<qint64, Extra> extras = leerExtras(db, &*cambiados);
        // From here m_pos has the new order while m_ids and m_indice still hold the previous one;
        // reindexar compares the two.
        m_pos.aplicar(std::move(cambios));
        if (!reindexar(*cambiados, extras)) {
            // Products came, went or moved: every position is made again.
            QHash<qint64, Extra> todos;
            todos.reserve(qsizetype(m_ids.size()));
            for (size_t i = 0; i < m_ids.size(); ++i)
                todos.insert(m_ids[i], std::move(m_indice[i].extra));
            // A changed id that no longer has a row must lose its previous values; inserting
            // extras alone would leave them in.
            for (qint64 id : std::as_const(*cambiados))
                todos.remove(id);
            todos.insert(extras);
            indexar(todos);
        }
        m_filasLeidas = extras.size();
    } else {
        CatalogoPos pos = CatalogoPos::cargar(db);
        const QHash<qint64, Extra> extras = leerExtras(db, nullptr);
        m_pos = std::move(pos);
        indexar(extras);
        m_filasLeidas = extras.size();
    }
    // Stored last. The mark was taken before the reads, so a write made during them is read again
    // next time, and if a read throws, the old mark still covers the same changes.
    m_marca = marca;
}

// Returns an index into m_grupos, adding a group for a new folded text. "Frenos" and "FRENOS" are
// two keys in m_grupoPorTexto but share the group "frenos".
int CatalogoInventario::grupoDe(const std::optional<QString> &guardada)
{
    // The raw texts repeat: each distinct one is folded once.
    const QString &categoria = guardada ? *guardada : kCategoriaPorOmision;
    auto grupo = m_grupoPorTexto.constFind(categoria);
    if (grupo == m_grupoPorTexto.constEnd()) {
        const QString clave = categoria.toLower();
        auto g = m_grupoPorClave.constFind(clave);
        if (g == m_grupoPorClave.constEnd()) {
            m_grupos << clave;
            g = m_grupoPorClave.insert(clave, int(m_grupos.size() - 1));
        }
        grupo = m_grupoPorTexto.insert(categoria, *g);
    }
    return *grupo;
}

// Adds the new flags to the counts without taking off earlier ones, so indexar zeroes the counts
// first and reindexar subtracts the old flags before calling.
void CatalogoInventario::poner(Indice &x, size_t i, const Extra &extra)
{
    x.extra = extra;
    x.grupo = grupoDe(m_pos.categoria(i));
    const double stock = m_pos.stock(i);
    x.agotado = ReglasStock::agotado(stock);
    x.bajo = ReglasStock::bajo(stock, extra.stockMinimo);
    m_agotados += x.agotado ? 1 : 0;
    m_bajo += x.bajo ? 1 : 0;
}

// Group numbers start again from 0, so categories no longer in use drop out here. A product
// without a row in `extras` gets a minimum of 5 and a price of 0.
void CatalogoInventario::indexar(const QHash<qint64, Extra> &extras)
{
    static const Extra sinExtra;
    const size_t n = m_pos.productos().size();
    m_indice.assign(n, Indice{});
    m_ids.resize(n);
    m_grupos.clear();
    m_grupoPorTexto.clear();
    m_grupoPorClave.clear();
    m_bajo = 0;
    m_agotados = 0;
    for (size_t i = 0; i < n; ++i) {
        const qint64 id = m_pos.id(i);
        m_ids[i] = id;
        const auto extra = extras.constFind(id);
        poner(m_indice[i], i, extra == extras.constEnd() ? sinExtra : *extra);
    }
}

// A false return may leave some positions and counts already updated; cargar then calls indexar,
// which resets them all.
bool CatalogoInventario::reindexar(const QList<qint64> &ids, const QHash<qint64, Extra> &extras)
{
    const size_t n = m_pos.productos().size();
    if (n != m_ids.size())
        return false;
    // An equal size is not enough: one product removed and another added keeps the count but
    // changes the ids.
    for (size_t i = 0; i < n; ++i) {
        if (m_pos.id(i) != m_ids[i])
            return false;
    }
    // The same products in the same places: only the changed ones are made again.
    for (qint64 id : ids) {
        const std::optional<size_t> i = m_pos.posicion(id);
        const auto extra = extras.constFind(id);
        if (!i || extra == extras.constEnd())
            return false;
        Indice &x = m_indice[*i];
        m_agotados -= x.agotado ? 1 : 0;
        m_bajo -= x.bajo ? 1 : 0;
        poner(x, *i, *extra);
    }
    return true;
}

// The caller must pass a position from 0 to size() - 1. The price comes from the list's own
// columns, and a missing photo becomes an empty text.
ProductoInventario CatalogoInventario::producto(int posicion) const
{
    const ProductoPos p = m_pos.producto(size_t(posicion));
    const Extra &e = m_indice[size_t(posicion)].extra;
    return ProductoInventario{
        p.id, p.clave, p.descripcion, e.ubicacion, p.compatibilidad, p.foto.value_or(QString()), p.stock, e.precio};
}

qint64 CatalogoInventario::idEn(int posicion) const
{
    return m_pos.id(size_t(posicion));
}

QList<int> CatalogoInventario::filtrar(const QString &categoria, const QString &filtroStock, const QString &texto) const
{
    const QList<int> encontrados = m_pos.filtrar(CatalogoPos::kTodos, texto.trimmed());
    const bool todas = categoria == kTodos;
    const bool soloBajo = filtroStock == kBajoStock;
    const bool soloAgotados = filtroStock == kAgotados;
    if (todas && !soloBajo && !soloAgotados)
        return encontrados;
    const QString clave = categoria.toLower();
    // One entry per group, so category texts are compared once per group and not once per product.
    // A category without a group leaves every entry 0 and the result is empty.
    std::vector<char> pasa(size_t(m_grupos.size()), todas ? 1 : 0);
    if (!todas) {
        for (qsizetype g = 0; g < m_grupos.size(); ++g)
            pasa[size_t(g)] = m_grupos[g] == clave ? 1 : 0;
    }
    QList<int> mostrados;
    mostrados.reserve(encontrados.size());
    for (const int i : encontrados) {
        const Indice &x = m_indice[size_t(i)];
        if (!pasa[size_t(x.grupo)] || (soloBajo && !x.bajo) || (soloAgotados && !x.agotado))
            continue;
        mostrados.append(i);
    }
    return mostrados;
}
