// The goods reception applied from its screen: the confirmation, the success and the
// locked lines, the busy turn, a failure at each statement, and the screen's pictures.
#include "recepcion_pantalla.h"

#include "database/ventas/ventas_db.h"

using namespace RecepcionPrueba;

// Each test fills a Pantalla by scanning, applies the reception, then checks the screen and the
// inventario_movimientos table, since a message alone does not prove what was stored.
class TestRecepcionAplicar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // The log is shared by all tests in the process, and lastText() must not find a message
        // from an earlier one.
        SnackBar::clearLog();
    }
    void cleanup() { m_env.reset(); }

    void aplicarConfirmaYBloquea();
    void confirmacionSegunEncabezado();
    void cantidadCeroRechazada();
    void verHistorialYNuevaEntrada();
    void procesandoNoCambiaLineas();
    void falloEnCadaSentencia_data();
    void falloEnCadaSentencia();
    void productoBorradoSeNombra();
    void textoDelProveedorSinMarcas();
    void ventaEntreAgregarYAplicar();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestRecepcionAplicar::aplicarConfirmaYBloquea()
{
    sembrar();
    // The folio takes the last six digits of the clock's milliseconds: 1741537800123 gives
    // REC-800123. The clock is fixed first so the text can be compared.
    Clock::setFixed(QDateTime::fromMSecsSinceEpoch(1741537800123));
    Pantalla p;
    p.escanear(u"FIL-ACE"_s);
    p.aplicarYConfirmar();
    auto *exito = qobject_cast<ExitoRecepcionDialog *>(p.screen->dialogo());
    QVERIFY(exito);
    QStringList valores;
    for (QLabel *l : exito->findChildren<QLabel *>(u"valorResumen"_s))
        valores << l->text();
    // In the dialog's order: folio, distinct products, pieces and total. One scan is one piece,
    // here at $20.00.
    QCOMPARE(valores, (QStringList{u"REC-800123"_s, u"1"_s, u"1 pzas"_s, u"$20.00"_s}));
    // A tap outside leaves it open.
    QTest::mouseClick(exito, Qt::LeftButton, {}, QPoint(3, 3));
    asentar();
    QVERIFY(exito->isVisible());
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 1);
    QCOMPARE(p.screen->aplicada(), std::optional<QString>(u"REC-800123"_s));
    QCOMPARE(p.texto(u"lblEntradaAplicada"_s), u"Entrada aplicada · Folio REC-800123"_s);
    QVERIFY(!p.w(u"btnAplicarEntrada"_s)->isEnabled());
    // Locked: the cells do not open, plus and bin do nothing, a scan adds nothing.
    QVERIFY(!(p.screen->modelo()->flags(p.screen->modelo()->index(0, RecepcionLineasModelo::Cantidad)) &
              Qt::ItemIsEditable));
    QVERIFY(!p.screen->modelo()->mas(0));
    QVERIFY(!p.screen->modelo()->quitar(0));
    // Called directly to get past the disabled button. The screen must refuse by itself, or the
    // same goods would enter twice.
    p.screen->_confirmarYAplicarEntrada();
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 1);
}

void TestRecepcionAplicar::confirmacionSegunEncabezado()
{
    sembrar();
    Pantalla p;
    p.escanear(u"BAL-DEL"_s);
    // Only opens the confirmation; aplicarYConfirmar() would answer it as well.
    p.clic(u"btnAplicarEntrada"_s);
    // Asks the screen for its dialog on every call, so the second use reads the new dialog and not
    // the closed one.
    auto filas = [&p] {
        QStringList out;
        for (QLabel *l : p.screen->dialogo()->findChildren<QLabel *>(u"etiquetaResumen"_s))
            out << l->text();
        return out;
    };
    // Supplier and invoice rows appear only when filled in, so an empty header gives three rows
    // and the full one below gives five.
    QCOMPARE(filas(), (QStringList{u"Productos distintos:"_s, u"Total piezas a sumar:"_s, u"Inversión total:"_s}));
    QVERIFY(p.enDialogo(u"lblActualizaraCosto"_s));
    // Cancelar leaves everything as it was, without the progress.
    p.clicDialogo(u"btnCancelarRecepcion"_s);
    QVERIFY(!p.screen->dialogo());
    QVERIFY(!p.screen->procesando());
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    // The spaces must be gone by the time it is stored: the note and the supplier list both hold
    // "Mayorista".
    p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->setText(u" Mayorista "_s);
    p.w<QLineEdit>(u"txtFolioRecepcion"_s)->setText(u"FAC-9821"_s);
    // Removes the notice about costs from the dialog, but the movement's note still records the
    // $100.00 unit cost.
    p.w<QCheckBox>(u"switchActualizarCosto"_s)->setChecked(false);
    p.clic(u"btnAplicarEntrada"_s);
    QCOMPARE(filas(), (QStringList{u"Productos distintos:"_s, u"Total piezas a sumar:"_s, u"Inversión total:"_s,
                                   u"Proveedor:"_s, u"Folio Factura / Remisión:"_s}));
    QVERIFY(!p.enDialogo(u"lblActualizaraCosto"_s));
    // A tap outside is Cancelar.
    QTest::mouseClick(p.screen->dialogo(), Qt::LeftButton, {}, QPoint(3, 3));
    asentar();
    QVERIFY(!p.screen->dialogo());
    p.aplicarYConfirmar();
    // The two cancelled confirmations wrote nothing, so the first row is the only one.
    // constFirst() needs at least that row.
    const Row r = db().rawQuery(u"SELECT * FROM inventario_movimientos"_s).constFirst();
    QCOMPARE(rowText(r, u"folio_referencia"_s), u"FAC-9821"_s);
    QCOMPARE(rowText(r, u"notas"_s), u"Proveedor: Mayorista · Factura: FAC-9821 · Costo Unitario: $100.00"_s);
    QVERIFY(p.screen->proveedores().contains(u"Mayorista"_s));
}

void TestRecepcionAplicar::cantidadCeroRechazada()
{
    sembrar();
    Pantalla p;
    p.escanear(u"BAL-DEL"_s);
    p.escanear(u"FIL-ACE"_s);
    // Row 1 is BAL-DEL, because the latest scan goes on top. The editor is left open and empty
    // when the button is clicked, so the pending text has to reach the line before the check; the
    // old quantity of 1 would pass.
    QLineEdit *celda = p.abrirCelda(1, RecepcionLineasModelo::Cantidad);
    celda->selectAll();
    celda->del();
    p.clic(u"btnAplicarEntrada"_s);
    // The refusal comes before the confirmation, so there is no dialog to answer.
    QVERIFY(!p.screen->dialogo());
    QCOMPARE(SnackBar::lastText(), u"Todas las refacciones deben tener una cantidad recibida mayor a cero."_s);
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
}

void TestRecepcionAplicar::verHistorialYNuevaEntrada()
{
    sembrar();
    Pantalla p;
    p.escanear(u"BAL-DEL"_s);
    p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->setText(u"Sur"_s);
    p.w<QLineEdit>(u"txtFolioRecepcion"_s)->setText(u"R-1"_s);
    p.aplicarYConfirmar();
    p.clicDialogo(u"btnVerHistorialRecepcion"_s);
    QVERIFY(qobject_cast<InventarioHistorialScreen *>(p.stack.top()));
    QVERIFY(p.stack.pop());
    asentar();
    // Back: as it was, still locked, so it cannot be applied twice.
    QCOMPARE(p.claves(), QStringList{u"BAL-DEL"_s});
    QCOMPARE(p.w<QLineEdit>(u"txtFolioRecepcion"_s)->text(), u"R-1"_s);
    QVERIFY(!p.w(u"btnAplicarEntrada"_s)->isEnabled());
    // The lock has to survive the trip to the history, also for a direct call that skips the
    // button.
    p.screen->_confirmarYAplicarEntrada();
    asentar();
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 1);
    // "Vaciar lista" unlocks with the header kept.
    p.clic(u"btnVaciarLista"_s);
    // Emptying the list drops the applied folio, which is what allows another reception.
    QVERIFY(!p.screen->aplicada());
    QCOMPARE(p.w<QLineEdit>(u"txtFolioRecepcion"_s)->text(), u"R-1"_s);
    p.escanear(u"BAL-DEL"_s);
    // The table already holds 11, 10 plus the first piece; the screen still works from the
    // catalogue it read before.
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Stock), u"10 pz"_s); // not read again yet
    p.w<QCheckBox>(u"switchActualizarCosto"_s)->setChecked(false);
    p.aplicarYConfirmar();
    p.clicDialogo(u"btnNuevaEntrada"_s);
    asentar();
    QCOMPARE(p.screen->modelo()->rowCount(), 0);
    QCOMPARE(p.w<QLineEdit>(u"txtFolioRecepcion"_s)->text(), QString());
    QCOMPARE(p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->text(), QString());
    // "Nueva entrada" clears lines, supplier and folio but keeps this switch, turned off above so
    // that a reset to on would show.
    QVERIFY(!p.w<QCheckBox>(u"switchActualizarCosto"_s)->isChecked());
    QVERIFY(!p.screen->aplicada());
    QCOMPARE(p.texto(u"efectoAlmacenPiezas"_s), u"11.5 pzas"_s);
    p.escanear(u"BAL-DEL"_s);
    // 10 plus two receptions of one piece: starting a new entry read the stock again.
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Stock), u"12 pz"_s);
}

void TestRecepcionAplicar::procesandoNoCambiaLineas()
{
    sembrar();
    Pantalla p;
    p.escanear(u"BAL-DEL"_s);
    p.clic(u"btnAplicarEntrada"_s);
    // No asentar() after this click. It would let the store run, and the busy state in between
    // could not be seen.
    QTest::mouseClick(p.enDialogo(u"btnSiAplicarRecepcion"_s), Qt::LeftButton);
    // The turn between the yes and the store: only the progress shows and no line moves.
    QVERIFY(p.screen->procesando());
    QVERIFY(p.screen->findChild<QWidget *>(u"aplicandoRecepcion"_s)->isVisible());
    p.escaneo()->setText(u"FIL-ACE"_s);
    p.screen->_procesarEscaneoRapido();
    // Each way to change the lines is tried by direct call, since each must refuse on its own
    // while the progress is up.
    QVERIFY(!p.screen->_agregarOIncrementarProducto(p.screen->catalogo().producto(0)));
    p.screen->_vaciarLista();
    p.screen->_abrirDialogoBusqueda();
    p.screen->_mostrarDialogoCrearProductoRapido(u"X"_s);
    QVERIFY(!p.screen->modelo()->mas(0));
    QVERIFY(!p.screen->modelo()->quitar(0));
    QVERIFY(!p.screen->modelo()->setData(p.screen->modelo()->index(0, RecepcionLineasModelo::Cantidad), u"9"_s,
                                         Qt::EditRole));
    // The cast gives null for no dialog and for one of another kind, so this holds whichever is
    // there.
    QVERIFY(!qobject_cast<BusquedaRecepcionDialog *>(p.screen->dialogo()));
    QVERIFY(!qobject_cast<AltaRapidaDialog *>(p.screen->dialogo()));
    QCOMPARE(p.claves(), QStringList{u"BAL-DEL"_s});
    // Still 1: neither the plus nor the typed 9 got through.
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Cantidad), u"1"_s);
    // Now the store runs, and it writes the one line as it was when the yes was given.
    asentar();
    QVERIFY(!p.screen->procesando());
    QVERIFY(qobject_cast<ExitoRecepcionDialog *>(p.screen->dialogo()));
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 1);
}

void TestRecepcionAplicar::falloEnCadaSentencia_data()
{
    QTest::addColumn<QString>("fragmento");
    // The rows follow the order of the transaction. Here it fails before anything is written.
    QTest::newRow("inicio") << u"BEGIN"_s;
    QTest::newRow("lectura de existencias") << u"SELECT id, stock FROM productos"_s;
    QTest::newRow("filas del libro") << u"INSERT INTO inventario_movimientos"_s;
    QTest::newRow("costos") << u"UPDATE productos SET costo"_s;
    // The hardest case: stock, movements and costs are already written and must all be undone.
    QTest::newRow("confirmación") << u"COMMIT"_s;
}

void TestRecepcionAplicar::falloEnCadaSentencia()
{
    QFETCH(QString, fragmento);
    sembrar();
    Pantalla p;
    p.escanear(u"BAL-DEL"_s);
    p.escanear(u"FIL-ACE"_s);
    p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->setText(u"Refaccionaria Sur"_s);
    p.w<QLineEdit>(u"txtFolioRecepcion"_s)->setText(u"FAC-7"_s);
    // Whole rows, so a change to stock, cost or any other column shows in the comparison.
    const Rows antes = db().rawQuery(u"SELECT * FROM productos ORDER BY id"_s);
    // Set after the seeding and the scans, so that their own statements cannot use it up.
    db().injectFailure(fragmento);
    p.aplicarYConfirmar();
    QVERIFY(SnackBar::lastText().startsWith(u"Error al guardar la recepción: "_s));
    QVERIFY(!p.screen->dialogo());
    QVERIFY(!p.screen->procesando());
    QVERIFY(!p.screen->aplicada());
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    QCOMPARE(db().rawQuery(u"SELECT * FROM productos ORDER BY id"_s), antes);
    // The supplier was stored before the transaction and stays.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM proveedores WHERE nombre = 'Refaccionaria Sur'"_s).toInt(), 1);
    // Lines and header are kept, so the user can try again without scanning the goods a second
    // time.
    QCOMPARE(p.claves(), (QStringList{u"FIL-ACE"_s, u"BAL-DEL"_s}));
    QCOMPARE(p.w<QLineEdit>(u"txtFolioRecepcion"_s)->text(), u"FAC-7"_s);
    QVERIFY(p.w(u"btnAplicarEntrada"_s)->isEnabled());
    // The retry stores it once.
    p.aplicarYConfirmar();
    QVERIFY(qobject_cast<ExitoRecepcionDialog *>(p.screen->dialogo()));
    // One movement for each of the two lines. The failure fired once, so the second try passes
    // with nothing cleared.
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 2);
    QCOMPARE(db().scalar(u"SELECT stock FROM productos WHERE clave = 'BAL-DEL'"_s).toDouble(), 11.0);
    // The retry finds the supplier from the first try and does not add it twice.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM proveedores WHERE nombre = 'Refaccionaria Sur'"_s).toInt(), 1);
}

void TestRecepcionAplicar::productoBorradoSeNombra()
{
    sembrar();
    Pantalla p;
    p.escanear(u"CAD-428"_s);
    // The line is already on the list, so only the store can notice that its product is gone.
    db().execute(u"DELETE FROM productos WHERE clave = 'CAD-428'"_s);
    p.aplicarYConfirmar();
    QVERIFY2(SnackBar::lastText().contains(u"CAD-428"_s), qPrintable(SnackBar::lastText()));
    QCOMPARE(SnackBar::log().constLast().color, QColor(0xEF, 0x44, 0x44));
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    // The line stays, so the key named in the message can be found and removed.
    QCOMPARE(p.claves(), QStringList{u"CAD-428"_s});
}

void TestRecepcionAplicar::textoDelProveedorSinMarcas()
{
    // Seeds its own product with tags in key and description. A QLabel left on automatic format
    // would draw such text as rich text and hide the tags.
    producto(u"<b>X</b>"_s, u"<i>Pieza</i>"_s);
    Pantalla p;
    p.escanear(u"<b>X</b>"_s);
    p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->setText(u"<b>Sur</b>"_s);
    p.clic(u"btnAplicarEntrada"_s);
    // Only labels holding the supplier's raw text are bound to plain format; others may use any.
    for (QLabel *l : p.screen->dialogo()->findChildren<QLabel *>())
        QVERIFY2(l->text() != u"<b>Sur</b>"_s || l->textFormat() == Qt::PlainText, qPrintable(l->text()));
    // Checked first because the label is looked up through this pointer two lines down.
    QVERIFY(SnackBar::current());
    QCOMPARE(SnackBar::lastText(), u"Agregado: <b>X</b> - <i>Pieza</i>"_s);
    QCOMPARE(SnackBar::current()->findChild<QLabel *>()->textFormat(), Qt::PlainText);
}

void TestRecepcionAplicar::ventaEntreAgregarYAplicar()
{
    sembrar();
    Pantalla p;
    p.escanear(u"BAL-DEL"_s); // at stock 10
    const qint64 id = db().scalar(u"SELECT id FROM productos WHERE clave = 'BAL-DEL'"_s).toLongLong();
    NuevaVenta venta;
    venta.lineas << LineaVenta{id, u"BAL-DEL"_s, u"Balata delantera Pulsar"_s, 3.0, 150.0};
    venta.pago.forma = FormaPago::Tarjeta;
    // Sells 3 of the 10 while the line waits on the screen.
    DatabaseHelper::instance().ventas().registrarVenta(venta);
    p.aplicarYConfirmar();
    // Filtered by type so that a movement written for the sale cannot be taken for the
    // reception's.
    const Row r = db().rawQuery(u"SELECT * FROM inventario_movimientos WHERE tipo = 'entrada'"_s).constFirst();
    // The store reads the stock again: 10 - 3 = 7, plus 1 gives 8. Adding to the 10 on the line
    // would store 11 and undo the sale.
    QCOMPARE(rowDouble(r, u"cantidad_anterior"_s), 7.0);
    QCOMPARE(rowDouble(r, u"cantidad_nueva"_s), 8.0);
    QCOMPARE(db().scalar(u"SELECT stock FROM productos WHERE id = ?"_s, {id}).toDouble(), 8.0);
    // The line still shows the stock it was put on the list with.
    QCOMPARE(p.dato(0, RecepcionLineasModelo::Stock), u"10 pz"_s);
}

void TestRecepcionAplicar::capturas()
{
    {
        // Pictured before any seeding, in a scope of its own so that it is gone before the next
        // screen opens.
        Pantalla vacia(1280, 860);
        saveScreenshot(&vacia.stack, u"recepcion_vacia"_s);
    }
    sembrar();
    // The number is padded to three digits: 3 gives REF-003, one of the keys scanned below.
    for (int i = 0; i < 12; ++i)
        producto(u"REF-%1"_s.arg(i, 3, 10, QChar(u'0')), u"Refacción de prueba número %1 para motocicleta"_s.arg(i), i,
                 15.5 * (i + 1), {{u"categoria"_s, u"Motor"_s}, {u"ubicacion"_s, u"B-%1"_s.arg(i)}});
    db().rawInsert(u"INSERT INTO proveedores (nombre) VALUES ('Mayorista Centro')"_s);
    // Both widths share one database. The wide pass applies its reception, so the narrow one
    // starts from the raised stock.
    for (const int ancho : {1280, 500}) {
        Pantalla p(ancho, ancho == 500 ? 900 : 860);
        for (const QString &c : {u"BAL-DEL"_s, u"FIL-ACE"_s, u"CAD-428"_s, u"REF-003"_s, u"REF-007"_s})
            p.escanear(c);
        // A key already on the list raises its line to 2 instead of adding another.
        p.escanear(u"BAL-DEL"_s);
        p.w<QLineEdit>(u"txtProveedorRecepcion"_s)->setText(u"Mayorista Centro"_s);
        p.w<QLineEdit>(u"txtFolioRecepcion"_s)->setText(u"FAC-9821"_s);
        // The notice from the last scan would otherwise sit over the picture.
        SnackBar::dismissCurrent();
        asentar();
        saveScreenshot(&p.stack, u"recepcion_%1"_s.arg(ancho));
        // The dialogs are pictured at the wide size only.
        if (ancho != 1280)
            continue;
        p.clic(u"btnBuscarCatalogoRecepcion"_s);
        QTest::keyClicks(qobject_cast<BusquedaRecepcionDialog *>(p.screen->dialogo())->campo(), u"refaccion"_s);
        asentar();
        saveScreenshot(p.screen->dialogo(), u"recepcion_dialogo_busqueda"_s);
        p.clicDialogo(u"btnCerrarBusqueda"_s);
        // No product has this key, so the scan opens the quick-add dialog.
        p.escanear(u"NUEVA-77"_s);
        auto *alta = qobject_cast<AltaRapidaDialog *>(p.screen->dialogo());
        // keyClicks() adds to the text already there, so the field is emptied first.
        alta->campoCosto()->clear();
        QTest::keyClicks(alta->campoCosto(), u"85"_s);
        alta->campoDescripcion()->setText(u"Balata delantera Pulsar NS200"_s);
        asentar();
        saveScreenshot(p.screen->dialogo(), u"recepcion_dialogo_alta"_s);
        // Cancelled, so the new product never reaches the list that is applied below.
        p.clicDialogo(u"btnCancelarAlta"_s);
        p.clic(u"btnNuevoProveedor"_s);
        saveScreenshot(p.screen->dialogo(), u"recepcion_dialogo_proveedor"_s);
        p.clicDialogo(u"btnCancelarProveedor"_s);
        p.clic(u"btnAplicarEntrada"_s);
        saveScreenshot(p.screen->dialogo(), u"recepcion_dialogo_confirmacion"_s);
        p.clicDialogo(u"btnSiAplicarRecepcion"_s);
        // The store runs in a later turn, and the success dialog exists only after it.
        asentar();
        SnackBar::dismissCurrent();
        saveScreenshot(p.screen->dialogo(), u"recepcion_dialogo_exito"_s);
        p.clicDialogo(u"btnNuevaEntrada"_s);
    }
}

QTEST_MAIN(TestRecepcionAplicar)
#include "test_recepcion_aplicar.moc"
