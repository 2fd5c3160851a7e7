/*
 * Exercises the list and form logic of ListasTaller against a database seeded by each test that
 * needs one: counts of open orders, the filtered and ranked mechanic list, the mechanic form, and
 * the motorcycle list with its text filter. Data functions supply rows of inputs and expected
 * results, and the test of the same name fetches them, seeds tables where needed, calls
 * ListasTaller and compares. Motorcycles are loaded once with cargar() and then filtered by
 * position, so the tests call cargar() before filtrar(). Two tests also inject a database failure
 * and expect a DbError.
 */
#include "database/clientes/clientes_db.h"
#include "database/db_error.h"
#include "features/servicios/services/listas_taller.h"
#include "support/test_env.h"
#include "taller_fixture.h"

#include <QTest>

#include <memory>

using namespace TallerPrueba;
namespace LT = ListasTaller;

using ConteoPorEstado = QMap<QString, int>;

namespace {
qint64 clienteMoto(const QString &nombre, const QString &telefono)
{
    return db().insert(u"clientes"_s, Row{{u"nombre"_s, nombre},
                                          {u"telefono"_s, telefono},
                                          {u"correo"_s, QString(nombre.left(3).toLower() + u"@mail.mx"_s)},
                                          {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

qint64 moto(qint64 cliente, const QString &modelo, const QString &placas, const QString &color, int borrada = 0)
{
    return db().insert(u"motocicletas"_s, Row{{u"cliente_id"_s, cliente},
                                              {u"marca_modelo"_s, modelo},
                                              {u"placas"_s, placas},
                                              {u"color"_s, color},
                                              {u"is_deleted"_s, borrada},
                                              {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

// Five live motorcycles (one of a customer that is gone, one of a deleted customer) and a deleted one.
void registro()
{
    // The ids returned here link the motorcycles below to their owners. Names, phones, plates and
    // colours are picked so that each search text in filtroDeMotos_data hits a known set; changing
    // one here shifts the expected lists there.
    const qint64 jose = clienteMoto(u"José Núñez"_s, u"33 1111 2222"_s);
    const qint64 maria = clienteMoto(u"María Ruiz"_s, u"55 9876 0000"_s);
    const qint64 borrado = clienteMoto(u"Pedro Baja"_s, u"81 0000 1111"_s);
    // The customer is marked deleted while the row stays, so the Honda still finds its owner in a
    // join. That differs from the Vento, whose customer id 999 matches none of the customers made
    // here.
    db().execute(u"UPDATE clientes SET is_deleted = 1 WHERE id = ?"_s, {borrado});
    moto(jose, u"Yamaha FZ"_s, u"ABC-123"_s, u"Azul"_s);
    moto(maria, u"Italika FT150"_s, u"XYZ-9"_s, u"Rojo Ñandú"_s);
    moto(maria, u"Bajaj Pulsar"_s, u"MNO-55"_s, u"Negro"_s, 1);
    moto(borrado, u"Honda Cargo"_s, u"HND-1"_s, u"Blanco"_s);
    moto(999, u"Vento Nitrox"_s, u"SIN-DUENO"_s, u"Gris"_s);
    // Inserted directly because the helper takes the deleted flag as an int and can't write NULL.
    // The Carabela is expected in the loaded list, which pins the rule that a NULL flag means not
    // deleted.
    db().insert(u"motocicletas"_s, Row{{u"cliente_id"_s, jose},
                                       {u"marca_modelo"_s, u"Carabela"_s},
                                       {u"placas"_s, u"NULL-1"_s},
                                       {u"is_deleted"_s, QVariant()},
                                       {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

// Turns filter results into model names. The positions index the list held by the same object, so
// they must come from a filter run on m since its last load; QList::at() does not tolerate an
// index out of range.
QStringList modelos(const LT::Motocicletas &m, const QList<int> &posiciones)
{
    QStringList s;
    for (int i : posiciones)
        s << rowText(m.motos().at(i), u"marca_modelo"_s);
    return s;
}
} // namespace

// Qt Test runs the private slots as tests in declaration order, except init and cleanup, which
// wrap them, and the slots ending in _data, which fill the table for the test of the matching
// name.
class TestListasTaller : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test and again before every data row, so rows seeded for one case never
    // reach the next. cleanup() destroys the environment first, even after a failed check; without
    // that, make_unique would build the new one while the old one was still alive.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void ordenesActivasPorEstado_data();
    void ordenesActivasPorEstado();
    void ordenesActivasDelAlmacen();
    void mecanicos_data();
    void mecanicos();
    void formularioMecanico_data();
    void formularioMecanico();
    void motosCargadas();
    void filtroDeMotos_data();
    void filtroDeMotos();
    void cargaFallidaConservaLasMotos();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestListasTaller::ordenesActivasPorEstado_data()
{
    QTest::addColumn<ConteoPorEstado>("porEstado");
    QTest::addColumn<int>("activas");
    QTest::newRow("vacío") << QMap<QString, int>{} << 0;
    QTest::newRow("solo cerradas") << QMap<QString, int>{{u"terminado"_s, 4}, {u"entregado"_s, 9}, {u"cancelado"_s, 2}}
                                   << 0;
    // Five states count as open: 1 + 2 + 3 + 4 + 5 = 15. The 100 finished orders, the 7 in the
    // unlisted state "pausada" and the 8 with no state stay out, so an unknown state is not taken
    // as open.
    QTest::newRow("las cinco abiertas")
        << QMap<QString, int>{{u"recepcion"_s, 1},     {u"diagnostico"_s, 2},        {u"en_proceso"_s, 3},
                              {u"en_reparacion"_s, 4}, {u"espera_refacciones"_s, 5}, {u"terminado"_s, 100},
                              {u"pausada"_s, 7},       {QString(), 8}}
        << 15;
}

void TestListasTaller::ordenesActivasPorEstado()
{
    // The alias is needed because QFETCH is a macro: the comma inside QMap<QString, int> would be
    // read as separating two macro arguments.
    QFETCH(ConteoPorEstado, porEstado);
    QFETCH(int, activas);
    QCOMPARE(LT::ordenesActivas(porEstado), activas);
}

void TestListasTaller::ordenesActivasDelAlmacen()
{
    // With no orders stored the count is zero and nothing is thrown.
    QCOMPARE(LT::cargarOrdenesActivas(), 0);
    const qint64 cliente = clienteMoto(u"Ana"_s, {});
    int n = 0;
    // Seven orders with folios OT-1 to OT-7. Those expected to count are "recepcion",
    // "DIAGNOSTICO" and "espera_refacciones"; "en_reparacion" is an open state too, but its order
    // is deleted.
    for (const auto &[estado, borrada] : QList<QPair<QString, int>>{{u"recepcion"_s, 0},
                                                                   {u"DIAGNOSTICO"_s, 0},
                                                                   {u"espera_refacciones"_s, 0},
                                                                   {u"en_reparacion"_s, 1},
                                                                   {u"terminado"_s, 0},
                                                                   {u"entregado"_s, 0},
                                                                   {u"cancelado"_s, 0}})
        db().insert(u"ordenes_servicio"_s, Row{{u"folio"_s, u"OT-%1"_s.arg(++n)},
                                              {u"cliente_id"_s, cliente},
                                              {u"fecha_ingreso"_s, u"2025-03-09T10:30:00.000"_s},
                                              {u"estado"_s, estado},
                                              {u"is_deleted"_s, borrada}});
    // The deleted order and the closed ones do not count; the state is read in lower case.
    QCOMPARE(LT::cargarOrdenesActivas(), 3);
    // Injected after the successful count, so the same call that just returned 3 now has to throw.
    // A failed query must reach the caller as DbError and not look like a workshop with zero open
    // orders.
    db().injectFailure(u"conteo_estados"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, LT::cargarOrdenesActivas());
}

void TestListasTaller::mecanicos_data()
{
    QTest::addColumn<bool>("verInactivos");
    QTest::addColumn<QString>("nivel");
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<QStringList>("nombres");
    // Only the exact level names rank; "técnico a" sorts with the other texts, by name as stored.
    QTest::newRow("activos, todos los niveles")
        << false << u"Todos"_s << QString()
        << QStringList{u"Rosa Maestra"_s, u"Beto A"_s, u"Dora B"_s, u"Nula B"_s, u"Eva Otro"_s, u"carlos a"_s};
    // A NULL flag is active: listed among the active ones, with or without the inactive.
    QTest::newRow("con inactivos, activos primero")
        << true << u"Todos"_s << QString()
        << QStringList{u"Rosa Maestra"_s, u"Beto A"_s, u"Dora B"_s, u"Nula B"_s, u"Eva Otro"_s, u"carlos a"_s,
                       u"Abel Inactivo"_s};
    // Within a level the order is by name, and "Nula B", whose flag is NULL, passes the
    // active-only filter.
    QTest::newRow("técnico B, solo activos") << false << u"Técnico B"_s << QString()
                                             << QStringList{u"Dora B"_s, u"Nula B"_s};
    // The level filter ignores case although the ranking does not: "técnico a" is found here, yet
    // in the unfiltered list carlos comes after Eva, since capital E sorts before lower-case c.
    QTest::newRow("técnico A en cualquier caja") << false << u"Técnico A"_s << QString()
                                                 << QStringList{u"Beto A"_s, u"carlos a"_s};
    // Activity outranks both level and name: Abel would be first alphabetically but closes the
    // list because his flag is 0.
    QTest::newRow("técnico A con inactivos") << true << u"Técnico A"_s << QString()
                                             << QStringList{u"Beto A"_s, u"carlos a"_s, u"Abel Inactivo"_s};
    // The search is trimmed and ignores case, and it looks in more than one column: Beto and Dora
    // match by "especialidad", Eva by "descripcion_nivel".
    QTest::newRow("frenos con espacios") << false << u"Todos"_s << u"  FRENOS "_s
                                         << QStringList{u"Beto A"_s, u"Dora B"_s, u"Eva Otro"_s};
    // Needs the inactive ones included, since the phone 777-1234 belongs to Abel, whose flag is 0.
    QTest::newRow("teléfono") << true << u"Todos"_s << u"777"_s << QStringList{u"Abel Inactivo"_s};
}

void TestListasTaller::mecanicos()
{
    QFETCH(bool, verInactivos);
    QFETCH(QString, nivel);
    QFETCH(QString, busqueda);
    QFETCH(QStringList, nombres);
    // Inserted in an order that matches none of the expected lists, so a result in insertion order
    // would fail.
    mecanico(u"Eva Otro"_s, 1, u"Aprendiz"_s, {{u"descripcion_nivel"_s, u"Ayuda en frenos"_s}});
    mecanico(u"Dora B"_s, 1, u"Técnico B"_s, {{u"especialidad"_s, u"Frenos y suspensión"_s}});
    mecanico(u"carlos a"_s, 1, u"técnico a"_s);
    mecanico(u"Beto A"_s, 1, u"Técnico A"_s, {{u"especialidad"_s, u"frenos"_s}});
    mecanico(u"Rosa Maestra"_s, 1, u"Técnico Maestro"_s);
    mecanico(u"Abel Inactivo"_s, 0, u"TéCNICO A"_s, {{u"telefono"_s, u"777-1234"_s}});
    mecanico(u"Nula B"_s, 1, u"Técnico B"_s, {{u"activo"_s, QVariant()}});
    // Qualified because the fetched variable "nombres" hides the fixture function of the same
    // name.
    QCOMPARE(TallerPrueba::nombres(LT::cargarMecanicos({verInactivos, nivel, busqueda})), nombres);
}

// The level has two expectations: the text the form shows at first and the one written on saving.
// They differ when the stored text is not one of the four standard levels, as the last two rows
// show.
void TestListasTaller::formularioMecanico_data()
{
    QTest::addColumn<std::optional<Row>>("fila");
    QTest::addColumn<QString>("nivelInicial");
    QTest::addColumn<bool>("activoInicial");
    QTest::addColumn<QString>("nivelGuardado");
    QTest::newRow("nuevo") << std::optional<Row>() << u"Técnico B"_s << true << u"Técnico B"_s;
    // A missing "activo" key reads as active, just like the explicit NULL in the next row, and an
    // empty level falls back to "Técnico B", the same default as for a new mechanic.
    QTest::newRow("sin nivel ni flag")
        << std::optional<Row>(Row{{u"id"_s, 4}, {u"nombre"_s, u" Eva "_s}, {u"tipo_nivel"_s, QString()}})
        << u"Técnico B"_s << true << u"Técnico B"_s;
    QTest::newRow("flag nulo") << std::optional<Row>(Row{{u"id"_s, 4}, {u"nombre"_s, u"Eva"_s}, {u"activo"_s, QVariant()},
                                                         {u"tipo_nivel"_s, u"Técnico Maestro"_s}})
                               << u"Técnico Maestro"_s << true << u"Técnico Maestro"_s;
    // The form keeps showing the stored "nivel a", while saving normalises it to "Técnico A". An
    // explicit 0 is the one flag value here that opens the form as inactive.
    QTest::newRow("inactivo, texto derivado")
        << std::optional<Row>(Row{{u"id"_s, 9}, {u"nombre"_s, u"Abel"_s}, {u"activo"_s, 0}, {u"tipo_nivel"_s, u"nivel a"_s}})
        << u"nivel a"_s << false << u"Técnico A"_s;
    // Unrecognised text is saved as "Técnico C", whereas empty text becomes "Técnico B"; the two
    // fallbacks must not be merged.
    QTest::newRow("texto desconocido") << std::optional<Row>(Row{{u"id"_s, 2}, {u"nombre"_s, u"Zoe"_s},
                                                                 {u"tipo_nivel"_s, u"Aprendiz"_s}})
                                       << u"Aprendiz"_s << true << u"Técnico C"_s;
}

void TestListasTaller::formularioMecanico()
{
    QFETCH(std::optional<Row>, fila);
    QFETCH(QString, nivelInicial);
    QFETCH(bool, activoInicial);
    QFETCH(QString, nivelGuardado);
    LT::FormularioMecanico f = LT::formularioMecanico(fila);
    QCOMPARE(f.nivel, nivelInicial);
    QCOMPARE(f.activo, activoInicial);
    QCOMPARE(f.id.has_value(), fila.has_value());
    // Blanks alone are no name.
    f.nombre = u" \t "_s;
    QVERIFY(!LT::filaMecanico(f));
    // Trimming touches the ends only: the double space between the two names has to survive, as
    // the comparison below shows.
    f.nombre = u"  Ana  María "_s;
    f.telefono = u" 33 12 "_s;
    f.especialidad = u"\n Frenos "_s;
    const std::optional<Row> row = LT::filaMecanico(f);
    // QVERIFY leaves the test on failure, so the dereferences below are reached only when a row
    // was built.
    QVERIFY(row);
    QCOMPARE(rowText(*row, u"nombre"_s), u"Ana  María"_s);
    QCOMPARE(rowText(*row, u"telefono"_s), u"33 12"_s);
    QCOMPARE(rowText(*row, u"especialidad"_s), u"Frenos"_s);
    QCOMPARE(rowText(*row, u"tipo_nivel"_s), nivelGuardado);
    // Looked up by the saved level, not the shown one: a mechanic stored as "Aprendiz" gets the
    // "Técnico C" description. The texts are compared whole, so rewording one in the code means
    // rewording it here.
    const QMap<QString, QString> descripciones{
        {u"Técnico Maestro"_s, u"El nivel superior, que requiere haber completado todas las certificaciones relevantes "
                               "(como las de ASE)."_s},
        {u"Técnico A"_s, u"Nivel avanzado; competente en el diagnóstico completo de todos los sistemas y reparaciones "
                         "complejas."_s},
        {u"Técnico B"_s, u"Nivel intermedio; realiza reparaciones en la mayoría de sistemas y tiene habilidades de "
                         "diagnóstico limitadas."_s},
        {u"Técnico C"_s, u"Nivel de entrada; se enfoca en mantenimiento básico como cambios de aceite y neumáticos."_s}};
    QCOMPARE(rowText(*row, u"descripcion_nivel"_s), descripciones.value(nivelGuardado));
    QCOMPARE(rowInt(*row, u"activo"_s), activoInicial ? 1 : 0);
    // The id is written only when the form was opened from an existing row; its absence marks a
    // new mechanic.
    QCOMPARE(row->contains(u"id"_s), fila.has_value());
    QVERIFY(!row->contains(u"created_at"_s));
}

void TestListasTaller::motosCargadas()
{
    registro();
    LT::Motocicletas m;
    m.cargar();
    // Live ones by model; the deleted one is gone, the customer's own deletion is not looked at.
    QCOMPARE(modelos(m, m.filtrar({})), (QStringList{u"Carabela"_s, u"Honda Cargo"_s, u"Italika FT150"_s,
                                                     u"Vento Nitrox"_s, u"Yamaha FZ"_s}));
    // Position 3 is the Vento and 4 the Yamaha, as fixed by the order checked above. The Vento
    // shows that a motorcycle without a matching customer stays listed, with its customer columns
    // reading as empty text.
    const Row sinDueno = m.motos().at(3);
    QCOMPARE(rowText(sinDueno, u"placas"_s), u"SIN-DUENO"_s);
    QVERIFY(rowText(sinDueno, u"cliente_nombre"_s).isEmpty());
    QVERIFY(rowText(sinDueno, u"cliente_telefono"_s).isEmpty());
    QVERIFY(rowText(sinDueno, u"cliente_correo"_s).isEmpty());
    const Row yamaha = m.motos().at(4);
    QCOMPARE(rowText(yamaha, u"cliente_nombre"_s), u"José Núñez"_s);
    QCOMPARE(rowText(yamaha, u"cliente_telefono"_s), u"33 1111 2222"_s);
    QCOMPARE(rowText(yamaha, u"cliente_correo"_s), u"jos@mail.mx"_s);
    QCOMPARE(rowText(yamaha, u"color"_s), u"Azul"_s);
}

void TestListasTaller::filtroDeMotos_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("modelos");
    QTest::newRow("placas en minúsculas") << u"abc"_s << QStringList{u"Yamaha FZ"_s};
    QTest::newRow("modelo con espacios") << u"  ITALIKA "_s << QStringList{u"Italika FT150"_s};
    QTest::newRow("color") << u"rojo"_s << QStringList{u"Italika FT150"_s};
    // María's phone is 55 9876 0000. She also owns the Bajaj, but that one is deleted and was
    // never loaded, so a single model is expected.
    QTest::newRow("teléfono del dueño") << u"9876"_s << QStringList{u"Italika FT150"_s};
    QTest::newRow("nombre del dueño") << u"josé"_s << (QStringList{u"Carabela"_s, u"Yamaha FZ"_s});
    // Case folding has to cover accented letters, so "NÚÑEZ" finds "Núñez". Accents themselves
    // still count, which is why "jose" and "nandu" find nothing in the next two rows.
    QTest::newRow("acento en mayúscula") << u"NÚÑEZ"_s << (QStringList{u"Carabela"_s, u"Yamaha FZ"_s});
    QTest::newRow("sin acento no encuentra") << u"jose"_s << QStringList{};
    QTest::newRow("ñ cuenta") << u"nandu"_s << QStringList{};
    QTest::newRow("el correo no se busca") << u"mail.mx"_s << QStringList{};
    // The Yamaha has model "Yamaha FZ" and plates "ABC-123". Joining the two fields with a line
    // break and searching the result would match this text, so the row demands that a match lie
    // within one field.
    QTest::newRow("no cruza campos") << u"fz\nabc"_s << QStringList{};
    // Blanks are trimmed to an empty search, which returns all five live motorcycles in model
    // order.
    QTest::newRow("solo espacios") << u"   "_s
                                   << QStringList{u"Carabela"_s, u"Honda Cargo"_s, u"Italika FT150"_s,
                                                  u"Vento Nitrox"_s, u"Yamaha FZ"_s};
}

void TestListasTaller::filtroDeMotos()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, modelos);
    registro();
    LT::Motocicletas m;
    m.cargar();
    // The leading :: reaches the helper function, which the fetched variable "modelos" hides in
    // this scope.
    QCOMPARE(::modelos(m, m.filtrar(texto)), modelos);
}

void TestListasTaller::cargaFallidaConservaLasMotos()
{
    registro();
    LT::Motocicletas m;
    m.cargar();
    // Set after a good load, so the second cargar() fails with a list already in place. The object
    // must keep its five motorcycles and still filter them, "abc" giving the Yamaha alone;
    // clearing the list before the query succeeds would break this.
    db().injectFailure(u"FROM motocicletas m LEFT JOIN clientes"_s);
    QVERIFY_THROWS_EXCEPTION(DbError, m.cargar());
    QCOMPARE(m.motos().size(), 5);
    QCOMPARE(m.filtrar(u"abc"_s).size(), 1);
}

// Supplies a main() with a QCoreApplication, so the tests run without a display. The moc include
// that follows is needed because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_GUILESS_MAIN(TestListasTaller)
#include "test_listas_taller.moc"
