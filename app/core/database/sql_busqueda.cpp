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
    return u"%"_s + escapar(TextoBusqueda::normalizar(TextoBusqueda::limpiar(texto))) + u"%"_s;
}

QString normalizada(const QString &expresion)
{
    // SQLite's lower() folds ASCII only, so every other character of the fold is replaced
    // first, from the normaliser's own table.
    static const QString plegadas = []() -> QString {
        QString sql = u"%1"_s;
        for (const TextoBusqueda::Pliegue &p : TextoBusqueda::pliegues())
            sql = u"replace("_s + sql + u", '"_s + QChar(p.de) + u"', '"_s + QChar(p.a) + u"')"_s;
        return u"lower("_s + sql + u")"_s;
    }();
    return plegadas.arg(expresion);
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
    // Every character the fold turns something into (a vowel, "ñ") may stand there in the
    // stored text as another one: "_" lets it through, and the folded LIKE decides.
    // The text is cleaned first: a NUL would end the pattern early (and match every row), a
    // pasted page would make it too long for SQLite.
    const QString plegado = TextoBusqueda::normalizar(TextoBusqueda::limpiar(texto));
    QString amplio;
    amplio.reserve(plegado.size() + 4);
    for (const QChar c : plegado) {
        if (TextoBusqueda::esDestinoDePliegue(c)) {
            amplio.append(u'_');
            continue;
        }
        if (c == u'\\' || c == u'%' || c == u'_')
            amplio.append(u'\\');
        amplio.append(c);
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
