#include "features/tienda_pos/services/catalogo_pos.h"

#include "database/database.h"
#include "utils/precio_venta.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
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

// A run of rows in read order (by id), with their keys and their description order.
struct Bloque {
    static constexpr size_t kFilas = 2048;
    std::vector<Leido> leidos;
    std::vector<ProductoSearchHelper::Producto> claves;
    std::vector<uint32_t> orden;
    bool surrogados = false;

    Bloque() { leidos.reserve(kFilas); }

    void preparar()
    {
        claves.resize(leidos.size());
        orden.resize(leidos.size());
        for (size_t i = 0; i < leidos.size(); ++i) {
            claves[i] = posClave(leidos[i]);
            orden[i] = uint32_t(i);
            surrogados = surrogados || tieneSurrogados(leidos[i].producto.descripcion);
        }
        // Texts without surrogates sort alike both ways, and the plain comparison is faster.
        if (surrogados) {
            std::stable_sort(orden.begin(), orden.end(), [this](uint32_t a, uint32_t b) {
                return antesEnSqlite(leidos[a].producto.descripcion, leidos[b].producto.descripcion);
            });
        } else {
            std::stable_sort(orden.begin(), orden.end(), [this](uint32_t a, uint32_t b) {
                return leidos[a].producto.descripcion < leidos[b].producto.descripcion;
            });
        }
    }
};

// A few threads preparing the blocks handed to them, in any order. The destructor waits
// for them, so a read that throws never leaves a thread touching its blocks.
class Obreros {
public:
    Obreros()
    {
        const size_t hilos = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8) - 1;
        try {
            for (size_t i = 0; i < hilos; ++i)
                m_hilos.emplace_back([this] { trabajar(); });
        } catch (...) {
            detener(); // the threads already started end before the failure goes on
            throw;
        }
    }
    ~Obreros() { detener(); }

    void encargar(Bloque *bloque)
    {
        {
            std::lock_guard lock(m_mutex);
            m_pendientes.push_back(bloque);
        }
        m_hay.notify_one();
    }

    // Waits until every block handed over is prepared; rethrows the first failure.
    void terminar()
    {
        detener();
        if (m_fallo)
            std::rethrow_exception(m_fallo);
    }

private:
    void detener()
    {
        {
            std::lock_guard lock(m_mutex);
            m_cerrado = true;
        }
        m_hay.notify_all();
        for (std::thread &hilo : m_hilos) {
            if (hilo.joinable())
                hilo.join();
        }
    }

    void trabajar()
    {
        for (;;) {
            Bloque *bloque = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_hay.wait(lock, [this] { return m_cerrado || !m_pendientes.empty(); });
                if (m_pendientes.empty())
                    return;
                bloque = m_pendientes.front();
                m_pendientes.pop_front();
            }
            try {
                bloque->preparar();
            } catch (...) {
                std::lock_guard lock(m_mutex);
                if (!m_fallo)
                    m_fallo = std::current_exception();
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_hay;
    std::deque<Bloque *> m_pendientes;
    bool m_cerrado = false;
    std::exception_ptr m_fallo;
    std::vector<std::thread> m_hilos;
};

// The whole read on this connection, in blocks: worker threads make each full block's
// keys and order while the next one is read, so when the read ends only the last block
// and the merge remain.
void leerEnBloques(Database &db, std::vector<std::unique_ptr<Bloque>> &bloques)
{
    Obreros obreros;
    bloques.push_back(std::make_unique<Bloque>());
    db.leer(kSqlProductos, {}, [&bloques, &obreros](const Fila &f) {
        Bloque *b = bloques.back().get();
        b->leidos.push_back(posLeer(f));
        if (b->leidos.size() == Bloque::kFilas) {
            obreros.encargar(b);
            bloques.push_back(std::make_unique<Bloque>());
        }
    });
    obreros.encargar(bloques.back().get());
    obreros.terminar();
}

// The read split by ranges of ids, each read and prepared on a connection and thread of
// its own: the rows themselves take longest to read. False when the store cannot read in
// parallel (the caller then reads on its own connection).
bool leerPorTramos(Database &db, std::vector<std::unique_ptr<Bloque>> &bloques)
{
    // Every part's block made before the read starts: the parts only touch their own.
    std::vector<std::unique_ptr<Bloque>> tramos(Database::kMaxPartes);
    for (auto &tramo : tramos)
        tramo = std::make_unique<Bloque>();
    int partes = 0;
    const bool leido = db.leerTablaPorTramos(
        u"productos"_s, kSqlProductos, 4000,
        [&tramos](int parte, const Fila &f) { tramos[size_t(parte)]->leidos.push_back(posLeer(f)); },
        [&tramos](int parte) { tramos[size_t(parte)]->preparar(); }, &partes);
    if (!leido)
        return false;
    tramos.resize(size_t(partes));
    bloques = std::move(tramos);
    return true;
}

// Runs trabajo(0) … trabajo(n - 1) at once, the first on this thread; rethrows the first
// failure once all have ended.
void enHilos(size_t n, const std::function<void(size_t)> &trabajo)
{
    std::vector<std::exception_ptr> fallos(n);
    std::vector<std::thread> hilos;
    for (size_t i = 1; i < n; ++i) {
        try {
            hilos.emplace_back([&trabajo, &fallos, i] {
                try {
                    trabajo(i);
                } catch (...) {
                    fallos[i] = std::current_exception();
                }
            });
        } catch (...) {
            // A slice that cannot start on a thread of its own is done on this one.
            try {
                trabajo(i);
            } catch (...) {
                fallos[i] = std::current_exception();
            }
        }
    }
    try {
        if (n > 0)
            trabajo(0);
    } catch (...) {
        fallos[0] = std::current_exception();
    }
    for (std::thread &hilo : hilos)
        hilo.join();
    for (const std::exception_ptr &fallo : fallos) {
        if (fallo)
            std::rethrow_exception(fallo);
    }
}

// The blocks' rows as one catalogue in description order, the blocks emptied. Equal
// descriptions keep the order of their ids, as one sort of the whole read would: earlier
// blocks hold lower ids. The output is cut at a few descriptions sampled from the blocks,
// and each slice is merged on a thread of its own.
std::vector<ProductoPos> fundir(std::vector<std::unique_ptr<Bloque>> &bloques)
{
    const bool surrogados = std::any_of(bloques.begin(), bloques.end(), [](const auto &b) { return b->surrogados; });
    auto antes = [surrogados](const QString &x, const QString &y) { return surrogados ? antesEnSqlite(x, y) : x < y; };
    auto texto = [&bloques](size_t b, size_t posicion) -> const QString & {
        const Bloque &bloque = *bloques[b];
        return bloque.leidos[bloque.orden[posicion]].producto.descripcion;
    };
    size_t total = 0;
    for (const auto &b : bloques)
        total += b->orden.size();

    const size_t tramos = total < 4000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<const QString *> muestras;
    for (size_t b = 0; b < bloques.size(); ++b) {
        const size_t n = bloques[b]->orden.size();
        for (size_t k = 1; k < tramos && n > 0; ++k)
            muestras.push_back(&texto(b, k * n / tramos));
    }
    std::sort(muestras.begin(), muestras.end(), [&antes](const QString *x, const QString *y) { return antes(*x, *y); });
    std::vector<const QString *> cortes;
    for (size_t k = 1; k < tramos && !muestras.empty(); ++k)
        cortes.push_back(muestras[k * muestras.size() / tramos]);

    // limites[b][j] … limites[b][j + 1]: the positions of block b in slice j, the rows
    // from cut j - 1 (included) to cut j (excluded).
    const size_t partes = cortes.size() + 1;
    std::vector<std::vector<size_t>> limites(bloques.size(), std::vector<size_t>(partes + 1, 0));
    std::vector<size_t> inicio(partes + 1, 0);
    for (size_t b = 0; b < bloques.size(); ++b) {
        const std::vector<uint32_t> &orden = bloques[b]->orden;
        const std::vector<Leido> &leidos = bloques[b]->leidos;
        for (size_t j = 0; j < cortes.size(); ++j) {
            const auto it =
                std::lower_bound(orden.begin(), orden.end(), cortes[j], [&](uint32_t fila, const QString *corte) {
                    return antes(leidos[fila].producto.descripcion, *corte);
                });
            limites[b][j + 1] = size_t(it - orden.begin());
        }
        limites[b][partes] = orden.size();
        for (size_t j = 0; j < partes; ++j)
            inicio[j + 1] += limites[b][j + 1] - limites[b][j];
    }
    for (size_t j = 0; j < partes; ++j)
        inicio[j + 1] += inicio[j];

    std::vector<ProductoPos> productos(total);
    enHilos(partes, [&](size_t j) {
        struct Cabeza {
            size_t bloque;
            size_t posicion;
            size_t fin;
        };
        // The heap's top is the smallest description, the earlier block among equals.
        auto despues = [&](const Cabeza &a, const Cabeza &b) {
            const QString &x = texto(a.bloque, a.posicion);
            const QString &y = texto(b.bloque, b.posicion);
            if (antes(y, x))
                return true;
            return !antes(x, y) && a.bloque > b.bloque;
        };
        std::vector<Cabeza> monticulo;
        for (size_t b = 0; b < bloques.size(); ++b) {
            if (limites[b][j] < limites[b][j + 1])
                monticulo.push_back({b, limites[b][j], limites[b][j + 1]});
        }
        std::make_heap(monticulo.begin(), monticulo.end(), despues);
        size_t salida = inicio[j];
        while (!monticulo.empty()) {
            std::pop_heap(monticulo.begin(), monticulo.end(), despues);
            Cabeza &c = monticulo.back();
            Bloque &b = *bloques[c.bloque];
            const uint32_t fila = b.orden[c.posicion];
            ProductoPos &p = productos[salida++];
            p = std::move(b.leidos[fila].producto);
            p.busqueda = std::move(b.claves[fila]);
            if (++c.posicion < c.fin)
                std::push_heap(monticulo.begin(), monticulo.end(), despues);
            else
                monticulo.pop_back();
        }
    });
    // What is left of the blocks is freed as it was made, on several threads.
    enHilos(bloques.size(), [&bloques](size_t b) { bloques[b].reset(); });
    bloques.clear();
    return productos;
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
    std::vector<std::unique_ptr<Bloque>> bloques;
    if (!leerPorTramos(db, bloques))
        leerEnBloques(db, bloques);
    QStringList nombres;
    db.leer(kSqlCategorias, {}, [&nombres](const Fila &f) { nombres << f.texto(0); });
    return desde(fundir(bloques), nombres);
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
