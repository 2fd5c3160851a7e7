// Reception photos on screen: the sheet that adds them (camera, picker, the PC's open
// dialog) with the per-order cap and unreadable pictures skipped and told, the thumbnail
// strip's requests and its editable flag, and the gallery's pages, counter and zoom.

#include "features/servicios/presentation/widgets/agregar_fotos.h"
#include "features/servicios/presentation/widgets/galeria_fotos_dialog.h"
#include "features/servicios/presentation/widgets/miniaturas_evidencias_widget.h"
#include "features/servicios/services/fotos_recepcion.h"
#include "plugin_registry.h"
#include "support/fakes/fake_image_picker.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "utils/imagen_foto.h"
#include "widgets/snack_bar.h"

#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The colour expected of a notice about the per-order cap alone. Unreadable pictures and picker
// failures are expected in AppTheme::error(), and that red wins when one notice reports both.
const QColor kAmbar(0xD9, 0x77, 0x06);

// A picture that looks like something: a sky, a ground and a label, so PNGs show the crop.
QByteArray imagen(int ancho, int alto, const QColor &color, const QString &rotulo = {}, const char *formato = "PNG")
{
    // RGB32 has no alpha channel, and the gradient below fills the whole rectangle, so the
    // uninitialised pixels of a fresh QImage don't reach the output.
    QImage img(ancho, alto, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient cielo(0, 0, 0, alto);
    cielo.setColorAt(0, color.lighter(160));
    cielo.setColorAt(1, color.darker(140));
    p.fillRect(img.rect(), cielo);
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(ancho * 0.3, alto * 0.7), ancho * 0.12, ancho * 0.12);
    p.drawEllipse(QPointF(ancho * 0.7, alto * 0.7), ancho * 0.12, ancho * 0.12);
    p.drawRect(QRectF(ancho * 0.3, alto * 0.5, ancho * 0.4, alto * 0.1));
    if (!rotulo.isEmpty()) {
        p.setPen(Qt::white);
        // The label scales with the picture but keeps a floor of 10: a 600-high photo gets size
        // 60, and one 80 high would get 10 instead of 8.
        QFont f = AppTheme::fuente(qMax(10, alto / 10), 800);
        p.setFont(f);
        p.drawText(img.rect().adjusted(0, alto / 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop, rotulo);
    }
    // The painter has to let go of the image before it is saved, so that all the drawing is in the
    // pixels that get encoded.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, formato);
    return bytes;
}

// Builds a photo in the form the widgets take it: a drawn PNG passed through ImagenFoto::aBase64,
// the same encoder the broken-photo test feeds with plain text.
QString foto(const QColor &color, const QString &rotulo, int ancho = 800, int alto = 600)
{
    return ImagenFoto::aBase64(imagen(ancho, alto, color, rotulo));
}

// Three photos that differ in colour and label, the second one upright (600x800) so that layouts
// meet both orientations. The photos are drawn anew on each call, and pedidosDeLasMiniaturas
// compares one call with another, so the drawing must stay deterministic.
QStringList tresFotos()
{
    return {foto(QColor(0x1E, 0x40, 0xAF), u"Frente"_s), foto(QColor(0xB9, 0x1C, 0x1C), u"Tanque"_s, 600, 800),
            foto(QColor(0x04, 0x78, 0x57), u"Escape"_s)};
}

// Clicks the centre of a widget. QVERIFY returns from this helper alone: with a null widget the
// failure is recorded, but the calling test carries on with its next line.
void tocar(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Finds a window by object name among the top-level widgets, which is how the tests see the sheet.
// A hidden window counts as absent, so a null result means "closed or never opened". The gallery
// is looked up as a child of m_pantalla instead.
QWidget *ventanaVisible(const QString &nombre)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == nombre && w->isVisible())
            return w;
    }
    return nullptr;
}

// Decodes a delivered photo far enough to learn its pixel size and, if asked, its format, without
// reading the pixels. Text that isn't base64 gives an invalid QSize, whose width is -1, so it
// can't pass for a real size in a comparison.
QSize tamanoDe(const QString &base64, QByteArray *formato = nullptr)
{
    const std::optional<QByteArray> bytes = ImagenFoto::decodeBase64Safe(base64);
    if (!bytes)
        return {};
    QBuffer buffer;
    // The data goes in before open(), because QBuffer ignores setData() while it is open.
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (formato)
        *formato = reader.format();
    return reader.size();
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a row starts
// with a new environment, new fakes, a new screen and an empty m_entregas. Tests prepare the fakes
// first, then act on the real widgets, call asentar(), and read the results from m_entregas, the
// fakes' call lists and the SnackBar log.
class TestFotosPantalla : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init(). The data directory arrives as a macro from the build.
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup();

    // The sheet and its sources.
    void ordenLlenaNoAbreSelector();
    void hojaDiceCupo_data();
    void hojaDiceCupo();
    void camara_data();
    void camara();
    void galeriaConSelector();
    void archivosDelEquipo_data();
    void archivosDelEquipo();
    void cancelarArchivosNoHaceNada();
    void nadaTrasCerrarPantalla();
    void cerrarHojaNoAbreNada();

    // The thumbnails.
    void miniaturas_data();
    void miniaturas();
    void pedidosDeLasMiniaturas();
    void miniaturaRotaNoRompe();
    void miniaturaAbreGaleria();

    // The gallery.
    void galeriaInicio_data();
    void galeriaInicio();
    void galeriaListaVaciaNoAbre();
    void galeriaNavega();
    void galeriaZoom();
    void galeriaFotoRota();
    void galeriaSeCierra_data();
    void galeriaSeCierra();

    void capturas();

private:
    // Opens the sheet over the screen with `yaTiene` photos; every delivery is recorded.
    void abrirHoja(int yaTiene);
    QString escribirArchivo(const QString &nombre, const QByteArray &bytes);

    // Its root() is the folder escribirArchivo() writes to, so it has to outlive any code that may
    // still read those files. cleanup() drops it last.
    std::unique_ptr<TestEnv> m_env;
    // The screen under test and the parent of the widgets the tests create with new, so resetting
    // it deletes them too.
    std::unique_ptr<QWidget> m_pantalla;
    // The tests use its fileSelector, which stands for the PC's open dialog: setNextFiles()
    // prepares the answer and callsTo() tells what was asked.
    FakePlugins m_fakes;
    std::shared_ptr<FakeImagePicker> m_picker;
    // One entry per call of the sheet's callback. The outer size counts deliveries and the inner
    // size counts photos, so three photos handed over together are 1 and 3.
    QList<QStringList> m_entregas;
};

// The fakes are in place before the screen exists, so nothing opened over it can meet an empty
// registry. The wait for exposure matters because later checks use isVisible() and send mouse
// events.
void TestFotosPantalla::init()
{
    m_env = std::make_unique<TestEnv>();
    m_fakes = installFakePlugins();
    m_picker = FakeImagePicker::install();
    m_pantalla = std::make_unique<QWidget>();
    m_pantalla->setObjectName(u"pantallaPrueba"_s);
    m_pantalla->resize(900, 700);
    m_pantalla->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_pantalla.get()));
    m_entregas.clear();
    // The SnackBar log is static and survives from one test to the next. Without this, a row that
    // expects no notice would see the previous row's.
    SnackBar::clearLog();
}

// Undoes init() roughly backwards: the notice and the screen go first, asentar() follows, and then
// the plug-ins are unregistered and the environment is dropped. Qt Test calls it after a failed
// test as well, and a test may have reset m_pantalla already, which makes the second reset
// harmless.
void TestFotosPantalla::cleanup()
{
    SnackBar::dismissCurrent();
    m_pantalla.reset();
    asentar();
    engine::PluginRegistry::unregisterAll();
    m_picker.reset();
    m_fakes = {};
    m_env.reset();
}

void TestFotosPantalla::abrirHoja(int yaTiene)
{
    // The whole list is appended as a single element, which keeps deliveries apart. The callback
    // captures the fixture and not the screen, so a delivery arriving after the screen is gone
    // would still be recorded and noticed.
    AgregarFotos::abrir(m_pantalla.get(), yaTiene, [this](const QStringList &nuevas) { m_entregas << nuevas; });
}

// Writes a file under the test's root and returns its path, or an empty string if it can't be
// opened. Empty bytes are a valid input and give a file of zero length. The QFile going out of
// scope flushes and closes it before the caller uses the path.
QString TestFotosPantalla::escribirArchivo(const QString &nombre, const QByteArray &bytes)
{
    const QString ruta = m_env->root() + u"/"_s + nombre;
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(bytes);
    return ruta;
}

// With no room left the user gets an explanation and no sheet, so a photo can't be taken and then
// refused. The amber colour marks it as a limit, not an error.
void TestFotosPantalla::ordenLlenaNoAbreSelector()
{
    abrirHoja(FotosRecepcion::kMaximoFotos);
    asentar();
    QVERIFY(!ventanaVisible(u"hojaFotosRecepcion"_s));
    QVERIFY(m_picker->calls().isEmpty());
    QCOMPARE(SnackBar::lastText(), u"La orden ya tiene 12 fotos, el máximo. Quita una para agregar otra."_s);
    QCOMPARE(SnackBar::log().last().color, kAmbar);
    QVERIFY(m_entregas.isEmpty());
}

// The room is the cap less what the order has: 12 - 9 = 3. The row with 11 leaves exactly one and
// checks the singular wording. The maximum in brackets stays 12 whatever the order already holds.
void TestFotosPantalla::hojaDiceCupo_data()
{
    QTest::addColumn<int>("yaTiene");
    QTest::addColumn<QString>("texto");
    QTest::newRow("orden nueva") << 0 << u"Puedes agregar hasta 12 fotos más (máximo 12 por orden)."_s;
    QTest::newRow("con 9") << 9 << u"Puedes agregar hasta 3 fotos más (máximo 12 por orden)."_s;
    QTest::newRow("con 11") << 11 << u"Puedes agregar 1 foto más (máximo 12 por orden)."_s;
}

void TestFotosPantalla::hojaDiceCupo()
{
    QFETCH(int, yaTiene);
    QFETCH(QString, texto);
    abrirHoja(yaTiene);
    QWidget *hoja = ventanaVisible(u"hojaFotosRecepcion"_s);
    QVERIFY(hoja);
    QCOMPARE(hoja->findChild<QLabel *>(u"textoCupoFotos"_s)->text(), texto);
    QVERIFY(hoja->findChild<QWidget *>(u"opcionCamara"_s));
    QVERIFY(hoja->findChild<QWidget *>(u"opcionGaleria"_s));
}

void TestFotosPantalla::camara_data()
{
    QTest::addColumn<QString>("respuesta"); // grande, pequena, mala, cancelar, falla
    QTest::addColumn<int>("entregadas");
    QTest::addColumn<QSize>("tamano");
    QTest::addColumn<QString>("aviso");
    // The longer side comes down to 1600 and the proportions stay: 3200x2400 is halved to
    // 1600x1200. The next row, 640x480, is already under the limit and must not be enlarged.
    QTest::newRow("foto grande se reduce") << u"grande"_s << 1 << QSize(1600, 1200) << QString();
    QTest::newRow("foto pequeña tal cual") << u"pequena"_s << 1 << QSize(640, 480) << QString();
    QTest::newRow("no es imagen") << u"mala"_s << 0 << QSize() << u"1 imagen no se pudo leer y se omitió."_s;
    QTest::newRow("bytes vacíos") << u"vacia"_s << 0 << QSize() << u"1 imagen no se pudo leer y se omitió."_s;
    // Cancelling is the user's choice and stays silent, unlike the rows around it, where the user
    // expected a photo and has to be told why none came.
    QTest::newRow("cancelada") << u"cancelar"_s << 0 << QSize() << QString();
    QTest::newRow("cámara ocupada") << u"falla"_s << 0 << QSize()
                                    << u"No se pudo acceder a la cámara: cámara ocupada"_s;
}

void TestFotosPantalla::camara()
{
    QFETCH(QString, respuesta);
    QFETCH(int, entregadas);
    QFETCH(QSize, tamano);
    QFETCH(QString, aviso);
    if (respuesta == u"falla") {
        m_picker->setFailure(u"cámara ocupada"_s);
        // Registered before the tap, since the warning comes out while the request is handled. Qt
        // Test also fails the test if the announced message doesn't arrive, so this checks that
        // the failure is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^image_picker pickImage failed"_s));
    } else if (respuesta == u"cancelar") {
        // No value means the user backed out. An empty QByteArray, used by the "vacia" case below,
        // means a picture was chosen but has no bytes, and that one is reported as unreadable.
        m_picker->setNextImage(std::nullopt);
    } else {
        m_picker->setNextImage(respuesta == u"grande"    ? imagen(3200, 2400, Qt::blue, {}, "JPEG")
                               : respuesta == u"pequena" ? imagen(640, 480, Qt::red)
                               : respuesta == u"vacia"   ? QByteArray()
                                                         : QByteArray("no es una foto"));
    }
    // Three photos leave room for nine more, so the cap plays no part in the outcome of these
    // rows.
    abrirHoja(3);
    tocar(ventanaVisible(u"hojaFotosRecepcion"_s)->findChild<QWidget *>(u"opcionCamara"_s));
    asentar();
    QVERIFY(!ventanaVisible(u"hojaFotosRecepcion"_s));
    // The request itself is checked too: a single call, for the camera, with the quality and size
    // limits passed on to the plug-in.
    const QList<FakeCall> llamadas = m_picker->callsTo(u"pickImage"_s);
    QCOMPARE(llamadas.size(), 1);
    QCOMPARE(llamadas.first().args.value(u"source"_s).toString(), u"camera"_s);
    QCOMPARE(llamadas.first().args.value(u"imageQuality"_s).toInt(), 80);
    QCOMPARE(llamadas.first().args.value(u"maxWidth"_s).toInt(), 1600);
    QCOMPARE(llamadas.first().args.value(u"maxHeight"_s).toInt(), 1600);
    // While a picker is registered, the PC's open dialog must stay out of it.
    QCOMPARE(m_fakes.fileSelector->calls().size(), 0);
    if (entregadas == 0) {
        QVERIFY(m_entregas.isEmpty());
    } else {
        QCOMPARE(m_entregas.size(), 1);
        QCOMPARE(m_entregas.first().size(), entregadas);
        QCOMPARE(tamanoDe(m_entregas.first().first()), tamano);
    }
    // lastText() is read only when something was logged. An empty aviso therefore demands that no
    // notice appeared at all.
    QCOMPARE(SnackBar::log().isEmpty() ? QString() : SnackBar::lastText(), aviso);
    if (!aviso.isEmpty())
        QCOMPARE(SnackBar::log().last().color, AppTheme::error());
}

// The gallery option with a picker present goes to the plug-in, not to the file dialog. The
// 2000x1000 picture is scaled by 1600 / 2000 = 0.8 to 1600x800, and although it went in as PNG it
// must be delivered as JPEG.
void TestFotosPantalla::galeriaConSelector()
{
    m_picker->setNextImage(imagen(2000, 1000, Qt::darkGreen, {}, "PNG"));
    abrirHoja(0);
    tocar(ventanaVisible(u"hojaFotosRecepcion"_s)->findChild<QWidget *>(u"opcionGaleria"_s));
    asentar();
    QCOMPARE(m_picker->callsTo(u"pickImage"_s).size(), 1);
    QCOMPARE(m_picker->calls().first().args.value(u"source"_s).toString(), u"gallery"_s);
    QCOMPARE(m_fakes.fileSelector->calls().size(), 0);
    QCOMPARE(m_entregas.size(), 1);
    QByteArray formato;
    QCOMPARE(tamanoDe(m_entregas.first().first(), &formato), QSize(1600, 800));
    QCOMPARE(formato, QByteArray("jpeg"));
    QVERIFY(SnackBar::log().isEmpty());
}

void TestFotosPantalla::archivosDelEquipo_data()
{
    QTest::addColumn<int>("yaTiene");
    QTest::addColumn<QStringList>("archivos"); // bien, mal, vacio, falta
    QTest::addColumn<int>("entregadas");
    QTest::addColumn<QString>("aviso");
    // True when at least one file was unreadable. A notice about the cap alone is amber, and a
    // notice that tells both things is red, with the unreadable ones named first.
    QTest::addColumn<bool>("rojo");
    QTest::newRow("todas caben") << 0 << QStringList{u"bien"_s, u"bien"_s, u"bien"_s} << 3 << QString() << false;
    // Five files with two good ones: wrong content, no content and a missing file all count the
    // same, which gives the 3 in the notice. The good ones are still delivered.
    QTest::newRow("malas se omiten y se dicen")
        << 0 << QStringList{u"bien"_s, u"mal"_s, u"bien"_s, u"vacio"_s, u"falta"_s} << 2
        << u"3 imágenes no se pudieron leer y se omitieron."_s << true;
    QTest::newRow("una mala") << 4 << QStringList{u"mal"_s, u"bien"_s} << 1
                              << u"1 imagen no se pudo leer y se omitió."_s << true;
    // Ten photos leave room for two. Of four good files the first two go in and 4 - 2 = 2 are
    // reported as left out.
    QTest::newRow("tope: toma lo que cabe") << 10 << QStringList{u"bien"_s, u"bien"_s, u"bien"_s, u"bien"_s} << 2
                                            << u"La orden admite hasta 12 fotos: 2 fotos quedaron fuera."_s << false;
    QTest::newRow("tope con una sobrante") << 11 << QStringList{u"bien"_s, u"bien"_s} << 1
                                           << u"La orden admite hasta 12 fotos: 1 foto quedó fuera."_s << false;
    // There is room for one. The unreadable first file must not use it up, so the second file is
    // delivered and just the third is left out. If the bad file took the place, nothing would be
    // delivered.
    QTest::newRow("una mala no gasta lugar")
        << 11 << QStringList{u"mal"_s, u"bien"_s, u"bien"_s} << 1
        << u"1 imagen no se pudo leer y se omitió. La orden admite hasta 12 fotos: 1 foto quedó fuera."_s << true;
    QTest::newRow("ninguna se pudo leer")
        << 0 << QStringList{u"mal"_s, u"vacio"_s} << 0 << u"2 imágenes no se pudieron leer y se omitieron."_s << true;
}

void TestFotosPantalla::archivosDelEquipo()
{
    QFETCH(int, yaTiene);
    QFETCH(QStringList, archivos);
    QFETCH(int, entregadas);
    QFETCH(QString, aviso);
    QFETCH(bool, rojo);
    // A PC: no picker plug-in, so the open dialog picks several stored images.
    engine::PluginRegistry::unregisterAll();
    // Unregistering removed the file selector's fake along with the picker. The fakes are
    // installed again without FakeImagePicker, and m_fakes is replaced so that the checks look at
    // the registered ones.
    m_fakes = installFakePlugins();
    QTest::ignoreMessage(QtWarningMsg, "image_picker is not registered");
    QStringList rutas;
    QList<QColor> colores;
    for (int i = 0; i < archivos.size(); ++i) {
        const QString &clase = archivos.at(i);
        const QString nombre = u"foto%1.png"_s.arg(i);
        // The path is handed over but no file is created, as if it had been deleted between
        // listing and opening.
        if (clase == u"falta") {
            rutas << m_env->root() + u"/no_existe.png"_s;
            continue;
        }
        const QColor color = QColor::fromHsv((i * 40) % 360, 200, 200);
        if (clase == u"bien")
            colores << color;
        // The width carries the file's position: file 0 is 300 wide and file 2 is 302, small
        // enough not to be reduced on the way. The bad files keep the .png name, so they have to
        // be rejected by content and not by extension.
        rutas << escribirArchivo(nombre, clase == u"bien"  ? imagen(300 + i, 200, color)
                                         : clase == u"mal" ? QByteArray("%PDF-1.4 factura")
                                                           : QByteArray());
    }
    // The answer must be ready before the tap, because the fake dialog replies from what was set
    // here.
    m_fakes.fileSelector->setNextFiles(rutas);
    abrirHoja(yaTiene);
    tocar(ventanaVisible(u"hojaFotosRecepcion"_s)->findChild<QWidget *>(u"opcionGaleria"_s));
    asentar();
    QCOMPARE(m_fakes.fileSelector->callsTo(u"openFiles"_s).size(), 1);
    if (entregadas == 0) {
        QVERIFY(m_entregas.isEmpty());
    } else {
        // Once, in the order picked: the widths tell the files apart.
        QCOMPARE(m_entregas.size(), 1);
        QCOMPARE(m_entregas.first().size(), entregadas);
        // Widths must strictly rise, so a swapped or repeated photo fails. With files 0 and 2
        // good, the sequence is 300, 302. Starting from 0 also catches a photo that can't be
        // decoded, whose width would be -1.
        int anterior = 0;
        for (const QString &f : m_entregas.first()) {
            const QSize s = tamanoDe(f);
            QVERIFY(s.width() > anterior);
            anterior = s.width();
        }
    }
    QCOMPARE(SnackBar::log().isEmpty() ? QString() : SnackBar::lastText(), aviso);
    if (!aviso.isEmpty())
        QCOMPARE(SnackBar::log().last().color, rojo ? AppTheme::error() : kAmbar);
}

void TestFotosPantalla::cancelarArchivosNoHaceNada()
{
    engine::PluginRegistry::unregisterAll();
    m_fakes = installFakePlugins();
    QTest::ignoreMessage(QtWarningMsg, "image_picker is not registered");
    // An empty selection stands for a cancelled dialog. It differs from choosing files that all
    // fail: there is no notice, and the callback isn't called with an empty list.
    m_fakes.fileSelector->setNextFiles({});
    abrirHoja(0);
    tocar(ventanaVisible(u"hojaFotosRecepcion"_s)->findChild<QWidget *>(u"opcionGaleria"_s));
    asentar();
    QCOMPARE(m_fakes.fileSelector->callsTo(u"openFiles"_s).size(), 1);
    QVERIFY(m_entregas.isEmpty());
    QVERIFY(SnackBar::log().isEmpty());
}

// Covers a reply that arrives late, when the screen that asked for it is gone. It must neither
// touch the destroyed screen nor deliver or announce anything.
void TestFotosPantalla::nadaTrasCerrarPantalla()
{
    m_picker->setHoldReplies(true);
    m_picker->setNextImage(imagen(640, 480, Qt::red));
    abrirHoja(0);
    tocar(ventanaVisible(u"hojaFotosRecepcion"_s)->findChild<QWidget *>(u"opcionCamara"_s));
    asentar();
    // Proves that the request is really pending. Without it the test could pass because the camera
    // had never been asked.
    QCOMPARE(m_picker->heldReplies(), 1);
    // Deletes the screen between the request and its reply. The order is the point of the test:
    // the reply is released below, once nothing is left to receive it.
    m_pantalla.reset();
    asentar();
    m_picker->releaseReplies();
    asentar();
    QVERIFY(m_entregas.isEmpty());
    QVERIFY(SnackBar::log().isEmpty());
}

// Closing the sheet by its button is a plain way out: the window goes, no source is asked and the
// callback isn't called.
void TestFotosPantalla::cerrarHojaNoAbreNada()
{
    abrirHoja(0);
    QWidget *hoja = ventanaVisible(u"hojaFotosRecepcion"_s);
    QTest::mouseClick(hoja->findChild<QPushButton *>(u"btnCerrarHoja"_s), Qt::LeftButton);
    asentar();
    QVERIFY(!ventanaVisible(u"hojaFotosRecepcion"_s));
    QVERIFY(m_picker->calls().isEmpty());
    QVERIFY(m_entregas.isEmpty());
}

// An editable strip keeps its card when empty and invites with a placeholder. A read-only one
// disappears when empty. Remove marks come one per photo and the "add more" tile comes with at
// least one photo, both in editable strips alone.
void TestFotosPantalla::miniaturas_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<int>("fotos");
    QTest::addColumn<bool>("tarjeta");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<int>("quitar");
    QTest::addColumn<bool>("masFoto");
    QTest::newRow("formulario sin fotos") << true << 0 << true << true << 0 << false;
    QTest::newRow("formulario con 3") << true << 3 << true << false << 3 << true;
    QTest::newRow("detalle sin fotos") << false << 0 << false << false << 0 << false;
    QTest::newRow("detalle con 2") << false << 2 << true << false << 0 << false;
}

void TestFotosPantalla::miniaturas()
{
    QFETCH(bool, editable);
    QFETCH(int, fotos);
    QFETCH(bool, tarjeta);
    QFETCH(bool, placeholder);
    QFETCH(int, quitar);
    QFETCH(bool, masFoto);
    auto *w = new MiniaturasEvidenciasWidget(u"FOTOS"_s, u"Sub"_s, editable, m_pantalla.get());
    w->setFotos(tresFotos().mid(0, fotos));
    w->show();
    asentar();
    QCOMPARE(w->findChild<QWidget *>(u"tarjetaFotos"_s)->isVisible(), tarjeta);
    // Hiding the card isn't enough: the widget must also ask for no height, or the screen would
    // keep a blank band where the photos would be.
    if (!tarjeta)
        QCOMPARE(w->sizeHint().height(), 0);
    QCOMPARE(w->findChild<QLabel *>(u"tituloMiniaturas"_s)->text(), u"FOTOS (%1)"_s.arg(fotos));
    // From here on the checks ask whether the child exists, not whether it is visible. A read-only
    // strip must not create the controls at all, so merely hiding them would fail here.
    QCOMPARE(bool(w->findChild<QPushButton *>(u"btnAgregarFotos"_s)), editable);
    QCOMPARE(bool(w->findChild<QWidget *>(u"placeholderFotos"_s)), placeholder);
    QCOMPARE(w->findChildren<QWidget *>(u"miniaturaFoto"_s).size(), fotos);
    QCOMPARE(w->findChildren<QPushButton *>(u"btnQuitarFoto"_s).size(), quitar);
    QCOMPARE(bool(w->findChild<QWidget *>(u"btnMasFoto"_s)), masFoto);
}

// The strip doesn't change its own photos: it emits requests with a position, and its owner
// answers with setFotos(). The test plays the owner.
void TestFotosPantalla::pedidosDeLasMiniaturas()
{
    auto *w = new MiniaturasEvidenciasWidget(u"FOTOS"_s, {}, true, m_pantalla.get());
    w->resize(800, 260);
    w->show();
    QSignalSpy agregar(w, &MiniaturasEvidenciasWidget::agregarPedido);
    QSignalSpy eliminar(w, &MiniaturasEvidenciasWidget::eliminarPedido);
    tocar(w->findChild<QWidget *>(u"placeholderFotos"_s));
    QCOMPARE(agregar.size(), 1);

    w->setFotos(tresFotos());
    asentar();
    tocar(w->findChild<QWidget *>(u"btnMasFoto"_s));
    QTest::mouseClick(w->findChild<QPushButton *>(u"btnAgregarFotos"_s), Qt::LeftButton);
    // One request from the placeholder, one from the "add more" tile and one from the button:
    // three in total, as the spy has been counting since the start.
    QCOMPARE(agregar.size(), 3);

    // The remove mark of the second tile asks for position 1 and opens no gallery.
    QPushButton *quitarSegunda = nullptr;
    // The tile is found by its "indice" property, so the test doesn't depend on the order in which
    // findChildren() lists the tiles.
    for (QWidget *tile : w->findChildren<QWidget *>(u"miniaturaFoto"_s)) {
        if (tile->property("indice").toInt() == 1)
            quitarSegunda = tile->findChild<QPushButton *>(u"btnQuitarFoto"_s);
    }
    QVERIFY(quitarSegunda);
    QTest::mouseClick(quitarSegunda, Qt::LeftButton);
    QCOMPARE(eliminar.size(), 1);
    QCOMPARE(eliminar.first().first().toInt(), 1);
    // The mark sits inside a tile that opens the gallery when tapped, so its click must not reach
    // the tile as well.
    QVERIFY(!m_pantalla->findChild<QDialog *>(u"galeriaFotos"_s));

    // The owner removes it: the former third is now numbered 2.
    QStringList quedan = w->fotos();
    // The emitted position indexes the list that fotos() returns, so the owner can remove by it
    // directly. Removing position 1 from three leaves the old 0 and 2, as compared below.
    quedan.removeAt(eliminar.first().first().toInt());
    w->setFotos(quedan);
    asentar();
    QCOMPARE(w->findChildren<QWidget *>(u"miniaturaFoto"_s).size(), 2);
    QCOMPARE(w->findChild<QLabel *>(u"tituloMiniaturas"_s)->text(), u"FOTOS (2)"_s);
    QCOMPARE(w->fotos(), (QStringList{tresFotos().at(0), tresFotos().at(2)}));
}

void TestFotosPantalla::miniaturaRotaNoRompe()
{
    auto *w = new MiniaturasEvidenciasWidget(u"FOTOS"_s, {}, false, m_pantalla.get());
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u".*"_s));
    // Two ways to be broken: text that isn't base64, and valid base64 whose bytes aren't a
    // picture. Both must keep their tile, marked "rota", so that the positions of the other photos
    // don't shift.
    w->setFotos({tresFotos().at(0), u"esto no es base64 !!"_s, ImagenFoto::aBase64("texto plano")});
    w->show();
    asentar();
    QList<bool> rotas;
    for (QWidget *tile : w->findChildren<QWidget *>(u"miniaturaFoto"_s))
        rotas << tile->property("rota").toBool();
    QCOMPARE(rotas, (QList<bool>{false, true, true}));
    w->grab(); // paints the broken tiles
}

// Tapping the tile at position 2 must open the gallery on that photo. The counter shows the
// position plus one, hence "3 / 3", and the strip's own title is carried over.
void TestFotosPantalla::miniaturaAbreGaleria()
{
    auto *w = new MiniaturasEvidenciasWidget(u"EVIDENCIAS"_s, {}, false, m_pantalla.get());
    w->setFotos(tresFotos());
    w->resize(800, 260);
    w->show();
    asentar();
    for (QWidget *tile : w->findChildren<QWidget *>(u"miniaturaFoto"_s)) {
        if (tile->property("indice").toInt() == 2)
            tocar(tile);
    }
    auto *galeria = m_pantalla->findChild<QDialog *>(u"galeriaFotos"_s);
    QVERIFY(galeria && galeria->isVisible());
    QCOMPARE(galeria->findChild<QLabel *>(u"contadorGaleria"_s)->text(), u"3 / 3"_s);
    QCOMPARE(galeria->findChild<QLabel *>(u"tituloGaleria"_s)->text(), u"EVIDENCIAS"_s);
}

// A start position out of range is brought to the nearest end: 9 of three photos opens the third
// and -4 the first. The arrows hide at the ends, and a single photo has neither arrows nor strip.
void TestFotosPantalla::galeriaInicio_data()
{
    QTest::addColumn<int>("fotos");
    QTest::addColumn<int>("inicial");
    QTest::addColumn<QString>("contador");
    QTest::addColumn<bool>("anterior");
    QTest::addColumn<bool>("siguiente");
    QTest::addColumn<bool>("tira");
    QTest::newRow("una foto") << 1 << 0 << u"1 / 1"_s << false << false << false;
    QTest::newRow("segunda de tres") << 3 << 1 << u"2 / 3"_s << true << true << true;
    QTest::newRow("última") << 3 << 2 << u"3 / 3"_s << true << false << true;
    QTest::newRow("más allá del final") << 3 << 9 << u"3 / 3"_s << true << false << true;
    QTest::newRow("antes del principio") << 3 << -4 << u"1 / 3"_s << false << true << true;
}

void TestFotosPantalla::galeriaInicio()
{
    QFETCH(int, fotos);
    QFETCH(int, inicial);
    QFETCH(QString, contador);
    QFETCH(bool, anterior);
    QFETCH(bool, siguiente);
    QFETCH(bool, tira);
    // show() returns while the gallery is still open, which is why the test can look for the
    // dialog and inspect it on the next lines.
    GaleriaFotosDialog::show(m_pantalla.get(), tresFotos().mid(0, fotos), u"Fotos"_s, inicial);
    auto *g = m_pantalla->findChild<QDialog *>(u"galeriaFotos"_s);
    QVERIFY(g && g->isVisible());
    QCOMPARE(g->findChild<QLabel *>(u"contadorGaleria"_s)->text(), contador);
    QCOMPARE(g->findChild<QAbstractButton *>(u"btnAnteriorGaleria"_s)->isVisible(), anterior);
    QCOMPARE(g->findChild<QAbstractButton *>(u"btnSiguienteGaleria"_s)->isVisible(), siguiente);
    QCOMPARE(bool(g->findChild<QWidget *>(u"tiraGaleria"_s)), tira);
}

// With no photos there is no page to stand on, so no dialog may appear. The call without a parent
// must return without trying to use it.
void TestFotosPantalla::galeriaListaVaciaNoAbre()
{
    GaleriaFotosDialog::show(m_pantalla.get(), {}, u"Fotos"_s, 0);
    GaleriaFotosDialog::show(nullptr, tresFotos(), u"Fotos"_s, 0);
    asentar();
    QVERIFY(!m_pantalla->findChild<QDialog *>(u"galeriaFotos"_s));
}

void TestFotosPantalla::galeriaNavega()
{
    GaleriaFotosDialog::show(m_pantalla.get(), tresFotos(), u"Fotos"_s, 0);
    auto *g = m_pantalla->findChild<QDialog *>(u"galeriaFotos"_s);
    QVERIFY(g);
    // The label is fetched once and read after each move, so the gallery must update this same
    // label instead of building a new one per page.
    auto *contador = g->findChild<QLabel *>(u"contadorGaleria"_s);
    QTest::mouseClick(g->findChild<QAbstractButton *>(u"btnSiguienteGaleria"_s), Qt::LeftButton);
    QCOMPARE(contador->text(), u"2 / 3"_s);
    QTest::keyClick(g, Qt::Key_Right);
    QCOMPARE(contador->text(), u"3 / 3"_s);
    QTest::keyClick(g, Qt::Key_Right); // past the end: stays
    QCOMPARE(contador->text(), u"3 / 3"_s);
    QTest::mouseClick(g->findChild<QAbstractButton *>(u"btnAnteriorGaleria"_s), Qt::LeftButton);
    QCOMPARE(contador->text(), u"2 / 3"_s);
    tocar(g->findChild<QWidget *>(u"miniaturaGaleria0"_s));
    QCOMPARE(contador->text(), u"1 / 3"_s);
    // Back on the first page the arrow has to hide again. This checks that the arrows follow the
    // page and aren't set just at opening.
    QVERIFY(!g->findChild<QAbstractButton *>(u"btnAnteriorGaleria"_s)->isVisible());
    // A swipe to the left at rest zoom turns to the next page.
    QWidget *visor = g->findChild<QWidget *>(u"visorGaleria"_s);
    const QPoint centro = visor->rect().center();
    QTest::mousePress(visor, Qt::LeftButton, {}, centro);
    QTest::mouseMove(visor, centro - QPoint(150, 0));
    // The drag ends 150 pixels to the left of where it began. The pointer moving left brings the
    // next photo, as on a phone, so the counter goes from 1 to 2.
    QTest::mouseRelease(visor, Qt::LeftButton, {}, centro - QPoint(150, 0));
    QCOMPARE(contador->text(), u"2 / 3"_s);
}

void TestFotosPantalla::galeriaZoom()
{
    GaleriaFotosDialog::show(m_pantalla.get(), tresFotos(), u"Fotos"_s, 0);
    auto *g = m_pantalla->findChild<QDialog *>(u"galeriaFotos"_s);
    QWidget *visor = g->findChild<QWidget *>(u"visorGaleria"_s);
    auto *acercar = g->findChild<QAbstractButton *>(u"btnAcercarGaleria"_s);
    auto *alejar = g->findChild<QAbstractButton *>(u"btnAlejarGaleria"_s);
    auto *nivel = g->findChild<QLabel *>(u"nivelZoomGaleria"_s);
    QCOMPARE(visor->property("zoom").toDouble(), 1.0);
    QCOMPARE(nivel->text(), u"100%"_s);
    QTest::mouseClick(acercar, Qt::LeftButton);
    QCOMPARE(visor->property("zoom").toDouble(), 1.25);
    QCOMPARE(nivel->text(), u"125%"_s);
    // More clicks than the limit needs: thirteen steps of 0.25 from 1.0 would reach 4.25, so a
    // result of exactly 4.0 shows that the zoom is clamped. The button is then disabled to tell
    // the user.
    for (int i = 0; i < 12; ++i)
        QTest::mouseClick(acercar, Qt::LeftButton);
    QCOMPARE(visor->property("zoom").toDouble(), 4.0);
    QVERIFY(!acercar->isEnabled());
    // The wheel zooms out, never below half.
    for (int i = 0; i < 20; ++i) {
        // A delta of -120 is one notch towards the user. The event is built by hand and sent
        // synchronously, so it may live on the stack. At 0.25 a notch, 4.0 to 0.5 would take 14,
        // so twenty also press against the floor.
        QWheelEvent rueda(QPointF(visor->rect().center()), visor->mapToGlobal(QPointF(visor->rect().center())),
                          QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(visor, &rueda);
    }
    QCOMPARE(visor->property("zoom").toDouble(), 0.5);
    QVERIFY(!alejar->isEnabled());
    QCOMPARE(nivel->text(), u"50%"_s);
    // A new page starts at rest zoom.
    QTest::keyClick(g, Qt::Key_Right);
    // If the zoom carried over, the next photo would open at the 0.5 left by the wheel.
    QCOMPARE(visor->property("zoom").toDouble(), 1.0);
}

void TestFotosPantalla::galeriaFotoRota()
{
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u".*"_s));
    const QStringList fotos{tresFotos().at(0), u"%%% roto %%%"_s, tresFotos().at(2)};
    // Opens directly on the broken photo. It still has its page and counts in "2 / 3", so the
    // gallery's numbering matches that of the thumbnails.
    GaleriaFotosDialog::show(m_pantalla.get(), fotos, u"Fotos"_s, 1);
    auto *g = m_pantalla->findChild<QDialog *>(u"galeriaFotos"_s);
    QVERIFY(g);
    QCOMPARE(g->findChild<QLabel *>(u"contadorGaleria"_s)->text(), u"2 / 3"_s);
    QCOMPARE(g->findChild<QWidget *>(u"visorGaleria"_s)->property("rota").toBool(), true);
    // In the strip the broken photo takes no room.
    QVERIFY(g->findChild<QWidget *>(u"miniaturaGaleria0"_s));
    QVERIFY(!g->findChild<QWidget *>(u"miniaturaGaleria1"_s));
    // The thumbnails keep the number of their photo, not of their place in the strip: the third
    // photo is still 2 although it is drawn second.
    QVERIFY(g->findChild<QWidget *>(u"miniaturaGaleria2"_s));
    saveScreenshot(g, u"galeria_foto_rota"_s);
    QTest::keyClick(g, Qt::Key_Right);
    // The broken mark belongs to the page on view and must clear when a good photo follows.
    QCOMPARE(g->findChild<QWidget *>(u"visorGaleria"_s)->property("rota").toBool(), false);
}

void TestFotosPantalla::galeriaSeCierra_data()
{
    QTest::addColumn<bool>("porFondo");
    QTest::newRow("botón cerrar") << false;
    QTest::newRow("toque en el fondo") << true;
}

void TestFotosPantalla::galeriaSeCierra()
{
    QFETCH(bool, porFondo);
    GaleriaFotosDialog::show(m_pantalla.get(), tresFotos(), u"Fotos"_s, 0);
    // The QPointer turns null when the dialog is destroyed, so the final check demands that
    // closing deletes the gallery. A dialog that was merely hidden would fail.
    QPointer<QDialog> g = m_pantalla->findChild<QDialog *>(u"galeriaFotos"_s);
    QVERIFY(g);
    // The point (3, 3) is in the very corner, away from the photo and the controls, so the click
    // lands on the backdrop.
    if (porFondo)
        QTest::mouseClick(g, Qt::LeftButton, {}, QPoint(3, 3));
    else
        QTest::mouseClick(g->findChild<QAbstractButton *>(u"btnCerrarGaleria"_s), Qt::LeftButton);
    asentar();
    QVERIFY(!g);
}

// Saves pictures for a person to look at and compares nothing. The strips appear in three states,
// with photos, empty and read-only with a broken photo, followed by the gallery and the sheet.
void TestFotosPantalla::capturas()
{
    auto *fondo = new QWidget(m_pantalla.get());
    fondo->setObjectName(u"fondoCaptura"_s);
    // The selector names this one widget, so the background colour isn't inherited by the strips
    // inside it.
    fondo->setStyleSheet(u"QWidget#fondoCaptura { background: %1; }"_s.arg(AppTheme::fondoPagina().name()));
    auto *columna = new QVBoxLayout(fondo);
    columna->setContentsMargins(16, 16, 16, 16);
    columna->setSpacing(16);
    auto *formulario = new MiniaturasEvidenciasWidget(
        u"FOTOS Y EVIDENCIAS DE RECEPCIÓN"_s,
        u"Miniaturas del vehículo en recepción (golpes, raspones o piezas rotas). Toca cualquier miniatura para verla "
        "en pantalla completa con zoom."_s,
        true, fondo);
    formulario->setFotos(tresFotos());
    auto *vacio = new MiniaturasEvidenciasWidget(u"FOTOS Y EVIDENCIAS DE RECEPCIÓN"_s,
                                                 u"Miniaturas del vehículo en recepción."_s, true, fondo);
    auto *detalle = new MiniaturasEvidenciasWidget(
        u"EVIDENCIAS FOTOGRÁFICAS DE RECEPCIÓN"_s,
        u"Toca cualquier miniatura para verla en pantalla completa con zoom interactivo."_s, false, fondo);
    detalle->setFotos({tresFotos().at(0), u"roto"_s, tresFotos().at(2)});
    columna->addWidget(formulario);
    columna->addWidget(vacio);
    columna->addWidget(detalle);
    columna->addStretch(1);
    for (const int ancho : {720, 420}) {
        // heightForWidth() gives -1 when the layout doesn't depend on width, and 760 takes its
        // place. This height is provisional: it gives the layout its real width.
        fondo->resize(ancho, fondo->heightForWidth(ancho) > 0 ? fondo->heightForWidth(ancho) : 760);
        fondo->show();
        // Measured again once shown, when the strips know their width. The 40 extra pixels leave
        // some margin at the bottom.
        fondo->resize(ancho, qMax(fondo->sizeHint().height(), fondo->minimumSizeHint().height()) + 40);
        saveScreenshot(fondo, u"miniaturas_fotos_%1"_s.arg(ancho));
    }

    for (const QSize tamano : {QSize(1100, 760), QSize(420, 760)}) {
        m_pantalla->resize(tamano);
        asentar();
        GaleriaFotosDialog::show(m_pantalla.get(), tresFotos(), u"FOTOS Y EVIDENCIAS DE RECEPCIÓN"_s, 1);
        auto *g = m_pantalla->findChild<QDialog *>(u"galeriaFotos"_s);
        saveScreenshot(g, u"galeria_fotos_%1"_s.arg(tamano.width()));
        // The gallery is closed and let go before the next size. Otherwise findChild() in the next
        // round could return the old dialog and save the same picture twice.
        g->reject();
        asentar();
    }
    // Back to the size init() gives the screen, so the sheet isn't captured over the narrow one.
    // With nine photos its text offers three more.
    m_pantalla->resize(900, 700);
    abrirHoja(9);
    saveScreenshot(ventanaVisible(u"hojaFotosRecepcion"_s), u"hoja_fotos_recepcion"_s);
}

// Provides main() with a QApplication, which the widgets need. The include after it brings in the
// moc output, required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFotosPantalla)
#include "test_fotos_pantalla.moc"
