// A supplier's purchase file loaded into the goods reception as a cashier does it: the
// file picked, the columns confirmed, the new products created, the final message, and
// the CSV template with its dialog.
#include "recepcion_pantalla.h"

#include "features/inventario/presentation/recepcion_mercancia_compras_dialogos.h"
#include "platform/explorador_archivos.h"
#include "theme/app_theme.h"
#include "support/fakes/fake_plugins.h"
#include "utils/app_paths.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QStackedWidget>

using namespace RecepcionPrueba;
using ComprasRecepcion::EntradaNueva;

namespace {
// Código;Descripción;Cant;Costo: a known code, its barcode with a decimal comma, a known
// code in small letters, a new code twice (once without a description), a row without code.
const QByteArray kCompra = "Código;Descripción;Cant;Costo\n"
                           "BAL-DEL;Balata;2;$95.00\n"
                           "7501234567890;Balata por barras;1,5;\n"
                           "fil-ace;Filtro;3 pzas;N/D\n"
                           "nuevo-1;Cadena nueva;4;45.50\n"
                           "NUEVO-1;;2;0\n"
                           ";sin clave;3;3\n";
} // namespace

// Drives the real screen with fake plugins behind it. Most tests follow one path: escribir() puts
// the bytes on disk, abrir() picks that file and waits for the column dialog, and confirmar()
// accepts the columns and returns the dialog of new products, if one opened.
class TestRecepcionComprasPantalla : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Once for the whole run, before any init().
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // The environment comes first and the fakes are installed anew for each test, so an answer
    // scripted by one test cannot reach the next.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_fakes = installFakePlugins();
        // The log is shared by the whole process; without this, lastText() could return the
        // message of an earlier test.
        SnackBar::clearLog();
    }
    void cleanup()
    {
        // A test's launcher refers to a list local to that test. Removing it here covers the tests
        // that stopped at a failed check.
        ExploradorArchivos::setLanzador({});
        m_env.reset();
    }

    void botonesDeCompra();
    void cargaCompleta();
    void mapeoCancelado();
    void omitirNuevos();
    void altaFallidaSeDice();
    void archivosQueNoSeLeen_data();
    void archivosQueNoSeLeen();
    void soloEncabezado();
    void libroDesdeSuSegundaHoja();
    void plantillaYAbrirCarpeta();
    void plantillaSinCarpeta();
    void capturas();

private:
    // Writes the file under the environment's own folder and returns its path. The QFile closes as
    // the function returns, so the bytes are on disk before the screen opens them.
    QString escribir(const QString &nombre, const QByteArray &bytes) const
    {
        QDir().mkpath(m_env->root() + u"/entrada"_s);
        const QString ruta = m_env->root() + u"/entrada/"_s + nombre;
        QFile f(ruta);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return ruta;
    }
    // Picks the file and waits for the column dialog.
    MapeoColumnasDialog *abrir(Pantalla &p, const QString &nombre, const QByteArray &bytes,
                               const QString &boton = u"btnCargarExcel"_s)
    {
        // The answer is set before the click, because the click is what asks the selector for a
        // file.
        m_fakes.fileSelector->setNextFile(escribir(nombre, bytes));
        p.clic(boton);
        // Reading the file does not finish within the click, so this lets events run in steps of
        // 10 ms, up to about two seconds. If the dialog never comes the result is null, which is
        // why callers check it.
        for (int i = 0; i < 200 && !qobject_cast<MapeoColumnasDialog *>(p.screen->dialogo()); ++i)
            QTest::qWait(10);
        return qobject_cast<MapeoColumnasDialog *>(p.screen->dialogo());
    }
    // Null is a normal answer here: when every code is known, or there are no rows, no second
    // dialog opens, and some tests check exactly that.
    AltaNuevosDialog *confirmar(Pantalla &p)
    {
        p.clicDialogo(u"btnCargarRefacciones"_s);
        asentar();
        return qobject_cast<AltaNuevosDialog *>(p.screen->dialogo());
    }
    // Chooses by the column number stored in the item and not by its place in the list, as the
    // optional combos have an extra item at the top. The value -1 picks that item.
    static void elegir(QDialog *d, const QString &combo, int valor)
    {
        auto *c = d->findChild<QComboBox *>(combo);
        c->setCurrentIndex(c->findData(valor));
    }

    std::unique_ptr<TestEnv> m_env;
    // Handles to the installed fakes, through which a test sets the next file or the answer to a
    // save, and reads what was saved.
    FakePlugins m_fakes;
};

void TestRecepcionComprasPantalla::botonesDeCompra()
{
    Pantalla p;
    // The third button belongs to the empty list, so this needs a screen without lines.
    for (const QString &b : {u"btnCargarExcel"_s, u"btnPlantillaExcel"_s, u"btnCargarExcelVacia"_s})
        QVERIFY2(p.w(b) && p.w(b)->isVisible() && p.w(b)->isEnabled(), qPrintable(b));
    QCOMPARE(p.w<QPushButton>(u"btnCargarExcelVacia"_s)->text(), u"Cargar desde Excel"_s);
    // While a load runs, no other load and no template.
    MapeoColumnasDialog *d = abrir(p, u"c.csv"_s, "Clave,Cant\nX,1\n", u"btnCargarExcelVacia"_s);
    QVERIFY(d);
    QVERIFY(p.screen->cargandoCompra());
    for (const QString &b : {u"btnCargarExcel"_s, u"btnPlantillaExcel"_s, u"btnCargarExcelVacia"_s})
        QVERIFY2(!p.w(b)->isEnabled(), qPrintable(b));
    // Called directly because a disabled button would not deliver a click; the methods have to
    // refuse on their own.
    p.screen->_importarDesdeArchivo(); // ignored
    p.screen->_descargarPlantilla();   // ignored
    // The same dialog is still there, so the first call did not open another in its place.
    QCOMPARE(p.screen->dialogo(), static_cast<QDialog *>(d));
    // The template was not written either: the second call stopped before touching the disk.
    QVERIFY(!QFile::exists(AppPaths::documentsDir() + u"/"_s + ComprasRecepcion::kNombrePlantilla));
    // Cancelling the columns ends the load and gives the buttons back.
    p.clicDialogo(u"btnCancelarMapeo"_s);
    QVERIFY(!p.screen->cargandoCompra());
    QVERIFY(p.w(u"btnCargarExcel"_s)->isEnabled());
    QVERIFY(p.w(u"btnPlantillaExcel"_s)->isEnabled());
}

// The whole path in one test: columns, preview, new products, lines, message and the row in the
// catalogue. Later checks depend on earlier choices, above all on the margin left selected.
void TestRecepcionComprasPantalla::cargaCompleta()
{
    sembrar();
    Pantalla p;
    p.escanear(u"FIL-ACE"_s); // a line already there
    MapeoColumnasDialog *d = abrir(p, u"compra.csv"_s, kCompra);
    QVERIFY(d);
    // Six rows without the header. The one with no code is still counted here, since rows are
    // dropped only once the columns are confirmed.
    QCOMPARE(d->findChild<QLabel *>(u"lblArchivoMapeo"_s)->text(), u"compra.csv · 6 filas detectadas"_s);
    QCOMPARE(d->mapeo(), (ComprasRecepcion::Mapeo{0, 2, 3, 1}));
    QCOMPARE(d->lineasVistaPrevia(),
             (QStringList{u"Fila 1: \"BAL-DEL\"  |  \"Balata\"  |  Cant: 2  |  Costo: $95.00"_s,
                          u"Fila 2: \"7501234567890\"  |  \"Balata por barras\"  |  Cant: 1,5  |  Costo: "_s}));
    // Every choice redraws the preview.
    elegir(d, u"cmbColumnaDescripcion"_s, -1);
    // The description and the cost are switched off together; the preview then shows the words for
    // what replaces them.
    elegir(d, u"cmbColumnaCosto"_s, -1);
    QCOMPARE(d->lineasVistaPrevia().constFirst(), u"Fila 1: \"BAL-DEL\"  |  \"Auto\"  |  Cant: 2  |  Costo: Catálogo"_s);
    auto *omitir = d->findChild<QComboBox *>(u"cmbColumnaCosto"_s);
    // The omit item is at index 0, so column 0 of the file sits at index 1 and reads "Columna 1",
    // counted from 1 for the user.
    QCOMPARE(omitir->itemText(0), u"(Omitir / No incluir)"_s);
    QVERIFY(omitir->itemData(0, Qt::FontRole).value<QFont>().italic());
    QCOMPARE(omitir->itemText(1), u"Columna 1:  \"Código\""_s);
    // Both columns are put back before confirming, because the rest of the test needs the
    // descriptions and costs of the file.
    elegir(d, u"cmbColumnaDescripcion"_s, 1);
    elegir(d, u"cmbColumnaCosto"_s, 3);

    AltaNuevosDialog *n = confirmar(p);
    QVERIFY(n);
    // The known rows are lines already, the screen busy under the dialog.
    QVERIFY(p.screen->procesando());
    // The newest line is on top. FIL-ACE was scanned before the load, so its row in the file
    // raised that line instead of adding another.
    QCOMPARE(p.claves(), (QStringList{u"BAL-DEL"_s, u"FIL-ACE"_s}));
    QCOMPARE(n->findChild<QLabel *>(u"lblTituloDialogo"_s)->text(), u"¡2 Productos Nuevos Detectados!"_s);
    // The repeated code shows as two rows, each with its own quantity and cost. At the initial 30
    // %, 45.50 × 1.3 = 59.15; the row with no cost stays at 0.
    QCOMPARE(n->lineas(),
             (QStringList{u"Cant: 4.0 pzas · Costo: $45.50 ➔ Venta sugerida (+30%): $59.15"_s,
                          u"Cant: 2.0 pzas · Costo: $0.00 ➔ Venta sugerida (+30%): $0.00"_s}));
    QVERIFY(n->findChild<QPushButton *>(u"btnMargen30"_s)->isChecked());
    // Each margin redraws every row.
    const struct {
        // 45.50 × 1.2 = 54.60, × 1.4 = 63.70 and × 1.5 = 68.25. The loop ends at 50, and that is
        // the margin the product is created with.
        int margen;
        QString precio;
    } margenes[] = {{20, u"$54.60"_s}, {40, u"$63.70"_s}, {50, u"$68.25"_s}};
    for (const auto &m : margenes) {
        p.clicDialogo(u"btnMargen%1"_s.arg(m.margen));
        QCOMPARE(n->lineas(),
                 (QStringList{u"Cant: 4.0 pzas · Costo: $45.50 ➔ Venta sugerida (+%1%): %2"_s.arg(m.margen).arg(m.precio),
                              u"Cant: 2.0 pzas · Costo: $0.00 ➔ Venta sugerida (+%1%): $0.00"_s.arg(m.margen)}));
        QCOMPARE(n->margen(), double(m.margen));
    }
    // The margins exclude one another: choosing another releases the initial one.
    QVERIFY(!n->findChild<QPushButton *>(u"btnMargen30"_s)->isChecked());
    QCOMPARE(n->findChild<QPushButton *>(u"btnDarDeAltaNuevos"_s)->text(), u"Dar de Alta 2 Refacciones y Cargar"_s);

    // Presses during the creation are ignored; the dialog closes once, with one answer.
    auto *alta = n->findChild<QPushButton *>(u"btnDarDeAltaNuevos"_s);
    auto *skip = n->findChild<QPushButton *>(u"btnOmitirNuevos"_s);
    // The first press disables both buttons at once, before the creation is over, so none of the
    // presses after it can give a second answer.
    QTest::mouseClick(alta, Qt::LeftButton);
    QVERIFY(!alta->isEnabled() && !skip->isEnabled());
    QTest::mouseClick(alta, Qt::LeftButton);
    QTest::mouseClick(skip, Qt::LeftButton);
    QMetaObject::invokeMethod(skip, &QPushButton::click); // even a programmatic one
    asentar(6);
    QVERIFY(!p.screen->dialogo());
    QVERIFY(!p.screen->procesando());

    // The message counts rows of the file and not lines: three known and two new make 5, although
    // the list ends with three lines.
    const QString final = u"✅ Se cargaron 5 refacciones a la recepción de mercancía. (1 con cantidad dudosa: "
                          "revísalas antes de aplicar)"_s;
    QCOMPARE(SnackBar::lastText(), final);
    // The log is searched for every final message, as lastText() alone would not show a repeated
    // one.
    int finales = 0;
    for (const SnackBar::Entry &e : SnackBar::log())
        finales += e.text.startsWith(u"✅ Se cargaron"_s) ? 1 : 0;
    QCOMPARE(finales, 1);
    QCOMPARE(p.claves(), (QStringList{u"NUEVO-1"_s, u"BAL-DEL"_s, u"FIL-ACE"_s}));
    const RecepcionLineasModelo *m = p.screen->modelo();
    // 4 + 2 = 6. The second row brings a cost of 0, which does not replace 45.5.
    QCOMPARE(m->item(0).cantidad, 6.0); // both rows of the repeated new code
    QCOMPARE(m->item(0).costo, 45.5);
    QCOMPARE(m->item(1).cantidad, 17.0); // 2 + 15 (1,5 read without its comma)
    // The row read by barcode has an empty cost cell, so the 95 of the first row remains.
    QCOMPARE(m->item(1).costo, 95.0);
    QVERIFY(m->item(1).cantidadDudosa);
    // 1 from the scan and 3 from "3 pzas".
    QCOMPARE(m->item(2).cantidad, 4.0);
    QCOMPARE(m->item(2).costo, 20.0); // N/D leaves the line's cost
    QVERIFY(!m->item(0).cantidadDudosa && !m->item(2).cantidadDudosa);
    QCOMPARE(m->index(1, RecepcionLineasModelo::Cantidad).data(Qt::ToolTipRole).toString(),
             u"Cantidad dudosa en el archivo: revísala antes de aplicar"_s);
    saveScreenshot(&p.stack, u"recepcion_lineas_dudosas"_s);

    // One product for the repeated code, at the margin of the press, nothing in stock.
    QCOMPARE(cuenta(u"productos"_s), 4);
    const Row nuevo = db().rawQuery(u"SELECT * FROM productos WHERE clave = 'NUEVO-1'"_s).constFirst();
    QCOMPARE(nuevo.value(u"descripcion"_s).toString(), u"Cadena nueva"_s);
    // 68.25 is the price at 50 %, not the 59.15 of the margin the dialog opened with.
    QCOMPARE(nuevo.value(u"precio_taller"_s).toDouble(), 68.25);
    QCOMPARE(nuevo.value(u"stock"_s).toDouble(), 0.0);
    // Loading the file only prepares lines; no stock movement is recorded yet.
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);

    // Editing the marked quantity clears its mark.
    QLineEdit *celda = p.abrirCelda(1, RecepcionLineasModelo::Cantidad);
    QVERIFY(celda);
    // Selects the old 17 so that the typed text replaces it instead of being added to it.
    celda->selectAll();
    QTest::keyClicks(celda, u"3.5"_s);
    asentar();
    QVERIFY(!m->item(1).cantidadDudosa);
    QCOMPARE(m->item(1).cantidad, 3.5);
}

// Leaving at either of the first two steps must change nothing and say nothing, not even that it
// was cancelled.
void TestRecepcionComprasPantalla::mapeoCancelado()
{
    sembrar();
    Pantalla p;
    QVERIFY(abrir(p, u"compra.csv"_s, kCompra));
    p.clicDialogo(u"btnCancelarMapeo"_s);
    QVERIFY(!p.screen->dialogo());
    QCOMPARE(p.screen->modelo()->rowCount(), 0);
    QVERIFY(SnackBar::log().isEmpty());
    // No file picked: nothing either.
    m_fakes.fileSelector->setNextFile(std::nullopt);
    p.clic(u"btnCargarExcel"_s);
    asentar();
    QVERIFY(!p.screen->dialogo() && !p.screen->cargandoCompra());
    QVERIFY(SnackBar::log().isEmpty());
}

// Skipping the new products still loads the known rows and still ends with the final message.
void TestRecepcionComprasPantalla::omitirNuevos()
{
    sembrar();
    Pantalla p;
    QVERIFY(abrir(p, u"compra.csv"_s, kCompra));
    QVERIFY(confirmar(p));
    p.clicDialogo(u"btnOmitirNuevos"_s);
    asentar();
    QVERIFY(!p.screen->dialogo());
    QCOMPARE(cuenta(u"productos"_s), 3);
    // With no earlier scan the order is that of the file turned over: FIL-ACE came after BAL-DEL
    // and is on top.
    QCOMPARE(p.claves(), (QStringList{u"FIL-ACE"_s, u"BAL-DEL"_s}));
    // Three rows on two lines: BAL-DEL by its code and by its barcode, and FIL-ACE. The skipped
    // entries are not counted, nor told as failures.
    QCOMPARE(SnackBar::lastText(), u"✅ Se cargaron 3 refacciones a la recepción de mercancía. (1 con cantidad dudosa: "
                                   "revísalas antes de aplicar)"_s);
}

void TestRecepcionComprasPantalla::altaFallidaSeDice()
{
    Pantalla p;
    // Nothing is seeded, so all three codes are new and reach the dialog.
    QVERIFY(abrir(p, u"nuevos.csv"_s, "Clave,Cant,Descripcion\nA-1,1,Uno\nB-2,2,Dos\nC-3,1,Tres\n"));
    AltaNuevosDialog *n = confirmar(p);
    QVERIFY(n);
    // Armed only now, with the dialog open, so that it falls on the first insert of the creation.
    db().injectFailure(u"INSERT INTO productos"_s);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^crearProductosCompra:"_s));
    p.clicDialogo(u"btnDarDeAltaNuevos"_s);
    asentar(6);
    QVERIFY(!p.screen->dialogo());
    // A-1 failed for a reason of its own and is told; the others were created.
    QVERIFY2(SnackBar::lastText().startsWith(u"✅ Se cargaron 2 refacciones a la recepción de mercancía. (1 no se "
                                             "pudieron crear: "_s),
             qPrintable(SnackBar::lastText()));
    // The text opens like a successful load, so the colour is what tells the user that something
    // was lost.
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(p.claves(), (QStringList{u"C-3"_s, u"B-2"_s}));
}

// The messages are compared to the letter, with the prefixes the user sees.
void TestRecepcionComprasPantalla::archivosQueNoSeLeen_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("vacío") << u"vacio.csv"_s << QByteArray()
                           << u"Error al leer el archivo: Exception: El archivo seleccionado está vacío."_s;
    // The file has bytes but only separators, line breaks and an empty quoted cell, so it gets a
    // different message from the file of 0 bytes.
    QTest::newRow("solo blancos") << u"blancos.csv"_s << QByteArray(";;\n\n;\n\"\";\n")
                                  << u"Error al leer el archivo: Exception: El archivo no contiene filas o datos "
                                     "legibles."_s;
    // Eight opening bytes padded with zeros to 512; the extension is .xls as well.
    QTest::newRow("xls antiguo") << u"compra.xls"_s
                                 << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')
                                 << u"Error al leer el archivo: Unsupported operation: Excel format unsupported. Only "
                                    ".xlsx files are supported"_s;
}

void TestRecepcionComprasPantalla::archivosQueNoSeLeen()
{
    QFETCH(QString, nombre);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, mensaje);
    sembrar();
    Pantalla p;
    // A line from before the load, to show that a failed reading does not disturb it.
    p.escanear(u"FIL-ACE"_s);
    // abrir() is not used here: it would wait its full two seconds for a column dialog that must
    // not appear.
    m_fakes.fileSelector->setNextFile(escribir(nombre, bytes));
    p.clic(u"btnCargarExcel"_s);
    // Repeats the comparison while events run, since the reading ends some time after the click.
    QTRY_COMPARE(SnackBar::lastText(), mensaje);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    // The failure must also release the screen, or no other file could be loaded.
    QVERIFY(!p.screen->procesando() && !p.screen->cargandoCompra());
    QCOMPARE(p.claves(), QStringList{u"FIL-ACE"_s}); // the lines stay as they were
}

// A header without rows is not an error, unlike a file with nothing legible: the columns can be
// confirmed, and the load ends with a count of 0.
void TestRecepcionComprasPantalla::soloEncabezado()
{
    Pantalla p;
    MapeoColumnasDialog *d = abrir(p, u"vacia.csv"_s, "Clave,Cantidad\n");
    QVERIFY(d);
    QCOMPARE(d->findChild<QLabel *>(u"lblArchivoMapeo"_s)->text(), u"vacia.csv · 0 filas detectadas"_s);
    QVERIFY(d->lineasVistaPrevia().isEmpty());
    // With no rows there are no new codes, so no second dialog opens.
    QVERIFY(!confirmar(p));
    asentar();
    QCOMPARE(SnackBar::lastText(), u"✅ Se cargaron 0 refacciones a la recepción de mercancía."_s);
}

void TestRecepcionComprasPantalla::libroDesdeSuSegundaHoja()
{
    // Inserted by hand because the workbook uses the code X-1; its cost of 3 is checked at the
    // end.
    Row x{{u"clave"_s, u"X-1"_s}, {u"descripcion"_s, u"Equis"_s}, {u"precio_publico"_s, 1.0}, {u"costo"_s, 3.0}};
    db().insert(u"productos"_s, x);
    Pantalla p;
    QFile libro(testDataPath(u"hojas/filas_en_blanco.xlsx"_s));
    QVERIFY(libro.open(QIODevice::ReadOnly));
    // The workbook's bytes are copied under another name, and that is the name the dialog shows.
    MapeoColumnasDialog *d = abrir(p, u"compra.xlsx"_s, libro.readAll());
    QVERIFY(d);
    // Its first sheet is empty: the header " Clave ", "Stock" comes from the second one.
    QCOMPARE(d->findChild<QLabel *>(u"lblArchivoMapeo"_s)->text(), u"compra.xlsx · 1 filas detectadas"_s);
    // The header is shown without the blanks it has in the sheet.
    QCOMPARE(d->findChild<QComboBox *>(u"cmbColumnaClave"_s)->currentText(), u"Columna 1:  \"Clave\""_s);
    // "Stock" serves as the quantity column; there is no header for a cost or a description, so
    // both start omitted.
    QCOMPARE(d->mapeo(), (ComprasRecepcion::Mapeo{0, 1, -1, -1}));
    QVERIFY(!confirmar(p));
    asentar();
    QCOMPARE(p.claves(), QStringList{u"X-1"_s});
    QCOMPARE(p.screen->modelo()->item(0).cantidad, 7.0);
    QCOMPARE(p.screen->modelo()->item(0).costo, 3.0); // the catalogue's cost
    QCOMPARE(SnackBar::lastText(), u"✅ Se cargaron 1 refacciones a la recepción de mercancía."_s);
}

void TestRecepcionComprasPantalla::plantillaYAbrirCarpeta()
{
    QList<ExploradorArchivos::Orden> lanzadas;
    ExploradorArchivos::setLanzador([&lanzadas](const ExploradorArchivos::Orden &o) { lanzadas << o; });
    Pantalla p;
    const QString ruta = QDir(AppPaths::documentsDir()).filePath(ComprasRecepcion::kNombrePlantilla);
    // An older and longer file is already in place. If the new text were written over it without
    // cutting it, its tail would remain and the comparison below would fail.
    QFile viejo(ruta);
    QVERIFY(viejo.open(QIODevice::WriteOnly));
    viejo.write("una plantilla anterior, más larga que la nueva ................................................"
                "...............................................................................");
    viejo.close();
    p.clic(u"btnPlantillaExcel"_s);
    auto *d = qobject_cast<PlantillaDialog *>(p.screen->dialogo());
    QVERIFY(d);
    // Read while the dialog is still open: the file is complete before the user is told about it.
    QFile escrita(ruta);
    QVERIFY(escrita.open(QIODevice::ReadOnly));
    QCOMPARE(escrita.readAll(), ComprasRecepcion::plantilla()); // replaced whole
    QCOMPARE(d->findChild<QLabel *>(u"lblRutaPlantilla"_s)->text(), QDir::toNativeSeparators(ruta));
    QVERIFY(d->findChild<QLabel *>(u"lblRutaPlantilla"_s)->textInteractionFlags() & Qt::TextSelectableByMouse);
    saveScreenshot(d, u"recepcion_plantilla"_s);
    p.clicDialogo(u"btnAbrirCarpeta"_s);
    QVERIFY(!p.screen->dialogo());
    // Exactly one order, for the path that the dialog showed.
    QCOMPARE(lanzadas, QList<ExploradorArchivos::Orden>{ExploradorArchivos::ordenMostrar(ruta)});

    // Loaded back, the template maps its own columns.
    MapeoColumnasDialog *m = abrir(p, u"copia.csv"_s, ComprasRecepcion::plantilla());
    QVERIFY(m);
    QCOMPARE(m->findChild<QLabel *>(u"lblArchivoMapeo"_s)->text(), u"copia.csv · 3 filas detectadas"_s);
    QCOMPARE(m->findChild<QComboBox *>(u"cmbColumnaClave"_s)->currentData().toInt(), 0);
    QCOMPARE(m->findChild<QComboBox *>(u"cmbColumnaCantidad"_s)->currentData().toInt(), 2);
    QCOMPARE(m->findChild<QComboBox *>(u"cmbColumnaDescripcion"_s)->currentData().toInt(), 1);
    QCOMPARE(m->findChild<QComboBox *>(u"cmbColumnaCosto"_s)->currentData().toInt(), 3);
    AltaNuevosDialog *n = confirmar(p);
    QVERIFY(n);
    // Nothing was seeded, so the three example products are all new.
    QCOMPARE(n->lineas().size(), 3);
}

// When the documents folder refuses the file, the template goes out through the save dialog
// instead. The three parts take the answers of that dialog in turn: accepted, cancelled and
// failed.
void TestRecepcionComprasPantalla::plantillaSinCarpeta()
{
    Pantalla p;
    // A folder where the file should go: the documents folder cannot take it.
    QVERIFY(QDir().mkpath(QDir(AppPaths::documentsDir()).filePath(ComprasRecepcion::kNombrePlantilla)));
    // The path the fake dialog will answer with; the check below reads what the plugin received,
    // not that path.
    m_fakes.printing->setSaveAnswer(u"/elegida/Plantilla_Recepcion_Mercancia.csv"_s);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^No se pudo escribir la plantilla:"_s));
    p.clic(u"btnPlantillaExcel"_s);
    QTRY_COMPARE(SnackBar::lastText(), u"Plantilla descargada como archivo CSV."_s);
    QVERIFY(!p.screen->dialogo());
    const QList<FakeSavedFile> guardados = m_fakes.printing->savedFiles();
    QCOMPARE(guardados.size(), 1);
    // Same name and same bytes as the direct way, so the user gets the same template by either.
    QCOMPARE(guardados[0].proposedName, ComprasRecepcion::kNombrePlantilla);
    QCOMPARE(guardados[0].bytes, ComprasRecepcion::plantilla());
    // A cancelled save says nothing.
    SnackBar::clearLog();
    m_fakes.printing->setSaveAnswer(std::nullopt);
    // An announced message is used up by one warning, so it is announced again before each press.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^No se pudo escribir la plantilla:"_s));
    p.clic(u"btnPlantillaExcel"_s);
    asentar();
    QVERIFY(SnackBar::log().isEmpty());
    // A failed one is told with its reason.
    m_fakes.printing->setFailure(u"sin espacio"_s);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^No se pudo escribir la plantilla:"_s));
    // This press gives two warnings, one for the folder and one for the save that failed after it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"saveFile failed"_s));
    p.clic(u"btnPlantillaExcel"_s);
    // The reason set in the fake reaches the user inside the message.
    QTRY_COMPARE(SnackBar::lastText(), u"No se pudo generar la plantilla: sin espacio"_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
}

void TestRecepcionComprasPantalla::capturas()
{
    sembrar();
    // One wide and one narrow window, each with its own screen. The images are only saved, not
    // compared; the checks make sure that each dialog opened.
    for (const int ancho : {1280, 500}) {
        Pantalla p(ancho, 860);
        MapeoColumnasDialog *d = abrir(p, u"compra_proveedor_marzo.csv"_s, kCompra);
        QVERIFY(d);
        saveScreenshot(d, u"recepcion_columnas_%1"_s.arg(ancho));
        AltaNuevosDialog *n = confirmar(p);
        QVERIFY(n);
        saveScreenshot(n, u"recepcion_nuevos_%1"_s.arg(ancho));
        // Answers the dialog so that no load is left waiting when the screen is destroyed at the
        // end of the turn.
        p.clicDialogo(u"btnOmitirNuevos"_s);
    }
}

// A full application with widgets, unlike a test of the services alone. The include after it
// brings in the meta-object code of the class declared above.
QTEST_MAIN(TestRecepcionComprasPantalla)
#include "test_recepcion_compras_pantalla.moc"
