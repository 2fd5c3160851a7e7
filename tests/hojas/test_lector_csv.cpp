// The CSV reader as a table of texts and the rows they give, and which file names are CSV.
#include "hojas/lectura_archivo.h"
#include "hojas/lector_csv.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Hojas::Filas;

// Lets a test column carry the table type. The macro has to stand outside any namespace and before
// the type's first use as a column.
Q_DECLARE_METATYPE(Hojas::Filas)

class TestLectorCsv : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void filas_data();
    void filas();
    void soloLasDiezPrimerasLineasCuentan();
    void extension_data();
    void extension();
    void limites_data();
    void limites();
};

// Each row gives raw bytes and the exact table expected from them, so the delimiter choice is
// tested only through where the cells split.
void TestLectorCsv::filas_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Filas>("esperado");

    QTest::newRow("vacío") << QByteArray() << Filas{};
    QTest::newRow("solo marca de orden") << QByteArray("\xEF\xBB\xBF") << Filas{};
    // The literal is cut after the mark because `C` is a hex digit and would otherwise join the
    // `\xBF` escape.
    QTest::newRow("marca de orden saltada")
        << QByteArray("\xEF\xBB\xBF" "Clave,Precio\nA,1") << Filas{{u"Clave"_s, u"Precio"_s}, {u"A"_s, u"1"_s}};
    QTest::newRow("sep= nombra el delimitador y no es fila")
        << QByteArray("sep=;\nClave;Precio\nA,1;2\n") << Filas{{u"Clave"_s, u"Precio"_s}, {u"A,1"_s, u"2"_s}};
    // Blanks around the named delimiter are dropped, leaving `|`; the comma then stays inside the
    // second cell.
    QTest::newRow("sep= recortado, con CR LF") << QByteArray("sep= | \r\na|b,c") << Filas{{u"a"_s, u"b,c"_s}};
    // The mark has to go before `sep=` is looked for, or that line would come back as a first row.
    QTest::newRow("sep= tras marca de orden") << QByteArray("\xEF\xBB\xBFsep=\t\na\tb") << Filas{{u"a"_s, u"b"_s}};
    QTest::newRow("empate: gana la coma") << QByteArray("a,b;c\n") << Filas{{u"a"_s, u"b;c"_s}};
    // By the count shown below, `;` scores 2 + (2+2) = 6, while `,` appears just once.
    QTest::newRow("más puntos: punto y coma")
        << QByteArray("a;b;c,d\ne;f;g\n") << Filas{{u"a"_s, u"b"_s, u"c,d"_s}, {u"e"_s, u"f"_s, u"g"_s}};
    // ";" scores 3; "," scores 1 + (1+2) + (1+2) = 7 for keeping its count line after line.
    QTest::newRow("constancia suma dos")
        << QByteArray("a;b;c;d,e\nf,g\nh,i")
        << Filas{{u"a;b;c;d"_s, u"e"_s}, {u"f"_s, u"g"_s}, {u"h"_s, u"i"_s}};
    QTest::newRow("tabulador") << QByteArray("a\tb\n1\t2") << Filas{{u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}};
    QTest::newRow("barra") << QByteArray("a|b\n") << Filas{{u"a"_s, u"b"_s}};
    QTest::newRow("sin candidato: coma, un campo") << QByteArray("solo texto\n") << Filas{{u"solo texto"_s}};
    QTest::newRow("comillas con delimitador")
        << QByteArray("a,\"b,c\",d") << Filas{{u"a"_s, u"b,c"_s, u"d"_s}};
    // Inside quotes two quote marks stand for one, so of the three before the comma the first two
    // give a character and the third closes the cell.
    QTest::newRow("comillas dobladas")
        << QByteArray("\"di \"\"hola\"\"\",x") << Filas{{u"di \"hola\""_s, u"x"_s}};
    // The CR LF inside the quotes is kept as both characters, neither ending the row nor shortened
    // to LF.
    QTest::newRow("salto de línea entre comillas")
        << QByteArray("\"l1\r\nl2\",x\ny,z") << Filas{{u"l1\r\nl2"_s, u"x"_s}, {u"y"_s, u"z"_s}};
    QTest::newRow("comilla a media celda es un carácter")
        << QByteArray("a\"b,c") << Filas{{u"a\"b"_s, u"c"_s}};
    // An unclosed quote is no error: the comma and the line break after it become text of the same
    // cell.
    QTest::newRow("comillas sin cerrar: hasta el final")
        << QByteArray("\"abc,d\ne") << Filas{{u"abc,d\ne"_s}};
    QTest::newRow("CR") << QByteArray("a,b\rc,d") << Filas{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}};
    QTest::newRow("LF") << QByteArray("a,b\nc,d\n") << Filas{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}};
    QTest::newRow("CR LF") << QByteArray("a,b\r\nc,d\r\n") << Filas{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s}};
    QTest::newRow("CR CR: la fila vacía cae") << QByteArray("a\r\rb") << Filas{{u"a"_s}, {u"b"_s}};
    // `,,` and the blank line are dropped because all their cells are empty, but ` , ` stays: a
    // space counts as content, with no trimming.
    QTest::newRow("filas guardadas y descartadas")
        << QByteArray("a,b\n,,\n , \n\nc,d") << Filas{{u"a"_s, u"b"_s}, {u" "_s, u" "_s}, {u"c"_s, u"d"_s}};
    // Rows are not padded to a common width: `d` keeps one cell, while `e,` has two because the
    // delimiter opens a second, empty one.
    QTest::newRow("filas de distinto largo")
        << QByteArray("a,b,c\nd\ne,\n") << Filas{{u"a"_s, u"b"_s, u"c"_s}, {u"d"_s}, {u"e"_s, QString()}};
    // Each stray byte becomes one replacement character and the letter after it survives. `\xED`
    // is cut from `a` because `a` is a hex digit.
    QTest::newRow("otra codificación: U+FFFD")
        << QByteArray("Descripci\xF3n,Precio\nBuj\xED" "a,5")
        << Filas{{u"Descripci\uFFFDn"_s, u"Precio"_s}, {u"Buj\uFFFDa"_s, u"5"_s}};
    QTest::newRow("UTF-8 y blancos intactos")
        << QByteArray("  Código ,\xC2\xA0" "Ñ\n") << Filas{{u"  Código "_s, u"\u00A0Ñ"_s}};
}

void TestLectorCsv::filas()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Filas, esperado);
    QCOMPARE(Hojas::LectorCsv::leer(bytes), esperado);
}

void TestLectorCsv::soloLasDiezPrimerasLineasCuentan()
{
    // Ten lines decide: ";" there, though "," rules the rest of the file.
    QByteArray texto;
    for (int i = 0; i < 10; ++i)
        texto += "a;b\n";
    // Counted over all fifty lines `,` would win, with three a line on forty lines against one `;`
    // on ten.
    for (int i = 0; i < 40; ++i)
        texto += "c,d,e,f\n";
    const Filas filas = Hojas::LectorCsv::leer(texto);
    QCOMPARE(filas.size(), 50);
    QCOMPARE(filas.first(), (QStringList{u"a"_s, u"b"_s}));
    // The delimiter is settled once for the file, so a later line without `;` comes out as a
    // single cell.
    QCOMPARE(filas.last(), QStringList{u"c,d,e,f"_s});
}

void TestLectorCsv::extension_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<bool>("csv");
    QTest::newRow("csv") << u"lista.csv"_s << true;
    QTest::newRow("CSV en mayúsculas") << u"LISTA.CSV"_s << true;
    // Only what follows the last dot counts, in either case.
    QTest::newRow("varios puntos") << u"compras.v2.Csv"_s << true;
    QTest::newRow("sin extensión") << u"lista"_s << false;
    QTest::newRow("xls tras csv") << u"lista.csv.xls"_s << false;
    QTest::newRow("xlsx") << u"lista.xlsx"_s << false;
}

void TestLectorCsv::extension()
{
    QFETCH(QString, nombre);
    QFETCH(bool, csv);
    QCOMPARE(Hojas::esCsv(nombre), csv);
    // Anything that is not CSV goes to the workbook reader, which refuses a text.
    const QByteArray texto("Clave,Precio\nA,1\n");
    if (csv) {
        QCOMPARE(Hojas::leerArchivo(nombre, texto).size(), 2);
    } else {
        try {
            Hojas::leerArchivo(nombre, texto);
            // `QFAIL` records the failure and returns from the function; it throws nothing the
            // handler below could catch.
            QFAIL("a text read as a workbook");
        } catch (const Hojas::ErrorHoja &e) {
            QCOMPARE(e.mensaje(), u"Unsupported operation: Excel format unsupported. Only .xlsx files are supported"_s);
        }
    }
}

void TestLectorCsv::limites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cabe");
    // Two bytes a row make 400,000 bytes, far under the size bound, so only the row count can
    // decide.
    QTest::newRow("200,000 filas") << QByteArray("a\n").repeated(200000) << true;
    QTest::newRow("200,001 filas") << QByteArray("a\n").repeated(200001) << false;
    // One `a` and 1,023 times `,a` give 1,024 cells; the next row adds one more.
    QTest::newRow("1,024 columnas") << QByteArray("a").append(QByteArray(",a").repeated(1023)) << true;
    QTest::newRow("1,025 columnas") << QByteArray("a").append(QByteArray(",a").repeated(1024)) << false;
    // 64 << 20 is 67,108,864 bytes. That exact size still fits, and a single byte more does not.
    QTest::newRow("64 MB") << QByteArray(64 << 20, ' ') << true;
    QTest::newRow("64 MB y un byte") << QByteArray((64 << 20) + 1, ' ') << false;
}

void TestLectorCsv::limites()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cabe);
    try {
        Hojas::leerArchivo(u"grande.csv"_s, bytes);
        // Reached only when nothing was thrown, so it fails for a row that should have been
        // refused. An exception of another type is not caught here and fails the test too.
        QVERIFY(cabe);
    } catch (const Hojas::ErrorDemasiadoGrande &e) {
        QVERIFY(!cabe);
        QCOMPARE(e.mensaje(), u"El archivo es demasiado grande para importarse."_s);
    }
}

QTEST_GUILESS_MAIN(TestLectorCsv)
#include "test_lector_csv.moc"
