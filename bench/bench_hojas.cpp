// Reading import files: a 10,000-row and a 50,000-row workbook of 12 columns (shared
// strings, dates, numbers) sanitised and read as the wizard reads them; a 10,000-row CSV;
// and the wizard's opening. Each figure has its floor beside it, measured in the same run:
// for a workbook, inflating its parts and walking their XML without building a cell
// (counter piso_ms); for the CSV, splitting its text at line ends and commas (piso_ms);
// for the wizard, a page holding only its title bar (marcador_ms).
#include "support/tema_programa.h"

#include "database/database_helper.h"
#include "features/inventario/presentation/importar_excel_screen.h"
#include "hojas/lectura_archivo.h"
#include "hojas/zip_acotado.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"
#include "widgets/app_bar.h"

#include <QApplication>
#include <QDate>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace {

using Reloj = std::chrono::steady_clock;

// Milliseconds with their fraction, from a steady clock, so a change of the system time during a
// run cannot bend a figure.
double msDesde(Reloj::time_point inicio)
{
    return std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
}

const char *kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// One letter only, so it holds for indexes 0 to 25; the twelve columns here use A to L.
QByteArray columna(int i)
{
    return QByteArray(1, char('A' + i));
}

// A workbook as Excel writes one: deflated parts, a shared-string table (descriptions,
// brands, categories repeat), cells with style indexes, dates under a date format.
QByteArray libro(int filas)
{
    QByteArray cadenas;
    int nCadenas = 0;
    // Appends a text to the shared table and returns its index. A cell refers to a string by its
    // position there, so the counter must move in step with the entries. Nothing is looked up
    // first: the same text passed twice gets two entries. The text goes in unescaped, so it must
    // hold no & or <.
    const auto cadena = [&](const QByteArray &texto) {
        cadenas += "<si><t>" + texto + "</t></si>";
        return nCadenas++;
    };
    const QList<QByteArray> encabezados{"Clave", "Descripcion", "Existencia", "Precio", "Costo", "Marca",
                                        "Categoria", "Ubicacion", "Codigo de barras", "Stock minimo", "Alta", "Notas"};
    QByteArray hoja = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"" +
                      QByteArray(kNs) + "\"><sheetData><row r=\"1\">";
    // The headers take string indexes 0 to 11, the brands then 12 to 17 and the categories 18 to
    // 22, so the first data row starts at 23.
    for (int c = 0; c < encabezados.size(); ++c)
        hoja += "<c r=\"" + columna(c) + "1\" t=\"s\"><v>" + QByteArray::number(cadena(encabezados[c])) + "</v></c>";
    hoja += "</row>";
    QList<int> marcas;
    for (const char *m : {"NGK", "Italika", "Bajaj", "Motul", "Honda", "Bosch"})
        marcas << cadena(m);
    QList<int> categorias;
    for (const char *m : {"Frenos", "Motor", "Electrico", "Suspension", "Lubricantes"})
        categorias << cadena(m);
    for (int f = 0; f < filas; ++f) {
        // Row 1 is the header, so record f = 0 lands on sheet row 2.
        const QByteArray r = QByteArray::number(f + 2);
        const int desc = cadena("Refaccion de prueba numero " + QByteArray::number(f) + " para moto 150cc");
        // One record in three carries a note; -1 marks the others, whose L cell is then left out
        // altogether, so rows differ in length.
        const int notas = f % 3 == 0 ? cadena("Pedido especial " + QByteArray::number(f % 97)) : -1;
        hoja += "<row r=\"" + r + "\">";
        hoja += "<c r=\"A" + r + "\" t=\"s\"><v>" + QByteArray::number(cadena("CLV-" + QByteArray::number(100000 + f))) + "</v></c>";
        hoja += "<c r=\"B" + r + "\" t=\"s\"><v>" + QByteArray::number(desc) + "</v></c>";
        hoja += "<c r=\"C" + r + "\"><v>" + QByteArray::number(f % 250) + "</v></c>";
        // s is a position in the cellXfs list of styles.xml, counted from 0: 2 picks its third
        // entry. Prices run from 99.50 to 1098.50.
        hoja += "<c r=\"D" + r + "\" s=\"2\"><v>" + QByteArray::number(99.5 + f % 1000, 'f', 2) + "</v></c>";
        hoja += "<c r=\"E" + r + "\" s=\"2\"><v>" + QByteArray::number(61.25 + f % 700, 'f', 2) + "</v></c>";
        hoja += "<c r=\"F" + r + "\" t=\"s\"><v>" + QByteArray::number(marcas[f % marcas.size()]) + "</v></c>";
        hoja += "<c r=\"G" + r + "\" t=\"s\"><v>" + QByteArray::number(categorias[f % categorias.size()]) + "</v></c>";
        // The text sits in the cell itself and not in the shared table, so the reader meets both
        // ways of storing a string. Record 27 gives P7-E6.
        hoja += "<c r=\"H" + r + "\" t=\"inlineStr\"><is><t>P" + QByteArray::number(f % 20) + "-E" + QByteArray::number(f % 7) + "</t></is></c>";
        // Thirteen digits stored as a number; the LL keeps the sum in 64 bits, as it would not fit
        // in 32.
        hoja += "<c r=\"I" + r + "\"><v>" + QByteArray::number(7501000000000LL + f) + "</v></c>";
        hoja += "<c r=\"J" + r + "\"><v>5</v></c>";
        // A date is stored as a day count, and only style 1, with its dd/mm/yyyy format, tells it
        // from a plain number. 44000 is 18 June 2020.
        hoja += "<c r=\"K" + r + "\" s=\"1\"><v>" + QByteArray::number(44000 + f % 1500) + "</v></c>";
        if (notas >= 0)
            hoja += "<c r=\"L" + r + "\" t=\"s\"><v>" + QByteArray::number(notas) + "</v></c>";
        hoja += "</row>";
    }
    hoja += "</sheetData></worksheet>";
    // Assembled after the loop, because every record adds strings of its own.
    const QByteArray sst = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst xmlns=\"" +
                           QByteArray(kNs) + "\" count=\"" + QByteArray::number(nCadenas) + "\">" + cadenas + "</sst>";
    Hojas::EscritorZip zip(6);
    zip.agregar(u"[Content_Types].xml"_s, "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
    zip.agregar(u"_rels/.rels"_s, "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                  "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    zip.agregar(u"xl/workbook.xml"_s, "<workbook xmlns=\"" + QByteArray(kNs) +
                                          "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                          "<sheets><sheet name=\"Productos\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The rId1 named by the sheet in workbook.xml is resolved here, so the two must match. Targets
    // are relative to xl/: worksheets/sheet1.xml is the part added below as
    // xl/worksheets/sheet1.xml.
    zip.agregar(u"xl/_rels/workbook.xml.rels"_s,
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
                "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/></Relationships>");
    zip.agregar(u"xl/worksheets/sheet1.xml"_s, hoja);
    zip.agregar(u"xl/sharedStrings.xml"_s, sst);
    // The order of the xf entries is what the s values in the cells count on: 0 general, 1 the
    // custom date format 164, 2 the built-in format 4. Moving one would turn dates into numbers.
    zip.agregar(u"xl/styles.xml"_s, "<styleSheet xmlns=\"" + QByteArray(kNs) +
                                        "\"><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/>"
                                        "</numFmts><cellXfs count=\"3\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/>"
                                        "<xf numFmtId=\"4\"/></cellXfs></styleSheet>");
    return zip.terminar();
}

// The floor under a workbook's reading: every part inflated and its XML walked.
double pisoLibro(const QByteArray &bytes)
{
    // Started before the archive object is built, so opening it counts in the floor too.
    const auto inicio = Reloj::now();
    Hojas::ZipAcotado zip(bytes);
    // Adds up token type values, not a count of tokens; it only gives the walk a result the
    // compiler must keep.
    qint64 tokens = 0;
    zip.recorrer([&](const QString &, const QByteArray &datos) {
        QXmlStreamReader r(datos);
        while (!r.atEnd())
            tokens += r.readNext();
    });
    benchmark::DoNotOptimize(tokens);
    return msDesde(inicio);
}

void leerLibro(benchmark::State &state)
{
    // The workbook is built once, outside the timed loop.
    const QByteArray bytes = libro(int(state.range(0)));
    qsizetype filas = 0;
    for (auto _ : state)
        filas = Hojas::leerArchivo(u"catalogo.xlsx"_s, bytes).size();
    state.counters["filas"] = double(filas);
    state.counters["kb"] = double(bytes.size()) / 1024.0;
    // The smallest of three runs, as the one least disturbed by other work; 1e9 only has to exceed
    // any real time.
    double piso = 1e9;
    for (int i = 0; i < 3; ++i)
        piso = qMin(piso, pisoLibro(bytes));
    state.counters["piso_ms"] = piso;
}

QByteArray csv(int filas)
{
    QByteArray texto = "Clave,Descripcion,Existencia,Precio,Costo,Marca,Categoria,Ubicacion,Codigo de barras,"
                       "Stock minimo,Alta,Notas\r\n";
    for (int f = 0; f < filas; ++f) {
        // The description holds a comma inside quotes, so a reader that ignored quotes would find
        // 13 fields here instead of 12.
        texto += "CLV-" + QByteArray::number(100000 + f) + ",\"Refaccion de prueba, numero " + QByteArray::number(f) +
                 "\"," + QByteArray::number(f % 250) + "," + QByteArray::number(99.5 + f % 1000, 'f', 2) + "," +
                 QByteArray::number(61.25 + f % 700, 'f', 2) + ",NGK,Frenos,P" + QByteArray::number(f % 20) + "," +
                 QByteArray::number(7501000000000LL + f) + ",5,2024-03-15,Pedido especial\r\n";
    }
    return texto;
}

} // namespace

static void BM_LeerXlsx(benchmark::State &state)
{
    leerLibro(state);
}
// Each Arg is a number of data rows, read back through state.range(0).
BENCHMARK(BM_LeerXlsx)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

static void BM_LeerCsv(benchmark::State &state)
{
    const QByteArray bytes = csv(int(state.range(0)));
    qsizetype filas = 0;
    for (auto _ : state)
        filas = Hojas::leerArchivo(u"catalogo.csv"_s, bytes).size();
    state.counters["filas"] = double(filas);
    double piso = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto inicio = Reloj::now();
        qsizetype campos = 0;
        // A bare split that ignores quotes and leaves the \r on the last field. The decoding from
        // UTF-8 counts too. For 10,000 rows it sees 10,002 lines: the header, the rows and an
        // empty piece after the final line end.
        for (const QString &linea : QString::fromUtf8(bytes).split(u'\n'))
            campos += linea.split(u',').size();
        benchmark::DoNotOptimize(campos);
        piso = qMin(piso, msDesde(inicio));
    }
    state.counters["piso_ms"] = piso;
}
BENCHMARK(BM_LeerCsv)->Arg(10000)->Unit(benchmark::kMillisecond);

// The wizard as the inventory menu opens it: built, laid out at the window's size and
// painted once.
static void BM_AbrirAsistente(benchmark::State &state)
{
    QWidget ventana;
    ventana.resize(1280, 860);
    for (auto _ : state) {
        auto *wizard = new ImportarExcelScreen(0, &ventana);
        wizard->resize(ventana.size());
        // The window is never shown; grab() makes the widget lay itself out and paint into a
        // pixmap.
        benchmark::DoNotOptimize(wizard->grab());
        // Deleted inside the timed loop, so the figure includes tearing the wizard down, as the
        // floor below includes deleting its page.
        delete wizard;
    }
    double marcador = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto inicio = Reloj::now();
        // The floor: a page holding only its title bar.
        auto *pagina = new AppBar(u"Importar Catálogo Masivo"_s, &ventana);
        // Stretched to the same size as the wizard, so both paint the same area.
        pagina->resize(ventana.size());
        benchmark::DoNotOptimize(pagina->grab());
        delete pagina;
        marcador = qMin(marcador, msDesde(inicio));
    }
    state.counters["marcador_ms"] = marcador;
}
BENCHMARK(BM_AbrirAsistente)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when built. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TemaDelPrograma tema;
    // The root is changed before the store is reopened and the database first used, so a path
    // taken from it afterwards falls in the benchmark's own folder.
    AppPaths::overrideRoot(QStringLiteral(RAVELTO_BENCH_DATA_DIR "/hojas"));
    KeyValueStore::instance().reopen();
    DatabaseHelper almacen; // the wizard reads the business type from it
    // Called once here, so the cost of the first call stays out of the wizard's timing.
    DatabaseHelper::instance().database();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Closed while the application object still exists.
    DatabaseHelper::instance().closeForTests();
    return 0;
}
