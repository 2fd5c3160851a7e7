/*
 * Holds the products offered as parts in compact records and searches them in memory. Each record
 * keeps its figures and points, by buffer number and offset, into large shared text buffers that
 * hold its texts followed by its search key. Reading goes through leerFila and anexar, then a sort
 * by description, a merge when several threads read, and compactar, which lays the texts in the
 * final order. Searches return positions in that order, and a full ProductoRefaccion with its own
 * strings is built only for a position that is asked for.
 */
#include "database/ordenes/productos_refaccion.h"

#include "database/database.h"
#include "utils/dinero.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only what the sheet shows, searches and hands over; whether it is deleted is read too, so
// the table can be read in ranges of ids (a deleted product cannot take a stock move, so it
// is not offered).
const QString kSqlRefacciones =
    u"SELECT id, clave, descripcion, compatibilidad, unidad_medida, marca, ubicacion, categoria, stock, "
    "preciodeventa, precio1, precio_publico, costo, proveedor_id, is_deleted FROM productos"_s;
// Fewer ids than this are read on one connection: faster than starting the threads.
constexpr qint64 kMinimoParaTramos = 4000;
// Usual size in bytes of one text buffer; a product that needs more gets a buffer of its own size.
constexpr size_t kTrozo = 256 * 1024;

// The price rule: the first of `preciodeventa`, `precio1`, `precio_publico` that is stored.
template <typename Guardado>
double primerPrecio(Guardado guardado)
{
    // A stored zero is a price and ends the search; only a missing value moves on. With no
    // `preciodeventa`, 120 in `precio1` and 150 in `precio_publico`, the result is 120.
    for (int i = 0; i < 3; ++i) {
        if (const std::optional<double> precio = guardado(i))
            return *precio;
    }
    return 0.0;
}

// The bytes from `desde` up to but not including `hasta`. The view owns nothing and dies when
// `texto` grows or is cleared.
std::string_view vista(const std::string &texto, size_t desde, size_t hasta)
{
    return std::string_view(texto).substr(desde, hasta - desde);
}

QString aQString(std::string_view texto)
{
    return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
}

} // namespace

// One product on its way into the catalogue. Its texts are views into the reader's memory, which
// must stay unchanged until anexar has copied them.
struct CatalogoRefacciones::Campos {
    qint64 id = 0;
    std::array<std::string_view, Registro::kTextos> textos; // code, description, compatibility, unit
    std::string_view marca, ubicacion, categoria;
    double stock = 0.0, precio = 0.0, costo = 0.0;
    std::optional<qint64> proveedorId;
};

ProductoRefaccion ProductoRefaccion::deFila(const Row &fila)
{
    ProductoRefaccion p;
    p.id = rowInt(fila, u"id"_s);
    p.clave = rowText(fila, u"clave"_s);
    p.descripcion = rowText(fila, u"descripcion"_s);
    p.compatibilidad = rowText(fila, u"compatibilidad"_s);
    p.unidadMedida = rowText(fila, u"unidad_medida"_s);
    p.stock = rowDouble(fila, u"stock"_s);
    p.costo = rowDouble(fila, u"costo"_s);
    const QString columnas[] = {u"preciodeventa"_s, u"precio1"_s, u"precio_publico"_s};
    p.precio = primerPrecio([&](int i) -> std::optional<double> {
        const auto it = fila.constFind(columnas[i]);
        // A column that is absent from the row counts as not stored, just like a null one.
        if (it == fila.constEnd() || !it->isValid() || it->isNull())
            return std::nullopt;
        return RowValor::real(*it);
    });
    const QVariant proveedor = fila.value(u"proveedor_id"_s);
    if (proveedor.isValid() && !proveedor.isNull())
        p.proveedorId = RowValor::entero(proveedor);
    return p;
}

// Profit over cost as a percentage with one decimal: cost 30.00 and price 40.00 give 1000 * 1000 /
// 3000 = 333.3, rounded to 333 and returned as 33.3. Without a cost of at least one cent there is
// no value, which also avoids dividing by zero.
std::optional<double> ProductoRefaccion::margen() const
{
    const qint64 centavosCosto = Dinero::aCentavos(costo);
    if (centavosCosto <= 0)
        return std::nullopt;
    const qint64 centavosPrecio = Dinero::aCentavos(precio);
    return std::round(double(centavosPrecio - centavosCosto) * 1000.0 / double(centavosCosto)) / 10.0;
}

// The part as a generic row, marked as local stock. Empty compatibility and unit and a missing
// supplier are left out instead of sent blank, and the price is not among the keys: a caller that
// needs it takes `precio`.
Row ProductoRefaccion::item() const
{
    Row r{{u"id"_s, id},       {u"clave"_s, clave}, {u"descripcion"_s, descripcion},
          {u"stock"_s, stock}, {u"costo"_s, costo}, {u"tipo_origen"_s, u"local"_s}};
    if (!compatibilidad.isEmpty())
        r.insert(u"compatibilidad"_s, compatibilidad);
    if (!unidadMedida.isEmpty())
        r.insert(u"unidad_medida"_s, unidadMedida);
    if (proveedorId)
        r.insert(u"proveedor_id"_s, *proveedorId);
    return r;
}

void CatalogoRefacciones::anexar(const Campos &c)
{
    // Room for the texts and a key (folded and joined, each about as long as the fields);
    // a key that comes out longer only grows its buffer.
    size_t largo = c.marca.size() + c.ubicacion.size() + c.categoria.size();
    for (const std::string_view t : c.textos)
        largo += t.size();
    // One share for the texts and two for the key, plus a small margin: 100 bytes of fields ask
    // for 316.
    const size_t hace = 3 * largo + 16;
    // A new buffer is opened when the room runs short, so full ones are not copied again and again
    // as the catalogue grows.
    if (m_textos.empty() || m_textos.back().capacity() - m_textos.back().size() < hace) {
        m_textos.emplace_back();
        m_textos.back().reserve(std::max(kTrozo, hace));
    }
    std::string &texto = m_textos.back();
    Registro r;
    r.id = c.id;
    r.stock = c.stock;
    r.precio = c.precio;
    r.costo = c.costo;
    r.conProveedor = c.proveedorId.has_value();
    r.proveedorId = c.proveedorId.value_or(0);
    // Buffer number and offset, not a pointer: they stay right when a buffer grows or the list of
    // buffers moves. The offset must be taken before the texts are appended.
    r.bloque = quint32(m_textos.size() - 1);
    r.texto = quint32(texto.size());
    // The texts lie end to end with no separator; the lengths kept here are all that tells them
    // apart, and textoDe adds them up.
    for (size_t i = 0; i < c.textos.size(); ++i) {
        texto.append(c.textos[i]);
        r.largos[i] = quint32(c.textos[i].size());
    }
    // The key goes into the same buffer, right after the texts. Brand, location and category are
    // kept only within it, so they can be searched but not read back.
    r.busqueda = ProductoSearchHelper::anexar({c.textos[Registro::Clave], c.textos[Registro::Descripcion],
                                               c.textos[Registro::Compatibilidad], c.marca, c.ubicacion, c.categoria},
                                              texto);
    m_registros.push_back(r);
}

// Columns are read by their position in kSqlRefacciones, so a change to that SELECT must be
// matched here.
void CatalogoRefacciones::leerFila(const Fila &f)
{
    // A null mark counts as not deleted.
    if (!f.nulo(14) && f.entero(14) != 0)
        return;
    // The texts read into one buffer of this thread first: the key is made from them as
    // they are kept.
    thread_local std::string leidos;
    leidos.clear();
    // Borders between the seven texts: text i runs from fin[i] to fin[i + 1]. A code of 3 bytes
    // and a description of 10 give 0, 3, 13.
    std::array<size_t, 8> fin{};
    for (int i = 0; i < 7; ++i) {
        f.anexarUtf8(1 + i, leidos);
        fin[size_t(i) + 1] = leidos.size();
    }
    Campos c;
    c.id = f.entero(0);
    // The views are cut only once the seven texts are in, because an append could move the buffer
    // and leave earlier views dangling.
    for (size_t i = 0; i < c.textos.size(); ++i)
        c.textos[i] = vista(leidos, fin[i], fin[i + 1]);
    c.marca = vista(leidos, fin[4], fin[5]);
    c.ubicacion = vista(leidos, fin[5], fin[6]);
    c.categoria = vista(leidos, fin[6], fin[7]);
    c.stock = f.real(8);
    // Columns 9, 10 and 11 are the three prices, in the order of the price rule.
    c.precio = primerPrecio([&f](int i) { return f.nulo(9 + i) ? std::nullopt : std::optional(f.real(9 + i)); });
    c.costo = f.real(12);
    if (!f.nulo(13))
        c.proveedorId = f.entero(13);
    anexar(c);
}

// Belongs after the sort or the last merge: the order the records have at this moment is the one
// the texts get.
void CatalogoRefacciones::compactar()
{
    // Texts and keys laid again in the products' order: a keystroke walks every key, and
    // walks them in memory order then, not scattered over the buffers of the read.
    size_t total = 0;
    for (const std::string &t : m_textos)
        total += t.size();
    juntarTextos(m_registros, m_textos, total);
}

// The id settles ties, so no two products rank equal and the result does not depend on how the
// table was split among threads.
bool CatalogoRefacciones::antes(const Registro &a, const Registro &b) const
{
    // As SQLite orders texts (byte order of UTF-8); equal descriptions by id.
    const int orden = textoDe(a, Registro::Descripcion).compare(textoDe(b, Registro::Descripcion));
    return orden != 0 ? orden < 0 : a.id < b.id;
}

CatalogoRefacciones CatalogoRefacciones::leer(Database &db)
{
    // Read by ranges of ids on threads of their own, each range sorted there; the sorted
    // ranges merged here. Where the store cannot read in parallel, one read and one sort.
    std::vector<CatalogoRefacciones> tramos(Database::kMaxPartes);
    int partes = 0;
    // The catalogue comes by reference because a record can only be compared through the buffers
    // of the catalogue that holds it.
    const auto ordenar = [](CatalogoRefacciones &c) {
        std::sort(c.m_registros.begin(), c.m_registros.end(),
                  [&c](const Registro &a, const Registro &b) { return c.antes(a, b); });
    };
    // Each part fills and sorts only its own element of `tramos`, which was sized beforehand, so
    // the threads share no catalogue and need no lock.
    const bool porTramos = db.leerTablaPorTramos(
        u"productos"_s, kSqlRefacciones, kMinimoParaTramos,
        [&tramos](int parte, const Fila &f) { tramos[size_t(parte)].leerFila(f); },
        [&tramos, &ordenar](int parte) { ordenar(tramos[size_t(parte)]); }, &partes);
    if (!porTramos) {
        CatalogoRefacciones catalogo;
        db.leer(kSqlRefacciones, {}, [&catalogo](const Fila &f) { catalogo.leerFila(f); });
        ordenar(catalogo);
        catalogo.compactar();
        return catalogo;
    }
    CatalogoRefacciones catalogo;
    // Borders of the sorted ranges within the joined records: ranges of 10, 10 and 10 products
    // give 0, 10, 20, 30.
    std::vector<size_t> cortes{0};
    for (int parte = 0; parte < partes; ++parte) {
        CatalogoRefacciones &t = tramos[size_t(parte)];
        // Buffers are moved over whole, so offsets hold and only the buffer number shifts: with 3
        // buffers already here, number 0 of this part becomes 3.
        const quint32 base = quint32(catalogo.m_textos.size());
        for (std::string &texto : t.m_textos)
            catalogo.m_textos.push_back(std::move(texto));
        for (Registro r : t.m_registros) {
            r.bloque += base;
            catalogo.m_registros.push_back(r);
        }
        // Swapping with an empty vector gives the memory back now; clear() would keep it until the
        // end of the read.
        std::vector<Registro>().swap(t.m_registros);
        cortes.push_back(catalogo.m_registros.size());
    }
    // The sorted ranges merged two by two, each merge stable.
    const auto menor = [&catalogo](const Registro &a, const Registro &b) { return catalogo.antes(a, b); };
    // Each round merges neighbours and roughly halves the ranges, until one is left: borders 0,
    // 10, 20, 30 become 0, 20, 30 and then 0, 30. With one part, or none, there is nothing to
    // merge.
    while (cortes.size() > 2) {
        std::vector<size_t> siguientes{0};
        for (size_t i = 0; i + 2 < cortes.size(); i += 2) {
            std::inplace_merge(catalogo.m_registros.begin() + qsizetype(cortes[i]),
                               catalogo.m_registros.begin() + qsizetype(cortes[i + 1]),
                               catalogo.m_registros.begin() + qsizetype(cortes[i + 2]), menor);
            siguientes.push_back(cortes[i + 2]);
        }
        // An even count of borders means an odd count of ranges: the last had no partner and
        // passes to the next round as it is.
        if (cortes.size() % 2 == 0)
            siguientes.push_back(cortes.back());
        cortes = std::move(siguientes);
    }
    catalogo.compactar();
    return catalogo;
}

// Builds the catalogue from rows already in memory. Unlike leer, it keeps the order of the rows
// and does not look at the deletion mark.
CatalogoRefacciones CatalogoRefacciones::deFilas(const Rows &filas)
{
    CatalogoRefacciones catalogo;
    for (const Row &fila : filas) {
        const ProductoRefaccion p = ProductoRefaccion::deFila(fila);
        // These arrays own the bytes that the views in `c` point to, so they must live until
        // anexar has copied them.
        const QByteArray textos[] = {p.clave.toUtf8(),
                                     p.descripcion.toUtf8(),
                                     p.compatibilidad.toUtf8(),
                                     p.unidadMedida.toUtf8(),
                                     rowText(fila, u"marca"_s).toUtf8(),
                                     rowText(fila, u"ubicacion"_s).toUtf8(),
                                     rowText(fila, u"categoria"_s).toUtf8()};
        const auto v = [&textos](int i) { return std::string_view(textos[i].constData(), size_t(textos[i].size())); };
        Campos c;
        c.id = p.id;
        c.textos = {v(0), v(1), v(2), v(3)};
        c.marca = v(4);
        c.ubicacion = v(5);
        c.categoria = v(6);
        c.stock = p.stock;
        c.precio = p.precio;
        c.costo = p.costo;
        c.proveedorId = p.proveedorId;
        catalogo.anexar(c);
    }
    return catalogo;
}

// Skips the lengths of the texts before the wanted one: with lengths 3 and 10, the description
// starts 3 bytes in and the compatibility 13. The view lasts only while the buffers stay
// unchanged.
std::string_view CatalogoRefacciones::textoDe(const Registro &r, Registro::Texto cual) const
{
    size_t inicio = r.texto;
    for (int i = 0; i < cual; ++i)
        inicio += r.largos[size_t(i)];
    return std::string_view(m_textos[r.bloque]).substr(inicio, r.largos[size_t(cual)]);
}

// `i` is a position, as filtrar returns, not a product id, and it must be within the catalogue
// because it is not checked. The strings are copies, so the result outlives the catalogue.
ProductoRefaccion CatalogoRefacciones::producto(qsizetype i) const
{
    const Registro &r = m_registros[size_t(i)];
    ProductoRefaccion p;
    p.id = r.id;
    p.clave = aQString(textoDe(r, Registro::Clave));
    p.descripcion = aQString(textoDe(r, Registro::Descripcion));
    p.compatibilidad = aQString(textoDe(r, Registro::Compatibilidad));
    p.unidadMedida = aQString(textoDe(r, Registro::Unidad));
    p.stock = r.stock;
    p.precio = r.precio;
    p.costo = r.costo;
    // The flag tells a product without a supplier from the 0 that fills the field in that case.
    if (r.conProveedor)
        p.proveedorId = r.proveedorId;
    return p;
}

// The query is prepared once and tested against each key in place, without building a string per
// product. The positions come out in catalogue order and mean something only for this catalogue.
QList<qsizetype> CatalogoRefacciones::filtrar(const QString &texto) const
{
    const ProductoSearchHelper::Consulta consulta = ProductoSearchHelper::prepararConsulta(texto);
    QList<qsizetype> posiciones;
    // An empty query gets room for the whole catalogue at once; otherwise the list starts small
    // and grows if more products match.
    posiciones.reserve(consulta.vacia() ? qsizetype(m_registros.size()) : 256);
    for (size_t i = 0; i < m_registros.size(); ++i) {
        const Registro &r = m_registros[i];
        if (ProductoSearchHelper::coincide(m_textos[r.bloque].data(), r.busqueda, consulta))
            posiciones.append(qsizetype(i));
    }
    return posiciones;
}
