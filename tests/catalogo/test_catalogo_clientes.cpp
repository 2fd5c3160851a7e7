/*
 * Checks how customers and their motorcycles are saved, searched, read back and soft-deleted,
 * calling helper().clientes() and looking at the raw tables through db() where the normal reads
 * would hide something. QtTest runs init() before and cleanup() after each test and each data row,
 * so each run starts from a fresh TestEnv holding Ana with three motorcycles and Beto with one. A
 * slot ending in _data fills the table that the test of the same name fetches by column name.
 * Expected ids and timestamps build on that starting state, with the clock at 10:30 on 2025-03-09.
 */
#include "database/database_helper.h"
#include "database/clientes/clientes_db.h"
#include "support/test_env.h"
#include "utils/clock.h"
#include "utils/formato_mx.h"

#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestCatalogoClientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void search_data();
    void search();
    void softDeleteHidesEverywhere();
    void byId_data();
    void byId();
    void newCustomerWithMotorcycles();
    void nonPositiveIdInserts_data();
    void nonPositiveIdInserts();
    void failureWritesNothing_data();
    void failureWritesNothing();
    void savingRevivesAMotorcycleDeletedMeanwhile();
    void motorcyclePhotoUnified();
    void balanceIsNotTheFormsToWrite();
    void deleteRefusedWhileOwing_data();
    void deleteRefusedWhileOwing();

private:
    // Both accessors reach the one process-wide instance, so tests are kept apart by the TestEnv
    // that init() renews, not by separate helpers.
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    Database &db() { return helper().database(); }
    QStringList nombres(const Rows &rows);
    qint64 m_ana = 0;
    qint64 m_beto = 0;
    qint64 m_moto = 0;
    std::unique_ptr<TestEnv> m_env;
};

void TestCatalogoClientes::init()
{
    // Assigning alone would build the new environment before destroying the old one; resetting
    // first keeps two from existing at once.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    // The values are picked for the searches: two of Ana's models contain "150", one plate is in
    // lower case, and she has a mail but no RFC while Beto has an RFC but no mail. Changing any of
    // them shifts the expected lists in search_data().
    m_ana = helper().clientes().saveCliente({{u"nombre"_s, u"Ana López"_s}, {u"telefono"_s, u"5512345678"_s},
                                  {u"correo"_s, u"ana@correo.mx"_s}},
                                 {{{u"marca_modelo"_s, u"Italika FT150"_s}, {u"placas"_s, u"ab-123"_s}},
                                  {{u"marca_modelo"_s, u"Honda Cargo 150"_s}, {u"placas"_s, u"XYZ-9"_s}},
                                  {{u"marca_modelo"_s, u"Yamaha FZ"_s}, {u"placas"_s, u"QQ-1"_s}}});
    m_beto = helper().clientes().saveCliente({{u"nombre"_s, u"Beto Ruiz"_s}, {u"telefono"_s, u"3398765432"_s},
                                   {u"rfc"_s, u"RUBE800101AAA"_s}},
                                  {{{u"marca_modelo"_s, u"Bajaj Pulsar NS200"_s}, {u"placas"_s, u"PUL-200"_s}}});
    // Beto has a single motorcycle, so the first row is the one whose id the later tests edit,
    // delete and revive.
    m_moto = rowInt(helper().clientes().getMotocicletasCliente(m_beto).value(0), u"id"_s);
}

// Packs name and motorcycle count into one string per row, such as "Ana López:3", so a single list
// comparison checks the customers found, their order and their counts.
QStringList TestCatalogoClientes::nombres(const Rows &rows)
{
    QStringList result;
    for (const Row &row : rows)
        result << u"%1:%2"_s.arg(rowText(row, u"nombre"_s)).arg(rowInt(row, u"total_motos"_s));
    return result;
}

void TestCatalogoClientes::search_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("esperado");  // nombre:total_motos, by name
    // A query of blanks counts as no query and lists everyone.
    QTest::newRow("sin texto") << u"   "_s << QStringList{u"Ana López:3"_s, u"Beto Ruiz:1"_s};
    QTest::newRow("nombre") << u"ana"_s << QStringList{u"Ana López:3"_s};
    // The digits sit in the middle of 3398765432, so a match need not begin the field.
    QTest::newRow("teléfono") << u"98765"_s << QStringList{u"Beto Ruiz:1"_s};
    QTest::newRow("correo") << u"CORREO.MX"_s << QStringList{u"Ana López:3"_s};
    QTest::newRow("rfc") << u"rube80"_s << QStringList{u"Beto Ruiz:1"_s};
    // Found through one motorcycle: listed once, only the matching ones are counted.
    QTest::newRow("placas") << u"  AB-12 "_s << QStringList{u"Ana López:1"_s};
    QTest::newRow("modelo") << u"pulsar"_s << QStringList{u"Beto Ruiz:1"_s};
    // Italika FT150 and Honda Cargo 150 match and Yamaha FZ does not, so Ana's count drops from 3
    // to 2.
    QTest::newRow("modelo de dos") << u"150"_s << QStringList{u"Ana López:2"_s};
    // Fields are searched one by one: the end of one and the start of the next are not one text.
    QTest::newRow("entre campos") << u"lópez5512"_s << QStringList{};
    QTest::newRow("placa y modelo no son un texto") << u"qq-1yamaha"_s << QStringList{};
    QTest::newRow("nada") << u"zzz"_s << QStringList{};
    // Typed text is folded like every search and its wildcards are taken literally.
    QTest::newRow("sin acento") << u"lopez"_s << QStringList{u"Ana López:3"_s};
    QTest::newRow("acento en mayúscula") << u"LÓPEZ"_s << QStringList{u"Ana López:3"_s};
    // Taken as a wildcard, the percent sign would match both customers; no field holds a literal
    // one, so the list is empty.
    QTest::newRow("por ciento literal") << u"%"_s << QStringList{};
    // As a wildcard the underscore would match "ana" in the name; literally, nothing contains
    // "a_a".
    QTest::newRow("guion bajo literal") << u"a_a"_s << QStringList{};
}

void TestCatalogoClientes::search()
{
    QFETCH(QString, query);
    QFETCH(QStringList, esperado);
    QCOMPARE(nombres(helper().clientes().getClientes(query)), esperado);
}

void TestCatalogoClientes::softDeleteHidesEverywhere()
{
    const Rows motos = helper().clientes().getMotocicletasCliente(m_ana);
    QCOMPARE(motos.size(), 3);
    QCOMPARE(rowText(motos[0], u"marca_modelo"_s), u"Honda Cargo 150"_s);  // by model
    // The first by model is the Honda with plates XYZ-9, which is why the search for "XYZ" below
    // must come back empty.
    helper().clientes().deleteMotocicleta(rowInt(motos[0], u"id"_s));
    QCOMPARE(helper().clientes().getMotocicletasCliente(m_ana).size(), 2);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(nombres(helper().clientes().getClientes()), (QStringList{u"Ana López:2"_s, u"Beto Ruiz:1"_s}));
    QVERIFY(helper().clientes().getClientes(u"XYZ"_s).isEmpty());

    // One second separates the deletion from the setup, so the updated_at checked below can only
    // come from the delete.
    Clock::advance(1000);
    helper().clientes().deleteCliente(m_beto);
    QCOMPARE(nombres(helper().clientes().getClientes()), QStringList{u"Ana López:2"_s});
    QVERIFY(helper().clientes().getClientes(u"pulsar"_s).isEmpty());
    QVERIFY(!helper().clientes().getClienteById(m_beto));
    // Read from the table itself, since getClienteById() no longer returns a deleted customer.
    const Row borrado = db().query(u"clientes"_s, QueryArgs{{}, u"id = ?"_s, {m_beto}, {}}).value(0);
    QCOMPARE(rowInt(borrado, u"is_deleted"_s), 1);
    QCOMPARE(rowText(borrado, u"updated_at"_s), u"2025-03-09T10:30:01.000"_s);
    // The deleted customer's motorcycles stay as they were.
    QCOMPARE(helper().clientes().getMotocicletasCliente(m_beto).size(), 1);
}

void TestCatalogoClientes::byId_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::addColumn<QString>("nombre");  // empty: none
    // Beto is the second customer saved by init(), so this literal id relies on numbering that
    // starts at 1 in each new environment.
    QTest::newRow("número") << QVariant(2) << u"Beto Ruiz"_s;
    // Text ids are trimmed and converted: " 1 " finds customer 1, while "abc" and a null id find
    // nobody and raise no error.
    QTest::newRow("texto") << QVariant(u" 1 "_s) << u"Ana López"_s;
    QTest::newRow("texto no numérico") << QVariant(u"abc"_s) << QString();
    QTest::newRow("nulo") << QVariant() << QString();
    QTest::newRow("inexistente") << QVariant(15) << QString();
}

void TestCatalogoClientes::byId()
{
    QFETCH(QVariant, id);
    QFETCH(QString, nombre);
    const std::optional<Row> row = helper().clientes().getClienteById(id);
    QCOMPARE(row ? rowText(*row, u"nombre"_s) : QString(), nombre);
}

void TestCatalogoClientes::newCustomerWithMotorcycles()
{
    const Row ana = *helper().clientes().getClienteById(m_ana);
    QCOMPARE(rowText(ana, u"fecha_registro"_s), u"2025-03-09T10:30:00.000"_s);
    // The fallback of -1 makes a missing column fail here instead of passing as 0.
    QCOMPARE(rowInt(ana, u"is_deleted"_s, -1), 0);
    const Rows motos = helper().clientes().getMotocicletasCliente(m_ana);
    for (const Row &moto : motos) {
        QCOMPARE(rowInt(moto, u"cliente_id"_s), m_ana);
        QCOMPARE(rowText(moto, u"fecha_registro"_s), u"2025-03-09T10:30:00.000"_s);
    }
    // Editing keeps the id, updates only what is given and adds motorcycles under it.
    Clock::advance(60'000);
    // The id goes in as text and must still select the existing customer: the same id comes back
    // and no second Ana is created. The motorcycle carries no id, so it is added.
    QCOMPARE(helper().clientes().saveCliente({{u"id"_s, u"%1"_s.arg(m_ana)}, {u"telefono"_s, u"5500000000"_s}},
                                  {{{u"marca_modelo"_s, u"Vento Rocketman"_s}}}),
             m_ana);
    const Row editada = *helper().clientes().getClienteById(m_ana);
    QCOMPARE(rowText(editada, u"nombre"_s), u"Ana López"_s);
    QCOMPARE(rowText(editada, u"telefono"_s), u"5500000000"_s);
    QCOMPARE(rowText(editada, u"updated_at"_s), u"2025-03-09T10:31:00.000"_s);
    // The three from init() plus the new one; the motorcycles left out of the save are not
    // removed.
    QCOMPARE(helper().clientes().getMotocicletasCliente(m_ana).size(), 4);
}

void TestCatalogoClientes::nonPositiveIdInserts_data()
{
    QTest::addColumn<QVariant>("id");
    QTest::newRow("cero") << QVariant(0);
    QTest::newRow("negativo") << QVariant(-4);
    // Text that is no number is treated like 0 or a negative id: the customer is inserted and no
    // error is raised.
    QTest::newRow("texto") << QVariant(u"nuevo"_s);
}

void TestCatalogoClientes::nonPositiveIdInserts()
{
    QFETCH(QVariant, id);
    const qint64 nuevo = helper().clientes().saveCliente({{u"id"_s, id}, {u"nombre"_s, u"Carla"_s}}, {});
    // An id above the last one in use shows that a new row was made and the given value was not
    // stored as the id.
    QVERIFY(nuevo > m_beto);
    QCOMPARE(helper().clientes().getClientes().size(), 3);
}

void TestCatalogoClientes::failureWritesNothing_data()
{
    QTest::addColumn<bool>("existente");
    QTest::addColumn<QString>("falla");
    // The customer and the first motorcycle are written before the second one fails.
    QTest::newRow("cliente nuevo") << false << u"UPDATE motocicletas"_s;
    QTest::newRow("cliente existente") << true << u"UPDATE motocicletas"_s;
    QTest::newRow("falla el cliente") << true << u"UPDATE clientes"_s;
}

void TestCatalogoClientes::failureWritesNothing()
{
    QFETCH(bool, existente);
    QFETCH(QString, falla);
    // Counted with plain SQL so that soft-deleted rows are included and a leftover of the failed
    // save cannot hide behind the filters of the normal reads.
    const int clientes = db().scalar(u"SELECT COUNT(*) FROM clientes"_s).toInt();
    const int motos = db().scalar(u"SELECT COUNT(*) FROM motocicletas"_s).toInt();
    Row cliente{{u"nombre"_s, u"Dora"_s}, {u"rfc"_s, u"DORA"_s}};
    if (existente)
        cliente.insert(u"id"_s, m_beto);
    // The first motorcycle has no id and is inserted; the second has one and is updated, which is
    // the statement the injected fault hits. Swapping them would leave no motorcycle written
    // before the failure.
    const Rows lista{{{u"marca_modelo"_s, u"Suzuki AX100"_s}},
                     {{u"id"_s, m_moto}, {u"marca_modelo"_s, u"Pulsar"_s}, {u"foto_base64"_s, u"abc"_s}}};
    db().injectFailure(falla);
    QVERIFY_THROWS_EXCEPTION(DbError, helper().clientes().saveCliente(cliente, lista));
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM clientes"_s).toInt(), clientes);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM motocicletas"_s).toInt(), motos);
    // In the rows with an existing customer the save was renaming Beto to Dora, so the old name
    // proves that update was undone.
    QCOMPARE(rowText(*helper().clientes().getClienteById(m_beto), u"nombre"_s), u"Beto Ruiz"_s);
    const Row moto = helper().clientes().getMotocicletasCliente(m_beto).value(0);
    QCOMPARE(rowText(moto, u"marca_modelo"_s), u"Bajaj Pulsar NS200"_s);
    // A NULL column is left out of the row that is read, so the absent key means the photo was not
    // kept.
    QVERIFY(!moto.contains(u"foto_base64"_s));
    // A transaction left open would take in whatever is written next.
    QVERIFY(!db().inTransaction());
}

void TestCatalogoClientes::savingRevivesAMotorcycleDeletedMeanwhile()
{
    helper().clientes().deleteMotocicleta(m_moto);
    QVERIFY(helper().clientes().getMotocicletasCliente(m_beto).isEmpty());
    // The list still names the motorcycle by its id, as a form opened before the deletion would;
    // saving it clears the deletion instead of adding a second one.
    helper().clientes().saveCliente({{u"id"_s, m_beto}, {u"nombre"_s, u"Beto Ruiz"_s}},
                         {{{u"id"_s, m_moto}, {u"marca_modelo"_s, u"Bajaj Pulsar NS200"_s}}});
    QCOMPARE(helper().clientes().getMotocicletasCliente(m_beto).size(), 1);
    QCOMPARE(nombres(helper().clientes().getClientes(u"beto"_s)), QStringList{u"Beto Ruiz:1"_s});
    // The single-motorcycle save revives too.
    helper().clientes().deleteMotocicleta(m_moto);
    // No cliente_id is given, and the motorcycle still turns up under Beto: a partial save keeps
    // its owner.
    QCOMPARE(helper().clientes().saveMotocicleta({{u"id"_s, m_moto}, {u"color"_s, u"Rojo"_s}}), m_moto);
    QCOMPARE(rowText(helper().clientes().getMotocicletasCliente(m_beto).value(0), u"color"_s), u"Rojo"_s);
}

void TestCatalogoClientes::motorcyclePhotoUnified()
{
    const QString imagen = u"iVBORw0KGgoAAAANSUhEUgAAAAE"_s;
    // The two photo fields disagree here: one is blank and the other filled. The filled one must
    // win and reach both columns.
    helper().clientes().saveCliente({{u"id"_s, m_beto}},
                         {{{u"id"_s, m_moto}, {u"foto_base64"_s, QString()}, {u"foto_path"_s, imagen}}});
    // The raw row is needed because getMotocicletasCliente() fills in both fields while reading,
    // which would mask a column left unwritten.
    Row stored = db().query(u"motocicletas"_s, QueryArgs{{}, u"id = ?"_s, {m_moto}, {}}).value(0);
    QCOMPARE(rowText(stored, u"foto_base64"_s), imagen);
    QCOMPARE(rowText(stored, u"foto_path"_s), imagen);
    // A row written elsewhere with only the older column reads with both.
    db().execute(u"UPDATE motocicletas SET foto_base64 = NULL, foto_path = 'b64' WHERE id = ?"_s, {m_moto});
    const Row leida = helper().clientes().getMotocicletasCliente(m_beto).value(0);
    QCOMPARE(rowText(leida, u"foto_base64"_s), u"b64"_s);
    QCOMPARE(rowText(leida, u"foto_path"_s), u"b64"_s);
}

void TestCatalogoClientes::balanceIsNotTheFormsToWrite()
{
    // The balance owed moves only with the credit operations; a form's copy is stale.
    const qint64 nuevo = helper().clientes().saveCliente(
        {{u"nombre"_s, u"Carla"_s}, {u"saldo_actual"_s, 500.0}, {u"limite_credito"_s, 2000.0}}, {});
    // The 500 sent with the new customer is dropped while the credit limit from the same row is
    // stored.
    QCOMPARE(db().scalar(u"SELECT saldo_actual FROM clientes WHERE id = ?"_s, {nuevo}).toDouble(), 0.0);
    QCOMPARE(db().scalar(u"SELECT limite_credito FROM clientes WHERE id = ?"_s, {nuevo}).toDouble(), 2000.0);
    // Set by SQL because saveCliente() does not write the balance.
    db().execute(u"UPDATE clientes SET saldo_actual = 350 WHERE id = ?"_s, {nuevo});
    // The form sends 0 against a stored 350; only the name may change.
    helper().clientes().saveCliente({{u"id"_s, nuevo}, {u"nombre"_s, u"Carla R."_s}, {u"saldo_actual"_s, 0.0}}, {});
    const Row carla = *helper().clientes().getClienteById(nuevo);
    QCOMPARE(rowText(carla, u"nombre"_s), u"Carla R."_s);
    QCOMPARE(rowDouble(carla, u"saldo_actual"_s), 350.0);
}

void TestCatalogoClientes::deleteRefusedWhileOwing_data()
{
    QTest::addColumn<double>("saldo");
    QTest::addColumn<bool>("borrado");
    QTest::newRow("sin saldo") << 0.0 << true;
    // The limit lies between one and two cents: 0.01 still counts as settled and 0.02 blocks the
    // deletion. A negative balance, money in the customer's favour, does not block it either.
    QTest::newRow("un centavo") << 0.01 << true;
    QTest::newRow("saldo a favor") << -20.0 << true;
    QTest::newRow("dos centavos") << 0.02 << false;
    QTest::newRow("saldo") << 1234.5 << false;
}

void TestCatalogoClientes::deleteRefusedWhileOwing()
{
    QFETCH(double, saldo);
    QFETCH(bool, borrado);
    db().execute(u"UPDATE clientes SET saldo_actual = ? WHERE id = ?"_s, {saldo, m_beto});
    QCOMPARE(helper().clientes().contarClientes(), 2);
    // The screens warn by the same test the delete applies.
    QCOMPARE(ClienteConSaldo::debe(saldo), !borrado);
    if (borrado) {
        helper().clientes().deleteCliente(m_beto);
        QCOMPARE(helper().clientes().contarClientes(), 1);
        return;
    }
    // Caught by hand instead of with the throwing macro because the message is inspected as well:
    // it must name the customer and give the amount as FormatoMx::moneda() writes it.
    try {
        helper().clientes().deleteCliente(m_beto);
        QFAIL("a customer who owes was deleted");
    } catch (const ClienteConSaldo &e) {
        QVERIFY2(e.message().contains(u"\"Beto Ruiz\": tiene saldo pendiente de "_s + FormatoMx::moneda(saldo)),
                 qPrintable(e.message()));
    }
    QVERIFY(helper().clientes().getClienteById(m_beto));
    QCOMPARE(helper().clientes().contarClientes(), 2);
}

// Runs the tests without a GUI application. The .moc include below is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCatalogoClientes)
#include "test_catalogo_clientes.moc"
