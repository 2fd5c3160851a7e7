// The sale driven on the sale screen as a cashier does: from the cart to the ticket, what
// a failed sale or print says, a linked quote or order charged, and the reprint.

#include "pos_venta_fixture.h"

// Runs on a database, a screen (Pantalla) and a snack-bar log supplied by the fixture, so a test
// acts through widgets and then checks three places: the stored rows, the screen's state and what
// the cashier was told. QObject must stay the first base, as moc requires. Qt Test runs the
// private slots in declaration order and pairs a slot with its _data slot by name, so the two have
// to be renamed together.
class TestPosVenta : public QObject, protected VentaEnPantalla {
    Q_OBJECT
private Q_SLOTS:
    // initTestCase() runs once before the first test, while init() and cleanup() run around each
    // test and around each data row, so a row does not start from the previous row's sales.
    void initTestCase() { prepararCaso(); }
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    void ventaEnEfectivoDeInicioAFin();
    void sinServicioDeTicketsNoSeFingeImpresion();
    void impresionSeDiceComoTermino_data();
    void impresionSeDiceComoTermino();
    void ventaFallidaConservaElCarrito_data();
    void ventaFallidaConservaElCarrito();
    void rechazoDelAlmacenSeDice();
    void recargaFallidaTrasLaVentaIgualReinicia();
    void cotizacionVinculadaSeCobra();
    void ordenVinculadaCobraSuSaldo();
    void ticketDeOrdenCobradaMuestraSuAnticipo();
    void reimpresionIgualALaPrimera_data();
    void reimpresionIgualALaPrimera();
    void sinImpresionAutomatica();
    void capturas();
};

// Follows one cash sale through its effects, in the order they happen: 2 x 180 + 145 = 505
// charged, 600 received, 95 given back.
void TestPosVenta::ventaEnEfectivoDeInicioAFin()
{
    VentaTicketRegistro::predeterminado().setInicia(true); // as a working ticket service answers
    Pantalla p(1280);
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    p.escribirRecibido(u"600"_s);
    p.confirmar();

    // Stored whole: the sale, its lines and the stock they took.
    const Rows ventas = db().rawQuery(u"SELECT * FROM ventas"_s);
    // Guards the constFirst() that follows, which must not be called on an empty list; a failed
    // QCOMPARE leaves the test here.
    QCOMPARE(ventas.size(), 1);
    const Row &venta = ventas.constFirst();
    const QString folio = rowText(venta, u"folio"_s);
    QVERIFY(folio.startsWith(u"VTA-"_s));
    QCOMPARE(rowDouble(venta, u"total"_s), 505.0);
    QCOMPARE(rowDouble(venta, u"recibido"_s), 600.0);
    QCOMPARE(rowDouble(venta, u"cambio"_s), 95.0);
    QCOMPARE(rowText(venta, u"forma_pago"_s), u"Efectivo"_s);
    QCOMPARE(rowText(venta, u"tipo_precio"_s), u"precio1"_s);
    QCOMPARE(contar(u"venta_detalles"_s), 2);
    QCOMPARE(contar(u"inventario_movimientos"_s), 2);
    // Product 1 starts with 6 pieces, so selling 2 leaves 4.
    QCOMPARE(stock(1), 4.0);
    QCOMPARE(stock(2), 2.0);

    // The screen started over and reloaded: the catalogue shows the lowered stock.
    QVERIFY(p.pos->estado().carrito().vacio());
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$0.00"_s);
    QCOMPARE(p.pos->estado().catalogo().porId(1)->stock, 4.0);
    // A notice may be showing after the sale, but the last one must not be an error.
    QVERIFY(SnackBar::log().isEmpty() || SnackBar::log().constLast().color != AppTheme::error());

    // The result dialog, with the ticket printed at once (no setting says otherwise).
    QTRY_VERIFY(p.resultado() && p.resultado()->isVisible());
    // The pointer holds only while the dialog is open; once it has been closed below, d must not
    // be used again.
    VentaExitosaDialog *d = p.resultado();
    const auto enDialogo = [d](const QString &n) { return d->findChild<QLabel *>(n)->text(); };
    QCOMPARE(enDialogo(u"tituloVentaExitosa"_s), u"¡Venta Exitosa!"_s);
    QCOMPARE(enDialogo(u"folioVenta"_s), folio);
    QCOMPARE(enDialogo(u"totalVenta"_s), u"$505.00"_s);
    QCOMPARE(enDialogo(u"formaVenta"_s), u"Efectivo"_s);
    QCOMPARE(enDialogo(u"cambioVenta"_s), u"$95.00"_s);
    QCOMPARE(enDialogo(u"pieVentaExitosa"_s),
             u"🖨️ Mandado a imprimir automáticamente a la impresora configurada."_s);
    // This note belongs to sales charged from a quote or an order, so a plain counter sale must
    // not have it.
    QVERIFY(!d->findChild<QWidget *>(u"notaVinculo"_s));
    // Kept as a reference, so the later checks see the calls the two buttons add: one from the
    // automatic print, then three in all.
    const auto &registro = VentaTicketRegistro::predeterminado();
    QCOMPARE(registro.llamadas().size(), 1);
    QCOMPARE(registro.llamadas()[0].accion, u"imprimir"_s);
    QCOMPARE(registro.llamadas()[0].folio, folio);
    pulsar(d->findChild<QPushButton *>(u"btnImprimirTicket"_s));
    pulsar(d->findChild<QPushButton *>(u"btnWhatsApp"_s));
    QCOMPARE(registro.llamadas().size(), 3);
    QCOMPARE(registro.llamadas()[1].accion, u"imprimir"_s);
    QCOMPARE(registro.llamadas()[2].accion, u"whatsapp"_s);
    QVERIFY(d->isVisible());
    // A click outside keeps it; "Cerrar" closes it on the empty cart.
    QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(3, 3));
    QVERIFY(d->isVisible());
    pulsar(d->findChild<QPushButton *>(u"btnCerrarVenta"_s));
    // Waits for the dialog to be gone, since closing it may need further turns of the event loop.
    QTRY_VERIFY(!p.resultado());
    QVERIFY(p.pos->estado().carrito().vacio());

    // Money once in the shift.
    const Row turno = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowInt(turno, u"ticketsCompletados"_s), 1);
    // The shift counts what was charged, not the notes handed over: 505, although 600 came in and
    // 95 went back.
    QCOMPARE(rowDouble(turno, u"ventasEfectivo"_s), 505.0);
}

// Each row is a piece of SQL text whose statement is made to fail. They go from the sale's own row
// to its lines to the stock movements, so the later the failure, the more has already been written
// and must be undone.
void TestPosVenta::ventaFallidaConservaElCarrito_data()
{
    QTest::addColumn<QString>("fragmento");
    QTest::newRow("la venta") << u"INSERT INTO ventas"_s;
    QTest::newRow("una partida") << u"INSERT INTO venta_detalles"_s;
    QTest::newRow("el kardex") << u"INSERT INTO inventario_movimientos"_s;
}

void TestPosVenta::ventaFallidaConservaElCarrito()
{
    QFETCH(QString, fragmento);
    const qint64 id = cliente(u"Ana Ruiz"_s, 10);
    Pantalla p(1280);
    // The customer brings a 10 percent discount, which gives the test something besides the lines
    // that a failed sale could lose.
    p.pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    // Injected only now, with the screen loaded and the cart filled, so the failure falls on the
    // sale itself. Nothing clears it before the second try, which succeeds because the failure is
    // spent on the first match.
    db().injectFailure(fragmento);
    // Emptied just before confirming, so that the count of one below covers the failed sale's
    // message alone.
    SnackBar::clearLog();
    p.confirmar();

    // Rolled back whole and told in red; nothing for the ticket.
    QCOMPARE(contar(u"ventas"_s), 0);
    QCOMPARE(contar(u"venta_detalles"_s), 0);
    QCOMPARE(contar(u"inventario_movimientos"_s), 0);
    QCOMPARE(stock(1), 6.0);
    QCOMPARE(SnackBar::log().size(), 1);
    QCOMPARE(SnackBar::log().constFirst().color, AppTheme::error());
    QVERIFY(!SnackBar::lastText().isEmpty());
    QVERIFY(!p.resultado());
    QVERIFY(VentaTicketRegistro::predeterminado().llamadas().isEmpty());
    // The cart, the customer and the discount wait for another try, which goes through.
    QCOMPARE(p.pos->estado().carrito().lineas().size(), 2);
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Ana Ruiz"_s);
    // 505 less 10 percent is 454.50, so the discount survived along with the lines.
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$454.50"_s);
    p.abrirCobro();
    // No amount is typed, because the cash field opens already filled with the amount due.
    p.confirmar();
    QCOMPARE(contar(u"ventas"_s), 1);
    // 6 - 2 = 4: only the successful try took stock.
    QCOMPARE(stock(1), 4.0);
    QVERIFY(p.pos->estado().carrito().vacio());
}

// The cart can be right when it is filled and wrong when it is charged. The stock is lowered after
// the two pieces are in the cart, so the screen still works from the old figure and the refusal
// has to come from the check made while storing.
void TestPosVenta::rechazoDelAlmacenSeDice()
{
    Pantalla p(1280);
    p.agregar(u"CAD-428"_s, 2);
    // Someone else sold one meanwhile: the store refuses with its sentence.
    db().execute(u"UPDATE productos SET stock = 1 WHERE id = 3"_s);
    p.abrirCobro();
    p.confirmar();
    QCOMPARE(SnackBar::lastText(), u"⛔ Existencias insuficientes. Solo hay 1 pza disponible en almacén de "
                                   "\"Cadena 428H reforzada 118 eslabones para trabajo pesado\"."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(contar(u"ventas"_s), 0);
    // The line stays in the cart, so the cashier can lower the quantity rather than start again.
    QCOMPARE(p.pos->estado().carrito().lineas().size(), 1);
}

// This test does not call setInicia(true), so the default registry answers that it cannot start a
// print or a message. The sale must be stored all the same, since the ticket comes after it.
void TestPosVenta::sinServicioDeTicketsNoSeFingeImpresion()
{
    // Until the ticket service exists nothing prints: the dialog claims no print and the
    // cashier is told, at the automatic print and at each button.
    Pantalla p(1280);
    p.agregar(u"BAL-180"_s);
    p.abrirCobro();
    p.escribirRecibido(u"200"_s);
    p.confirmar();
    QCOMPARE(db().rawQuery(u"SELECT * FROM ventas"_s).size(), 1);
    const QString sinImpresion = u"No se pudo imprimir el ticket: este equipo aún no tiene el servicio de impresión."_s;
    QCOMPARE(SnackBar::lastText(), sinImpresion);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QTRY_VERIFY(p.resultado() && p.resultado()->isVisible());
    VentaExitosaDialog *d = p.resultado();
    QCOMPARE(d->findChild<QLabel *>(u"pieVentaExitosa"_s)->text(), sinImpresion + u"\nLa venta quedó registrada."_s);
    // Cleared so that the next messages can only come from the buttons.
    SnackBar::clearLog();
    pulsar(d->findChild<QPushButton *>(u"btnWhatsApp"_s));
    QCOMPARE(SnackBar::lastText(),
             u"No se pudo enviar el ticket por WhatsApp: este equipo aún no tiene el servicio de envío."_s);
    pulsar(d->findChild<QPushButton *>(u"btnImprimirTicket"_s));
    // The WhatsApp message was the last one until now, so finding the print sentence here proves
    // the button showed it anew.
    QCOMPARE(SnackBar::lastText(), sinImpresion);
    // Calls are recorded even when they cannot start: the automatic print, the WhatsApp button and
    // the print button.
    QCOMPARE(VentaTicketRegistro::predeterminado().llamadas().size(), 3);
    pulsar(d->findChild<QPushButton *>(u"btnCerrarVenta"_s));
}

// The columns give the printing platform's state, then what the dialog's footer and the snack-bar
// must say about it. An empty aviso means that no snack-bar may appear at all.
void TestPosVenta::impresionSeDiceComoTermino_data()
{
    QTest::addColumn<QList<SystemPrinter>>("impresoras");
    QTest::addColumn<bool>("dialogoAcepta");
    QTest::addColumn<QString>("falla"); // the printing platform's failure
    QTest::addColumn<QString>("pie");
    QTest::addColumn<QString>("aviso"); // the snack-bar on the sale screen
    QTest::addColumn<QString>("captura");
    const QString registrada = u"\nLa venta quedó registrada."_s;
    const QString cancelada = u"Impresión cancelada: el ticket no se imprimió."_s;
    const QList<SystemPrinter> ninguna;
    QTest::newRow("diálogo cancelado") << ninguna << false << QString() << cancelada + registrada << cancelada
                                       << u"cancelada"_s;
    // The dialog is set to accept, yet the platform's failure decides the outcome. Its technical
    // text must not reach the cashier, who reads a plain sentence instead.
    QTest::newRow("diálogo que no abre")
        << ninguna << true << u"printing: no widget application"_s
        << u"No se pudo imprimir el ticket: no se pudo abrir el diálogo de impresión."_s + registrada
        << u"No se pudo imprimir el ticket: no se pudo abrir el diálogo de impresión."_s << u"fallida"_s;
    QTest::newRow("diálogo aceptado") << ninguna << true << QString()
                                      << u"🖨️ Mandado a imprimir automáticamente a la impresora configurada."_s
                                      << QString() << u"dialogo"_s;
    // The footer is the same as for an accepted dialog; only the snack-bar tells the two apart, by
    // naming the default thermal printer.
    QTest::newRow("impresora térmica del sistema")
        << QList<SystemPrinter>{{u"pos58"_s, u"POS-58"_s, {}, {}, {}, false, true}} << true << QString()
        << u"🖨️ Mandado a imprimir automáticamente a la impresora configurada."_s
        << u"Ticket impreso en impresora térmica (Predeterminada)"_s << u"impresa"_s;
}

// Uses VentaTicketServicio over fake plugins instead of the recording registry, so the wording
// checked here comes from the service that does the printing.
void TestPosVenta::impresionSeDiceComoTermino()
{
    QFETCH(QList<SystemPrinter>, impresoras);
    QFETCH(bool, dialogoAcepta);
    QFETCH(QString, falla);
    QFETCH(QString, pie);
    QFETCH(QString, aviso);
    QFETCH(QString, captura);
    // The fakes have to be in place before the sale is confirmed, because confirming starts the
    // automatic print.
    FakePlugins fakes = installFakePlugins();
    fakes.printing->setPrinters(impresoras);
    fakes.printing->setDialogAccepts(dialogoAcepta);
    if (!falla.isEmpty())
        fakes.printing->setFailure(falla);
    // Called for its effect, as the result is dropped: the UPDATE that follows can only change a
    // configuration row that already exists.
    helper().getConfiguracion();
    db().execute(u"UPDATE configuracion SET tipo_impresora = 'sistema', impresora_default = ''"_s);

    Pantalla p(1280);
    // Set before the sale for the same reason as the fakes; a later change would leave the
    // automatic print to the default registry.
    p.pos->setAccionesTicket(new VentaTicketServicio(p.pos));
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    p.confirmar();
    QTRY_VERIFY(p.resultado() && p.resultado()->isVisible());
    // Waited for separately from the dialog, since the printing may end after the dialog is
    // already visible.
    QTRY_COMPARE(p.resultado()->textoImpresion(), pie);
    if (aviso.isEmpty())
        QVERIFY(SnackBar::log().isEmpty());
    else
        QTRY_COMPARE(SnackBar::lastText(), aviso);
    // Whatever the printer did, the sale is stored and the screen started over.
    QCOMPARE(contar(u"ventas"_s), 1);
    QVERIFY(p.pos->estado().carrito().vacio());
    QVERIFY(p.resultado()->isVisible());
    QCoreApplication::processEvents();
    saveScreenshot(p.resultado(), u"pos_venta_exitosa_"_s + captura);

    // The button's copy is told the same way: cancelled, then printed.
    if (falla.isEmpty() && impresoras.isEmpty()) {
        // Turns the dialog's answer round for the second copy: the row that was cancelled now
        // prints, and the row that was accepted is now cancelled.
        fakes.printing->setDialogAccepts(!dialogoAcepta);
        pulsar(p.resultado()->findChild<QPushButton *>(u"btnImprimirTicket"_s));
        // The button's success text lacks "automáticamente", so it cannot be mistaken for the
        // footer left by the automatic print.
        QTRY_COMPARE(p.resultado()->textoImpresion(),
                     dialogoAcepta
                         ? u"Impresión cancelada: el ticket no se imprimió."_s + u"\nLa venta quedó registrada."_s
                         : u"🖨️ Ticket mandado a la impresora configurada."_s);
    }
    pulsar(p.resultado()->findChild<QPushButton *>(u"btnCerrarVenta"_s));
}

// A failure after the sale is stored must not look like a failed sale. If the cart stayed, the
// cashier could charge the same goods twice.
void TestPosVenta::recargaFallidaTrasLaVentaIgualReinicia()
{
    // The ticket has to start here, otherwise the print failure would add its own error and the
    // catalogue message might not be the last one.
    VentaTicketRegistro::predeterminado().setInicia(true);
    Pantalla p(1280);
    p.agregar(u"BAL-180"_s);
    p.abrirCobro();
    // The sale reads no categories; the reload after it does, and fails.
    db().injectFailure(u"FROM categorias"_s);
    p.confirmar();
    QCOMPARE(contar(u"ventas"_s), 1);
    QCOMPARE(SnackBar::lastText(), u"No se pudo cargar el catálogo de productos."_s);
    // Stored is stored: the cart is gone, so it cannot be charged a second time.
    QVERIFY(p.pos->estado().carrito().vacio());
    QVERIFY(!p.hijo(u"btnCobrarCarrito"_s)->isEnabled());
    QTRY_VERIFY(p.resultado());
}

// Charges a quote by card and checks that the sale, the quote, the screen and the shift agree on
// it. The lines come to 505 and the customer's 10 percent still applies, so 454.50 is charged.
void TestPosVenta::cotizacionVinculadaSeCobra()
{
    const qint64 id = cliente(u"Ana Ruiz"_s, 10);
    const qint64 cotizacion = db().insert(u"cotizaciones"_s, Row{{u"folio"_s, u"COT-0007"_s},
                                                                 {u"cliente_id"_s, id},
                                                                 {u"fecha"_s, u"2025-03-01T10:00:00.000"_s},
                                                                 {u"total"_s, 505.0},
                                                                 {u"estado"_s, u"pendiente"_s}});
    Pantalla p(
        1280,
        {{u"id"_s, cotizacion},
         {u"folio"_s, u"COT-0007"_s},
         {u"cliente_id"_s, id},
         {u"cliente_nombre"_s, u"Ana Ruiz"_s}},
        {{{u"producto_id"_s, 1}, {u"cantidad"_s, 2}, {u"precio_unitario"_s, 180}, {u"descripcion"_s, u"Balata"_s}},
         {{u"producto_id"_s, 2}, {u"cantidad"_s, 1}, {u"precio_unitario"_s, 145}, {u"descripcion"_s, u"Aceite"_s}}});
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$454.50"_s);
    p.abrirCobro();
    pulsar(p.enCobro(u"chipTarjeta"_s));
    p.confirmar();

    // Copied, not bound to a reference: the list is a temporary and is gone at the end of this
    // statement.
    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowInt(venta, u"cotizacion_id"_s), cotizacion);
    QCOMPARE(rowText(venta, u"cotizacion_folio"_s), u"COT-0007"_s);
    QCOMPARE(rowDouble(venta, u"total"_s), 454.5);
    QCOMPARE(rowText(db().rawQuery(u"SELECT estado FROM cotizaciones"_s).constFirst(), u"estado"_s), u"Convertida"_s);
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"textoNotaVinculo"_s)->text(),
             u"Cotización COT-0007 convertida a venta y cerrada con éxito."_s);
    QVERIFY(!p.hijo(u"bannerVinculo"_s)->isVisible());
    QVERIFY(p.pos->estado().carrito().vacio());
    // A reload must not bring back the lines the screen was opened with, or the closed quote could
    // be charged again.
    p.pos->_cargarProductos();
    QVERIFY(p.pos->estado().carrito().vacio());

    // Read before the closing, while the sale still belongs to the open shift.
    const Row turno = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowDouble(turno, u"totalVentasCobrado"_s), 454.5);
    QCOMPARE(rowDouble(turno, u"totalTallerCobrado"_s), 0.0);
    // The counted cash is 0 because the sale was paid by card, yet it still counts in the total
    // sales and tickets.
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 0.0);
    QCOMPARE(rowDouble(corte, u"total_ventas"_s), 454.5);
    QCOMPARE(rowInt(corte, u"total_tickets"_s), 1);
}

// An order is charged for what is left of it: 1205 in lines less the 500 already paid is 705. The
// customer has a 10 percent discount on purpose; applying it would give 1084.50 - 500 = 584.50.
void TestPosVenta::ordenVinculadaCobraSuSaldo()
{
    const qint64 id = cliente(u"Juan López"_s, 10);
    const qint64 orden = ordenConAnticipo(id);
    // The order itself already took 2 of the 6 pieces, before the sale exists.
    QCOMPARE(stock(1), 4.0);
    const Row ordenRow = *helper().ordenes().getOrdenServicioById(orden);
    const QString folio = rowText(ordenRow, u"folio"_s);
    QCOMPARE(rowDouble(ordenRow, u"saldo_pendiente"_s), 705.0);

    Pantalla p(1280, encabezadoOrden(orden, id, u"Juan López"_s), helper().ordenes().getOrdenServicioDetalles(orden));
    QCOMPARE(p.texto(u"textoVinculo"_s), u"Orden Vinculada: "_s + folio);
    // The balance is charged, without the customer's discount.
    QVERIFY(!p.hijo(u"descuentoCarrito"_s)->isVisible());
    QCOMPARE(p.texto(u"anticipoCarrito"_s), u"Anticipo de la orden: -$500.00"_s);
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$705.00"_s);
    p.abrirCobro();
    QCOMPARE(p.textoCobro(u"totalCobro"_s), u"$705.00"_s);
    // The received amount is filled in with the balance, not with the 1205 of the lines.
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"705"_s);
    p.escribirRecibido(u"1000"_s);
    p.confirmar();

    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    // The subtotal keeps the whole value of the order, while the total is only what this sale
    // collects; the change is counted from the total, 1000 - 705 = 295.
    QCOMPARE(rowDouble(venta, u"subtotal"_s), 1205.0);
    QCOMPARE(rowDouble(venta, u"anticipo"_s), 500.0);
    QCOMPARE(rowDouble(venta, u"total"_s), 705.0);
    QCOMPARE(rowDouble(venta, u"cambio"_s), 295.0);
    QCOMPARE(rowInt(venta, u"orden_servicio_id"_s), orden);
    // The rows leave out columns without a value, so a missing key means that no quote was stored.
    QVERIFY(!venta.contains(u"cotizacion_id"_s));
    // The parts the order took leave stock once; the oil leaves with the sale.
    QCOMPARE(stock(1), 4.0);
    QCOMPARE(stock(2), 2.0);
    // Read again, since ordenRow is a copy taken before the charge.
    const Row despues = *helper().ordenes().getOrdenServicioById(orden);
    QCOMPARE(rowDouble(despues, u"saldo_pendiente"_s), 0.0);
    const Rows abonos = helper().ordenes().getAbonosOrdenServicio(orden);
    // The order's last payment carries the sale's folio, which ties the two records together.
    QCOMPARE(rowText(abonos.constLast(), u"folio_abono"_s), rowText(venta, u"folio"_s));
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"textoNotaVinculo"_s)->text(),
             u"Orden %1 cobrada: su saldo quedó liquidado."_s.arg(folio));
    QVERIFY(p.pos->estado().carrito().vacio());
    // With the link gone, the next sale on this screen is not booked to the paid order.
    QVERIFY(!p.pos->estado().vinculo());

    // Counted once: the sale brings the balance, the intake payment stays workshop money.
    const Row turno = helper().caja().getResumenTurnoActual();
    QCOMPARE(rowInt(turno, u"ticketsCompletados"_s), 1);
    QCOMPARE(rowDouble(turno, u"totalVentasCobrado"_s), 705.0);
    QCOMPARE(rowDouble(turno, u"totalTallerCobrado"_s), 500.0);
    // 705 from the sale plus the 500 taken at intake. Counting the order's full 1205 as a sale as
    // well would expect 500 too much.
    QCOMPARE(rowDouble(turno, u"efectivoEsperadoEnCaja"_s), 1205.0);
    // The cash handed in equals the expected 1205, so the difference must be 0.
    const Row corte = helper().caja().cerrarCorteCaja(QString(), 1205.0);
    QCOMPARE(rowDouble(corte, u"total_ventas"_s), 705.0);
    QCOMPARE(rowDouble(corte, u"total_taller"_s), 500.0);
    QCOMPARE(rowDouble(corte, u"diferencia"_s), 0.0);
}

// Checks the same three amounts in the printer bytes of both widths, in the PDF's text and in the
// message, because each format is produced and searched separately.
void TestPosVenta::ticketDeOrdenCobradaMuestraSuAnticipo()
{
    VentaTicketRegistro::predeterminado().setInicia(true);
    const qint64 id = cliente(u"Juan López"_s, 0);
    const qint64 orden = ordenConAnticipo(id);
    const QString folio = rowText(*helper().ordenes().getOrdenServicioById(orden), u"folio"_s);
    Pantalla p(1280, encabezadoOrden(orden, id, u"Juan López"_s), helper().ordenes().getOrdenServicioDetalles(orden));
    p.abrirCobro();
    p.escribirRecibido(u"1000"_s);
    p.confirmar();
    QTRY_VERIFY(p.resultado());
    const auto &tickets = VentaTicketRegistro::predeterminado().tickets();
    QCOMPARE(tickets.size(), 1);
    const FormasTicket f = formas(tickets.constFirst());
    guardarPdf(TicketPrinterService::generateTicketPdf(tickets.constFirst().mapasLineas(),
                                                       tickets.constFirst().mapaVenta(), helper().getConfiguracion()),
               u"ticket_pdf_orden_cobrada"_s);

    // The lines' total, what the order had paid, then what this sale paid; the folio is
    // the order's.
    for (const QByteArray &bytes : {f.escpos58, f.escpos80}) {
        QVERIFY(bytes.contains(QByteArray(QByteArray("Orden de Servicio: ") + folio.toLatin1())));
        // The printer bytes are searched for the word without its accent, the PDF and the message
        // with it.
        QVERIFY(!bytes.contains("Cotizacion"));
        QVERIFY(bytes.contains("$1,205.00"));
        QVERIFY(bytes.contains("-$500.00"));
        QVERIFY(bytes.contains("SALDO LIQUIDADO:"));
        QVERIFY(bytes.contains("$705.00"));
        // indexOf() gives the first place where each amount appears, so these two checks fix the
        // order: lines, earlier payment, balance.
        QVERIFY(bytes.indexOf("$1,205.00") < bytes.indexOf("-$500.00"));
        QVERIFY(bytes.indexOf("-$500.00") < bytes.indexOf("$705.00"));
    }
    QVERIFY(f.escpos80.contains("Anticipo / Abonos Previos:"));
    // Line breaks become spaces, so a label that the PDF splits over two lines is still found.
    const QString pdf = QString(f.pdf).replace(u'\n', u' ');
    QVERIFY2(pdf.contains(u"Orden de Servicio: "_s + folio), qPrintable(pdf));
    QVERIFY(!pdf.contains(u"Cotización"_s));
    const qsizetype total = pdf.indexOf(u"TOTAL A PAGAR:"_s);
    const qsizetype anticipo = pdf.indexOf(u"Anticipo / Abonos Previos:"_s);
    const qsizetype saldo = pdf.indexOf(u"SALDO LIQUIDADO:"_s);
    // Only the first position needs the check against -1: if either of the other labels were
    // missing, its -1 would already break the rising order.
    QVERIFY2(total >= 0 && total < anticipo && anticipo < saldo, qPrintable(pdf));
    QVERIFY(pdf.indexOf(u"$1,205.00"_s, total) < anticipo);
    QVERIFY(pdf.indexOf(u"-$500.00"_s, anticipo) > anticipo);
    QVERIFY(pdf.indexOf(u"$705.00"_s, saldo) > saldo);
    QVERIFY(f.mensaje.contains(u"\U0001F527 *Orden de Servicio:* "_s + folio + u'\n'));
    QVERIFY(!f.mensaje.contains(u"Cotización"_s));
    // Searched as one string, so the three lines must also stand together and in this order.
    QVERIFY(f.mensaje.contains(u"\U0001F4B0 *TOTAL:* $1,205.00\n"
                               "\U0001F9FE *Anticipo / Abonos Previos:* -$500.00\n"
                               "\u2705 *Saldo liquidado:* $705.00\n"_s));
}

void TestPosVenta::reimpresionIgualALaPrimera_data()
{
    QTest::addColumn<QString>("caso");
    QTest::newRow("mostrador con descuento y cambio") << u"mostrador"_s;
    QTest::newRow("orden cobrada con anticipo") << u"orden"_s;
    QTest::newRow("cotización a crédito") << u"cotizacion"_s;
}

// Sells once, rebuilds the ticket from the stored sale and requires the same output. Anything the
// first ticket took from the screen but the sale did not store would show up here as a difference.
void TestPosVenta::reimpresionIgualALaPrimera()
{
    QFETCH(QString, caso);
    VentaTicketRegistro::predeterminado().setInicia(true);
    // Only the counter case has a discount; the others use 0.
    const qint64 id = cliente(u"Ana Ruiz"_s, caso == u"mostrador"_s ? 10 : 0);
    // Held by pointer because each branch builds the screen with different arguments and the rest
    // of the test goes on using it.
    std::unique_ptr<Pantalla> p;
    if (caso == u"orden"_s) {
        const qint64 orden = ordenConAnticipo(id);
        p = std::make_unique<Pantalla>(1280, encabezadoOrden(orden, id, u"Ana Ruiz"_s),
                                       helper().ordenes().getOrdenServicioDetalles(orden));
    } else if (caso == u"cotizacion"_s) {
        const qint64 cotizacion = db().insert(u"cotizaciones"_s, Row{{u"folio"_s, u"COT-0007"_s},
                                                                     {u"cliente_id"_s, id},
                                                                     {u"fecha"_s, u"2025-03-01T10:00:00.000"_s},
                                                                     {u"total"_s, 505.0},
                                                                     {u"estado"_s, u"pendiente"_s}});
        p = std::make_unique<Pantalla>(
            1280,
            Row{{u"id"_s, cotizacion},
                {u"folio"_s, u"COT-0007"_s},
                {u"cliente_id"_s, id},
                {u"cliente_nombre"_s, u"Ana Ruiz"_s}},
            Rows{{{u"producto_id"_s, 1},
                  {u"cantidad"_s, 2},
                  {u"precio_unitario"_s, 180},
                  {u"descripcion"_s, u"Balata"_s}},
                 {{u"cantidad"_s, 1.5}, {u"precio_unitario"_s, 100}, {u"descripcion"_s, u"Mano de obra"_s}}});
    } else {
        p = std::make_unique<Pantalla>(1280);
        p->pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
        p->agregar(u"BAL-180"_s, 2);
        p->agregar(u"ACE-145"_s);
    }
    p->abrirCobro();
    if (caso == u"cotizacion"_s)
        pulsar(p->enCobro(u"chipCredito"_s));
    else
        p->escribirRecibido(u"1000"_s);
    p->confirmar();
    QTRY_VERIFY(p->resultado());
    const auto &tickets = VentaTicketRegistro::predeterminado().tickets();
    QCOMPARE(tickets.size(), 1);
    // Refers to an entry in the registry's own list, so no further ticket should be sent while it
    // is in use.
    const VentaTicket &primera = tickets.constFirst();

    // Reprinted from the history: the stored sale read back.
    const VentaTicket reimpresa = ticketDeVentaGuardada(helper().ventas().detalleVenta(primera.venta.id));
    // The data is compared before the formats, so a failure here names stored values and not a
    // difference buried in printer bytes.
    QCOMPARE(reimpresa.mapaVenta(), primera.mapaVenta());
    QCOMPARE(reimpresa.mapasLineas(), primera.mapasLineas());
    const FormasTicket a = formas(primera);
    const FormasTicket b = formas(reimpresa);
    // Compared as hex, which keeps control bytes readable when the test fails.
    QCOMPARE(b.escpos58.toHex(), a.escpos58.toHex());
    QCOMPARE(b.escpos80.toHex(), a.escpos80.toHex());
    QVERIFY(!a.pdf.startsWith(u"<"_s));
    QCOMPARE(b.pdf, a.pdf);
    QCOMPARE(b.mensaje, a.mensaje);
    // The same again after a partial return: a reprint is the sale as sold. (A charged
    // order's sale is returned through its order, not here.)
    if (caso == u"orden"_s)
        return;
    const DetalleVenta guardada = helper().ventas().detalleVenta(primera.venta.id);
    // Returns one piece of the first line. The sale is then read again, and its ticket must still
    // show the quantities and amounts as sold.
    helper().ventas().devolverPiezas({guardada.lineas.constFirst().id, 1.0, u"Pieza no compatible"_s, true});
    const FormasTicket c = formas(ticketDeVentaGuardada(helper().ventas().detalleVenta(primera.venta.id)));
    QCOMPARE(c.escpos58.toHex(), a.escpos58.toHex());
    QCOMPARE(c.pdf, a.pdf);
    QCOMPARE(c.mensaje, a.mensaje);
}

// With the setting off, the footer speaks of the stock instead of a print, and the ticket service
// must not be called at all.
void TestPosVenta::sinImpresionAutomatica()
{
    helper().getConfiguracion();
    // Changed before the screen is built, so it does not matter when the screen reads the setting.
    db().execute(u"UPDATE configuracion SET auto_imprimir = 0"_s);
    Pantalla p(1280);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    p.confirmar();
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"pieVentaExitosa"_s)->text(),
             u"Inventario local actualizado automáticamente."_s);
    QVERIFY(VentaTicketRegistro::predeterminado().llamadas().isEmpty());
}

// Takes pictures to be looked at and compares none of them; it fails only if a dialog or the cart
// sheet does not appear. Each block has its own screen, which is destroyed before the next one is
// built.
void TestPosVenta::capturas()
{
    const qint64 id = cliente(u"Refaccionaria y Taller Hermanos Rodríguez"_s, 10, 1250);
    {
        Pantalla p(1280);
        p.pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
        p.agregar(u"BAL-180"_s, 2);
        p.agregar(u"ACE-145"_s);
        p.agregar(u"CAD-428"_s);
        // Lets pending layout and paint work finish, so the picture shows the settled screen.
        QCoreApplication::processEvents();
        saveScreenshot(&p.stack, u"pos_carrito_panel"_s);
        p.abrirCobro();
        p.escribirRecibido(u"1000"_s);
        QCoreApplication::processEvents();
        saveScreenshot(p.cobro(), u"pos_cobro_efectivo"_s);
        pulsar(p.enCobro(u"chipCredito"_s));
        QCoreApplication::processEvents();
        saveScreenshot(p.cobro(), u"pos_cobro_credito"_s);
        pulsar(p.enCobro(u"chipEfectivo"_s));
        // Typed again after going to credit and back, so the sale does not depend on what the
        // field kept in between.
        p.escribirRecibido(u"1000"_s);
        p.confirmar();
        QTRY_VERIFY(p.resultado() && p.resultado()->isVisible());
        QCoreApplication::processEvents();
        saveScreenshot(p.resultado(), u"pos_venta_exitosa"_s);
    }
    {
        // The first block's sale lowered the stock in this same database, so it is raised before
        // the second screen loads its catalogue.
        db().execute(u"UPDATE productos SET stock = 10"_s);
        // At 420 wide the cart is opened as a sheet with a button, unlike the panel shown at 1280.
        Pantalla p(420, {}, {}, 800);
        p.agregar(u"BAL-180"_s, 2);
        p.agregar(u"CAD-428"_s);
        pulsar(p.hijo(u"btnVerCarrito"_s));
        QTRY_VERIFY(p.hojaCarrito() && p.hojaCarrito()->isVisible());
        QCoreApplication::processEvents();
        saveScreenshot(p.hojaCarrito(), u"pos_carrito_hoja"_s);
    }
}

// Provides main() and the application object that the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp; without it the class's meta-object
// code would be missing at link time.
QTEST_MAIN(TestPosVenta)
#include "test_pos_venta.moc"
