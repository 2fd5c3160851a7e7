/*
 * Drives the user manual page through real HTTP requests to a loopback server and checks what it
 * shows, what it writes to the temporary folder and what it hands to the fake link opener and
 * printer. Most tests set the server's answer first, then build a Ventana, whose page is already
 * loading by then, and wait for its cargaTerminada signal. The address and the time limit are
 * static overrides on the page, shared by the whole process, so init() sets them for each test and
 * cleanup() clears them. The last test opens no window and reads the packaged PDF directly.
 */
#include "features/configuracion/presentation/manual_usuario_screen.h"
#include "navigation/page_stack.h"
#include "platform/http_client_factory.h"
#include "support/fakes/fake_plugins.h"
#include "support/loopback_http_server.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "utils/clock.h"
#include "widgets/aplicar_tema.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Serves both as the server's answer key and as the path of the page's address, so the two cannot
// drift apart.
const QByteArray kRuta = "/descargas/Manual_de_Usuario_Ravelto_Tienda_Taller.pdf";
const QString kMensajeNavegador = u"No fue posible abrir el navegador automáticamente."_s;

// A one-page PDF that is not the packaged manual, so a test can tell the copies apart.
QByteArray pdfEnLinea()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope ends the painter and then the writer before the bytes are returned. The
        // PDF is complete only once painting has ended.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter(&writer);
        painter.setFont(QFont(u"Inter"_s, 24));
        painter.drawText(QPointF(400, 800), u"Edición en línea"_s);
    }
    return bytes;
}

// Returns empty bytes when the file cannot be opened, so a missing file looks the same as an empty
// one.
QByteArray leer(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString rutaEmpaquetada()
{
    return QStringLiteral(RAVELTO_DATA_DIR "/docs/Manual_de_Usuario_Ravelto_Tienda_Taller.pdf");
}

// An address where nothing listens.
QUrl direccionSinServidor()
{
    // Port 0 lets the system pick a free port. The number must be read before close(), because a
    // closed server reports port 0.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    QUrl url(u"http://127.0.0.1"_s);
    url.setPort(port);
    url.setPath(QString::fromLatin1(kRuta));
    return url;
}

QSslCertificate certificadoPrueba()
{
    QFile file(testDataPath(u"tls/selfsigned.crt"_s));
    file.open(QIODevice::ReadOnly);
    return QSslCertificate(&file, QSsl::Pem);
}

// Must be the private key of the certificate above, since the TLS server is given both.
QSslKey llavePrueba()
{
    QFile file(testDataPath(u"tls/selfsigned.key"_s));
    file.open(QIODevice::ReadOnly);
    return QSslKey(&file, QSsl::Rsa, QSsl::Pem);
}

// Tries the eliding label first, because what it paints may be cut to fit while textoCompleto()
// keeps the whole text. A missing widget yields a marker with its name, so the failed comparison
// says which one was not found.
QString texto(QWidget *root, const QString &name)
{
    if (auto *elided = root->findChild<EtiquetaElidida *>(name))
        return elided->textoCompleto();
    auto *label = root->findChild<QLabel *>(name);
    return label ? label->text() : u"<falta %1>"_s.arg(name);
}

// A widget that does not exist counts as not visible. Qt also reports false while any parent is
// hidden, so this holds only for the view that is really on screen.
bool visible(QWidget *root, const QString &name)
{
    auto *widget = root->findChild<QWidget *>(name);
    return widget && widget->isVisible();
}

// Sends a real mouse click and first requires the button to be visible and enabled. A failed check
// leaves this helper and marks the test as failed, but the calling test goes on with its next
// line.
void tocar(QWidget *root, const QString &name)
{
    auto *button = root->findChild<QAbstractButton *>(name);
    QVERIFY2(button, qPrintable(name));
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Works on its own copy of the address. Setting a null query removes the question mark too, not
// just the text after it.
QString sinConsulta(QUrl url)
{
    url.setQuery(QString());
    return url.toString(QUrl::FullyEncoded);
}

// Reads the t parameter from the request's path and query. A missing or unreadable value gives 0.
qint64 marcaDeTiempo(const LoopbackHttpServer::Request &request)
{
    const QUrl url(QString::fromLatin1(request.path));
    return QUrlQuery(url).queryItemValue(u"t"_s).toLongLong();
}

// The window: a home page with the manual pushed over it, as the shell does.
struct Ventana {
    // Size and page order matter: the home page goes in first so that there is something to return
    // to, and the stack is shown last, which the visibility checks depend on.
    Ventana()
    {
        stack.resize(1100, 760);
        stack.push(new QWidget);
        manual = new ManualUsuarioScreen;
        stack.push(manual, stack.top());
        stack.show();
    }
    // The spy sees only signals emitted after this call, so call it once for each load and before
    // events run. Network answers arrive through the event loop, which is why a load begun by the
    // constructor or by a click is still caught. Gives false if nothing ends within the limit.
    bool esperarCarga(int ms = 8000)
    {
        QSignalSpy terminada(manual.data(), &ManualUsuarioScreen::cargaTerminada);
        return terminada.wait(ms);
    }
    PageStack stack;
    // A guarded pointer, which turns null if the page is destroyed, as may happen once a test pops
    // it.
    QPointer<ManualUsuarioScreen> manual;
};

} // namespace

class TestManualUsuario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void descargaMuestraLaCopiaEnLinea();
    void mientrasCargaMuestraAdonde();
    void fallaDeDescargaUsaLaCopiaEmpaquetada_data();
    void fallaDeDescargaUsaLaCopiaEmpaquetada();
    void sinNingunaCopiaMuestraLaTarjeta();
    void recargaPideOtraDireccionYSobrescribeLaCopia();
    void botonesAbrenLaDireccionSinConsulta_data();
    void botonesAbrenLaDireccionSinConsulta();
    void lectorLocalAbreElArchivo_data();
    void lectorLocalAbreElArchivo();
    void resultadosTardiosSeDescartan();
    void imprimeYGuardaConElNombreDelDocumento();
    void barraSegunElAncho_data();
    void barraSegunElAncho();
    void manualEmpaquetadoEsCartaYCubreLasTareas();

private:
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<LoopbackHttpServer> m_server;
    FakePlugins m_plugins;
};

void TestManualUsuario::initTestCase()
{
    // Runs once, before any test builds a widget.
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
}

void TestManualUsuario::init()
{
    // Destroys the old environment before the new one is built. Assignment alone would construct
    // the new one first, and the two would overlap.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    m_plugins = installFakePlugins();
    SnackBar::clearLog();
    MyHttpOverrides::install();
    m_server = std::make_unique<LoopbackHttpServer>();
    QVERIFY(m_server->start());
    // Has to point at this test's server before a Ventana is built, because the page starts its
    // download on its own.
    ManualUsuarioScreen::setDireccionParaPruebas(m_server->url(QString::fromLatin1(kRuta)));
    // The real 12 s would make the slow-server case crawl.
    ManualUsuarioScreen::setTiempoLimiteParaPruebas(400);
}

void TestManualUsuario::cleanup()
{
    // A snack bar still on screen would otherwise carry over into the next test.
    SnackBar::dismissCurrent();
    ManualUsuarioScreen::setDireccionParaPruebas(QUrl());
    ManualUsuarioScreen::setTiempoLimiteParaPruebas(0);
    MyHttpOverrides::install();
    m_server.reset();
    AppPaths::setAssetsDir(QString());
    m_env.reset();
}

void TestManualUsuario::descargaMuestraLaCopiaEnLinea()
{
    const QByteArray enLinea = pdfEnLinea();
    // The answer is status, body, content type and delay in milliseconds.
    m_server->setAnswer(kRuta, {200, enLinea, "application/pdf", 0});
    Ventana ventana;
    QVERIFY(ventana.esperarCarga());
    ManualUsuarioScreen *manual = ventana.manual;

    QVERIFY(!manual->cargando());
    QVERIFY(!manual->error());
    QVERIFY(!manual->esCopiaLocal());
    // The bytes differ from the packaged manual, so equality proves that the web copy was used.
    QCOMPARE(manual->pdfBytes().value_or(QByteArray()), enLinea);
    QCOMPARE(texto(manual, u"tituloManual"_s), u"Manual de Usuario Oficial"_s);
    QCOMPARE(texto(manual, u"subtituloManual"_s), u"Sincronizado en la nube (127.0.0.1)"_s);
    QCOMPARE(texto(manual, u"textoEstado"_s), u"Manual sincronizado en vivo desde 127.0.0.1."_s);
    QVERIFY(visible(manual, u"vistaLista"_s));
    QVERIFY(visible(manual, u"btnAbrirLector"_s));
    QCOMPARE(manual->findChild<QToolButton *>(u"btnRecargar"_s)->toolTip(), u"Recargar última versión"_s);

    // The viewer shows the downloaded pages.
    auto *visor = manual->findChild<QPdfView *>(u"visorPdf"_s);
    QVERIFY(visible(manual, u"visorPdf"_s));
    // The document may become ready after the load has ended, so the status is polled. The single
    // page is that of pdfEnLinea(); the packaged manual has at least three.
    QTRY_COMPARE(visor->document()->status(), QPdfDocument::Status::Ready);
    QCOMPARE(visor->document()->pageCount(), 1);

    // The temporary copy has its fixed name and the downloaded bytes.
    QCOMPARE(manual->rutaLocal().value_or(QString()), QDir(AppPaths::tempDir()).filePath(
                                                          u"Manual_de_Usuario_Ravelto_Tienda_Taller.pdf"_s));
    QCOMPARE(leer(*manual->rutaLocal()), enLinea);

    // One GET, stamped with the clock's epoch milliseconds.
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().at(0).method, QByteArray("GET"));
    QVERIFY(m_server->requests().at(0).path.startsWith(QByteArray(kRuta + "?t=")));
    // Exact equality works because the test clock moves only when a test advances it. The stamp
    // gives each load a different address.
    QCOMPARE(marcaDeTiempo(m_server->requests().at(0)), Clock::now().toMSecsSinceEpoch());
    QVERIFY(SnackBar::log().isEmpty());
    saveScreenshot(&ventana.stack, u"manual_listo"_s);

    // Back removes the manual and leaves the home page that Ventana pushed first.
    tocar(manual, u"btnAtras"_s);
    QCOMPARE(ventana.stack.depth(), 1);
}

void TestManualUsuario::mientrasCargaMuestraAdonde()
{
    // The 300 ms delay keeps the page in its loading state during the checks, yet is short enough
    // for the download to succeed.
    m_server->setAnswer(kRuta, {200, pdfEnLinea(), "application/pdf", 300});
    Ventana ventana;
    ManualUsuarioScreen *manual = ventana.manual;
    QVERIFY(manual->cargando());
    QVERIFY(visible(manual, u"vistaCargando"_s));
    QCOMPARE(texto(manual, u"textoCargando"_s), u"Cargando manual de usuario..."_s);
    // The address is shortened for display: no port, and dots in place of the file name.
    QCOMPARE(texto(manual, u"textoConectando"_s), u"Conectando con http://127.0.0.1/descargas/..."_s);
    QCOMPARE(texto(manual, u"subtituloManual"_s), u"Sincronizado en la nube (127.0.0.1)"_s);
    // Both buttons of the bar work in every state.
    QVERIFY(manual->findChild<QPushButton *>(u"btnAbrirNavegador"_s)->isEnabled());
    QVERIFY(manual->findChild<QToolButton *>(u"btnRecargar"_s)->isEnabled());
    saveScreenshot(&ventana.stack, u"manual_cargando"_s);
    // Lets the slow answer arrive, which shows that a wait below the limit does not fall back to
    // the packaged copy.
    QVERIFY(ventana.esperarCarga());
    QVERIFY(!manual->esCopiaLocal());
}

void TestManualUsuario::fallaDeDescargaUsaLaCopiaEmpaquetada_data()
{
    // Each row breaks the download in another way, and all of them must end in the same visible
    // state.
    QTest::addColumn<QString>("caso");
    QTest::newRow("404") << u"404"_s;
    QTest::newRow("500") << u"500"_s;
    QTest::newRow("200 sin cuerpo") << u"vacio"_s;
    QTest::newRow("servidor lento") << u"lento"_s;
    QTest::newRow("sin servidor") << u"sinServidor"_s;
    QTest::newRow("certificado no confiable") << u"tls"_s;
}

void TestManualUsuario::fallaDeDescargaUsaLaCopiaEmpaquetada()
{
    // The 500 case sends a valid PDF on purpose: the status alone must be enough to reject it. The
    // empty case is the reverse, a good status with nothing to show.
    QFETCH(QString, caso);
    if (caso == u"404")
        m_server->setAnswer(kRuta, {404, "no existe", "text/plain", 0});
    else if (caso == u"500")
        m_server->setAnswer(kRuta, {500, pdfEnLinea(), "application/pdf", 0});
    else if (caso == u"vacio")
        m_server->setAnswer(kRuta, {200, QByteArray(), "application/pdf", 0});
    else if (caso == u"lento")
        m_server->setAnswer(kRuta, {200, pdfEnLinea(), "application/pdf", 3000});
    else if (caso == u"sinServidor")
        ManualUsuarioScreen::setDireccionParaPruebas(direccionSinServidor());
    // This case needs a server of its own, with TLS switched on before it starts, and the page
    // must then be given the new address. Without TLS support in Qt the row is skipped.
    if (caso == u"tls") {
        if (!QSslSocket::supportsSsl())
            QSKIP("No TLS backend");
        m_server = std::make_unique<LoopbackHttpServer>();
        m_server->useTls(certificadoPrueba(), llavePrueba());
        m_server->setAnswer(kRuta, {200, pdfEnLinea(), "application/pdf", 0});
        QVERIFY(m_server->start());
        ManualUsuarioScreen::setDireccionParaPruebas(m_server->url(QString::fromLatin1(kRuta)));
    }
    const QByteArray empaquetada = leer(rutaEmpaquetada());
    // leer() gives empty bytes for a missing file, so without this check the comparisons below
    // could pass on two empty values.
    QVERIFY(!empaquetada.isEmpty());

    Ventana ventana;
    QVERIFY(ventana.esperarCarga());
    ManualUsuarioScreen *manual = ventana.manual;
    QVERIFY(!manual->error());
    QVERIFY(manual->esCopiaLocal());
    QCOMPARE(manual->pdfBytes().value_or(QByteArray()), empaquetada);
    QCOMPARE(texto(manual, u"subtituloManual"_s), u"Copia local integrada (Modo sin conexión)"_s);
    QCOMPARE(texto(manual, u"textoEstado"_s),
             u"Mostrando manual local. Para la versión más reciente en línea usa el botón derecho."_s);
    QVERIFY(visible(manual, u"vistaLista"_s));
    QVERIFY(visible(manual, u"btnAbrirLector"_s));
    // The packaged copy is written to the same temporary path as a downloaded one, so the reader
    // button has a file to open in this state too.
    QCOMPARE(leer(ManualUsuarioScreen::rutaTemporal()), empaquetada);
    // Download failures are silent.
    QVERIFY(SnackBar::log().isEmpty());
    // One case is enough for the pictures, since every row ends in the same state.
    if (caso == u"404") {
        auto *visor = manual->findChild<QPdfView *>(u"visorPdf"_s);
        QTRY_COMPARE(visor->document()->status(), QPdfDocument::Status::Ready);
        QTest::qWait(300);  // the view renders its pages in the background
        saveScreenshot(&ventana.stack, u"manual_copia_local"_s);
        ventana.stack.resize(420, 760);
        QTest::qWait(300);
        saveScreenshot(&ventana.stack, u"manual_copia_local_angosta"_s);
    }
}

void TestManualUsuario::sinNingunaCopiaMuestraLaTarjeta()
{
    m_server->setAnswer(kRuta, {404, "no existe", "text/plain", 0});
    // Both sources have to fail for the card to appear: the server answers 404 and the assets
    // folder holds no manual.
    AppPaths::setAssetsDir(m_env->root() + u"/sin_assets"_s);
    Ventana ventana;
    // The signal marks the end of a load and not its success, so it also arrives when there is
    // nothing to show.
    QVERIFY(ventana.esperarCarga());
    ManualUsuarioScreen *manual = ventana.manual;
    QVERIFY(manual->error());
    QVERIFY(!manual->cargando());
    QVERIFY(!manual->esCopiaLocal());
    QVERIFY(!manual->rutaLocal());
    // A failed load must leave no temporary file, and the page offers no local path.
    QVERIFY(!QFile::exists(ManualUsuarioScreen::rutaTemporal()));
    QVERIFY(visible(manual, u"vistaFallida"_s));
    QVERIFY(!visible(manual, u"vistaLista"_s));
    QCOMPARE(texto(manual, u"subtituloManual"_s), u"Sincronizado en la nube (127.0.0.1)"_s);
    // Collects every label inside the card, so the texts are found whatever the names of the
    // labels.
    QStringList textos;
    for (QLabel *label : manual->findChild<QWidget *>(u"tarjetaFallida"_s)->findChildren<QLabel *>())
        textos << label->text();
    QVERIFY(textos.contains(u"Manual de Usuario Ravelto"_s));
    QVERIFY(textos.contains(
        u"Puedes abrir y consultar el manual completo directamente en tu navegador o visor de PDF favorito."_s));
    QCOMPARE(manual->findChild<QPushButton *>(u"btnAbrirManualWeb"_s)->text(), u"Abrir Manual Oficial (Web)"_s);
    saveScreenshot(&ventana.stack, u"manual_fallido"_s);
}

void TestManualUsuario::recargaPideOtraDireccionYSobrescribeLaCopia()
{
    // Offline first: the packaged copy; then the connection is back and a reload brings the web copy.
    m_server->setAnswer(kRuta, {404, "no existe", "text/plain", 0});
    Ventana ventana;
    QVERIFY(ventana.esperarCarga());
    ManualUsuarioScreen *manual = ventana.manual;
    QVERIFY(manual->esCopiaLocal());
    // Confirms that the temporary file holds the packaged copy first, so the later check proves it
    // was overwritten.
    QCOMPARE(leer(ManualUsuarioScreen::rutaTemporal()), leer(rutaEmpaquetada()));

    const QByteArray enLinea = pdfEnLinea();
    // The 150 ms delay leaves time to see the loading view between the click and the answer.
    m_server->setAnswer(kRuta, {200, enLinea, "application/pdf", 150});
    // Moves the test clock 7 ms, which must appear as the exact difference between the two request
    // stamps below.
    Clock::advance(7);
    tocar(manual, u"btnRecargar"_s);
    QVERIFY(manual->cargando());
    QVERIFY(visible(manual, u"vistaCargando"_s));
    QCOMPARE(texto(manual, u"subtituloManual"_s), u"Sincronizado en la nube (127.0.0.1)"_s);
    QVERIFY(ventana.esperarCarga());

    QVERIFY(!manual->esCopiaLocal());
    QCOMPARE(texto(manual, u"textoEstado"_s), u"Manual sincronizado en vivo desde 127.0.0.1."_s);
    QCOMPARE(leer(ManualUsuarioScreen::rutaTemporal()), enLinea);
    // The folder lists exactly one file, so the reload replaced the copy and left nothing beside
    // it.
    QCOMPARE(QDir(AppPaths::tempDir()).entryList(QDir::Files),
             QStringList{u"Manual_de_Usuario_Ravelto_Tienda_Taller.pdf"_s});
    const auto requests = m_server->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(marcaDeTiempo(requests.at(1)) - marcaDeTiempo(requests.at(0)), 7);
}

void TestManualUsuario::botonesAbrenLaDireccionSinConsulta_data()
{
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<bool>("abre");
    // Pairs each state of the page with the button that opens the web address in that state.
    const QList<std::pair<QString, QString>> botones{
        {u"listo"_s, u"btnAbrirNavegador"_s},
        {u"cargando"_s, u"btnAbrirNavegador"_s},
        {u"fallido"_s, u"btnAbrirManualWeb"_s},
        {u"noVisible"_s, u"btnAbrirManualAhora"_s},
    };
    // Each pair gives two rows, one where the link opens and one where it fails, eight in total.
    for (const auto &[estado, boton] : botones) {
        QTest::addRow("%s en %s", qPrintable(boton), qPrintable(estado)) << estado << boton << true;
        QTest::addRow("%s en %s, el enlace falla", qPrintable(boton), qPrintable(estado)) << estado << boton << false;
    }
}

void TestManualUsuario::botonesAbrenLaDireccionSinConsulta()
{
    QFETCH(QString, estado);
    QFETCH(QString, boton);
    QFETCH(bool, abre);
    // The answer and the assets folder are chosen before the window exists, because the load
    // starts with it.
    if (estado == u"fallido") {
        m_server->setAnswer(kRuta, {404, "no existe", "text/plain", 0});
        AppPaths::setAssetsDir(m_env->root() + u"/sin_assets"_s);
    } else if (estado == u"noVisible") {
        // A good status with a body that is not a PDF is accepted as a download but cannot be
        // displayed, which leads to the "noVisible" view.
        m_server->setAnswer(kRuta, {200, "<html>esto no es un PDF</html>", "text/html", 0});
    } else {
        // For "cargando" the answer takes 2000 ms and the test does not wait for the load, so the
        // click happens while the page is still loading.
        m_server->setAnswer(kRuta, {200, pdfEnLinea(), "application/pdf", estado == u"cargando" ? 2000 : 0});
    }
    m_plugins.linkOpener->setLaunchResult(abre);
    Ventana ventana;
    ManualUsuarioScreen *manual = ventana.manual;
    if (estado != u"cargando")
        QVERIFY(ventana.esperarCarga());
    if (estado == u"noVisible") {
        // Polled, because the page may learn that the document cannot be shown only after the load
        // has ended.
        QTRY_VERIFY(visible(manual, u"vistaNoVisible"_s));
        QStringList textos;
        for (QLabel *label : manual->findChild<QWidget *>(u"vistaNoVisible"_s)->findChildren<QLabel *>())
            textos << label->text();
        QVERIFY(textos.contains(u"El manual está listo para verse"_s));
        QVERIFY(textos.contains(u"Presiona el botón para abrirlo en tu navegador o visor de PDF predeterminado:"_s));
    }

    tocar(manual, boton);
    const QString direccion = sinConsulta(m_server->url(QString::fromLatin1(kRuta)));
    // The opened address must lack the time stamp that the page adds to its own download.
    QTRY_COMPARE(m_plugins.linkOpener->launched(), QStringList{direccion});
    QVERIFY(!direccion.contains(u'?'));
    if (abre) {
        QVERIFY(SnackBar::log().isEmpty());
    } else {
        // A refused link leads to exactly one snack bar, whose text, colour and duration are all
        // fixed.
        QTRY_COMPARE(SnackBar::log().size(), 1);
        QCOMPARE(SnackBar::log().at(0).text, kMensajeNavegador);
        QCOMPARE(SnackBar::log().at(0).color, QColor(0xEF, 0x44, 0x44));
        QCOMPARE(SnackBar::log().at(0).durationMs, 4000);
    }
}

void TestManualUsuario::lectorLocalAbreElArchivo_data()
{
    QTest::addColumn<bool>("borrarArchivo");
    QTest::addColumn<bool>("visorAbre");
    QTest::addColumn<QStringList>("esperado");  // "archivo" and "web", in launch order
    QTest::addColumn<bool>("aviso");
    QTest::newRow("abre la copia temporal") << false << true << QStringList{u"archivo"_s} << false;
    // With the file gone the page goes straight to the web address and does not try the file
    // first.
    QTest::newRow("archivo borrado: la web") << true << true << QStringList{u"web"_s} << false;
    // The fake gives one result for every launch, so the file and then the web address both fail,
    // and only then does the notice appear.
    QTest::newRow("el visor falla: la web, que también falla")
        << false << false << QStringList{u"archivo"_s, u"web"_s} << true;
}

void TestManualUsuario::lectorLocalAbreElArchivo()
{
    QFETCH(bool, borrarArchivo);
    QFETCH(bool, visorAbre);
    QFETCH(QStringList, esperado);
    QFETCH(bool, aviso);
    m_server->setAnswer(kRuta, {200, pdfEnLinea(), "application/pdf", 0});
    m_plugins.linkOpener->setLaunchResult(visorAbre);
    Ventana ventana;
    QVERIFY(ventana.esperarCarga());
    ManualUsuarioScreen *manual = ventana.manual;
    QCOMPARE(manual->findChild<QPushButton *>(u"btnAbrirLector"_s)->text(), u"Abrir en Lector de Windows"_s);
    // Deleted after the load, so the page still holds the path of a file that no longer exists
    // when the button is clicked.
    if (borrarArchivo)
        QVERIFY(QFile::remove(ManualUsuarioScreen::rutaTemporal()));

    tocar(manual, u"btnAbrirLector"_s);
    QStringList urls;
    // Turns the short names of the table into full addresses. They depend on the temporary folder
    // and the server's port, which are not known when the table is built.
    for (const QString &which : esperado) {
        urls << (which == u"archivo" ? QUrl::fromLocalFile(ManualUsuarioScreen::rutaTemporal()).toString(QUrl::FullyEncoded)
                                     : sinConsulta(m_server->url(QString::fromLatin1(kRuta))));
    }
    // Compares the whole list, so the order of the launches and any extra one are checked too.
    QTRY_COMPARE(m_plugins.linkOpener->launched(), urls);
    QTRY_COMPARE(SnackBar::lastText(), aviso ? kMensajeNavegador : QString());
}

void TestManualUsuario::resultadosTardiosSeDescartan()
{
    // A download that ends after the page was popped writes nothing and shows nothing.
    m_server->setAnswer(kRuta, {200, pdfEnLinea(), "application/pdf", 200});
    {
        // The page is popped before the answer is due at 200 ms, and the 500 ms wait lets that
        // answer pass. The single request shows that the download had really begun.
        Ventana ventana;
        QVERIFY(ventana.stack.pop());
        QTest::qWait(500);
        QCOMPARE(m_server->requests().size(), 1);
        QVERIFY(!QFile::exists(ManualUsuarioScreen::rutaTemporal()));
    }
    // A link opener that answers after the page was popped leaves no snack bar.
    m_server->setAnswer(kRuta, {200, pdfEnLinea(), "application/pdf", 0});
    Ventana ventana;
    QVERIFY(ventana.esperarCarga());
    m_plugins.linkOpener->setLaunchResult(false);
    // Holding the reply separates the click from its failure, so the page can be popped in
    // between. The count of one proves that the reply was pending.
    m_plugins.linkOpener->setHoldReplies(true);
    tocar(ventana.manual, u"btnAbrirNavegador"_s);
    QCOMPARE(m_plugins.linkOpener->heldReplies(), 1);
    QVERIFY(ventana.stack.pop());
    m_plugins.linkOpener->releaseReplies();
    // Gives the released failure time to reach the page, so the empty log means that it was
    // dropped and not merely late.
    QTest::qWait(50);
    QVERIFY(SnackBar::log().isEmpty());
}

void TestManualUsuario::imprimeYGuardaConElNombreDelDocumento()
{
    const QByteArray enLinea = pdfEnLinea();
    m_server->setAnswer(kRuta, {200, enLinea, "application/pdf", 0});
    const QString destino = m_env->root() + u"/Documentos/manual.pdf"_s;
    // Sets the fake save dialog's answer before the window is built, so the later click on save
    // finds a destination waiting.
    m_plugins.printing->setSaveAnswer(destino);
    Ventana ventana;
    QVERIFY(ventana.esperarCarga());

    tocar(ventana.manual, u"btnImprimir"_s);
    QTRY_COMPARE(m_plugins.printing->jobs().size(), 1);
    // The job must go through the print dialog and carry the document's file name, with the same
    // bytes that were downloaded.
    const FakePrintJob job = m_plugins.printing->jobs().at(0);
    QVERIFY(job.viaDialog);
    QCOMPARE(job.jobName, u"Manual_de_Usuario_Ravelto_Tienda_Taller.pdf"_s);
    QCOMPARE(job.pdf, enLinea);

    tocar(ventana.manual, u"btnGuardarCopia"_s);
    QTRY_COMPARE(m_plugins.printing->savedFiles().size(), 1);
    // Saving proposes the same file name as printing, whatever name the dialog then returns.
    QCOMPARE(m_plugins.printing->savedFiles().at(0).proposedName, u"Manual_de_Usuario_Ravelto_Tienda_Taller.pdf"_s);
    QCOMPARE(m_plugins.printing->savedFiles().at(0).bytes, enLinea);
}

void TestManualUsuario::barraSegunElAncho_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("accionesConTexto");
    QTest::newRow("ancha") << 1100 << true;
    // The limit itself still counts as wide; the icons take over only below it.
    QTest::newRow("justo en el límite") << ManualUsuarioScreen::kAnchoAngosto << true;
    QTest::newRow("angosta") << 420 << false;
    QTest::newRow("muy angosta") << 360 << false;
}

// The browser button keeps its label and room for it at every width; the title is cut
// first, and the viewer's print and save actions fall back to their icons.
void TestManualUsuario::barraSegunElAncho()
{
    QFETCH(int, ancho);
    QFETCH(bool, accionesConTexto);
    m_server->setAnswer(kRuta, {200, pdfEnLinea(), "application/pdf", 0});
    Ventana ventana;
    QVERIFY(ventana.esperarCarga());
    // Resized after the load, so the test covers the bar adapting to a new width. The short wait
    // lets the layout settle before anything is measured.
    ventana.stack.resize(ancho, 760);
    QTest::qWait(100);
    ManualUsuarioScreen *manual = ventana.manual;
    QCOMPARE(manual->width(), ancho);

    auto *navegador = manual->findChild<QPushButton *>(u"btnAbrirNavegador"_s);
    QCOMPARE(navegador->text(), u"Abrir en Navegador"_s);
    // At least the width the button asks for, so its label is not squeezed even at 360.
    QVERIFY2(navegador->width() >= navegador->sizeHint().width(), qPrintable(QString::number(navegador->width())));
    auto *barra = manual->findChild<QWidget *>(u"barraManual"_s);
    // Widgets are measured in the bar's coordinates, because their own positions may be relative
    // to different parents.
    const QRect enBarra(navegador->mapTo(barra, QPoint(0, 0)), navegador->size());
    QVERIFY(barra->rect().contains(enBarra));
    auto *recargar = manual->findChild<QToolButton *>(u"btnRecargar"_s);
    QVERIFY(!enBarra.intersects(QRect(recargar->mapTo(barra, QPoint(0, 0)), recargar->size())));
    auto *titulo = manual->findChild<EtiquetaElidida *>(u"tituloManual"_s);
    // The right edge of the title may touch the browser button but not run under it.
    QVERIFY(titulo->mapTo(barra, QPoint(titulo->width(), 0)).x() <= enBarra.left());
    // Eliding changes only what is painted. The whole title stays available, also as a tooltip.
    QCOMPARE(titulo->textoCompleto(), u"Manual de Usuario Oficial"_s);
    QCOMPARE(titulo->toolTip(), u"Manual de Usuario Oficial"_s);

    for (const auto &[nombre, etiqueta] : {std::pair{u"btnImprimir"_s, u"Imprimir"_s},
                                           std::pair{u"btnGuardarCopia"_s, u"Guardar copia"_s}}) {
        auto *accion = manual->findChild<QPushButton *>(nombre);
        // Without room the text is removed, so the tooltip and the icon must be there at every
        // width to tell the actions apart.
        QCOMPARE(accion->text(), accionesConTexto ? etiqueta : QString());
        QCOMPARE(accion->toolTip(), etiqueta);
        QVERIFY(!accion->icon().isNull());
    }
    saveScreenshot(&ventana.stack, u"manual_barra_%1"_s.arg(ancho));
}

void TestManualUsuario::manualEmpaquetadoEsCartaYCubreLasTareas()
{
    QPdfDocument doc;
    QCOMPARE(doc.load(rutaEmpaquetada()), QPdfDocument::Error::None);
    QVERIFY(doc.pageCount() >= 3);
    QString todo;
    for (int page = 0; page < doc.pageCount(); ++page) {
        // Letter size in points: 8.5 × 72 = 612 by 11 × 72 = 792.
        QCOMPARE(doc.pagePointSize(page), QSizeF(612, 792));
        const QString text = doc.getAllText(page).text();
        // Page indexes start at 0 and printed numbers at 1. On failure the last 80 characters are
        // shown, which is where a footer would be.
        QVERIFY2(text.contains(u"Página %1 de %2"_s.arg(page + 1).arg(doc.pageCount())), qPrintable(text.right(80)));
        // The added blank keeps the last word of one page from joining the first word of the next.
        todo += text + u' ';
    }
    // Lines wrap anywhere: compare with single blanks.
    todo = todo.simplified();
    // Phrases the manual must contain, so an edition that drops one of these tasks fails here and
    // is named in the message.
    const QStringList temas{
        u"Primer inicio y configuración"_s, u"Comenzar a trabajar"_s, u"Bloquear Pantalla"_s,
        u"Salir del Sistema"_s,   u"Nueva venta"_s,          u"Confirmar Venta y Generar Ticket"_s,
        u"Corte de caja"_s,       u"Efectivo Físico Contado en Caja"_s, u"Nueva orden de trabajo"_s,
        u"Guardar Orden de Trabajo"_s, u"Entregado y Cobrado"_s, u"Respaldar Ahora"_s,
        u"Exportar a USB"_s,
    };
    for (const QString &tema : temas)
        QVERIFY2(todo.contains(tema), qPrintable(tema));
}

// These tests build widgets, so they need a full application object rather than the GUI-less main.
QTEST_MAIN(TestManualUsuario)
#include "test_manual_usuario.moc"
