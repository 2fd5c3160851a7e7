#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"
#include "platform/http_client_factory.h"
#include "utils/cargador_fotos.h"
#include "utils/producto_image_helper.h"
#include "widgets/producto_image_view.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// An 8 by 8 picture of one colour. Equal colours give equal bytes, so a test can compare a stored
// file byte for byte, and another colour marks another photo.
QByteArray pngBytes(const QColor &color = Qt::red)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QString dataUrl(const QByteArray &bytes)
{
    return u"data:image/png;base64,"_s + QString::fromLatin1(bytes.toBase64());
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray leerDatos(const QString &ruta)
{
    QFile archivo(testDataPath(ruta));
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
}

using Forma = CargadorFotos::Forma;
} // namespace

class TestProductoImagenes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The test certificate is the one root trusted here, so https to the loopback
        // server is verified like any other.
        QSslConfiguration contexto = QSslConfiguration::defaultConfiguration();
        // setCaCertificates replaces the whole list of roots instead of adding to it. It runs
        // once, before the first init, so the override is in place for every test.
        contexto.setCaCertificates({QSslCertificate(leerDatos(u"tls/selfsigned.crt"_s), QSsl::Pem)});
        MyHttpOverrides::install(contexto);
    }
    void init();
    void cleanup() { m_env.reset(); }

    void savedFilesGetFreshNames();
    void decodeBase64_data();
    void decodeBase64();
    void referencesResolve_data();
    void referencesResolve();
    void onlyPhotoFolderFilesAreDeleted();
    void imageAddress_data();
    void imageAddress();
    void imageBaseFollowsTheProviders();
    void inlinePhotosMoveIntoFilesOnce();
    void imageViewShowsEachForm();
    void imageViewLoadsABareNameFromTheProvider();
    void loaderReadsOnlyItsThreeForms_data();
    void loaderReadsOnlyItsThreeForms();
    void loaderScalesToTheView();

private:
    QString folder() const { return ProductoImageHelper::cachedFolder(); }
    std::unique_ptr<TestEnv> m_env;
};

void TestProductoImagenes::init()
{
    // The old environment must be gone before the new one is built. Assigning alone would
    // construct the new TestEnv first and destroy the old one afterwards.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    DatabaseHelper::instance().database();  // the open points the photo folder beside the file
}

void TestProductoImagenes::savedFilesGetFreshNames()
{
    QCOMPARE(folder(), m_env->root() + u"/documents/fotos_productos"_s);
    // The extension comes from the argument and not from the bytes: ".JPG" loses its dot and its
    // capitals, and PNG data is stored under .jpg. Product 12 gives the p12_ start of the name.
    const QString a = ProductoImageHelper::guardarImagenLocal(pngBytes(), u".JPG"_s, 12);
    QVERIFY(QRegularExpression(u"^local://fotos_productos/p12_\\d{13}_1\\d{3}\\.jpg$"_s).match(a).hasMatch());
    // Product id 0 stands for no product, so the name has no p part.
    const QString b = ProductoImageHelper::guardarImagenLocal(pngBytes(), u"png"_s, 0);
    QVERIFY(QRegularExpression(u"^local://fotos_productos/\\d{13}_1\\d{3}\\.png$"_s).match(b).hasMatch());

    // Many photos in one instant: every one keeps its own file.
    QSet<QString> names;
    for (int i = 0; i < 50; ++i)
        names.insert(ProductoImageHelper::guardarImagenLocal(QByteArray::number(i), u"jpg"_s, 3));
    QCOMPARE(names.size(), 50);
    // The 50 photos of the loop and the two saved before it make 52 files. A name used twice would
    // have overwritten a file and lowered the count.
    QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 52);
}

void TestProductoImagenes::decodeBase64_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("decodes");
    const QString base64 = QString::fromLatin1(pngBytes().toBase64());
    QTest::newRow("data url") << dataUrl(pngBytes()) << true;
    // The line break and the space in the middle are skipped, as base64 text is often wrapped.
    QTest::newRow("base64 suelto con saltos") << base64.left(40) + u"\r\n "_s + base64.mid(40) << true;
    // Text without a data: prefix counts as base64 only from 60 characters on, which keeps a short
    // file name from being taken for a photo. Sixty letters A decode to 45 bytes.
    QTest::newRow("59 caracteres") << QString(59, u'A') << false;
    QTest::newRow("60 caracteres") << QString(60, u'A') << true;
    // The 80 letters put this row and the next two over the length limit, so they are refused for
    // what they contain and not for being short.
    QTest::newRow("direccion web") << u"https://x.mx/"_s + QString(80, u'A') << false;
    QTest::newRow("referencia local") << u"local://fotos_productos/"_s + QString(80, u'A') << false;
    QTest::newRow("no es base64") << QString(80, u'*') << false;
}

void TestProductoImagenes::decodeBase64()
{
    QFETCH(QString, reference);
    QFETCH(bool, decodes);
    const auto bytes = ProductoImageHelper::decodeBase64(reference);
    QCOMPARE(bytes.has_value(), decodes);
    // Only the data: row is compared byte for byte; the bare base64 rows check no more than that
    // something decodes.
    if (decodes && reference.startsWith(u"data:"_s))
        QCOMPARE(*bytes, pngBytes());
}

void TestProductoImagenes::referencesResolve_data()
{
    // The column holds a key instead of the reference, because the real text depends on the
    // generated file name and on the root of the row's own environment, known only once the test
    // runs.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("resolves");
    QTest::newRow("local") << u"local"_s << true;
    QTest::newRow("local sin archivo") << u"local-missing"_s << false;
    QTest::newRow("local con ..") << u"local-dotdot"_s << false;
    QTest::newRow("local con subcarpeta") << u"local-subdir"_s << false;
    QTest::newRow("ruta de la pc") << u"path"_s << false;
    QTest::newRow("recurso qrc") << u"qrc"_s << false;
    QTest::newRow("recurso :/") << u"resource"_s << false;
    QTest::newRow("ruta relativa") << u"relative"_s << false;
    QTest::newRow("ruta de red") << u"unc"_s << false;
    QTest::newRow("file url") << u"file-url"_s << false;
    QTest::newRow("web") << u"web"_s << false;
    QTest::newRow("data url") << u"data"_s << false;
    QTest::newRow("vacia") << u"empty"_s << false;
}

void TestProductoImagenes::referencesResolve()
{
    QFETCH(QString, kind);
    QFETCH(bool, resolves);
    const QString local = ProductoImageHelper::guardarImagenLocal(pngBytes(), u"png"_s, 1);
    // A real picture is put outside the photo folder and another in a subfolder. The forbidden
    // references that point to them therefore fail by rule and not because the file is missing.
    const QString outside = m_env->root() + u"/fuera.png"_s;
    QFile::copy(folder() + u'/' + local.section(u'/', -1), outside);
    QDir(folder()).mkdir(u"sub"_s);
    QFile::copy(outside, folder() + u"/sub/x.png"_s);

    // Each kind in the data table needs a key of the same spelling here: value() gives an empty
    // string for an unknown one, and that resolves to nothing too.
    const QHash<QString, QString> references{
        {u"local"_s, local},
        {u"local-missing"_s, u"local://fotos_productos/no_hay.jpg"_s},
        {u"local-dotdot"_s, u"local://fotos_productos/../fuera.png"_s},
        {u"local-subdir"_s, u"local://fotos_productos/sub/x.png"_s},
        {u"path"_s, outside},
        {u"relative"_s, u"fuera.png"_s},
        {u"unc"_s, u"//servidor/fotos/fuera.png"_s},
        {u"file-url"_s, u"file://"_s + outside},
        {u"qrc"_s, u"qrc:/tema/flecha_abajo.png"_s},
        {u"resource"_s, u":/tema/flecha_abajo.png"_s},
        {u"web"_s, u"https://fotos.mx/a.png"_s},
        {u"data"_s, dataUrl(pngBytes())},
        {u"empty"_s, u"  "_s},
    };
    const auto file = ProductoImageHelper::resolverArchivoLocal(references.value(kind));
    QCOMPARE(file.has_value(), resolves);
    if (resolves)
        QVERIFY(QFileInfo(*file).isFile());
}

void TestProductoImagenes::onlyPhotoFolderFilesAreDeleted()
{
    const QString local = ProductoImageHelper::guardarImagenLocal(pngBytes(), u"png"_s, 1);
    // The copy lies next to the photo folder, exactly where the reference with ".." leads, so a
    // delete that followed it would find a file to remove.
    const QString outside = m_env->root() + u"/documents/ravelto_local_copia.png"_s;
    QVERIFY(QFile::copy(folder() + u'/' + local.section(u'/', -1), outside));

    QVERIFY(!ProductoImageHelper::eliminarArchivoLocal(u"local://fotos_productos/../ravelto_local_copia.png"_s));
    QVERIFY(!ProductoImageHelper::eliminarArchivoLocal(outside));
    QVERIFY(QFile::exists(outside));
    QVERIFY(!ProductoImageHelper::eliminarArchivoLocal(u"local://fotos_productos/no_hay.jpg"_s));
    // The delete reports true only when it removed a file: the first call succeeds, after which
    // the reference no longer resolves and a second call returns false.
    QVERIFY(ProductoImageHelper::eliminarArchivoLocal(local));
    QVERIFY(!ProductoImageHelper::resolverArchivoLocal(local));
    QVERIFY(!ProductoImageHelper::eliminarArchivoLocal(local));
}

// An empty expected value means that the reference has no web address. An empty base means that no
// provider is stored.
void TestProductoImagenes::imageAddress_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("expected");
    // Base and name are joined with exactly one slash, whether both bring one, as here, or neither
    // does, as in the next row.
    QTest::newRow("una sola diagonal") << u"https://img.mx/cat/"_s << u"/bal-001.jpg"_s
                                       << u"https://img.mx/cat/bal-001.jpg"_s;
    QTest::newRow("sin diagonales") << u"https://img.mx/cat"_s << u"bal-001.jpg"_s << u"https://img.mx/cat/bal-001.jpg"_s;
    // A complete address ignores the provider's base and only loses the spaces around it.
    QTest::newRow("direccion completa") << u"https://img.mx"_s << u" http://otro.mx/a.jpg "_s << u"http://otro.mx/a.jpg"_s;
    QTest::newRow("local") << u"https://img.mx"_s << u"local://fotos_productos/a.jpg"_s << QString();
    QTest::newRow("file") << u"https://img.mx"_s << u"file:///c/a.jpg"_s << QString();
    QTest::newRow("data") << u"https://img.mx"_s << u"data:image/png;base64,AAAA"_s << QString();
    // With no base to join, the bare name comes back trimmed instead of being dropped.
    QTest::newRow("sin proveedor") << QString() << u" bal-001.jpg "_s << u"bal-001.jpg"_s;
    // Only web addresses leave the program's own folder: other schemes read local files.
    QTest::newRow("FILE en mayúsculas") << QString() << u"FILE:///etc/passwd"_s << QString();
    QTest::newRow("recurso interno") << QString() << u"qrc:/iconos/logo.png"_s << QString();
    QTest::newRow("ftp sin proveedor") << QString() << u"ftp://otro.mx/a.jpg"_s << QString();
    QTest::newRow("ruta de Windows") << QString() << u"C:/fotos/a.jpg"_s << QString();
    // The scheme is recognised in capitals too, but the address is returned as it was written.
    QTest::newRow("https sin proveedor") << QString() << u"HTTPS://img.mx/a.jpg"_s << u"HTTPS://img.mx/a.jpg"_s;
    QTest::newRow("vacia") << u"https://img.mx"_s << u"   "_s << QString();
}

void TestProductoImagenes::imageAddress()
{
    QFETCH(QString, base);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    Database &db = DatabaseHelper::instance().database();
    if (!base.isEmpty())
        db.insert(u"proveedores_datos"_s, Row{{u"nombre"_s, u"Catálogo"_s}, {u"url_imagenes"_s, base}});
    // The base is worked out when the database opens, so the provider inserted above counts only
    // after closing and opening again.
    DatabaseHelper::instance().closeForTests();
    DatabaseHelper::instance().database();  // the open refreshes the image base
    QCOMPARE(DatabaseHelper::construirUrlImagen(reference), expected);
}

void TestProductoImagenes::imageBaseFollowsTheProviders()
{
    Database &db = DatabaseHelper::instance().database();
    // A is stored first, with spaces around its address and without the default mark. It must lose
    // to B while B is active and come back trimmed once B is not.
    db.insert(u"proveedores_datos"_s, Row{{u"nombre"_s, u"A"_s}, {u"url_imagenes"_s, u" https://a.mx "_s}});
    const qint64 b = db.insert(u"proveedores_datos"_s,
                               Row{{u"nombre"_s, u"B"_s}, {u"url_imagenes"_s, u"https://b.mx"_s}, {u"es_default"_s, 1}});
    // After this runs, the tests ask the helper for the database again instead of using the
    // reference taken before the close.
    const auto reopen = [] {
        DatabaseHelper::instance().closeForTests();
        DatabaseHelper::instance().database();
    };
    reopen();
    QCOMPARE(DatabaseHelper::imageBase(), u"https://b.mx"_s);
    // The chosen base is also kept in the key-value store, and it has to follow the provider just
    // as imageBase() does.
    QCOMPARE(KeyValueStore::instance().getString(u"url_imagenes_default"_s), u"https://b.mx"_s);
    DatabaseHelper::instance().database().execute(u"UPDATE proveedores_datos SET activo = 0 WHERE id = ?"_s, {b});
    reopen();
    // With B inactive no default is left, so the remaining active provider is used although it
    // carries no mark.
    QCOMPARE(DatabaseHelper::imageBase(), u"https://a.mx"_s);
    DatabaseHelper::instance().database().execute(u"UPDATE proveedores_datos SET activo = 0"_s);
    reopen();
    QCOMPARE(DatabaseHelper::imageBase(), QString());
    // With no active provider the key is removed altogether, so no old address stays behind in the
    // store.
    QVERIFY(!KeyValueStore::instance().contains(u"url_imagenes_default"_s));
}

void TestProductoImagenes::inlinePhotosMoveIntoFilesOnce()
{
    Database &db = DatabaseHelper::instance().database();
    const QString inlinePhoto = dataUrl(pngBytes(Qt::blue));
    // Long enough to pass for an inline photo, but '#' is no base64 character. The move must leave
    // such a text in its row untouched.
    const QString notBase64 = QString(600, u'#');
    db.execute(u"INSERT INTO productos (id, clave, descripcion, precio_publico, foto_url) VALUES "
               "(5, 'P5', 'Con foto', 10, ?), (6, 'P6', 'Texto largo', 10, ?)"_s,
               {inlinePhoto, notBase64});
    // The same photo is stored in both tables, to show that each row gets its own file even when
    // the bytes are equal.
    db.execute(u"INSERT INTO producto_fotos (producto_id, url) VALUES (5, ?)"_s, {inlinePhoto});

    DatabaseHelper::instance().closeForTests();
    Database &reopened = DatabaseHelper::instance().database();
    const QString main = reopened.scalar(u"SELECT foto_url FROM productos WHERE id = 5"_s).toString();
    const QString listed = reopened.scalar(u"SELECT url FROM producto_fotos"_s).toString();
    // The name takes the product id 5 and always ends in .jpg here, although the data URL says
    // PNG. The bytes are written as they came, which the comparison with the original PNG proves.
    QVERIFY(QRegularExpression(u"^local://fotos_productos/p5_\\d+_\\d{4}\\.jpg$"_s).match(main).hasMatch());
    QVERIFY(listed.startsWith(u"local://fotos_productos/p5_"_s));
    QVERIFY(main != listed);
    QFile file(*ProductoImageHelper::resolverArchivoLocal(main));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), pngBytes(Qt::blue));
    QCOMPARE(reopened.scalar(u"SELECT foto_url FROM productos WHERE id = 6"_s).toString(), notBase64);

    DatabaseHelper::instance().closeForTests();
    DatabaseHelper::instance().database();
    QCOMPARE(QDir(folder()).entryList(QDir::Files).size(), 2);
}

void TestProductoImagenes::imageViewShowsEachForm()
{
    const QString local = ProductoImageHelper::guardarImagenLocal(pngBytes(), u"png"_s, 1);
    // The views are built without a parent, so the unique_ptr owns them and deletes them at the
    // end of the test.
    std::unique_ptr<QWidget> fromFile(ProductoImageHelper::buildImage(local, 80, 80));
    std::unique_ptr<QWidget> inlineImage(ProductoImageHelper::buildImage(dataUrl(pngBytes()), 80, 80));
    std::unique_ptr<QWidget> missing(ProductoImageHelper::buildImage(u"local://fotos_productos/no.jpg"_s, 80, 80));
    std::unique_ptr<QWidget> none(ProductoImageHelper::buildImage(QString()));
    auto *archivo = static_cast<ProductoImageView *>(fromFile.get());
    // Nothing is decoded while the view is made: it shows the neutral picture meanwhile.
    QCOMPARE(archivo->estado(), ProductoImageView::Estado::Cargando);
    saveScreenshot(fromFile.get(), u"producto_imagen_cargando"_s);
    QTRY_VERIFY(archivo->showsImage());
    QTRY_VERIFY(static_cast<ProductoImageView *>(inlineImage.get())->showsImage());
    // A photo that cannot be read ends in Fallo, but only after loading was tried. An empty
    // reference is SinFoto from the start, so the next line needs no wait.
    QTRY_COMPARE(static_cast<ProductoImageView *>(missing.get())->estado(), ProductoImageView::Estado::Fallo);
    QCOMPARE(static_cast<ProductoImageView *>(none.get())->estado(), ProductoImageView::Estado::SinFoto);
    QCOMPARE(fromFile->size(), QSize(80, 80));
    // The loader counts the pictures decoded on the UI thread. Zero after all the views have
    // settled shows that the work was done elsewhere and the screen did not stall.
    QCOMPARE(CargadorFotos::decodificadasEnHiloUi(), 0);
    saveScreenshot(none.get(), u"producto_imagen_sin_foto"_s);
    saveScreenshot(missing.get(), u"producto_imagen_rota"_s);
}

void TestProductoImagenes::imageViewLoadsABareNameFromTheProvider()
{
    LoopbackHttpServer server;
    // The provider's base ends in /catalogo/, so the bare name bal-001.png is asked for at this
    // path. No answer is set for no-hay.png.
    server.setAnswer("/catalogo/bal-001.png", {200, pngBytes(Qt::green), "image/png", 0});
    QVERIFY(server.start());
    DatabaseHelper::instance().database().insert(
        u"proveedores_datos"_s,
        Row{{u"nombre"_s, u"Catálogo"_s}, {u"url_imagenes"_s, server.url(u"/catalogo/"_s).toString()}, {u"es_default"_s, 1}});
    DatabaseHelper::instance().closeForTests();
    DatabaseHelper::instance().database();

    std::unique_ptr<QWidget> found(ProductoImageHelper::buildImage(u"bal-001.png"_s, 60, 60));
    std::unique_ptr<QWidget> missing(ProductoImageHelper::buildImage(u"no-hay.png"_s, 60, 60));
    auto *view = static_cast<ProductoImageView *>(found.get());
    QVERIFY(!view->showsImage());  // the fallback shows while it loads
    QTRY_VERIFY(view->showsImage());
    // Two requests show that the missing photo was really asked for. The server seeing a request
    // does not mean its view has the reply, so the short wait gives that reply time to arrive
    // before the last check.
    QTRY_COMPARE(server.requests().size(), 2);
    QTest::qWait(50);
    QVERIFY(!static_cast<ProductoImageView *>(missing.get())->showsImage());
}

// forma is what clasificar makes of the reference, shows whether a picture comes out of loading
// it. They can differ: a file over the cap is still Carpeta, yet nothing is shown. The enum goes
// through the table as an int.
void TestProductoImagenes::loaderReadsOnlyItsThreeForms_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("forma");
    QTest::addColumn<bool>("shows");
    QTest::newRow("archivo de la carpeta") << u"local"_s << int(Forma::Carpeta) << true;
    QTest::newRow("con ..") << u"dotdot"_s << int(Forma::Rechazada) << false;
    QTest::newRow("subcarpeta") << u"subdir"_s << int(Forma::Rechazada) << false;
    QTest::newRow("ruta de la pc") << u"path"_s << int(Forma::Rechazada) << false;
    QTest::newRow("ruta de red") << u"unc"_s << int(Forma::Rechazada) << false;
    QTest::newRow("FILE:///") << u"file-url"_s << int(Forma::Rechazada) << false;
    QTest::newRow("qrc:") << u"qrc"_s << int(Forma::Rechazada) << false;
    QTest::newRow(":/") << u"resource"_s << int(Forma::Rechazada) << false;
    QTest::newRow("https") << u"https"_s << int(Forma::Web) << true;
    // The address itself is an acceptable web one; it is the redirect to a local file that must
    // not be followed.
    QTest::newRow("https redirigida a file:") << u"https-file"_s << int(Forma::Web) << false;
    QTest::newRow("en línea") << u"inline"_s << int(Forma::EnLinea) << true;
    QTest::newRow("en línea sobre el tope") << u"inline-big"_s << int(Forma::Rechazada) << false;
    QTest::newRow("archivo sobre el tope") << u"local-big"_s << int(Forma::Carpeta) << false;
    QTest::newRow("bytes que no son imagen") << u"local-text"_s << int(Forma::Carpeta) << false;
}

void TestProductoImagenes::loaderReadsOnlyItsThreeForms()
{
    QFETCH(QString, kind);
    QFETCH(int, forma);
    QFETCH(bool, shows);
    const QString local = ProductoImageHelper::guardarImagenLocal(pngBytes(), u"png"_s, 1);
    const QString outside = m_env->root() + u"/fuera.png"_s;
    QVERIFY(QFile::copy(*ProductoImageHelper::resolverArchivoLocal(local), outside));
    QDir(folder()).mkdir(u"sub"_s);
    QFile::copy(outside, folder() + u"/sub/x.png"_s);
    // A whole picture followed by padding past the cap: it would decode if it were read.
    const QString big = ProductoImageHelper::guardarImagenLocal(
        pngBytes() + QByteArray(int(CargadorFotos::kBytesMaximos), '\0'), u"png"_s, 1);
    const QString text = ProductoImageHelper::guardarImagenLocal(QByteArray("no soy una foto"), u"jpg"_s, 1);
    QString inlineBig = dataUrl(pngBytes());
    // Four base64 characters stand for three bytes, so the cap is turned into characters and eight
    // more are added. With a cap of 3000 bytes that is 4008 characters, or 3006 bytes, on top of
    // the picture already in the text.
    inlineBig += QString(int(CargadorFotos::kBytesMaximos / 3 * 4) + 8, u'A');

    LoopbackHttpServer server;
    // The certificate is the one initTestCase made a trusted root, so the https rows pass the
    // normal verification instead of skipping it.
    server.useTls(QSslCertificate(leerDatos(u"tls/selfsigned.crt"_s), QSsl::Pem),
                  QSslKey(leerDatos(u"tls/selfsigned.key"_s), QSsl::Rsa, QSsl::Pem));
    server.setAnswer("/a.png", {200, pngBytes(Qt::green), "image/png", 0});
    // The target exists and is a valid picture, so following the redirect would show it and the
    // row would fail.
    server.setRedirect("/b.png", 302, "file://" + outside.toUtf8());
    QVERIFY(server.start());

    const QHash<QString, QString> references{
        {u"local"_s, local},
        {u"dotdot"_s, u"local://fotos_productos/../fuera.png"_s},
        {u"subdir"_s, u"local://fotos_productos/sub/x.png"_s},
        {u"path"_s, outside},
        {u"unc"_s, u"\\\\servidor\\fotos\\fuera.png"_s},
        {u"file-url"_s, u"FILE:///"_s + outside.mid(1)},
        {u"qrc"_s, u"qrc:/tema/flecha_abajo.png"_s},
        {u"resource"_s, u":/tema/flecha_abajo.png"_s},
        {u"https"_s, server.url(u"/a.png"_s).toString()},
        {u"https-file"_s, server.url(u"/b.png"_s).toString()},
        {u"inline"_s, dataUrl(pngBytes())},
        {u"inline-big"_s, inlineBig},
        {u"local-big"_s, big},
        {u"local-text"_s, text},
    };
    const QString reference = references.value(kind);
    // Makes sure the server really speaks TLS; otherwise the https rows would pass over plain
    // http.
    QVERIFY(server.url().scheme() == u"https"_s);
    QCOMPARE(int(CargadorFotos::clasificar(reference).forma), forma);

    CargadorFotos cargador;
    // An empty optional means that the callback has not run yet, while a null image inside it
    // means that loading failed. A plain QImage could not tell the two apart.
    std::optional<QImage> recibida;
    cargador.cargar(this, reference, {64, 64}, CargadorFotos::Ajuste::Contener,
                    [&recibida](const QImage &imagen) { recibida = imagen; });
    QVERIFY(!recibida);  // always after the call returned
    QTRY_VERIFY_WITH_TIMEOUT(recibida.has_value(), 10000);
    QCOMPARE(!recibida->isNull(), shows);
    QCOMPARE(CargadorFotos::decodificadasEnHiloUi(), 0);
}

// The source is 4000 by 3000, a 4:3 picture larger than any result expected here, so each size
// below comes from scaling down.
void TestProductoImagenes::loaderScalesToTheView()
{
    QImage grande(4000, 3000, QImage::Format_RGB32);
    grande.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    grande.save(&buffer, "JPEG", 85);
    const QString local = ProductoImageHelper::guardarImagenLocal(jpeg, u"jpg"_s, 2);

    CargadorFotos cargador;
    QList<QImage> recibidas;
    const auto pedir = [&](QSize lado, CargadorFotos::Ajuste ajuste) {
        cargador.cargar(this, local, lado, ajuste, [&recibidas](const QImage &imagen) { recibidas << imagen; });
    };
    // To fit whole in 200 by 200, the long side goes from 4000 to 200 and the short one follows
    // from 3000 to 150.
    pedir({200, 200}, CargadorFotos::Ajuste::Contener);
    // Recortar fills the square instead: at a height of 72 the picture would be 96 wide, so the
    // sides are cut to 72.
    pedir({72, 72}, CargadorFotos::Ajuste::Recortar);
    // The box is larger than the picture, but the result is neither the box nor the original: the
    // long side stops at 1600, which leaves 1200 for the other.
    pedir({5000, 5000}, CargadorFotos::Ajuste::Contener);
    QTRY_COMPARE_WITH_TIMEOUT(recibidas.size(), 3, 10000);
    // The sizes are gathered in a set because the three answers may arrive in any order.
    QSet<QString> tamanos;
    for (const QImage &imagen : std::as_const(recibidas))
        tamanos << u"%1x%2"_s.arg(imagen.width()).arg(imagen.height());
    // Whole within the box, cut to the square, and never past the cap.
    QCOMPARE(tamanos, (QSet<QString>{u"200x150"_s, u"72x72"_s, u"1600x1200"_s}));
    // A delivered picture stays in the cache and is found again by the same reference, size and
    // fit.
    QVERIFY(!cargador.enCache(local, {72, 72}, CargadorFotos::Ajuste::Recortar).isNull());
    QCOMPARE(CargadorFotos::decodificadasEnHiloUi(), 0);
}

// The views are widgets, so this program needs the full QApplication that QTEST_MAIN sets up.
QTEST_MAIN(TestProductoImagenes)
#include "test_producto_imagenes.moc"
