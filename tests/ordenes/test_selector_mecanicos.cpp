// The mechanic selector: its counters, its level chips and its result, which carries
// every chosen mechanic, also those the search or the chip hides and the inactive ones.

#include "database/db_error.h"
#include "database/taller/taller_db.h"
#include "features/servicios/presentation/widgets/selector_mecanicos_modal.h"
#include "features/servicios/services/seleccion_mecanicos.h"
#include "ordenes_fixture.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <memory>

using namespace Taller;

namespace {

// Reduces rows to their names in the order given, so a comparison checks both who was returned and
// in what order.
QStringList nombres(const Rows &filas)
{
    QStringList lista;
    for (const Row &fila : filas)
        lista << rowText(fila, u"nombre"_s);
    return lista;
}

} // namespace

// The first three tests work on the selection logic without a window; the others open the real
// dialog through abrir and read its counters, its cards and what its callback delivered.
class TestSelectorMecanicos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup()
    {
        delete m_ventana;
        m_env.reset();
    }

    void resultadoConOcultos_data();
    void resultadoConOcultos();
    void crearRechazaNombreVacio();
    void textoAsignado_data();
    void textoAsignado();

    void contadoresYResultadoEnPantalla();
    void chipSinMecanicosMuestraAviso();
    void cancelarNoDevuelveNada();
    void altaRapida();
    void lecturaFallidaSeAvisa();
    void aceptarConLecturaFallidaNoCierra();

private:
    SelectorMecanicosModal *abrir(const QList<qint64> &ids, int ancho = 900);
    QStringList tarjetas() const;
    Pulsable *tarjeta(const QString &nombre) const;
    // The type matters as much as the name: "nombreMecanico" is a QLabel on a card and a QLineEdit
    // in the quick form.
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return m_dialogo->findChild<T *>(nombre); }

    std::unique_ptr<TestEnv> m_env;
    QWidget *m_ventana = nullptr;
    // A QPointer turns null by itself when the dialog is destroyed, which is how the tests tell a
    // closed dialog from an open one.
    QPointer<SelectorMecanicosModal> m_dialogo;
    // Two levels for three outcomes: the outer one empty means the callback has not run, the inner
    // one empty means the user cancelled, and rows in it mean the choice was accepted.
    std::optional<std::optional<Rows>> m_devuelto;
    qint64 m_luis = 0, m_pepe = 0, m_rosa = 0, m_inactivo = 0;
};

void TestSelectorMecanicos::init()
{
    m_env = std::make_unique<TestEnv>();
    SnackBar::clearLog();
    m_devuelto.reset();
    // One mechanic at each of two levels and two at a third. Beto is made inactive below, so the
    // dialog lists three people although the store has four.
    m_luis = mecanico(u"Luis"_s, u"Técnico Maestro"_s);
    m_pepe = mecanico(u"Pepe"_s, u"Técnico B"_s);
    m_rosa = mecanico(u"Rosa"_s, u"Técnico A"_s);
    m_inactivo = mecanico(u"Beto"_s, u"Técnico A"_s);
    db().update(u"mecanicos"_s, Row{{u"activo"_s, 0}}, u"id = ?"_s, {m_inactivo});
    // A number only Rosa has, so a search for "7777" matches her through the phone and not the
    // name.
    db().update(u"mecanicos"_s, Row{{u"telefono"_s, u"555-7777"_s}}, u"id = ?"_s, {m_rosa});
}

// Each row gives the search, the chip, the mechanics chosen beforehand, the names expected back
// and the count. The order expected is first those the search loaded, in the list's order, then
// the other chosen ones.
void TestSelectorMecanicos::resultadoConOcultos_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<QString>("chip");
    QTest::addColumn<QStringList>("elegidos");
    QTest::addColumn<QStringList>("esperado");
    QTest::addColumn<int>("cuenta");
    const QString todos = SeleccionMecanicos::kTodos;
    QTest::newRow("sin búsqueda") << u""_s << todos << QStringList{u"Pepe"_s, u"Luis"_s}
                                  << QStringList{u"Luis"_s, u"Pepe"_s} << 2;
    // Pepe was chosen first but the search loads only Rosa, so she leads and he is added behind
    // her.
    QTest::newRow("la búsqueda oculta a uno")
        << u"Rosa"_s << todos << QStringList{u"Pepe"_s, u"Rosa"_s} << QStringList{u"Rosa"_s, u"Pepe"_s} << 2;
    QTest::newRow("búsqueda por teléfono")
        << u"7777"_s << todos << QStringList{u"Luis"_s} << QStringList{u"Luis"_s} << 1;
    // Luis is not a "Técnico A", yet he stays in the result and in first place: the chip narrows
    // what is shown, not what was loaded or chosen.
    QTest::newRow("el chip no recorta") << u""_s << u"Técnico A"_s << QStringList{u"Luis"_s, u"Rosa"_s}
                                        << QStringList{u"Luis"_s, u"Rosa"_s} << 2;
    QTest::newRow("inactivo elegido de antes")
        << u""_s << todos << QStringList{u"Beto"_s, u"Rosa"_s} << QStringList{u"Rosa"_s, u"Beto"_s} << 2;
    // The count goes by chosen ids and the result by rows found, so an id without a row gives a
    // count of 2 and a result of 1.
    QTest::newRow("id sin fila se cuenta")
        << u""_s << todos << QStringList{u"Rosa"_s, u"999"_s} << QStringList{u"Rosa"_s} << 2;
    QTest::newRow("nada elegido") << u"Luis"_s << todos << QStringList{} << QStringList{} << 0;
}

void TestSelectorMecanicos::resultadoConOcultos()
{
    QFETCH(QString, busqueda);
    QFETCH(QString, chip);
    QFETCH(QStringList, elegidos);
    QFETCH(QStringList, esperado);
    QFETCH(int, cuenta);
    const QHash<QString, qint64> ids{
        {u"Luis"_s, m_luis}, {u"Pepe"_s, m_pepe}, {u"Rosa"_s, m_rosa}, {u"Beto"_s, m_inactivo}, {u"999"_s, 999}};
    QList<qint64> iniciales;
    for (const QString &n : elegidos)
        iniciales << ids.value(n);
    SeleccionMecanicos seleccion(iniciales);
    seleccion.cargar(helper().taller(), busqueda);
    seleccion.setFiltroNivel(chip);
    QCOMPARE(seleccion.cuenta(), cuenta);
    QCOMPARE(nombres(seleccion.resultado(helper().taller())), esperado);
}

// A name of blanks alone counts as empty. The refusal must leave no trace, neither a new row in
// the store nor a new id in the selection.
void TestSelectorMecanicos::crearRechazaNombreVacio()
{
    SeleccionMecanicos seleccion;
    const int antes = helper().taller().getMecanicos().size();
    QVERIFY_THROWS_EXCEPTION(Rechazo, seleccion.crear(helper().taller(), u"   "_s, {}, u"Técnico A"_s, {}));
    QCOMPARE(helper().taller().getMecanicos().size(), antes);
    QCOMPARE(seleccion.cuenta(), 0);
}

// With nobody assigned the text falls back to the workshop in general; otherwise each name is
// followed by its level, in the order of the rows and not sorted.
void TestSelectorMecanicos::textoAsignado_data()
{
    QTest::addColumn<QStringList>("elegidos");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("ninguno") << QStringList{} << u"Taller General"_s;
    QTest::newRow("dos en su orden") << QStringList{u"Rosa"_s, u"Luis"_s}
                                     << u"Rosa (Técnico A), Luis (Técnico Maestro)"_s;
}

void TestSelectorMecanicos::textoAsignado()
{
    QFETCH(QStringList, elegidos);
    QFETCH(QString, esperado);
    Rows filas;
    for (const QString &n : elegidos)
        filas << Row{{u"nombre"_s, n}, {u"tipo_nivel"_s, n == u"Rosa"_s ? u"Técnico A"_s : u"Técnico Maestro"_s}};
    QCOMPARE(SeleccionMecanicos::textoAsignado(filas), esperado);
}

// Opens the dialog over a new window of the given width with some ids already chosen. The callback
// stores its answer in m_devuelto, which stays empty until the dialog is accepted or cancelled.
SelectorMecanicosModal *TestSelectorMecanicos::abrir(const QList<qint64> &ids, int ancho)
{
    m_ventana = new QWidget;
    m_ventana->resize(ancho, 760);
    m_ventana->show();
    (void)QTest::qWaitForWindowExposed(m_ventana);
    m_dialogo = SelectorMecanicosModal::show(m_ventana, ids, [this](std::optional<Rows> r) { m_devuelto = r; });
    (void)QTest::qWaitForWindowExposed(m_dialogo);
    asentar();
    return m_dialogo;
}

// Names on the cards now shown, in the order the dialog holds them. Hidden cards are left out, as
// they are not part of what the user sees.
QStringList TestSelectorMecanicos::tarjetas() const
{
    QStringList lista;
    for (auto *card : m_dialogo->findChildren<Pulsable *>(u"tarjetaMecanico"_s)) {
        if (card->isVisibleTo(m_dialogo))
            lista << card->findChild<QLabel *>(u"nombreMecanico"_s)->text();
    }
    return lista;
}

Pulsable *TestSelectorMecanicos::tarjeta(const QString &nombre) const
{
    for (auto *card : m_dialogo->findChildren<Pulsable *>(u"tarjetaMecanico"_s)) {
        if (card->isVisibleTo(m_dialogo) && card->findChild<QLabel *>(u"nombreMecanico"_s)->text() == nombre)
            return card;
    }
    return nullptr;
}

void TestSelectorMecanicos::contadoresYResultadoEnPantalla()
{
    // Three ids go in: an inactive mechanic, an active one and one that has no row. All of them
    // count from the start, though only Pepe has a card.
    abrir({m_inactivo, m_pepe, 4242});
    // Rosa comes before Pepe although she was added after him and sorts later by name; the order
    // follows the level.
    QCOMPARE(tarjetas(), (QStringList{u"Luis"_s, u"Rosa"_s, u"Pepe"_s}));
    QCOMPARE(hijo<QLabel>(u"badgeSeleccionados"_s)->text(), u"3 sel."_s);
    QCOMPARE(hijo<QPushButton>(u"aceptarSelector"_s)->text(), u"Aceptar (3)"_s);

    QTest::mouseClick(tarjeta(u"Rosa"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(hijo<QPushButton>(u"aceptarSelector"_s)->text(), u"Aceptar (4)"_s);
    QVERIFY(tarjeta(u"Rosa"_s)->findChild<QCheckBox *>()->isChecked());

    // The search hides Pepe and Rosa; they stay chosen and counted.
    QTest::keyClicks(hijo<QLineEdit>(u"buscarMecanico"_s), u"lui"_s);
    asentar();
    QCOMPARE(tarjetas(), QStringList{u"Luis"_s});
    // Luis is chosen through his checkbox, while Rosa was chosen by clicking her card: both ways
    // must lead to the same selection.
    tarjeta(u"Luis"_s)->findChild<QCheckBox *>()->click();
    asentar();
    // The three initial ids plus Rosa and Luis make 5, though the result below has four names.
    QCOMPARE(hijo<QLabel>(u"badgeSeleccionados"_s)->text(), u"5 sel."_s);
    saveScreenshot(m_dialogo, u"selector_mecanicos"_s);

    QTest::mouseClick(hijo<QPushButton>(u"aceptarSelector"_s), Qt::LeftButton);
    asentar();
    QVERIFY(m_devuelto.has_value() && m_devuelto->has_value());
    // The loaded one first, then the hidden and the inactive; the unknown id has no row.
    QCOMPARE(nombres(**m_devuelto), (QStringList{u"Luis"_s, u"Rosa"_s, u"Pepe"_s, u"Beto"_s}));
    // Accepting also destroys the dialog and does not merely hide it.
    QVERIFY(m_dialogo.isNull());
}

void TestSelectorMecanicos::chipSinMecanicosMuestraAviso()
{
    abrir({m_luis}, 420);
    saveScreenshot(m_dialogo, u"selector_mecanicos_angosto"_s);
    // In a 420 px window the right edge of the accept button must still fall inside the dialog, or
    // it would be cut off.
    for (auto *w : m_dialogo->findChildren<QWidget *>()) {
        if (w->isVisibleTo(m_dialogo) && w->objectName() == u"aceptarSelector"_s)
            QVERIFY(w->mapTo(m_dialogo, QPoint(w->width(), 0)).x() <= m_dialogo->width());
    }
    // No mechanic has this level, so the chip empties the list and the page with the notice takes
    // its place.
    for (auto *chip : m_dialogo->findChildren<QPushButton *>(u"chipNivel"_s)) {
        if (chip->text() == u"Técnico C"_s)
            QTest::mouseClick(chip, Qt::LeftButton);
    }
    asentar();
    QCOMPARE(hijo<QStackedWidget>(u"areaMecanicos"_s)->currentWidget()->objectName(), u"sinMecanicos"_s);
    QCOMPARE(hijo<QLabel>(u"textoSinMecanicos"_s)->text(), u"No se encontraron técnicos registrados o activos."_s);
    QTest::mouseClick(hijo<QPushButton>(u"aceptarSelector"_s), Qt::LeftButton);
    asentar();
    // Luis is hidden by the chip at the moment of accepting, and is returned all the same.
    QCOMPARE(nombres(m_devuelto->value()), QStringList{u"Luis"_s});
}

// The callback does run on cancel, but with nothing in it: neither the change to Pepe nor the
// initial choice of Luis is handed back.
void TestSelectorMecanicos::cancelarNoDevuelveNada()
{
    abrir({m_luis});
    QTest::mouseClick(tarjeta(u"Pepe"_s), Qt::LeftButton);
    asentar();
    QTest::mouseClick(hijo<QPushButton>(u"cancelarSelector"_s), Qt::LeftButton);
    asentar();
    QVERIFY(m_devuelto.has_value());
    QVERIFY(!m_devuelto->has_value());
}

void TestSelectorMecanicos::altaRapida()
{
    abrir({});
    QTest::mouseClick(hijo<QPushButton>(u"botonNuevoMecanico"_s), Qt::LeftButton);
    QTest::mouseClick(hijo<QPushButton>(u"guardarNuevoMecanico"_s), Qt::LeftButton);
    QVERIFY(hijo<QLabel>(u"errorNombreMecanico"_s)->isVisibleTo(m_dialogo));
    // Still the four from init, the inactive one included: saving without a name shows the error
    // and stores nothing.
    QCOMPARE(helper().taller().getMecanicos().size(), 4);

    // The blanks around the name must be gone once stored, since the card is later looked up by
    // the exact text "Nora Ruiz".
    QTest::keyClicks(hijo<QLineEdit>(u"nombreMecanico"_s), u"  Nora Ruiz "_s);
    hijo<QComboBox>(u"nivelMecanico"_s)->setCurrentText(u"Técnico A"_s);
    saveScreenshot(m_dialogo, u"selector_mecanicos_alta"_s);
    QTest::mouseClick(hijo<QPushButton>(u"guardarNuevoMecanico"_s), Qt::LeftButton);
    asentar();
    // The new mechanic is chosen as soon as it is created, without a further click.
    QCOMPARE(hijo<QPushButton>(u"aceptarSelector"_s)->text(), u"Aceptar (1)"_s);
    QVERIFY(tarjeta(u"Nora Ruiz"_s)->findChild<QCheckBox *>()->isChecked());
    const Rows filas = helper().taller().getMecanicos(true, {}, u"Nora"_s);
    QCOMPARE(filas.size(), 1);
    QCOMPARE(rowText(filas.first(), u"tipo_nivel"_s), u"Técnico A"_s);
    QCOMPARE(rowInt(filas.first(), u"activo"_s), 1);
}

void TestSelectorMecanicos::lecturaFallidaSeAvisa()
{
    abrir({m_luis});
    db().injectFailure(u"FROM mecanicos"_s);
    // A single character, so the typing starts one search and the log below holds one notice.
    QTest::keyClicks(hijo<QLineEdit>(u"buscarMecanico"_s), u"x"_s);
    asentar();
    QCOMPARE(SnackBar::log().size(), 1);
    // The notice is meant for the user, so it must not show the table name from the failed query.
    QVERIFY(!SnackBar::lastText().contains(u"mecanicos"_s));
    // The rows of the last good load stay; the counters still work.
    QCOMPARE(tarjetas().size(), 3);
    QCOMPARE(hijo<QPushButton>(u"aceptarSelector"_s)->text(), u"Aceptar (1)"_s);
}

// Accepting reads the chosen rows from the store, so it can fail too. The dialog must then stay
// open with the choice intact and the callback must not run, or the caller would take an
// incomplete list for the answer.
void TestSelectorMecanicos::aceptarConLecturaFallidaNoCierra()
{
    abrir({m_luis, m_inactivo});
    db().injectFailure(u"FROM mecanicos"_s);
    QTest::mouseClick(hijo<QPushButton>(u"aceptarSelector"_s), Qt::LeftButton);
    asentar();
    QVERIFY(!m_dialogo.isNull());
    QVERIFY(!m_devuelto.has_value());
    QCOMPARE(SnackBar::log().size(), 1);
}

QTEST_MAIN(TestSelectorMecanicos)
#include "test_selector_mecanicos.moc"
