#include "utils/producto_search_helper.h"

#include "utils/texto_busqueda.h"

#include <QSet>

#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kBusquedaUniversal = u"Universal / Multimarca"_s;

const QSet<QString> &busquedaStopWords()
{
    static const QSet<QString> palabras{u"para"_s, u"la"_s,  u"el"_s,  u"de"_s,  u"del"_s, u"los"_s, u"las"_s,
                                        u"un"_s,   u"una"_s, u"unos"_s, u"unas"_s, u"en"_s, u"con"_s, u"a"_s,
                                        u"y"_s,    u"por"_s, u"al"_s,  u"lo"_s,  u"que"_s, u"mi"_s,  u"su"_s};
    return palabras;
}

bool busquedaEsSeparador(QChar c)
{
    return c.isSpace() || c == u'-' || c == u'_' || c == u'/';
}

QString busquedaUnir(const QString &texto)
{
    QString unido;
    unido.reserve(texto.size());
    for (const QChar c : texto) {
        if (!busquedaEsSeparador(c))
            unido.append(c);
    }
    return unido;
}

QString busquedaCampo(const Row &producto, const QString &columna)
{
    const auto it = producto.constFind(columna);
    if (it == producto.constEnd() || !it->isValid() || it->isNull())
        return {};
    return it->toString();
}

// Appends `texto` as UTF-8, leaving out separators when `unir`; text with surrogates goes
// through Qt's own encoder so a key and a query always encode alike.
void busquedaAnexarUtf8(std::string &destino, const QString &texto, bool unir = false)
{
    for (const QChar c : texto) {
        if (c.isSurrogate()) {
            const QByteArray bytes = (unir ? busquedaUnir(texto) : texto).toUtf8();
            destino.append(bytes.constData(), size_t(bytes.size()));
            return;
        }
    }
    for (const QChar c : texto) {
        if (unir && busquedaEsSeparador(c))
            continue;
        const char16_t u = c.unicode();
        if (u < 0x80) {
            destino += char(u);
        } else if (u < 0x800) {
            destino += char(0xC0 | (u >> 6));
            destino += char(0x80 | (u & 0x3F));
        } else {
            destino += char(0xE0 | (u >> 12));
            destino += char(0x80 | ((u >> 6) & 0x3F));
            destino += char(0x80 | (u & 0x3F));
        }
    }
}

std::string busquedaUtf8(const QString &texto)
{
    const QByteArray bytes = texto.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

ProductoSearchHelper::Firma busquedaFirma(const std::string &texto)
{
    ProductoSearchHelper::Firma firma{};
    auto marcar = [&firma](unsigned bit) { firma[(bit >> 6) & 3] |= std::uint64_t(1) << (bit & 63); };
    for (size_t i = 0; i < texto.size(); ++i) {
        const auto a = static_cast<unsigned char>(texto[i]);
        marcar(a * 37u);
        if (i + 1 < texto.size())
            marcar((a * 131u) ^ (static_cast<unsigned char>(texto[i + 1]) * 17u) ^ 0x55u);
    }
    return firma;
}

bool busquedaContiene(const ProductoSearchHelper::Firma &todo, const ProductoSearchHelper::Firma &parte)
{
    return (todo[0] & parte[0]) == parte[0] && (todo[1] & parte[1]) == parte[1] && (todo[2] & parte[2]) == parte[2]
           && (todo[3] & parte[3]) == parte[3];
}

// Substring search on UTF-8 text: a code-point substring is exactly a byte substring.
size_t busquedaPosicion(const std::string &texto, const std::string &palabra)
{
    return std::string_view(texto).find(palabra);
}
} // namespace

QString ProductoSearchHelper::normalizar(const QString &texto)
{
    return TextoBusqueda::normalizar(texto);
}

ProductoSearchHelper::Consulta ProductoSearchHelper::prepararConsulta(const QString &query)
{
    Consulta consulta;
    const QString completa = normalizar(TextoBusqueda::limpiar(query).trimmed());
    if (completa.isEmpty())
        return consulta;
    consulta.m_vacia = false;
    consulta.m_completa = busquedaUtf8(completa);

    QStringList palabras;
    QString actual;
    for (const QChar c : completa) {
        if (c.isSpace()) {
            if (!actual.isEmpty())
                palabras << actual;
            actual.clear();
        } else {
            actual.append(c);
        }
    }
    if (!actual.isEmpty())
        palabras << actual;
    QStringList utiles;
    for (const QString &palabra : std::as_const(palabras)) {
        if (!busquedaStopWords().contains(palabra))
            utiles << palabra;
    }
    // A query made only of stop words still filters by them.
    if (utiles.isEmpty())
        utiles = palabras;
    for (const QString &palabra : std::as_const(utiles)) {
        const QString unida = busquedaUnir(palabra);
        const std::string unidaUtf8 = busquedaUtf8(unida);
        consulta.m_palabras.push_back({busquedaUtf8(palabra), unidaUtf8, busquedaFirma(unidaUtf8)});
    }
    return consulta;
}

ProductoSearchHelper::Producto ProductoSearchHelper::preparar(const Row &producto)
{
    return preparar(CamposBusqueda{busquedaCampo(producto, u"clave"_s), busquedaCampo(producto, u"descripcion"_s),
                                   busquedaCampo(producto, u"compatibilidad"_s), busquedaCampo(producto, u"marca"_s),
                                   busquedaCampo(producto, u"ubicacion"_s), busquedaCampo(producto, u"categoria"_s)});
}

ProductoSearchHelper::Producto ProductoSearchHelper::preparar(const CamposBusqueda &campos)
{
    QString categoria = normalizar(campos.categoria);
    // A category that lists several ("Frenos, Suspensión") names none in particular.
    if (categoria.contains(u',') || categoria.contains(u';') || categoria.contains(u'/'))
        categoria.clear();
    // The fold maps character by character, so folding the joined fields once folds each.
    const QString primario = normalizar(campos.clave + u' ' + campos.descripcion + u' ' + campos.compatibilidad
                                        + u' ' + campos.marca);
    const QString resto = normalizar(campos.ubicacion) + u' ';

    // Built straight into the key's own strings: a catalogue prepares tens of thousands.
    Producto preparado;
    std::string &texto = preparado.m_texto;
    texto.reserve(size_t(primario.size() + resto.size() + categoria.size()) + 8);
    busquedaAnexarUtf8(texto, primario);
    preparado.m_finPrimario = int(texto.size());
    texto += ' ';
    busquedaAnexarUtf8(texto, resto);
    preparado.m_inicioCategoria = int(texto.size());
    busquedaAnexarUtf8(texto, categoria);

    std::string &unido = preparado.m_unido;
    unido.reserve(texto.size());
    busquedaAnexarUtf8(unido, primario, true);
    preparado.m_finPrimarioUnido = int(unido.size());
    busquedaAnexarUtf8(unido, resto, true);
    busquedaAnexarUtf8(unido, categoria, true);
    preparado.m_firma = busquedaFirma(unido);
    return preparado;
}

bool ProductoSearchHelper::coincide(const Producto &producto, const Consulta &consulta)
{
    if (consulta.m_vacia)
        return true;
    // Every word must be somewhere; at least one must be in a primary field. Wherever a
    // word is in the plain text its joined form is in the joined text, so the plain text
    // is searched only for words made of separators alone.
    // The signatures first: they turn most rows away before any search.
    for (const Consulta::Palabra &palabra : consulta.m_palabras) {
        if (!palabra.unida.empty() && !busquedaContiene(producto.m_firma, palabra.firma))
            return false;
    }
    bool anclada = false;
    for (const Consulta::Palabra &palabra : consulta.m_palabras) {
        const bool unida = !palabra.unida.empty();
        const std::string &buscada = unida ? palabra.unida : palabra.texto;
        const size_t posicion = busquedaPosicion(unida ? producto.m_unido : producto.m_texto, buscada);
        if (posicion == std::string::npos)
            return false;
        // The first occurrence ends inside the primary part if any occurrence does.
        anclada = anclada
                  || posicion + buscada.size()
                         <= size_t(unida ? producto.m_finPrimarioUnido : producto.m_finPrimario);
    }
    if (anclada)
        return true;
    const std::string_view categoria = std::string_view(producto.m_texto).substr(size_t(producto.m_inicioCategoria));
    return !categoria.empty() && categoria.find(consulta.m_completa) != std::string_view::npos;
}

bool ProductoSearchHelper::coincide(const Row &producto, const QString &query)
{
    const Consulta consulta = prepararConsulta(query);
    return consulta.vacia() || coincide(preparar(producto), consulta);
}

QList<qsizetype> ProductoSearchHelper::filtrar(const QList<Producto> &productos, const QString &query)
{
    const Consulta consulta = prepararConsulta(query);
    QList<qsizetype> posiciones;
    for (qsizetype i = 0; i < productos.size(); ++i) {
        if (coincide(productos[i], consulta))
            posiciones.append(i);
    }
    return posiciones;
}

QString ProductoSearchHelper::textoCompatibilidad(const QString &compatibilidad)
{
    const QString texto = compatibilidad.trimmed();
    return texto.isEmpty() ? kBusquedaUniversal : texto;
}

bool ProductoSearchHelper::esUniversal(const QString &compatibilidad)
{
    const QString texto = compatibilidad.trimmed().toLower();
    return texto.isEmpty() || texto == "universal"_L1 || texto == "universal / multimarca"_L1
           || texto == "multimarca"_L1;
}

BadgeCompatibilidad ProductoSearchHelper::badge(const QString &compatibilidad, double tamanoFuente,
                                                const std::optional<QColor> &activeColor)
{
    BadgeCompatibilidad badge;
    badge.texto = textoCompatibilidad(compatibilidad);
    badge.universal = esUniversal(compatibilidad);
    badge.tamanoFuente = tamanoFuente;
    if (badge.universal) {
        badge.peso = 500;
        badge.color = QColor(0x6B, 0x72, 0x80);
    } else {
        badge.peso = 600;
        badge.color = activeColor && activeColor->isValid() ? *activeColor : QColor(0x07, 0x30, 0x23);
    }
    return badge;
}
