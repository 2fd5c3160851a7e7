/*
 * Matches typed queries against products and builds the compatibility badge. A product is folded
 * into one run of UTF-8 bytes, first plain and then joined without separators, with a ClaveEnTexto
 * holding the offsets and a bit signature. prepararConsulta folds the query the same way, word by
 * word, and coincide compares the two, signatures first and text afterwards. Both sides must go
 * through the same folding, separators and signature function, or products that match would be
 * missed.
 */
#include "utils/producto_search_helper.h"

#include "utils/texto_busqueda.h"

#include <QSet>

#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kBusquedaUniversal = u"Universal / Multimarca"_s;

// Looked up with words that are already normalised, so entries must be written in that form: lower
// case.
const QSet<QString> &busquedaStopWords()
{
    static const QSet<QString> palabras{u"para"_s, u"la"_s,  u"el"_s,   u"de"_s,   u"del"_s, u"los"_s, u"las"_s,
                                        u"un"_s,   u"una"_s, u"unos"_s, u"unas"_s, u"en"_s,  u"con"_s, u"a"_s,
                                        u"y"_s,    u"por"_s, u"al"_s,   u"lo"_s,   u"que"_s, u"mi"_s,  u"su"_s};
    return palabras;
}

// Dropping these lets one code match however it is written: the query "ab-12" becomes "ab12" and
// finds "AB 12", "AB/12" and "AB12".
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
    // This check finishes before anything is appended, so a surrogate late in the text cannot
    // leave a half-written copy in front of the whole one.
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
        // Without surrogates a unit is at most U+FFFF, so three bytes are enough. U+00F1 takes the
        // two-byte branch and gives C3 B1.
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

// Sets one of 256 bits for each byte and one for each pair of neighbouring bytes. The bytes and
// pairs of a substring all occur in the text around it, so its bits are a subset of that text's
// bits. A missing bit therefore proves absence, while a full set proves nothing, since different
// bytes can share a bit, and the text must still be searched.
ProductoSearchHelper::Firma busquedaFirma(std::string_view texto)
{
    ProductoSearchHelper::Firma firma{};
    // Bits 6 and 7 of the number choose the word and the low six the bit within it. The letter "a"
    // is 97, 97 * 37 is 3589, and that lands on bit 5 of word 0.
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
    return (todo[0] & parte[0]) == parte[0] && (todo[1] & parte[1]) == parte[1] && (todo[2] & parte[2]) == parte[2] &&
           (todo[3] & parte[3]) == parte[3];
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
    // Kept whole, stop words included, for the category test in coincide; the word list below is
    // filtered.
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
    // The last word has no blank after it to close it, so it is added here.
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
        // The signature is taken from the joined form because products sign only their joined
        // text. A word such as "-" has an empty joined form, and coincide then searches for its
        // plain text.
        consulta.m_palabras.push_back({busquedaUtf8(palabra), unidaUtf8, busquedaFirma(unidaUtf8)});
    }
    return consulta;
}

ProductoSearchHelper::Producto ProductoSearchHelper::preparar(const Row &producto)
{
    // A missing or NULL column becomes an empty field, which adds no text of its own.
    return preparar(CamposBusqueda{busquedaCampo(producto, u"clave"_s), busquedaCampo(producto, u"descripcion"_s),
                                   busquedaCampo(producto, u"compatibilidad"_s), busquedaCampo(producto, u"marca"_s),
                                   busquedaCampo(producto, u"ubicacion"_s), busquedaCampo(producto, u"categoria"_s)});
}

namespace {
bool busquedaEsAscii(std::string_view campo)
{
    for (const char c : campo) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Appends `campo` folded, without separators when `unir`. ASCII (nearly every field) is
// folded byte by byte as the normaliser would; any other text goes through it.
void busquedaPlegar(std::string &destino, std::string_view campo, bool unir)
{
    // One byte outside ASCII sends the whole field to the normaliser, not just that character.
    if (!busquedaEsAscii(campo)) {
        busquedaAnexarUtf8(
            destino, ProductoSearchHelper::normalizar(QString::fromUtf8(campo.data(), qsizetype(campo.size()))), unir);
        return;
    }
    for (const char c : campo) {
        // QChar::isSpace in ASCII: tab to carriage return, and the blank.
        if (unir && ((c >= '\t' && c <= '\r') || c == ' ' || c == '-' || c == '_' || c == '/'))
            continue;
        destino += (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
}
} // namespace

ProductoSearchHelper::Producto ProductoSearchHelper::preparar(const CamposBusqueda &campos)
{
    // The six fields as UTF-8 in one buffer, one after another.
    std::string utf8;
    // Field i runs from fin[i] to fin[i + 1]. With "AB" and "freno" as the first two fields, the
    // entries start 0, 2, 7.
    std::array<size_t, 7> fin{};
    const QString *textos[] = {&campos.clave, &campos.descripcion, &campos.compatibilidad,
                               &campos.marca, &campos.ubicacion,   &campos.categoria};
    for (size_t i = 0; i < std::size(textos); ++i) {
        busquedaAnexarUtf8(utf8, *textos[i]);
        fin[i + 1] = utf8.size();
    }
    // The views are taken only now that the buffer has stopped growing; an append could move it
    // and leave them dangling. They need to last only until anexar has copied the folded bytes.
    const auto campo = [&](size_t i) { return std::string_view(utf8).substr(fin[i], fin[i + 1] - fin[i]); };
    Producto preparado;
    preparado.m_clave = anexar({campo(0), campo(1), campo(2), campo(3), campo(4), campo(5)}, preparado.m_texto);
    return preparado;
}

ProductoSearchHelper::ClaveEnTexto ProductoSearchHelper::anexar(const CamposUtf8 &campos, std::string &texto)
{
    // A category that lists several ("Frenos, Suspensión") names none in particular.
    const std::string_view categoria =
        campos.categoria.find_first_of(",;/") == std::string_view::npos ? campos.categoria : std::string_view();
    ClaveEnTexto clave;
    // Only this offset counts from the start of the shared buffer. The others are lengths or are
    // relative to their own part, so several products can be appended to one buffer. The offsets
    // are 32 bits wide, which bounds that buffer's size.
    clave.inicio = quint32(texto.size());
    const std::string_view primarios[] = {campos.clave, campos.descripcion, campos.compatibilidad, campos.marca};
    for (size_t i = 0; i < std::size(primarios); ++i) {
        if (i > 0)
            texto += ' ';
        busquedaPlegar(texto, primarios[i], false);
    }
    // For "AB-1", "Balata", no compatibility, brand "X", location "E 2" and category "Frenos", the
    // plain text is "ab-1 balata  x e 2 frenos": finPrimario is 14, inicioCategoria 19 and largo
    // 25.
    clave.finPrimario = quint32(texto.size()) - clave.inicio;
    texto += ' ';
    busquedaPlegar(texto, campos.ubicacion, false);
    texto += ' ';
    clave.inicioCategoria = quint32(texto.size()) - clave.inicio;
    busquedaPlegar(texto, categoria, false);
    clave.largo = quint32(texto.size()) - clave.inicio;

    // The joined part follows directly, with no blanks between fields. The same example gives
    // "ab1balataxe2frenos", with finPrimarioUnido 10 and largoUnido 18. The primary fields must
    // come first in both parts, since coincide tells them apart by position alone.
    const size_t unido = texto.size();
    for (const std::string_view campo : primarios)
        busquedaPlegar(texto, campo, true);
    clave.finPrimarioUnido = quint32(texto.size() - unido);
    busquedaPlegar(texto, campos.ubicacion, true);
    busquedaPlegar(texto, categoria, true);
    clave.largoUnido = quint32(texto.size() - unido);
    clave.firma = busquedaFirma(std::string_view(texto).substr(unido));
    return clave;
}

bool ProductoSearchHelper::coincide(const Producto &producto, const Consulta &consulta)
{
    return coincide(producto.m_texto.data(), producto.m_clave, consulta);
}

// The base must be the start of the buffer that anexar filled for this key, as it stands now:
// growing the buffer can move it.
bool ProductoSearchHelper::coincide(const char *base, const ClaveEnTexto &clave, const Consulta &consulta)
{
    if (consulta.m_vacia)
        return true;
    // Every word must be somewhere; at least one must be in a primary field. Wherever a
    // word is in the plain text its joined form is in the joined text, so the plain text
    // is searched only for words made of separators alone.
    // The signatures first: they turn most rows away before any search.
    for (const Consulta::Palabra &palabra : consulta.m_palabras) {
        // A word made only of separators skips this test, as the signature covers text without
        // them.
        if (!palabra.unida.empty() && !busquedaContiene(clave.firma, palabra.firma))
            return false;
    }
    const std::string_view texto(base + clave.inicio, clave.largo);
    const std::string_view unido(base + clave.inicio + clave.largo, clave.largoUnido);
    bool anclada = false;
    for (const Consulta::Palabra &palabra : consulta.m_palabras) {
        const bool esUnida = !palabra.unida.empty();
        const std::string &buscada = esUnida ? palabra.unida : palabra.texto;
        const size_t posicion = (esUnida ? unido : texto).find(buscada);
        if (posicion == std::string_view::npos)
            return false;
        // The first occurrence ends inside the primary part if any occurrence does.
        anclada = anclada || posicion + buscada.size() <= size_t(esUnida ? clave.finPrimarioUnido : clave.finPrimario);
    }
    // With the product traced in anexar, "balata" ends at 9, within the 10 primary bytes, and
    // anchors the query. "e2" ends at 12 and does not, so a location alone finds nothing, but
    // "balata e2" matches.
    if (anclada)
        return true;
    // The last way in is a category that contains the whole query. "frenos" passes for that
    // product; "e2 frenos" does not, though both words are present.
    const std::string_view categoria = texto.substr(clave.inicioCategoria);
    return !categoria.empty() && categoria.find(consulta.m_completa) != std::string_view::npos;
}

bool ProductoSearchHelper::coincide(const Row &producto, const QString &query)
{
    // Prepares the query and the product on each call, which suits a single check; for a list,
    // filtrar prepares the query once and takes products already prepared.
    const Consulta consulta = prepararConsulta(query);
    return consulta.vacia() || coincide(preparar(producto), consulta);
}

// Returns ascending positions in the given list, not copies, so they hold only while that list
// keeps its order. A blank query returns them all.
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
    // The whole text must be one of these forms, so "Universal Toyota" is not universal. The label
    // textoCompatibilidad gives for blank text is among them, so passing that label back here
    // gives the same answer.
    const QString texto = compatibilidad.trimmed().toLower();
    return texto.isEmpty() || texto == "universal"_L1 || texto == "universal / multimarca"_L1 ||
           texto == "multimarca"_L1;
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
        // The caller's colour applies only to a specific compatibility; an absent or invalid one
        // falls back to the fixed colour.
        badge.color = activeColor && activeColor->isValid() ? *activeColor : QColor(0x07, 0x30, 0x23);
    }
    return badge;
}
