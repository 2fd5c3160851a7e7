/*
 * Checks how the settings row in configuracion is read and saved through DatabaseHelper, and which
 * saved values are copied to KeyValueStore. init() gives each test its own TestEnv, so the table
 * starts empty and the clock starts at a fixed time. getConfiguracion() inserts a default row when
 * it finds none, saveConfiguracion() makes that row first and then updates it, and
 * getTipoNegocio() answers without inserting. Tests that need another starting point put rows in
 * with database().insert() before they call the helper.
 */
#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "support/test_env.h"
#include "utils/clock.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestConfiguracion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void emptyTableGivesAndStoresTheDefaults();
    void columnDefaultsOfASetupRow();
    void saveChangesOnlyWhatItIsGiven();
    void mirrorOfTheStockPolicy_data();
    void mirrorOfTheStockPolicy();
    void failedReadAddsNoSecondRow();
    void saveAlwaysWritesTheFirstRow();
    void tipoNegocio();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    // Counts by SQL instead of asking getConfiguracion(), which would itself add the row that the
    // tests are looking for.
    int rowCount() { return helper().database().scalar(u"SELECT COUNT(*) FROM configuracion"_s).toInt(); }
    std::unique_ptr<TestEnv> m_env;
};

void TestConfiguracion::emptyTableGivesAndStoresTheDefaults()
{
    // With no row stored, this read inserts the defaults and returns them, with id and created_at
    // already set.
    const Row cfg = helper().getConfiguracion();
    QCOMPARE(rowInt(cfg, u"id"_s), 1);
    QCOMPARE(rowText(cfg, u"uuid"_s), u"cfg_root_local"_s);
    QCOMPARE(rowText(cfg, u"tipo_negocio"_s), u"taller"_s);
    QCOMPARE(rowText(cfg, u"nombre_negocio"_s), u"Ravelto Taller & Refacciones"_s);
    QCOMPARE(rowText(cfg, u"responsable"_s), u"Administrador"_s);
    QCOMPARE(rowText(cfg, u"tipo_impresora"_s), u"bluetooth"_s);
    QCOMPARE(rowInt(cfg, u"ancho_ticket_mm"_s), 58);
    QCOMPARE(rowInt(cfg, u"auto_imprimir"_s), 1);
    QCOMPARE(rowInt(cfg, u"permitir_ventas_sin_stock"_s), 0);
    QCOMPARE(rowText(cfg, u"mensaje_ticket"_s), u"¡Gracias por su preferencia!"_s);
    QCOMPARE(rowText(cfg, u"folio_prefijo"_s), u"COT-"_s);
    QCOMPARE(rowText(cfg, u"modo_operacion"_s), u"standalone"_s);
    QCOMPARE(rowText(cfg, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(rowCount(), 1);
    // The second read returns the stored row.
    QCOMPARE(helper().getConfiguracion().value(u"id"_s), cfg.value(u"id"_s));
    // Still 1: a read that inserted each time would give 2 here.
    QCOMPARE(rowCount(), 1);
}

void TestConfiguracion::columnDefaultsOfASetupRow()
{
    helper().database().insert(u"configuracion"_s, Row{{u"uuid"_s, u"cfg_root_local"_s},
                                                       {u"nombre_negocio"_s, u"Motos Peña"_s},
                                                       {u"tipo_negocio"_s, u"hibrido"_s}});
    const Row cfg = helper().getConfiguracion();
    // The declared column default is 'sistema', while the row that getConfiguracion() inserts says
    // 'bluetooth'. A row written by setup must keep the column's value.
    QCOMPARE(rowText(cfg, u"tipo_impresora"_s), u"sistema"_s);
    QCOMPARE(rowInt(cfg, u"ancho_ticket_mm"_s), 58);
    QCOMPARE(rowText(cfg, u"mensaje_ticket"_s), u"¡Gracias por su preferencia!"_s);
    QCOMPARE(rowText(cfg, u"rfc"_s), QString());
    QVERIFY(cfg.contains(u"rfc"_s));  // '' is a value, not NULL
}

void TestConfiguracion::saveChangesOnlyWhatItIsGiven()
{
    auto &store = KeyValueStore::instance();
    // Differs from the default 'taller' on purpose: a save that copied the whole row to the store,
    // not just the given keys, would overwrite it.
    store.setString(u"tipo_negocio"_s, u"tienda"_s);
    // One minute moves the clock from 10:30 to 10:31, so updated_at can be told from the creation
    // time.
    Clock::advance(60'000);
    // no_existe is no column of the table; the save must pass over it and still write the name.
    helper().saveConfiguracion(Row{{u"nombre_negocio"_s, u"Refaccionaria Ñandú"_s}, {u"no_existe"_s, 5}});
    QCOMPARE(rowCount(), 1);  // the default row was made first, then updated
    const Row cfg = helper().getConfiguracion();
    QCOMPARE(rowText(cfg, u"nombre_negocio"_s), u"Refaccionaria Ñandú"_s);
    QCOMPARE(rowText(cfg, u"responsable"_s), u"Administrador"_s);
    QCOMPARE(rowText(cfg, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
    QCOMPARE(store.getString(u"nombre_negocio"_s), u"Refaccionaria Ñandú"_s);
    QCOMPARE(store.getString(u"tipo_negocio"_s), u"tienda"_s);
    // A key that was not given is not written to the store at all, not even as false.
    QVERIFY(!store.contains(u"permitir_ventas_sin_stock"_s));
}

void TestConfiguracion::mirrorOfTheStockPolicy_data()
{
    // The value is a QVariant because callers may give a number, a bool, a text or nothing. Just
    // 1, true and "1" count as yes; "si" gives false, although QVariant::toBool() would call it
    // true.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("stored");
    QTest::newRow("numero 1") << QVariant(1) << true;
    QTest::newRow("verdadero") << QVariant(true) << true;
    QTest::newRow("texto 1") << QVariant(u"1"_s) << true;
    QTest::newRow("numero 0") << QVariant(0) << false;
    QTest::newRow("falso") << QVariant(false) << false;
    QTest::newRow("texto si") << QVariant(u"si"_s) << false;
    QTest::newRow("ausente") << QVariant() << false;
}

void TestConfiguracion::mirrorOfTheStockPolicy()
{
    QFETCH(QVariant, value);
    QFETCH(bool, stored);
    // The store starts at the opposite value, and getBool() below falls back to that opposite too.
    // For "numero 1" both are false, so the test passes only if the save really wrote true.
    KeyValueStore::instance().setBool(u"permitir_ventas_sin_stock"_s, !stored);
    helper().saveConfiguracion(Row{{u"permitir_ventas_sin_stock"_s, value}});
    QCOMPARE(KeyValueStore::instance().getBool(u"permitir_ventas_sin_stock"_s, !stored), stored);
}

void TestConfiguracion::failedReadAddsNoSecondRow()
{
    helper().getConfiguracion();
    // Makes the next statement with this text fail. The failure is spent by one read: rowCount()
    // below holds the same text and succeeds.
    helper().database().injectFailure(u"FROM configuracion"_s);
    const Row fallback = helper().getConfiguracion();
    // No id, because the fallback is built in memory and never stored. Taking the failed read for
    // an empty table would have inserted a second row.
    QVERIFY(!fallback.contains(u"id"_s));
    QCOMPARE(rowText(fallback, u"tipo_negocio"_s), u"taller"_s);
    QCOMPARE(rowCount(), 1);
}

void TestConfiguracion::saveAlwaysWritesTheFirstRow()
{
    Database &db = helper().database();
    // These two rows get ids 1 and 2; the save must pick the lower one and leave the other without
    // a phone.
    db.insert(u"configuracion"_s, Row{{u"nombre_negocio"_s, u"Primero"_s}});
    db.insert(u"configuracion"_s, Row{{u"nombre_negocio"_s, u"Segundo"_s}});
    helper().saveConfiguracion(Row{{u"telefono"_s, u"555 123 4567"_s}});
    QCOMPARE(db.scalar(u"SELECT telefono FROM configuracion WHERE id = 1"_s).toString(), u"555 123 4567"_s);
    QVERIFY(!db.scalar(u"SELECT telefono FROM configuracion WHERE id = 2"_s).isValid()
            || db.scalar(u"SELECT telefono FROM configuracion WHERE id = 2"_s).isNull());
    QCOMPARE(rowText(helper().getConfiguracion(), u"nombre_negocio"_s), u"Primero"_s);
}

void TestConfiguracion::tipoNegocio()
{
    QCOMPARE(helper().getTipoNegocio(), u"taller"_s);
    QCOMPARE(rowCount(), 0);  // asking for the type inserts nothing
    helper().database().insert(u"configuracion"_s, Row{{u"nombre_negocio"_s, u"X"_s}, {u"tipo_negocio"_s, QString()}});
    // The fallback 'taller' stands in for a missing row, not for a row whose type is empty.
    QCOMPARE(helper().getTipoNegocio(), QString());
    helper().database().execute(u"UPDATE configuracion SET tipo_negocio = 'tienda'"_s);
    QCOMPARE(helper().getTipoNegocio(), u"tienda"_s);
}

QTEST_GUILESS_MAIN(TestConfiguracion)
#include "test_configuracion.moc"
