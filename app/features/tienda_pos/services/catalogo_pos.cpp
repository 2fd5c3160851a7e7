#include "features/tienda_pos/services/catalogo_pos.h"

#include "database/database.h"
#include "utils/precio_venta.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
// Only what the cards, the price rule and the search read.
const QString kSqlProductos =
    u"SELECT id, clave, descripcion, compatibilidad, marca, ubicacion, categoria, stock, foto_url, "
    "preciodeventa, precio1, precio_publico, precio2, precio_taller, precio3 FROM productos ORDER BY descripcion"_s;
const QString kSqlCategorias = u"SELECT nombre FROM categorias ORDER BY nombre"_s;

std::optional<double> realONada(const Fila &f, int i)
{
    return f.nulo(i) ? std::nullopt : std::optional<double>(f.real(i));
}
} // namespace

CatalogoPos CatalogoPos::cargar(Database &db)
{
    std::vector<ProductoPos> productos;
    db.leer(kSqlProductos, {}, [&productos](const Fila &f) {
        ProductoPos p;
        p.id = f.entero(0);
        p.clave = f.texto(1);
        p.descripcion = f.texto(2);
        p.compatibilidad = f.texto(3);
        if (!f.nulo(6))
            p.categoria = f.texto(6);
        p.stock = f.real(7);
        if (!f.nulo(8))
            p.foto = f.texto(8);
        p.precio = precioMostrador(PreciosProducto{realONada(f, 9), realONada(f, 10), realONada(f, 11),
                                                   realONada(f, 12), realONada(f, 13), realONada(f, 14)});
        p.busqueda = ProductoSearchHelper::preparar(ProductoSearchHelper::CamposBusqueda{
            p.clave, p.descripcion, p.compatibilidad, f.texto(4), f.texto(5), p.categoria.value_or(QString())});
        productos.push_back(std::move(p));
    });
    QStringList nombres;
    db.leer(kSqlCategorias, {}, [&nombres](const Fila &f) { nombres << f.texto(0); });
    return desde(std::move(productos), nombres);
}

CatalogoPos CatalogoPos::desde(std::vector<ProductoPos> productos, const QStringList &nombresCategorias)
{
    CatalogoPos catalogo;
    catalogo.m_productos = std::move(productos);

    // Chips: the products' names first, then the table's; the raw texts repeat, so each
    // distinct one is trimmed and folded once.
    QSet<QString> vistos;
    QList<std::pair<QString, QString>> chips;  // folded, as shown
    QHash<QString, int> grupoPorTexto;
    QHash<QString, int> grupoPorClave;
    auto grupo = [&catalogo, &grupoPorClave](const QString &clave) {
        auto it = grupoPorClave.constFind(clave);
        if (it != grupoPorClave.constEnd())
            return *it;
        catalogo.m_gruposCategoria << clave;
        return *grupoPorClave.insert(clave, int(catalogo.m_gruposCategoria.size() - 1));
    };
    auto anotarChip = [&vistos, &chips](const QString &nombre) {
        const QString limpio = nombre.trimmed();
        if (limpio.isEmpty() || limpio.toLower() == "null"_L1 || vistos.contains(limpio))
            return;
        vistos.insert(limpio);
        chips.append({limpio.toLower(), limpio});
    };
    const int sinCategoria = grupo(u"general"_s);
    catalogo.m_porId.reserve(qsizetype(catalogo.m_productos.size()));
    for (int i = 0; i < int(catalogo.m_productos.size()); ++i) {
        ProductoPos &p = catalogo.m_productos[size_t(i)];
        catalogo.m_porId.insert(p.id, i);
        if (!p.categoria) {
            p.grupoCategoria = sinCategoria;
            continue;
        }
        auto it = grupoPorTexto.constFind(*p.categoria);
        if (it == grupoPorTexto.constEnd()) {
            anotarChip(*p.categoria);
            it = grupoPorTexto.insert(*p.categoria, grupo(p.categoria->trimmed().toLower()));
        }
        p.grupoCategoria = *it;
    }
    for (const QString &nombre : nombresCategorias)
        anotarChip(nombre);
    std::stable_sort(chips.begin(), chips.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    catalogo.m_categorias << kTodos;
    for (const auto &chip : std::as_const(chips))
        catalogo.m_categorias << chip.second;
    return catalogo;
}

const ProductoPos *CatalogoPos::porId(qint64 id) const
{
    const auto it = m_porId.constFind(id);
    return it == m_porId.constEnd() ? nullptr : &m_productos[size_t(*it)];
}

QList<int> CatalogoPos::filtrar(const QString &categoria, const QString &texto) const
{
    const bool todas = categoria == kTodos;
    const QString clave = categoria.toLower();
    std::vector<char> pasa(size_t(m_gruposCategoria.size()), todas ? 1 : 0);
    if (!todas) {
        for (qsizetype g = 0; g < m_gruposCategoria.size(); ++g)
            pasa[size_t(g)] = m_gruposCategoria[g] == clave ? 1 : 0;
    }
    const ProductoSearchHelper::Consulta consulta = ProductoSearchHelper::prepararConsulta(texto);
    QList<int> mostrados;
    mostrados.reserve(consulta.vacia() ? qsizetype(m_productos.size()) : 256);
    for (int i = 0; i < int(m_productos.size()); ++i) {
        const ProductoPos &p = m_productos[size_t(i)];
        if (pasa[size_t(p.grupoCategoria)] && ProductoSearchHelper::coincide(p.busqueda, consulta))
            mostrados.append(i);
    }
    return mostrados;
}

const ProductoPos *CatalogoPos::paraEnter(const QList<int> &mostrados, const QString &texto) const
{
    const QString clave = texto.trimmed();
    if (clave.isEmpty())
        return nullptr;
    for (const int i : mostrados) {
        const ProductoPos &p = m_productos[size_t(i)];
        if (p.clave.size() == clave.size() && p.clave.compare(clave, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return mostrados.size() == 1 ? &m_productos[size_t(mostrados.constFirst())] : nullptr;
}
