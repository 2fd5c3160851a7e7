// The order list, its filters and counts, the look-ups, and the folios of orders and quotes.

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/ordenes/ordenes_db.h"
#include "ordenes_fixture.h"
#include "support/test_env.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace Taller;

// Runs the order and quote queries against a database and compares the rows, folios, counts and
// errors that come back with fixed expectations. Qt Test pairs each slot with the data slot of the
// same name plus "_data", whose columns the test reads back by name with QFETCH. Most list and
// search tests start from the nine orders of sembrarEstados() and reduce the returned rows to
// short folio numbers with folios(rows), so one expected list checks both which orders matched and
// their order. Tests may use literal folios and ids because nothing carries over from one data row
// to the next.
class TestOrdenesConsultas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after every data row, not just once per test
    // function. Each row therefore starts with its own environment, which is why folios can be
    // expected to begin again at 0001.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void folios_data();
    void folios();
    void folioTomadoPasaAlSiguiente();
    void filtroDeEstado_data();
    void filtroDeEstado();
    void busqueda_data();
    void busqueda();
    void busquedaSigueLosCambios_data();
    void busquedaSigueLosCambios();
    void busquedaTrasDeshacer();
    void busquedaPorPaginas();
    void filasDeLaLista();
    void conteoPorEstado();
    void consultasDeUnaOrden();
    void abonosIlegiblesFallan();
    void productosParaRefacciones();
    void productosParaRefaccionesGrande_data();
    void productosParaRefaccionesGrande();

private:
    // These two are outside the slots section, so Qt Test does not run them as tests. The overload
    // of folios() that takes rows shares only its name with the folio test.
    void sembrarEstados();
    QStringList folios(const Rows &rows);
    std::unique_ptr<TestEnv> m_env;
};

void TestOrdenesConsultas::folios_data()
{
    QTest::addColumn<bool>("cotizacion");
    QTest::addColumn<QStringList>("existentes");
    QTest::addColumn<QString>("siguiente");

    // The 4 in arg() is a minimum width: 7 gives "OT-0007", while a five-digit number is not cut.
    QStringList cuarentaYUno;
    for (int i = 1; i <= 41; ++i)
        cuarentaYUno << u"OT-%1"_s.arg(i, 4, 10, QLatin1Char('0'));
    QStringList doce;
    for (int i = 1; i <= 12; ++i)
        doce << u"COT-%1"_s.arg(i, 4, 10, QLatin1Char('0'));

    QTest::newRow("OT tabla vacía") << false << QStringList{} << u"OT-0001"_s;
    QTest::newRow("OT 41 filas") << false << cuarentaYUno << u"OT-0042"_s;
    // The next folio follows the highest number, not the first free one: with 1 and 3 taken the
    // answer is 4, and 2 stays unused.
    QTest::newRow("OT hueco en la numeración") << false << QStringList{u"OT-0001"_s, u"OT-0003"_s} << u"OT-0004"_s;
    // Must be compared as a number. As text "OT-10000" sorts before "OT-9999", so a plain text
    // maximum would go wrong from here on.
    QTest::newRow("OT cinco cifras") << false << QStringList{u"OT-9999"_s} << u"OT-10000"_s;
    // "OT-0009-B" does not end in a plain number and is passed over, so the highest is 5 and the
    // next is 6, not 10.
    QTest::newRow("OT sufijo no numérico") << false << QStringList{u"OT-0005"_s, u"OT-0009-B"_s} << u"OT-0006"_s;
    QTest::newRow("COT tabla vacía") << true << QStringList{} << u"COT-0001"_s;
    QTest::newRow("COT 12 filas") << true << doce << u"COT-0013"_s;
    QTest::newRow("COT hueco en la numeración") << true << QStringList{u"COT-0002"_s} << u"COT-0003"_s;
}

// Fills the table by direct insert, which lets it choose folios and flags freely, then checks the
// number twice: as announced by the getNext call and as stored by a real save.
void TestOrdenesConsultas::folios()
{
    QFETCH(bool, cotizacion);
    QFETCH(QStringList, existentes);
    QFETCH(QString, siguiente);
    const qint64 clienteId = cliente(u"Juan Pérez"_s);
    // The state cycles by i % 3 and the deleted flag by i % 2. In the gap case OT-0003 is at index
    // 1, so it is both cancelled and deleted, and the next folio must still be OT-0004. Among the
    // 12 quotes the last one, index 11, is deleted too.
    const QStringList estados{u"recepcion"_s, u"cancelado"_s, u"entregado"_s};
    // Deleted and cancelled rows keep their numbers.
    for (qsizetype i = 0; i < existentes.size(); ++i) {
        if (cotizacion) {
            db().insert(u"cotizaciones"_s, Row{{u"folio"_s, existentes[i]},
                                               {u"cliente_id"_s, clienteId},
                                               {u"fecha"_s, u"2025-03-01"_s},
                                               {u"total"_s, 0},
                                               {u"is_deleted"_s, int(i % 2)}});
        } else {
            db().insert(u"ordenes_servicio"_s, Row{{u"folio"_s, existentes[i]},
                                                   {u"cliente_id"_s, clienteId},
                                                   {u"fecha_ingreso"_s, u"2025-03-01"_s},
                                                   {u"estado"_s, estados[i % 3]},
                                                   {u"is_deleted"_s, int(i % 2)}});
        }
    }
    if (cotizacion) {
        QCOMPARE(helper().cotizaciones().getNextCotizacionFolio(), siguiente);
        // The row carries no folio, so the save has to assign one, and it must be the same one
        // announced just before.
        const qint64 id = helper().cotizaciones().saveCotizacion(
            Row{{u"cliente_id"_s, clienteId}, {u"fecha"_s, u"2025-03-09 10:30:00"_s}, {u"total"_s, 0}}, {});
        QCOMPARE(rowText(helper().cotizaciones().getCotizacionById(id).value(), u"folio"_s), siguiente);
    } else {
        QCOMPARE(helper().ordenes().getNextOrdenServicioFolio(), siguiente);
        const qint64 id = helper().ordenes().saveOrdenServicio(orden(clienteId), {}, true);
        QCOMPARE(rowText(ordenGuardada(id), u"folio"_s), siguiente);
    }
}

void TestOrdenesConsultas::folioTomadoPasaAlSiguiente()
{
    // Two forms opened before either saved show the same folio; both saves succeed.
    const qint64 clienteId = cliente(u"Ana"_s);
    const QString folioOrden = helper().ordenes().getNextOrdenServicioFolio();
    const Row ordenForm = orden(clienteId, {{u"folio"_s, folioOrden}});
    // Both saves receive the same row with the same folio. The first keeps OT-0001; the second
    // finds it taken and must move on to OT-0002 instead of failing.
    const qint64 primera = helper().ordenes().saveOrdenServicio(ordenForm, {}, true);
    const qint64 segunda =
        helper().ordenes().saveOrdenServicio(ordenForm, {linea(u"Mano de obra"_s, 1, 200, u"mano_obra"_s)}, true);
    QCOMPARE(rowText(ordenGuardada(primera), u"folio"_s), u"OT-0001"_s);
    QCOMPARE(rowText(ordenGuardada(segunda), u"folio"_s), u"OT-0002"_s);
    // The change of folio must not cost the second order its line.
    QCOMPARE(lineasGuardadas(segunda).size(), 1);

    // Same situation for quotes: the folio is read once and the row is saved twice.
    const Row cotizacion{{u"folio"_s, helper().cotizaciones().getNextCotizacionFolio()},
                         {u"cliente_id"_s, clienteId},
                         {u"fecha"_s, u"2025-03-09 10:30:00"_s},
                         {u"total"_s, 0}};
    helper().cotizaciones().saveCotizacion(cotizacion, {});
    const qint64 otra = helper().cotizaciones().saveCotizacion(cotizacion, {});
    QCOMPARE(rowText(helper().cotizaciones().getCotizacionById(otra).value(), u"folio"_s), u"COT-0002"_s);
}

// Seeds orders OT-0001 to OT-0009, one per entry of the state list. Even indexes go to Ana and odd
// ones to Beto, so Ana owns the odd folios and Beto the even ones. Expected lists in several tests
// depend on this layout; changing the order of the states or the owners changes them all.
void TestOrdenesConsultas::sembrarEstados()
{
    const qint64 ana = cliente(u"Ana López"_s, u"555-1234"_s);
    const qint64 beto = cliente(u"Beto MUÑOZ"_s, u"555-9876"_s);
    const qint64 italika = moto(ana, u"Italika FT150"_s, u"ABC-12"_s);
    const qint64 vento = moto(beto, u"Vento Rocketman"_s, u"XYZ_99"_s);
    // "Diagnostico" is stored with a capital on purpose for the tests of case, and "en_reparacion"
    // is a state that the group filters leave out. The ninth entry repeats "en_proceso" for the
    // deleted order.
    const QStringList estados{u"recepcion"_s,          u"Diagnostico"_s,   u"en_proceso"_s,
                              u"espera_refacciones"_s, u"terminado"_s,     u"entregado"_s,
                              u"cancelado"_s,          u"en_reparacion"_s, u"en_proceso"_s};
    for (int i = 0; i < estados.size(); ++i) {
        // Index 8, that is OT-0009, is the only deleted row. It should stay out of lists, searches
        // and counts until a test revives it.
        db().insert(u"ordenes_servicio"_s, Row{{u"folio"_s, u"OT-%1"_s.arg(i + 1, 4, 10, QLatin1Char('0'))},
                                               {u"cliente_id"_s, i % 2 ? beto : ana},
                                               {u"motocicleta_id"_s, i % 2 ? vento : italika},
                                               {u"fecha_ingreso"_s, u"2025-03-01"_s},
                                               {u"estado"_s, estados[i]},
                                               {u"is_deleted"_s, i == 8 ? 1 : 0}});
    }
}

// Keeps the order of the rows, so comparing the result also checks the sorting. Cutting three
// characters fits the prefix "OT-" only; folios starting with "COT-" would need four.
QStringList TestOrdenesConsultas::folios(const Rows &rows)
{
    QStringList result;
    for (const Row &row : rows)
        result << QString::number(rowText(row, u"folio"_s).mid(3).toInt()); // "OT-0003" → "3"
    return result;
}

void TestOrdenesConsultas::filtroDeEstado_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("esperados");
    // Newest first, and without 9, which is deleted.
    const QStringList todas{u"8"_s, u"7"_s, u"6"_s, u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s};
    QTest::newRow("sin filtro") << QString() << todas;
    QTest::newRow("Todos") << u"Todos"_s << todas;
    QTest::newRow("todos en minúsculas es un estado") << u"todos"_s << QStringList{};
    // The active group covers reception, diagnosis, in process and waiting for parts, orders 1 to
    // 4. "En Taller" in the next row must give the same group.
    QTest::newRow("activas") << u"activas"_s << QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s};
    QTest::newRow("En Taller") << u"En Taller"_s << QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s};
    QTest::newRow("listas") << u"listas"_s << QStringList{u"5"_s};
    QTest::newRow("entregadas") << u"entregadas"_s << QStringList{u"6"_s};
    QTest::newRow("canceladas") << u"Canceladas"_s << QStringList{u"7"_s};
    // Order 8 belongs to none of the groups above, so besides the unfiltered list only its own
    // state name brings it up.
    QTest::newRow("en_reparacion solo por su nombre") << u"en_reparacion"_s << QStringList{u"8"_s};
    // Stored as "Diagnostico" and asked for in capitals: state names are compared without regard
    // to case.
    QTest::newRow("un estado en mayúsculas") << u"DIAGNOSTICO"_s << QStringList{u"2"_s};
}

void TestOrdenesConsultas::filtroDeEstado()
{
    QFETCH(QString, filtro);
    QFETCH(QStringList, esperados);
    sembrarEstados();
    QCOMPARE(folios(helper().ordenes().getOrdenesServicio(filtro)), esperados);
}

void TestOrdenesConsultas::busqueda_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("folio") << u"ot-0003"_s << QString() << QStringList{u"3"_s};
    // The spaces around the text are dropped before searching; kept, they would match nothing.
    QTest::newRow("nombre sin distinguir mayúsculas")
        << u"  BETO "_s << QString() << QStringList{u"8"_s, u"6"_s, u"4"_s, u"2"_s};
    // Only Ana's telephone, 555-1234, contains these digits, so her four live orders come back.
    QTest::newRow("teléfono") << u"1234"_s << QString() << QStringList{u"7"_s, u"5"_s, u"3"_s, u"1"_s};
    // Text and state filter must both hold: Beto's model matches 8, 6, 4 and 2, and the active
    // group leaves 4 and 2.
    QTest::newRow("modelo con filtro") << u"rocket"_s << u"activas"_s << QStringList{u"4"_s, u"2"_s};
    QTest::newRow("placas") << u"abc-12"_s << u"listas"_s << QStringList{u"5"_s};
    // What is typed is looked for as typed: "%", "_" and "\" are no wildcards.
    QTest::newRow("% no coincide con todo") << u"%"_s << u"entregadas"_s << QStringList{};
    // Order 7 has the plate ABC-12, which "abc_12" would match if "_" stood for any character. The
    // next row checks the other side, a plate that really contains "_".
    QTest::newRow("_ no es un comodín") << u"abc_12"_s << u"canceladas"_s << QStringList{};
    QTest::newRow("_ tal cual") << u"xyz_99"_s << QString() << QStringList{u"8"_s, u"6"_s, u"4"_s, u"2"_s};
    QTest::newRow("diagonal invertida") << u"\\"_s << QString() << QStringList{};
    QTest::newRow("sin coincidencias") << u"zzz"_s << QString() << QStringList{};
    // Both sides folded alike: case and accents of either side do not matter.
    QTest::newRow("acento en la búsqueda") << u"LÓPEZ"_s << u"listas"_s << QStringList{u"5"_s};
    QTest::newRow("sin acento en la búsqueda") << u"lopez"_s << u"listas"_s << QStringList{u"5"_s};
    QTest::newRow("Ñ guardada se encuentra con ñ")
        << u"muñoz"_s << QString() << QStringList{u"8"_s, u"6"_s, u"4"_s, u"2"_s};
}

void TestOrdenesConsultas::busqueda()
{
    QFETCH(QString, texto);
    QFETCH(QString, filtro);
    QFETCH(QStringList, esperados);
    sembrarEstados();
    QCOMPARE(folios(helper().ordenes().getOrdenesServicio(filtro, texto)), esperados);
}

void TestOrdenesConsultas::busquedaSigueLosCambios_data()
{
    // Each statement changes one thing the search depends on: client name, plate, folio, deleted
    // flag, a new row, or a write from another connection. The expected list is what the search
    // must give after the change, and it has to differ from the result before it.
    QTest::addColumn<QString>("cambio"); // run after a first search has read the keys
    QTest::addColumn<bool>("porOtraConexion");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("cliente renombrado") << u"UPDATE clientes SET nombre = 'Carla Ruiz' WHERE nombre = 'Ana López'"_s
                                        << false << u"carla"_s << QStringList{u"7"_s, u"5"_s, u"3"_s, u"1"_s};
    QTest::newRow("placas nuevas") << u"UPDATE motocicletas SET placas = 'NEW-1' WHERE placas = 'XYZ_99'"_s << false
                                   << u"new-1"_s << QStringList{u"8"_s, u"6"_s, u"4"_s, u"2"_s};
    // "ot-003" is not contained in "OT-0003", so nothing matches before the change and only
    // "OT-0033" does after it.
    QTest::newRow("folio cambiado") << u"UPDATE ordenes_servicio SET folio = 'OT-0033' WHERE folio = 'OT-0003'"_s
                                    << false << u"ot-003"_s << QStringList{u"33"_s};
    QTest::newRow("borrada") << u"UPDATE ordenes_servicio SET is_deleted = 1 WHERE folio = 'OT-0007'"_s << false
                             << u"ana"_s << QStringList{u"5"_s, u"3"_s, u"1"_s};
    QTest::newRow("recuperada") << u"UPDATE ordenes_servicio SET is_deleted = 0 WHERE folio = 'OT-0009'"_s << false
                                << u"ana"_s << QStringList{u"9"_s, u"7"_s, u"5"_s, u"3"_s, u"1"_s};
    // A NULL flag is a live order, as the state counters count it.
    QTest::newRow("sin marca") << u"UPDATE ordenes_servicio SET is_deleted = NULL WHERE folio = 'OT-0009'"_s << false
                               << u"ana"_s << QStringList{u"9"_s, u"7"_s, u"5"_s, u"3"_s, u"1"_s};
    QTest::newRow("nueva") << u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES "
                              "('OT-0010', (SELECT id FROM clientes WHERE nombre = 'Ana López'), 'x', 'terminado')"_s
                           << false << u"ana"_s << QStringList{u"10"_s, u"7"_s, u"5"_s, u"3"_s, u"1"_s};
    // Here the write does not pass through the connection the tests use, so the change cannot be
    // noticed by watching that connection's own statements.
    QTest::newRow("otra conexión") << u"UPDATE clientes SET telefono = '777-0000' WHERE nombre = 'Beto MUÑOZ'"_s << true
                                   << u"777"_s << QStringList{u"8"_s, u"6"_s, u"4"_s, u"2"_s};
}

// Keys read for one search answer the next ones until any row changes, by whichever
// writer: then they are read again.
void TestOrdenesConsultas::busquedaSigueLosCambios()
{
    QFETCH(QString, cambio);
    QFETCH(bool, porOtraConexion);
    QFETCH(QString, texto);
    QFETCH(QStringList, esperados);
    sembrarEstados();
    // Makes sure a search has already run and found something, so that any keys kept from it are
    // in place before the data changes.
    QVERIFY(!folios(helper().ordenes().getOrdenesServicio({}, u"ana"_s)).isEmpty());
    // Guards the case itself: if the expected list already came out before the change, the final
    // comparison would prove nothing.
    QVERIFY(folios(helper().ordenes().getOrdenesServicio({}, texto)) != esperados);
    if (porOtraConexion) {
        {
            // The inner block ends the life of the connection handle and its query before
            // removeDatabase(). Qt warns that the connection is still in use if any copy remains
            // when it is removed.
            QSqlDatabase otra = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"otra"_s);
            otra.setDatabaseName(helper().databasePath());
            QVERIFY(otra.open());
            QVERIFY(QSqlQuery(otra).exec(cambio));
            otra.close();
        }
        QSqlDatabase::removeDatabase(u"otra"_s);
    } else {
        db().execute(cambio);
    }
    QCOMPARE(folios(helper().ordenes().getOrdenesServicio({}, texto)), esperados);
}

void TestOrdenesConsultas::busquedaTrasDeshacer()
{
    // An order searched for inside a transaction that is then undone is not found after it.
    sembrarEstados();
    try {
        // The search inside the transaction must see the uncommitted name, on Ana's four live
        // orders 1, 3, 5 and 7. The exception then undoes the update, and keys read in the
        // meantime must go with it.
        db().transaction([this](Database &tx) {
            tx.execute(u"UPDATE clientes SET nombre = 'Daniela' WHERE nombre = 'Ana López'"_s);
            QCOMPARE(folios(helper().ordenes().getOrdenesServicio({}, u"daniela"_s)).size(), 4);
            throw Rechazo(u"deshecha"_s);
        });
    } catch (const Rechazo &) {
    }
    // Checked in both directions: the undone name finds nothing, and the old one finds its orders
    // again.
    QVERIFY(helper().ordenes().getOrdenesServicio({}, u"daniela"_s).isEmpty());
    QCOMPARE(folios(helper().ordenes().getOrdenesServicio({}, u"ana"_s)), (QStringList{u"7"_s, u"5"_s, u"3"_s, u"1"_s}));
}

void TestOrdenesConsultas::busquedaPorPaginas()
{
    const qint64 ana = cliente(u"Ana López"_s, u"555-1234"_s);
    const qint64 beto = cliente(u"Beto"_s);
    // Every fourth order is Beto's, which leaves Ana 900 of the 1200. Odd orders are in reception
    // and even ones delivered, and since no odd number is a multiple of 4, all 600 active orders
    // are Ana's.
    QList<QVariantList> filas;
    for (int i = 1; i <= 1200; ++i)
        filas << QVariantList{u"OT-%1"_s.arg(i, 4, 10, QLatin1Char('0')), i % 4 ? ana : beto, u"x"_s,
                              i % 2 ? u"recepcion"_s : u"entregado"_s};
    db().insertarMuchos(u"ordenes_servicio"_s, {u"folio"_s, u"cliente_id"_s, u"fecha_ingreso"_s, u"estado"_s}, filas);
    // Pages of the search follow one another, newest first, and past the end come empty.
    QCOMPARE(folios(helper().ordenes().getOrdenesServicio(u"activas"_s, u"ana"_s, 3)),
             (QStringList{u"1199"_s, u"1197"_s, u"1195"_s}));
    // The third argument is the limit and the fourth the number of matches to skip. Skipping 1199,
    // 1197 and 1195 leaves 1193 and 1191.
    QCOMPARE(folios(helper().ordenes().getOrdenesServicio(u"activas"_s, u"ana"_s, 2, 3)),
             (QStringList{u"1193"_s, u"1191"_s}));
    // Exactly 600 orders match, so skipping 600 lands just past the last one.
    QVERIFY(helper().ordenes().getOrdenesServicio(u"activas"_s, u"ana"_s, 30, 600).isEmpty());
    // Without a limit every match comes, in order, however many.
    const Rows todas = helper().ordenes().getOrdenesServicio({}, u"ana"_s);
    QCOMPARE(todas.size(), 900);
    // Ids must fall strictly, which rules out both a wrong order and a row repeated where two
    // batches would meet.
    for (qsizetype i = 1; i < todas.size(); ++i)
        QVERIFY(rowInt(todas[i - 1], u"id"_s) > rowInt(todas[i], u"id"_s));
    QCOMPARE(rowText(todas.constLast(), u"cliente_nombre"_s), u"Ana López"_s);
}

void TestOrdenesConsultas::filasDeLaLista()
{
    const qint64 ana = cliente(u"Ana López"_s, u"555-1234"_s);
    const qint64 italika = moto(ana, u"Italika FT150"_s, u"ABC-12"_s);
    // Five lines with different kinds feed the two counters of the list. Balata and Filtro make up
    // the 2 parts, Ajuste and Lavado the 2 services, and Bujía is in neither.
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(ana, {{u"motocicleta_id"_s, italika}, {u"fotos_recepcion"_s, u"[\"aGVsbG8=\"]"_s}}),
        {linea(u"Balata"_s, 1, 100), linea(u"Bujía"_s, 1, 50, u"Refaccion"_s), linea(u"Filtro"_s, 1, 80),
         linea(u"Ajuste"_s, 1, 200, u"mano_obra"_s), linea(u"Lavado"_s, 1, 90, u"servicio"_s)},
        false);
    // The kind is cleared with a direct update after saving, so that the row really holds NULL
    // when the list counts it.
    db().execute(u"UPDATE orden_servicio_detalles SET tipo = NULL WHERE descripcion = 'Filtro'"_s);
    for (int i = 0; i < 4; ++i)
        helper().ordenes().saveOrdenServicio(orden(ana), {}, false);

    const Rows lista = helper().ordenes().getOrdenesServicio();
    QCOMPARE(lista.size(), 5);
    // The list is newest first, so the order saved before the other four comes last.
    const Row &fila = lista.last();
    QCOMPARE(rowInt(fila, u"id"_s), id);
    // Null kind counts as a part; "Refaccion" with a capital counts in neither figure.
    QCOMPARE(rowInt(fila, u"refacciones_count"_s), 2);
    QCOMPARE(rowInt(fila, u"servicios_count"_s), 2);
    QCOMPARE(rowText(fila, u"cliente_nombre"_s), u"Ana López"_s);
    QCOMPARE(rowText(fila, u"cliente_telefono"_s), u"555-1234"_s);
    QCOMPARE(rowText(fila, u"moto_modelo"_s), u"Italika FT150"_s);
    QCOMPARE(rowText(fila, u"moto_placas"_s), u"ABC-12"_s);
    QVERIFY(fila.contains(u"estado_piezas"_s));
    // The list leaves the photos out; only the look-up of a single order returns them, as checked
    // below.
    QVERIFY(!fila.contains(u"fotos_recepcion"_s));

    // Of 5, 4, 3, 2, 1 the first is skipped and two are taken.
    const QStringList pagina = folios(helper().ordenes().getOrdenesServicio({}, {}, 2, 1));
    QCOMPARE(pagina, (QStringList{u"4"_s, u"3"_s}));

    const Row detalle = helper().ordenes().getOrdenServicioById(id).value();
    QCOMPARE(rowText(detalle, u"fotos_recepcion"_s), u"[\"aGVsbG8=\"]"_s);
    QCOMPARE(rowText(detalle, u"moto_placas"_s), u"ABC-12"_s);
    QVERIFY(!detalle.contains(u"refacciones_count"_s));
    // A deleted order and an id that never existed give the same answer, an empty optional and no
    // exception.
    db().execute(u"UPDATE ordenes_servicio SET is_deleted = 1 WHERE id = ?"_s, {id});
    QVERIFY(!helper().ordenes().getOrdenServicioById(id).has_value());
    QVERIFY(!helper().ordenes().getOrdenServicioById(999).has_value());
    QCOMPARE(helper().ordenes().getOrdenesServicio().size(), 4);
}

void TestOrdenesConsultas::conteoPorEstado()
{
    sembrarEstados();
    // Together with OT-0005 this makes two finished orders written in different case, which must
    // be added under one lower-case key. No delivered order is left.
    db().execute(u"UPDATE ordenes_servicio SET estado = 'Terminado' WHERE folio = 'OT-0006'"_s);
    const QMap<QString, int> conteo = helper().ordenes().getConteoOrdenesPorEstado();
    // States without orders have no entry at all, so "entregado" is missing instead of being 0.
    // "en_proceso" is 1 because OT-0009 is deleted.
    const QMap<QString, int> esperado{{u"recepcion"_s, 1},          {u"diagnostico"_s, 1}, {u"en_proceso"_s, 1},
                                      {u"espera_refacciones"_s, 1}, {u"terminado"_s, 2},   {u"cancelado"_s, 1},
                                      {u"en_reparacion"_s, 1}};
    QCOMPARE(conteo, esperado);
}

void TestOrdenesConsultas::consultasDeUnaOrden()
{
    const qint64 ana = cliente(u"Ana"_s);
    const qint64 balata = producto(u"BAL-1"_s, 10);
    const qint64 retirada = producto(u"RET-1"_s, 3);
    db().execute(u"UPDATE productos SET compatibilidad = 'FT150', unidad_medida = 'JGO' WHERE id = ?"_s, {balata});
    const qint64 id = helper().ordenes().saveOrdenServicio(orden(ana, {{u"anticipo"_s, 100}}),
                                                           {linea(u"Balata"_s, 2, 150, u"refaccion"_s, balata),
                                                            linea(u"Pieza retirada"_s, 1, 50, u"refaccion"_s, retirada),
                                                            linea(u"Ajuste"_s, 1, 200, u"mano_obra"_s)},
                                                           true);
    // The product disappears after its line was saved. The line must still be listed, only without
    // the product's columns.
    db().execute(u"DELETE FROM productos WHERE id = ?"_s, {retirada});
    helper().ordenes().registrarAbonoOrdenServicio(id, 150, u"Tarjeta"_s, {});

    const Rows lineas = helper().ordenes().getOrdenServicioDetalles(id);
    QCOMPARE(lineas.size(), 3);
    QCOMPARE(rowText(lineas[0], u"producto_clave"_s), u"BAL-1"_s);
    QCOMPARE(rowText(lineas[0], u"compatibilidad"_s), u"FT150"_s);
    QCOMPARE(rowText(lineas[0], u"unidad_medida"_s), u"JGO"_s);
    // Stock began at 10 and the order took 2. The figure is the product's current stock, not a
    // copy from when the line was written.
    QCOMPARE(rowDouble(lineas[0], u"stock_actual"_s), 8.0);
    QVERIFY(!lineas[1].contains(u"producto_clave"_s)); // product gone
    QCOMPARE(rowText(lineas[2], u"descripcion"_s), u"Ajuste"_s);
    QVERIFY(rowInt(lineas[0], u"id"_s) < rowInt(lineas[1], u"id"_s));

    const Rows abonos = helper().ordenes().getAbonosOrdenServicio(id);
    QCOMPARE(abonos.size(), 2);
    // The advance given with the order is stored as its first payment, with the prefix "ANT-". The
    // later one gets "ABO-" and the number 2, its place among the order's payments.
    QCOMPARE(rowText(abonos[0], u"folio_abono"_s), u"ANT-OT-0001"_s);
    QCOMPARE(rowText(abonos[1], u"folio_abono"_s), u"ABO-OT-0001-2"_s);
    QVERIFY(helper().ordenes().getOrdenServicioDetalles(999).isEmpty());
    QVERIFY(helper().ordenes().getAbonosOrdenServicio(999).isEmpty());
}

void TestOrdenesConsultas::abonosIlegiblesFallan()
{
    // Payments that cannot be read are not "no payments".
    const qint64 id = helper().ordenes().saveOrdenServicio(orden(cliente(u"Ana"_s), {{u"anticipo"_s, 100}}),
                                                           {linea(u"Ajuste"_s, 1, 500, u"mano_obra"_s)}, true);
    // The failure hits one statement containing this text and is then spent: the first read
    // throws, and the second returns the advance of 100 as its single payment.
    db().injectFailure(u"FROM orden_servicio_abonos"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().getAbonosOrdenServicio(id));
    QCOMPARE(helper().ordenes().getAbonosOrdenServicio(id).size(), 1);
}

void TestOrdenesConsultas::productosParaRefacciones()
{
    const qint64 zapata = producto(u"ZAP-1"_s, 2);
    producto(u"ACE-1"_s, 5);
    const qint64 borrada = producto(u"BOR-1"_s, 1);
    db().execute(u"UPDATE productos SET descripcion = 'Zapata' WHERE id = ?"_s, {zapata});
    db().execute(u"UPDATE productos SET is_deleted = 1 WHERE id = ?"_s, {borrada});
    // With preciodeventa empty the price has to fall back to precio1. The other columns get values
    // distinct from one another, so that a swapped column would show up.
    db().execute(u"UPDATE productos SET preciodeventa = NULL, precio1 = 85.5, costo = 40, stock = 3.5, "
                 "compatibilidad = 'Italika FT150', unidad_medida = 'JGO', marca = 'Brembo', ubicacion = 'A-3' "
                 "WHERE id = ?"_s,
                 {zapata});
    const CatalogoRefacciones catalogo = helper().ordenes().getProductosParaRefacciones();
    QStringList claves;
    for (qsizetype i = 0; i < catalogo.size(); ++i)
        claves << catalogo.producto(i).clave;
    // By description; a deleted product cannot take a stock move, so it is not offered.
    QCOMPARE(claves, (QStringList{u"ACE-1"_s, u"ZAP-1"_s}));
    // Each column lands in its field: the same products as the store's rows give them.
    const ProductoRefaccion z = catalogo.producto(1);
    QCOMPARE(z.id, zapata);
    QCOMPARE(z.descripcion, u"Zapata"_s);
    QCOMPARE(z.compatibilidad, u"Italika FT150"_s);
    QCOMPARE(z.unidadMedida, u"JGO"_s);
    QCOMPARE(z.stock, 3.5);
    QCOMPARE(z.precio, 85.5); // no preciodeventa: precio1
    QCOMPARE(z.costo, 40.0);
    // Margin over cost, rounded to one decimal: (85.5 - 40) / 40 is 113.75 %, given as 113.8. If
    // there were no margin, -1 would make the comparison fail.
    QCOMPARE(z.margen().value_or(-1), 113.8);
    QVERIFY(!z.proveedorId);
    // The catalogue can be built in two ways, by its own read and from generic rows. Both must
    // agree in order, fields and search results, so a change to one has to be made in the other.
    const CatalogoRefacciones desdeFilas = CatalogoRefacciones::deFilas(
        db().rawQuery(u"SELECT * FROM productos WHERE is_deleted = 0 ORDER BY descripcion"_s));
    QCOMPARE(desdeFilas.size(), catalogo.size());
    for (qsizetype i = 0; i < catalogo.size(); ++i) {
        const ProductoRefaccion a = catalogo.producto(i);
        const ProductoRefaccion b = desdeFilas.producto(i);
        QCOMPARE(a.id, b.id);
        QCOMPARE(a.clave, b.clave);
        QCOMPARE(a.stock, b.stock);
        QCOMPARE(a.precio, b.precio);
        QCOMPARE(a.costo, b.costo);
        QCOMPARE(a.item(), b.item());
    }
    // Searched by brand and location too, as the rows are.
    for (const QString &texto : {u"brembo"_s, u"A-3"_s, u"italika"_s, u"ace"_s, u"  "_s}) {
        // filtrar() returns positions in the catalogue, not ids, so the lists are comparable only
        // because both catalogues have the same order. The last text is just spaces, to cover a
        // blank search.
        QCOMPARE(catalogo.filtrar(texto), desdeFilas.filtrar(texto));
    }
    QCOMPARE(catalogo.filtrar(u"brembo"_s), QList<qsizetype>{1});
    db().injectFailure(u"FROM productos"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().getProductosParaRefacciones());
}

void TestOrdenesConsultas::productosParaRefaccionesGrande_data()
{
    // The same check runs on both ways of reading: through the helper, and on the connection of an
    // open transaction.
    QTest::addColumn<bool>("enTransaccion");
    QTest::newRow("por partes") << false;
    QTest::newRow("en una conexión (dentro de una transacción)") << true;
}

// Enough products for the read by ranges: the store's order with ties by id, the deleted
// left out, each product with its own key and price.
void TestOrdenesConsultas::productosParaRefaccionesGrande()
{
    QFETCH(bool, enTransaccion);
    QList<QVariantList> filas;
    const QStringList nombres{u"Balata"_s, u"balata"_s, u"Árbol"_s, u"Zapata"_s, u"Ñeque"_s, u"aceite"_s, u"Cadena 😀"_s};
    for (int i = 0; i < 9000; ++i) {
        // Ids with gaps, so the ranges hold uneven numbers of rows.
        const qint64 id = 1 + i + (i / 1000) * 350;
        // Seven names and thirteen numbers give 91 different descriptions for 9000 products, so
        // each is shared by about a hundred and the order by id really decides. Every eleventh
        // product is deleted.
        filas << QVariantList{id, u"K%1Q"_s.arg(i), QString(nombres.at(i % nombres.size()) + u" %1"_s.arg(i % 13)),
                              double(i % 7), 10.0, 20.0 + i, 5.0, i % 11 == 0 ? 1 : 0};
    }
    db().insertarMuchos(u"productos"_s,
                        {u"id"_s, u"clave"_s, u"descripcion"_s, u"stock"_s, u"costo"_s, u"preciodeventa"_s,
                         u"precio_publico"_s, u"is_deleted"_s},
                        filas);
    QStringList esperado;
    // The database itself supplies the expected order, so capitals, accents and the emoji are
    // sorted by its own rules and not by Qt's.
    db().leer(u"SELECT clave FROM productos WHERE is_deleted = 0 ORDER BY descripcion, id"_s, {},
              [&esperado](const Fila &f) { esperado << f.texto(0); });
    CatalogoRefacciones catalogo;
    if (enTransaccion)
        db().transaction([&catalogo](Database &tx) { catalogo = CatalogoRefacciones::leer(tx); });
    else
        catalogo = helper().ordenes().getProductosParaRefacciones();
    QCOMPARE(catalogo.size(), qsizetype(esperado.size()));
    for (qsizetype i = 0; i < catalogo.size(); ++i) {
        if (catalogo.producto(i).clave != esperado.at(i))
            QFAIL(qPrintable(u"posición %1: %2 en lugar de %3"_s.arg(i).arg(catalogo.producto(i).clave, esperado.at(i))));
    }
    // Samples one product in every 613. The letters around the number keep "k1q" from also finding
    // K11Q or K614Q. Of the samples only 2453 is a multiple of 11, hence deleted and not found.
    for (int i = 1; i < 9000; i += 613) {
        const QList<qsizetype> vista = catalogo.filtrar(u"k%1q"_s.arg(i));
        QCOMPARE(vista.size(), i % 11 == 0 ? 0 : 1);
        if (!vista.isEmpty()) {
            QCOMPARE(catalogo.producto(vista.front()).clave, u"K%1Q"_s.arg(i));
            // The price must be preciodeventa, 20 + i, so 634 for product 614, and not the 5
            // stored in precio_publico.
            QCOMPARE(catalogo.producto(vista.front()).precio, 20.0 + i);
        }
    }
}

// Starts the tests with a QCoreApplication, so no display is needed. The .moc include below is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestOrdenesConsultas)
#include "test_ordenes_consultas.moc"
