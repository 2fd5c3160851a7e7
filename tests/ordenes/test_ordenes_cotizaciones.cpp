// Quotes: saving with lines, the list, state and soft delete, and the conversion into
// a service order.

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/ordenes/ordenes_db.h"
#include "ordenes_fixture.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Taller;

// Each test drives the quote store through helper().cotizaciones() and compares the result, or the
// rows and stock behind it, with fixed values. init() gives every test function and every data row
// a fresh environment holding one customer, one motorcycle and one product with five in stock,
// whose ids the tests share through the members. cotizacion() and lineasDeCotizacion() build input
// rows from those ids, so init() must have run first. Tests of refused or failing operations take
// a foto() snapshot after their set-up and expect it unchanged afterwards. Fixed folios such as
// COT-0001 and times such as 10:31 hold because numbering and the test clock start again with each
// environment.
class TestOrdenesCotizaciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    // QtTest runs this after every test function and data row, also after a failed one, so no
    // environment outlives its test.
    void cleanup() { m_env.reset(); }

    void guardarConLineas();
    void busqueda_data();
    void busqueda();
    void estadoYBorrado();
    void conversion();
    void conversionSinLineasConservaTotales();
    void conversionConProductoBorrado();
    void cotizacionInexistente_data();
    void cotizacionInexistente();
    void conversionRechazada_data();
    void conversionRechazada();
    void fallasNoDejanNada_data();
    void fallasNoDejanNada();

private:
    Row cotizacion(const Row &extra = {});
    Rows lineasDeCotizacion();
    // The ids are assigned again by init() for each test; a value kept from an earlier test would
    // point into a database that is gone.
    qint64 m_ana = 0;
    qint64 m_italika = 0;
    qint64 m_bujia = 0; // stock 5
    std::unique_ptr<TestEnv> m_env;
};

void TestOrdenesCotizaciones::init()
{
    // The old environment must go before the new one is built. With the assignment alone,
    // make_unique would construct the second while the first was still alive.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_ana = cliente(u"Ana López"_s, u"555-1234"_s);
    // The motorcycle needs its owner's id, so the customer has to be created first.
    m_italika = moto(m_ana, u"Italika FT150"_s, u"ABC-12"_s);
    m_bujia = producto(u"BUJ-1"_s, 5);
}

// Builds a complete quote header and lays the caller's fields over it. A key in extra replaces the
// default or adds a field, so {id} turns the row into an edit and {total: 900} changes just the
// total.
Row TestOrdenesCotizaciones::cotizacion(const Row &extra)
{
    // The amounts agree with each other: cost 500 + profit 300 = sale 800, and 800 + labour 350 =
    // total 1150. They deliberately differ from the sums of lineasDeCotizacion(), which lets a
    // test tell whether a total came from the header or from the lines.
    Row row{{u"cliente_id"_s, m_ana},
            {u"motocicleta_id"_s, m_italika},
            {u"fecha"_s, u"2025-03-09 10:30:00"_s},
            {u"vigencia_dias"_s, 7},
            {u"costo_refacciones"_s, 500.0},
            {u"utilidad_refacciones"_s, 300.0},
            {u"venta_refacciones"_s, 800.0},
            {u"mano_obra"_s, 350.0},
            {u"total"_s, 1150.0},
            {u"estado"_s, u"borrador"_s},
            {u"notas"_s, u"Cambio de bujía y afinación"_s},
            {u"fotos"_s, u"[\"aGVsbG8=\"]"_s}};
    // insert() overwrites an existing key, which is why the extras are applied after the defaults.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return row;
}

// Returns four lines in a fixed order, one for each case the conversion treats differently: a
// local part with a product, labour, a part without a product, and a supplier part. Tests address
// them by index 0 to 3, so a new line belongs at the end, and the sums expected in conversion()
// change with it.
Rows TestOrdenesCotizaciones::lineasDeCotizacion()
{
    // The supplier line names the same product as the local one, so it shows that the origin, not
    // the product id, decides whether stock is taken. Its price follows from cost and margin: 400
    // plus 60 percent is 640. The sync_status of 9 is there to be ignored by the save.
    Row proveedor{{u"descripcion"_s, u"Faro LED"_s},
                  {u"tipo"_s, u"refaccion"_s},
                  {u"cantidad"_s, 1},
                  {u"costo_unitario"_s, 400.0},
                  {u"precio_unitario"_s, 640.0},
                  {u"importe"_s, 640.0},
                  {u"producto_id"_s, m_bujia},
                  {u"tipo_origen"_s, u"sobre_pedido"_s},
                  {u"proveedor_id"_s, 3},
                  {u"proveedor_nombre"_s, u"Refacciones del Norte"_s},
                  {u"clave_externa"_s, u"RN-889"_s},
                  {u"costo_proveedor"_s, 400.0},
                  {u"margen_aplicado"_s, 60.0},
                  {u"sync_status"_s, 9}};
    Row bujia = linea(u"Bujía"_s, 2, 80, u"refaccion"_s, m_bujia);
    bujia.insert(u"tipo_origen"_s, u"local"_s);
    return {bujia, linea(u"Afinación"_s, 1, 350, u"mano_obra"_s), linea(u"Tornillería"_s, 4, 5, u"refaccion"_s),
            proveedor};
}

void TestOrdenesCotizaciones::guardarConLineas()
{
    // The 42 is a link supplied by the caller, which the save has to drop; no order exists in this
    // test.
    const qint64 id =
        helper().cotizaciones().saveCotizacion(cotizacion({{u"orden_servicio_id"_s, 42}}), lineasDeCotizacion());
    const Row guardada = helper().cotizaciones().getCotizacionById(id).value();
    QCOMPARE(rowText(guardada, u"folio"_s), u"COT-0001"_s);
    QCOMPARE(rowText(guardada, u"cliente_nombre"_s), u"Ana López"_s);
    QCOMPARE(rowText(guardada, u"moto_placas"_s), u"ABC-12"_s);
    QCOMPARE(rowText(guardada, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QVERIFY(!guardada.contains(u"orden_servicio_id"_s)); // only the conversion links an order

    const Rows lineas = helper().cotizaciones().getCotizacionDetalles(id);
    QCOMPARE(lineas.size(), 4);
    // The line was saved with a product id and without the key, so BUJ-1 has to be looked up from
    // the product when the lines are read.
    QCOMPARE(rowText(lineas[0], u"producto_clave"_s), u"BUJ-1"_s);
    QCOMPARE(rowText(lineas[1], u"tipo"_s), u"mano_obra"_s);
    const Row &proveedor = lineas[3];
    QCOMPARE(rowText(proveedor, u"tipo_origen"_s), u"sobre_pedido"_s);
    QCOMPARE(rowText(proveedor, u"proveedor_nombre"_s), u"Refacciones del Norte"_s);
    QCOMPARE(rowText(proveedor, u"clave_externa"_s), u"RN-889"_s);
    QCOMPARE(rowDouble(proveedor, u"costo_proveedor"_s), 400.0);
    QCOMPARE(rowDouble(proveedor, u"margen_aplicado"_s), 60.0);
    // The input said 9, so a stored 0 shows that the caller's value was not copied.
    QCOMPARE(rowInt(proveedor, u"sync_status"_s), 0);

    // An edit replaces the lines with exactly the given ones, under new ids.
    Clock::advance(60'000);
    const Rows viejas = lineas;
    // The id in the header makes this an edit of the same quote. The two old lines still carry
    // their own ids, so the check below also proves that those ids are not reused.
    helper().cotizaciones().saveCotizacion(
        cotizacion({{u"id"_s, id}, {u"folio"_s, u"COT-0001"_s}, {u"total"_s, 900.0}}),
        Rows{viejas[0], viejas[1], linea(u"Aceite"_s, 1, 150)});
    const Rows nuevas = helper().cotizaciones().getCotizacionDetalles(id);
    QCOMPARE(nuevas.size(), 3);
    QCOMPARE(rowText(nuevas[2], u"descripcion"_s), u"Aceite"_s);
    for (const Row &nueva : nuevas) {
        for (const Row &vieja : viejas)
            QVERIFY(rowInt(nueva, u"id"_s) != rowInt(vieja, u"id"_s));
    }
    const Row editada = helper().cotizaciones().getCotizacionById(id).value();
    QCOMPARE(rowDouble(editada, u"total"_s), 900.0);
    // The edit comes one minute after the creation: created_at must stay at 10:30 while updated_at
    // moves to 10:31.
    QCOMPARE(rowText(editada, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowText(editada, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
    QCOMPARE(stock(m_bujia), 5.0); // quotes never touch stock
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s).toInt(), 0);
}

// Each row gives a search text and the exact folios expected, in order. busqueda() saves COT-0001
// for Ana's Italika, COT-0002 which it deletes, and COT-0003 for Beto's Vento.
void TestOrdenesCotizaciones::busqueda_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperados");
    // Blanks count as no filter, so both live quotes come back, the later one first.
    QTest::newRow("sin texto") << u"  "_s << QStringList{u"COT-0003"_s, u"COT-0001"_s};
    QTest::newRow("folio") << u"cot-0003"_s << QStringList{u"COT-0003"_s};
    QTest::newRow("cliente") << u"BETO"_s << QStringList{u"COT-0003"_s};
    QTest::newRow("modelo") << u"italika"_s << QStringList{u"COT-0001"_s};
    QTest::newRow("placas") << u"xyz"_s << QStringList{u"COT-0003"_s};
    // Ana's phone is 555-1234, so this text would find COT-0001 if the phone were searched.
    QTest::newRow("el teléfono no se busca") << u"1234"_s << QStringList{};
    QTest::newRow("nombre sin acento") << u"ruiz"_s << QStringList{u"COT-0003"_s};
    QTest::newRow("nombre con acento y mayúsculas") << u"RUÍZ"_s << QStringList{u"COT-0003"_s};
    QTest::newRow("% no coincide con todo") << u"%"_s << QStringList{};
    // As an SQL wildcard the underscore would match the hyphen in COT-0003; the search has to take
    // it literally.
    QTest::newRow("_ no es un comodín") << u"cot_0003"_s << QStringList{};
    QTest::newRow("borrada no aparece") << u"0002"_s << QStringList{};
}

void TestOrdenesCotizaciones::busqueda()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperados);
    const qint64 beto = cliente(u"Beto Ruíz"_s, u"555-9876"_s);
    const qint64 vento = moto(beto, u"Vento"_s, u"XYZ-99"_s);
    helper().cotizaciones().saveCotizacion(cotizacion(), {});
    // The quote is saved and deleted in one step. It still uses up COT-0002, which is why the next
    // quote becomes COT-0003.
    helper().cotizaciones().deleteCotizacion(helper().cotizaciones().saveCotizacion(cotizacion(), {}));
    helper().cotizaciones().saveCotizacion(cotizacion({{u"cliente_id"_s, beto}, {u"motocicleta_id"_s, vento}}), {});
    QStringList folios;
    for (const Row &row : helper().cotizaciones().getCotizaciones(texto))
        folios << rowText(row, u"folio"_s);
    // The lists are compared element by element, so a wrong order fails just like a missing folio.
    QCOMPARE(folios, esperados);
}

void TestOrdenesCotizaciones::estadoYBorrado()
{
    const qint64 id = helper().cotizaciones().saveCotizacion(cotizacion(), lineasDeCotizacion());
    Clock::advance(60'000);
    helper().cotizaciones().updateEstadoCotizacion(id, u"Aceptada"_s);
    QCOMPARE(rowText(helper().cotizaciones().getCotizacionById(id).value(), u"estado"_s), u"Aceptada"_s);
    QCOMPARE(rowText(helper().cotizaciones().getCotizacionById(id).value(), u"updated_at"_s),
             u"2025-03-09T10:31:00.000"_s);
    // Deletion hides the header from both the lookup by id and the list, yet the lines remain
    // readable through the quote's id.
    helper().cotizaciones().deleteCotizacion(id);
    QVERIFY(!helper().cotizaciones().getCotizacionById(id).has_value());
    QVERIFY(helper().cotizaciones().getCotizaciones().isEmpty());
    QCOMPARE(helper().cotizaciones().getCotizacionDetalles(id).size(), 4); // the lines stay
}

// Follows one accepted quote through the whole conversion: the new order, its totals, its lines,
// the stock movement, and the link written back to the quote. The clock moves a minute between
// saving and converting, so times taken at the conversion (10:31) differ from those of the quote
// (10:30).
void TestOrdenesCotizaciones::conversion()
{
    const qint64 id =
        helper().cotizaciones().saveCotizacion(cotizacion({{u"estado"_s, u"Aceptada"_s}}), lineasDeCotizacion());
    // With OT-0001 used up, the converted order must take the next number instead of one derived
    // from COT-0001.
    helper().ordenes().saveOrdenServicio(orden(m_ana), {}, true); // OT-0001 is taken
    Clock::advance(60'000);

    const qint64 ordenId = helper().cotizaciones().convertirCotizacionAOrden(id);

    // From here on the name orden means this row and hides the function orden() called above.
    const Row orden = helper().ordenes().getOrdenServicioById(ordenId).value();
    QCOMPARE(rowText(orden, u"folio"_s), u"OT-0002"_s);
    QCOMPARE(rowText(orden, u"estado"_s), u"en_proceso"_s);
    QCOMPARE(rowInt(orden, u"cotizacion_id"_s), id);
    QCOMPARE(rowText(orden, u"cotizacion_folio"_s), u"COT-0001"_s);
    QCOMPARE(rowInt(orden, u"motocicleta_id"_s), m_italika);
    QCOMPARE(rowText(orden, u"fecha_ingreso"_s), u"2025-03-09T10:31:00.000"_s);
    // The estimated delivery is two days after intake: March 9 at 10:31 gives March 11 at 10:31.
    QCOMPARE(rowText(orden, u"fecha_estimada_entrega"_s), u"2025-03-11T10:31:00.000"_s);
    QCOMPARE(rowText(orden, u"motivo_ingreso"_s), u"Servicio según cotización COT-0001"_s);
    QCOMPARE(rowText(orden, u"diagnostico"_s), u"Cambio de bujía y afinación"_s);
    QCOMPARE(rowText(orden, u"nivel_combustible"_s), u"1/2"_s);
    QCOMPARE(rowText(orden, u"fotos_recepcion"_s), u"[\"aGVsbG8=\"]"_s);
    QCOMPARE(rowText(orden, u"fotos_entrega"_s), u"[]"_s);
    // The totals follow from the lines (the quote's own say 1,150): parts 160 + 20 + 640,
    // labour 350; cost 96 + 12 + 400.
    QCOMPARE(rowDouble(orden, u"venta_refacciones"_s), 820.0);
    QCOMPARE(rowDouble(orden, u"costo_refacciones"_s), 508.0);
    QCOMPARE(rowDouble(orden, u"mano_obra"_s), 350.0);
    // 820 of parts plus 350 of labour is 1170. With no advance carried over, the pending balance
    // is the same amount.
    QCOMPARE(rowDouble(orden, u"total"_s), 1170.0);
    QCOMPARE(rowDouble(orden, u"anticipo"_s), 0.0);
    QCOMPARE(rowDouble(orden, u"saldo_pendiente"_s), 1170.0);
    QCOMPARE(rowInt(orden, u"tiene_partidas_proveedor"_s), 1);
    // One supplier line is enough to flag the order and leave its parts waiting; compare the
    // conversion without lines, which ends as completas.
    QCOMPARE(rowText(orden, u"estado_piezas"_s), u"esperando_proveedor"_s);
    QVERIFY(helper().ordenes().getAbonosOrdenServicio(ordenId).isEmpty());

    // Only the local part with a product takes stock; the supplier part keeps its origin.
    QCOMPARE(kardex(), QStringList{u"BUJ-1 5→3 (-2) salida | Refacción para Orden de Trabajo OT-0002 | "
                                   "Orden: OT-0002 · Ana López"_s});
    const Rows lineas = helper().ordenes().getOrdenServicioDetalles(ordenId);
    QCOMPARE(lineas.size(), 4);
    QList<int> banderas;
    for (const Row &linea : lineas)
        banderas << int(rowInt(linea, u"descontado_inventario"_s));
    // The flags follow the line order. The screws have no product, and the supplier line has one
    // but is on order, so neither is marked as taken from stock.
    QCOMPARE(banderas, (QList<int>{1, 0, 0, 0}));
    QCOMPARE(rowText(lineas[1], u"tipo"_s), u"mano_obra"_s);
    QCOMPARE(rowDouble(lineas[2], u"cantidad"_s), 4.0);
    const Row &proveedor = lineas[3];
    QCOMPARE(rowText(proveedor, u"tipo_origen"_s), u"sobre_pedido"_s);
    QCOMPARE(rowInt(proveedor, u"proveedor_id"_s), 3);
    QCOMPARE(rowText(proveedor, u"proveedor_nombre"_s), u"Refacciones del Norte"_s);
    QCOMPARE(rowText(proveedor, u"clave_externa"_s), u"RN-889"_s);
    QCOMPARE(rowDouble(proveedor, u"costo_proveedor"_s), 400.0);
    QCOMPARE(rowDouble(proveedor, u"margen_aplicado"_s), 60.0);
    QCOMPARE(rowInt(proveedor, u"surtido_proveedor"_s), 0);

    // Read straight from the table, so the check sees the stored columns themselves.
    const Row convertida = db().rawQuery(u"SELECT * FROM cotizaciones WHERE id = ?"_s, {id}).value(0);
    QCOMPARE(rowText(convertida, u"estado"_s), u"convertida"_s);
    QCOMPARE(rowInt(convertida, u"orden_servicio_id"_s), ordenId);
    QCOMPARE(rowText(convertida, u"orden_servicio_folio"_s), u"OT-0002"_s);
    QCOMPARE(rowText(convertida, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);

    // A second conversion is refused: no second order, no second take of stock.
    QVERIFY_THROWS_EXCEPTION(RechazoOrden, helper().cotizaciones().convertirCotizacionAOrden(id));
    QCOMPARE(stock(m_bujia), 3.0);
    QCOMPARE(helper().ordenes().getOrdenesServicio().size(), 2);
}

// Without lines there is nothing to add up, so the order takes the amounts of the quote's header
// instead of dropping to zero.
void TestOrdenesCotizaciones::conversionSinLineasConservaTotales()
{
    const qint64 id = helper().cotizaciones().saveCotizacion(cotizacion({{u"total"_s, 1150.004}}), {});
    const qint64 ordenId = helper().cotizaciones().convertirCotizacionAOrden(id);
    const Row orden = ordenGuardada(ordenId);
    QCOMPARE(rowDouble(orden, u"costo_refacciones"_s), 500.0);
    QCOMPARE(rowDouble(orden, u"venta_refacciones"_s), 800.0);
    QCOMPARE(rowDouble(orden, u"mano_obra"_s), 350.0);
    // Comparing doubles with QCOMPARE is approximate, so the value is printed with 17 digits:
    // 1150.004 must have become exactly 1150, with no binary remainder.
    QCOMPARE(QString::number(rowDouble(orden, u"total"_s), 'g', 17), u"1150"_s); // stored in cents
    QCOMPARE(QString::number(rowDouble(orden, u"saldo_pendiente"_s), 'g', 17), u"1150"_s);
    QCOMPARE(rowInt(orden, u"tiene_partidas_proveedor"_s), 0);
    QCOMPARE(rowText(orden, u"estado_piezas"_s), u"completas"_s);
    QVERIFY(lineasGuardadas(ordenId).isEmpty());
}

void TestOrdenesCotizaciones::conversionConProductoBorrado()
{
    // The part cannot be taken from stock: no order, and the quote stays as it was.
    const qint64 id = helper().cotizaciones().saveCotizacion(cotizacion(), lineasDeCotizacion());
    // Deleted by SQL after the quote is saved, so its lines still point to a product that no
    // longer exists. The snapshot comes later, so this deletion is part of the expected state.
    db().execute(u"DELETE FROM productos WHERE id = ?"_s, {m_bujia});
    const QString antes = foto();
    try {
        helper().cotizaciones().convertirCotizacionAOrden(id);
        QFAIL("the quote was converted");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), u"Producto no encontrado"_s);
    }
    QCOMPARE(foto(), antes);
}

// Crosses two ways for a quote to be absent with four operations, giving eight rows.
void TestOrdenesCotizaciones::cotizacionInexistente_data()
{
    QTest::addColumn<QString>("operacion");
    QTest::addColumn<bool>("borrada"); // the quote exists but was deleted; else id 999
    for (const bool borrada : {false, true}) {
        const char *const sufijo = borrada ? " (borrada)" : " (inexistente)";
        for (const QString &operacion : {u"estado"_s, u"borrar"_s, u"convertir"_s, u"guardar"_s})
            QTest::newRow(qPrintable(operacion + QString::fromLatin1(sufijo))) << operacion << borrada;
    }
}

void TestOrdenesCotizaciones::cotizacionInexistente()
{
    QFETCH(QString, operacion);
    QFETCH(bool, borrada);
    // The database is fresh and this branch saves no quote, so 999 cannot exist.
    qint64 id = 999;
    if (borrada) {
        id = helper().cotizaciones().saveCotizacion(cotizacion(), lineasDeCotizacion());
        helper().cotizaciones().deleteCotizacion(id);
    }
    const QString antes = foto();
    try {
        if (operacion == u"estado"_s)
            helper().cotizaciones().updateEstadoCotizacion(id, u"Aceptada"_s);
        else if (operacion == u"borrar"_s)
            helper().cotizaciones().deleteCotizacion(id);
        else if (operacion == u"convertir"_s)
            helper().cotizaciones().convertirCotizacionAOrden(id);
        else
            helper().cotizaciones().saveCotizacion(cotizacion({{u"id"_s, id}}), lineasDeCotizacion());
        QFAIL("the operation found a quote");
    } catch (const NoEncontrado &error) {
        QCOMPARE(error.message(), u"Cotización no encontrada"_s);
    }
    QCOMPARE(foto(), antes);
}

// Both spellings of each state are listed because the refusal has to ignore the capital letter.
// The two states differ in their message, which is checked as well.
void TestOrdenesCotizaciones::conversionRechazada_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("mensaje");
    const QString convertida = u"Esta cotización ya fue convertida previamente."_s;
    const QString rechazada = u"No se puede convertir una cotización rechazada"_s;
    QTest::newRow("convertida") << u"convertida"_s << convertida;
    QTest::newRow("Convertida por la venta") << u"Convertida"_s << convertida;
    QTest::newRow("rechazada") << u"rechazada"_s << rechazada;
    QTest::newRow("Rechazada") << u"Rechazada"_s << rechazada;
}

void TestOrdenesCotizaciones::conversionRechazada()
{
    QFETCH(QString, estado);
    QFETCH(QString, mensaje);
    const qint64 id = helper().cotizaciones().saveCotizacion(cotizacion({{u"estado"_s, estado}}), lineasDeCotizacion());
    const QString antes = foto();
    try {
        helper().cotizaciones().convertirCotizacionAOrden(id);
        QFAIL("the quote was converted");
    } catch (const RechazoOrden &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
}

// The fragment picks the SQL statement that is to fail. The flag chooses between converting the
// quote and saving it again as an edit.
void TestOrdenesCotizaciones::fallasNoDejanNada_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::addColumn<bool>("conversion");
    QTest::newRow("conversión: falla la cotización") << u"UPDATE cotizaciones"_s << true;
    QTest::newRow("conversión: falla el kardex") << u"INSERT INTO inventario_movimientos"_s << true;
    QTest::newRow("guardar: falla una línea") << u"INSERT INTO cotizacion_detalles"_s << false;
}

void TestOrdenesCotizaciones::fallasNoDejanNada()
{
    QFETCH(QString, fragmento);
    QFETCH(bool, conversion);
    const qint64 id = helper().cotizaciones().saveCotizacion(cotizacion(), lineasDeCotizacion());
    const QString antes = foto();
    // Armed after the set-up, because saving the first quote runs the same line INSERT and would
    // fail there instead.
    db().injectFailure(fragmento);
    if (conversion)
        QVERIFY_THROWS_EXCEPTION(DbError, helper().cotizaciones().convertirCotizacionAOrden(id));
    else
        QVERIFY_THROWS_EXCEPTION(
            DbError, helper().cotizaciones().saveCotizacion(cotizacion({{u"id"_s, id}}), lineasDeCotizacion()));
    // For the edit this means the old lines are back, although an edit replaces them; for the
    // conversion, that no order is left and the quote is unchanged.
    QCOMPARE(foto(), antes);
    QCOMPARE(stock(m_bujia), 5.0);
}

// The class with Q_OBJECT is declared in a .cpp, so its generated moc code has to be included
// here, or the program would not link.
QTEST_GUILESS_MAIN(TestOrdenesCotizaciones)
#include "test_ordenes_cotizaciones.moc"
