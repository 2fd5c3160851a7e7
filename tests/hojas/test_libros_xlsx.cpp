// Workbooks: the golden files against their rows written down apart, the sanitiser's edits
// byte for byte, its pass-through cases, the one opening routine, and the bounds.
#include "hojas/lectura_archivo.h"
#include "hojas/lector_xlsx.h"
#include "hojas/sanitizador_xlsx.h"
#include "hojas/zip_acotado.h"
#include "support/test_env.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Hojas::Filas;

namespace {

// A file that cannot be opened and an empty one both give empty bytes, which is why `dorados`
// checks for content before it compares.
QByteArray archivo(const QString &nombre)
{
    QFile f(testDataPath(u"hojas/"_s + nombre));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Text that does not parse gives an empty object, which `dorados_data` rejects; otherwise the
// golden test would simply have no rows.
QJsonObject esperado()
{
    return QJsonDocument::fromJson(archivo(u"esperado.json"_s)).object();
}

// `toString` gives an empty text for a JSON value that is not a string, so numbers in the expected
// rows must be written in quotes.
Filas filasDe(const QJsonArray &arreglo)
{
    Filas filas;
    for (const QJsonValue &fila : arreglo) {
        QStringList celdas;
        for (const QJsonValue &c : fila.toArray())
            celdas << c.toString();
        filas << celdas;
    }
    return filas;
}

using Entradas = QList<std::pair<QString, QByteArray>>;

// Writes the entries in list order and does not check that they make up a workbook, so a test can
// leave out a part or break it on purpose.
QByteArray paquete(const Entradas &entradas)
{
    Hojas::EscritorZip zip;
    for (const auto &[nombre, datos] : entradas)
        zip.agregar(nombre, datos);
    return zip.terminar();
}

// Keeps the entries in the order `recorrer` hands them over; the sanitiser tests pick them by
// position, so that order is part of what they compare.
Entradas entradasDe(const QByteArray &bytes)
{
    Entradas entradas;
    Hojas::ZipAcotado zip(bytes);
    zip.recorrer([&](const QString &n, const QByteArray &d) { entradas.append({n, d}); });
    return entradas;
}

const QByteArray kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A one-sheet workbook around the given sheetData content.
QByteArray libroConHoja(const QByteArray &filas, const QByteArray &prologo = {})
{
    // The parts hang together by `rId1`: the workbook names it and the relationships lead it to
    // `worksheets/sheet1.xml`, relative to `xl/`. There is no shared-strings or styles part, so
    // text cells must be inline. `prologo` goes before the root element, the one place where a DTD
    // may stand.
    return paquete({
        {u"xl/workbook.xml"_s, "<workbook xmlns=\"" + kNs + "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/"
                               "2006/relationships\"><sheets><sheet name=\"H\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {u"xl/_rels/workbook.xml.rels"_s,
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {u"xl/worksheets/sheet1.xml"_s, prologo + "<worksheet xmlns=\"" + kNs + "\"><sheetData>" + filas + "</sheetData></worksheet>"},
    });
}

// An empty result means that no `ErrorHoja` was thrown, and `limites` relies on this for the rows
// that must be read. Exceptions of other types pass through and fail the test.
QString errorDe(const std::function<void()> &leer)
{
    try {
        leer();
    } catch (const Hojas::ErrorHoja &e) {
        return e.mensaje();
    }
    return {};
}

} // namespace

// Golden cases come from files on disk; most others are built in memory by `paquete` and
// `libroConHoja`, so their input can be read beside the expected result.
class TestLibrosXlsx : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dorados_data();
    void dorados();
    void sanitizadorEdita_data();
    void sanitizadorEdita();
    void sanitizadorConservaNombresYOrden();
    void sanitizadorDevuelveLaEntrada_data();
    void sanitizadorDevuelveLaEntrada();
    void unaRutinaAbreElLibro();
    void celdas_data();
    void celdas();
    void limites_data();
    void limites();
    void cancelar();
};

void TestLibrosXlsx::dorados_data()
{
    QTest::addColumn<QString>("nombre");
    const QJsonObject todo = esperado();
    QVERIFY(!todo.isEmpty());
    // Each key is at once the test's name and the name of the file to read. Keys that begin with
    // `_` are left out and never opened.
    for (auto it = todo.begin(); it != todo.end(); ++it)
        if (!it.key().startsWith(u'_'))
            QTest::newRow(qPrintable(it.key())) << it.key();
}

void TestLibrosXlsx::dorados()
{
    QFETCH(QString, nombre);
    const QJsonObject caso = esperado().value(nombre).toObject();
    const QByteArray bytes = archivo(nombre);
    QVERIFY(!bytes.isEmpty());
    // A case with an `error` key holds just the message to expect, so its sheets and rows are not
    // looked at.
    if (caso.contains(u"error"_s)) {
        QCOMPARE(errorDe([&] { Hojas::leerArchivo(nombre, bytes); }), caso.value(u"error"_s).toString());
        return;
    }
    QStringList hojas;
    for (const QJsonValue &h : caso.value(u"hojas"_s).toArray())
        hojas << h.toString();
    // Sheet names are asked of the opened book, whereas the rows below go through `leerArchivo`,
    // which also picks the reader by file name.
    QCOMPARE(Hojas::abrirLibro(bytes).hojas(), hojas);
    QCOMPARE(Hojas::leerArchivo(nombre, bytes), filasDe(caso.value(u"filas"_s).toArray()));
    // An XLSX package named "xls" is read all the same.
    QCOMPARE(Hojas::leerArchivo(u"catalogo.xls"_s, bytes), filasDe(caso.value(u"filas"_s).toArray()));
}

void TestLibrosXlsx::sanitizadorEdita_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QByteArray>("despues");

    QTest::newRow("destino absoluto en xl") << u"xl/_rels/workbook.xml.rels"_s
                                            << QByteArray("<R Target=\"/xl/worksheets/sheet1.xml\"/>")
                                            << QByteArray("<R Target=\"worksheets/sheet1.xml\"/>");
    // The third target fixes the order. Taking off `/xl/` first leaves `xl/c.xml`, and the later
    // `xl/` step leaves `c.xml`. Taking off a lone `/` first would give `xl/xl/c.xml` and end at
    // `xl/c.xml`.
    QTest::newRow("los tres pasos, en orden") << u"_rels/.rels"_s
                                              << QByteArray("Target=\"xl/a.xml\" Target=\"/b.xml\" Target=\"/xl/xl/c.xml\"")
                                              << QByteArray("Target=\"a.xml\" Target=\"b.xml\" Target=\"c.xml\"");
    QTest::newRow("destinos solo en .rels") << u"xl/workbook.xml"_s << QByteArray("<a Target=\"/xl/b\"/>")
                                            << QByteArray("<a Target=\"/xl/b\"/>");
    // The prefix goes from opening and closing tags alike, and `xmlns:x` turns into `xmlns`, so
    // the elements stay in the same namespace.
    QTest::newRow("prefijo x:") << u"xl/worksheets/sheet1.xml"_s
                                << QByteArray("<x:worksheet xmlns:x=\"u\"><x:sheetData></x:sheetData></x:worksheet>")
                                << QByteArray("<worksheet xmlns=\"u\"><sheetData></sheetData></worksheet>");
    // The definitions with ids 14 and 163 go and 165 stays, line break included, while `count`
    // still says 3. In `xf`, 43 and 44 become 2; 430 is untouched, so the id is matched whole and
    // not by its first digits.
    QTest::newRow("formatos de número")
        << u"xl/styles.xml"_s
        << QByteArray("<numFmts count=\"3\"><numFmt numFmtId=\"14\" formatCode=\"0.00\"/><numFmt\n numFmtId=\"165\" "
                      "formatCode=\"dd/mm\"/><numFmt numFmtId=\"163\" formatCode=\"x\"></numFmts>"
                      "<xf numFmtId=\"43\"/><xf numFmtId=\"44\"/><xf numFmtId=\"430\"/>")
        << QByteArray("<numFmts count=\"3\"><numFmt\n numFmtId=\"165\" formatCode=\"dd/mm\"/></numFmts>"
                      "<xf numFmtId=\"2\"/><xf numFmtId=\"2\"/><xf numFmtId=\"430\"/>");
    // Twenty digits overflow the number, which then counts as 0 and falls among the low ids whose
    // definitions are deleted. The final dot shows that the text after the tag is kept.
    QTest::newRow("número ilegible cuenta como 0")
        << u"xl/styles.xml"_s << QByteArray("<numFmt numFmtId=\"99999999999999999999\" formatCode=\"d\"/>.")
        << QByteArray(".");
    // `fontId` has the value 43 as well, but only `numFmtId` is rewritten.
    QTest::newRow("estilos sin formatos: solo el prefijo") << u"xl/styles.xml"_s
                                                           << QByteArray("<x:styleSheet xmlns:x=\"u\"><xf fontId=\"43\"/></x:styleSheet>")
                                                           << QByteArray("<styleSheet xmlns=\"u\"><xf fontId=\"43\"/></styleSheet>");
    // Part names are compared with case, so this entry keeps both the definition and the reference
    // that `xl/styles.xml` would have changed.
    QTest::newRow("xl/Styles.xml no es la parte de estilos")
        << u"xl/Styles.xml"_s << QByteArray("<numFmt numFmtId=\"14\" formatCode=\"d\"/><xf numFmtId=\"43\"/>")
        << QByteArray("<numFmt numFmtId=\"14\" formatCode=\"d\"/><xf numFmtId=\"43\"/>");
    QTest::newRow("terminación .XML intacta") << u"docProps/app.XML"_s << QByteArray("<x:a xmlns:x=\"p\"/>")
                                              << QByteArray("<x:a xmlns:x=\"p\"/>");
    // Bytes that happen to look like a prefixed tag must stay in a binary part, since taking out
    // two of them would corrupt the image.
    QTest::newRow("binaria intacta") << u"xl/media/image1.png"_s << QByteArray("\x89PNG<x:a>\xFF\x00", 10)
                                     << QByteArray("\x89PNG<x:a>\xFF\x00", 10);
    QTest::newRow("texto no ASCII conservado") << u"xl/sharedStrings.xml"_s
                                               << QByteArray("\xEF\xBB\xBF<x:t>Bujía Ñ</x:t>")
                                               << QByteArray("\xEF\xBB\xBF<t>Bujía Ñ</t>");
}

void TestLibrosXlsx::sanitizadorEdita()
{
    QFETCH(QString, nombre);
    QFETCH(QByteArray, antes);
    QFETCH(QByteArray, despues);
    // The extra first entry puts the edited part at position 1, and the size check below shows
    // that no entry was added or lost.
    const QByteArray entrada = paquete({{u"[Content_Types].xml"_s, "<Types/>"}, {nombre, antes}});
    const Entradas entradas = entradasDe(Hojas::sanitizarExcelBytes(entrada));
    QCOMPARE(entradas.size(), 2);
    QCOMPARE(entradas.at(1).first, nombre);
    QCOMPARE(entradas.at(1).second, despues);
}

void TestLibrosXlsx::sanitizadorConservaNombresYOrden()
{
    const QByteArray bytes = archivo(u"prefijo_x.xlsx"_s);
    const Entradas antes = entradasDe(bytes);
    const Entradas despues = entradasDe(Hojas::sanitizarExcelBytes(bytes));
    QStringList nombres;
    for (const auto &e : despues)
        nombres << e.first;
    // `xl/styles.xml` and `xl/Styles.xml` differ only in case and must both come through as
    // separate entries.
    QCOMPARE(nombres, (QStringList{u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"xl/workbook.xml"_s,
                                   u"xl/_rels/workbook.xml.rels"_s, u"xl/worksheets/sheet1.xml"_s, u"xl/styles.xml"_s,
                                   u"xl/Styles.xml"_s, u"docProps/app.XML"_s, u"xl/media/image1.png"_s}));
    // The package's root relationship now names the workbook relative to "xl/".
    QVERIFY(despues.at(1).second.contains("Target=\"workbook.xml\""));
    QVERIFY(despues.at(3).second.contains("Target=\"worksheets/sheet1.xml\""));
    QVERIFY(despues.at(3).second.contains("Target=\"styles.xml\""));
    QVERIFY(despues.at(3).second.contains("Target=\"theme/theme1.xml\""));
    QVERIFY(despues.at(4).second.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet "
                                            "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
                                            "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Clave</t></is></c>"));
    // The whole part is compared, spacing included. The `xf` that refers to 14 keeps its number:
    // low definitions are deleted, but references to them are not.
    QCOMPARE(despues.at(5).second,
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<styleSheet "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"3\">\n"
                        "<numFmt  numFmtId=\"165\" formatCode=\"dd/mm/yyyy\"/></numFmts><cellXfs count=\"4\">"
                        "<xf numFmtId=\"0\"/><xf numFmtId=\"14\" applyNumberFormat=\"1\"/><xf numFmtId=\"2\" "
                        "applyNumberFormat=\"1\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>"));
    // These positions are the content types, `xl/Styles.xml`, `docProps/app.XML` and the image,
    // which must match the source byte for byte.
    for (int i : {0, 6, 7, 8})
        QCOMPARE(despues.at(i).second, antes.at(i).second);
}

// In each of these cases the sanitiser has to return its input whole, neither throwing nor giving
// back a partly edited package.
void TestLibrosXlsx::sanitizadorDevuelveLaEntrada_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("vacío") << QByteArray();
    QTest::newRow("texto CSV") << QByteArray("Clave,Precio\nA,1\n");
    QTest::newRow("parte en UTF-16") << archivo(u"parte_utf16.xlsx"_s);
    // `\xE9` opens a three-byte UTF-8 sequence that `<` cannot continue, so the part does not
    // decode.
    QTest::newRow("XML que no es UTF-8") << paquete({{u"xl/workbook.xml"_s, "<a>\xE9</a>"}});
    QTest::newRow("paquete truncado") << archivo(u"truncado.xlsx"_s);
    QTest::newRow("entrada de más de 256 MB") << archivo(u"entrada_enorme.xlsx"_s);
    Entradas muchas;
    // The numbers run from 0 to 4096, which makes 4,097 entries, the same count that
    // `limites_data` expects the reader to refuse as too large.
    for (int i = 0; i < 4097; ++i)
        muchas.append({u"e%1.bin"_s.arg(i), QByteArray("x")});
    QTest::newRow("4,097 entradas") << paquete(muchas);
}

void TestLibrosXlsx::sanitizadorDevuelveLaEntrada()
{
    QFETCH(QByteArray, bytes);
    const QByteArray salida = Hojas::sanitizarExcelBytes(bytes);
    QCOMPARE(salida, bytes);
}

void TestLibrosXlsx::unaRutinaAbreElLibro()
{
    // The sanitiser deletes an opening tag and leaves its closing one: the reader refuses
    // those bytes, and the routine reads the file as it came.
    const QByteArray bytes = archivo(u"formato_con_cierre.xlsx"_s);
    const QByteArray sanitizado = Hojas::sanitizarExcelBytes(bytes);
    // Makes sure an edit took place; if the bytes were equal, the two checks below would
    // contradict each other.
    QVERIFY(sanitizado != bytes);
    // Builds the book directly, because `abrirLibro` would fall back to the original bytes and
    // hide the refusal.
    QCOMPARE(errorDe([&] { Hojas::LibroXlsx libro(sanitizado); }), u"El archivo de Excel está dañado o incompleto."_s);
    QCOMPARE(Hojas::abrirLibro(bytes).filas(0), (Filas{{u"Clave"_s, u"Cantidad"_s}, {u"C-1"_s, u"45366"_s}}));
}

void TestLibrosXlsx::celdas_data()
{
    QTest::addColumn<QByteArray>("filas");
    QTest::addColumn<Filas>("esperado");
    // The first cell takes A, `C1` jumps over B and leaves it empty, and the next one follows on
    // at D. The second row holds one value but is padded to the same four columns, unlike rows
    // from a CSV.
    QTest::newRow("celdas sin referencia siguen a la anterior")
        << QByteArray("<row><c t=\"inlineStr\"><is><t>a</t></is></c><c r=\"C1\"><v>1</v></c><c><v>2</v></c></row>"
                      "<row><c><v>3</v></c></row>")
        << Filas{{u"a"_s, QString(), u"1"_s, u"2"_s}, {u"3"_s, QString(), QString(), QString()}};
    // `F1` has a style and no value, so it does not widen the row to six cells.
    QTest::newRow("celda sin valor no cuenta")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"F1\" s=\"3\"/></row>") << Filas{{u"1"_s}};
    // Leading zeros go and exponents are written out in full. The 24-digit number must keep its
    // digits: rounded through a double it would end in zeros, as 123456789012345680000000.
    QTest::newRow("números")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><v>0012</v></c><c r=\"B1\"><v>-0.5</v></c><c r=\"C1\"><v>1E+20</v></c>"
                      "<c r=\"D1\"><v>0.30000000000000004</v></c><c r=\"E1\"><v>123456789012345678901234</v></c></row>")
        << Filas{{u"12"_s, u"-0.5"_s, u"100000000000000000000"_s, u"0.30000000000000004"_s,
                  u"123456789012345678901234"_s}};
    // The time comes back in one fixed form, with milliseconds added even where the cell has none.
    QTest::newRow("fecha ISO de celda tipo d")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"d\"><v>2024-03-15T10:20:30Z</v></c></row>")
        << Filas{{u"2024-03-15T10:20:30.000Z"_s}};
    // The text of the runs is joined with its leading space kept, and the phonetic `rPh` text
    // between them is left out.
    QTest::newRow("texto rico con fonética")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><r><t>a</t></r><rPh><t>x</t></rPh><r><t> b</t></r>"
                      "</is></c></row>")
        << Filas{{u"a b"_s}};
}

void TestLibrosXlsx::celdas()
{
    QFETCH(QByteArray, filas);
    QFETCH(Filas, esperado);
    QCOMPARE(Hojas::abrirLibro(libroConHoja(filas)).filas(0), esperado);
}

void TestLibrosXlsx::limites_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");
    const QString grande = u"El archivo es demasiado grande para importarse."_s;
    const QString danado = u"El archivo de Excel está dañado o incompleto."_s;
    // The sheet holds a single cell, so it is the row number that meets the bound and not the
    // amount of data. The empty error text means that the book must be read.
    QTest::newRow("fila 200,000") << libroConHoja("<row r=\"200000\"><c r=\"A200000\"><v>1</v></c></row>") << QString();
    QTest::newRow("fila 200,001") << libroConHoja("<row r=\"200001\"><c r=\"A200001\"><v>1</v></c></row>") << grande;
    // Column letters count in base 26: AMJ is 1×676 + 13×26 + 10 = 1,024, and AMK in the next row
    // is 1,025.
    QTest::newRow("columna 1,024") << libroConHoja("<row r=\"1\"><c r=\"AMJ1\"><v>1</v></c></row>") << QString();
    QTest::newRow("columna 1,025") << libroConHoja("<row r=\"1\"><c r=\"AMK1\"><v>1</v></c></row>") << grande;
    // The four signature bytes push the size past 64 MB. The rest is no real package, yet the
    // message is about size, so the size is judged before the content.
    QTest::newRow("más de 64 MB") << QByteArray("PK\x03\x04").append(QByteArray(64 << 20, '\0')) << grande;
    Entradas muchas{{u"xl/workbook.xml"_s, "<workbook/>"}};
    for (int i = 0; i < 4096; ++i)
        muchas.append({u"e%1.bin"_s.arg(i), QByteArray("x")});
    QTest::newRow("4,097 entradas") << paquete(muchas) << grande;
    QTest::newRow("DTD en la hoja") << libroConHoja("", "<!DOCTYPE worksheet>") << danado;
    // The book has no shared strings at all, so index 4 points nowhere; that counts as damage and
    // not as an empty cell.
    QTest::newRow("cadena compartida inexistente")
        << libroConHoja("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>4</v></c></row>") << danado;
    QTest::newRow("XML mal formado") << libroConHoja("<row r=\"1\"><c r=\"A1\"><v>1</v></row>") << danado;
    // The workbook part is present but at the package root; only the path under `xl/` counts, and
    // its absence has a message of its own.
    QTest::newRow("sin xl/workbook.xml") << paquete({{u"workbook.xml"_s, "<workbook/>"}})
                                         << u"El archivo no es un libro de Excel (.xlsx) válido: le falta su hoja de libro."_s;
}

void TestLibrosXlsx::limites()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);
    QCOMPARE(errorDe([&] { Hojas::leerArchivo(u"libro.xlsx"_s, bytes); }), error);
}

void TestLibrosXlsx::cancelar()
{
    std::stop_source paro;
    // Stopping before the read begins keeps the test free of timing: the token is already set at
    // the first check.
    paro.request_stop();
    QVERIFY_THROWS_EXCEPTION(Hojas::LecturaCancelada,
                             Hojas::leerArchivo(u"a.xlsx"_s, archivo(u"estilo_xlsxwriter.xlsx"_s), paro.get_token()));
}

QTEST_GUILESS_MAIN(TestLibrosXlsx)
#include "test_libros_xlsx.moc"
