// The order form's state without widgets: the three start modes, the lines and their
// totals (the store's rule), the one-transaction save with its deposit, stock, mechanics
// and quote, its rollback, and the motorcycle entries of an order whose motorcycle is gone.

#include "database/clientes/clientes_db.h"
#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/servicios/services/orden_form_estado.h"
#include "ordenes_fixture.h"
#include "support/test_env.h"
#include "utils/dinero.h"

#include <QTest>

#include <memory>

using namespace Taller;

namespace {

// A stock row as the parts search hands it over.
Row productoRow(qint64 id)
{
    // constFirst() needs at least one row, so the id must belong to a stored product.
    Row row = db().rawQuery(u"SELECT * FROM productos WHERE id = ?"_s, {id}).constFirst();
    // The origin is what separates a part of the own stock from one ordered from a supplier when
    // the line is added to the form.
    row.insert(u"tipo_origen"_s, u"local"_s);
    return row;
}

} // namespace

// The tests drive the form in the order a screen would: iniciar() first, then customer,
// motorcycle, lines and deposit, and guardar() last. Results are read back from the database and
// not from the form, and equal foto() texts before and after show that a refused save left no
// trace.
class TestOrdenFormEstado : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void arranqueNueva();
    void arranquePrefill_data();
    void arranquePrefill();
    void arranqueEdicion();
    void lecturaFallidaImpideGuardar_data();
    void lecturaFallidaImpideGuardar();

    void guardarNuevaCompleta();
    void editarMueveSoloDiferencias();
    void editarSinMecanicosLosLibera();
    void fallaDejaTodoIgual_data();
    void fallaDejaTodoIgual();
    void folioTomadoEntretanto();
    void cotizacionCerradaSeRechaza_data();
    void cotizacionCerradaSeRechaza();
    void columnaAjenaSeRechaza();

    void motoAusenteSeConserva();
    void motoGuardadaSinReleerSeElige();
    void totalesComoElAlmacen_data();
    void totalesComoElAlmacen();
    void validacion_data();
    void validacion();
    void partidasSeFusionanYQuitan();
    void fotosHastaDoce();

private:
    // Without data this is a blank order; with data it is one prefilled from an appointment or a
    // quote.
    OrdenFormEstado nueva(const std::optional<Row> &datos = std::nullopt);
    // A quote id of 0 means no quote; the customer and the motorcycle are then chosen by hand.
    OrdenFormEstado conTodo(qint64 cotizacionId = 0);
    qint64 cotizacion(const QString &estado);

    std::unique_ptr<TestEnv> m_env;
    qint64 m_ana = 0, m_italika = 0, m_vento = 0;
    qint64 m_bujia = 0, m_balata = 0;
    qint64 m_luis = 0, m_rosa = 0;
};

void TestOrdenFormEstado::init()
{
    // The old environment is destroyed before the new one is built. The assignment on the next
    // line alone would construct the second while the first was still alive.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    cliente(u"Mostrador"_s); // customer 1: never the fallback of a prefill
    m_ana = cliente(u"Ana Ruiz"_s, u"5512345678"_s);
    m_italika = moto(m_ana, u"Italika FT150"_s, u"ABC-12"_s);
    m_vento = moto(m_ana, u"Vento Rocketman"_s, u"XYZ-99"_s);
    db().update(u"motocicletas"_s, Row{{u"kilometraje"_s, 15000}}, u"id = ?"_s, {m_italika});
    m_bujia = producto(u"BUJ-01"_s, 10);
    m_balata = producto(u"BAL-02"_s, 4);
    m_luis = mecanico(u"Luis"_s, u"Técnico A"_s);
    m_rosa = mecanico(u"Rosa"_s, u"Técnico Maestro"_s);
}

// Passes no order, so the form starts in creation mode. A start-up error is not checked here: it
// stays in errorInicio() for the caller to read.
OrdenFormEstado TestOrdenFormEstado::nueva(const std::optional<Row> &datos)
{
    OrdenFormEstado estado;
    estado.iniciar(helper(), std::nullopt, datos);
    return estado;
}

// The state is stored exactly as given, capitals and spaces included, which
// cotizacionCerradaSeRechaza() relies on.
qint64 TestOrdenFormEstado::cotizacion(const QString &estado)
{
    return db().insert(u"cotizaciones"_s, Row{{u"folio"_s, u"COT-0007"_s},
                                              {u"cliente_id"_s, m_ana},
                                              {u"fecha"_s, u"2025-03-09"_s},
                                              {u"total"_s, 0},
                                              {u"estado"_s, estado}});
}

// A new order of Ana's Italika: deposit 500, 2 stock plugs at 150 (cost 100), a supplier
// part, an outside part, labour 300, two mechanics.
OrdenFormEstado TestOrdenFormEstado::conTodo(qint64 cotizacionId)
{
    // With a quote, the customer and the motorcycle arrive through the prefill and are not chosen
    // again. Either way the form ends at 300 + 520 + 800 + 300 = 1,920, less the deposit of 500 =
    // 1,420 to pay, and nothing of the order is saved yet.
    std::optional<Row> datos;
    if (cotizacionId > 0)
        datos = Row{{u"id"_s, cotizacionId}, {u"folio"_s, u"COT-0007"_s}, {u"cliente_id"_s, m_ana},
                    {u"motocicleta_id"_s, m_italika}};
    OrdenFormEstado estado = nueva(datos);
    if (!datos) {
        estado.seleccionarCliente(helper(), *helper().clientes().getClienteById(m_ana));
        estado.elegirMoto(m_italika);
    }
    // The order of the lines is fixed and other tests address them by index: 0 the plugs, 1 the
    // supplier's kit, 2 the outside part, 3 the labour.
    Row bujia = productoRow(m_bujia);
    // Sets a known cost, so that the stored cost of the parts can be checked: 2 × 100 for this
    // line.
    bujia.insert(u"costo"_s, 100.0);
    bujia.insert(u"tipo_origen"_s, u"local"_s);
    estado.agregarDesdeBuscador(bujia, 2, 150);
    // The id is null because this part is not a product of the own stock; it is ordered from a
    // supplier, and saving it moves no inventory.
    estado.agregarDesdeBuscador(Row{{u"id"_s, QVariant()},
                                    {u"clave"_s, u"CAD-9"_s},
                                    {u"descripcion"_s, u"Kit de arrastre"_s},
                                    {u"costo"_s, 400.0},
                                    {u"costo_proveedor"_s, 400.0},
                                    {u"tipo_origen"_s, u"sobre_pedido"_s},
                                    {u"proveedor_id"_s, 3},
                                    {u"proveedor_nombre"_s, u"MotoPartes"_s},
                                    {u"clave_externa"_s, u"CAD-9"_s},
                                    {u"margen_aplicado"_s, 30.0}},
                                1, 520);
    estado.agregarRefaccionExterna(u"Rin trasero"_s, 1, 800, 650, u"La Central"_s);
    estado.agregarManoObra(u"Servicio preventivo"_s, 300);
    estado.setMecanicos(helper().taller().getMecanicos(true));
    // The form holds the deposit as the text that the user typed. It becomes an amount only when
    // totals, validation or the save read it.
    estado.anticipo = u"500"_s;
    // The spaces around the reason are there to be trimmed; the stored order must read "No
    // arranca".
    estado.motivo = u"  No arranca  "_s;
    estado.agregarFotos({u"Zm90bw=="_s});
    return estado;
}

// Checks the values a blank order opens with. The form proposes a folio and a delivery date by
// itself but never a customer, so it is not yet valid.
void TestOrdenFormEstado::arranqueNueva()
{
    const OrdenFormEstado estado = nueva();
    QVERIFY(estado.errorInicio().isEmpty());
    QCOMPARE(estado.folio, u"OT-0001"_s);
    QCOMPARE(estado.estado, u"recepcion"_s);
    QCOMPARE(estado.nivelCombustible, u"1/2"_s);
    QCOMPARE(estado.kilometraje, u"0"_s);
    QCOMPARE(estado.anticipo, u"0.00"_s);
    QCOMPARE(estado.metodoAnticipo, u"Efectivo"_s);
    // 48 × 3600 seconds is two days, counted from the environment's fixed time; a real clock would
    // make this comparison fail.
    QCOMPARE(estado.fechaEstimadaEntrega, TestEnv::defaultNow().addSecs(48 * 3600));
    QVERIFY(!estado.cliente());
    QVERIFY(estado.partidas().isEmpty());
    QCOMPARE(estado.totales().total, 0);
    QCOMPARE(estado.validar(), OrdenFormEstado::kSinCliente);
}

void TestOrdenFormEstado::arranquePrefill_data()
{
    QTest::addColumn<Row>("datos");
    QTest::addColumn<QString>("cliente");   // empty: no customer chosen
    QTest::addColumn<QString>("moto");      // empty: no motorcycle
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("diagnostico");

    // Ids are filled in by the case: -1 = Ana, -2 = the Italika, -3 = a customer that is gone.
    QTest::newRow("cita con cliente y moto")
        << Row{{u"cliente_id"_s, -1}, {u"motocicleta_id"_s, -2}, {u"notas"_s, u"Cita previa CITA-0002: Afinación. "_s}}
        << u"Ana Ruiz"_s << u"Italika FT150"_s << QString() << u"Cita previa CITA-0002: Afinación. "_s;
    // A name without an id selects nobody: the form stays without customer and motorcycle although
    // the data names both. The reason for entry is composed from the quote's folio.
    QTest::newRow("cotizacion sin cliente_id")
        << Row{{u"id"_s, 9}, {u"folio"_s, u"COT-0009"_s}, {u"cliente_nombre"_s, u"Pedro"_s},
               {u"moto_modelo"_s, u"Dinamo"_s}}
        << QString() << QString() << u"Mantenimiento preventivo/correctivo según cotización COT-0009"_s << QString();
    // The id points to a deleted customer. The name and the model that came with the data are
    // still shown, so the order does not lose whom it is for.
    QTest::newRow("cliente ya borrado conserva su nombre")
        << Row{{u"cliente_id"_s, -3}, {u"cliente_nombre"_s, u"Beto"_s}, {u"moto_modelo"_s, u"Carabela"_s}}
        << u"Beto"_s << u"Carabela"_s << QString() << QString();
    QTest::newRow("sin nada util") << Row{{u"notas"_s, u"x"_s}} << QString() << QString() << QString() << u"x"_s;
}

void TestOrdenFormEstado::arranquePrefill()
{
    QFETCH(Row, datos);
    QFETCH(QString, cliente);
    QFETCH(QString, moto);
    QFETCH(QString, motivo);
    QFETCH(QString, diagnostico);
    // The qualified name is needed because the local QString cliente hides the fixture's function.
    const qint64 borrado = Taller::cliente(u"Beto"_s);
    // The customer is deleted by its flag; the row itself stays in the table.
    db().update(u"clientes"_s, Row{{u"is_deleted"_s, 1}}, u"id = ?"_s, {borrado});
    // The real ids exist only after init(), while the data function runs before it, so
    // placeholders are exchanged here. Texts such as "Beto" read as 0 with toInt() and stay as
    // they are, and so does the quote's id 9.
    for (auto it = datos.begin(); it != datos.end(); ++it) {
        if (it.value().toInt() == -1)
            it.value() = m_ana;
        else if (it.value().toInt() == -2)
            it.value() = m_italika;
        else if (it.value().toInt() == -3)
            it.value() = borrado;
    }

    const OrdenFormEstado estado = nueva(datos);
    QVERIFY(estado.errorInicio().isEmpty());
    QCOMPARE(estado.folio, u"OT-0001"_s);
    // A prefilled order starts as en_proceso, where a blank one starts as recepcion.
    QCOMPARE(estado.estado, u"en_proceso"_s);
    QCOMPARE(estado.motivo, motivo);
    QCOMPARE(estado.diagnostico, diagnostico);
    // An empty text stands for "no customer", so one comparison covers both the chosen and the
    // missing case.
    QCOMPARE(estado.cliente() ? rowText(*estado.cliente(), u"nombre"_s) : QString(), cliente);
    QCOMPARE(estado.moto() ? rowText(*estado.moto(), u"marca_modelo"_s) : QString(), moto);
    if (cliente.isEmpty()) {
        // Never customer 1: the form asks for one.
        QCOMPARE(estado.validar(), OrdenFormEstado::kSinCliente);
    }
}

// Saves a full order and opens it again, to check that the edit mode gives back what was stored:
// customer, motorcycle, mechanics, lines, photos and deposit.
void TestOrdenFormEstado::arranqueEdicion()
{
    const OrdenesDb::GuardadoFormulario guardado = conTodo().guardar(helper());
    OrdenFormEstado estado;
    estado.iniciar(helper(), helper().ordenes().getOrdenServicioById(guardado.id), std::nullopt);
    QVERIFY(estado.errorInicio().isEmpty());
    QVERIFY(estado.editando());
    QCOMPARE(estado.folio, u"OT-0001"_s);
    QCOMPARE(estado.motivo, u"No arranca"_s);
    QCOMPARE(estado.anticipo, u"500.00"_s);
    QCOMPARE(rowText(*estado.cliente(), u"nombre"_s), u"Ana Ruiz"_s);
    QCOMPARE(rowInt(*estado.moto(), u"id"_s), m_italika);
    QCOMPARE(estado.motosCliente().size(), 2);
    QCOMPARE(estado.idsMecanicos().size(), 2);
    QCOMPARE(estado.partidas().size(), 4);
    // The 1 marks the plugs as already taken from stock. editarMueveSoloDiferencias() shows what
    // follows from it: a later save moves just the change in quantity.
    QCOMPARE(estado.partidas().at(0).descontadoInventario, 1);
    QCOMPARE(estado.fotos(), QStringList{u"Zm90bw=="_s});
    QCOMPARE(estado.totales().total, Dinero::aCentavos(300 + 520 + 800 + 300));
    // The deposit is the stored one: typing changes nothing (money comes in by payments).
    estado.anticipo = u"9999"_s;
    // The amount stays at 500, which is 50,000 in cents, although the text now says 9999.
    QCOMPARE(estado.totales().anticipo, Dinero::aCentavos(500));
}

// With edicion true the failing read belongs to an existing order; with false it is the search for
// the next folio of a blank one.
void TestOrdenFormEstado::lecturaFallidaImpideGuardar_data()
{
    QTest::addColumn<bool>("edicion");
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("partidas de la orden") << true << u"FROM orden_servicio_detalles"_s;
    QTest::newRow("mecanicos de la orden") << true << u"FROM orden_servicio_mecanicos"_s;
    QTest::newRow("folio siguiente") << false << u"FROM ordenes_servicio"_s;
}

// A read that fails at start-up is never taken as "no lines" or "no mechanics": saving
// such a half-read order would drop its lines and return their stock.
void TestOrdenFormEstado::lecturaFallidaImpideGuardar()
{
    QFETCH(bool, edicion);
    QFETCH(QString, fragmento);
    // An order is stored in both modes, so that a wrong save would have lines and stock to damage
    // and the snapshot could show it.
    const qint64 id = conTodo().guardar(helper()).id;
    const std::optional<Row> orden = edicion ? helper().ordenes().getOrdenServicioById(id) : std::nullopt;
    const QString antes = foto();
    OrdenFormEstado estado;
    // The failure is set after the order and the snapshot have been read, so that it strikes
    // inside iniciar() and not in the preparation.
    db().injectFailure(fragmento);
    estado.iniciar(helper(), orden, std::nullopt);
    QVERIFY(!estado.errorInicio().isEmpty());
    // A customer is chosen so that the refusal below can only be the one about the incomplete
    // load; without it kSinCliente would also be a reason to refuse.
    estado.seleccionarCliente(helper(), *helper().clientes().getClienteById(m_ana));
    QCOMPARE(estado.validar(), u"La orden no se cargó completa; ciérrala y vuelve a abrirla antes de guardar."_s);
    QVERIFY_THROWS_EXCEPTION(Rechazo, estado.guardar(helper()));
    QCOMPARE(foto(), antes);
}

// Saves an order with every kind of line, a deposit, two mechanics and a quote, then checks each
// table that the save touches.
void TestOrdenFormEstado::guardarNuevaCompleta()
{
    const qint64 cot = cotizacion(u"pendiente"_s);
    // Remembers the last movement before the save, so that kardex(desde) lists only those that the
    // save adds.
    const qint64 desde = ultimoMovimiento();
    OrdenFormEstado estado = conTodo(cot);
    const OrdenesDb::GuardadoFormulario guardado = estado.guardar(helper());
    QCOMPARE(guardado.folio, u"OT-0001"_s);

    const Row orden = ordenGuardada(guardado.id);
    QCOMPARE(rowInt(orden, u"cliente_id"_s), m_ana);
    QCOMPARE(rowInt(orden, u"motocicleta_id"_s), m_italika);
    QCOMPARE(rowText(orden, u"estado"_s), u"en_proceso"_s);
    QCOMPARE(rowText(orden, u"motivo_ingreso"_s), u"No arranca"_s);
    // The parts sell for 1,620 and cost 1,250. With 300 of labour the total is 1,920, and the
    // deposit of 500 leaves 1,420.
    QCOMPARE(rowDouble(orden, u"venta_refacciones"_s), 300.0 + 520.0 + 800.0);
    QCOMPARE(rowDouble(orden, u"costo_refacciones"_s), 200.0 + 400.0 + 650.0);
    QCOMPARE(rowDouble(orden, u"mano_obra"_s), 300.0);
    QCOMPARE(rowDouble(orden, u"total"_s), 1920.0);
    QCOMPARE(rowDouble(orden, u"anticipo"_s), 500.0);
    QCOMPARE(rowDouble(orden, u"saldo_pendiente"_s), 1420.0);
    // One supplier line among the four is enough to set this mark and to leave the parts waiting
    // for the supplier.
    QCOMPARE(rowInt(orden, u"tiene_partidas_proveedor"_s), 1);
    QCOMPARE(rowText(orden, u"estado_piezas"_s), u"esperando_proveedor"_s);
    QCOMPARE(rowText(orden, u"mecanico_asignado"_s), u"Rosa (Técnico Maestro), Luis (Técnico A)"_s);
    QCOMPARE(rowInt(orden, u"cotizacion_id"_s), cot);
    // The form calculates in cents and the store keeps pesos; both must give the same total, or
    // the user would be shown an amount other than the one saved.
    QCOMPARE(rowDouble(orden, u"total"_s), Dinero::aPesos(estado.totales().total));

    const Rows lineas = lineasGuardadas(guardado.id);
    QCOMPARE(lineas.size(), 4);
    // The fields are description, type, origin, quantity, unit price, amount, taken from stock,
    // and external key. Only the plugs carry a 1 for stock. The supplier's name goes into the
    // description in brackets, while the outside part keeps its shop in the notes.
    const QStringList esperadas{u"Pieza BUJ-01|refaccion|local|2|150|300|1|BUJ-01"_s,
                                u"Kit de arrastre [MotoPartes]|refaccion|sobre_pedido|1|520|520|0|CAD-9"_s,
                                u"Rin trasero|refaccion|local|1|800|800|0|"_s,
                                u"Servicio preventivo|mano_obra|local|1|300|300|0|"_s};
    for (int i = 0; i < lineas.size(); ++i) {
        const Row &l = lineas[i];
        QCOMPARE(QStringList({rowText(l, u"descripcion"_s), rowText(l, u"tipo"_s), rowText(l, u"tipo_origen"_s),
                              QString::number(rowDouble(l, u"cantidad"_s)),
                              QString::number(rowDouble(l, u"precio_unitario"_s)),
                              QString::number(rowDouble(l, u"importe"_s)),
                              QString::number(rowInt(l, u"descontado_inventario"_s)),
                              rowText(l, u"clave_externa"_s)})
                     .join(u'|'),
                 esperadas[i]);
    }
    QCOMPARE(rowText(lineas[2], u"notas"_s), u"Externa: La Central"_s);
    QCOMPARE(rowInt(lineas[1], u"proveedor_id"_s), 3);

    // A single movement is expected: 10 less 2 is 8. The supplier's kit and the outside part were
    // never in stock, so they leave no entry.
    QCOMPARE(kardex(desde), QStringList{u"BUJ-01 10→8 (-2) salida | Refacción para Orden de Trabajo OT-0001 | "
                                        "Orden: OT-0001 · Ana Ruiz"_s});
    QCOMPARE(stock(m_bujia), 8.0);

    // The deposit is stored as a payment of its own, with the folio ANT- followed by that of the
    // order, and with the balance left after it: 1,920 − 500.
    const Rows abonos = helper().ordenes().getAbonosOrdenServicio(guardado.id);
    QCOMPARE(abonos.size(), 1);
    QCOMPARE(rowText(abonos[0], u"folio_abono"_s), u"ANT-OT-0001"_s);
    QCOMPARE(rowDouble(abonos[0], u"monto"_s), 500.0);
    QCOMPARE(rowDouble(abonos[0], u"saldo_restante"_s), 1420.0);

    const Rows asignados = helper().ordenes().getAsignacionesMecanicos(guardado.id);
    QCOMPARE(asignados.size(), 2);

    // The link runs both ways: the order keeps the quote's id, and the quote keeps the order's id
    // and folio and is closed as "convertida".
    const Row quote = db().rawQuery(u"SELECT * FROM cotizaciones WHERE id = ?"_s, {cot}).constFirst();
    QCOMPARE(rowText(quote, u"estado"_s), u"convertida"_s);
    QCOMPARE(rowInt(quote, u"orden_servicio_id"_s), guardado.id);
    QCOMPARE(rowText(quote, u"orden_servicio_folio"_s), u"OT-0001"_s);

    // The receipt's figures are the stored ones.
    const Row pago = estado.pagoAnticipo(guardado);
    QCOMPARE(rowText(pago, u"folio_abono"_s), u"ANT-OT-0001"_s);
    QCOMPARE(rowDouble(pago, u"saldo_restante"_s), 1420.0);
    // Whether the ticket came out changes only the wording; in both messages the order and its
    // deposit count as saved.
    QCOMPARE(estado.mensajeGuardado(guardado, true), u"¡Orden OT-0001 guardada y ticket de anticipo ($500.00) impreso!"_s);
    QCOMPARE(estado.mensajeGuardado(guardado, false),
             u"¡Orden OT-0001 guardada con anticipo de $500.00! El ticket no se imprimió."_s);
}

// An edit compares the new lines with what was already taken from stock. The plugs going from 2 to
// 3 take 1 more and not 3, and the new pads take 1.
void TestOrdenFormEstado::editarMueveSoloDiferencias()
{
    const OrdenesDb::GuardadoFormulario guardado = conTodo().guardar(helper());
    const qint64 desde = ultimoMovimiento();
    OrdenFormEstado estado;
    estado.iniciar(helper(), helper().ordenes().getOrdenServicioById(guardado.id), std::nullopt);
    estado.incrementar(0);            // plugs 2 → 3
    // Removing index 2 moves the labour up into its place; the new part added below goes to the
    // end.
    estado.eliminar(2);               // the outside part goes
    Row balata = productoRow(m_balata);
    balata.insert(u"tipo_origen"_s, u"local"_s);
    estado.agregarDesdeBuscador(balata, 1, 90);
    estado.anticipo = u"1000"_s;      // ignored: read-only in edit
    QCOMPARE(estado.mensajeGuardado(estado.guardar(helper()), false), u"¡Orden de trabajo actualizada con éxito!"_s);

    // The removed outside part has no entry here, as it never came from stock and so has nothing
    // to return.
    QCOMPARE(kardex(desde),
             (QStringList{u"BUJ-01 8→7 (-1) salida | Refacción para Orden de Trabajo OT-0001 | Orden: OT-0001 · Ana Ruiz"_s,
                          u"BAL-02 4→3 (-1) salida | Refacción para Orden de Trabajo OT-0001 | Orden: OT-0001 · Ana Ruiz"_s}));
    const Row orden = ordenGuardada(guardado.id);
    QCOMPARE(rowDouble(orden, u"anticipo"_s), 500.0);
    // 3 × 150 + 520 + 90 + 300 = 1,360, with the deposit still at 500 despite the 1000 typed
    // above.
    QCOMPARE(rowDouble(orden, u"total"_s), 450.0 + 520.0 + 90.0 + 300.0);
    QCOMPARE(helper().ordenes().getAbonosOrdenServicio(guardado.id).size(), 1);
    QCOMPARE(lineasGuardadas(guardado.id).size(), 4);
}

// Taking away both mechanics must end their assignments and not leave the old ones in place. The
// history still holds 2 entries, so who worked on the order is not lost.
void TestOrdenFormEstado::editarSinMecanicosLosLibera()
{
    const OrdenesDb::GuardadoFormulario guardado = conTodo().guardar(helper());
    OrdenFormEstado estado;
    estado.iniciar(helper(), helper().ordenes().getOrdenServicioById(guardado.id), std::nullopt);
    estado.quitarMecanico(m_luis);
    estado.quitarMecanico(m_rosa);
    // With nobody left, the form itself falls back to the general name, and this text is what the
    // save stores.
    QCOMPARE(estado.mecanicoAsignado, u"Taller General"_s);
    estado.guardar(helper());
    QVERIFY(helper().ordenes().getAsignacionesMecanicos(guardado.id).isEmpty());
    QCOMPARE(helper().ordenes().getHistorialMecanicosOrden(guardado.id).size(), 2);
    QCOMPARE(rowText(ordenGuardada(guardado.id), u"mecanico_asignado"_s), u"Taller General"_s);
}

// Each fragment stops the save at a different table, so together they show that no step is left
// outside the transaction.
void TestOrdenFormEstado::fallaDejaTodoIgual_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("orden") << u"INSERT INTO ordenes_servicio"_s;
    QTest::newRow("partida") << u"INSERT INTO orden_servicio_detalles"_s;
    QTest::newRow("libro de inventario") << u"INSERT INTO inventario_movimientos"_s;
    QTest::newRow("anticipo") << u"INSERT INTO orden_servicio_abonos"_s;
    QTest::newRow("mecanicos") << u"INSERT INTO orden_servicio_mecanicos"_s;
    QTest::newRow("cotizacion") << u"UPDATE cotizaciones"_s;
}

// Runs the save twice on one form: the first fails at the chosen statement and must leave the
// database as it was, the second must succeed in full.
void TestOrdenFormEstado::fallaDejaTodoIgual()
{
    QFETCH(QString, fragmento);
    const qint64 cot = cotizacion(u"pendiente"_s);
    const QString antes = foto();
    // The form is const, so guardar() cannot change it; that is what makes the second attempt
    // below start from the same content.
    const OrdenFormEstado estado = conTodo(cot);
    db().injectFailure(fragmento);
    QVERIFY_THROWS_EXCEPTION(DbError, estado.guardar(helper()));
    QCOMPARE(foto(), antes);
    // The same form saves again under its folio: nothing of the failed try is left.
    QCOMPARE(estado.guardar(helper()).folio, u"OT-0001"_s);
    // The stock is 10 − 2 = 8 and not 6: the failed attempt took no plugs.
    QCOMPARE(stock(m_bujia), 8.0);
    QCOMPARE(rowText(db().rawQuery(u"SELECT estado FROM cotizaciones WHERE id = ?"_s, {cot}).constFirst(),
                     u"estado"_s),
             u"convertida"_s);
}

// Another form saved the folio this one opened with: the save takes the next one and says so.
void TestOrdenFormEstado::folioTomadoEntretanto()
{
    // Both forms are opened before either is saved, so both propose OT-0001.
    OrdenFormEstado primero = conTodo();
    OrdenFormEstado segundo = conTodo();
    QCOMPARE(segundo.folio, u"OT-0001"_s);
    primero.guardar(helper());
    const OrdenesDb::GuardadoFormulario guardado = segundo.guardar(helper());
    QCOMPARE(guardado.folio, u"OT-0002"_s);
    // The message takes the folio from the result of the save. The form opened with OT-0001, and
    // showing that one would name the other order.
    QCOMPARE(segundo.mensajeGuardado(guardado, true), u"¡Orden OT-0002 guardada y ticket de anticipo ($500.00) impreso!"_s);
    QCOMPARE(rowText(helper().ordenes().getAbonosOrdenServicio(guardado.id).constFirst(), u"folio_abono"_s),
             u"ANT-OT-0002"_s);
}

// The states come with capitals and with spaces around them, because the check must recognise a
// closed quote however its state was written.
void TestOrdenFormEstado::cotizacionCerradaSeRechaza_data()
{
    QTest::addColumn<QString>("estadoCotizacion");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("Convertida") << u"Convertida"_s << u"Esta cotización ya fue convertida previamente."_s;
    QTest::newRow("RECHAZADA") << u"RECHAZADA"_s << u"No se puede convertir una cotización rechazada"_s;
    QTest::newRow("rechazada con espacios") << u" rechazada "_s << u"No se puede convertir una cotización rechazada"_s;
}

void TestOrdenFormEstado::cotizacionCerradaSeRechaza()
{
    QFETCH(QString, estadoCotizacion);
    QFETCH(QString, mensaje);
    const qint64 cot = cotizacion(estadoCotizacion);
    const QString antes = foto();
    // A try block is used because the text of the refusal has to be compared, not just its type.
    // QFAIL leaves the test at once, so a save that goes through is reported as such.
    try {
        conTodo(cot).guardar(helper());
        QFAIL("the save went through");
    } catch (const RechazoOrden &rechazo) {
        QCOMPARE(rechazo.message(), mensaje);
    }
    QCOMPARE(foto(), antes);
}

// The keys of a Row become column names in the SQL, where they cannot be bound like values. A name
// outside the known columns must be refused, both in the order and in a line.
void TestOrdenFormEstado::columnaAjenaSeRechaza()
{
    const QString antes = foto();
    // The qualified call is needed because the new variable already hides the fixture's function
    // of the same name in its own initializer.
    Row orden = Taller::orden(m_ana);
    orden.insert(u"folio) VALUES ('x'); --"_s, 1);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().guardarOrdenFormulario(orden, {}, true, {}));
    Row linea = Taller::linea(u"Bujía"_s, 1, 10);
    linea.insert(u"stock"_s, 0);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().ordenes().guardarOrdenFormulario(Taller::orden(m_ana), {linea}, true, {}));
    // One comparison covers both attempts. In the second the order itself is valid and only its
    // line is wrong, so the order must not stay behind without lines.
    QCOMPARE(foto(), antes);
}

// The motorcycle is deleted after the order was saved. Opening and saving the order again must
// keep its id, or an unrelated edit would silently detach the motorcycle.
void TestOrdenFormEstado::motoAusenteSeConserva()
{
    const OrdenesDb::GuardadoFormulario guardado = conTodo().guardar(helper());
    helper().clientes().deleteMotocicleta(m_italika);
    OrdenFormEstado estado;
    estado.iniciar(helper(), helper().ordenes().getOrdenServicioById(guardado.id), std::nullopt);
    QCOMPARE(rowInt(*estado.moto(), u"id"_s), m_italika);
    // The registered motorcycles come first; the absent one is added at the end, with a text and a
    // flag that tell it apart.
    const QList<EntradaMoto> entradas = estado.entradasMoto();
    QCOMPARE(entradas.size(), 2);
    QCOMPARE(entradas[0].texto, u"Vento Rocketman (XYZ-99)"_s);
    QVERIFY(!entradas[0].ausente);
    QCOMPARE(entradas[1].id, m_italika);
    QCOMPARE(entradas[1].texto, u"Italika FT150 (ABC-12) · ya no está registrada"_s);
    QVERIFY(entradas[1].ausente);
    estado.guardar(helper());
    QCOMPARE(rowInt(ordenGuardada(guardado.id), u"motocicleta_id"_s), m_italika);
    // Choosing another one is the user's act.
    estado.elegirMoto(m_vento);
    QCOMPARE(rowInt(*estado.moto(), u"id"_s), m_vento);
    // Once another motorcycle is chosen the absent entry disappears, so it cannot be picked again.
    QCOMPARE(estado.entradasMoto().size(), 1);
}

void TestOrdenFormEstado::motoGuardadaSinReleerSeElige()
{
    OrdenFormEstado estado;
    estado.iniciar(helper(), std::nullopt, std::nullopt);
    // Choosing the customer comes before the injected failure, as it also loads the customer's
    // motorcycles.
    estado.seleccionarCliente(helper(), *helper().clientes().getClienteById(m_ana));
    // The save succeeds and the list's re-read fails: that is no failed save.
    helper().database().injectFailure(u"FROM motocicletas"_s);
    const qint64 id = estado.registrarMoto(helper(), u"Honda Cargo 150"_s, u"HND-01"_s, u"2020"_s, u"Rojo"_s);
    QVERIFY(id > 0);
    // The new motorcycle is selected even though the list could not be read again; its data come
    // from what was just registered. The reading problem is reported apart, in errorMotos().
    QCOMPARE(rowInt(*estado.moto(), u"id"_s), id);
    QCOMPARE(rowText(*estado.moto(), u"marca_modelo"_s), u"Honda Cargo 150"_s);
    QVERIFY(!estado.errorMotos().isEmpty());
    // Exactly one row: the failed re-read neither undid the registration nor led to a second one.
    // This query also reads FROM motocicletas, so it works only because the injected failure has
    // been used up.
    QCOMPARE(helper().database().scalar(u"SELECT COUNT(*) FROM motocicletas WHERE placas = 'HND-01'"_s).toInt(), 1);
}

// Any type that is not a part counts as labour, whatever its letter case. The last two rows fall
// on half a cent, 1.5 × 33.33 = 49.995 and 3 × 0.335 = 1.005, where two different ways of rounding
// would drift apart.
void TestOrdenFormEstado::totalesComoElAlmacen_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("cantidad");
    QTest::addColumn<double>("precio");
    QTest::newRow("servicio cuenta como mano de obra") << u"servicio"_s << 1.0 << 250.0;
    QTest::newRow("tipo en mayusculas") << u"MANO_OBRA"_s << 1.0 << 99.99;
    QTest::newRow("tipo desconocido tambien") << u"diagnostico"_s << 2.0 << 75.5;
    QTest::newRow("refaccion con cantidad fraccionaria") << u"Refaccion"_s << 1.5 << 33.33;
    QTest::newRow("centavos que se redondean") << u"refaccion"_s << 3.0 << 0.335;
}

// No amount is written down as expected: the form's totals are compared with those the store saved
// for the same lines, so the two calculations must agree with each other.
void TestOrdenFormEstado::totalesComoElAlmacen()
{
    QFETCH(QString, tipo);
    QFETCH(double, cantidad);
    QFETCH(double, precio);
    OrdenFormEstado estado = nueva();
    estado.seleccionarCliente(helper(), *helper().clientes().getClienteById(m_ana));
    estado.agregarManoObra(u"Base"_s, 100);
    PartidaServicioItem linea = PartidaServicioItem::deRow(
        Row{{u"descripcion"_s, u"Caso"_s}, {u"tipo"_s, tipo}, {u"cantidad"_s, cantidad}, {u"precio_unitario"_s, precio}});
    // Through a stored order, as an edited form reads it.
    const qint64 id = helper().ordenes().saveOrdenServicio(orden(m_ana), {linea.aRow(), estado.partidas()[0].aRow()}, true);
    OrdenFormEstado editado;
    editado.iniciar(helper(), helper().ordenes().getOrdenServicioById(id), std::nullopt);
    const Row guardada = ordenGuardada(id);
    const OrdenFormEstado::Totales t = editado.totales();
    QCOMPARE(Dinero::aPesos(t.refacciones), rowDouble(guardada, u"venta_refacciones"_s));
    QCOMPARE(Dinero::aPesos(t.manoObra), rowDouble(guardada, u"mano_obra"_s));
    QCOMPARE(Dinero::aPesos(t.total), rowDouble(guardada, u"total"_s));
    QCOMPARE(Dinero::aPesos(t.saldo), rowDouble(guardada, u"saldo_pendiente"_s));
}

// An empty mensaje marks input that must be accepted. In the refused rows the deposit counts as 0
// in the totals, even for -5, and kmGuardado is not looked at because nothing is saved.
void TestOrdenFormEstado::validacion_data()
{
    QTest::addColumn<QString>("anticipo");
    QTest::addColumn<QString>("kilometraje");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<qint64>("anticipoCentavos");
    QTest::addColumn<qint64>("kmGuardado");
    QTest::newRow("con comas de miles") << u"1,000"_s << u"12,000"_s << QString() << qint64(100000) << qint64(12000);
    QTest::newRow("vacio es cero") << u""_s << u"12000"_s << QString() << qint64(0) << qint64(12000);
    QTest::newRow("anticipo ilegible")
        << u"mil"_s << u"0"_s << u"Anticipo no válido: escribe una cantidad como 1500 o 1,500.00."_s << qint64(0)
        << qint64(0);
    QTest::newRow("anticipo negativo") << u"-5"_s << u"0"_s << u"El anticipo no puede ser negativo."_s << qint64(0)
                                       << qint64(0);
    QTest::newRow("kilometraje con decimales")
        << u"0"_s << u"12000.5"_s << u"Kilometraje no válido: escribe solo el número de kilómetros, sin decimales."_s
        << qint64(0) << qint64(0);
}

// The same text goes through validar(), totales() and guardar(), which must agree: what the first
// refuses the last must not store.
void TestOrdenFormEstado::validacion()
{
    QFETCH(QString, anticipo);
    QFETCH(QString, kilometraje);
    QFETCH(QString, mensaje);
    QFETCH(qint64, anticipoCentavos);
    QFETCH(qint64, kmGuardado);
    OrdenFormEstado estado = nueva();
    estado.seleccionarCliente(helper(), *helper().clientes().getClienteById(m_ana));
    // Labour of 2,000 gives the order something to charge and keeps the largest deposit tried,
    // 1,000, below the total.
    estado.agregarManoObra(u"Afinación"_s, 2000);
    estado.anticipo = anticipo;
    estado.kilometraje = kilometraje;
    QCOMPARE(estado.validar(), mensaje);
    QCOMPARE(estado.totales().anticipo, anticipoCentavos);
    if (!mensaje.isEmpty()) {
        const QString antes = foto();
        // guardar() is called although validar() has already complained, to show that it checks
        // again by itself and does not rely on the caller.
        QVERIFY_THROWS_EXCEPTION(Rechazo, estado.guardar(helper()));
        QCOMPARE(foto(), antes);
        return;
    }
    const qint64 id = estado.guardar(helper()).id;
    QCOMPARE(rowInt(ordenGuardada(id), u"kilometraje"_s), kmGuardado);
    // Compared in cents, as whole numbers, so that the stored decimal value cannot fail the test
    // by a rounding trace.
    QCOMPARE(Dinero::aCentavos(rowDouble(ordenGuardada(id), u"anticipo"_s)), anticipoCentavos);
}

// Only parts with the same stock id merge. The outside part has the same description as the plug
// and stays apart, and the supplier's kit, which has no id, gives a line each time: 1 + 1 + 2 = 4
// lines.
void TestOrdenFormEstado::partidasSeFusionanYQuitan()
{
    OrdenFormEstado estado = nueva();
    Row bujia = productoRow(m_bujia);
    bujia.insert(u"tipo_origen"_s, u"local"_s);
    // No shop is given, so the note gets the general text in place of "Externa: " and a name.
    estado.agregarRefaccionExterna(u"Pieza BUJ-01"_s, 1, 10, 0, {});
    estado.agregarDesdeBuscador(bujia, 1, 120);
    estado.agregarDesdeBuscador(bujia, 2, 999); // merges, keeps the first price
    const Row proveedor{{u"descripcion"_s, u"Kit"_s}, {u"tipo_origen"_s, u"sobre_pedido"_s},
                        {u"costo_proveedor"_s, 10.0}};
    // The row carries no supplier name, which is why the description ends in the general
    // "[Proveedor]".
    estado.agregarDesdeBuscador(proveedor, 1, 13);
    estado.agregarDesdeBuscador(proveedor, 1, 13);
    QCOMPARE(estado.partidas().size(), 4);
    QCOMPARE(estado.partidas()[0].notas.value_or(QString()), u"Refacción comprada al momento"_s);
    QCOMPARE(estado.partidas()[1].cantidad, 3.0);
    QCOMPARE(estado.partidas()[1].precioUnitario, 120.0);
    QCOMPARE(estado.partidas()[2].descripcion, u"Kit [Proveedor]"_s);

    estado.agregarManoObra(u"Ajuste"_s, 50);
    // Index 4 is the labour just added. It goes from 1 to 2 here, back to 1, and is removed by the
    // next step down; a line never stays with a quantity of 0.
    estado.incrementar(4);
    // 2 steps down to 1; a quantity of 1 or less goes.
    estado.decrementar(4);
    QCOMPARE(estado.partidas()[4].cantidad, 1.0);
    estado.decrementar(4);
    QCOMPARE(estado.partidas().size(), 4);
    // The outside part has a quantity of 1, so one step removes it, and the plugs with their 3
    // pieces move up to index 0.
    estado.decrementar(0);
    QCOMPARE(estado.partidas().size(), 3);
    QCOMPARE(estado.partidas()[0].cantidad, 3.0);
}

// The limit of 12 holds for the sum of all additions. After 10 photos the second batch of 5 gives
// only its first 2, in order, and the rest is dropped without refusing the batch.
void TestOrdenFormEstado::fotosHastaDoce()
{
    OrdenFormEstado estado = nueva();
    QStringList fotos;
    for (int i = 0; i < 15; ++i)
        fotos << u"Zm90bw%1"_s.arg(i);
    estado.agregarFotos(fotos.mid(0, 10));
    estado.agregarFotos(fotos.mid(10));
    QCOMPARE(estado.fotos(), fotos.mid(0, 12));
    estado.quitarFoto(1);
    QCOMPARE(estado.fotos().size(), 11);
    // After the removal the later photos move up, so index 1 now holds what was the third.
    QCOMPARE(estado.fotos().at(1), fotos.at(2));
}

// This main creates no GUI application; the form's state has no widgets, so the test runs without
// a display.
QTEST_GUILESS_MAIN(TestOrdenFormEstado)
#include "test_orden_form_estado.moc"
