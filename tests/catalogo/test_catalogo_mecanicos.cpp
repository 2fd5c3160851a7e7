/*
 * Checks the mechanics' catalogue: how free text is read as one of four levels, how the list is
 * sorted and filtered, and what saving, deactivating and reactivating leave in the table. Before
 * each test a new environment is filled with eight mechanics who differ in level, specialty and
 * active flag, and the list test names the ones it expects in their exact order. The tests reach
 * the store through the shared DatabaseHelper, so the environment has to exist before they call
 * it. The last test needs no rows: it scans the core sources for includes of the features area.
 */
#include "database/database_helper.h"
#include "database/taller/taller_db.h"
#include "features/servicios/models/mecanico.h"
#include "support/test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

class TestCatalogoMecanicos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_env.reset(); }

    void levelFromText_data();
    void levelFromText();
    void fourLevelsInChooserOrder();
    void listOrderAndFilters_data();
    void listOrderAndFilters();
    void saveDefaultsAndDeactivation();
    void coreIncludesNothingFromFeatures();

private:
    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    // Takes both the level name and its description from the same level object, so the stored pair
    // agrees and a text search can hit the description. Gives back the id that the save returns.
    qint64 mecanico(const QString &nombre, const NivelMecanico &nivel, const QString &especialidad, bool activo);
    std::unique_ptr<TestEnv> m_env;
};

qint64 TestCatalogoMecanicos::mecanico(const QString &nombre, const NivelMecanico &nivel,
                                       const QString &especialidad, bool activo)
{
    return helper().taller().saveMecanico({{u"nombre"_s, nombre},
                                  {u"telefono"_s, u"5511112222"_s},
                                  {u"tipo_nivel"_s, nivel.nombre()},
                                  {u"descripcion_nivel"_s, nivel.descripcion()},
                                  {u"especialidad"_s, especialidad},
                                  {u"activo"_s, activo}});
}

void TestCatalogoMecanicos::init()
{
    // Drops the old environment first. Assigning the new one directly would build it while the old
    // one was still alive, and both would stand behind the same DatabaseHelper instance.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    mecanico(u"Zoe"_s, NivelMecanico::tecnicoC(), u"Llantas"_s, true);
    mecanico(u"Beto"_s, NivelMecanico::tecnicoA(), u"Inyección electrónica"_s, true);
    mecanico(u"Ana"_s, NivelMecanico::tecnicoA(), u"Frenos"_s, true);
    mecanico(u"Mario"_s, NivelMecanico::maestro(), u"Motor"_s, true);
    mecanico(u"Luis"_s, NivelMecanico::tecnicoB(), u"Eléctrico"_s, true);
    // The two inactive mechanics hold high levels, so they would come early if the level were
    // sorted before the active flag.
    mecanico(u"Carlos"_s, NivelMecanico::maestro(), u"Motor"_s, false);
    mecanico(u"Iván"_s, NivelMecanico::tecnicoA(), u"Frenos"_s, false);
    // Written differently from the level name: ranks last.
    helper().taller().saveMecanico({{u"nombre"_s, u"Raúl"_s}, {u"tipo_nivel"_s, u"TÉCNICO A"_s},
                           {u"descripcion_nivel"_s, u"?"_s}});
}

void TestCatalogoMecanicos::levelFromText_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("nivel");
    QTest::newRow("maestro con blancos") << u"  Técnico Maestro  "_s << u"Técnico Maestro"_s;
    QTest::newRow("maestro") << u"MAESTRO"_s << u"Técnico Maestro"_s;
    QTest::newRow("a") << u"Técnico A"_s << u"Técnico A"_s;
    QTest::newRow("termina en a") << u"tecnica"_s << u"Técnico A"_s;
    // The rules have an order and a precise spelling: "Maestra" does not contain "maestro", so it
    // falls through to the ending in "a" and becomes Técnico A, just as "tecnica" does.
    QTest::newRow("maestra") << u"Maestra"_s << u"Técnico A"_s;
    // "Técnico A1" ends in a digit, so the ending cannot decide it; the level name contained in
    // the text does. The next row shows the same without the accent.
    QTest::newRow("contiene técnico a") << u"Técnico A1"_s << u"Técnico A"_s;
    QTest::newRow("sin acento") << u"tecnico a2"_s << u"Técnico A"_s;
    QTest::newRow("b") << u"técnico b"_s << u"Técnico B"_s;
    QTest::newRow("solo b") << u"B"_s << u"Técnico B"_s;
    QTest::newRow("contiene técnico b") << u"Técnico B+"_s << u"Técnico B"_s;
    QTest::newRow("c") << u"Técnico C"_s << u"Técnico C"_s;
    // Text that matches no rule, the empty one included, lands on the entry level instead of being
    // an error.
    QTest::newRow("otro") << u"x"_s << u"Técnico C"_s;
    QTest::newRow("vacío") << QString() << u"Técnico C"_s;
}

void TestCatalogoMecanicos::levelFromText()
{
    QFETCH(QString, texto);
    QFETCH(QString, nivel);
    QCOMPARE(NivelMecanico::fromTipo(texto).nombre(), nivel);
}

void TestCatalogoMecanicos::fourLevelsInChooserOrder()
{
    const QList<NivelMecanico> &niveles = NivelMecanico::todos();
    // QCOMPARE leaves the test when it fails, so indexes 0 and 3 below are read only from a list
    // of four.
    QCOMPARE(niveles.size(), 4);
    QCOMPARE(niveles[0], NivelMecanico::maestro());
    QCOMPARE(niveles[3], NivelMecanico::tecnicoC());
    QCOMPARE(NivelMecanico::maestro().colorPrincipal(), QColor(u"#7C3AED"_s));
    QCOMPARE(NivelMecanico::tecnicoA().colorFondo(), QColor(u"#D1FAE5"_s));
    QCOMPARE(NivelMecanico::tecnicoB().colorPrincipal(), QColor(u"#2563EB"_s));
    QCOMPARE(NivelMecanico::tecnicoC().colorFondo(), QColor(u"#FEF3C7"_s));
    QCOMPARE(NivelMecanico::tecnicoC().descripcion(),
             u"Nivel de entrada; se enfoca en mantenimiento básico como cambios de aceite y neumáticos."_s);
    // Every level maps back to itself.
    for (const NivelMecanico &nivel : niveles) {
        QCOMPARE(NivelMecanico::fromTipo(nivel.nombre()), nivel);
        QVERIFY(!nivel.icono().isEmpty());
    }
}

void TestCatalogoMecanicos::listOrderAndFilters_data()
{
    QTest::addColumn<bool>("soloActivos");
    QTest::addColumn<QString>("tipoNivel");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("nombres");
    // Active mechanics come first, then level, then name. Mario is the active maestro, Ana and
    // Beto share level A, Luis is B. Raúl's unrecognised spelling ranks beside level C, where his
    // name precedes Zoe. Carlos and Iván follow because they are inactive, again with the maestro
    // first.
    QTest::newRow("todos") << false << QString() << QString()
                           << QStringList{u"Mario"_s, u"Ana"_s, u"Beto"_s, u"Luis"_s, u"Raúl"_s, u"Zoe"_s,
                                          u"Carlos"_s, u"Iván"_s};
    // A lower-case filter still finds "Técnico A", but Raúl, who is active and stored as "TÉCNICO
    // A", is not in the result: the level filter does not treat É and é as equal.
    QTest::newRow("activos de nivel A") << true << u"técnico a"_s << QString() << QStringList{u"Ana"_s, u"Beto"_s};
    QTest::newRow("Todos no filtra") << true << u"Todos"_s << QString()
                                     << QStringList{u"Mario"_s, u"Ana"_s, u"Beto"_s, u"Luis"_s, u"Raúl"_s,
                                                    u"Zoe"_s};
    QTest::newRow("nivel incluye inactivos") << false << u"Técnico A"_s << QString()
                                             << QStringList{u"Ana"_s, u"Beto"_s, u"Iván"_s};
    // The blanks around the query are trimmed, and a fragment of the specialty is enough to match.
    QTest::newRow("especialidad") << false << QString() << u" INYEC "_s << QStringList{u"Beto"_s};
    QTest::newRow("texto y nivel") << false << u"Técnico Maestro"_s << u"motor"_s
                                   << QStringList{u"Mario"_s, u"Carlos"_s};
    QTest::newRow("descripción del nivel") << true << QString() << u"nivel intermedio"_s << QStringList{u"Luis"_s};
    QTest::newRow("sin acento") << false << QString() << u"inyeccion"_s << QStringList{u"Beto"_s};
    // Unlike the level filter, the text search does match É with é.
    QTest::newRow("acento en mayúscula") << false << QString() << u"ELÉCTRICO"_s << QStringList{u"Luis"_s};
    // A percent sign is searched for as a character. Were it passed on as a LIKE wildcard, this
    // row would return all eight mechanics.
    QTest::newRow("por ciento literal") << false << QString() << u"%"_s << QStringList{};
}

void TestCatalogoMecanicos::listOrderAndFilters()
{
    QFETCH(bool, soloActivos);
    QFETCH(QString, tipoNivel);
    QFETCH(QString, query);
    QFETCH(QStringList, nombres);
    QStringList result;
    for (const Row &row : helper().taller().getMecanicos(soloActivos, tipoNivel, query))
        result << rowText(row, u"nombre"_s);
    QCOMPARE(result, nombres);
}

void TestCatalogoMecanicos::saveDefaultsAndDeactivation()
{
    Database &db = helper().database();
    const qint64 id = helper().taller().saveMecanico({{u"nombre"_s, u"Nuevo"_s}, {u"tipo_nivel"_s, u"Técnico C"_s},
                                             {u"descripcion_nivel"_s, u"x"_s}});
    Row row = db.query(u"mecanicos"_s, QueryArgs{{}, u"id = ?"_s, {id}, {}}).value(0);
    QCOMPARE(rowInt(row, u"activo"_s), 1);
    QCOMPARE(rowText(row, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    // Carlos was saved with an explicit false, which the default of 1 must not replace. The
    // fallback of -1 keeps a missing row from passing as inactive.
    QCOMPARE(rowInt(db.query(u"mecanicos"_s, QueryArgs{{}, u"nombre = 'Carlos'"_s, {}, {}}).value(0), u"activo"_s, -1), 0);

    // Deleting a mechanic only clears the flag; the row can still be read by its id afterwards.
    helper().taller().deleteMecanico(id);
    QCOMPARE(db.scalar(u"SELECT activo FROM mecanicos WHERE id = ?"_s, {id}).toInt(), 0);
    helper().taller().toggleMecanicoActivo(id);
    helper().taller().toggleMecanicoActivo(id);  // reactivates, never flips back
    QCOMPARE(db.scalar(u"SELECT activo FROM mecanicos WHERE id = ?"_s, {id}).toInt(), 1);
    // An update may carry just the columns that change. Joining both columns in the next query
    // checks them together, since in SQL a null created_at would make the whole text null.
    QCOMPARE(helper().taller().saveMecanico({{u"id"_s, id}, {u"especialidad"_s, u"Frenos"_s}}), id);
    QCOMPARE(db.scalar(u"SELECT especialidad || created_at FROM mecanicos WHERE id = ?"_s, {id}).toString(),
             u"Frenos2025-03-09T10:30:00.000"_s);
    // An id that is not a number must be refused rather than taken as missing, which would insert
    // a new mechanic named X.
    QVERIFY_THROWS_EXCEPTION(DbError, helper().taller().saveMecanico({{u"id"_s, u"uno"_s}, {u"nombre"_s, u"X"_s}}));
    QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM mecanicos WHERE nombre = 'X'"_s).toInt(), 0);
}

void TestCatalogoMecanicos::coreIncludesNothingFromFeatures()
{
    // The rules and the store stand below the screens' areas: the level rule they need lives in core.
    const QString core = QDir(QStringLiteral(RAVELTO_TEST_DATA_DIR)).filePath(u"../../app/core"_s);
    // The multiline option lets ^ match at the start of each line; without it only an include at
    // the very top of a file would be found.
    static const QRegularExpression include(u"^\\s*#\\s*include\\s*[\"<]features/"_s,
                                            QRegularExpression::MultilineOption);
    QDirIterator it(core, {u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    int leidos = 0;
    QStringList incluyen;
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        ++leidos;
        if (include.match(QString::fromUtf8(file.readAll())).hasMatch())
            incluyen << QDir(core).relativeFilePath(file.fileName());
    }
    // Guards against a wrong path: a directory that does not exist yields no files, and the check
    // below would then pass without having read anything.
    QVERIFY(leidos > 50);
    QVERIFY2(incluyen.isEmpty(), qPrintable(incluyen.join(u", "_s)));
}

QTEST_GUILESS_MAIN(TestCatalogoMecanicos)
#include "test_catalogo_mecanicos.moc"
