/*
 * Runs the engine through its view controller against a real asset folder, then against folders
 * where the application is absent, is not a library, lacks the entry or returns no widget. A
 * controller does its loading while it is constructed, so the tests read the outcome straight
 * afterwards: an engine and a view, or neither and an error text. `failsCleanly_data` names the
 * bad folders and `failsCleanly` builds each one.
 */
#include "plugin_registry.h"
#include "support/test_env.h"
#include "view_controller.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestEngine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsTheApplicationFromTheAssetFolder();
    void firstFrameCallbackRunsOnce();
    void failsCleanly_data();
    void failsCleanly();
    void relativeAssetFolderIsBesideTheProgram();
};

void TestEngine::loadsTheApplicationFromTheAssetFolder()
{
    // Declared before the controller so that it outlives it: locals are destroyed in reverse
    // order.
    TestEnv env;
    engine::EngineProject project(QStringLiteral(RAVELTO_DATA_DIR));
    project.setEntryArguments({"--uno", "dos"});
    engine::ViewController controller(640, 480, project);
    QVERIFY2(controller.engine(), qPrintable(controller.errorString()));
    QVERIFY(controller.view());
    QVERIFY(controller.view()->rootView());
    QCOMPARE(controller.view()->size(), QSize(640, 480));
    QCOMPARE(engine::Engine::current(), controller.engine());
    // Equal only if the macro holds an absolute path, as a relative one is resolved beside the
    // program.
    QCOMPARE(controller.engine()->project().assetsPath(), QStringLiteral(RAVELTO_DATA_DIR));
}

void TestEngine::firstFrameCallbackRunsOnce()
{
    TestEnv env;
    engine::ViewController controller(320, 240, engine::EngineProject(QStringLiteral(RAVELTO_DATA_DIR)));
    QVERIFY(controller.view());
    int calls = 0;
    controller.setNextFrameCallback([&calls] { ++calls; });
    controller.forceRedraw();  // hidden: paints off-screen
    // Polls while running the event loop, so the callback may arrive after `forceRedraw` has
    // returned.
    QTRY_COMPARE(calls, 1);
    controller.forceRedraw();
    controller.view()->show();
    // Gives a late second call time to arrive; without the wait the last comparison could pass too
    // early.
    QTest::qWait(50);
    QCOMPARE(calls, 1);
}

void TestEngine::failsCleanly_data()
{
    QTest::addColumn<QString>("content");  // what the asset folder holds as the application
    // A null text matches no branch in `failsCleanly`, so the folder stays empty.
    QTest::newRow("sin aplicacion") << QString();
    QTest::newRow("archivo que no es biblioteca") << QStringLiteral("garbage");
    QTest::newRow("entrada que falla") << QStringLiteral("failing");
    QTest::newRow("biblioteca sin entrada") << QStringLiteral("sin-entrada");
}

void TestEngine::failsCleanly()
{
    QFETCH(QString, content);
    QTemporaryDir assets;
    const QString target = assets.filePath(QStringLiteral(APP_FILE_NAME));
    if (content == QLatin1String("garbage")) {
        // Local to this branch, so its destructor flushes and closes the file before the
        // controller tries to load it.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("esto no es una biblioteca");
    } else if (content == QLatin1String("failing")) {
        QVERIFY(QFile::copy(QStringLiteral(FAILING_APP_FILE), target));
    } else if (content == QLatin1String("sin-entrada")) {
        QVERIFY(QFile::copy(QStringLiteral(NO_ENTRY_APP_FILE), target));
    }
    engine::ViewController controller(640, 480, engine::EngineProject(assets.path()));
    QVERIFY(!controller.engine());
    QVERIFY(!controller.view());
    QVERIFY(!controller.errorString().isEmpty());
    controller.forceRedraw();  // harmless without a view
}

void TestEngine::relativeAssetFolderIsBesideTheProgram()
{
    const engine::EngineProject project(QStringLiteral("data"));
    QCOMPARE(project.assetsPath(), QCoreApplication::applicationDirPath() + QStringLiteral("/data"));
    // The expected path ends in a bare `app`, with no library suffix.
    QCOMPARE(project.appLibraryPath(), project.assetsPath() + QStringLiteral("/app"));
}

QTEST_MAIN(TestEngine)
#include "test_engine.moc"
