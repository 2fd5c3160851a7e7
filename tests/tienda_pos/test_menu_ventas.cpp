/*
 * Checks the menu of sales and quotations in a real window: what its ten cards say, what a click
 * on each one opens, and how the grid behaves in a narrow window. Each test builds a Menu, which
 * shows the screen on a PageStack, and then finds cards and labels by object name. Expected values
 * come from the data functions, keyed by the card's index. Clicks are followed by asentar() before
 * the stack or the dialogs are looked at.
 */
#include "database/database_helper.h"
#include "features/clientes/presentation/clientes_list_screen.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/ventas_cotizaciones_menu_screen.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "widgets/app_bar.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shows the menu as the bottom page of a visible PageStack, since card positions and clicks need a
// laid-out window. The three rounds of events let the layout settle before a test reads geometry.
struct Menu {
    explicit Menu(int ancho, int alto = 900)
    {
        stack.resize(ancho, alto);
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        menu = new VentasCotizacionesMenuScreen;
        stack.push(menu);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Gives null when no card has that index. Indexes start at 0, so ten cards end at
    // tarjetaMenu9.
    QWidget *tarjeta(int i) const { return menu->findChild<QWidget *>(u"tarjetaMenu%1"_s.arg(i)); }
    PageStack stack;
    VentasCotizacionesMenuScreen *menu = nullptr;
};

} // namespace

class TestMenuVentas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void tarjetas_data();
    void tarjetas();
    void cadaTarjetaAbreLoSuyo_data();
    void cadaTarjetaAbreLoSuyo();
    void ventanaAngosta();
    void capturas_data();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Expected text, badge and colour per card; indice is the position in items() and also the number
// in the card's object name. Changing the order of the cards means changing these rows and those
// of cadaTarjetaAbreLoSuyo_data().
void TestMenuVentas::tarjetas_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("subtitulo");
    QTest::addColumn<QString>("insignia");
    QTest::addColumn<QColor>("acento");
    QTest::newRow("1") << 0 << u"Punto de Venta"_s << u"Cobro rápido en mostrador y escáner"_s << u"Activo"_s
                       << QColor(0x0B, 0x46, 0x33);
    QTest::newRow("2") << 1 << u"Historial de Ventas"_s << u"Tickets, reimpresión y cancelaciones"_s << u"Activo"_s
                       << QColor(0x05, 0x96, 0x69);
    QTest::newRow("3") << 2 << u"Cotizaciones"_s << u"Presupuestos de refacciones y mano de obra"_s << u"Activo"_s
                       << QColor(0x25, 0x63, 0xEB);
    QTest::newRow("4") << 3 << u"Clientes"_s << u"Directorio, motocicletas y teléfonos"_s << u"Activo"_s
                       << QColor(0x7C, 0x3A, 0xED);
    QTest::newRow("5") << 4 << u"Catálogo de Refacciones"_s << u"Consulta de existencias, precios y piezas"_s
                       << u"Activo"_s << QColor(0x02, 0x84, 0xC7);
    QTest::newRow("6") << 5 << u"Movimientos de Caja"_s << u"Ingresos, salidas de dinero y catálogo"_s << u"Caja"_s
                       << QColor(0xEA, 0x58, 0x0C);
    QTest::newRow("7") << 6 << u"Corte de Caja"_s << u"Arqueo del día, cobros y balance de turno"_s << u"Resumen"_s
                       << QColor(0xD9, 0x77, 0x06);
    QTest::newRow("8") << 7 << u"Respaldos en la Nube"_s
                       << u"Sincronización en la Nube, auto-corte y restauración en 1 clic"_s << u"Nube"_s
                       << QColor(0x0B, 0x46, 0x33);
    QTest::newRow("9") << 8 << u"Créditos y Cuentas por Cobrar"_s
                       << u"Clientes fiados, abonos, límites y cobranza por WhatsApp"_s << u""_s
                       << QColor(0x25, 0x63, 0xEB);
    QTest::newRow("10") << 9 << u"Comisiones de Vendedores y Mecánicos"_s
                        << u"Cálculo automatizado, reportes térmicos/carta y control con PIN"_s << u""_s
                        << QColor(0x7C, 0x3A, 0xED);
}

void TestMenuVentas::tarjetas()
{
    QFETCH(int, indice);
    QFETCH(QString, titulo);
    QFETCH(QString, subtitulo);
    QFETCH(QString, insignia);
    QFETCH(QColor, acento);
    Menu m(1000);
    const auto items = m.menu->items();
    QCOMPARE(items.size(), 10);
    QCOMPARE(items.at(indice).titulo, titulo);
    QCOMPARE(items.at(indice).subtitulo, subtitulo);
    // A missing badge is compared as an empty string, both here in the item and below in the card,
    // where its label may then be absent.
    QCOMPARE(items.at(indice).insignia.value_or(QString()), insignia);
    QCOMPARE(items.at(indice).acento, acento);

    QWidget *card = m.tarjeta(indice);
    QVERIFY(card);
    QCOMPARE(card->property("titulo").toString(), titulo);
    QCOMPARE(card->findChild<QLabel *>(u"tituloMenu"_s)->text(), titulo);
    auto *pill = card->findChild<QLabel *>(u"insigniaMenu"_s);
    QCOMPARE(pill ? pill->text() : QString(), insignia);
    QVERIFY(!m.tarjeta(10));
    QCOMPARE(m.menu->findChild<AppBar *>()->title(), u"Ventas / Cotizaciones"_s);
}

void TestMenuVentas::cadaTarjetaAbreLoSuyo_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("abre"); // the class opened, or the title of the page pending
    QTest::newRow("punto de venta") << 0 << u"PosScreen"_s;
    QTest::newRow("historial") << 1 << u"VentasHistorialScreen"_s;
    QTest::newRow("cotizaciones") << 2 << u"CotizacionesListScreen"_s;
    QTest::newRow("clientes") << 3 << u"ClientesListScreen"_s;
    QTest::newRow("catálogo") << 4 << u"ProductosListScreen"_s;
    QTest::newRow("movimientos") << 5 << u"CajaMovimientoDialog"_s;
    QTest::newRow("corte") << 6 << u"CorteCajaDialog"_s;
    QTest::newRow("respaldos") << 7 << u"RespaldosNubeScreen"_s;
    QTest::newRow("créditos") << 8 << u"CreditosCuentasScreen"_s;
    QTest::newRow("comisiones") << 9 << u"ComisionesScreen"_s;
}

void TestMenuVentas::cadaTarjetaAbreLoSuyo()
{
    QFETCH(int, indice);
    QFETCH(QString, abre);
    Menu m(1000);
    QWidget *card = m.tarjeta(indice);
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    asentar();
    // The two dialogs are children of the menu and leave the stack at one page; the other cards
    // push a screen and take it to two. Each branch closes what it opened, so the checks at the
    // end find the menu on top again.
    if (abre == u"CorteCajaDialog" || abre == u"CajaMovimientoDialog") {
        // The cast gives both branches of the conditional a common type; the two dialog pointers
        // would not convert to QDialog by themselves.
        QDialog *dialogo = abre == u"CorteCajaDialog" ? static_cast<QDialog *>(m.menu->findChild<CorteCajaDialog *>())
                                                     : m.menu->findChild<CajaMovimientoDialog *>();
        QVERIFY(dialogo && dialogo->isVisible());
        QCOMPARE(m.stack.depth(), 1);
        dialogo->reject();
        asentar();
    } else {
        QCOMPARE(m.stack.depth(), 2);
        // className() comes from the run-time meta-object, so the screen is identified without
        // including its header.
        QCOMPARE(QString::fromLatin1(m.stack.top()->metaObject()->className()), abre);
        QVERIFY(m.stack.pop());
        asentar();
    }
    // Back on the same menu, untouched.
    QCOMPARE(m.stack.top(), m.menu);
    // The anchors and digits in the pattern limit the count to the cards themselves, leaving out
    // children with similar names.
    QCOMPARE(m.menu->findChildren<QWidget *>(QRegularExpression(u"^tarjetaMenu\\d+$"_s)).size(), 10);
}

void TestMenuVentas::ventanaAngosta()
{
    Menu m(360);
    // Two columns still.
    QCOMPARE(m.tarjeta(0)->y(), m.tarjeta(1)->y());
    // The same y and a smaller x put the first two cards side by side in one row.
    QVERIFY(m.tarjeta(0)->x() < m.tarjeta(1)->x());
    QCOMPARE(m.tarjeta(0)->height(), VentasCotizacionesMenuScreen::kAltoTarjeta);
    // A long title and subtitle are cut after two lines.
    auto *titulo = m.tarjeta(9)->findChild<QLabel *>(u"tituloMenu"_s);
    auto *subtitulo = m.tarjeta(9)->findChild<QLabel *>(u"subtituloMenu"_s);
    // One line break at most means two lines at most. Only the subtitle has to end in an ellipsis;
    // the title may fit whole.
    QVERIFY2(titulo->text().count(u'\n') <= 1, qPrintable(titulo->text()));
    QVERIFY2(subtitulo->text().endsWith(u'…'), qPrintable(subtitulo->text()));
    QVERIFY(subtitulo->text().count(u'\n') <= 1);
}

void TestMenuVentas::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("alto");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("amplio") << 1100 << 1060 << u"menu_ventas_amplio"_s;
    QTest::newRow("angosto") << 360 << 1180 << u"menu_ventas_angosto"_s;
}

// Compares nothing: it only hands the shown stack to saveScreenshot(), once at a wide size and
// once at a narrow one.
void TestMenuVentas::capturas()
{
    QFETCH(int, ancho);
    QFETCH(int, alto);
    QFETCH(QString, nombre);
    Menu m(ancho, alto);
    saveScreenshot(&m.stack, nombre);
}

// Widgets need a QApplication, which QTEST_MAIN creates; the guiless variant would not do.
QTEST_MAIN(TestMenuVentas)
#include "test_menu_ventas.moc"
