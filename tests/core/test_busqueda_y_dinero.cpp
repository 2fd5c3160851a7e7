/*
 * Checks two things the program relies on: that text folded in memory and text folded by SQL come
 * out the same, and that peso amounts turn into whole centavos correctly. Qt Test runs each body
 * once per row of its matching _data slot, and the search tests send their values as bound
 * parameters to the database behind DatabaseHelper. Search rows are tried through two SQL forms
 * that must agree, while the money tests call Dinero directly and need no query.
 */
#include "database/database_helper.h"
#include "database/sql_busqueda.h"
#include "support/test_env.h"
#include "utils/dinero.h"
#include "utils/texto_busqueda.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

class TestBusquedaYDinero : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row as well as around each plain test,
    // so no row sees the TestEnv of the one before.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }
    void sqlFoldsAsTheNormaliser_data();
    void sqlFoldsAsTheNormaliser();
    void likeTakesTypedTextLiterally_data();
    void likeTakesTypedTextLiterally();
    void foldsAgreeOnEveryCharacter();
    void typedTextIsCleaned_data();
    void typedTextIsCleaned();
    void centavos_data();
    void centavos();
    void sumsAreExact();
    void notANumberIsRefused();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestBusquedaYDinero::sqlFoldsAsTheNormaliser_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("plegado");
    // The accents on é and ú go but the ñ stays, because in Spanish it is a letter of its own.
    QTest::newRow("acentos") << u"José Núñez"_s << u"jose nuñez"_s;
    QTest::newRow("mayúsculas acentuadas") << u"ÁNGEL ÉRIKA ÍÑIGO ÓSCAR ÚRSULA"_s << u"angel erika iñigo oscar ursula"_s;
    QTest::newRow("diéresis") << u"PINGÜINO pingüino"_s << u"pinguino pinguino"_s;
    QTest::newRow("la eñe se queda") << u"PEÑA peña"_s << u"peña peña"_s;
    QTest::newRow("signos") << u"FT-150 / 4T_x%"_s << u"ft-150 / 4t_x%"_s;
    // Only ASCII and the letters above: SQL cannot fold more, so memory does not either.
    QTest::newRow("otras letras se quedan") << u"ÎÇÖÀ îçöà"_s << u"ÎÇÖÀ îçöà"_s;
    // A mixed word: Ó and D fold to o and d, while Ł and Ź keep even their upper case.
    QTest::newRow("fuera de Latin-1 se queda") << u"ŁÓDŹ ΣΩ Ж"_s << u"ŁodŹ ΣΩ Ж"_s;
}

void TestBusquedaYDinero::sqlFoldsAsTheNormaliser()
{
    QFETCH(QString, texto);
    QFETCH(QString, plegado);
    QCOMPARE(TextoBusqueda::normalizar(texto), plegado);
    Database &db = DatabaseHelper::instance().database();
    // The same expected text is used for both sides, so a change to the folding in one place alone
    // fails here.
    QCOMPARE(db.scalar(u"SELECT "_s + SqlBusqueda::normalizada(u"?"_s), {texto}).toString(), plegado);
}

void TestBusquedaYDinero::likeTakesTypedTextLiterally_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("buscado");
    QTest::addColumn<bool>("coincide");
    QTest::newRow("sin acentos encuentra acentos") << u"José Pérez"_s << u"jose perez"_s << true;
    // The typed text has to be folded too: Jósé becomes jose, which is then found in the folded
    // jose perez.
    QTest::newRow("acentos encuentran sin acentos") << u"JOSE PEREZ"_s << u"Jósé"_s << true;
    QTest::newRow("por ciento literal") << u"Descuento 100%"_s << u"100%"_s << true;
    // As a wildcard, the typed % would let 100 match the start of 1000.
    QTest::newRow("por ciento no es comodín") << u"Descuento 1000"_s << u"100%"_s << false;
    QTest::newRow("guion bajo no es comodín") << u"axb"_s << u"a_b"_s << false;
    QTest::newRow("guion bajo literal") << u"clave a_b"_s << u"a_b"_s << true;
    // The C++ literal holds a single backslash, which must match as an ordinary character.
    QTest::newRow("diagonal invertida literal") << u"ruta c:\\x"_s << u"c:\\x"_s << true;
    QTest::newRow("eñe no es ene") << u"Peña"_s << u"pena"_s << false;
    QTest::newRow("mayúsculas ascii") << u"BALATA FT150"_s << u"balata ft"_s << true;
    QTest::newRow("eñe mayúscula") << u"PEÑA"_s << u"peña"_s << true;
    QTest::newRow("vocal acentuada mayúscula") << u"JUAN PÉREZ"_s << u"perez"_s << true;
    // Rules out treating vowels as one-character wildcards: a pattern such as p_r_z would accept
    // pxrxz.
    QTest::newRow("otra letra en lugar de la vocal") << u"pxrxz"_s << u"perez"_s << false;
    // Folded in neither place, so the list in memory and the query agree.
    QTest::newRow("Î como se escribe") << u"RODAMIENTO ÎNOX"_s << u"Înox"_s << true;
    // SQLite's LIKE ignores case only for ASCII by default, so Î and î stay different unless the
    // folding joins them.
    QTest::newRow("Î no es î") << u"RODAMIENTO ÎNOX"_s << u"înox"_s << false;
    QTest::newRow("Ç no es ç") << u"ÇELIK"_s << u"çelik"_s << false;
    QTest::newRow("ö no es o") << u"öhlins"_s << u"ohlins"_s << false;
}

void TestBusquedaYDinero::likeTakesTypedTextLiterally()
{
    QFETCH(QString, guardado);
    QFETCH(QString, buscado);
    QFETCH(bool, coincide);
    Database &db = DatabaseHelper::instance().database();
    // Both the plain fold and the condition that skips it for ASCII values give the answer.
    const QVariant plegado = db.scalar(u"SELECT 1 WHERE "_s + SqlBusqueda::normalizada(u"?"_s) + u" LIKE ?"_s +
                                           QString::fromLatin1(SqlBusqueda::kEscape),
                                       {guardado, SqlBusqueda::contiene(buscado)});
    // The query selects 1 or gives no row at all, so whether the result is valid is the answer,
    // not its value.
    QCOMPARE(plegado.isValid(), coincide);
    // The CTE gives the bound text a column name, v, for enAlguna to work on. Its placeholder
    // comes first in the statement, so guardado must be bound ahead of the search parameters.
    const QVariant condicion =
        db.scalar(u"WITH t(v) AS (SELECT ?) SELECT 1 FROM t WHERE "_s + SqlBusqueda::enAlguna({u"v"_s}),
                  QVariantList{guardado} + SqlBusqueda::parametros(buscado));
    QCOMPARE(condicion.isValid(), coincide);
}

void TestBusquedaYDinero::foldsAgreeOnEveryCharacter()
{
    // Every character of the Basic Multilingual Plane but NUL, the surrogate halves and the
    // two that are no character at all (UTF-8 does not carry them back), folded by the
    // normaliser and by SQLite: a search finds the same rows whichever folds.
    QString todos;
    for (char32_t c = 1; c < 0xFFFE; ++c) {
        if (c < 0xD800 || c > 0xDFFF)
            todos.append(QChar(char16_t(c)));
    }
    Database &db = DatabaseHelper::instance().database();
    const QString enSql = db.scalar(u"SELECT "_s + SqlBusqueda::normalizada(u"?"_s), {todos}).toString();
    const QString enMemoria = TextoBusqueda::normalizar(todos);
    // QCOMPARE leaves the test on a mismatch, so past this line one index is good for both
    // strings.
    QCOMPARE(enSql.size(), enMemoria.size());
    for (qsizetype i = 0; i < enSql.size(); ++i) {
        // Going character by character lets the failure name the code point, padded to four hex
        // digits, instead of printing two huge strings.
        if (enSql.at(i) != enMemoria.at(i))
            QFAIL(qPrintable(u"U+%1 folds to U+%2 in SQL and to U+%3 in memory"_s.arg(
                qsizetype(todos.at(i).unicode()), 4, 16, QChar(u'0'))
                                 .arg(qsizetype(enSql.at(i).unicode()), 4, 16, QChar(u'0'))
                                 .arg(qsizetype(enMemoria.at(i).unicode()), 4, 16, QChar(u'0'))));
    }
}

void TestBusquedaYDinero::typedTextIsCleaned_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("buscado");
    QTest::addColumn<bool>("coincide");
    const QChar nul(u'\0');
    // Text cut at the NUL would leave an empty search, which matches everything. With just the NUL
    // removed, zzz is still looked for and not found. The QString(...) wrapper keeps the value of
    // the column's declared type.
    QTest::newRow("NUL al principio no es todo") << u"Balata delantera"_s << QString(nul + u"zzz"_s) << false;
    QTest::newRow("NUL en medio se quita") << u"Balata delantera"_s << QString(u"bala"_s + nul + u"ta"_s) << true;
    QTest::newRow("NUL al final") << u"Balata delantera"_s << QString(u"zzz"_s + nul) << false;
    QTest::newRow("salto de línea es un blanco") << u"Balata delantera"_s << u"balata\ndelantera"_s << true;
    QTest::newRow("otro control se quita") << u"Balata delantera"_s << QString(u"bal"_s + QChar(0x1B) + u"ata"_s)
                                           << true;
    QTest::newRow("25,000 letras") << u"Balata delantera"_s << QString(25000, u'a') << false;
    // A literal % needs an escape before it, so 25,000 of them would make a pattern of over 50,000
    // bytes, beyond SQLite's default limit for LIKE.
    QTest::newRow("25,000 signos") << u"Balata 100%"_s << QString(25000, u'%') << false;
    // Only the first 200 characters are searched.
    QTest::newRow("la palabra y 24,994 blancos")
        << u"Balata delantera"_s << QString(u"balata"_s + QString(24994, u' ')) << false;
    // Both texts have 201 characters and differ only in the last, so they match only if the search
    // is cut before it. In the row above, the cut leaves balata and 194 blanks, which the stored
    // text does not contain.
    QTest::newRow("lo que cabe en 200")
        << QString(u"x"_s.repeated(200) + u"!"_s) << QString(u"x"_s.repeated(200) + u"?"_s) << true;
}

// The data store's searches, given what a pasted text can hold: never every row for a
// NUL, never "pattern too complex" for a page.
void TestBusquedaYDinero::typedTextIsCleaned()
{
    QFETCH(QString, guardado);
    QFETCH(QString, buscado);
    QFETCH(bool, coincide);
    Database &db = DatabaseHelper::instance().database();
    const QVariant condicion =
        db.scalar(u"WITH t(v) AS (SELECT ?) SELECT 1 FROM t WHERE "_s + SqlBusqueda::enAlguna({u"v"_s}),
                  QVariantList{guardado} + SqlBusqueda::parametros(buscado));
    QCOMPARE(condicion.isValid(), coincide);
    const QVariant plegado = db.scalar(u"SELECT 1 WHERE "_s + SqlBusqueda::normalizada(u"?"_s) + u" LIKE ?"_s +
                                           QString::fromLatin1(SqlBusqueda::kEscape),
                                       {guardado, SqlBusqueda::contiene(buscado)});
    QCOMPARE(plegado.isValid(), coincide);
}

void TestBusquedaYDinero::centavos_data()
{
    QTest::addColumn<double>("pesos");
    QTest::addColumn<qint64>("centavos");
    QTest::newRow("entero") << 150.0 << qint64(15000);
    // The double nearest 1.005 lies slightly below it, and times 100 gives 100.49999999999999,
    // which plain rounding would take to 100. The conversion must allow for that error.
    QTest::newRow("medio centavo hacia arriba") << 1.005 << qint64(101);
    // Halves go away from zero, so a negative amount mirrors the positive one.
    QTest::newRow("medio centavo negativo") << -1.005 << qint64(-101);
    QTest::newRow("menos de medio") << 2.004 << qint64(200);
    QTest::newRow("binario impreciso") << 0.1 + 0.2 << qint64(30);
    QTest::newRow("grande") << 12345678.91 << qint64(1234567891);
}

void TestBusquedaYDinero::centavos()
{
    QFETCH(double, pesos);
    QFETCH(qint64, centavos);
    QCOMPARE(Dinero::aCentavos(pesos), centavos);
    // Rounded pesos must be the same centavos divided by 100: 1.005 gives 101 and then 1.01. The
    // cast keeps the division from being done in integers.
    QCOMPARE(Dinero::redondear(pesos), double(centavos) / 100.0);
}

void TestBusquedaYDinero::sumsAreExact()
{
    // Ten lines of 0.10 are exactly 1.00, which adding doubles does not give.
    Dinero::Suma suma;
    double doble = 0.0;
    for (int i = 0; i < 10; ++i) {
        suma += 0.10;
        doble += 0.10;
    }
    // Shows that the plain sum really drifts, to 0.9999999999999999. It is written with != because
    // QCOMPARE on doubles is approximate and would accept it as 1.0.
    QVERIFY(doble != 1.0);
    // The integer comparison is the strict one; the check in pesos below allows a tiny relative
    // difference.
    QCOMPARE(suma.centavos(), qint64(100));
    QCOMPARE(suma.pesos(), 1.0);
    suma -= 1.0;
    // That tolerance is relative, so against zero it vanishes and any leftover would fail.
    QCOMPARE(suma.pesos(), 0.0);
}

void TestBusquedaYDinero::notANumberIsRefused()
{
    // Converting NaN or infinity to an integer is undefined in C++, so the refusal has to come
    // before the conversion.
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Dinero::aCentavos(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY_THROWS_EXCEPTION(std::domain_error, Dinero::aCentavos(std::numeric_limits<double>::infinity()));
}

// The tests need no GUI, so a guiless main is enough. The .moc include is needed because the
// Q_OBJECT class is declared in a .cpp.
QTEST_GUILESS_MAIN(TestBusquedaYDinero)
#include "test_busqueda_y_dinero.moc"
