// The order form driven like a user: its three start modes on screen, the deposit and
// its balance box, the refusals, a save that fails and one that closes the page with
// true, the deposit receipt said printed only when it was, the date picker's range,
// a motorcycle that is gone, and pictures at 1280 and 500 px.

#include "database/clientes/clientes_db.h"
#include "database/taller/taller_db.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/services/orden_form_estado.h"
#include "navigation/page_stack.h"
#include "ordenes_fixture.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "utils/clock.h"
#include "utils/formato_mx.h"
#include "widgets/selector_fecha.h"
#include "widgets/snack_bar.h"

#include <QCalendarWidget>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Taller;

// Drives the order form through simulated clicks and keystrokes, then checks what the page shows,
// what the snack bar last said and what the database holds. init() gives every test and data row
// its own environment with Ana, her Italika, a plug and two mechanics; abrir() then puts the form
// on a page stack above a plain base page. hijo() and textoDe() look widgets up by object name
// inside the open form, so renaming one in the form breaks these tests. When the page closes, the
// stack's callback stores the returned value in m_resultado, which is how a test learns that a
// save finished. cleanup() removes the pages before the environment they work on.
class TestOrdenFormScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init(), so only set-up that all the tests can share belongs
    // here.
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // Qt Test calls init() and cleanup() around each test function and again around each row of a
    // data-driven one, so no row sees orders saved by another.
    void init();
    void cleanup();

    // Qt Test runs these slots in declaration order. A slot ending in _data is not a test: it
    // fills the table for the slot of the same name without the suffix.
    void nuevaAbreVacia();
    void prefillSinClientePideUno();
    void edicionAnticipoSoloLectura();
    void cargaFallidaSeAvisa();
    void anticipoYSaldo_data();
    void anticipoYSaldo();
    void guardarCierraConTrue_data();
    void guardarCierraConTrue();
    void fallaAlGuardarSeDiceYSePuedeReintentar();
    void selectorFechaAcotado();
    void motoAusenteMarcada();
    void clienteElegidoTraeSuMoto();
    void registrarMotoLaElige();
    void mecanicosElegidosYQuitados();
    void botonesDePartida();
    void dialogosDePartida();
    void cantidadConDecimales();
    void capturas_data();
    void capturas();

private:
    // The two optionals choose the start mode: both empty opens a new order, datos prefills a new
    // one, and orden opens a stored one for editing. Each test calls it once, because m_pila keeps
    // a single stack for cleanup() to delete.
    OrdenServicioFormScreen *abrir(const std::optional<Row> &orden, const std::optional<Row> &datos, int ancho = 1280);
    qint64 ordenCompleta();
    void agregarBujiaPorBuscador();
    // Searches the whole tree below the form and gives one match, or null if there is none. Where
    // a name repeats, as with filaPartida, tests that need them all use findChildren instead.
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return m_form->findChild<T *>(nombre); }
    // Needs the label to be present, since the lookup result is used directly.
    QString textoDe(const QString &nombre) const { return hijo<QLabel>(nombre)->text(); }

    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
    PageStack *m_pila = nullptr;
    // A QPointer turns null when the page is destroyed, so once a save has closed the form the
    // tests read only m_resultado, the snack bar and the database, not hijo().
    QPointer<OrdenServicioFormScreen> m_form;
    // Empty means the page has not returned anything yet. That differs from a page that closed
    // with an empty QVariant, which would still set it.
    std::optional<QVariant> m_resultado;
    qint64 m_ana = 0, m_italika = 0, m_bujia = 0;
};

void TestOrdenFormScreen::init()
{
    // The environment comes first: the fixture rows below are written into it.
    m_env = std::make_unique<TestEnv>();
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR)); // the receipt's fonts
    m_fakes = installFakePlugins();
    // The log outlives a single test, so it is cleared here to keep lastText() from matching a
    // message left by the one before.
    SnackBar::clearLog();
    cliente(u"Mostrador"_s);
    m_ana = cliente(u"Ana Ruiz"_s, u"5512345678"_s);
    m_italika = moto(m_ana, u"Italika FT150"_s, u"ABC-12"_s);
    m_bujia = producto(u"BUJ-01"_s, 10);
    mecanico(u"Luis Pérez"_s, u"Técnico A"_s);
    mecanico(u"Rosa Gómez"_s, u"Técnico Maestro"_s);
    // The test object is reused for every test, so a result from an earlier save would otherwise
    // satisfy the wait for this one.
    m_resultado.reset();
}

void TestOrdenFormScreen::cleanup()
{
    // Deleting the stack takes its pages with it. This has to happen before m_env.reset(), so that
    // no page is left alive over a closed environment; asentar() runs in between.
    delete m_pila;
    m_pila = nullptr;
    asentar();
    m_env.reset();
}

OrdenServicioFormScreen *TestOrdenFormScreen::abrir(const std::optional<Row> &orden, const std::optional<Row> &datos,
                                                    int ancho)
{
    m_pila = new PageStack;
    m_pila->resize(ancho, 900);
    // The form needs a page beneath it to return to, just as when it is opened from another
    // screen.
    auto *base = new QWidget;
    m_pila->push(base);
    m_pila->show();
    (void)QTest::qWaitForWindowExposed(m_pila);
    m_form = new OrdenServicioFormScreen(orden, datos);
    // The lambda receives the value the form closes with. A refused or failed save leaves the page
    // open, so it does not run and m_resultado stays empty.
    m_pila->push(m_form, base, [this](const QVariant &r) { m_resultado = r; });
    asentar();
    return m_form;
}

// Adds one plug at $100 through the real search sheet and expects a form without lines, since it
// ends by waiting for exactly one row. It must stay void: the QVERIFY family leaves a failed
// function with a bare return, which is also why abrir() and ordenCompleta() use none of those
// checks.
void TestOrdenFormScreen::agregarBujiaPorBuscador()
{
    QTest::mouseClick(hijo<QPushButton>(u"btnAgregarRefaccion"_s), Qt::LeftButton);
    BuscadorRefaccionesModal *hoja = nullptr;
    // The assignment sits inside the macro so that the lookup is repeated on every poll until the
    // sheet exists.
    QTRY_VERIFY((hoja = m_form->findChild<BuscadorRefaccionesModal *>()) != nullptr);
    (void)QTest::qWaitForWindowExposed(hoja);
    asentar();
    auto *tarjeta = hoja->findChild<QWidget *>(u"tarjetaLocal"_s);
    QVERIFY(tarjeta);
    QTest::mouseClick(tarjeta, Qt::LeftButton);
    asentar();
    auto *precio = hoja->findChild<QLineEdit *>(u"precioEleccion"_s);
    // Selecting the text first makes the typed 100 replace the price already in the field instead
    // of joining it.
    precio->selectAll();
    QTest::keyClicks(precio, u"100"_s);
    QTest::mouseClick(hoja->findChild<QPushButton *>(u"confirmarEleccion"_s), Qt::LeftButton);
    QTRY_COMPARE(m_form->findChildren<QWidget *>(u"filaPartida"_s).size(), 1);
}

// An order of Ana's Italika with every kind of line, a deposit and two mechanics.
qint64 TestOrdenFormScreen::ordenCompleta()
{
    // The order is built and saved through the form's state object, without a screen. Its lines
    // come to 2 × 150 + 1 × 520 + 1 × 800 + 1,250 = 2,870, the total that the edit test relies on;
    // changing a price here changes the balance expected there.
    OrdenFormEstado estado;
    estado.iniciar(helper(), std::nullopt, std::nullopt);
    estado.seleccionarCliente(helper(), *helper().clientes().getClienteById(m_ana));
    Row bujia = db().rawQuery(u"SELECT * FROM productos WHERE id = ?"_s, {m_bujia}).constFirst();
    // A row read straight from productos is given the origin key here, the same key the on-order
    // part below carries.
    bujia.insert(u"tipo_origen"_s, u"local"_s);
    estado.agregarDesdeBuscador(bujia, 2, 150);
    estado.agregarDesdeBuscador(Row{{u"descripcion"_s, u"Kit de arrastre reforzado 428H con catarinas"_s},
                                    {u"tipo_origen"_s, u"sobre_pedido"_s},
                                    {u"proveedor_nombre"_s, u"MotoPartes del Bajío"_s},
                                    {u"costo_proveedor"_s, 400.0}},
                                1, 520);
    // Of the two amounts, 800 is the one that counts towards the order's total; 650 does not enter
    // it.
    estado.agregarRefaccionExterna(u"Rin trasero 18 con maza"_s, 1, 800, 650, u"Refaccionaria La Central"_s);
    estado.agregarManoObra(u"Servicio preventivo completo y ajuste de cadena"_s, 1250);
    estado.setMecanicos(helper().taller().getMecanicos(true));
    // The deposit is held as text, as it would be typed, and ends up stored as the number 500.
    estado.anticipo = u"500"_s;
    estado.motivo = u"No arranca en frío y hace ruido en el freno delantero"_s;
    QStringList fotos;
    // Makes three plain-coloured JPEGs in memory and passes them on as base64 text, so the order
    // has photos without needing image files on disk.
    for (const QColor &color : {QColor(0xB9, 0x1C, 0x1C), QColor(0x1D, 0x4E, 0xD8), QColor(0x15, 0x80, 0x3D)}) {
        QImage imagen(320, 240, QImage::Format_RGB32);
        imagen.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        imagen.save(&buffer, "JPEG");
        fotos << QString::fromLatin1(bytes.toBase64());
    }
    estado.agregarFotos(fotos);
    // Tests that need the order tied to the Italika write motocicleta_id to the saved row
    // themselves, using this id.
    return estado.guardar(helper()).id;
}

void TestOrdenFormScreen::nuevaAbreVacia()
{
    abrir(std::nullopt, std::nullopt);
    QCOMPARE(textoDe(u"etiquetaFolio"_s), u"Folio: OT-0001"_s);
    QVERIFY(hijo(u"panelSeleccionarCliente"_s));
    QCOMPARE(hijo<QLineEdit>(u"campoKilometraje"_s)->text(), u"0"_s);
    QCOMPARE(hijo<QComboBox>(u"comboEstado"_s)->currentText(), u"Recepción"_s);
    // With nothing given, the promised delivery day is two days from today.
    QCOMPARE(hijo<QPushButton>(u"btnFecha"_s)->text(), FormatoMx::fecha(Clock::today().addDays(2)));
    // Compares every chip with its own label, so it checks both that 1/2 is chosen and that no
    // other level is.
    for (auto *chip : m_form->findChildren<QPushButton *>(u"chipCombustible"_s))
        QCOMPARE(chip->property("elegido").toBool(), chip->text() == u"1/2"_s);
    QCOMPARE(hijo<QLineEdit>(u"campoAnticipo"_s)->text(), u"0.00"_s);
    QVERIFY(!hijo<QLineEdit>(u"campoAnticipo"_s)->isReadOnly());
    QCOMPARE(textoDe(u"etiquetaTotal"_s), u"$0.00"_s);
    QCOMPARE(textoDe(u"etiquetaSaldo"_s), u"$0.00"_s);
    // A zero total with a zero deposit leaves nothing owed, so the box must not take its debt
    // look.
    QCOMPARE(hijo(u"cajaSaldo"_s)->property("debe").toBool(), false);
    QCOMPARE(textoDe(u"tituloMecanicos"_s), u"Técnicos Asignados (0)"_s);
    QVERIFY(hijo(u"partidasVacias"_s));
}

void TestOrdenFormScreen::prefillSinClientePideUno()
{
    // A name without cliente_id does not count as a chosen customer: the panel asking for one
    // stays. Passing data also changes the starting status, from Recepción on a blank order to En
    // Reparación.
    abrir(std::nullopt, Row{{u"cliente_nombre"_s, u"Pedro"_s}, {u"notas"_s, u"Cita previa"_s}});
    QCOMPARE(hijo<QComboBox>(u"comboEstado"_s)->currentText(), u"En Reparación"_s);
    QVERIFY(hijo(u"panelSeleccionarCliente"_s));
    QTest::mouseClick(hijo<QPushButton>(u"btnGuardar"_s), Qt::LeftButton);
    QCOMPARE(SnackBar::lastText(), OrdenFormEstado::kSinCliente);
    // The refusal must come before anything is written, and must leave the button enabled and the
    // page open so the user can pick a customer and save again.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM ordenes_servicio"_s).toInt(), 0);
    QVERIFY(hijo<QPushButton>(u"btnGuardar"_s)->isEnabled());
    QVERIFY(!m_resultado);
}

void TestOrdenFormScreen::edicionAnticipoSoloLectura()
{
    const qint64 id = ordenCompleta();
    abrir(helper().ordenes().getOrdenServicioById(id), std::nullopt);
    QCOMPARE(hijo<QPushButton>(u"btnGuardarBarra"_s)->text(), u"Actualizar"_s);
    auto *anticipo = hijo<QLineEdit>(u"campoAnticipo"_s);
    QVERIFY(anticipo->isReadOnly());
    QVERIFY(!hijo<QComboBox>(u"comboMetodo"_s)->isEnabled());
    // These keystrokes must have no effect. If the field accepted them, the balance below would no
    // longer be 2,370.
    QTest::keyClicks(anticipo, u"99"_s);
    QCOMPARE(textoDe(u"etiquetaSaldo"_s), u"$2,370.00"_s); // 2,870 − the stored 500
    QCOMPARE(textoDe(u"tituloMecanicos"_s), u"Técnicos Asignados (2)"_s);
    QCOMPARE(m_form->findChildren<QWidget *>(u"filaPartida"_s).size(), 4);
    QTest::mouseClick(hijo<QPushButton>(u"btnGuardar"_s), Qt::LeftButton);
    QTRY_VERIFY(m_resultado.has_value());
    QCOMPARE(SnackBar::lastText(), u"¡Orden de trabajo actualizada con éxito!"_s);
    // Saving an edit must leave the recorded deposit as it was, neither cleared nor added a second
    // time.
    QCOMPARE(rowDouble(ordenGuardada(id), u"anticipo"_s), 500.0);
}

void TestOrdenFormScreen::cargaFallidaSeAvisa()
{
    const qint64 id = ordenCompleta();
    // The order is fetched before the failure is armed, so the error strikes while the form is
    // loading the lines and not in this call.
    const std::optional<Row> orden = helper().ordenes().getOrdenServicioById(id);
    db().injectFailure(u"FROM orden_servicio_detalles"_s);
    abrir(orden, std::nullopt);
    QVERIFY(hijo(u"avisoCarga"_s)->isVisible());
    // Both save buttons are blocked, because saving a form whose lines did not load could
    // overwrite the stored order with an incomplete one.
    QVERIFY(!hijo<QPushButton>(u"btnGuardar"_s)->isEnabled());
    QVERIFY(!hijo<QPushButton>(u"btnGuardarBarra"_s)->isEnabled());
    QTRY_VERIFY(SnackBar::lastText().startsWith(u"No se pudo cargar la orden: "_s));
}

void TestOrdenFormScreen::anticipoYSaldo_data()
{
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<bool>("debe");
    QTest::addColumn<bool>("aviso");
    // Every row is measured against a total of $100. A deposit of 150 exceeds it, and the balance
    // stops at zero instead of showing −50.
    QTest::newRow("mayor que el total") << u"150"_s << u"$0.00"_s << false << false;
    QTest::newRow("vacio") << QString() << u"$100.00"_s << true << false;
    // The comma groups thousands: 1,000 covers the whole $100. Read as 1, it would leave $99.00
    // owed.
    QTest::newRow("con comas") << u"1,000"_s << u"$0.00"_s << false << false;
    QTest::newRow("parcial") << u"40.50"_s << u"$59.50"_s << true << false;
    // Text that is not an amount counts as no deposit in the balance, so the full $100 stays owed,
    // but unlike an empty field it also shows the warning.
    QTest::newRow("ilegible") << u"cien"_s << u"$100.00"_s << true << true;
}

void TestOrdenFormScreen::anticipoYSaldo()
{
    QFETCH(QString, tecleado);
    QFETCH(QString, saldo);
    QFETCH(bool, debe);
    QFETCH(bool, aviso);
    // One plug of $100 picked in the parts search: the order's total.
    abrir(std::nullopt, Row{{u"cliente_id"_s, m_ana}});
    agregarBujiaPorBuscador();
    QCOMPARE(textoDe(u"etiquetaTotal"_s), u"$100.00"_s);
    auto *anticipo = hijo<QLineEdit>(u"campoAnticipo"_s);
    anticipo->selectAll();
    // Backspace empties the field explicitly. In the "vacio" row keyClicks() types nothing, so
    // selecting alone would leave the initial 0.00 in place.
    QTest::keyClick(anticipo, Qt::Key_Backspace);
    QTest::keyClicks(anticipo, tecleado);
    QCOMPARE(textoDe(u"etiquetaSaldo"_s), saldo);
    QCOMPARE(hijo(u"cajaSaldo"_s)->property("debe").toBool(), debe);
    // isVisibleTo() asks whether the message would show when the form does, so the answer does not
    // depend on the window itself being on screen.
    QCOMPARE(hijo(u"mensajeAnticipo"_s)->isVisibleTo(m_form), aviso);
    if (aviso) {
        // An unreadable deposit stops the save altogether; it is not quietly stored as zero.
        QTest::mouseClick(hijo<QPushButton>(u"btnGuardar"_s), Qt::LeftButton);
        QCOMPARE(SnackBar::lastText(), u"Anticipo no válido: escribe una cantidad como 1500 o 1,500.00."_s);
        QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM ordenes_servicio"_s).toInt(), 0);
    }
}

void TestOrdenFormScreen::guardarCierraConTrue_data()
{
    QTest::addColumn<int>("autoImprimir");
    QTest::addColumn<QStringList>("impresoras");
    QTest::addColumn<bool>("dialogoAcepta");
    QTest::addColumn<QString>("mensaje");
    // The print dialog is set to decline here, so a receipt can only come from printing straight
    // to the default printer, which is in the list.
    QTest::newRow("impreso") << 1 << QStringList{u"POS"_s} << false
                             << u"¡Orden OT-0001 guardada y ticket de anticipo ($200.00) impreso!"_s;
    // The default printer is named in the settings but missing from the list, and the dialog
    // declines. The order is still saved, and the message must not claim a printed receipt.
    QTest::newRow("impresion cancelada") << 1 << QStringList{} << false
                                         << u"¡Orden OT-0001 guardada con anticipo de $200.00! El ticket no se imprimió."_s;
    // Here a printer exists and the dialog would accept, so any attempt to print would succeed and
    // be counted as a job. The zero jobs expected show that none is made with automatic printing
    // off.
    QTest::newRow("sin impresion automatica")
        << 0 << QStringList{u"POS"_s} << true << u"¡Orden OT-0001 guardada con anticipo de $200.00! El ticket no se imprimió."_s;
}

void TestOrdenFormScreen::guardarCierraConTrue()
{
    QFETCH(int, autoImprimir);
    QFETCH(QStringList, impresoras);
    QFETCH(bool, dialogoAcepta);
    QFETCH(QString, mensaje);
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, autoImprimir}, {u"impresora_default"_s, u"POS"_s},
                                   {u"nombre_negocio"_s, u"Motos García"_s}});
    QList<SystemPrinter> lista;
    for (const QString &nombre : impresoras) {
        SystemPrinter p;
        p.id = nombre;
        p.name = nombre;
        lista << p;
    }
    m_fakes.printing->setPrinters(lista);
    m_fakes.printing->setDialogAccepts(dialogoAcepta);

    abrir(std::nullopt, Row{{u"cliente_id"_s, m_ana}, {u"motocicleta_id"_s, m_italika}});
    QCOMPARE(textoDe(u"etiquetaCliente"_s), u"Ana Ruiz"_s);
    QCOMPARE(textoDe(u"etiquetaMotoModelo"_s), u"Italika FT150"_s);
    auto *anticipo = hijo<QLineEdit>(u"campoAnticipo"_s);
    anticipo->selectAll();
    QTest::keyClicks(anticipo, u"200"_s);
    QTest::mouseClick(hijo<QPushButton>(u"btnGuardarBarra"_s), Qt::LeftButton);
    // The wait is needed because the page may close after the click has returned.
    QTRY_VERIFY(m_resultado.has_value());
    QCOMPARE(*m_resultado, QVariant(true));
    QCOMPARE(SnackBar::lastText(), mensaje);
    // The deposit is also recorded as a payment of its own, whose folio is ANT- followed by the
    // order's folio, and it must be there exactly once.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM orden_servicio_abonos WHERE folio_abono = 'ANT-OT-0001'"_s).toInt(), 1);
    // The expected count follows from the message itself: one job if it says printed, none
    // otherwise. This ties the wording to what the printer really received.
    QCOMPARE(m_fakes.printing->jobs().size(), mensaje.endsWith(u"impreso!"_s) ? 1 : 0);
}

void TestOrdenFormScreen::fallaAlGuardarSeDiceYSePuedeReintentar()
{
    abrir(std::nullopt, Row{{u"cliente_id"_s, m_ana}});
    // Taken before the failed save and compared after it, to show that the attempt left nothing
    // behind.
    const QString antes = foto();
    db().injectFailure(u"INSERT INTO ordenes_servicio"_s);
    QTest::mouseClick(hijo<QPushButton>(u"btnGuardar"_s), Qt::LeftButton);
    QCOMPARE(SnackBar::lastText(), u"Error al guardar: No se pudo completar la operación. Intenta de nuevo."_s);
    QCOMPARE(foto(), antes);
    // The saving flag must drop after an error too; left set, it would keep the user from trying
    // again.
    QVERIFY(!m_form->guardando());
    QVERIFY(hijo<QPushButton>(u"btnGuardar"_s)->isEnabled());
    QVERIFY(!m_resultado);
    // Nothing disarms the failure in between: it strikes once, so this second click goes through.
    // The order still gets OT-0001, so the failed attempt used up no folio.
    QTest::mouseClick(hijo<QPushButton>(u"btnGuardar"_s), Qt::LeftButton);
    QTRY_VERIFY(m_resultado.has_value());
    QCOMPARE(SnackBar::lastText(), u"¡Orden de trabajo OT-0001 guardada con éxito!"_s);
}

void TestOrdenFormScreen::selectorFechaAcotado()
{
    const qint64 id = ordenCompleta();
    // Sixty days back lies outside the picker's range, which starts thirty days before today, so
    // the picker has to move the stored day to a limit.
    db().update(u"ordenes_servicio"_s, Row{{u"fecha_estimada_entrega"_s, Clock::isoOf(Clock::now().addDays(-60))}},
                u"id = ?"_s, {id});
    abrir(helper().ordenes().getOrdenServicioById(id), std::nullopt);
    QTest::mouseClick(hijo<QPushButton>(u"btnFecha"_s), Qt::LeftButton);
    SelectorFecha *selector = nullptr;
    // The search starts from the stack and not from the form, unlike the lookups for the other
    // dialogs.
    QTRY_VERIFY((selector = m_pila->findChild<SelectorFecha *>()) != nullptr);
    (void)QTest::qWaitForWindowExposed(selector);
    asentar();
    QVERIFY(!saveScreenshot(selector, u"orden_form_selector_fecha"_s).isEmpty());
    QCalendarWidget *calendario = selector->calendario();
    QCOMPARE(calendario->minimumDate(), Clock::today().addDays(-30));
    QCOMPARE(calendario->maximumDate(), Clock::today().addDays(365));
    // A stored day before the range opens on the first day that can be picked.
    QCOMPARE(calendario->selectedDate(), Clock::today().addDays(-30));
    calendario->setSelectedDate(Clock::today().addDays(5));
    QTest::mouseClick(selector->findChild<QPushButton *>(u"btnAceptarFecha"_s), Qt::LeftButton);
    QCOMPARE(hijo<QPushButton>(u"btnFecha"_s)->text(), FormatoMx::fecha(Clock::today().addDays(5)));
    // The chosen day is kept as a date and time at midnight, not with the current hour.
    QCOMPARE(m_form->estado().fechaEstimadaEntrega, QDateTime(Clock::today().addDays(5), QTime(0, 0)));
}

void TestOrdenFormScreen::motoAusenteMarcada()
{
    const qint64 id = ordenCompleta();
    // The order matters: the Italika is linked first, then removed, so the saved order points to a
    // motorcycle that Ana no longer has.
    db().update(u"ordenes_servicio"_s, Row{{u"motocicleta_id"_s, m_italika}}, u"id = ?"_s, {id});
    moto(m_ana, u"Vento Rocketman"_s, u"XYZ-99"_s);
    helper().clientes().deleteMotocicleta(m_italika);
    abrir(helper().ordenes().getOrdenServicioById(id), std::nullopt);
    auto *combo = hijo<QComboBox>(u"comboMoto"_s);
    // The two entries are the Vento, which is still registered, and the removed Italika, kept so
    // that the order goes on showing its own motorcycle.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), u"Italika FT150 (ABC-12) · ya no está registrada"_s);
    QVERIFY(hijo(u"avisoMotoAusente"_s));
    QCOMPARE(textoDe(u"etiquetaMotoModelo"_s), u"Italika FT150"_s);
}

// The directory hands back a customer; the one motorcycle is chosen with its mileage.
void TestOrdenFormScreen::clienteElegidoTraeSuMoto()
{
    // Set before the form opens, so that the mileage can be told apart from the 0 a blank order
    // starts with.
    db().update(u"motocicletas"_s, Row{{u"kilometraje"_s, 15000}}, u"id = ?"_s, {m_italika});
    abrir(std::nullopt, std::nullopt);
    QTest::mouseClick(hijo(u"panelSeleccionarCliente"_s), Qt::LeftButton);
    // Waits until another page covers the form. Popping sooner would close the form itself.
    QTRY_COMPARE(m_pila->top()->objectName() == m_form->objectName(), false);
    // Popping with the customer's row stands in for a pick in the directory; the form receives it
    // as that page's result.
    m_pila->pop(QVariant(*helper().clientes().getClienteById(m_ana)));
    asentar();
    QCOMPARE(textoDe(u"etiquetaCliente"_s), u"Ana Ruiz"_s);
    QCOMPARE(hijo<QPushButton>(u"btnSeleccionarCliente"_s)->text(), u"Cambiar"_s);
    QCOMPARE(textoDe(u"etiquetaMotoModelo"_s), u"Italika FT150"_s);
    QCOMPARE(hijo<QLineEdit>(u"campoKilometraje"_s)->text(), u"15000"_s);
    // Leaving the directory without a pick changes nothing.
    QTest::mouseClick(hijo<QPushButton>(u"btnSeleccionarCliente"_s), Qt::LeftButton);
    // Popping without a value is what leaving the directory empty-handed looks like to the form.
    m_pila->pop();
    asentar();
    QCOMPARE(textoDe(u"etiquetaCliente"_s), u"Ana Ruiz"_s);
}

void TestOrdenFormScreen::registrarMotoLaElige()
{
    abrir(std::nullopt, Row{{u"cliente_id"_s, m_ana}});
    QTest::mouseClick(hijo<QPushButton>(u"btnNuevaMoto"_s), Qt::LeftButton);
    QDialog *dialogo = nullptr;
    QTRY_VERIFY((dialogo = m_form->findChild<QDialog *>(u"registrarMotoDialog"_s)) != nullptr);
    (void)QTest::qWaitForWindowExposed(dialogo);
    asentar();
    QVERIFY(!saveScreenshot(dialogo, u"orden_form_registrar_moto"_s).isEmpty());
    auto *guardar = dialogo->findChild<QPushButton *>(u"btnGuardarMoto"_s);
    // A blank model is refused in place.
    QTest::keyClicks(dialogo->findChild<QWidget *>(u"campoMotoModelo"_s)->findChild<QLineEdit *>(), u"   "_s);
    QTest::mouseClick(guardar, Qt::LeftButton);
    QVERIFY(dialogo->isVisible());
    QTest::keyClicks(dialogo->findChild<QWidget *>(u"campoMotoModelo"_s)->findChild<QLineEdit *>(), u"Vento Nitrox"_s);
    QTest::mouseClick(guardar, Qt::LeftButton);
    asentar();
    QCOMPARE(textoDe(u"etiquetaMotoModelo"_s), u"Vento Nitrox"_s);
    // Ana's Italika and the new one. The new motorcycle is also the selected one, without a
    // further click.
    QCOMPARE(hijo<QComboBox>(u"comboMoto"_s)->count(), 2);
    // The year was never typed, so this checks that the dialog offers the current one by default.
    QCOMPARE(db().scalar(u"SELECT anio FROM motocicletas WHERE marca_modelo = 'Vento Nitrox'"_s).toInt(),
             Clock::today().year());
}

void TestOrdenFormScreen::mecanicosElegidosYQuitados()
{
    abrir(std::nullopt, Row{{u"cliente_id"_s, m_ana}});
    QTest::mouseClick(hijo<QPushButton>(u"btnMecanicos"_s), Qt::LeftButton);
    QWidget *selector = nullptr;
    QTRY_VERIFY((selector = m_form->findChild<QWidget *>(u"selectorMecanicos"_s)) != nullptr);
    // The cards may arrive after the sheet itself, so the count is polled before any of them is
    // clicked.
    QTRY_COMPARE(selector->findChildren<QWidget *>(u"tarjetaMecanico"_s).size(), 2);
    for (QWidget *tarjeta : selector->findChildren<QWidget *>(u"tarjetaMecanico"_s))
        QTest::mouseClick(tarjeta, Qt::LeftButton);
    QTest::mouseClick(selector->findChild<QPushButton *>(u"aceptarSelector"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(textoDe(u"tituloMecanicos"_s), u"Técnicos Asignados (2)"_s);
    QCOMPARE(hijo<QPushButton>(u"btnMecanicos"_s)->text(), u"Modificar"_s);
    // The names are joined into one text, each with its level in brackets. Rosa comes first
    // although Luis was created first.
    QCOMPARE(m_form->estado().mecanicoAsignado, u"Rosa Gómez (Técnico Maestro), Luis Pérez (Técnico A)"_s);
    // Each mechanic has a button of this name and the lookup takes one of them. It is repeated
    // after asentar() because the removed mechanic's button goes with its row.
    QTest::mouseClick(hijo<QPushButton>(u"btnQuitarMecanico"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(textoDe(u"tituloMecanicos"_s), u"Técnicos Asignados (1)"_s);
    QTest::mouseClick(hijo<QPushButton>(u"btnQuitarMecanico"_s), Qt::LeftButton);
    asentar();
    // With nobody left, the order falls back to the general workshop text instead of an empty one.
    QCOMPARE(m_form->estado().mecanicoAsignado, u"Taller General"_s);
    QVERIFY(hijo(u"cajaSinMecanicos"_s));
}

void TestOrdenFormScreen::botonesDePartida()
{
    abrir(std::nullopt, Row{{u"cliente_id"_s, m_ana}});
    agregarBujiaPorBuscador();
    // Quantity goes 1 → 2 here, then 2 → 1 → 0 below. Reaching zero removes the line, so the
    // empty-list notice returns and the total is $0.00.
    QTest::mouseClick(hijo<QPushButton>(u"btnMas"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(textoDe(u"cantidadPartida"_s), u"2"_s);
    QCOMPARE(textoDe(u"importePartida"_s), u"2 x $100.00 = $200.00"_s);
    QCOMPARE(textoDe(u"etiquetaTotal"_s), u"$200.00"_s);
    QCOMPARE(hijo(u"cajaSaldo"_s)->property("debe").toBool(), true);
    QTest::mouseClick(hijo<QPushButton>(u"btnMenos"_s), Qt::LeftButton);
    asentar();
    QTest::mouseClick(hijo<QPushButton>(u"btnMenos"_s), Qt::LeftButton);
    asentar();
    QVERIFY(hijo(u"partidasVacias"_s));
    QCOMPARE(textoDe(u"etiquetaTotal"_s), u"$0.00"_s);
}

// An outside part of 1.5 pieces shows 1.5 on its row, as its amount is worked out.
void TestOrdenFormScreen::cantidadConDecimales()
{
    abrir(std::nullopt, Row{{u"cliente_id"_s, m_ana}});
    QTest::mouseClick(hijo<QPushButton>(u"btnAgregarExterna"_s), Qt::LeftButton);
    QDialog *externa = nullptr;
    QTRY_VERIFY((externa = m_form->findChild<QDialog *>(u"dialogoRefaccionExterna"_s)) != nullptr);
    for (const auto &[campo, valor] : {std::pair{u"campoDescripcionRefaccion"_s, u"Cable de acero"_s},
                                       std::pair{u"campoCantidadRefaccion"_s, u"1.5"_s},
                                       std::pair{u"campoPrecioRefaccion"_s, u"100"_s}}) {
        // The object name belongs to a wrapper widget, so the actual input has to be looked up
        // inside it.
        QLineEdit *edit = externa->findChild<QWidget *>(campo)->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, valor);
    }
    QTest::mouseClick(externa->findChild<QPushButton *>(u"btnConfirmarPartida"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(textoDe(u"cantidadPartida"_s), u"1.5"_s);
    QCOMPARE(textoDe(u"importePartida"_s), u"1.5 x $100.00 = $150.00"_s);
}

// The outside-part and labour dialogs append their lines; the totals follow.
void TestOrdenFormScreen::dialogosDePartida()
{
    abrir(std::nullopt, Row{{u"cliente_id"_s, m_ana}});
    // Replaces whatever the field already holds, such as a default quantity, which would otherwise
    // be mixed with the typed value.
    const auto escribir = [](QDialog *d, const QString &campo, const QString &valor) {
        QLineEdit *edit = d->findChild<QWidget *>(campo)->findChild<QLineEdit *>();
        edit->selectAll();
        QTest::keyClicks(edit, valor);
    };
    QTest::mouseClick(hijo<QPushButton>(u"btnAgregarExterna"_s), Qt::LeftButton);
    QDialog *externa = nullptr;
    QTRY_VERIFY((externa = m_form->findChild<QDialog *>(u"dialogoRefaccionExterna"_s)) != nullptr);
    QCOMPARE(externa->findChild<QPushButton *>(u"btnConfirmarPartida"_s)->text(), u"Agregar Refacción"_s);
    escribir(externa, u"campoDescripcionRefaccion"_s, u"Bomba de freno"_s);
    escribir(externa, u"campoCantidadRefaccion"_s, u"2"_s);
    escribir(externa, u"campoPrecioRefaccion"_s, u"1,250.50"_s);
    QTest::mouseClick(externa->findChild<QPushButton *>(u"btnConfirmarPartida"_s), Qt::LeftButton);
    asentar();
    // 2 × 1,250.50 = 2,501.00, which also proves that the price field accepts a thousands comma.
    // Adding the 350 of labour gives the 2,851.00 checked at the end.
    QCOMPARE(textoDe(u"etiquetaSubRefacciones"_s), u"$2,501.00"_s);

    QTest::mouseClick(hijo<QPushButton>(u"btnAgregarManoObra"_s), Qt::LeftButton);
    QDialog *manoObra = nullptr;
    QTRY_VERIFY((manoObra = m_form->findChild<QDialog *>(u"dialogoManoObra"_s)) != nullptr);
    QCOMPARE(manoObra->findChild<QPushButton *>(u"btnConfirmarPartida"_s)->text(), u"Agregar Servicio"_s);
    escribir(manoObra, u"campoDescripcionServicio"_s, u"Cambio de balatas"_s);
    escribir(manoObra, u"campoMontoServicio"_s, u"350"_s);
    QTest::mouseClick(manoObra->findChild<QPushButton *>(u"btnConfirmarPartida"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(textoDe(u"etiquetaSubManoObra"_s), u"$350.00"_s);
    QCOMPARE(textoDe(u"etiquetaTotal"_s), u"$2,851.00"_s);
    QCOMPARE(m_form->findChildren<QWidget *>(u"filaPartida"_s).size(), 2);
    // No note was typed: an outside part added without further details gets this one by itself.
    QCOMPARE(m_form->estado().partidas().at(0).notas.value_or(QString()), u"Refacción comprada al momento"_s);
}

void TestOrdenFormScreen::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("edicion");
    QTest::newRow("nueva 1280") << 1280 << false;
    QTest::newRow("nueva 500") << 500 << false;
    QTest::newRow("edicion 1280") << 1280 << true;
    QTest::newRow("edicion 500") << 500 << true;
}

void TestOrdenFormScreen::capturas()
{
    QFETCH(int, ancho);
    QFETCH(bool, edicion);
    if (edicion) {
        // Colour and year are filled in before the form opens, so that the picture shows a
        // motorcycle with its full details.
        db().update(u"motocicletas"_s, Row{{u"color"_s, u"Rojo"_s}, {u"anio"_s, 2022}}, u"id = ?"_s, {m_italika});
        const qint64 id = ordenCompleta();
        db().update(u"ordenes_servicio"_s, Row{{u"motocicleta_id"_s, m_italika}}, u"id = ?"_s, {id});
        abrir(helper().ordenes().getOrdenServicioById(id), std::nullopt, ancho);
    } else {
        abrir(std::nullopt, std::nullopt, ancho);
    }
    // The whole page, scrolled content included.
    auto *scroll = hijo<QWidget>(u"fondoOrdenForm"_s);
    // The window grows to the content's preferred height plus 80 pixels, and never below 900, so
    // that the page fits in one picture without scrolling.
    m_pila->resize(ancho, qMax(900, scroll->sizeHint().height() + 80));
    asentar();
    QVERIFY(!saveScreenshot(m_pila, u"orden_form_%1_%2"_s.arg(edicion ? u"edicion"_s : u"nueva"_s).arg(ancho)).isEmpty());
    // The two widgets have different parents, so their positions are mapped to the form before
    // they are compared; their own x() and y() would not share an origin.
    const QWidget *km = hijo(u"campoKilometraje"_s);
    const QWidget *mec = hijo(u"bloqueMecanicos"_s);
    // Narrow: the mileage above the mechanics; wide: beside them.
    if (ancho == 500)
        QVERIFY(km->mapTo(m_form, QPoint()).y() + km->height() <= mec->mapTo(m_form, QPoint()).y());
    else
        QVERIFY(km->mapTo(m_form, QPoint()).x() + km->width() <= mec->mapTo(m_form, QPoint()).x());
    // Status and date share a row at 500 too.
    QCOMPARE(hijo(u"comboEstado"_s)->parentWidget()->y(), hijo(u"btnFecha"_s)->parentWidget()->y());
}

// Supplies main() with the application object and runs the slots above. The .moc include after it
// is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestOrdenFormScreen)
#include "test_orden_form_screen.moc"
