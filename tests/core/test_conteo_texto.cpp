/*
 * Checks how ConteoTexto joins a count to its noun and how it picks between a singular and a
 * plural word. Qt Test runs each _data slot before the slot it is named after, then repeats that
 * slot once per row, so the tables hold the cases and the test bodies hold one comparison. One
 * table passes whole numbers, the other passes figures already written as text. The last slot
 * covers phrases, irregular plurals and forma, which gives back the chosen word without the
 * number.
 */
#include "utils/conteo_texto.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestConteoTexto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enteros_data();
    void enteros();
    void cifrasEscritas_data();
    void cifrasEscritas();
    void frasesYVerbos();
};

void TestConteoTexto::enteros_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("uno") << qint64(1) << u"1 pieza"_s;
    QTest::newRow("cero") << qint64(0) << u"0 piezas"_s;
    QTest::newRow("dos") << qint64(2) << u"2 piezas"_s;
    QTest::newRow("once") << qint64(11) << u"11 piezas"_s;
    // The whole value decides, not its last digit: 21 and 101 end in 1 and still take the plural.
    QTest::newRow("veintiuno") << qint64(21) << u"21 piezas"_s;
    QTest::newRow("ciento uno") << qint64(101) << u"101 piezas"_s;
    // The sign does not count in the choice, so -1 is singular like 1 while -2 is plural.
    QTest::newRow("menos uno") << qint64(-1) << u"-1 pieza"_s;
    QTest::newRow("menos dos") << qint64(-2) << u"-2 piezas"_s;
    // The number is written without thousands separators.
    QTest::newRow("grande") << qint64(1234567) << u"1234567 piezas"_s;
}

void TestConteoTexto::enteros()
{
    QFETCH(qint64, n);
    QFETCH(QString, esperado);
    QCOMPARE(ConteoTexto::conteo(n, u"pieza"_s, u"piezas"_s), esperado);
}

void TestConteoTexto::cifrasEscritas_data()
{
    // Quantities written by their own formatter (the cart counts pieces, litres, metres).
    QTest::addColumn<QString>("cifra");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("uno") << u"1"_s << u"1 artículo"_s;
    // The text of the figure is kept as given, and 1.5 must not be cut to 1, which would choose
    // the singular.
    QTest::newRow("uno y medio") << u"1.5"_s << u"1.5 artículos"_s;
    QTest::newRow("medio") << u"0.5"_s << u"0.5 artículos"_s;
    QTest::newRow("cero") << u"0"_s << u"0 artículos"_s;
    QTest::newRow("diez") << u"10"_s << u"10 artículos"_s;
    QTest::newRow("menos uno") << u"-1"_s << u"-1 artículo"_s;
}

void TestConteoTexto::cifrasEscritas()
{
    QFETCH(QString, cifra);
    QFETCH(QString, esperado);
    QCOMPARE(ConteoTexto::conteo(cifra, u"artículo"_s, u"artículos"_s), esperado);
}

void TestConteoTexto::frasesYVerbos()
{
    // Irregular plurals are given, never guessed.
    QCOMPARE(ConteoTexto::conteo(1, u"cotización pendiente"_s, u"cotizaciones pendientes"_s),
             u"1 cotización pendiente"_s);
    QCOMPARE(ConteoTexto::conteo(3, u"cotización pendiente"_s, u"cotizaciones pendientes"_s),
             u"3 cotizaciones pendientes"_s);
    QCOMPARE(ConteoTexto::conteo(1, u"refacción"_s, u"refacciones"_s), u"1 refacción"_s);
    QCOMPARE(ConteoTexto::conteo(1, u"imagen no se pudo leer"_s, u"imágenes no se pudieron leer"_s),
             u"1 imagen no se pudo leer"_s);
    QCOMPARE(ConteoTexto::forma(u"1"_s, u"queda"_s, u"quedan"_s), u"queda"_s);
    QCOMPARE(ConteoTexto::forma(u"2"_s, u"queda"_s, u"quedan"_s), u"quedan"_s);
    QCOMPARE(ConteoTexto::forma(qint64(0), u"devolvió"_s, u"devolvieron"_s), u"devolvieron"_s);
    QCOMPARE(ConteoTexto::forma(qint64(1), u"devolvió"_s, u"devolvieron"_s), u"devolvió"_s);
}

QTEST_APPLESS_MAIN(TestConteoTexto)
#include "test_conteo_texto.moc"
