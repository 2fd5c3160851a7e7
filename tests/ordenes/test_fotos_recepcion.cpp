// The reception photos' stored form: what every reader takes from the column, the list's
// round trip, and each picked picture checked and scaled before it is kept.

#include "features/servicios/services/fotos_recepcion.h"
#include "utils/imagen_foto.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The image is encoded in memory, so the rows need no files on disk. The fill matters because a
// new QImage starts with undefined pixels.
QByteArray imagen(int ancho, int alto, const char *formato)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(qRgb(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, formato);
    return bytes;
}

} // namespace

// Qt Test runs each slot once for each row that its twin ending in _data adds. The _data slots are
// not run as tests themselves.
class TestFotosRecepcion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void leer_data();
    void leer();
    void idaYVuelta_data();
    void idaYVuelta();
    void prepararFoto_data();
    void prepararFoto();
};

void TestFotosRecepcion::leer_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QStringList>("esperado");
    QTest::newRow("sin valor") << QVariant() << QStringList();
    QTest::newRow("nulo") << QVariant(QMetaType(QMetaType::QString)) << QStringList();
    QTest::newRow("texto vacío") << QVariant(u""_s) << QStringList();
    QTest::newRow("solo blancos") << QVariant(u"   "_s) << QStringList();
    QTest::newRow("lista vacía") << QVariant(u"[]"_s) << QStringList();
    // Bare text that looks like one photo is still not a list: without the JSON array around it,
    // nothing is read.
    QTest::newRow("no es JSON") << QVariant(u"iVBORw0KGgo="_s) << QStringList();
    QTest::newRow("JSON cortado") << QVariant(u"[\"QUJD\""_s) << QStringList();
    // Valid JSON is not enough. The root must be an array, so a photo inside an object, or alone
    // as a JSON string, gives an empty list.
    QTest::newRow("objeto JSON") << QVariant(u"{\"fotos\": [\"QUJD\"]}"_s) << QStringList();
    QTest::newRow("texto JSON suelto") << QVariant(u"\"QUJD\""_s) << QStringList();
    // Bad entries are dropped one by one without spoiling the list: of these eight, only the two
    // non-empty strings at the ends remain.
    QTest::newRow("mezcla") << QVariant(u"[\"QUJD\", 5, \"\", null, {\"a\": 1}, [\"x\"], true, \"REVG\"]"_s)
                            << QStringList{u"QUJD"_s, u"REVG"_s};
    // The values are out of alphabetical order on purpose, since a reader that sorted them would
    // return YQ==, Yg==, Yw==.
    QTest::newRow("orden conservado") << QVariant(u"[\"Yw==\",\"YQ==\",\"Yg==\"]"_s)
                                      << QStringList{u"Yw=="_s, u"YQ=="_s, u"Yg=="_s};
}

void TestFotosRecepcion::leer()
{
    QFETCH(QVariant, valor);
    QFETCH(QStringList, esperado);
    QCOMPARE(FotosRecepcion::leer(valor), esperado);
}

void TestFotosRecepcion::idaYVuelta_data()
{
    QTest::addColumn<QStringList>("fotos");
    QTest::newRow("ninguna") << QStringList();
    QTest::newRow("una") << QStringList{u"QUJD"_s};
    // The repeated entry shows that duplicates survive, and the characters +, / and = must come
    // back unchanged from the JSON text.
    QTest::newRow("varias con relleno y +/") << QStringList{u"ab+/cd=="_s, u"QUJD"_s, u"ab+/cd=="_s};
}

void TestFotosRecepcion::idaYVuelta()
{
    QFETCH(QStringList, fotos);
    const QString json = FotosRecepcion::aJson(fotos);
    if (fotos.isEmpty())
        QCOMPARE(json, u"[]"_s);
    // The stored text has to be compact JSON on a single line.
    QVERIFY(!json.contains(u'\n'));
    QCOMPARE(FotosRecepcion::leer(json), fotos);
}

void TestFotosRecepcion::prepararFoto_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("aceptada");
    QTest::addColumn<QSize>("tamano");
    QTest::addColumn<QByteArray>("formato");
    // The longer side is brought to 1600 and the other follows: 2000 × 1600 / 3000 = 1066.67, kept
    // as 1066. In the next row the height is the longer side, so 1200 × 2400 becomes 800 × 1600.
    QTest::newRow("PNG grande: JPEG a 1600")
        << imagen(3000, 2000, "PNG") << true << QSize(1600, 1066) << QByteArray("jpeg");
    QTest::newRow("JPEG alto: JPEG a 1600")
        << imagen(1200, 2400, "JPEG") << true << QSize(800, 1600) << QByteArray("jpeg");
    // A picture already within the limit keeps its size and also its format, so PNG is not turned
    // into JPEG here.
    QTest::newRow("PNG pequeño tal cual") << imagen(80, 60, "PNG") << true << QSize(80, 60) << QByteArray("png");
    QTest::newRow("basura") << QByteArray("Factura 123, no es foto") << false << QSize() << QByteArray();
    QTest::newRow("vacío") << QByteArray() << false << QSize() << QByteArray();
    // Starting like a JPEG is not enough: a picture cut after 600 bytes is refused, as junk and
    // empty input are.
    QTest::newRow("JPEG cortado") << imagen(400, 300, "JPEG").left(600) << false << QSize() << QByteArray();
}

void TestFotosRecepcion::prepararFoto()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, aceptada);
    QFETCH(QSize, tamano);
    QFETCH(QByteArray, formato);
    const std::optional<QString> foto = FotosRecepcion::prepararFoto(bytes);
    // A failed QCOMPARE leaves the function, so past the check below the optional is known to hold
    // a value and can be dereferenced.
    QCOMPARE(foto.has_value(), aceptada);
    if (!aceptada)
        return;
    // What is kept is Base64 text that decodes to the prepared picture.
    const std::optional<QByteArray> guardado = ImagenFoto::decodeBase64Safe(*foto);
    QVERIFY(guardado);
    // Encoding the decoded bytes again must give the same text, which rules out stray characters
    // that a tolerant decoder would skip.
    QCOMPARE(ImagenFoto::aBase64(*guardado), *foto);
    QBuffer buffer;
    buffer.setData(*guardado);
    buffer.open(QIODevice::ReadOnly);
    // With no format given, the reader detects it from the bytes themselves, so this checks what
    // was really encoded.
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), formato);
    QCOMPARE(reader.size(), tamano);
    QVERIFY(reader.size().width() <= 1600 && reader.size().height() <= 1600);
}

QTEST_GUILESS_MAIN(TestFotosRecepcion)
#include "test_fotos_recepcion.moc"
