/*
 * Drives the customer list screen with real clicks and keystrokes and checks its cards, search,
 * deletion and the results it hands back. A test seeds customers through the database helper, then
 * builds a Pantalla, which puts the screen on a page stack and lets its first load run. Rows
 * written after that stay out of the list until it reloads, and several tests use this to tell a
 * reload from none. Answers to confirmation questions and injected failures are static or shared
 * state, so they must be set before the action that meets them.
 */
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "features/clientes/presentation/cliente_form_screen.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "widgets/aplicar_tema.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
DatabaseHelper &helper()
{
    return DatabaseHelper::instance();
}

// Writes straight to the store and returns the new id. An open list is not told, so a customer
// saved this way while a Pantalla exists appears only after that screen reads again.
qint64 nuevoCliente(const Row &cliente, const Rows &motos = {})
{
    return helper().clientes().saveCliente(cliente, motos);
}

// Ana with one motorcycle and 12.5 % off; Beto, who owes nothing yet, with two.
void sembrar(qint64 *ana = nullptr, qint64 *beto = nullptr)
{
    // The searches and card checks rely on these exact values: the accent in López, the 12.5
    // discount and plates that differ between the two customers.
    const qint64 a = nuevoCliente({{u"nombre"_s, u"Ana López"_s},
                                   {u"telefono"_s, u"5512345678"_s},
                                   {u"correo"_s, u"ana.lopez@correo.mx"_s},
                                   {u"porcentaje_descuento"_s, 12.5}},
                                  {{{u"marca_modelo"_s, u"Italika FT150"_s}, {u"placas"_s, u"AB-123"_s}}});
    // The blanks around the RFC are deliberate: cardLines expects them gone from the card. The
    // second motorcycle lets search look for plates that are not on the first one.
    const qint64 b = nuevoCliente(
        {{u"nombre"_s, u"Beto Ruiz"_s}, {u"telefono"_s, u"3398765432"_s}, {u"rfc"_s, u" RUBE800101AAA "_s}},
        {{{u"marca_modelo"_s, u"Bajaj Pulsar NS200"_s}, {u"placas"_s, u"PUL-200"_s}},
         {{u"marca_modelo"_s, u"Honda Cargo 150"_s}, {u"placas"_s, u"XYZ-9"_s}}});
    if (ana)
        *ana = a;
    if (beto)
        *beto = b;
}

// The screen pushed over a root page, as an opener pushes it; every result it pops with
// is kept.
struct Pantalla {
    explicit Pantalla(bool seleccion, int ancho = 900, int alto = 760)
    {
        // The size is set before anything is shown, so the first layout already has the width the
        // test asked for.
        stack.resize(ancho, alto);
        stack.push(raiz);
        screen = new ClientesListScreen(seleccion);
        // The callback stores even an invalid QVariant. Leaving with the back button therefore
        // counts as one result, while an empty list means the screen has not popped at all. It
        // captures this, so a Pantalla has to stay where it was built.
        stack.push(screen, raiz, [this](const QVariant &r) { resultados << r; });
        stack.show();
        // The first load runs right after the page appears.
        QCoreApplication::processEvents();
    }

    // Reads the names in list order from the screen's rows, not from the painted cards, so
    // comparisons with it check both content and sorting.
    QStringList nombres() const
    {
        QStringList out;
        for (int i = 0; i < screen->cantidad(); ++i)
            out << rowText(screen->cliente(i), u"nombre"_s);
        return out;
    }
    // Gives the first match, or -1 when the name is not listed. Callers pass the result on as a
    // row, so the name must be on the current list.
    int fila(const QString &nombre) const { return int(nombres().indexOf(nombre)); }
    QString total() const { return screen->findChild<QLabel *>(u"lblTotalClientes"_s)->text(); }
    QPushButton *boton(const QString &nombre) const { return screen->findChild<QPushButton *>(nombre); }
    bool visible(const QString &nombre) const
    {
        // isVisible is true only when the widget and its ancestors are shown, so this also answers
        // false for a widget that was never created.
        QWidget *w = screen->findChild<QWidget *>(nombre);
        return w && w->isVisible();
    }

    // Where card `fila` and its menu button are in the list's viewport.
    QPoint punto(int fila, bool enBoton)
    {
        // Recomputes the card geometry by hand, because cards are painted and have no widget to
        // click. The margins and offsets must match the way the screen draws its cards, or clicks
        // land beside the target.
        QListView *lista = screen->lista();
        const QModelIndex index = lista->model()->index(fila, 0);
        // Long lists are laid out in batches, between events.
        for (int i = 0; i < 1000 && !lista->visualRect(index).isValid(); ++i)
            QCoreApplication::processEvents();
        // Scrolling comes before the second visualRect call, since that rectangle is relative to
        // the viewport and changes with the scroll position.
        lista->scrollTo(index);
        const QRect item = lista->visualRect(index);
        // The card is centred and capped at kAnchoMaximo. With a list 400 wide and a cap of at
        // least that, the left edge is 16 and the right edge 384, so the body is clicked at x = 46
        // and the menu button at x = 356.
        const int ancho = qMin(ClientesListScreen::kAnchoMaximo, lista->width());
        const int izquierda = (lista->width() - ancho) / 2 + 16;
        const int derecha = izquierda + ancho - 32;
        // The last row is taller than its card, so 84 more is taken off there to keep the click at
        // the card's middle. A row 130 high gives 120, and a last row 214 high gives 120 as well.
        const int alto = item.height() - 10 - (fila == screen->cantidad() - 1 ? 84 : 0);
        return {enBoton ? derecha - 28 : izquierda + 30, item.top() + alto / 2};
    }
    void tocar(const QString &nombre)
    {
        // The click goes to the viewport, which receives a list view's mouse events and whose
        // coordinates punto returns.
        QTest::mouseClick(screen->lista()->viewport(), Qt::LeftButton, {}, punto(fila(nombre), false));
        QCoreApplication::processEvents();
    }
    // Opens the card's menu and picks an entry ("editar", "eliminar").
    void menu(const QString &nombre, const QString &valor)
    {
        // Must open the menu first, since the entry is then looked up inside it. A failed QVERIFY
        // returns from this helper only, so the calling test carries on with its next line and may
        // report further failures that follow from this one.
        QTest::mouseClick(screen->lista()->viewport(), Qt::LeftButton, {}, punto(fila(nombre), true));
        auto *menu = screen->findChild<QMenu *>(u"menuCliente"_s);
        QVERIFY2(menu, "the card's menu did not open");
        auto *entrada = menu->findChild<QPushButton *>(u"menu_"_s + valor);
        QVERIFY(entrada);
        QTest::mouseClick(entrada, Qt::LeftButton);
        // The entry runs once the menu is gone.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // Null when the page on top is not the form, so checking this pointer is how the tests prove
    // that the form opened.
    ClienteFormScreen *formulario() const { return qobject_cast<ClienteFormScreen *>(stack.top()); }

    PageStack stack;
    QWidget *raiz = new QWidget;
    // A QPointer turns null if the screen is destroyed, which can happen once it has been popped.
    // Anything needed from the screen after a tap in the picker is copied beforehand.
    QPointer<ClientesListScreen> screen;
    QList<QVariant> resultados;
};

// The one-button notice on screen, if any.
QDialog *avisoAbierto()
{
    // Searches all top-level widgets because the notice is a window of its own. The visibility
    // test skips a dialog that has been closed but not yet deleted, and it is also what lets the
    // loop in cleanup end.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"dialogoAviso"_s && w->isVisible())
            return static_cast<QDialog *>(w);
    }
    return nullptr;
}
} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, and init and cleanup run around each row of that table.
class TestClientesList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Picker
    void pickerReturnsTheTappedRow();
    void pickerReturnsTheCustomerJustRegistered();
    void pickerReturnsNothingOnBack();
    void pickerStaysWhenTheFormLeavesWithoutSaving();
    // Directory
    void directoryNeverReturnsARow();
    void directoryEditReloadsWhateverTheFormReturns();
    void emptyState_data();
    void emptyState();
    void search_data();
    void search();
    void badges_data();
    void badges();
    void cardLines();
    void totalCountsTheRowsShown();
    void failedLoadKeepsWhatWasShown();
    void manyCustomersBuildNoWidgetPerCard();
    void unreadRowIsNotShownAsACustomer();
    // Delete
    void deleteConfirmed();
    void deleteCancelled();
    void deleteRefusedWhileOwing();
    void deleteRefusedWhenTheBalanceRoseMeanwhile();
    void deleteFailureIsTold();
    // Pictures
    void screenshots();

private:
    // Built in init and released in cleanup, so it outlives the Pantalla objects, which are locals
    // of the tests.
    std::unique_ptr<TestEnv> m_env;
};

void TestClientesList::initTestCase()
{
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
}

void TestClientesList::init()
{
    // The environment is rebuilt for each test and each data row, so customers saved by one do not
    // reach the next.
    m_env = std::make_unique<TestEnv>();
    // The snack bar log and the confirmation state are static and outlive a test. Clearing them
    // lets tests compare exact sizes such as 1.
    SnackBar::clearLog();
    Confirmacion::limpiarAvisos();
    // Drops an answer that was queued and never used. deleteRefusedWhileOwing leaves one behind,
    // and it would otherwise answer the first question of a later test.
    Confirmacion::setNextAnswer(std::nullopt);
}

void TestClientesList::cleanup()
{
    // A test may end with its notice still open, as deleteRefusedWhenTheBalanceRoseMeanwhile does.
    // Pending events are then handled before the environment goes, so nothing queued runs against
    // a released one.
    while (QDialog *aviso = avisoAbierto())
        aviso->close();
    QCoreApplication::processEvents();
    m_env.reset();
}

void TestClientesList::pickerReturnsTheTappedRow()
{
    sembrar();
    Pantalla p(true);
    QCOMPARE(p.screen->findChild<QLabel *>(u"appBarTitulo"_s)->text(), u"Seleccionar Cliente"_s);
    QVERIFY(p.visible(u"lblTocaCliente"_s));
    QCOMPARE(p.screen->findChild<QLabel *>(u"lblTocaCliente"_s)->text(), u"Toca un cliente para vincular"_s);
    QVERIFY(p.screen->findChild<QLabel *>(u"lblTocaCliente"_s)->font().italic());
    // Copied before the tap, because the tap pops the screen and the row could no longer be read
    // from it.
    const Row cargada = p.screen->cliente(p.fila(u"Beto Ruiz"_s));

    p.tocar(u"Beto Ruiz"_s);

    QCOMPARE(p.resultados.size(), 1);
    const Row devuelta = p.resultados.constFirst().toMap();
    // The picker hands back the row exactly as the list loaded it, including total_motos, which
    // counts Beto's two motorcycles.
    QCOMPARE(devuelta, cargada);
    QCOMPARE(rowInt(devuelta, u"total_motos"_s), 2);
    QCOMPARE(rowText(devuelta, u"nombre"_s), u"Beto Ruiz"_s);
    QVERIFY(p.stack.top() == p.raiz);
}

void TestClientesList::pickerReturnsTheCustomerJustRegistered()
{
    Pantalla p(true);
    // With no customers at all, the large button in the empty state takes the place of the
    // floating one; the two are not shown together.
    QVERIFY(p.visible(u"btnRegistrarPrimerCliente"_s));
    QVERIFY(!p.visible(u"btnNuevoCliente"_s));
    QTest::mouseClick(p.boton(u"btnRegistrarPrimerCliente"_s), Qt::LeftButton);
    QVERIFY(p.formulario());
    QVERIFY(p.formulario()->cliente().isEmpty());

    // The form stores the customer and pops with its id.
    const qint64 id = nuevoCliente({{u"nombre"_s, u"Carla Méndez"_s}, {u"telefono"_s, u"5500001111"_s}});
    // Popping the form with an id makes the picker fetch that customer and pop itself, so one call
    // here ends with the root page on top.
    p.stack.pop(QVariant(qlonglong(id)));
    QCoreApplication::processEvents();

    QCOMPARE(p.resultados.size(), 1);
    const Row devuelta = p.resultados.constFirst().toMap();
    QCOMPARE(devuelta, *helper().clientes().getClienteById(id));
    // A customer just registered comes from getClienteById and not from the list query, so the row
    // lacks total_motos. An opener of the picker can't count on that key being there.
    QVERIFY(!devuelta.contains(u"total_motos"_s));
    QVERIFY(p.stack.top() == p.raiz);
}

void TestClientesList::pickerReturnsNothingOnBack()
{
    sembrar();
    Pantalla p(true);
    QTest::mouseClick(p.screen->findChild<QToolButton *>(u"btnAtras"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Going back still reports once, with an invalid QVariant, so the opener can tell a cancelled
    // choice from a picker that is still open.
    QCOMPARE(p.resultados.size(), 1);
    QVERIFY(!p.resultados.constFirst().isValid());
    QVERIFY(p.stack.top() == p.raiz);
}

void TestClientesList::pickerStaysWhenTheFormLeavesWithoutSaving()
{
    sembrar();
    Pantalla p(true);
    QVERIFY(!p.visible(u"btnRegistrarPrimerCliente"_s));
    QTest::mouseClick(p.boton(u"btnNuevoCliente"_s), Qt::LeftButton);
    QVERIFY(p.formulario());
    // Registered meanwhile elsewhere: a form left without saving does not reload the list.
    nuevoCliente({{u"nombre"_s, u"Daniel"_s}});
    p.stack.pop();
    QCoreApplication::processEvents();
    QVERIFY(p.stack.top() == p.screen);
    QVERIFY(p.resultados.isEmpty());
    // Daniel is already stored, so his absence proves that a pop without a value caused no reload.
    QCOMPARE(p.nombres(), (QStringList{u"Ana López"_s, u"Beto Ruiz"_s}));

    // An id the store does not know (gone meanwhile): the picker stays, on the reloaded list.
    QTest::mouseClick(p.boton(u"btnNuevoCliente"_s), Qt::LeftButton);
    p.stack.pop(QVariant(qlonglong(9999)));
    QCoreApplication::processEvents();
    QVERIFY(p.stack.top() == p.screen);
    QVERIFY(p.resultados.isEmpty());
    // A valid id did trigger the reload, which is why Daniel appears now, even though customer
    // 9999 could not be found and returned.
    QCOMPARE(p.nombres(), (QStringList{u"Ana López"_s, u"Beto Ruiz"_s, u"Daniel"_s}));
}

void TestClientesList::directoryNeverReturnsARow()
{
    sembrar();
    Pantalla p(false);
    QCOMPARE(p.screen->findChild<QLabel *>(u"appBarTitulo"_s)->text(), u"Directorio de Clientes"_s);
    // The hint label is not merely hidden in directory mode: it does not exist.
    QVERIFY(!p.screen->findChild<QLabel *>(u"lblTocaCliente"_s));

    // A new customer saved from the directory is listed; the directory stays open.
    QTest::mouseClick(p.boton(u"btnNuevoCliente"_s), Qt::LeftButton);
    QVERIFY(p.formulario());
    const qint64 id = nuevoCliente({{u"nombre"_s, u"Carla"_s}});
    p.stack.pop(QVariant(qlonglong(id)));
    QCoreApplication::processEvents();
    // The same pop with an id would close the picker. Here it only reloads the list, and the
    // directory stays until the back button is pressed.
    QVERIFY(p.stack.top() == p.screen);
    QVERIFY(p.nombres().contains(u"Carla"_s));

    QTest::mouseClick(p.screen->findChild<QToolButton *>(u"btnAtras"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCOMPARE(p.resultados.size(), 1);
    QVERIFY(!p.resultados.constFirst().isValid());
}

void TestClientesList::directoryEditReloadsWhateverTheFormReturns()
{
    qint64 ana = 0;
    sembrar(&ana);
    Pantalla p(false);
    const Row cargada = p.screen->cliente(p.fila(u"Ana López"_s));

    // A tap on the card edits it.
    p.tocar(u"Ana López"_s);
    QVERIFY(p.formulario());
    QCOMPARE(p.formulario()->cliente(), cargada);
    // Changing the name behind the form's back makes the reload visible, since the form itself is
    // then left without a result.
    helper().database().execute(u"UPDATE clientes SET nombre = 'Ana María López' WHERE id = ?"_s, {ana});
    p.stack.pop(); // "Cancelar"
    QCoreApplication::processEvents();
    QVERIFY(p.nombres().contains(u"Ana María López"_s));

    // The menu's "editar" opens the same form.
    p.menu(u"Beto Ruiz"_s, u"editar"_s);
    QVERIFY(p.formulario());
    QCOMPARE(rowText(p.formulario()->cliente(), u"nombre"_s), u"Beto Ruiz"_s);
    // The id passed is Ana's although Beto was being edited, which shows that the directory does
    // not treat the value as a choice to return.
    p.stack.pop(QVariant(qlonglong(ana)));
    QCoreApplication::processEvents();
    QVERIFY(p.stack.top() == p.screen);
    QVERIFY(p.resultados.isEmpty());
}

void TestClientesList::emptyState_data()
{
    // The buttons depend on whether any customer is stored, not on whether the search matched. A
    // search in an empty directory therefore still offers the first registration, while a search
    // without matches keeps the floating button.
    QTest::addColumn<bool>("conClientes");
    QTest::addColumn<QString>("busqueda");
    QTest::addColumn<bool>("botonPrimero");
    QTest::addColumn<bool>("botonFlotante");
    QTest::newRow("directorio vacío") << false << QString() << true << false;
    QTest::newRow("búsqueda sin resultados") << true << u"zzz"_s << false << true;
    QTest::newRow("búsqueda en directorio vacío") << false << u"zzz"_s << true << false;
}

void TestClientesList::emptyState()
{
    QFETCH(bool, conClientes);
    QFETCH(QString, busqueda);
    QFETCH(bool, botonPrimero);
    QFETCH(bool, botonFlotante);
    if (conClientes)
        sembrar();
    // The picker and the directory share the same empty state, so both are checked against the
    // same data row.
    for (const bool seleccion : {false, true}) {
        Pantalla p(seleccion);
        // An empty string sends no keys, so the first data row checks the screen as it opens. The
        // results are read with no event processing in between, so the search has to run within
        // the keystroke.
        QTest::keyClicks(p.screen->campoBusqueda(), busqueda);
        QVERIFY(p.visible(u"vacioClientes"_s));
        QVERIFY(!p.visible(u"listaClientes"_s));
        QCOMPARE(p.screen->findChild<QLabel *>(u"lblSinClientes"_s)->text(), u"No hay clientes registrados"_s);
        QCOMPARE(p.screen->findChild<QLabel *>(u"lblSinClientesTexto"_s)->text(),
                 u"Registra clientes para crear presupuestos y asociar motos"_s);
        QCOMPARE(p.visible(u"btnRegistrarPrimerCliente"_s), botonPrimero);
        QCOMPARE(p.boton(u"btnRegistrarPrimerCliente"_s)->text(), u"Registrar Primer Cliente"_s);
        QCOMPARE(p.visible(u"btnNuevoCliente"_s), botonFlotante);
        QCOMPARE(p.boton(u"btnNuevoCliente"_s)->text(), u"Nuevo Cliente"_s);
        QCOMPARE(p.total(), u"Total: 0 clientes"_s);
    }
}

void TestClientesList::search_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<QString>("total");
    QTest::newRow("nombre sin acentos") << u"lopez"_s << QStringList{u"Ana López"_s} << u"Total: 1 cliente"_s;
    QTest::newRow("nombre en mayúsculas") << u"BETO"_s << QStringList{u"Beto Ruiz"_s} << u"Total: 1 cliente"_s;
    QTest::newRow("teléfono") << u"3398"_s << QStringList{u"Beto Ruiz"_s} << u"Total: 1 cliente"_s;
    QTest::newRow("placas") << u"pul-2"_s << QStringList{u"Beto Ruiz"_s} << u"Total: 1 cliente"_s;
    QTest::newRow("placas de una de dos motos") << u"xyz"_s << QStringList{u"Beto Ruiz"_s} << u"Total: 1 cliente"_s;
    QTest::newRow("modelo") << u"italika"_s << QStringList{u"Ana López"_s} << u"Total: 1 cliente"_s;
    QTest::newRow("correo") << u"@correo"_s << QStringList{u"Ana López"_s} << u"Total: 1 cliente"_s;
    QTest::newRow("rfc") << u"rube80"_s << QStringList{u"Beto Ruiz"_s} << u"Total: 1 cliente"_s;
    // Beto Ruiz has no letter a in his name; he matches through his other fields, such as the RFC
    // ending in AAA.
    QTest::newRow("varias coinciden") << u"a"_s << QStringList{u"Ana López"_s, u"Beto Ruiz"_s}
                                      << u"Total: 2 clientes"_s;
    // Blanks alone count as no search at all, so everyone stays listed.
    QTest::newRow("solo blancos") << u"   "_s << QStringList{u"Ana López"_s, u"Beto Ruiz"_s} << u"Total: 2 clientes"_s;
    // In an SQL LIKE pattern % matches any text and _ any single character. Treated that way,
    // these two searches would list both customers instead of none.
    QTest::newRow("% literal") << u"%"_s << QStringList{} << u"Total: 0 clientes"_s;
    QTest::newRow("_ literal") << u"_"_s << QStringList{} << u"Total: 0 clientes"_s;
    QTest::newRow("sin coincidencias") << u"zzz"_s << QStringList{} << u"Total: 0 clientes"_s;
}

void TestClientesList::search()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, esperados);
    QFETCH(QString, total);
    sembrar();
    Pantalla p(true);
    QTest::keyClicks(p.screen->campoBusqueda(), texto);
    QCOMPARE(p.nombres(), esperados);
    QCOMPARE(p.total(), total);
    // totalClientes ignores the filter and stays at 2, while the label counts only the rows that
    // match.
    QCOMPARE(p.screen->totalClientes(), 2);
    QCOMPARE(p.visible(u"listaClientes"_s), !esperados.isEmpty());

    // The field's clear button empties it and lists everyone again.
    p.screen->campoBusqueda()->clear();
    QCOMPARE(p.nombres(), (QStringList{u"Ana López"_s, u"Beto Ruiz"_s}));
}

void TestClientesList::badges_data()
{
    QTest::addColumn<int>("motos");
    QTest::addColumn<double>("descuento");
    QTest::addColumn<QString>("textoMotos");
    QTest::addColumn<bool>("motosVerde");
    QTest::addColumn<QString>("textoDescuento");
    // The rows cover singular and plural, a discount with and without decimals (12.5 gives 12.5%,
    // 10.0 gives 10%), and zero, which reads General instead of 0%.
    QTest::newRow("una moto, 12.5 %") << 1 << 12.5 << u"1 moto"_s << true << u"12.5% desc"_s;
    QTest::newRow("sin motos, 10 %") << 0 << 10.0 << u"0 motos"_s << false << u"10% desc"_s;
    QTest::newRow("dos motos, sin descuento") << 2 << 0.0 << u"2 motos"_s << true << u"General"_s;
    QTest::newRow("doce motos, 100 %") << 12 << 100.0 << u"12 motos"_s << true << u"100% desc"_s;
}

void TestClientesList::badges()
{
    QFETCH(int, motos);
    QFETCH(double, descuento);
    QFETCH(QString, textoMotos);
    QFETCH(bool, motosVerde);
    QFETCH(QString, textoDescuento);
    Rows lista;
    for (int i = 0; i < motos; ++i)
        lista.append({{u"marca_modelo"_s, u"Moto %1"_s.arg(i)}});
    nuevoCliente({{u"nombre"_s, u"Elena"_s}, {u"porcentaje_descuento"_s, descuento}}, lista);
    // A deleted motorcycle is not counted.
    if (motos > 0) {
        // Elena is the only customer stored, so the first row of getClientes is hers. In the last
        // data row 13 motorcycles are saved and one is deleted, and the card must say 12.
        const qint64 extra = helper().clientes().saveMotocicleta(
            {{u"cliente_id"_s, rowInt(helper().clientes().getClientes().constFirst(), u"id"_s)},
             {u"marca_modelo"_s, u"Vendida"_s}});
        helper().clientes().deleteMotocicleta(extra);
    }
    Pantalla p(false);
    QCOMPARE(p.total(), u"Total: 1 cliente"_s);
    const TarjetaCliente t = p.screen->tarjeta(0);
    QCOMPARE(t.motos, textoMotos);
    // Only a difference from the secondary text colour is checked, so the exact shade can change
    // without breaking this test.
    QCOMPARE(t.colorMotos != AppTheme::textoSecundario(), motosVerde);
    QCOMPARE(t.descuento, textoDescuento);
    QCOMPARE(t.descuentoGeneral, descuento == 0);
    QCOMPARE(t.colorDescuento == AppTheme::textoSecundario(), descuento == 0);
}

void TestClientesList::cardLines()
{
    sembrar();
    // A name made only of blanks is accepted and stored as it is, which is why the row can be
    // looked up below by those same two blanks.
    nuevoCliente({{u"nombre"_s, u"  "_s}, {u"rfc"_s, u"   "_s}});
    Pantalla p(false);
    const TarjetaCliente ana = p.screen->tarjeta(p.fila(u"Ana López"_s));
    QCOMPARE(ana.inicial, u"A"_s);
    QCOMPARE(ana.telefono, u"5512345678"_s);
    QCOMPARE(ana.correo, u"ana.lopez@correo.mx"_s);
    QCOMPARE(ana.rfc, QString());
    const TarjetaCliente beto = p.screen->tarjeta(p.fila(u"Beto Ruiz"_s));
    QCOMPARE(beto.correo, QString());
    // The stored value has a blank at each end. The card trims it and adds the prefix, and an RFC
    // of blanks alone gives no line at all.
    QCOMPARE(beto.rfc, u"RFC: RUBE800101AAA"_s);
    const TarjetaCliente blanco = p.screen->tarjeta(p.fila(u"  "_s));
    // With no letter to take from the name, the initial falls back to C.
    QCOMPARE(blanco.inicial, u"C"_s);
    QCOMPARE(blanco.telefono, QString());
    QCOMPARE(blanco.rfc, QString());
}

void TestClientesList::totalCountsTheRowsShown()
{
    nuevoCliente({{u"nombre"_s, u"Ana"_s}});
    {
        Pantalla uno(false);
        // This screen is closed before more rows are added; the block covers the singular form of
        // the label.
        QCOMPARE(uno.total(), u"Total: 1 cliente"_s);
    }
    sembrar();
    Pantalla p(false);
    QTest::keyClicks(p.screen->campoBusqueda(), u"ruiz"_s);
    QCOMPARE(p.total(), u"Total: 1 cliente"_s);
    // Three customers are stored, Ana and the two from sembrar, although only one matches the
    // search.
    QCOMPARE(p.screen->totalClientes(), 3);
    p.screen->campoBusqueda()->clear();
    QCOMPARE(p.total(), u"Total: 3 clientes"_s);
}

void TestClientesList::failedLoadKeepsWhatWasShown()
{
    sembrar();
    Pantalla p(false);
    // A keystroke reads the rows of the first screenful of matches.
    helper().database().injectFailure(u"FROM clientes WHERE id IN"_s);
    QTest::keyClicks(p.screen->campoBusqueda(), u"b"_s);
    QCOMPARE(SnackBar::lastText(), u"No se pudieron cargar los clientes."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(p.nombres(), (QStringList{u"Ana López"_s, u"Beto Ruiz"_s}));
    QCOMPARE(p.total(), u"Total: 2 clientes"_s);
    QVERIFY(p.visible(u"listaClientes"_s));

    // The injected failure is used up by the read it broke. The next keystroke makes the search
    // "be", reads normally and leaves only Beto.
    QTest::keyClicks(p.screen->campoBusqueda(), u"e"_s);
    QCOMPARE(p.nombres(), QStringList{u"Beto Ruiz"_s});

    // The search keys failing to read when a list opens: nothing is shown as if empty,
    // no total is guessed.
    helper().database().injectFailure(u"SELECT id, nombre, telefono, correo, rfc FROM clientes"_s);
    Pantalla otra(false);
    QCOMPARE(SnackBar::log().size(), 2);
    QCOMPARE(SnackBar::lastText(), u"No se pudieron cargar los clientes."_s);
    // After a failed first load the screen still counts as loading. Showing the empty state
    // instead would invite the user to register a first customer while others are stored.
    QVERIFY(otra.screen->cargando());
    QVERIFY(!otra.visible(u"listaClientes"_s));
    QVERIFY(!otra.visible(u"btnRegistrarPrimerCliente"_s));
}

void TestClientesList::unreadRowIsNotShownAsACustomer()
{
    QList<QVariantList> filas;
    // Numbers are padded with zeros so that sorting by name matches the insertion order: row 0 is
    // Cliente 000 and row 60 is Cliente 060.
    for (int i = 0; i < 100; ++i)
        filas.append({u"Cliente %1"_s.arg(i, 3, 10, QLatin1Char('0')), u"2025-01-01"_s});
    helper().database().insertarMuchos(u"clientes"_s, {u"nombre"_s, u"fecha_registro"_s}, filas);
    Pantalla p(false);
    QCOMPARE(p.screen->cantidad(), 100);
    // A keystroke reads the first screenful again; the rows past it are read when first
    // needed, and that read fails.
    p.screen->campoBusqueda()->setText(u"cliente"_s);
    // The count is known before the rows are read, so all 100 matches are reported although only
    // the first screenful has its data.
    QCOMPARE(p.screen->cantidad(), 100);
    helper().database().injectFailure(u"FROM clientes WHERE id IN"_s);
    const TarjetaCliente t = p.screen->tarjeta(60);
    // The failed read gives a placeholder card flagged with sinDatos, so a row without data can be
    // told apart from a real customer.
    QVERIFY(t.sinDatos);
    QCOMPARE(t.nombre, u"Cliente no disponible"_s);
    // Waits for the text, because the message may appear only after tarjeta has returned and
    // events have run.
    QTRY_COMPARE(SnackBar::lastText(), u"No se pudieron cargar los clientes."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    // The rows already read stay as they were.
    QCOMPARE(p.screen->tarjeta(0).nombre, u"Cliente 000"_s);
    QVERIFY(!p.screen->tarjeta(0).sinDatos);
}

void TestClientesList::manyCustomersBuildNoWidgetPerCard()
{
    sembrar();
    Pantalla pocos(false);
    // The count taken with two customers is the reference. Cards are painted by the list, so 3002
    // customers must give the same number of widgets.
    const qsizetype widgets = pocos.screen->findChildren<QWidget *>().size();

    QList<QVariantList> filas;
    // Names run from Cliente 0000 to Cliente 2999, and each phone is 55 followed by eight digits.
    for (int i = 0; i < 3000; ++i)
        filas.append({u"Cliente %1"_s.arg(i, 4, 10, QLatin1Char('0')), u"55%1"_s.arg(i, 8, 10, QLatin1Char('0')),
                      u"2025-01-01"_s});
    helper().database().insertarMuchos(u"clientes"_s, {u"nombre"_s, u"telefono"_s, u"fecha_registro"_s}, filas);
    Pantalla muchos(false);
    QCOMPARE(muchos.screen->cantidad(), 3002);
    QCOMPARE(muchos.screen->findChildren<QWidget *>().size(), widgets);
    // Each keystroke: the same widgets, the list read again.
    QTest::keyClicks(muchos.screen->campoBusqueda(), u"cliente 1"_s);
    // Only Cliente 1000 to Cliente 1999 contain "cliente 1", because the padding puts a 0 first in
    // the lower numbers. That makes exactly 1000 rows.
    QCOMPARE(muchos.screen->cantidad(), 1000);
    QCOMPARE(muchos.total(), u"Total: 1000 clientes"_s);
    QCOMPARE(muchos.screen->findChildren<QWidget *>().size(), widgets);
    // The last card can be reached and tapped.
    muchos.tocar(u"Cliente 1999"_s);
    // Reaching row 999 also exercises punto: it waits until the list has laid out that far,
    // scrolls there and allows for the taller last row.
    QVERIFY(muchos.formulario());
    QCOMPARE(rowText(muchos.formulario()->cliente(), u"nombre"_s), u"Cliente 1999"_s);
}

void TestClientesList::deleteConfirmed()
{
    qint64 beto = 0;
    sembrar(nullptr, &beto);
    Pantalla p(false);
    // Queued before the menu is used, since the question is asked and answered while the menu
    // entry runs.
    Confirmacion::setNextAnswer(true);
    p.menu(u"Beto Ruiz"_s, u"eliminar"_s);

    const Confirmacion::Pregunta pregunta = Confirmacion::ultimaPregunta();
    QCOMPARE(pregunta.titulo, u"¿Eliminar cliente?"_s);
    QCOMPARE(pregunta.texto,
             u"¿Deseas dar de baja a \"Beto Ruiz\" del directorio? Sus cotizaciones e historial se preservarán."_s);
    QCOMPARE(pregunta.cancelar, u"Cancelar"_s);
    QCOMPARE(pregunta.aceptar, u"Eliminar"_s);
    QVERIFY(pregunta.destructiva);
    QCOMPARE(p.nombres(), QStringList{u"Ana López"_s});
    // getClienteById no longer finds a customer who has been deleted, even though the deletion
    // only marks the row.
    QVERIFY(!helper().clientes().getClienteById(beto));
    // Soft: the customer's motorcycles stay stored.
    QCOMPARE(helper().clientes().getMotocicletasCliente(beto).size(), 2);
    QVERIFY(SnackBar::log().isEmpty());
}

void TestClientesList::deleteCancelled()
{
    sembrar();
    Pantalla p(false);
    // init does not reset this counter, so the test compares it with its own earlier value instead
    // of a fixed number.
    const int antes = Confirmacion::preguntasHechas();
    Confirmacion::setNextAnswer(false);
    p.menu(u"Beto Ruiz"_s, u"eliminar"_s);
    QCOMPARE(Confirmacion::preguntasHechas(), antes + 1);
    QCOMPARE(p.nombres(), (QStringList{u"Ana López"_s, u"Beto Ruiz"_s}));
    QCOMPARE(helper().clientes().contarClientes(), 2);
}

void TestClientesList::deleteRefusedWhileOwing()
{
    qint64 ana = 0;
    sembrar(&ana);
    // The balance is set before the screen opens, so the loaded row already carries it and the
    // screen can refuse without asking.
    helper().database().execute(u"UPDATE clientes SET saldo_actual = 250.5 WHERE id = ?"_s, {ana});
    Pantalla p(false);
    const int antes = Confirmacion::preguntasHechas();
    // Were a question asked, it would be answered, not left waiting.
    Confirmacion::setNextAnswer(true);
    p.menu(u"Ana López"_s, u"eliminar"_s);

    QCOMPARE(Confirmacion::preguntasHechas(), antes); // nothing is asked
    QCOMPARE(Confirmacion::avisos().size(), 1);
    const Confirmacion::Aviso aviso = Confirmacion::avisos().constFirst();
    QCOMPARE(aviso.titulo, u"No se puede eliminar cliente"_s);
    // The expected text is built from the same error type the store uses, so the notice and the
    // store share one wording. The next check fixes the amount format: 250.5 must read $250.50.
    QCOMPARE(aviso.texto, ClienteConSaldo(u"Ana López"_s, 250.5).message());
    QVERIFY(aviso.texto.contains(u"tiene saldo pendiente de $250.50"_s));
    QCOMPARE(aviso.boton, u"Entendido"_s);
    // The notice does not block: the menu call has returned and the dialog is still open, so the
    // test can inspect it and press its button.
    QDialog *dialogo = avisoAbierto();
    QVERIFY(dialogo);
    QCOMPARE(dialogo->findChild<QLabel *>(u"textoDialogo"_s)->text(), aviso.texto);
    saveScreenshot(dialogo, u"clientes_aviso_saldo"_s);
    QTest::mouseClick(dialogo->findChild<QPushButton *>(u"btnEntendido"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!avisoAbierto());
    QCOMPARE(p.nombres(), (QStringList{u"Ana López"_s, u"Beto Ruiz"_s}));
    QVERIFY(helper().clientes().getClienteById(ana));
}

void TestClientesList::deleteRefusedWhenTheBalanceRoseMeanwhile()
{
    qint64 beto = 0;
    sembrar(nullptr, &beto);
    Pantalla p(false);
    // A credit sale after the list was read.
    helper().database().execute(u"UPDATE clientes SET saldo_actual = 300 WHERE id = ?"_s, {beto});
    Confirmacion::setNextAnswer(true);
    p.menu(u"Beto Ruiz"_s, u"eliminar"_s);
    // The list still holds the balance it read earlier, so the question is asked as usual. Only
    // the store sees the 300 and refuses, and the user gets the notice, not a snack bar.
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"¿Eliminar cliente?"_s);
    QCOMPARE(Confirmacion::avisos().size(), 1);
    QCOMPARE(Confirmacion::avisos().constFirst().titulo, u"No se puede eliminar cliente"_s);
    QCOMPARE(Confirmacion::avisos().constFirst().texto, ClienteConSaldo(u"Beto Ruiz"_s, 300).message());
    QVERIFY(avisoAbierto());
    QVERIFY(SnackBar::log().isEmpty());
    QCOMPARE(p.nombres(), (QStringList{u"Ana López"_s, u"Beto Ruiz"_s}));
    QVERIFY(helper().clientes().getClienteById(beto));
}

void TestClientesList::deleteFailureIsTold()
{
    sembrar();
    Pantalla p(false);
    nuevoCliente({{u"nombre"_s, u"Carla"_s}}); // not listed until a reload
    // Breaks the statement that marks the customer as deleted. Carla, saved after the list was
    // read, shows by her absence below that a failed deletion does not reload.
    helper().database().injectFailure(u"UPDATE clientes"_s);
    Confirmacion::setNextAnswer(true);
    p.menu(u"Beto Ruiz"_s, u"eliminar"_s);
    QCOMPARE(SnackBar::log().size(), 1);
    QCOMPARE(SnackBar::lastText(), u"No se pudo completar la operación. Intenta de nuevo."_s);
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QCOMPARE(p.nombres(), (QStringList{u"Ana López"_s, u"Beto Ruiz"_s})); // not reloaded
    // All three customers are still stored, so the failure left nothing half done.
    QCOMPARE(helper().clientes().contarClientes(), 3);

    // Gone meanwhile: the store's own sentence.
    helper().database().execute(u"UPDATE clientes SET is_deleted = 1 WHERE nombre = 'Ana López'"_s);
    Confirmacion::setNextAnswer(true);
    p.menu(u"Ana López"_s, u"eliminar"_s);
    // When the customer no longer exists, the store's message is shown in place of the general one
    // used for a database failure.
    QCOMPARE(SnackBar::lastText(), u"Cliente no encontrado"_s);
}

void TestClientesList::screenshots()
{
    sembrar();
    // The very long name and email show how a card copes with text wider than its space, above all
    // in the 400 pixel window below.
    nuevoCliente({{u"nombre"_s, u"Carlos Hernández Villaseñor de la Garza"_s},
                  {u"telefono"_s, u"8112223344"_s},
                  {u"correo"_s, u"carlos.hernandez.villasenor.refaccionaria@empresa-de-motos.com.mx"_s},
                  {u"rfc"_s, u"HEVC900215XY1"_s},
                  {u"porcentaje_descuento"_s, 10.0}},
                 {{{u"marca_modelo"_s, u"Yamaha FZ"_s}},
                  {{u"marca_modelo"_s, u"Suzuki GN125"_s}},
                  {{u"marca_modelo"_s, u"Vento Rocketman"_s}}});
    nuevoCliente({{u"nombre"_s, u"Diana Torres"_s}});
    nuevoCliente({{u"nombre"_s, u"Ernesto Salgado"_s}, {u"telefono"_s, u"5566778899"_s}},
                 {{{u"marca_modelo"_s, u"Italika DM200"_s}}});
    {
        // Each picture has its own scope, so one screen is destroyed before the next opens at
        // another size or in another mode.
        Pantalla p(false, 1200, 800);
        saveScreenshot(p.stack.window(), u"clientes_directorio_ancho"_s);
    }
    {
        Pantalla p(false, 400, 800);
        saveScreenshot(p.stack.window(), u"clientes_directorio_angosto"_s);
    }
    {
        Pantalla p(true, 900, 800);
        // Moves the pointer over the first card so that the picture can include its hover state.
        QTest::mouseMove(p.screen->lista()->viewport(), p.punto(0, false));
        saveScreenshot(p.stack.window(), u"clientes_selector"_s);
        QTest::keyClicks(p.screen->campoBusqueda(), u"ital"_s);
        saveScreenshot(p.stack.window(), u"clientes_selector_buscar"_s);
    }
    {
        Pantalla p(false, 900, 800);
        QTest::mouseClick(p.screen->lista()->viewport(), Qt::LeftButton, {}, p.punto(1, true));
        saveScreenshot(p.stack.window(), u"clientes_menu"_s);
        // The menu is a separate window and gets a picture of its own. It is closed here, before
        // its screen goes out of scope.
        if (auto *menu = p.screen->findChild<QMenu *>(u"menuCliente"_s)) {
            saveScreenshot(menu, u"clientes_menu_solo"_s);
            menu->close();
        }
    }
    // Marking every customer as deleted is enough to bring up the empty state, because the list
    // leaves such rows out. This must come last, after the pictures that need cards.
    helper().database().execute(u"UPDATE clientes SET is_deleted = 1"_s);
    {
        Pantalla p(false, 900, 700);
        saveScreenshot(p.stack.window(), u"clientes_vacio"_s);
    }
    {
        Pantalla p(true, 400, 700);
        saveScreenshot(p.stack.window(), u"clientes_selector_vacio_angosto"_s);
    }
}

// Supplies main with a QApplication, which widgets need. The .moc file is included below because
// the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestClientesList)
#include "test_clientes_list.moc"
