// The workshop's whole road through the real pages of one stack, as a cashier drives it:
// the services tab, the list, a new order built in the form, its detail with live lines,
// a phase, a settling payment, and the ways out (sale screen, credit, cancellation),
// with the store checked at each step.

#include "database/caja/caja_db.h"
#include "database/creditos/creditos_db.h"
#include "database/ordenes/ordenes_db.h"
#include "database/reportes/reportes_db.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/ordenes_trabajo_list_screen.h"
#include "features/servicios/presentation/servicios_menu_screen.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/tienda_pos/presentation/pos_cobro_sheet.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/venta_exitosa_dialog.h"
#include "navigation/page_stack.h"
#include "ordenes_fixture.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "utils/clock.h"
#include "widgets/campo_formulario.h"
#include "widgets/confirmacion.h"
#include "widgets/pulsable.h"
#include "widgets/snack_bar.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Taller;

namespace {

// Clicks like a user, and fails the test first when the widget is missing, hidden or disabled,
// naming it in the message. The click lands 8 px in from the top left corner, or at the middle of
// something smaller: a 200 × 40 button is hit at (8, 8), a 10 × 10 one at (5, 5).
void pulsar(QWidget *w)
{
    QVERIFY(w);
    QVERIFY2(w->isVisible(), qPrintable(w->objectName()));
    QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(qMin(8, w->width() / 2), qMin(8, w->height() / 2)));
    asentar(4);
}

// keyClicks takes Latin-1 only: accents go as text events.
void teclear(QWidget *widget, const QString &texto)
{
    for (const QChar ch : texto) {
        // Plain characters go through keyClick; a letter such as "í" (U+00ED) has no key code
        // there, so it travels as the text of an unknown key.
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Replaces a field's whole text with key events, as a user does, so textEdited fires too, which
// setText would not cause. Clearing comes first because some fields open already filled in, and
// typing alone would add to their value.
void reescribir(QLineEdit *edit, const QString &texto)
{
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    teclear(edit, texto);
}

// Returns the first shown widget of that type and name, or null, also for a null root, so a failed
// page lookup can be passed straight in. Hidden namesakes are passed over, which plain findChild
// does not do. A default QString as the name searches by type alone.
template <typename T = QWidget> T *visible(QWidget *raiz, const QString &nombre)
{
    if (!raiz)
        return nullptr;
    for (T *w : raiz->findChildren<T *>(nombre)) {
        if (w->isVisible())
            return w;
    }
    return nullptr;
}

// A missing label yields "<sin nombre>" with the name asked for, so a QCOMPARE against it fails
// readably instead of crashing on a null pointer.
QString textoDe(QWidget *raiz, const QString &nombre)
{
    auto *l = visible<QLabel>(raiz, nombre);
    return l ? l->text() : u"<sin %1>"_s.arg(nombre);
}

// Reads the single number of a query, be it a COUNT or a MAX(id).
int contar(const QString &sql, const QVariantList &valores = {})
{
    return db().scalar(sql, valores).toInt();
}

// The payments of an order as "<folio> <monto>".
QStringList pagosDe(qint64 ordenId)
{
    // Rows come in the order the payments were recorded. arg() prints a double in its short form,
    // so 1000.0 reads "1000" in the expected lists, without decimals.
    QStringList pagos;
    for (const Row &row :
         db().rawQuery(u"SELECT * FROM orden_servicio_abonos WHERE orden_id = ? ORDER BY id"_s, {ordenId}))
        pagos << u"%1 %2"_s.arg(rowText(row, u"folio_abono"_s)).arg(rowDouble(row, u"monto"_s));
    return pagos;
}

} // namespace

// A failed QVERIFY or QCOMPARE only returns from the helper it stands in; without this wrapper the
// caller would go on and click through a page that never opened. Each level prints its own line,
// so nested helpers leave a trail back to the step that failed. The do/while makes it one
// statement, fit for an if or a for without braces. It returns without a value, so it works only
// inside void functions.
#define PASO(llamada)                                                                                                  \
    do {                                                                                                               \
        llamada;                                                                                                       \
        if (QTest::currentTestFailed()) {                                                                              \
            qWarning("  from line %d", __LINE__);                                                                      \
            return;                                                                                                    \
        }                                                                                                              \
    } while (false)

// Drives one PageStack through mouse and key events and reads the results both from the labels and
// from the store. The helpers depend on which page is on top: each one starts from a certain page,
// and many check where they ended. The steps of the single test build on each other, so stock,
// folios and cash totals further down depend on the orders made before.
class TestRecorridoTaller : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup();

    void recorridoCompleto_data();
    void recorridoCompleto();

private:
    // What nuevaOrden types into the form. The test fills it by position, so moving a field
    // changes the meaning of every order there. A zero or an empty text skips that step of the
    // form, the reason alone excepted.
    struct Pedido {
        int bujias = 0;  // stock parts through the parts sheet
        QString externa; // outside part, 1 × `precioExterna`
        double precioExterna = 0;
        QString manoObra; // labour line
        // Kept as text because it is typed as a cashier would, thousands comma included: "1,250"
        // has to be stored as 1250.
        QString montoManoObra;
        QString anticipo;
        QString motivo;
    };

    // These read the stack anew at each call. The two typed ones return null when another kind of
    // page is on top, so QVERIFY(lista()) is also the check that navigation arrived.
    QWidget *tope() const { return m_stack->top(); }
    OrdenesTrabajoListScreen *lista() const { return qobject_cast<OrdenesTrabajoListScreen *>(tope()); }
    OrdenServicioDetalleScreen *detalle() const { return qobject_cast<OrdenServicioDetalleScreen *>(tope()); }
    void abrirLista();
    void atras();
    // Fills the form from the list's "Nueva Orden" and saves; the new order's id.
    void nuevaOrden(const Pedido &pedido, qint64 *id);
    void elegirCliente(OrdenServicioFormScreen *form);
    void elegirMecanico(OrdenServicioFormScreen *form);
    void agregarBujias(OrdenServicioFormScreen *form, int cantidad);
    void dialogoPartida(QWidget *pagina, const QString &boton, const QString &nombreDialogo,
                        const QList<std::pair<QString, QString>> &campos);
    Pulsable *tarjetaDe(const QString &folio) const;
    void abrirDetalle(const QString &folio);
    void elegirChip(const QString &clave);

    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
    // Owned by the test: created in init and deleted in cleanup, together with the pages on it.
    PageStack *m_stack = nullptr;
    qint64 m_ana = 0, m_italika = 0, m_bujia = 0;
    QString m_sufijo; // of the pictures' names, by width
};

// Runs before each data row, so the wide and the narrow pass each start from a fresh store and
// both see the folios begin at OT-0001. The environment is made first because everything after it
// writes to its database.
void TestRecorridoTaller::init()
{
    m_env = std::make_unique<TestEnv>();
    AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
    m_fakes = installFakePlugins();
    SnackBar::clearLog();
    // Drops an answer left over from an earlier test, which would otherwise reply to the first
    // confirmation here.
    Confirmacion::setNextAnswer(std::nullopt);
    helper().saveConfiguracion(Row{{u"auto_imprimir"_s, 0}, {u"nombre_negocio"_s, u"Motos García"_s}});
    // Two more customers give the directory search something to leave out when it looks for Ana.
    cliente(u"Mostrador"_s);
    cliente(u"Beto Ramírez"_s, u"5598765432"_s);
    m_ana = cliente(u"Ana Ruiz"_s, u"5512345678"_s);
    // The limit of 8000 leaves ample room for the 800 that the third order puts on credit.
    db().update(u"clientes"_s, Row{{u"limite_credito"_s, 8000.0}, {u"dias_credito"_s, 30}}, u"id = ?"_s, {m_ana});
    m_italika = moto(m_ana, u"Italika FT150"_s, u"ABC-12"_s);
    // The starting stock behind every later figure: 10, then 9 and 8 after the first two orders, 6
    // after the fourth, and 8 again once that one is cancelled.
    m_bujia = producto(u"BUJ-01"_s, 10);
    producto(u"FIL-07"_s, 4);
    mecanico(u"Luis Pérez"_s, u"Técnico A"_s);
    mecanico(u"Rosa Gómez"_s, u"Técnico Maestro"_s);

    m_stack = new PageStack;
    // The width comes from the name of the data row, so it must match the tag in
    // recorridoCompleto_data letter for letter; any other tag runs wide.
    m_stack->resize(QTest::currentDataTag() == QByteArray("angosta") ? 500 : 1200, 900);
    m_stack->push(new ServiciosMenuScreen);
    m_stack->show();
    m_stack->activateWindow();
    // Typing relies on keyboard focus, which a widget only gets in an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_stack));
}

// The pages go first, then the events they left pending, and the environment last, since the pages
// work on its store.
void TestRecorridoTaller::cleanup()
{
    Confirmacion::setNextAnswer(std::nullopt);
    delete m_stack;
    m_stack = nullptr;
    asentar(4);
    m_env.reset();
}

// Expects the services menu on top, as init leaves it, and ends on the order list.
void TestRecorridoTaller::abrirLista()
{
    auto *menu = qobject_cast<ServiciosMenuScreen *>(tope());
    QVERIFY(menu);
    PASO(pulsar(menu->findChild<QWidget *>(u"tarjetaMenu0"_s)));
    QVERIFY(lista());
}

void TestRecorridoTaller::atras()
{
    QWidget *pagina = tope();
    QToolButton *boton = nullptr;
    // Goes over the shown back buttons without stopping, so with several on the page the last one
    // found is used.
    for (QToolButton *b : pagina->findChildren<QToolButton *>(u"btnAtras"_s)) {
        if (b->isVisible())
            boton = b;
    }
    QVERIFY2(boton, qPrintable(pagina->objectName()));
    QTest::mouseClick(boton, Qt::LeftButton);
    asentar(4);
    // A click that leaves the same page on top is a failure, so callers need only check which page
    // they came back to.
    QVERIFY(tope() != pagina);
}

// Opens the customer directory from the form, finds Ana and picks her. The form must be on top
// again at the end, filled with her data.
void TestRecorridoTaller::elegirCliente(OrdenServicioFormScreen *form)
{
    PASO(pulsar(form->findChild<QWidget *>(u"panelSeleccionarCliente"_s)));
    auto *directorio = qobject_cast<ClientesListScreen *>(tope());
    QVERIFY(directorio);
    // Typed in lower case although she is stored as "Ana Ruiz", so the search has to ignore case.
    QTest::keyClicks(directorio->findChild<QLineEdit *>(u"txtBuscarCliente"_s), u"ana ruiz"_s);
    // The list may refill a moment after the typing, so the count is polled until only Ana is left
    // of the three customers.
    QTRY_COMPARE(directorio->cantidad(), 1);
    QListView *vista = directorio->lista();
    const QModelIndex indice = vista->model()->index(0, 0);
    QTRY_VERIFY(vista->visualRect(indice).isValid());
    const QRect fila = vista->visualRect(indice);
    // Rows are drawn in a centred column no wider than kAnchoMaximo, so the click is measured from
    // the column's left edge and not the view's. In a view narrower than that maximum the margin
    // is 0 and the click falls at x = 46.
    const int ancho = qMin(ClientesListScreen::kAnchoMaximo, vista->width());
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {},
                      QPoint((vista->width() - ancho) / 2 + 46, fila.top() + (fila.height() - 94) / 2));
    asentar(4);
    QCOMPARE(tope(), form);
    QCOMPARE(textoDe(form, u"etiquetaCliente"_s), u"Ana Ruiz"_s);
    // The motorcycle was never picked by hand: choosing its owner brought in the only one she has.
    QCOMPARE(textoDe(form, u"etiquetaMotoModelo"_s), u"Italika FT150"_s);
}

// Assigns Rosa through the selector. Both seeded mechanics must be listed before the search
// narrows them down.
void TestRecorridoTaller::elegirMecanico(OrdenServicioFormScreen *form)
{
    PASO(pulsar(form->findChild<QPushButton *>(u"btnMecanicos"_s)));
    QWidget *selector = nullptr;
    // The assignment sits inside the condition because QTRY_VERIFY evaluates it again and again
    // until the selector shows up.
    QTRY_VERIFY((selector = visible(form, u"selectorMecanicos"_s)) != nullptr);
    QTRY_COMPARE(selector->findChildren<QWidget *>(u"tarjetaMecanico"_s).size(), 2);
    QTest::keyClicks(selector->findChild<QLineEdit *>(u"buscarMecanico"_s), u"rosa"_s);
    QWidget *rosa = nullptr;
    QTRY_VERIFY((rosa = visible(selector, u"tarjetaMecanico"_s)) != nullptr);
    PASO(pulsar(rosa));
    PASO(pulsar(selector->findChild<QPushButton *>(u"aceptarSelector"_s)));
    QCOMPARE(textoDe(form, u"tituloMecanicos"_s), u"Técnicos Asignados (1)"_s);
}

// Adds the BUJ-01 part from stock in the given quantity, at 150 each. The form is searched for the
// sheet by its type.
void TestRecorridoTaller::agregarBujias(OrdenServicioFormScreen *form, int cantidad)
{
    PASO(pulsar(form->findChild<QPushButton *>(u"btnAgregarRefaccion"_s)));
    BuscadorRefaccionesModal *hoja = nullptr;
    QTRY_VERIFY((hoja = form->findChild<BuscadorRefaccionesModal *>()) != nullptr);
    (void)QTest::qWaitForWindowExposed(hoja);
    asentar(4);
    QTest::keyClicks(hoja->findChild<QLineEdit *>(u"buscarRefaccion"_s), u"buj"_s);
    // The sheet keeps its cards and refills them: only those shown are results.
    const auto mostradas = [hoja] {
        QList<Pulsable *> tarjetas = hoja->findChildren<Pulsable *>(u"tarjetaLocal"_s);
        tarjetas.removeIf([](const Pulsable *t) { return !t->isVisible(); });
        return tarjetas;
    };
    QTRY_COMPARE(mostradas().size(), 1);
    PASO(pulsar(mostradas().constFirst()));
    // The first tap on the card already counts as one piece, so the loop starts at 1: a quantity
    // of 2 presses plus once, a quantity of 1 not at all.
    for (int i = 1; i < cantidad; ++i)
        PASO(pulsar(hoja->findChild<QPushButton *>(u"masCantidad"_s)));
    // The price is overwritten so that the totals checked later do not depend on the product's own
    // price.
    PASO(reescribir(hoja->findChild<QLineEdit *>(u"precioEleccion"_s), u"150"_s));
    PASO(pulsar(hoja->findChild<QPushButton *>(u"confirmarEleccion"_s)));
}

// Fills and confirms a line dialog. The form and the detail page both go through it, as the labour
// dialog and its fields have the same names on both. Fields are written in the order given.
void TestRecorridoTaller::dialogoPartida(QWidget *pagina, const QString &boton, const QString &nombreDialogo,
                                         const QList<std::pair<QString, QString>> &campos)
{
    PASO(pulsar(visible<QPushButton>(pagina, boton)));
    QDialog *d = nullptr;
    QTRY_VERIFY((d = visible<QDialog>(pagina, nombreDialogo)) != nullptr);
    for (const auto &[campo, valor] : campos)
        PASO(reescribir(d->findChild<CampoFormulario *>(campo)->editor(), valor));
    PASO(pulsar(d->findChild<QPushButton *>(u"btnConfirmarPartida"_s)));
    // A dialog that refused its data would still be open here, so a rejected line fails at once
    // and not later in some total.
    QVERIFY(!visible<QDialog>(pagina, nombreDialogo));
}

// Starts and ends on the same list page. The id comes back through a pointer because QVERIFY and
// PASO need a void function.
void TestRecorridoTaller::nuevaOrden(const Pedido &pedido, qint64 *id)
{
    // The highest id before saving, 0 with no orders yet; the new order must end up above it,
    // which proves a row was really added.
    const qint64 antes = contar(u"SELECT COALESCE(MAX(id), 0) FROM ordenes_servicio"_s);
    OrdenesTrabajoListScreen *pantallaLista = lista();
    QVERIFY(pantallaLista);
    // The floating button once there are orders; the empty page's own before.
    QPushButton *nueva = visible<QPushButton>(pantallaLista, u"btnNuevaOrdenFlotante"_s);
    PASO(pulsar(nueva ? nueva : visible<QPushButton>(pantallaLista, u"btnVacioNuevaOrden"_s)));
    auto *form = qobject_cast<OrdenServicioFormScreen *>(tope());
    QVERIFY(form);
    PASO(elegirCliente(form));
    // Goes through teclear because reasons such as "No arranca en frío" carry accents.
    teclear(form->findChild<QPlainTextEdit *>(u"campoMotivo"_s), pedido.motivo);
    PASO(elegirMecanico(form));
    if (pedido.bujias > 0)
        PASO(agregarBujias(form, pedido.bujias));
    if (!pedido.externa.isEmpty()) {
        PASO(dialogoPartida(form, u"btnAgregarExterna"_s, u"dialogoRefaccionExterna"_s,
                            {{u"campoDescripcionRefaccion"_s, pedido.externa},
                             {u"campoCantidadRefaccion"_s, u"1"_s},
                             {u"campoPrecioRefaccion"_s, QString::number(pedido.precioExterna)},
                             {u"campoProveedorRefaccion"_s, u"Refaccionaria La Central"_s}}));
    }
    if (!pedido.manoObra.isEmpty()) {
        PASO(dialogoPartida(
            form, u"btnAgregarManoObra"_s, u"dialogoManoObra"_s,
            {{u"campoDescripcionServicio"_s, pedido.manoObra}, {u"campoMontoServicio"_s, pedido.montoManoObra}}));
    }
    if (!pedido.anticipo.isEmpty())
        PASO(reescribir(form->findChild<QLineEdit *>(u"campoAnticipo"_s), pedido.anticipo));
    // True only before the first order of a pass is saved, so the picture of the full form is
    // taken once for each width.
    if (contar(u"SELECT COUNT(*) FROM ordenes_servicio"_s) == 0) {
        // The first form filled in, its whole height.
        const QSize antes = m_stack->size();
        // The window grows to the content's height plus 80 and never shrinks: a hint of 1500 gives
        // 1580, while one of 600 keeps the 900 it had. The old size comes back afterwards, so the
        // later steps run at the width and height of the data row.
        m_stack->resize(antes.width(), qMax(antes.height(),
                                            form->findChild<QWidget *>(u"fondoOrdenForm"_s)->sizeHint().height() + 80));
        asentar(4);
        QVERIFY(!saveScreenshot(m_stack, u"recorrido_02_formulario_lleno"_s + m_sufijo).isEmpty());
        m_stack->resize(antes);
        asentar(4);
    }
    PASO(pulsar(form->findChild<QPushButton *>(u"btnGuardar"_s)));
    // Saving must lead back to the very list page it started from, not to a new one.
    QTRY_COMPARE(tope(), pantallaLista);
    *id = contar(u"SELECT COALESCE(MAX(id), 0) FROM ordenes_servicio"_s);
    QVERIFY(*id > antes);
}

// Null when the list is not on top or has no card with that folio. Which orders have a card
// depends on the active chip, so the test also uses the null to prove that an order left the view.
Pulsable *TestRecorridoTaller::tarjetaDe(const QString &folio) const
{
    if (!lista())
        return nullptr;
    for (auto *card : lista()->findChildren<Pulsable *>(u"tarjetaOrden"_s)) {
        if (card->findChild<QLabel *>(u"folioOrden"_s)->text() == folio)
            return card;
    }
    return nullptr;
}

// Needs the list on top and a chip that shows the order; ends on its detail page.
void TestRecorridoTaller::abrirDetalle(const QString &folio)
{
    Pulsable *card = tarjetaDe(folio);
    QVERIFY2(card, qPrintable(folio));
    PASO(pulsar(card->findChild<QPushButton *>(u"btnVerDetalleOrden"_s)));
    QVERIFY(detalle());
    QCOMPARE(textoDe(detalle(), u"appBarSubtitulo"_s).isEmpty(), false);
}

void TestRecorridoTaller::elegirChip(const QString &clave)
{
    // Off the list page lista() is null, visible() passes the null on, and pulsar reports the
    // failure.
    PASO(pulsar(visible<QPushButton>(lista(), u"chip_"_s + clave)));
}

// The same road twice, at full width and at 500 px; the suffix keeps the narrow pictures from
// overwriting the wide ones.
void TestRecorridoTaller::recorridoCompleto_data()
{
    QTest::addColumn<QString>("sufijo");
    QTest::newRow("amplia") << QString();
    QTest::newRow("angosta") << u"_500"_s;
}

void TestRecorridoTaller::recorridoCompleto()
{
    QFETCH(QString, sufijo);
    m_sufijo = sufijo;
    // ---- 1. A new order from the list's form.
    PASO(abrirLista());
    // saveScreenshot returns an empty text when no picture was written, so each of these checks
    // proves the file exists.
    QVERIFY(!saveScreenshot(m_stack, u"recorrido_01_lista_vacia"_s + sufijo).isEmpty());
    qint64 primera = 0;
    PASO(nuevaOrden(
        {1, u"Rin trasero 18"_s, 800, u"Servicio preventivo"_s, u"1,250"_s, u"1,000"_s, u"No arranca en frío"_s},
        &primera));
    // The list read again: the new card with its balance.
    Pulsable *card = tarjetaDe(u"OT-0001"_s);
    QVERIFY(card);
    // One spark plug at 150, the rim at 800 and labour at 1,250 make 2,200; the deposit of 1,000
    // leaves 1,200.
    QCOMPARE(textoDe(card, u"totalOrden"_s), u"$2,200.00"_s);
    QCOMPARE(textoDe(card, u"saldoOrden"_s), u"Resta: $1,200.00"_s);
    QVERIFY(!saveScreenshot(m_stack, u"recorrido_03_lista_con_orden"_s + sufijo).isEmpty());
    // The store: one ledger row for the one stock part, the deposit under its folio.
    QCOMPARE(stock(m_bujia), 9.0);
    QCOMPARE(kardex().size(), 1);
    QVERIFY(kardex().constFirst().startsWith(u"BUJ-01 10→9 (-1) salida"_s));
    QCOMPARE(pagosDe(primera), QStringList{u"ANT-OT-0001 1000"_s});
    const Row guardada = ordenGuardada(primera);
    QCOMPARE(rowDouble(guardada, u"total"_s), 2200.0);
    QCOMPARE(rowDouble(guardada, u"saldo_pendiente"_s), 1200.0);
    QCOMPARE(rowInt(guardada, u"motocicleta_id"_s), m_italika);
    QCOMPARE(helper().ordenes().getAsignacionesMecanicos(primera).size(), 1);
    // The spark plug, the outside rim and the labour are one line each.
    QCOMPARE(lineasGuardadas(primera).size(), 3);

    // ---- 2. Its detail: live lines, a phase, a payment that settles it.
    PASO(abrirDetalle(u"OT-0001"_s));
    OrdenServicioDetalleScreen *pantalla = detalle();
    QCOMPARE(textoDe(pantalla, u"valorTotal"_s), u"$2,200.00"_s);
    QCOMPARE(textoDe(pantalla, u"valorAnticipo"_s), u"- $1,000.00"_s);
    QCOMPARE(textoDe(pantalla, u"valorSaldo"_s), u"$1,200.00"_s);
    QCOMPARE(textoDe(pantalla, u"tituloRefacciones"_s), u"REFACCIONES INSTALADAS (2)"_s);
    QCOMPARE(textoDe(pantalla, u"tituloServicios"_s), u"MANO DE OBRA (1)"_s);
    QVERIFY(!saveScreenshot(m_stack, u"recorrido_04_detalle"_s + sufijo).isEmpty());

    PASO(dialogoPartida(pantalla, u"btnSeccionServicio"_s, u"dialogoManoObra"_s,
                        {{u"campoDescripcionServicio"_s, u"Ajuste de cadena"_s}, {u"campoMontoServicio"_s, u"300"_s}}));
    QCOMPARE(textoDe(pantalla, u"tituloServicios"_s), u"MANO DE OBRA (2)"_s);
    // The added 300 raises the total to 2,500, and the deposit of 1,000 still counts against it.
    // The page shows this at once, without being reopened.
    QCOMPARE(textoDe(pantalla, u"valorSaldo"_s), u"$1,500.00"_s);

    // The delete button carries the line's id in its name, so the id has to be looked up in the
    // store first.
    qint64 rinId = 0;
    for (const Row &l : lineasGuardadas(primera)) {
        if (rowText(l, u"descripcion"_s) == u"Rin trasero 18"_s)
            rinId = rowInt(l, u"id"_s);
    }
    QVERIFY(rinId > 0);
    // The answer must be set before the click, because the confirmation is asked while the click
    // is being handled.
    Confirmacion::setNextAnswer(true);
    PASO(pulsar(visible<QAbstractButton>(pantalla, u"eliminarPartida_%1"_s.arg(rinId))));
    QCOMPARE(SnackBar::lastText(), u"Partida \"Rin trasero 18\" eliminada"_s);
    // Without the rim, 2,500 − 800 leaves 1,700, and less the deposit 700.
    QCOMPARE(textoDe(pantalla, u"valorTotal"_s), u"$1,700.00"_s);
    QCOMPARE(textoDe(pantalla, u"valorSaldo"_s), u"$700.00"_s);
    QCOMPARE(kardex().size(), 1); // an outside part moves no stock

    PASO(pulsar(visible<QPushButton>(pantalla, u"fase_terminado"_s)));
    QCOMPARE(rowText(ordenGuardada(primera), u"estado"_s), u"terminado"_s);
    QCOMPARE(SnackBar::lastText(), u"Estado actualizado a: Listo para Entrega"_s);
    // Ready: the customer is told by WhatsApp with one tap.
    PASO(pulsar(visible<QPushButton>(pantalla, u"btnAvisarWhatsApp"_s)));
    QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 1);
    // The customer's ten digits, 5512345678, go out with 52 put in front.
    QVERIFY(m_fakes.linkOpener->launched().constFirst().contains(u"phone=525512345678"_s));

    PASO(pulsar(visible<QPushButton>(pantalla, u"btnBarraAbonar"_s)));
    QDialog *abono = visible<QDialog>(pantalla, u"dialogoAbono"_s);
    QVERIFY(abono);
    // The payment dialog opens with the whole balance filled in, so confirming it untouched
    // settles the order.
    QCOMPARE(abono->findChild<QLineEdit *>(u"campoMonto"_s)->text(), u"700.00"_s);
    PASO(pulsar(abono->findChild<QPushButton *>(u"btnRegistrarPago"_s)));
    QDialog *recibo = visible<QDialog>(pantalla, u"dialogoComprobante"_s);
    QVERIFY(recibo);
    QCOMPARE(recibo->findChild<QLabel *>(u"tituloDialogo"_s)->text(), u"¡Servicio Totalmente Liquidado!"_s);
    // The number at the end counts the payments of the order: the deposit was the first, this is
    // the second.
    QCOMPARE(recibo->findChild<QLabel *>(u"comprobanteFolio"_s)->text(), u"Comprobante: ABO-OT-0001-2"_s);
    QVERIFY(!saveScreenshot(recibo, u"recorrido_05_recibo"_s + sufijo).isEmpty());
    PASO(pulsar(recibo->findChild<QPushButton *>(u"btnComprobanteCerrar"_s)));
    // Nobody pressed the delivery button: on this finished order the payment that brought the
    // balance to zero also delivered it.
    QCOMPARE(rowText(ordenGuardada(primera), u"estado"_s), u"entregado"_s);
    // This equality holds only while the clock gives the page and the test the same instant.
    QCOMPARE(rowText(ordenGuardada(primera), u"fecha_entrega_real"_s), Clock::nowIso());
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    QCOMPARE(pagosDe(primera), (QStringList{u"ANT-OT-0001 1000"_s, u"ABO-OT-0001-2 700"_s}));
    QCOMPARE(textoDe(pantalla, u"valorSaldo"_s), u"$0.00"_s);
    QVERIFY(visible(pantalla, u"franjaCerrada"_s));
    QVERIFY(!saveScreenshot(m_stack, u"recorrido_06_detalle_entregada"_s + sufijo).isEmpty());

    PASO(atras());
    QVERIFY(lista());
    QVERIFY(!tarjetaDe(u"OT-0001"_s)); // no longer in the workshop
    PASO(elegirChip(u"entregadas"_s));
    // The card is looked up again since the list was rebuilt; the pointer from the first section
    // must not be used any more.
    card = tarjetaDe(u"OT-0001"_s);
    QVERIFY(card);
    QCOMPARE(textoDe(card, u"totalOrden"_s), u"$1,700.00"_s);
    QCOMPARE(textoDe(card, u"saldoOrden"_s), u"Liquidado"_s);
    QCOMPARE(textoDe(card, u"tagOrden"_s).isEmpty(), false);
    QVERIFY(!saveScreenshot(m_stack, u"recorrido_07_lista_entregada"_s + sufijo).isEmpty());
    // Back to the active orders, or the next one would be saved but have no card under the
    // delivered chip.
    PASO(elegirChip(u"activas"_s));

    // ---- 3a. A second order charged on the sale screen.
    qint64 segunda = 0;
    // No outside part and no deposit: 150 for the spark plug plus 350 labour leaves 500 to be
    // charged.
    PASO(nuevaOrden({1, {}, 0, u"Cambio de aceite"_s, u"350"_s, {}, u"Ruido en el motor"_s}, &segunda));
    QCOMPARE(stock(m_bujia), 8.0);
    // The parts left stock when the order was saved, so the sale must add nothing to this count.
    const int ledgerAntesPos = kardex().size();
    PASO(abrirDetalle(u"OT-0002"_s));
    pantalla = detalle();
    QCOMPARE(textoDe(pantalla, u"valorSaldo"_s), u"$500.00"_s);
    Confirmacion::setNextAnswer(true);
    PASO(pulsar(visible<QPushButton>(pantalla, u"btnCobrarPos"_s)));
    auto *pos = qobject_cast<PosScreen *>(tope());
    QVERIFY(pos);
    QTRY_COMPARE(pos->findChild<QLabel *>(u"totalCarrito"_s)->text(), u"$500.00"_s);
    if (QWidget *cobrar = visible(pos, u"btnCobrarCarrito"_s)) {
        PASO(pulsar(cobrar));
    } else {
        // Narrow: the cart is a sheet opened from the floating bar.
        PASO(pulsar(visible(pos, u"btnVerCarrito"_s)));
        QWidget *cobrarHoja = nullptr;
        QTRY_VERIFY((cobrarHoja = visible(pos, u"btnCobrarHoja"_s)) != nullptr);
        PASO(pulsar(cobrarHoja));
    }
    PosCobroSheet *cobro = nullptr;
    QTRY_VERIFY((cobro = visible<PosCobroSheet>(pos, {})) != nullptr);
    // The exact amount, so no change is due.
    PASO(reescribir(cobro->findChild<QLineEdit *>(u"campoRecibido"_s), u"500"_s));
    PASO(pulsar(cobro->findChild<QWidget *>(u"btnConfirmarVenta"_s)));
    VentaExitosaDialog *exito = nullptr;
    QTRY_VERIFY((exito = visible<VentaExitosaDialog>(pos, {})) != nullptr);
    QVERIFY(!saveScreenshot(exito, u"recorrido_08_venta_exitosa"_s + sufijo).isEmpty());
    PASO(pulsar(exito->findChild<QPushButton *>(u"btnCerrarVenta"_s)));
    PASO(atras());
    // The detail page stayed on the stack under the sale screen; it must show the new balance
    // without being opened again.
    QCOMPARE(tope(), pantalla);
    QCOMPARE(textoDe(pantalla, u"valorSaldo"_s), u"$0.00"_s);
    QVERIFY(!visible(pantalla, u"btnCobrarPos"_s));
    QVERIFY(!saveScreenshot(m_stack, u"recorrido_09_detalle_pagada_en_pos"_s + sufijo).isEmpty());
    QCOMPARE(kardex().size(), ledgerAntesPos); // the sale moved no stock again
    QCOMPARE(stock(m_bujia), 8.0);
    QCOMPARE(contar(u"SELECT COUNT(*) FROM ventas WHERE orden_servicio_id = ? AND cliente_id = ?"_s, {segunda, m_ana}),
             1);
    QCOMPARE(rowDouble(ordenGuardada(segunda), u"saldo_pendiente"_s), 0.0);
    // Paid: the motorcycle leaves with "Entregar".
    PASO(pulsar(visible<QPushButton>(pantalla, u"btnBarraEntregar"_s)));
    QCOMPARE(rowText(ordenGuardada(segunda), u"estado"_s), u"entregado"_s);
    // Only the end of the text is compared, because the label holds rich text with markup ahead of
    // the sentence.
    QVERIFY(
        textoDe(pantalla, u"franjaCerrada"_s).endsWith(u">Orden entregada y liquidada · Servicio finalizado</span>"_s));
    PASO(atras());

    // ---- 3b. A third delivered on credit.
    qint64 tercera = 0;
    // Labour only, 1,000 less a deposit of 200, so 800 goes to credit and no stock moves.
    PASO(nuevaOrden({0, {}, 0, u"Reparación de frenos"_s, u"1,000"_s, u"200"_s, u"Frenos sin fuerza"_s}, &tercera));
    PASO(abrirDetalle(u"OT-0003"_s));
    pantalla = detalle();
    PASO(pulsar(visible<QPushButton>(pantalla, u"btnBarraCredito"_s)));
    QDialog *credito = visible<QDialog>(pantalla, u"dialogoEntregaCredito"_s);
    QVERIFY(credito);
    QCOMPARE(textoDe(credito, u"saldoCredito"_s), u"$800.00"_s);
    QVERIFY(!saveScreenshot(credito, u"recorrido_10_credito"_s + sufijo).isEmpty());
    PASO(pulsar(credito->findChild<QPushButton *>(u"btnConfirmarCredito"_s)));
    QCOMPARE(SnackBar::lastText(),
             u"✅ Orden entregada a crédito por $800.00. Cargo registrado en Cuentas por Cobrar."_s);
    QCOMPARE(rowText(ordenGuardada(tercera), u"estado"_s), u"entregado"_s);
    // The debt is checked in three places that must agree: the customer's balance, the single
    // credit account and the order's own credit field.
    QCOMPARE(db().scalar(u"SELECT saldo_actual FROM clientes WHERE id = ?"_s, {m_ana}).toDouble(), 800.0);
    const Rows cuentas = helper().creditos().getCuentasCliente(m_ana);
    QCOMPARE(cuentas.size(), 1);
    QCOMPARE(rowDouble(cuentas.constFirst(), u"saldo_pendiente"_s), 800.0);
    QCOMPARE(rowDouble(ordenGuardada(tercera), u"saldo_a_credito"_s), 800.0);
    // The strip tells where the debt went; it never calls the order settled.
    QVERIFY(textoDe(pantalla, u"franjaCerrada"_s)
                .endsWith(u">Orden entregada a crédito · $800.00 en Cuentas por Cobrar</span>"_s));
    // Its deposit is listed, but nothing was settled: no settlement receipt is offered.
    QVERIFY(visible(pantalla, u"historialAbonos"_s));
    QVERIFY(!visible(pantalla, u"btnImprimirLiquidacion"_s));
    QVERIFY(!saveScreenshot(m_stack, u"recorrido_11_detalle_a_credito"_s + sufijo).isEmpty());
    PASO(atras());

    // ---- 3c. A fourth cancelled: its parts go back.
    qint64 cuarta = 0;
    // Two spark plugs and nothing else, so stock falls from 8 to 6 in a single ledger row.
    PASO(nuevaOrden({2, {}, 0, {}, {}, {}, u"Revisión general"_s}, &cuarta));
    QCOMPARE(stock(m_bujia), 6.0);
    // Marks the last ledger row so far; kardex() called with it lists just the movements of the
    // cancellation.
    const qint64 ledgerAntesCancelar = ultimoMovimiento();
    PASO(abrirDetalle(u"OT-0004"_s));
    pantalla = detalle();
    auto *masOpciones = visible<QToolButton>(pantalla, u"btnMenuOrden"_s);
    QVERIFY(masOpciones);
    QAction *cancelar = masOpciones->menu()->findChild<QAction *>(u"accionCancelarOrden"_s);
    QVERIFY(cancelar);
    // Triggering the action directly avoids opening the menu, whose popup would hold the mouse and
    // keyboard.
    cancelar->trigger();
    asentar(4);
    QDialog *pregunta = visible<QDialog>(pantalla, u"dialogoCancelacionOrden"_s);
    QVERIFY(pregunta);
    teclear(pregunta->findChild<QLineEdit *>(u"motivoCancelacionOrden"_s), u"Cliente no autorizó"_s);
    PASO(pulsar(pregunta->findChild<QPushButton *>(u"btnSiCancelarOrden"_s)));
    QCOMPARE(SnackBar::lastText(), u"Orden de trabajo cancelada y refacciones devueltas al inventario."_s);
    QCOMPARE(rowText(ordenGuardada(cuarta), u"estado"_s), u"cancelado"_s);
    QVERIFY(helper().ordenes().getAsignacionesMecanicos(cuarta).isEmpty()); // its mechanic released
    QCOMPARE(stock(m_bujia), 8.0);
    QCOMPARE(kardex(ledgerAntesCancelar).size(), 1);
    QVERIFY(kardex(ledgerAntesCancelar).constFirst().startsWith(u"BUJ-01 6→8 (2) entrada"_s));
    QVERIFY(visible(pantalla, u"franjaCerrada"_s));
    // Nothing is owed on a cancelled order, whatever balance the row kept.
    QCOMPARE(textoDe(pantalla, u"valorSaldo"_s), u"$0.00"_s);
    QVERIFY(!saveScreenshot(m_stack, u"recorrido_12_detalle_cancelada"_s + sufijo).isEmpty());

    PASO(atras());

    // ---- The whole day in the store.
    PASO(elegirChip(u"todas"_s));
    QCOMPARE(lista()->findChildren<Pulsable *>(u"tarjetaOrden"_s).size(), 4);
    // Three orders are delivered and one is cancelled, so none counts as being in the workshop.
    QCOMPARE(textoDe(lista(), u"numeroEnTaller"_s), u"0"_s);
    QCOMPARE(textoDe(tarjetaDe(u"OT-0003"_s), u"saldoOrden"_s), u"A crédito: $800.00"_s);
    QCOMPARE(textoDe(tarjetaDe(u"OT-0002"_s), u"saldoOrden"_s), u"Liquidado"_s);
    QCOMPARE(textoDe(tarjetaDe(u"OT-0004"_s), u"saldoOrden"_s), u"Sin saldo"_s);
    QVERIFY(!saveScreenshot(m_stack, u"recorrido_13_lista_todas"_s + sufijo).isEmpty());
    // One ledger row per stock part taken and one per part given back.
    QCOMPARE(kardex().size(), 4);
    // Orders 1 and 3 left a deposit; the one ABO payment settled order 1.
    QCOMPARE(contar(u"SELECT COUNT(*) FROM orden_servicio_abonos WHERE folio_abono LIKE 'ANT-%'"_s), 2);
    QCOMPARE(contar(u"SELECT COUNT(*) FROM orden_servicio_abonos WHERE folio_abono LIKE 'ABO-%'"_s), 1);
    // The sale screen's payment carries the sale's own folio and link.
    const Rows delPos = db().rawQuery(u"SELECT * FROM orden_servicio_abonos WHERE orden_id = ?"_s, {segunda});
    QCOMPARE(delPos.size(), 1);
    QCOMPARE(rowText(delPos.constFirst(), u"folio_abono"_s),
             db().scalar(u"SELECT folio FROM ventas WHERE orden_servicio_id = ?"_s, {segunda}).toString());
    QCOMPARE(rowDouble(delPos.constFirst(), u"monto"_s), 500.0);
    // Owed: only the credit account; the cancelled order's kept balance is no receivable.
    QVERIFY(helper().reportes().getReporteCuentasPorCobrar().isEmpty());
    QCOMPARE(rowDouble(helper().creditos().getCreditosResumenGlobal(), u"total_por_cobrar"_s), 800.0);
    // Each peso once: the deposits and the payment are the workshop's, the hand-over the sale's;
    // the credit is owed, not cash.
    const Row turno = helper().caja().getResumenTurnoActual();
    // The workshop took 1,000 + 700 on order 1 and 200 on order 3, which is 1,900. With the 500
    // from the sale screen the till should hold 2,400; the 800 on credit is in none of these
    // figures.
    QCOMPARE(rowDouble(turno, u"totalTallerCobrado"_s), 1900.0);
    QCOMPARE(rowDouble(turno, u"totalVentasCobrado"_s), 500.0);
    QCOMPARE(rowDouble(turno, u"efectivoEsperadoEnCaja"_s), 2400.0);
}

QTEST_MAIN(TestRecorridoTaller)
#include "test_recorrido_taller.moc"
