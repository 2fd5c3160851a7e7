/*
 * Seeds a fresh database by hand, asks for a sales, receivables, workshop or commission report and
 * compares the result with figures worked out in advance. Rows go in through raw SQL or through
 * orden and asignar; the reports are reached through the DatabaseHelper singleton, and resumir
 * flattens their lists so that rows, columns and order are checked in one comparison. The
 * environment and the folio counter are renewed for each run, so expected folios depend only on
 * the insert order within a test. Tests whose period is relative to today fix the clock before
 * asking. The last test makes single queries fail and expects an exception.
 */
#include "database/database_helper.h"
#include "database/reportes/reportes_db.h"
#include "database/taller/taller_db.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Qt Test runs the private slots in order of declaration and calls init and cleanup around each
// row of a _data function, so no test can count on rows left by another.
class TestCajaReportes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The old environment has to be gone before the next one is built. With the assignment
        // alone the second would be constructed while the first still lived, and helper() reaches
        // one process-wide instance.
        m_env.reset();
        m_env = std::make_unique<TestEnv>();
        // receivables and mechanicCommissions expect their first order to be OT-0001, so the
        // numbering restarts with the data.
        m_folio = 0;
    }
    void cleanup() { m_env.reset(); }

    void inventoryRotation();
    void receivables();
    void workshopProductivity_data();
    void workshopProductivity();
    void mechanicCommissions();
    void sellerCommissions_data();
    void sellerCommissions();
    void reportSumsAddUpInCents();
    void failingReportQueriesThrow_data();
    void failingReportQueriesThrow();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    qint64 orden(const Row &values);
    void asignar(qint64 orden, qint64 mecanicoId, const QString &nombre, int activo = 1);
    static QStringList resumir(const QVariant &list, const QStringList &columns);
    // Owns the environment of the running test; cleanup destroys it even when a comparison has
    // failed and left the test early.
    std::unique_ptr<TestEnv> m_env;
    int m_folio = 0;
};

// Inserts an order and returns its id, which asignar needs. Customer 1 and an empty mechanic text
// are defaults, so a test names only the columns it cares about.
qint64 TestCajaReportes::orden(const Row &values)
{
    // The number is padded to four digits in base 10: the first call gives OT-0001, a twelfth
    // would give OT-0012.
    Row row{{u"folio"_s, u"OT-%1"_s.arg(++m_folio, 4, 10, QLatin1Char('0'))},
            {u"cliente_id"_s, 1},
            {u"mecanico_asignado"_s, u""_s}};
    // Inserting an existing key replaces its value, so the caller's values must come after the
    // defaults: a passed cliente_id of 99 wins over 1.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return db().insert(u"ordenes_servicio"_s, row);
}

// Links a mechanic to an order. An activo of 0 makes a withdrawn assignment, which the reports
// must ignore. The same pair may be inserted twice, and workshopProductivity relies on that.
void TestCajaReportes::asignar(qint64 ordenId, qint64 mecanicoId, const QString &nombre, int activo)
{
    db().insert(u"orden_servicio_mecanicos"_s, Row{{u"orden_id"_s, ordenId},
                                                   {u"mecanico_id"_s, mecanicoId},
                                                   {u"mecanico_nombre"_s, nombre},
                                                   {u"tipo_nivel"_s, u"Senior"_s},
                                                   {u"fecha_asignacion"_s, u"2025-03-01T09:00:00.000"_s},
                                                   {u"activo"_s, activo}});
}

// Rows of a result list as "a|b|c" texts, in order.
QStringList TestCajaReportes::resumir(const QVariant &list, const QStringList &columns)
{
    QStringList out;
    for (const QVariant &item : list.toList()) {
        const Row row = item.toMap();
        QStringList parts;
        // A dash marks a key that the row lacks, while a key present with an empty value gives an
        // empty text. In inventoryRotation this keeps a sale line without a code ("-|Sin clave")
        // apart from one with an empty code ("|Sin clave").
        for (const QString &column : columns)
            parts << (row.contains(column) ? rowText(row, column) : u"-"_s);
        out << parts.join(u'|');
    }
    return out;
}

void TestCajaReportes::inventoryRotation()
{
    // Product 3 has NULL in is_deleted and must count as not deleted. Product 4 is deleted and,
    // with stock 0 under a minimum of 5, would show up in the low stock list if the flag were
    // ignored.
    db().execute(u"INSERT INTO productos (id, clave, descripcion, costo, precio_publico, stock, stock_minimo, "
                 "is_deleted) VALUES "
                 "(1, 'BAL-01', 'Balata delantera', 100, 150, 5, 5, 0), "
                 "(2, 'FIL-02', 'Filtro', 40, 70, 6, 5, 0), "
                 "(3, 'BAL-01X', 'Balata recodificada', 90, 140, 2, 1, NULL), "
                 "(4, 'DEL-04', 'Borrado', 10, 20, 0, 5, 1)"_s);
    // Sale 2 has no state and still counts as sold; the cancelled sale 3 does not. The sale totals
    // are 0, so the income in the report can only come from the detail lines.
    db().execute(u"INSERT INTO ventas (id, folio, fecha, subtotal, total, estado) VALUES "
                 "(1, 'V1', '2025-03-01', 0, 0, 'completada'), (2, 'V2', '2025-03-02', 0, 0, NULL), "
                 "(3, 'V3', '2025-03-03', 0, 0, 'cancelada'), (4, 'V4', '2025-03-04', 0, 0, 'completada'), "
                 "(5, 'V5', '2025-03-05', 0, 0, 'completada'), (6, 'V6', '2025-03-06', 0, 0, 'completada')"_s);
    db().execute(u"INSERT INTO venta_detalles (venta_id, producto_id, clave, descripcion, cantidad, "
                 "precio_unitario, importe, cantidad_devuelta) VALUES "
                 "(1, 1, 'BAL-01', 'Balata delantera', 2, 150, 300, 0), "
                 "(1, 2, 'FIL-02', 'Filtro', 1, 70, 70, 0), "
                 "(2, 1, 'BAL-01', 'Balata delantera', 3, 150, 450, 1), "   // partly returned: counts whole
                 "(3, 1, 'BAL-01', 'Balata delantera', 10, 150, 1500, 0), " // cancelled sale
                 "(4, 3, 'BAL-01', 'Balata del.', 1, 150, 150, 0), "        // id of one product, code of another
                 "(5, NULL, 'FIL-02', 'Filtro', 4, 70, 280, 0), "
                 "(6, NULL, 'GEN-9', 'Genérico', 1, 10, 10, 0), "
                 "(6, NULL, NULL, 'Sin clave', 1, 5, 5, 0), "  // a missing code groups apart from an empty one
                 "(6, NULL, '', 'Sin clave', 1, 5, 5, 0)"_s);

    const Row r = helper().reportes().getReporteInventarioRotacion();
    const QStringList cols{u"clave"_s, u"descripcion"_s, u"total_vendido"_s, u"total_ingreso"_s,
                           u"stock"_s, u"costo"_s,       u"precio_publico"_s};
    // BAL-01 adds sales 1 and 2: 2 + 3 pieces and 300 + 450 = 750. FIL-02 joins the line with
    // product id 2 and the line with only the code: 1 + 4 pieces, 70 + 280 = 350. The line of
    // product 3 keeps its sold code and text but takes stock 2, cost 90 and price 140 from that
    // product. Among the rows of one piece an income of 5 stands before one of 150, so equal
    // quantities are not ranked by income.
    QCOMPARE(resumir(r.value(u"topVendidos"_s), cols),
             (QStringList{u"BAL-01|Balata delantera|5|750|5|100|150"_s, u"FIL-02|Filtro|5|350|6|40|70"_s,
                          u"-|Sin clave|1|5|-|-|-"_s, u"|Sin clave|1|5|-|-|-"_s,
                          u"BAL-01|Balata del.|1|150|2|90|140"_s, u"GEN-9|Genérico|1|10|-|-|-"_s}));
    // Three products remain: 5 + 6 + 2 = 13 pieces, at cost 500 + 240 + 180 = 920 and at sale
    // price 750 + 420 + 280 = 1450.
    const Row almacen = r.value(u"resumenAlmacen"_s).toMap();
    QCOMPARE(rowInt(almacen, u"total_items"_s), 3);
    QCOMPARE(rowDouble(almacen, u"total_piezas"_s), 13.0);
    QCOMPARE(rowDouble(almacen, u"costo_total_almacen"_s), 920.0);
    QCOMPARE(rowDouble(almacen, u"venta_total_almacen"_s), 1450.0);
    // The limit is inclusive: stock 5 with a minimum of 5 is low, stock 6 with a minimum of 5 is
    // not.
    QCOMPARE(resumir(r.value(u"stockBajo"_s), {u"clave"_s}), QStringList{u"BAL-01"_s});
}

// Of the seven orders seeded here two may be listed. Either spelling of the cancelled state, a
// deleted row, a customer id without a customer and a zero balance each keep an order out.
void TestCajaReportes::receivables()
{
    db().execute(u"INSERT INTO clientes (id, nombre, telefono, fecha_registro) VALUES "
                 "(1, 'Juan López', '5511', '2025-01-01'), (2, 'Ana Ruiz', '5522', '2025-01-01')"_s);
    db().execute(u"INSERT INTO motocicletas (id, cliente_id, marca_modelo, placas, fecha_registro) "
                 "VALUES (1, 1, 'Italika FT150', 'ABC1', '2025-01-01')"_s);
    // The total stays at 1000 in each order, so the pending balance, not the total, is what
    // decides.
    const auto conSaldo = [this](qint64 cliente, const QVariant &moto, double saldo, const QString &estado,
                                 int borrado = 0) {
        orden(Row{{u"cliente_id"_s, cliente},
                  {u"motocicleta_id"_s, moto},
                  {u"fecha_ingreso"_s, u"2025-03-01T10:00:00.000"_s},
                  {u"total"_s, 1000.0},
                  {u"saldo_pendiente"_s, saldo},
                  {u"estado"_s, estado},
                  {u"is_deleted"_s, borrado}});
    };
    // One cent on an order already delivered is still a debt, so neither the state nor a rounding
    // threshold may hide it.
    conSaldo(1, 1, 0.01, u"entregado"_s);          // OT-0001
    conSaldo(2, QVariant(), 800, u"en_proceso"_s); // OT-0002
    conSaldo(1, 1, 500, u"cancelado"_s);
    conSaldo(1, 1, 500, u"cancelada"_s);
    conSaldo(1, 1, 300, u"terminado"_s, 1);
    conSaldo(99, QVariant(), 400, u"terminado"_s); // no customer row
    conSaldo(1, 1, 0, u"entregado"_s);
    QStringList list;
    // Absent optionals and empty plates become a dash, so an order without a motorcycle ends in
    // "-|-" and cannot be confused with a shifted column.
    for (const OrdenPorCobrar &o : helper().reportes().getReporteCuentasPorCobrar())
        list << QStringList{o.folio, o.clienteNombre.value_or(u"-"_s), o.clienteTelefono,
                            QString::number(o.saldoPendiente), o.motoModelo.value_or(u"-"_s),
                            o.motoPlacas.isEmpty() ? u"-"_s : o.motoPlacas}
                    .join(u'|');
    QCOMPARE(list,
             (QStringList{u"OT-0002|Ana Ruiz|5522|800|-|-"_s, u"OT-0001|Juan López|5511|0.01|Italika FT150|ABC1"_s}));
}

void TestCajaReportes::workshopProductivity_data()
{
    QTest::addColumn<QString>("periodo");
    QTest::addColumn<QStringList>("mecanicos"); // mecanico|ordenes|mano de obra|refacciones|facturado
    QTest::addColumn<QStringList>("estados");   // estado|cantidad|importe, by estado
    // ordenes|mano de obra|refacciones|facturado, each finished order once (the one with
    // two mechanics stands in both their rows).
    QTest::addColumn<QString>("concluidas");
    // With the clock on Wednesday the 12th the week starts on 10 March. Beto has 100 + 400 of
    // labour and 200 + 100 of parts, 800 in all. The mechanic rows add up to 1310 but the finished
    // orders to 810, because the order of 500 with two mechanics stands in both their rows.
    QTest::newRow("week: from Monday, by intake or delivery")
        << u"Esta Semana"_s
        << QStringList{u"Beto|2|500|300|800"_s, u"Ana|1|400|100|500"_s, u"Taller General|1|10|0|10"_s}
        << QStringList{u"en_proceso|1|1000"_s, u"entregado|1|10"_s, u"terminado|2|800"_s} << u"3|510|300|810"_s;
    // The month adds the order of 50 delivered on 7 March: Beto's labour goes from 500 to 550 and
    // the delivered orders from 10 to 60.
    QTest::newRow("month") << u"Este Mes"_s
                           << QStringList{u"Beto|3|550|300|850"_s, u"Ana|1|400|100|500"_s,
                                          u"Taller General|1|10|0|10"_s}
                           << QStringList{u"en_proceso|1|1000"_s, u"entregado|2|60"_s, u"terminado|2|800"_s}
                           << u"4|560|300|860"_s;
    // The full history adds the order of 1 from February, which takes Ana from 400 to 401 of
    // labour.
    QTest::newRow("all history") << u"Histórico"_s
                                 << QStringList{u"Beto|3|550|300|850"_s, u"Ana|2|401|100|501"_s,
                                                u"Taller General|1|10|0|10"_s}
                                 << QStringList{u"en_proceso|1|1000"_s, u"entregado|3|61"_s, u"terminado|2|800"_s}
                                 << u"5|561|300|861"_s;
}

// An order is credited to its active assignments; without one, to the name in mecanico_asignado;
// and when that is empty too, to "Taller General". The orders below cover the three cases, and the
// rows of the _data function differ only in the period.
void TestCajaReportes::workshopProductivity()
{
    QFETCH(QString, periodo);
    QFETCH(QStringList, mecanicos);
    QFETCH(QStringList, estados);
    QFETCH(QString, concluidas);
    // Must be set before the report is requested, because week and month are counted back from
    // this moment.
    Clock::setFixed(QDateTime(QDate(2025, 3, 12), QTime(10, 0))); // a Wednesday
    const auto o = [this](const QString &estado, const QString &ingreso, const QVariant &entrega,
                          const QString &asignado, double mano, double refacciones, int borrado = 0) {
        return orden(Row{{u"estado"_s, estado},
                         {u"fecha_ingreso"_s, ingreso},
                         {u"fecha_entrega_real"_s, entrega},
                         {u"mecanico_asignado"_s, asignado},
                         {u"mano_obra"_s, mano},
                         {u"venta_refacciones"_s, refacciones},
                         {u"total"_s, mano + refacciones},
                         {u"is_deleted"_s, borrado}});
    };
    // Received last Friday, delivered on Monday; its only assignment is inactive.
    asignar(o(u"terminado"_s, u"2025-03-07T10:00:00.000"_s, u"2025-03-10T12:00:00.000"_s, u"Beto"_s, 100, 200), 3,
            u"Carlos"_s, 0);
    // Received and delivered on the Friday before, so the week leaves it out while the month and
    // the full history include it.
    o(u"entregado"_s, u"2025-03-07T10:00:00.000"_s, u"2025-03-07T18:00:00.000"_s, u"Beto"_s, 50, 0);
    // The two active assignments win over the "Taller General" text. Ana and Beto are each
    // credited with the full 400 + 100; the amount is not divided between them.
    const qint64 dos = o(u"terminado"_s, u"2025-03-12T09:00:00.000"_s, QVariant(), u"Taller General"_s, 400, 100);
    asignar(dos, 1, u"Ana"_s);
    asignar(dos, 2, u"Beto"_s);
    asignar(dos, 1, u"Ana"_s); // the same mechanic twice still counts the order once
    // Received in February but delivered on the 11th, so the delivery date alone brings it into
    // the week and the month.
    o(u"entregado"_s, u"2025-02-20T10:00:00.000"_s, u"2025-03-11T10:00:00.000"_s, u""_s, 10, 0);
    // An unfinished order appears in the summary by state, with 1000, but in no mechanic's row and
    // not in the finished totals.
    o(u"en_proceso"_s, u"2025-03-11T10:00:00.000"_s, QVariant(), u"Ana"_s, 1000, 0);
    // Neither this cancelled order nor the deleted one after it reaches an expected figure, the
    // summary by state included.
    o(u"cancelado"_s, u"2025-03-11T10:00:00.000"_s, QVariant(), u"Ana"_s, 99, 0);
    o(u"terminado"_s, u"2025-03-12T10:00:00.000"_s, QVariant(), u"Ana"_s, 77, 0, 1);
    o(u"entregado"_s, u"2025-02-10T10:00:00.000"_s, u"2025-02-12T10:00:00.000"_s, u"Ana"_s, 1, 0);

    const Row r = helper().reportes().getReporteTallerProductividad(periodo);
    QCOMPARE(resumir(r.value(u"productividadMecanicos"_s), {u"mecanico"_s, u"total_ordenes"_s, u"total_mano_obra"_s,
                                                            u"total_refacciones"_s, u"total_facturado"_s}),
             mecanicos);
    QStringList porEstado = resumir(r.value(u"resumenOrdenes"_s), {u"estado"_s, u"cantidad"_s, u"importe"_s});
    // Sorted here, so the test does not depend on the order in which the report returns the
    // states.
    porEstado.sort();
    QCOMPARE(porEstado, estados);
    // The totals are a single map; wrapping it in a list lets resumir flatten it like the others.
    QCOMPARE(resumir(QVariantList{r.value(u"totalesConcluidas"_s)},
                     {u"total_ordenes"_s, u"total_mano_obra"_s, u"total_refacciones"_s, u"total_facturado"_s}),
             QStringList{concluidas});
}

void TestCajaReportes::mechanicCommissions()
{
    db().execute(u"INSERT INTO clientes (id, nombre, fecha_registro) VALUES (1, 'Juan López', '2025-01-01')"_s);
    db().execute(u"INSERT INTO mecanicos (id, nombre, telefono, tipo_nivel, descripcion_nivel, activo) VALUES "
                 "(1, 'Ana', '5511', 'Senior', 'x', 1), (2, 'Beto', NULL, 'Junior', 'x', 1), "
                 "(3, 'Carlos', NULL, 'Junior', 'x', 0)"_s);
    // Ana earns on labour and Beto on the order total, which gives them different bases for the
    // same order. Carlos is inactive, and his 50 percent would stand out if he were paid.
    QCOMPARE(helper().taller().updateComisionMecanico(1, u"mano_obra"_s, 10), 1);
    QCOMPARE(helper().taller().updateComisionMecanico(2, u"total_orden"_s, 10), 1);
    QCOMPARE(helper().taller().updateComisionMecanico(3, u"total_orden"_s, 50), 1);
    const auto o = [this](const QString &estado, const QString &ingreso, const QString &asignado, double mano,
                          double total, qint64 cliente = 1) {
        return orden(Row{{u"estado"_s, estado},
                         {u"fecha_ingreso"_s, ingreso},
                         {u"mecanico_asignado"_s, asignado},
                         {u"mano_obra"_s, mano},
                         {u"total"_s, total},
                         {u"cliente_id"_s, cliente}});
    };
    // Becomes OT-0001. Ana gets 10 percent of 800 = 80 and Beto 10 percent of 2000 = 200: each
    // earns on the full base, however many mechanics share the order.
    const qint64 uno = o(u"terminado"_s, u"2025-03-05T10:00:00.000"_s, u"Taller General"_s, 800, 2000);
    asignar(uno, 1, u"Ana"_s);
    asignar(uno, 2, u"Beto"_s);
    asignar(uno, 3, u"Carlos"_s); // an inactive mechanic has no row
    // Without an assignment the text is matched to Ana despite its blanks and lower case. Customer
    // 99 has no row, so the detail reads "Cliente General". The late hour shows that the last day
    // counts up to its end.
    o(u"entregado"_s, u"2025-03-15T23:10:00.000"_s, u"  ana "_s, 500, 900, 99);
    // An active assignment is not enough: this order is unfinished and the next one cancelled, so
    // neither pays.
    asignar(o(u"en_proceso"_s, u"2025-03-06T10:00:00.000"_s, u""_s, 300, 300), 1, u"Ana"_s);
    asignar(o(u"cancelado"_s, u"2025-03-06T10:00:00.000"_s, u""_s, 300, 300), 1, u"Ana"_s);
    // Six hours before the period starts.
    asignar(o(u"terminado"_s, u"2025-02-28T18:00:00.000"_s, u""_s, 300, 300), 2, u"Beto"_s);
    // A withdrawn assignment pays nothing, and the text names no mechanic who could take its
    // place.
    asignar(o(u"terminado"_s, u"2025-03-10T10:00:00.000"_s, u"Taller General"_s, 100, 100), 1, u"Ana"_s, 0);
    // Midnight is one second past the end of the period, so this order is out.
    asignar(o(u"terminado"_s, u"2025-03-16T00:00:00.000"_s, u""_s, 300, 300), 1, u"Ana"_s);

    const Row r = helper().taller().calcularReporteComisiones(QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                                                     QDateTime(QDate(2025, 3, 15), QTime(23, 59, 59)));
    QCOMPARE(rowText(r, u"periodo_desde"_s), u"2025-03-01"_s);
    QCOMPARE(rowText(r, u"periodo_hasta"_s), u"2025-03-15"_s);
    // Ana has 800 + 500 = 1300 and 10 percent of it. Beto's NULL phone shows as an empty text, not
    // a dash, because the key is present in these rows.
    QCOMPARE(
        resumir(r.value(u"mecanicos"_s), {u"nombre"_s, u"telefono"_s, u"tipo"_s, u"porcentaje"_s, u"tipo_comision"_s,
                                          u"cantidad_trabajos"_s, u"base_total"_s, u"comision_total"_s}),
        (QStringList{u"Ana|5511|mecanico|10|mano_obra|2|1300|130"_s, u"Beto||mecanico|10|total_orden|1|2000|200"_s}));
    const QVariant anaDetalles = r.value(u"mecanicos"_s).toList().value(0).toMap().value(u"detalles"_s);
    QCOMPARE(resumir(anaDetalles, {u"folio"_s, u"fecha"_s, u"cliente"_s, u"mano_obra"_s, u"total"_s, u"base"_s,
                                   u"comision"_s, u"estado"_s}),
             (QStringList{u"OT-0001|2025-03-05T10:00:00.000|Juan López|800|2000|800|80|terminado"_s,
                          u"OT-0002|2025-03-15T23:10:00.000|Cliente General|500|900|500|50|entregado"_s}));
    // The sum of both bases, 1300 + 2000. Despite its key it includes Beto's order total, not just
    // labour.
    QCOMPARE(rowDouble(r, u"total_base_mano_obra"_s), 3300.0);
    QCOMPARE(rowDouble(r, u"total_comisiones_mecanicos"_s), 330.0);
    QCOMPARE(rowInt(r, u"total_ots"_s), 3);
    // The list of mechanics with a commission also leaves out the inactive Carlos.
    QCOMPARE(helper().taller().getMecanicosComisiones().size(), 2);
}

void TestCajaReportes::sellerCommissions_data()
{
    QTest::addColumn<QStringList>("usuarios");   // uuid|nombre|porcentaje of the active users
    QTest::addColumn<QStringList>("vendedores"); // nombre|ventas|base|comision
    // The only active seller takes the sales without a user and those of the default key as well
    // as her own: 1000 + 200 + 300 + 400 = 1900, and 5 percent is 95.
    QTest::newRow("one seller takes the default key")
        << QStringList{u"usr_b|Beatriz|5"_s} << QStringList{u"Beatriz|4|1900|95"_s};
    // The sale without a user goes to the owner of the default key: 1000 + 400 = 1400, and 2
    // percent is 28. The sale of 200 with an empty user text is in neither row.
    QTest::newRow("two sellers: default key only for its owner")
        << QStringList{u"usr_lider_default|Líder / Administrador|2"_s, u"usr_b|Beatriz|5"_s}
        << QStringList{u"Beatriz|1|300|15"_s, u"Líder / Administrador|2|1400|28"_s};
    QTest::newRow("no active user: the built-in seller")
        << QStringList{} << QStringList{u"Líder / Vendedor Principal|3|1600|0"_s};
}

void TestCajaReportes::sellerCommissions()
{
    QFETCH(QStringList, usuarios);
    QFETCH(QStringList, vendedores);
    // Starting with nobody active lets each data row decide exactly who sells. The default user is
    // already in the fresh database, so it is switched on below instead of inserted.
    db().execute(u"UPDATE usuarios SET activo = 0"_s);
    for (const QString &usuario : usuarios) {
        const QStringList parts = usuario.split(u'|');
        if (parts.at(0) == u"usr_lider_default"_s) {
            db().execute(u"UPDATE usuarios SET activo = 1 WHERE uuid = 'usr_lider_default'"_s);
        } else {
            db().insert(u"usuarios"_s, Row{{u"uuid"_s, parts.at(0)}, {u"nombre"_s, parts.at(1)}, {u"activo"_s, 1}});
        }
        // The commission is set by numeric id, which the database assigns, so it is looked up
        // through the uuid.
        const qint64 id = db().scalar(u"SELECT id FROM usuarios WHERE uuid = ?"_s, {parts.at(0)}).toLongLong();
        QCOMPARE(helper().taller().updateComisionUsuario(id, parts.at(2).toDouble()), 1);
    }
    const auto venta = [this](const QVariant &usuario, double total, const QString &fecha,
                              const QString &estado = u"completada"_s) {
        db().insert(u"ventas"_s, Row{{u"folio"_s, u"V-%1"_s.arg(++m_folio)},
                                     {u"fecha"_s, fecha},
                                     {u"subtotal"_s, total},
                                     {u"total"_s, total},
                                     {u"usuario_id"_s, usuario},
                                     {u"estado"_s, estado}});
    };
    venta(QVariant(), 1000, u"2025-03-15T18:00:00.000"_s);
    venta(u""_s, 200, u"2025-03-02T10:00:00.000"_s);
    venta(u"usr_b"_s, 300, u"2025-03-03T10:00:00.000"_s);
    // This cancelled sale and the next one, a second past midnight after the last day, count for
    // nobody.
    venta(QVariant(), 500, u"2025-03-04T10:00:00.000"_s, u"cancelada"_s);
    venta(QVariant(), 700, u"2025-03-16T00:00:01.000"_s);
    venta(u"usr_lider_default"_s, 400, u"2025-03-04T11:00:00.000"_s);

    const Row r = helper().taller().calcularReporteComisiones(QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
                                                     QDateTime(QDate(2025, 3, 15), QTime(23, 59, 59)));
    QCOMPARE(
        resumir(r.value(u"vendedores"_s), {u"nombre"_s, u"cantidad_trabajos"_s, u"base_total"_s, u"comision_total"_s}),
        vendedores);
    // The expected total is derived from the data row, for example 15 + 28 = 43 with two sellers.
    double comisiones = 0;
    for (const QString &v : vendedores)
        comisiones += v.split(u'|').at(3).toDouble();
    QCOMPARE(rowDouble(r, u"total_comisiones_vendedores"_s), comisiones);
    // No workshop orders are seeded, so the mechanics add nothing and the grand total equals the
    // sellers' part.
    QCOMPARE(rowDouble(r, u"gran_total_comisiones"_s), comisiones);
    const Row primero = r.value(u"vendedores"_s).toList().value(0).toMap();
    QCOMPARE(rowText(primero, u"tipo"_s), u"vendedor"_s);
    const Row detalle = primero.value(u"detalles"_s).toList().value(0).toMap();
    // The sales carry no customer, which the detail shows as a counter sale.
    QCOMPARE(rowText(detalle, u"cliente"_s), u"Mostrador"_s);
}

// Exact text of a figure: a fuzzy compare would let a sum off the cent pass.
static QString exacto(const QVariant &pesos)
{
    // Seventeen significant digits tell two different doubles apart: 0.1 + 0.2 prints
    // 0.30000000000000004, while 0.3 prints 0.29999999999999999.
    return QString::number(pesos.toDouble(), 'g', 17);
}

void TestCajaReportes::reportSumsAddUpInCents()
{
    // "Hoy" has to be the day on which the orders below are received.
    Clock::setFixed(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
    // With one piece of each, cost adds 0.1 + 0.2 and price 0.2 + 0.1, so both warehouse values
    // must be exactly 0.3.
    db().execute(
        u"INSERT INTO productos (id, clave, descripcion, costo, precio_publico, stock, stock_minimo, "
        "is_deleted) VALUES (1, 'A', 'Tornillo', 0.1, 0.2, 1, 0, 0), (2, 'B', 'Rondana', 0.2, 0.1, 1, 0, 0)"_s);
    db().execute(u"INSERT INTO ventas (id, folio, fecha, subtotal, total, estado) VALUES "
                 "(1, 'V1', '2025-03-01', 0, 0, 'completada'), (2, 'V2', '2025-03-02', 0, 0, 'completada')"_s);
    db().execute(u"INSERT INTO venta_detalles (venta_id, producto_id, clave, descripcion, cantidad, "
                 "precio_unitario, importe) VALUES (1, 1, 'A', 'Tornillo', 1, 0.1, 0.1), "
                 "(2, 1, 'A', 'Tornillo', 1, 0.2, 0.2)"_s);
    // Labour, parts and total hold the same amount. A billed total of 0.3 therefore comes from the
    // total column; labour plus parts would give 0.6.
    for (const double monto : {0.1, 0.2}) {
        orden(Row{{u"estado"_s, u"terminado"_s},
                  {u"fecha_ingreso"_s, u"2025-03-12T09:00:00.000"_s},
                  {u"mano_obra"_s, monto},
                  {u"venta_refacciones"_s, monto},
                  {u"total"_s, monto}});
    }
    const Row inventario = helper().reportes().getReporteInventarioRotacion();
    const Row top = inventario.value(u"topVendidos"_s).toList().value(0).toMap();
    QCOMPARE(exacto(top.value(u"total_ingreso"_s)), exacto(0.3));
    const Row almacen = inventario.value(u"resumenAlmacen"_s).toMap();
    QCOMPARE(exacto(almacen.value(u"costo_total_almacen"_s)), exacto(0.3));
    QCOMPARE(exacto(almacen.value(u"venta_total_almacen"_s)), exacto(0.3));

    const Row taller = helper().reportes().getReporteTallerProductividad(u"Hoy"_s);
    const Row mecanico = taller.value(u"productividadMecanicos"_s).toList().value(0).toMap();
    // orden leaves the mechanic text empty and nobody is assigned, so both orders fall into one
    // row and are really summed.
    QCOMPARE(rowText(mecanico, u"mecanico"_s), u"Taller General"_s);
    QCOMPARE(exacto(mecanico.value(u"total_mano_obra"_s)), exacto(0.3));
    QCOMPARE(exacto(mecanico.value(u"total_refacciones"_s)), exacto(0.3));
    QCOMPARE(exacto(mecanico.value(u"total_facturado"_s)), exacto(0.3));
    const Row estado = taller.value(u"resumenOrdenes"_s).toList().value(0).toMap();
    QCOMPARE(exacto(estado.value(u"importe"_s)), exacto(0.3));
}

// Each fragment is a piece of the SQL text of one query. The rows of one operation hit its
// different queries, so a failure after others have succeeded is covered too. When a query is
// reworded its fragment must follow, or the fault no longer meets it.
void TestCajaReportes::failingReportQueriesThrow_data()
{
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("best sellers") << u"inventario"_s << u"FROM venta_detalles d"_s;
    QTest::newRow("warehouse value") << u"inventario"_s << u"AS total_items"_s;
    QTest::newRow("low stock") << u"inventario"_s << u"stock <= stock_minimo"_s;
    QTest::newRow("receivables") << u"cobrar"_s << u"FROM ordenes_servicio"_s;
    QTest::newRow("mechanics") << u"taller"_s << u"WITH participacion"_s;
    QTest::newRow("orders by state") << u"taller"_s << u"GROUP BY o.estado"_s;
    QTest::newRow("workshop totals") << u"taller"_s << u"AS total_facturado FROM ordenes_servicio o"_s;
}

// A failed query is a failed report, never an empty or partial one.
void TestCajaReportes::failingReportQueriesThrow()
{
    QFETCH(QString, operacion);
    QFETCH(QString, fragmento);
    // The fault has to be in place before the report runs. The tables need no rows, since an empty
    // result would return normally and only the fault can cause the exception.
    db().injectFailure(fragmento);
    if (operacion == u"inventario"_s)
        QVERIFY_THROWS_EXCEPTION(DbError, helper().reportes().getReporteInventarioRotacion());
    else if (operacion == u"cobrar"_s)
        QVERIFY_THROWS_EXCEPTION(DbError, helper().reportes().getReporteCuentasPorCobrar());
    else
        QVERIFY_THROWS_EXCEPTION(DbError, helper().reportes().getReporteTallerProductividad(u"Histórico"_s));
}

// Provides a main with a QCoreApplication, so no display is needed. The moc include after it is
// required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCajaReportes)
#include "test_caja_reportes.moc"
