// The goods reception screen as a cashier fills it: the loads, the grid and its number
// cells, the quick entry, the search, the quick product creation and the new supplier.
#include "recepcion_pantalla.h"

using namespace RecepcionPrueba;

// Each test builds its own Pantalla on top of a fresh TestEnv, so the order of the tests does not
// matter. Within a test the order does matter: products saved before the Pantalla is built are in
// its first load, while products saved later need a call to _cargarDatosIniciales before a scan
// can find them. A slot ending in _data is not a test; Qt Test runs it to supply the rows of the
// slot with the same name.
class TestRecepcionMercancia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // Qt Test calls this before every test and every data row. The SnackBar log is reached through
    // static calls and outlives a test, so without the clear lastText() could return a message
    // left by an earlier one.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        SnackBar::clearLog();
    }
    // The Pantalla objects are locals of the test functions, so they are already destroyed when
    // this drops the environment beneath them. A screen kept as a member would break that order.
    void cleanup() { m_env.reset(); }

    void cargaTotalesYVacia();
    void cargaFallidaSeDice();
    void cargaPosteriorNoTocaLineas();
    void sugerenciasDeProveedor();
    void filtroNumerico_data();
    void filtroNumerico();
    void masYMenos();
    void quitarYVaciar();
    void totalesEnCentavos();
    void entradaExactaGana();
    void agregarEIncrementar();
    void sinCoincidenciaAbreAlta();
    void variasAbrenBusqueda();
    void busquedaSinFiltro();
    void altaRapida();
    void altaRapidaClaveTomada();
    void nuevoProveedor();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Checks the three effect columns, store, purchase and final, first with no products and then with
// the seeded shop. The expected final figures are the store figures plus the purchase: 9.5 + 1 =
// 10.5 pieces and $1,020.00 + $20.00 = $1,040.00.
void TestRecepcionMercancia::cargaTotalesYVacia()
{
    {
        // The inner block destroys this empty screen before sembrar() runs, so the second screen
        // does its own first load with the products in place.
        Pantalla vacia;
        QCOMPARE(vacia.texto(u"efectoAlmacenPiezas"_s), u"0 pzas"_s);
        QCOMPARE(vacia.texto(u"efectoAlmacenMonto"_s), u"$0.00"_s);
        QCOMPARE(vacia.texto(u"efectoCompraPiezas"_s), u"+ 0 pzas"_s);
        QCOMPARE(vacia.texto(u"efectoCompraMonto"_s), u"+ $0.00"_s);
        QVERIFY(vacia.w(u"recepcionVacia"_s)->isVisible());
        QVERIFY(!vacia.w(u"btnVaciarLista"_s)->isVisible());
        QVERIFY(!vacia.w(u"btnAplicarEntrada"_s)->isEnabled());
    }
    sembrar();
    Pantalla p;
    // BAL-DEL brings 10 pieces at $100 and FIL-ACE 2.5 at $20, which is 12.5 pieces and $1,050.
    // The expected 9.5 and $1,020 therefore need the third product to count as -3 pieces and -$30:
    // negative stock is summed here, not cut to zero.
    QCOMPARE(p.texto(u"efectoAlmacenPiezas"_s), u"9.5 pzas"_s);
    QCOMPARE(p.texto(u"efectoAlmacenMonto"_s), u"$1,020.00"_s);
    QCOMPARE(p.screen->catalogo().size(), size_t(3));
    p.escanear(u"FIL-ACE"_s);
    QCOMPARE(p.texto(u"efectoFinalPiezas"_s), u"10.5 pzas"_s);
    QCOMPARE(p.texto(u"efectoFinalMonto"_s), u"$1,040.00"_s);
    // The store column moves only with a load.
    QCOMPARE(p.texto(u"efectoAlmacenPiezas"_s), u"9.5 pzas"_s);
}

// A load that fails halfway must leave the previous catalogue and totals in place. The failure is
// injected once the screen has loaded well, so there is earlier data to keep.
void TestRecepcionMercancia::cargaFallidaSeDice()
{
    sembrar();
    Pantalla p;
    db().injectFailure(u"FROM proveedores"_s);
    // This has to come before the load, since it announces a warning that is still to be logged.
    // Qt Test also fails the test if the announced warning never arrives, so the line checks the
    // log as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Error cargando datos iniciales:"_s));
    p.screen->_cargarDatosIniciales();
    QVERIFY2(SnackBar::lastText().startsWith(u"No se pudo cargar el catálogo: "_s), qPrintable(SnackBar::lastText()));
    QCOMPARE(SnackBar::log().constLast().color, QColor(0xEF, 0x44, 0x44));
    // What it had stays.
    QCOMPARE(p.screen->catalogo().size(), size_t(3));
    QCOMPARE(p.texto(u"efectoAlmacenMonto"_s), u"$1,020.00"_s);
}

// A line keeps a copy of the stock and cost it was created with, so a reload must not rewrite work
// in progress. The reload is seen in the store column: 50 + 2.5 - 3 gives 49.5 pieces, while the
// line still reads 10 pieces and the typed cost of 88.
void TestRecepcionMercancia::cargaPosteriorNoTocaLineas()
{
    sembrar();
    Pantalla p;
    p.escanear(u"BAL-DEL"_s);
    // The cost cell is left open with its typed text during the reload, so the test also covers an
    // edit that has not been closed.
    QLineEdit *celda = p.abrirCelda(0, RecepcionLineasModelo::Costo);
    QVERIFY(celda);
    celda->selectAll();
    QTest::keyClicks(celda, u"88"_s);
    p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->setText(u"Mayorista"_s);
    // The row is changed directly in the database, behind the screen's back, so the screen can
    // learn of it in no other way than by the load that follows.
    db().execute(u"UPDATE productos SET stock = 50, costo = 1 WHERE clave = 'BAL-DEL'"_s);
    p.screen->_cargarDatosIniciales();
    asentar();
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Stock), u"10 pz"_s);
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Costo), u"88"_s);
    QCOMPARE(p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->text(), u"Mayorista"_s);
    QCOMPARE(p.texto(u"efectoAlmacenPiezas"_s), u"49.5 pzas"_s);
    // A new scan of it takes the stock the load read.
    p.clic(u"btnVaciarLista"_s);
    p.escanear(u"BAL-DEL"_s);
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Stock), u"50 pz"_s);
}

// The suggestions include a counter supplier that this test does not insert, leave out the blank
// name and follow character codes, which puts capitals first: "MAYOREO" before "Mayorista", and
// "alfa" last. Typing narrows them without regard to case, so "may" keeps both spellings.
void TestRecepcionMercancia::sugerenciasDeProveedor()
{
    for (const QString &nombre : {u"Mayorista"_s, u"MAYOREO CENTRO"_s, u"alfa"_s, u"  "_s})
        db().rawInsert(u"INSERT INTO proveedores (nombre) VALUES (?)"_s, {nombre});
    Pantalla p;
    QLineEdit *campo = p.w<QLineEdit>(u"txtProveedorRecepcion"_s);
    campo->setFocus();
    asentar();
    QCOMPARE(p.screen->sugerenciasOfrecidas(),
             (QStringList{u"Distribuidor Local / Mostrador"_s, u"MAYOREO CENTRO"_s, u"Mayorista"_s, u"alfa"_s}));
    QTest::keyClicks(campo, u"may"_s);
    QCOMPARE(p.screen->sugerenciasOfrecidas(), (QStringList{u"MAYOREO CENTRO"_s, u"Mayorista"_s}));
    // Enter chooses nothing: the text stays as typed.
    QTest::keyClick(campo, Qt::Key_Return);
    QCOMPARE(campo->text(), u"may"_s);
}

// Each row gives the column, whether the text is pasted or typed, the text itself, what the cell
// keeps and the resulting subtotal. Typing and pasting follow different rules: typed characters
// are refused one by one and the rest go in, while a paste is cut at its first unacceptable
// character.
void TestRecepcionMercancia::filtroNumerico_data()
{
    QTest::addColumn<int>("columna");
    QTest::addColumn<bool>("pegar");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("queda");
    QTest::addColumn<QString>("subtotal");
    const int cant = RecepcionLineasModelo::Cantidad;
    const int costo = RecepcionLineasModelo::Costo;
    // The line starts at 1 piece of $20.00.
    QTest::newRow("letra y segundo punto tecleados") << cant << false << u"1a2.5.1"_s << u"12.51"_s << u"$250.20"_s;
    QTest::newRow("signo tecleado") << cant << false << u"-3"_s << u"3"_s << u"$60.00"_s;
    // Pasted, "12a3" stops at the letter and leaves 12, so 12 × $20.00 = $240.00. Typed key by
    // key, the same text would lose just the letter.
    QTest::newRow("pegar 12a3") << cant << true << u"12a3"_s << u"12"_s << u"$240.00"_s;
    QTest::newRow("pegar 1.2.3") << cant << true << u"1.2.3"_s << u"1.2"_s << u"$24.00"_s;
    // The cell is emptied before the input, and pasting an empty text leaves it so. An empty
    // quantity is allowed while editing and counts as 0 in the subtotal.
    QTest::newRow("cantidad vacía") << cant << true << u""_s << u""_s << u"$0.00"_s;
    QTest::newRow("punto solo") << cant << false << u"."_s << u"."_s << u"$0.00"_s;
    // The very first character is refused, so nothing of the paste survives and the cost counts as
    // 0. The number after the sign is not rescued.
    QTest::newRow("costo pegado") << costo << true << u"$45.5x"_s << u""_s << u"$0.00"_s;
    QTest::newRow("costo tecleado") << costo << false << u"45.5x"_s << u"45.5"_s << u"$45.50"_s;
}

// Runs one row of the table on a FIL-ACE line and checks the same edit in four places: the open
// editor, the model, the line's subtotal and the total. They must agree while the editor is still
// open, because nothing here closes it or presses Enter.
void TestRecepcionMercancia::filtroNumerico()
{
    QFETCH(int, columna);
    QFETCH(bool, pegar);
    QFETCH(QString, entrada);
    QFETCH(QString, queda);
    QFETCH(QString, subtotal);
    sembrar();
    Pantalla p;
    p.escanear(u"FIL-ACE"_s);
    QLineEdit *celda = p.abrirCelda(0, columna);
    QVERIFY(celda);
    celda->selectAll();
    // Deleting first makes the empty cell the starting point, so a refused entry shows as an empty
    // text and not as the old value.
    celda->del();
    if (pegar) {
        QGuiApplication::clipboard()->setText(entrada);
        celda->paste();
    } else {
        QTest::keyClicks(celda, entrada);
    }
    QCOMPARE(celda->text(), queda);
    QCOMPARE(p.dato(0, columna), queda);
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Subtotal), subtotal);
    QCOMPARE(p.texto(u"lblTotalInversion"_s), u"Total Inversión: "_s + subtotal);
    // With an empty quantity the new stock falls back to the current stock: 2.5 + 0 = 2.5.
    if (columna == RecepcionLineasModelo::Cantidad && queda.isEmpty())
        QCOMPARE(p.dato(0, RecepcionLineasModelo::NuevoStock), u"2.5 pz"_s);
}

// The buttons move the quantity in steps of 1 and keep any fraction. Minus does nothing when the
// result would be zero or less, so 1.5 goes down to 0.5, but 1 and 0.5 stay where they are.
void TestRecepcionMercancia::masYMenos()
{
    sembrar();
    Pantalla p;
    p.escanear(u"FIL-ACE"_s);
    // The button's rectangle is worked out from the cell at every click, so the click still lands
    // if the cell has moved or changed size since the last one.
    const auto mas = [&p] {
        p.clicEn(RecepcionLineasDelegado::botonMas(p.celda(0, RecepcionLineasModelo::Cantidad)).center());
    };
    const auto menos = [&p] {
        p.clicEn(RecepcionLineasDelegado::botonMenos(p.celda(0, RecepcionLineasModelo::Cantidad)).center());
    };
    menos(); // at 1 nothing changes
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Cantidad), u"1"_s);
    QLineEdit *celda = p.abrirCelda(0, RecepcionLineasModelo::Cantidad);
    celda->selectAll();
    QTest::keyClicks(celda, u"2.5"_s);
    mas();
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Cantidad), u"3.5"_s);
    // The field opens on the line's text; a plus while it is open rewrites it there.
    celda = p.abrirCelda(0, RecepcionLineasModelo::Cantidad);
    QCOMPARE(celda->text(), u"3.5"_s);
    // The model is called directly here, where a click on the button could take the focus from the
    // open editor. What is tested is that a change in the model reaches an editor that is already
    // open.
    QVERIFY(p.screen->modelo()->mas(0));
    QCOMPARE(celda->text(), u"4.5"_s);
    QVERIFY(p.screen->modelo()->menos(0));
    // Plus and minus cancel out, so the quantity is back at 3.5, and 2.5 in stock + 3.5 = 6.
    QCOMPARE(p.dato(0, RecepcionLineasModelo::NuevoStock), u"6 pz"_s);
    menos();
    menos();
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Cantidad), u"1.5"_s);
    menos();
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Cantidad), u"0.5"_s);
    menos();
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Cantidad), u"0.5"_s);
    QCOMPARE(p.texto(u"lblPiezas"_s), u"Piezas: 0.5"_s);
}

// New lines go in at the top, so three scans read back in reverse. Emptying the list removes the
// lines alone: the supplier, the folio, the cost switch and the loaded catalogue stay as they
// were.
void TestRecepcionMercancia::quitarYVaciar()
{
    sembrar();
    Pantalla p;
    for (const QString &c : {u"BAL-DEL"_s, u"FIL-ACE"_s, u"CAD-428"_s})
        p.escanear(c);
    QCOMPARE(p.claves(), (QStringList{u"CAD-428"_s, u"FIL-ACE"_s, u"BAL-DEL"_s}));
    p.clicEn(RecepcionLineasDelegado::botonQuitar(p.celda(1, RecepcionLineasModelo::Quitar)).center());
    QCOMPARE(p.claves(), (QStringList{u"CAD-428"_s, u"BAL-DEL"_s}));
    QCOMPARE(p.texto(u"lblPartidas"_s), u"Partidas: 2"_s);
    p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->setText(u"Mayorista"_s);
    p.w<QLineEdit>(u"txtFolioRecepcion"_s)->setText(u"FAC-1"_s);
    // The switch is set to off so that a reset to on by the empty button would be noticed further
    // down.
    p.w<QCheckBox>(u"switchActualizarCosto"_s)->setChecked(false);
    p.clic(u"btnVaciarLista"_s);
    QCOMPARE(p.screen->modelo()->rowCount(), 0);
    QVERIFY(p.w(u"recepcionVacia"_s)->isVisible());
    QVERIFY(!p.w(u"btnVaciarLista"_s)->isVisible());
    QCOMPARE(p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->text(), u"Mayorista"_s);
    QCOMPARE(p.w<QLineEdit>(u"txtFolioRecepcion"_s)->text(), u"FAC-1"_s);
    QVERIFY(!p.w<QCheckBox>(u"switchActualizarCosto"_s)->isChecked());
    QCOMPARE(p.screen->catalogo().size(), size_t(3));
}

void TestRecepcionMercancia::totalesEnCentavos()
{
    producto(u"A"_s, u"Uno"_s, 4, 45.5);
    producto(u"B"_s, u"Dos"_s, 0, 10);
    Pantalla p;
    p.escanear(u"A"_s);
    QLineEdit *celda = p.abrirCelda(0, RecepcionLineasModelo::Cantidad);
    celda->selectAll();
    QTest::keyClicks(celda, u"3"_s);
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Subtotal), u"$136.50"_s);
    p.escanear(u"B"_s);
    // Row 0 now belongs to B, because the newest line is on top. The earlier editor pointer
    // belongs to A's line and must not be reused.
    celda = p.abrirCelda(0, RecepcionLineasModelo::Cantidad);
    celda->selectAll();
    QTest::keyClicks(celda, u"2.5"_s);
    QCOMPARE(p.texto(u"lblPartidas"_s), u"Partidas: 2"_s);
    QCOMPARE(p.texto(u"lblPiezas"_s), u"Piezas: 5.5"_s);
    QCOMPARE(p.texto(u"lblTotalInversion"_s), u"Total Inversión: $161.50"_s);
    QCOMPARE(p.texto(u"efectoCompraPiezas"_s), u"+ 5.5 pzas"_s);
    QCOMPARE(p.texto(u"efectoCompraMonto"_s), u"+ $161.50"_s);
    // Three lines of 0.1 × $0.05 each are $0.01 each in cents (a sum of exact products
    // would read $0.015 and show $0.02).
    p.clic(u"btnVaciarLista"_s);
    // With the quantity of 0.3 typed below, each line is 0.3 × $0.05 = $0.015, shown as $0.02, and
    // three of them make $0.06. Adding the unrounded amounts would give $0.045, which cannot round
    // to the same total.
    for (int i = 0; i < 3; ++i)
        producto(u"C%1"_s.arg(i), u"Tornillo %1"_s.arg(i), 0, 0.05);
    // The screen was built before these products were saved, so without this load the scans would
    // find no match and open the quick creation.
    p.screen->_cargarDatosIniciales();
    for (int i = 0; i < 3; ++i) {
        p.escanear(u"C%1"_s.arg(i));
        celda = p.abrirCelda(0, RecepcionLineasModelo::Cantidad);
        celda->selectAll();
        QTest::keyClicks(celda, u"0.3"_s);
    }
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Subtotal), u"$0.02"_s);
    QCOMPARE(p.texto(u"lblTotalInversion"_s), u"Total Inversión: $0.06"_s);
}

// The quick entry tries an exact code or barcode before it searches the text. An exact hit or a
// single text match adds the line at once; then the field is cleared and takes the focus back,
// ready for the next scan.
void TestRecepcionMercancia::entradaExactaGana()
{
    // "BALATA" is a code and a word of several descriptions: the code wins, no dialog.
    producto(u"BALATA"_s, u"Juego genérico"_s);
    producto(u"X1"_s, u"Balata trasera"_s);
    producto(u"X2"_s, u"Balata delantera"_s);
    Pantalla p;
    p.escanear(u"balata"_s);
    QVERIFY(!p.screen->dialogo());
    QCOMPARE(p.claves(), QStringList{u"BALATA"_s});
    QCOMPARE(p.escaneo()->text(), QString());
    QVERIFY(p.escaneo()->hasFocus());
    // A barcode, one text match, and blanks alone.
    producto(u"Y1"_s, u"Cadena única"_s, 0, 0, {{u"codigo_barras"_s, u"750000000001"_s}});
    p.screen->_cargarDatosIniciales();
    p.escanear(u"750000000001"_s);
    // "unica" finds "Cadena única" without its accent. It is the same product as the barcode scan
    // before it, so its line goes to 2 and no second line appears.
    p.escanear(u"unica"_s);
    QCOMPARE(p.claves(), (QStringList{u"Y1"_s, u"BALATA"_s}));
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Cantidad), u"2"_s);
    p.escanear(u"   "_s);
    QVERIFY(!p.screen->dialogo());
    QCOMPARE(p.claves().size(), 2);
}

// Scanning a listed product again, in any case, adds 1 to its line without moving it. Three scans
// of BAL-DEL make a quantity of 3, and 10 in stock + 3 = 13.
void TestRecepcionMercancia::agregarEIncrementar()
{
    sembrar();
    Pantalla p;
    p.escanear(u"BAL-DEL"_s);
    p.escanear(u"FIL-ACE"_s);
    QCOMPARE(SnackBar::lastText(), u"Agregado: FIL-ACE - Filtro de aceite FT150"_s);
    QCOMPARE(SnackBar::log().constLast().color, QColor(0x16, 0xA3, 0x4A));
    for (int i = 0; i < 2; ++i) {
        p.escanear(u"bal-del"_s);
        QCOMPARE(SnackBar::lastText(), u"Cantidad incrementada para: BAL-DEL"_s);
    }
    // One line of 3 that kept its place under the newer one.
    QCOMPARE(p.claves(), (QStringList{u"FIL-ACE"_s, u"BAL-DEL"_s}));
    QCOMPARE(p.dato(1, RecepcionLineasModelo::Cantidad), u"3"_s);
    QCOMPARE(p.dato(1, RecepcionLineasModelo::Costo), u"100.00"_s);
    // The second line of text under the description is read from the model through a custom role,
    // Qt::UserRole + 1, and not from the display text.
    QCOMPARE(p.screen->modelo()->index(1, RecepcionLineasModelo::Descripcion).data(Qt::UserRole + 1).toString(),
             u"Frenos · Ubicación: A-3"_s);
    QCOMPARE(p.dato(1, RecepcionLineasModelo::NuevoStock), u"13 pz"_s);
}

// An entry with no match opens the quick creation with the code trimmed and in capitals, while the
// entry field keeps exactly what was typed, blanks included, so cancelling loses nothing.
void TestRecepcionMercancia::sinCoincidenciaAbreAlta()
{
    sembrar();
    Pantalla p;
    p.escanear(u"  bj-99x "_s);
    auto *alta = qobject_cast<AltaRapidaDialog *>(p.screen->dialogo());
    QVERIFY(alta);
    QCOMPARE(alta->campoClave()->text(), u"BJ-99X"_s);
    QCOMPARE(p.escaneo()->text(), u"  bj-99x "_s);
    QCOMPARE(p.screen->modelo()->rowCount(), 0);
    // A tap outside does not close it; Cancelar does, and nothing changes.
    QTest::mouseClick(alta, Qt::LeftButton, {}, QPoint(4, 4));
    asentar();
    QVERIFY(alta->isVisible());
    p.clicDialogo(u"btnCancelarAlta"_s);
    QVERIFY(!p.screen->dialogo());
    QCOMPARE(cuenta(u"productos"_s), 3);
}

// Several text matches open the search, already filtered by the entry. The typed text stays in the
// field until a result is chosen; the choice then adds the line, closes the dialog and clears the
// field.
void TestRecepcionMercancia::variasAbrenBusqueda()
{
    sembrar();
    producto(u"FIL-AIR"_s, u"Filtro de aire FT150"_s);
    Pantalla p;
    p.escanear(u"filtro"_s);
    auto *busqueda = qobject_cast<BusquedaRecepcionDialog *>(p.screen->dialogo());
    QVERIFY(busqueda);
    QCOMPARE(busqueda->campo()->text(), u"filtro"_s);
    QCOMPARE(busqueda->resultados().size(), size_t(2));
    QCOMPARE(p.enDialogo<QLabel>(u"lblResultadosRecepcion"_s)->text(), u"Mostrando 2 resultado(s)"_s);
    QCOMPARE(p.enDialogo<QPushButton>(u"btnCrearDesdeBusqueda"_s)->text(), u"Crear \"filtro\" en catálogo"_s);
    QCOMPARE(p.escaneo()->text(), u"filtro"_s);
    // The second result ("Filtro de aire" before "Filtro de aceite"? no: "ace" < "air").
    QListView *lista = busqueda->lista();
    // Item views receive their mouse events on the viewport, and visualRect gives coordinates in
    // it, so the click is sent there and not to the list itself.
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(1, 0)).center());
    asentar();
    QVERIFY(!p.screen->dialogo());
    QCOMPARE(p.claves(), QStringList{u"FIL-AIR"_s});
    QCOMPARE(p.escaneo()->text(), QString());
}

// Opened without a text, the search lists the catalogue but stops at 40 of the 45 products, and it
// offers no creation button because there is no text to create from.
void TestRecepcionMercancia::busquedaSinFiltro()
{
    // The numbers are padded to two digits so that text order equals numeric order: "Pieza 02"
    // comes before "Pieza 10". Row 0 is then surely the one product with a category, and row 1 one
    // without.
    for (int i = 0; i < 45; ++i)
        producto(u"P%1"_s.arg(i, 2, 10, QChar(u'0')), u"Pieza %1"_s.arg(i, 2, 10, QChar(u'0')), 3, 12.5,
                 {{u"categoria"_s, i == 0 ? u"Motor"_s : u""_s}});
    Pantalla p;
    p.clic(u"btnBuscarRefaccionVacia"_s);
    auto *busqueda = qobject_cast<BusquedaRecepcionDialog *>(p.screen->dialogo());
    QVERIFY(busqueda);
    QCOMPARE(p.enDialogo<QLabel>(u"lblResultadosRecepcion"_s)->text(), u"Mostrando 40 resultado(s)"_s);
    QVERIFY(!p.enDialogo<QPushButton>(u"btnCrearDesdeBusqueda"_s)->isVisible());
    const QAbstractItemModel *m = busqueda->lista()->model();
    QCOMPARE(m->index(0, 0).data(Qt::UserRole + 1).toString(),
             u"Stock actual: 3 pzas · Costo actual: $12.50 · Motor"_s);
    QCOMPARE(m->index(1, 0).data(Qt::UserRole + 1).toString(), u"Stock actual: 3 pzas · Costo actual: $12.50 "_s);
    // Nothing found: the empty text and "Dar de alta", which opens the quick creation.
    QTest::keyClicks(busqueda->campo(), u"zz9"_s);
    QCOMPARE(p.enDialogo<QLabel>(u"lblResultadosRecepcion"_s)->text(), u"Mostrando 0 resultado(s)"_s);
    QCOMPARE(p.enDialogo<QPushButton>(u"btnDarDeAltaBusqueda"_s)->text(), u"Dar de alta \"zz9\""_s);
    p.clicDialogo(u"btnDarDeAltaBusqueda"_s);
    asentar();
    auto *alta = qobject_cast<AltaRapidaDialog *>(p.screen->dialogo());
    QVERIFY(alta);
    QCOMPARE(alta->campoClave()->text(), u"ZZ9"_s);
}

// Follows a quick creation from the suggested price to the stored row and the new line. The
// product is stored with stock 0 and no inventory movement: the quantity entered goes to the
// reception line alone.
void TestRecepcionMercancia::altaRapida()
{
    Pantalla p;
    p.escanear(u"nueva-1"_s);
    auto *alta = qobject_cast<AltaRapidaDialog *>(p.screen->dialogo());
    QVERIFY(alta);
    QCOMPARE(alta->campoPrecio()->text(), u"0.00"_s);
    // The cost sets the price at +30 %; 0 or empty leave it as it was.
    alta->campoCosto()->selectAll();
    QTest::keyClicks(alta->campoCosto(), u"100"_s);
    QCOMPARE(alta->campoPrecio()->text(), u"130.00"_s);
    alta->campoCosto()->selectAll();
    QTest::keyClicks(alta->campoCosto(), u"0"_s);
    QCOMPARE(alta->campoPrecio()->text(), u"130.00"_s);
    alta->campoCosto()->clear();
    QCOMPARE(alta->campoPrecio()->text(), u"130.00"_s);
    // The letter is refused and the digits go in one by one, so the price is worked out again at
    // 80: 80 × 1.3 = 104.00.
    QTest::keyClicks(alta->campoCosto(), u"8a0"_s);
    QCOMPARE(alta->campoCosto()->text(), u"80"_s);
    QCOMPARE(alta->campoPrecio()->text(), u"104.00"_s);
    // Checks under their fields; nothing saved.
    p.clicDialogo(u"btnCrearAlta"_s);
    QCOMPARE(alta->campoDescripcion()->mensaje(), u"Ingresa la descripción"_s);
    QCOMPARE(cuenta(u"productos"_s), 0);
    alta->campoDescripcion()->setText(u" Bujía NGK C7 "_s);
    alta->campoPrecio()->clear();   // stored as 1.3 × cost
    alta->campoCantidad()->clear(); // taken as 1
    alta->campoCategoria()->setCurrentText(u"Eléctrico"_s);
    p.clicDialogo(u"btnCrearAlta"_s);
    QVERIFY(!p.screen->dialogo());
    const Rows filas = db().rawQuery(u"SELECT * FROM productos"_s);
    QCOMPARE(filas.size(), 1);
    const Row &nuevo = filas[0];
    QCOMPARE(rowText(nuevo, u"clave"_s), u"NUEVA-1"_s);
    QCOMPARE(rowText(nuevo, u"descripcion"_s), u"Bujía NGK C7"_s);
    QCOMPARE(rowText(nuevo, u"categoria"_s), u"Eléctrico"_s);
    QCOMPARE(rowText(nuevo, u"unidad_medida"_s), u"PZA"_s);
    QCOMPARE(rowDouble(nuevo, u"costo"_s), 80.0);
    // The single price, 1.3 × 80 = 104, is written to all five price columns.
    for (const QString &c : {u"preciodeventa"_s, u"precio1"_s, u"precio_publico"_s, u"precio2"_s, u"precio3"_s})
        QCOMPARE(rowDouble(nuevo, c), 104.0);
    QCOMPARE(rowDouble(nuevo, u"stock"_s), 0.0);
    QCOMPARE(rowDouble(nuevo, u"stock_minimo"_s), 5.0);
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    QCOMPARE(p.claves(), QStringList{u"NUEVA-1"_s});
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Cantidad), u"1"_s);
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Costo), u"80.00"_s);
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Stock), u"0 pz"_s);
    QCOMPARE(SnackBar::lastText(), u"¡Producto \"NUEVA-1\" creado y agregado a la recepción!"_s);
    QCOMPARE(p.escaneo()->text(), QString());
    QCOMPARE(p.screen->catalogo().size(), size_t(1));
    // A price left at 0.00 is stored as 0.
    p.escanear(u"otra"_s);
    alta = qobject_cast<AltaRapidaDialog *>(p.screen->dialogo());
    alta->campoDescripcion()->setText(u"Otra"_s);
    alta->campoCantidad()->setText(u"2.5"_s);
    p.clicDialogo(u"btnCrearAlta"_s);
    QCOMPARE(db().scalar(u"SELECT precio_publico FROM productos WHERE clave = 'OTRA'"_s).toDouble(), 0.0);
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Cantidad), u"2.5"_s);
}

// A save refused because the code exists must keep the dialog open with what was typed, add no
// line and leave the three seeded products alone.
void TestRecepcionMercancia::altaRapidaClaveTomada()
{
    sembrar();
    Pantalla p;
    // The dialog is opened directly because scanning "bal-del" would find the product and add it.
    // The clash is found although the code is given in small letters.
    p.screen->_mostrarDialogoCrearProductoRapido(u"bal-del"_s);
    asentar();
    auto *alta = qobject_cast<AltaRapidaDialog *>(p.screen->dialogo());
    QVERIFY(alta);
    alta->campoDescripcion()->setText(u"Repetida"_s);
    p.clicDialogo(u"btnCrearAlta"_s);
    QCOMPARE(SnackBar::lastText(), u"Error al crear producto: Ya existe un producto con la clave BAL-DEL"_s);
    QCOMPARE(p.screen->dialogo(), static_cast<QDialog *>(alta));
    QVERIFY(alta->isVisible());
    QCOMPARE(alta->campoDescripcion()->text(), u"Repetida"_s);
    QCOMPARE(p.screen->modelo()->rowCount(), 0);
    QCOMPARE(cuenta(u"productos"_s), 3);
}

// The name is trimmed before it is compared and saved, but the comparison respects case. A refused
// save leaves the reception field as typed, blanks included; a good one puts the new name there
// and adds it to the supplier list.
void TestRecepcionMercancia::nuevoProveedor()
{
    db().rawInsert(u"INSERT INTO proveedores (nombre) VALUES ('Mayorista Centro')"_s);
    Pantalla p;
    p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->setText(u"  Mayorista Centro "_s);
    p.clic(u"btnNuevoProveedor"_s);
    auto *dialogo = qobject_cast<NuevoProveedorDialog *>(p.screen->dialogo());
    QVERIFY(dialogo);
    QCOMPARE(dialogo->campoNombre()->text(), u"Mayorista Centro"_s);
    p.clicDialogo(u"btnGuardarProveedor"_s);
    QCOMPARE(SnackBar::lastText(),
             u"Error al guardar proveedor: Ya existe un proveedor llamado \"Mayorista Centro\"."_s);
    QVERIFY(dialogo->isVisible());
    // Taken after the refused save, so the later difference of 1 counts the good save alone.
    const QStringList antes = p.screen->proveedores();
    QCOMPARE(p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->text(), u"  Mayorista Centro "_s);
    // Another case is another supplier.
    dialogo->campoNombre()->setText(u"MAYORISTA CENTRO"_s);
    dialogo->campoContacto()->setText(u" Juan "_s);
    dialogo->campoTelefono()->setText(u"4421234567"_s);
    p.clicDialogo(u"btnGuardarProveedor"_s);
    QVERIFY(!p.screen->dialogo());
    QCOMPARE(SnackBar::lastText(), u"Proveedor \"MAYORISTA CENTRO\" agregado correctamente"_s);
    QCOMPARE(p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->text(), u"MAYORISTA CENTRO"_s);
    QCOMPARE(p.screen->proveedores().size(), antes.size() + 1);
    QCOMPARE(db().rawQuery(u"SELECT contacto, telefono, rfc FROM proveedores WHERE nombre = 'MAYORISTA CENTRO'"_s),
             (Rows{Row{{u"contacto"_s, u"Juan"_s}, {u"telefono"_s, u"4421234567"_s}, {u"rfc"_s, u""_s}}}));
    // A blank name is checked under its field.
    p.clic(u"btnNuevoProveedor"_s);
    // The earlier dialog has closed, so the pointer must be fetched again from the screen before
    // it is used.
    dialogo = qobject_cast<NuevoProveedorDialog *>(p.screen->dialogo());
    dialogo->campoNombre()->setText(u"  "_s);
    p.clicDialogo(u"btnGuardarProveedor"_s);
    QCOMPARE(dialogo->campoNombre()->mensaje(), u"Ingresa el nombre del proveedor"_s);
}

// Builds main() with a QApplication, which the widgets need. The class is declared in a .cpp file,
// so its moc output has to be included at the end.
QTEST_MAIN(TestRecepcionMercancia)
#include "test_recepcion_mercancia.moc"
