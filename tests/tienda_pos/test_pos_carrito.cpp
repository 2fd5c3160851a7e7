// The cart and the payment sheet on the sale screen as a cashier uses them: the cart panel
// and sheet, the payment methods and the credit that asks for a customer.

#include "pos_venta_fixture.h"

// Drives the sale screen through its buttons and reads the results from labels, from the cart
// state and from the database. The tests use two widths: at 1280 the cart is worked in a panel
// beside the catalogue, at 420 it is opened as a sheet. QObject has to stay the first base class
// because moc requires it. QTRY checks stand where a sheet or a page opens or closes through the
// event loop; a plain check there could run too early.
class TestPosCarrito : public QObject, protected VentaEnPantalla {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararCaso(); }
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    void panelDelCarrito();
    void pasoDeCantidadRechazadoSeDice();
    void hojaDelCarritoAngosta();
    void hojaDelCarritoSinLineas();
    void hojaDeCobroEnEfectivo();
    void hojaDeCobroConCentavos();
    void hojaDeCobroConTarjetaYTransferencia_data();
    void hojaDeCobroConTarjetaYTransferencia();
    void creditoSinClienteBloqueaYPideCliente();
    void creditoConCliente();
};

void TestPosCarrito::panelDelCarrito()
{
    Pantalla p(1280);
    QVERIFY(!p.hijo(u"btnVaciarCarrito"_s)->isVisible());
    QVERIFY(!p.hijo(u"btnCobrarCarrito"_s)->isEnabled());
    QVERIFY(!p.hijo(u"btnRevisarCarrito"_s)->isEnabled());
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    QCOMPARE(p.cantidades(), (QStringList{u"2"_s, u"1"_s}));
    // The button counts pieces, not lines: two of one product and one of another give 3.
    QCOMPARE(p.boton(u"btnCobrarCarrito"_s), u"Cobrar (3)"_s);
    // 2 x 180 + 145 = 505.
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$505.00"_s);
    pulsar(p.botonLinea(1, u"btnMasLinea"_s));
    QCOMPARE(p.cantidades(), (QStringList{u"2"_s, u"2"_s}));
    pulsar(p.botonLinea(0, u"btnMenosLinea"_s));
    QCOMPARE(p.cantidades(), (QStringList{u"1"_s, u"2"_s}));
    pulsar(p.botonLinea(0, u"btnEliminarLinea"_s));
    QCOMPARE(SnackBar::lastText(), u"Se removió \"Balata delantera FT150\" del carrito"_s);
    // Only the second product is left, now with two pieces: 2 x 145 = 290.
    QCOMPARE(p.cantidades(), QStringList{u"2"_s});
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$290.00"_s);
    // The minus step on one piece takes the line away.
    pulsar(p.botonLinea(0, u"btnMenosLinea"_s));
    // Two pieces were left, so the first press goes to one and this one reaches zero, which
    // removes the line.
    pulsar(p.botonLinea(0, u"btnMenosLinea"_s));
    QVERIFY(p.pos->estado().carrito().vacio());
    QVERIFY(p.hijo(u"carritoVacio"_s)->isVisible());

    // A line is put back so that the button for emptying has something to clear; it was hidden
    // while the cart was empty.
    p.agregar(u"BAL-180"_s);
    pulsar(p.hijo(u"btnVaciarCarrito"_s));
    QVERIFY(p.pos->estado().carrito().vacio());
    QCOMPARE(p.texto(u"totalCarrito"_s), u"$0.00"_s);
    QVERIFY(!p.hijo(u"btnCobrarCarrito"_s)->isEnabled());
}

void TestPosCarrito::pasoDeCantidadRechazadoSeDice()
{
    Pantalla p(1280);
    // Two pieces are the whole stock of this product, so the next one has to be refused.
    p.agregar(u"CAD-428"_s, 2);
    // Messages from the setup are dropped, so the text read below can only come from the plus
    // button.
    SnackBar::clearLog();
    pulsar(p.botonLinea(0, u"btnMasLinea"_s));
    QCOMPARE(SnackBar::lastText(), u"⛔ Existencia máxima alcanzada (2 pzas disponibles en inventario)."_s);
    // A refused step leaves the quantity as it was.
    QCOMPARE(p.cantidades(), QStringList{u"2"_s});
    // Adding by the catalogue is refused with the store's sentence.
    p.agregar(u"CAD-428"_s);
    QCOMPARE(SnackBar::lastText(), u"⛔ Existencias insuficientes. Solo hay 2 pzas disponibles en almacén de "
                                   "\"Cadena 428H reforzada 118 eslabones para trabajo pesado\"."_s);
    // Going down stays possible at the stock limit.
    pulsar(p.botonLinea(0, u"btnMenosLinea"_s));
    QCOMPARE(p.cantidades(), QStringList{u"1"_s});
}

void TestPosCarrito::hojaDelCarritoAngosta()
{
    // The numbers after the name are the customer's discount percentage and, where given, the
    // opening balance.
    const qint64 id = cliente(u"Ana Ruiz"_s, 12.5);
    Pantalla p(420);
    p.pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
    p.agregar(u"BAL-180"_s);
    pulsar(p.hijo(u"btnVerCarrito"_s));
    QTRY_VERIFY(p.hojaCarrito() && p.hojaCarrito()->isVisible());
    PosCarritoSheet *hoja = p.hojaCarrito();
    // Looks labels up inside this one sheet. The pointer is good only while the sheet is open, so
    // the helper must not be used after the charge button closes it.
    const auto enHoja = [hoja](const QString &n) { return hoja->findChild<QLabel *>(n)->text(); };
    QCOMPARE(enHoja(u"conteoHojaCarrito"_s), u"1 artículo seleccionado"_s);
    QCOMPARE(enHoja(u"articulosHojaCarrito"_s), u"1 artículo en mostrador"_s);
    QCOMPARE(enHoja(u"precioTarjeta"_s), u"$180.00 c/u  (Disp: 6 pzas)"_s);
    QCOMPARE(enHoja(u"descuentoHojaCarrito"_s), u"Descuento cliente (12.5%): -$22.50"_s);
    // 12.5 % of 180.00 is 22.50, which leaves 157.50.
    QCOMPARE(enHoja(u"totalHojaCarrito"_s), u"$157.50"_s);
    pulsar(hoja->findChild<QToolButton *>(u"btnMasTarjeta"_s));
    pulsar(hoja->findChild<QToolButton *>(u"btnMasTarjeta"_s));
    // The sheet and the screen show the change at once.
    QCOMPARE(enHoja(u"conteoHojaCarrito"_s), u"3 artículos seleccionados"_s);
    QCOMPARE(enHoja(u"articulosHojaCarrito"_s), u"3 artículos en mostrador"_s);
    QCOMPARE(p.texto(u"articulosFlotante"_s), u"3 artículos"_s);
    // Three pieces make 540.00; less 12.5 % (67.50) that is 472.50, the amount the payment sheet
    // has to repeat.
    QCOMPARE(hoja->findChild<QPushButton *>(u"btnCobrarHoja"_s)->text(), u"Cobrar ($472.50)"_s);
    // "Cobrar" closes the sheet and opens the payment sheet.
    pulsar(hoja->findChild<QPushButton *>(u"btnCobrarHoja"_s));
    QTRY_VERIFY(p.cobro() && p.cobro()->isVisible());
    QVERIFY(!p.hojaCarrito());
    QCOMPARE(p.textoCobro(u"totalCobro"_s), u"$472.50"_s);
    pulsar(p.enCobro(u"btnCerrarCobro"_s));
    QTRY_VERIFY(!p.cobro());
    // Closing the payment sheet without confirming keeps the cart, so the cashier can go on with
    // the same sale.
    QCOMPARE(p.pos->estado().carrito().lineas().size(), 1);

    // Emptying from the sheet closes it; so does a minus that empties the cart.
    pulsar(p.hijo(u"btnVerCarrito"_s));
    QTRY_VERIFY(p.hojaCarrito());
    pulsar(p.hojaCarrito()->findChild<QPushButton *>(u"btnVaciarHoja"_s));
    QTRY_VERIFY(!p.hojaCarrito());
    QVERIFY(p.pos->estado().carrito().vacio());
    p.agregar(u"ACE-145"_s);
    pulsar(p.hijo(u"btnVerCarrito"_s));
    QTRY_VERIFY(p.hojaCarrito());
    pulsar(p.hojaCarrito()->findChild<QToolButton *>(u"btnMenosTarjeta"_s));
    QTRY_VERIFY(!p.hojaCarrito());
    QVERIFY(p.pos->estado().carrito().vacio());
    // Reaching zero with the minus button does not announce a removal, unlike the delete button in
    // the wide panel.
    QVERIFY(!SnackBar::lastText().startsWith(u"Se removió"_s));
}

// Calls the two opening methods directly, because the buttons for them may not be reachable with
// an empty cart. Both must return without showing a sheet, so neither can rely on the button state
// alone.
void TestPosCarrito::hojaDelCarritoSinLineas()
{
    Pantalla p(420);
    p.pos->_mostrarModalCarrito();
    // One round of events gives a sheet that was wrongly opened the chance to appear before the
    // check.
    QCoreApplication::processEvents();
    QVERIFY(!p.hojaCarrito());
    QCOMPARE(SnackBar::lastText(), u"El carrito está vacío. Agrega productos del catálogo para continuar."_s);
    p.pos->_mostrarModalCobro();
    QVERIFY(!p.cobro());
}

void TestPosCarrito::hojaDeCobroEnEfectivo()
{
    Pantalla p(1280);
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    QCOMPARE(p.textoCobro(u"totalCobro"_s), u"$505.00"_s);
    QCOMPARE(p.textoCobro(u"articulosCobro"_s), u"3 artículos en mostrador"_s);
    // On opening, the field already holds the exact total, and a whole amount is written without
    // decimals.
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"505"_s);
    QCOMPARE(p.textoCobro(u"tituloResultado"_s), u"Cambio a entregar:"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    // 505 - 500 leaves 5.00 missing, so the result label changes its title and the sale is
    // blocked.
    p.escribirRecibido(u"500"_s);
    QCOMPARE(p.textoCobro(u"tituloResultado"_s), u"Faltan:"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$5.00"_s);
    QVERIFY(!p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    p.escribirRecibido(u"505,5"_s); // a comma is no number
    // Text that is not a number counts as 0 received, so the whole total is missing.
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$505.00"_s);
    QVERIFY(!p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    // The banknote button replaces what was typed instead of adding to it: 1000 - 505 = 495 in
    // change.
    pulsar(p.enCobro(u"btn1000"_s));
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"1000"_s);
    QCOMPARE(p.textoCobro(u"tituloResultado"_s), u"Cambio a entregar:"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$495.00"_s);
    pulsar(p.enCobro(u"btnExacto"_s));
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    QVERIFY(p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    QCOMPARE(p.enCobro<QPushButton>(u"btnConfirmarVenta"_s)->text(), u"Confirmar Venta y Generar Ticket"_s);
    // Closing changes nothing.
    pulsar(p.enCobro(u"btnCerrarCobro"_s));
    QTRY_VERIFY(!p.cobro());
    // Neither opening the sheet nor changing amounts writes a sale; that waits for the confirm
    // button.
    QCOMPARE(contar(u"ventas"_s), 0);
    QCOMPARE(p.pos->estado().carrito().lineas().size(), 2);
}

void TestPosCarrito::hojaDeCobroConCentavos()
{
    // The product is inserted before the screen is built, so that it is in the catalogue the
    // screen loads.
    db().execute(u"INSERT INTO productos (id, clave, descripcion, categoria, precio_publico, precio1, stock) VALUES "
                 "(4, 'KIT-274', 'Kit de arrastre', 'Transmisión', 274.5, 274.5, 4)"_s);
    Pantalla p(1280);
    p.agregar(u"KIT-274"_s);
    p.abrirCobro();
    auto *campo = p.enCobro<QLineEdit>(u"campoRecibido"_s);
    // The field shows what is received, cents and all: never a rounded 275.
    QCOMPARE(campo->text(), u"274.50"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    p.escribirRecibido(u"275"_s);
    QCOMPARE(p.textoCobro(u"tituloResultado"_s), u"Cambio a entregar:"_s);
    // 275 - 274.50 = 0.50. Had the field rounded the total, this half peso would be lost.
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.50"_s);
    pulsar(p.enCobro(u"btn500"_s));
    QCOMPARE(campo->text(), u"500"_s);
    pulsar(p.enCobro(u"btnExacto"_s));
    QCOMPARE(campo->text(), u"274.50"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    p.escribirRecibido(u"275"_s);
    p.confirmar();
    // The stored row is read back because the labels alone would not show what was saved. It keeps
    // the 275 handed over as received, not the 274.50 charged.
    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowDouble(venta, u"total"_s), 274.5);
    QCOMPARE(rowDouble(venta, u"recibido"_s), 275.0);
    QCOMPARE(rowDouble(venta, u"cambio"_s), 0.5);
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"cambioVenta"_s)->text(), u"$0.50"_s);
}

void TestPosCarrito::hojaDeCobroConTarjetaYTransferencia_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QString>("metodo");
    QTest::newRow("tarjeta") << u"chipTarjeta"_s << u"Tarjeta"_s;
    QTest::newRow("transferencia") << u"chipTransferencia"_s << u"Transferencia"_s;
}

void TestPosCarrito::hojaDeCobroConTarjetaYTransferencia()
{
    QFETCH(QString, chip);
    QFETCH(QString, metodo);
    Pantalla p(1280);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    pulsar(p.enCobro(chip));
    // With these methods there is no cash to count, so the section for it is hidden, and the
    // credit panel with it.
    QVERIFY(!p.enCobro(u"seccionEfectivo"_s)->isVisible());
    QVERIFY(!p.enCobro(u"panelCredito"_s)->isVisible());
    QVERIFY(p.enCobro<QToolButton>(chip)->isChecked());
    // Back on cash: the total with two decimals, no change.
    pulsar(p.enCobro(u"chipEfectivo"_s));
    // Changing the method writes two decimals even for a whole amount, while the field on opening
    // shows none.
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"145.00"_s);
    QCOMPARE(p.textoCobro(u"montoResultado"_s), u"$0.00"_s);
    pulsar(p.enCobro(chip));
    p.confirmar();
    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowText(venta, u"forma_pago"_s), metodo);
    // Card and transfer record the exact total as received, which makes the change 0.
    QCOMPARE(rowDouble(venta, u"recibido"_s), 145.0);
    QCOMPARE(rowDouble(venta, u"cambio"_s), 0.0);
    QTRY_VERIFY(p.resultado());
    // For these methods the result has no change label at all, rather than one that reads $0.00.
    QVERIFY(!p.resultado()->findChild<QLabel *>(u"cambioVenta"_s));
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"formaVenta"_s)->text(), metodo);
}

void TestPosCarrito::creditoSinClienteBloqueaYPideCliente()
{
    // The opening balance of 350 is only seeded on the customer; this test creates no account
    // behind it.
    const qint64 id = cliente(u"Taller El Güero"_s, 0, 350);
    Pantalla p(1280);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    pulsar(p.enCobro(u"chipCredito"_s));
    QCOMPARE(p.textoCobro(u"tituloCredito"_s), u"Cliente Requerido para Crédito"_s);
    QCOMPARE(p.enCobro<QPushButton>(u"btnConfirmarVenta"_s)->text(), u"Registrar Venta a Crédito"_s);
    QVERIFY(!p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    // Cash after credit starts from 0: blocked until an amount is typed.
    pulsar(p.enCobro(u"chipEfectivo"_s));
    QCOMPARE(p.enCobro<QLineEdit>(u"campoRecibido"_s)->text(), u"0.00"_s);
    QVERIFY(!p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    pulsar(p.enCobro(u"chipCredito"_s));

    // Picking a customer reopens the sheet on cash, with the customer's total.
    pulsar(p.enCobro(u"btnSeleccionarClienteCredito"_s));
    // The picker is a page on the stack, so the sheet has to be closed while it is shown.
    QTRY_VERIFY(qobject_cast<ClientesListScreen *>(p.stack.top()));
    QTRY_VERIFY(!p.cobro());
    // The customer row travels back as the result of pop(); popping without a value means that
    // nobody was chosen.
    p.stack.pop(QVariant(*helper().clientes().getClienteById(id)));
    QTRY_VERIFY(p.cobro() && p.cobro()->isVisible());
    QVERIFY(p.enCobro<QToolButton>(u"chipEfectivo"_s)->isChecked());
    pulsar(p.enCobro(u"chipCredito"_s));
    QCOMPARE(p.textoCobro(u"tituloCredito"_s), u"Venta a Crédito · Cargo a Cuenta"_s);
    QVERIFY(p.enCobro(u"btnConfirmarVenta"_s)->isEnabled());
    pulsar(p.enCobro(u"btnCerrarCobro"_s));
    QTRY_VERIFY(!p.cobro());

    // Leaving the picker without a customer leaves the sheet closed.
    p.pos->_seleccionarCliente(std::nullopt);
    // The customer was just cleared, so credit has to ask for one again.
    p.abrirCobro();
    pulsar(p.enCobro(u"chipCredito"_s));
    pulsar(p.enCobro(u"btnSeleccionarClienteCredito"_s));
    QTRY_VERIFY(qobject_cast<ClientesListScreen *>(p.stack.top()));
    p.stack.pop();
    // This can pass at once while a reopening is still pending. The extra round of events and the
    // second check below catch a sheet that comes back late.
    QTRY_VERIFY(!p.cobro());
    QCoreApplication::processEvents();
    QVERIFY(!p.cobro());
    QCOMPARE(contar(u"ventas"_s), 0);
}

void TestPosCarrito::creditoConCliente()
{
    const qint64 id = cliente(u"Taller El Güero"_s, 10, 350);
    // The due date is counted from the current day, so the clock is fixed: 9 March plus 30 days is
    // 8 April.
    Clock::setFixed(QDateTime(QDate(2025, 3, 9), QTime(10, 0)));
    Pantalla p(1280);
    p.pos->_seleccionarCliente(*helper().clientes().getClienteById(id));
    p.agregar(u"BAL-180"_s, 2);
    p.agregar(u"ACE-145"_s);
    p.abrirCobro();
    // 10 % of 505.00 is 50.50, so 454.50 is what the credit note, the sale and the account must
    // all carry.
    QCOMPARE(p.textoCobro(u"detalleCobro"_s), u"Subtotal: $505.00 · Descuento (10%): -$50.50"_s);
    pulsar(p.enCobro(u"chipCredito"_s));
    QCOMPARE(p.textoCobro(u"clienteCredito"_s), u"Cliente: Taller El Güero"_s);
    QCOMPARE(p.textoCobro(u"saldoCredito"_s), u"Saldo actual: $350.00 · Límite: $8,000.00"_s);
    QCOMPARE(p.textoCobro(u"notaCredito"_s), u"Se creará un pagaré por $454.50 en Cuentas por Cobrar."_s);
    p.confirmar();

    const Row venta = db().rawQuery(u"SELECT * FROM ventas"_s).constFirst();
    QCOMPARE(rowText(venta, u"forma_pago"_s), u"Crédito"_s);
    QCOMPARE(rowDouble(venta, u"total"_s), 454.5);
    // Nothing is paid at the counter on credit, so received stays 0 while the total is the full
    // amount.
    QCOMPARE(rowDouble(venta, u"recibido"_s), 0.0);
    QCOMPARE(rowInt(venta, u"cliente_id"_s), id);
    const Row cuenta = db().rawQuery(u"SELECT * FROM creditos_cuentas"_s).constFirst();
    QCOMPARE(rowDouble(cuenta, u"saldo_pendiente"_s), 454.5);
    QCOMPARE(rowText(cuenta, u"fecha_vencimiento"_s), u"2025-04-08"_s);
    // The balance is the store's: its pending accounts (the seeded 350 had none behind it).
    QCOMPARE(rowDouble(*helper().clientes().getClienteById(id), u"saldo_actual"_s), 454.5);
    QTRY_VERIFY(p.resultado());
    QCOMPARE(p.resultado()->findChild<QLabel *>(u"cuentaVenta"_s)->text(), u"Taller El Güero"_s);
    // The customer goes with the sale.
    QCOMPARE(p.texto(u"nombreCliente"_s), u"Público General (Mostrador)"_s);
}

QTEST_MAIN(TestPosCarrito)
#include "test_pos_carrito.moc"
