/*
 * Checks how AuthZrService stores and verifies the local password, down to the exact text it
 * leaves in KeyValueStore, and then the device id and the business data. Each test, and each data
 * row, starts with a new TestEnv and a hashing count of 1000. Tests put values straight into the
 * store to play older or damaged installations, call reopen() to play a restart and move Clock to
 * let waits pass. Verifying is not a pure read: a right entry may rewrite the stored value and
 * resets the count of failures, so the order of calls inside a test matters.
 */
#include "services/auth_zr_service.h"
#include "services/key_value_store.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// The key under which the service keeps the password. The tests read and write it directly, so it
// must stay equal to the service's own.
const QString kClave = u"zr_local_password_hash"_s;

// The raw stored text, read without going through the service, to see whether a call rewrote it.
QString guardado()
{
    return KeyValueStore::instance().getString(kClave);
}

// Puts `linea` into the store's file as another program or a damaged disk could leave
// it, and reads the file again as a restart would.
void escribirIni(const QByteArray &linea)
{
    // Truncating drops every other key in the file too, the device id among them. The file is
    // closed before reopen() so that the new contents are on disk when the store reads them.
    QFile archivo(KeyValueStore::instance().filePath());
    QVERIFY(archivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    archivo.write("[General]\n" + linea + "\n");
    archivo.close();
    KeyValueStore::instance().reopen();
}
} // namespace

class TestAuthZrService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // Several tests expect this number in the stored text, as in "pbkdf2_sha256$1000$", and
        // others store 500 or set 200 to be below it.
        AuthZrService::setIteracionesParaPruebas(1000);
    }
    void cleanup()
    {
        // Zero brings back the program's own count. The setting is not part of TestEnv, so it has
        // to be undone separately.
        AuthZrService::setIteracionesParaPruebas(0);
        m_env.reset();
    }

    void hashMatchesAnIndependentDigest_data();
    void hashMatchesAnIndependentDigest();
    void passwordIsComparedExactly_data();
    void passwordIsComparedExactly();
    void noStoredHashRefusesEverything();
    void derivationMatchesAnIndependentDigest_data();
    void derivationMatchesAnIndependentDigest();
    void storedFormHasItsOwnSaltAndCount();
    void programCountIsTheDefault();
    void oldFormIsUpgradedAtTheNextRightEntry();
    void weakerCountRisesAtTheNextRightEntry();
    void waitSurvivesARestart();
    void unreadableStoredValueKeepsLocked_data();
    void unreadableStoredValueKeepsLocked();
    void deviceIdIsMadeOnce();
    void businessData_data();
    void businessData();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestAuthZrService::hashMatchesAnIndependentDigest_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("identificador");
    // SHA-256 of identifier + "_KESTRAL_VAULTZ_" + password + "_" + identifier as UTF-8,
    // worked out once outside the program.
    QTest::addColumn<QString>("esperado");
    QTest::newRow("simple") << u"secreto1"_s << u"0f8fad5b-d9cb-469f-a165-70867728950e"_s
                            << u"5057027ff1bb82463997dcab4143b50c001550e7cb2ed141cac62781754b32a9"_s;
    // The trailing space belongs to the password, and ñ and Ñ take two bytes each in UTF-8.
    // Trimming the text or encoding it as Latin-1 would give another digest.
    QTest::newRow("acentos y espacio") << u"Contraseña Ñ "_s << u"7c9e6679-7425-40de-944b-e07fc1f90ae7"_s
                                       << u"f1f206d8cf734c3a0b02ae9e9a02fd3e74d3071a060ccedcec29107777ac2944"_s;
    QTest::newRow("vacia") << QString() << u"id"_s
                           << u"0b260900412089f86d1e953e149d22f2f1c3b054aecca4a1d2e008ae9f1780ed"_s;
}

void TestAuthZrService::hashMatchesAnIndependentDigest()
{
    QFETCH(QString, password);
    QFETCH(QString, identificador);
    QFETCH(QString, esperado);
    QCOMPARE(AuthZrService::hashPassword(password, identificador), esperado);
}

void TestAuthZrService::passwordIsComparedExactly_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("exacta") << u"Taller2025"_s << true;
    // Spaces count: an entry must not be trimmed before it is compared.
    QTest::newRow("espacio al final") << u"Taller2025 "_s << false;
    QTest::newRow("mayusculas") << u"TALLER2025"_s << false;
    QTest::newRow("vacia") << QString() << false;
}

void TestAuthZrService::passwordIsComparedExactly()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    // QtTest runs init and cleanup for each data row, so no password is left over from the row
    // before.
    QVERIFY(!AuthZrService::tienePasswordLocal());
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    QVERIFY(AuthZrService::tienePasswordLocal());
    QCOMPARE(AuthZrService::validarPasswordLocal(typed), accepted);
}

void TestAuthZrService::noStoredHashRefusesEverything()
{
    QVERIFY(!AuthZrService::tienePasswordLocal());
    // A key that was never written is Ninguna, which is not the same as a value that is there but
    // cannot be read (Ilegible). Neither lets anyone in.
    QCOMPARE(AuthZrService::estadoPasswordLocal(), AuthZrService::EstadoPassword::Ninguna);
    QVERIFY(!AuthZrService::validarPasswordLocal(u"cualquiera"_s));
    QVERIFY(!AuthZrService::validarPasswordLocal(QString()));
}

void TestAuthZrService::derivationMatchesAnIndependentDigest_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("sal");
    QTest::addColumn<int>("iteraciones");
    // PBKDF2-HMAC-SHA256, 32 bytes, worked out outside the program (the first row is the
    // published test vector).
    QTest::addColumn<QString>("esperado");
    // The parts are algorithm, count, salt and hash, joined by "$", with the last two in Base64:
    // "salt" becomes "c2FsdA==". The derivation itself takes this 4-byte salt, although a stored
    // value that holds it is refused (row "sal corta" below).
    QTest::newRow("vector publicado") << u"password"_s << QByteArray("salt") << 4096
                                      << u"pbkdf2_sha256$4096$c2FsdA==$xeR41ZKIyEGqUw22hFxMjZYok6ABzk4RpJY4c6qYE0o="_s;
    // The salt is the 16 bytes 00 to 0f. unreadableStoredValueKeepsLocked uses this row's
    // password, salt and hash again, so they have to change together.
    QTest::newRow("acentos y espacio")
        << u"Contraseña Ñ "_s << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f") << 1000
        << u"pbkdf2_sha256$1000$AAECAwQFBgcICQoLDA0ODw==$BdtFQ9Ji0WKN8QeY/ni+Q0DCylbYpnmdqsAuzWpF9bc="_s;
}

void TestAuthZrService::derivationMatchesAnIndependentDigest()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, sal);
    QFETCH(int, iteraciones);
    QFETCH(QString, esperado);
    QCOMPARE(AuthZrService::derivarPassword(password, sal, iteraciones), esperado);
}

void TestAuthZrService::storedFormHasItsOwnSaltAndCount()
{
    // Capture 1 is the salt and capture 2 the hash. The anchors at both ends rule out extra parts.
    static const QRegularExpression forma(u"^pbkdf2_sha256\\$1000\\$([A-Za-z0-9+/=]+)\\$([A-Za-z0-9+/=]+)$"_s);
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    const QRegularExpressionMatch primero = forma.match(guardado());
    QVERIFY2(primero.hasMatch(), qPrintable(guardado()));
    const QByteArray sal = QByteArray::fromBase64(primero.captured(1).toLatin1());
    QCOMPARE(sal.size(), 16);
    QCOMPARE(QByteArray::fromBase64(primero.captured(2).toLatin1()).size(), 32);
    // Deriving again with the salt taken from the stored text gives the whole text back, so the
    // value holds all that a later check needs besides the password.
    QCOMPARE(guardado(), AuthZrService::derivarPassword(u"Taller2025"_s, sal, 1000));
    QVERIFY(AuthZrService::validarPasswordLocal(u"Taller2025"_s));

    // The same password stored again gets a salt, and so a hash, of its own.
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    const QRegularExpressionMatch segundo = forma.match(guardado());
    QVERIFY(segundo.hasMatch());
    QVERIFY(segundo.captured(1) != primero.captured(1));
    QVERIFY(segundo.captured(2) != primero.captured(2));
    QVERIFY(AuthZrService::validarPasswordLocal(u"Taller2025"_s));
}

void TestAuthZrService::programCountIsTheDefault()
{
    // Undoes the 1000 set by init, so this test hashes with the program's real count.
    AuthZrService::setIteracionesParaPruebas(0);
    QCOMPARE(AuthZrService::iteraciones(), AuthZrService::kIteracionesPorOmision);
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    QVERIFY(guardado().startsWith(u"pbkdf2_sha256$%1$"_s.arg(AuthZrService::kIteracionesPorOmision)));
    QVERIFY(AuthZrService::validarPasswordLocal(u"Taller2025"_s));
}

void TestAuthZrService::oldFormIsUpgradedAtTheNextRightEntry()
{
    // The older form, as an installation made before left it (the digest of the first row
    // of hashMatchesAnIndependentDigest).
    auto &store = KeyValueStore::instance();
    // The older digest mixes in the device id, so the store must hold the id that the digest was
    // made with before any entry is checked.
    store.setString(u"ravelto_device_uuid"_s, u"0f8fad5b-d9cb-469f-a165-70867728950e"_s);
    const QString antiguo = u"5057027ff1bb82463997dcab4143b50c001550e7cb2ed141cac62781754b32a9"_s;
    store.setString(kClave, antiguo);
    QCOMPARE(AuthZrService::estadoPasswordLocal(), AuthZrService::EstadoPassword::Legible);

    QCOMPARE(AuthZrService::verificarPasswordLocal(u"secreto2"_s), AuthZrService::Verificacion::Incorrecta);
    QCOMPARE(guardado(), antiguo); // a wrong entry changes nothing
    QCOMPARE(AuthZrService::verificarPasswordLocal(u"secreto1"_s), AuthZrService::Verificacion::Correcta);
    // Only at a right entry is the plain password at hand, so that is when the old digest can be
    // replaced by the new form.
    QVERIFY2(guardado().startsWith(u"pbkdf2_sha256$1000$"_s), qPrintable(guardado()));
    // Reads the file again, so the checks after it prove that the upgrade was saved and not just
    // held in memory.
    KeyValueStore::instance().reopen();
    QVERIFY(AuthZrService::validarPasswordLocal(u"secreto1"_s));
    QVERIFY(!AuthZrService::validarPasswordLocal(u"secreto2"_s));

    // An older hash whose identifier vanished matches nothing any more.
    store.setString(kClave, antiguo);
    // The new form works without the device id, the old one does not: with the id gone, even the
    // right password is refused and the stored digest stays as it was.
    store.remove(u"ravelto_device_uuid"_s);
    QVERIFY(!AuthZrService::validarPasswordLocal(u"secreto1"_s));
    QCOMPARE(guardado(), antiguo);
}

void TestAuthZrService::weakerCountRisesAtTheNextRightEntry()
{
    const QByteArray sal = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    // Stored with 500 iterations while the current count is 1000: a wrong entry leaves it alone,
    // and a right one hashes the password again with 1000.
    const QString debil = AuthZrService::derivarPassword(u"Taller2025"_s, sal, 500);
    KeyValueStore::instance().setString(kClave, debil);
    QVERIFY(!AuthZrService::validarPasswordLocal(u"taller2025"_s));
    QCOMPARE(guardado(), debil);
    QVERIFY(AuthZrService::validarPasswordLocal(u"Taller2025"_s));
    QVERIFY(guardado().startsWith(u"pbkdf2_sha256$1000$"_s));
    // A stronger stored count is never lowered.
    AuthZrService::setIteracionesParaPruebas(200);
    // Now the stored count is 1000 and the current one 200. A right entry must leave the text
    // exactly as it is.
    const QString fuerte = guardado();
    QVERIFY(AuthZrService::validarPasswordLocal(u"Taller2025"_s));
    QCOMPARE(guardado(), fuerte);
}

void TestAuthZrService::waitSurvivesARestart()
{
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    // One entry short of the limit: these wrong entries cost no wait, and the next one starts the
    // first wait of 30 seconds.
    for (int i = 0; i < AuthZrService::kIntentosSinEspera - 1; ++i)
        QCOMPARE(AuthZrService::verificarPasswordLocal(u"otra"_s), AuthZrService::Verificacion::Incorrecta);
    QCOMPARE(AuthZrService::segundosDeEspera(), 0);
    QCOMPARE(AuthZrService::verificarPasswordLocal(u"otra"_s), AuthZrService::Verificacion::Incorrecta);
    QCOMPARE(AuthZrService::segundosDeEspera(), 30);

    KeyValueStore::instance().reopen(); // the program closed and opened again
    // The clock moves in milliseconds: 30 s - 10 s leaves 20. The wait goes on after reopen(), so
    // closing the program does not shorten it.
    Clock::advance(10'000);
    QCOMPARE(AuthZrService::segundosDeEspera(), 20);
    // Not even the right password is checked while the wait runs.
    QCOMPARE(AuthZrService::verificarPasswordLocal(u"Taller2025"_s), AuthZrService::Verificacion::EnEspera);
    // The other 20 seconds pass and the wait reaches 0, but the count of wrong entries stays.
    Clock::advance(20'000);
    QCOMPARE(AuthZrService::segundosDeEspera(), 0);
    // The count went on: the sixth wrong one in a row waits twice as long.
    QCOMPARE(AuthZrService::verificarPasswordLocal(u"otra"_s), AuthZrService::Verificacion::Incorrecta);
    KeyValueStore::instance().reopen();
    QCOMPARE(AuthZrService::segundosDeEspera(), 60);
    // A clock set back does not stretch the wait past the longest one, also after a restart.
    Clock::advance(-3'600'000);
    // With the clock an hour back, the 60 second wait would read 3600 + 60 = 3660 seconds; it is
    // cut to kEsperaMaximaS instead.
    QCOMPARE(AuthZrService::segundosDeEspera(), AuthZrService::kEsperaMaximaS);
    KeyValueStore::instance().reopen();
    // One second short of the longest wait, so the right password is still turned away; the 1000
    // ms added after it end the wait. The cast makes the product in milliseconds a 64-bit one.
    Clock::advance(qint64(AuthZrService::kEsperaMaximaS - 1) * 1000);
    QCOMPARE(AuthZrService::verificarPasswordLocal(u"Taller2025"_s), AuthZrService::Verificacion::EnEspera);
    Clock::advance(1000);
    QCOMPARE(AuthZrService::segundosDeEspera(), 0);
    QCOMPARE(AuthZrService::verificarPasswordLocal(u"Taller2025"_s), AuthZrService::Verificacion::Correcta);
    // A right entry starts the count again.
    for (int i = 0; i < AuthZrService::kIntentosSinEspera - 1; ++i)
        QCOMPARE(AuthZrService::verificarPasswordLocal(u"otra"_s), AuthZrService::Verificacion::Incorrecta);
    // Had the count gone on from the six wrong entries above, the loop would have started a wait
    // and met EnEspera instead of Incorrecta.
    QCOMPARE(AuthZrService::segundosDeEspera(), 0);
}

void TestAuthZrService::unreadableStoredValueKeepsLocked_data()
{
    QTest::addColumn<QByteArray>("linea"); // the key's line in the store's file
    const QByteArray sal = "AAECAwQFBgcICQoLDA0ODw==";
    const QByteArray hash = "BdtFQ9Ji0WKN8QeY/ni+Q0DCylbYpnmdqsAuzWpF9bc=";
    QTest::newRow("en blanco") << QByteArray("zr_local_password_hash=");
    QTest::newRow("espacios") << QByteArray("zr_local_password_hash=\"   \"");
    // In the INI format of QSettings a bare comma makes a list, and @ByteArray( in the next row a
    // byte array, so neither value is a plain string.
    QTest::newRow("lista") << QByteArray("zr_local_password_hash=abc, def");
    QTest::newRow("bytes") << QByteArray("zr_local_password_hash=@ByteArray(abc)");
    QTest::newRow("basura") << QByteArray("zr_local_password_hash=no es un hash");
    // The digest of the first row of hashMatchesAnIndependentDigest in capitals. The older form is
    // accepted in lower case only.
    QTest::newRow("hexadecimal en mayusculas")
        << QByteArray("zr_local_password_hash=5016011760F09EA54A7CCC548A3807767FA93B4B5ACE489DBEBBB9E93A3FA286");
    // 16 hexadecimal digits, where a SHA-256 digest has 64.
    QTest::newRow("hexadecimal corto") << QByteArray("zr_local_password_hash=5057027ff1bb8246");
    // From here on the rows start from a good salt and hash and spoil one part each, so every row
    // tests a single check.
    QTest::newRow("otro algoritmo") << "zr_local_password_hash=pbkdf2_sha1$1000$" + sal + "$" + hash;
    QTest::newRow("sin cuenta") << "zr_local_password_hash=pbkdf2_sha256$0$" + sal + "$" + hash;
    // A count this large must be refused when the value is read; deriving with it would hold up
    // the program for a very long time.
    QTest::newRow("cuenta enorme") << "zr_local_password_hash=pbkdf2_sha256$999999999$" + sal + "$" + hash;
    // "c2FsdA==" decodes to 4 bytes, where the service stores salts of 16. The next row puts the
    // same 4 bytes in place of the 32-byte hash.
    QTest::newRow("sal corta") << "zr_local_password_hash=pbkdf2_sha256$1000$c2FsdA==$" + hash;
    QTest::newRow("hash corto") << "zr_local_password_hash=pbkdf2_sha256$1000$" + sal + "$c2FsdA==";
    // QByteArray::fromBase64 skips characters outside its alphabet by default, so a lenient read
    // would drop the "**" and find the right hash. The row demands a strict one.
    QTest::newRow("Base64 roto") << "zr_local_password_hash=pbkdf2_sha256$1000$" + sal + "$**" + hash;
    QTest::newRow("una parte de más") << "zr_local_password_hash=pbkdf2_sha256$1000$" + sal + "$" + hash + "$x";
}

void TestAuthZrService::unreadableStoredValueKeepsLocked()
{
    QFETCH(QByteArray, linea);
    escribirIni(linea);
    QVERIFY(AuthZrService::tienePasswordLocal()); // the start screen goes to the lock
    QCOMPARE(AuthZrService::estadoPasswordLocal(), AuthZrService::EstadoPassword::Ilegible);
    // Two entries per turn, and one turn more than the entries allowed without a wait. An
    // unreadable value does not count them as wrong, so no wait begins afterwards.
    for (int i = 0; i < AuthZrService::kIntentosSinEspera + 1; ++i) {
        QCOMPARE(AuthZrService::verificarPasswordLocal(u"Contraseña Ñ "_s), AuthZrService::Verificacion::Ilegible);
        QCOMPARE(AuthZrService::verificarPasswordLocal(QString()), AuthZrService::Verificacion::Ilegible);
    }
    QCOMPARE(AuthZrService::segundosDeEspera(), 0);
    // A right line again reads: the damage, not the program, kept it locked.
    escribirIni("zr_local_password_hash=pbkdf2_sha256$1000$AAECAwQFBgcICQoLDA0ODw==$"
                "BdtFQ9Ji0WKN8QeY/ni+Q0DCylbYpnmdqsAuzWpF9bc=");
    // The same password that the loop saw refused is accepted as soon as the line is whole, with
    // no wait left over from those entries.
    QCOMPARE(AuthZrService::verificarPasswordLocal(u"Contraseña Ñ "_s), AuthZrService::Verificacion::Correcta);
}

void TestAuthZrService::deviceIdIsMadeOnce()
{
    const QString first = AuthZrService::getDeviceId();
    // A version 4 UUID in lower case and without braces: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    QVERIFY(QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s)
                .match(first)
                .hasMatch());
    QCOMPARE(AuthZrService::getDeviceId(), first);
    KeyValueStore::instance().reopen();
    // Still the same after the file is read again, so the id was saved when it was first made. A
    // new one would make a password in the older form impossible to match.
    QCOMPARE(AuthZrService::getDeviceId(), first);
    QCOMPARE(KeyValueStore::instance().getString(u"ravelto_device_uuid"_s), first);
}

void TestAuthZrService::businessData_data()
{
    QTest::addColumn<QVariantMap>("stored");  // key -> value; absent keys stay absent
    QTest::addColumn<QStringList>("expected");  // nombre, email, responsable, tipo
    QTest::newRow("nada guardado") << QVariantMap{}
                                   << QStringList{u"Mi Negocio Ravelto"_s, QString(), QString(), u"taller"_s};
    // An empty name falls back to the default, just like an absent one, but an empty type stays
    // empty: "taller" stands in only when the key is absent.
    QTest::newRow("vacios") << QVariantMap{{u"nombre_negocio"_s, QString()}, {u"tipo_negocio"_s, QString()}}
                            << QStringList{u"Mi Negocio Ravelto"_s, QString(), QString(), QString()};
    QTest::newRow("completo") << QVariantMap{{u"nombre_negocio"_s, u"Motos Peña"_s},
                                             {u"email_negocio"_s, u"pena@motos.mx"_s},
                                             {u"responsable_negocio"_s, u"Ana"_s},
                                             {u"tipo_negocio"_s, u"hibrido"_s}}
                              << QStringList{u"Motos Peña"_s, u"pena@motos.mx"_s, u"Ana"_s, u"hibrido"_s};
}

void TestAuthZrService::businessData()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QStringList, expected);
    // Writes only the keys that the row names, so that absent and empty remain two different
    // cases.
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        KeyValueStore::instance().setString(it.key(), it.value().toString());
    const auto datos = AuthZrService::getDatosNegocioLocal();
    // All four entries are present even when nothing was stored.
    QCOMPARE(datos.size(), 4);
    QCOMPARE(datos.value(u"nombre"_s), expected.at(0));
    QCOMPARE(datos.value(u"email"_s), expected.at(1));
    QCOMPARE(datos.value(u"responsable"_s), expected.at(2));
    QCOMPARE(datos.value(u"tipo"_s), expected.at(3));
}

// No widgets are used, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestAuthZrService)
#include "test_auth_zr_service.moc"
