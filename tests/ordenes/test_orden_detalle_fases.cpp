// The order detail driven like a user: the phases and their moves, delivery and credit,
// payments with their receipt, the messages, the mechanics and the order's document.

#include "orden_detalle_pantalla.h"

// Stores an order, opens its detail screen and drives it through clicks, then checks what was
// stored, what the screen shows and which message came up. A test takes its order from
// ordenEnProceso(), may rewrite single columns through db() to reach the wanted starting point,
// and then calls abrir(). That order matters, because the screen has to open on the prepared data.
// Printing, sharing and links end in the fakes of m_fakes, whose lists grow during a test, so the
// expected counts and indexes are running totals. QObject stands first among the bases because moc
// requires it.
class TestOrdenDetalleFases : public QObject, protected PantallaDetalle {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // Qt Test calls init() and cleanup() around each data row too, not only around each function.
    // The rows of abonos() rely on it: those that take a payment expect folio ABO-OT-0001-2, which
    // needs a first order with a single earlier payment.
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    void fases_data();
    void fases();
    void menuDeEstados_data();
    void menuDeEstados();
    void entregarConYSinSaldo();
    void creditoSinClienteSeAvisa_data();
    void creditoSinClienteSeAvisa();
    void lineaDeIngresoEnLaFase();
    void abonos_data();
    void abonos();
    void reciboImpresoYEnviado();
    void reciboDiceLaImpresoraSoloSiImprimio_data();
    void reciboDiceLaImpresoraSoloSiImprimio();
    void llamadaYMensajes();
    void historialSinFilasDeAbono();
    void reasignarMecanicos();
    void editarRecargaAlVolverConCambios_data();
    void editarRecargaAlVolverConCambios();
    void documentoDeLaOrden();
};

// ---------------------------------------------------------------- phases

void TestOrdenDetalleFases::fases_data()
{
    QTest::addColumn<QString>("desde");
    QTest::addColumn<QString>("como"); // "chip", "menu" or "directo"
    QTest::addColumn<QString>("hacia");
    // The state stored afterwards. It differs from "hacia" when the move is refused, as in the
    // last two rows.
    QTest::addColumn<QString>("queda");
    QTest::addColumn<QString>("aviso");
    QTest::newRow("chip Listo") << u"en_proceso"_s << u"chip"_s << u"terminado"_s << u"terminado"_s
                                << u"Estado actualizado a: Listo para Entrega"_s;
    // Tapping the phase the order is already in is not ignored: the state stays and the message is
    // still shown.
    QTest::newRow("chip de la fase actual") << u"diagnostico"_s << u"chip"_s << u"diagnostico"_s << u"diagnostico"_s
                                            << u"Estado actualizado a: Diagnóstico"_s;
    QTest::newRow("menú hacia atrás") << u"terminado"_s << u"menu"_s << u"recepcion"_s << u"recepcion"_s
                                      << u"Estado actualizado a: Recepción"_s;
    QTest::newRow("estado viejo en_reparacion")
        << u"en_reparacion"_s << u"menu"_s << u"espera_refacciones"_s << u"espera_refacciones"_s
        << u"Estado actualizado a: Espera Refacciones"_s;
    // The refused moves call the slot directly because the screen offers no way to them: a
    // cancelled order has an empty menu and disabled chips, and a delivered one has no "Cancelar
    // Orden" entry. This proves that the rule is kept in _cambiarEstado() as well as in the
    // widgets.
    QTest::newRow("cancelada no se mueve") << u"cancelado"_s << u"directo"_s << u"recepcion"_s << u"cancelado"_s
                                           << u"Una orden cancelada no puede cambiar de estado"_s;
    QTest::newRow("entregada no se cancela") << u"entregado"_s << u"directo"_s << u"cancelado"_s << u"entregado"_s
                                             << u"No se puede cancelar una orden que ya fue entregada"_s;
}

void TestOrdenDetalleFases::fases()
{
    QFETCH(QString, desde);
    QFETCH(QString, como);
    QFETCH(QString, hacia);
    QFETCH(QString, queda);
    QFETCH(QString, aviso);
    const qint64 id = ordenEnProceso();
    // Writing the column directly skips the screen's own rules, so a row can start from a state
    // such as "cancelado" without moving through the phases.
    db().update(u"ordenes_servicio"_s, Row{{u"estado"_s, desde}}, u"id = ?"_s, {id});
    abrir(id);
    if (como == u"chip"_s) {
        // Chips are named after the state key, so "terminado" is clicked as "fase_terminado".
        clic(u"fase_"_s + hacia);
    } else if (como == u"menu"_s) {
        QAction *elegida = nullptr;
        // Entries are matched by the state key in data(), not by their label, so rewording the
        // menu does not break this search. Without a match the pointer stays null and the check
        // below ends the row before trigger().
        for (QAction *a : hijo<QToolButton>(u"botonEstado"_s)->menu()->actions()) {
            if (a->data().toString() == hacia)
                elegida = a;
        }
        QVERIFY(elegida);
        elegida->trigger();
        asentar(4);
    } else {
        m_pantalla->_cambiarEstado(hacia);
        asentar(4);
    }
    QCOMPARE(rowText(ordenGuardada(id), u"estado"_s), queda);
    QCOMPARE(SnackBar::lastText(), aviso);
    // The button has to show the state that remained, not the one asked for: after the refused
    // move from "cancelado" to "recepcion" it still names the cancelled state.
    QCOMPARE(hijo<QToolButton>(u"botonEstado"_s)->text(), OrdenDetalle::nombreEstado(queda) + u"  ▾"_s);
}

void TestOrdenDetalleFases::menuDeEstados_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QStringList>("entradas");
    QTest::addColumn<bool>("chips");
    // The order counts, since the lists are compared item by item.
    const QStringList fases{u"Recepción"_s,     u"Diagnóstico"_s, u"En Reparación"_s,
                            u"Espera Piezas"_s, u"Listo"_s,       u"Entregado"_s};
    // The empty text is an entry without a label between the six phases and "Cancelar Orden",
    // which makes eight actions in total.
    QTest::newRow("en proceso") << u"en_proceso"_s << (fases + QStringList{u""_s, u"Cancelar Orden"_s}) << true;
    // A delivered order keeps its six phases and working chips, so it can still be moved to
    // another phase; only cancelling is gone.
    QTest::newRow("entregada: sin cancelar") << u"entregado"_s << fases << true;
    QTest::newRow("cancelada: nada") << u"cancelado"_s << QStringList{} << false;
}

void TestOrdenDetalleFases::menuDeEstados()
{
    QFETCH(QString, estado);
    QFETCH(QStringList, entradas);
    QFETCH(bool, chips);
    const qint64 id = ordenEnProceso();
    db().update(u"ordenes_servicio"_s, Row{{u"estado"_s, estado}}, u"id = ?"_s, {id});
    abrir(id);
    auto *boton = hijo<QToolButton>(u"botonEstado"_s);
    QStringList textos;
    for (QAction *a : boton->menu()->actions())
        textos << a->text();
    QCOMPARE(textos, entradas);
    // An empty menu must also disable its button, so a cancelled order leaves nothing to open.
    QCOMPARE(boton->isEnabled(), !entradas.isEmpty());
    // Walks the program's own phase list, so a phase added there also needs a chip named "fase_"
    // plus its key.
    for (const QString &fase : EstadosOrden::fases())
        QCOMPARE(hijo<QPushButton>(u"fase_"_s + fase)->isEnabled(), chips);
}

// Delivery is tested on both sides of its limit: a balance of 0.00 goes straight through, one of
// 0.01 stops at a question. The two halves also enter by different controls, the bar's button and
// the phase chip.
void TestOrdenDetalleFases::entregarConYSinSaldo()
{
    const qint64 id = ordenEnProceso();
    db().update(u"ordenes_servicio"_s, Row{{u"saldo_pendiente"_s, 0.0}}, u"id = ?"_s, {id});
    abrir(id);
    clic(u"btnBarraEntregar"_s);
    const Row entregada = ordenGuardada(id);
    QCOMPARE(rowText(entregada, u"estado"_s), u"entregado"_s);
    // The stored date is compared as exact text with a later reading of the clock, so Clock has to
    // give the same value both times.
    QCOMPARE(rowText(entregada, u"fecha_entrega_real"_s), Clock::nowIso());
    QCOMPARE(SnackBar::lastText(), u"Estado actualizado a: Entregado y Cobrado"_s);
    QCOMPARE(franjaCerrada(), u"Orden entregada y liquidada · Servicio finalizado"_s);

    // A cent owed asks first and writes nothing.
    const qint64 otra = ordenEnProceso();
    // The smallest amount in cents is used on purpose: rounding to whole pesos, or a tolerance of
    // one cent, would let this order through and fail the test.
    db().update(u"ordenes_servicio"_s, Row{{u"saldo_pendiente"_s, 0.01}}, u"id = ?"_s, {otra});
    abrir(otra);
    clic(u"fase_entregado"_s);
    QDialog *d = dialogo(u"dialogoSaldoPendiente"_s);
    QVERIFY(d);
    QVERIFY(d->findChild<QLabel *>(u"textoSaldoPendiente"_s)
                ->text()
                .startsWith(u"Esta orden tiene un saldo pendiente de $0.01."_s));
    QCOMPARE(rowText(ordenGuardada(otra), u"estado"_s), u"en_proceso"_s);
    // Choosing to settle only leads on to the payment dialog, with the balance already filled in.
    // The order must stay in "en_proceso" at this point, since no payment has been registered yet.
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnSaldoLiquidar"_s), Qt::LeftButton);
    asentar(4);
    QDialog *abono = dialogo(u"dialogoAbono"_s);
    QVERIFY(abono);
    QCOMPARE(abono->findChild<QLineEdit *>(u"campoMonto"_s)->text(), u"0.01"_s);
    QCOMPARE(rowText(ordenGuardada(otra), u"estado"_s), u"en_proceso"_s);
}

void TestOrdenDetalleFases::creditoSinClienteSeAvisa_data()
{
    QTest::addColumn<QString>("camino");
    QTest::newRow("botón A Crédito") << u"barra"_s;
    QTest::newRow("Entregado con saldo, Entregar a Crédito") << u"fase"_s;
}

// An order without a registered customer cannot go on credit: the warning as written, in
// red for 4 s, no dialog and nothing written.
void TestOrdenDetalleFases::creditoSinClienteSeAvisa()
{
    QFETCH(QString, camino);
    const qint64 id = ordenEnProceso();
    // A cliente_id of 0 stands for no registered customer; the walk-in name checked below confirms
    // that the screen read it so.
    db().update(u"ordenes_servicio"_s, Row{{u"cliente_id"_s, 0}}, u"id = ?"_s, {id});
    abrir(id);
    QCOMPARE(texto(u"clienteNombre"_s), u"Cliente Mostrador"_s);
    // Taken after the screen has opened, so anything that opening itself might write is not
    // counted against the credit attempt.
    const QString antes = foto();
    if (camino == u"barra"_s) {
        clic(u"btnBarraCredito"_s);
    } else {
        clic(u"fase_entregado"_s);
        // On this path the balance question does appear; it is the credit dialog after it that
        // must not.
        QDialog *d = dialogo(u"dialogoSaldoPendiente"_s);
        QVERIFY(d);
        QTest::mouseClick(d->findChild<QPushButton *>(u"btnSaldoCredito"_s), Qt::LeftButton);
        asentar(4);
    }
    QVERIFY(!dialogo(u"dialogoEntregaCredito"_s));
    QCOMPARE(SnackBar::lastText(), u"Esta orden no tiene un cliente registrado para vincular el crédito. Edita la "
                                   "orden y asigna un cliente."_s);
    // lastText() gives only the words, so colour and duration are read from the last log entry.
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(SnackBar::log().constLast().durationMs, 4000);
    QCOMPARE(foto(), antes);
    if (camino == u"barra"_s)
        QVERIFY(!saveScreenshot(m_stack, u"orden_detalle_credito_sin_cliente"_s).isEmpty());
}

// The phase card's header: "ESTATUS DEL SERVICIO" and "• " with the intake date and time.
void TestOrdenDetalleFases::lineaDeIngresoEnLaFase()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    QCOMPARE(texto(u"fechaIngreso"_s), u"• 09/03/2025 10:30"_s);
    // An intake date that does not read is left out, never shown as the present moment.
    db().update(u"ordenes_servicio"_s, Row{{u"fecha_ingreso"_s, u"ayer"_s}}, u"id = ?"_s, {id});
    // The screen is opened again so that it reads the changed date.
    abrir(id);
    // The label must be missing altogether; an empty one would still be found and fail here.
    QVERIFY(!hijo<QLabel>(u"fechaIngreso"_s));
}

// ---------------------------------------------------------------- payments

void TestOrdenDetalleFases::abonos_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("monto");
    // Payment rows stored afterwards. The order starts with one, its advance, so 2 means the
    // payment was taken and 1 that it was refused.
    QTest::addColumn<int>("abonos");
    QTest::addColumn<QString>("queda");
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<QString>("error");  // under the amount; empty when the payment was taken
    QTest::addColumn<QString>("titulo"); // of the receipt dialog
    // What the receipt states as the result: the remaining balance, or words once nothing is owed.
    QTest::addColumn<QString>("valorEstado");
    QTest::newRow("abono") << u"en_proceso"_s << u"200"_s << 2 << u"en_proceso"_s << u"$800.00"_s << QString()
                           << u"¡Abono Registrado!"_s << u"$800.00"_s;
    // "1,000" also proves that a thousands comma is accepted: it reads as 1000, the balance goes
    // from 1000 to 0, and an order in "terminado" moves on to "entregado" by itself.
    QTest::newRow("liquida una orden lista: se entrega")
        << u"terminado"_s << u"1,000"_s << 2 << u"entregado"_s << u"$0.00"_s << QString()
        << u"¡Servicio Totalmente Liquidado!"_s << u"TOTALMENTE SALDADO"_s;
    // The same full payment does not deliver an order still being worked on. Payment alone is not
    // enough; the state before it decides.
    QTest::newRow("liquida una orden en proceso: sigue en proceso")
        << u"en_proceso"_s << u"1000.00"_s << 2 << u"en_proceso"_s << u"$0.00"_s << QString()
        << u"¡Servicio Totalmente Liquidado!"_s << u"TOTALMENTE SALDADO"_s;
    // An amount above the balance is refused whole, not cut down to the 1000 owed.
    QTest::newRow("de más: rechazado") << u"en_proceso"_s << u"1500"_s << 1 << u"en_proceso"_s << u"$1,000.00"_s
                                       << u"El abono de $1,500.00 es mayor que el saldo pendiente de $1,000.00"_s
                                       << QString() << QString();
    QTest::newRow("ilegible") << u"en_proceso"_s << u"mil"_s << 1 << u"en_proceso"_s << u"$1,000.00"_s
                              << u"Escribe un monto válido, por ejemplo 1,500.00."_s << QString() << QString();
    QTest::newRow("cero") << u"en_proceso"_s << u"0"_s << 1 << u"en_proceso"_s << u"$1,000.00"_s
                          << u"El monto debe ser mayor a $0.00."_s << QString() << QString();
}

void TestOrdenDetalleFases::abonos()
{
    QFETCH(QString, estado);
    QFETCH(QString, monto);
    QFETCH(int, abonos);
    QFETCH(QString, queda);
    QFETCH(QString, saldo);
    QFETCH(QString, error);
    QFETCH(QString, titulo);
    QFETCH(QString, valorEstado);
    const qint64 id = ordenEnProceso(estado);
    abrir(id);
    clic(u"btnBarraAbonar"_s);
    QDialog *d = dialogo(u"dialogoAbono"_s);
    QVERIFY(d);
    // The field is offered with the whole balance and without a thousands comma, while the label
    // beside it is formatted as money.
    QCOMPARE(d->findChild<QLineEdit *>(u"campoMonto"_s)->text(), u"1000.00"_s);
    QCOMPARE(d->findChild<QLabel *>(u"saldoActual"_s)->text(), u"Saldo actual: $1,000.00"_s);
    reescribir(d->findChild<QLineEdit *>(u"campoMonto"_s), monto);
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnRegistrarPago"_s), Qt::LeftButton);
    asentar(4);

    // These three checks come before the split because they hold for both outcomes: a refused
    // amount must leave one payment row, the same state and a balance of $1,000.00.
    QCOMPARE(helper().ordenes().getAbonosOrdenServicio(id).size(), abonos);
    QCOMPARE(rowText(ordenGuardada(id), u"estado"_s), queda);
    QCOMPARE(texto(u"valorSaldo"_s), saldo);
    // A refused amount keeps the dialog open with the reason under the field, so the user can
    // correct it. The receipt checks further down do not apply, hence the early return.
    if (!error.isEmpty()) {
        QDialog *abierto = dialogo(u"dialogoAbono"_s);
        QVERIFY(abierto);
        QCOMPARE(abierto->findChild<QLabel *>(u"errorMonto"_s)->text(), error);
        QVERIFY(!dialogo(u"dialogoComprobante"_s));
        return;
    }
    QVERIFY(!dialogo(u"dialogoAbono"_s));
    QDialog *recibo = dialogo(u"dialogoComprobante"_s);
    QVERIFY(recibo);
    QCOMPARE(recibo->findChild<QLabel *>(u"tituloDialogo"_s)->text(), titulo);
    // The final 2 is the payment's position in the order: the advance is the first, this payment
    // the second.
    QCOMPARE(recibo->findChild<QLabel *>(u"comprobanteFolio"_s)->text(), u"Comprobante: ABO-OT-0001-2"_s);
    QCOMPARE(recibo->findChild<QLabel *>(u"comprobanteValor"_s)->text(), valorEstado);
    QCOMPARE(recibo->findChild<QLabel *>(u"comprobanteMetodo"_s)->text(), u"EFECTIVO"_s);
    // The history shows the advance and the new payment; only a settling one says so.
    QVERIFY(hijo(u"abono_1"_s) && hijo(u"abono_2"_s));
    // Two truth values are compared, so the row tests the chip's absence too: with $800.00 left
    // both sides are false.
    QCOMPARE(hijo(u"abono_2"_s)->findChild<QLabel *>(u"chipLiquido"_s) != nullptr, saldo == u"$0.00"_s);
    QTest::mouseClick(recibo->findChild<QPushButton *>(u"btnComprobanteCerrar"_s), Qt::LeftButton);
    asentar(4);
    QVERIFY(!dialogo(u"dialogoComprobante"_s));
}

void TestOrdenDetalleFases::reciboDiceLaImpresoraSoloSiImprimio_data()
{
    QTest::addColumn<bool>("conImpresora"); // a system printer by the settings' name: no dialog
    QTest::addColumn<bool>("aceptaDialogo");
    QTest::addColumn<bool>("impreso");
    QTest::newRow("impresora del sistema") << true << true << true;
    QTest::newRow("diálogo aceptado") << false << true << true;
    // The only row where nothing reaches paper: no printer is found and the dialog that opens
    // instead is cancelled.
    QTest::newRow("diálogo cancelado") << false << false << false;
}

// The receipt's printer line tells that a printer took it; a cancelled print says so instead.
void TestOrdenDetalleFases::reciboDiceLaImpresoraSoloSiImprimio()
{
    QFETCH(bool, conImpresora);
    QFETCH(bool, aceptaDialogo);
    QFETCH(bool, impreso);
    // With auto_imprimir at 1 the payment prints its own ticket. The settings name "Mostrador" in
    // each row; it is the printer list set next that decides whether that name is found or the
    // dialog has to be used.
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, 1},
                                   {u"impresora_default"_s, u"Mostrador"_s},
                                   {u"tipo_impresora"_s, u"sistema"_s},
                                   {u"ancho_ticket_mm"_s, 58}});
    m_fakes.printing->setPrinters(conImpresora ? QList<SystemPrinter>{impresora(u"mos"_s, u"Mostrador"_s)}
                                               : QList<SystemPrinter>{});
    m_fakes.printing->setDialogAccepts(aceptaDialogo);
    const qint64 id = ordenEnProceso();
    abrir(id);
    pagar(u"200"_s);
    QDialog *recibo = dialogo(u"dialogoComprobante"_s);
    QVERIFY(recibo);
    // The label exists from the start and is only hidden, so visibility is what tells the cases
    // apart, not whether it is found.
    auto *linea = recibo->findChild<QLabel *>(u"comprobanteImpresora"_s);
    QVERIFY(linea);
    const QString cancelada = u"Impresión cancelada: el ticket no se imprimió."_s;
    if (impreso) {
        QTRY_VERIFY(linea->isVisible());
        QCOMPARE(linea->text(), u"Impresora térmica configurada: 58 mm"_s);
        // The whole list of messages is searched, because a later message would hide an earlier
        // one from lastText().
        QVERIFY(!textosSnack().contains(cancelada));
    } else {
        // Waiting for the cancel message comes first. The label is hidden before the print has
        // answered as well, so checking it at once would pass without proving anything.
        QTRY_VERIFY(textosSnack().contains(cancelada));
        asentar(4);
        QVERIFY(!linea->isVisible());
        // Printed by hand from the dialog once the printer answers: then it says so.
        m_fakes.printing->setDialogAccepts(true);
        QTest::mouseClick(recibo->findChild<QPushButton *>(u"btnComprobanteImprimir"_s), Qt::LeftButton);
        QTRY_VERIFY(linea->isVisible());
    }
    saveScreenshot(recibo, conImpresora    ? u"orden_detalle_recibo_impreso"_s
                           : aceptaDialogo ? u"orden_detalle_recibo_dialogo"_s
                                           : u"orden_detalle_recibo_cancelado"_s);
}

void TestOrdenDetalleFases::reciboImpresoYEnviado()
{
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, 1},
                                   {u"impresora_default"_s, u"Mostrador"_s},
                                   {u"tipo_impresora"_s, u"sistema"_s},
                                   {u"ancho_ticket_mm"_s, 80}});
    m_fakes.printing->setPrinters({impresora(u"mos"_s, u"Mostrador"_s)});
    const qint64 id = ordenEnProceso();
    abrir(id);
    pagar(u"200"_s);
    // The running count starts here: 1 for the automatic ticket, 3 after two clicks on print, 4
    // after the history's button, and still 4 once automatic printing is off.
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 1);
    QVERIFY(m_fakes.printing->jobs().first().jobName.contains(u"ABO-OT-0001-2"_s));
    QTRY_VERIFY(textosSnack().contains(u"Ticket de abono impreso en impresora térmica (Mostrador)"_s));
    QDialog *recibo = dialogo(u"dialogoComprobante"_s);
    QVERIFY(recibo);
    QCOMPARE(recibo->findChild<QLabel *>(u"comprobanteImpresora"_s)->text(), u"Impresora térmica configurada: 80 mm"_s);
    auto *imprimir = recibo->findChild<QPushButton *>(u"btnComprobanteImprimir"_s);
    // Two clicks with no wait between them must give two tickets; a guard that swallows the second
    // would leave the count at 2.
    QTest::mouseClick(imprimir, Qt::LeftButton);
    QTest::mouseClick(imprimir, Qt::LeftButton);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 3);
    QVERIFY(dialogo(u"dialogoComprobante"_s)); // stays until "Cerrar"
    QTest::mouseClick(recibo->findChild<QPushButton *>(u"btnComprobanteWhatsApp"_s), Qt::LeftButton);
    QTRY_COMPARE(m_fakes.shareSheet->shares().size(), 1);
    // A tap outside does not close the receipt.
    QTest::mouseClick(recibo, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    asentar(4);
    QVERIFY(dialogo(u"dialogoComprobante"_s));
    saveScreenshot(recibo, u"orden_detalle_recibo_abono"_s);

    // The history's own buttons print that row again.
    QTest::mouseClick(recibo->findChild<QPushButton *>(u"btnComprobanteCerrar"_s), Qt::LeftButton);
    asentar(4);
    // Row 1 is the advance, so its ticket carries the ANT prefix and not the ABO of later
    // payments.
    clic(u"imprimirAbono_1"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 4);
    QVERIFY(m_fakes.printing->jobs().last().jobName.contains(u"ANT-OT-0001"_s));

    // Printing off: the receipt dialog still opens, nothing prints by itself.
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, 0}});
    pagar(u"100"_s);
    QVERIFY(dialogo(u"dialogoComprobante"_s));
    // Gives an unwanted job time to show up before the count is checked; without the wait, a late
    // ticket could go unnoticed.
    asentar(4);
    QCOMPARE(m_fakes.printing->jobs().size(), 4);
}

void TestOrdenDetalleFases::llamadaYMensajes()
{
    const qint64 id = ordenEnProceso(u"terminado"_s);
    abrir(id);
    clic(u"btnLlamar"_s);
    QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 1);
    QCOMPARE(m_fakes.linkOpener->launched().first(), u"tel:5512345678"_s);
    clic(u"btnWhatsAppCliente"_s);
    QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 2);
    const QString estado = m_fakes.linkOpener->launched().at(1);
    // The phone call uses the ten digits as stored, while WhatsApp needs the country code:
    // 5512345678 becomes 525512345678.
    QVERIFY2(estado.contains(u"phone=525512345678"_s), qPrintable(estado));
    // The link carries its text percent-encoded, so the expected words go through the same encoder
    // before the search.
    QVERIFY(estado.contains(WhatsAppHelper::codificarComponente(u"Estatus: Listo para Entrega."_s)));
    clic(u"btnAvisarWhatsApp"_s);
    QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 3);
    QVERIFY(m_fakes.linkOpener->launched().at(2).contains(
        WhatsAppHelper::codificarComponente(u"💰 *Saldo pendiente a liquidar:* $1,000.00"_s)));
}

void TestOrdenDetalleFases::historialSinFilasDeAbono()
{
    // Automatic printing is off, so each job counted below comes from a click.
    helper().saveConfiguracion(
        Row{{u"auto_imprimir"_s, 0}, {u"impresora_default"_s, u"Mostrador"_s}, {u"tipo_impresora"_s, u"sistema"_s}});
    m_fakes.printing->setPrinters({impresora(u"mos"_s, u"Mostrador"_s)});
    const qint64 id = ordenEnProceso();
    // An order of older days: its advance and payments only in the order's figures.
    db().execute(u"DELETE FROM orden_servicio_abonos WHERE orden_id = ?"_s, {id});
    db().update(u"ordenes_servicio"_s, Row{{u"anticipo"_s, 1500.0}, {u"saldo_pendiente"_s, 0.0}}, u"id = ?"_s, {id});
    abrir(id);
    QCOMPARE(texto(u"anticipoInicial"_s), u"Anticipo inicial: $1,500.00 (Efectivo)"_s);
    // The settings saved above give no ticket width, and the tooltip is expected to show 58 mm.
    QCOMPARE(hijo<QToolButton>(u"imprimirAnticipo"_s)->toolTip(), u"Imprimir Ticket (58mm)"_s);
    clic(u"imprimirAnticipo"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 1);
    QVERIFY(m_fakes.printing->jobs().last().jobName.contains(u"ANT-OT-0001"_s));
    // With no payment rows there is nothing to print row by row, so the settlement has its own
    // button and the LIQ prefix, apart from the ANT ticket of the advance.
    clic(u"btnImprimirLiquidacion"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 2);
    QVERIFY(m_fakes.printing->jobs().last().jobName.contains(u"LIQ-OT-0001"_s));
}

void TestOrdenDetalleFases::reasignarMecanicos()
{
    // Luis is the only mechanic this test adds, and the first card found in the selector has to be
    // his; the mecanico_id check further down confirms it.
    const qint64 luis = mecanico(u"Luis"_s, u"Técnico A"_s);
    const qint64 id = ordenEnProceso();
    abrir(id);
    QCOMPARE(texto(u"tecnicoSinAsignar"_s), u"Técnico: Taller General"_s);
    QVERIFY(!hijo(u"btnHistorialMecanicos"_s)); // never had one
    clic(u"btnAsignarMecanicos"_s);
    QDialog *selector = dialogo(u"selectorMecanicos"_s);
    QVERIFY(selector);
    asentar(4);
    // The cards may appear after the dialog does, so the test waits for one before clicking it.
    QTRY_VERIFY(selector->findChild<Pulsable *>(u"tarjetaMecanico"_s));
    QTest::mouseClick(selector->findChild<Pulsable *>(u"tarjetaMecanico"_s), Qt::LeftButton);
    asentar(4);
    QTest::mouseClick(selector->findChild<QPushButton *>(u"aceptarSelector"_s), Qt::LeftButton);
    asentar(4);
    QCOMPARE(SnackBar::lastText(), u"¡Técnicos reasignados e historial actualizado con éxito!"_s);
    const Rows activos = helper().ordenes().getAsignacionesMecanicos(id);
    QCOMPARE(activos.size(), 1);
    QCOMPARE(rowInt(activos[0], u"mecanico_id"_s), luis);
    QCOMPARE(rowText(activos[0], u"notas"_s), u"Reasignación desde detalle de orden"_s);
    QCOMPARE(texto(u"mecanicoAsignado"_s), u"Luis (Técnico A)"_s);
    // The audit button appears with the first assignment, and its count uses the singular.
    QCOMPARE(hijo<QPushButton>(u"btnHistorialMecanicos"_s)->text(), u"Historial de Auditoría (1 evento)"_s);

    // "Cancelar" in the selector writes nothing and says nothing.
    SnackBar::clearLog();
    // Together with the emptied message log this gives a clean start: whatever differs or is
    // logged afterwards comes from the cancelled selector.
    const QString antes = foto();
    clic(u"btnReasignar"_s);
    // Looked up again because the earlier pointer belongs to the selector that was already
    // accepted.
    selector = dialogo(u"selectorMecanicos"_s);
    QVERIFY(selector);
    QTest::mouseClick(selector->findChild<QPushButton *>(u"cancelarSelector"_s), Qt::LeftButton);
    asentar(4);
    QCOMPARE(foto(), antes);
    QVERIFY(SnackBar::log().isEmpty());
}

void TestOrdenDetalleFases::editarRecargaAlVolverConCambios_data()
{
    QTest::addColumn<QVariant>("resultado");
    QTest::addColumn<QString>("motivo");
    // The value the form hands back on closing decides whether the detail reloads: true means
    // saved, an invalid QVariant means the user just went back.
    QTest::newRow("guardó") << QVariant(true) << u"Cambio de llanta"_s;
    QTest::newRow("volvió sin guardar") << QVariant() << u"No enciende en frío y hace ruido la cadena"_s;
}

void TestOrdenDetalleFases::editarRecargaAlVolverConCambios()
{
    QFETCH(QVariant, resultado);
    QFETCH(QString, motivo);
    const qint64 id = ordenEnProceso();
    abrir(id);
    clic(u"btnEditar"_s);
    QCOMPARE(m_stack->top()->objectName(), u"ordenServicioFormScreen"_s);
    // What the form would have stored.
    db().update(u"ordenes_servicio"_s, Row{{u"motivo_ingreso"_s, u"Cambio de llanta"_s}}, u"id = ?"_s, {id});
    m_stack->pop(resultado);
    asentar(4);
    // The same screen object has to be on top again, not a new one opened over it.
    QCOMPARE(m_stack->top(), m_pantalla.data());
    QCOMPARE(texto(u"motivoIngreso"_s), motivo);
}

void TestOrdenDetalleFases::documentoDeLaOrden()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    clic(u"btnPdf"_s);
    QTRY_COMPARE(m_fakes.printing->jobs().size(), 1);
    // The order's document goes through the print dialog, and its bytes must begin with the PDF
    // signature.
    QVERIFY(m_fakes.printing->jobs().first().viaDialog);
    QVERIFY(m_fakes.printing->jobs().first().pdf.startsWith("%PDF"));
    clic(u"btnCompartirPdf"_s);
    QTRY_COMPARE(m_fakes.shareSheet->shares().size(), 1);
}

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is declared in a .cpp, where moc's output has to be compiled
// together with the class.
QTEST_MAIN(TestOrdenDetalleFases)
#include "test_orden_detalle_fases.moc"
