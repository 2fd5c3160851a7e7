// A finished sale stays in the shop's file when a file chooser of the program lists the
// documents folder, another process opens and closes the file meanwhile, and the program
// is then killed (as a crash or a power cut would end it).
//
// On Linux a close() of any descriptor of a file drops every lock the process holds on
// it; a chooser that opens the database to guess its type leaves the program's
// connection unlocked, and the next connection that closes takes itself for the last one
// and deletes the write-ahead log under the running program.

#include "database/database_helper.h"
#include "database/ventas/venta_types.h"
#include "database/ventas/ventas_db.h"
#include "file_selector_plugin.h"
#include "plugin_names.h"
#include "plugin_registry.h"
#include "printing_plugin.h"
#include "share_sheet_plugin.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QBuffer>
#include <QCompleter>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPainter>
#include <QPrintDialog>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr auto kModoTienda = "--tienda-abierta";

NuevaVenta ventaDeMostrador(const QString &descripcion, double precio)
{
    NuevaVenta venta;
    LineaVenta linea;
    linea.clave = u"SRV"_s;
    linea.descripcion = descripcion;
    linea.precioUnitario = precio;
    linea.esServicio = true;
    venta.lineas = {linea};
    venta.pago = {FormaPago::Efectivo, precio};
    return venta;
}

QByteArray unaPagina()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        QPainter painter(&pdf);
        painter.drawText(100, 100, u"Ticket"_s);
    }
    return buffer.data();
}

void decir(const QByteArray &linea)
{
    std::fwrite(linea.constData(), 1, size_t(linea.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string escuchar()
{
    std::string linea;
    std::getline(std::cin, linea);
    return linea;
}

// Tells when the chooser's model has read the documents folder: every entry of a folder
// it lists gets its icon and type before `directoryLoaded`.
class VigiaDelModelo : public QObject {
public:
    QString carpeta;
    bool leida = false;

private:
    void escribirRuta(QDialog *dialogo)
    {
        const auto campos = dialogo->findChildren<QLineEdit *>();
        for (QLineEdit *campo : campos) {
            if (campo->completer() && qobject_cast<QFileSystemModel *>(campo->completer()->model())) {
                campo->clear();
                QTest::keyClicks(campo, carpeta + u"/r"_s);
            }
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *dialogo = qobject_cast<QDialog *>(watched)) {
                const auto modelos = dialogo->findChildren<QFileSystemModel *>();
                for (QFileSystemModel *modelo : modelos) {
                    connect(modelo, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
                        if (QDir(path) == QDir(carpeta))
                            leida = true;
                    });
                }
                // The print dialog's file name completes from a file model: the user
                // types the way to the documents folder.
                if (qobject_cast<QPrintDialog *>(dialogo))
                    QTimer::singleShot(0, dialogo, [this, dialogo] { escribirRuta(dialogo); });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The child: the program's data store with one sale, then one chooser over the documents
// folder. While it is open the parent opens and closes the file from its own process, then
// asks for a second sale, which must reach the file although this process is killed.
int tiendaAbierta(int argc, char **argv, const QString &selector)
{
    QApplication app(argc, argv);
    DatabaseHelper almacen;
    namespace names = engine::plugin_names;
    registerFileSelectorPlugin(engine::PluginRegistrar(QString(names::kFileSelector)));
    registerPrintingPlugin(engine::PluginRegistrar(QString(names::kPrinting)));
    registerShareSheetPlugin(engine::PluginRegistrar(QString(names::kShareSheet)));

    const VentaRegistrada primera = almacen.ventas().registrarVenta(ventaDeMostrador(u"Primera"_s, 100));
    if (primera.id <= 0)
        return 2;

    VigiaDelModelo vigia;
    vigia.carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    app.installEventFilter(&vigia);
    int codigo = 0;
    QTimer paso;
    int vueltas = 0;
    // Runs inside the chooser's own event loop.
    QObject::connect(&paso, &QTimer::timeout, &app, [&] {
        if (!vigia.leida) {
            if (++vueltas > 600) {
                decir("SIN LISTA");
                codigo = 3;
                paso.stop();
                if (auto *dialogo = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    dialogo->reject();
            }
            return;
        }
        paso.stop();
        decir("LISTO");
        if (escuchar() != "VENDER") {
            codigo = 4;
            return;
        }
        const VentaRegistrada segunda = almacen.ventas().registrarVenta(ventaDeMostrador(u"Segunda"_s, 250));
        decir("VENDIDO " + QByteArray::number(segunda.id));
        escuchar(); // killed here
    });
    paso.start(50);

    const QVariantMap archivo{{u"name"_s, u"ticket.pdf"_s}, {u"mimeType"_s, u"application/pdf"_s},
                              {u"bytes"_s, QByteArray("%PDF-1.4")}};
    auto respuesta = [](const engine::MethodResult &) {};
    if (selector == u"share_sheet")
        engine::invokeChannel(names::kShareSheet, u"shareFiles"_s, {{u"files"_s, QVariantList{archivo}}}, respuesta);
    else if (selector == u"file_selector")
        engine::invokeChannel(
            names::kFileSelector, u"openFile"_s,
            {{u"filters"_s, QVariantList{QVariantMap{{u"label"_s, u"Imágenes"_s},
                                                     {u"extensions"_s, QStringList{u"png"_s, u"jpg"_s}}}}}},
            respuesta);
    else if (selector == u"printDialog")
        engine::invokeChannel(names::kPrinting, u"printDialog"_s, {{u"bytes"_s, unaPagina()}}, respuesta);
    else if (selector == u"printing")
        engine::invokeChannel(names::kPrinting, u"saveFile"_s,
                              {{u"bytes"_s, QByteArray("%PDF-1.4")}, {u"fileName"_s, u"ticket.pdf"_s}}, respuesta);
    else
        return 5;
    return codigo;
}

// A plain reader of the file from this process, opened and closed as any other program would.
QStringList descripcionesVendidas(const QString &archivo)
{
    QStringList descripciones;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"lector_externo"_s);
        db.setDatabaseName(archivo);
        if (db.open()) {
            QSqlQuery q(u"SELECT descripcion FROM venta_detalles ORDER BY id"_s, db);
            while (q.next())
                descripciones << q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"lector_externo"_s);
    return descripciones;
}

QByteArray leerLinea(QProcess &proceso)
{
    while (!proceso.canReadLine()) {
        if (!proceso.waitForReadyRead(30000))
            return QByteArray("<nada: ") + proceso.readAllStandardError() + '>';
    }
    return proceso.readLine().trimmed();
}

} // namespace

class TestVentaSinPerdida : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saleSurvivesAChooserAndAnotherReader_data();
    void saleSurvivesAChooserAndAnotherReader();
};

void TestVentaSinPerdida::saleSurvivesAChooserAndAnotherReader_data()
{
    QTest::addColumn<QString>("selector");
    QTest::newRow("carpeta de WhatsApp") << u"share_sheet"_s;
    QTest::newRow("abrir imagen") << u"file_selector"_s;
    QTest::newRow("guardar PDF") << u"printing"_s;
    QTest::newRow("imprimir a archivo") << u"printDialog"_s;
}

void TestVentaSinPerdida::saleSurvivesAChooserAndAnotherReader()
{
#ifdef Q_OS_WIN
    QSKIP("Windows locks by handle: another handle's close keeps the program's locks");
#endif
    QFETCH(QString, selector);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home.path());
    env.insert(u"XDG_CONFIG_HOME"_s, home.filePath(u"config"_s));
    env.insert(u"XDG_DATA_HOME"_s, home.filePath(u"data"_s));
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess tienda;
    tienda.setProcessEnvironment(env);
    tienda.setProcessChannelMode(QProcess::SeparateChannels);
    tienda.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kModoTienda), selector});
    QVERIFY(tienda.waitForStarted());

    QCOMPARE(leerLinea(tienda), QByteArray("LISTO"));
    const QString archivo = home.filePath(u"Documents/ravelto_local.db"_s);
    const QString wal = archivo + u"-wal"_s;
    QVERIFY(QFile::exists(wal));

    // Another program reads the shop's file and closes it while the chooser is open.
    QCOMPARE(descripcionesVendidas(archivo), QStringList{u"Primera"_s});
    const bool walTrasElLector = QFile::exists(wal);

    tienda.write("VENDER\n");
    QVERIFY(leerLinea(tienda).startsWith("VENDIDO "));
    tienda.kill();
    QVERIFY(tienda.waitForFinished(10000));
    QCOMPARE(descripcionesVendidas(archivo), (QStringList{u"Primera"_s, u"Segunda"_s}));
    QVERIFY2(walTrasElLector, "the other reader's close deleted the log of the running program");
}

int main(int argc, char **argv)
{
    if (argc > 2 && qstrcmp(argv[1], kModoTienda) == 0)
        return tiendaAbierta(1, argv, QString::fromLatin1(argv[2]));
    QApplication app(argc, argv);
    TestVentaSinPerdida test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_venta_sin_perdida.moc"
