#include "database/importacion/catalogo_recepcion.h"

#include "database/database.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
using Registro = CatalogoRecepcion::Registro;
using Bloque = CatalogoRecepcion::Bloque;

const QString kSqlRecepcion = u"SELECT id, clave, codigo_barras, descripcion, categoria, ubicacion, stock, costo, "
                              "compatibilidad, marca FROM productos"_s;
constexpr size_t kTrozo = 64 * 1024;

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

// One row: its five texts, then its search key (with compatibility and brand), appended to
// the block's last buffer.
void recLeer(const Fila &f, Bloque &bloque)
{
    thread_local std::string leidos;
    leidos.clear();
    const int columnas[] = {1, 2, 3, 4, 5, 8, 9};
    std::array<size_t, 8> fin{};
    for (size_t i = 0; i < std::size(columnas); ++i) {
        f.anexarUtf8(columnas[i], leidos);
        fin[i + 1] = leidos.size();
    }
    const auto campo = [&](size_t i) { return std::string_view(leidos).substr(fin[i], fin[i + 1] - fin[i]); };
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
    r.bloque = quint32(bloque.textos.size() - 1);
    r.texto = quint32(texto.size());
    for (size_t i = 0; i < Registro::kTextos; ++i) {
        texto.append(campo(i));
        r.largos[i] = quint32(campo(i).size());
    }
    r.busqueda = ProductoSearchHelper::anexar({campo(Registro::Clave), campo(Registro::Descripcion), campo(5),
                                               campo(6), campo(Registro::Ubicacion), campo(Registro::Categoria)},
                                              texto);
    bloque.registros.push_back(r);
}

// By description in SQLite's text order (UTF-8 bytes), equal ones by id.
struct RecAntes {
    const std::vector<std::string> &textos;
    bool operator()(const Registro &a, const Registro &b) const
    {
        const int orden = recTexto(textos[a.bloque], a, Registro::Descripcion)
                              .compare(recTexto(textos[b.bloque], b, Registro::Descripcion));
        return orden != 0 ? orden < 0 : a.id < b.id;
    }
};

bool recAscii(std::string_view t)
{
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// `campo` folded equals `clave` (already folded, `claveUtf8` its bytes).
bool recIgual(std::string_view campo, const QString &clave, std::string_view claveUtf8)
{
    if (campo.empty())
        return false;
    if (recAscii(campo)) {
        return campo.size() == claveUtf8.size() &&
               std::equal(campo.begin(), campo.end(), claveUtf8.begin(),
                          [](char a, char b) { return ((a >= 'A' && a <= 'Z') ? char(a + 32) : a) == b; });
    }
    return ProductoSearchHelper::normalizar(recQString(campo)) == clave;
}
} // namespace

std::string_view CatalogoRecepcion::textoDe(const Registro &r, Registro::Texto cual) const
{
    return recTexto(m_textos[r.bloque], r, cual);
}

CatalogoRecepcion CatalogoRecepcion::cargar(Database &db)
{
    std::vector<Bloque> partes(Database::kMaxPartes);
    int usadas = 0;
    const bool porTramos = db.leerTablaPorTramos(
        u"productos"_s, kSqlRecepcion, 4000, [&partes](int parte, const Fila &f) { recLeer(f, partes[size_t(parte)]); },
        [](int) {}, &usadas);
    if (porTramos) {
        partes.resize(size_t(usadas));
    } else {
        partes.resize(1);
        db.leer(kSqlRecepcion, {}, [&partes](const Fila &f) { recLeer(f, partes[0]); });
    }
    CatalogoRecepcion catalogo;
    size_t total = 0;
    for (const Bloque &b : partes)
        total += b.registros.size();
    catalogo.m_registros.reserve(total);
    for (Bloque &b : partes) {
        const quint32 base = quint32(catalogo.m_textos.size());
        for (Registro r : b.registros) {
            r.bloque += base;
            catalogo.m_registros.push_back(r);
        }
        for (std::string &texto : b.textos)
            catalogo.m_textos.push_back(std::move(texto));
        std::vector<Registro>().swap(b.registros);
    }
    std::sort(catalogo.m_registros.begin(), catalogo.m_registros.end(), RecAntes{catalogo.m_textos});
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
    for (size_t i = 0; i < m_registros.size(); ++i) {
        if (m_registros[i].id == id)
            return producto(i);
    }
    return std::nullopt;
}

std::optional<size_t> CatalogoRecepcion::exacto(const QString &entrada) const
{
    const QString clave = ProductoSearchHelper::normalizar(entrada);
    if (clave.isEmpty())
        return std::nullopt;
    const QByteArray utf8 = clave.toUtf8();
    const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
    for (size_t i = 0; i < m_registros.size(); ++i) {
        const Registro &r = m_registros[i];
        if (recIgual(textoDe(r, Registro::Clave), clave, bytes) || recIgual(textoDe(r, Registro::Barras), clave, bytes))
            return i;
    }
    return std::nullopt;
}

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
