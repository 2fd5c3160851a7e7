/*
 * Runs ImagenRemota against an HTTP server on the loopback interface and checks what a caller gets
 * back, what the cache keeps and how many requests are sent. A test sets an answer on the server,
 * asks for its address and lets the event loop run until the callback fires; the helper cargar()
 * turns that callback into a return value. The environment and the server are made anew for every
 * data row, so no answer or request count carries over.
 */
#include "utils/imagen_remota.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

#include <QBuffer>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {
QByteArray png(int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}
// A photo whose PNG cannot be small: every pixel differs.
QByteArray pngRuidoso(int lado)
{
    QImage imagen(lado, lado, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on every run, and quint32 arithmetic wraps round
    // without undefined behaviour.
    quint32 semilla = 12345;
    for (int y = 0; y < lado; ++y) {
        for (int x = 0; x < lado; ++x) {
            semilla = semilla * 1664525u + 1013904223u;
            imagen.setPixel(x, y, semilla);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}
} // namespace

class TestImagenRemota : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_server = std::make_unique<LoopbackHttpServer>();
        QVERIFY(m_server->start());
    }
    void cleanup()
    {
        m_server.reset();
        m_env.reset();
    }

    void respuestas_data();
    void respuestas();
    void soloWeb_data();
    void soloWeb();
    void unaDescargaPorDireccion();

private:
    // An empty optional means that the callback did not run within 10 s; a null QImage means that
    // it ran and brought no image. The tests check the two apart.
    std::optional<QImage> cargar(ImagenRemota &imagenes, const QString &direccion)
    {
        std::optional<QImage> recibida;
        imagenes.cargar(this, direccion, [&](const QImage &imagen) { recibida = imagen; });
        (void)QTest::qWaitFor([&] { return recibida.has_value(); }, 10000);
        return recibida;
    }
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<LoopbackHttpServer> m_server;
};

void TestImagenRemota::respuestas_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QSize>("tamano"); // invalid: no image
    QTest::newRow("foto") << 200 << png(40, 30) << 0 << QSize(40, 30);
    // 1200 is cut to 400, a third, so 300 becomes 100: the proportions are kept.
    QTest::newRow("foto grande se reduce") << 200 << png(1200, 300) << 0 << QSize(400, 100);
    // The body is a valid PNG, so a null result here can only come from the status.
    QTest::newRow("no encontrada") << 404 << png(40, 30) << 0 << QSize();
    QTest::newRow("no es imagen") << 200 << QByteArray("<html>hola</html>") << 0 << QSize();
    QTest::newRow("cuerpo vacío") << 200 << QByteArray() << 0 << QSize();
    QTest::newRow("foto válida pero demasiado pesada") << 200 << pngRuidoso(200) << 0 << QSize();
    QTest::newRow("foto ruidosa dentro del límite") << 200 << pngRuidoso(100) << 0 << QSize(100, 100);
    // The answer comes after 1500 ms, past the 300 ms given in respuestas().
    QTest::newRow("lenta") << 200 << png(40, 30) << 1500 << QSize();
}

void TestImagenRemota::respuestas()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(int, delayMs);
    QFETCH(QSize, tamano);
    // How well noise compresses depends on the PNG encoder. At three colour bytes a pixel the
    // pictures hold about 120,000 and 30,000 bytes, so they should fall on either side of the
    // 60,000 limit; the two noisy rows prove nothing if they do not.
    QVERIFY(pngRuidoso(200).size() > 60000 && pngRuidoso(100).size() < 60000);
    ImagenRemota imagenes({300, 60000, 400});
    m_server->setAnswer("/f.png", {status, body, "image/png", delayMs});
    const auto imagen = cargar(imagenes, m_server->url(u"/f.png"_s).toString());
    QVERIFY(imagen);
    if (!tamano.isValid()) {
        QVERIFY(imagen->isNull());
        QVERIFY(imagenes.enCache(m_server->url(u"/f.png"_s).toString()).isNull());
        return;
    }
    QCOMPARE(imagen->size(), tamano);
    QCOMPARE(imagenes.enCache(m_server->url(u"/f.png"_s).toString()).size(), tamano);
}

void TestImagenRemota::soloWeb_data()
{
    QTest::addColumn<QString>("direccion");
    QTest::newRow("archivo") << u"file:///etc/hostname"_s;
    QTest::newRow("archivo en mayúsculas") << u"FILE:///etc/hostname"_s;
    QTest::newRow("en línea") << u"data:image/png;base64,iVBORw0KGgo="_s;
    QTest::newRow("recurso") << u"qrc:/icono.png"_s;
    QTest::newRow("sin esquema") << u"fotos/a.png"_s;
    QTest::newRow("vacía") << u""_s;
}

void TestImagenRemota::soloWeb()
{
    QFETCH(QString, direccion);
    QVERIFY(!ImagenRemota::direccionPermitida(direccion));
    ImagenRemota imagenes({2000, 60000, 400});
    const auto imagen = cargar(imagenes, direccion);
    // A refused address still calls back, with a null image, so the caller is not left waiting.
    QVERIFY(imagen);
    QVERIFY(imagen->isNull());
}

void TestImagenRemota::unaDescargaPorDireccion()
{
    ImagenRemota imagenes({2000, 60000, 400});
    // The 100 ms delay keeps the first download under way when the second call arrives.
    m_server->setAnswer("/f.png", {200, png(20, 20), "image/png", 100});
    const QString direccion = m_server->url(u"/f.png"_s).toString();
    int recibidas = 0;
    imagenes.cargar(this, direccion, [&](const QImage &i) { recibidas += i.isNull() ? 0 : 1; });
    imagenes.cargar(this, direccion, [&](const QImage &i) { recibidas += i.isNull() ? 0 : 1; });
    QTRY_COMPARE(recibidas, 2);
    const auto otra = cargar(imagenes, direccion); // from the cache
    QVERIFY(otra && !otra->isNull());
    QCOMPARE(m_server->requests().size(), 1);

    // A caller gone before the answer gets nothing.
    auto contexto = std::make_unique<QObject>();
    bool llamado = false;
    m_server->setAnswer("/g.png", {200, png(20, 20), "image/png", 100});
    imagenes.cargar(contexto.get(), m_server->url(u"/g.png"_s).toString(), [&](const QImage &) { llamado = true; });
    contexto.reset();
    // The cached image proves that the download ended, so the flag below is not false merely
    // because it was read too soon.
    QTRY_VERIFY(!imagenes.enCache(m_server->url(u"/g.png"_s).toString()).isNull());
    QVERIFY(!llamado);
}

QTEST_GUILESS_MAIN(TestImagenRemota)
#include "test_imagen_remota.moc"
