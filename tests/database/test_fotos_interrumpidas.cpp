// The move of inline photos into files, killed between its steps: the program is a child
// process stopped with SIGKILL (QProcess::kill) at the step, and the next open cleans up.

#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "utils/producto_image_helper.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr auto kHijo = "--hijo-migracion";

// The child: opens the shop under `raiz` and, at `paso` of the first photo, says so on its
// output and waits to be killed. Exit 3: the step never came.
int hijo(const QString &raiz, const QString &paso)
{
    AppPaths::overrideRoot(raiz);
    KeyValueStore::instance().reopen();
    DatabaseHelper almacen;
    DatabaseHelper::setPasoMigracionFotos([paso](const QString &actual) {
        if (actual != paso)
            return;
        std::fputs("detenido\n", stdout);
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    });
    almacen.database();
    return 3;
}

QByteArray bytesFoto()
{
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes.append(char(i * 7));
    return bytes;
}
} // namespace

class TestFotosInterrumpidas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void killBetweenFileAndRow_data();
    void killBetweenFileAndRow();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestFotosInterrumpidas::killBetweenFileAndRow_data()
{
    QTest::addColumn<QString>("paso");
    QTest::newRow("archivo escrito, fila sin cambiar") << u"archivo"_s;
    QTest::newRow("fila cambiada, archivo sin nombre") << u"fila"_s;
}

void TestFotosInterrumpidas::killBetweenFileAndRow()
{
    QFETCH(QString, paso);
    auto &helper = DatabaseHelper::instance();
    const QString inlinePhoto = u"data:image/jpeg;base64,"_s + QString::fromLatin1(bytesFoto().toBase64());
    helper.database().execute(u"INSERT INTO producto_fotos (producto_id, url) VALUES (7, ?)"_s, {inlinePhoto});
    helper.closeForTests();

    QProcess programa;
    programa.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHijo), m_env->root(), paso});
    QVERIFY(programa.waitForStarted());
    QVERIFY2(programa.waitForReadyRead(20000), qPrintable(QString::fromLocal8Bit(programa.readAllStandardError())));
    QCOMPARE(programa.readAllStandardOutput(), QByteArray("detenido\n"));
    programa.kill();
    QVERIFY(programa.waitForFinished());
    QCOMPARE(programa.exitStatus(), QProcess::CrashExit);

    // The next open: one file, the one its row names, with the photo's bytes.
    Database &db = helper.database();
    const QString folder = ProductoImageHelper::cachedFolder();
    const QString url = db.scalar(u"SELECT url FROM producto_fotos"_s).toString();
    QVERIFY2(QRegularExpression(u"^local://fotos_productos/p7_\\d+_\\d{4}\\.jpg$"_s).match(url).hasMatch(),
             qPrintable(url.left(80)));
    const QStringList files = QDir(folder).entryList(QDir::Files);
    QCOMPARE(files, QStringList{url.mid(qsizetype(std::strlen(ProductoImageHelper::kLocalPrefix)))});
    QFile file(QDir(folder).filePath(files.constFirst()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytesFoto());
    // Nothing is left waiting, and a further open writes no second copy.
    QVERIFY(QDir(folder + u"/.pendientes"_s).isEmpty());
    helper.closeForTests();
    helper.database();
    QCOMPARE(QDir(folder).entryList(QDir::Files), files);
}

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], kHijo) == 0) {
        QCoreApplication app(argc, argv);
        return hijo(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication app(argc, argv);
    TestFotosInterrumpidas test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_fotos_interrumpidas.moc"
