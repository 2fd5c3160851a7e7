/*
 * Drives the mechanics list screen and its form dialog through real widgets, then checks both what
 * the cards show and what the database rows hold. Rows are inserted before the screen is built,
 * because the screen loads when it is shown and learns of outside changes only on a reload.
 * Widgets are found by object name or by property, so renaming one in the screen breaks the tests
 * that look for it. Failures are injected into the database by a fragment of SQL, and
 * confirmations are answered in advance, so no test waits for a person. One test swaps the loader
 * for a list of pending callbacks, to answer loads late and out of order.
 */
#include "features/servicios/models/mecanico.h"
#include "features/servicios/presentation/mecanico_form_dialog.h"
#include "features/servicios/presentation/mecanicos_list_screen.h"
#include "pantalla_taller.h"
#include "taller_fixture.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/etiqueta_elidida.h"
#include "widgets/texto_cortado.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

using namespace TallerPrueba;
using namespace TallerPantalla;

namespace {

// Adds lookups by object name to the shown screen. The pointers it hands out are the screen's own
// live widgets: a reload may destroy a card whose row changed, so look the card up again after any
// action that reloads.
struct Pantalla : Mostrada<MecanicosListScreen> {
    explicit Pantalla(int ancho = 1280, int alto = 900) : Mostrada(ancho, alto) {}
    QList<QFrame *> tarjetas() const
    {
        QList<QFrame *> s;
        // Hidden cards are skipped. Visibility is asked relative to the screen, so the answer does
        // not depend on the window itself being on show.
        for (QFrame *f : screen->findChildren<QFrame *>(u"tarjetaMecanico"_s))
            if (f->isVisibleTo(screen))
                s << f;
        // In the order they stand on screen: rows, then columns.
        std::sort(s.begin(), s.end(), [](const QFrame *a, const QFrame *b) {
            // Compares y first and x only on a tie: a card at x 600, y 0 comes before one at x 0,
            // y 200. Positions are relative to the parent, so this order holds for cards that
            // share one.
            return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
        });
        return s;
    }
    // Names in screen order, which is what lets the tests check sorting and filtering with one
    // comparison. It reads the full text behind the elided label, so a narrow window does not
    // change the result, and it relies on each card having a nombreMecanico label.
    QStringList nombres() const
    {
        QStringList s;
        for (QFrame *f : tarjetas())
            s << f->findChild<EtiquetaElidida *>(u"nombreMecanico"_s)->textoCompleto();
        return s;
    }
    // Exact, case-sensitive match on the full name. With equal names the first on screen wins. A
    // null result means no visible card has that name, and tests use it as proof that a mechanic
    // left the list.
    QFrame *tarjeta(const QString &nombre) const
    {
        for (QFrame *f : tarjetas())
            if (f->findChild<EtiquetaElidida *>(u"nombreMecanico"_s)->textoCompleto() == nombre)
                return f;
        return nullptr;
    }
    void chip(const QString &nivel) const
    {
        for (auto *c : screen->findChildren<QPushButton *>(u"chipNivel"_s))
            if (c->property("nivel").toString() == nivel) {
                // click() emits the signal even when the chip is already the chosen one, which the
                // test for choosing the same chip twice depends on.
                c->click();
                asentar();
                return;
            }
        QFAIL(qPrintable(nivel));
    }
    // Sets a state instead of toggling: the button is clicked only when it differs from the wanted
    // value, so a repeated call with the same value does not flip it back or cause a load.
    void verInactivos(bool on) const
    {
        auto *b = screen->findChild<QPushButton *>(u"chipVerInactivos"_s);
        if (b->isChecked() != on)
            b->click();
        asentar();
    }
    // Clicks one of the tool buttons of a mechanic's card. The checks return from this helper
    // only, not from the test. The click can lead to a reload that destroys the card, so neither
    // pointer is used after it.
    void boton(const QString &mecanico, const QString &nombre) const
    {
        QFrame *f = tarjeta(mecanico);
        QVERIFY2(f, qPrintable(mecanico));
        auto *b = f->findChild<QToolButton *>(nombre);
        QVERIFY2(b, qPrintable(nombre));
        b->click();
        asentar();
    }
    // Null once the dialog has been destroyed, not when it is merely hidden. Tests therefore use a
    // null here to show that a save closed the form for good.
    MecanicoFormDialog *formulario() const { return screen->findChild<MecanicoFormDialog *>(); }
};

// Five active mechanics of every kind of level text and one inactive one.
void plantilla()
{
    // The list in braces overrides columns of the row the helper writes by default. Rosa, who
    // overrides nothing, still gets a phone, while Dora's is blanked here to test a card without
    // one.
    mecanico(u"Dora B"_s, 1, u"Técnico B"_s, {{u"telefono"_s, QString()}, {u"especialidad"_s, QString()}});
    mecanico(u"Beto A"_s, 1, u"Técnico A"_s, {{u"especialidad"_s, u"Frenos y suspensión"_s}});
    mecanico(u"Rosa Maestra"_s, 1, u"Técnico Maestro"_s);
    mecanico(u"Abel Inactivo"_s, 0, u"Técnico A"_s, {{u"telefono"_s, u"777-1234"_s}});
    // Written by another part of the program: no level, no flag, no description.
    db().insert(u"mecanicos"_s, Row{{u"nombre"_s, u"Eva Sin Nivel"_s},
                                    {u"tipo_nivel"_s, QString(u""_s)},
                                    {u"descripcion_nivel"_s, QString(u""_s)},
                                    {u"activo"_s, QVariant()},
                                    {u"especialidad"_s, u"Carburación"_s},
                                    {u"created_at"_s, u"2025-01-01T00:00:00.000"_s}});
    // Lower case and without the accent on purpose. The card derives level A from this text, but
    // sorting and the level chip go by the stored text, so carlos stands last and the "Técnico A"
    // chip does not find him.
    mecanico(u"carlos a"_s, 1, u"tecnico a"_s, {{u"descripcion_nivel"_s, u"Ayuda en inyección"_s}});
}

// Reads the row straight from the table, past the screen, so a test can tell what was stored from
// what is displayed. With repeated names it would take the first row; the names used here are
// distinct.
Row filaDe(const QString &nombre)
{
    return db().rawQuery(u"SELECT * FROM mecanicos WHERE nombre = ?"_s, {nombre}).value(0);
}

} // namespace

// Qt Test runs each private slot as a test and calls init and cleanup around each one, and around
// each data row as well. Row counts such as 6 in the edit test rely on that fresh start.
class TestMecanicosScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void tarjetasPorNivelYEstado();
    void filtros_data();
    void filtros();
    void elegirElMismoChipRecarga();
    void formularioNuevo();
    void formularioEditar_data();
    void formularioEditar();
    void desactivarYReactivar();
    void fallosEnRojo();
    void cargasViejasSeDescartan();
    void reglaDeColumnas_data();
    void reglaDeColumnas();
    void muchosSeColocanAlDesplazar();
    void bannerYCapturas();

private:
    Entorno m_e;
};

void TestMecanicosScreen::tarjetasPorNivelYEstado()
{
    plantilla();
    Pantalla p;
    // Active ones by level then name as stored; a NULL flag counts as active, other level texts last.
    QCOMPARE(p.nombres(), (QStringList{u"Rosa Maestra"_s, u"Beto A"_s, u"Dora B"_s, u"Eva Sin Nivel"_s, u"carlos a"_s}));
    QFrame *eva = p.tarjeta(u"Eva Sin Nivel"_s);
    // A QPointer turns null when its card is destroyed. A raw pointer could not tell a kept card
    // from a new one that happens to sit at the same address.
    QPointer<QFrame> vieja(eva);
    // An empty level text is shown as level C on the card. Two other places treat it differently:
    // the "Técnico C" chip does not list Eva, and the edit form starts her at level B.
    QCOMPARE(texto(eva, u"nivelMecanico"_s), u"Técnico C"_s);
    QCOMPARE(texto(eva, u"estadoMecanico"_s), u"Activo"_s);
    QVERIFY(eva->findChild<QToolButton *>(u"btnDesactivarMecanico"_s));
    // With no description stored, the card falls back to the one of the level it shows. A stored
    // description wins, as with carlos below.
    QCOMPARE(eva->findChild<TextoCortado *>(u"descripcionMecanico"_s)->textoCompleto(),
             NivelMecanico::tecnicoC().descripcion());
    QCOMPARE(eva->findChild<EtiquetaElidida *>(u"especialidadMecanico"_s)->textoCompleto(),
             u"Especialidad: Carburación"_s);
    // Without a phone the label must not exist at all; a hidden one would still be found and fail
    // here.
    QVERIFY(!eva->findChild<QLabel *>(u"telefonoMecanico"_s));
    // A level text that only derives to a level shows that level and its own description.
    QFrame *carlos = p.tarjeta(u"carlos a"_s);
    QCOMPARE(texto(carlos, u"nivelMecanico"_s), u"Técnico A"_s);
    QCOMPARE(carlos->findChild<TextoCortado *>(u"descripcionMecanico"_s)->textoCompleto(), u"Ayuda en inyección"_s);
    QFrame *dora = p.tarjeta(u"Dora B"_s);
    QVERIFY(!dora->findChild<QLabel *>(u"telefonoMecanico"_s));
    QVERIFY(!dora->findChild<QWidget *>(u"especialidadMecanico"_s));
    QFrame *rosa = p.tarjeta(u"Rosa Maestra"_s);
    QCOMPARE(texto(rosa, u"telefonoMecanico"_s), u"555-0101"_s);
    // Qt writes the alpha first in an eight-digit colour: 66 in hex is 102, and 102 / 255 is 0.4.
    QVERIFY(rosa->styleSheet().contains(u"#667c3aed"_s));  // the level's colour at 40 %
    QVERIFY(!rosa->findChild<EtiquetaElidida *>(u"nombreMecanico"_s)->font().strikeOut());

    p.verInactivos(true);
    // Abel is level A, yet he comes after Dora, Eva and carlos: the active flag sorts before the
    // level.
    QCOMPARE(p.nombres().last(), u"Abel Inactivo"_s);
    QFrame *abel = p.tarjeta(u"Abel Inactivo"_s);
    QCOMPARE(texto(abel, u"estadoMecanico"_s), u"Inactivo"_s);
    QVERIFY(abel->findChild<EtiquetaElidida *>(u"nombreMecanico"_s)->font().strikeOut());
    QVERIFY(abel->findChild<QToolButton *>(u"btnReactivarMecanico"_s));
    QVERIFY(!abel->findChild<QToolButton *>(u"btnDesactivarMecanico"_s));
    QVERIFY(abel->styleSheet().contains(u"#d1d5db"_s));
    QCOMPARE(abel->findChild<QToolButton *>(u"btnReactivarMecanico"_s)->toolTip(), u"Reactivar"_s);
    // A card whose row did not change is the same card; one whose row changed is new.
    QCOMPARE(p.tarjeta(u"Eva Sin Nivel"_s), vieja.data());
    QPointer<QFrame> beto(p.tarjeta(u"Beto A"_s));
    // Changes the row behind the screen's back, so nothing moves until the reload button is
    // pressed. Beto's old card must then be gone, while Eva's, compared just above, outlived the
    // reload that showed the inactive ones.
    db().execute(u"UPDATE mecanicos SET telefono = '81 0000' WHERE nombre = 'Beto A'"_s);
    pulsar(p.screen, u"btnRecargarMecanicos"_s);
    QVERIFY(!beto);
    QCOMPARE(texto(p.tarjeta(u"Beto A"_s), u"telefonoMecanico"_s), u"81 0000"_s);
    QCOMPARE(p.nombres().size(), 6);
}

// Each row gives the switch for inactive mechanics, the level chip, the search text and the names
// expected in screen order. The values must follow the order and types of the columns declared
// here.
void TestMecanicosScreen::filtros_data()
{
    QTest::addColumn<bool>("inactivos");
    QTest::addColumn<QString>("nivel");
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<QStringList>("nombres");
    // Only Beto: carlos shows level A on his card, but his stored text differs from the chip's.
    QTest::newRow("técnico A") << false << u"Técnico A"_s << QString() << QStringList{u"Beto A"_s};
    QTest::newRow("técnico A con inactivos")
        << true << u"Técnico A"_s << QString() << QStringList{u"Beto A"_s, u"Abel Inactivo"_s};
    QTest::newRow("técnico C no ve el nivel vacío") << false << u"Técnico C"_s << QString() << QStringList{};
    // Blanks around the search are dropped and case is ignored, so "  FRENOS " finds "Frenos y
    // suspensión".
    QTest::newRow("especialidad con espacios y mayúsculas")
        << false << u"Todos"_s << u"  FRENOS "_s << QStringList{u"Beto A"_s};
    QTest::newRow("descripción del nivel") << false << u"Todos"_s << u"inyección"_s << QStringList{u"carlos a"_s};
    // The phone 777-1234 belongs to Abel alone, so this search stays empty until inactive
    // mechanics are shown. The next row turns that on and finds him.
    QTest::newRow("teléfono de un inactivo") << false << u"Todos"_s << u"777"_s << QStringList{};
    QTest::newRow("teléfono con inactivos") << true << u"Todos"_s << u"777"_s << QStringList{u"Abel Inactivo"_s};
    // Eva's active flag is NULL. A search must count her as active, just as the plain list does.
    QTest::newRow("sin flag, buscado") << false << u"Todos"_s << u"carbura"_s << QStringList{u"Eva Sin Nivel"_s};
}

void TestMecanicosScreen::filtros()
{
    QFETCH(bool, inactivos);
    QFETCH(QString, nivel);
    QFETCH(QString, busqueda);
    QFETCH(QStringList, nombres);
    plantilla();
    Pantalla p;
    // The three filters are applied one after another and must hold together: a later one may not
    // reset an earlier one.
    p.verInactivos(inactivos);
    p.chip(nivel);
    teclear(p.screen, u"buscarMecanicos"_s, busqueda);
    asentar();
    QCOMPARE(p.nombres(), nombres);
    QCOMPARE(p.screen->filtroNivel(), nivel);
    if (nombres.isEmpty()) {
        QVERIFY(p.screen->findChild<QWidget *>(u"vacioMecanicos"_s)->isVisible());
        QCOMPARE(texto(p.screen, u"vacioTexto"_s), u"No se encontraron mecánicos con el criterio seleccionado"_s);
    }
    // Clearing the search reloads at once.
    const int antes = p.screen->cargas();
    p.screen->findChild<QLineEdit *>(u"buscarMecanicos"_s)->clear();
    asentar();
    // Clearing a field that is already empty emits no change, so no load is expected. With any
    // text in it, blanks included, exactly one load must follow.
    QCOMPARE(p.screen->cargas(), antes + (busqueda.isEmpty() ? 0 : 1));
}

void TestMecanicosScreen::elegirElMismoChipRecarga()
{
    plantilla();
    Pantalla p;
    p.chip(u"Técnico B"_s);
    const int antes = p.screen->cargas();
    // Inserted after the screen loaded, so Zoe can appear only if the second click on the same
    // chip really reads the table again.
    mecanico(u"Zoe B"_s, 1, u"Técnico B"_s);
    p.chip(u"Técnico B"_s);
    QCOMPARE(p.screen->cargas(), antes + 1);
    QCOMPARE(p.screen->filtroNivel(), u"Técnico B"_s);
    QCOMPARE(p.nombres(), (QStringList{u"Dora B"_s, u"Zoe B"_s}));
    // Exactly the chips for level B may be marked as chosen; a second click must not switch the
    // mark off, as a plain toggle would.
    for (auto *c : p.screen->findChildren<QPushButton *>(u"chipNivel"_s))
        QCOMPARE(c->property("elegido").toBool(), c->property("nivel").toString() == u"Técnico B"_s);
}

// Starts without any mechanic, which also covers the empty state, then takes one form through a
// refused save, a correction and a successful save.
void TestMecanicosScreen::formularioNuevo()
{
    Pantalla p;
    QVERIFY(p.screen->findChild<QWidget *>(u"vacioMecanicos"_s)->isVisible());
    QVERIFY(!saveScreenshot(p.screen, u"mecanicos_vacio"_s).isEmpty());
    pulsar(p.screen, u"btnRegistrarMecanico"_s);
    MecanicoFormDialog *f = p.formulario();
    QVERIFY(f && f->isVisible());
    QCOMPARE(texto(f, u"tituloDialogo"_s), u"Registrar Nuevo Técnico"_s);
    QCOMPARE(f->findChild<QComboBox *>(u"comboNivelMecanico"_s)->currentText(), u"Técnico B"_s);
    QCOMPARE(texto(f, u"descripcionNivelMecanico"_s), NivelMecanico::tecnicoB().descripcion());
    // A new mechanic has no active switch to set; the saved row must come out with activo 1 all
    // the same.
    QVERIFY(!f->findChild<QCheckBox *>(u"switchActivoMecanico"_s));
    QCOMPARE(f->findChild<QComboBox *>(u"comboNivelMecanico"_s)->count(), 4);

    // A name of blanks is refused under the field; nothing is stored.
    teclear(f, u"campoNombreMecanico"_s, u"   "_s);
    pulsar(f, u"btnGuardarMecanico"_s);
    QVERIFY(f->isVisible());
    QCOMPARE(texto(f, u"errorNombreMecanico"_s), u"Ingresa el nombre"_s);
    QVERIFY(f->findChild<QLabel *>(u"errorNombreMecanico"_s)->isVisible());
    // Counts in the table, since an error label alone would not prove that the save stopped before
    // the insert.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM mecanicos"_s).toInt(), 0);

    teclear(f, u"campoNombreMecanico"_s, u"  Luis Pérez  "_s);
    // The error goes away as soon as the name is typed, without another press on save.
    QVERIFY(!f->findChild<QLabel *>(u"errorNombreMecanico"_s)->isVisible());
    teclear(f, u"campoTelefonoMecanico"_s, u" 33 1234 5678 "_s);
    // Outer blanks are trimmed on save but the line break inside stays: this is stored as
    // "Frenos\nABS".
    f->findChild<QPlainTextEdit *>(u"campoEspecialidadMecanico"_s)->setPlainText(u"  Frenos\nABS  "_s);
    QVERIFY(!saveScreenshot(f, u"mecanico_form"_s).isEmpty());
    pulsar(f, u"btnGuardarMecanico"_s);
    asentar();
    QVERIFY(!p.formulario());
    const Row luis = filaDe(u"Luis Pérez"_s);
    QCOMPARE(rowText(luis, u"telefono"_s), u"33 1234 5678"_s);
    QCOMPARE(rowText(luis, u"especialidad"_s), u"Frenos\nABS"_s);
    QCOMPARE(rowText(luis, u"tipo_nivel"_s), u"Técnico B"_s);
    // The level's description is stored with its name even though the combo was never touched, so
    // the default choice must be written in full.
    QCOMPARE(rowText(luis, u"descripcion_nivel"_s), NivelMecanico::tecnicoB().descripcion());
    QCOMPARE(rowInt(luis, u"activo"_s), 1);
    QVERIFY(!rowText(luis, u"created_at"_s).isEmpty());
    // No reload button is pressed here: the list reads itself again after a successful save.
    QCOMPARE(p.nombres(), QStringList{u"Luis Pérez"_s});
}

// The rows cover a missing level text, a derived one, and a change of the active flag in both
// directions. The level the form opens with and the level saved are separate columns because they
// may differ.
void TestMecanicosScreen::formularioEditar_data()
{
    QTest::addColumn<QString>("mecanico");
    QTest::addColumn<bool>("inactivos");
    QTest::addColumn<QString>("nivelInicial");
    QTest::addColumn<QString>("elegir");  // empty: keep the level shown
    QTest::addColumn<bool>("activar");    // the switch's value at save
    QTest::addColumn<QString>("nivelGuardado");
    // No level text: the card says C, the form starts at B.
    QTest::newRow("sin nivel, elige maestro") << u"Eva Sin Nivel"_s << false << u"Técnico B"_s
                                              << u"Técnico Maestro"_s << true << u"Técnico Maestro"_s;
    QTest::newRow("sin nivel, guarda B") << u"Eva Sin Nivel"_s << false << u"Técnico B"_s << QString() << true
                                         << u"Técnico B"_s;
    // A text that only derives is rewritten to the level's own name and description.
    QTest::newRow("texto derivado") << u"carlos a"_s << false << u"Técnico A"_s << QString() << true << u"Técnico A"_s;
    QTest::newRow("inactivo se reactiva") << u"Abel Inactivo"_s << true << u"Técnico A"_s << QString() << true
                                          << u"Técnico A"_s;
    QTest::newRow("activo se desactiva") << u"Rosa Maestra"_s << false << u"Técnico Maestro"_s << u"Técnico C"_s
                                         << false << u"Técnico C"_s;
}

void TestMecanicosScreen::formularioEditar()
{
    QFETCH(QString, mecanico);
    QFETCH(bool, inactivos);
    QFETCH(QString, nivelInicial);
    QFETCH(QString, elegir);
    QFETCH(bool, activar);
    QFETCH(QString, nivelGuardado);
    plantilla();
    Pantalla p;
    p.verInactivos(inactivos);
    // Keeps the row as it was. The id finds the same mechanic after the save, and created_at must
    // come through the edit unchanged.
    const Row antes = filaDe(mecanico);
    p.boton(mecanico, u"btnEditarMecanico"_s);
    MecanicoFormDialog *f = p.formulario();
    QVERIFY(f);
    QCOMPARE(texto(f, u"tituloDialogo"_s), u"Editar Técnico"_s);
    QCOMPARE(f->findChild<QLineEdit *>(u"campoNombreMecanico"_s)->text(), mecanico);
    auto *combo = f->findChild<QComboBox *>(u"comboNivelMecanico"_s);
    QCOMPARE(combo->currentText(), nivelInicial);
    auto *sw = f->findChild<QCheckBox *>(u"switchActivoMecanico"_s);
    QVERIFY(sw);
    // Repeats the rule that a NULL flag means active: Eva gives true, Abel with 0 gives false.
    // Reading the number alone would not keep NULL apart from 0.
    const bool activo = antes.value(u"activo"_s).isNull() || rowInt(antes, u"activo"_s) != 0;
    QCOMPARE(sw->isChecked(), activo);
    QCOMPARE(texto(f, u"subtituloActivoMecanico"_s), activo ? u"Disponible para asignarse a órdenes de servicio"_s
                                                             : u"No se mostrará en nuevas órdenes"_s);
    if (!elegir.isEmpty()) {
        const int i = combo->findText(elegir);
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user. It is emitted by hand so that the form reacts as it would to a real choice.
        emit combo->activated(i);
        QCOMPARE(texto(f, u"descripcionNivelMecanico"_s), NivelMecanico::fromTipo(elegir).descripcion());
    }
    sw->setChecked(activar);
    QCOMPARE(texto(f, u"subtituloActivoMecanico"_s), activar ? u"Disponible para asignarse a órdenes de servicio"_s
                                                              : u"No se mostrará en nuevas órdenes"_s);
    pulsar(f, u"btnGuardarMecanico"_s);
    asentar();
    QVERIFY(!p.formulario());
    const Row despues = db().rawQuery(u"SELECT * FROM mecanicos WHERE id = ?"_s, {rowInt(antes, u"id"_s)}).value(0);
    QCOMPARE(rowText(despues, u"tipo_nivel"_s), nivelGuardado);
    // The description always follows the saved level, so the text carlos had of his own, "Ayuda en
    // inyección", is replaced by the standard one for level A.
    QCOMPARE(rowText(despues, u"descripcion_nivel"_s), NivelMecanico::fromTipo(nivelGuardado).descripcion());
    QCOMPARE(rowInt(despues, u"activo"_s), activar ? 1 : 0);
    QCOMPARE(rowText(despues, u"created_at"_s), rowText(antes, u"created_at"_s));
    // Still the six seeded rows: an edit updates its row and never adds one.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM mecanicos"_s).toInt(), 6);
    // After the save the card stays if the mechanic is active or inactive ones are shown. Rosa,
    // switched off with them hidden, disappears; Abel, switched on, stays.
    QCOMPARE(p.nombres().contains(mecanico), activar || inactivos);
}

// Deactivating only clears a flag: the row must stay in the table, because past orders refer to
// it. The question is first declined, then accepted, then the mechanic is brought back.
void TestMecanicosScreen::desactivarYReactivar()
{
    plantilla();
    Pantalla p;
    const qint64 beto = rowInt(filaDe(u"Beto A"_s), u"id"_s);
    // The answer has to be set before the click, since the question is asked and answered while
    // the click is being handled.
    Confirmacion::setNextAnswer(false);
    p.boton(u"Beto A"_s, u"btnDesactivarMecanico"_s);
    const Confirmacion::Pregunta q = Confirmacion::ultimaPregunta();
    QCOMPARE(q.titulo, u"Desactivar Técnico"_s);
    QCOMPARE(q.texto, u"¿Deseas marcar a \"Beto A\" como inactivo? No aparecerá para nuevas órdenes pero se "
                      "conservará en el historial de órdenes pasadas."_s);
    QCOMPARE(q.cancelar, u"Cancelar"_s);
    QCOMPARE(q.aceptar, u"Desactivar"_s);
    QVERIFY(q.destructiva);
    QCOMPARE(rowInt(filaDe(u"Beto A"_s), u"activo"_s), 1);
    QVERIFY(p.tarjeta(u"Beto A"_s));

    Confirmacion::setNextAnswer(true);
    p.boton(u"Beto A"_s, u"btnDesactivarMecanico"_s);
    QCOMPARE(rowInt(filaDe(u"Beto A"_s), u"activo"_s), 0);
    QVERIFY(!p.tarjeta(u"Beto A"_s));
    // Looked up by the id taken at the start, so this is the same row and not another one with the
    // same name.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM mecanicos WHERE id = ?"_s, {beto}).toInt(), 1);

    // Reactivation asks nothing.
    p.verInactivos(true);
    // Compares the number of questions asked before and after, which shows that none came up, not
    // even one that was answered by itself.
    const int preguntas = Confirmacion::preguntasHechas();
    p.boton(u"Beto A"_s, u"btnReactivarMecanico"_s);
    QCOMPARE(Confirmacion::preguntasHechas(), preguntas);
    QCOMPARE(rowInt(filaDe(u"Beto A"_s), u"activo"_s), 1);
    QCOMPARE(texto(p.tarjeta(u"Beto A"_s), u"estadoMecanico"_s), u"Activo"_s);
}

void TestMecanicosScreen::fallosEnRojo()
{
    plantilla();
    Pantalla p;
    const QStringList antes = p.nombres();
    // A failed save keeps the form open with what was typed.
    pulsar(p.screen, u"btnNuevoMecanico"_s);
    MecanicoFormDialog *f = p.formulario();
    teclear(f, u"campoNombreMecanico"_s, u"Nuevo"_s);
    // Makes a matching statement fail once. The retry further down succeeds with nothing to undo,
    // so the failure has to be armed again before each step that needs it.
    db().injectFailure(u"INSERT INTO mecanicos"_s);
    int cargas = p.screen->cargas();
    pulsar(f, u"btnGuardarMecanico"_s);
    QVERIFY(p.formulario() && f->isVisible());
    QCOMPARE(f->findChild<QLineEdit *>(u"campoNombreMecanico"_s)->text(), u"Nuevo"_s);
    QVERIFY(SnackBar::lastText().startsWith(u"No se pudo guardar el mecánico: "_s));
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    // No new load after a failed save: reloading would be a sign that the screen took the save for
    // done.
    QCOMPARE(p.screen->cargas(), cargas);
    // The retry works.
    pulsar(f, u"btnGuardarMecanico"_s);
    asentar();
    QVERIFY(!p.formulario());
    QVERIFY(p.nombres().contains(u"Nuevo"_s));

    // A failed deactivation or reactivation leaves the list as it was, without a reload.
    Confirmacion::setNextAnswer(true);
    db().injectFailure(u"UPDATE mecanicos SET activo"_s);
    cargas = p.screen->cargas();
    p.boton(u"Beto A"_s, u"btnDesactivarMecanico"_s);
    QVERIFY(SnackBar::lastText().startsWith(u"No se pudo desactivar al mecánico: "_s));
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    QCOMPARE(p.screen->cargas(), cargas);
    QVERIFY(p.tarjeta(u"Beto A"_s));
    QCOMPARE(rowInt(filaDe(u"Beto A"_s), u"activo"_s), 1);
    p.verInactivos(true);
    // Armed again because the failed deactivation used up the first one. It comes after the switch
    // to inactive mechanics so that it is in place right before the click it is meant for.
    db().injectFailure(u"UPDATE mecanicos SET activo"_s);
    cargas = p.screen->cargas();
    p.boton(u"Abel Inactivo"_s, u"btnReactivarMecanico"_s);
    QVERIFY(SnackBar::lastText().startsWith(u"No se pudo reactivar al mecánico: "_s));
    QCOMPARE(p.screen->cargas(), cargas);
    QCOMPARE(texto(p.tarjeta(u"Abel Inactivo"_s), u"estadoMecanico"_s), u"Inactivo"_s);

    // A failed load keeps the cards it showed.
    const QStringList mostradas = p.nombres();
    // Matches the SELECT of the list itself. After the failure the loading state must end and the
    // earlier cards must stay, instead of an empty list.
    db().injectFailure(u"FROM mecanicos"_s);
    pulsar(p.screen, u"btnRecargarMecanicos"_s);
    QVERIFY(SnackBar::lastText().startsWith(u"Error al cargar mecánicos: "_s));
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    QVERIFY(!p.screen->cargando());
    QCOMPARE(p.nombres(), mostradas);
    QVERIFY(!antes.isEmpty());
}

void TestMecanicosScreen::cargasViejasSeDescartan()
{
    plantilla();
    // One load that the screen has asked for and not yet been answered. Holding both callbacks
    // lets the test decide when each load ends, in what order, and whether it succeeds.
    struct Pendiente {
        QString busqueda;
        MecanicosListScreen::Responder responder;
        MecanicosListScreen::Fallar fallar;
    };
    QList<Pendiente> pendientes;
    // Built by hand instead of through Pantalla: the loader must be in place before show() starts
    // the first load, and the test deletes the screen itself near the end.
    auto *screen = new MecanicosListScreen;
    screen->setCargador([&pendientes](const ListasTaller::FiltroMecanicos &f,
                                      const MecanicosListScreen::Responder &r, const MecanicosListScreen::Fallar &x) {
        pendientes.append({f.busqueda, r, x});
    });
    screen->resize(1280, 900);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    asentar();
    QCOMPARE(pendientes.size(), 1);
    QVERIFY(screen->cargando());
    QVERIFY(screen->findChild<QWidget *>(u"cargandoMecanicos"_s)->isVisible());
    teclear(screen, u"buscarMecanicos"_s, u"be"_s);
    asentar();
    // One load from showing the screen plus one for each of the two letters typed makes three.
    // Index 0 has no search, 1 has "b" and 2 has "be".
    QCOMPARE(pendientes.size(), 3);
    QCOMPARE(pendientes.last().busqueda, u"be"_s);
    // The newest answers first; the older answers and failures that come after are dropped.
    pendientes.at(2).responder(ListasTaller::cargarMecanicos({false, u"Todos"_s, u"be"_s}));
    pendientes.at(0).responder(ListasTaller::cargarMecanicos({false, u"Todos"_s, {}}));
    pendientes.at(1).fallar(u"se cortó"_s);
    asentar();
    QVERIFY(!screen->cargando());
    // Only Beto A matches: "Abel" contains "be" too, but he is inactive. Had the older answer at
    // index 0 been applied, there would be five rows.
    QCOMPARE(screen->mecanicos().size(), 1);
    QCOMPARE(rowText(screen->mecanicos().first(), u"nombre"_s), u"Beto A"_s);
    QVERIFY(SnackBar::log().isEmpty());
    // An answer that arrives after the screen closed touches nothing.
    pulsar(screen, u"btnRecargarMecanicos"_s);
    // A copy of the callbacks, taken before the screen is deleted. Calling them afterwards must
    // neither reach the dead screen nor show a message.
    const Pendiente tarde = pendientes.last();
    delete screen;
    tarde.responder({});
    tarde.fallar(u"tarde"_s);
    asentar();
    QVERIFY(SnackBar::log().isEmpty());
}

// Two columns need strictly more than 900 px of room. The 468 case is what a window 500 px wide
// leaves after its margins.
void TestMecanicosScreen::reglaDeColumnas_data()
{
    QTest::addColumn<int>("disponible");
    QTest::addColumn<int>("columnas");
    QTest::newRow("900") << 900 << 1;
    QTest::newRow("901") << 901 << 2;
    QTest::newRow("468") << 468 << 1;
}

void TestMecanicosScreen::reglaDeColumnas()
{
    QFETCH(int, disponible);
    QFETCH(int, columnas);
    plantilla();
    // The page keeps 16 px on each side of the list.
    Pantalla p(disponible + 32, 900);
    QCOMPARE(p.screen->columnas(), columnas);
    const QList<QFrame *> t = p.tarjetas();
    // The first two cards share a row exactly when there are two columns, which checks the real
    // layout and not only the number reported.
    QCOMPARE(t.at(0)->y() == t.at(1)->y(), columnas == 2);
    if (columnas == 2)
        for (QFrame *f : t)
            QCOMPARE(f->height(), MecanicosListScreen::kAltoTarjeta);
    // Crossing the rule by a resize lays the cards out again.
    p.screen->resize(columnas == 2 ? 932 : 933, 900);
    asentar();
    QCOMPARE(p.screen->columnas(), columnas == 2 ? 1 : 2);
}

void TestMecanicosScreen::muchosSeColocanAlDesplazar()
{
    // Numbers are padded to two digits so that sorting by name equals sorting by number. Odd ones
    // get level A and even ones level B, 30 of each.
    for (int i = 1; i <= 60; ++i)
        mecanico(u"Mecánico %1"_s.arg(i, 2, 10, QChar(u'0')), 1, i % 2 ? u"Técnico A"_s : u"Técnico B"_s);
    Pantalla p;
    QCOMPARE(p.screen->mecanicos().size(), 60);
    QCOMPARE(p.screen->tarjetasPuestas(), MecanicosListScreen::kTanda);
    QCOMPARE(p.tarjetas().size(), MecanicosListScreen::kTanda);
    // Scrolling to the end lays out the next cards, in their order, until all stand.
    QScrollBar *barra = p.screen->lista()->verticalScrollBar();
    // Each jump to the end can add more cards and so move the end further down. The limit of ten
    // rounds makes a list that stops growing fail in the check below instead of looping forever.
    for (int vuelta = 0; vuelta < 10 && p.screen->tarjetasPuestas() < 60; ++vuelta) {
        barra->setValue(barra->maximum());
        asentar();
    }
    QCOMPARE(p.screen->tarjetasPuestas(), 60);
    QCOMPARE(p.tarjetas().size(), 60);
    QCOMPARE(p.nombres().first(), u"Mecánico 01"_s);
    QCOMPARE(p.nombres().last(), u"Mecánico 60"_s);
    // Level A fills positions 0 to 29 with 01, 03 and so on up to 59; level B starts at position
    // 30 with 02.
    QCOMPARE(p.nombres().at(29), u"Mecánico 59"_s);
    // A new search starts again from the first screenful.
    teclear(p.screen, u"buscarMecanicos"_s, u"Mecánico 1"_s);
    asentar();
    // Level A (odd numbers) before level B.
    QCOMPARE(p.nombres(), (QStringList{u"Mecánico 11"_s, u"Mecánico 13"_s, u"Mecánico 15"_s, u"Mecánico 17"_s,
                                       u"Mecánico 19"_s, u"Mecánico 10"_s, u"Mecánico 12"_s, u"Mecánico 14"_s,
                                       u"Mecánico 16"_s, u"Mecánico 18"_s}));
    p.screen->findChild<QLineEdit *>(u"buscarMecanicos"_s)->clear();
    asentar();
    QCOMPARE(p.tarjetas().size(), MecanicosListScreen::kTanda);
}

// Opens and closes the banner that explains the levels. Its state and caption change at once with
// the click, while the details fade, so their final state is polled for or waited for.
void TestMecanicosScreen::bannerYCapturas()
{
    plantilla();
    Pantalla p;
    QCOMPARE(p.screen->findChild<AppBar *>()->title(), u"Catálogo de Mecánicos y Técnicos"_s);
    QVERIFY(!p.screen->bannerExpandido());
    QCOMPARE(texto(p.screen, u"pillBannerNiveles"_s), u"Ver detalle ▼"_s);
    QVERIFY(!p.screen->findChild<QWidget *>(u"detalleBannerNiveles"_s)->isVisible());
    QTest::mouseClick(p.screen->findChild<QWidget *>(u"cabezaBannerNiveles"_s), Qt::LeftButton);
    asentar();
    QVERIFY(p.screen->bannerExpandido());
    QCOMPARE(texto(p.screen, u"pillBannerNiveles"_s), u"Ocultar ▲"_s);
    QVERIFY(p.screen->findChild<QWidget *>(u"detalleBannerNiveles"_s)->isVisible());
    QCOMPARE(p.screen->findChildren<QFrame *>(u"nivelBanner"_s).size(), 4);
    // Faded in, the details stand without an effect over them.
    QTRY_VERIFY_WITH_TIMEOUT(!p.screen->findChild<QWidget *>(u"detalleBannerNiveles"_s)->graphicsEffect(), 2000);
    p.verInactivos(true);
    QVERIFY(!saveScreenshot(p.screen, u"mecanicos_1280"_s).isEmpty());
    QTest::mouseClick(p.screen->findChild<QWidget *>(u"cabezaBannerNiveles"_s), Qt::LeftButton);
    asentar();
    QVERIFY(!p.screen->bannerExpandido());
    QCOMPARE(texto(p.screen, u"pillBannerNiveles"_s), u"Ver detalle ▼"_s);
    // The details fade out, then go.
    QTRY_VERIFY_WITH_TIMEOUT(!p.screen->findChild<QWidget *>(u"detalleBannerNiveles"_s)->isVisible(), 2000);
    // Taps quicker than the fade end where the last one says.
    QWidget *cabeza = p.screen->findChild<QWidget *>(u"cabezaBannerNiveles"_s);
    QWidget *detalle = p.screen->findChild<QWidget *>(u"detalleBannerNiveles"_s);
    // From closed, three quick clicks mean open, closed, open. An earlier fade that ends late must
    // not hide the details again or leave its effect on them.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(cabeza, Qt::LeftButton);
    // The state is checked only once after this, so the wait has to be longer than the fade.
    QTest::qWait(400);
    QVERIFY(p.screen->bannerExpandido() && detalle->isVisible() && !detalle->graphicsEffect());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(cabeza, Qt::LeftButton);
    QTest::qWait(400);
    QVERIFY(!p.screen->bannerExpandido() && !detalle->isVisible());
    p.screen->resize(500, 900);
    asentar();
    QCOMPARE(p.screen->columnas(), 1);
    // The chips keep their text whole; the row scrolls sideways.
    for (auto *c : p.screen->findChildren<QPushButton *>(u"chipNivel"_s))
        QVERIFY2(c->width() >= c->sizeHint().width(), qPrintable(c->text()));
    QVERIFY(!saveScreenshot(p.screen, u"mecanicos_500"_s).isEmpty());
}

// Supplies main() with a QApplication. The .moc file has to be included after it because the class
// with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TestMecanicosScreen)
#include "test_mecanicos_screen.moc"
