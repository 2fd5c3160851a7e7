/*
 * Loads the product table into memory and answers the valuation screen from there: totals, sorted
 * and filtered views, and a CSV report. cargar reads the table in parts, merges them by
 * description and replaces all the members at the end. Everything else speaks in positions into
 * m_productos: m_inicios and m_categoriasFila run parallel to it, and the lists in m_ordenes and
 * the results of filtrar hold such positions, so they lose their meaning at the next load. csv
 * takes a list of positions, such as filtrar gives, and keeps its order.
 */
#include "features/inventario/services/valuacion_inventario.h"

#include "database/database.h"
#include "utils/dinero.h"
#include "utils/escritor_csv.h"
#include "utils/formato_mx.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <future>
#include <numeric>
#include <string_view>
#include <unordered_map>

using namespace Qt::Literals::StringLiterals;

double ProductoValuado::margen() const
{
    // The share of the sale value, not of the cost: a profit of 136.50 on a sale value of 591.50
    // is 23.08. Without a sale value the answer is 0, which avoids the division.
    const double venta = valorVenta();
    return venta > 0.0 ? utilidad() / venta * 100.0 : 0.0;
}

QString ProductoValuado::estado() const
{
    // Lack of stock is decided first, so a product with neither stock nor cost reads AGOTADO.
    if (!(stock > 0.0))
        return u"AGOTADO"_s;
    return costo > 0.0 ? u"EN STOCK"_s : u"SIN COSTO DEFINIDO"_s;
}

QString cantidadValuacion(double valor)
{
    // Counts on a text with two decimals: "12.00" loses its last three characters, "2.50" only its
    // last zero, and "2.25" stays. A small negative that rounds to "-0.00" would be left as "-0",
    // hence the last step.
    QString texto = FormatoMx::numero(valor);
    if (texto.endsWith(u"00"_s))
        texto.chop(3);
    else if (texto.contains(u'.') && texto.endsWith(u'0'))
        texto.chop(1);
    return texto == u"-0"_s ? u"0"_s : texto;
}

namespace {
// valLeer reads these columns by number, from clave at 0 to unidad_medida at 8, so a change in
// this list has to be made there too.
const QString kSqlValuacion = u"SELECT clave, descripcion, categoria, ubicacion, compatibilidad, stock, costo, "
                              "precio_publico, unidad_medida FROM productos"_s;

// One part of the read: its products, their search keys and descriptions (UTF-8, as the
// store compares them), then their order by description.
struct TramoValuacion {
    // `inicios`, `inicioDesc` and `orden` go by the position in this list; the texts of product i
    // run from its start up to the next product's start.
    std::vector<ProductoValuado> productos;
    std::string claves;
    std::vector<qsizetype> inicios; // one more at the end once the part is done
    std::string descripciones;
    std::vector<qsizetype> inicioDesc; // one more at the end once the part is done
    std::vector<int> orden;
    // Categories, locations and units repeat: each distinct text is one shared QString.
    std::unordered_map<std::string, QString> comunes;
    // A buffer reused from one look-up to the next. It makes `comun` unfit for two threads at
    // once, which is why each part owns its texts.
    std::string lectura;

    // The column's text, shared with every earlier product holding the same bytes.
    QString comun(const Fila &f, int columna)
    {
        lectura.clear();
        f.anexarUtf8(columna, lectura);
        auto it = comunes.find(lectura);
        if (it == comunes.end())
            it = comunes.emplace(lectura, QString::fromUtf8(lectura.data(), qsizetype(lectura.size()))).first;
        return it->second;
    }

    std::string_view descripcion(int i) const
    {
        // Reads the start of product i + 1, so it works only after valOrdenar has added the
        // closing entry. The view points into `descripciones` and must not outlive a change to it.
        return {descripciones.data() + inicioDesc[size_t(i)], size_t(inicioDesc[size_t(i) + 1] - inicioDesc[size_t(i)])};
    }
};

// NULL first, then by bytes, as ORDER BY descripcion does.
bool valAntes(const TramoValuacion &ta, int a, const TramoValuacion &tb, int b)
{
    const bool nulaA = !ta.productos[size_t(a)].hayDescripcion;
    const bool nulaB = !tb.productos[size_t(b)].hayDescripcion;
    if (nulaA != nulaB)
        return nulaA;
    // string_view compares chars as unsigned bytes, so accented letters, whose UTF-8 bytes are
    // 0x80 and above, come after the ASCII ones.
    return ta.descripcion(a) < tb.descripcion(b);
}

// Appends one product to its part. The starts are noted before the texts are appended, and the
// product is pushed last, so the lists grow in step.
void valLeer(const Fila &f, TramoValuacion &t)
{
    ProductoValuado p;
    p.clave = f.texto(0);
    // The flags keep a NULL apart from an empty text; the CSV writes its default only for the
    // NULL, and the description order puts NULL first.
    p.hayClave = !f.nulo(0);
    p.descripcion = f.texto(1);
    p.hayDescripcion = !f.nulo(1);
    p.hayCategoria = !f.nulo(2);
    if (p.hayCategoria)
        p.categoria = t.comun(f, 2);
    p.hayUbicacion = !f.nulo(3);
    if (p.hayUbicacion)
        p.ubicacion = t.comun(f, 3);
    p.stock = f.real(5);
    p.costo = f.real(6);
    p.precio = f.real(7);
    p.hayUnidad = !f.nulo(8);
    if (p.hayUnidad)
        p.unidad = t.comun(f, 8);
    t.inicioDesc.push_back(qsizetype(t.descripciones.size()));
    f.anexarUtf8(1, t.descripciones);
    // One key per product, its four texts apart so no match spans two.
    std::string &claves = t.claves;
    const qsizetype inicio = qsizetype(claves.size());
    t.inicios.push_back(inicio);
    f.anexarUtf8(0, claves);
    // The key joins code, description, compatibility and location, in that order; the
    // compatibility is kept nowhere else.
    claves += '\x1f';
    f.anexarUtf8(1, claves);
    claves += '\x1f';
    f.anexarUtf8(4, claves);
    claves += '\x1f';
    f.anexarUtf8(3, claves);
    bool ascii = true;
    // Looks only at this product's part of `claves`; the earlier keys are already in lower case.
    for (size_t k = size_t(inicio); k < claves.size() && ascii; ++k)
        ascii = static_cast<unsigned char>(claves[k]) < 0x80;
    if (ascii) {
        // Plain ASCII can be lowered in place, as no byte count changes. The cast to unsigned char
        // is what std::tolower requires of its argument.
        for (size_t k = size_t(inicio); k < claves.size(); ++k)
            claves[k] = char(std::tolower(static_cast<unsigned char>(claves[k])));
    } else {
        // Lowering other letters needs whole characters and may change their length in bytes, so
        // the key is cut back to its start and written again.
        const QByteArray baja =
            QString::fromUtf8(claves.data() + inicio, qsizetype(claves.size()) - inicio).toLower().toUtf8();
        claves.resize(size_t(inicio));
        claves.append(baja.constData(), size_t(baja.size()));
    }
    claves += '\n';
    t.productos.push_back(std::move(p));
}

// The positions of `v` by one of its texts, by character codes as QString::compare does:
// the first four UTF-16 units packed into one number, so most comparisons touch no string.
std::vector<int> valPorTexto(const std::vector<ProductoValuado> &v, QString ProductoValuado::*campo)
{
    struct Llave {
        quint64 prefijo;
        int i;
    };
    std::vector<Llave> llaves(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const QString &t = v[i].*campo;
        quint64 prefijo = 0;
        // A short text is filled with zeros, so "AB" packs below "ABC" and comes before it, as in
        // a full comparison.
        for (qsizetype j = 0; j < 4; ++j)
            prefijo = (prefijo << 16) | (j < t.size() ? t.at(j).unicode() : 0u);
        llaves[i] = {prefijo, int(i)};
    }
    std::stable_sort(llaves.begin(), llaves.end(), [&v, campo](const Llave &a, const Llave &b) {
        if (a.prefijo != b.prefijo)
            return a.prefijo < b.prefijo;
        // Reached when the first four units agree, as for "BAL-001" and "BAL-201", which part only
        // at the fifth.
        return QString::compare(v[size_t(a.i)].*campo, v[size_t(b.i)].*campo, Qt::CaseSensitive) < 0;
    });
    // Ties keep the load's order, because the sort is stable and the keys were made in that order.
    std::vector<int> pos(v.size());
    for (size_t i = 0; i < llaves.size(); ++i)
        pos[i] = llaves[i].i;
    return pos;
}

// The positions of `v` in the order kOrdenes[k] names.
std::vector<int> valOrden(const std::vector<ProductoValuado> &v, qsizetype k)
{
    std::vector<int> pos(v.size());
    std::iota(pos.begin(), pos.end(), 0);
    const auto porCifra = [&](auto cifra) {
        // Largest first. Equal figures stay in the order of the load, that is, by description.
        std::stable_sort(pos.begin(), pos.end(), [&](int a, int b) { return cifra(v[size_t(a)]) > cifra(v[size_t(b)]); });
    };
    switch (k) {
    case 1:
        porCifra([](const ProductoValuado &p) { return p.stock; });
        break;
    case 2:
        porCifra([](const ProductoValuado &p) { return p.utilidad(); });
        break;
    case 3:
        // By character codes: capitals first, accented letters after z.
        return valPorTexto(v, &ProductoValuado::descripcion);
    case 4:
        return valPorTexto(v, &ProductoValuado::clave);
    // Position 0 and any other number fall here: the value at cost.
    default:
        porCifra([](const ProductoValuado &p) { return p.valorCosto(); });
        break;
    }
    return pos;
}

void valOrdenar(TramoValuacion &t)
{
    // These closing entries give the last product an end, as every other has the next one's start.
    // They must come before the first call to `descripcion` and be added once per part.
    t.inicios.push_back(qsizetype(t.claves.size()));
    t.inicioDesc.push_back(qsizetype(t.descripciones.size()));
    // NULL first, then by the first eight bytes packed into one number, then by all of them.
    struct Llave {
        bool hay;
        quint64 prefijo;
        int i;
    };
    std::vector<Llave> llaves(t.productos.size());
    for (size_t i = 0; i < llaves.size(); ++i) {
        const std::string_view d = t.descripcion(int(i));
        quint64 prefijo = 0;
        for (size_t j = 0; j < 8; ++j)
            prefijo = (prefijo << 8) | (j < d.size() ? static_cast<unsigned char>(d[j]) : 0u);
        llaves[i] = {t.productos[i].hayDescripcion, prefijo, int(i)};
    }
    std::stable_sort(llaves.begin(), llaves.end(), [&t](const Llave &a, const Llave &b) {
        if (a.hay != b.hay)
            return !a.hay;
        if (a.prefijo != b.prefijo)
            return a.prefijo < b.prefijo;
        return valAntes(t, a.i, t, b.i);
    });
    t.orden.resize(llaves.size());
    for (size_t i = 0; i < llaves.size(); ++i)
        t.orden[i] = llaves[i].i;
}
} // namespace

void ValuacionInventario::cargar(Database &db)
{
    // By ranges of ids on connections of their own where the store allows it; each part
    // sorted on its thread, then merged here.
    std::vector<TramoValuacion> tramos(Database::kMaxPartes);
    int partes = 0;
    const bool porTramos = db.leerTablaPorTramos(
        u"productos"_s, kSqlValuacion, 4000, [&tramos](int parte, const Fila &f) { valLeer(f, tramos[size_t(parte)]); },
        [&tramos](int parte) { valOrdenar(tramos[size_t(parte)]); }, &partes);
    if (porTramos) {
        // Drops the places of parts that were not used.
        tramos.resize(size_t(partes));
    } else {
        tramos.resize(1);
        // Read by id so that equal descriptions keep the id order here too, as the sort that
        // follows is stable.
        db.leer(kSqlValuacion + u" ORDER BY id"_s, {}, [&tramos](const Fila &f) { valLeer(f, tramos[0]); });
        valOrdenar(tramos[0]);
    }

    size_t total = 0;
    size_t bytes = 0;
    for (const TramoValuacion &t : tramos) {
        total += t.productos.size();
        bytes += t.claves.size();
    }
    std::vector<ProductoValuado> productos;
    std::string claves;
    std::vector<qsizetype> inicios;
    productos.reserve(total);
    inicios.reserve(total + 1);
    claves.reserve(bytes);
    // Parts hold rising ranges of ids: among equal descriptions the earlier part goes first.
    std::vector<size_t> cabeza(tramos.size(), 0);
    // Each turn moves one product: the smallest among the parts' next ones. With parts holding A,
    // D and B, C, the heads chosen are A, B, C, D. Some part always has one left, because `total`
    // is the sum of their sizes.
    for (size_t n = 0; n < total; ++n) {
        size_t mejor = tramos.size();
        for (size_t k = 0; k < tramos.size(); ++k) {
            if (cabeza[k] >= tramos[k].orden.size())
                continue;
            // A later part wins only when strictly smaller, which is what keeps the earlier part
            // first among equals.
            if (mejor == tramos.size()
                || valAntes(tramos[k], tramos[k].orden[cabeza[k]], tramos[mejor], tramos[mejor].orden[cabeza[mejor]]))
                mejor = k;
        }
        TramoValuacion &t = tramos[mejor];
        const int i = t.orden[cabeza[mejor]++];
        inicios.push_back(qsizetype(claves.size()));
        // The key is copied with its closing line feed, and its start is taken anew, since the
        // keys now follow the merged order.
        claves.append(t.claves, size_t(t.inicios[size_t(i)]), size_t(t.inicios[size_t(i) + 1] - t.inicios[size_t(i)]));
        productos.push_back(std::move(t.productos[size_t(i)]));
    }

    // The text orders cost the most at a first choice: made now, beside the figures.
    // The load's order (UTF-8 bytes) is already the one by character codes unless a text
    // mixes characters past U+FFFF with ones above U+E000: checked, sorted only then.
    auto porDescripcion = std::async(std::launch::async, [&productos] {
        const auto antes = [&productos](int a, int b) {
            return QString::compare(productos[size_t(a)].descripcion, productos[size_t(b)].descripcion,
                                    Qt::CaseSensitive)
                   < 0;
        };
        std::vector<int> pos(productos.size());
        std::iota(pos.begin(), pos.end(), 0);
        return std::is_sorted(pos.begin(), pos.end(), antes) ? pos : valOrden(productos, 3);
    });
    auto porClave = std::async(std::launch::async, [&productos] { return valOrden(productos, 4); });

    std::vector<QString> categoriasFila;
    categoriasFila.reserve(productos.size());
    QSet<QString> vistas;
    QStringList categorias;
    // Each stored category once: its lower case key, and whether it is a new chip.
    QHash<QString, QString> bajas;
    MetricasValuacion m;
    Dinero::Suma inversion;
    Dinero::Suma venta;
    for (const ProductoValuado &p : productos) {
        // Looked up by the category as stored, so trimming and lowering are done once per distinct
        // text rather than once per product.
        auto baja = bajas.constFind(p.categoria);
        if (baja == bajas.constEnd()) {
            const QString categoria = p.categoria.trimmed();
            baja = bajas.insert(p.categoria, categoria.toLower());
            // Blank categories and the word "null", in any case, make no chip; their products
            // still get a key in categoriasFila.
            if (!categoria.isEmpty() && categoria.compare(u"null"_s, Qt::CaseInsensitive) != 0
                && !vistas.contains(categoria)) {
                vistas.insert(categoria);
                categorias << categoria;
            }
        }
        categoriasFila.push_back(*baja);
        ++m.productos;
        // Only products with stock add to the units and the amounts, and sinCosto counts only
        // among them; the rest go to sinStock.
        if (p.stock > 0.0) {
            m.unidades += p.stock;
            inversion += p.valorCosto();
            venta += p.valorVenta();
            if (!(p.costo > 0.0))
                ++m.sinCosto;
        } else {
            ++m.sinStock;
        }
    }
    // Sorted without regard to case; names that differ only in case stay in the order they were
    // met.
    std::stable_sort(categorias.begin(), categorias.end(),
                     [](const QString &a, const QString &b) { return a.toLower() < b.toLower(); });
    m.inversion = inversion.pesos();
    m.valorVenta = venta.pesos();
    m.utilidad = Dinero::aPesos(venta.centavos() - inversion.centavos());
    // Worked out on whole cents: 59150 of sale against 45500 of cost gives 13650 × 100 / 59150,
    // about 23.08.
    m.margen = venta.centavos() > 0 ? double(venta.centavos() - inversion.centavos()) * 100.0 / double(venta.centavos())
                                    : 0.0;

    // Waits for both tasks, which must be over before `productos` is moved. No member has been
    // touched up to here, so an exception on the way leaves the previous load whole.
    std::vector<int> ordenDescripcion = porDescripcion.get();
    std::vector<int> ordenClave = porClave.get();
    m_productos = std::move(productos);
    // The closing entry needs the final size of `claves`, so it goes in before that text is moved
    // away. coincidencias relies on it to find the end of the last key.
    inicios.push_back(qsizetype(claves.size()));
    m_claves = std::move(claves);
    m_inicios = std::move(inicios);
    m_categoriasFila = std::move(categoriasFila);
    // The entry for all categories always leads the list, outside the alphabetical order.
    m_categorias = QStringList{kTodas} + categorias;
    m_metricas = m;
    // The kept orders are positions in the previous list, so all are dropped before the two just
    // made are stored.
    for (auto &orden : m_ordenes)
        orden.reset();
    m_ordenes[3] = std::move(ordenDescripcion);
    m_ordenes[4] = std::move(ordenClave);
}

const std::vector<int> &ValuacionInventario::ordenDe(const QString &orden) const
{
    // A name that is not in kOrdenes gives -1, which becomes 0, the order by value at cost.
    const qsizetype k = std::max<qsizetype>(0, kOrdenes.indexOf(orden));
    std::optional<std::vector<int>> &hecho = m_ordenes[size_t(k)];
    // Each order is sorted at its first use and kept, so this const method does write to
    // m_ordenes. The reference it returns holds until the next load.
    if (!hecho)
        hecho = valOrden(m_productos, k);
    return *hecho;
}

std::vector<char> ValuacionInventario::coincidencias(const QString &texto) const
{
    // Has to come in lower case, like the keys, and not empty: an empty text would match
    // everywhere. filtrar sees to both.
    const QByteArray aguja = texto.toUtf8();
    std::vector<char> hay(m_productos.size(), 0);
    const char *base = m_claves.data();
    const size_t total = m_claves.size();
    size_t desde = 0;
    size_t i = 0;
    while (desde < total) {
        // Searches all the keys as one block of bytes. A UTF-8 text cannot match from the middle
        // of a character, so no decoding is needed.
        const void *encontrado = memmem(base + desde, total - desde, aguja.constData(), size_t(aguja.size()));
        if (!encontrado)
            break;
        const qsizetype en = static_cast<const char *>(encontrado) - base;
        // The product whose key holds the match (matches only move forward, so a walk from
        // the last one finds it); the search goes on from the next product.
        while (m_inicios[i + 1] <= en)
            ++i;
        // With keys starting at 0, 20 and 45, a match at 27 marks product 1 and the search resumes
        // at 45, so further matches in the same key cost nothing. After the last product the
        // closing entry equals `total` and ends the loop.
        hay[i] = 1;
        desde = size_t(m_inicios[++i]);
    }
    return hay;
}

std::vector<int> ValuacionInventario::filtrar(const QString &categoria, const QString &filtroStock,
                                              const QString &orden, const QString &texto) const
{
    const QString clave = texto.trimmed().toLower();
    const bool todas = categoria == kTodas;
    const QString cat = categoria.toLower();
    // An unknown filter name falls back to 0. The numbers are positions in kFiltrosStock: 0 with
    // stock, 1 all, 2 without stock, 3 with stock but no cost.
    const int stock = int(std::max<qsizetype>(0, kFiltrosStock.indexOf(filtroStock)));
    const std::vector<char> hay = clave.isEmpty() ? std::vector<char>() : coincidencias(clave);
    std::vector<int> vista;
    vista.reserve(m_productos.size());
    // Walking the sorted positions and skipping those that fail gives the view already in order,
    // with no sort of its own.
    for (const int i : ordenDe(orden)) {
        const ProductoValuado &p = m_productos[size_t(i)];
        const bool conStock = p.stock > 0.0;
        const bool pasa = stock == 0 ? conStock : stock == 1 ? true : stock == 2 ? !conStock : conStock && !(p.costo > 0.0);
        // Both sides are in lower case, and the stored one trimmed as well, so "Frenos" also finds
        // products filed under " FRENOS".
        if (!pasa || (!todas && m_categoriasFila[size_t(i)] != cat))
            continue;
        // `hay` is empty when no text was typed, so the test for an empty text must come first.
        if (!clave.isEmpty() && !hay[size_t(i)])
            continue;
        vista.push_back(i);
    }
    return vista;
}

QString ValuacionInventario::nombreArchivo(const QDateTime &ahora)
{
    // The name goes down to the minute, so two exports within the same minute get the same one.
    return u"Valuacion_Inventario_"_s + ahora.toString(u"yyyyMMdd_HHmm"_s) + u".csv"_s;
}

QByteArray ValuacionInventario::csv(const std::vector<int> &posiciones, const QString &categoria,
                                    const QDateTime &ahora) const
{
    EscritorCsv csv;
    csv.texto(u"REPORTE DE VALUACION DE INVENTARIO Y UTILIDAD"_s).finLinea();
    csv.texto(u"Generado el: "_s + ahora.toString(u"yyyy-MM-dd HH:mm"_s)).finLinea();
    csv.texto(u"Filtro Categoria: "_s + (categoria.isEmpty() ? kTodas : categoria)).finLinea();
    csv.texto(u"Total Articulos Reportados: %1"_s.arg(posiciones.size())).finLinea();
    csv.finLinea();
    // Thirteen headings; each product row and the totals row below must write thirteen fields in
    // this order to stay aligned.
    csv.crudo(u"CLAVE,DESCRIPCION,CATEGORIA,UBICACION,UNIDAD,STOCK_ACTUAL,COSTO_UNITARIO,TOTAL_INVERTIDO_COSTO,"
              "PRECIO_VENTA_UNITARIO,VALOR_VENTA_TOTAL,UTILIDAD_PROYECTADA,MARGEN_GANANCIA_PCT,ESTADO"_s)
        .finLinea();
    double stock = 0.0;
    Dinero::Suma costo;
    Dinero::Suma venta;
    for (const int i : posiciones) {
        const ProductoValuado &p = m_productos[size_t(i)];
        // The program's own defaults are written as they are; the shop's texts are guarded.
        const auto dato = [&csv](bool hay, const QString &valor, const QString &porOmision) {
            // An empty text that was stored is written empty; only a NULL takes the default.
            if (hay)
                csv.textoDeDatos(valor);
            else
                csv.texto(porOmision);
        };
        dato(p.hayClave, p.clave, QString());
        dato(p.hayDescripcion, p.descripcion, QString());
        dato(p.hayCategoria, p.categoria, u"General"_s);
        dato(p.hayUbicacion, p.ubicacion, u"-"_s);
        dato(p.hayUnidad, p.unidad, u"PZA"_s);
        csv.numero(p.stock, 2).numero(p.costo, 2).numero(p.valorCosto(), 2).numero(p.precio, 2);
        csv.numero(p.valorVenta(), 2).numero(p.utilidad(), 2).numero(p.margen(), 1, u"%"_s);
        csv.texto(p.estado()).finLinea();
        // These sums take in every reported row whatever its stock, unlike the metrics of cargar,
        // which pass over products without any.
        stock += p.stock;
        costo += p.valorCosto();
        venta += p.valorVenta();
    }
    csv.finLinea();
    const qint64 utilidad = venta.centavos() - costo.centavos();
    // The margin of the whole comes from the summed amounts, not from an average of the rows'
    // margins, so large amounts weigh more.
    const double margen = venta.centavos() > 0 ? double(utilidad) * 100.0 / double(venta.centavos()) : 0.0;
    csv.texto(u"TOTALES"_s).texto(u"-- RESUMEN GENERAL --"_s).texto({}).texto({}).texto({});
    // The empty fields stand under the unit cost and the unit price, which have no meaningful sum.
    csv.numero(stock, 2).crudo({}).numero(costo.pesos(), 2).crudo({}).numero(venta.pesos(), 2);
    csv.numero(Dinero::aPesos(utilidad), 2).numero(margen, 1, u"%"_s).texto({}).finLinea();
    return csv.bytes();
}
