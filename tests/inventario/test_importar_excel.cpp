// The import wizard: the first step, a file read into the mapping step, the indicator's
// taps, "Cambiar Archivo", cancelled and failed readings keeping what was there, the
// mapping step's choosers, and the back button writing nothing.
#include "database/database_helper.h"
#include "features/inventario/presentation/importar_excel_screen.h"
#include "navigation/page_stack.h"
#include "inventario/pantalla_importar.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The semicolon at the end of the header line makes a fifth column with no name, where the first
// data row has "x". The blanks around "Clave" and after "Aceite 20W50" are there to show that
// headers are trimmed and cells are not.
const QByteArray kCatalogo = "  Clave ;Nombre;Existencia;Precio;\n"
                             "ACE-1;Aceite 20W50 ;10;120.5;x\n"
                             "BAL-1;Balata;3;80;\n";

} // namespace

// Each test builds a Pantalla, which holds the wizard inside a page stack, and drives it by
// tapping widgets by object name. Files arrive through the fake file selector: a test queues an
// answer, taps the selection area and waits for the reading to end. Results are read from the
// wizard's getters, from the widgets and from the shared SnackBar log.
class TestImportarExcel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        // QTest calls init before each test function and each table row, so rows do not share an
        // environment. The log is global and has to be cleared here, or the checks for an empty
        // log would see messages of earlier tests.
        m_env = std::make_unique<TestEnv>();
        m_fakes = installFakePlugins();
        SnackBar::clearLog();
    }
    void cleanup() { m_env.reset(); }

    void primerPaso();
    void indicadorCompacto_data();
    void indicadorCompacto();
    void archivoLlegaAlMapeo();
    void pasosHechosYPendientes();
    void cambiarArchivoNoBorraNada();
    void dialogoCanceladoNoCambiaNada();
    void archivoFallidoConservaTodo_data();
    void archivoFallidoConservaTodo();
    void cancelarLectura();
    void selectoresDelMapeo();
    void regresarNoEscribe();
    void cerrarDuranteLaLectura();
    void capturas_data();
    void capturas();

private:
    // Works only with the wizard on its first step, where the selection area is. A test that has
    // already read a file must tap btnCambiarArchivo before calling this again.
    void leer(Pantalla &p, const QString &nombre, const QByteArray &datos)
    {
        // The answer has to be queued before the tap, since the tap is what asks the selector for
        // a file.
        m_fakes.fileSelector->setNextFile(escribir(*m_env, nombre, datos));
        p.tocar(u"areaSeleccionArchivo"_s);
        // Runs the event loop until the reading ends. A timeout here leaves only this helper, and
        // the calling test goes on to its own checks.
        QTRY_VERIFY(!p.wizard->procesando());
        asentar();
    }

    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
};

void TestImportarExcel::primerPaso()
{
    Pantalla p;
    QCOMPARE(p.wizard->findChild<AppBar *>()->title(), u"Importar Catálogo Masivo"_s);
    QCOMPARE(p.wizard->pasoActual(), 0);
    QCOMPARE(p.etiquetasPasos(), (QStringList{u"1. Archivo"_s, u"2. Mapeo Columnas"_s, u"3. Vista Previa"_s}));
    // Replacing is the initial mode. Tapping the other card must move both the wizard's value and
    // the elegido mark, leaving exactly one of the two cards marked.
    QCOMPARE(p.wizard->modoImportacion(), ModoImportacion::reemplazar);
    QVERIFY(p.hijo(u"modoReemplazar"_s)->property("elegido").toBool());
    p.tocar(u"modoSumar"_s);
    QCOMPARE(p.wizard->modoImportacion(), ModoImportacion::sumar);
    QVERIFY(p.hijo(u"modoSumar"_s)->property("elegido").toBool());
    QVERIFY(!p.hijo(u"modoReemplazar"_s)->property("elegido").toBool());
}

void TestImportarExcel::indicadorCompacto_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QStringList>("etiquetas");
    // The two widths sit on either side of the limit: 619 still shortens the labels and 620
    // already shows them whole.
    QTest::newRow("619") << 619 << QStringList{u"1. Archivo"_s, u"2. Mapeo"_s, u"3. Previa"_s};
    QTest::newRow("620") << 620 << QStringList{u"1. Archivo"_s, u"2. Mapeo Columnas"_s, u"3. Vista Previa"_s};
}

void TestImportarExcel::indicadorCompacto()
{
    QFETCH(int, ancho);
    QFETCH(QStringList, etiquetas);
    Pantalla p(ancho);
    QCOMPARE(p.etiquetasPasos(), etiquetas);
}

void TestImportarExcel::archivoLlegaAlMapeo()
{
    Pantalla p;
    leer(p, u"catalogo.CSV"_s, kCatalogo);
    QCOMPARE(p.wizard->pasoActual(), 1);
    // The name keeps its capitals, and the upper-case extension is still read as CSV.
    QCOMPARE(p.wizard->nombreArchivo(), std::optional<QString>(u"catalogo.CSV"_s));
    // The unnamed fifth column stays in the list as an empty header, so positions keep matching
    // the cells of the rows.
    QCOMPARE(p.wizard->encabezados(), (QStringList{u"Clave"_s, u"Nombre"_s, u"Existencia"_s, u"Precio"_s, QString()}));
    // Data cells keep their blanks.
    QCOMPARE(p.wizard->filasDatos().size(), 2);
    QCOMPARE(p.wizard->filasDatos().first().at(1), u"Aceite 20W50 "_s);
    QCOMPARE(p.wizard->mapeoColumnas().value(u"clave"_s), 0);
    QCOMPARE(p.wizard->mapeoColumnas().value(u"precio_publico"_s), 3);
    QCOMPARE(p.wizard->modoPrecio(), ModoFijacionPrecio::desdeExcel);
    // The header line is not counted: three lines in the file give two rows.
    QCOMPARE(static_cast<EtiquetaElidida *>(p.hijo(u"lblArchivoMapeo"_s))->textoCompleto(),
             u"Archivo: catalogo.CSV (2 filas detectadas)"_s);
    QCOMPARE(p.hijo(u"lblModoNegocio"_s)->property("text").toString(), u"Modo: TALLER"_s);
    QVERIFY(SnackBar::log().isEmpty());
}

void TestImportarExcel::pasosHechosYPendientes()
{
    Pantalla p;
    p.tocar(u"paso1"_s); // pending: nothing
    QCOMPARE(p.wizard->pasoActual(), 0);
    leer(p, u"a.csv"_s, kCatalogo);
    p.tocar(u"paso2"_s); // the preview is reached only through its button
    QCOMPARE(p.wizard->pasoActual(), 1);
    p.tocar(u"paso1"_s); // the current step: nothing
    QCOMPARE(p.wizard->pasoActual(), 1);
    p.tocar(u"paso0"_s); // done: back to it
    QCOMPARE(p.wizard->pasoActual(), 0);
    // Going back to the file step drops nothing; the five headers are still loaded.
    QCOMPARE(p.wizard->encabezados().size(), 5);
}

void TestImportarExcel::cambiarArchivoNoBorraNada()
{
    Pantalla p;
    leer(p, u"a.csv"_s, kCatalogo);
    // Emits the signal a user's choice would give. Entry 0 is "-- No asignar --", so entry 2
    // stands for column 1.
    p.combo(u"marca"_s)->activated(2); // a manual choice: column "Nombre"
    const auto mapeo = p.wizard->mapeoColumnas();
    QCOMPARE(mapeo.value(u"marca"_s), 1);
    p.tocar(u"btnCambiarArchivo"_s);
    QCOMPARE(p.wizard->pasoActual(), 0);
    QCOMPARE(p.wizard->mapeoColumnas(), mapeo);
    QCOMPARE(p.wizard->filasDatos().size(), 2);
    p.tocar(u"paso1"_s);
    QCOMPARE(p.wizard->pasoActual(), 0); // the mapping is not a done step from the file step
}

void TestImportarExcel::dialogoCanceladoNoCambiaNada()
{
    Pantalla p;
    leer(p, u"a.csv"_s, kCatalogo);
    p.tocar(u"btnCambiarArchivo"_s);
    const auto mapeo = p.wizard->mapeoColumnas();
    // An empty optional plays the part of a dialog closed without a choice. The name, mapping and
    // headers of the earlier reading must all survive it.
    m_fakes.fileSelector->setNextFile(std::nullopt);
    p.tocar(u"areaSeleccionArchivo"_s);
    QTRY_VERIFY(!p.wizard->procesando());
    QCOMPARE(p.wizard->pasoActual(), 0);
    QCOMPARE(p.wizard->nombreArchivo(), std::optional<QString>(u"a.csv"_s));
    QCOMPARE(p.wizard->mapeoColumnas(), mapeo);
    QCOMPARE(p.wizard->encabezados().size(), 5);
    QVERIFY(SnackBar::log().isEmpty());
}

void TestImportarExcel::archivoFallidoConservaTodo_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QByteArray>("datos");
    QTest::addColumn<QString>("mensaje");
    // Both lines hold nothing but separators, so the file has bytes but no usable rows.
    QTest::newRow("CSV sin filas") << u"vacio.csv"_s << QByteArray(",,\n,,\r\n")
                                   << u"Error al procesar archivo: Exception: El archivo no contiene filas o datos legibles."_s;
    // The length is given because the data contains zero bytes; without it the array would end at
    // the first one.
    QTest::newRow("xls del formato viejo")
        << u"viejo.xls"_s << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\x00\x00", 10)
        << u"Error al procesar archivo: Unsupported operation: Excel format unsupported. Only .xlsx files are supported"_s;
    // The workbook is loaded as bytes because leer writes its own copy under the name in the row.
    QFile enBlanco(testDataPath(u"hojas/solo_blancos.xlsx"_s));
    QVERIFY(enBlanco.open(QIODevice::ReadOnly));
    QTest::newRow("libro de filas en blanco")
        << u"blancos.xlsx"_s << enBlanco.readAll()
        << u"Error al procesar archivo: Exception: El archivo no contiene filas o datos legibles."_s;
}

void TestImportarExcel::archivoFallidoConservaTodo()
{
    QFETCH(QString, nombre);
    QFETCH(QByteArray, datos);
    QFETCH(QString, mensaje);
    Pantalla p;
    leer(p, u"a.csv"_s, kCatalogo);
    // Returns to the first step with the good file's data still loaded, which is the state the
    // failed reading must leave alone.
    p.tocar(u"btnCambiarArchivo"_s);
    const auto mapeo = p.wizard->mapeoColumnas();
    leer(p, nombre, datos);
    QCOMPARE(SnackBar::lastText(), mensaje);
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    // A failed reading does not advance to the mapping step, unlike a successful one.
    QCOMPARE(p.wizard->pasoActual(), 0);
    QCOMPARE(p.wizard->encabezados().size(), 5);
    QCOMPARE(p.wizard->filasDatos().size(), 2);
    QCOMPARE(p.wizard->mapeoColumnas(), mapeo);
    QCOMPARE(p.wizard->nombreArchivo(), std::optional<QString>(nombre)); // only the name is the new file's
}

void TestImportarExcel::cancelarLectura()
{
    Pantalla p;
    leer(p, u"a.csv"_s, kCatalogo);
    p.tocar(u"btnCambiarArchivo"_s);
    QByteArray grande("Clave,Nombre\n");
    // The 150000 rows make the reading long enough to be caught while it is still running.
    grande += QByteArray("X,Y\n").repeated(150000);
    m_fakes.fileSelector->setNextFile(escribir(*m_env, u"grande.csv"_s, grande));
    // leer is of no use here because it waits for the end, and the test has to act in the middle.
    p.wizard->_seleccionarArchivo();
    // The flag must already be set when the call returns, before the event loop runs again.
    QVERIFY(p.wizard->procesando());
    QVERIFY(p.hijo(u"procesandoImportacion"_s));
    p.tocar(u"btnCancelarLectura"_s);
    QVERIFY(!p.wizard->procesando());
    // Gives a late result time to arrive. If it were still accepted, the step, name or rows
    // checked below would change.
    QTest::qWait(300);
    asentar();
    QCOMPARE(p.wizard->pasoActual(), 0);
    // A cancelled reading keeps the old name, whereas a failed one takes the new file's name.
    QCOMPARE(p.wizard->nombreArchivo(), std::optional<QString>(u"a.csv"_s));
    QCOMPARE(p.wizard->filasDatos().size(), 2);
    QVERIFY(SnackBar::log().isEmpty());
    // The next reading goes through as usual.
    leer(p, u"grande.csv"_s, grande);
    // The very content that was cancelled now arrives complete, so the cancellation does not carry
    // over to later readings.
    QCOMPARE(p.wizard->filasDatos().size(), 150000);
    QCOMPARE(p.wizard->pasoActual(), 1);
}

void TestImportarExcel::selectoresDelMapeo()
{
    Pantalla p;
    leer(p, u"a.csv"_s, kCatalogo);
    // The sample's headers cover the four required targets, so there is no notice at first.
    QVERIFY(!p.hijo(u"avisoFaltan"_s));
    QCOMPARE(p.insignia(u"clave"_s), u"Asignado"_s);
    QComboBox *clave = p.combo(u"clave"_s);
    QStringList entradas;
    for (int i = 0; i < clave->count(); ++i)
        entradas << clave->itemText(i);
    // The list is the "no assignment" entry followed by one entry per header, so an entry's index
    // is its column plus one. The unnamed fifth header appears by its position.
    QCOMPARE(entradas, (QStringList{u"-- No asignar --"_s, u"Clave"_s, u"Nombre"_s, u"Existencia"_s, u"Precio"_s,
                                    u"Columna 5"_s}));
    QCOMPARE(clave->currentText(), u"Clave"_s);
    QVERIFY(p.wizard->findChild<QPushButton *>(u"btnVistaPrevia"_s)->isVisibleTo(p.wizard));
    QVERIFY(p.wizard->findChild<QPushButton *>(u"btnVistaPrevia"_s)->isEnabled());

    clave->activated(0); // "-- No asignar --"
    asentar();
    QCOMPARE(p.wizard->mapeoColumnas().value(u"clave"_s), -1);
    QCOMPARE(p.insignia(u"clave"_s), u"Requerido"_s);
    // An unassigned target shows no entry at all: the index becomes -1, not 0, even though entry 0
    // was the one chosen.
    QCOMPARE(clave->currentIndex(), -1);
    QCOMPARE(p.hijo(u"lblFaltan"_s)->property("text").toString(),
             u"Faltan asignar columnas obligatorias: Clave / SKU único"_s);
    QVERIFY(!p.wizard->findChild<QPushButton *>(u"btnVistaPrevia"_s)->isEnabled());

    // One column may serve several targets.
    clave->activated(2);
    asentar();
    // Entry 2 is column 1, "Nombre", which the automatic mapping had already given to descripcion;
    // that target keeps it too.
    QCOMPARE(p.wizard->mapeoColumnas().value(u"clave"_s), 1);
    QCOMPARE(p.wizard->mapeoColumnas().value(u"descripcion"_s), 1);
    QVERIFY(!p.hijo(u"avisoFaltan"_s));
    QVERIFY(p.wizard->findChild<QPushButton *>(u"btnVistaPrevia"_s)->isEnabled());
}

void TestImportarExcel::regresarNoEscribe()
{
    Database &db = DatabaseHelper::instance().database();
    // The mark and both counts are taken before the screen exists, so they cover opening, reading
    // and leaving.
    const auto antes = db.marcaDatos();
    const QVariant productos = db.scalar(u"SELECT COUNT(*) FROM productos"_s);
    const QVariant movimientos = db.scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s);
    {
        // The inner block destroys the screen before the database is compared, so a write made on
        // closing would be noticed as well.
        Pantalla p;
        leer(p, u"a.csv"_s, kCatalogo);
        QVERIFY(p.stack.pop());
        asentar();
        QCOMPARE(p.stack.depth(), 1);
    }
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM productos"_s), productos);
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s), movimientos);
    QVERIFY(db.marcaDatos() == antes);
}

void TestImportarExcel::cerrarDuranteLaLectura()
{
    QByteArray grande("Clave,Nombre\n");
    grande += QByteArray("X,Y\n").repeated(150000);
    m_fakes.fileSelector->setNextFile(escribir(*m_env, u"grande.csv"_s, grande));
    {
        // The block ends with the reading possibly still running, so the screen is gone before the
        // waiting below begins.
        Pantalla p;
        p.wizard->_seleccionarArchivo();
        QVERIFY(p.wizard->procesando());
        QVERIFY(p.stack.pop()); // the back button while the file is read
        asentar();
    }
    // The reading's end finds no screen: nothing is shown.
    QTest::qWait(300);
    asentar();
    // Neither a result nor an error of the abandoned reading may reach the user.
    QVERIFY(SnackBar::log().isEmpty());
}

void TestImportarExcel::capturas_data()
{
    QTest::addColumn<int>("ancho");
    // One width is above the 620 limit of the step labels and the other below, so both forms of
    // the indicator are captured.
    QTest::newRow("1280") << 1280;
    QTest::newRow("500") << 500;
}

void TestImportarExcel::capturas()
{
    QFETCH(int, ancho);
    Pantalla p(ancho, 900);
    saveScreenshot(&p.stack, u"importar_paso1_%1"_s.arg(ancho));
    // The name carries an HTML tag on purpose: a label that guessed its format could take it for
    // markup instead of showing it. The headers have a cost but no public price.
    leer(p, u"Catálogo <b>refacciones marzo 2025.csv"_s,
         "Clave, Artículo ,Existencia,Costo,Marca,Stock Mínimo,\nA,B,1,2,NGK,1,\nC,D,3,4,Bosch,2,\n");
    // If the mapping step was not reached, the failure message shows the last notice, which tells
    // why the reading failed.
    QVERIFY2(p.hijo(u"lblArchivoMapeo"_s), qPrintable(SnackBar::lastText()));
    QCOMPARE(static_cast<EtiquetaElidida *>(p.hijo(u"lblArchivoMapeo"_s))->textFormat(), Qt::PlainText);
    saveScreenshot(&p.stack, u"importar_mapeo_%1"_s.arg(ancho));
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestImportarExcel)
#include "test_importar_excel.moc"
