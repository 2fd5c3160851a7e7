#include "host_core.h"
#include "plugin_names.h"
#include "plugin_registry.h"
#include "support/test_env.h"
#include "view_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "services/key_value_store.h"
#include "utils/instancia_unica.h"

#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

#include <memory>

using host::MonitorInfo;

class TestHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void windowRect_data();
    void windowRect();
    void argumentsSkipTheProgramPath();
    void pluginsRegisterInOrder();
    void windowStaysHiddenUntilTheFirstFrame();
    void failedEngineStartIsReported();
    void qtSeesNoOptionsOfTheCommandLine();
    void noDisplayExitsWithOne();
    void missingApplicationExitsWithOne();
    void leavingFromTheDashboardExitsWithZero();
    void aSecondCopyOpensNothing();
    void aStartFromAnotherFolderLoadsNoForeignApp();
};

void TestHost::windowRect_data()
{
    QTest::addColumn<QList<MonitorInfo>>("monitors");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("expected");
    const MonitorInfo left{QRect(-1920, 0, 1920, 1080), 96};
    const MonitorInfo primary{QRect(0, 0, 2560, 1440), 144};
    QTest::newRow("en el principal") << QList<MonitorInfo>{left, primary} << QPoint(10, 10) << primary.geometry;
    QTest::newRow("en el izquierdo") << QList<MonitorInfo>{primary, left} << QPoint(-100, 10) << left.geometry;
    // Above both monitors: the closest one wins, its whole rectangle, not 1280 x 720.
    QTest::newRow("en ninguno") << QList<MonitorInfo>{left, primary} << QPoint(10, -50) << primary.geometry;
    QTest::newRow("monitor ilegible") << QList<MonitorInfo>{{QRect(), 144}} << QPoint(10, 10) << QRect(0, 0, 1920, 1080);
    QTest::newRow("sin monitores") << QList<MonitorInfo>{} << QPoint(10, 10) << QRect(0, 0, 1280, 720);
}

void TestHost::windowRect()
{
    QFETCH(QList<MonitorInfo>, monitors);
    QFETCH(QPoint, point);
    QFETCH(QRect, expected);
    QCOMPARE(host::windowRectFor(monitors, point), expected);
}

void TestHost::argumentsSkipTheProgramPath()
{
    char program[] = "ravelto_tienda_taller";
    char a[] = "a";
    char b[] = "peña";
    char *argv[] = {program, a, b, nullptr};
#ifdef Q_OS_WIN
    // Read from the wide command line of this process, as Qt reads its own arguments.
    std::vector<std::string> expected;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        expected.push_back(argument.toStdString());
    QCOMPARE(host::commandLineArgumentsUtf8(3, argv), expected);
#else
    QCOMPARE(host::commandLineArgumentsUtf8(3, argv), (std::vector<std::string>{"a", "peña"}));
    QVERIFY(host::commandLineArgumentsUtf8(1, argv).empty());
#endif
}

void TestHost::pluginsRegisterInOrder()
{
    engine::PluginRegistry::unregisterAll();
    engine::Engine engineObject{engine::EngineProject(QStringLiteral(RAVELTO_DATA_DIR))};
    host::RegisterNativePlugins(engineObject);
    namespace n = engine::plugin_names;
    const QStringList expected{n::kFileSelector, n::kClipboardImages, n::kPermissions, n::kBluetoothPrinter,
                               n::kPrinting, n::kShareSheet, n::kLinkOpener};
    QCOMPARE(engine::PluginRegistry::registeredNames(), expected);
    for (const QString &name : expected)
        QVERIFY(engine::PluginRegistry::lookup(name));
}

void TestHost::windowStaysHiddenUntilTheFirstFrame()
{
    TestEnv env;
    host::EngineWindow window{engine::EngineProject(QStringLiteral(RAVELTO_DATA_DIR))};
    QVERIFY(window.Launch(QStringLiteral("ravelto_tienda_taller"), host::kOrigin, host::kFallbackSize));
    QVERIFY(!window.isVisible());
    QTRY_VERIFY(window.isVisible());
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.windowTitle(), QStringLiteral("ravelto_tienda_taller"));
    QCOMPARE(window.geometry(), QGuiApplication::primaryScreen()->geometry());
    QCOMPARE(window.controller()->view()->parentWidget(), &window);
    saveScreenshot(&window, QStringLiteral("host_window"));
}

void TestHost::failedEngineStartIsReported()
{
    QTemporaryDir empty;
    host::EngineWindow window{engine::EngineProject(empty.path())};
    QVERIFY(!window.Launch(QStringLiteral("ravelto_tienda_taller"), host::kOrigin, host::kFallbackSize));
    QVERIFY(!window.controller());
    QTest::qWait(20);
    QVERIFY(!window.isVisible());
}

void TestHost::qtSeesNoOptionsOfTheCommandLine()
{
    char program[] = "/opt/ravelto/ravelto_tienda_taller";
    char reverse[] = "-reverse";
    char style[] = "-stylesheet=x.qss";
    char *argv[] = {program, reverse, style, nullptr};
    QCOMPARE(engine::applicationArguments(3, argv), (std::vector<QByteArray>{program}));
    QCOMPARE(engine::applicationArguments(0, nullptr), (std::vector<QByteArray>{"ravelto_tienda_taller"}));
}

void TestHost::noDisplayExitsWithOne()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    QSKIP("a desktop session always has a display");
#else
    const QByteArray saved[] = {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")};
    const char *names[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    for (const char *name : names)
        qunsetenv(name);
    const bool available = engine::platformAvailable();
    char program[] = "ravelto_tienda_taller";
    char *argv[] = {program, nullptr};
    const int code = host::runHost(1, argv);
    for (int i = 0; i < 3; ++i) {
        if (!saved[i].isNull())
            qputenv(names[i], saved[i]);
    }
    QVERIFY(!available);
    QCOMPARE(code, 1);
    QVERIFY(engine::platformAvailable());
#endif
}

void TestHost::missingApplicationExitsWithOne()
{
    // Beside the test program there is no data/app: the host reports it and never loops.
    QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/data")));
    char program[] = "ravelto_tienda_taller";
    char *argv[] = {program, nullptr};
    QCOMPARE(host::runHost(1, argv), 1);
}

namespace {
constexpr auto kModoSalida = "--salir-desde-el-tablero";
constexpr auto kModoSegundaCopia = "--segunda-copia";
constexpr auto kModoOtraCarpeta = "--desde-otra-carpeta";

struct Salida {
    int code = -1; // -1: it did not end by itself within a minute
    QString stdoutText;
};

// Runs this test program in `modo` as the program runs for a user whose home is `home`.
Salida correrEn(const QTemporaryDir &home, const char *modo, const QString &carpetaActual = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (!carpetaActual.isEmpty())
        child.setWorkingDirectory(carpetaActual);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(modo)});
    Salida salida;
    if (child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit)
        salida.code = child.exitCode();
    salida.stdoutText = QString::fromUtf8(child.readAllStandardOutput());
    return salida;
}

QAbstractButton *botonVisible(const QString &objectName, const QString &texto)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *boton = qobject_cast<QAbstractButton *>(widget);
        if (boton && boton->isVisible() && boton->isEnabled()
            && ((!objectName.isEmpty() && boton->objectName() == objectName)
                || (!texto.isEmpty() && boton->text() == texto)))
            return boton;
    }
    return nullptr;
}

// The child process: the program as the host runs it, up to the dashboard; then the
// user leaves through "Salir del Sistema" and "Sí, Salir". Whatever the process does on
// its way out (static destructors included) decides its exit code.
int salirDesdeElTablero(int argc, char **argv)
{
    QApplication *app = engine::ensureApplication(argc, argv);
    KeyValueStore::instance().setBool(QStringLiteral("is_configured"), true);
    auto window = std::make_unique<host::EngineWindow>(engine::EngineProject(QStringLiteral(RAVELTO_DATA_DIR)));
    if (!window->Launch(QStringLiteral("ravelto_tienda_taller"), host::kOrigin, host::kFallbackSize))
        return 2;
    QTimer paso;
    int esperas = 0;
    QObject::connect(&paso, &QTimer::timeout, app, [&] {
        if (++esperas > 300) {
            QCoreApplication::exit(3);
            return;
        }
        // Clicked from the event loop: a confirmation runs its own loop, inside which this
        // timer would not fire again.
        if (QAbstractButton *si = botonVisible({}, QStringLiteral("Sí, Salir"))) {
            QMetaObject::invokeMethod(si, &QAbstractButton::click, Qt::QueuedConnection);
            return;
        }
        // Past the start screen and the dashboard's first loads, which open the database.
        if (esperas > 40) {
            if (QAbstractButton *salir = botonVisible(QStringLiteral("btnSalirInicio"), {}))
                QMetaObject::invokeMethod(salir, &QAbstractButton::click, Qt::QueuedConnection);
        }
    });
    paso.start(100);
    const int code = app->exec();
    window.reset();
    return code;
}
// The child: the program started while another copy holds its data folder. It reports
// the message it shows, answers it as the user would, and whether any window was shown.
int segundaCopia(int argc, char **argv)
{
    QApplication *app = engine::ensureApplication(argc, argv);
    QString mensaje;
    QTimer paso;
    QObject::connect(&paso, &QTimer::timeout, app, [&] {
        if (auto *caja = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            paso.stop();
            mensaje = caja->text();
            saveScreenshot(caja, QStringLiteral("segunda_copia"));
            QMetaObject::invokeMethod(caja, &QDialog::accept, Qt::QueuedConnection);
        }
    });
    paso.start(50);
    auto window = std::make_unique<host::EngineWindow>(engine::EngineProject(QStringLiteral(RAVELTO_DATA_DIR)));
    const bool started = window->Launch(QStringLiteral("ravelto_tienda_taller"), host::kOrigin, host::kFallbackSize);
    QTest::qWait(200);
    int visibles = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        visibles += widget->isVisible() ? 1 : 0;
    std::printf("%s\nVENTANAS %d\n", qUtf8Printable(mensaje), visibles);
    std::fflush(stdout);
    return started ? 0 : 1;
}
// The child: the host started from another current folder. It reports where the project
// looks for "data" and the host's exit code.
int desdeOtraCarpeta(int argc, char **argv)
{
    std::printf("CARPETA %s\n", qUtf8Printable(QDir::currentPath()));
    std::printf("DATOS %s\n", qUtf8Printable(engine::EngineProject(QStringLiteral("data")).assetsPath()));
    const int code = host::runHost(argc, argv);
    std::printf("CODIGO %d\n", code);
    std::fflush(stdout);
    return 0;
}

// The foreign app in `carpeta`/data, as a shop folder or a download folder could hold one.
void dejarAppAjena(const QString &carpeta)
{
    const QFileInfo ajena(QStringLiteral(RAVELTO_FOREIGN_APP));
    QVERIFY(QDir().mkpath(carpeta + QStringLiteral("/data")));
    QVERIFY(QFile::copy(ajena.filePath(), carpeta + QStringLiteral("/data/") + ajena.fileName()));
}
} // namespace

void TestHost::leavingFromTheDashboardExitsWithZero()
{
    QTemporaryDir home;
    QCOMPARE(correrEn(home, kModoSalida).code, 0);
    // The dashboard had the shop's file open when the user left.
    QVERIFY(QFile::exists(home.filePath(QStringLiteral("Documents/ravelto_local.db"))));
}

void TestHost::aSecondCopyOpensNothing()
{
    QTemporaryDir home;
    const QString documentos = home.filePath(QStringLiteral("Documents"));
    QVERIFY(QDir().mkpath(documentos));
    InstanciaUnica primera(documentos);
    QCOMPARE(primera.tomar(), InstanciaUnica::Resultado::Tomada);

    const Salida salida = correrEn(home, kModoSegundaCopia);
    QCOMPARE(salida.code, 1);
    const QStringList lineas = salida.stdoutText.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.value(0), QStringLiteral("Ravelto Taller & Tienda ya está abierto en esta computadora."));
    QCOMPARE(lineas.last(), QStringLiteral("VENTANAS 0"));
    // Nothing of the shop was opened or created.
    QCOMPARE(QDir(documentos).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QString::fromLatin1(InstanciaUnica::kFileName)});
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("data/ravelto_tienda_taller/preferencias.ini"))));
}

void TestHost::aStartFromAnotherFolderLoadsNoForeignApp()
{
    // The fixture shows the fault it guards against: started on that folder, the engine
    // loads the foreign app and it leaves its mark.
    QTemporaryDir comprobacion;
    dejarAppAjena(comprobacion.path());
    {
        engine::ViewController controller(100, 100, engine::EngineProject(comprobacion.filePath(QStringLiteral("data"))));
        QVERIFY(!controller.engine());
    }
    QVERIFY(QFile::exists(comprobacion.filePath(QStringLiteral("foreign_app_loaded"))));

    // Started from a folder that holds it, the host looks beside the program only (where
    // this test program has no data, so it ends with 1) and never loads it.
    QTemporaryDir home;
    QTemporaryDir otra;
    dejarAppAjena(otra.path());
    const QStringList lineas = correrEn(home, kModoOtraCarpeta, otra.path()).stdoutText.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lineas.value(0), QStringLiteral("CARPETA ") + QDir(otra.path()).canonicalPath());
    QCOMPARE(lineas.value(1), QStringLiteral("DATOS ") + QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    QCOMPARE(lineas.value(2), QStringLiteral("CODIGO 1"));
    QVERIFY(!QFile::exists(otra.filePath(QStringLiteral("foreign_app_loaded"))));
}

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], kModoSalida) == 0)
        return salirDesdeElTablero(1, argv);
    if (argc > 1 && qstrcmp(argv[1], kModoSegundaCopia) == 0)
        return segundaCopia(1, argv);
    if (argc > 1 && qstrcmp(argv[1], kModoOtraCarpeta) == 0)
        return desdeOtraCarpeta(1, argv);
    QApplication app(argc, argv);
    TestHost test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_host.moc"
