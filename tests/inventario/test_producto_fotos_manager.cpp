// The product photo manager as a user drives it: the principal rule, every source with its
// message, the address dialog, the extensions, and which files stay on disk after the
// host saves or discards the list.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "features/inventario/presentation/producto_form_screen.h"
#include "features/inventario/presentation/widgets/producto_fotos_manager_widget.h"
#include "features/inventario/services/fotos_entrantes.h"
#include "features/tienda_pos/presentation/visor_foto.h"
#include "navigation/page_stack.h"
#include "platform/image_picker_client.h"
#include "plugin_registry.h"
#include "support/fakes/fake_image_picker.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/cargador_fotos.h"
#include "utils/producto_image_helper.h"
#include "widgets/boton_progreso.h"
#include "widgets/campo_formulario.h"
#include "widgets/snack_bar.h"

#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Encodes a real picture in memory, so the bytes pass the checks that plain text such as "hola"
// must fail. The default 40 by 30 keeps files small; callers pass a size when scaling or zoom
// matters.
QByteArray png(const QColor &color = Qt::red, int ancho = 40, int alto = 30)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so it is filled before it is saved.
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// One character per photo, in list order: "010" means three photos with the second one principal.
// A single comparison then checks the count, the place of the flag and that no other photo carries
// it.
QString principales(const Rows &fotos)
{
    QString s;
    for (const Row &f : fotos)
        s += rowInt(f, u"es_principal"_s) == 1 ? u'1' : u'0';
    return s;
}

QStringList urls(const Rows &fotos)
{
    QStringList l;
    for (const Row &f : fotos)
        l << rowText(f, u"url"_s);
    return l;
}

// Names come back sorted, so an expected list has to be in name order too.
QStringList archivosCarpeta()
{
    return QDir(ProductoImageHelper::cachedFolder()).entryList(QDir::Files, QDir::Name);
}

// A reference that yields no local name becomes an empty text, so the comparison fails with a
// readable message instead of the test reading an empty optional.
QString nombreLocal(const QString &referencia)
{
    return ProductoImageHelper::nombreLocal(referencia).value_or(QString());
}

// A manager on its own, in a window, with the lists its host heard.
struct Gestor {
    explicit Gestor(ProductoFotosManagerWidget::Datos datos = {})
    {
        ventana.resize(900, 800);
        // The window is the parent and owns the manager, so nothing deletes it by hand. The
        // callback keeps every list it is given, so tests can look at the last one or count them.
        gestor = new ProductoFotosManagerWidget(datos, [this](const Rows &f) { reportes << f; }, &ventana);
        gestor->resize(860, 560);
        ventana.show();
        (void)QTest::qWaitForWindowExposed(&ventana);
        asentar();
    }
    // findChild also returns hidden dialogs, so null means the dialog was destroyed, not merely
    // closed from view.
    QDialog *dialogoUrl() const { return ventana.findChild<QDialog *>(u"dialogoAgregarUrl"_s); }

    QWidget ventana;
    ProductoFotosManagerWidget *gestor = nullptr;
    QList<Rows> reportes;
};
} // namespace

// Qt Test calls init() and cleanup() around every data row, so each one starts with its own
// environment, database, fake plug-ins and empty clipboard. Tests of the manager alone use Gestor,
// which records what the host hears; tests that need saving or leaving use FormConFotos, which
// opens the real form over a stored product. Files on disk are checked by listing the photo
// folder.
class TestProductoFotosManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        // The environment comes first, since the database opened on the next line has to belong to
        // this test.
        m_env = std::make_unique<TestEnv>();
        DatabaseHelper::instance().database();
        engine::PluginRegistry::unregisterAll();
        m_fakes = installFakePlugins();
        // The clipboard outlives a test, and the empty clipboard row depends on finding nothing
        // left by an earlier one.
        QGuiApplication::clipboard()->clear();
        SnackBar::clearLog();
    }
    void cleanup()
    {
        // The photo loader is dealt with while the environment still exists. The reset stays last
        // because it destroys the TestEnv that the test ran in.
        CargadorFotos::instance().esperar();
        asentar();
        m_env.reset();
    }

    void reglaDeLaPrincipal_data();
    void reglaDeLaPrincipal();
    void fuentes_data();
    void fuentes();
    void dialogoDeDireccion_data();
    void dialogoDeDireccion();
    void extensiones_data();
    void extensiones();
    void archivosTrasGuardarYDescartar();
    void quitarTodasBorraLasFilas();
    void pantallaCompleta();
    void capturas_data();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
};

void TestProductoFotosManager::reglaDeLaPrincipal_data()
{
    // Steps: a = add a photo, mN = mark photo N principal, qN = remove photo N, sN = select N.
    QTest::addColumn<QString>("pasos");
    QTest::addColumn<QString>("principal");  // one flag per photo, in order
    QTest::addColumn<QStringList>("orden");   // the photos left, by the step that added them
    QTest::addColumn<int>("seleccionada");
    QTest::newRow("una a la vacía") << u"a"_s << u"1"_s << QStringList{u"0"_s} << 0;
    // Each added photo becomes the selected one, so three additions end on index 2, while the
    // principal flag stays on the first.
    QTest::newRow("tres") << u"a a a"_s << u"100"_s << QStringList{u"0"_s, u"1"_s, u"2"_s} << 2;
    QTest::newRow("marcar la tercera") << u"a a a m2"_s << u"001"_s << QStringList{u"0"_s, u"1"_s, u"2"_s} << 2;
    QTest::newRow("quitar la principal") << u"a a a s0 q0"_s << u"10"_s << QStringList{u"1"_s, u"2"_s} << 0;
    // The flag goes to the first photo left, not to the neighbour that moved into the gap: photo 0
    // gets it and photo 2 does not.
    QTest::newRow("quitar la marcada") << u"a a a m1 q1"_s << u"10"_s << QStringList{u"0"_s, u"2"_s} << 1;
    // The selection was on index 2, which no longer exists, so it moves back to 1, the new last
    // photo.
    QTest::newRow("quitar la última elegida") << u"a a a q2"_s << u"10"_s << QStringList{u"0"_s, u"1"_s} << 1;
    QTest::newRow("quitar todas") << u"a a q0 q0"_s << u""_s << QStringList{} << 0;
    // With one photo, marking 5 and removing 7 are out of range and must change nothing.
    QTest::newRow("fuera de la lista") << u"a m5 q7"_s << u"1"_s << QStringList{u"0"_s} << 0;
    // The step counter does not restart after a removal, so the second photo is number 1. Entering
    // an empty list, it becomes principal.
    QTest::newRow("otra después de quitar todas") << u"a q0 a"_s << u"1"_s << QStringList{u"1"_s} << 0;
}

void TestProductoFotosManager::reglaDeLaPrincipal()
{
    QFETCH(QString, pasos);
    QFETCH(QString, principal);
    QFETCH(QStringList, orden);
    QFETCH(int, seleccionada);
    Gestor g;
    int agregadas = 0;
    for (const QString &paso : pasos.split(u' ')) {
        // The number after the letter is the position at that moment, not the step that added the
        // photo. For a bare "a" it reads as 0 and is not used.
        const int n = paso.mid(1).toInt();
        // The counter goes into the address, so the final addresses tell which photos survived and
        // in what order.
        if (paso == u"a"_s)
            g.gestor->agregarDelCatalogo({u"https://fotos.mx/%1.jpg"_s.arg(agregadas++)});
        else if (paso.startsWith(u'm'))
            g.gestor->_marcarComoPrincipal(n);
        else if (paso.startsWith(u'q'))
            g.gestor->_eliminarFoto(n);
        else if (paso.startsWith(u's'))
            g.gestor->seleccionar(n);
    }
    QStringList esperadas;
    for (const QString &i : orden)
        esperadas << u"https://fotos.mx/%1.jpg"_s.arg(i);
    // The host heard the starting (empty) list, then every change.
    QVERIFY(!g.reportes.isEmpty());
    const Rows &ultimo = g.reportes.last();
    QCOMPARE(urls(ultimo), esperadas);
    QCOMPARE(principales(ultimo), principal);
    QCOMPARE(g.gestor->seleccionada(), seleccionada);
    // The expected text comes from the widget's own function, so this checks that the label was
    // refreshed with the right count, not its wording.
    QCOMPARE(g.gestor->findChild<QLabel *>(u"lblConteoFotos"_s)->text(),
             ProductoFotosManagerWidget::textoConteo(int(orden.size())));
    // isVisible() is true only when the window is showing too, which Gestor takes care of.
    QCOMPARE(g.gestor->findChild<QLabel *>(u"lblSinFotos"_s)->isVisible(), orden.isEmpty());
}

void TestProductoFotosManager::fuentes_data()
{
    QTest::addColumn<QString>("fuente");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("esError");
    QTest::addColumn<QStringList>("agregadas");  // patterns of the urls added
    QTest::addColumn<QString>("textoDialogo");   // the address dialog's text, when it opens

    // The p7 part is the product id that fuentes() sets below, so the two must change together. %1
    // takes the extension, and the anchors make the whole reference match.
    const QString archivo = u"^local://fotos_productos/p7_\\d{13}_1\\d{3}\\.%1$"_s;
    // The fake camera hands over PNG bytes, yet the stored name ends in jpg: this source does not
    // take its extension from the content.
    QTest::newRow("cámara") << u"camara"_s << u"¡Foto capturada y guardada en el dispositivo!"_s << false
                            << QStringList{archivo.arg(u"jpg"_s)} << QString();
    QTest::newRow("cámara sin plug-in") << u"sin-camara"_s
                                        << u"No se pudo abrir la cámara: "_s + ImagePickerClient::sinCamara() << true
                                        << QStringList{} << QString();
    QTest::newRow("cámara cancelada") << u"camara-cancelada"_s << QString() << false << QStringList{} << QString();
    QTest::newRow("cámara que no es imagen")
        << u"camara-texto"_s << u"No se pudo abrir la cámara: la foto recibida no es una imagen que se pueda guardar."_s
        << true << QStringList{} << QString();
    // Four files are chosen and two are kept: Foto.PNG as png and sin_extension as jpg. The empty
    // file is dropped without a word, while notas.jpg is named. One refused file is enough to give
    // the message the error colour, even though photos were saved.
    QTest::newRow("archivos con uno vacío y otro que no es imagen")
        << u"archivos"_s
        << u"¡Se guardaron 2 foto(s) en el dispositivo! Se omitió «notas.jpg»: no es una imagen que se pueda guardar."_s
        << true << QStringList{archivo.arg(u"png"_s), archivo.arg(u"jpg"_s)} << QString();
    QTest::newRow("imagen del portapapeles") << u"portapapeles-imagen"_s
                                             << u"¡Imagen pegada y guardada en el dispositivo!"_s << false
                                             << QStringList{archivo.arg(u"png"_s)} << QString();
    QTest::newRow("data url larga") << u"data-larga"_s << u"¡Imagen guardada en el dispositivo!"_s << false
                                    << QStringList{archivo.arg(u"jpg"_s)} << QString();
    // A data address this short is not stored as an image; it goes to the address dialog, where
    // the user can see and correct it.
    QTest::newRow("data url corta") << u"data-corta"_s << QString() << false << QStringList{}
                                    << u"data:image/png;base64,AAAA"_s;
    QTest::newRow("dirección") << u"direccion"_s << u"¡Enlace de imagen pegado desde el portapapeles!"_s << false
                               << QStringList{u"^https://fotos\\.mx/balata-1\\.jpg$"_s} << QString();
    // A bare file name is not added straight away like a full address; the dialog opens with it
    // filled in.
    QTest::newRow("nombre suelto") << u"nombre"_s << QString() << false << QStringList{} << u"BAL-001.jpg"_s;
    QTest::newRow("portapapeles vacío") << u"vacio"_s
                                        << u"El portapapeles no contiene ninguna imagen copiada ni enlace."_s << true
                                        << QStringList{} << QString();
}

void TestProductoFotosManager::fuentes()
{
    QFETCH(QString, fuente);
    QFETCH(QString, mensaje);
    QFETCH(bool, esError);
    QFETCH(QStringList, agregadas);
    QFETCH(QString, textoDialogo);

    std::shared_ptr<FakeImagePicker> camara;
    // "sin-camara" does not begin with "camara", so that row gets no fake camera and reaches the
    // message for a missing plug-in.
    if (fuente.startsWith(u"camara"_s)) {
        camara = FakeImagePicker::install();
        // An empty optional plays the user who cancels, which must end with neither a message nor
        // a photo.
        camara->setNextImage(fuente == u"camara-cancelada"_s ? std::nullopt
                             : fuente == u"camara-texto"_s   ? std::optional<QByteArray>("hola")
                                                             : std::optional<QByteArray>(png()));
    }
    const QString dir = m_env->root();
    if (fuente == u"archivos"_s) {
        // These QFile objects live only in this block. Leaving it closes and flushes them, so the
        // contents are on disk before the manager reads them.
        QFile a(dir + u"/Foto.PNG"_s), vacio(dir + u"/vacia.jpg"_s), texto(dir + u"/notas.jpg"_s),
            sinExt(dir + u"/sin_extension"_s);
        QVERIFY(a.open(QIODevice::WriteOnly) && a.write(png()) > 0);
        // Opening for writing is enough to create the file with zero bytes.
        QVERIFY(vacio.open(QIODevice::WriteOnly));
        QVERIFY(texto.open(QIODevice::WriteOnly) && texto.write("no soy una foto") > 0);
        QVERIFY(sinExt.open(QIODevice::WriteOnly) && sinExt.write(png(Qt::blue)) > 0);
        m_fakes.fileSelector->setNextFiles({a.fileName(), vacio.fileName(), texto.fileName(), sinExt.fileName()});
    }
    if (fuente == u"portapapeles-imagen"_s)
        m_fakes.clipboardImages->setImage(png());
    // Sources missing from this table leave the clipboard text as init() cleared it. The spaces
    // around the web address check that it is trimmed before being added.
    const QHash<QString, QString> textos{
        {u"data-larga"_s, u"data:image/png;base64,"_s + QString::fromLatin1(png().toBase64())},
        {u"data-corta"_s, u"data:image/png;base64,AAAA"_s},
        {u"direccion"_s, u"  https://fotos.mx/balata-1.jpg "_s},
        {u"nombre"_s, u"BAL-001.jpg"_s},
    };
    if (textos.contains(fuente))
        QGuiApplication::clipboard()->setText(textos.value(fuente));

    ProductoFotosManagerWidget::Datos datos;
    datos.productoId = 7;
    Gestor g(datos);
    // Building the manager already reports the starting list, so the count is taken after that and
    // compared at the end.
    const int antes = int(g.reportes.size());
    if (fuente.startsWith(u"camara"_s) || fuente == u"sin-camara"_s)
        g.gestor->_capturarCamara();
    else if (fuente == u"archivos"_s)
        g.gestor->_seleccionarArchivosOGaleria();
    else
        g.gestor->_pegarDesdePortapapeles();

    if (!mensaje.isEmpty()) {
        // The message may arrive after the call returns, so the event loop is allowed to run until
        // it does.
        QTRY_COMPARE(SnackBar::lastText(), mensaje);
        QCOMPARE(SnackBar::log().last().color, esError ? QColor(0xD3, 0x2F, 0x2F) : QColor(0x0B, 0x46, 0x33));
    } else {
        // With no message to wait for, a short pause gives an unwanted one time to appear.
        QTest::qWait(100);
        asentar();
        QCOMPARE(SnackBar::lastText(), QString());
    }
    if (!textoDialogo.isEmpty()) {
        QTRY_VERIFY(g.dialogoUrl());
        QCOMPARE(g.dialogoUrl()->findChild<CampoFormulario *>(u"campoUrlImagen"_s)->text(), textoDialogo);
    } else {
        QVERIFY(!g.dialogoUrl());
    }
    const QStringList puestas = urls(g.gestor->fotos());
    // The sizes are compared first because the loop uses one index for both lists; a mismatch ends
    // the test here.
    QCOMPARE(puestas.size(), agregadas.size());
    for (int i = 0; i < agregadas.size(); ++i)
        QVERIFY2(QRegularExpression(agregadas.at(i)).match(puestas.at(i)).hasMatch(), qPrintable(puestas.at(i)));
    QCOMPARE(g.reportes.size() > antes, !agregadas.isEmpty());
    // Only photos that were stored left a file, each one a picture.
    QStringList esperados;
    // Web addresses are kept as they are and leave no file, so only local references count.
    for (const QString &url : puestas) {
        if (url.startsWith(u"local://"_s))
            esperados << nombreLocal(url);
    }
    // The references are in the order they were added, but the folder is listed by name.
    esperados.sort();
    QCOMPARE(archivosCarpeta(), esperados);
    // The first photo added becomes principal and the rest do not: two photos give "10", one gives
    // "1".
    QCOMPARE(principales(g.gestor->fotos()), agregadas.isEmpty() ? QString() : u"1"_s + QString(agregadas.size() - 1, u'0'));
}

// Accepted texts are web addresses with a server, or a bare file name, which may contain spaces.
// Paths of any kind, other schemes and local references are refused.
void TestProductoFotosManager::dialogoDeDireccion_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("acepta");
    QTest::newRow("https") << u"https://img.mx/a.jpg"_s << true;
    QTest::newRow("http") << u"http://img.mx/a.jpg?v=2"_s << true;
    QTest::newRow("nombre suelto") << u" BAL-001.jpg "_s << true;
    QTest::newRow("nombre con espacio") << u"balata 150.png"_s << true;
    QTest::newRow("ruta de Windows") << u"C:\\fotos\\a.jpg"_s << false;
    QTest::newRow("ruta de la pc") << u"/home/tienda/a.jpg"_s << false;
    QTest::newRow("ruta de red") << u"\\\\servidor\\a.jpg"_s << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("ftp") << u"ftp://img.mx/a.jpg"_s << false;
    QTest::newRow("subcarpeta") << u"cat/a.jpg"_s << false;
    // There is no separator here; the dots alone are enough for a refusal.
    QTest::newRow("hacia arriba") << u"..a.jpg"_s << false;
    QTest::newRow("local") << u"local://fotos_productos/x.jpg"_s << false;
    QTest::newRow("https sin servidor") << u"https://"_s << false;
}

void TestProductoFotosManager::dialogoDeDireccion()
{
    QFETCH(QString, texto);
    QFETCH(bool, acepta);
    // The rule is checked on its own and then through the dialog with the same text, so the two
    // cannot drift apart.
    QCOMPARE(ProductoFotosManagerWidget::direccionAceptable(texto), acepta);

    Gestor g;
    g.gestor->_mostrarDialogoAgregarUrl(texto);
    QDialog *dialogo = g.dialogoUrl();
    QVERIFY(dialogo);
    QTest::mouseClick(dialogo->findChild<QPushButton *>(u"btnAgregarUrl"_s), Qt::LeftButton);
    asentar();
    // What gets added is the trimmed text: " BAL-001.jpg " is stored without its spaces.
    QCOMPARE(urls(g.gestor->fotos()), acepta ? QStringList{texto.trimmed()} : QStringList{});
    QCOMPARE(bool(g.dialogoUrl()), !acepta);  // a refused text keeps it open, with the reason
    if (!acepta)
        QVERIFY(g.dialogoUrl()->findChild<CampoFormulario *>(u"campoUrlImagen"_s)->mensaje().contains(u"http"_s));
}

void TestProductoFotosManager::extensiones_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("extension");
    QTest::newRow("mayúsculas") << u"Foto.PNG"_s << u"png"_s;
    // jpeg is a known extension and is kept as written, in lower case, not shortened to jpg.
    QTest::newRow("jpeg") << u"c:/x/a.JPEG"_s << u"jpeg"_s;
    QTest::newRow("webp") << u"a.webp"_s << u"webp"_s;
    QTest::newRow("gif") << u"a.gif"_s << u"gif"_s;
    QTest::newRow("bmp") << u"a.bmp"_s << u"bmp"_s;
    QTest::newRow("sin extensión") << u"foto"_s << u"jpg"_s;
    // Anything outside the known list, or no extension at all, falls back to jpg, so a name from
    // outside never decides on an unexpected file type.
    QTest::newRow("otra") << u"a.tiff"_s << u"jpg"_s;
    QTest::newRow("peligrosa") << u"a.php"_s << u"jpg"_s;
    // The .png here is followed by a slash, so it is not the ending of the name and does not
    // count.
    QTest::newRow("con diagonal") << u"a.png/..x"_s << u"jpg"_s;
}

void TestProductoFotosManager::extensiones()
{
    QFETCH(QString, nombre);
    QFETCH(QString, extension);
    QCOMPARE(FotosEntrantes::extensionDe(nombre), extension);
    // A picture shrunk on the way in is JPEG whatever its name said.
    if (extension == u"png"_s) {
        // The picture is scaled by 2/3, from 2400 by 1800 to 1600 by 1200, keeping its
        // proportions. Only the row that expects png gets this far, which makes the change to .jpg
        // visible.
        const auto salida = FotosEntrantes::guardar({nombre, {}, png(Qt::green, 2400, 1800), extension}, 3);
        QCOMPARE(salida.estado, FotosEntrantes::Salida::Estado::Guardada);
        QVERIFY(salida.referencia.endsWith(u".jpg"_s));
        QCOMPARE(QImage(*ProductoImageHelper::resolverArchivoLocal(salida.referencia)).size(), QSize(1600, 1200));
    }
}

namespace {
// A product stored with two photo files, and the form open on it.
struct FormConFotos {
    FormConFotos()
    {
        // The counter is shared by all instances, so two products in the same database get
        // different keys, such as BAL-1 and BAL-2.
        static int n = 0;
        CatalogoDb &catalogo = DatabaseHelper::instance().catalogo();
        id = catalogo.saveProducto(Row{{u"clave"_s, u"BAL-%1"_s.arg(++n)}, {u"descripcion"_s, u"Balata"_s},
                                       {u"precio_publico"_s, 100.0}, {u"stock"_s, 1.0}});
        // The files are written before the rows because the rows store the references returned
        // here. The product is saved even earlier, since its id is needed for both.
        a = ProductoImageHelper::guardarImagenLocal(png(Qt::red), u"png"_s, id);
        b = ProductoImageHelper::guardarImagenLocal(png(Qt::blue), u"png"_s, id);
        catalogo.sincronizarFotosProducto(id, {Row{{u"url"_s, a}, {u"es_principal"_s, 1}}, Row{{u"url"_s, b}}});
        stack.resize(1000, 900);
        stack.push(raiz);
        form = new ProductoFormScreen(*catalogo.getProductoById(id));
        // The form goes on top of a base page, so there is something to return to. The callback
        // collects what the form hands back when it closes.
        stack.push(form, raiz, [this](const QVariant &r) { resultados << r; });
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        asentar();
    }
    ProductoFotosManagerWidget *gestor() const { return form->fotosManager(); }
    void guardar()
    {
        // Saving goes through the real button, so the form's own checks and its closing are
        // exercised as well.
        QTest::mouseClick(form->findChild<BotonProgreso *>(u"btnGuardarProducto"_s), Qt::LeftButton);
        asentar();
    }
    Rows filas() const
    {
        // Rows are read straight from the table in their stored order, so a comparison also
        // catches photos saved in the wrong position.
        return DatabaseHelper::instance().database().rawQuery(
            u"SELECT url, es_principal FROM producto_fotos WHERE producto_id = ? ORDER BY orden"_s, {id});
    }
    QString fotoUrl() const
    {
        return rowText(*DatabaseHelper::instance().catalogo().getProductoById(id), u"foto_url"_s);
    }

    qint64 id = 0;
    QString a, b;
    PageStack stack;
    QWidget *raiz = new QWidget;
    ProductoFormScreen *form = nullptr;
    QList<QVariant> resultados;
};
} // namespace

void TestProductoFotosManager::archivosTrasGuardarYDescartar()
{
    QString c;
    {
        FormConFotos f;
        // The form has no photo list until the manager's first report reaches it, so the test
        // waits for that before touching anything.
        QTRY_VERIFY(f.form->fotosReportadas().has_value());
        QCOMPARE(urls(*f.form->fotosReportadas()), (QStringList{f.a, f.b}));
        QFile nueva(m_env->root() + u"/nueva.png"_s);
        QVERIFY(nueva.open(QIODevice::WriteOnly) && nueva.write(png(Qt::green)) > 0);
        // Closing flushes the bytes to disk before the manager is told to read the file.
        nueva.close();
        m_fakes.fileSelector->setNextFiles({nueva.fileName()});
        f.gestor()->_seleccionarArchivosOGaleria();
        QTRY_COMPARE(f.gestor()->fotos().size(), 3);
        c = rowText(f.gestor()->fotos().last(), u"url"_s);
        // Index 0 is the red photo, the principal one. What remains is the blue photo and the new
        // one, with the flag passed to the blue.
        f.gestor()->_eliminarFoto(0);
        // Removed but not saved yet: its file is still there, in case the user leaves.
        QCOMPARE(archivosCarpeta(), (QStringList{nombreLocal(f.a), nombreLocal(f.b), nombreLocal(c)}));
        f.guardar();
        // Exactly one result, true, shows that the form saved and closed once.
        QCOMPARE(f.resultados, QList<QVariant>{true});
        QCOMPARE(urls(f.filas()), (QStringList{f.b, c}));
        QCOMPARE(principales(f.filas()), u"10"_s);
        // The product's own foto_url follows the new principal, not the removed photo.
        QCOMPARE(f.fotoUrl(), f.b);
        // Saved: the dropped photo's file goes, the stored ones stay.
        QCOMPARE(archivosCarpeta(), (QStringList{nombreLocal(f.b), nombreLocal(c)}));
    }
    // Both blocks share one environment, so the first product's files are still there and belong
    // in the final listing.
    const QStringList primeros = archivosCarpeta();
    {
        // Added and removed, then the form is left: the stored list and files stay as saved,
        // the file written for the discarded list goes.
        FormConFotos f;
        QTRY_VERIFY(f.form->fotosReportadas().has_value());
        m_fakes.clipboardImages->setImage(png(Qt::yellow));
        f.gestor()->_pegarDesdePortapapeles();
        QTRY_COMPARE(f.gestor()->fotos().size(), 3);
        const QString d = rowText(f.gestor()->fotos().last(), u"url"_s);
        // The file is seen on disk before leaving, so its absence at the end proves it was deleted
        // and not just never written.
        QVERIFY(QFile::exists(*ProductoImageHelper::resolverArchivoLocal(d)));
        f.gestor()->_eliminarFoto(0);
        // Popping the page leaves the form without saving, so the removal above must not reach the
        // table or the file of photo a.
        f.stack.pop();
        asentar();
        QCOMPARE(urls(f.filas()), (QStringList{f.a, f.b}));
        QStringList quedan = primeros + QStringList{nombreLocal(f.a), nombreLocal(f.b)};
        // The list now mixes files of two products, so it is sorted to match the folder listing.
        quedan.sort();
        QCOMPARE(archivosCarpeta(), quedan);
    }
}

void TestProductoFotosManager::quitarTodasBorraLasFilas()
{
    FormConFotos f;
    QTRY_VERIFY(f.form->fotosReportadas().has_value());
    f.gestor()->_eliminarFoto(0);
    // Index 0 again: once the first photo is gone, the second has moved into its place.
    f.gestor()->_eliminarFoto(0);
    // The list is present but empty. That has to stay different from no list reported yet, because
    // saving this one deletes the stored rows.
    QCOMPARE(f.form->fotosReportadas()->size(), 0);
    f.guardar();
    QCOMPARE(f.resultados, QList<QVariant>{true});
    QCOMPARE(f.filas().size(), 0);
    // With no photos left, the product's main photo is cleared too instead of pointing at a
    // deleted file.
    QCOMPARE(f.fotoUrl(), QString());
    QCOMPARE(archivosCarpeta(), QStringList{});
}

void TestProductoFotosManager::pantallaCompleta()
{
    const QString foto = ProductoImageHelper::guardarImagenLocal(png(Qt::darkGreen, 400, 300), u"png"_s, 1);
    ProductoFotosManagerWidget::Datos datos;
    datos.fotosIniciales = Rows{Row{{u"url"_s, foto}, {u"es_principal"_s, 1}}};
    Gestor g(datos);
    QTest::mouseClick(g.gestor->findChild<QToolButton *>(u"btnPantallaCompleta"_s), Qt::LeftButton);
    auto *dialogo = g.ventana.findChild<QDialog *>(u"fotoPantallaCompleta"_s);
    QVERIFY(dialogo);
    auto *visor = dialogo->findChild<VisorFoto *>();
    // The image is loaded in the background, so the zoom is tried only once the viewer has it.
    QTRY_COMPARE(visor->estado(), VisorFoto::Estado::Imagen);
    // Zoom is clamped at both ends: 0.1 is raised to 0.5, and 9 is lowered to kZoomMaximo.
    visor->setZoom(0.1);
    QCOMPARE(visor->zoom(), 0.5);
    visor->setZoom(9);
    QCOMPARE(visor->zoom(), VisorFoto::kZoomMaximo);
    QTest::mouseClick(dialogo->findChild<QToolButton *>(u"btnCerrarPantallaCompleta"_s), Qt::LeftButton);
    asentar();
    // The dialog must be destroyed on closing, otherwise each opening would leave another one
    // under the window.
    QVERIFY(!g.ventana.findChild<QDialog *>(u"fotoPantallaCompleta"_s));
}

void TestProductoFotosManager::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::newRow("1280") << 1280;
    QTest::newRow("500") << 500;
}

void TestProductoFotosManager::capturas()
{
    QFETCH(int, ancho);
    FormConFotos f;
    f.stack.resize(ancho, 1500);
    QTRY_VERIFY(f.form->fotosReportadas().has_value());
    // The address points to the local machine, where no image is served, so the capture shows a
    // photo that failed to load without needing the internet.
    f.gestor()->agregarDelCatalogo({u"https://127.0.0.1:1/no-hay.jpg"_s});
    // Index 1 is the second stored photo; the one that cannot load sits at index 2. The capture
    // therefore shows the flag away from the first place.
    f.gestor()->_marcarComoPrincipal(1);
    CargadorFotos::instance().esperar();
    QTest::qWait(300);
    asentar();
    // The manager may lie below the visible part of the form, so it is scrolled into view before
    // the picture is taken.
    auto *scroll = f.form->findChild<QScrollArea *>();
    if (scroll)
        scroll->ensureWidgetVisible(f.gestor());
    asentar();
    // The width is part of the name, so the 1280 and 500 captures do not overwrite each other.
    saveScreenshot(&f.stack, u"producto_form_fotos_%1"_s.arg(ancho));
}

// Unlike a main without a GUI, this one creates the QApplication that the windows, mouse clicks
// and clipboard of these tests need.
QTEST_MAIN(TestProductoFotosManager)
#include "test_producto_fotos_manager.moc"
