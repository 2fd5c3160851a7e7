/*
 * Checks that KeyValueStore keeps texts and booleans in a file, falls back to defaults, and
 * reports writes it cannot make. The store is reached through one shared instance, so a fresh
 * TestEnv is built before each test and destroyed after it to keep values from passing between
 * tests. Calling reopen makes the store read its file again, which separates what was saved from
 * what was only in memory.
 */
#include "services/key_value_store.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

class TestKeyValueStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void roundTripSurvivesReopen();
    void defaultsForMissingKeys();
    void eachTestStartsEmpty();
    void refusedWriteThrowsAndIsNotKept();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestKeyValueStore::roundTripSurvivesReopen()
{
    auto &store = KeyValueStore::instance();
    const QString nombre = QStringLiteral("Refaccionaria Peña & Hijos — Mecánica Ñandú 🛵");
    store.setString(QStringLiteral("nombre_negocio"), nombre);
    store.setBool(QStringLiteral("is_configured"), true);
    store.setBool(QStringLiteral("permitir_ventas_sin_stock"), false);

    QVERIFY(store.filePath().startsWith(m_env->root()));
    QVERIFY(QFile::exists(store.filePath()));
    store.reopen();  // as the next start of the program would read it

    QCOMPARE(store.getString(QStringLiteral("nombre_negocio")), nombre);
    QCOMPARE(store.getBool(QStringLiteral("is_configured")), true);
    // The default is the opposite of the stored value, so a lost key would read as true and fail
    // here.
    QCOMPARE(store.getBool(QStringLiteral("permitir_ventas_sin_stock"), true), false);

    store.remove(QStringLiteral("nombre_negocio"));
    QVERIFY(!store.contains(QStringLiteral("nombre_negocio")));
}

void TestKeyValueStore::defaultsForMissingKeys()
{
    auto &store = KeyValueStore::instance();
    QCOMPARE(store.getString(QStringLiteral("tipo_negocio"), QStringLiteral("taller")), QStringLiteral("taller"));
    QCOMPARE(store.getBool(QStringLiteral("is_configured")), false);
    QCOMPARE(store.getBool(QStringLiteral("auto_respaldo"), true), true);
    // A text that is not a boolean falls back rather than reading as false.
    store.setString(QStringLiteral("auto_respaldo"), QStringLiteral("quizá"));
    QCOMPARE(store.getBool(QStringLiteral("auto_respaldo"), true), true);
}

void TestKeyValueStore::eachTestStartsEmpty()
{
    // An earlier test stored this same key in the shared instance, so finding it here would mean
    // that the environment did not isolate the tests.
    QVERIFY(!KeyValueStore::instance().contains(QStringLiteral("is_configured")));
}

void TestKeyValueStore::refusedWriteThrowsAndIsNotKept()
{
    auto &store = KeyValueStore::instance();
    store.setString(QStringLiteral("nombre_negocio"), QStringLiteral("Moto Exprés"));
    // A folder where the file should be: every write fails as on a full or read-only disk.
    const QString path = store.filePath();
    // The file has to go first, because a folder cannot be created under a name that a file holds.
    QVERIFY(QFile::remove(path));
    QVERIFY(QDir().mkpath(path));
    store.reopen();
    QVERIFY_THROWS_EXCEPTION(KeyValueError, store.setBool(QStringLiteral("is_configured"), true));
    // The refused value must not linger in memory, or the program would act on a setting that
    // vanishes at the next start.
    QCOMPARE(store.getBool(QStringLiteral("is_configured")), false);
    // Removing a key also has to be saved, so it is refused with the same exception.
    QVERIFY_THROWS_EXCEPTION(KeyValueError, store.remove(QStringLiteral("nombre_negocio")));

    // Once the disk takes writes again, the store works without a restart.
    QVERIFY(QDir(path).removeRecursively());
    store.setBool(QStringLiteral("is_configured"), true);
    store.reopen();
    QCOMPARE(store.getBool(QStringLiteral("is_configured")), true);
}

QTEST_GUILESS_MAIN(TestKeyValueStore)
#include "test_key_value_store.moc"
