// The global search: what each text finds, its views and failures, the debounce, the
// chips, the rows as drawn and the record a picked hit opens.

#include "buscador_global_fixture.h"

// Some tests ask BuscadorGlobal::buscar directly, others drive _BuscadorGlobalDialog. The dialog
// tests call _buscar by hand, so a search runs at once; debounce is the one that goes through
// _onSearchChanged and the manual clock. Functions ending in _data supply the rows for the test of
// the same name.
class TestBuscadorGlobal : public QObject, protected BuscadorEnPantalla {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararCaso(); }
    // Qt Test runs init and cleanup around each data row, not just each function, so a row that
    // writes to the database or breaks it leaves nothing for the next one.
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    void queries_data();
    void queries();
    void foldsAsEverySearch_data();
    void foldsAsEverySearch();
    void views();
    void failedSearchKeepsTheHits_data();
    void failedSearchKeepsTheHits();
    void failedSearchIsNotNoMatches();
    void debounce();
    void chips();
    void chipRowScrollsWhenNarrow_data();
    void chipRowScrollsWhenNarrow();
    void rows();
    void customerCountsItsMotorcycles_data();
    void customerCountsItsMotorcycles();
    void pickingOpensTheRecord_data();
    void pickingOpensTheRecord();
    void dashboardOpensIt();
};

void TestBuscadorGlobal::queries_data()
{
    // The expected lists are compared whole and in order, so an extra hit fails as much as a
    // missing one. Orders come before quotes in folios.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("folios");     // orders and quotes found
    QTest::addColumn<QStringList>("clientes");
    QTest::addColumn<QStringList>("claves");
    // "COT-0001" holds "OT-0001" too.
    QTest::newRow("folio de orden") << u"OT-0001"_s << QStringList{u"OT-0001"_s, u"COT-0001"_s} << QStringList{}
                                    << QStringList{};
    // Finds one quote and no order: the leading "c" keeps order folios out, unlike the row above.
    QTest::newRow("folio en minusculas") << u"cot-0003"_s << QStringList{u"COT-0003"_s} << QStringList{} << QStringList{};
    // A customer's name also brings in the orders and quotes of that customer, not just the
    // customer.
    QTest::newRow("cliente sin acentos") << u"salinas"_s << QStringList{u"OT-0001"_s, u"COT-0003"_s}
                                         << QStringList{u"Pedro Salinas"_s} << QStringList{};
    // Accents and capitals never stand in the way, typed or stored.
    QTest::newRow("sin acento lo que lleva acento") << u"ruiz"_s << QStringList{u"OT-0002"_s, u"COT-0001"_s}
                                                    << QStringList{u"Marta Ruíz"_s} << QStringList{};
    QTest::newRow("mayuscula acentuada") << u"RUÍZ"_s << QStringList{u"OT-0002"_s, u"COT-0001"_s}
                                         << QStringList{u"Marta Ruíz"_s} << QStringList{};
    // The plates belong to a motorcycle, yet the order, the quote and the owner are all found
    // through it.
    QTest::newRow("placas") << u"xyz-987"_s << QStringList{u"OT-0002"_s, u"COT-0001"_s} << QStringList{u"Marta Ruíz"_s}
                            << QStringList{};
    // The model is matched in two places: the customer's motorcycle and the model that the part
    // BAL-001 is for.
    QTest::newRow("modelo") << u"FT150"_s << QStringList{u"OT-0001"_s, u"COT-0003"_s} << QStringList{u"Pedro Salinas"_s}
                            << QStringList{u"BAL-001"_s};
    QTest::newRow("clave de refaccion") << u"bal-001"_s << QStringList{} << QStringList{} << QStringList{u"BAL-001"_s};
    QTest::newRow("categoria") << u"lubricantes"_s << QStringList{} << QStringList{} << QStringList{u"ACE-201"_s};
}

void TestBuscadorGlobal::queries()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, folios);
    QFETCH(QStringList, clientes);
    QFETCH(QStringList, claves);
    // The blanks around the text must not count: the second search below goes without them and has
    // to give the same total.
    const ResultadosBusqueda r = BuscadorGlobal::buscar(u"  "_s + texto + u" "_s);
    // The same answer after a write to a column no key reads.
    DatabaseHelper::instance().database().execute(u"UPDATE clientes SET notas = 'x' WHERE id = 2"_s);
    const ResultadosBusqueda again = BuscadorGlobal::buscar(texto);
    QCOMPARE(again.total(), r.total());
    QStringList found;
    // Orders first, then quotes, to match the order of the expected folios. Pointers keep the loop
    // from copying either set of hits.
    for (const HitsBusqueda *hits : {&r.ordenes, &r.cotizaciones})
        for (const Row &row : filas(*hits))
            found << rowText(row, u"folio"_s);
    QCOMPARE(found, folios);
    QStringList names;
    for (const Row &row : filas(r.clientes))
        names << rowText(row, u"nombre"_s);
    QCOMPARE(names, clientes);
    QStringList codes;
    for (const Row &row : filas(r.productos))
        codes << rowText(row, u"clave"_s);
    QCOMPARE(codes, claves);
}

void TestBuscadorGlobal::foldsAsEverySearch_data()
{
    // Each row is one spelling of a name that the test inserts; an empty list means the spelling
    // must find no customer.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("clientes");
    const QStringList jose{u"José Ñúñez"_s};
    QTest::newRow("sin acento") << u"jose"_s << jose;
    QTest::newRow("mayusculas con acento") << u"JOSÉ"_s << jose;
    QTest::newRow("acento en lo escrito") << u"jósé"_s << jose;
    QTest::newRow("eñe escrita") << u"ñuñez"_s << jose;
    QTest::newRow("eñe mayuscula") << u"ÑÚÑEZ"_s << jose;
    // "ñ" is a letter of its own, not an "n" with a mark.
    QTest::newRow("ene por eñe") << u"nunez"_s << QStringList{};
    QTest::newRow("diéresis") << u"guero"_s << QStringList{u"Güero Ávila"_s};
    QTest::newRow("a con acento") << u"avila"_s << QStringList{u"Güero Ávila"_s};
    // "İ" lowers to two characters; the customers after those who hold it are still found
    // as themselves, even by the end of their keys (the model of their motorcycle).
    const QStringList ayse{u"AYŞE İNCE İZMİR 01"_s, u"AYŞE İNCE İZMİR 02"_s, u"AYŞE İNCE İZMİR 03"_s};
    QTest::newRow("mayuscula que crece") << u"İnce"_s << ayse;
    QTest::newRow("tras mayusculas que crecen") << u"go 150"_s << QStringList{u"Marta Ruíz"_s};
}

// Keys and the typed text fold as the program's one normaliser folds them.
void TestBuscadorGlobal::foldsAsEverySearch()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, clientes);
    DatabaseHelper::instance().database().execute(
        u"INSERT INTO clientes (id, nombre, fecha_registro) VALUES (7, 'José Ñúñez', '2025-01-01'), "
        "(8, 'Güero Ávila', '2025-01-01')"_s);
    // Names end in 01, 02 and 03, the number padded to two digits. Each holds three "İ", so
    // lowering the three names adds nine characters in all. A position counted in the lowered text
    // and used on the original would drift by that much.
    for (int i = 1; i <= 3; ++i) {
        DatabaseHelper::instance().database().execute(
            u"INSERT INTO clientes (nombre, fecha_registro) VALUES (?, '2025-01-01')"_s,
            {u"AYŞE İNCE İZMİR %1"_s.arg(i, 2, 10, QLatin1Char('0'))});
    }
    QStringList names;
    for (const Row &row : filas(BuscadorGlobal::buscar(texto).clientes))
        names << rowText(row, u"nombre"_s);
    QCOMPARE(names, clientes);
}

void TestBuscadorGlobal::views()
{
    PageStack stack;
    stack.resize(1100, 800);
    stack.show();
    // With an empty text the dialog searches nothing and opens on the start view. The second
    // argument, the callback for changes, is left empty here.
    _BuscadorGlobalDialog dialog(QString(), {}, &stack);
    QCOMPARE(dialog.vista(), u"inicial"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"tituloBuscador"_s)->text(), u"Buscador Global Inteligente"_s);
    QStringList sugerencias;
    for (auto *chip : dialog.findChildren<QPushButton *>(u"sugerencia"_s))
        sugerencias << chip->text();
    QCOMPARE(sugerencias, (QStringList{u"Italika"_s, u"FT150"_s, u"Balatas"_s, u"Aceite"_s, u"OT-"_s}));
    dialog.show();
    saveScreenshot(&dialog, u"buscador_inicial"_s);

    dialog.campo()->setText(u"zzzz"_s);
    // Called directly so the result is there on the next line, with no need to advance the manual
    // clock.
    dialog._buscar(u"zzzz"_s);
    QCOMPARE(dialog.vista(), u"sinResultados"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"textoSinResultados"_s)->text(),
             u"No se encontraron coincidencias para \"zzzz\""_s);

    // "OT-" is in every order folio and in every quote folio ("COT-...").
    QTest::mouseClick([&] {
        // Back to the start view first, since the suggestions belong to it, and only then is the
        // chip looked up. The last one is "OT-", as listed above; clicking it must fill the field
        // and search.
        dialog.campo()->clear();
        dialog._buscar(QString());
        return dialog.findChildren<QPushButton *>(u"sugerencia"_s).constLast();
    }(), Qt::LeftButton);
    QCOMPARE(dialog.campo()->text(), u"OT-"_s);
    QCOMPARE(dialog.resultados().ordenes.size(), 2);
    QCOMPARE(dialog.resultados().cotizaciones.size(), 2);
    saveScreenshot(&dialog, u"buscador_resultados"_s);

    // Blanks show the start view and drop the hits.
    dialog.campo()->setText(u"   "_s);
    dialog._buscar(u"   "_s);
    QCOMPARE(dialog.vista(), u"inicial"_s);
    QCOMPARE(dialog.resultados().total(), 0);

    // A failing read keeps the earlier hits.
    dialog.campo()->setText(u"OT-"_s);
    dialog._buscar(u"OT-"_s);
    DatabaseHelper::instance().database().injectFailure(u"productos"_s);
    // Qt Test fails the test if this warning never comes, so the line also checks that the failure
    // was logged.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"disk I/O error"_s));
    dialog.campo()->setText(u"FT150"_s);
    dialog._buscar(u"FT150"_s);
    // "FT150" alone finds one order, so 2 can only be the hits kept from "OT-".
    QCOMPARE(dialog.resultados().ordenes.size(), 2);
}

void TestBuscadorGlobal::failedSearchKeepsTheHits_data()
{
    QTest::addColumn<QString>("fragmento");  // a statement holding this text fails once
    QTest::addColumn<QStringList>("sql");    // or these statements break the database for good
    // The fragments are pieces of the statements the search runs. If the wording of a query
    // changes, its fragment must change too, or nothing fails and the test stops at the expected
    // exception.
    QTest::newRow("version de los datos") << u"PRAGMA data_version"_s << QStringList{};
    QTest::newRow("marcas de cambios") << u"FROM temp.buscador_marcas"_s << QStringList{};
    QTest::newRow("filas de ordenes") << u"WHERE o.id IN"_s << QStringList{};
    QTest::newRow("filas de cotizaciones") << u"WHERE q.id IN"_s << QStringList{};
    QTest::newRow("filas de clientes") << u"FROM clientes WHERE id IN"_s << QStringList{};
    QTest::newRow("filas de productos") << u"FROM productos WHERE id IN"_s << QStringList{};
    // The one row without a fragment: the renamed table stays away, so each later search fails as
    // well.
    QTest::newRow("tabla quitada") << QString() << QStringList{u"ALTER TABLE productos RENAME TO productos_fuera"_s};
}

// A search that cannot read keeps the earlier hits on screen, says they were not
// refreshed, and leaves SQLite's words to the log.
void TestBuscadorGlobal::failedSearchKeepsTheHits()
{
    QFETCH(QString, fragmento);
    QFETCH(QStringList, sql);
    Database &db = DatabaseHelper::instance().database();
    PageStack stack;
    stack.resize(1100, 800);
    stack.show();
    // A text given to the constructor is searched at once, which provides the earlier hits that
    // must survive.
    _BuscadorGlobalDialog dialog(u"FT150"_s, {}, &stack);
    dialog.show();
    auto *aviso = dialog.findChild<QLabel *>(u"avisoBuscador"_s);
    QVERIFY(aviso);
    QVERIFY(!aviso->isVisible());
    const QStringList antes = hallados(dialog.resultados());
    QCOMPARE(antes, (QStringList{u"OT-0001"_s, u"COT-0003"_s, u"Pedro Salinas"_s, u"BAL-001"_s}));

    // Straight to the service: it throws, it never answers with fewer hits.
    for (const QString &statement : sql)
        db.execute(statement);
    if (!fragmento.isEmpty())
        db.injectFailure(fragmento);
    // A partial answer would look like a full one to the caller, so one failed read must turn into
    // an exception for the whole search.
    QVERIFY_THROWS_EXCEPTION(DbError, BuscadorGlobal::buscar(u"a"_s));

    // An injected failure is used up by one statement, and the direct call above took it. It is
    // set again for the dialog's own search.
    if (!fragmento.isEmpty())
        db.injectFailure(fragmento);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^La búsqueda global no pudo leer la base de datos: "_s));
    dialog.campo()->setText(u"a"_s);
    dialog._buscar(u"a"_s);
    QVERIFY(dialog.sinActualizar());
    // The texts of the hits are compared, not just their number, so a mix of old and new hits
    // fails too.
    QCOMPARE(hallados(dialog.resultados()), antes);
    QCOMPARE(dialog.vista(), u"resultados"_s);
    QCOMPARE(hits(dialog).size(), 4);
    QVERIFY(aviso->isVisible());
    QCOMPARE(aviso->text(), u"Sin actualizar: no se pudo leer la base de datos."_s);
    // Both wordings are looked for because the rows fail differently: an injected failure gives a
    // disk error, the renamed table a missing one.
    for (auto *label : dialog.findChildren<QLabel *>()) {
        QVERIFY2(!label->text().contains(u"disk I/O"_s) && !label->text().contains(u"no such table"_s),
                 qPrintable(label->text()));
    }
    // A single row takes the picture, so the others do not write the same file again.
    if (QTest::currentDataTag() == QByteArray("filas de clientes"))
        saveScreenshot(&dialog, u"buscador_sin_actualizar"_s);
    // A renamed table cannot recover, so only the rows with a one-time failure go on to the check
    // below.
    if (!sql.isEmpty())
        return;

    // The next search that reads shows its own hits and drops the mark.
    dialog._buscar(u"a"_s);
    QVERIFY(!dialog.sinActualizar());
    // "a" matches more than the four hits of "FT150", so a larger count shows that the new results
    // replaced the kept ones.
    QVERIFY(hallados(dialog.resultados()).size() > antes.size());
    QVERIFY(!aviso->isVisible());
}

void TestBuscadorGlobal::failedSearchIsNotNoMatches()
{
    PageStack stack;
    _BuscadorGlobalDialog dialog(QString(), {}, &stack);
    // This read fails with no earlier hits to fall back on. The dialog must then show its failure
    // view, since "no matches" would claim something the search never found out.
    DatabaseHelper::instance().database().injectFailure(u"PRAGMA schema_version"_s);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^La búsqueda global no pudo leer la base de datos: "_s));
    dialog.campo()->setText(u"zzzz"_s);
    dialog._buscar(u"zzzz"_s);
    QCOMPARE(dialog.vista(), u"fallo"_s);
    QVERIFY(!dialog.findChild<QLabel *>(u"textoSinResultados"_s));
    QVERIFY(dialog.findChild<QLabel *>(u"avisoBuscador"_s));
    // The stack is never shown in this test, so isVisible would be false for every label. isHidden
    // tells whether the label itself was hidden.
    QVERIFY(!dialog.findChild<QLabel *>(u"avisoBuscador"_s)->isHidden());
    // Emptying the field reads nothing, so nothing failed.
    dialog.campo()->clear();
    dialog._buscar(QString());
    QCOMPARE(dialog.vista(), u"inicial"_s);
    QVERIFY(dialog.findChild<QLabel *>(u"avisoBuscador"_s)->isHidden());
}

void TestBuscadorGlobal::debounce()
{
    PageStack stack;
    _BuscadorGlobalDialog dialog(QString(), {}, &stack);
    // Each key restarts the wait. After the loop 450 ms have passed in all but only 150 since
    // "fre", so no search has run; 49 more make 199, and the last 1 makes 200.
    for (const QString &text : {u"f"_s, u"fr"_s, u"fre"_s}) {
        dialog.campo()->setText(text);
        dialog._onSearchChanged(text);
        m_reloj->avanzar(150);
    }
    QCOMPARE(dialog.busquedas(), 0);
    m_reloj->avanzar(49);
    QCOMPARE(dialog.busquedas(), 0);
    m_reloj->avanzar(1);
    QCOMPARE(dialog.busquedas(), 1);  // one search, for the last text, 200 ms after the last key
    QCOMPARE(dialog.resultados().productos.size(), 1);  // "fre" is in the category "Frenos"
    // The timer must not repeat: a further second without typing adds no search.
    m_reloj->avanzar(1000);
    QCOMPARE(dialog.busquedas(), 1);
}

void TestBuscadorGlobal::chips()
{
    PageStack stack;
    _BuscadorGlobalDialog dialog(u"FT150"_s, {}, &stack);  // searched at once
    QCOMPARE(dialog.vista(), u"resultados"_s);
    QStringList chips;
    for (auto *chip : dialog.findChildren<QPushButton *>(u"chip"_s))
        chips << chip->text();
    QCOMPARE(chips, (QStringList{u"Todos (4)"_s, u"Órdenes (1)"_s, u"Cotizaciones (1)"_s, u"Clientes (1)"_s,
                                 u"Refacciones (1)"_s}));
    QCOMPARE(secciones(dialog), (QStringList{u"Órdenes de Trabajo / Taller"_s, u"Cotizaciones y Presupuestos"_s,
                                             u"Clientes y Motocicletas"_s, u"Refacciones en Inventario"_s}));
    // The filter hides sections without searching again, so the chosen chip decides which of the
    // four headings remain.
    dialog.seleccionarFiltro(u"Clientes"_s);
    QCOMPARE(secciones(dialog), QStringList{u"Clientes y Motocicletas"_s});
    // A new search without customers keeps the filter and shows nothing until another chip.
    dialog.campo()->setText(u"OT-0002"_s);
    dialog._buscar(u"OT-0002"_s);
    QCOMPARE(dialog.filtro(), u"Clientes"_s);
    QVERIFY(secciones(dialog).isEmpty());
    dialog.seleccionarFiltro(u"Todos"_s);
    // The order was found all along and only filtered out. No quote folio in the seed holds
    // "OT-0002", so one section appears.
    QCOMPARE(secciones(dialog), QStringList{u"Órdenes de Trabajo / Taller"_s});

    // At most 25 products, by description.
    dialog.campo()->setText(u"filtro"_s);
    dialog._buscar(u"filtro"_s);
    // Shows the limit only while the seed holds more than 25 products matching "filtro".
    QCOMPARE(dialog.resultados().productos.size(), 25);
    QCOMPARE(rowText(filas(dialog.resultados().productos).constFirst(), u"descripcion"_s), u"Filtro 00"_s);
}

void TestBuscadorGlobal::chipRowScrollsWhenNarrow_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("desborda");
    // The widths lie on either side of what the five chips need: at 420 the row must scroll, at
    // 1100 it must fit.
    QTest::newRow("angosta") << 420 << true;
    QTest::newRow("ancha") << 1100 << false;
}

// Five chips never squeeze each other: each keeps its own width, side by side, and a
// narrow window scrolls the row sideways, never up and down.
void TestBuscadorGlobal::chipRowScrollsWhenNarrow()
{
    QFETCH(int, ancho);
    QFETCH(bool, desborda);
    PageStack stack;
    stack.resize(ancho, 760);
    stack.show();
    _BuscadorGlobalDialog dialog(QString(), {}, &stack);
    dialog.show();
    // Lets the event loop run so layouts settle; widths read before that may be those of an
    // unfinished layout.
    QTest::qWait(50);

    // The suggestions scroll too, rather than widening the start view past the card.
    auto *cuerpo = dialog.findChild<QWidget *>(u"cuerpoBuscador"_s);
    // If the suggestions pushed the body wider than its parent, the title would be laid out partly
    // out of sight, which the next checks also catch.
    QCOMPARE(cuerpo->width(), cuerpo->parentWidget()->width());
    auto *titulo = dialog.findChild<QLabel *>(u"tituloBuscador"_s);
    QVERIFY(cuerpo->rect().contains(QRect(titulo->mapTo(cuerpo, QPoint(0, 0)), titulo->size())));
    QVERIFY(titulo->width() >= titulo->sizeHint().width());
    auto *sugerencias = dialog.findChild<QScrollArea *>(u"filaSugerencias"_s);
    QVERIFY(sugerencias);
    // A scroll bar's maximum is above 0 only when the content is wider than the viewport, so this
    // reads the overflow without looking at the bar itself.
    QCOMPARE(sugerencias->horizontalScrollBar()->maximum() > 0, desborda);
    for (QPushButton *chip : dialog.findChildren<QPushButton *>(u"sugerencia"_s))
        QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(chip->text()));
    saveScreenshot(&dialog, u"buscador_inicial_%1"_s.arg(ancho));

    dialog.campo()->setText(u"FT150"_s);
    dialog._buscar(u"FT150"_s);
    QTest::qWait(50);
    const auto chips = dialog.findChildren<QPushButton *>(u"chip"_s);
    QCOMPARE(chips.size(), 5);
    auto *fila = dialog.findChild<QScrollArea *>(u"filaChips"_s);
    QVERIFY(fila);
    QCOMPARE(fila->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QWidget *contenido = fila->widget();
    // First free x after the previous chip; a chip starting before it overlaps its neighbour.
    int derecha = 0;
    for (QPushButton *chip : chips) {
        // Every x below is relative to the parent, so the chips can be compared only if they share
        // one.
        QCOMPARE(chip->parentWidget(), contenido);
        QVERIFY2(chip->width() >= chip->sizeHint().width(), qPrintable(chip->text()));
        QCOMPARE(chip->height(), chip->sizeHint().height());
        QVERIFY2(chip->x() >= derecha, qPrintable(chip->text()));
        // QRect::right() is the last pixel inside, hence the + 1: a chip at x = 0 with width 80
        // has right() 79, and the next may start at 80.
        derecha = chip->geometry().right() + 1;
    }
    QScrollBar *barra = fila->horizontalScrollBar();
    QCOMPARE(barra->isVisible(), desborda);
    QCOMPARE(barra->maximum() > 0, desborda);
    // The whole chip shows above the bar.
    QCOMPARE(fila->viewport()->height(), chips.constFirst()->height());
    saveScreenshot(&dialog, u"buscador_chips_%1"_s.arg(ancho));
    if (!desborda)
        return;

    // A wheel turn moves the row; the chip picked at its far end stays in view.
    QWheelEvent rueda(QPointF(10, 10), fila->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event carries one notch of vertical turn and no sideways movement, so the row itself has
    // to turn it into a horizontal scroll.
    QCoreApplication::sendEvent(fila->viewport(), &rueda);
    QVERIFY(barra->value() > 0);
    barra->setValue(barra->maximum());
    // Position within the viewport, which changes with scrolling, unlike the chip's own x in the
    // row.
    const auto enVista = [fila](QWidget *chip) { return QRect(chip->mapTo(fila->viewport(), QPoint(0, 0)), chip->size()); };
    QList<QRect> antes;
    for (QPushButton *chip : chips)
        antes << enVista(chip);
    QTest::mouseClick(chips.constLast(), Qt::LeftButton);
    QCOMPARE(dialog.filtro(), u"Refacciones"_s);
    QTest::qWait(50);
    QList<QRect> despues;
    // The chips are looked up again because choosing a filter may rebuild them, and the pointers
    // taken before the click may then be stale.
    for (QPushButton *chip : dialog.findChildren<QPushButton *>(u"chip"_s))
        despues << enVista(chip);
    // Equal rectangles mean the row kept its scroll position; a jump back to the start would shift
    // every chip.
    QCOMPARE(despues, antes);
    QVERIFY(fila->viewport()->rect().contains(despues.constLast()));
    saveScreenshot(&dialog, u"buscador_chips_%1_final"_s.arg(ancho));

    // A search with fewer hits fits again: no bar, no room kept for it.
    dialog.campo()->setText(u"bal-001"_s);
    dialog._buscar(u"bal-001"_s);
    QTest::qWait(50);
    QVERIFY(!barra->isVisible());
    // A row as high as one chip has given back the space that the bar took.
    QCOMPARE(fila->height(), dialog.findChildren<QPushButton *>(u"chip"_s).constFirst()->height());
}

void TestBuscadorGlobal::rows()
{
    PageStack stack;
    // A broad text on purpose: it brings orders, quotes, customers and parts into one list, so one
    // search is enough for all the checks.
    _BuscadorGlobalDialog dialog(u"a"_s, {}, &stack);
    QHash<QString, QString> second;
    QHash<QString, QString> amounts;
    QStringList texts;
    for (const Hit &hit : hits(dialog)) {
        second.insert(hit.primera, hit.segunda);
        // Only hits with an amount go in, so a missing key below means that the row draws none.
        if (!hit.monto.isEmpty())
            amounts.insert(hit.primera, hit.monto);
        texts << hit.insignia;
    }
    QCOMPARE(second.value(u"OT-0001"_s), u"Pedro Salinas • Italika FT150 (ABC-123)"_s);
    QCOMPARE(amounts.value(u"OT-0001"_s), u"$1,500.00"_s);
    QCOMPARE(second.value(u"Pedro Salinas"_s), u"Tel: 5512345678 • RFC: SAPP800101AAA • 1 moto"_s);
    QVERIFY(!amounts.contains(u"Pedro Salinas"_s));
    QCOMPARE(second.value(u"Balata delantera"_s), u"Italika FT150 • Stock: 5"_s);
    // The selling price, not precio1 alone.
    QCOMPARE(amounts.value(u"Balata delantera"_s), u"$150.00"_s);
    // The stock keeps its fraction, while the whole number above is written "5" with no decimals.
    QCOMPARE(second.value(u"Aceite 4T 20W50"_s), u"Universal • Stock: 2.5"_s);
    QVERIFY(texts.contains(u"EN REPARACIÓN"_s)); // the state by its name, never its code
    QVERIFY(texts.contains(u"ENVIADA"_s));
    QVERIFY(texts.contains(u"BAL-001"_s));
    // The checks above read the rows without a visible window; showing it serves the picture.
    stack.resize(1100, 800);
    stack.show();
    dialog.show();
    saveScreenshot(&dialog, u"buscador_filas"_s);
}

void TestBuscadorGlobal::customerCountsItsMotorcycles_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("motos");
    QTest::addColumn<bool>("comoElDirectorio");  // the directory's own search finds it too
    // Found through motorcycles: only those that hold the text count (never the deleted one).
    QTest::newRow("una placa") << u"JKL-111"_s << 1 << true;
    // Three plates start with "JKL", but JKL-444 is deleted, so 2 count.
    QTest::newRow("dos placas") << u"jkl"_s << 2 << true;
    // Of the two Vento models, Rocketman is deleted and Nitrox remains.
    QTest::newRow("un modelo") << u"vento"_s << 1 << true;
    // Found through the customer: every live motorcycle counts.
    QTest::newRow("nombre") << u"Téllez"_s << 3 << true;
    QTest::newRow("nombre sin acento") << u"tellez"_s << 3 << false;
    QTest::newRow("telefono") << u"5550001111"_s << 3 << true;
    QTest::newRow("correo") << u"ramon@"_s << 3 << true;
    // The name holds "mon" and so does a model: the name wins.
    QTest::newRow("nombre y modelo") << u"mon"_s << 3 << true;
}

void TestBuscadorGlobal::customerCountsItsMotorcycles()
{
    QFETCH(QString, texto);
    QFETCH(int, motos);
    QFETCH(bool, comoElDirectorio);
    Database &db = DatabaseHelper::instance().database();
    // Customer 3 has three live motorcycles and a deleted one. Having no RFC, the customer's line
    // goes straight from telephone to count.
    db.execute(u"INSERT INTO clientes (id, nombre, telefono, correo, fecha_registro) VALUES "
               "(3, 'Ramón Téllez', '5550001111', 'ramon@correo.mx', '2025-01-01')"_s);
    db.execute(u"INSERT INTO motocicletas (cliente_id, marca_modelo, placas, is_deleted, fecha_registro) VALUES "
               "(3, 'Italika DM200', 'JKL-111', 0, '2025-01-01'), (3, 'Vento Nitrox', 'JKL-222', 0, '2025-01-01'), "
               "(3, 'Honda Wave Monza', 'MNO-333', 0, '2025-01-01'), (3, 'Vento Rocketman', 'JKL-444', 1, '2025-01-01')"_s);
    const ResultadosBusqueda r = BuscadorGlobal::buscar(texto);
    const Rows clientes = filas(r.clientes);
    const Row *ramon = nullptr;
    for (const Row &row : clientes) {
        // Other customers may match the same text, so the row is chosen by id. The pointer stays
        // good because clientes outlives it and is not changed.
        if (rowInt(row, u"id"_s) == 3)
            ramon = &row;
    }
    QVERIFY(ramon);
    QCOMPARE(rowInt(*ramon, u"total_motos"_s), motos);
    if (comoElDirectorio) {
        const Rows directorio = DatabaseHelper::instance().clientes().getClientes(texto);
        // The directory must give the same count for the same text, or the two screens would
        // disagree about one customer.
        const auto it = std::find_if(directorio.cbegin(), directorio.cend(),
                                     [](const Row &row) { return rowInt(row, u"id"_s) == 3; });
        QVERIFY(it != directorio.cend());
        QCOMPARE(rowInt(*it, u"total_motos"_s), motos);
    }

    PageStack stack;
    _BuscadorGlobalDialog dialog(texto, {}, &stack);
    QStringList lineas;
    for (const Hit &hit : hits(dialog)) {
        if (hit.tipo == _BuscadorGlobalDialog::HitCliente)
            lineas << hit.segunda;
    }
    // The noun follows the number: "1 moto", but "2 motos" and "3 motos".
    QVERIFY(lineas.contains(u"Tel: 5550001111 • %1 %2"_s.arg(motos).arg(motos == 1 ? u"moto"_s : u"motos"_s)));
}

void TestBuscadorGlobal::pickingOpensTheRecord_data()
{
    QTest::addColumn<QString>("texto");
    // Compared with Hit::tipo: 0 is an order, 1 a quote, 2 a customer and 3 a part. The type is
    // needed because "Marta" also finds the orders and quotes of that customer.
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("pantalla");
    QTest::newRow("orden") << u"OT-0002"_s << 0 << u"ordenServicioDetalleScreen"_s;
    QTest::newRow("cotizacion") << u"COT-0003"_s << 1 << u"cotizacionDetalleScreen"_s;
    QTest::newRow("cliente") << u"Marta"_s << 2 << u"clienteFormScreen"_s;
    QTest::newRow("refaccion") << u"ACE-201"_s << 3 << u"productoDetalleScreen"_s;
}

void TestBuscadorGlobal::pickingOpensTheRecord()
{
    QFETCH(QString, texto);
    QFETCH(int, tipo);
    QFETCH(QString, pantalla);
    PageStack stack;
    stack.resize(1100, 800);
    stack.show();
    // The page under the dialog: it serves as the dialog's parent and is what remains once the
    // opened record is popped.
    stack.push(new QWidget);
    int actualizaciones = 0;
    auto *dialog = new _BuscadorGlobalDialog(texto, [&actualizaciones] { ++actualizaciones; }, stack.top());
    QModelIndex hit;
    for (const Hit &h : hits(*dialog)) {
        if (h.tipo == tipo)
            hit = h.index;
    }
    QVERIFY(hit.isValid());
    pulsar(*dialog, hit);
    QCOMPARE(stack.top()->objectName(), pantalla);
    // The name compared above settles which screen is on top. The cast gives null for the other
    // types, so one of these blocks runs for each data row.
    if (auto *orden = qobject_cast<OrdenServicioDetalleScreen *>(stack.top()))
        QCOMPARE(orden->ordenId(), 2);
    if (auto *cotizacion = qobject_cast<CotizacionDetalleScreen *>(stack.top()))
        QCOMPARE(cotizacion->cotizacionId(), 3);
    if (auto *cliente = qobject_cast<ClienteFormScreen *>(stack.top()))
        QCOMPARE(rowText(cliente->cliente(), u"telefono"_s), u"5599990000"_s);
    if (auto *producto = qobject_cast<ProductoDetalleScreen *>(stack.top())) {
        QCOMPARE(rowText(producto->producto(), u"clave"_s), u"ACE-201"_s);
        // The part's page gets no reload callback of its own; the update comes from the dialog's
        // callback, counted below.
        QVERIFY(!producto->tieneAlRecargar());
    }
    // Opening the record must not report a change yet. The callback runs once, when the record's
    // page is popped and may have been edited.
    QCOMPARE(actualizaciones, 0);
    QVERIFY(stack.pop());
    QCOMPARE(actualizaciones, 1);
    // Deleted by hand while the counter its callback refers to still exists; the stack is
    // destroyed only after this.
    delete dialog;
}

void TestBuscadorGlobal::dashboardOpensIt()
{
    PageStack stack;
    stack.resize(1280, 800);
    stack.show();
    auto *home = new HomeScreen(u"taller"_s, u"Motos"_s, {}, {});
    stack.push(home);
    // Lets the page finish what showing and pushing queued before its field is used.
    QCoreApplication::processEvents();
    auto *field = home->findChild<QLineEdit *>(u"txtBuscar"_s);
    field->setText(u"OT-0001"_s);
    QTest::keyClick(field, Qt::Key_Return);
    // Found as soon as keyClick returns, so opening the dialog must not wait in an event loop of
    // its own; the test would hang there.
    auto *dialog = stack.findChild<_BuscadorGlobalDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->campo()->text(), u"OT-0001"_s);
    QCOMPARE(dialog->resultados().ordenes.size(), 1);
    // Compared with the count from just before closing, since the page has already loaded itself
    // by then.
    const int antes = home->recargas();
    dialog->reject();
    QCOMPARE(home->recargas(), antes);  // closing without a pick reloads nothing
}

// Supplies main with the application object that widgets need. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestBuscadorGlobal)
#include "test_buscador_global.moc"
