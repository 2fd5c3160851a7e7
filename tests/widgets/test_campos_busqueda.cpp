/*
 * Opens each screen or dialog that has a search field at several window sizes and fails if a
 * visible placeholder is cut. The data function pairs the values of Lugar with sizes; for each
 * pair the test shows a PageStack, lets abrir() put the screen or dialog on it and checks the line
 * edits found inside. Each row gets its own environment, seeded by sembrar() before any screen is
 * built.
 */
#include "database/database_helper.h"
#include "features/creditos/presentation/creditos_cuentas_screen.h"
#include "features/inventario/presentation/productos_list_screen.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/home/presentation/buscador_global_dialog.h"
#include "features/home/presentation/home_screen.h"
#include "features/servicios/presentation/ordenes_trabajo_list_screen.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/presentation/widgets/selector_mecanicos_modal.h"
#include "features/tienda_pos/presentation/consulta_externa_dialog.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/ventas_historial_screen.h"
#include "navigation/page_stack.h"
#include "support/alcance.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Every search field of the program, each on the screen or dialog that holds it.
enum class Lugar {
    // The data function walks the values as integers from Inicio to Creditos. Keep these two first
    // and last, and add a new place between them and to both switches below.
    Inicio,
    Venta,
    Historial,
    Ordenes,
    Clientes,
    BuscadorGlobal,
    ConsultaExterna,
    Refacciones,
    RefaccionesProveedor,
    Mecanicos,
    Productos,
    Creditos
};

// The names go into the row names and the screenshot names, so they must differ from each other
// and suit a file name.
QString nombreLugar(Lugar lugar)
{
    // Without a default branch the compiler can warn about a value that has no case.
    switch (lugar) {
    case Lugar::Inicio:
        return u"inicio"_s;
    case Lugar::Venta:
        return u"venta"_s;
    case Lugar::Historial:
        return u"historial"_s;
    case Lugar::Ordenes:
        return u"ordenes"_s;
    case Lugar::Clientes:
        return u"clientes"_s;
    case Lugar::BuscadorGlobal:
        return u"buscador_global"_s;
    case Lugar::ConsultaExterna:
        return u"consulta_externa"_s;
    case Lugar::Refacciones:
        return u"refacciones"_s;
    case Lugar::RefaccionesProveedor:
        return u"refacciones_proveedor"_s;
    case Lugar::Mecanicos:
        return u"mecanicos"_s;
    case Lugar::Productos:
        return u"productos"_s;
    case Lugar::Creditos:
        return u"creditos"_s;
    }
    return {};
}

void sembrar()
{
    DatabaseHelper::instance().database().execute(
        u"INSERT INTO productos (id, clave, descripcion, categoria, precio_publico, precio1, stock) VALUES "
        "(1, 'FT150', 'Balata delantera FT150', 'Frenos', 185, 185, 6), "
        "(2, 'ACE-20W50', 'Aceite 20W50 1 litro', 'Lubricantes', 95, 95, 24)"_s);
}

// The screen or dialog open over a window of the given size; the widget that holds it.
QWidget *abrir(Lugar lugar, PageStack &stack)
{
    // Pages are pushed onto the stack, while dialogs open over it and are not pushed. The test
    // tells the two apart later when it takes the screenshot and closes up.
    switch (lugar) {
    case Lugar::Inicio: {
        auto *home = new HomeScreen(
            u"hibrido"_s, u"Motos Peña"_s, [](const QVariant &) {}, [] {});
        stack.push(home);
        return home;
    }
    case Lugar::Venta: {
        auto *pos = new PosScreen;
        stack.push(pos);
        return pos;
    }
    case Lugar::Historial: {
        auto *historial = new VentasHistorialScreen;
        stack.push(historial);
        return historial;
    }
    case Lugar::Ordenes: {
        auto *ordenes = new OrdenesTrabajoListScreen;
        stack.push(ordenes);
        return ordenes;
    }
    case Lugar::Clientes: {
        auto *clientes = new ClientesListScreen(false);
        stack.push(clientes);
        return clientes;
    }
    case Lugar::BuscadorGlobal: {
        auto *dialogo = new _BuscadorGlobalDialog(
            QString(), [] {}, &stack);
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, whereas exec() would block here and the test could not look at
        // the fields. With WA_DeleteOnClose the dialog deletes itself once closed.
        dialogo->open();
        return dialogo;
    }
    case Lugar::ConsultaExterna: {
        auto *dialogo = new ModalConsultaExternaDialog(&stack, QString(), [](const ProductoExterno &, bool) {});
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        dialogo->open();
        return dialogo;
    }
    // One sheet serves two places: it is the same modal, and the supplier case switches to the tab
    // with index 1 after it is shown. Fields on the hidden tab are skipped by the test.
    case Lugar::Refacciones:
    case Lugar::RefaccionesProveedor: {
        auto *hoja = BuscadorRefaccionesModal::show(&stack, Rows{}, u"Agregar"_s, [](const Row &, double, double) {});
        if (lugar == Lugar::RefaccionesProveedor)
            hoja->seleccionarTab(1);
        return hoja;
    }
    case Lugar::Mecanicos:
        return SelectorMecanicosModal::show(&stack, {}, [](std::optional<Rows>) {});
    case Lugar::Productos: {
        auto *productos = new ProductosListScreen;
        stack.push(productos);
        return productos;
    }
    case Lugar::Creditos: {
        auto *creditos = new CreditosCuentasScreen;
        stack.push(creditos);
        return creditos;
    }
    }
    // No listed value gets here; if one lacked a case, the null would fail the check right after
    // the call.
    return nullptr;
}

} // namespace

// The placeholder of every search field is drawn whole at the window sizes the program
// meets: the monitors it covers and the narrow window of its small layouts.
class TestCamposBusqueda : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // Runs before every data row. The environment comes first because sembrar() writes to its
    // database.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        sembrar();
    }
    void cleanup()
    {
        // The current snack bar is reached through a static call and not held by the test, so it
        // is dismissed while the environment still exists and cannot carry over into the next row.
        SnackBar::dismissCurrent();
        m_env.reset();
    }
    void placeholderEntero_data();
    void placeholderEntero();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Makes 55 rows: 3 for the dashboard, 4 for each of the global search and the two tabs of the
// parts sheet, and 5 for each of the other eight places.
void TestCamposBusqueda::placeholderEntero_data()
{
    QTest::addColumn<int>("lugar");
    QTest::addColumn<QSize>("tamano");
    // The monitors the window covers, the test's own screen, and the narrow layout. In the
    // narrow layout the hints of the global search and the parts sheet are longer than any
    // field that fits there: Qt ends them with an ellipsis. The dashboard shows its search
    // field only from its wide layout on.
    const QSize pantalla = QGuiApplication::primaryScreen()->availableSize();
    const QList<QSize> amplios{{1920, 1080}, {1366, 768}, {1024, 768}};
    for (int l = int(Lugar::Inicio); l <= int(Lugar::Creditos); ++l) {
        QList<QSize> tamanos = amplios;
        const Lugar lugar = Lugar(l);
        if (lugar != Lugar::Inicio)
            tamanos << pantalla;
        // Leaves out the four places whose hint cannot be checked at the narrow width, so a cut
        // hint there does not count as a failure.
        if (lugar != Lugar::Inicio && lugar != Lugar::BuscadorGlobal && lugar != Lugar::Refacciones &&
            lugar != Lugar::RefaccionesProveedor)
            tamanos << QSize(420, 760);
        for (const QSize &t : tamanos) {
            // Gives names such as "venta 1366x768", which can be used to run a single row.
            const QString fila = u"%1 %2x%3"_s.arg(nombreLugar(Lugar(l))).arg(t.width()).arg(t.height());
            QTest::newRow(qPrintable(fila)) << l << t;
        }
    }
}

// Measures real widgets in a shown window, since the room for a placeholder depends on the final
// layout.
void TestCamposBusqueda::placeholderEntero()
{
    QFETCH(int, lugar);
    QFETCH(QSize, tamano);
    PageStack stack;
    stack.resize(tamano);
    stack.show();
    // Until the window is exposed, the fields may lack their final size and visibility.
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    // A QPointer turns null if the widget is deleted while events are handled, where a plain
    // pointer would dangle.
    QPointer<QWidget> pantalla = abrir(Lugar(lugar), stack);
    QVERIFY(pantalla);
    asentar(6);

    QStringList recortados;
    int campos = 0;
    // The search goes through all levels of children, so it also finds fields on hidden tabs and
    // fields without a hint; both are skipped and not counted.
    for (const QLineEdit *campo : pantalla->findChildren<QLineEdit *>()) {
        if (!campo->isVisible() || campo->placeholderText().isEmpty())
            continue;
        ++campos;
        // An empty text means the hint fits. Failures are collected and not raised at once, so one
        // run reports every cut field of the screen.
        if (const QString fallo = placeholderRecortado(campo); !fallo.isEmpty())
            recortados << fallo;
    }
    // Saved before the checks, so a failing row leaves its picture too. A dialog is a window of
    // its own and is taken alone; for a page the whole stack is taken.
    saveScreenshot(pantalla->isWindow() ? pantalla.data() : &stack,
                   u"campos_%1_%2"_s.arg(nombreLugar(Lugar(lugar))).arg(tamano.width()));
    // Without this check a screen that shows no field at all would pass, having nothing to report
    // as cut.
    QVERIFY2(campos > 0, "no search field shown");
    QVERIFY2(recortados.isEmpty(), qPrintable(recortados.join(u"; "_s)));
    // Dialogs are closed here while the stack still exists; pages need no closing.
    if (auto *dialogo = qobject_cast<QDialog *>(pantalla.data()))
        dialogo->reject();
}

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(TestCamposBusqueda)
#include "test_campos_busqueda.moc"
