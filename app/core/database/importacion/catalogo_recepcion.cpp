/*
 * Reads the product table once into packed UTF-8 buffers and answers exact and free-text lookups
 * from memory. Rows land in separate blocks, which cargar joins, sorts by description and then
 * indexes. That order matters: the sort reads texts through the joined buffers, and the index
 * slots hold sorted positions. Exact lookups compare hashes first and then confirm on the text, so
 * a hash collision cannot return the wrong product. The positions given by exacto, buscar and
 * porClaves are the ones producto takes.
 */
#include "database/importacion/catalogo_recepcion.h"

#include "database/database.h"

#include <QHash>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
using Registro = CatalogoRecepcion::Registro;
using Bloque = CatalogoRecepcion::Bloque;

const QString kSqlRecepcion = u"SELECT id, clave, codigo_barras, descripcion, categoria, ubicacion, stock, costo, "
                              "compatibilidad, marca FROM productos"_s;
constexpr size_t kTrozo = 64 * 1024;

// The texts of a record lie back to back in enum order with no separators, so a start is the
// record's offset plus the lengths before it: after lengths 4 and 13, the third text begins 17
// bytes in.
std::string_view recTexto(const std::string &texto, const Registro &r, Registro::Texto cual)
{
    size_t inicio = r.texto;
    for (int i = 0; i < cual; ++i)
        inicio += r.largos[size_t(i)];
    return std::string_view(texto).substr(inicio, r.largos[size_t(cual)]);
}

QString recQString(std::string_view texto)
{
    return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
}

bool recAscii(std::string_view t)
{
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // as ASCII.
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// FNV-1a over the folded bytes of a field (ASCII folded here, any other text through the
// normaliser); never 0, which marks an empty field or slot.
quint64 recHashBytes(std::string_view bytes, bool plegar)
{
    quint64 h = 1469598103934665603ULL;
    for (char c : bytes) {
        if (plegar && c >= 'A' && c <= 'Z')
            c = char(c + 32);
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return h == 0 ? 1 : h;
}

// Lookups hash text that is already normalised, without folding it again, so both routes here have
// to produce the hash of the normalised field; otherwise a stored code would not be found.
quint64 recHash(std::string_view campo, bool ascii)
{
    if (campo.empty())
        return 0;
    if (ascii)
        return recHashBytes(campo, true);
    const QByteArray plegado =
        ProductoSearchHelper::normalizar(QString::fromUtf8(campo.data(), qsizetype(campo.size()))).toUtf8();
    return recHashBytes(std::string_view(plegado.constData(), size_t(plegado.size())), false);
}

// One row: its five texts, then its search key (with compatibility and brand), appended to
// the block's last buffer.
void recLeer(const Fila &f, Bloque &bloque)
{
    // One scratch buffer per thread, cleared but not freed, so later rows reuse its capacity.
    thread_local std::string leidos;
    leidos.clear();
    const int columnas[] = {1, 2, 3, 4, 5, 8, 9};
    // fin[0] stays 0 and field i spans fin[i] to fin[i + 1]: a 4-byte code and a 13-byte barcode
    // give 0, 4, 17, so the barcode is bytes 4 to 17. Fields 5 and 6, compatibility and brand, go
    // only into the search key.
    std::array<size_t, 8> fin{};
    for (size_t i = 0; i < std::size(columnas); ++i) {
        f.anexarUtf8(columnas[i], leidos);
        fin[i + 1] = leidos.size();
    }
    const auto campo = [&](size_t i) { return std::string_view(leidos).substr(fin[i], fin[i + 1] - fin[i]); };
    // Room for the stored texts and the search key, estimated from the bytes read: 100 bytes ask
    // for 316. A row goes whole into one buffer, and one too big for a normal chunk gets a buffer
    // of its own size.
    const size_t hace = 3 * leidos.size() + 16;
    if (bloque.textos.empty() || bloque.textos.back().capacity() - bloque.textos.back().size() < hace) {
        bloque.textos.emplace_back();
        bloque.textos.back().reserve(std::max(kTrozo, hace));
    }
    std::string &texto = bloque.textos.back();
    Registro r;
    r.id = f.entero(0);
    r.stock = f.real(6);
    r.costo = f.real(7);
    r.claveAscii = recAscii(campo(Registro::Clave));
    r.barrasAscii = recAscii(campo(Registro::Barras));
    r.hashClave = recHash(campo(Registro::Clave), r.claveAscii);
    r.hashBarras = recHash(campo(Registro::Barras), r.barrasAscii);
    // Counts buffers within this block only; cargar shifts it when the blocks are joined. Offsets
    // are kept instead of pointers, so they survive moving the strings.
    r.bloque = quint32(bloque.textos.size() - 1);
    r.texto = quint32(texto.size());
    for (size_t i = 0; i < Registro::kTextos; ++i) {
        texto.append(campo(i));
        r.largos[i] = quint32(campo(i).size());
    }
    r.busqueda = ProductoSearchHelper::anexar({campo(Registro::Clave), campo(Registro::Descripcion), campo(5), campo(6),
                                               campo(Registro::Ubicacion), campo(Registro::Categoria)},
                                              texto);
    bloque.registros.push_back(r);
}

// By description in SQLite's text order (UTF-8 bytes), equal ones by id.
struct RecAntes {
    // A reference to the joined buffers, which must hold every text before sorting starts.
    const std::vector<std::string> &textos;
    bool operator()(const Registro &a, const Registro &b) const
    {
        const int orden = recTexto(textos[a.bloque], a, Registro::Descripcion)
                              .compare(recTexto(textos[b.bloque], b, Registro::Descripcion));
        return orden != 0 ? orden < 0 : a.id < b.id;
    }
};

// `campo` folded equals `clave` (already folded, `claveUtf8` its bytes). An ASCII field
// folds to the same length, so most fields are passed over by their length alone.
bool recIgual(std::string_view campo, bool ascii, const QString &clave, std::string_view claveUtf8)
{
    if (campo.empty())
        return false;
    if (ascii) {
        return campo.size() == claveUtf8.size() &&
               std::equal(campo.begin(), campo.end(), claveUtf8.begin(),
                          [](char a, char b) { return ((a >= 'A' && a <= 'Z') ? char(a + 32) : a) == b; });
    }
    // Outside ASCII the folded length may differ from the stored one, so the field has to be
    // normalised before comparing.
    return ProductoSearchHelper::normalizar(recQString(campo)) == clave;
}
} // namespace

std::string_view CatalogoRecepcion::textoDe(const Registro &r, Registro::Texto cual) const
{
    return recTexto(m_textos[r.bloque], r, cual);
}

CatalogoRecepcion CatalogoRecepcion::cargar(Database &db)
{
    // Each part writes to its own block, so the row callbacks share no container.
    std::vector<Bloque> partes(Database::kMaxPartes);
    int usadas = 0;
    const bool porTramos = db.leerTablaPorTramos(
        u"productos"_s, kSqlRecepcion, 4000, [&partes](int parte, const Fila &f) { recLeer(f, partes[size_t(parte)]); },
        [](int) {}, &usadas);
    if (porTramos) {
        partes.resize(size_t(usadas));
    } else {
        // The table was not read in parts, so a plain query fills a single block.
        partes.resize(1);
        db.leer(kSqlRecepcion, {}, [&partes](const Fila &f) { recLeer(f, partes[0]); });
    }
    CatalogoRecepcion catalogo;
    size_t total = 0;
    for (const Bloque &b : partes)
        total += b.registros.size();
    catalogo.m_registros.reserve(total);
    for (Bloque &b : partes) {
        // Buffer numbers restart at 0 in each block: if the first brought 3 buffers, buffer 0 of
        // the second becomes 3.
        const quint32 base = quint32(catalogo.m_textos.size());
        for (Registro r : b.registros) {
            r.bloque += base;
            catalogo.m_registros.push_back(r);
        }
        for (std::string &texto : b.textos)
            catalogo.m_textos.push_back(std::move(texto));
        // Swapping with an empty vector releases the memory now, which clear() would not, so the
        // copied records are not held twice until the end.
        std::vector<Registro>().swap(b.registros);
    }
    std::sort(catalogo.m_registros.begin(), catalogo.m_registros.end(), RecAntes{catalogo.m_textos});
    catalogo.indexarExactos();
    return catalogo;
}

ProductoRecepcion CatalogoRecepcion::producto(size_t i) const
{
    const Registro &r = m_registros[i];
    ProductoRecepcion p;
    p.id = r.id;
    p.clave = recQString(textoDe(r, Registro::Clave));
    p.codigoBarras = recQString(textoDe(r, Registro::Barras));
    p.descripcion = recQString(textoDe(r, Registro::Descripcion));
    p.categoria = recQString(textoDe(r, Registro::Categoria));
    p.ubicacion = recQString(textoDe(r, Registro::Ubicacion));
    p.stock = r.stock;
    p.costo = r.costo;
    return p;
}

std::optional<ProductoRecepcion> CatalogoRecepcion::porId(qint64 id) const
{
    // Records are ordered by description, not id, so this has to be a linear scan.
    for (size_t i = 0; i < m_registros.size(); ++i) {
        if (m_registros[i].id == id)
            return producto(i);
    }
    return std::nullopt;
}

void CatalogoRecepcion::indexarExactos()
{
    size_t capacidad = 16;
    // A power of two lets the mask replace a modulo. Each product adds at most two hashes, so the
    // table is at most half full and probing always reaches an empty slot: 1000 products get 4096
    // slots for up to 2000 hashes.
    while (capacidad < 4 * m_registros.size())
        capacidad *= 2;
    m_exactos.assign(capacidad, {});
    const size_t mascara = capacidad - 1;
    // In catalogue order, so a code that repeats keeps its first product.
    for (size_t i = 0; i < m_registros.size(); ++i) {
        // Codes and barcodes share one table, so an entry may match either; an empty field has
        // hash 0 and is left out.
        for (const quint64 h : {m_registros[i].hashClave, m_registros[i].hashBarras}) {
            if (h == 0)
                continue;
            size_t j = size_t(h) & mascara;
            while (m_exactos[j].hash != 0 && m_exactos[j].hash != h)
                j = (j + 1) & mascara;
            if (m_exactos[j].hash == 0)
                m_exactos[j] = {h, quint32(i)};
        }
    }
}

bool CatalogoRecepcion::esExacto(size_t i, const QString &clave, std::string_view utf8) const
{
    const Registro &r = m_registros[i];
    return recIgual(textoDe(r, Registro::Clave), r.claveAscii, clave, utf8) ||
           recIgual(textoDe(r, Registro::Barras), r.barrasAscii, clave, utf8);
}

std::optional<size_t> CatalogoRecepcion::exacto(const QString &entrada) const
{
    const QString clave = ProductoSearchHelper::normalizar(entrada);
    // Without records there may be no slots either, and the mask below would wrap around.
    if (clave.isEmpty() || m_registros.empty())
        return std::nullopt;
    const QByteArray utf8 = clave.toUtf8();
    const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
    const quint64 h = recHashBytes(bytes, false);
    const size_t mascara = m_exactos.size() - 1;
    size_t j = size_t(h) & mascara;
    while (m_exactos[j].hash != 0 && m_exactos[j].hash != h)
        j = (j + 1) & mascara;
    // No field folds to a text of that hash: none equals the entry.
    if (m_exactos[j].hash == 0)
        return std::nullopt;
    if (esExacto(m_exactos[j].posicion, clave, bytes))
        return m_exactos[j].posicion;
    // Another text with the same hash came first: the products that share it decide.
    for (size_t i = 0; i < m_registros.size(); ++i) {
        // The hash test comes first so that texts are compared only for the few products sharing
        // it.
        if ((m_registros[i].hashClave == h || m_registros[i].hashBarras == h) && esExacto(i, clave, bytes))
            return i;
    }
    return std::nullopt;
}

// Positions come out in description order and the scan stops once `limite` are found; a negative
// limit means no limit, and 0 returns nothing.
std::vector<size_t> CatalogoRecepcion::buscar(const QString &texto, int limite) const
{
    const ProductoSearchHelper::Consulta consulta = ProductoSearchHelper::prepararConsulta(texto);
    std::vector<size_t> encontrados;
    for (size_t i = 0; i < m_registros.size() && (limite < 0 || encontrados.size() < size_t(limite)); ++i) {
        const Registro &r = m_registros[i];
        if (ProductoSearchHelper::coincide(m_textos[r.bloque].data(), r.busqueda, consulta))
            encontrados.push_back(i);
    }
    return encontrados;
}

// Looks up many keys in one pass over the catalogue. The keys must already be normalised; result k
// belongs to key k and stays empty when the key is empty or unknown. If several products match,
// `ultimo` chooses the last in description order instead of the first.
std::vector<std::optional<size_t>> CatalogoRecepcion::porClaves(const QStringList &plegadas, bool conBarras,
                                                                bool ultimo) const
{
    std::vector<std::optional<size_t>> encontrados(size_t(plegadas.size()));
    std::vector<QByteArray> utf8(size_t(plegadas.size()));
    // A multi-hash, because a key may be repeated in the list and different keys may share a hash;
    // each keeps its own index.
    QMultiHash<quint64, qsizetype> porHash;
    porHash.reserve(plegadas.size());
    for (qsizetype k = 0; k < plegadas.size(); ++k) {
        if (plegadas[k].isEmpty())
            continue;
        utf8[size_t(k)] = plegadas[k].toUtf8();
        porHash.insert(recHashBytes(std::string_view(utf8[size_t(k)].constData(), size_t(utf8[size_t(k)].size())), false),
                       k);
    }
    if (porHash.isEmpty())
        return encontrados;
    const auto probar = [&](size_t i, quint64 h, std::string_view campo, bool ascii) {
        if (h == 0)
            return;
        // Entries with equal keys are adjacent, so the walk ends at the first different hash.
        for (auto it = porHash.constFind(h); it != porHash.cend() && it.key() == h; ++it) {
            const size_t k = size_t(it.value());
            if (!ultimo && encontrados[k])
                continue;
            if (recIgual(campo, ascii, plegadas[qsizetype(k)],
                         std::string_view(utf8[k].constData(), size_t(utf8[k].size()))))
                encontrados[k] = i;
        }
    };
    for (size_t i = 0; i < m_registros.size(); ++i) {
        const Registro &r = m_registros[i];
        probar(i, r.hashClave, textoDe(r, Registro::Clave), r.claveAscii);
        if (conBarras)
            probar(i, r.hashBarras, textoDe(r, Registro::Barras), r.barrasAscii);
    }
    return encontrados;
}
