// The import wizard's preview and import: the price controls of the mapping step, the
// preview's cards, chips and custom margin, the row model, the confirmation, the import
// with its progress, cancel and failure, and the success dialog's two ways on.
#include "database/database_helper.h"
#include "database/importacion/importacion_db.h"
#include "features/inventario/presentation/importar_excel_dialogos.h"
#include "features/inventario/presentation/importar_excel_filas.h"
#include "features/inventario/presentation/inventario_historial_screen.h"
#include "features/inventario/presentation/productos_list_screen.h"
#include "inventario/pantalla_importar.h"
#include "support/fakes/fake_plugins.h"
#include "theme/app_theme.h"
#include "widgets/snack_bar.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSemaphore>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Goes through the DatabaseHelper singleton on each call, so no test keeps a reference beyond the
// TestEnv that init() builds and cleanup() destroys.
Database &db()
{
    return DatabaseHelper::instance().database();
}

// The table name is joined into the statement because SQL can't bind a table name as a parameter,
// so callers pass literals.
int cuenta(const QString &tabla)
{
    return db().scalar(u"SELECT COUNT(*) FROM "_s + tabla).toInt();
}

// Two stored products; the file has a new row, two updates and two rows in error.
void sembrar()
{
    // The two stocks serve the preview checks: 10 falls to the file's 4, and 2.7 has a fraction
    // the card must not show.
    for (const auto &[clave, stock] : {std::pair{u"ACE-1"_s, 10.0}, std::pair{u"BAL-1"_s, 2.7}}) {
        const qint64 id = db().insert(u"productos"_s, {{u"clave"_s, clave},
                                                      {u"descripcion"_s, u"Guardado"_s},
                                                      {u"precio_publico"_s, 50.0},
                                                      {u"unidad_medida"_s, u"PZA"_s}});
        // The stock is set by a plain update, so seeding leaves no ledger row behind. The tests
        // count inventario_movimientos from 0.
        db().rawUpdate(u"UPDATE productos SET stock = ? WHERE id = ?"_s, {stock, id});
    }
}

// Every expected count comes from these five rows. ACE-1 and BAL-1 are updates, NUE-1 is new, the
// fourth has no key and CAD-1 has an amount of money where the stock belongs. BAL-1 has no price
// and NUE-1 no cost, which matters once a margin is applied. Changing a row changes the figures in
// several tests.
const QByteArray kArchivo = "Clave,Descripcion,Existencia,Precio,Costo,Unidad\n"
                            "ACE-1,Aceite 20W50,4,130,100,PZA\n"
                            "BAL-1,Balata delantera,5,,80,Jgo\n"
                            "NUE-1,Filtro de aire,12,99.99,,\n"
                            ",Sin clave,1,10,10,\n"
                            "CAD-1,Cadena,$150.00,,,\n";

// The current texts of a visible widget found by name.
QString texto(const Pantalla &p, const QString &nombre)
{
    QWidget *w = p.hijo(nombre);
    // A missing widget gives a text with its name, so the comparison fails readably and the test
    // doesn't crash on a null pointer.
    if (!w)
        return u"<sin "_s + nombre + u">"_s;
    if (auto *b = qobject_cast<QPushButton *>(w))
        return b->text();
    // Reading the Qt property serves labels and line edits alike without a cast for each. A widget
    // with no such property gives an empty string.
    return w->property("text").toString();
}

} // namespace

// QTest runs init() before and cleanup() after each test and each data row, so every one starts
// from the same two products and its own fakes. The tests drive the wizard by widget names and
// then check its state, the texts shown and the tables.
class TestImportarVistaPrevia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_fakes = installFakePlugins();
        // The snack bar log is static and would otherwise carry the last message of the previous
        // test into this one.
        SnackBar::clearLog();
        sembrar();
    }
    void cleanup()
    {
        // The hook is static too, and the one from importarRetenido() refers to a semaphore local
        // to the test. Left in place, it would be called in a later test after that semaphore is
        // gone.
        ImportacionDb::setAlAbrirConexionImportacion({});
        // Resetting here ends the old environment before the next is built. The assignment in
        // init() alone would construct the new one first and destroy the old one after.
        m_env.reset();
    }

    void selectorModoPrecio();
    void vistaPreviaYFilas();
    void modeloDeFilas();
    void chipsYMargenPropio();
    void asistenteSinCostos();
    void catalogoIlegible();
    // QTest pairs this with the slot of the same name without the suffix and doesn't run it as a
    // test.
    void botonesAngostos_data();
    void botonesAngostos();
    void confirmacionYExito();
    void cancelarAMitad();
    void falloAlGuardar();
    void verProductos();
    void cincuentaMilFilas();

private:
    // Takes the wizard from whatever step it is on to the preview of the given bytes. The checks
    // inside return from this helper only, so after a failure the calling test still goes on.
    void aPrevia(Pantalla &p, const QByteArray &datos = kArchivo)
    {
        // The fake selector must hold the file before the tap, since the tap is what asks for it.
        m_fakes.fileSelector->setNextFile(escribir(*m_env, u"inventario.csv"_s, datos));
        // A second call within one test starts on the preview, so it first goes back to the file
        // step; verProductos() relies on this.
        if (p.wizard->pasoActual() != 0)
            p.tocar(u"paso0"_s);
        p.tocar(u"areaSeleccionArchivo"_s);
        // The file is read while the event loop runs, so the step is checked only after the wizard
        // stops being busy.
        QTRY_VERIFY(!p.wizard->procesando());
        asentar();
        QCOMPARE(p.wizard->pasoActual(), 1);
        p.tocar(u"btnVistaPrevia"_s);
        QCOMPARE(p.wizard->pasoActual(), 2);
    }
    // Starts the import and holds it on its connection until `soltar` is released.
    void importarRetenido(Pantalla &p, QSemaphore &soltar)
    {
        // The hook blocks the thread that opens the import's connection. That can't be the test's
        // thread, which goes on to check the progress and to release the semaphore. The semaphore
        // is captured by reference and must outlive the import.
        ImportacionDb::setAlAbrirConexionImportacion([&soltar](Database &) { soltar.acquire(); });
        p.tocar(u"btnImportar"_s);
        // The tap returns with the dialog still open, so it can be found as a child of the wizard
        // and clicked from here.
        auto *dialogo = p.wizard->findChild<ConfirmacionImportacionDialog *>();
        QVERIFY(dialogo);
        QTest::mouseClick(dialogo->findChild<QPushButton *>(u"btnConfirmarGuardar"_s), Qt::LeftButton);
        asentar();
        // Still busy after the events have settled, which shows that the import is really being
        // held.
        QVERIFY(p.wizard->procesando());
    }

    std::unique_ptr<TestEnv> m_env;
    // Replaced by each init(), so a file queued in one test isn't offered in the next.
    FakePlugins m_fakes;
};

void TestImportarVistaPrevia::selectorModoPrecio()
{
    Pantalla p;
    // The file has a cost but no price, the case in which a price has to be worked out from a
    // margin.
    m_fakes.fileSelector->setNextFile(escribir(*m_env, u"a.csv"_s, "Clave,Nombre,Existencia,Costo\nA,B,1,10\n"));
    p.tocar(u"areaSeleccionArchivo"_s);
    QTRY_VERIFY(!p.wizard->procesando());
    asentar();
    // No price column: the automatic mapping chose the margin.
    QCOMPARE(p.wizard->modoPrecio(), ModoFijacionPrecio::margenSobreCosto);
    QVERIFY(p.hijo(u"modoPrecioMargen"_s)->property("elegido").toBool());
    QCOMPARE(texto(p, u"tituloMargenMapeo"_s), u"Margen de Ganancia a Aplicar: +30%"_s);
    QVERIFY(p.hijo(u"chipMargen_30"_s)->property("actual").toBool());
    // Picking a chip must move three things together: the margin, the title and the single chip
    // marked as current.
    p.tocar(u"chipMargen_25"_s);
    QCOMPARE(p.wizard->margenGanancia(), 25.0);
    QCOMPARE(texto(p, u"tituloMargenMapeo"_s), u"Margen de Ganancia a Aplicar: +25%"_s);
    QVERIFY(p.hijo(u"chipMargen_25"_s)->property("actual").toBool());
    QVERIFY(!p.hijo(u"chipMargen_30"_s)->property("actual").toBool());
    // The margin panel may lie below the visible part of the scroll area, so it is brought into
    // view for the screenshot.
    p.wizard->findChild<QScrollArea *>()->ensureWidgetVisible(p.hijo(u"configuracionMargen"_s));
    asentar();
    saveScreenshot(&p.stack, u"importar_mapeo_margen"_s);

    p.tocar(u"modoPrecioExcel"_s);
    QCOMPARE(p.wizard->modoPrecio(), ModoFijacionPrecio::desdeExcel);
    QVERIFY(!p.hijo(u"configuracionMargen"_s));
    // The file's price column is now required, and missing.
    QVERIFY(!p.wizard->findChild<QPushButton *>(u"btnVistaPrevia"_s)->isEnabled());
    // The button is looked up once more through hijo(), which finds visible widgets: it is
    // disabled, not hidden.
    QVERIFY(p.hijo(u"btnVistaPrevia"_s));
}

void TestImportarVistaPrevia::vistaPreviaYFilas()
{
    Pantalla p;
    aPrevia(p);
    // A missing card reads as a dash, so the comparison fails and nothing dereferences null.
    const auto valor = [&p](const QString &nombre) {
        QWidget *m = p.hijo(nombre);
        return m ? m->findChild<QLabel *>(u"valorMetrica"_s)->text() : u"-"_s;
    };
    // The cards have to add up: 1 new, 2 to update and 2 in error make the 5 rows. The button
    // counts just the first two groups, 1 + 2 = 3.
    QCOMPARE(valor(u"metrica_TotalFilas"_s), u"5"_s);
    QCOMPARE(valor(u"metrica_Nuevos"_s), u"1"_s);
    QCOMPARE(valor(u"metrica_Actualizar"_s), u"2"_s);
    QCOMPARE(valor(u"metrica_ConError"_s), u"2"_s);
    QCOMPARE(texto(p, u"btnImportar"_s), u"Importar (3)"_s);
    QCOMPARE(texto(p, u"tituloAsistente"_s), u"🏷️ Precios de Venta importados directamente del Excel"_s);
    QCOMPARE(texto(p, u"btnAjustarMargen"_s), u"Ajustar con Margen"_s);
    QVERIFY(!p.hijo(u"chipsMargen"_s));

    FilasImportacionModelo *m = p.wizard->modeloFilas();
    QCOMPARE(m->rowCount(), 5);
    const auto rol = [m](int fila, int r) { return m->index(fila).data(r).toString(); };
    QCOMPARE(rol(0, FilasImportacionModelo::RolEstado), u"ACTUALIZAR"_s);
    // The mode is to replace the stock, so the file's 4 is the final figure and the difference is
    // 4 - 10 = -6.
    QCOMPARE(rol(0, FilasImportacionModelo::RolStock), u"10 → 4 PZA"_s);
    QCOMPARE(rol(0, FilasImportacionModelo::RolDiferencia), u"(-6)"_s);
    // The margin is taken over the cost: (130 - 100) / 100 = 30%. The category appears although
    // the file has no such column.
    QCOMPARE(m->index(0).data(FilasImportacionModelo::RolPrecio).toStringList(),
             (QStringList{u"Precio de Venta: $130.00"_s, u"Costo: $100.00"_s, u"Margen: +30.0%"_s,
                          u"Cat: Refacciones"_s}));
    // A stored 2.7 shows as 2; the file's 5 pieces replace it.
    QCOMPARE(rol(1, FilasImportacionModelo::RolStock), u"2 → 5 Jgo"_s);
    // The difference comes from the stored 2.7 and not from the 2 on the card: 5 - 2.7 = 2.3,
    // shown as +2. Working from the shown figure would give +3.
    QCOMPARE(rol(1, FilasImportacionModelo::RolDiferencia), u"(+2)"_s);
    QCOMPARE(rol(2, FilasImportacionModelo::RolEstado), u"NUEVO"_s);
    QCOMPARE(rol(2, FilasImportacionModelo::RolFila), u"Fila 4"_s);
    QCOMPARE(rol(3, FilasImportacionModelo::RolSku), u"SKU: [Sin clave]"_s);
    QCOMPARE(rol(3, FilasImportacionModelo::RolEstado), u"ERROR"_s);
    // One row can have several problems, joined by a bullet. The price is empty in this row and
    // counts as $0.
    QCOMPARE(rol(4, FilasImportacionModelo::RolProblemas),
             u"Columna Cantidad contiene signos de moneda ($150.00). Verifique que no mapeó una columna de importe. • "
             "Precio de Venta en $0 en el archivo"_s);
    // With price 100 and cost 100 no margin is shown.
    QVERIFY(!FilasImportacionModelo::lineaPrecio([] {
                 VistaPreviaImportacion::FilaImportacion f;
                 f.precioVenta = f.costo = 100;
                 return f;
             }())
                 .join(u' ')
                 .contains(u"Margen"_s));

    // The same button opens and closes the panel, and its text tells which of the two it will do
    // next.
    p.tocar(u"btnAjustarMargen"_s);
    QVERIFY(p.wizard->mostrarAjusteMargen());
    QCOMPARE(texto(p, u"btnAjustarMargen"_s), u"Ocultar"_s);
    QVERIFY(p.hijo(u"chipsMargen"_s));
    saveScreenshot(&p.stack, u"importar_previa_1280"_s);

    // Back to the mapping and forward again: the toggle stays, the rows are built anew.
    p.tocar(u"btnModificarMapeo"_s);
    QCOMPARE(p.wizard->pasoActual(), 1);
    p.tocar(u"btnVistaPrevia"_s);
    QVERIFY(p.hijo(u"chipsMargen"_s));
}

void TestImportarVistaPrevia::modeloDeFilas()
{
    Pantalla p;
    aPrevia(p);
    FilasImportacionModelo *m = p.wizard->modeloFilas();
    // Attached before any change, the tester checks the signals and indexes of the model as the
    // steps below go on, and turns a broken rule into a test failure. Being declared after the
    // screen, it is destroyed first, while the model still exists.
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::QtTest);
    p.tocar(u"btnAjustarMargen"_s);
    p.tocar(u"chipMargen_40"_s); // a re-pricing: rows changed in place
    p.tocar(u"btnModificarMapeo"_s);
    p.tocar(u"btnVistaPrevia"_s); // a new build: the model is reset
    QCOMPARE(m->rowCount(), 5);
    // The view keeps the same model object through the rebuild, so a pointer taken before it stays
    // good.
    QCOMPARE(p.wizard->findChild<QListView *>(u"listaFilasImportacion"_s)->model(), m);
}

void TestImportarVistaPrevia::chipsYMargenPropio()
{
    Pantalla p;
    aPrevia(p);
    p.tocar(u"btnAjustarMargen"_s);
    QStringList etiquetas;
    // A double passed to arg() is written in its shortest form, so 20.0 looks up chipMargen_20
    // while the label itself has one decimal.
    for (double m : ImportarExcelScreen::kMargenes)
        etiquetas << texto(p, u"chipMargen_%1"_s.arg(m));
    QCOMPARE(etiquetas, (QStringList{u"+20.0%"_s, u"+25.0%"_s, u"+30.0%"_s, u"+35.0%"_s, u"+40.0%"_s, u"+50.0%"_s}));
    QCOMPARE(ImportarExcelScreen::etiquetaMargen(27.5), u"+27.5%"_s);
    QVERIFY(p.hijo(u"chipMargen_30"_s)->property("actual").toBool());

    p.tocar(u"chipMargen_40"_s);
    QCOMPARE(p.wizard->margenGanancia(), 40.0);
    // The 3 here are the rows with a cost: ACE-1, BAL-1 and the row without a key. They aren't the
    // same 3 that will be imported, since NUE-1 has no cost and is left out of the count.
    QCOMPARE(SnackBar::lastText(), u"⚡ Margen del 40% aplicado a 3 refacción(es). Precios de venta calculados."_s);
    QVERIFY(p.hijo(u"chipMargen_40"_s)->property("actual").toBool());
    // The free field follows the chip, so both controls show the same margin.
    QCOMPARE(texto(p, u"campoMargen"_s), u"40"_s);
    const auto &filas = p.wizard->vistaPrevia().filas;
    // Each price is cost times 1.4: 100 gives 140, 80 gives 112 and 10 gives 14.
    QCOMPARE(filas.at(0).precioVenta, 140.0);
    QCOMPARE(filas.at(1).precioVenta, 112.0);
    // A row in error is priced as well, but that doesn't make it importable: the button still says
    // 3.
    QCOMPARE(filas.at(3).precioVenta, 14.0);
    QCOMPARE(filas.at(2).precioVenta, 99.99); // no cost: the file's price stays
    QCOMPARE(texto(p, u"btnImportar"_s), u"Importar (3)"_s);

    // The rounding flag counts at the next re-pricing, not before.
    auto *redondear = static_cast<QCheckBox *>(p.hijo(u"chkRedondear"_s));
    redondear->click();
    QVERIFY(!p.wizard->redondearPrecios());
    QCOMPARE(filas.at(1).precioVenta, 112.0);
    p.tocar(u"textoRedondear"_s); // its text toggles it too
    QVERIFY(p.wizard->redondearPrecios());
    // Off again, after off and on above. The check for 127.5 further down needs rounding off to
    // keep its fraction.
    redondear->click();

    // Types a margin key by key, as a user would, and applies it. The field is cleared first
    // because the new digits would otherwise join the old ones.
    const auto propio = [&p](const QString &t) {
        auto *campo = static_cast<QLineEdit *>(p.hijo(u"campoMargen"_s));
        campo->clear();
        QTest::keyClicks(campo, t);
        p.tocar(u"btnAplicarMargen"_s);
    };
    propio(u"45"_s);
    QCOMPARE(p.wizard->margenGanancia(), 45.0);
    // The new margin is applied to the cost and not on top of the last price: 80 x 1.45 = 116,
    // where 112 x 1.45 would be 162.4.
    QCOMPARE(p.wizard->vistaPrevia().filas.at(1).precioVenta, 116.0);
    // 45 isn't one of the offered margins, so no chip may stay marked.
    for (double m : ImportarExcelScreen::kMargenes)
        QVERIFY(!p.hijo(u"chipMargen_%1"_s.arg(m))->property("actual").toBool());
    // Letters, a decimal comma, an endless number: the current margin again.
    for (const QString &malo : {u"abc"_s, u"12,5"_s, u"inf"_s}) {
        propio(malo);
        QCOMPARE(p.wizard->margenGanancia(), 45.0);
    }
    // Cleared so that the message read next can only come from the negative margin.
    SnackBar::clearLog();
    propio(u"-5"_s);
    QCOMPARE(SnackBar::lastText(), u"El margen debe ser 0 % o mayor."_s);
    QCOMPARE(p.wizard->margenGanancia(), 45.0);
    propio(u"27.5"_s);
    // The custom field takes fractions, and with rounding off the price keeps them: 100 x 1.275 =
    // 127.5.
    QCOMPARE(p.wizard->vistaPrevia().filas.at(0).precioVenta, 127.5);

    // The mapping step shows the margin applied here.
    p.tocar(u"btnModificarMapeo"_s);
    p.tocar(u"modoPrecioMargen"_s);
    // The titles drop the fraction, so 27.5 reads as 27 and not as 28. The chip label checked
    // above keeps one decimal.
    QCOMPARE(texto(p, u"tituloMargenMapeo"_s), u"Margen de Ganancia a Aplicar: +27%"_s);
    p.tocar(u"btnVistaPrevia"_s);
    QCOMPARE(texto(p, u"tituloAsistente"_s), u"⚡ Margen aplicado sobre Costo: +27%"_s);
    QVERIFY(p.hijo(u"chipsMargen"_s));
}

void TestImportarVistaPrevia::asistenteSinCostos()
{
    Pantalla p;
    // With no cost column there is nothing to apply a margin to, so neither the button nor its
    // panel is offered.
    aPrevia(p, "Clave,Descripcion,Existencia,Precio\nA,B,1,10\n");
    QVERIFY(!p.hijo(u"btnAjustarMargen"_s));
    QVERIFY(!p.hijo(u"chipsMargen"_s));
}

void TestImportarVistaPrevia::catalogoIlegible()
{
    Pantalla p;
    // These steps repeat the start of aPrevia(), which can't be used here because it expects to
    // reach the preview.
    m_fakes.fileSelector->setNextFile(escribir(*m_env, u"inventario.csv"_s, kArchivo));
    p.tocar(u"areaSeleccionArchivo"_s);
    QTRY_VERIFY(!p.wizard->procesando());
    asentar();
    // Set after the file has been read, so that the failure hits the catalogue query made for the
    // preview.
    db().injectFailure(u"FROM productos"_s);
    p.tocar(u"btnVistaPrevia"_s);
    QCOMPARE(SnackBar::lastText(), u"Error al generar vista previa: disk I/O error"_s);
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    // After the failure the wizard is idle and still on the mapping step with its button there, so
    // the user can try again.
    QVERIFY(!p.wizard->procesando());
    QCOMPARE(p.wizard->pasoActual(), 1);
    QVERIFY(p.hijo(u"btnVistaPrevia"_s));
}

void TestImportarVistaPrevia::botonesAngostos_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QString>("volver");
    QTest::addColumn<bool>("apilados");
    // The widths lie on both sides of two changes: the back button's text shortens between 500 and
    // 440, and the buttons are stacked between 440 and 340.
    QTest::newRow("1280") << 1280 << u"Modificar Mapeo"_s << false;
    QTest::newRow("500") << 500 << u"Modificar Mapeo"_s << false;
    QTest::newRow("440") << 440 << u"Mapeo"_s << false;
    QTest::newRow("340") << 340 << u"Mapeo"_s << true;
}

void TestImportarVistaPrevia::botonesAngostos()
{
    QFETCH(int, ancho);
    QFETCH(QString, volver);
    QFETCH(bool, apilados);
    Pantalla p(ancho, 900);
    aPrevia(p);
    p.stack.resize(ancho, 900); // the mapping step may have widened it
    asentar();
    // A window can't be made narrower than its contents allow, so an unchanged width shows that
    // the step fits.
    QCOMPARE(p.stack.width(), ancho);
    QCOMPARE(texto(p, u"btnModificarMapeo"_s), volver);
    QCOMPARE(texto(p, u"btnImportar"_s), u"Importar (3)"_s);
    QWidget *importar = p.hijo(u"btnImportar"_s);
    QWidget *atras = p.hijo(u"btnModificarMapeo"_s);
    // Stacked means that the import button lies above the back button. Side by side, it isn't
    // higher.
    QCOMPARE(importar->y() < atras->y(), apilados);
    // The chips panel fits the narrow window too.
    p.tocar(u"btnAjustarMargen"_s);
    QVERIFY(p.hijo(u"chipsMargen"_s));
    QCOMPARE(p.stack.width(), ancho);
    if (ancho == 500) {
        p.stack.resize(ancho, 1240); // tall enough for a row of each state
        asentar();
        saveScreenshot(&p.stack, u"importar_previa_500"_s);
    }
}

void TestImportarVistaPrevia::confirmacionYExito()
{
    Pantalla p;
    aPrevia(p);
    p.tocar(u"btnImportar"_s);
    auto *dialogo = p.wizard->findChild<ConfirmacionImportacionDialog *>();
    QVERIFY(dialogo);
    QCOMPARE(dialogo->findChild<QLabel *>(u"textoConfirmacion"_s)->text(),
             u"Estás a punto de procesar 3 productos en la base de datos:"_s);
    // A missing pill gives an empty string, so its comparison fails with the expected text in
    // view.
    const auto pildora = [dialogo](const QString &nombre) {
        QWidget *w = dialogo->findChild<QWidget *>(nombre);
        return w ? w->findChild<QLabel *>(u"textoPildora"_s)->text() + u' ' +
                       w->findChild<QLabel *>(u"valorPildora"_s)->text()
                 : QString();
    };
    QCOMPARE(pildora(u"pildoraNuevos"_s), u"Nuevos productos a crear +1"_s);
    QCOMPARE(pildora(u"pildoraActualizar"_s), u"Productos a actualizar 2"_s);
    QCOMPARE(pildora(u"pildoraErrores"_s), u"Filas con error omitidas 2"_s);
    QCOMPARE(dialogo->findChild<QLabel *>(u"lineaModo"_s)->text(),
             u"Modo: Reemplazar stock (Conteo físico / Inventario inicial)"_s);
    // The line for the other mode is checked through the static method, with no need for a second
    // dialog.
    QCOMPARE(ConfirmacionImportacionDialog::lineaModo(ModoImportacion::sumar),
             u"Modo: Sumar al stock actual (Entrada por compra)"_s);
    saveScreenshot(dialogo, u"importar_confirmacion"_s);
    // "Cancelar" writes nothing.
    QTest::mouseClick(dialogo->findChild<QPushButton *>(u"btnCancelarConfirmacion"_s), Qt::LeftButton);
    asentar();
    QVERIFY(!p.wizard->procesando());
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);

    // Starts with no permits, so the hook waits until release() is called.
    QSemaphore soltar;
    importarRetenido(p, soltar);
    // The import is held as it opens its connection, before any row, so the count is sure to be 0.
    QCOMPARE(texto(p, u"lblProcesando"_s), u"Importando 0 de 3 filas…"_s);
    QVERIFY(p.hijo(u"btnCancelarImportacion"_s));
    saveScreenshot(&p.stack, u"importar_progreso"_s);
    soltar.release();
    QTRY_VERIFY(!p.wizard->procesando());
    asentar();
    auto *exito = p.wizard->findChild<ExitoImportacionDialog *>();
    // If the dialog isn't there, the snack bar's last text is printed, since that is where the
    // wizard reports a failed import.
    QVERIFY2(exito, qPrintable(SnackBar::lastText()));
    QCOMPARE(exito->findChild<QLabel *>(u"tituloDialogo"_s)->text(), u"¡Importación Exitosa!"_s);
    QCOMPARE(exito->findChild<QLabel *>(u"textoExito"_s)->text(),
             u"Se procesaron exitosamente 3 productos en el catálogo."_s);
    QCOMPARE(exito->findChild<QLabel *>(u"textoKardex"_s)->text(),
             u"Todos los movimientos de stock quedaron asentados en el Kardex y reconciliados mediante SQLite."_s);
    saveScreenshot(exito, u"importar_exito"_s);
    // Only NUE-1 adds a product to the 2 stored ones, while each of the 3 imported rows leaves a
    // movement.
    QCOMPARE(cuenta(u"productos"_s), 3);
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 3);
    // The stock is replaced and not added to, which would have given 14.
    QCOMPARE(db().scalar(u"SELECT stock FROM productos WHERE clave = 'ACE-1'"_s).toDouble(), 4.0);
    // A tap outside leaves it; "Ver Kardex" replaces the wizard.
    QTest::mouseClick(exito, Qt::LeftButton, {}, QPoint(3, 3));
    asentar();
    QVERIFY(exito->isVisible());
    QTest::mouseClick(exito->findChild<QPushButton *>(u"btnVerKardex"_s), Qt::LeftButton);
    asentar();
    QVERIFY(qobject_cast<InventarioHistorialScreen *>(p.stack.currentWidget()));
    QCOMPARE(p.stack.count(), 2);
}

void TestImportarVistaPrevia::cancelarAMitad()
{
    Pantalla p;
    aPrevia(p);
    const int productos = cuenta(u"productos"_s);
    QSemaphore soltar;
    importarRetenido(p, soltar);
    // Pressed while the import is held, so the request is in place before any row could be written
    // and the outcome doesn't depend on timing.
    p.tocar(u"btnCancelarImportacion"_s);
    QCOMPARE(texto(p, u"lblProcesando"_s), u"Cancelando importación…"_s);
    soltar.release();
    QTRY_VERIFY(!p.wizard->procesando());
    asentar();
    QCOMPARE(SnackBar::lastText(), u"Importación cancelada: no se guardó ningún cambio."_s);
    QCOMPARE(cuenta(u"productos"_s), productos);
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    // The preview and its rows survive the cancellation, so the import can be started again
    // without reading the file anew.
    QCOMPARE(p.wizard->pasoActual(), 2);
    QCOMPARE(p.wizard->modeloFilas()->rowCount(), 5);
    QVERIFY(!p.wizard->findChild<ExitoImportacionDialog *>());

    // Again, to the end: the rows are written once.
    soltar.release();
    // The hook of the first try is still set and will ask for a permit again. The one released
    // just above lets this import pass without stopping.
    p.tocar(u"btnImportar"_s);
    auto *dialogo = p.wizard->findChild<ConfirmacionImportacionDialog *>();
    QTest::mouseClick(dialogo->findChild<QPushButton *>(u"btnConfirmarGuardar"_s), Qt::LeftButton);
    QTRY_VERIFY(p.wizard->findChild<ExitoImportacionDialog *>());
    QCOMPARE(cuenta(u"productos"_s), productos + 1);
    // Exactly 3 movements, so the cancelled try left none behind.
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 3);
}

void TestImportarVistaPrevia::falloAlGuardar()
{
    Pantalla p;
    aPrevia(p);
    // The failure is injected through the hook because the import writes on a connection of its
    // own, which the hook receives as it opens.
    ImportacionDb::setAlAbrirConexionImportacion(
        [](Database &aparte) { aparte.injectFailure(u"INSERT INTO inventario_movimientos"_s); });
    p.tocar(u"btnImportar"_s);
    auto *dialogo = p.wizard->findChild<ConfirmacionImportacionDialog *>();
    QTest::mouseClick(dialogo->findChild<QPushButton *>(u"btnConfirmarGuardar"_s), Qt::LeftButton);
    QTRY_VERIFY(!p.wizard->procesando());
    asentar();
    QCOMPARE(SnackBar::lastText(), u"Error al guardar datos: disk I/O error"_s);
    // Neither table has gained a row, so a failure in the ledger leaves no new product either.
    QCOMPARE(cuenta(u"productos"_s), 2);
    QCOMPARE(cuenta(u"inventario_movimientos"_s), 0);
    QCOMPARE(p.wizard->pasoActual(), 2);
    QCOMPARE(texto(p, u"btnImportar"_s), u"Importar (3)"_s);
}

void TestImportarVistaPrevia::verProductos()
{
    Pantalla p;
    // The only row has no key, so nothing can be imported.
    aPrevia(p, "Clave,Descripcion,Existencia,Precio\n,B,1,10\n");
    QVERIFY(!p.hijo(u"btnImportar"_s)->isEnabled());
    QCOMPARE(texto(p, u"btnImportar"_s), u"Importar (0)"_s);
    // Called directly because a disabled button takes no clicks. The method has to refuse by
    // itself, with a message and without opening the dialog.
    p.wizard->_ejecutarImportacion();
    asentar();
    QCOMPARE(SnackBar::lastText(), u"No hay filas válidas para importar."_s);
    QVERIFY(!p.wizard->findChild<ConfirmacionImportacionDialog *>());

    aPrevia(p, "Clave,Descripcion,Existencia,Precio\nZ-1,B,1,10\n");
    p.tocar(u"btnImportar"_s);
    auto *dialogo = p.wizard->findChild<ConfirmacionImportacionDialog *>();
    QTest::mouseClick(dialogo->findChild<QPushButton *>(u"btnConfirmarGuardar"_s), Qt::LeftButton);
    QTRY_VERIFY(p.wizard->findChild<ExitoImportacionDialog *>());
    auto *exito = p.wizard->findChild<ExitoImportacionDialog *>();
    QTest::mouseClick(exito->findChild<QPushButton *>(u"btnVerProductos"_s), Qt::LeftButton);
    asentar();
    QVERIFY(qobject_cast<ProductosListScreen *>(p.stack.currentWidget()));
}

void TestImportarVistaPrevia::cincuentaMilFilas()
{
    QByteArray datos = "Clave,Descripcion,Existencia,Precio\n";
    // The keys are all different, so no row is a repeat of another, while the descriptions go
    // round 97 values.
    for (int i = 0; i < 50'000; ++i)
        datos += "K-" + QByteArray::number(i) + ",Pieza " + QByteArray::number(i % 97) + ",1,10\n";
    Pantalla p;
    // The wait inside aPrevia() has QTest's default limit of five seconds, so this also bounds the
    // time to read the 50,000 rows.
    aPrevia(p, datos);
    auto *lista = p.wizard->findChild<QListView *>(u"listaFilasImportacion"_s);
    QCOMPARE(lista->model()->rowCount(), 50'000);
    QCOMPARE(texto(p, u"btnImportar"_s), u"Importar (50000)"_s);
    // The first cards are laid out and painted without waiting for the rest.
    QVERIFY(lista->visualRect(lista->model()->index(0, 0)).height() > 0);
    // Grabbing the widget forces a real paint of the visible cards.
    QVERIFY(!lista->grab().isNull());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestImportarVistaPrevia)
#include "test_importar_vista_previa.moc"
