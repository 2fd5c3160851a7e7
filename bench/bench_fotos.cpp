// Product photos on a copy of the large shop whose products 1, 11, 21, … (5,000 of them) have
// one to three photo rows over 36 local 4000 × 3000 JPEG files.
// - The product detail opens (built, laid out, first frame) under 50 ms without waiting
//   for an image; reference: decoding one of those files whole on the UI thread, as the
//   views did before.
// - Scrolling the product list through 1,000 cards, adding a 4000 × 3000 photo in the
//   photo manager, and showing 50 web catalogue tiles from a TLS loopback server each
//   keep every UI-thread step under 16 ms: "paso_max_ms" is the longest event the UI
//   thread handled (timed in QApplication::notify, nested events inside their parent), or
//   the benchmark's own call (opening the dialog, the pick) when longer. The catalogue
//   tells its first opening in the process apart ("primera_ms").
#include "support/copia_tienda.h"
#include "support/tema_programa.h"

#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "features/inventario/presentation/productos_list_screen.h"
#include "features/inventario/presentation/widgets/catalogo_web_fotos_dialog.h"
#include "features/inventario/presentation/widgets/producto_fotos_manager_widget.h"
#include "features/inventario/services/catalogo_web_fotos.h"
#include "platform/http_client_factory.h"
#include "plugin_names.h"
#include "plugin_registry.h"
#include "services/almacen_secretos.h"
#include "services/key_value_store.h"
#include "utils/cargador_fotos.h"
#include "utils/producto_image_helper.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QScrollBar>
#include <QSemaphore>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kArchivos = 36;
constexpr int kConFotos = 5000;

// The longest event the UI thread handled while measuring.
class AppMedida : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *objeto, QEvent *evento) override
    {
        if (QThread::currentThread() != thread() || m_nivel > 0) {
            const bool ui = QThread::currentThread() == thread();
            m_nivel += ui;
            const bool r = QApplication::notify(objeto, evento);
            m_nivel -= ui;
            return r;
        }
        ++m_nivel;
        QElapsedTimer reloj;
        reloj.start();
        const bool r = QApplication::notify(objeto, evento);
        --m_nivel;
        const double ms = reloj.nsecsElapsed() / 1e6;
        if (m_midiendo && ms > m_maximo) {
            m_maximo = ms;
            m_peor = QByteArray(objeto->metaObject()->className()) + " evento " + QByteArray::number(int(evento->type()));
        }
        return r;
    }
    void empezar()
    {
        m_maximo = 0;
        m_midiendo = true;
    }
    double terminar()
    {
        m_midiendo = false;
        std::fprintf(stderr, "paso mas largo: %.2f ms (%s)\n", m_maximo, m_peor.constData());
        return m_maximo;
    }
    // Work the benchmark itself runs on the UI thread counts as a step too.
    void paso(double ms)
    {
        if (ms > m_maximo) {
            m_maximo = ms;
            m_peor = "el paso del benchmark";
        }
    }

private:
    int m_nivel = 0;
    bool m_midiendo = false;
    double m_maximo = 0;
    QByteArray m_peor;
};

AppMedida *app()
{
    return static_cast<AppMedida *>(QCoreApplication::instance());
}

// Runs the event loop for `ms`, or until `listo` holds.
void girar(int ms, const std::function<bool()> &listo = {})
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < ms && !(listo && listo())) {
        QEventLoop loop;
        QTimer::singleShot(4, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

QByteArray jpegGrande(int semilla)
{
    QImage imagen(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < imagen.height(); ++y) {
        auto *fila = reinterpret_cast<QRgb *>(imagen.scanLine(y));
        for (int x = 0; x < imagen.width(); ++x)
            fila[x] = qRgb((x * 255 / 4000 + semilla * 40) % 256, (y * 255 / 3000 + semilla * 13) % 256,
                           ((x ^ y) + semilla * 7) % 256);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPEG", 85);
    return bytes;
}

QStringList g_referencias;

void sembrar(DatabaseHelper &helper)
{
    Database &db = helper.database();  // the open points the photo folder beside this copy
    QStringList refs;
    for (int i = 0; i < kArchivos; ++i)
        refs << ProductoImageHelper::guardarImagenLocal(jpegGrande(i), u"jpg"_s, i + 1);
    db.transaction([&](Database &tx) {
        for (int n = 0; n < kConFotos; ++n) {
            const qint64 id = 1 + qint64(n) * 10;
            const int fotos = 1 + n % 3;
            for (int f = 0; f < fotos; ++f)
                tx.execute(u"INSERT INTO producto_fotos (producto_id, url, es_principal, orden, created_at) "
                           "VALUES (?, ?, ?, ?, '2025-03-09T10:30:00.000')"_s,
                           {id, refs.at((n + f * 7) % kArchivos), f == 0 ? 1 : 0, f});
            tx.execute(u"UPDATE productos SET foto_url = ? WHERE id = ?"_s, {refs.at(n % kArchivos), id});
        }
    });
}

void preparar()
{
    static const bool listo = [] {
        CopiaTienda::abrir(u"fotos"_s, sembrar);
        g_referencias.clear();
        for (const QString &nombre :
             QDir(ProductoImageHelper::getFotosDirectory()).entryList({u"*.jpg"_s}, QDir::Files, QDir::Name))
            g_referencias << QString::fromLatin1(ProductoImageHelper::kLocalPrefix) + nombre;
        return true;
    }();
    (void)listo;
}

// The file-open dialog, answering with the files it is given.
class SelectorArchivos : public engine::PluginChannel {
public:
    void invoke(const QString &, const QVariantMap &, engine::MethodReply reply) override
    {
        reply(engine::MethodResult::success(rutas));
    }
    QStringList rutas;
};

QByteArray leerArchivo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A small HTTPS server on its own thread, so its work is not the UI thread's: canned
// bodies by path (the query left out).
class Servidor : public QThread {
public:
    QHash<QByteArray, QByteArray> cuerpos;
    quint16 puerto = 0;
    QSemaphore listo;

    void run() override
    {
        const QSslCertificate certificado(leerArchivo(QStringLiteral(RAVELTO_TLS_DIR "/selfsigned.crt")), QSsl::Pem);
        const QSslKey llave(leerArchivo(QStringLiteral(RAVELTO_TLS_DIR "/selfsigned.key")), QSsl::Rsa, QSsl::Pem);
        Escucha escucha(this, certificado, llave);
        escucha.listen(QHostAddress::LocalHost);
        puerto = escucha.serverPort();
        listo.release();
        exec();
    }

private:
    class Escucha : public QTcpServer {
    public:
        Escucha(Servidor *s, QSslCertificate c, QSslKey k) : m_s(s), m_c(std::move(c)), m_k(std::move(k)) {}

    protected:
        void incomingConnection(qintptr descriptor) override
        {
            auto *socket = new QSslSocket(this);
            socket->setSocketDescriptor(descriptor);
            socket->setLocalCertificate(m_c);
            socket->setPrivateKey(m_k);
            auto *recibido = new QByteArray;
            connect(socket, &QSslSocket::readyRead, socket, [this, socket, recibido] {
                recibido->append(socket->readAll());
                if (!recibido->contains("\r\n\r\n"))
                    return;
                const QByteArray ruta = recibido->split(' ').value(1).split('?').value(0);
                const QByteArray cuerpo = m_s->cuerpos.value(ruta);
                socket->write((cuerpo.isEmpty() ? "HTTP/1.1 404 No\r\n" : "HTTP/1.1 200 OK\r\n") +
                              QByteArray("Content-Length: ") + QByteArray::number(cuerpo.size()) +
                              "\r\nConnection: close\r\n\r\n" + cuerpo);
                socket->disconnectFromHost();
            });
            connect(socket, &QSslSocket::disconnected, socket, [socket, recibido] {
                delete recibido;
                socket->deleteLater();
            });
            socket->startServerEncryption();
        }

    private:
        Servidor *m_s;
        QSslCertificate m_c;
        QSslKey m_k;
    };
};

} // namespace

// Reference: one 4000 × 3000 photo decoded whole on the UI thread.
static void BM_ReferenciaDecodificarEnHiloUi(benchmark::State &state)
{
    preparar();
    const QString ruta = *ProductoImageHelper::resolverArchivoLocal(g_referencias.first());
    for (auto _ : state) {
        const QImage imagen(ruta);
        benchmark::DoNotOptimize(imagen.constBits());
    }
}
BENCHMARK(BM_ReferenciaDecodificarEnHiloUi)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_AbrirDetalle(benchmark::State &state)
{
    preparar();
    const Row producto = *DatabaseHelper::instance().catalogo().getProductoById(2 * 10 + 1);  // three photos
    QWidget ventana;
    ventana.resize(1280, 900);
    ventana.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        auto *detalle = new ProductoDetalleScreen(producto, {}, &ventana);
        detalle->resize(ventana.size());
        detalle->show();
        detalle->repaint();  // the first frame, the photos still loading
        state.PauseTiming();
        delete detalle;
        CargadorFotos::instance().esperar();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AbrirDetalle)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_DesplazarLista1000(benchmark::State &state)
{
    preparar();
    for (auto _ : state) {
        QWidget ventana;
        ventana.resize(1280, 900);
        auto *lista = new ProductosListScreen({}, &ventana);
        lista->resize(ventana.size());
        ventana.show();
        girar(300);
        QListView *vista = lista->lista();
        QScrollBar *barra = vista->verticalScrollBar();
        app()->empezar();
        int pasos = 0;
        while (vista->indexAt(QPoint(10, 10)).row() < 1000 && barra->value() < barra->maximum()) {
            QElapsedTimer reloj;
            reloj.start();
            barra->setValue(barra->value() + 60);
            app()->paso(reloj.nsecsElapsed() / 1e6);
            girar(16);
            ++pasos;
        }
        girar(500);  // the last thumbnails land
        state.counters["paso_max_ms"] = app()->terminar();
        state.counters["pasos"] = pasos;
        CargadorFotos::instance().esperar();
    }
}
BENCHMARK(BM_DesplazarLista1000)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_AgregarFoto4000(benchmark::State &state)
{
    preparar();
    auto selector = std::make_shared<SelectorArchivos>();
    selector->rutas = {*ProductoImageHelper::resolverArchivoLocal(g_referencias.first())};
    engine::PluginRegistry::registerChannel(QString(engine::plugin_names::kFileSelector), selector);
    QWidget ventana;
    ventana.resize(1000, 800);
    ProductoFotosManagerWidget::Datos datos;
    datos.productoId = 1;
    auto *gestor = new ProductoFotosManagerWidget(datos, {}, &ventana);
    gestor->resize(900, 600);
    ventana.show();
    girar(300);
    double maximo = 0;
    for (auto _ : state) {
        const qsizetype antes = gestor->fotos().size();
        app()->empezar();
        QElapsedTimer reloj;
        reloj.start();
        gestor->_seleccionarArchivosOGaleria();
        app()->paso(reloj.nsecsElapsed() / 1e6);
        girar(5000, [&] { return gestor->fotos().size() > antes; });
        girar(400);  // the new photo's preview and thumbnail decoded and shown
        maximo = std::max(maximo, app()->terminar());
    }
    state.counters["paso_max_ms"] = maximo;
    delete gestor;  // the files written for it go with it
    engine::PluginRegistry::unregisterAll();
}
BENCHMARK(BM_AgregarFoto4000)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_CincuentaTilesCatalogo(benchmark::State &state)
{
    preparar();
    Servidor servidor;
    QJsonArray entradas;
    for (int i = 0; i < 50; ++i) {
        const QString ref = g_referencias.at(i % g_referencias.size());
        servidor.cuerpos.insert("/img/T" + QByteArray::number(i) + ".jpg",
                                leerArchivo(*ProductoImageHelper::resolverArchivoLocal(ref)));
        entradas << QJsonObject{{u"ruta_img"_s, u"T%1.jpg"_s.arg(i)}, {u"Clave"_s, u"BAL-%1"_s.arg(i)}};
    }
    servidor.cuerpos.insert("/api/productos",
                            QJsonDocument(QJsonObject{{u"productos"_s, entradas}}).toJson(QJsonDocument::Compact));
    servidor.start();
    servidor.listo.acquire();
    const QString raiz = u"https://127.0.0.1:%1"_s.arg(servidor.puerto);
    KeyValueStore::instance().setString(CatalogoWebFotos::kClaveBase, raiz + u"/img"_s);
    KeyValueStore::instance().setString(CatalogoWebFotos::kClaveApi, raiz + u"/api"_s);
    QWidget ventana;
    ventana.resize(1280, 900);
    ventana.show();
    girar(100);
    // The first iteration is the process's first such dialog (fonts, icon glyphs and style
    // rules met for the first time, as the shell meets them before in the program): told
    // apart as "primera_ms"; "paso_max_ms" is the longest step of the later ones.
    double maximo = 0;
    int vuelta = 0;
    for (auto _ : state) {
        app()->empezar();
        QElapsedTimer reloj;
        reloj.start();
        auto *dialogo = new CatalogoWebFotosDialog(&ventana, u"BAL"_s, {}, {});
        app()->paso(reloj.nsecsElapsed() / 1e6);
        reloj.restart();
        dialogo->open();
        app()->paso(reloj.nsecsElapsed() / 1e6);
        const auto cargados = [dialogo] {
            const auto tiles = dialogo->tiles();
            return tiles.size() == 50 && std::none_of(tiles.cbegin(), tiles.cend(), [](TileCatalogoWeb *t) {
                       return t->estado() == TileCatalogoWeb::Estado::Cargando;
                   });
        };
        girar(30000, cargados);
        girar(100);
        const double esta = app()->terminar();
        if (vuelta++ == 0)
            state.counters["primera_ms"] = esta;
        else
            maximo = std::max(maximo, esta);
        state.counters["tiles"] = double(dialogo->tiles().size());
        state.counters["imagenes"] = double(std::count_if(dialogo->tiles().cbegin(), dialogo->tiles().cend(), [](auto *t) {
            return t->estado() == TileCatalogoWeb::Estado::Imagen;
        }));
        delete dialogo;
        CargadorFotos::instance().esperar();
    }
    state.counters["paso_max_ms"] = maximo;
    servidor.quit();
    servidor.wait();
}
BENCHMARK(BM_CincuentaTilesCatalogo)->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    AppMedida aplicacion(argc, argv);
    TemaDelPrograma tema;
    DatabaseHelper almacen;
    QSslConfiguration contexto = QSslConfiguration::defaultConfiguration();
    contexto.setCaCertificates(
        {QSslCertificate(leerArchivo(QStringLiteral(RAVELTO_TLS_DIR "/selfsigned.crt")), QSsl::Pem)});
    MyHttpOverrides::install(contexto);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DatabaseHelper::instance().closeForTests();
    return 0;
}
