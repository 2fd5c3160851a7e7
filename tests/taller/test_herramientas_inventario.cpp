/*
 * Checks the logic behind the tool inventory without any window: filtering and loading from the
 * store, the label, colour and action of a card, reading a cost, turning a form into a row and
 * writing a loan date. The filter and load tests read a seeded store, so TestEnv must exist before
 * tallerConHerramientas fills it; the others work on rows and texts made in place. In the tables,
 * one row holds the input and the expected answer of one case.
 */
#include "features/servicios/services/herramientas_inventario.h"
#include "support/test_env.h"
#include "taller_fixture.h"

#include <QTest>

#include <memory>

using namespace TallerPrueba;
namespace HI = HerramientasInventario;

class TestHerramientasInventario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<TestEnv>(); }
    // Released here and not left to the next init: assigning a new TestEnv would build it while
    // the old one is still alive.
    void cleanup() { m_env.reset(); }

    void filtros_data();
    void filtros();
    void cargaCompleta();
    void etiquetasYColores_data();
    void etiquetasYColores();
    void costo_data();
    void costo();
    void filaDelFormulario();
    void fechasDePrestamo();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestHerramientasInventario::filtros_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("todo") << QString() << u"todos"_s << u"todos"_s
                          << QStringList{u"Compresor"_s,   u"Escáner OBD2"_s, u"Gato hidráulico"_s, u"Llave de impacto"_s,
                                         u"Multímetro"_s,  u"Rampa"_s,        u"Torquímetro"_s};
    // Name, code, make and serial; the location is not searched.
    QTest::newRow("llave con espacios") << u"  LLAVE "_s << u"todos"_s << u"todos"_s
                                        << QStringList{u"Escáner OBD2"_s, u"Llave de impacto"_s, u"Multímetro"_s,
                                                       u"Torquímetro"_s};
    // baja acts as a group: it also takes in extraviada, whereas extraviada selects just itself.
    // Gato hidráulico is the baja one and Compresor the extraviada one.
    QTest::newRow("bajas juntan baja y extraviada")
        << QString() << u"todos"_s << u"baja"_s << QStringList{u"Compresor"_s, u"Gato hidráulico"_s};
    QTest::newRow("bajas en una categoría") << QString() << u"Neumática / Impacto"_s << u"baja"_s
                                            << QStringList{u"Compresor"_s};
    QTest::newRow("extraviada sola") << QString() << QString() << u"extraviada"_s << QStringList{u"Compresor"_s};
    QTest::newRow("prestadas") << QString() << u"todos"_s << u"prestada"_s << QStringList{u"Torquímetro"_s};
    QTest::newRow("categoría y búsqueda") << u"llave"_s << u"Neumática / Impacto"_s << u"todos"_s
                                          << QStringList{u"Llave de impacto"_s};
    // Despite the row's name one tool is left: of the four that match llave, Multímetro is the one
    // in maintenance.
    QTest::newRow("nada") << u"llave"_s << u"todos"_s << u"mantenimiento"_s << QStringList{u"Multímetro"_s};
    QTest::newRow("sin resultado") << u"zzz"_s << u"todos"_s << u"baja"_s << QStringList{};
}

void TestHerramientasInventario::filtros()
{
    QFETCH(QString, busqueda);
    QFETCH(QString, categoria);
    QFETCH(QString, estado);
    QFETCH(QStringList, nombres);
    tallerConHerramientas();
    // Qualified because the local nombres from QFETCH hides the function of that name.
    QCOMPARE(TallerPrueba::nombres(HI::herramientas(busqueda, categoria, estado)), nombres);
}

void TestHerramientasInventario::cargaCompleta()
{
    const Taller t = tallerConHerramientas();
    const HI::Carga c = HI::cargar(u"zzz"_s, u"todos"_s, u"todos"_s);
    // The counts, the loans and the mechanics do not follow the catalogue's filters.
    QVERIFY(c.herramientas.isEmpty());
    // The counts add up: 3 available, 1 lent, 1 in maintenance and 2 out of use make 7, with baja
    // and extraviada sharing the last figure.
    QCOMPARE(c.resumen.total, 7);
    QCOMPARE(c.resumen.disponibles, 3);
    QCOMPARE(c.resumen.prestadas, 1);
    QCOMPARE(c.resumen.mantenimiento, 1);
    QCOMPARE(c.resumen.bajas, 2);
    QCOMPARE(nombres(c.prestamosActivos, u"herramienta_nombre"_s), QStringList{u"Torquímetro"_s});
    // The history holds open loans as well as returned ones.
    QCOMPARE(nombres(c.historial, u"herramienta_nombre"_s), QStringList{u"Torquímetro"_s});
    // Active ones only, by name.
    QCOMPARE(nombres(c.mecanicos), (QStringList{u"Ana López"_s, u"Zoe Ramírez"_s}));
    // value(0) yields an empty Row if nothing matches, so a broken filter fails in the comparisons
    // below and not on an index.
    const Row torque = HI::herramientas({}, {}, u"prestada"_s).value(0);
    QCOMPARE(rowInt(torque, u"prestamo_activo_id"_s), t.prestamoTorque);
    QCOMPARE(rowText(torque, u"prestado_ot"_s), u"OT-0007"_s);
}

void TestHerramientasInventario::etiquetasYColores_data()
{
    QTest::addColumn<Row>("herramienta");
    QTest::addColumn<QString>("etiqueta");
    QTest::addColumn<QString>("color");
    QTest::addColumn<int>("accion");
    QTest::addColumn<bool>("fuera");
    using A = HI::EstadoTarjeta::Accion;
    QTest::newRow("disponible") << Row{{u"estado"_s, u"disponible"_s}} << u"Disponible"_s << u"#059669"_s
                                << int(A::Prestar) << false;
    // A missing state counts as available, so such a tool can be lent.
    QTest::newRow("sin estado") << Row{} << u"Disponible"_s << u"#059669"_s << int(A::Prestar) << false;
    QTest::newRow("mayúsculas") << Row{{u"estado"_s, u"DISPONIBLE"_s}} << u"Disponible"_s << u"#059669"_s
                                << int(A::Prestar) << false;
    QTest::newRow("prestada") << Row{{u"estado"_s, u"prestada"_s}, {u"prestamo_activo_id"_s, 4},
                                     {u"prestado_a"_s, u"Ana"_s}}
                              << u"En uso por: Ana"_s << u"#2563eb"_s << int(A::Devolver) << false;
    QTest::newRow("prestada sin nombre") << Row{{u"estado"_s, u"prestada"_s}, {u"prestamo_activo_id"_s, 4}}
                                         << u"En Uso"_s << u"#2563eb"_s << int(A::Devolver) << false;
    // Giving a tool back needs the id of its open loan; without one the card offers no action.
    QTest::newRow("prestada sin préstamo") << Row{{u"estado"_s, u"prestada"_s}} << u"En Uso"_s << u"#2563eb"_s
                                           << int(A::Ninguna) << false;
    QTest::newRow("mantenimiento") << Row{{u"estado"_s, u"mantenimiento"_s}} << u"En Mantenimiento"_s
                                   << u"#d97706"_s << int(A::Ninguna) << true;
    QTest::newRow("baja") << Row{{u"estado"_s, u"baja"_s}} << u"Baja / Extraviada"_s << u"#dc2626"_s
                          << int(A::Ninguna) << true;
    QTest::newRow("extraviada") << Row{{u"estado"_s, u"extraviada"_s}} << u"Baja / Extraviada"_s << u"#dc2626"_s
                                << int(A::Ninguna) << true;
    // An unknown state borrows the label and colour of an available tool but not its action, so
    // the card offers no loan.
    QTest::newRow("desconocido") << Row{{u"estado"_s, u"revision"_s}} << u"Disponible"_s << u"#059669"_s
                                 << int(A::Ninguna) << false;
}

void TestHerramientasInventario::etiquetasYColores()
{
    QFETCH(Row, herramienta);
    QFETCH(QString, etiqueta);
    QFETCH(QString, color);
    QFETCH(int, accion);
    QFETCH(bool, fuera);
    const HI::EstadoTarjeta e = HI::estadoTarjeta(herramienta);
    QCOMPARE(e.etiqueta, etiqueta);
    QCOMPARE(e.color.name(), color);
    QCOMPARE(int(e.accion), accion);
    QCOMPARE(e.fueraDeServicio, fuera);
}

void TestHerramientasInventario::costo_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<double>("valor");  // -1: refused
    QTest::newRow("vacío") << u"   "_s << 0.0;
    QTest::newRow("signo y espacio") << u"$ 1500"_s << 1500.0;
    QTest::newRow("miles con coma") << u"$1,500.50"_s << 1500.5;
    // Rounded to cents: 19.999 becomes 20.00.
    QTest::newRow("centavos de más") << u"19.999"_s << 20.0;
    QTest::newRow("letras") << u"mil"_s << -1.0;
    // A comma counts as a thousands mark. Just dropping it would turn 1500,5 into 15005, so a
    // comma in the wrong place is refused.
    QTest::newRow("coma decimal") << u"1500,5"_s << -1.0;
    QTest::newRow("negativo") << u"-20"_s << -1.0;
    QTest::newRow("solo signo") << u"$"_s << 0.0;
}

void TestHerramientasInventario::costo()
{
    QFETCH(QString, texto);
    QFETCH(double, valor);
    // The optional keeps a blank, which reads as 0, apart from a refusal. -1 is free to mean
    // refused in the table because negative costs are not accepted.
    const std::optional<double> leido = HI::leerCosto(texto);
    if (valor < 0)
        QVERIFY(!leido);
    else
        QCOMPARE(leido, std::optional<double>(valor));
}

void TestHerramientasInventario::filaDelFormulario()
{
    HI::Formulario f;
    f.nombre = u"   "_s;
    QVERIFY(!HI::fila(f));  // a blank name saves nothing
    f.nombre = u"  Elevador  "_s;
    f.marca = u" Hidra "_s;
    f.categoria = u"Rampas y Elevación"_s;
    f.tipoPropiedad = u"mecanico"_s;
    f.costo = u"texto"_s;
    QVERIFY(!HI::fila(f));  // nor a cost that does not read
    f.costo = u"2,000"_s;
    const Row nueva = *HI::fila(f);
    // No id marks a new tool; once f.id is 7 the same form carries it in the row.
    QVERIFY(!nueva.contains(u"id"_s));
    QVERIFY(!nueva.contains(u"estado"_s));  // the form never writes the state
    QCOMPARE(rowText(nueva, u"nombre"_s), u"Elevador"_s);
    QCOMPARE(rowText(nueva, u"marca"_s), u"Hidra"_s);
    // A field left alone is still written, as an empty text. A missing key would give an invalid
    // QVariant and fail here.
    QCOMPARE(nueva.value(u"codigo_interno"_s), QVariant(QString()));
    QCOMPARE(rowDouble(nueva, u"costo_estimado"_s), 2000.0);
    f.id = 7;
    QCOMPARE(rowInt(*HI::fila(f), u"id"_s), 7);

    // One decimal at least, two where needed, and an empty text when the row has no cost.
    QCOMPARE(HI::textoCosto(Row{{u"costo_estimado"_s, 0.0}}), u"0.0"_s);
    QCOMPARE(HI::textoCosto(Row{{u"costo_estimado"_s, 1500.5}}), u"1500.5"_s);
    QCOMPARE(HI::textoCosto(Row{{u"costo_estimado"_s, 12.25}}), u"12.25"_s);
    QCOMPARE(HI::textoCosto(Row{}), QString());
}

void TestHerramientasInventario::fechasDePrestamo()
{
    // Hours go to the 12-hour clock, 15:05 to 03:05 PM, with or without milliseconds in the stored
    // text.
    QCOMPARE(HI::fechaPrestamo(u"2025-03-09T15:05:00.000"_s), std::optional<QString>(u"09/03/2025 03:05 PM"_s));
    QCOMPARE(HI::fechaPrestamo(u"2025-03-09T09:05:00"_s), std::optional<QString>(u"09/03/2025 09:05 AM"_s));
    // No value comes back for unreadable text, which leaves the caller free to show it as stored.
    QVERIFY(!HI::fechaPrestamo(u"ayer"_s));
    QVERIFY(!HI::fechaPrestamo(QString()));
}

// QTEST_GUILESS_MAIN starts just a QCoreApplication, so no widget may be created in this test.
QTEST_GUILESS_MAIN(TestHerramientasInventario)
#include "test_herramientas_inventario.moc"
