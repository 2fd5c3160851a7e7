#include "services/auth_zr_service.h"
#include "services/key_value_store.h"
#include "support/test_env.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;


class TestAuthZrService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void hashMatchesAnIndependentDigest_data();
    void hashMatchesAnIndependentDigest();
    void passwordIsComparedExactly_data();
    void passwordIsComparedExactly();
    void noStoredHashRefusesEverything();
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
                            << u"501844a79dc28a443997dcab4143b50c001550e7cb2ed141cac62781754b32a9"_s;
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
    QTest::newRow("espacio al final") << u"Taller2025 "_s << false;
    QTest::newRow("mayusculas") << u"TALLER2025"_s << false;
    QTest::newRow("vacia") << QString() << false;
}

void TestAuthZrService::passwordIsComparedExactly()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QVERIFY(!AuthZrService::tienePasswordLocal());
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    QVERIFY(AuthZrService::tienePasswordLocal());
    QCOMPARE(AuthZrService::validarPasswordLocal(typed), accepted);
}

void TestAuthZrService::noStoredHashRefusesEverything()
{
    KeyValueStore::instance().setString(u"zr_local_password_hash"_s, QString());
    QVERIFY(!AuthZrService::tienePasswordLocal());
    QVERIFY(!AuthZrService::validarPasswordLocal(u"cualquiera"_s));
    QVERIFY(!AuthZrService::validarPasswordLocal(QString()));
    // A hash whose identifier vanished matches nothing any more.
    AuthZrService::guardarPasswordLocal(u"Taller2025"_s);
    KeyValueStore::instance().remove(u"ravelto_device_uuid"_s);
    QVERIFY(!AuthZrService::validarPasswordLocal(u"Taller2025"_s));
}

void TestAuthZrService::deviceIdIsMadeOnce()
{
    const QString first = AuthZrService::getDeviceId();
    QVERIFY(QRegularExpression(u"^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"_s)
                .match(first)
                .hasMatch());
    QCOMPARE(AuthZrService::getDeviceId(), first);
    KeyValueStore::instance().reopen();
    QCOMPARE(AuthZrService::getDeviceId(), first);
    QCOMPARE(KeyValueStore::instance().getString(u"ravelto_device_uuid"_s), first);
}

void TestAuthZrService::businessData_data()
{
    QTest::addColumn<QVariantMap>("stored");  // key -> value; absent keys stay absent
    QTest::addColumn<QStringList>("expected");  // nombre, email, responsable, tipo
    QTest::newRow("nada guardado") << QVariantMap{}
                                   << QStringList{u"Mi Negocio Ravelto"_s, QString(), QString(), u"taller"_s};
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
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
        KeyValueStore::instance().setString(it.key(), it.value().toString());
    const auto datos = AuthZrService::getDatosNegocioLocal();
    QCOMPARE(datos.size(), 4);
    QCOMPARE(datos.value(u"nombre"_s), expected.at(0));
    QCOMPARE(datos.value(u"email"_s), expected.at(1));
    QCOMPARE(datos.value(u"responsable"_s), expected.at(2));
    QCOMPARE(datos.value(u"tipo"_s), expected.at(3));
}

QTEST_GUILESS_MAIN(TestAuthZrService)
#include "test_auth_zr_service.moc"
