// The order detail's ways out, driven as a user does: delivery on credit through its
// dialog, cancellation through its question, and the hand-over charged on the sale screen.

#include "database/caja/caja_db.h"
#include "database/creditos/creditos_db.h"
#include "database/ordenes/ordenes_db.h"
#include "database/reportes/reportes_db.h"
#include "features/servicios/presentation/cancelacion_orden_dialog.h"
#include "features/servicios/presentation/entrega_credito_dialog.h"
#include "features/servicios/presentation/orden_detalle_estilo.h"
#include "features/servicios/presentation/orden_entrega_acciones.h"
#include "features/tienda_pos/presentation/pos_cobro_sheet.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/venta_exitosa_dialog.h"
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"
#include "navigation/page_stack.h"
#include "ordenes_fixture.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Taller;

namespace {

// The click lands at (5, 5), near the corner, and not at the centre, so a large card takes it on
// its own surface and not on a control in its middle. asentar() follows, so callers can check the
// outcome on their next line.
void pulsar(QWidget *w)
{
    // QVERIFY returns from this helper alone: a null widget records a failure, but the calling
    // test goes on with its next statement.
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5));
    asentar();
}

// Gives the first shown widget of the list, or null when none is shown. findChildren() also
// returns hidden widgets, so finding a dialog by type does not yet prove that it is open.
template <typename T> T *visible(const QList<T *> &lista)
{
    for (T *w : lista) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

double stockDe(qint64 id)
{
    return stock(id);
}

// The table name is put into the SQL text because a bound parameter cannot stand for an
// identifier; callers pass literals.
int contar(const QString &tabla)
{
    return db().scalar(u"SELECT COUNT(*) FROM %1"_s.arg(tabla)).toInt();
}

} // namespace

class TestOrdenEntregaAcciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class, while init() and cleanup() run around every test and every
    // data row. State that lasts through the run belongs here, state that a test changes belongs
    // in init().
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup();

    void creditoDePrincipioAFin();
    void creditoSinDialogo_data();
    void creditoSinDialogo();
    void creditoDiasNegativosNoConfirma();
    void creditoFallidoSeAvisa();
    void cancelacion_data();
    void cancelacion();
    void cobroEnPosDeUnaSolaVez();
    void cobroEnPosRechazado_data();
    void cobroEnPosRechazado();

private:
    // Ana's order on her Italika: 2 × bujía taken from stock (7 → 5) and 1,000 labour,
    // 500 paid at intake; mechanics Luis and Pepe on it.
    qint64 ordenDeAna(const QString &estado = u"terminado"_s);
    // Dereferences without a check, so the id must be that of a stored order. The Row is a copy
    // taken at this moment: after an operation the tests call this again to see the new figures.
    Row ordenLeida(qint64 id) const { return *helper().ordenes().getOrdenServicioById(id); }
    // Looks by object name through everything below m_pantalla and gives null when there is no
    // match. The dialogs are found this way because the actions receive m_pantalla as their
    // parent; the sale screen is reached through m_stack->top() instead.
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return m_pantalla->findChild<T *>(nombre); }
    // Everything the three operations could write.
    static QString fotoCompleta();

    std::unique_ptr<TestEnv> m_env;
    // Created in init() and deleted in cleanup(). m_pantalla is pushed onto it and is not deleted
    // separately, so neither pointer may be used once the stack is gone.
    PageStack *m_stack = nullptr;
    QWidget *m_pantalla = nullptr;
    // Counts the calls of m_recargar, which stands in for the detail's reload. The tests expect 1
    // after an operation that changed the order and 0 after a refusal, a failure or a way back.
    int m_recargas = 0;
    qint64 m_ana = 0;
    qint64 m_bujia = 0;
    std::function<void()> m_recargar;
};

// Gives each data row its own database, one customer, one product with 7 pieces and a shown window
// whose single page plays the order detail. The counters and the static logs are reset here too,
// since they would otherwise carry over from the row before.
void TestOrdenEntregaAcciones::init()
{
    m_env = std::make_unique<TestEnv>();
    SnackBar::clearLog();
    // The pending answer is static and outlives a test. Without this, an answer set earlier but
    // never used could reply to a question asked in this one.
    Confirmacion::setNextAnswer(std::nullopt);
    m_recargas = 0;
    m_recargar = [this] { ++m_recargas; };
    // These credit terms come back in the dialog: the limit of 8,000 and the debt of 0 in its
    // text, and the 30 days as the proposed term in diasCredito. Changing them means changing the
    // texts expected in creditoDePrincipioAFin().
    m_ana = db().insert(u"clientes"_s, Row{{u"nombre"_s, u"Ana López"_s},
                                           {u"telefono"_s, u"5512345678"_s},
                                           {u"limite_credito"_s, 8000.0},
                                           {u"dias_credito"_s, 30},
                                           {u"saldo_actual"_s, 0.0},
                                           {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
    m_bujia = producto(u"BUJ-1"_s, 7);
    m_stack = new PageStack;
    m_stack->resize(1100, 780);
    m_pantalla = new QWidget;
    m_pantalla->setObjectName(u"detalleDePrueba"_s);
    m_stack->push(m_pantalla);
    // A child widget counts as visible only while its parents are shown, so the stack must be on
    // screen before a test asks a dialog or a label for isVisible().
    m_stack->show();
    m_stack->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_stack));
}

// The widgets go first and the environment last, so that nothing on screen outlives the database
// it was reading. asentar() stands between the two so that work still pending from the widgets
// runs while the database exists.
void TestOrdenEntregaAcciones::cleanup()
{
    delete m_stack;
    m_stack = nullptr;
    asentar();
    m_env.reset();
}

// The lines add up to 2 × 250 + 1 × 1,000 = 1,500; less the 500 paid at intake this leaves a
// balance of 1,000, the amount that the credit, the sale and the expected messages are built on.
qint64 TestOrdenEntregaAcciones::ordenDeAna(const QString &estado)
{
    const qint64 motoId = moto(m_ana, u"Italika FT150"_s, u"ABC123"_s);
    const qint64 id = helper().ordenes().saveOrdenServicio(
        orden(m_ana, {{u"motocicleta_id"_s, motoId}, {u"anticipo"_s, 500.0}}),
        {linea(u"Bujía"_s, 2, 250, u"refaccion"_s, m_bujia), linea(u"Servicio mayor"_s, 1, 1000, u"mano_obra"_s)},
        true);
    helper().ordenes().asignarMecanicosAOrden(id, {mecanico(u"Luis"_s, u"Senior"_s), mecanico(u"Pepe"_s, u"Junior"_s)});
    // The state is written with plain SQL, outside the store's own operations. That lets an order
    // be "entregado" and still owe its 1,000, without any of the effects that a real delivery has
    // on the balance.
    db().execute(u"UPDATE ordenes_servicio SET estado = ? WHERE id = ?"_s, {estado, id});
    return id;
}

// Joins the fixture's snapshot with further lines into one text, so that "nothing was written"
// becomes a single comparison before and after. For the three tables named here only the number of
// rows is added; for customers, the balance itself.
QString TestOrdenEntregaAcciones::fotoCompleta()
{
    QStringList parts{foto()};
    for (const QString &tabla : {u"creditos_cuentas"_s, u"ventas"_s, u"venta_detalles"_s})
        parts << u"%1 %2"_s.arg(tabla).arg(contar(tabla));
    // The fixed order matters: without it two snapshots of the same data could differ in the
    // sequence of their lines.
    for (const Row &row : db().rawQuery(u"SELECT id, saldo_actual FROM clientes ORDER BY id"_s))
        parts << u"cliente %1 %2"_s.arg(rowText(row, u"id"_s), rowText(row, u"saldo_actual"_s));
    return parts.join(u'\n');
}

// Follows one delivery from dialog to database. The balance of 1,000 leaves the order and becomes
// an account of the customer, due in the 30 days that the dialog proposed.
void TestOrdenEntregaAcciones::creditoDePrincipioAFin()
{
    const qint64 id = ordenDeAna();
    // The call returns while the dialog is still open, which is what lets the test read it and
    // click in it. The outcome therefore arrives later, through m_recargar and the snack bar, and
    // not as a return value.
    OrdenEntregaAcciones::entregarACredito(m_pantalla, ordenLeida(id), m_recargar);
    asentar();
    auto *dialogo = hijo<EntregaCreditoDialog>(u"dialogoEntregaCredito"_s);
    QVERIFY(dialogo && dialogo->isVisible());
    QCOMPARE(hijo<QLabel>(u"clienteCredito"_s)->text(), u"Cliente: Ana López"_s);
    QCOMPARE(hijo<QLabel>(u"limiteCredito"_s)->text(), u"Límite crédito: $8,000.00 · Deuda actual: $0.00"_s);
    QCOMPARE(hijo<QLabel>(u"saldoCredito"_s)->text(), u"$1,000.00"_s);
    QCOMPARE(hijo<QLabel>(u"vehiculoCredito"_s)->text(), u"Vehículo: Italika FT150 (ABC123)"_s);
    QCOMPARE(hijo<QLabel>(u"folioCredito"_s)->text(), u"Folio OT: OT-0001"_s);
    QCOMPARE(hijo<QLineEdit>(u"diasCredito"_s)->text(), u"30"_s);
    saveScreenshot(dialogo, u"orden_entrega_credito"_s);

    // Confirms without touching the days, so the due date checked below rests on the customer's
    // own 30.
    pulsar(hijo(u"btnConfirmarCredito"_s));
    QCOMPARE(m_recargas, 1);
    QCOMPARE(SnackBar::lastText(),
             u"✅ Orden entregada a crédito por $1,000.00. Cargo registrado en Cuentas por Cobrar."_s);
    QCOMPARE(SnackBar::log().constLast().color, OrdenDetalleEstilo::morado());

    // The account, the customer's balance, the order and the receivables: one debt of 1,000.
    const Rows cuentas = helper().creditos().getCuentasCliente(m_ana);
    QCOMPARE(cuentas.size(), 1);
    QCOMPARE(rowDouble(cuentas.constFirst(), u"saldo_pendiente"_s), 1000.0);
    QCOMPARE(rowText(cuentas.constFirst(), u"fecha_vencimiento"_s),
             Clock::today().addDays(30).toString(u"yyyy-MM-dd"_s));
    QCOMPARE(db().scalar(u"SELECT saldo_actual FROM clientes WHERE id = ?"_s, {m_ana}).toDouble(), 1000.0);
    // Read again after the delivery. The debt has moved within the order: saldo_pendiente drops
    // from 1,000 to 0 and saldo_a_credito takes the 1,000. This same row is used below for the
    // second attempt.
    const Row despues = ordenLeida(id);
    QCOMPARE(rowText(despues, u"estado"_s), u"entregado"_s);
    QCOMPARE(rowDouble(despues, u"saldo_pendiente"_s), 0.0);
    QCOMPARE(rowDouble(despues, u"saldo_a_credito"_s), 1000.0);
    // With its own balance at 0 the order leaves this report, while the credit summary carries the
    // 1,000. If both listed it, the same debt would be counted twice.
    QVERIFY(helper().reportes().getReporteCuentasPorCobrar().isEmpty());
    QCOMPARE(rowDouble(helper().creditos().getCreditosResumenGlobal(), u"total_por_cobrar"_s), 1000.0);

    // A second charge of the reloaded order is refused before any dialog.
    SnackBar::clearLog();
    // This row has a balance of 0 as well as a credit, and the expected message is the one about
    // the credit. The check for an earlier credit delivery must therefore win over the "no
    // balance" check tested in creditoSinDialogo().
    OrdenEntregaAcciones::entregarACredito(m_pantalla, despues, m_recargar);
    asentar();
    // Asks for a visible dialog and not just for an existing one, because the dialog confirmed
    // above can still be a hidden child of the page.
    QVERIFY(!visible(m_pantalla->findChildren<EntregaCreditoDialog *>()));
    QCOMPARE(SnackBar::lastText(), u"Esta orden ya fue entregada a crédito."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(helper().creditos().getCuentasCliente(m_ana).size(), 1);
}

// The column rojo says whether the notice must use the error colour: a missing customer is an
// error that the user has to mend, an order with nothing left to collect is not.
void TestOrdenEntregaAcciones::creditoSinDialogo_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("rojo");
    QTest::newRow("sin cliente") << u"sin cliente"_s
                                 << u"Esta orden no tiene un cliente registrado para vincular el crédito. Edita la "
                                    "orden y asigna un cliente."_s
                                 << true;
    QTest::newRow("sin saldo") << u"sin saldo"_s << u"La orden ya no tiene saldo pendiente por cobrar."_s << false;
}

// Only the Row in memory is altered; the stored order still has Ana as its customer and a balance
// of 1,000. The refusal must therefore come from the row that was handed over, before any dialog
// is built.
void TestOrdenEntregaAcciones::creditoSinDialogo()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    QFETCH(bool, rojo);
    const qint64 id = ordenDeAna();
    Row o = ordenLeida(id);
    if (caso == u"sin cliente"_s)
        o.insert(u"cliente_id"_s, 0);
    else
        o.insert(u"saldo_pendiente"_s, 0.0);
    const QString antes = fotoCompleta();
    OrdenEntregaAcciones::entregarACredito(m_pantalla, o, m_recargar);
    asentar();
    // No dialog was opened earlier in this data row, so a plain search by name is enough here:
    // null means that it was never created.
    QVERIFY(!hijo(u"dialogoEntregaCredito"_s));
    QCOMPARE(SnackBar::lastText(), mensaje);
    // Comparing the two booleans checks both directions: with rojo false, a notice in the error
    // colour fails the test too.
    QCOMPARE(SnackBar::log().constLast().color == AppTheme::error(), rojo);
    QCOMPARE(fotoCompleta(), antes);
    QCOMPARE(m_recargas, 0);
}

// A refused term must keep the dialog open, explain itself in errorDiasCredito and write nothing.
// The same dialog then goes through every refused text, so the test also shows that a refusal does
// not block a later valid confirmation.
void TestOrdenEntregaAcciones::creditoDiasNegativosNoConfirma()
{
    const qint64 id = ordenDeAna();
    const QString antes = fotoCompleta();
    OrdenEntregaAcciones::entregarACredito(m_pantalla, ordenLeida(id), m_recargar);
    asentar();
    auto *dias = hijo<QLineEdit>(u"diasCredito"_s);
    // The field opens with 30 in it; selecting the text first makes the typed -5 replace it and
    // not join it.
    dias->selectAll();
    QTest::keyClicks(dias, u"-5"_s);
    pulsar(hijo(u"btnConfirmarCredito"_s));
    QVERIFY(hijo<EntregaCreditoDialog>(u"dialogoEntregaCredito"_s)->isVisible());
    QCOMPARE(hijo<QLabel>(u"errorDiasCredito"_s)->text(), u"Los días de crédito no pueden ser negativos."_s);
    QCOMPARE(fotoCompleta(), antes);
    // Days that do not read as a whole number are refused too, never taken as 15.
    for (const QString &texto : {u"1O"_s, u"7.5"_s, u"quince"_s}) {
        // The first text ends in the letter O and not in a zero. Clearing the field before each
        // text keeps them apart, and the expected message differs from the one for negative days,
        // so a message left from the step before would be noticed.
        dias->clear();
        QTest::keyClicks(dias, texto);
        pulsar(hijo(u"btnConfirmarCredito"_s));
        QVERIFY2(hijo<EntregaCreditoDialog>(u"dialogoEntregaCredito"_s)->isVisible(), qPrintable(texto));
        QCOMPARE(hijo<QLabel>(u"errorDiasCredito"_s)->text(), u"Escribe los días de crédito como un número entero."_s);
        QVERIFY(hijo<QLabel>(u"errorDiasCredito"_s)->isVisible());
        QCOMPARE(fotoCompleta(), antes);
    }
    saveScreenshot(hijo<EntregaCreditoDialog>(u"dialogoEntregaCredito"_s), u"orden_entrega_credito_dias"_s);
    // An empty field is the usual 15 days.
    dias->clear();
    pulsar(hijo(u"btnConfirmarCredito"_s));
    // The query needs no WHERE because the refused attempts created no account and this database
    // is new. The 15 days also show that an emptied field does not fall back to the customer's own
    // 30.
    QCOMPARE(db().scalar(u"SELECT fecha_vencimiento FROM creditos_cuentas"_s).toString(),
             Clock::today().addDays(15).toString(u"yyyy-MM-dd"_s));
}

// Breaks the delivery in the middle: the update of the order fails, and the unchanged snapshot
// shows that no account and no customer balance stay behind from the same operation.
void TestOrdenEntregaAcciones::creditoFallidoSeAvisa()
{
    const qint64 id = ordenDeAna();
    const QString antes = fotoCompleta();
    OrdenEntregaAcciones::entregarACredito(m_pantalla, ordenLeida(id), m_recargar);
    asentar();
    // Injected only after the order exists and the dialog is open. ordenDeAna() itself runs an
    // UPDATE on ordenes_servicio, so an earlier injection would hit the preparation and not the
    // delivery.
    db().injectFailure(u"UPDATE ordenes_servicio"_s);
    pulsar(hijo(u"btnConfirmarCredito"_s));
    QCOMPARE(SnackBar::lastText(),
             u"No se pudo entregar a crédito: No se pudo completar la operación. Intenta de nuevo."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(fotoCompleta(), antes);
    QCOMPARE(m_recargas, 0);
}

// accion chooses the starting state and the way out of the dialog, motivo is typed as the reason,
// and anticipo picks the card to click. An empty motivo leads to the default reason, an empty
// anticipo leaves the question open.
void TestOrdenEntregaAcciones::cancelacion_data()
{
    QTest::addColumn<QString>("accion");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QString>("anticipo"); // the answer about the $500.00 deposit: devolver, conservar or none
    QTest::newRow("devuelve el anticipo") << u"confirmar"_s << u"Presupuesto rechazado"_s << u"devolver"_s;
    QTest::newRow("conserva el anticipo, sin motivo") << u"confirmar"_s << u""_s << u"conservar"_s;
    QTest::newRow("sin responder por el anticipo") << u"sin respuesta"_s << u""_s << u""_s;
    QTest::newRow("volver") << u"volver"_s << u""_s << u"devolver"_s;
    QTest::newRow("la base falla") << u"falla"_s << u""_s << u"devolver"_s;
    QTest::newRow("entregada") << u"entregada"_s << u""_s << u"conservar"_s;
}

// One body serves every way out of the dialog. The rows for going back, for the missing answer and
// for the two failures return early after comparing snapshots; what follows them is reached only
// by the two cancellations that succeed.
void TestOrdenEntregaAcciones::cancelacion()
{
    QFETCH(QString, accion);
    QFETCH(QString, motivo);
    QFETCH(QString, anticipo);
    // The delivered order also gets as far as the dialog; its refusal comes only when the
    // cancellation is confirmed, with the store's message inside the notice.
    const qint64 id = ordenDeAna(accion == u"entregada"_s ? u"entregado"_s : u"en_proceso"_s);
    QCOMPARE(stockDe(m_bujia), 5.0);
    const QString antes = fotoCompleta();
    OrdenEntregaAcciones::confirmarCancelacion(m_pantalla, ordenLeida(id), m_recargar);
    asentar();
    auto *dialogo = hijo<CancelacionOrdenDialog>(u"dialogoCancelacionOrden"_s);
    QVERIFY(dialogo && dialogo->isVisible());
    QVERIFY(
        hijo<QLabel>(u"textoCancelacionOrden"_s)->text().startsWith(u"Estás a punto de cancelar la orden OT-0001."_s));
    // The deposit is shown, and the question about it waits for an answer.
    QCOMPARE(hijo<QLabel>(u"anticipoCancelacion"_s)->text(), u"$500.00"_s);
    // No answer is preselected. A default would let a user confirm without having decided what
    // happens to the money.
    QCOMPARE(dialogo->destinoAnticipo(), std::nullopt);
    QTest::keyClicks(hijo<QLineEdit>(u"motivoCancelacionOrden"_s), motivo);
    if (anticipo == u"devolver"_s)
        pulsar(hijo(u"opcionDevolverAnticipoTarjeta"_s)); // the whole card answers, not only its radio
    else if (anticipo == u"conservar"_s)
        pulsar(hijo(u"opcionConservarAnticipo"_s));
    // Turning one side into a QByteArray makes this compare the texts; two plain char pointers
    // would be compared by address.
    if (QTest::currentDataTag() == QByteArray("devuelve el anticipo")) {
        QCOMPARE(dialogo->destinoAnticipo(), AnticipoAlCancelar::Devolver);
        QVERIFY(!saveScreenshot(dialogo, u"orden_cancelacion"_s).isEmpty());
    }
    // An answer about the deposit has already been clicked in this row, so the test shows that
    // choosing writes nothing by itself.
    if (accion == u"volver"_s) {
        pulsar(hijo(u"btnVolverCancelacion"_s));
        QCOMPARE(fotoCompleta(), antes);
        QVERIFY(SnackBar::log().isEmpty());
        QCOMPARE(m_recargas, 0);
        return;
    }
    if (accion == u"sin respuesta"_s) {
        // "Sí, Cancelar Orden" says what is missing and cancels nothing.
        pulsar(hijo(u"btnSiCancelarOrden"_s));
        QVERIFY(dialogo->isVisible());
        QVERIFY(hijo<QLabel>(u"faltaDestinoAnticipo"_s)->isVisible());
        QVERIFY(!saveScreenshot(dialogo, u"orden_cancelacion_sin_respuesta"_s).isEmpty());
        QCOMPARE(fotoCompleta(), antes);
        QCOMPARE(m_recargas, 0);
        // Giving an answer takes the notice away, and leaving afterwards still cancels nothing.
        pulsar(hijo(u"opcionConservarAnticipo"_s));
        QVERIFY(!hijo<QLabel>(u"faltaDestinoAnticipo"_s)->isVisible());
        pulsar(hijo(u"btnVolverCancelacion"_s));
        QCOMPARE(fotoCompleta(), antes);
        return;
    }
    // The insert that fails is the cash withdrawal, which belongs to a returned deposit. This is
    // why the row must answer "devolver": with "conservar" there is no withdrawal and the failure
    // would not be met.
    if (accion == u"falla"_s)
        db().injectFailure(u"INSERT INTO caja_movimientos"_s);
    pulsar(hijo(u"btnSiCancelarOrden"_s));
    // A successful cancellation is announced in the error colour as well, so the colour cannot
    // tell success from failure; the text and m_recargas do.
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    if (accion == u"falla"_s || accion == u"entregada"_s) {
        QCOMPARE(SnackBar::lastText(),
                 accion == u"falla"_s
                     ? u"No se pudo cancelar la orden: No se pudo completar la operación. Intenta de nuevo."_s
                     : u"No se pudo cancelar la orden: No se puede cancelar una orden que ya fue entregada"_s);
        QCOMPARE(fotoCompleta(), antes);
        QCOMPARE(m_recargas, 0);
        return;
    }
    const bool devuelto = anticipo == u"devolver"_s;
    QCOMPARE(SnackBar::lastText(),
             devuelto ? u"Orden de trabajo cancelada y refacciones devueltas al inventario. Anticipo de $500.00 "
                        "devuelto: salida de caja registrada."_s
                      : u"Orden de trabajo cancelada y refacciones devueltas al inventario."_s);
    QCOMPARE(m_recargas, 1);
    // The 2 plugs come back whichever way the deposit went: 7 in stock, 5 after intake, 7 again.
    QCOMPARE(stockDe(m_bujia), 7.0);
    QVERIFY(helper().ordenes().getAsignacionesMecanicos(id).isEmpty());
    const Row o = ordenGuardada(id);
    QCOMPARE(rowText(o, u"estado"_s), u"cancelado"_s);
    const QString razon = motivo.isEmpty() ? u"Cancelada por el usuario"_s : motivo;
    // endsWith() leaves room for earlier notes, since the cancellation adds its lines after them.
    // The first row ends in "[Cancelada]: Presupuesto rechazado" and, on a new line, "[Anticipo
    // devuelto]: $500.00 en efectivo al cliente".
    QVERIFY(rowText(o, u"notas"_s)
                .endsWith(u"[Cancelada]: "_s + razon +
                          (devuelto ? u"\n[Anticipo devuelto]: $500.00 en efectivo al cliente"_s
                                    : u"\n[Anticipo conservado]: $500.00 no se devuelve al cliente"_s)));
    // Takes the second of the parts separated by " | " in the last stock movement, which is its
    // reason.
    QCOMPARE(kardex().constLast().section(u" | "_s, 1, 1),
             u"Cancelación de Orden de Servicio OT-0001 ("_s + razon + u")"_s);
    // Given back: one cash withdrawal of it in the open shift, under the order's folio.
    const Rows retiros = helper().caja().getMovimientosCaja(Clock::today().toString(u"yyyy-MM-dd"_s));
    // With the deposit kept the list is empty: the 500 received at intake is not among these
    // movements, so whatever appears here comes from the cancellation.
    QCOMPARE(retiros.size(), devuelto ? 1 : 0);
    if (devuelto) {
        QCOMPARE(rowText(retiros[0], u"tipo"_s), u"salida"_s);
        QCOMPARE(rowDouble(retiros[0], u"monto"_s), 500.0);
        QCOMPARE(rowText(retiros[0], u"concepto_nombre"_s), u"Devolución de anticipo OT-0001"_s);
        QCOMPARE(rowDouble(helper().caja().getResumenTurnoActual(), u"salidasEfectivo"_s), 500.0);
    }
}

// Takes the order through the sale screen and then checks that nothing is counted twice: neither
// the parts, nor the payment, nor the cash of the shift.
void TestOrdenEntregaAcciones::cobroEnPosDeUnaSolaVez()
{
    const qint64 id = ordenDeAna();
    // A quote that happens to bear the order's id must stay as it is.
    db().insert(u"cotizaciones"_s, Row{{u"id"_s, id},
                                       {u"folio"_s, u"COT-0001"_s},
                                       {u"cliente_id"_s, m_ana},
                                       {u"fecha"_s, u"2025-03-01T09:00:00.000"_s},
                                       {u"total"_s, 999.0},
                                       {u"estado"_s, u"Pendiente"_s}});
    // The ticket is not printed here: the sale and its money are what this checks.
    helper().getConfiguracion();
    db().execute(u"UPDATE configuracion SET auto_imprimir = 0"_s);
    const Rows cotizacionAntes = db().rawQuery(u"SELECT * FROM cotizaciones"_s);
    const int movimientosAntes = contar(u"inventario_movimientos"_s);
    const int abonosAntes = contar(u"orden_servicio_abonos"_s);

    // The answer is set before the call that asks the question, so the test does not have to find
    // and click the confirmation.
    Confirmacion::setNextAnswer(true);
    OrdenEntregaAcciones::cobrarEnPos(m_pantalla, ordenLeida(id), helper().ordenes().getOrdenServicioDetalles(id),
                                      m_recargar);
    asentar();
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"Cobrar en Punto de Venta (POS)"_s);
    QCOMPARE(
        Confirmacion::ultimaPregunta().texto,
        u"¿Deseas transferir la Orden OT-0001 al POS para cobrar su saldo ($1,000.00) e imprimir ticket térmico?"_s);
    auto *pos = qobject_cast<PosScreen *>(m_stack->top());
    QVERIFY(pos);
    // The ticket of the charged order goes to the real ticket service, as at the counter.
    QVERIFY(pos->findChild<VentaTicketServicio *>());
    // The cart asks for the balance of 1,000 and not for the 1,500 of the lines, because 500 was
    // paid at intake. The check retries, since the cart may be filled after the page appears.
    QTRY_COMPARE(pos->findChild<QLabel *>(u"totalCarrito"_s)->text(), u"$1,000.00"_s);

    pulsar(pos->findChild<QWidget *>(u"btnCobrarCarrito"_s));
    QTRY_VERIFY(visible(pos->findChildren<PosCobroSheet *>()));
    PosCobroSheet *cobro = visible(pos->findChildren<PosCobroSheet *>());
    auto *recibido = cobro->findChild<QLineEdit *>(u"campoRecibido"_s);
    recibido->selectAll();
    QTest::keyClicks(recibido, u"1000"_s);
    pulsar(cobro->findChild<QWidget *>(u"btnConfirmarVenta"_s));
    QTRY_VERIFY(pos->findChild<VentaExitosaDialog *>());
    // The sale is already made, but the detail is told only when the sale screen closes; the
    // counter moves to 1 after the pop() below.
    QCOMPARE(m_recargas, 0);

    // Closing the sale screen reloads the detail, which then reads the order paid.
    m_stack->pop();
    asentar();
    QCOMPARE(m_recargas, 1);
    QCOMPARE(contar(u"ventas"_s), 1);
    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowInt(venta, u"orden_servicio_id"_s), id);
    QVERIFY(!venta.contains(u"cotizacion_id"_s));
    QCOMPARE(rowDouble(venta, u"total"_s), 1000.0);
    // The parts left the stock when the order was saved. Selling them must add no movement, or the
    // stock would go from 5 to 3.
    QCOMPARE(contar(u"inventario_movimientos"_s), movimientosAntes);
    QCOMPARE(stockDe(m_bujia), 5.0);
    // The sale also enters the order as one payment, which is what brings its balance to 0.
    QCOMPARE(contar(u"orden_servicio_abonos"_s), abonosAntes + 1);
    QCOMPARE(rowDouble(ordenLeida(id), u"saldo_pendiente"_s), 0.0);
    QCOMPARE(db().rawQuery(u"SELECT * FROM cotizaciones"_s), cotizacionAntes);
    // The money counts once: the sale brings the balance, the intake payment stays the workshop's.
    const Row turno = helper().caja().getResumenTurnoActual();
    // 1,000 from the sale and 500 from the workshop make the 1,500 expected in the drawer. The
    // payment that the sale left on the order must stay out of the workshop's figure: counted
    // there, it would make 1,500 for the workshop and 2,500 in the drawer.
    QCOMPARE(rowDouble(turno, u"totalVentasCobrado"_s), 1000.0);
    QCOMPARE(rowDouble(turno, u"totalTallerCobrado"_s), 500.0);
    QCOMPARE(rowDouble(turno, u"efectivoEsperadoEnCaja"_s), 1500.0);
}

// An empty message marks the case where the question is asked and answered with no. The other
// cases expect a refusal with that message and no question at all.
void TestOrdenEntregaAcciones::cobroEnPosRechazado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("respuesta no") << u"no"_s << QString();
    QTest::newRow("liquidada") << u"liquidada"_s
                               << u"No se puede cobrar en POS: La orden ya no tiene saldo pendiente por cobrar."_s;
    QTest::newRow("entregada a crédito")
        << u"credito"_s << u"No se puede cobrar en POS: La orden ya no tiene saldo pendiente por cobrar."_s;
    QTest::newRow("cancelada") << u"cancelada"_s
                               << u"No se puede cobrar en POS: No se puede cobrar una orden cancelada."_s;
}

void TestOrdenEntregaAcciones::cobroEnPosRechazado()
{
    QFETCH(QString, caso);
    QFETCH(QString, mensaje);
    const qint64 id = ordenDeAna();
    // Each state is reached through the store's own operation, so the balances are real: paying
    // 1,000 or delivering on credit leaves 0, which is why both share one message. The cancelled
    // order has a message of its own.
    if (caso == u"liquidada"_s)
        helper().ordenes().registrarAbonoOrdenServicio(id, 1000, u"Efectivo"_s, {});
    else if (caso == u"credito"_s)
        helper().ordenes().entregarACredito(id, 15);
    else if (caso == u"cancelada"_s)
        helper().ordenes().cancelarOrdenServicio(id);
    // The count runs on across tests, so only the difference from this value means something.
    const int preguntas = Confirmacion::preguntasHechas();
    const QString antes = fotoCompleta();
    Confirmacion::setNextAnswer(false);
    OrdenEntregaAcciones::cobrarEnPos(m_pantalla, ordenLeida(id), helper().ordenes().getOrdenServicioDetalles(id),
                                      m_recargar);
    asentar();
    // The page on top is still the detail: no sale screen was opened, not even for a moment that
    // would have needed closing.
    QCOMPARE(m_stack->top(), m_pantalla);
    QCOMPARE(fotoCompleta(), antes);
    QCOMPARE(m_recargas, 0);
    if (mensaje.isEmpty()) {
        QCOMPARE(Confirmacion::preguntasHechas(), preguntas + 1);
        QVERIFY(SnackBar::log().isEmpty());
    } else {
        QCOMPARE(Confirmacion::preguntasHechas(), preguntas);
        QCOMPARE(SnackBar::lastText(), mensaje);
        QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    }
    // Where the order was refused, no question was asked and the "no" set above is still waiting;
    // it is cleared so that it cannot answer a later one.
    Confirmacion::setNextAnswer(std::nullopt);
}

// This main creates a QApplication, which the widgets need. The .moc line after it is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestOrdenEntregaAcciones)
#include "test_orden_entrega_acciones.moc"
