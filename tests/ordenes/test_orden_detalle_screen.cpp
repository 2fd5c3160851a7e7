// The order detail driven like a user: its page by state, live lines with their stock
// moves and totals, and what it says when the store did nothing.

#include "orden_detalle_pantalla.h"

// QtTest runs the private slots as test functions, and PantallaDetalle supplies the fixture: the
// database, the order builders, the open screen in m_pantalla and the lookups by object name. Most
// tests follow one path: build an order, open it, act through widgets, then compare the page, the
// saved rows and the stock moves. SnackBar and Confirmacion are reached through static calls, so
// their state is shared and not owned by a test. QObject has to stay the first base, because moc
// requires it.
class TestOrdenDetalleScreen : public QObject, protected PantallaDetalle {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. RAVELTO_DATA_DIR has to be a string literal defined by the
    // build, since QStringLiteral accepts nothing else.
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // QtTest calls init and cleanup around each test function and also around each data row, so
    // rows of one table do not build on each other.
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    // QtTest pairs a test with its table by name: paginaPorEstado_data fills the rows that
    // paginaPorEstado fetches. Renaming one without the other leaves the test without its data.
    void paginaPorEstado_data();
    void paginaPorEstado();
    void ordenNoEncontrada_data();
    void ordenNoEncontrada();
    void cargaFallidaSeDice();
    void refaccionDeStockEnVivo();
    void refaccionDeProveedorEnVivo();
    void productoBorradoNoSeAgrega();
    void manoObraYExternaEnVivo();
    void lineasDeSoloLectura_data();
    void lineasDeSoloLectura();
    void dobleToqueEscribeUnaVez();
    void escrituraSinEfectoSeDice_data();
    void escrituraSinEfectoSeDice();
    void capturas();
};

// ---------------------------------------------------------------- the page by state

void TestOrdenDetalleScreen::paginaPorEstado_data()
{
    // Column names must match the QFETCH variables in paginaPorEstado, and the streamed values
    // must follow this column order and these exact types; a mismatch shows up when the test runs,
    // not when it compiles.
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QVariant>("saldo"); // invalid: no saldo_pendiente (total 1500 − anticipo 500)
    QTest::addColumn<bool>("proveedor");
    QTest::addColumn<QStringList>("botones");
    QTest::addColumn<QString>("franja");
    QTest::addColumn<QStringList>("banners");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("lineas");
    QTest::addColumn<bool>("cobrarPos");
    QTest::addColumn<bool>("avisoLista");

    // Which buttons the bar offers depends on the balance: with money owed it shows Abonar and A
    // Crédito, with nothing owed Entregar takes their place. The order inside the lists counts,
    // because they are compared whole.
    const QStringList conSaldo{u"+ Refacción"_s, u"Abonar"_s, u"A Crédito"_s};
    const QStringList sinSaldo{u"+ Refacción"_s, u"Entregar"_s};
    const QString cancelada = u"Esta orden está cancelada · Refacciones devueltas al inventario"_s;
    QTest::newRow("en proceso con saldo") << u"en_proceso"_s << QVariant(1000.0) << false << conSaldo << QString()
                                          << QStringList{} << true << true << true << false;
    QTest::newRow("sin saldo_pendiente") << u"recepcion"_s << QVariant() << false << conSaldo << QString()
                                         << QStringList{} << true << true << true << false;
    // The capital letter is deliberate here and in "Cancelado" below: the page has to recognise a
    // state by its key, not by exact spelling. A zero balance also removes btnCobrarPos and brings
    // up avisoMotoLista.
    QTest::newRow("lista y pagada") << u"Terminado"_s << QVariant(0.0) << false << sinSaldo << QString()
                                    << QStringList{} << true << true << false << true;
    QTest::newRow("espera piezas de proveedor")
        << u"espera_refacciones"_s << QVariant(1000.0) << true << conSaldo << QString()
        << QStringList{u"bannerProveedor"_s} << true << true << true << false;
    QTest::newRow("entregada y liquidada")
        << u"entregado"_s << QVariant(0.0) << false << QStringList{}
        << u"Orden entregada y liquidada · Servicio finalizado"_s << QStringList{} << false << false << false << false;
    // Same state as the row above but with 1000 still owed, so the strip names the debt instead of
    // saying the order is settled. The bar is empty either way.
    QTest::newRow("entregada a crédito") << u"entregado"_s << QVariant(1000.0) << false << QStringList{}
                                         << u"Orden entregada · Saldo pendiente de $1,000.00"_s << QStringList{}
                                         << false << false << false << false;
    // Both banners are expected together: cancelling does not hide that parts were on order. The
    // names are listed in the order in which the test looks for them.
    QTest::newRow("Cancelado que esperaba piezas")
        << u"Cancelado"_s << QVariant(1000.0) << true << QStringList{} << cancelada
        << QStringList{u"bannerCancelada"_s, u"bannerProveedor"_s} << false << false << false << false;
}

void TestOrdenDetalleScreen::paginaPorEstado()
{
    QFETCH(QString, estado);
    QFETCH(QVariant, saldo);
    QFETCH(bool, proveedor);
    QFETCH(QStringList, botones);
    QFETCH(QString, franja);
    QFETCH(QStringList, banners);
    QFETCH(bool, editable);
    QFETCH(bool, lineas);
    QFETCH(bool, cobrarPos);
    QFETCH(bool, avisoLista);
    const qint64 id = ordenEnProceso();
    // Writes the row directly instead of going through the store, so that any mix of state,
    // balance and supplier flag can be set up. An invalid saldo becomes a null double, stored as
    // NULL, which is different from a balance of 0.
    db().update(u"ordenes_servicio"_s,
                Row{{u"estado"_s, estado},
                    {u"saldo_pendiente"_s, saldo.isValid() ? saldo : QVariant(QMetaType(QMetaType::Double))},
                    {u"tiene_partidas_proveedor"_s, proveedor ? 1 : 0},
                    {u"estado_piezas"_s, proveedor ? u"esperando_proveedor"_s : u"completas"_s}},
                u"id = ?"_s, {id});
    abrir(id);
    QCOMPARE(pagina(), u"paginaOrden"_s);
    QCOMPARE(botonesBarra(), botones);
    QCOMPARE(franjaCerrada(), franja);
    QStringList vistos;
    // Collects the banners found in this fixed order, so the result can be compared with the
    // expected list without sorting. An unexpected banner fails the test just as a missing one
    // does.
    for (const QString &b : {u"bannerCancelada"_s, u"bannerProveedor"_s}) {
        if (hijo(b))
            vistos << b;
    }
    QCOMPARE(vistos, banners);
    QCOMPARE(hijo(u"btnEditar"_s) != nullptr, editable);
    QCOMPARE(hijo(u"btnMenuOrden"_s) != nullptr, editable);
    QCOMPARE(hijo(u"btnSeccionRefaccion"_s) != nullptr, lineas);
    QCOMPARE(hijo(u"btnSeccionServicio"_s) != nullptr, lineas);
    // Delete buttons carry the line id in their object name, hence the match by prefix. The order
    // built by the fixture has two lines, one part and one labour, so an open order shows two
    // buttons and a closed one none.
    QCOMPARE(m_pantalla->findChildren<QToolButton *>(QRegularExpression(u"^eliminarPartida_"_s)).size(),
             lineas ? 2 : 0);
    QCOMPARE(hijo(u"btnCobrarPos"_s) != nullptr, cobrarPos);
    QCOMPARE(hijo(u"avisoMotoLista"_s) != nullptr, avisoLista);
    // The print and share actions and the customer's buttons stay in every state.
    QVERIFY(hijo(u"btnPdf"_s) && hijo(u"btnCompartirPdf"_s) && hijo(u"btnLlamar"_s) && hijo(u"btnWhatsAppCliente"_s));
    QCOMPARE(texto(u"tituloRefacciones"_s), u"REFACCIONES INSTALADAS (1)"_s);
    QCOMPARE(texto(u"tituloServicios"_s), u"MANO DE OBRA (1)"_s);
    // A cancelled order shows nothing owed, whatever balance its row kept.
    const bool cancelado = EstadosOrden::clave(estado) == EstadosOrden::kCancelado;
    // Three cases: a cancelled order shows $0.00 even with 1000 in its row; a stored balance is
    // shown as it is; a NULL one is worked out as total less advance, 1500 − 500 = 1000.
    QCOMPARE(texto(u"valorSaldo"_s), cancelado         ? u"$0.00"_s
                                     : saldo.isValid() ? FormatoMx::moneda(saldo.toDouble())
                                                       : u"$1,000.00"_s);
}

void TestOrdenDetalleScreen::ordenNoEncontrada_data()
{
    QTest::addColumn<bool>("borrada");
    QTest::newRow("id sin orden") << false;
    QTest::newRow("orden borrada") << true;
}

void TestOrdenDetalleScreen::ordenNoEncontrada()
{
    QFETCH(bool, borrada);
    // No order is created in this case, so 999 matches nothing. The other row replaces the id with
    // that of a real order.
    qint64 id = 999;
    if (borrada) {
        id = ordenEnProceso();
        // A soft delete: the row is still in the table, so the screen must honour is_deleted and
        // not just find the id.
        db().execute(u"UPDATE ordenes_servicio SET is_deleted = 1 WHERE id = ?"_s, {id});
    }
    abrir(id);
    QCOMPARE(pagina(), u"paginaNoEncontrada"_s);
    QCOMPARE(texto(u"appBarTitulo"_s), u"Orden no encontrada"_s);
    QCOMPARE(texto(u"textoNoEncontrada"_s), u"La orden de servicio no existe o fue eliminada."_s);
    QVERIFY(!hijo(u"barraAcciones"_s));
    // A missing order is told by the page itself. A message here would mean it had been handled as
    // a failed read.
    QVERIFY(SnackBar::log().isEmpty());
}

void TestOrdenDetalleScreen::cargaFallidaSeDice()
{
    const qint64 id = ordenEnProceso();
    // A failed read is not "no such order".
    db().injectFailure(u"FROM orden_servicio_abonos"_s);
    // Only the read of the payments fails while the order itself exists, so the screen must not
    // show a half-filled page or claim that the order is missing.
    abrir(id);
    QCOMPARE(pagina(), u"paginaFallo"_s);
    QVERIFY(!hijo(u"textoNoEncontrada"_s));
    QCOMPARE(SnackBar::lastText(),
             u"Error al cargar la orden de trabajo: No se pudo completar la operación. Intenta de nuevo."_s);
    // Retrying works without clearing anything, which relies on the injected failure being used up
    // by the first read that hit it.
    clic(u"btnReintentar"_s);
    QCOMPARE(pagina(), u"paginaOrden"_s);

    // A later reload that fails keeps the last good page and says so.
    SnackBar::clearLog();
    // Fails a different read this time, the one for the lines, on a page that has already loaded
    // once. The log was cleared first so that the message checked below can only come from this
    // reload.
    db().injectFailure(u"FROM orden_servicio_detalles"_s);
    m_pantalla->cargarDatos();
    asentar(4);
    QCOMPARE(pagina(), u"paginaOrden"_s);
    QVERIFY(SnackBar::lastText().startsWith(u"Error al cargar la orden de trabajo: "_s));
    // The page is disabled while work is under way, so a failed reload has to enable it again or
    // the user would be left with a page that does not respond.
    QVERIFY(hijo(u"paginaOrden"_s)->isEnabled());
}

// ---------------------------------------------------------------- live lines

void TestOrdenDetalleScreen::refaccionDeStockEnVivo()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    // Marks the latest stock move. kardex(antes) then lists just the moves made after this point,
    // leaving out any that came from building the order.
    const qint64 antes = ultimoMovimiento();
    clic(u"btnBarraRefaccion"_s);
    auto *hoja = m_pantalla->findChild<BuscadorRefaccionesModal *>();
    QVERIFY(hoja);
    (void)QTest::qWaitForWindowExposed(hoja);
    asentar(4);
    auto *tarjeta = hoja->findChild<Pulsable *>(u"tarjetaLocal"_s);
    QVERIFY(tarjeta);
    QTest::mouseClick(tarjeta, Qt::LeftButton);
    asentar(4);
    // One press takes the quantity from 1 to 2, and the price is then overwritten with 100, so the
    // line should come to 2 × 100 = 200.
    QTest::mouseClick(hoja->findChild<QPushButton *>(u"masCantidad"_s), Qt::LeftButton);
    reescribir(hoja->findChild<QLineEdit *>(u"precioEleccion"_s), u"100"_s);
    auto *confirmar = hoja->findChild<QPushButton *>(u"confirmarEleccion"_s);
    QCOMPARE(confirmar->text(), u"Agregar a OT OT-0001 (Descontar de stock)"_s);
    QTest::mouseClick(confirmar, Qt::LeftButton);
    asentar(4);

    // A kardex entry reads: SKU, stock before and after, signed quantity, kind of move, reason and
    // reference. Comparing the whole list also proves that the sale wrote one move and not two.
    QCOMPARE(kardex(antes), QStringList{u"BUJ-1 10→8 (-2) salida | Refacción agregada durante servicio OT-0001 | "
                                        "OT: OT-0001 · Ana López"_s});
    QCOMPARE(stock(m_bujia), 8.0);
    QCOMPARE(SnackBar::lastText(), u"¡Se agregó \"Pieza BUJ-1\" y se descontó del inventario con éxito!"_s);
    QCOMPARE(texto(u"tituloRefacciones"_s), u"REFACCIONES INSTALADAS (2)"_s);
    // Parts go from 900 to 1,100 with the new 200, the total from 1,500 to 1,700, and the balance
    // to 1,700 − 500 already paid = 1,200.
    QCOMPARE(texto(u"valorRefacciones"_s), u"$1,100.00"_s);
    QCOMPARE(texto(u"valorTotal"_s), u"$1,700.00"_s);
    QCOMPARE(texto(u"valorSaldo"_s), u"$1,200.00"_s);
    // Takes the last saved line as the new one, which depends on lineasGuardadas returning lines
    // in the order they were added.
    const Row nueva = lineasGuardadas(id).constLast();
    QCOMPARE(rowInt(nueva, u"descontado_inventario"_s), 1);
    QCOMPARE(rowText(nueva, u"notas"_s), u"Agregada durante el servicio"_s);
    auto *fila = hijo<FilaPartida>(u"partida_%1"_s.arg(rowInt(nueva, u"id"_s)));
    QVERIFY(fila);
    QCOMPARE(fila->contenido().chips, (QStringList{u"SKU: BUJ-1"_s, u"Stock descontado"_s}));
    QCOMPARE(fila->contenido().importe, u"2 x $100.00 = $200.00"_s);
    QCOMPARE(fila->contenido().nota, u"Agregada durante el servicio"_s);

    // A fresh mark, so the sale checked above is left out and the return has to be the only move
    // listed.
    const qint64 antesQuitar = ultimoMovimiento();
    // The answer has to be set before the click, because the question is asked and answered while
    // the click is being handled.
    Confirmacion::setNextAnswer(true);
    clic(u"eliminarPartida_%1"_s.arg(rowInt(nueva, u"id"_s)));
    QCOMPARE(Confirmacion::ultimaPregunta().texto,
             u"¿Deseas quitar \"Pieza BUJ-1\" de la orden de trabajo?\n\nNota: La cantidad se devolverá al "
             "inventario automáticamente."_s);
    QCOMPARE(kardex(antesQuitar), QStringList{u"BUJ-1 8→10 (2) entrada | Devolución de refacción cancelada en OT "
                                              "OT-0001 | Cancelada en OT: OT-0001"_s});
    QCOMPARE(SnackBar::lastText(), u"Partida \"Pieza BUJ-1\" eliminada y devuelta a stock"_s);
    QCOMPARE(texto(u"valorTotal"_s), u"$1,500.00"_s);
    QCOMPARE(stock(m_bujia), 10.0);
}

void TestOrdenDetalleScreen::refaccionDeProveedorEnVivo()
{
    // Replaces the supplier lookup with one that ignores the search text and answers at once
    // through listo, so the test depends on no outside service and finds one known part.
    OrdenServicioDetalleScreen::setBuscadorProveedores(
        [](QObject *, const QString &, std::function<void(ResultadoConsultaExterna)> listo) {
            ProductoExterno faro;
            faro.clave = u"FAR-9"_s;
            faro.descripcion = u"Faro LED"_s;
            faro.precio = 200;
            faro.proveedorId = 4;
            faro.proveedorNombre = u"Central"_s;
            ResultadoConsultaExterna r;
            r.productos = {faro};
            listo(r);
        });
    const qint64 id = ordenEnProceso();
    abrir(id);
    const qint64 antes = ultimoMovimiento();
    clic(u"btnSeccionRefaccion"_s);
    auto *hoja = m_pantalla->findChild<BuscadorRefaccionesModal *>();
    QVERIFY(hoja);
    (void)QTest::qWaitForWindowExposed(hoja);
    QTest::keyClicks(hoja->findChild<QLineEdit *>(u"buscarRefaccion"_s), u"faro"_s);
    QTest::mouseClick(hoja->findChild<QPushButton *>(u"tabProveedor"_s), Qt::LeftButton);
    asentar(4);
    // Supplier results come through a callback, so the card is polled for instead of being
    // expected right after the tab is pressed.
    QTRY_VERIFY(hoja->findChild<Pulsable *>(u"tarjetaExterna"_s));
    QTest::mouseClick(hoja->findChild<Pulsable *>(u"tarjetaExterna"_s), Qt::LeftButton);
    asentar(4);
    auto *confirmar = hoja->findChild<QPushButton *>(u"confirmarEleccion"_s);
    QCOMPARE(confirmar->text(), u"Agregar a OT OT-0001 (Descontar de stock) (Sobre Pedido)"_s);
    QTest::mouseClick(confirmar, Qt::LeftButton);
    asentar(4);

    // A part on order never was on the shelf, so adding it must not write a stock move, although
    // the button text still mentions stock.
    QCOMPARE(kardex(antes), QStringList{});
    QCOMPARE(SnackBar::lastText(), u"¡Se agregó \"Faro LED [Central]\" sobre pedido de proveedor!"_s);
    const Row nueva = lineasGuardadas(id).constLast();
    QCOMPARE(rowText(nueva, u"tipo_origen"_s), u"sobre_pedido"_s);
    QCOMPARE(rowInt(nueva, u"descontado_inventario"_s), 0);
    QCOMPARE(rowText(nueva, u"clave_externa"_s), u"FAR-9"_s);
    // The supplier's price is saved as the cost. The customer pays 200 × 1.30 = 260, which takes
    // the total from 1,500 to 1,760.
    QCOMPARE(rowDouble(nueva, u"costo_unitario"_s), 200.0);
    QCOMPARE(texto(u"valorTotal"_s), u"$1,760.00"_s); // 200 at the global 30 %
    QVERIFY(hijo(u"bannerProveedor"_s));
    QCOMPARE(rowText(ordenGuardada(id), u"estado_piezas"_s), u"esperando_proveedor"_s);

    Confirmacion::setNextAnswer(true);
    clic(u"eliminarPartida_%1"_s.arg(rowInt(nueva, u"id"_s)));
    // Still measured from the first mark, so this covers both adding and removing the line:
    // neither touched the stock.
    QCOMPARE(kardex(antes), QStringList{});
    QCOMPARE(SnackBar::lastText(), u"Partida \"Faro LED [Central]\" eliminada"_s);
    QVERIFY(!hijo(u"bannerProveedor"_s));
    // With the last supplier line gone the order stops waiting: the flag on the row and the banner
    // must go back together.
    QCOMPARE(rowText(ordenGuardada(id), u"estado_piezas"_s), u"completas"_s);
}

void TestOrdenDetalleScreen::productoBorradoNoSeAgrega()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    clic(u"btnBarraRefaccion"_s);
    auto *hoja = m_pantalla->findChild<BuscadorRefaccionesModal *>();
    QVERIFY(hoja);
    (void)QTest::qWaitForWindowExposed(hoja);
    asentar(4);
    // Deleted at another counter while the sheet was open.
    db().execute(u"DELETE FROM productos WHERE id = ?"_s, {m_bujia});
    // Taken after the DELETE, so the snapshot already lacks the product and any later difference
    // comes from the refused addition.
    const QString antes = foto();
    // The card is still there because the sheet listed the product before it was deleted. The
    // refusal therefore has to come when the choice is confirmed, not from the list.
    QTest::mouseClick(hoja->findChild<Pulsable *>(u"tarjetaLocal"_s), Qt::LeftButton);
    asentar(4);
    QTest::mouseClick(hoja->findChild<QPushButton *>(u"confirmarEleccion"_s), Qt::LeftButton);
    asentar(4);
    QCOMPARE(SnackBar::lastText(), u"Producto no encontrado"_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(foto(), antes);
    QCOMPARE(texto(u"tituloRefacciones"_s), u"REFACCIONES INSTALADAS (1)"_s);
}

void TestOrdenDetalleScreen::manoObraYExternaEnVivo()
{
    const qint64 id = ordenEnProceso();
    abrir(id);
    const qint64 antes = ultimoMovimiento();
    clic(u"btnSeccionServicio"_s);
    QDialog *d = dialogo(u"dialogoManoObra"_s);
    QVERIFY(d);
    reescribir(d->findChild<CampoFormulario *>(u"campoDescripcionServicio"_s)->editor(), u"Cambio de aceite"_s);
    // Typed with a thousands separator on purpose: it must be read as 1250, not 1. Labour then
    // goes from 600 to 1,850 and the total from 1,500 to 2,750.
    reescribir(d->findChild<CampoFormulario *>(u"campoMontoServicio"_s)->editor(), u"1,250"_s);
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnConfirmarPartida"_s), Qt::LeftButton);
    asentar(4);
    QVERIFY(!dialogo(u"dialogoManoObra"_s));
    QCOMPARE(texto(u"tituloServicios"_s), u"MANO DE OBRA (2)"_s);
    QCOMPARE(texto(u"valorManoObra"_s), u"$1,850.00"_s);
    QCOMPARE(texto(u"valorTotal"_s), u"$2,750.00"_s);

    clic(u"btnSeccionExterna"_s);
    d = dialogo(u"dialogoRefaccionExterna"_s);
    QVERIFY(d);
    reescribir(d->findChild<CampoFormulario *>(u"campoDescripcionRefaccion"_s)->editor(), u"Rin trasero"_s);
    reescribir(d->findChild<CampoFormulario *>(u"campoCantidadRefaccion"_s)->editor(), u"2"_s);
    reescribir(d->findChild<CampoFormulario *>(u"campoPrecioRefaccion"_s)->editor(), u"450.50"_s);
    reescribir(d->findChild<CampoFormulario *>(u"campoProveedorRefaccion"_s)->editor(), u"La Central"_s);
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnConfirmarPartida"_s), Qt::LeftButton);
    asentar(4);
    QCOMPARE(SnackBar::lastText(), u"¡Se agregó la refacción externa \"Rin trasero\" a la orden!"_s);
    const Row rin = lineasGuardadas(id).constLast();
    QCOMPARE(rowText(rin, u"notas"_s), u"Externa: La Central"_s);
    // 2 × 450.50 = 901, which brings the total from 2,750 to 3,651. The supplier's name is kept in
    // the notes of the line.
    QCOMPARE(rowDouble(rin, u"importe"_s), 901.0);
    QCOMPARE(texto(u"valorTotal"_s), u"$3,651.00"_s);

    // Labour leaves stock alone both ways.
    const Rows lineas = lineasGuardadas(id);
    Confirmacion::setNextAnswer(true);
    // Index 1 is the fixture's labour line "Afinación", worth 600; this relies on the part being
    // saved before it. Removing it leaves 1,850 − 600 = 1,250 of labour.
    clic(u"eliminarPartida_%1"_s.arg(rowInt(lineas[1], u"id"_s)));
    // The question carries no note about returning stock, unlike the one for a part taken from
    // inventory.
    QCOMPARE(Confirmacion::ultimaPregunta().texto, u"¿Deseas quitar \"Afinación\" de la orden de trabajo?"_s);
    QCOMPARE(SnackBar::lastText(), u"Partida \"Afinación\" eliminada"_s);
    QCOMPARE(texto(u"valorManoObra"_s), u"$1,250.00"_s);
    QCOMPARE(kardex(antes), QStringList{});
}

void TestOrdenDetalleScreen::lineasDeSoloLectura_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("rechazo");
    QTest::newRow("entregada") << u"entregado"_s << u"No se pueden cambiar las partidas de una orden entregada"_s;
    QTest::newRow("cancelada") << u"cancelado"_s << u"No se pueden cambiar las partidas de una orden cancelada"_s;
}

void TestOrdenDetalleScreen::lineasDeSoloLectura()
{
    QFETCH(QString, estado);
    QFETCH(QString, rechazo);
    const qint64 id = ordenEnProceso();
    // The part is added while the order is still open, because the store refuses line changes once
    // it is closed. Writing the state directly then leaves the part unreturned, so a delete that
    // got through would show in the snapshot.
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 1, 80, u"refaccion"_s, m_bujia), true);
    db().update(u"ordenes_servicio"_s, Row{{u"estado"_s, estado}}, u"id = ?"_s, {id});
    abrir(id);
    QVERIFY(m_pantalla->findChildren<QToolButton *>(QRegularExpression(u"^eliminarPartida_"_s)).isEmpty());
    QVERIFY(!hijo(u"btnSeccionRefaccion"_s) && !hijo(u"btnSeccionExterna"_s) && !hijo(u"btnSeccionServicio"_s));
    QVERIFY(!hijo(u"btnBarraRefaccion"_s));

    // Reached anyway, the store refuses and the screen says why; nothing moves.
    const QString antes = foto();
    Confirmacion::setNextAnswer(true);
    // Called directly because the page has no delete button in these states; this checks the
    // store's own refusal behind the hidden controls.
    m_pantalla->_eliminarPartida(lineasGuardadas(id).constLast());
    asentar(4);
    QCOMPARE(SnackBar::lastText(), rechazo);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(foto(), antes);
}

void TestOrdenDetalleScreen::dobleToqueEscribeUnaVez()
{
    const qint64 id = ordenEnProceso();
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 3, 80, u"refaccion"_s, m_bujia), true);
    abrir(id);
    const qint64 antes = ultimoMovimiento();
    const int preguntas = Confirmacion::preguntasHechas();
    // The first click can lead to the page being rebuilt and this button destroyed. QPointer turns
    // null when that happens, where a plain pointer would dangle at the second click.
    QPointer<QToolButton> borrar =
        hijo<QToolButton>(u"eliminarPartida_%1"_s.arg(rowInt(lineasGuardadas(id).constLast(), u"id"_s)));
    QVERIFY(borrar);
    Confirmacion::setNextAnswer(true);
    borrar->click();
    // A second yes is ready, so if the second click got through it would really delete instead of
    // stopping at the question. The count of questions must still rise by just one.
    Confirmacion::setNextAnswer(true);
    if (borrar)
        borrar->click(); // the page it belongs to is disabled and going
    asentar(4);
    QCOMPARE(Confirmacion::preguntasHechas(), preguntas + 1);
    QCOMPARE(kardex(antes).size(), 1);
    // The order had three lines, the two of the fixture and the part added above; one deletion
    // leaves two.
    QCOMPARE(lineasGuardadas(id).size(), 2);
    // A second deletion of the same line would end in "Partida no encontrada", so this catches a
    // repeat that changed no data but confused the user.
    QVERIFY(!SnackBar::lastText().contains(u"no encontrada"_s));

    // Two presses of "Registrar Pago": one payment.
    clic(u"btnBarraAbonar"_s);
    QDialog *d = dialogo(u"dialogoAbono"_s);
    QVERIFY(d);
    reescribir(d->findChild<QLineEdit *>(u"campoMonto"_s), u"100"_s);
    auto *pagarBtn = d->findChild<QPushButton *>(u"btnRegistrarPago"_s);
    pagarBtn->click();
    pagarBtn->click();
    asentar(4);
    // Two payments in total: the advance that the order already had and one of 100. A repeated
    // write would make three.
    QCOMPARE(helper().ordenes().getAbonosOrdenServicio(id).size(), 2);
}

void TestOrdenDetalleScreen::escrituraSinEfectoSeDice_data()
{
    // caso selects which row disappears behind the open page: the line, the order or the product.
    // The page still shows the old data when delete is pressed.
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("pagina");
    QTest::newRow("la línea ya no está") << u"linea"_s << u"Partida no encontrada"_s << u"paginaOrden"_s;
    QTest::newRow("la orden ya no está") << u"orden"_s << u"Orden no encontrada"_s << u"paginaNoEncontrada"_s;
    // Here the deletion does take effect, but there is no product left to give the piece back to,
    // so the message must say that nothing was returned.
    QTest::newRow("el producto ya no está")
        << u"producto"_s
        << u"Partida \"Bujía\" eliminada. El producto ya no existe: no se devolvió nada al inventario."_s
        << u"paginaOrden"_s;
}

void TestOrdenDetalleScreen::escrituraSinEfectoSeDice()
{
    QFETCH(QString, caso);
    QFETCH(QString, aviso);
    QFETCH(QString, pagina);
    const qint64 id = ordenEnProceso();
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía"_s, 1, 80, u"refaccion"_s, m_bujia), true);
    const qint64 lineaId = rowInt(lineasGuardadas(id).constLast(), u"id"_s);
    abrir(id);
    if (caso == u"linea"_s)
        db().execute(u"DELETE FROM orden_servicio_detalles WHERE id = ?"_s, {lineaId});
    else if (caso == u"orden"_s)
        db().execute(u"UPDATE ordenes_servicio SET is_deleted = 1 WHERE id = ?"_s, {id});
    else
        db().execute(u"DELETE FROM productos WHERE id = ?"_s, {m_bujia});
    const qint64 antes = ultimoMovimiento();
    Confirmacion::setNextAnswer(true);
    clic(u"eliminarPartida_%1"_s.arg(lineaId));
    QCOMPARE(SnackBar::lastText(), aviso);
    QVERIFY(!SnackBar::lastText().contains(u"devuelta a stock"_s));
    // The fetched variable pagina hides the fixture's method of the same name, so the call needs
    // this->.
    QCOMPARE(this->pagina(), pagina);
    QCOMPARE(kardex(antes), QStringList{});
    // Holds in the three cases for different reasons: the line was already gone, the whole order
    // page was replaced, or the line was deleted now.
    QVERIFY(!hijo(u"partida_%1"_s.arg(lineaId)));
}

void TestOrdenDetalleScreen::capturas()
{
    // This test compares no values; it fills orders with varied data and saves pictures of them.
    // Object checks here only make sure there is something to capture.
    mecanico(u"Luis Ramírez"_s, u"Técnico Maestro"_s);
    const qint64 id = ordenEnProceso();
    helper().ordenes().agregarPartidaAOrden(id, linea(u"Bujía NGK CR7HSA"_s, 2, 85, u"refaccion"_s, m_bujia), true);
    Row faro = linea(u"Faro LED delantero [Refaccionaria Central]"_s, 1, 650);
    // These fields turn a plain line into one on order. It is added with false, since there is no
    // stock to take for it.
    faro.insert(u"tipo_origen"_s, u"sobre_pedido"_s);
    faro.insert(u"proveedor_nombre"_s, u"Refaccionaria Central"_s);
    helper().ordenes().agregarPartidaAOrden(id, faro, false);
    helper().ordenes().asignarMecanicosAOrden(
        id, {rowInt(db().rawQuery(u"SELECT id FROM mecanicos"_s).constFirst(), u"id"_s)});
    helper().ordenes().registrarAbonoOrdenServicio(id, 300, u"Tarjeta"_s, u"Terminal 4411"_s);
    abrir(id, 1100, 1720);
    saveScreenshot(m_stack, u"orden_detalle_en_proceso"_s);
    // Opens the same order again at 500 wide to capture the narrow layout; the file name carries
    // that width.
    abrir(id, 500, 2350);
    saveScreenshot(m_stack, u"orden_detalle_en_proceso_500"_s);
    abrir(id, 1100, 900);
    clic(u"btnBarraAbonar"_s);
    QVERIFY(dialogo(u"dialogoAbono"_s));
    saveScreenshot(dialogo(u"dialogoAbono"_s), u"orden_detalle_dialogo_abono"_s);

    const qint64 lista = ordenEnProceso(u"terminado"_s);
    // Pays the 1,000 left after the advance, so the order is settled. The state is written again
    // below so that the page opens as finished whatever the payment did to it.
    helper().ordenes().registrarAbonoOrdenServicio(lista, 1000, u"Efectivo"_s, {});
    db().update(u"ordenes_servicio"_s, Row{{u"estado"_s, u"terminado"_s}}, u"id = ?"_s, {lista});
    abrir(lista, 1100, 1500);
    saveScreenshot(m_stack, u"orden_detalle_terminado"_s);
    m_pantalla->_cambiarEstado(u"entregado"_s);
    asentar(4);
    // Removes the message left by the state change, so that it does not appear in the picture.
    SnackBar::dismissCurrent();
    saveScreenshot(m_stack, u"orden_detalle_entregado"_s);

    const qint64 cancelada = ordenEnProceso();
    helper().ordenes().agregarPartidaAOrden(cancelada, linea(u"Bujía"_s, 1, 85, u"refaccion"_s, m_bujia), true);
    // Cancelled through the store this time, not by writing the state, so the saved order has gone
    // through the real cancellation with its reason.
    helper().ordenes().cancelarOrdenServicio(cancelada, u"Cliente desistió"_s);
    abrir(cancelada, 1100, 1450);
    saveScreenshot(m_stack, u"orden_detalle_cancelado"_s);
    abrir(cancelada, 500, 1900);
    saveScreenshot(m_stack, u"orden_detalle_cancelado_500"_s);
}

// Supplies main() and the application object that widgets need. The .moc include after it is
// required because a class with Q_OBJECT is declared in a .cpp file; without it the link fails.
QTEST_MAIN(TestOrdenDetalleScreen)
#include "test_orden_detalle_screen.moc"
