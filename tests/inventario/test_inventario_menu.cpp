// The inventory menu: six cards in one column, each opening its screen over the menu.
#include "database/database_helper.h"
#include "features/inventario/presentation/inventario_menu_screen.h"
#include "features/inventario/presentation/productos_list_screen.h"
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
// Test fixture: a page stack sized and shown first, then the menu pushed on it, so cards are
// clicked and measured in a real window. The menu is handed to the stack as a raw pointer and
// nothing here deletes it. Building one needs the environment that init() sets up.
struct Menu {
    explicit Menu(int ancho, int alto = 900)
    {
        stack.resize(ancho, alto);
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        menu = new InventarioMenuScreen;
        stack.push(menu);
        asentar();
    }
    // Cards are found by object name with a zero-based index, tarjetaInventario0 to
    // tarjetaInventario5. An index without a card gives null, which tarjetas() uses to check that
    // there is no seventh one.
    QWidget *tarjeta(int i) const { return menu->findChild<QWidget *>(u"tarjetaInventario%1"_s.arg(i)); }
    PageStack stack;
    InventarioMenuScreen *menu = nullptr;
};
} // namespace

// Data-driven checks of the menu's texts, navigation and layout. QtTest calls init() and cleanup()
// around every data row, so the rows share no environment, and each row builds its own Menu.
class TestInventarioMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QStringLiteral needs a literal, so RAVELTO_DATA_DIR has to be defined by the build as a
    // quoted string.
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void tarjetas_data();
    void tarjetas();
    void cadaTarjetaAbreLoSuyo_data();
    void cadaTarjetaAbreLoSuyo();
    void unaColumnaCentrada_data();
    void unaColumnaCentrada();
    void capturas_data();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestInventarioMenu::tarjetas_data()
{
    // The row names count from 1 as a reader would, while indice counts from 0 as the object names
    // do.
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("subtitulo");
    QTest::newRow("1") << 0 << u"Recepción de Mercancía / Compras"_s
                       << u"Capturar compras fácil tipo Excel o importar factura .xlsx / .csv"_s;
    QTest::newRow("2") << 1 << u"Valuación y Reporte de Inventario"_s
                       << u"Inversión en almacén, valor en venta, margen y exportar a Excel"_s;
    QTest::newRow("3") << 2 << u"Productos"_s << u"Catálogo, existencias en vivo y ajuste de refacciones"_s;
    QTest::newRow("4") << 3 << u"Historial de movimientos"_s
                       << u"Kardex visual de entradas, salidas, ventas y cancelaciones"_s;
    QTest::newRow("5") << 4 << u"Importar desde Excel"_s << u"Cargar o actualizar catálogo masivo .xlsx / .csv"_s;
    QTest::newRow("6") << 5 << u"Stock Bajo y Reabastecimiento"_s
                       << u"Refacciones agotadas o por debajo del mínimo para reorden"_s;
}

void TestInventarioMenu::tarjetas()
{
    QFETCH(int, indice);
    QFETCH(QString, titulo);
    QFETCH(QString, subtitulo);
    Menu m(1000);
    QWidget *card = m.tarjeta(indice);
    QVERIFY(card);
    QCOMPARE(card->findChild<QLabel *>(u"tituloMenu"_s)->text(), titulo);
    QCOMPARE(card->findChild<QLabel *>(u"subtituloMenu"_s)->text(), subtitulo);
    // Index 6 would be a seventh card. Together with the rows for 0 to 5 this fixes the number at
    // six.
    QVERIFY(!m.tarjeta(6));
    QCOMPARE(m.menu->findChild<AppBar *>()->title(), u"Inventario"_s);
}

void TestInventarioMenu::cadaTarjetaAbreLoSuyo_data()
{
    QTest::addColumn<int>("indice");
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("titulo"); // the page's title
    QTest::addColumn<QString>("filtro"); // the list's starting stock filter
    QTest::newRow("recepción") << 0 << u"RecepcionMercanciaScreen"_s << u"Recepción de Mercancía / Compras"_s
                               << QString();
    QTest::newRow("valuación") << 1 << u"ValuacionInventarioScreen"_s << u"Valuación y Reporte de Inventario"_s << QString();
    QTest::newRow("productos") << 2 << u"ProductosListScreen"_s << u"Productos"_s << u"Todos"_s;
    QTest::newRow("historial") << 3 << u"InventarioHistorialScreen"_s << u"Historial de Movimientos"_s << QString();
    QTest::newRow("importar") << 4 << u"ImportarExcelScreen"_s << u"Importar Catálogo Masivo"_s << QString();
    // Same class and title as the "productos" row; only the starting filter tells the two cards
    // apart, so that column must stay.
    QTest::newRow("stock bajo") << 5 << u"ProductosListScreen"_s << u"Productos"_s << u"Bajo stock"_s;
}

void TestInventarioMenu::cadaTarjetaAbreLoSuyo()
{
    QFETCH(int, indice);
    QFETCH(QString, clase);
    QFETCH(QString, titulo);
    QFETCH(QString, filtro);
    Menu m(1000);
    QWidget *card = m.tarjeta(indice);
    // The click position is in the card's own coordinates, hence rect().center() and not a point
    // of the window.
    QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    asentar();
    // Depth 2 is the menu plus exactly one opened page; a click handled twice would give 3.
    QCOMPARE(m.stack.depth(), 2);
    QWidget *top = m.stack.top();
    // The class is compared by its meta-object name, so the screens need no include here. A screen
    // that lacked Q_OBJECT would report its base class instead.
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), clase);
    QCOMPARE(top->findChild<AppBar *>()->title(), titulo);
    // Only the product list has a stock filter. For the other screens the cast gives null and the
    // empty filtro column is not compared.
    if (auto *lista = qobject_cast<ProductosListScreen *>(top))
        QCOMPARE(lista->filtroStock(), filtro);
    // Back shows the menu as it was.
    QVERIFY(m.stack.pop());
    asentar();
    // The cast gives both sides of QCOMPARE the same pointer type. Comparing pointers shows that
    // it is the same menu object, not a rebuilt one.
    QCOMPARE(m.stack.top(), static_cast<QWidget *>(m.menu));
    QVERIFY(m.tarjeta(indice)->isVisible());
}

void TestInventarioMenu::unaColumnaCentrada_data()
{
    QTest::addColumn<int>("ancho");
    QTest::newRow("angosta") << 480;
    QTest::newRow("amplia") << 1280;
}

void TestInventarioMenu::unaColumnaCentrada()
{
    QFETCH(int, ancho);
    Menu m(ancho);
    // A narrow window leaves 32 px beside the card, so 480 asks for at most 448. A wide one is
    // capped by kAnchoMaximo.
    const int esperado = qMin(ancho - 32, InventarioMenuScreen::kAnchoMaximo);
    // -1 means no card measured yet, so the first pass records its left edge without comparing it.
    int izquierda = -1;
    for (int i = 0; i < 6; ++i) {
        QWidget *card = m.tarjeta(i);
        // Mapped to the stack, since positions relative to a parent could not be compared with the
        // window's width further down.
        const QPoint origen = card->mapTo(&m.stack, QPoint(0, 0));
        // The 20 px of slack leave room for a scroll bar; the gaps between cards, below, are
        // compared exactly.
        QVERIFY2(qAbs(card->width() - esperado) <= 20, qPrintable(QString::number(card->width())));
        if (izquierda >= 0)
            QCOMPARE(origen.x(), izquierda); // one column
        izquierda = origen.x();
        if (i > 0) {
            QWidget *antes = m.tarjeta(i - 1);
            // The gap is this card's top minus the previous card's bottom. With the previous card
            // at y 100 and 80 high, this one has to start at 180 plus kSeparacion.
            QCOMPARE(origen.y() - (antes->mapTo(&m.stack, QPoint(0, 0)).y() + antes->height()),
                     InventarioMenuScreen::kSeparacion);
        }
    }
    // Centred: the same room on either side, scroll bar or not.
    const int derecha = m.stack.width() - izquierda - m.tarjeta(0)->width();
    QVERIFY2(qAbs(izquierda - derecha) <= 20, qPrintable(u"%1 %2"_s.arg(izquierda).arg(derecha)));
}

void TestInventarioMenu::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QString>("nombre");
    // The width is part of the picture's name, so the two rows do not overwrite each other.
    QTest::newRow("amplio") << 1280 << u"inventario_menu_1280"_s;
    QTest::newRow("angosto") << 500 << u"inventario_menu_500"_s;
}

// Compares nothing; it saves the menu at both widths for a person to look at.
void TestInventarioMenu::capturas()
{
    QFETCH(int, ancho);
    QFETCH(QString, nombre);
    Menu m(ancho, 900);
    saveScreenshot(&m.stack, nombre);
}

// The class with Q_OBJECT lives in this .cpp, so its moc output has to be included after it, or
// the test does not link.
QTEST_MAIN(TestInventarioMenu)
#include "test_inventario_menu.moc"
