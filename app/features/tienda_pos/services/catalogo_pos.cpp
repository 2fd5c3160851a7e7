#include "features/tienda_pos/services/catalogo_pos.h"

#include "database/database.h"
#include "utils/precio_venta.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

namespace {
// Only what the cards, the price rule and the search read; the price comes as one value.
const QString kSqlProductos = u"SELECT id, clave, descripcion, compatibilidad, marca, ubicacion, categoria, stock, "
                              "foto_url, "_s +
                              sqlPrecioMostrador() + u" FROM productos"_s;
const QString kSqlCategorias = u"SELECT nombre FROM categorias ORDER BY nombre"_s;

using Registro = CatalogoPos::Registro;
using Bloque = CatalogoPos::Bloque;

std::string_view posTexto(const std::string &texto, const Registro &r, Registro::Texto cual)
{
    size_t inicio = r.texto;
    for (int i = 0; i < cual; ++i)
        inicio += r.largos[size_t(i)];
    return std::string_view(texto).substr(inicio, r.largos[size_t(cual)]);
}

QString posQString(std::string_view texto)
{
    return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
}

// Appends the texts of `campos` (code, description, compatibility, category, photo) and the
// key made of them with the brand and location to `bloque`, and the record `r` pointing there.
void posAnexar(Bloque &bloque, Registro r, const std::array<std::string_view, Registro::kTextos> &campos,
               std::string_view marca, std::string_view ubicacion)
{
    // Room for the texts and a key (folded and joined, each about as long as the fields);
    // a key that comes out longer only grows its buffer.
    size_t largo = marca.size() + ubicacion.size();
    for (const std::string_view campo : campos)
        largo += campo.size();
    const size_t hace = 3 * largo + 16;
    if (bloque.textos.empty() || bloque.textos.back().capacity() - bloque.textos.back().size() < hace) {
        bloque.textos.emplace_back();
        bloque.textos.back().reserve(std::max(bloque.trozo, hace));
    }
    std::string &texto = bloque.textos.back();
    r.bloque = quint32(bloque.textos.size() - 1);
    r.texto = quint32(texto.size());
    for (size_t i = 0; i < campos.size(); ++i) {
        texto.append(campos[i]);
        r.largos[i] = quint32(campos[i].size());
    }
    r.busqueda =
        ProductoSearchHelper::anexar({campos[Registro::Clave], campos[Registro::Descripcion],
                                      campos[Registro::Compatibilidad], marca, ubicacion, campos[Registro::Categoria]},
                                     texto);
    bloque.registros.push_back(r);
}

// One row of kSqlProductos. Its texts are read into a buffer of this thread first: the
// key is made from them while it is appended to the block's own.
void posLeer(const Fila &f, Bloque &bloque)
{
    thread_local std::string leidos;
    leidos.clear();
    std::array<size_t, 8> fin{};
    const int columnas[] = {1, 2, 3, 6, 8, 4, 5}; // the record's texts, then brand and location
    for (size_t i = 0; i < std::size(columnas); ++i) {
        f.anexarUtf8(columnas[i], leidos);
        fin[i + 1] = leidos.size();
    }
    const auto campo = [&](size_t i) { return std::string_view(leidos).substr(fin[i], fin[i + 1] - fin[i]); };
    Registro r;
    r.id = f.entero(0);
    r.conCategoria = !f.nulo(6);
    r.stock = f.real(7);
    r.conFoto = !f.nulo(8);
    r.precio = f.real(9);
    posAnexar(bloque, r, {campo(0), campo(1), campo(2), campo(3), campo(4)}, campo(5), campo(6));
}

// The catalogue's order: by description as SQLite orders texts (code point order, which
// is the byte order of UTF-8), equal ones by id (the order a full read walks the table in).
struct PosAntes {
    const std::vector<std::string> &textos;
    bool operator()(const Registro &a, const Registro &b) const
    {
        const std::string_view x = posTexto(textos[a.bloque], a, Registro::Descripcion);
        const std::string_view y = posTexto(textos[b.bloque], b, Registro::Descripcion);
        const int orden = x.compare(y);
        return orden != 0 ? orden < 0 : a.id < b.id;
    }
};

// A block read in id order, put in description order: a stable sort by description alone.
void posOrdenar(Bloque &b)
{
    std::stable_sort(b.registros.begin(), b.registros.end(), [&b](const Registro &x, const Registro &y) {
        return posTexto(b.textos[x.bloque], x, Registro::Descripcion) <
               posTexto(b.textos[y.bloque], y, Registro::Descripcion);
    });
}

// The read split by ranges of ids, each read, keyed and sorted on a connection and thread
// of its own. False when the store cannot read in parallel (the caller then reads on its
// own connection).
bool leerPorTramos(Database &db, std::vector<Bloque> &bloques)
{
    std::vector<Bloque> tramos(Database::kMaxPartes);
    int partes = 0;
    const bool leido = db.leerTablaPorTramos(
        u"productos"_s, kSqlProductos, 4000, [&tramos](int parte, const Fila &f) { posLeer(f, tramos[size_t(parte)]); },
        [&tramos](int parte) { posOrdenar(tramos[size_t(parte)]); }, &partes);
    if (!leido)
        return false;
    tramos.resize(size_t(partes));
    bloques = std::move(tramos);
    return true;
}
} // namespace

std::string_view CatalogoPos::textoDe(const Registro &r, Registro::Texto cual) const
{
    return posTexto(m_textos[r.bloque], r, cual);
}

CatalogoPos CatalogoPos::cargar(Database &db)
{
    std::vector<Bloque> bloques;
    if (!leerPorTramos(db, bloques)) {
        bloques.resize(1);
        db.leer(kSqlProductos, {}, [&bloques](const Fila &f) { posLeer(f, bloques[0]); });
        posOrdenar(bloques[0]);
    }
    QStringList nombres;
    db.leer(kSqlCategorias, {}, [&nombres](const Fila &f) { nombres << f.texto(0); });

    // The parts merged in description order; parts hold rising ranges of ids, so among
    // equal descriptions the earlier part comes first, as one sort of the whole read would.
    CatalogoPos catalogo;
    size_t total = 0;
    for (Bloque &b : bloques) {
        const quint32 base = quint32(catalogo.m_textos.size());
        for (Registro &r : b.registros)
            r.bloque += base;
        total += b.registros.size();
        for (std::string &texto : b.textos)
            catalogo.m_textos.push_back(std::move(texto));
    }
    const PosAntes antes{catalogo.m_textos};
    struct Cabeza {
        size_t bloque;
        size_t posicion;
    };
    const auto despues = [&](const Cabeza &a, const Cabeza &b) {
        return antes(bloques[b.bloque].registros[b.posicion], bloques[a.bloque].registros[a.posicion]);
    };
    std::vector<Cabeza> monticulo;
    for (size_t b = 0; b < bloques.size(); ++b) {
        if (!bloques[b].registros.empty())
            monticulo.push_back({b, 0});
    }
    std::make_heap(monticulo.begin(), monticulo.end(), despues);
    catalogo.m_registros.reserve(total);
    while (!monticulo.empty()) {
        std::pop_heap(monticulo.begin(), monticulo.end(), despues);
        Cabeza &c = monticulo.back();
        std::vector<Registro> &registros = bloques[c.bloque].registros;
        catalogo.m_registros.push_back(registros[c.posicion]);
        if (++c.posicion < registros.size()) {
            std::push_heap(monticulo.begin(), monticulo.end(), despues);
        } else {
            monticulo.pop_back();
            std::vector<Registro>().swap(registros); // freed as soon as it is merged
        }
    }
    catalogo.terminar(nombres);
    return catalogo;
}

CatalogoPos::Cambios CatalogoPos::leerCambios(Database &db, const QList<qint64> &ids)
{
    // A few products: buffers of their size, not of a whole load's.
    Cambios cambios{Bloque(1024), ids, {}};
    constexpr qsizetype kTramo = 500;
    for (qsizetype inicio = 0; inicio < ids.size(); inicio += kTramo) {
        QVariantList params;
        for (qint64 id : ids.mid(inicio, kTramo))
            params << id;
        const QString sql =
            kSqlProductos + u" WHERE id IN ("_s + QStringList(params.size(), u"?"_s).join(u", "_s) + u")"_s;
        db.leer(sql, params, [&cambios](const Fila &f) { posLeer(f, cambios.leidos); });
    }
    db.leer(kSqlCategorias, {}, [&cambios](const Fila &f) { cambios.categorias << f.texto(0); });
    return cambios;
}

void CatalogoPos::aplicar(Cambios cambios)
{
    const auto bytes = [](const Registro &r) {
        size_t n = r.busqueda.largo + r.busqueda.largoUnido;
        for (const quint32 largo : r.largos)
            n += largo;
        return n;
    };
    QHash<qint64, Registro *> nuevos;
    const quint32 base = quint32(m_textos.size());
    for (Registro &r : cambios.leidos.registros) {
        r.bloque += base;
        nuevos.insert(r.id, &r);
    }
    for (std::string &texto : cambios.leidos.textos)
        m_textos.push_back(std::move(texto));
    std::vector<Registro> registros = std::move(m_registros);
    bool reordenar = false;
    QSet<qint64> tratados;
    for (qint64 id : std::as_const(cambios.ids)) {
        if (tratados.contains(id))
            continue;
        tratados.insert(id);
        const auto viejo = m_porId.constFind(id);
        const Registro *nuevo = nuevos.value(id);
        if (viejo != m_porId.constEnd()) {
            Registro &actual = registros[size_t(*viejo)];
            m_basura += bytes(actual);
            if (!nuevo) {
                actual.id = 0; // deleted: dropped below
                reordenar = true;
                continue;
            }
            reordenar = reordenar || textoDe(actual, Registro::Descripcion) != textoDe(*nuevo, Registro::Descripcion);
            actual = *nuevo;
        } else if (nuevo) {
            registros.push_back(*nuevo);
            reordenar = true;
        }
    }
    std::erase_if(registros, [](const Registro &r) { return r.id == 0; });
    if (reordenar)
        std::stable_sort(registros.begin(), registros.end(), PosAntes{m_textos});
    m_registros = std::move(registros);
    // Replaced texts stay in their buffers until they are a good part of them.
    size_t total = 0;
    for (const std::string &t : m_textos)
        total += t.size();
    if (m_basura * 4 > total)
        compactar();
    terminar(cambios.categorias);
}

void CatalogoPos::compactar()
{
    size_t total = 0;
    for (const std::string &t : m_textos)
        total += t.size();
    juntarTextos(m_registros, m_textos, total - std::min(total, m_basura));
    m_basura = 0;
}

void CatalogoPos::terminar(const QStringList &nombresCategorias)
{
    // Chips: the products' names first, then the table's; the raw texts repeat, so each
    // distinct one is trimmed and folded once.
    m_gruposCategoria.clear();
    QSet<QString> vistos;
    QList<std::pair<QString, QString>> chips; // folded, as shown
    std::unordered_map<std::string_view, int> grupoPorTexto;
    QHash<QString, int> grupoPorClave;
    auto grupo = [this, &grupoPorClave](const QString &clave) {
        auto it = grupoPorClave.constFind(clave);
        if (it != grupoPorClave.constEnd())
            return *it;
        m_gruposCategoria << clave;
        return *grupoPorClave.insert(clave, int(m_gruposCategoria.size() - 1));
    };
    auto anotarChip = [&vistos, &chips](const QString &nombre) {
        const QString limpio = nombre.trimmed();
        if (limpio.isEmpty() || limpio.toLower() == "null"_L1 || vistos.contains(limpio))
            return;
        vistos.insert(limpio);
        chips.append({limpio.toLower(), limpio});
    };
    const int sinCategoria = grupo(u"general"_s);
    m_porId.clear();
    m_porId.reserve(qsizetype(m_registros.size()));
    for (int i = 0; i < int(m_registros.size()); ++i) {
        Registro &r = m_registros[size_t(i)];
        m_porId.insert(r.id, i);
        if (!r.conCategoria) {
            r.grupoCategoria = sinCategoria;
            continue;
        }
        const std::string_view texto = textoDe(r, Registro::Categoria);
        auto it = grupoPorTexto.find(texto);
        if (it == grupoPorTexto.end()) {
            const QString categoria = posQString(texto);
            anotarChip(categoria);
            it = grupoPorTexto.emplace(texto, grupo(categoria.trimmed().toLower())).first;
        }
        r.grupoCategoria = it->second;
    }
    for (const QString &nombre : nombresCategorias)
        anotarChip(nombre);
    std::stable_sort(chips.begin(), chips.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    m_categorias.clear();
    m_categorias << kTodos;
    for (const auto &chip : std::as_const(chips))
        m_categorias << chip.second;
}

ProductoPos CatalogoPos::producto(size_t i) const
{
    const Registro &r = m_registros[i];
    ProductoPos p;
    p.id = r.id;
    p.clave = posQString(textoDe(r, Registro::Clave));
    p.descripcion = posQString(textoDe(r, Registro::Descripcion));
    p.compatibilidad = posQString(textoDe(r, Registro::Compatibilidad));
    if (r.conCategoria)
        p.categoria = posQString(textoDe(r, Registro::Categoria));
    p.stock = r.stock;
    p.precio = r.precio;
    if (r.conFoto)
        p.foto = posQString(textoDe(r, Registro::Foto));
    return p;
}

std::optional<QString> CatalogoPos::categoria(size_t i) const
{
    const Registro &r = m_registros[i];
    if (!r.conCategoria)
        return std::nullopt;
    return posQString(textoDe(r, Registro::Categoria));
}

std::optional<size_t> CatalogoPos::posicion(qint64 id) const
{
    const auto it = m_porId.constFind(id);
    if (it == m_porId.constEnd())
        return std::nullopt;
    return size_t(*it);
}

std::optional<ProductoPos> CatalogoPos::porId(qint64 id) const
{
    const std::optional<size_t> i = posicion(id);
    if (!i)
        return std::nullopt;
    return producto(*i);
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
    mostrados.reserve(consulta.vacia() ? qsizetype(m_registros.size()) : 256);
    for (int i = 0; i < int(m_registros.size()); ++i) {
        const Registro &r = m_registros[size_t(i)];
        if (pasa[size_t(r.grupoCategoria)] &&
            ProductoSearchHelper::coincide(m_textos[r.bloque].data(), r.busqueda, consulta))
            mostrados.append(i);
    }
    return mostrados;
}

std::optional<ProductoPos> CatalogoPos::paraEnter(const QList<int> &mostrados, const QString &texto) const
{
    const QString clave = texto.trimmed();
    if (clave.isEmpty())
        return std::nullopt;
    const auto esAscii = [](std::string_view t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    const QByteArray utf8 = clave.toUtf8();
    const std::string_view buscada(utf8.constData(), size_t(utf8.size()));
    const bool ascii = esAscii(buscada);
    const auto bajo = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; };
    for (const int i : mostrados) {
        const std::string_view codigo = textoDe(m_registros[size_t(i)], Registro::Clave);
        bool igual;
        if (ascii && esAscii(codigo)) {
            // Two ASCII codes, byte by byte: no text made per shown product.
            igual =
                codigo.size() == buscada.size() && std::equal(codigo.begin(), codigo.end(), buscada.begin(),
                                                              [&bajo](char a, char b) { return bajo(a) == bajo(b); });
        } else {
            const QString propio = posQString(codigo);
            igual = propio.size() == clave.size() && propio.compare(clave, Qt::CaseInsensitive) == 0;
        }
        if (igual)
            return producto(size_t(i));
    }
    if (mostrados.size() == 1)
        return producto(size_t(mostrados.constFirst()));
    return std::nullopt;
}
