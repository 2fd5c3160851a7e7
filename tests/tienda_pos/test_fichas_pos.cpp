/*
 * Drives the product view, the supplier card and the sale screen through their real buttons, with
 * fakes in place of the link opener and the share sheet. A test opens a dialog over a Ventana,
 * clicks, and then reads the clipboard, the SnackBar log and the calls the fakes recorded. Photo
 * sharing waits on a manual clock, so a test must advance it by kEsperaPintadoMs before a share
 * can reach the fake. The last test goes from a stored product through the sale screen to both
 * dialogs. Fakes, clock and message log are renewed before each data row.
 */
#include "database/database_helper.h"
#include "features/tienda_pos/presentation/consulta_externa_dialog.h"
#include "features/tienda_pos/presentation/detalle_producto_dialog.h"
#include "features/tienda_pos/presentation/ficha_proveedor_dialog.h"
#include "features/tienda_pos/presentation/pos_catalogo_vista.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/visor_foto.h"
#include "features/tienda_pos/services/catalogo_pos.h"
#include "features/tienda_pos/services/ficha_producto.h"
#include "navigation/page_stack.h"
#include "support/fakes/fake_plugins.h"
#include "support/loopback_http_server.h"
#include "support/pantallas.h"
#include "support/temporizador_manual.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/app_paths.h"
#include "utils/whatsapp_helper.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes a real encoded picture in memory, so photo loading can be tested without image files. The
// buffer writes straight into bytes, which is complete once save returns.
QByteArray png(int ancho, int alto, const QColor &color)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// An empty foto leaves the field at its default instead of assigning an empty string, so the
// product looks like one that never had a photo.
ProductoPos productoPos(const QString &clave, const QString &compat, const QString &foto)
{
    ProductoPos p;
    p.id = 1;
    p.clave = clave;
    p.descripcion = u"Balata delantera FT150 cerámica"_s;
    p.compatibilidad = compat;
    if (!foto.isEmpty())
        p.foto = foto;
    p.precio = 185.5;
    return p;
}

// Long name and compatibility texts give the card lines that have to wrap, which matters in the
// narrow window. Only the key and the image address vary between tests.
ProductoExterno externo(const QString &clave, const QString &imagen = {})
{
    ProductoExterno p;
    p.clave = clave;
    p.descripcion = u"Kit de arrastre 428H 43/14 con cadena reforzada"_s;
    p.precio = 689;
    p.existencia = 2;
    p.existenciaSucursal = 3;
    p.compatibilidades = u"Italika FT150, DM150, Honda Cargo 150"_s;
    p.proveedorNombre = u"Refaccionaria Alfa"_s;
    p.imagenUrl = imagen;
    return p;
}

// Parent window for the dialogs under test, already on screen when the constructor returns.
// Dialogs are created as children of its widget, so they are destroyed with it even when a failed
// check leaves the test early.
struct Ventana {
    explicit Ventana(int ancho = 1000, int alto = 760)
    {
        widget.resize(ancho, alto);
        widget.show();
        (void)QTest::qWaitForWindowExposed(&widget);
    }
    QWidget widget;
};

} // namespace

class TestFichasPos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // The SnackBar log is shared by the whole program, so it is cleared here; tests that wait for
    // a log size of 1 depend on that. The manual clock is installed before any dialog exists, so
    // that their waits are under the test's control.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_fakes = installFakePlugins();
        m_reloj = std::make_shared<TemporizadorManual>();
        Temporizador::instalar(m_reloj);
        SnackBar::clearLog();
    }
    // The manual clock is taken out before the environment goes, so nothing keeps using it between
    // tests.
    void cleanup()
    {
        Temporizador::instalar(nullptr);
        m_env.reset();
    }

    void vistaDelProducto_data();
    void vistaDelProducto();
    void whatsAppDelProducto_data();
    void whatsAppDelProducto();
    void copiarFichaDelProducto();
    void compartirFotoUnaVezALaVez();
    void trasUnFalloSePuedeReintentar();
    void autoCompartir_data();
    void autoCompartir();
    void copiarDatosDeLaTarjeta();
    void tarjetaConFotoDelServidor_data();
    void tarjetaConFotoDelServidor();
    void desdeLaPantallaDeVenta();

private:
    // Counts calls to the share sheet, not finished shares. It already gives 1 while the reply is
    // being held back.
    int compartidos() const { return int(m_fakes.shareSheet->callsTo(u"shareFiles"_s).size()); }
    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
    std::shared_ptr<TemporizadorManual> m_reloj;
};

// One row per way a photo can end: shown, absent, or failed. A missing local file and an ftp
// address both count as failures, which differs from a product that has no photo. The state
// travels as an int column, so the enum needs no registration as a meta type.
void TestFichasPos::vistaDelProducto_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("compat");
    QTest::addColumn<QString>("foto");
    QTest::addColumn<int>("estado");
    QTest::addColumn<QString>("compatMostrada");
    const QString enLinea =
        u"data:image/png;base64,"_s + QString::fromLatin1(png(300, 200, QColor(0x2A, 0x6F, 0x97)).toBase64());
    QTest::newRow("con foto en línea") << u"FT150"_s << u"Italika FT150"_s << enLinea << int(VisorFoto::Estado::Imagen)
                                       << u"Italika FT150"_s;
    QTest::newRow("sin foto ni compatibilidad")
        << u""_s << u""_s << u""_s << int(VisorFoto::Estado::SinFoto) << u"Universal / Multimarca"_s;
    QTest::newRow("archivo local que no está") << u"X"_s << u"Honda"_s << u"local://fotos_productos/no_hay.jpg"_s
                                               << int(VisorFoto::Estado::Fallo) << u"Honda"_s;
    QTest::newRow("dirección que no es web")
        << u"X"_s << u"Honda"_s << u"ftp://fotos.mx/a.jpg"_s << int(VisorFoto::Estado::Fallo) << u"Honda"_s;
}

void TestFichasPos::vistaDelProducto()
{
    QFETCH(QString, clave);
    QFETCH(QString, compat);
    QFETCH(QString, foto);
    QFETCH(int, estado);
    QFETCH(QString, compatMostrada);
    Ventana v;
    auto *d =
        new DetalleProductoDialog(&v.widget, FichaProducto::deProducto(productoPos(clave, compat, foto)), &v.widget);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    // Loading may end after the dialog opens, so the state is polled instead of read once.
    QTRY_COMPARE(int(d->visor()->estado()), estado);
    // The key label is not created at all for a product without a key; a hidden or empty label
    // would fail this check.
    QCOMPARE(bool(d->findChild<QLabel *>(u"claveDetalle"_s)), !clave.isEmpty());
    QCOMPARE(d->findChild<QLabel *>(u"compatDetalle"_s)->text(), compatMostrada);
    QCOMPARE(d->findChild<QLabel *>(u"precioDetalle"_s)->text(), u"$185.50"_s);
    QVERIFY(!d->texto().contains(u"Ver Imagen"_s)); // no web link for these photos
    // Zoom is tried only on the row whose picture loads. Requests of 10 and 0.1 fall outside the
    // range and are held at its limits, and the zoom goes back to 1 so that the screenshot shows
    // the picture at its normal size.
    if (QTest::currentDataTag() == QByteArrayLiteral("con foto en línea")) {
        d->visor()->setZoom(10);
        QCOMPARE(d->visor()->zoom(), VisorFoto::kZoomMaximo);
        d->visor()->setZoom(0.1);
        QCOMPARE(d->visor()->zoom(), VisorFoto::kZoomMinimo);
        d->visor()->setZoom(1);
        asentar(4);
        saveScreenshot(d, u"detalle_producto"_s);
    }
    QTest::mouseClick(d->findChild<QToolButton *>(u"btnCerrarDetalle"_s), Qt::LeftButton);
    // Closing a WA_DeleteOnClose dialog only schedules its deletion. Events have to run before
    // findChild can come back empty.
    asentar(4);
    QVERIFY(!v.widget.findChild<DetalleProductoDialog *>());
}

// Both outcomes of opening the link are covered. The failure message tells the user that the text
// is on the clipboard, and the test body checks that this is true.
void TestFichasPos::whatsAppDelProducto_data()
{
    QTest::addColumn<bool>("abre");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<bool>("rojo");
    QTest::newRow("abre") << true << u"✅ Abriendo WhatsApp con los datos del producto..."_s << false;
    QTest::newRow("no abre") << false << u"No se pudo abrir WhatsApp. La ficha quedó copiada en el portapapeles."_s
                             << true;
}

void TestFichasPos::whatsAppDelProducto()
{
    QFETCH(bool, abre);
    QFETCH(QString, aviso);
    QFETCH(bool, rojo);
    // Has to be set before the click, because the fake answers the launch with it.
    m_fakes.linkOpener->setLaunchResult(abre);
    Ventana v;
    auto *d =
        new DetalleProductoDialog(&v.widget, FichaProducto::deProducto(productoPos(u"FT150"_s, {}, {})), &v.widget);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnWhatsAppFicha"_s), Qt::LeftButton);
    QTRY_COMPARE(SnackBar::log().size(), 1);
    // The text is copied in both rows, so it is at hand even if the chat does not open. The link
    // is built with an empty phone number, leaving the choice of contact to the user.
    QCOMPARE(QGuiApplication::clipboard()->text(), d->texto());
    QCOMPARE(m_fakes.linkOpener->launched(), QStringList{WhatsAppHelper::enlaceChat(QString(), d->texto())});
    QCOMPARE(SnackBar::lastText(), aviso);
    QCOMPARE(SnackBar::log().constLast().color == AppTheme::error(), rojo);
    QVERIFY(d->isVisible()); // the view stays open
}

// Copying does two things: it fills the clipboard and also opens the share sheet with the same
// text. The subject joins key and description with a hyphen.
void TestFichasPos::copiarFichaDelProducto()
{
    Ventana v;
    auto *d =
        new DetalleProductoDialog(&v.widget, FichaProducto::deProducto(productoPos(u"FT150"_s, {}, {})), &v.widget);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnCopiarFicha"_s), Qt::LeftButton);
    QTRY_COMPARE(SnackBar::log().size(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), d->texto());
    const auto shares = m_fakes.shareSheet->shares();
    QCOMPARE(shares.size(), 1);
    QCOMPARE(shares.constFirst().text, d->texto());
    QCOMPARE(shares.constFirst().subject, u"FT150 - Balata delantera FT150 cerámica"_s);
    QCOMPARE(SnackBar::lastText(), u"✅ ¡Ficha copiada al portapapeles! Lista para pegar en cualquier chat."_s);
}

void TestFichasPos::compartirFotoUnaVezALaVez()
{
    Ventana v;
    auto *d = new FichaProveedorDialog(&v.widget, externo(u"AB/12 X"_s));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    asentar(4);
    // Keeps the first share unanswered, so the busy state can be examined for as long as the test
    // needs.
    m_fakes.shareSheet->setHoldReplies(true);
    auto *boton = d->findChild<QPushButton *>(u"btnWhatsAppFoto"_s);
    QTest::mouseClick(boton, Qt::LeftButton);
    // Called directly because a click on a disabled button would do nothing. This tests the guard
    // inside the method, not just the state of the button.
    d->ejecutarCompartirFoto(); // a second press while the first is under way
    QVERIFY(d->compartiendo());
    QVERIFY(!boton->isEnabled());
    QCOMPARE(boton->text(), u"Enviando..."_s);
    // The dialog waits this long so the busy state can be painted before the card is captured. The
    // manual clock does not move by itself, so without this line no share would happen. The count
    // of 1 then shows that the second press was dropped and not queued.
    m_reloj->avanzar(FichaProveedorDialog::kEsperaPintadoMs);
    asentar(4);
    QCOMPARE(compartidos(), 1);
    QVERIFY(d->compartiendo());

    m_fakes.shareSheet->releaseReplies();
    QTRY_VERIFY(!d->compartiendo());
    QVERIFY(boton->isEnabled());
    QCOMPARE(boton->text(), u"WhatsApp (Foto)"_s);
    QCOMPARE(SnackBar::lastText(), u"\U0001F4F8 Enviando foto de la ficha a WhatsApp..."_s);

    // Only the picture is sent: the text is empty. The file name comes from the key AB/12 X with
    // the slash and the space replaced.
    const FakeShare share = m_fakes.shareSheet->shares().constFirst();
    QCOMPARE(share.files.size(), 1);
    QCOMPARE(share.files.constFirst().name, u"refaccion_AB_12_X.png"_s);
    QCOMPARE(share.files.constFirst().mimeType, u"image/png"_s);
    QCOMPARE(share.text, QString());
    const QImage imagen = QImage::fromData(share.files.constFirst().bytes, "PNG");
    QVERIFY(!imagen.isNull());
    // The picture is rendered larger than the card by kEscalaCaptura in both directions, so its
    // size follows the card's layout and not a fixed number.
    const QWidget *tarjeta = d->findChild<QWidget *>(u"tarjetaProveedor"_s);
    QCOMPARE(imagen.size(), tarjeta->size() * FichaProveedorDialog::kEscalaCaptura);
    // Nothing of the share stays on disk.
    QVERIFY(QDir(AppPaths::tempDir()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

    // A finished share must release the guard. A new press goes through and brings the count to 2.
    m_fakes.shareSheet->setHoldReplies(false);
    QTest::mouseClick(boton, Qt::LeftButton);
    m_reloj->avanzar(FichaProveedorDialog::kEsperaPintadoMs);
    QTRY_COMPARE(compartidos(), 2);
}

// A failed share must leave the dialog usable: the user gets an error message, the busy state ends
// and the button works again. The product has no key, so the second attempt also shows the fixed
// file name in use.
void TestFichasPos::trasUnFalloSePuedeReintentar()
{
    Ventana v;
    auto *d = new FichaProveedorDialog(&v.widget, externo({}));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    asentar(4);
    m_fakes.shareSheet->setFailure(u"sin hoja"_s);
    d->ejecutarCompartirFoto();
    m_reloj->avanzar(FichaProveedorDialog::kEsperaPintadoMs);
    QTRY_VERIFY(!d->compartiendo());
    QCOMPARE(SnackBar::lastText(), u"Aviso al compartir imagen: no se pudo abrir el menú para compartir"_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QVERIFY(d->findChild<QPushButton *>(u"btnWhatsAppFoto"_s)->isEnabled());

    m_fakes.shareSheet->setFailure({});
    d->ejecutarCompartirFoto();
    m_reloj->avanzar(FichaProveedorDialog::kEsperaPintadoMs);
    // One share in the list after two attempts: the fake does not list the one that failed.
    QTRY_COMPARE(m_fakes.shareSheet->shares().size(), 1);
    QCOMPARE(m_fakes.shareSheet->shares().constFirst().files.constFirst().name, u"refaccion_ravelto.png"_s);
}

// The third constructor argument decides whether the card shares itself once shown, without a
// press.
void TestFichasPos::autoCompartir_data()
{
    QTest::addColumn<bool>("automatico");
    QTest::newRow("desde el botón de WhatsApp") << true;
    QTest::newRow("desde la miniatura") << false;
}

void TestFichasPos::autoCompartir()
{
    QFETCH(bool, automatico);
    Ventana v;
    auto *d = new FichaProveedorDialog(&v.widget, externo(u"K-1"_s), automatico);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    // Events and clock are moved on before counting. For the row that expects 0, the check would
    // otherwise pass at once, before an unwanted share had its chance to start.
    asentar(4);
    m_reloj->avanzar(FichaProveedorDialog::kEsperaPintadoMs);
    asentar(4);
    QTRY_COMPARE(compartidos(), automatico ? 1 : 0);
    // Once only, however often it is shown.
    d->hide();
    // Showing the dialog again repeats the same wait. The count must stay as it was, so the
    // automatic share is tied to the first showing and not to each one.
    d->show();
    asentar(4);
    m_reloj->avanzar(FichaProveedorDialog::kEsperaPintadoMs);
    asentar(4);
    QCOMPARE(compartidos(), automatico ? 1 : 0);
}

// The clipboard must hold exactly what textoProveedor gives for the same product. Clipboard and
// message are read right after the click, so copying has to finish within the click itself.
void TestFichasPos::copiarDatosDeLaTarjeta()
{
    Ventana v;
    const ProductoExterno p = externo(u"K-1"_s);
    auto *d = new FichaProveedorDialog(&v.widget, p);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnCopiarDatos"_s), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), FichaProducto::textoProveedor(p));
    QCOMPARE(SnackBar::lastText(), u"\U0001F4CB Datos de la refacción copiados (sin proveedor ni enlaces)"_s);
}

// Two window widths, 1000 and 400, so that both layouts of the card are drawn and saved under
// their own names.
void TestFichasPos::tarjetaConFotoDelServidor_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("alto");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("amplia") << 1000 << 800 << u"ficha_proveedor_amplia"_s;
    QTest::newRow("angosta") << 400 << 780 << u"ficha_proveedor_angosta"_s;
}

void TestFichasPos::tarjetaConFotoDelServidor()
{
    QFETCH(int, ancho);
    QFETCH(int, alto);
    QFETCH(QString, nombre);
    // Declared before the window, so it is destroyed after it and can still answer while the
    // dialog is alive. The photo travels over real HTTP, but only within this machine.
    LoopbackHttpServer servidor;
    QVERIFY(servidor.start());
    servidor.setAnswer("/img/kit.png", {200, png(640, 480, QColor(0x8B, 0x5C, 0x2A)), "image/png", 0});
    Ventana v(ancho, alto);
    auto *d = new FichaProveedorDialog(&v.widget, externo(u"KIT-428H"_s, servidor.url(u"/img/kit.png"_s).toString()));
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
    // The capture has to wait for this state; taken earlier, the card would be drawn without its
    // photo.
    QTRY_COMPARE(d->findChild<VisorFoto *>()->estado(), VisorFoto::Estado::Imagen);
    asentar(4);
    saveScreenshot(d, nombre);
    // The shared picture is the card itself, photo included.
    const QImage imagen = QImage::fromData(d->pngTarjeta(), "PNG");
    QVERIFY(!imagen.isNull());
    imagen.save(QStringLiteral(RAVELTO_BUILD_DIR "/screenshots/") + nombre + u"_compartida.png"_s);
}

void TestFichasPos::desdeLaPantallaDeVenta()
{
    // A database error is turned into a test failure with its own message, instead of an exception
    // escaping from the test function.
    try {
        DatabaseHelper::instance().database().execute(
            u"INSERT INTO productos (id, clave, descripcion, compatibilidad, categoria, precio_publico, precio1, "
            u"stock) "
            "VALUES "
            "(1, 'FT150', 'Balata delantera FT150', 'Italika FT150', 'Frenos', 185, 185, 6)"_s);
    } catch (const std::exception &e) {
        QFAIL(e.what());
    }
    PageStack stack;
    stack.resize(1100, 760);
    stack.show();
    (void)QTest::qWaitForWindowExposed(&stack);
    auto *pos = new PosScreen();
    stack.push(pos);
    asentar(4);
    auto *lista = pos->findChild<QListView *>(u"listaProductos"_s);
    // The list may fill after the screen is shown, so the single product is waited for before its
    // cell is measured.
    QTRY_COMPARE(lista->model()->rowCount(), 1);
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the list. The photo area comes from the delegate, so the test follows the cell layout if
    // it changes.
    const QRect celda = lista->visualRect(lista->model()->index(0, 0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, PosCatalogoDelegado::rectFoto(celda).center());
    asentar(4);
    auto *detalle = pos->findChild<DetalleProductoDialog *>();
    QVERIFY(detalle);
    QVERIFY(detalle->texto().contains(u"*Balata delantera FT150*"_s));
    detalle->close();
    asentar(4);
    QVERIFY(pos->estado().carrito().lineas().isEmpty()); // a tap on the photo adds nothing

    // Typed with spaces around it on purpose: the query dialog must receive the search text
    // trimmed, as balata.
    QTest::keyClicks(pos->findChild<QLineEdit *>(u"buscador"_s), u" balata  "_s);
    QTest::mouseClick(pos->findChild<QToolButton *>(u"btnConsultaExterna"_s), Qt::LeftButton);
    asentar(4);
    auto *consulta = pos->findChild<ModalConsultaExternaDialog *>();
    QVERIFY(consulta);
    QCOMPARE(consulta->findChild<QLineEdit *>(u"buscadorConsulta"_s)->text(), u"balata"_s);
    // No provider configured: told in the banner.
    QTRY_VERIFY(!consulta->cargando());
    QVERIFY(consulta->findChild<QLabel *>(u"textoErrores"_s)->toolTip().startsWith(u"Sin Configuración: "_s));

    // Called directly, since with no provider configured the query has no results to click. The
    // card is then looked for under the query dialog, which proves that it was opened as its child
    // and not as a child of the sale screen alone.
    pos->_mostrarModalDetalleFotoExterno(externo(u"K-1"_s), false);
    asentar(4);
    auto *ficha = consulta->findChild<FichaProveedorDialog *>();
    QVERIFY(ficha); // over the query dialog, which stays open
    QVERIFY(consulta->isVisible());
}

// Unlike a test without windows, this one needs the full application object, because it creates
// widgets and uses the clipboard.
QTEST_MAIN(TestFichasPos)
#include "test_fichas_pos.moc"
