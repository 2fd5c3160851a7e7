/*
 * Checks how sales are listed, searched, paged and opened, by writing rows to a test database and
 * reading them back through two routes: an in-memory searcher that loads the keys once, and the
 * sales helper that queries each time. The searcher answers with ids, which the helper turns into
 * sales, so many cases compare folios rather than ids. Each case starts from an environment
 * rebuilt for it and must store its sales before the searcher loads them. Several cases use the
 * order given by SQL as the reference for the order kept in memory.
 */
#include "ventas_fixture.h"

#include "support/test_env.h"

#include <QTest>

#include <memory>

using namespace Tienda;

// Lets the enum travel as a test data column through QVariant. The macro specializes a Qt
// template, so it has to stay at global scope, above the unnamed namespace.
Q_DECLARE_METATYPE(FiltroEstadoVenta)

namespace {

// A stored sale as an older program or the sale itself may have left it; an invalid
// `estado` stores NULL.
qint64 ventaGuardada(const QString &folio, const QString &fecha, const QVariant &estado = u"completada"_s,
                     double total = 100)
{
    // Inserting the row directly, without registering a sale, lets a case choose the exact date
    // text and state, including values that registration might not write. The returned id grows
    // with each call, and the tie cases rely on that.
    return db().insert(u"ventas"_s, Row{{u"folio"_s, folio},
                                        {u"fecha"_s, fecha},
                                        {u"subtotal"_s, total},
                                        {u"total"_s, total},
                                        {u"forma_pago"_s, u"Efectivo"_s},
                                        {u"estado"_s, estado}});
}

QStringList folios(const QList<VentaHistorial> &ventas)
{
    QStringList out;
    for (const VentaHistorial &v : ventas)
        out << v.folio;
    return out;
}

// Turns the searcher's ids into folios through the helper, so the comparison also depends on
// ventasHistorial returning the sales in the order of the ids it gets.
QStringList foliosDe(const QList<qint64> &ids)
{
    return folios(helper().ventas().ventasHistorial(ids));
}

// The shop of the search cases, newest first: VTA-000120, VTA-123456 (cancelled),
// vta-777 (no state), Devolución-5, A_B%1, VTA-000012.
void tiendaDeBusqueda()
{
    // Inserted oldest first and one day apart, so ids and dates rise together and the expected
    // lists are this sequence reversed.
    ventaGuardada(u"VTA-000012"_s, u"2025-03-01T09:00:00.000"_s);
    ventaGuardada(u"A_B%1"_s, u"2025-03-02T09:00:00.000"_s);
    ventaGuardada(u"Devolución-5"_s, u"2025-03-03T09:00:00.000"_s);
    ventaGuardada(u"vta-777"_s, u"2025-03-04T09:00:00.000"_s, QVariant());
    ventaGuardada(u"VTA-123456"_s, u"2025-03-05T09:00:00.000"_s, u"cancelada"_s);
    ventaGuardada(u"VTA-000120"_s, u"2025-03-06T09:00:00.000"_s);
}

} // namespace

// The sales history's reads: the search and its filters, the order, the pages and a ticket.
class TestVentasHistorial : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The old environment is destroyed before the next one is built. With the assignment
        // alone, make_unique would run first and two environments would be alive at once.
        m_env.reset();
        m_env = std::make_unique<TestEnv>();
    }
    void cleanup() { m_env.reset(); }

    // QTest pairs a slot with the one of the same name plus _data and runs it once per row, with
    // init and cleanup around each row.
    void searchAndStateFilter_data();
    void searchAndStateFilter();
    void refinedSearchAnswersAsAFreshOne();
    void listIsNewestFirstByDateThenId();
    void largeListReadInPartsKeepsTheOrder();
    void pagesKeepTheOrderOfTheIds();
    void firstPageFiltersByState_data();
    void firstPageFiltersByState();
    void cancellationSeenWithoutReloading();
    void ticketReadsLinesDefaultsAndPhone();
    void goneSaleIsNotFound();
    void failedReadsThrow_data();
    void failedReadsThrow();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestVentasHistorial::searchAndStateFilter_data()
{
    // The column names and types must match the QFETCH calls in the test, which look them up by
    // name at run time.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<FiltroEstadoVenta>("estado");
    QTest::addColumn<QStringList>("esperados");

    const QStringList todos{u"VTA-000120"_s,   u"VTA-123456"_s, u"vta-777"_s,
                            u"Devolución-5"_s, u"A_B%1"_s,      u"VTA-000012"_s};
    QTest::newRow("all, newest first") << QString() << FiltroEstadoVenta::Todos << todos;
    QTest::newRow("only blanks lists the state") << u"   "_s << FiltroEstadoVenta::Todos << todos;
    // The lower-case vta-777 is found as well, while Devolución-5 and A_B%1 lack the three letters
    // in a row.
    QTest::newRow("letters in any case") << u"vTa"_s << FiltroEstadoVenta::Todos
                                         << QStringList{u"VTA-000120"_s, u"VTA-123456"_s, u"vta-777"_s,
                                                        u"VTA-000012"_s};
    // The digits may start, end or sit inside the number: 123456, 000012 and 000120 all contain
    // 12.
    QTest::newRow("digits anywhere") << u"12"_s << FiltroEstadoVenta::Todos
                                     << QStringList{u"VTA-000120"_s, u"VTA-123456"_s, u"VTA-000012"_s};
    QTest::newRow("trimmed") << u"  777 "_s << FiltroEstadoVenta::Todos << QStringList{u"vta-777"_s};
    QTest::newRow("accents folded") << u"DEVOLUCION"_s << FiltroEstadoVenta::Todos << QStringList{u"Devolución-5"_s};
    // In a LIKE pattern an underscore stands for any one character and a percent sign for any run,
    // so unescaped they would list all six sales instead of one.
    QTest::newRow("underscore is literal") << u"_"_s << FiltroEstadoVenta::Todos << QStringList{u"A_B%1"_s};
    QTest::newRow("percent is literal") << u"%"_s << FiltroEstadoVenta::Todos << QStringList{u"A_B%1"_s};
    QTest::newRow("nothing found") << u"zzz"_s << FiltroEstadoVenta::Todos << QStringList{};
    // vta-777 was stored with a NULL state and is still expected here, so a plain equality with
    // 'completada' would lose it.
    QTest::newRow("completed, no state counts as completed")
        << QString() << FiltroEstadoVenta::Completadas
        << QStringList{u"VTA-000120"_s, u"vta-777"_s, u"Devolución-5"_s, u"A_B%1"_s, u"VTA-000012"_s};
    QTest::newRow("cancelled") << QString() << FiltroEstadoVenta::Canceladas << QStringList{u"VTA-123456"_s};
    QTest::newRow("search within completed")
        << u"12"_s << FiltroEstadoVenta::Completadas << QStringList{u"VTA-000120"_s, u"VTA-000012"_s};
    // The folio vta-777 exists but counts as completed: text and state must both hold, so the list
    // is empty.
    QTest::newRow("search within cancelled") << u"777"_s << FiltroEstadoVenta::Canceladas << QStringList{};
}

void TestVentasHistorial::searchAndStateFilter()
{
    QFETCH(QString, texto);
    QFETCH(FiltroEstadoVenta, estado);
    QFETCH(QStringList, esperados);
    tiendaDeBusqueda();
    BuscadorVentas buscador;
    buscador.cargar(db());
    // The total covers the whole load, with the cancelled sale and the one without state, and is
    // not reduced by a filter.
    QCOMPARE(buscador.total(), 6);
    QCOMPARE(foliosDe(buscador.filtrar(texto, estado)), esperados);
}

// One searcher goes through all the steps, so whatever it keeps from the previous search could
// leak into the next. Going from 120 back to 12 must widen the result from one sale to three, and
// leaving the cancelled state must bring the others back.
void TestVentasHistorial::refinedSearchAnswersAsAFreshOne()
{
    tiendaDeBusqueda();
    BuscadorVentas tecleando;
    tecleando.cargar(db());
    // As typed, erased and retyped, with a state chip in between.
    const QList<std::pair<QString, FiltroEstadoVenta>> pasos{
        {u"1"_s, FiltroEstadoVenta::Todos},       {u"12"_s, FiltroEstadoVenta::Todos},
        {u"120"_s, FiltroEstadoVenta::Todos},     {u"12"_s, FiltroEstadoVenta::Todos},
        {u"12"_s, FiltroEstadoVenta::Canceladas}, {u"123"_s, FiltroEstadoVenta::Canceladas},
        {u"123"_s, FiltroEstadoVenta::Todos},     {u"v"_s, FiltroEstadoVenta::Todos},
        {u"vta-7"_s, FiltroEstadoVenta::Todos},   {QString(), FiltroEstadoVenta::Todos},
    };
    for (const auto &[texto, estado] : pasos) {
        // A searcher loaded anew for each step has no earlier search behind it, which makes its
        // answer the reference.
        BuscadorVentas nuevo;
        nuevo.cargar(db());
        QCOMPARE(tecleando.filtrar(texto, estado), nuevo.filtrar(texto, estado));
    }
}

void TestVentasHistorial::listIsNewestFirstByDateThenId()
{
    // Same second with and without a fraction, microseconds, a tie on the date (the later
    // id first), a date without time, and a text that is no date (last).
    ventaGuardada(u"F-1"_s, u"2025-03-01T10:00:00.000"_s);
    // The fraction counts as a decimal: .5 is 500 ms and comes before .123, although 5 is less
    // than 123 as a whole number.
    ventaGuardada(u"F-2"_s, u"2025-03-01T10:00:00.5"_s);
    // Cut to milliseconds this would tie with F-4, and the later id would put F-4 first. Expecting
    // F-3 ahead shows that microseconds take part in the order.
    ventaGuardada(u"F-3"_s, u"2025-03-01T10:00:00.123456"_s);
    ventaGuardada(u"F-4"_s, u"2025-03-01T10:00:00.123"_s);
    ventaGuardada(u"F-5"_s, u"2025-03-01T10:00:00.000"_s);
    ventaGuardada(u"F-6"_s, u"ayer"_s);
    ventaGuardada(u"F-7"_s, u"2025-02-28"_s);
    ventaGuardada(u"F-8"_s, u"2025-03-02T08:00:00.000"_s);

    BuscadorVentas buscador;
    buscador.cargar(db());
    const QStringList orden = foliosDe(buscador.filtrar({}, FiltroEstadoVenta::Todos));
    QCOMPARE(orden, (QStringList{u"F-8"_s, u"F-2"_s, u"F-3"_s, u"F-4"_s, u"F-5"_s, u"F-1"_s, u"F-7"_s, u"F-6"_s}));
    // The dated sales come in the order SQLite gives the stored texts.
    QStringList sql = folios(helper().ventas().paginaHistorial(FiltroEstadoVenta::Todos, 20));
    // As text, 'ayer' sorts after any date starting with a digit, so a descending SQL order puts
    // it first while the searcher puts it last. It is taken out here, and mid(0, 7) drops it from
    // the other list.
    sql.removeAll(u"F-6"_s);
    QCOMPARE(orden.mid(0, 7), sql);
}

void TestVentasHistorial::largeListReadInPartsKeepsTheOrder()
{
    // Enough sales for the keys to be read in parts; dates out of id order, repeated
    // dates, a few cancelled.
    QList<QVariantList> filas;
    for (int i = 1; i <= 30'000; ++i) {
        // The multiplier scatters the times so that a later id often has an earlier date. For i =
        // 1 it gives 7919 seconds, on day 2: 2025-03-02T02:11:59.000. The largest product,
        // 237,570,000, still fits in an int.
        const int segundos = (i * 7919) % 86'400;
        filas << QVariantList{u"VTA-%1"_s.arg(i),
                              u"2025-03-%1T%2:%3:%4.000"_s.arg(1 + i % 9, 2, 10, QLatin1Char('0'))
                                  .arg(segundos / 3600, 2, 10, QLatin1Char('0'))
                                  .arg(segundos / 60 % 60, 2, 10, QLatin1Char('0'))
                                  .arg(segundos % 60, 2, 10, QLatin1Char('0')),
                              10.0, 10.0, i % 97 == 0 ? u"cancelada"_s : u"completada"_s};
    }
    db().insertarMuchos(u"ventas"_s, {u"folio"_s, u"fecha"_s, u"subtotal"_s, u"total"_s, u"estado"_s}, filas);
    QList<qint64> sql;
    QList<qint64> canceladas;
    // One pass builds both expected lists, so the cancelled ids inherit the order of the full one.
    // Every date here has the same zero-padded width, so text order equals time order.
    db().leer(u"SELECT id, estado FROM ventas ORDER BY fecha DESC, id DESC"_s, {}, [&](const Fila &f) {
        sql << f.entero(0);
        if (f.texto(1) == u"cancelada"_s)
            canceladas << f.entero(0);
    });
    BuscadorVentas buscador;
    buscador.cargar(db());
    QCOMPARE(buscador.total(), 30'000);
    // Ids are compared directly, which avoids reading 30,000 full sales just to get their folios.
    QCOMPARE(buscador.filtrar({}, FiltroEstadoVenta::Todos), sql);
    QCOMPARE(buscador.filtrar({}, FiltroEstadoVenta::Canceladas), canceladas);
}

void TestVentasHistorial::pagesKeepTheOrderOfTheIds()
{
    QList<qint64> ids;
    // Prepending leaves the ids from highest to lowest, which is not date order: sale 120 falls on
    // second 00 and sale 119 on second 59. A read that sorted by date instead of following the
    // request would fail.
    for (int i = 1; i <= 120; ++i)
        ids.prepend(ventaGuardada(u"P-%1"_s.arg(i), u"2025-03-01T10:00:%1.000"_s.arg(i % 60, 2, 10, QLatin1Char('0'))));
    // More ids than one read takes, with one that matches no sale.
    QList<qint64> pedidos = ids.mid(0, 75);
    // The unknown id makes 76 requested but 75 returned: it is skipped without leaving a gap, so
    // the sales after position 10 still line up with ids.
    pedidos.insert(10, 999'999);
    const QList<VentaHistorial> pagina = helper().ventas().ventasHistorial(pedidos);
    QCOMPARE(pagina.size(), 75);
    for (int i = 0; i < 75; ++i)
        QCOMPARE(pagina.at(i).id, ids.at(i));
    QCOMPARE(pagina.first().folio, u"P-120"_s);
    QCOMPARE(pagina.first().estado, u"completada"_s);
    QCOMPARE(pagina.first().formaPago, u"Efectivo"_s);
    QVERIFY(helper().ventas().ventasHistorial({}).isEmpty());
}

void TestVentasHistorial::firstPageFiltersByState_data()
{
    QTest::addColumn<FiltroEstadoVenta>("estado");
    QTest::addColumn<int>("limite");
    QTest::addColumn<int>("desde");
    QTest::addColumn<QStringList>("esperados");
    QTest::newRow("first two") << FiltroEstadoVenta::Todos << 2 << 0 << QStringList{u"VTA-000120"_s, u"VTA-123456"_s};
    QTest::newRow("next two") << FiltroEstadoVenta::Todos << 2 << 2 << QStringList{u"vta-777"_s, u"Devolución-5"_s};
    // The limit counts sales after the state filter. The cancelled VTA-123456 would be second, yet
    // three completed sales still come back.
    QTest::newRow("completed, no state included")
        << FiltroEstadoVenta::Completadas << 3 << 0 << QStringList{u"VTA-000120"_s, u"vta-777"_s, u"Devolución-5"_s};
    QTest::newRow("cancelled") << FiltroEstadoVenta::Canceladas << 10 << 0 << QStringList{u"VTA-123456"_s};
}

void TestVentasHistorial::firstPageFiltersByState()
{
    QFETCH(FiltroEstadoVenta, estado);
    QFETCH(int, limite);
    QFETCH(int, desde);
    QFETCH(QStringList, esperados);
    tiendaDeBusqueda();
    QCOMPARE(folios(helper().ventas().paginaHistorial(estado, limite, desde)), esperados);
}

void TestVentasHistorial::cancellationSeenWithoutReloading()
{
    tiendaDeBusqueda();
    BuscadorVentas buscador;
    buscador.cargar(db());
    const qint64 id = db().scalar(u"SELECT id FROM ventas WHERE folio = 'VTA-000120'"_s).toLongLong();
    QCOMPARE(foliosDe(buscador.filtrar(u"12"_s, FiltroEstadoVenta::Canceladas)), QStringList{u"VTA-123456"_s});
    // No cargar follows, so the change must show in the data already loaded. The search before and
    // the one after use the same text and state, so a remembered result would be caught.
    buscador.marcarCancelada(id);
    QCOMPARE(foliosDe(buscador.filtrar(u"12"_s, FiltroEstadoVenta::Canceladas)),
             (QStringList{u"VTA-000120"_s, u"VTA-123456"_s}));
    QCOMPARE(foliosDe(buscador.filtrar(u"12"_s, FiltroEstadoVenta::Completadas)), QStringList{u"VTA-000012"_s});
}

void TestVentasHistorial::ticketReadsLinesDefaultsAndPhone()
{
    const qint64 conTelefono = cliente(u"Ana"_s);
    // The blanks around the number are stored on purpose; the ticket is expected to give it
    // trimmed.
    db().execute(u"UPDATE clientes SET telefono = ' 5512345678 ' WHERE id = ?"_s, {conTelefono});
    const qint64 p = producto(u"BAL-1"_s, 10);
    // Two pieces at 50 plus a service at 80 make the 180 expected below.
    NuevaVenta v = venta({linea(p, u"BAL-1"_s, 2, 50), servicio(u"Ajuste"_s, 80)}, FormaPago::Tarjeta);
    v.cliente = {conTelefono, u"Ana"_s};
    const VentaRegistrada r = helper().ventas().registrarVenta(v);
    // A line as an older program stored it: no code, no returned quantity.
    db().execute(u"INSERT INTO venta_detalles (venta_id, descripcion, cantidad, precio_unitario, importe, "
                 "cantidad_devuelta) VALUES (?, 'Tornillo', 1, 5, 5, NULL)"_s,
                 {r.id});

    const DetalleVenta d = helper().ventas().detalleVenta(r.id);
    QCOMPARE(d.venta.folio, r.folio);
    QCOMPARE(d.venta.fecha, r.fecha);
    QCOMPARE(d.venta.formaPago, u"Tarjeta"_s);
    QCOMPARE(d.venta.estado, u"completada"_s);
    QCOMPARE(d.venta.clienteId, conTelefono);
    QCOMPARE(d.clienteTelefono, u"5512345678"_s);
    // The line inserted by hand adds 5 to the details, which then sum to 185. The ticket must
    // still show 180, the amount kept with the sale, and not a sum of its lines.
    QCOMPARE(d.subtotal, 180.0);
    QCOMPARE(d.venta.total, 180.0);
    QCOMPARE(d.recibido, 180.0);
    QCOMPARE(d.corteId, 0);
    QCOMPARE(d.lineas.size(), 3);
    QCOMPARE(d.lineas[0].productoId, p);
    QCOMPARE(d.lineas[0].clave, u"BAL-1"_s);
    QCOMPARE(d.lineas[0].cantidad, 2.0);
    QCOMPARE(d.lineas[0].importe, 100.0);
    // A service has no product behind it, and its product id reads as 0.
    QCOMPARE(d.lineas[1].productoId, 0);
    QCOMPARE(d.lineas[1].descripcion, u"Ajuste"_s);
    QCOMPARE(d.lineas[2].clave, u"N/A"_s);
    QCOMPARE(d.lineas[2].cantidadDevuelta, 0.0);

    // The customer gone: no phone, the sale still read.
    db().execute(u"DELETE FROM clientes WHERE id = ?"_s, {conTelefono});
    QCOMPARE(helper().ventas().detalleVenta(r.id).clienteTelefono, QString());
}

void TestVentasHistorial::goneSaleIsNotFound()
{
    try {
        helper().ventas().detalleVenta(4242);
        // QFAIL records the failure and leaves the test when no exception arrives. The catch takes
        // only NoEncontrado, so another exception type would not pass as a missing sale.
        QFAIL("a gone sale was read");
    } catch (const NoEncontrado &e) {
        QCOMPARE(e.message(), u"Venta no encontrada"_s);
    }
}

void TestVentasHistorial::failedReadsThrow_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::addColumn<int>("lectura");
    // Each fragment is a piece of the SQL that the read with that number runs. The two go
    // together: if a query is reworded so that its fragment no longer matches, the row fails
    // because nothing throws.
    QTest::newRow("keys") << u"SELECT id, fecha, folio, estado FROM ventas"_s << 0;
    QTest::newRow("page by ids") << u"FROM ventas WHERE id IN"_s << 1;
    QTest::newRow("first page") << u"ORDER BY fecha DESC, id DESC LIMIT"_s << 2;
    QTest::newRow("ticket lines") << u"FROM venta_detalles WHERE venta_id"_s << 3;
}

void TestVentasHistorial::failedReadsThrow()
{
    QFETCH(QString, fragmento);
    QFETCH(int, lectura);
    tiendaDeBusqueda();
    BuscadorVentas buscador;
    buscador.cargar(db());
    // Taken before the failure is armed, since it serves both as the list to compare at the end
    // and as the source of existing ids for the page and ticket reads.
    const QList<qint64> antes = buscador.filtrar({}, FiltroEstadoVenta::Todos);
    db().injectFailure(fragmento);
    bool fallo = false;
    try {
        switch (lectura) {
        case 0:
            buscador.cargar(db());
            break;
        case 1:
            helper().ventas().ventasHistorial(antes);
            break;
        case 2:
            helper().ventas().paginaHistorial(FiltroEstadoVenta::Todos, 50);
            break;
        default:
            helper().ventas().detalleVenta(antes.first());
            break;
        }
    } catch (const DbError &) {
        fallo = true;
    }
    QVERIFY(fallo);
    // A failed reload keeps what the list had.
    QCOMPARE(buscador.filtrar({}, FiltroEstadoVenta::Todos), antes);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestVentasHistorial)
#include "test_ventas_historial.moc"
