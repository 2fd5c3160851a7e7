// The global search over many and changing records: every hit reachable, rows read a page
// at a time, a failed or stale page, and the search keys following every write.

#include "buscador_global_fixture.h"

class TestBuscadorGlobalPaginas : public QObject, protected BuscadorEnPantalla {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararCaso(); }
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    void newRecordsAreFoundAndListedWhole();
    void everyMatchingCustomerIsReachable();
    void manyHitsReadAPageAtATime_data();
    void manyHitsReadAPageAtATime();
    void failedPageReadKeepsTheRows();
    void hitDeletedSinceIsSearchedAgain();
    void keysFollowEveryWrite_data();
    void keysFollowEveryWrite();
    void keysFollowRollbacksAndOtherConnections();
};

void TestBuscadorGlobalPaginas::newRecordsAreFoundAndListedWhole()
{
    QCOMPARE(BuscadorGlobal::buscar(u"OT-0150"_s).total(), 0);
    Database &db = DatabaseHelper::instance().database();
    db.transaction([](Database &tx) {
        for (int i = 3; i <= 160; ++i)
            tx.execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES (?, 2, 'x', 'recepcion')"_s,
                       {u"OT-%1"_s.arg(i, 4, 10, QLatin1Char('0'))});
    });
    QCOMPARE(BuscadorGlobal::buscar(u"OT-0150"_s).ordenes.size(), 1);
    const ResultadosBusqueda marta = BuscadorGlobal::buscar(u"marta"_s);
    QCOMPARE(marta.ordenes.size(), 159);
    const Rows ordenes = filas(marta.ordenes);
    QCOMPARE(rowText(ordenes.constFirst(), u"folio"_s), u"OT-0160"_s);  // newest first
    QCOMPARE(rowText(ordenes.constLast(), u"folio"_s), u"OT-0002"_s);
    QVERIFY(!ordenes.constFirst().contains(u"fotos_recepcion"_s));
    PageStack stack;
    _BuscadorGlobalDialog dialog(u"marta"_s, {}, &stack);
    QCOMPARE(hits(dialog).size(), 159 + 2);
    QVERIFY(!dialog.findChild<QLabel *>(u"textoMasResultados"_s));
    QStringList chips;
    for (auto *chip : dialog.findChildren<QPushButton *>(u"chip"_s))
        chips << chip->text();
    QCOMPARE(chips.constFirst(), u"Todos (161)"_s);
    QVERIFY(chips.contains(u"Órdenes (159)"_s));
}

void TestBuscadorGlobalPaginas::everyMatchingCustomerIsReachable()
{
    Database &db = DatabaseHelper::instance().database();
    db.transaction([](Database &tx) {
        for (int i = 1; i <= 150; ++i)
            tx.execute(u"INSERT INTO clientes (nombre, telefono, fecha_registro) VALUES (?, ?, '2025-01-01')"_s,
                       {u"Socio Frecuente %1"_s.arg(i, 3, 10, QLatin1Char('0')), u"55%1"_s.arg(i, 8, 10, QLatin1Char('0'))});
    });
    PageStack stack;
    stack.resize(1100, 800);
    stack.show();
    stack.push(new QWidget);
    auto *dialog = new _BuscadorGlobalDialog(u"socio frecuente"_s, {}, stack.top());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QList<Hit> found = hits(*dialog);
    QCOMPARE(found.size(), 150);
    QCOMPARE(found.constFirst().primera, u"Socio Frecuente 001"_s);
    QCOMPARE(found.constLast().primera, u"Socio Frecuente 150"_s);
    QVERIFY(!dialog->findChild<QLabel *>(u"textoMasResultados"_s));
    // The list draws what is in view, not a widget per hit.
    QVERIFY(dialog->findChildren<QWidget *>().size() < 100);
    saveScreenshot(dialog, u"buscador_150_clientes"_s);

    // The last one is there to scroll to and pick.
    pulsar(*dialog, found.constLast().index);
    auto *cliente = qobject_cast<ClienteFormScreen *>(stack.top());
    QVERIFY(cliente);
    QCOMPARE(rowText(cliente->cliente(), u"nombre"_s), u"Socio Frecuente 150"_s);
}

void TestBuscadorGlobalPaginas::manyHitsReadAPageAtATime_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("motos");  // each customer's count
    QTest::newRow("por nombre") << u"socio frecuente"_s << 2;
    QTest::newRow("por placas") << u"lot-"_s << 1;
}

// The search reads the rows of the first page only; the list shows every hit and reads the
// rest as it is scrolled to them, each row as right as the first ones.
void TestBuscadorGlobalPaginas::manyHitsReadAPageAtATime()
{
    QFETCH(QString, texto);
    QFETCH(int, motos);
    sembrarSocios(DatabaseHelper::instance().database());
    const int pagina = BuscadorGlobal::kFilasPorPagina;

    const ResultadosBusqueda r = BuscadorGlobal::buscar(texto);
    QCOMPARE(r.clientes.size(), 150);
    QCOMPARE(r.clientes.filas.size(), pagina);
    QVERIFY(r.clientes.fila(pagina - 1));
    QVERIFY(!r.clientes.fila(pagina));
    const Rows todas = filas(r.clientes);
    QCOMPARE(rowText(todas.constLast(), u"nombre"_s), u"Socio Frecuente 150"_s);
    for (const Row &row : todas)
        QCOMPARE(rowInt(row, u"total_motos"_s), motos);

    PageStack stack;
    stack.resize(1100, 800);
    stack.show();
    _BuscadorGlobalDialog dialog(texto, {}, &stack);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();
    const HitsBusqueda &clientes = dialog.resultados().clientes;
    // Drawn, yet only the first page read; the whole count shows.
    QCOMPARE(clientes.filas.size(), pagina);
    QCOMPARE(dialog.listaResultados()->model()->rowCount(), 1 + 150);
    QCOMPARE(dialog.listaResultados()->model()->index(0, 0).data(_BuscadorGlobalDialog::RolConteo).toInt(), 150);
    QStringList chips;
    for (auto *chip : dialog.findChildren<QPushButton *>(u"chip"_s))
        chips << chip->text();
    QCOMPARE(chips, (QStringList{u"Todos (150)"_s, u"Clientes (150)"_s}));

    // At the end: the last page is read, not the one between.
    alFinal(dialog);
    QCOMPARE(clientes.filas.size(), 2 * pagina);
    QVERIFY(!clientes.fila(pagina));
    const QModelIndex ultimo = itemCliente(dialog, 149);
    QVERIFY(dialog.listaResultados()->viewport()->rect().contains(dialog.listaResultados()->visualRect(ultimo)));
    QCOMPARE(ultimo.data(_BuscadorGlobalDialog::RolPrimera).toString(), u"Socio Frecuente 150"_s);
    QCOMPARE(ultimo.data(_BuscadorGlobalDialog::RolSegunda).toString(),
             u"Tel: 5500000150 • %1 %2"_s.arg(motos).arg(motos == 1 ? u"moto"_s : u"motos"_s));
    QVERIFY(!dialog.sinActualizar());
    saveScreenshot(&dialog, u"buscador_socios_final"_s);
}

// A page that cannot be read is told like a failed search: the rows read stay, the mark
// shows, SQLite's words go to the log; nothing opens from a hit not read; a new search
// reads again.
void TestBuscadorGlobalPaginas::failedPageReadKeepsTheRows()
{
    Database &db = DatabaseHelper::instance().database();
    sembrarSocios(db);
    PageStack stack;
    stack.resize(1100, 800);
    stack.show();
    auto *pagina = new QWidget;
    stack.push(pagina);
    _BuscadorGlobalDialog dialog(u"socio frecuente"_s, {}, stack.top());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();
    auto *aviso = dialog.findChild<QLabel *>(u"avisoBuscador"_s);
    QVERIFY(!aviso->isVisible());

    db.injectFailure(u"FROM clientes WHERE id IN"_s);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^La búsqueda global no pudo leer la base de datos: "_s));
    alFinal(dialog);
    QVERIFY(dialog.sinActualizar());
    QTRY_VERIFY(aviso->isVisible());
    QCOMPARE(aviso->text(), u"Sin actualizar: no se pudo leer la base de datos."_s);
    for (auto *label : dialog.findChildren<QLabel *>())
        QVERIFY2(!label->text().contains(u"disk I/O"_s), qPrintable(label->text()));
    QCOMPARE(dialog.vista(), u"resultados"_s);
    QCOMPARE(dialog.resultados().clientes.size(), 150);
    QCOMPARE(dialog.resultados().clientes.filas.size(), BuscadorGlobal::kFilasPorPagina);
    QCOMPARE(itemCliente(dialog, 0).data(_BuscadorGlobalDialog::RolPrimera).toString(), u"Socio Frecuente 001"_s);
    const QModelIndex ultimo = itemCliente(dialog, 149);
    QVERIFY(ultimo.data(_BuscadorGlobalDialog::RolPrimera).toString().isEmpty());
    QVERIFY(!ultimo.data(_BuscadorGlobalDialog::RolFila).isValid());
    saveScreenshot(&dialog, u"buscador_pagina_sin_leer"_s);
    pulsar(dialog, ultimo);
    QVERIFY(dialog.isVisible());
    QCOMPARE(stack.top(), pagina);

    dialog._buscar(u"socio frecuente"_s);
    QVERIFY(!dialog.sinActualizar());
    QVERIFY(!aviso->isVisible());
    alFinal(dialog);
    QCOMPARE(itemCliente(dialog, 149).data(_BuscadorGlobalDialog::RolPrimera).toString(), u"Socio Frecuente 150"_s);
    QVERIFY(!dialog.sinActualizar());
}

// Another program deletes a hit while the list is open: when the list reaches it, the
// search runs again and shows the hits as they are.
void TestBuscadorGlobalPaginas::hitDeletedSinceIsSearchedAgain()
{
    sembrarSocios(DatabaseHelper::instance().database());
    PageStack stack;
    stack.resize(1100, 800);
    stack.show();
    _BuscadorGlobalDialog dialog(u"socio frecuente"_s, {}, &stack);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();
    const int busquedas = dialog.busquedas();
    const QString otra = u"buscador_otro_programa"_s;
    {
        QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, otra);
        conexion.setDatabaseName(DatabaseHelper::instance().databasePath());
        QVERIFY(conexion.open());
        QSqlQuery query(conexion);
        QVERIFY(query.exec(u"DELETE FROM clientes WHERE nombre = 'Socio Frecuente 150'"_s));
        conexion.close();
    }
    QSqlDatabase::removeDatabase(otra);

    alFinal(dialog);
    QTRY_COMPARE(dialog.busquedas(), busquedas + 1);
    QCOMPARE(dialog.resultados().clientes.size(), 149);
    alFinal(dialog);
    QCOMPARE(itemCliente(dialog, 148).data(_BuscadorGlobalDialog::RolPrimera).toString(), u"Socio Frecuente 149"_s);
    QVERIFY(!dialog.sinActualizar());
}

void TestBuscadorGlobalPaginas::keysFollowEveryWrite_data()
{
    QTest::addColumn<QString>("escritura");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("antes");
    QTest::addColumn<QStringList>("despues");
    // A customer's name is a key of its orders and quotes too.
    QTest::newRow("nombre de cliente") << u"UPDATE clientes SET nombre = 'Pedro Zamora' WHERE id = 1"_s << u"zamora"_s
                                       << QStringList{}
                                       << QStringList{u"OT-0001"_s, u"COT-0003"_s, u"Pedro Zamora"_s};
    QTest::newRow("placas") << u"UPDATE motocicletas SET placas = 'QQQ-555' WHERE id = 2"_s << u"qqq-555"_s
                            << QStringList{} << QStringList{u"OT-0002"_s, u"COT-0001"_s, u"Marta Ruíz"_s};
    // Orders and quotes keep the plates of a deleted motorcycle; its customer no longer does.
    QTest::newRow("moto borrada") << u"UPDATE motocicletas SET is_deleted = 1 WHERE id = 1"_s << u"abc-123"_s
                                  << QStringList{u"OT-0001"_s, u"COT-0003"_s, u"Pedro Salinas"_s}
                                  << QStringList{u"OT-0001"_s, u"COT-0003"_s};
    QTest::newRow("folio de cotizacion") << u"UPDATE cotizaciones SET folio = 'COT-0099' WHERE id = 3"_s
                                         << u"cot-0099"_s << QStringList{} << QStringList{u"COT-0099"_s};
    QTest::newRow("orden borrada") << u"UPDATE ordenes_servicio SET is_deleted = 1 WHERE id = 1"_s << u"OT-0001"_s
                                   << QStringList{u"OT-0001"_s, u"COT-0001"_s} << QStringList{u"COT-0001"_s};
    QTest::newRow("descripcion") << u"UPDATE productos SET descripcion = 'Balata trasera' WHERE clave = 'BAL-001'"_s
                                 << u"trasera"_s << QStringList{} << QStringList{u"BAL-001"_s};
    QTest::newRow("producto nuevo") << u"INSERT INTO productos (clave, descripcion, precio_publico) VALUES ('CAD-428', 'Cadena 428', 90)"_s
                                    << u"cadena"_s << QStringList{} << QStringList{u"CAD-428"_s};
    QTest::newRow("cliente quitado") << u"DELETE FROM clientes WHERE id = 2"_s << u"marta"_s
                                     << QStringList{u"OT-0002"_s, u"COT-0001"_s, u"Marta Ruíz"_s} << QStringList{};
    // A column no key reads: the same hits, and the rows read afresh.
    QTest::newRow("existencias") << u"UPDATE productos SET stock = 99 WHERE clave = 'BAL-001'"_s << u"bal-001"_s
                                 << QStringList{u"BAL-001"_s} << QStringList{u"BAL-001"_s};
}

void TestBuscadorGlobalPaginas::keysFollowEveryWrite()
{
    QFETCH(QString, escritura);
    QFETCH(QString, texto);
    QFETCH(QStringList, antes);
    QFETCH(QStringList, despues);
    QCOMPARE(hallados(BuscadorGlobal::buscar(texto)), antes);
    DatabaseHelper::instance().database().execute(escritura);
    const ResultadosBusqueda r = BuscadorGlobal::buscar(texto);
    QCOMPARE(hallados(r), despues);
    if (QTest::currentDataTag() == QByteArray("existencias"))
        QCOMPARE(rowDouble(filas(r.productos).constFirst(), u"stock"_s), 99.0);
}

void TestBuscadorGlobalPaginas::keysFollowRollbacksAndOtherConnections()
{
    Database &db = DatabaseHelper::instance().database();
    // Renames a customer and searches the new name inside a transaction that is then rolled back.
    const auto renombrarYDeshacer = [&db] {
        int dentro = -1;
        try {
            db.transaction([&dentro](Database &tx) {
                tx.execute(u"UPDATE clientes SET nombre = 'Pedro Zamora' WHERE id = 1"_s);
                dentro = int(BuscadorGlobal::buscar(u"zamora"_s).clientes.size());
                throw DbError(u"deshecha"_s);
            });
        } catch (const DbError &) {
        }
        return dentro;
    };
    QCOMPARE(BuscadorGlobal::buscar(u"salinas"_s).clientes.size(), 1);
    QCOMPARE(renombrarYDeshacer(), 1);
    // Another change right after the rollback, before any search, is seen as a change.
    db.execute(u"UPDATE clientes SET nombre = 'Pedro Ibarra' WHERE id = 1"_s);
    QCOMPARE(hallados(BuscadorGlobal::buscar(u"zamora"_s)), QStringList{});
    QCOMPARE(hallados(BuscadorGlobal::buscar(u"ibarra"_s)),
             (QStringList{u"OT-0001"_s, u"COT-0003"_s, u"Pedro Ibarra"_s}));
    // Rolled back and nothing else: the keys go back too.
    QCOMPARE(renombrarYDeshacer(), 1);
    QCOMPARE(hallados(BuscadorGlobal::buscar(u"zamora"_s)), QStringList{});
    QCOMPARE(BuscadorGlobal::buscar(u"ibarra"_s).clientes.size(), 1);

    // Another connection to the file (another program) renames a customer.
    const QString otra = u"buscador_otra_conexion"_s;
    {
        QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, otra);
        conexion.setDatabaseName(DatabaseHelper::instance().databasePath());
        QVERIFY(conexion.open());
        QSqlQuery query(conexion);
        QVERIFY(query.exec(u"UPDATE clientes SET nombre = 'Marta Quiroga' WHERE id = 2"_s));
        conexion.close();
    }
    QSqlDatabase::removeDatabase(otra);
    QCOMPARE(hallados(BuscadorGlobal::buscar(u"quiroga"_s)),
             (QStringList{u"OT-0002"_s, u"COT-0001"_s, u"Marta Quiroga"_s}));
}

QTEST_MAIN(TestBuscadorGlobalPaginas)
#include "test_buscador_global_paginas.moc"
