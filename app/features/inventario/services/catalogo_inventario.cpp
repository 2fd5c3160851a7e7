#include "features/inventario/services/catalogo_inventario.h"

#include "database/database.h"

#include <QLocale>

#include <cmath>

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

bool bajo(double stock, double minimo)
{
    return stock > 0.0 && stock <= minimo;
}

Pastilla pastilla(double stock)
{
    if (agotado(stock))
        return Pastilla::Agotado;
    return stock <= kTopeAmbar ? Pastilla::Ambar : Pastilla::Verde;
}

QString textoPastilla(double stock)
{
    if (agotado(stock))
        return u"Agotado"_s;
    const bool entero = stock == std::floor(stock) && std::abs(stock) < 1e15;
    return u"Stock: "_s + (entero ? QString::number(qint64(stock))
                                  : QString::number(stock, 'f', QLocale::FloatingPointShortest));
}

} // namespace ReglasStock

QHash<qint64, CatalogoInventario::Extra> CatalogoInventario::leerExtras(Database &db, const QList<qint64> *ids)
{
    QHash<qint64, Extra> extras;
    const auto leerFila = [&extras](const Fila &f) {
        extras.insert(f.entero(0), Extra{f.texto(1), f.real(2), f.real(3)});
    };
    if (!ids) {
        db.leer(kSqlExtras, {}, leerFila);
        return extras;
    }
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
        m_pos.aplicar(std::move(cambios));
        for (qint64 id : std::as_const(*cambiados))
            m_extras.remove(id);
        m_extras.insert(extras);
        m_filasLeidas = extras.size();
    } else {
        CatalogoPos pos = CatalogoPos::cargar(db);
        QHash<qint64, Extra> extras = leerExtras(db, nullptr);
        m_pos = std::move(pos);
        m_extras = std::move(extras);
        m_filasLeidas = m_extras.size();
    }
    m_marca = marca;
    indexar();
}

void CatalogoInventario::indexar()
{
    static const Extra sinExtra;
    const std::vector<ProductoPos> &productos = m_pos.productos();
    m_indice.assign(productos.size(), Indice{});
    m_grupos.clear();
    m_bajo = 0;
    m_agotados = 0;
    // The raw texts repeat: each distinct one is folded once.
    QHash<QString, int> grupoPorTexto;
    QHash<QString, int> grupoPorClave;
    for (size_t i = 0; i < productos.size(); ++i) {
        const ProductoPos &p = productos[i];
        Indice &x = m_indice[i];
        const auto extra = m_extras.constFind(p.id);
        x.extra = extra == m_extras.constEnd() ? &sinExtra : &*extra;
        const QString &categoria = p.categoria ? *p.categoria : kCategoriaPorOmision;
        auto grupo = grupoPorTexto.constFind(categoria);
        if (grupo == grupoPorTexto.constEnd()) {
            const QString clave = categoria.toLower();
            auto g = grupoPorClave.constFind(clave);
            if (g == grupoPorClave.constEnd()) {
                m_grupos << clave;
                g = grupoPorClave.insert(clave, int(m_grupos.size() - 1));
            }
            grupo = grupoPorTexto.insert(categoria, *g);
        }
        x.grupo = *grupo;
        x.agotado = ReglasStock::agotado(p.stock);
        x.bajo = ReglasStock::bajo(p.stock, x.extra->stockMinimo);
        m_agotados += x.agotado ? 1 : 0;
        m_bajo += x.bajo ? 1 : 0;
    }
}

ProductoInventario CatalogoInventario::producto(int posicion) const
{
    const ProductoPos &p = m_pos.productos()[size_t(posicion)];
    const Extra &e = *m_indice[size_t(posicion)].extra;
    return ProductoInventario{p.id,          p.clave,   p.descripcion, e.ubicacion, p.compatibilidad,
                              p.foto.value_or(QString()), p.stock, e.precio};
}

qint64 CatalogoInventario::idEn(int posicion) const
{
    return m_pos.productos()[size_t(posicion)].id;
}

QList<int> CatalogoInventario::filtrar(const QString &categoria, const QString &filtroStock,
                                       const QString &texto) const
{
    const QList<int> encontrados = m_pos.filtrar(CatalogoPos::kTodos, texto.trimmed());
    const bool todas = categoria == kTodos;
    const bool soloBajo = filtroStock == kBajoStock;
    const bool soloAgotados = filtroStock == kAgotados;
    if (todas && !soloBajo && !soloAgotados)
        return encontrados;
    const QString clave = categoria.toLower();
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
