/*
 * Works the tool inventory screen the way a user would, through its buttons, menus, tabs and
 * dialogs, and then compares what is shown with what the store holds. Pantalla wraps a shown
 * screen and finds its widgets by object name, while the fixture helpers seed the store and read
 * tools and loans back. The usual order is seed, build Pantalla, act, let the event loop settle,
 * then check; rows changed behind the screen's back appear after the next load. The last two tests
 * build the screen directly, because they look at the moments before its first load.
 */
#include "features/creditos/presentation/creditos_tarjetas.h"
#include "features/servicios/presentation/herramientas_dialogos.h"
#include "features/servicios/presentation/herramientas_inventario_screen.h"
#include "navigation/page_stack.h"
#include "pantalla_taller.h"
#include "taller_fixture.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/etiqueta_elidida.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

using namespace TallerPrueba;
using namespace TallerPantalla;

namespace {

// Looks the widgets up again on every call, so an answer reflects the lists as they stand after
// the latest load. Card pointers are best fetched anew after an action, since a reload may have
// replaced the card.
struct Pantalla : Mostrada<HerramientasInventarioScreen> {
    explicit Pantalla(int ancho = 1280, int alto = 860) : Mostrada(ancho, alto) {}
    QList<QFrame *> tarjetas(const QString &lista, const QString &nombre) const
    {
        // A missing list reads as one without cards.
        auto *l = screen->findChild<ListaCreditos *>(lista);
        return l ? l->findChildren<QFrame *>(nombre) : QList<QFrame *>{};
    }
    QList<QFrame *> catalogo() const { return tarjetas(u"listaHerramientas"_s, u"tarjetaHerramienta"_s); }
    QList<QFrame *> enUso() const { return tarjetas(u"listaPrestamosActivos"_s, u"tarjetaPrestamo"_s); }
    QList<QFrame *> historial() const { return tarjetas(u"listaHistorialPrestamos"_s, u"tarjetaHistorial"_s); }
    QStringList nombresCatalogo() const
    {
        QStringList s;
        for (QFrame *f : catalogo())
            s << texto(f, u"nombreHerramienta"_s);
        return s;
    }
    QFrame *tarjeta(qint64 id) const
    {
        // Cards are matched by the tool id they carry, not by position or name.
        for (QFrame *f : catalogo())
            if (f->property("herramientaId").toLongLong() == id)
                return f;
        return nullptr;
    }
    QString estado(qint64 id) const
    {
        QFrame *f = tarjeta(id);
        // This label can cut its text to fit the card, so the full text is what gets compared.
        auto *e = f ? f->findChild<EtiquetaElidida *>(u"estadoHerramienta"_s) : nullptr;
        return e ? e->textoCompleto() : QString();
    }
    QString metrica(const QString &nombre) const { return texto(screen->findChild<QWidget *>(nombre), u"valor"_s); }
    QTabBar *tabs() const { return screen->findChild<QTabBar *>(u"pestanasHerramientas"_s); }
    QString badge() const
    {
        // The count sits as a label on the right of the tab. A tab without one gives a null cast
        // and an empty result.
        auto *b = qobject_cast<QLabel *>(tabs()->tabButton(HerramientasInventarioScreen::kEnUso, QTabBar::RightSide));
        return b ? b->text() : QString();
    }
    QString vacio(const QString &lista) const
    {
        auto *l = screen->findChild<ListaCreditos *>(lista);
        auto *t = l->findChild<QLabel *>(u"vacioTitulo"_s);
        // isVisibleTo asks whether the notice would show if its list did. Plain isVisible would be
        // false for lists on the tabs behind the current one.
        return t->isVisibleTo(l) ? t->text() : QString();
    }
    void pestana(int i) const
    {
        tabs()->setCurrentIndex(i);
        asentar();
    }
    QMenu *menuDe(qint64 id) const
    {
        QFrame *f = tarjeta(id);
        auto *b = f ? f->findChild<QToolButton *>(u"menuHerramienta"_s) : nullptr;
        return b ? b->menu() : nullptr;
    }
    QStringList entradasMenu(qint64 id) const
    {
        QStringList s;
        if (QMenu *m = menuDe(id))
            for (QAction *a : m->actions())
                s << a->text();
        return s;
    }
    void elegirEnMenu(qint64 id, const QString &entrada) const
    {
        QMenu *m = menuDe(id);
        // QVERIFY and QFAIL return from this helper alone. The test is marked as failed, but its
        // next line still runs.
        QVERIFY(m);
        for (QAction *a : m->actions())
            if (a->text() == entrada) {
                a->trigger();
                asentar();
                // Leaves at once: the action can reload the list and replace the card that owns
                // this menu, so the loop must not touch m again.
                return;
            }
        QFAIL(qPrintable(entrada));
    }
    void filtrarEstado(const QString &valor) const
    {
        QMenu *m = screen->findChild<QToolButton *>(u"btnFiltroEstado"_s)->menu();
        // Matched by the value stored in the action, such as baja, so the wording of the menu can
        // change freely.
        for (QAction *a : m->actions())
            if (a->data().toString() == valor) {
                a->trigger();
                asentar();
                return;
            }
        QFAIL(qPrintable(valor));
    }
    void categoria(const QString &etiqueta) const
    {
        for (auto *chip : screen->findChildren<QPushButton *>(u"chipCategoria"_s))
            if (chip->property("categoria").toString() == etiqueta) {
                chip->click();
                asentar();
                return;
            }
        QFAIL(qPrintable(etiqueta));
    }
    // Null once the dialog is destroyed, which is how tests check that it closed.
    template <typename D> D *dialogo() const { return screen->findChild<D *>(); }
};

} // namespace

class TestHerramientasScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // The pair also resets the clock. devolver moves it two hours on in each of its six rows and
    // still expects 12:30, starting from 10:30 on 9 March 2025.
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void registroVacio();
    void metricasPestanasYTarjetas();
    void filtrosEnPantalla_data();
    void filtrosEnPantalla();
    void formularioNuevo_data();
    void formularioNuevo();
    void edicionConservaEstadoYPrestamo();
    void eliminarPrestada();
    void prestar();
    void prestarSinMecanicos();
    void devolver_data();
    void devolver();
    void marcarComoDisponible();
    void fallosSeDicenEnRojo();
    void historialYFechasIlegibles();
    void capturaAngosta();
    void estadoInicial();
    void nadaTocaLaPantallaCerrada();

private:
    Entorno m_e;
};

void TestHerramientasScreen::registroVacio()
{
    Pantalla p;
    QCOMPARE(p.tabs()->tabText(HerramientasInventarioScreen::kCatalogo), u"Catálogo (0)"_s);
    for (const QString &m : {u"metricaTotal"_s, u"metricaDisponibles"_s, u"metricaEnUso"_s, u"metricaMantenimiento"_s})
        QCOMPARE(p.metrica(m), u"0"_s);
    QVERIFY(p.badge().isEmpty());
    QCOMPARE(p.vacio(u"listaHerramientas"_s), u"No hay herramientas registradas"_s);
    QCOMPARE(texto(p.screen->findChild<ListaCreditos *>(u"listaHerramientas"_s), u"vacioDetalle"_s),
             u"Presiona \"Nueva Herramienta\" para registrar tu primer equipo."_s);
    QCOMPARE(p.vacio(u"listaPrestamosActivos"_s), u"Toda la herramienta está en almacén"_s);
    QCOMPARE(p.vacio(u"listaHistorialPrestamos"_s), u"Sin movimientos de préstamo registrados."_s);
    QVERIFY(p.screen->findChild<QPushButton *>(u"btnNuevaHerramienta"_s)->isVisible());
}

void TestHerramientasScreen::metricasPestanasYTarjetas()
{
    const Taller t = tallerConHerramientas();
    Pantalla p;
    QCOMPARE(p.tabs()->tabText(HerramientasInventarioScreen::kCatalogo), u"Catálogo (7)"_s);
    QCOMPARE(p.metrica(u"metricaTotal"_s), u"7"_s);
    QCOMPARE(p.metrica(u"metricaDisponibles"_s), u"3"_s);
    QCOMPARE(p.metrica(u"metricaEnUso"_s), u"1"_s);
    QCOMPARE(p.metrica(u"metricaMantenimiento"_s), u"1"_s);
    QCOMPARE(p.badge(), u"1"_s);
    QCOMPARE(p.nombresCatalogo().size(), 7);

    QFrame *torque = p.tarjeta(t.torque);
    QCOMPARE(texto(torque, u"codigoHerramienta"_s), u"HT-LLAVE"_s);
    QCOMPARE(texto(torque, u"lineaHerramienta"_s), u"Marca: Truper · Ubicación: Gaveta 3"_s);
    QCOMPARE(p.estado(t.torque), u"En uso por: Ana López"_s);
    // The card exposes its state colour as a property, so the test need not read pixels or style
    // sheets.
    QCOMPARE(torque->property("colorEstado").toString(), u"#2563eb"_s);
    QVERIFY(torque->findChild<QPushButton *>(u"btnDevolver"_s));
    QVERIFY(!torque->findChild<QPushButton *>(u"btnPrestar"_s));
    QFrame *impacto = p.tarjeta(t.impacto);
    // Labels are left out, not left blank, when there is nothing to put in them.
    QVERIFY(!impacto->findChild<QLabel *>(u"codigoHerramienta"_s));
    QVERIFY(!impacto->findChild<QLabel *>(u"lineaHerramienta"_s));
    QVERIFY(impacto->findChild<QPushButton *>(u"btnPrestar"_s));
    QCOMPARE(p.estado(t.multimetro), u"En Mantenimiento"_s);
    QCOMPARE(p.estado(t.gato), u"Baja / Extraviada"_s);
    QCOMPARE(p.estado(t.compresor), u"Baja / Extraviada"_s);
    QCOMPARE(p.tarjeta(t.gato)->property("colorEstado").toString(), u"#dc2626"_s);
    // Neither maintenance nor the two out-of-service states can be lent or returned, so their
    // cards have no push button. The menu is a QToolButton and is not found by this search.
    for (qint64 id : {t.multimetro, t.gato, t.compresor})
        QVERIFY(p.tarjeta(id)->findChildren<QPushButton *>().isEmpty());
    QCOMPARE(p.entradasMenu(t.impacto), (QStringList{u"Editar herramienta"_s, u"Eliminar"_s}));
    // The extra entry appears for a tool out of service; the available one above does not offer
    // it.
    QCOMPARE(p.entradasMenu(t.gato),
             (QStringList{u"Editar herramienta"_s, u"Marcar como disponible"_s, u"Eliminar"_s}));
    QVERIFY(!saveScreenshot(p.screen, u"herramientas_1280"_s).isEmpty());

    p.pestana(HerramientasInventarioScreen::kEnUso);
    const QList<QFrame *> enUso = p.enUso();
    QCOMPARE(enUso.size(), 1);
    QCOMPARE(texto(enUso.first(), u"herramientaPrestamo"_s), u"Torquímetro"_s);
    QCOMPARE(texto(enUso.first(), u"responsablePrestamo"_s), u"Responsable: Ana López"_s);
    QCOMPARE(texto(enUso.first(), u"fechaPrestamo"_s), u"Prestado: 09/03/2025 10:30 AM"_s);
    QCOMPARE(texto(enUso.first(), u"folioPrestamo"_s), u"OT: OT-0007"_s);
    QVERIFY(!enUso.first()->findChild<QLabel *>(u"notasPrestamo"_s));
    QVERIFY(!saveScreenshot(p.screen, u"herramientas_prestamos"_s).isEmpty());
}

void TestHerramientasScreen::filtrosEnPantalla_data()
{
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QStringList>("nombres");
    QTest::newRow("llave con espacios") << u"  llave "_s << u"todos"_s << u"Todas"_s
                                        << QStringList{u"Escáner OBD2"_s, u"Llave de impacto"_s, u"Multímetro"_s,
                                                       u"Torquímetro"_s};
    QTest::newRow("bajas y extraviadas") << QString() << u"baja"_s << u"Todas"_s
                                         << QStringList{u"Compresor"_s, u"Gato hidráulico"_s};
    QTest::newRow("categoría") << QString() << u"todos"_s << u"Neumática / Impacto"_s
                               << QStringList{u"Compresor"_s, u"Llave de impacto"_s};
    QTest::newRow("nada") << u"llave"_s << u"baja"_s << u"Neumática / Impacto"_s << QStringList{};
}

void TestHerramientasScreen::filtrosEnPantalla()
{
    QFETCH(QString, busqueda);
    QFETCH(QString, estado);
    QFETCH(QString, categoria);
    QFETCH(QStringList, nombres);
    tallerConHerramientas();
    Pantalla p;
    // Loads made so far, so the count below covers just the filter steps.
    const int antes = p.screen->cargas();
    if (!busqueda.isEmpty())
        teclear(p.screen, u"buscarHerramientas"_s, busqueda);
    p.filtrarEstado(estado);
    p.categoria(categoria);
    QCOMPARE(p.nombresCatalogo(), nombres);
    // Every keystroke, the menu and the chip each load again.
    QCOMPARE(p.screen->cargas(), antes + int(busqueda.size()) + 2);
    // The tab and the banner count every tool, whatever the filters.
    QCOMPARE(p.tabs()->tabText(0), u"Catálogo (7)"_s);
    QCOMPARE(p.metrica(u"metricaTotal"_s), u"7"_s);
    // The notice is the same for an empty store and for filters that leave nothing.
    QCOMPARE(p.vacio(u"listaHerramientas"_s), nombres.isEmpty() ? u"No hay herramientas registradas"_s : QString());
}

void TestHerramientasScreen::formularioNuevo_data()
{
    QTest::addColumn<QString>("costo");
    QTest::addColumn<double>("guardado");  // -1: refused under the field
    QTest::newRow("vacío") << QString() << 0.0;
    QTest::newRow("signo y espacio") << u"$ 1500"_s << 1500.0;
    QTest::newRow("coma de miles") << u"2,350.75"_s << 2350.75;
    QTest::newRow("letras") << u"1500 pesos"_s << -1.0;
}

void TestHerramientasScreen::formularioNuevo()
{
    QFETCH(QString, costo);
    QFETCH(double, guardado);
    Pantalla p;
    pulsar(p.screen, u"btnNuevaHerramienta"_s);
    auto *form = p.dialogo<HerramientaFormDialog>();
    QVERIFY(form && form->isVisible());
    QCOMPARE(texto(form, u"tituloDialogo"_s), u"Nueva Herramienta / Equipo"_s);
    QCOMPARE(form->findChild<QComboBox *>(u"comboCategoriaHerramienta"_s)->currentText(), u"General"_s);
    // Eight categories for a tool; the filter row has nine chips because of Todas.
    QCOMPARE(form->findChild<QComboBox *>(u"comboCategoriaHerramienta"_s)->count(), 8);
    QCOMPARE(form->findChild<QComboBox *>(u"comboPropiedadHerramienta"_s)->currentText(),
             u"Herramienta del Taller"_s);
    // Only blanks in the name: the form stays and nothing is said or stored.
    teclear(form, u"campoNombreHerramienta"_s, u"   "_s);
    // A blank name is dropped silently, unlike a bad cost, which gets a message under its field.
    pulsar(form, u"btnGuardarHerramienta"_s);
    QVERIFY(form->isVisible());
    QVERIFY(SnackBar::log().isEmpty());
    QCOMPARE(helper().taller().getResumenHerramientas().total, 0);

    teclear(form, u"campoNombreHerramienta"_s, u"  Elevador de tijera "_s);
    teclear(form, u"campoCodigoHerramienta"_s, u" EL-01 "_s);
    teclear(form, u"campoCostoHerramienta"_s, costo);
    form->findChild<QComboBox *>(u"comboCategoriaHerramienta"_s)->setCurrentText(u"Rampas y Elevación"_s);
    // Index 1 is stored as mecanico; index 0 is the workshop's own tool.
    form->findChild<QComboBox *>(u"comboPropiedadHerramienta"_s)->setCurrentIndex(1);
    if (guardado < 0)
        QVERIFY(!saveScreenshot(form, u"herramienta_form"_s).isEmpty());
    pulsar(form, u"btnGuardarHerramienta"_s);
    if (guardado < 0) {
        QVERIFY(form->isVisible());
        auto *error = form->findChild<QLabel *>(u"errorCostoHerramienta"_s);
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), u"Escribe el costo como número, por ejemplo 1,500.00"_s);
        QCOMPARE(helper().taller().getResumenHerramientas().total, 0);
        // A refused cost ends here: the form is still open and the store still empty, so there is
        // no row to compare.
        return;
    }
    asentar();
    QVERIFY(!p.dialogo<HerramientaFormDialog>());
    const Rows filas = helper().taller().getHerramientas();
    QCOMPARE(filas.size(), 1);
    const Row h = filas.first();
    QCOMPARE(rowText(h, u"nombre"_s), u"Elevador de tijera"_s);
    QCOMPARE(rowText(h, u"codigo_interno"_s), u"EL-01"_s);
    QCOMPARE(rowText(h, u"categoria"_s), u"Rampas y Elevación"_s);
    QCOMPARE(rowText(h, u"tipo_propiedad"_s), u"mecanico"_s);
    // The form does not send a state, so this one is set on the store's side.
    QCOMPARE(rowText(h, u"estado"_s), u"disponible"_s);
    QCOMPARE(rowDouble(h, u"costo_estimado"_s), guardado);
    QCOMPARE(p.nombresCatalogo(), QStringList{u"Elevador de tijera"_s});
    QCOMPARE(p.tabs()->tabText(0), u"Catálogo (1)"_s);
}

void TestHerramientasScreen::edicionConservaEstadoYPrestamo()
{
    const Taller t = tallerConHerramientas();
    // Written before Pantalla loads, so the form below opens with it. 1500 must appear as 1500.0.
    db().execute(u"UPDATE taller_herramientas SET costo_estimado = 1500 WHERE id = ?"_s, {t.torque});
    Pantalla p;
    p.elegirEnMenu(t.torque, u"Editar herramienta"_s);
    auto *form = p.dialogo<HerramientaFormDialog>();
    QVERIFY(form);
    QCOMPARE(texto(form, u"tituloDialogo"_s), u"Editar Herramienta"_s);
    QCOMPARE(form->findChild<QLineEdit *>(u"campoCostoHerramienta"_s)->text(), u"1500.0"_s);
    QCOMPARE(form->findChild<QLineEdit *>(u"campoMarcaHerramienta"_s)->text(), u"Truper"_s);
    QCOMPARE(form->findChild<QComboBox *>(u"comboCategoriaHerramienta"_s)->currentText(), u"Medición y Torque"_s);
    QCOMPARE(form->findChild<QPushButton *>(u"btnGuardarHerramienta"_s)->text(), u"Actualizar"_s);
    teclear(form, u"campoUbicacionHerramienta"_s, u"Tablero 2"_s);
    pulsar(form, u"btnGuardarHerramienta"_s);
    // The row sent by the form has an id but no state, so saving has to update in place. Replacing
    // the row would lose the loaned state and the creation date checked here.
    const Row h = fila(t.torque);
    QCOMPARE(rowText(h, u"ubicacion"_s), u"Tablero 2"_s);
    QCOMPARE(rowText(h, u"estado"_s), u"prestada"_s);
    QCOMPARE(rowText(h, u"created_at"_s), u"2025-03-09T10:30:00.000"_s);
    QCOMPARE(prestamosDe(t.torque).size(), 1);
    QCOMPARE(p.estado(t.torque), u"En uso por: Ana López"_s);
    QCOMPARE(p.enUso().size(), 1);
    QCOMPARE(p.badge(), u"1"_s);
}

void TestHerramientasScreen::eliminarPrestada()
{
    const Taller t = tallerConHerramientas();
    Pantalla p;
    // Sets the answer to the next question ahead of time, so no dialog waits for a click. First
    // no, which keeps all seven tools, then yes.
    Confirmacion::setNextAnswer(false);
    p.elegirEnMenu(t.torque, u"Eliminar"_s);
    QCOMPARE(p.catalogo().size(), 7);
    Confirmacion::setNextAnswer(true);
    p.elegirEnMenu(t.torque, u"Eliminar"_s);
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"Eliminar Herramienta"_s);
    QCOMPARE(Confirmacion::ultimaPregunta().texto,
             u"¿Deseas eliminar permanentemente \"Torquímetro\" del inventario de herramientas?"_s);
    QCOMPARE(Confirmacion::ultimaPregunta().aceptar, u"Eliminar"_s);
    QVERIFY(!p.tarjeta(t.torque));
    QCOMPARE(p.tabs()->tabText(0), u"Catálogo (6)"_s);
    QCOMPARE(p.metrica(u"metricaEnUso"_s), u"0"_s);
    QVERIFY(p.badge().isEmpty());
    // The loan lists leave out loans whose tool is gone, although the loan row remains in the
    // store, as the last check shows.
    QVERIFY(p.enUso().isEmpty());
    QVERIFY(p.historial().isEmpty());
    QCOMPARE(prestamosDe(t.torque).size(), 1);  // the loan row itself stays
}

void TestHerramientasScreen::prestar()
{
    const Taller t = tallerConHerramientas();
    Pantalla p;
    // One minute, 60,000 ms, puts the new loan at 10:31, after the seeded one of 10:30. The date
    // check and the newest-first order both rely on it.
    Clock::advance(60'000);
    pulsar(p.tarjeta(t.impacto), u"btnPrestar"_s);
    auto *d = p.dialogo<PrestarHerramientaDialog>();
    QVERIFY(d && d->isVisible());
    QCOMPARE(texto(d, u"nombreHerramientaDialogo"_s), u"Llave de impacto"_s);
    auto *combo = d->findChild<QComboBox *>(u"comboMecanicoPrestamo"_s);
    // Active mechanics by name, the first chosen; the inactive one is not offered.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->currentText(), u"Ana López"_s);
    QCOMPARE(combo->itemText(1), u"Zoe Ramírez"_s);
    QVERIFY(!d->findChild<QLabel *>(u"sinMecanicos"_s));
    combo->setCurrentIndex(1);
    // Surrounding blanks are cut, and a note of blanks alone is stored as empty.
    teclear(d, u"campoFolioPrestamo"_s, u"  OT-104  "_s);
    teclear(d, u"campoNotasPrestamo"_s, u"   "_s);
    QVERIFY(!saveScreenshot(d, u"prestar_dialog"_s).isEmpty());
    pulsar(d, u"btnConfirmarPrestamo"_s);
    const Rows prestamos = prestamosDe(t.impacto);
    QCOMPARE(prestamos.size(), 1);
    const Row &pr = prestamos.first();
    QCOMPARE(rowInt(pr, u"mecanico_id"_s), t.zoe);
    QCOMPARE(rowText(pr, u"mecanico_nombre"_s), u"Zoe Ramírez"_s);
    QCOMPARE(rowText(pr, u"orden_folio"_s), u"OT-104"_s);
    QVERIFY(rowText(pr, u"notas_prestamo"_s).isEmpty());
    QCOMPARE(rowText(pr, u"fecha_prestamo"_s), u"2025-03-09T10:31:00.000"_s);
    // Lending writes twice: a loan row and the tool's own state.
    QCOMPARE(rowText(fila(t.impacto), u"estado"_s), u"prestada"_s);
    // The screen reloaded: counts, badge, card and the two loan tabs.
    QCOMPARE(p.metrica(u"metricaEnUso"_s), u"2"_s);
    QCOMPARE(p.badge(), u"2"_s);
    QCOMPARE(p.estado(t.impacto), u"En uso por: Zoe Ramírez"_s);
    // The seeded loan and the new one.
    QCOMPARE(p.enUso().size(), 2);
    QCOMPARE(texto(p.enUso().first(), u"folioPrestamo"_s), u"OT: OT-104"_s);  // newest first
    QCOMPARE(texto(p.historial().first(), u"badgeHistorial"_s), u"EN USO"_s);

    // Cancel stores nothing.
    pulsar(p.tarjeta(t.escaner), u"btnPrestar"_s);
    pulsar(p.dialogo<PrestarHerramientaDialog>(), u"btnCancelarPrestamo"_s);
    QVERIFY(prestamosDe(t.escaner).isEmpty());
}

void TestHerramientasScreen::prestarSinMecanicos()
{
    const qint64 id = herramienta({{u"nombre"_s, u"Gato"_s}});
    // The 0 makes this mechanic inactive, so the store has one and the dialog still has nobody to
    // offer.
    mecanico(u"Solo inactivo"_s, 0);
    Pantalla p;
    pulsar(p.tarjeta(id), u"btnPrestar"_s);
    auto *d = p.dialogo<PrestarHerramientaDialog>();
    QVERIFY(d);
    QCOMPARE(texto(d, u"sinMecanicos"_s),
             u"No hay mecánicos registrados en el catálogo. Registra uno primero en el módulo de personal."_s);
    QVERIFY(!d->findChild<QComboBox *>(u"comboMecanicoPrestamo"_s));
    // The dialog opens anyway to give the reason, with its confirm button disabled.
    QVERIFY(!d->findChild<QPushButton *>(u"btnConfirmarPrestamo"_s)->isEnabled());
}

void TestHerramientasScreen::devolver_data()
{
    // condicion is the position in the dialog's list: 0 good, 1 maintenance, 2 baja, 3 extraviada.
    // The tool keeps four distinct states, but the loan records just good or damaged, so 1 to 3
    // all give devuelto_danado.
    QTest::addColumn<int>("condicion");
    QTest::addColumn<bool>("desdePestana");
    QTest::addColumn<QString>("estado");
    QTest::addColumn<QString>("entrega");
    QTest::addColumn<QString>("etiqueta");
    QTest::newRow("bueno, tarjeta") << 0 << false << u"disponible"_s << u"devuelto_bueno"_s << u"Disponible"_s;
    QTest::newRow("bueno, En Uso") << 0 << true << u"disponible"_s << u"devuelto_bueno"_s << u"Disponible"_s;
    QTest::newRow("mantenimiento, tarjeta") << 1 << false << u"mantenimiento"_s << u"devuelto_danado"_s
                                            << u"En Mantenimiento"_s;
    QTest::newRow("mantenimiento, En Uso") << 1 << true << u"mantenimiento"_s << u"devuelto_danado"_s
                                           << u"En Mantenimiento"_s;
    QTest::newRow("baja") << 2 << true << u"baja"_s << u"devuelto_danado"_s << u"Baja / Extraviada"_s;
    QTest::newRow("extraviada") << 3 << false << u"extraviada"_s << u"devuelto_danado"_s << u"Baja / Extraviada"_s;
}

void TestHerramientasScreen::devolver()
{
    QFETCH(int, condicion);
    QFETCH(bool, desdePestana);
    QFETCH(QString, estado);
    QFETCH(QString, entrega);
    QFETCH(QString, etiqueta);
    const Taller t = tallerConHerramientas();
    Pantalla p;
    // Two hours in milliseconds: 10:30 plus 7,200,000 ms is the 12:30 expected for the return.
    Clock::advance(2 * 3'600'000);
    // The same dialog can be opened from the card in the catalogue or from the loan on its tab;
    // both must end in the same rows.
    if (desdePestana) {
        p.pestana(HerramientasInventarioScreen::kEnUso);
        pulsar(p.enUso().first(), u"btnDevolverPrestamo"_s);
    } else {
        pulsar(p.tarjeta(t.torque), u"btnDevolver"_s);
    }
    auto *d = p.dialogo<DevolverHerramientaDialog>();
    QVERIFY(d && d->isVisible());
    QCOMPARE(texto(d, u"nombreHerramientaDialogo"_s), u"Torquímetro"_s);
    auto *combo = d->findChild<QComboBox *>(u"comboCondicionDevolucion"_s);
    QCOMPARE(combo->currentText(), u"🟢 En buen estado (Disponible)"_s);
    QCOMPARE(combo->count(), 4);
    combo->setCurrentIndex(condicion);
    teclear(d, u"campoNotasDevolucion"_s, u"  Sin estuche  "_s);
    if (condicion == 1 && !desdePestana)
        QVERIFY(!saveScreenshot(d, u"devolver_dialog"_s).isEmpty());
    pulsar(d, u"btnRecibirAlmacen"_s);
    const Row pr = prestamosDe(t.torque).first();
    QCOMPARE(rowText(pr, u"estado_entrega"_s), entrega);
    QCOMPARE(rowText(pr, u"fecha_devolucion"_s), u"2025-03-09T12:30:00.000"_s);
    QCOMPARE(rowText(pr, u"notas_devolucion"_s), u"Sin estuche"_s);
    QCOMPARE(rowText(fila(t.torque), u"estado"_s), estado);
    QCOMPARE(p.estado(t.torque), etiqueta);
    QVERIFY(p.enUso().isEmpty());
    QVERIFY(p.badge().isEmpty());
    QCOMPARE(p.vacio(u"listaPrestamosActivos"_s), u"Toda la herramienta está en almacén"_s);
    // The loan is not removed on return: it leaves the open list and stays in the history with
    // both dates.
    QFrame *h = p.historial().first();
    QCOMPARE(texto(h, u"badgeHistorial"_s), u"DEVUELTO"_s);
    QCOMPARE(texto(h, u"salidaHistorial"_s), u"Salida: 09/03/2025 10:30 AM"_s);
    QCOMPARE(texto(h, u"retornoHistorial"_s), u"Retorno: 09/03/2025 12:30 PM"_s);
}

void TestHerramientasScreen::marcarComoDisponible()
{
    const Taller t = tallerConHerramientas();
    Pantalla p;
    p.elegirEnMenu(t.multimetro, u"Marcar como disponible"_s);
    QCOMPARE(rowText(fila(t.multimetro), u"estado"_s), u"disponible"_s);
    QCOMPARE(p.estado(t.multimetro), u"Disponible"_s);
    QVERIFY(p.tarjeta(t.multimetro)->findChild<QPushButton *>(u"btnPrestar"_s));
    QCOMPARE(p.metrica(u"metricaMantenimiento"_s), u"0"_s);
    // The three seeded ones plus this one.
    QCOMPARE(p.metrica(u"metricaDisponibles"_s), u"4"_s);
    QVERIFY(!p.entradasMenu(t.multimetro).contains(u"Marcar como disponible"_s));
    // A tool with an open loan is refused, whatever its card shows.
    helper().taller().prestarHerramienta(t.multimetro, t.ana, u"Ana López"_s);
    // Makes tool and loan disagree on purpose: the loan stays open while the state says baja.
    fijarEstado(t.multimetro, u"baja"_s);
    // Without this refresh the card would still show the earlier state, and its menu would lack
    // the entry chosen next.
    p.screen->findChild<QToolButton *>(u"btnActualizarHerramientas"_s)->click();
    asentar();
    p.elegirEnMenu(t.multimetro, u"Marcar como disponible"_s);
    QCOMPARE(SnackBar::lastText(),
             u"No se pudo marcar como disponible: La herramienta está prestada: registra su devolución primero."_s);
    QCOMPARE(rowText(fila(t.multimetro), u"estado"_s), u"baja"_s);
}

void TestHerramientasScreen::fallosSeDicenEnRojo()
{
    const Taller t = tallerConHerramientas();
    Pantalla p;
    // A card drawn before the tool went to maintenance: the store refuses the loan.
    fijarEstado(t.impacto, u"mantenimiento"_s);
    // The button is still there because the screen has not loaded since the state changed.
    pulsar(p.tarjeta(t.impacto), u"btnPrestar"_s);
    pulsar(p.dialogo<PrestarHerramientaDialog>(), u"btnConfirmarPrestamo"_s);
    QCOMPARE(SnackBar::lastText(),
             u"No se pudo prestar la herramienta: La herramienta no está disponible para préstamo."_s);
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    QVERIFY(prestamosDe(t.impacto).isEmpty());
    QCOMPARE(p.estado(t.impacto), u"En Mantenimiento"_s);  // the lists reloaded
    QVERIFY(!p.tarjeta(t.impacto)->findChild<QPushButton *>(u"btnPrestar"_s));

    // A return that fails leaves tool and loan as they were, and says why.
    SnackBar::clearLog();
    pulsar(p.tarjeta(t.torque), u"btnDevolver"_s);
    // Set after the dialog is open and just before confirming, so it strikes the write of the
    // tool's state. The loan's return date must then be empty too: the two writes stand or fall
    // together.
    db().injectFailure(u"UPDATE taller_herramientas SET estado"_s);
    pulsar(p.dialogo<DevolverHerramientaDialog>(), u"btnRecibirAlmacen"_s);
    // The log was emptied first, so this text cannot be the message of the earlier refusal.
    QVERIFY(SnackBar::lastText().startsWith(u"No se pudo registrar la devolución: "_s));
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    QCOMPARE(rowText(fila(t.torque), u"estado"_s), u"prestada"_s);
    QVERIFY(rowText(prestamosDe(t.torque).first(), u"fecha_devolucion"_s).isEmpty());
    QCOMPARE(p.enUso().size(), 1);

    // A failed save keeps the form open with what was typed; a failed delete is told.
    SnackBar::clearLog();
    p.elegirEnMenu(t.rampa, u"Editar herramienta"_s);
    auto *form = p.dialogo<HerramientaFormDialog>();
    teclear(form, u"campoNombreHerramienta"_s, u"Rampa hidráulica"_s);
    // Fails once. The first press is refused and leaves the old name stored; the second, with
    // nothing retyped, succeeds.
    db().injectFailure(u"UPDATE taller_herramientas SET"_s);
    pulsar(form, u"btnGuardarHerramienta"_s);
    QVERIFY(form->isVisible());
    QVERIFY(SnackBar::lastText().startsWith(u"No se pudo guardar la herramienta: "_s));
    QCOMPARE(rowText(fila(t.rampa), u"nombre"_s), u"Rampa"_s);
    pulsar(form, u"btnGuardarHerramienta"_s);  // once more, it goes through and closes
    asentar();
    QVERIFY(!p.dialogo<HerramientaFormDialog>());
    QCOMPARE(rowText(fila(t.rampa), u"nombre"_s), u"Rampa hidráulica"_s);

    Confirmacion::setNextAnswer(true);
    db().injectFailure(u"DELETE FROM taller_herramientas"_s);
    p.elegirEnMenu(t.rampa, u"Eliminar"_s);
    QVERIFY(SnackBar::lastText().startsWith(u"No se pudo eliminar la herramienta: "_s));
    QVERIFY(p.tarjeta(t.rampa));

    // A failed load keeps what was shown and tells it.
    const int antes = p.screen->cargas();
    db().injectFailure(u"FROM taller_herramientas h"_s);
    p.screen->findChild<QToolButton *>(u"btnActualizarHerramientas"_s)->click();
    asentar();
    // cargas counts attempts, so the failed load is included.
    QCOMPARE(p.screen->cargas(), antes + 1);
    QVERIFY(SnackBar::lastText().startsWith(u"Error al cargar herramientas: "_s));
    QCOMPARE(p.catalogo().size(), 7);
}

void TestHerramientasScreen::historialYFechasIlegibles()
{
    const Taller t = tallerConHerramientas();
    // 55 loans plus the seeded one make 56, more than the 50 the history shows. Each is returned
    // so that the tool is available for the next, and each falls a minute later so that their
    // dates differ.
    for (int i = 0; i < 55; ++i) {
        Clock::advance(60'000);
        const qint64 pr = helper().taller().prestarHerramienta(t.impacto, t.zoe, u"Zoe Ramírez"_s);
        helper().taller().devolverHerramienta(u"disponible"_s, t.impacto, {}, pr);
    }
    // Dates are ordered as text. Letters come after digits, so ayer beats a date starting with
    // 2025 and, with the newest first, this old loan takes the top place instead of dropping off
    // the 50.
    db().execute(u"UPDATE taller_herramientas_prestamos SET fecha_prestamo = 'ayer' WHERE id = ?"_s,
                 {t.prestamoTorque});
    Pantalla p;
    // The 50 newest; the torque's loan, now dated "ayer", sorts after the ISO dates.
    QCOMPARE(p.screen->historialPrestamos().size(), 50);
    p.pestana(HerramientasInventarioScreen::kHistorial);
    QCOMPARE(p.historial().size(), 50);
    QCOMPARE(texto(p.historial().first(), u"badgeHistorial"_s), u"EN USO"_s);
    QCOMPARE(texto(p.historial().first(), u"salidaHistorial"_s), u"Salida: ayer"_s);
    // The loan is still open, so there is no return line.
    QVERIFY(!p.historial().first()->findChild<QLabel *>(u"retornoHistorial"_s));
    p.pestana(HerramientasInventarioScreen::kEnUso);
    // An unreadable date is shown as stored, and its prefix is Fecha: where a readable one has
    // Prestado:.
    QCOMPARE(texto(p.enUso().first(), u"fechaPrestamo"_s), u"Fecha: ayer"_s);
}

void TestHerramientasScreen::capturaAngosta()
{
    tallerConHerramientas();
    // Narrow window: the layout may change but not the number of cards.
    Pantalla p(500, 860);
    QCOMPARE(p.catalogo().size(), 7);
    QVERIFY(!saveScreenshot(p.screen, u"herramientas_500"_s).isEmpty());
}

void TestHerramientasScreen::estadoInicial()
{
    tallerConHerramientas();
    // Built bare, since Pantalla would show the screen and wait for its first load, and the
    // initial values would be gone.
    auto screen = std::make_unique<HerramientasInventarioScreen>();
    // Before its first load ends: loading, every state and category, the five counters at 0.
    QVERIFY(screen->cargando());
    QCOMPARE(screen->cargas(), 0);
    QCOMPARE(screen->filtroEstado(), u"todos"_s);
    QCOMPARE(screen->filtroCategoria(), u"todos"_s);
    const TallerDb::ResumenHerramientas r = screen->resumen();
    QCOMPARE((QList<int>{r.total, r.disponibles, r.prestadas, r.mantenimiento, r.bajas}), (QList<int>{0, 0, 0, 0, 0}));
    QVERIFY(screen->herramientas().isEmpty() && screen->prestamosActivos().isEmpty());
    QVERIFY(screen->historialPrestamos().isEmpty() && screen->mecanicos().isEmpty());
    QVERIFY(screen->findChild<QLineEdit *>(u"buscarHerramientas"_s)->text().isEmpty());
    QStringList chips;
    for (auto *chip : screen->findChildren<QPushButton *>(u"chipCategoria"_s)) {
        chips << chip->property("categoria").toString();
        // The chip was appended on the line before, so the size is 1 for the first alone: Todas is
        // selected and the others are not.
        QCOMPARE(chip->property("seleccionado").toBool(), chips.size() == 1);
    }
    QCOMPARE(chips, (QStringList{u"Todas"_s, u"General"_s, u"Diagnóstico / Escáner"_s, u"Medición y Torque"_s,
                                 u"Neumática / Impacto"_s, u"Eléctrica / Baterías"_s, u"Extracción y Motores"_s,
                                 u"Rampas y Elevación"_s, u"Manual / Llaves"_s}));
    QVERIFY(screen->findChild<QWidget *>(u"cargandoHerramientas"_s));
    screen->resize(1280, 860);
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    // The load runs from the event loop after the screen is built, so events must be processed
    // before it counts as done.
    asentar(6);
    QVERIFY(!screen->cargando());
    QCOMPARE(screen->cargas(), 1);
    QCOMPARE(screen->resumen().total, 7);
    QCOMPARE(screen->resumen().bajas, 2);
}

void TestHerramientasScreen::nadaTocaLaPantallaCerrada()
{
    tallerConHerramientas();
    // Serves as a marker with one use. A read by the screen would spend it; the query at the end
    // of this test throws only if it is still set. Its text is short enough to match both.
    db().injectFailure(u"FROM taller_herramientas"_s);
    // A plain new, so that the test decides the moment of deletion and can place it before the
    // event loop has run.
    auto *screen = new HerramientasInventarioScreen;
    screen->show();
    // Closed before its first load ran: that load never starts and nothing is told.
    delete screen;
    // Runs whatever is still queued. A pending load that outlived the screen would show itself
    // here, as a message or a crash.
    asentar(6);
    QVERIFY(SnackBar::log().isEmpty());
    // The failure set for its first read is still waiting: the store was not read.
    QVERIFY_THROWS_EXCEPTION(DbError, db().rawQuery(u"SELECT * FROM taller_herramientas"_s));
}

QTEST_MAIN(TestHerramientasScreen)
#include "test_herramientas_screen.moc"
