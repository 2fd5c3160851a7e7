// The quote editor: opening new and editing (also when the customer or the motorcycle is
// gone), the save's refusals in their order, the header and lines it stores, the states a
// save writes, a second editor on the next folio, a failing save, photos and the sheet.

#include "cotizaciones_pantalla.h"
#include "database/clientes/clientes_db.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/cotizaciones/presentation/cotizacion_form_screen.h"
#include "theme/app_theme.h"
#include "utils/clock.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace CotPrueba;

// Each test starts with one customer who owns one motorcycle, and one product. The editor is
// driven by its buttons or its underscored methods, and what it saved is then read back from the
// database instead of being taken from the screen.
class TestCotizacionForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup() { m_e.terminar(); }

    void nuevaValidaYGuarda();
    void clienteSinIdSeRechaza();
    void manoObraRechaza_data();
    void manoObraRechaza();
    void lineasYTotales();
    void estadosAlGuardar_data();
    void estadosAlGuardar();
    void editarConClienteYMotoBorrados();
    void editarConClienteBorrado();
    void segundoEditorTomaElSiguienteFolio();
    void fallaDeLineaNoDejaNada();
    void fotos();

private:
    // Takes a form the test has built, since a new quote and a stored one use different
    // constructors, and keeps it in m_f for the helpers.
    CotizacionFormScreen *abrir(CotizacionFormScreen *f, int ancho = 1280) { return m_f = m_e.abrir(f, ancho); }
    void elegirCliente(const Row &cliente);
    Row productoTienda() const;
    Entorno m_e;
    // Borrowed from the stack. elegirCliente works on this pointer, so a test that pushes a second
    // editor has to move it there first.
    CotizacionFormScreen *m_f = nullptr;
    qint64 m_ana = 0;
    qint64 m_italika = 0;
    qint64 m_bujia = 0;
};

void TestCotizacionForm::init()
{
    m_e.iniciar();
    m_ana = cliente(u"Ana López"_s, u"555-1234"_s);
    m_italika = moto(m_ana, u"Italika FT150"_s, u"ABC-12"_s);
    m_bujia = producto(u"BUJ-1"_s, 5);
}

// Opens the real customer list but clicks nothing in it: popping the page with a row hands that
// row to the editor as the choice. The row need not exist in the database, which
// clienteSinIdSeRechaza makes use of.
void TestCotizacionForm::elegirCliente(const Row &cliente)
{
    m_f->_seleccionarCliente();
    asentar();
    QVERIFY(qobject_cast<ClientesListScreen *>(m_e.stack->top()));
    m_e.stack->pop(QVariant(cliente));
    asentar(4);
}

// A product row in the shape desdeBuscador is given. Cost, compatibility and origin are set here
// so that the tests can rely on known values.
Row TestCotizacionForm::productoTienda() const
{
    Row p = db().rawQuery(u"SELECT * FROM productos WHERE id = ?"_s, {m_bujia}).value(0);
    p.insert(u"costo"_s, 50.0);
    p.insert(u"compatibilidad"_s, u"Italika FT150"_s);
    p.insert(u"tipo_origen"_s, u"local"_s);
    return p;
}

void TestCotizacionForm::nuevaValidaYGuarda()
{
    abrir(new CotizacionFormScreen);
    QCOMPARE(m_f->folio(), u"COT-0001"_s);
    // A new quote starts with seven days of validity.
    QVERIFY(m_f->findChild<QPushButton *>(u"chipVigencia7"_s)->isChecked());
    // Labelled for the width the column has once shown, not for the one it had before.
    QCOMPARE(m_f->findChild<QPushButton *>(u"btnAgregarRefaccion"_s)->text(), u"+ Agregar Refacción"_s);
    saveScreenshot(m_e.stack, u"cotizacion_editor_vacio_1280"_s);
    m_e.stack->resize(500, 900);
    asentar();
    saveScreenshot(m_e.stack, u"cotizacion_editor_vacio_500"_s);
    // Back to the wide layout, as labels such as the one on the add button depend on the width.
    m_e.stack->resize(1280, 900);
    asentar();

    // Customer first, then lines.
    pulsar(m_f, u"btnPrimario"_s);
    QCOMPARE(SnackBar::lastText(), u"Por favor selecciona o registra un cliente para la cotización"_s);
    elegirCliente(db().rawQuery(u"SELECT * FROM clientes WHERE id = ?"_s, {m_ana}).value(0));
    // Nobody picked a motorcycle: choosing the customer did it.
    QCOMPARE(rowInt(*m_f->moto(), u"id"_s), m_italika); // the first motorcycle is chosen
    pulsar(m_f, u"btnPrimario"_s);
    QCOMPARE(SnackBar::lastText(), u"Agrega al menos una refacción o mano de obra al presupuesto"_s);
    // Neither of the two refusals may leave a row behind.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cotizaciones"_s).toInt(), 0);

    // Quantity 2 at 150 each, against a cost of 50 each.
    m_f->_agregarPartida(PartidaCotizacion::desdeBuscador(productoTienda(), 2, 150));
    // A part to be ordered from a supplier, with no product of the shop behind it. Its stored line
    // must name the supplier and have no producto_id.
    Row proveedor{{u"id"_s, QString()},          {u"clave"_s, u"RN-889"_s},       {u"clave_externa"_s, u"RN-889"_s},
                  {u"descripcion"_s, u"Faro LED"_s}, {u"costo"_s, 50.0},             {u"costo_proveedor"_s, 50.0},
                  {u"tipo_origen"_s, u"sobre_pedido"_s}, {u"proveedor_id"_s, 3}, {u"proveedor_nombre"_s, u"Refacciones del Norte"_s},
                  {u"margen_aplicado"_s, 30.0},    {u"preciodeventa"_s, 80.0}};
    m_f->_agregarPartida(PartidaCotizacion::desdeBuscador(proveedor, 1, 80));
    m_f->_abrirModalManoObra();
    // The call above returns while the dialog is still open, so the test can find it and fill it
    // in.
    auto *dialogo = m_f->findChild<ManoObraDialog *>();
    // Typed in lower case with a trailing space; the line is stored as "Afinacion mayor", trimmed
    // and with its first letter raised.
    QTest::keyClicks(dialogo->findChild<QLineEdit *>(u"campoDescripcion"_s), u"afinacion mayor "_s);
    QTest::keyClicks(dialogo->findChild<QLineEdit *>(u"campoPrecio"_s), u"300"_s);
    dialogo->agregar();
    asentar(4);
    pulsar(m_f, u"chipVigencia15"_s);
    // The blanks at both ends are there to be trimmed by the save.
    m_f->findChild<QPlainTextEdit *>(u"notas"_s)->setPlainText(u"  Precios sujetos a cambio  "_s);
    QCOMPARE(texto(m_f, u"totalCotizado"_s), u"$680.00"_s);
    QCOMPARE(texto(m_f, u"margenProyectado"_s), u"$530.00 (78%)"_s); // 380 − 150 + 300 of 680
    // Clears the last message so that it does not cover the screenshots.
    SnackBar::dismissCurrent();
    saveScreenshot(m_e.stack, u"cotizacion_editor_lineas_1280"_s);
    m_e.stack->resize(500, 900);
    asentar(6);
    saveScreenshot(m_e.stack, u"cotizacion_editor_lineas_500"_s);
    // Narrow: each line puts its controls on a second row and its price as "P. Unit".
    m_e.stack->resize(400, 900);
    asentar(6);
    // The line paints its price itself, so the text is read from a property and not from a label.
    QCOMPARE(dato(m_f->findChildren<QWidget *>(u"partida"_s).value(0), "precioLinea"), u"P. Unit: $150.00"_s);
    QCOMPARE(m_f->findChild<QPushButton *>(u"btnAgregarRefaccion"_s)->text(), u"+ Refacción"_s);
    saveScreenshot(m_e.stack, u"cotizacion_editor_lineas_400"_s);
    m_e.stack->resize(1280, 900);
    asentar(6);

    // On a new quote this button stores a draft; on a stored one the same button is "Guardar y
    // Enviar", covered by estadosAlGuardar.
    pulsar(m_f, u"btnSecundario"_s); // "Guardar Borrador"
    const Row h = db().rawQuery(u"SELECT * FROM cotizaciones"_s).value(0);
    QCOMPARE(rowText(h, u"folio"_s), u"COT-0001"_s);
    QCOMPARE(rowInt(h, u"cliente_id"_s), m_ana);
    QCOMPARE(rowInt(h, u"motocicleta_id"_s), m_italika);
    // Compared down to the second, so it relies on Clock::now() giving the same second here as
    // during the save.
    QCOMPARE(rowText(h, u"fecha"_s), Clock::now().toString(u"yyyy-MM-dd HH:mm:ss"_s));
    QCOMPARE(rowInt(h, u"vigencia_dias"_s), 15);
    // Cost 2 × 50 + 1 × 50 = 150; sale 2 × 150 + 1 × 80 = 380; profit 380 − 150 = 230. With 300 of
    // labour the total is 680.
    QCOMPARE(rowDouble(h, u"costo_refacciones"_s), 150.0);
    QCOMPARE(rowDouble(h, u"utilidad_refacciones"_s), 230.0);
    QCOMPARE(rowDouble(h, u"venta_refacciones"_s), 380.0);
    QCOMPARE(rowDouble(h, u"mano_obra"_s), 300.0);
    QCOMPARE(rowDouble(h, u"total"_s), 680.0);
    QCOMPARE(rowText(h, u"estado"_s), u"borrador"_s);
    QCOMPARE(rowText(h, u"notas"_s), u"Precios sujetos a cambio"_s);
    QCOMPARE(rowText(h, u"fotos"_s), u"[]"_s);

    const Rows l = helper().cotizaciones().getCotizacionDetalles(rowInt(h, u"id"_s));
    // The lines come back in the order they were added: shop part, supplier part, labour.
    QCOMPARE(l.size(), 3);
    QCOMPARE(rowInt(l[0], u"producto_id"_s), m_bujia);
    // A shop part gets its key in round brackets after the name, and the supplier's part below
    // gets the supplier's name in square ones.
    QCOMPARE(rowText(l[0], u"descripcion"_s), u"Pieza BUJ-1 (BUJ-1)"_s);
    QCOMPARE(rowDouble(l[0], u"importe"_s), 300.0);
    QCOMPARE(rowDouble(l[0], u"costo_unitario"_s), 50.0);
    QCOMPARE(rowText(l[0], u"tipo_origen"_s), u"local"_s);
    QCOMPARE(rowText(l[0], u"clave_externa"_s), u"BUJ-1"_s);
    QCOMPARE(rowDouble(l[0], u"costo_proveedor"_s), 50.0);
    // Columns that do not apply to a line must be missing from its row, which is why contains is
    // used here and not a comparison with a default.
    QVERIFY(!l[0].contains(u"proveedor_nombre"_s));
    QVERIFY(!l[1].contains(u"producto_id"_s));
    QCOMPARE(rowText(l[1], u"descripcion"_s), u"Faro LED [Refacciones del Norte]"_s);
    QCOMPARE(rowText(l[1], u"tipo_origen"_s), u"sobre_pedido"_s);
    QCOMPARE(rowInt(l[1], u"proveedor_id"_s), 3);
    QCOMPARE(rowText(l[1], u"proveedor_nombre"_s), u"Refacciones del Norte"_s);
    QCOMPARE(rowText(l[1], u"clave_externa"_s), u"RN-889"_s);
    QCOMPARE(rowDouble(l[1], u"margen_aplicado"_s), 30.0);
    QCOMPARE(rowText(l[2], u"tipo"_s), u"mano_obra"_s);
    QCOMPARE(rowText(l[2], u"descripcion"_s), u"Afinacion mayor"_s);
    QCOMPARE(rowDouble(l[2], u"cantidad"_s), 1.0);
    QCOMPARE(rowDouble(l[2], u"costo_proveedor"_s), 0.0);
    QVERIFY(!l[2].contains(u"clave_externa"_s));

    // The sheet: the stored folio and total; its buttons print, send, and go back.
    auto *hoja = m_f->findChild<CotizacionFinalizadaSheet *>();
    QVERIFY(hoja);
    QCOMPARE(texto(hoja, u"tituloGuardada"_s), u"¡Cotización COT-0001 Guardada!"_s);
    QCOMPARE(texto(hoja, u"totalGuardada"_s), u"Total: $680.00"_s);
    saveScreenshot(hoja, u"cotizacion_hoja_guardada"_s);
    // Round buttons keep their size: a sheet's zero minimum once drew them as small squares.
    for (const QString &nombre : {u"btnHojaWhatsApp"_s, u"btnHojaPdf"_s, u"btnHojaVolver"_s})
        QCOMPARE(hoja->findChild<QPushButton *>(nombre)->size(), QSize(56, 56));
    // A reject, which is what Escape causes in a QDialog, must not close the sheet: the quote is
    // already stored, and the way out is the back button.
    hoja->reject();
    QVERIFY(hoja->isVisible());
    pulsar(hoja, u"btnHojaPdf"_s);
    QCOMPARE(m_e.fakes.printing->jobs().size(), 1);
    // The document is named after the folio.
    QCOMPARE(m_e.fakes.printing->jobs().constFirst().jobName, u"COT-0001.pdf"_s);
    pulsar(hoja, u"btnHojaWhatsApp"_s);
    QVERIFY(hoja->isVisible());
    // Going back may destroy the editor, so it is watched through a QPointer and not through m_f.
    QPointer<CotizacionFormScreen> editor(m_f);
    pulsar(hoja, u"btnHojaVolver"_s);
    asentar(4);
    QVERIFY(!editor || m_e.stack->top() != editor.data());
}

void TestCotizacionForm::clienteSinIdSeRechaza()
{
    abrir(new CotizacionFormScreen);
    // A row with a name but no id counts as no customer: the refusal is the same as when none was
    // chosen.
    elegirCliente(Row{{u"nombre"_s, u"Sin Registro"_s}});
    // With a line present, the missing id is the one thing left to refuse.
    m_f->_agregarPartida(PartidaCotizacion::manoObra(u"Revisión"_s, 100));
    pulsar(m_f, u"btnPrimario"_s);
    QCOMPARE(SnackBar::lastText(), u"Por favor selecciona o registra un cliente para la cotización"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cotizaciones"_s).toInt(), 0);
}

void TestCotizacionForm::manoObraRechaza_data()
{
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<bool>("errorDescripcion");
    QTest::addColumn<bool>("errorPrecio");
    // Blanks alone count as an empty description.
    QTest::newRow("blancos") << u"   "_s << u"100"_s << true << false;
    QTest::newRow("precio 0") << u"Purga"_s << u"0"_s << false << true;
    QTest::newRow("no es número") << u"Purga"_s << u"abc"_s << false << true;
    QTest::newRow("negativo") << u"Purga"_s << u"-5"_s << false << true;
    // Both fields are checked in one go, so the first error does not hide the second.
    QTest::newRow("ambos") << QString() << QString() << true << true;
}

void TestCotizacionForm::manoObraRechaza()
{
    QFETCH(QString, descripcion);
    QFETCH(QString, precio);
    abrir(new CotizacionFormScreen);
    m_f->_abrirModalManoObra();
    auto *d = m_f->findChild<ManoObraDialog *>();
    // Unlike typed keys, setText is not filtered by a QLineEdit validator, so values such as "abc"
    // and "-5" reach agregar() whatever the field would let a user type.
    d->findChild<QLineEdit *>(u"campoDescripcion"_s)->setText(descripcion);
    d->findChild<QLineEdit *>(u"campoPrecio"_s)->setText(precio);
    d->agregar();
    asentar();
    // Refused input leaves the dialog open with its errors showing.
    QVERIFY(d->isVisible());
    QFETCH(bool, errorDescripcion);
    QFETCH(bool, errorPrecio);
    QCOMPARE(d->findChild<QLabel *>(u"campoDescripcionError"_s)->isVisibleTo(d), errorDescripcion);
    QCOMPARE(d->findChild<QLabel *>(u"campoPrecioError"_s)->isVisibleTo(d), errorPrecio);
    if (errorDescripcion)
        QCOMPARE(texto(d, u"campoDescripcionError"_s), u"Ingresa la descripción"_s);
    if (errorPrecio)
        QCOMPARE(texto(d, u"campoPrecioError"_s), u"Ingresa un precio válido"_s);
    QVERIFY(m_f->partidas().isEmpty());
    // The dialog is still open at this point, so the test closes it itself.
    d->reject();
}

void TestCotizacionForm::lineasYTotales()
{
    abrir(new CotizacionFormScreen);
    const Row bujia = productoTienda();
    m_f->_agregarPartida(PartidaCotizacion::desdeBuscador(bujia, 3, 99.99));
    m_f->_agregarPartida(PartidaCotizacion::desdeBuscador(bujia, 1, 99.99)); // the same product twice: two lines
    QCOMPARE(m_f->partidas().size(), 2);
    // (3 + 1) × 99.99 = 399.96, summed over both lines.
    QCOMPARE(texto(m_f, u"subtotalRefacciones"_s), u"$399.96"_s);
    // Takes the line's index and a change, not a new quantity: 3 − 1 = 2.
    m_f->_cambiarCantidad(0, -1);
    QCOMPARE(m_f->partidas().at(0).cantidad, 2.0);
    m_f->_cambiarCantidad(0, +10); // no stock check
    QCOMPARE(m_f->partidas().at(0).cantidad, 12.0);
    // The line shows what it holds now.
    QWidget *primera = m_f->findChildren<QWidget *>(u"partida"_s).value(0);
    QCOMPARE(dato(primera, "cantidad"), u"12"_s);
    // 12 × 99.99 = 1,199.88.
    QCOMPARE(dato(primera, "importe"), u"$1,199.88"_s);
    QCOMPARE(dato(primera, "precioLinea"), u"12 × $99.99"_s);
    m_f->_cambiarCantidad(1, -1); // at 1: removed
    QCOMPARE(m_f->partidas().size(), 1);
    m_f->_quitarPartida(0);
    QVERIFY(m_f->partidas().isEmpty());
    // With no lines the total is 0, and the percentage must read 0 instead of coming from a
    // division by it.
    QCOMPARE(texto(m_f, u"margenProyectado"_s), u"$0.00 (0%)"_s);
    m_f->_agregarPartida(PartidaCotizacion::manoObra(u"Diagnóstico"_s, 250));
    // Labour carries no cost, so all of it is margin.
    QCOMPARE(texto(m_f, u"margenProyectado"_s), u"$250.00 (100%)"_s);
    // The minus and plus buttons are on part lines only.
    m_f->_agregarPartida(PartidaCotizacion::desdeBuscador(bujia, 1, 10));
    int conControles = 0;
    for (QWidget *f : m_f->findChildren<QWidget *>(u"partida"_s))
        conControles += f->findChild<QAbstractButton *>(u"btnMas"_s) ? 1 : 0;
    // Two lines are shown, one labour and one part, and the part alone has the button.
    QCOMPARE(conControles, 1);
    asentar();
    for (QWidget *f : m_f->findChildren<QWidget *>(u"partida"_s))
        if (f->findChild<QAbstractButton *>(u"btnMas"_s)) {
            pulsar(f, u"btnMas"_s);
            // Stops after one press: the press changes the line, and the list being walked was
            // taken before it.
            break;
        }
    QCOMPARE(m_f->partidas().constLast().cantidad, 2.0);
    // From the keyboard too: the line's buttons take the focus and Space presses them.
    asentar();
    // The button is looked up again after the press, not kept from the loop above.
    QAbstractButton *mas = nullptr;
    for (QWidget *f : m_f->findChildren<QWidget *>(u"partida"_s))
        if (!mas)
            mas = f->findChild<QAbstractButton *>(u"btnMas"_s);
    QVERIFY(mas);
    mas->setFocus(Qt::TabFocusReason);
    QVERIFY(mas->hasFocus());
    QTest::keyClick(mas, Qt::Key_Space);
    asentar();
    // 1 at first, 2 after the click and 3 after the key.
    QCOMPARE(m_f->partidas().constLast().cantidad, 3.0);
}

// Of these states only a draft, in either spelling, turns into "enviada", and only through
// "Guardar y Enviar". "Guardar Cambios" writes back the stored state, capitals included.
void TestCotizacionForm::estadosAlGuardar_data()
{
    QTest::addColumn<QString>("guardado");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("escrito");
    QTest::newRow("Aceptada, Guardar y Enviar: se queda") << u"Aceptada"_s << u"btnSecundario"_s << u"Aceptada"_s;
    QTest::newRow("Aceptada, Guardar Cambios") << u"Aceptada"_s << u"btnPrimario"_s << u"Aceptada"_s;
    QTest::newRow("borrador, Guardar y Enviar: enviada") << u"borrador"_s << u"btnSecundario"_s << u"enviada"_s;
    QTest::newRow("Borrador, Guardar y Enviar: enviada") << u"Borrador"_s << u"btnSecundario"_s << u"enviada"_s;
    QTest::newRow("Borrador, Guardar Cambios") << u"Borrador"_s << u"btnPrimario"_s << u"Borrador"_s;
    QTest::newRow("Rechazada, Guardar y Enviar") << u"Rechazada"_s << u"btnSecundario"_s << u"Rechazada"_s;
}

void TestCotizacionForm::estadosAlGuardar()
{
    QFETCH(QString, guardado);
    QFETCH(QString, boton);
    QFETCH(QString, escrito);
    // Photos that are not JSON and a validity no chip offers: the editor has to open with both and
    // store them in good order.
    const qint64 id = cotizacion(m_ana, guardado, m_bujia,
                                 {{u"motocicleta_id"_s, m_italika}, {u"fotos"_s, u"no es json"_s},
                                  {u"vigencia_dias"_s, 10}});
    abrir(new CotizacionFormScreen(helper().cotizaciones().getCotizacionById(id).value()));
    QCOMPARE(m_f->folio(), u"COT-0001"_s);
    QCOMPARE(m_f->partidas().size(), 2);
    QCOMPARE(m_f->partidas().at(0).descripcion, u"Bujía NGK (BUJ-1)"_s); // nothing appended again
    QVERIFY(m_f->fotos().isEmpty());
    QCOMPARE(m_f->vigenciaDias(), 10);
    // None of the chips stands for 10 days, so none may be checked, and the save further down must
    // still write 10.
    for (int dias : {3, 7, 15, 30})
        QVERIFY(!m_f->findChild<QPushButton *>(u"chipVigencia%1"_s.arg(dias))->isChecked());
    const Rows antes = helper().cotizaciones().getCotizacionDetalles(id);
    pulsar(m_f, boton);
    const Row h = db().rawQuery(u"SELECT * FROM cotizaciones WHERE id = ?"_s, {id}).value(0);
    QCOMPARE(rowText(h, u"estado"_s), escrito);
    // An edit keeps the quote's own date, where a new quote takes the current time.
    QCOMPARE(rowText(h, u"fecha"_s), u"2025-03-09 10:30:00"_s);
    QCOMPARE(rowInt(h, u"vigencia_dias"_s), 10);
    // The unreadable text opened as no photos and is replaced by an empty list.
    QCOMPARE(rowText(h, u"fotos"_s), u"[]"_s);
    QCOMPARE(rowInt(h, u"motocicleta_id"_s), m_italika);
    // The save updated the quote and did not add a second one.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM cotizaciones"_s).toInt(), 1);
    const Rows despues = helper().cotizaciones().getCotizacionDetalles(id);
    QCOMPARE(despues.size(), 2);
    QVERIFY(rowInt(despues[0], u"id"_s) > rowInt(antes[1], u"id"_s)); // replaced, under new ids
}

void TestCotizacionForm::editarConClienteYMotoBorrados()
{
    // This one outlives the first. If the editor fell back on the first motorcycle in its list, as
    // it does for a new quote, the save would write the wrong id.
    const qint64 segunda = moto(m_ana, u"Vento Nitrox"_s, u"XYZ-9"_s);
    const qint64 id = cotizacion(m_ana, u"enviada"_s, 0, {{u"motocicleta_id"_s, m_italika}});
    // Read before the delete, so the row handed to the editor is the quote as it stood with its
    // motorcycle.
    const Row guardada = helper().cotizaciones().getCotizacionById(id).value();
    helper().clientes().deleteMotocicleta(m_italika);

    // The motorcycle gone: the drop-down shows its hint, the stored id is saved unchanged.
    abrir(new CotizacionFormScreen(guardada));
    QCOMPARE(m_f->motos().size(), 1);
    QCOMPARE(rowInt(m_f->motos().at(0), u"id"_s), segunda);
    // In a QComboBox, −1 means that nothing is selected.
    QCOMPARE(m_f->findChild<QComboBox *>(u"comboMoto"_s)->currentIndex(), -1);
    pulsar(m_f, u"btnPrimario"_s);
    QCOMPARE(rowInt(db().rawQuery(u"SELECT motocicleta_id FROM cotizaciones"_s).value(0), u"motocicleta_id"_s),
             m_italika);
}

void TestCotizacionForm::editarConClienteBorrado()
{
    const qint64 id = cotizacion(m_ana, u"enviada"_s, 0, {{u"motocicleta_id"_s, m_italika}});
    const Row guardada = helper().cotizaciones().getCotizacionById(id).value();
    // The customer's motorcycles are no longer offered either, yet the editor must still know both
    // the customer and the motorcycle, and save their ids unchanged.
    helper().clientes().deleteCliente(m_ana);
    abrir(new CotizacionFormScreen(guardada));
    QCOMPARE(rowText(*m_f->cliente(), u"nombre"_s), u"Ana López"_s);
    QCOMPARE(rowInt(*m_f->cliente(), u"id"_s), m_ana);
    QVERIFY(m_f->motos().isEmpty());
    QCOMPARE(rowText(*m_f->moto(), u"marca_modelo"_s), u"Italika FT150"_s);
    pulsar(m_f, u"btnPrimario"_s);
    const Row h = db().rawQuery(u"SELECT cliente_id, motocicleta_id FROM cotizaciones"_s).value(0);
    QCOMPARE(rowInt(h, u"cliente_id"_s), m_ana);
    QCOMPARE(rowInt(h, u"motocicleta_id"_s), m_italika);
}

void TestCotizacionForm::segundoEditorTomaElSiguienteFolio()
{
    abrir(new CotizacionFormScreen);
    // Opened on top of the first editor. Both propose the same folio, as a proposal reserves
    // nothing.
    auto *otro = new CotizacionFormScreen;
    m_e.stack->push(otro);
    asentar(6);
    QCOMPARE(otro->folio(), u"COT-0001"_s);
    // Another counter saves first under the same proposal.
    cotizacion(m_ana, u"enviada"_s);
    // elegirCliente works on m_f, so it has to point at the second editor from here on.
    m_f = otro;
    elegirCliente(db().rawQuery(u"SELECT * FROM clientes WHERE id = ?"_s, {m_ana}).value(0));
    QCOMPARE(m_e.stack->top(), otro);
    otro->_agregarPartida(PartidaCotizacion::manoObra(u"Revisión"_s, 100));
    pulsar(otro, u"btnPrimario"_s);
    // The folio is settled by the save. The editor and the sheet must then show the stored one and
    // not the proposal.
    QCOMPARE(db().scalar(u"SELECT folio FROM cotizaciones ORDER BY id DESC LIMIT 1"_s).toString(), u"COT-0002"_s);
    QCOMPARE(otro->folio(), u"COT-0002"_s);
    QCOMPARE(texto(otro->findChild<CotizacionFinalizadaSheet *>(), u"tituloGuardada"_s),
             u"¡Cotización COT-0002 Guardada!"_s);
}

void TestCotizacionForm::fallaDeLineaNoDejaNada()
{
    const qint64 id = cotizacion(m_ana, u"enviada"_s, m_bujia);
    abrir(new CotizacionFormScreen(helper().cotizaciones().getCotizacionById(id).value()));
    m_f->_agregarPartida(PartidaCotizacion::manoObra(u"Lavado"_s, 80));
    // The labour line added above lives only in the editor so far, so this still shows the two
    // stored lines.
    const QString antes = foto();
    // The failure hits the insert of a line, in the middle of the save. Whatever was written
    // before it must be undone, or the comparison with foto() below fails.
    db().injectFailure(u"INSERT INTO cotizacion_detalles"_s);
    pulsar(m_f, u"btnPrimario"_s);
    QCOMPARE(foto(), antes);
    QVERIFY(SnackBar::lastText().startsWith(u"Error al guardar cotización: "_s));
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    // The two stored lines and the new one stay in the editor, ready for another try.
    QCOMPARE(m_f->partidas().size(), 3);
    QVERIFY(!m_f->guardado());
    QVERIFY(!m_f->findChild<CotizacionFinalizadaSheet *>());
    // The button must work again after an error, or the user could not repeat the save.
    QVERIFY(m_f->findChild<QPushButton *>(u"btnPrimario"_s)->isEnabled());
    // And saves on the next try.
    pulsar(m_f, u"btnPrimario"_s);
    QCOMPARE(helper().cotizaciones().getCotizacionDetalles(id).size(), 3);
}

void TestCotizacionForm::fotos()
{
    abrir(new CotizacionFormScreen);
    QTemporaryDir dir;
    // Twice the width that is kept: 3200 × 1600 comes out 1600 wide.
    QImage grande(3200, 1600, QImage::Format_RGB32);
    grande.fill(Qt::blue);
    QVERIFY(grande.save(dir.filePath(u"moto.png"_s)));
    // A text file under an image's name, which shows that the content decides and not the
    // extension.
    QFile texto(dir.filePath(u"notas.jpg"_s));
    QVERIFY(texto.open(QIODevice::WriteOnly));
    texto.write("no soy una imagen");
    texto.close();
    QFile vacio(dir.filePath(u"vacio.png"_s));
    QVERIFY(vacio.open(QIODevice::WriteOnly));
    vacio.close();
    // The answer the fake file dialog gives the next time the editor asks for files.
    m_e.fakes.fileSelector->setNextFiles({dir.filePath(u"moto.png"_s), dir.filePath(u"notas.jpg"_s),
                                          dir.filePath(u"vacio.png"_s)});
    m_f->_agregarFotos();
    asentar(6);
    // Of the three files one is an image, so the other two must not leave an entry.
    QCOMPARE(m_f->fotos().size(), 1);
    QImage guardada;
    QVERIFY(guardada.loadFromData(QByteArray::fromBase64(m_f->fotos().constFirst().toLatin1())));
    QCOMPARE(guardada.width(), 1600); // scaled before it is kept
    QCOMPARE(SnackBar::lastText(), u"No es una imagen y se omitió: notas.jpg."_s);

    // At most twelve.
    QStringList muchas;
    // Thirteen on top of the one already kept make 14. Twelve fit, so two are left out, as the
    // message says.
    for (int i = 0; i < 13; ++i)
        muchas << dir.filePath(u"moto.png"_s);
    m_f->_agregarFotosDeArchivos(muchas);
    QCOMPARE(m_f->fotos().size(), CotizacionFormScreen::kMaximoFotos);
    QCOMPARE(SnackBar::lastText(), u"La cotización admite hasta 12 fotos: 2 fotos quedaron fuera."_s);
}

QTEST_MAIN(TestCotizacionForm)
#include "test_cotizacion_form.moc"
