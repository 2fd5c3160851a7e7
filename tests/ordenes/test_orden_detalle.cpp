// What the order detail decides without widgets: the page by state and balance, the phases
// it offers, the line maps it writes, the receipts, the call link and the customer texts.

#include "database/database_helper.h"
#include "database/ordenes/estados_orden.h"
#include "features/servicios/services/orden_detalle.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using OrdenDetalle::Boton;

// The buttons travel as a column of test data, and addColumn and QFETCH handle a column through
// its metatype. The macro has to stay at global scope, outside the namespace below.
Q_DECLARE_METATYPE(QList<OrdenDetalle::Boton>)

namespace {
// The customer texts name the shop as the settings do; with no name, the default one.
void sinNombreDeNegocio()
{
    // The UPDATE only reaches rows that already exist, and with no WHERE it reaches all of them.
    // The settings are read first, and that order should be kept.
    DatabaseHelper::instance().getConfiguracion();
    DatabaseHelper::instance().database().execute(u"UPDATE configuracion SET nombre_negocio = ''"_s);
}
} // namespace

// Most cases build a Row by hand, pass it to an OrdenDetalle function and compare the result. A
// slot ending in _data fills the table for the slot of the same name, which runs once per row.
// Rows leave out columns on purpose, because the defaults for missing values are part of what is
// checked.
class TestOrdenDetalle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row, not just around each slot. The
    // _data slots run before init(), so they must not count on m_env.
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Dropping the environment here means the old one is gone before the next init() builds
    // another. Assignment alone would build the new one while the old still lived.
    void cleanup() { m_env.reset(); }

    void vistaPorEstado_data();
    void vistaPorEstado();
    void saldoYMontoPropuesto_data();
    void saldoYMontoPropuesto();
    void menuDeEstados_data();
    void menuDeEstados();
    void nombresYColores_data();
    void nombresYColores();
    void fasePasada_data();
    void fasePasada();
    void enlaceLlamada_data();
    void enlaceLlamada();
    void comprobante_data();
    void comprobante();
    void autoImprimir_data();
    void autoImprimir();
    void listasDePartidas();
    void chipsDeRefaccion_data();
    void chipsDeRefaccion();
    void importeDeLinea_data();
    void importeDeLinea();
    void lineasQueSeEscriben();
    void recibosSinAbonos();
    void mensajeDeEstado();
    void avisoMotoLista_data();
    void avisoMotoLista();

private:
    // Owned by the fixture and set only between init() and cleanup().
    std::unique_ptr<TestEnv> m_env;
};

void TestOrdenDetalle::vistaPorEstado_data()
{
    // Each row streams its values in the order of these columns, while QFETCH finds them by name.
    // A new column therefore has to be added at the same position in all the rows.
    QTest::addColumn<Row>("orden");
    QTest::addColumn<QList<Boton>>("botones");
    QTest::addColumn<QString>("franja");
    QTest::addColumn<bool>("bannerCancelada");
    QTest::addColumn<bool>("bannerProveedor");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("lineasEditables");

    // The balance picks the set: above zero the order can take a payment or go to credit, at zero
    // or below it can be delivered. Adding a part is offered in both.
    const QList<Boton> conSaldo{Boton::Refaccion, Boton::Abonar, Boton::ACredito};
    const QList<Boton> sinSaldo{Boton::Refaccion, Boton::Entregar};
    const QString cancelada = u"Esta orden está cancelada · Refacciones devueltas al inventario"_s;
    QTest::newRow("en proceso con saldo")
        << Row{{u"estado"_s, u"en_proceso"_s}, {u"total"_s, 900}, {u"saldo_pendiente"_s, 400}} << conSaldo << QString()
        << false << false << true << true;
    // With no stored balance it is worked out: 500 − 200 = 300 is still owed, so the payment
    // buttons appear.
    QTest::newRow("sin saldo_pendiente: total − anticipo")
        << Row{{u"estado"_s, u"recepcion"_s}, {u"total"_s, 500}, {u"anticipo"_s, 200}} << conSaldo << QString() << false
        << false << true << true;
    // The boundary case: exactly zero already counts as paid and offers delivery.
    QTest::newRow("saldo exactamente 0") << Row{{u"estado"_s, u"terminado"_s},
                                                {u"total"_s, 500},
                                                {u"saldo_pendiente"_s, 0}}
                                         << sinSaldo << QString() << false << false << true << true;
    // 100 − 150 = −50: an overpaid order is delivered like a settled one.
    QTest::newRow("saldo negativo") << Row{{u"estado"_s, u"diagnostico"_s}, {u"total"_s, 100}, {u"anticipo"_s, 150}}
                                    << sinSaldo << QString() << false << false << true << true;
    // A row without a state is handled as a new reception, open to changes, and a total of 0
    // leaves nothing to collect.
    QTest::newRow("sin estado es recepción")
        << Row{{u"total"_s, 0}} << sinSaldo << QString() << false << false << true << true;
    // The state is compared without regard to case. Cancelling wins over the balance: 900 is still
    // stored as owed, yet no button is offered and nothing can be edited.
    QTest::newRow("Cancelado en cualquier caja")
        << Row{{u"estado"_s, u"Cancelado"_s}, {u"total"_s, 900}, {u"saldo_pendiente"_s, 900}} << QList<Boton>{}
        << cancelada << true << false << false << false;
    // The two banners are independent, so a cancelled order whose supplier parts are still awaited
    // shows both.
    QTest::newRow("cancelada que espera piezas") << Row{{u"estado"_s, u"cancelado"_s},
                                                        {u"tiene_partidas_proveedor"_s, 1},
                                                        {u"estado_piezas"_s, u"esperando_proveedor"_s}}
                                                 << QList<Boton>{} << cancelada << true << true << false << false;
    QTest::newRow("entregada y liquidada")
        << Row{{u"estado"_s, u"entregado"_s}, {u"total"_s, 900}, {u"saldo_pendiente"_s, 0}} << QList<Boton>{}
        << u"Orden entregada y liquidada · Servicio finalizado"_s << false << false << false << false;
    // Delivered on credit still owes: the strip does not call it settled.
    QTest::newRow("entregada a crédito") << Row{{u"estado"_s, u"entregado"_s},
                                                {u"total"_s, 1500},
                                                {u"saldo_pendiente"_s, 1500}}
                                         << QList<Boton>{} << u"Orden entregada · Saldo pendiente de $1,500.00"_s
                                         << false << false << false << false;
    // As the store leaves it: the debt moved to the credit account, nothing owed on the order.
    QTest::newRow("entregada a crédito: la deuda en la cuenta")
        << Row{{u"estado"_s, u"entregado"_s},
               {u"total"_s, 1000},
               {u"saldo_pendiente"_s, 0},
               {u"saldo_a_credito"_s, 1000}}
        << QList<Boton>{} << u"Orden entregada a crédito · $1,000.00 en Cuentas por Cobrar"_s << false << false << false
        << false;
    // Having supplier lines does not raise the banner by itself; once the parts are complete it
    // goes away. With neither total nor balance in the row, the order counts as paid.
    QTest::newRow("piezas de proveedor completas")
        << Row{{u"estado"_s, u"en_proceso"_s}, {u"tiene_partidas_proveedor"_s, 1}, {u"estado_piezas"_s, u"completas"_s}}
        << sinSaldo << QString() << false << false << true << true;
    // Waiting for the supplier only adds the banner. The order and its lines stay editable, and
    // the 50 owed still gives the payment buttons.
    QTest::newRow("esperando al proveedor") << Row{{u"estado"_s, u"espera_refacciones"_s},
                                                   {u"tiene_partidas_proveedor"_s, 1},
                                                   {u"estado_piezas"_s, u"esperando_proveedor"_s},
                                                   {u"saldo_pendiente"_s, 50}}
                                            << conSaldo << QString() << false << true << true << true;
}

void TestOrdenDetalle::vistaPorEstado()
{
    QFETCH(Row, orden);
    QFETCH(QList<Boton>, botones);
    QFETCH(QString, franja);
    QFETCH(bool, bannerCancelada);
    QFETCH(bool, bannerProveedor);
    QFETCH(bool, editable);
    QFETCH(bool, lineasEditables);
    const OrdenDetalle::Vista v = OrdenDetalle::vista(orden);
    // Lists compare element by element, so the order of the buttons is checked as well as which
    // ones appear.
    QCOMPARE(v.botones, botones);
    QCOMPARE(v.franja, franja);
    QCOMPARE(v.bannerCancelada, bannerCancelada);
    QCOMPARE(v.bannerProveedor, bannerProveedor);
    QCOMPARE(v.editable, editable);
    QCOMPARE(v.lineasEditables, lineasEditables);
    // The lines are read-only exactly where the store refuses to change them.
    QCOMPARE(v.lineasEditables, EstadosOrden::rechazoPartidas(v.estado).isEmpty());
}

void TestOrdenDetalle::saldoYMontoPropuesto_data()
{
    QTest::addColumn<Row>("orden");
    QTest::addColumn<double>("saldo");
    QTest::addColumn<QString>("propuesto");
    QTest::newRow("guardado") << Row{{u"total"_s, 2000}, {u"anticipo"_s, 500}, {u"saldo_pendiente"_s, 1500}} << 1500.0
                              << u"1500.00"_s;
    // The card's rule, also where the dialog once proposed 0.
    QTest::newRow("sin saldo_pendiente") << Row{{u"total"_s, 1500}, {u"anticipo"_s, 500}} << 1000.0 << u"1000.00"_s;
    // The stored balance wins over the subtraction, which would give 1500 − 500 = 1000 here
    // instead of 700.
    QTest::newRow("guardado aunque difiera")
        << Row{{u"total"_s, 1500}, {u"anticipo"_s, 500}, {u"saldo_pendiente"_s, 700}} << 700.0 << u"700.00"_s;
    // In binary floating point 0.3 − 0.1 falls just short of 0.2. Both the balance and the text
    // must still come out as twenty cents.
    QTest::newRow("centavos exactos") << Row{{u"total"_s, 0.3}, {u"anticipo"_s, 0.1}} << 0.2 << u"0.20"_s;
    // The balance keeps its sign, −50, but the amount proposed for a payment stops at zero.
    QTest::newRow("pagado de más") << Row{{u"total"_s, 100}, {u"anticipo"_s, 150}} << -50.0 << u"0.00"_s;
    QTest::newRow("vacía") << Row{} << 0.0 << u"0.00"_s;
}

void TestOrdenDetalle::saldoYMontoPropuesto()
{
    QFETCH(Row, orden);
    QFETCH(double, saldo);
    QFETCH(QString, propuesto);
    // QCOMPARE allows a tiny relative difference between doubles, but when 0.0 is expected only an
    // exact zero passes.
    QCOMPARE(OrdenDetalle::saldo(orden), saldo);
    // The proposal is plain text with two decimals, without the currency sign or thousands comma
    // that the customer texts use.
    QCOMPARE(OrdenDetalle::montoPropuesto(orden), propuesto);
}

void TestOrdenDetalle::menuDeEstados_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QStringList>("opciones");
    // The expected menus are built from the phase list itself, so a phase added there is expected
    // here too. Cancelling is not a phase and is appended apart, as the last option.
    const QStringList fases = EstadosOrden::fases();
    QTest::newRow("recepción") << u"recepcion"_s << (fases + QStringList{u"cancelado"_s});
    QTest::newRow("Terminado") << u"Terminado"_s << (fases + QStringList{u"cancelado"_s});
    // A state that is not in the current phase list still gets the full menu, so such an order can
    // be moved on.
    QTest::newRow("en_reparacion de filas viejas") << u"en_reparacion"_s << (fases + QStringList{u"cancelado"_s});
    // A delivered order is not cancelled; a cancelled one does not move.
    QTest::newRow("entregada") << u"entregado"_s << fases;
    QTest::newRow("cancelada") << u"cancelado"_s << QStringList{};
}

void TestOrdenDetalle::menuDeEstados()
{
    QFETCH(QString, estado);
    QFETCH(QStringList, opciones);
    QCOMPARE(OrdenDetalle::opcionesMenuEstado(estado), opciones);
    // The menu and the phase selector must agree: a phase can be chosen exactly when the menu
    // offers it. For a cancelled order that means none of them.
    for (const QString &fase : EstadosOrden::fases())
        QCOMPARE(OrdenDetalle::faseSeleccionable(estado, fase), opciones.contains(fase));
}

void TestOrdenDetalle::nombresYColores_data()
{
    // A state has a full name and a shorter phase label. They differ only for espera_refacciones,
    // terminado and entregado; the other rows expect the same text twice.
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<QString>("color");
    QTest::newRow("recepcion") << u"recepcion"_s << u"Recepción"_s << u"Recepción"_s << u"#2563eb"_s;
    QTest::newRow("diagnostico") << u"diagnostico"_s << u"Diagnóstico"_s << u"Diagnóstico"_s << u"#0891b2"_s;
    QTest::newRow("en_proceso") << u"en_proceso"_s << u"En Reparación"_s << u"En Reparación"_s << u"#0b4633"_s;
    QTest::newRow("espera") << u"espera_refacciones"_s << u"Espera Refacciones"_s << u"Espera Piezas"_s << u"#d97706"_s;
    QTest::newRow("Terminado") << u"Terminado"_s << u"Listo para Entrega"_s << u"Listo"_s << u"#16a34a"_s;
    QTest::newRow("entregado") << u"entregado"_s << u"Entregado y Cobrado"_s << u"Entregado"_s << u"#7c3aed"_s;
    QTest::newRow("cancelado") << u"cancelado"_s << u"Cancelado"_s << u"Cancelado"_s << u"#ef4444"_s;
    // The older spelling shares name, label and colour with en_proceso.
    QTest::newRow("en_reparacion") << u"en_reparacion"_s << u"En Reparación"_s << u"En Reparación"_s << u"#0b4633"_s;
    // An unknown state is not hidden: its own text is shown in capitals, with a neutral grey.
    QTest::newRow("otro texto") << u"pausada"_s << u"PAUSADA"_s << u"PAUSADA"_s << u"#6b7280"_s;
}

void TestOrdenDetalle::nombresYColores()
{
    QFETCH(QString, estado);
    QFETCH(QString, nombre);
    QFETCH(QString, etiqueta);
    QFETCH(QString, color);
    QCOMPARE(OrdenDetalle::nombreEstado(estado), nombre);
    QCOMPARE(OrdenDetalle::etiquetaFase(estado), etiqueta);
    // QColor::name() returns lowercase #rrggbb, so the expected colours must be written that way.
    QCOMPARE(OrdenDetalle::colorEstado(estado).name(), color);
}

void TestOrdenDetalle::fasePasada_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("fase");
    QTest::addColumn<bool>("pasada");
    QTest::newRow("antes") << u"terminado"_s << u"recepcion"_s << true;
    // Past means strictly earlier, so the current phase is not past itself.
    QTest::newRow("la misma") << u"terminado"_s << u"terminado"_s << false;
    QTest::newRow("después") << u"diagnostico"_s << u"entregado"_s << false;
    // Cancelled has no place in the sequence of phases, so nothing comes before it.
    QTest::newRow("cancelada no tiene pasadas") << u"cancelado"_s << u"recepcion"_s << false;
    // The older spelling shares its name and colour with en_proceso but not its position: here it
    // has no past phases, not even reception.
    QTest::newRow("estado viejo") << u"en_reparacion"_s << u"recepcion"_s << false;
}

void TestOrdenDetalle::fasePasada()
{
    QFETCH(QString, actual);
    QFETCH(QString, fase);
    QFETCH(bool, pasada);
    QCOMPARE(OrdenDetalle::esFasePasada(actual, fase), pasada);
}

void TestOrdenDetalle::enlaceLlamada_data()
{
    QTest::addColumn<QString>("telefono");
    QTest::addColumn<QString>("enlace"); // empty: no link
    QTest::newRow("con guiones") << u"55-1234-5678"_s << u"tel:5512345678"_s;
    // The leading space does not stop the plus from counting as the first character, so the
    // international prefix is kept.
    QTest::newRow("internacional") << u" +52 (55) 1234 5678"_s << u"tel:+525512345678"_s;
    // Only the digits travel: letters, pauses and a second "+" cannot dial something else.
    QTest::newRow("extensión y letras") << u"55 1234 ext. 9"_s << u"tel:5512349"_s;
    // A plus after the first digits is dropped along with the separators and the letter, leaving
    // 5512345.
    QTest::newRow("más en medio") << u"55+12;34,p5"_s << u"tel:5512345"_s;
    QTest::newRow("sin dígitos") << u"sin teléfono"_s << QString();
    // A plus alone is no number: at least one digit is needed for a link.
    QTest::newRow("solo +") << u"+"_s << QString();
    QTest::newRow("vacío") << QString() << QString();
}

void TestOrdenDetalle::enlaceLlamada()
{
    QFETCH(QString, telefono);
    QFETCH(QString, enlace);
    const auto hecho = OrdenDetalle::enlaceLlamada(telefono);
    QCOMPARE(hecho.value_or(QString()), enlace);
    // The line above treats no link and an empty link alike. This one tells them apart: without
    // digits the optional itself must be empty, not hold an empty text.
    QCOMPARE(hecho.has_value(), !enlace.isEmpty());
}

void TestOrdenDetalle::comprobante_data()
{
    QTest::addColumn<Row>("abono");
    QTest::addColumn<Row>("config");
    QTest::addColumn<Row>("orden");
    QTest::addColumn<QStringList>("textos");
    // A remaining balance of 0 changes three texts together: the title, the label and the value,
    // which becomes words instead of an amount. The printer width comes from the settings.
    QTest::newRow("liquida") << Row{{u"folio_abono"_s, u"ABO-OT-0001-2"_s},
                                    {u"monto"_s, 1500},
                                    {u"metodo_pago"_s, u"Efectivo"_s},
                                    {u"saldo_restante"_s, 0}}
                             << Row{{u"ancho_ticket_mm"_s, 80}} << Row{{u"folio"_s, u"OT-0001"_s}}
                             << QStringList{u"¡Servicio Totalmente Liquidado!"_s,
                                            u"Comprobante: ABO-OT-0001-2"_s,
                                            u"Orden de Servicio: OT-0001"_s,
                                            u"$1,500.00"_s,
                                            u"EFECTIVO"_s,
                                            u"ESTADO CUENTA:"_s,
                                            u"TOTALMENTE SALDADO"_s,
                                            u"Impresora térmica configurada: 80 mm"_s};
    // With 150.5 left, the receipt shows the amount as $150.50. The settings row is empty, so the
    // width falls back to 58 mm.
    QTest::newRow("deja 150.5") << Row{{u"folio_abono"_s, u"ABO-OT-0002-1"_s},
                                       {u"monto"_s, 200},
                                       {u"metodo_pago"_s, u"Transferencia"_s},
                                       {u"saldo_restante"_s, 150.5}}
                                << Row{} << Row{{u"folio"_s, u"OT-0002"_s}}
                                << QStringList{u"¡Abono Registrado!"_s,
                                               u"Comprobante: ABO-OT-0002-1"_s,
                                               u"Orden de Servicio: OT-0002"_s,
                                               u"$200.00"_s,
                                               u"TRANSFERENCIA"_s,
                                               u"SALDO RESTANTE:"_s,
                                               u"$150.50"_s,
                                               u"Impresora térmica configurada: 58 mm"_s};
    // Each missing column has its default: the folios shrink to ABO and OT, the method becomes
    // EFECTIVO, and an absent remaining balance counts as zero.
    QTest::newRow("sin saldo_restante cuenta como liquidado") << Row{{u"monto"_s, 100}} << Row{} << Row{}
                                                              << QStringList{u"¡Servicio Totalmente Liquidado!"_s,
                                                                             u"Comprobante: ABO"_s,
                                                                             u"Orden de Servicio: OT"_s,
                                                                             u"$100.00"_s,
                                                                             u"EFECTIVO"_s,
                                                                             u"ESTADO CUENTA:"_s,
                                                                             u"TOTALMENTE SALDADO"_s,
                                                                             u"Impresora térmica configurada: 58 mm"_s};
}

void TestOrdenDetalle::comprobante()
{
    QFETCH(Row, abono);
    QFETCH(Row, config);
    QFETCH(Row, orden);
    QFETCH(QStringList, textos);
    const auto c = OrdenDetalle::comprobante(abono, config, orden);
    // The eight texts follow the order of the expected list. The extra parentheses keep the macro
    // from splitting its arguments at the commas inside the braces.
    QCOMPARE((QStringList{c.titulo, c.folio, c.orden, c.monto, c.metodo, c.rotuloEstado, c.valorEstado, c.impresora}),
             textos);
    // The first expected text is the title, and the flag has to agree with it, so a receipt cannot
    // say one thing and flag another.
    QCOMPARE(c.liquidado, textos.constFirst() == u"¡Servicio Totalmente Liquidado!"_s);
}

void TestOrdenDetalle::autoImprimir_data()
{
    QTest::addColumn<Row>("config");
    QTest::addColumn<bool>("imprime");
    // Printing is on unless the settings turn it off, so a missing value prints.
    QTest::newRow("sin valor") << Row{} << true;
    QTest::newRow("1") << Row{{u"auto_imprimir"_s, 1}} << true;
    QTest::newRow("true") << Row{{u"auto_imprimir"_s, true}} << true;
    QTest::newRow("0") << Row{{u"auto_imprimir"_s, 0}} << false;
    // The setting may also arrive as text, and the word false must switch printing off even though
    // the text is not empty.
    QTest::newRow("false") << Row{{u"auto_imprimir"_s, u"false"_s}} << false;
}

void TestOrdenDetalle::autoImprimir()
{
    QFETCH(Row, config);
    QFETCH(bool, imprime);
    QCOMPARE(OrdenDetalle::autoImprimir(config), imprime);
}

void TestOrdenDetalle::listasDePartidas()
{
    const Rows partidas{Row{{u"id"_s, 1}}, Row{{u"id"_s, 2}, {u"tipo"_s, u"servicio"_s}},
                        Row{{u"id"_s, 3}, {u"tipo"_s, u"refaccion"_s}}, Row{{u"id"_s, 4}, {u"tipo"_s, u"otro"_s}},
                        Row{{u"id"_s, 5}, {u"tipo"_s, u"mano_obra"_s}}};
    // Reduces the rows to their ids, so one comparison shows which lines were chosen and in what
    // order.
    auto ids = [](const Rows &rows) {
        QList<qint64> r;
        for (const Row &row : rows)
            r << rowInt(row, u"id"_s);
        return r;
    };
    // A line without a type counts as a part, so id 1 is listed with id 3.
    QCOMPARE(ids(OrdenDetalle::refacciones(partidas)), (QList<qint64>{1, 3}));
    // Labour is listed with the services. The line of type otro, id 4, appears in neither list, so
    // the two lists together need not cover the whole order.
    QCOMPARE(ids(OrdenDetalle::servicios(partidas)), (QList<qint64>{2, 5}));
}

void TestOrdenDetalle::chipsDeRefaccion_data()
{
    QTest::addColumn<Row>("partida");
    QTest::addColumn<QStringList>("chips");
    QTest::newRow("de stock descontada") << Row{{u"producto_id"_s, 7},
                                                {u"producto_clave"_s, u"BUJ-1"_s},
                                                {u"descontado_inventario"_s, 1}}
                                         << QStringList{u"SKU: BUJ-1"_s, u"Stock descontado"_s};
    // The product link alone gives the SKU chip, with a dash for the missing key. The stock chip
    // needs its own flag.
    QTest::newRow("producto ya sin clave") << Row{{u"producto_id"_s, 7}} << QStringList{u"SKU: -"_s};
    // With neither a product nor an origin, the line is taken as bought on the spot.
    QTest::newRow("al momento") << Row{} << QStringList{u"Al Momento / Externa"_s};
    // The origin decides the first chip, and the supplier's name goes in parentheses. The second
    // chip says waiting until the line is marked as supplied.
    QTest::newRow("sobre pedido esperando")
        << Row{{u"tipo_origen"_s, u"sobre_pedido"_s}, {u"proveedor_nombre"_s, u"Central"_s}}
        << QStringList{u"🟠 Sobre Pedido (Central)"_s, u"⌛ Esperando pieza"_s};
    // Without a name the word Proveedor stands in for it, and the supplied flag turns the second
    // chip into received.
    QTest::newRow("sobre pedido recibida") << Row{{u"tipo_origen"_s, u"sobre_pedido"_s}, {u"surtido_proveedor"_s, 1}}
                                           << QStringList{u"🟠 Sobre Pedido (Proveedor)"_s, u"Recibido ✓"_s};
}

void TestOrdenDetalle::chipsDeRefaccion()
{
    QFETCH(Row, partida);
    QFETCH(QStringList, chips);
    QCOMPARE(OrdenDetalle::chipsRefaccion(partida), chips);
}

void TestOrdenDetalle::importeDeLinea_data()
{
    QTest::addColumn<Row>("partida");
    QTest::addColumn<QString>("texto");
    QTest::newRow("entera") << Row{{u"cantidad"_s, 2}, {u"precio_unitario"_s, 1250}, {u"importe"_s, 2500}}
                            << u"2 x $1,250.00 = $2,500.00"_s;
    // The quantity keeps only the decimals it needs, 1.5 here and a plain 2 in the row above,
    // while amounts have two.
    QTest::newRow("decimal") << Row{{u"cantidad"_s, 1.5}, {u"precio_unitario"_s, 100}, {u"importe"_s, 150}}
                             << u"1.5 x $100.00 = $150.00"_s;
    // Without a stored amount the line multiplies: 3 × 0.1 gives $0.30.
    QTest::newRow("sin importe") << Row{{u"cantidad"_s, 3}, {u"precio_unitario"_s, 0.1}} << u"3 x $0.10 = $0.30"_s;
    // A missing quantity counts as one, not zero; the price is what falls back to zero.
    QTest::newRow("vacía") << Row{} << u"1 x $0.00 = $0.00"_s;
}

void TestOrdenDetalle::importeDeLinea()
{
    QFETCH(Row, partida);
    QFETCH(QString, texto);
    QCOMPARE(OrdenDetalle::importeTexto(partida), texto);
}

void TestOrdenDetalle::lineasQueSeEscriben()
{
    const Row stock{{u"id"_s, 7},         {u"clave"_s, u"BUJ-1"_s}, {u"descripcion"_s, u"Bujía"_s},
                    {u"costo"_s, 40.005}, {u"proveedor_id"_s, 3},   {u"tipo_origen"_s, u"local"_s}};
    // The quantity and price are arguments, not read from the search row: 2 × 80 = 160.
    const Row l = OrdenDetalle::lineaDeBuscador(stock, 2, 80);
    QVERIFY(!OrdenDetalle::esDeProveedor(stock));
    QCOMPARE(rowInt(l, u"producto_id"_s), 7);
    QCOMPARE(rowText(l, u"descripcion"_s), u"Bujía"_s);
    QCOMPARE(rowDouble(l, u"importe"_s), 160.0);
    // The cost is rounded to cents, and the half cent in 40.005 goes up.
    QCOMPARE(rowDouble(l, u"costo_unitario"_s), 40.01);
    QCOMPARE(rowText(l, u"notas"_s), u"Agregada durante el servicio"_s);
    QCOMPARE(rowText(l, u"tipo_origen"_s), u"local"_s);
    QCOMPARE(rowText(l, u"clave_externa"_s), u"BUJ-1"_s);
    QCOMPARE(rowInt(l, u"proveedor_id"_s), 3);
    QVERIFY(!l.contains(u"descontado_inventario"_s)); // the store sets it

    // A supplier result has no product id of its own and carries two costs. The price passed
    // below, 273, equals 210 raised by 30 %.
    const Row proveedor{{u"id"_s, QVariant()},         {u"clave"_s, u"F-9"_s},
                        {u"descripcion"_s, u"Faro"_s}, {u"costo"_s, 200},
                        {u"costo_proveedor"_s, 210},   {u"tipo_origen"_s, u"sobre_pedido"_s},
                        {u"proveedor_id"_s, 4},        {u"proveedor_nombre"_s, QVariant()},
                        {u"margen_aplicado"_s, 30}};
    const Row p = OrdenDetalle::lineaDeBuscador(proveedor, 1, 273);
    QVERIFY(OrdenDetalle::esDeProveedor(proveedor));
    // The line must not point to a stock product, since this part is not in the inventory; the
    // supplier's key is kept in clave_externa instead.
    QVERIFY(p.value(u"producto_id"_s).isNull());
    QCOMPARE(rowText(p, u"descripcion"_s), u"Faro [Proveedor]"_s);
    // The supplier's own cost, 210, is used rather than the general cost of 200.
    QCOMPARE(rowDouble(p, u"costo_unitario"_s), 210.0);
    QCOMPARE(rowText(p, u"clave_externa"_s), u"F-9"_s);
    QCOMPARE(rowDouble(p, u"margen_aplicado"_s), 30.0);
    QCOMPARE(rowText(p, u"notas"_s), u"Sobre Pedido Proveedor"_s);

    // The last argument only shapes the note. Blanks count as no name and give the default note,
    // while a real name gives the text with Externa. The amount is 2 × 450.5 = 901.
    const Row e = OrdenDetalle::lineaExterna(u"Rin"_s, 2, 450.5, 0, u"  "_s);
    QCOMPARE(rowDouble(e, u"importe"_s), 901.0);
    QCOMPARE(rowText(e, u"notas"_s), u"Refacción comprada al momento"_s);
    QCOMPARE(rowText(OrdenDetalle::lineaExterna(u"Rin"_s, 1, 1, 0, u"La Central"_s), u"notas"_s),
             u"Externa: La Central"_s);
    // Labour takes no quantity, so the amount equals the price. The type written here is one that
    // servicios() picks up.
    const Row m = OrdenDetalle::lineaManoObra(u"Afinación"_s, 350);
    QCOMPARE(rowText(m, u"tipo"_s), u"mano_obra"_s);
    QCOMPARE(rowDouble(m, u"importe"_s), 350.0);
}

void TestOrdenDetalle::recibosSinAbonos()
{
    const Row orden{{u"folio"_s, u"OT-0009"_s}, {u"total"_s, 800}, {u"anticipo"_s, 800}, {u"saldo_pendiente"_s, 0}};
    // The receipt for the advance is built from the order row alone: the folio gets the prefix
    // ANT-, and cash is assumed because the row names no method.
    const Row ant = OrdenDetalle::reciboAnticipo(orden);
    QCOMPARE(rowText(ant, u"folio_abono"_s), u"ANT-OT-0009"_s);
    QCOMPARE(rowDouble(ant, u"monto"_s), 800.0);
    QCOMPARE(rowText(ant, u"metodo_pago"_s), u"Efectivo"_s);
    // The clock is read again for this comparison, so both readings have to give the same text.
    QCOMPARE(rowText(ant, u"fecha"_s), Clock::nowIso());
    // With no payments to reuse, a settlement receipt is made up with the prefix LIQ-. It shows
    // the 800 as both paid and previously owed, although the order's own balance is already 0.
    const Row liq = OrdenDetalle::reciboLiquidacionDe(orden, {});
    QCOMPARE(rowText(liq, u"folio_abono"_s), u"LIQ-OT-0009"_s);
    QCOMPARE(rowDouble(liq, u"monto"_s), 800.0);
    QCOMPARE(rowDouble(liq, u"saldo_anterior"_s), 800.0);
    QCOMPARE(rowDouble(liq, u"saldo_restante"_s), 0.0);
    // When there are payments, the receipt comes from the last one in the list and no LIQ- folio
    // is made.
    const Rows abonos{Row{{u"folio_abono"_s, u"ANT-OT-0009"_s}}, Row{{u"folio_abono"_s, u"ABO-OT-0009-2"_s}}};
    QCOMPARE(rowText(OrdenDetalle::reciboLiquidacionDe(orden, abonos), u"folio_abono"_s), u"ABO-OT-0009-2"_s);
}

void TestOrdenDetalle::mensajeDeEstado()
{
    // The name has to be cleared before any message is built, because the expected texts contain
    // the default one.
    sinNombreDeNegocio();
    const Row orden{{u"folio"_s, u"OT-0003"_s},
                    {u"estado"_s, u"espera_refacciones"_s},
                    {u"cliente_nombre"_s, u"Ana"_s},
                    {u"total"_s, 1500},
                    {u"anticipo"_s, 500}};
    // The row has no stored balance, so the message works it out: 1500 − 500 = 1000. The status
    // uses the full name, not the short label.
    QCOMPARE(OrdenDetalle::mensajeEstado(orden),
             u"¡Hola Ana! Le saludamos de Ravelto Taller respecto a su Orden de Trabajo OT-0003.\n"
             "Estatus: Espera Refacciones.\n"
             "Total: $1,500.00 · Saldo pendiente: $1,000.00.\n"
             "Cualquier duda quedamos a sus órdenes."_s);
    // A cancelled order owes nothing, whatever balance its row kept.
    Row cancelada = orden;
    cancelada.insert(u"estado"_s, u"Cancelado"_s);
    // The stored 1000 contradicts the expected $0.00 on purpose, so the result can only come from
    // the cancelled state. These inserts change the copy and leave orden as it was.
    cancelada.insert(u"saldo_pendiente"_s, 1000);
    QVERIFY(OrdenDetalle::mensajeEstado(cancelada)
                .endsWith(u"Estatus: Cancelado.\nTotal: $1,500.00 · Saldo pendiente: $0.00.\n"
                          "Cualquier duda quedamos a sus órdenes."_s));
    // An empty row still gives a whole message, with a generic greeting and folio. The status
    // stays blank here, whereas vista() treats a missing state as reception.
    QCOMPARE(OrdenDetalle::mensajeEstado(Row{}),
             u"¡Hola Estimado cliente! Le saludamos de Ravelto Taller respecto a su Orden de Trabajo OT-0000.\n"
             "Estatus: .\n"
             "Total: $0.00 · Saldo pendiente: $0.00.\n"
             "Cualquier duda quedamos a sus órdenes."_s);
}

void TestOrdenDetalle::avisoMotoLista_data()
{
    QTest::addColumn<Row>("orden");
    QTest::addColumn<QString>("mensaje");
    // The plates appear in parentheses after the model, and a balance above zero is given as an
    // amount to settle.
    QTest::newRow("con saldo y placas")
        << Row{{u"cliente_nombre"_s, u"Ana"_s},
               {u"moto_modelo"_s, u"Italika FT150"_s},
               {u"moto_placas"_s, u"ABC123"_s},
               {u"folio"_s, u"OT-0007"_s},
               {u"saldo_pendiente"_s, 250}}
        << u"🏍️ *¡HOLA Ana! TU MOTO ESTÁ LISTA*\n\n"
           "Te informamos que el servicio de tu *Italika FT150* (Placas: ABC123) ha concluido exitosamente en el "
           "taller.\n📄 *Folio de Orden:* OT-0007\n💰 *Saldo pendiente a liquidar:* $250.00\n\n"
           "Ya puedes pasar por ella en nuestro horario de atención. ¡Te esperamos!\n"_s;
    // Generic words replace the missing name and model. The missing plates leave their place
    // empty, so two spaces follow the model and the expected text must keep both. A zero balance
    // changes the whole line, icon included.
    QTest::newRow("liquidada sin placas")
        << Row{{u"folio"_s, u"OT-0008"_s}, {u"saldo_pendiente"_s, 0}}
        << u"🏍️ *¡HOLA Cliente! TU MOTO ESTÁ LISTA*\n\n"
           "Te informamos que el servicio de tu *Motocicleta*  ha concluido exitosamente en el taller.\n"
           "📄 *Folio de Orden:* OT-0008\n✅ *Saldo:* Totalmente liquidado.\n\n"
           "Ya puedes pasar por ella en nuestro horario de atención. ¡Te esperamos!\n"_s;
}

void TestOrdenDetalle::avisoMotoLista()
{
    QFETCH(Row, orden);
    QFETCH(QString, mensaje);
    // Repeated for each row because init() builds a new TestEnv before each one.
    sinNombreDeNegocio();
    QCOMPARE(OrdenDetalle::mensajeMotoLista(orden), mensaje);
}

// This main creates no GUI application. QColor, used by colorEstado(), is a plain value type and
// works without one; a test that needed widgets would not.
QTEST_GUILESS_MAIN(TestOrdenDetalle)
#include "test_orden_detalle.moc"
