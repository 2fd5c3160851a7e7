/*
 * Tests the product search: which rows a typed query finds, how text is normalised before it is
 * compared, and how the compatibility text is labelled and styled. The table in coincide_data
 * pairs a row of filas() with a query, and the answer is asked both of ProductoSearchHelper and of
 * coincideLiteral, the same rule spelled out slowly. That spelled-out rule is then the reference
 * for a generated grid, run through the prepared forms and filtrar. A change to the matching rule
 * has to be made in the helper and in coincideLiteral together, or the two stop agreeing.
 */
#include "utils/producto_search_helper.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {
// Sample products by name, built once on first use and shared by the tests. The rows differ in the
// one thing they exercise: a code with a space or a hyphen, a category that is a single value or a
// list, a clave that is a number, or a clave with no value at all.
const QMap<QString, Row> &filas()
{
    static const QMap<QString, Row> rows{
        {u"balata"_s, {{u"clave"_s, u"BAL-001"_s}, {u"descripcion"_s, u"Balata delantera"_s},
                       {u"compatibilidad"_s, u"Italika FT150"_s}, {u"marca"_s, u"Brembo"_s},
                       {u"ubicacion"_s, u"Estante B7"_s}, {u"categoria"_s, u"Frenos"_s}}},
        {u"filtro"_s, {{u"clave"_s, u"FIL-200"_s}, {u"descripcion"_s, u"Filtro de aceite"_s},
                       {u"compatibilidad"_s, u"Honda CB 190"_s}, {u"marca"_s, u"Genérica"_s},
                       {u"ubicacion"_s, u"A3"_s}, {u"categoria"_s, u"Filtros"_s}}},
        {u"cb espacio"_s, {{u"clave"_s, u"CB 190"_s}, {u"descripcion"_s, u"Kit de arrastre"_s}}},
        {u"cb guion"_s, {{u"clave"_s, u"CB-190"_s}, {u"descripcion"_s, u"Cadena reforzada"_s}}},
        {u"categoria frenos"_s, {{u"clave"_s, u"X1"_s}, {u"descripcion"_s, u"Juego de pastillas"_s},
                                 {u"categoria"_s, u"Frenos traseros"_s}}},
        {u"categoria lista"_s, {{u"clave"_s, u"X2"_s}, {u"descripcion"_s, u"Amortiguador"_s},
                                {u"categoria"_s, u"Frenos, Suspensión"_s}}},
        {u"vacia"_s, {{u"clave"_s, QVariant()}}},
        {u"numerica"_s, {{u"clave"_s, 12345}, {u"descripcion"_s, u"BUJÍA NGK"_s}}},
        {u"guiones"_s, {{u"clave"_s, u"T8"_s}, {u"descripcion"_s, u"Tornillo -- M8"_s}}},
        {u"piñon"_s, {{u"clave"_s, u"PI-1"_s}, {u"descripcion"_s, u"Piñón de ataque"_s}}},
        {u"latina"_s, {{u"clave"_s, u"RD-7"_s}, {u"descripcion"_s, u"Rodamiento ÎNOX Çelik"_s}}},
    };
    return rows;
}

// The matching rule written out step by step, as plainly as it reads, to hold the
// prepared form to the same answers.
bool coincideLiteral(const Row &row, const QString &query)
{
    // Compared after normalizar, so these are written in lower case without accents: "Él" becomes
    // "el" and is dropped as well.
    static const QSet<QString> stop{u"para"_s, u"la"_s,  u"el"_s,   u"de"_s,   u"del"_s, u"los"_s, u"las"_s,
                                    u"un"_s,   u"una"_s, u"unos"_s, u"unas"_s, u"en"_s,  u"con"_s, u"a"_s,
                                    u"y"_s,    u"por"_s, u"al"_s,   u"lo"_s,   u"que"_s, u"mi"_s,  u"su"_s};
    // With the Unicode option \s also takes blanks such as the no-break space, which pasted text
    // often carries.
    static const QRegularExpression blancos(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression separadores(u"[\\s\\-_/]+"_s, QRegularExpression::UseUnicodePropertiesOption);
    const QString q = ProductoSearchHelper::normalizar(query.trimmed());
    // A blank query filters nothing out, so even the row without values matches it.
    if (q.isEmpty())
        return true;
    const QStringList todas = q.split(blancos, Qt::SkipEmptyParts);
    QStringList palabras;
    for (const QString &p : todas) {
        if (!stop.contains(p))
            palabras << p;
    }
    // A query made of nothing but stop words keeps them. "de la" still finds "Balata delantera",
    // through "delantera" and "balata", but not the oil filter, which has "de" and no "la".
    if (palabras.isEmpty())
        palabras = todas;
    // A missing column and an invalid value both read as empty text, and a number is searched by
    // its digits.
    auto campo = [&](const QString &k) {
        return row.value(k).isValid() ? ProductoSearchHelper::normalizar(row.value(k).toString()) : QString();
    };
    // A category holding a comma, semicolon or slash is a list and is left out of the search
    // entirely, so "Frenos, Suspensión" never helps a row to match "frenos".
    QString categoria = campo(u"categoria"_s);
    if (categoria.contains(u',') || categoria.contains(u';') || categoria.contains(u'/'))
        categoria.clear();
    // The fields that can anchor a match. The location and the category are added later, to the
    // full text only.
    const QString primario = QStringList{campo(u"clave"_s), campo(u"descripcion"_s), campo(u"compatibilidad"_s),
                                         campo(u"marca"_s)}
                                 .join(u' ');
    const QString completo = QString(primario + u' ' + campo(u"ubicacion"_s) + u' ' + categoria).trimmed();
    // Takes its text by value, because remove() changes the string it is called on.
    auto unir = [](QString t) { return t.remove(separadores); };
    // A word is found as typed, or with blanks, hyphens, underscores and slashes taken out of both
    // sides, so "cb190" finds "CB 190". A word such as "--" becomes empty that way, and since
    // every text contains the empty string, it has to be found as typed.
    auto hallada = [&](const QString &p, const QString &texto) {
        return texto.contains(p) || (!unir(p).isEmpty() && unir(texto).contains(unir(p)));
    };
    // At least one word must be in the primary fields, or the whole query must lie inside the
    // category. "a3" alone is found only in the location and fails; "filtro a3" passes, because
    // "filtro" anchors it.
    bool ancla = false;
    for (const QString &p : palabras)
        ancla = ancla || hallada(p, primario);
    if (!ancla && !(!categoria.isEmpty() && categoria.contains(q)))
        return false;
    // The anchor is not enough: each remaining word must appear somewhere in the full text.
    // "filtro de freno" anchors on "filtro" and then fails on "freno".
    for (const QString &p : palabras) {
        if (!hallada(p, completo))
            return false;
    }
    return true;
}
} // namespace

// Qt Test feeds each slot from the slot of the same name ending in _data. The two slots without
// one, preparedFormGivesTheSameAnswers and badge, run once.
class TestCatalogoBusqueda : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void coincide_data();
    void coincide();
    void preparedFormGivesTheSameAnswers();
    void pastedQuery_data();
    void pastedQuery();
    void normalizar_data();
    void normalizar();
    void compatibilidad_data();
    void compatibilidad();
    void badge();
};

void TestCatalogoBusqueda::coincide_data()
{
    QTest::addColumn<QString>("fila");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("esperado");
    QTest::newRow("consulta vacía") << u"vacia"_s << u""_s << true;
    QTest::newRow("solo blancos") << u"balata"_s << u"   "_s << true;
    QTest::newRow("mayúsculas") << u"balata"_s << u"BALATA"_s << true;
    QTest::newRow("acento en la consulta") << u"balata"_s << u"balatá"_s << true;
    QTest::newRow("sin plurales") << u"balata"_s << u"balatas"_s << false;
    QTest::newRow("acento en el producto") << u"numerica"_s << u"bujia"_s << true;
    // The clave is the integer 12345, so this matches inside its digits.
    QTest::newRow("código numérico") << u"numerica"_s << u"2345"_s << true;
    QTest::newRow("orden indiferente") << u"balata"_s << u"delantera balata"_s << true;
    // Words match anywhere in the text, here at the start of "delantera".
    QTest::newRow("sin límite de palabra") << u"balata"_s << u"de"_s << true;
    QTest::newRow("solo vacías, ambas") << u"balata"_s << u"de la"_s << true;
    QTest::newRow("solo vacías, falta una") << u"filtro"_s << u"de la"_s << false;
    QTest::newRow("vacía descartada") << u"filtro"_s << u"filtro de aceite"_s << true;
    QTest::newRow("vacía descartada, falta otra") << u"filtro"_s << u"filtro de freno"_s << false;
    QTest::newRow("ubicación completa") << u"filtro"_s << u"filtro a3"_s << true;
    QTest::newRow("ubicación sola no ancla") << u"filtro"_s << u"a3"_s << false;
    QTest::newRow("ubicación sola, otra fila") << u"balata"_s << u"estante"_s << false;
    QTest::newRow("junto contra espacio") << u"cb espacio"_s << u"cb190"_s << true;
    QTest::newRow("guion contra espacio") << u"cb espacio"_s << u"CB-190"_s << true;
    QTest::newRow("guion bajo") << u"cb espacio"_s << u"cb_190"_s << true;
    QTest::newRow("diagonal") << u"cb guion"_s << u"cb/190"_s << true;
    QTest::newRow("espacio contra guion") << u"cb guion"_s << u"cb 190"_s << true;
    // With the separators removed, "CB 190" and "Kit de arrastre" run together as
    // "cb190kitdearrastre", so a word may cross from one field into the next.
    QTest::newRow("campos corridos") << u"cb espacio"_s << u"190kit"_s << true;
    QTest::newRow("categoría completa") << u"categoria frenos"_s << u"frenos traseros"_s << true;
    // No primary field holds "traseros"; the row matches because the category contains the whole
    // query.
    QTest::newRow("categoría contiene la consulta") << u"categoria frenos"_s << u"Traseros"_s << true;
    // Here "pastillas" anchors in the description, and "frenos" is then found in the category.
    QTest::newRow("categoría completa otra palabra") << u"categoria frenos"_s << u"pastillas frenos"_s << true;
    QTest::newRow("categoría con coma se ignora") << u"categoria lista"_s << u"frenos"_s << false;
    QTest::newRow("categoría con coma no completa") << u"categoria lista"_s << u"amortiguador frenos"_s << false;
    QTest::newRow("fila vacía") << u"vacia"_s << u"a"_s << false;
    QTest::newRow("solo separadores, ausente") << u"cb guion"_s << u"--"_s << false;
    QTest::newRow("solo separadores, presente") << u"guiones"_s << u"--"_s << true;
    // normalizar strips the accent from vowels but keeps ñ as a letter of its own, so "pinon" is a
    // different word.
    QTest::newRow("ñ se queda") << u"piñon"_s << u"pinon"_s << false;
    QTest::newRow("ñ mayúscula") << u"piñon"_s << u"PIÑON"_s << true;
}

void TestCatalogoBusqueda::coincide()
{
    QFETCH(QString, fila);
    QFETCH(QString, query);
    QFETCH(bool, esperado);
    // value() returns an empty row for an unknown name, and a case expecting false would then pass
    // on a misspelled one.
    QVERIFY(filas().contains(fila));
    QCOMPARE(ProductoSearchHelper::coincide(filas().value(fila), query), esperado);
    QCOMPARE(coincideLiteral(filas().value(fila), query), esperado);
}

void TestCatalogoBusqueda::pastedQuery_data()
{
    QTest::addColumn<QString>("fila");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("esperado");
    const QChar nul(u'\0');
    // A query cut at the NUL would be empty here and match the row, so the expected false shows
    // that the text after it still counts.
    QTest::newRow("NUL y otra palabra") << u"balata"_s << QString(nul + u"zzz"_s) << false;
    QTest::newRow("NUL dentro de la palabra") << u"balata"_s << QString(u"bala"_s + nul + u"ta"_s) << true;
    QTest::newRow("tabulador entre palabras") << u"balata"_s << u"balata\tdelantera"_s << true;
    QTest::newRow("25,000 letras") << u"balata"_s << QString(25000, u'a') << false;
    QTest::newRow("la palabra y 24,994 blancos") << u"balata"_s << QString(u"balata"_s + QString(24994, u' ')) << true;
    // "balata" and 194 blanks fill 200 characters, so "zzz" starts just past the limit and is
    // ignored. coincideLiteral has no such limit, which is why these cases are not compared with
    // it.
    QTest::newRow("más allá de 200 no cuenta")
        << u"balata"_s << QString(u"balata"_s + QString(194, u' ') + u"zzz"_s) << true;
    // As the data store's SQL: "Î" and "Ç" are taken as written, in either place.
    QTest::newRow("Î como se escribe") << u"latina"_s << u"ÎNOX"_s << true;
    QTest::newRow("Î no es î") << u"latina"_s << u"înox"_s << false;
    QTest::newRow("Ç como se escribe") << u"latina"_s << u"Çelik"_s << true;
    QTest::newRow("Ç no es ç") << u"latina"_s << u"çelik"_s << false;
}

// What a cashier can paste into a search field, searched as the field would keep it.
void TestCatalogoBusqueda::pastedQuery()
{
    QFETCH(QString, fila);
    QFETCH(QString, query);
    QFETCH(bool, esperado);
    QCOMPARE(ProductoSearchHelper::coincide(filas().value(fila), query), esperado);
    // The same answer is expected from the prepared path: one index when the row matches, none
    // otherwise.
    const QList<ProductoSearchHelper::Producto> preparados{ProductoSearchHelper::preparar(filas().value(fila))};
    QCOMPARE(ProductoSearchHelper::filtrar(preparados, query).size(), esperado ? 1 : 0);
}

void TestCatalogoBusqueda::preparedFormGivesTheSameAnswers()
{
    // Rows and queries built from a small vocabulary, so that words fall on field
    // borders, separators and the primary/secondary split in every combination.
    const QStringList piezas{u"cb"_s, u"190"_s, u"CB-190"_s, u"cb_1"_s, u"90/x"_s, u"Balata"_s, u"de"_s,
                             u"la"_s, u"Frenos"_s, u"a3"_s, u"-"_s, u"ñ"_s, u"Ü"_s, u"él"_s, u"kit"_s, u""_s};
    const QStringList columnas{u"clave"_s, u"descripcion"_s, u"compatibilidad"_s, u"marca"_s, u"ubicacion"_s,
                               u"categoria"_s};
    // A fixed seed repeats the same grid on the next run, so a failure can be reproduced.
    std::mt19937 azar(20250309);
    auto pieza = [&] { return piezas[int(azar() % unsigned(piezas.size()))]; };
    // Joins between min and max pieces with a blank, a hyphen or nothing, each about a third of
    // the time: "cb" and "190" give "cb 190", "cb-190" or "cb190". The empty piece also yields
    // empty texts and doubled separators.
    auto texto = [&](int max, int min = 0) {
        QStringList partes;
        const int n = min + int(azar() % unsigned(max + 1 - min));
        for (int i = 0; i < n; ++i)
            partes << pieza();
        return partes.join(azar() % 3 == 0 ? u" "_s : azar() % 2 ? u"-"_s : u""_s);
    };
    QList<Row> rows = filas().values();
    for (int i = 0; i < 400; ++i) {
        Row row;
        for (const QString &columna : columnas) {
            // About one column in four is left out, so missing fields are covered along with empty
            // ones.
            if (azar() % 4)
                row.insert(columna, texto(3));
        }
        // About one row in five gets a category with a comma, to reach the rule that ignores
        // lists.
        if (azar() % 5 == 0)
            row.insert(u"categoria"_s, QString(texto(2) + u", "_s + texto(1)));
        rows << row;
    }
    QStringList consultas;
    for (int i = 0; i < 300; ++i)
        consultas << texto(3, 1);
    // Fixed queries for cases the random ones may miss: blanks, stop words alone, a category or
    // location word, a joined code and separators alone.
    consultas << u"  "_s << u"de la"_s << u"frenos a3"_s << u"cb190"_s << u"-- _"_s;

    QList<ProductoSearchHelper::Producto> preparados;
    for (const Row &row : rows)
        preparados << ProductoSearchHelper::preparar(row);
    int coincidencias = 0;
    int fallos = 0;
    for (const QString &consulta : consultas) {
        // Prepared once per query and reused for the 411 rows, the way a long list would be
        // searched.
        const ProductoSearchHelper::Consulta preparada = ProductoSearchHelper::prepararConsulta(consulta);
        QList<qsizetype> esperadas;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const bool literal = coincideLiteral(rows[i], consulta);
            if (ProductoSearchHelper::coincide(preparados[i], preparada) != literal)
                QFAIL(qPrintable(u"«%1» en %2"_s.arg(consulta, QVariant(rows[i]).toString())));
            if (literal)
                esperadas << i;
        }
        // filtrar returns positions in the list it was given, in ascending order, so this checks
        // the order as well as the matches.
        QCOMPARE(ProductoSearchHelper::filtrar(preparados, consulta), esperadas);
        // Blank queries match all the rows and would inflate the count of matches.
        if (!consulta.trimmed().isEmpty()) {
            coincidencias += int(esperadas.size());
            fallos += int(rows.size() - esperadas.size());
        }
    }
    // The grid must exercise both answers for real queries.
    qInfo() << "coincidencias" << coincidencias << "fallos" << fallos;
    QVERIFY(coincidencias > 1000);
    QVERIFY(fallos > 1000);
}

void TestCatalogoBusqueda::normalizar_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("vocales") << u"áéíóúü"_s << u"aeiouu"_s;
    QTest::newRow("mayúsculas acentuadas") << u"ÁÉÍÓÚÜ"_s << u"aeiouu"_s;
    QTest::newRow("ñ y otros se quedan") << u"Ñandú à ç"_s << u"ñandu à ç"_s;
    // Capitals outside A to Z, the accented Spanish vowels and Ñ stay as they are, which is what
    // makes "înox" miss "ÎNOX" in pastedQuery.
    QTest::newRow("otras mayúsculas se quedan") << u"ÎNOX Çelik Ö"_s << u"Înox Çelik Ö"_s;
    QTest::newRow("signos") << u"CB-190 / X_1"_s << u"cb-190 / x_1"_s;
}

void TestCatalogoBusqueda::normalizar()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(ProductoSearchHelper::normalizar(texto), esperado);
}

void TestCatalogoBusqueda::compatibilidad_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("universal");
    QTest::addColumn<QString>("etiqueta");
    // Null or blank text counts as universal and gets the default label. Other texts keep their
    // own wording, trimmed.
    QTest::newRow("nula") << QString() << true << u"Universal / Multimarca"_s;
    QTest::newRow("blancos") << u"   "_s << true << u"Universal / Multimarca"_s;
    QTest::newRow("universal con blancos") << u"  Universal "_s << true << u"Universal"_s;
    QTest::newRow("multimarca") << u"MULTIMARCA"_s << true << u"MULTIMARCA"_s;
    QTest::newRow("la etiqueta misma") << u"universal / multimarca"_s << true << u"universal / multimarca"_s;
    // The whole text is compared, not a part of it: naming a brand after "Universal" makes the
    // part specific.
    QTest::newRow("universal de una marca") << u"Universal Honda"_s << false << u"Universal Honda"_s;
    QTest::newRow("modelo") << u" Italika FT150 "_s << false << u"Italika FT150"_s;
}

void TestCatalogoBusqueda::compatibilidad()
{
    QFETCH(QString, texto);
    QFETCH(bool, universal);
    QFETCH(QString, etiqueta);
    QCOMPARE(ProductoSearchHelper::esUniversal(texto), universal);
    QCOMPARE(ProductoSearchHelper::textoCompatibilidad(texto), etiqueta);
}

void TestCatalogoBusqueda::badge()
{
    // The colour passed in is ignored for a universal part, which stays grey and lighter in
    // weight. A specific model uses the caller's colour, or the default one when none is given.
    const BadgeCompatibilidad universal = ProductoSearchHelper::badge(u"multimarca"_s, 11, QColor(Qt::red));
    QCOMPARE(universal.texto, u"multimarca"_s);
    QCOMPARE(universal.color, QColor(u"#6B7280"_s));
    QCOMPARE(universal.peso, 500);
    QCOMPARE(universal.maxLineas, 2);
    QCOMPARE(universal.alturaLinea, 1.25);
    QCOMPARE(universal.tamanoFuente, 11.0);
    const BadgeCompatibilidad modelo = ProductoSearchHelper::badge(u"FT150"_s, 12);
    QCOMPARE(modelo.color, QColor(u"#073023"_s));
    QCOMPARE(modelo.peso, 600);
    QCOMPARE(ProductoSearchHelper::badge(u"FT150"_s, 12, QColor(Qt::red)).color, QColor(Qt::red));
}

// A core application without a GUI is enough, since QColor is a plain value. The moc include must
// stay because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCatalogoBusqueda)
#include "test_catalogo_busqueda.moc"
