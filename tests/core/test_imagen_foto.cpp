// Photos kept in rows: what is accepted, what is scaled, what is refused; the safe
// decoding of a stored photo text; and the picker client that delivers camera bytes.

#include "core/platform/image_picker_client.h"
#include "plugin_names.h"
#include "plugin_registry.h"
#include "support/fakes/fake_image_picker.h"
#include "utils/imagen_foto.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QObject>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Draws a colour gradient and returns it encoded in the given format. The remainder by 256 keeps
// each channel within one byte on images wider or taller than that.
QByteArray codificar(int ancho, int alto, const char *formato)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            imagen.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, formato, 90);
    return bytes;
}

struct Leida {
    QSize size;
    QByteArray formato;
};

// Decodes the bytes to learn their real size and format, independently of what the code under test
// reports. The copy is needed because QBuffer takes a pointer to a non-const array.
Leida leer(const QByteArray &bytes)
{
    QByteArray copia = bytes;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is asked for before read() consumes the buffer, while the header is still ahead.
    const QByteArray formato = reader.format();
    return {reader.read().size(), formato};
}

} // namespace

class TestImagenFoto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void prepararFoto_data();
    void prepararFoto();
    void decodeBase64Safe_data();
    void decodeBase64Safe();
    void pickImage_data();
    void pickImage();
    void pickImageNoLlegaSiElContextoSeFue();
    // Runs after every row as well as every plain test, so a fake picker installed by one row is
    // gone when the "none" row expects no plug-in.
    void cleanup() { engine::PluginRegistry::unregisterAll(); }
};

void TestImagenFoto::prepararFoto_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("aceptada");
    QTest::addColumn<bool>("igual");        // kept byte for byte
    QTest::addColumn<QSize>("tamano");      // of the stored image
    QTest::addColumn<QByteArray>("formato");

    const QByteArray png = codificar(120, 80, "PNG");
    const QByteArray jpeg = codificar(300, 200, "JPEG");
    QTest::newRow("PNG pequeño se guarda tal cual") << png << true << true << QSize(120, 80) << "png"_ba;
    QTest::newRow("JPEG pequeño se guarda tal cual") << jpeg << true << true << QSize(300, 200) << "jpeg"_ba;
    // The longer side comes down to 1600 and the other follows in proportion, with the fraction
    // dropped: 2000 * 1600 / 3000 is 1066.67, stored as 1066.
    QTest::newRow("JPEG 3000x2000 se reduce") << codificar(3000, 2000, "JPEG") << true << false << QSize(1600, 1066)
                                              << "jpeg"_ba;
    // Height is limited in the same way: 2400 becomes 1600 and 900 becomes 600. A scaled photo is
    // stored as JPEG even when it came in as PNG.
    QTest::newRow("PNG alto se reduce a JPEG") << codificar(900, 2400, "PNG") << true << false << QSize(600, 1600)
                                               << "jpeg"_ba;
    // The limit is inclusive, so 1600 on both sides is neither scaled nor encoded again.
    QTest::newRow("justo 1600 se guarda tal cual") << codificar(1600, 1600, "PNG") << true << true << QSize(1600, 1600)
                                                   << "png"_ba;
    QTest::newRow("texto") << "Lista de precios\nBalata 150\n"_ba << false << false << QSize() << QByteArray();
    QTest::newRow("vacío") << QByteArray() << false << false << QSize() << QByteArray();
    QTest::newRow("PNG cortado") << png.left(png.size() / 2) << false << false << QSize() << QByteArray();
    QTest::newRow("JPEG cortado") << jpeg.left(jpeg.size() / 2) << false << false << QSize() << QByteArray();
    // A JPEG ends with a two-byte end marker. Without it a decoder may still produce a picture, so
    // this row demands that a file missing only its end is refused too.
    QTest::newRow("JPEG sin su marca final") << jpeg.left(jpeg.size() - 2) << false << false << QSize() << QByteArray();
    // The first 16 bytes hold the PNG signature and the start of the first chunk, so the data is
    // recognised as PNG but has no image behind it. Looking at the signature alone would accept
    // it.
    QTest::newRow("cabecera PNG y basura") << png.left(16) + QByteArray(200, 'x') << false << false << QSize()
                                           << QByteArray();
}

void TestImagenFoto::prepararFoto()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, aceptada);
    QFETCH(bool, igual);
    QFETCH(QSize, tamano);
    QFETCH(QByteArray, formato);
    // Qt's decoders complain about broken files; those complaints are expected here.
    QTest::failOnWarning(QRegularExpression(u"^(?!libpng|Corrupt JPEG|Foto rechazada).*"_s));
    const std::optional<QByteArray> foto = ImagenFoto::prepararFoto(bytes);
    QCOMPARE(foto.has_value(), aceptada);
    if (!aceptada)
        return;
    // Comparing the bytes catches a photo that was encoded again at the same size and in the same
    // format, which the checks on size and format below would miss.
    QCOMPARE(*foto == bytes, igual);
    const Leida leida = leer(*foto);
    QCOMPARE(leida.size, tamano);
    QCOMPARE(leida.formato, formato);
}

void TestImagenFoto::decodeBase64Safe_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("decodifica");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray png = codificar(10, 10, "PNG");
    const QString b64 = QString::fromLatin1(png.toBase64());
    QString conSaltos;
    // Breaks the text into lines of 40 characters, each ended by CR and LF, so the decoder has to
    // drop line breaks inside the data and not just at its ends.
    for (qsizetype i = 0; i < b64.size(); i += 40)
        conSaltos += b64.mid(i, 40) + u"\r\n"_s;
    QTest::newRow("texto llano") << b64 << true << png;
    // The prefix up to the comma must be removed before decoding, because it is not part of the
    // data.
    QTest::newRow("data URI") << u"data:image/png;base64,"_s + b64 << true << png;
    QTest::newRow("saltos de línea y blancos") << u"  "_s + conSaltos + u" "_s << true << png;
    QTest::newRow("data URI con saltos") << u"data:image/png;base64,"_s + conSaltos << true << png;
    QTest::newRow("vacío") << QString() << false << QByteArray();
    // Blanks alone leave nothing to decode, which counts as a failure and not as an empty photo.
    QTest::newRow("blancos") << u"  \n "_s << false << QByteArray();
    // The exclamation mark is outside the Base64 alphabet; the text must be refused whole, not
    // decoded from the letters that remain.
    QTest::newRow("no es base64") << u"foto de la moto!"_s << false << QByteArray();
    QTest::newRow("letras fuera de latin1") << u"ñandú"_s << false << QByteArray();
}

void TestImagenFoto::decodeBase64Safe()
{
    QFETCH(QString, texto);
    QFETCH(bool, decodifica);
    QFETCH(QByteArray, bytes);
    const std::optional<QByteArray> result = ImagenFoto::decodeBase64Safe(texto);
    QCOMPARE(result.has_value(), decodifica);
    if (decodifica)
        QCOMPARE(*result, bytes);
}

void TestImagenFoto::pickImage_data()
{
    QTest::addColumn<QString>("plugin");  // "none", "bytes", "cancel", "failure"
    QTest::addColumn<int>("fuente");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("valor");   // "bytes", "nada" or the failure's reason
    QTest::newRow("cámara con fotos") << u"bytes"_s << int(ImagePickerClient::Fuente::Camara) << true << u"bytes"_s;
    // Cancelling is a success without bytes, so a caller must tell it apart from a failure by
    // looking at both ok and value.
    QTest::newRow("galería cancelada") << u"cancel"_s << int(ImagePickerClient::Fuente::Galeria) << true << u"nada"_s;
    QTest::newRow("sin plug-in") << u"none"_s << int(ImagePickerClient::Fuente::Camara) << false
                                 << u"no hay cámara disponible en este equipo"_s;
    QTest::newRow("falla del plug-in") << u"failure"_s << int(ImagePickerClient::Fuente::Galeria) << false
                                       << u"cámara ocupada"_s;
}

void TestImagenFoto::pickImage()
{
    QFETCH(QString, plugin);
    QFETCH(int, fuente);
    QFETCH(bool, ok);
    QFETCH(QString, valor);
    // Stays null in the "none" row, which is why the checks on recorded calls below are
    // conditional.
    std::shared_ptr<FakeImagePicker> fake;
    if (plugin != u"none") {
        fake = FakeImagePicker::install();
        fake->setNextImage(plugin == u"bytes" ? std::optional<QByteArray>("PNG"_ba) : std::nullopt);
        if (plugin == u"failure")
            fake->setFailure(u"cámara ocupada"_s);
    }
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^image_picker"_s));
    QObject context;
    // The outer optional tells whether the callback ran at all; the inner one tells whether it
    // brought an image.
    std::optional<PlatformResult<std::optional<QByteArray>>> got;
    ImagePickerClient::pickImage(&context, ImagePickerClient::Fuente(fuente), 80, {1600, 1600},
                                 [&](PlatformResult<std::optional<QByteArray>> r) { got = r; });
    // No event loop runs between the call and this line, so the answer has to arrive before
    // pickImage returns.
    QVERIFY(got.has_value());
    QCOMPARE(got->ok, ok);
    if (!ok)
        QCOMPARE(got->error, valor);
    else
        QCOMPARE(got->value ? u"bytes"_s : u"nada"_s, valor);
    if (fake) {
        // The fake checks the shape; here the values the form relies on.
        const QList<FakeCall> calls = fake->callsTo(u"pickImage"_s);
        // One request must lead to exactly one call to the plug-in, with the quality and size
        // limits passed on unchanged.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().args.value(u"source"_s).toString(),
                 fuente == int(ImagePickerClient::Fuente::Camara) ? u"camera"_s : u"gallery"_s);
        QCOMPARE(calls.first().args.value(u"imageQuality"_s).toInt(), 80);
        QCOMPARE(calls.first().args.value(u"maxWidth"_s).toInt(), 1600);
        QCOMPARE(calls.first().args.value(u"maxHeight"_s).toInt(), 1600);
    }
}

void TestImagenFoto::pickImageNoLlegaSiElContextoSeFue()
{
    auto fake = FakeImagePicker::install();
    fake->setNextImage("PNG"_ba);
    // The answer is held back so that the context can be destroyed while the request is still
    // pending.
    fake->setHoldReplies(true);
    auto context = std::make_unique<QObject>();
    bool llego = false;
    ImagePickerClient::pickImage(context.get(), ImagePickerClient::Fuente::Camara, 80, {1600, 1600},
                                 [&](PlatformResult<std::optional<QByteArray>>) { llego = true; });
    // The order matters: the context goes first and the reply is released after it. The callback
    // writes to a local variable by reference, and it must not run once its context is gone.
    context.reset();
    fake->releaseReplies();
    QVERIFY(!llego);
}

QTEST_GUILESS_MAIN(TestImagenFoto)
#include "test_imagen_foto.moc"
