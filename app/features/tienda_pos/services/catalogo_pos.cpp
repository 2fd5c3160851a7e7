#include "features/tienda_pos/services/catalogo_pos.h"

#include "database/database.h"
#include "utils/precio_venta.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <numeric>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {
// Only what the cards, the price rule and the search read; the price comes as one value.
const QString kSqlProductos = u"SELECT id, clave, descripcion, compatibilidad, marca, ubicacion, categoria, stock, "
                              "foto_url, "_s +
                              sqlPrecioMostrador() + u" FROM productos"_s;
const QString kSqlCategorias = u"SELECT nombre FROM categorias ORDER BY nombre"_s;

// SQLite's binary order of two texts is code point order. UTF-16 units keep it unless
// surrogates (U+10000 and above) meet U+E000..U+FFFF, which only texts with surrogates need.
bool antesEnSqlite(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0xD800 && y >= 0xD800) {
            x = x >= 0xE000 ? char16_t(x - 0x800) : char16_t(x + 0x2000);
            y = y >= 0xE000 ? char16_t(y - 0x800) : char16_t(y + 0x2000);
        }
        return x < y;
    }
    return a.size() < b.size();
}

bool tieneSurrogados(const QString &texto)
{
    for (const QChar c : texto) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

// Runs `trabajo(desde, hasta)` over [0, total) in a few slices on worker threads while
// `mientras` runs on this one: the search keys of a large catalogue take as long to make
// as the rows take to read.
void enParalelo(size_t total, const std::function<void(size_t, size_t)> &trabajo, const std::function<void()> &mientras)
{
    const size_t partes = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    if (partes == 1 || total < 2000) {
        mientras();
        return trabajo(0, total);
    }
    const size_t tramo = (total + partes - 1) / partes;
    std::vector<std::thread> hilos;
    for (size_t desde = 0; desde < total; desde += tramo)
        hilos.emplace_back(trabajo, desde, std::min(total, desde + tramo));
    mientras();
    for (std::thread &hilo : hilos)
        hilo.join();
}
struct Leido {
    ProductoPos producto;
    QString marca;
    QString ubicacion;
};

// One row of kSqlProductos.
Leido posLeer(const Fila &f)
{
    Leido l;
    ProductoPos &p = l.producto;
    p.id = f.entero(0);
    p.clave = f.texto(1);
    p.descripcion = f.texto(2);
    p.compatibilidad = f.texto(3);
    l.marca = f.texto(4);
    l.ubicacion = f.texto(5);
    if (!f.nulo(6))
        p.categoria = f.texto(6);
    p.stock = f.real(7);
    if (!f.nulo(8))
        p.foto = f.texto(8);
    p.precio = f.real(9);
    return l;
}

ProductoSearchHelper::Producto posClave(const Leido &l)
{
    return ProductoSearchHelper::preparar(
        ProductoSearchHelper::CamposBusqueda{l.producto.clave, l.producto.descripcion, l.producto.compatibilidad,
                                             l.marca, l.ubicacion, l.producto.categoria.value_or(QString())});
}

// The catalogue's order: by description as SQLite orders texts, equal ones by id (the
// order a full read walks the table in).
bool posAntes(const ProductoPos &a, const ProductoPos &b)
{
    if (a.descripcion != b.descripcion)
        return antesEnSqlite(a.descripcion, b.descripcion);
    return a.id < b.id;
}
} // namespace

CatalogoPos::Cambios CatalogoPos::leerCambios(Database &db, const QList<qint64> &ids)
{
    Cambios cambios;
    cambios.ids = ids;
    constexpr qsizetype kBloque = 500;
    for (qsizetype inicio = 0; inicio < ids.size(); inicio += kBloque) {
        QVariantList params;
        for (qint64 id : ids.mid(inicio, kBloque))
            params << id;
        const QString sql =
            kSqlProductos + u" WHERE id IN ("_s + QStringList(params.size(), u"?"_s).join(u", "_s) + u")"_s;
        db.leer(sql, params, [&cambios](const Fila &f) {
            const Leido l = posLeer(f);
            cambios.productos.push_back(l.producto);
            cambios.productos.back().busqueda = posClave(l);
        });
    }
    db.leer(kSqlCategorias, {}, [&cambios](const Fila &f) { cambios.categorias << f.texto(0); });
    return cambios;
}

void CatalogoPos::aplicar(Cambios cambios)
{
    QHash<qint64, ProductoPos *> nuevos;
    for (ProductoPos &p : cambios.productos)
        nuevos.insert(p.id, &p);
    std::vector<ProductoPos> productos = std::move(m_productos);
    bool reordenar = false;
    QSet<qint64> tratados;
    for (qint64 id : std::as_const(cambios.ids)) {
        if (tratados.contains(id))
            continue;
        tratados.insert(id);
        const auto viejo = m_porId.constFind(id);
        ProductoPos *nuevo = nuevos.value(id);
        if (viejo != m_porId.constEnd()) {
            ProductoPos &actual = productos[size_t(*viejo)];
            if (!nuevo) {
                actual.id = 0; // deleted: dropped below
                reordenar = true;
                continue;
            }
            reordenar = reordenar || actual.descripcion != nuevo->descripcion;
            actual = std::move(*nuevo);
        } else if (nuevo) {
            productos.push_back(std::move(*nuevo));
            reordenar = true;
        }
    }
    std::erase_if(productos, [](const ProductoPos &p) { return p.id == 0; });
    if (reordenar)
        std::stable_sort(productos.begin(), productos.end(), posAntes);
    *this = desde(std::move(productos), cambios.categorias);
}

CatalogoPos CatalogoPos::cargar(Database &db)
{
    std::vector<Leido> leidos;
    bool surrogados = false;
    db.leer(kSqlProductos, {}, [&leidos, &surrogados](const Fila &f) {
        leidos.push_back(posLeer(f));
        surrogados = surrogados || tieneSurrogados(leidos.back().producto.descripcion);
    });

    // The keys are made on worker threads (reading the rows only) while this thread puts
    // the rows in description order. Sorting here rather than in SQL spares SQLite sorting
    // every column; equal descriptions keep the order of their ids, as SQLite reads them.
    std::vector<ProductoSearchHelper::Producto> claves(leidos.size());
    std::vector<size_t> orden(leidos.size());
    enParalelo(
        leidos.size(),
        [&leidos, &claves](size_t desde, size_t hasta) {
            for (size_t i = desde; i < hasta; ++i) {
                claves[i] = posClave(leidos[i]);
            }
        },
        [&leidos, &orden, surrogados] {
            std::iota(orden.begin(), orden.end(), size_t(0));
            if (surrogados) {
                std::stable_sort(orden.begin(), orden.end(), [&leidos](size_t a, size_t b) {
                    return antesEnSqlite(leidos[a].producto.descripcion, leidos[b].producto.descripcion);
                });
            } else {
                std::stable_sort(orden.begin(), orden.end(), [&leidos](size_t a, size_t b) {
                    return leidos[a].producto.descripcion < leidos[b].producto.descripcion;
                });
            }
        });
    std::vector<ProductoPos> productos(leidos.size());
    for (size_t i = 0; i < orden.size(); ++i) {
        productos[i] = std::move(leidos[orden[i]].producto);
        productos[i].busqueda = std::move(claves[orden[i]]);
    }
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
    QList<std::pair<QString, QString>> chips; // folded, as shown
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
