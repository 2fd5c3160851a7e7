#include "database/sql_busqueda.h"

#include "utils/texto_busqueda.h"

using namespace Qt::Literals::StringLiterals;

namespace SqlBusqueda {

QString escapar(const QString &texto)
{
    QString escapado;
    escapado.reserve(texto.size() + 4);
    for (const QChar c : texto) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escapado.append(u'\\');
        escapado.append(c);
    }
    return escapado;
}

QString contiene(const QString &texto)
{
    return u"%"_s + escapar(TextoBusqueda::normalizar(texto)) + u"%"_s;
}

QString normalizada(const QString &expresion)
{
    // SQLite's lower() folds ASCII only, so the accented capitals are replaced first.
    static const char16_t *const kPares[][2] = {
        {u"Á", u"a"}, {u"É", u"e"}, {u"Í", u"i"}, {u"Ó", u"o"}, {u"Ú", u"u"}, {u"Ü", u"u"}, {u"Ñ", u"ñ"},
        {u"á", u"a"}, {u"é", u"e"}, {u"í", u"i"}, {u"ó", u"o"}, {u"ú", u"u"}, {u"ü", u"u"},
    };
    QString sql = expresion;
    for (const auto &par : kPares)
        sql = u"replace("_s + sql + u", '"_s + QString::fromUtf16(par[0]) + u"', '"_s + QString::fromUtf16(par[1]) +
              u"')"_s;
    return u"lower("_s + sql + u")"_s;
}

QString coincide(const QString &expresion)
{
    const QString escape = QString::fromLatin1(kEscape);
    // A text's length in bytes equals its length in characters only when it is all ASCII.
    return u"(%1 LIKE ?"_s.arg(expresion) + escape +
           u" AND (CASE WHEN length(CAST(%1 AS BLOB)) = length(%1) THEN %1 ELSE %2 END) LIKE ?"_s.arg(
               expresion, normalizada(expresion)) +
           escape + u")"_s;
}

QVariantList parametros(const QString &texto, qsizetype columnas)
{
    // Every character the fold can turn into a vowel or "ñ" may stand there in the stored
    // text, in any case: "_" lets it through, and the folded LIKE then decides.
    const QString plegado = TextoBusqueda::normalizar(texto);
    QString amplio;
    amplio.reserve(plegado.size() + 4);
    for (const QChar c : plegado) {
        switch (c.unicode()) {
        case u'a':
        case u'e':
        case u'i':
        case u'o':
        case u'u':
        case u'ñ':
            amplio.append(u'_');
            break;
        case u'\\':
        case u'%':
        case u'_':
            amplio.append(u'\\');
            amplio.append(c);
            break;
        default:
            amplio.append(c);
        }
    }
    const QVariantList par{QVariant(u"%"_s + amplio + u"%"_s), QVariant(contiene(texto))};
    QVariantList todos;
    for (qsizetype i = 0; i < columnas; ++i)
        todos << par;
    return todos;
}

QString enAlguna(const QStringList &columnas)
{
    QStringList partes;
    for (const QString &columna : columnas)
        partes << coincide(columna);
    return u"("_s + partes.join(u" OR "_s) + u")"_s;
}

} // namespace SqlBusqueda
