// The product list as a cashier uses it: the starting stock filter, the chips and their
// live counts, the search, a failed load, and the screens its cards and buttons open.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "features/inventario/presentation/producto_form_screen.h"
#include "features/inventario/presentation/productos_list_screen.h"
#include "features/inventario/presentation/recepcion_mercancia_screen.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "widgets/barra_categorias.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Asked of the helper on each call and never kept, so no test holds a database from before its own
// TestEnv.
Database &db()
{
    return DatabaseHelper::instance().database();
}

// Writes straight to the table, past the catalogue's save and any open screen, so a list shows the
// row only after its next load. Returns what the insert gives back.
qint64 producto(const QString &clave, const QString &descripcion, double stock, const QVariantMap &columnas = {})
{
    Row fila{{u"clave"_s, clave},
             {u"descripcion"_s, descripcion},
             {u"stock"_s, stock},
             {u"precio_publico"_s, 150.0},
             {u"preciodeventa"_s, 150.0}};
    // The extra columns go in last and win over the defaults: FIL-AC passes preciodeventa 95.5,
    // which replaces the 150.0 above.
    for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
        fila.insert(it.key(), it.value());
    return db().insert(u"productos"_s, fila);
}

// Five products: two low (one of them under its own minimum of 10), two out of stock.
void sembrar()
{
    // No minimum of its own is given, yet 3 pieces must count as low.
    producto(u"BAL-FT150"_s, u"Balata delantera FT150"_s, 3,
             {{u"categoria"_s, u"Frenos"_s},
              {u"ubicacion"_s, u"Estante A-2, Gaveta 5"_s},
              {u"compatibilidad"_s, u"Italika FT150, DT150"_s}});
    // Zero is out of stock and not also low, so the two groups never overlap.
    producto(u"BAL-DT"_s, u"Balata trasera DT150"_s, 0, {{u"categoria"_s, u"Frenos"_s}});
    producto(u"FIL-AC"_s, u"Filtro de aceite"_s, 8,
             {{u"categoria"_s, u"Filtros"_s}, {u"stock_minimo"_s, 10.0}, {u"preciodeventa"_s, 95.5}});
    // The only product in neither stock group, so 5 = 2 low + 2 out + this one. Emptying it later
    // moves one count alone.
    producto(u"ACE-4T"_s, u"Aceite 4T 20W50"_s, 24, {{u"categoria"_s, u"Lubricantes"_s}, {u"ubicacion"_s, u"B-1"_s}});
    // A negative stock counts as out of stock too. It has no category, which the "Refacciones"
    // check relies on.
    producto(u"BUJ-NGK"_s, u"Bujía NGK C7HSA"_s, -1, {{u"compatibilidad"_s, u"Universal"_s}});
}

// The list screen on a page stack, above a blank root page, shown and settled when the constructor
// returns. The first load happens in there, so rows and injected failures must be in place before
// one is built. Chips are found by object name and property, since their text carries a changing
// count.
struct Pantalla {
    explicit Pantalla(const QString &filtro = {}, int ancho = 1000, int alto = 800)
    {
        stack.resize(ancho, alto);
        stack.push(raiz);
        screen = new ProductosListScreen(filtro);
        stack.push(screen, raiz);
        // A window that is not exposed in time does not fail the test here: the result of the wait
        // is dropped on purpose.
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        asentar();
    }
    // The key is the "filtro" property, not the label: "Bajo stock" finds the chip that reads "⚠️
    // Por agotarse (2)". With no match the text is empty, so a comparison fails instead of
    // crashing.
    QString chip(const QString &filtro) const
    {
        for (auto *b : screen->findChildren<QPushButton *>(u"chipStock"_s)) {
            if (b->property("filtro").toString() == filtro)
                return b->text();
        }
        return {};
    }
    // A list and not one value, so that no chip chosen, or two at once, shows up in the
    // comparison.
    QStringList elegidos() const
    {
        QStringList out;
        for (auto *b : screen->findChildren<QPushButton *>(u"chipStock"_s)) {
            if (b->property("seleccionado").toBool())
                out << b->property("filtro").toString();
        }
        return out;
    }
    // A filter no chip carries clicks nothing and reports nothing, so callers check the outcome
    // afterwards.
    void tocarChip(const QString &filtro)
    {
        for (auto *b : screen->findChildren<QPushButton *>(u"chipStock"_s)) {
            if (b->property("filtro").toString() == filtro)
                QTest::mouseClick(b, Qt::LeftButton);
        }
        asentar();
    }
    void tocarCategoria(const QString &categoria)
    {
        for (auto *b : screen->findChildren<QPushButton *>(u"chipCategoria"_s)) {
            if (b->property("categoria").toString() == categoria)
                QTest::mouseClick(b, Qt::LeftButton);
        }
        asentar();
    }
    // Keys in the order shown, so comparing them checks the sorting as well as the filter.
    QStringList claves() const
    {
        QStringList out;
        for (int i = 0; i < screen->mostrados().size(); ++i)
            out << screen->mostrado(i).clave;
        return out;
    }
    // The page now in front. Its object name tells the state: listaProductos, vacioProductos or
    // errorProductos. Children looked up from it belong to that page and not to a hidden one.
    QWidget *cuerpo() const { return screen->findChild<QStackedWidget *>(u"cuerpoProductos"_s)->currentWidget(); }
    // Cards are items of the view, not widgets, so the click goes to the viewport at the middle of
    // the item's rectangle. Scrolling comes first: the rectangle of a row out of sight lies
    // outside the viewport and the click would miss it. The row must exist in the model.
    void tocarTarjeta(int fila)
    {
        QListView *lista = screen->lista();
        const QModelIndex index = lista->model()->index(fila, 0);
        lista->scrollTo(index);
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(index).center());
        asentar();
    }

    PageStack stack;
    // Built before the constructor's body runs, which pushes it at once. This struct deletes
    // neither page itself.
    QWidget *raiz = new QWidget;
    ProductosListScreen *screen = nullptr;
};
} // namespace

// Qt Test runs each private slot as a test, with init() and cleanup() around every one and around
// every row of a _data function.
class TestProductosList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        // The new environment is built before the assignment drops the old one, so it is cleanup()
        // that keeps two from being alive together.
        m_env = std::make_unique<TestEnv>();
        SnackBar::clearLog();
    }
    // Runs after a failed test as well. The test's local Pantalla is gone by then, so the
    // environment outlives the screen using it.
    void cleanup() { m_env.reset(); }

    void filtroStockInicial_data();
    void filtroStockInicial();
    void chipsConCuentasVivas();
    void busquedaYCategoria();
    void categoriaQueDesapareceVuelveATodos();
    void cargaFallidaSeDiceEnRojo();
    void tarjetaAbreElDetalle();
    void nuevoProductoRecargaSoloConTrue();
    void recepcionRecargaAlCerrar();
    void filaDeCategoriasSeDesplaza();
    void capturas_data();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestProductosList::filtroStockInicial_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QStringList>("elegidos");
    QTest::addColumn<QStringList>("claves");
    // Sorted by description, not by key: "Balata delantera" puts BAL-FT150 ahead of BAL-DT.
    const QStringList todas{u"ACE-4T"_s, u"BAL-FT150"_s, u"BAL-DT"_s, u"BUJ-NGK"_s, u"FIL-AC"_s};
    QTest::newRow("sin filtro") << QString() << QStringList{u"Todos"_s} << todas;
    QTest::newRow("bajo stock") << u"Bajo stock"_s << QStringList{u"Bajo stock"_s}
                                << QStringList{u"BAL-FT150"_s, u"FIL-AC"_s};
    QTest::newRow("agotados") << u"Agotados"_s << QStringList{u"Agotados"_s} << QStringList{u"BAL-DT"_s, u"BUJ-NGK"_s};
    QTest::newRow("otro texto") << u"Cualquiera"_s << QStringList{} << todas;
}

void TestProductosList::filtroStockInicial()
{
    QFETCH(QString, filtro);
    QFETCH(QStringList, elegidos);
    QFETCH(QStringList, claves);
    sembrar();
    Pantalla p(filtro);
    QCOMPARE(p.elegidos(), elegidos);
    QCOMPARE(p.claves(), claves);
}

void TestProductosList::chipsConCuentasVivas()
{
    sembrar();
    Pantalla p;
    QCOMPARE(p.chip(u"Todos"_s), u"Todos (5)"_s);
    QCOMPARE(p.chip(u"Bajo stock"_s), u"⚠️ Por agotarse (2)"_s);
    QCOMPARE(p.chip(u"Agotados"_s), u"🔴 Agotados (2)"_s);
    // Search and chips narrow the cards, never the counts.
    p.screen->campoBusqueda()->setText(u"balata"_s);
    // "balata" leaves the two brake products, "Frenos" keeps both, and "Agotados" leaves BAL-DT
    // with its stock of 0.
    p.tocarCategoria(u"Frenos"_s);
    p.tocarChip(u"Agotados"_s);
    QCOMPARE(p.claves(), QStringList{u"BAL-DT"_s});
    QCOMPARE(p.elegidos(), QStringList{u"Agotados"_s});
    QCOMPARE(p.chip(u"Todos"_s), u"Todos (5)"_s);
    QCOMPARE(p.chip(u"Bajo stock"_s), u"⚠️ Por agotarse (2)"_s);
    // A sale elsewhere empties the oil: the counts follow on the next load.
    db().execute(u"UPDATE productos SET stock = 0 WHERE clave = 'ACE-4T'"_s);
    // The direct UPDATE tells the screen nothing, so the load is called by hand. Stocks are now 0,
    // -1 and 0, hence three; the search and the category must survive it.
    p.screen->_cargarProductos();
    QCOMPARE(p.chip(u"Agotados"_s), u"🔴 Agotados (3)"_s);
    QCOMPARE(p.screen->campoBusqueda()->text(), u"balata"_s);
    QCOMPARE(p.screen->categoriaSeleccionada(), u"Frenos"_s);
}

void TestProductosList::busquedaYCategoria()
{
    sembrar();
    Pantalla p;
    // Spaces around the text and its case are ignored. There is no asentar() before the check, so
    // the filter has to work within the text change itself.
    p.screen->campoBusqueda()->setText(u"  ft150 "_s);
    QCOMPARE(p.claves(), QStringList{u"BAL-FT150"_s});
    p.screen->campoBusqueda()->setText(u"zzz"_s);
    // No match brings its own page to the front, not a list with no cards.
    QCOMPARE(p.cuerpo()->objectName(), u"vacioProductos"_s);
    QCOMPARE(p.cuerpo()->findChild<QLabel *>(u"lblSinProductos"_s)->text(), u"No se encontraron productos"_s);
    p.screen->campoBusqueda()->clear();
    QCOMPARE(p.claves().size(), 5);
    // A product without a category stands under "Refacciones" when that chip exists.
    QVERIFY(p.screen->catalogo().categorias().contains(u"Refacciones"_s));
    p.tocarCategoria(u"Refacciones"_s);
    QCOMPARE(p.claves(), QStringList{u"BUJ-NGK"_s});
    p.tocarCategoria(u"Todos"_s);
    QCOMPARE(p.claves().size(), 5);
}

void TestProductosList::categoriaQueDesapareceVuelveATodos()
{
    // With the table emptied, the "Lubricantes" chip rests on its one product and goes when that
    // product moves.
    db().execute(u"DELETE FROM categorias"_s);
    sembrar();
    Pantalla p;
    p.tocarCategoria(u"Lubricantes"_s);
    QCOMPARE(p.claves(), QStringList{u"ACE-4T"_s});
    // Only ACE-4T is shown, so first() is its index in the catalogue, and idEn() turns that into
    // the id to save under.
    DatabaseHelper::instance().catalogo().saveProducto(
        Row{{u"id"_s, p.screen->catalogo().idEn(p.screen->mostrados().first())}, {u"categoria"_s, u"Aceites"_s}});
    p.screen->_cargarProductos();
    // A choice left on a vanished category would filter out everything with no chip to show why.
    QCOMPARE(p.screen->categoriaSeleccionada(), u"Todos"_s);
    QCOMPARE(p.claves().size(), 5);
}

void TestProductosList::cargaFallidaSeDiceEnRojo()
{
    sembrar();
    // Set before the screen is built, to hit its first load. It fires once: the retry below
    // succeeds with nothing cleared, and the second failure needs its own injection.
    db().injectFailure(u"COALESCE(stock_minimo"_s);
    Pantalla p;
    // Never an empty catalogue: the reason, in red, and a way to try again.
    QCOMPARE(p.cuerpo()->objectName(), u"errorProductos"_s);
    auto *motivo = p.cuerpo()->findChild<QLabel *>(u"lblErrorProductos"_s);
    QCOMPARE(motivo->text(), u"No se pudo leer el catálogo de productos."_s);
    QVERIFY(motivo->styleSheet().contains(u"#dc2626"_s));
    QCOMPARE(SnackBar::lastText(), u"Error al cargar productos: No se pudo leer el catálogo de productos."_s);
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    // A count not yet read shows as "…", because 0 would pass for a real figure.
    QCOMPARE(p.chip(u"Todos"_s), u"Todos (…)"_s);
    QTest::mouseClick(p.cuerpo()->findChild<QPushButton *>(u"btnReintentarProductos"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(p.cuerpo()->objectName(), u"listaProductos"_s);
    QCOMPARE(p.chip(u"Todos"_s), u"Todos (5)"_s);

    // A later reload that fails keeps the cards it had.
    db().execute(u"UPDATE productos SET stock = 1"_s);
    db().injectFailure(u"COALESCE(stock_minimo"_s);
    p.screen->_cargarProductos();
    QCOMPARE(p.cuerpo()->objectName(), u"listaProductos"_s);
    QCOMPARE(p.claves().size(), 5);
    // With every stock at 1, a load that got through would show 0 here. The old 2 proves that the
    // former figures stayed.
    QCOMPARE(p.chip(u"Agotados"_s), u"🔴 Agotados (2)"_s);
    QVERIFY(SnackBar::lastText().startsWith(u"Error al cargar productos: "_s));
}

void TestProductosList::tarjetaAbreElDetalle()
{
    sembrar();
    Pantalla p;
    // Row 1 in description order is BAL-FT150, after the oil in row 0.
    p.tocarTarjeta(1);
    auto *detalle = qobject_cast<ProductoDetalleScreen *>(p.stack.top());
    QVERIFY(detalle);
    // The whole row, read when the card is tapped, and the list's reload as its call-back.
    const Row row = detalle->producto();
    QCOMPARE(row.value(u"clave"_s).toString(), u"BAL-FT150"_s);
    QCOMPARE(row.value(u"ubicacion"_s).toString(), u"Estante A-2, Gaveta 5"_s);
    // sembrar() never sets this column, so finding it shows that the row was read whole.
    QVERIFY(row.contains(u"costo"_s));
    QVERIFY(detalle->tieneAlRecargar());
    db().execute(u"UPDATE productos SET descripcion = 'Balata FT150 reforzada' WHERE clave = 'BAL-FT150'"_s);
    QVERIFY(p.stack.pop());
    asentar();
    // Closing the detail reloads even without a result. The new name still sorts right after the
    // oil, so the row stays 1.
    QCOMPARE(p.screen->mostrado(1).descripcion, u"Balata FT150 reforzada"_s);
}

void TestProductosList::nuevoProductoRecargaSoloConTrue()
{
    sembrar();
    Pantalla p;
    QTest::mouseClick(p.screen->findChild<QPushButton *>(u"btnNuevoProducto"_s), Qt::LeftButton);
    asentar();
    auto *form = qobject_cast<ProductoFormScreen *>(p.stack.top());
    QVERIFY(form);
    QVERIFY(!form->_isEditing());
    // Stored behind the form's back. The table now holds six, so the five cards after a plain
    // return prove that no reload took place.
    producto(u"KIT-1"_s, u"Kit de arrastre"_s, 4);
    QVERIFY(p.stack.pop()); // back: nothing to reload
    asentar();
    QCOMPARE(p.claves().size(), 5);
    QTest::mouseClick(p.screen->findChild<QPushButton *>(u"btnNuevoProducto"_s), Qt::LeftButton);
    asentar();
    QVERIFY(p.stack.pop(true));
    asentar();
    QCOMPARE(p.claves().size(), 6);
    // The reload read one row, the new product, and not all six.
    QCOMPARE(p.screen->catalogo().filasLeidas(), 1);
}

void TestProductosList::recepcionRecargaAlCerrar()
{
    sembrar();
    Pantalla p;
    QTest::mouseClick(p.screen->findChild<QPushButton *>(u"btnRecepcionCompras"_s), Qt::LeftButton);
    asentar();
    QVERIFY(qobject_cast<RecepcionMercanciaScreen *>(p.stack.top()));
    db().execute(u"UPDATE productos SET stock = 30 WHERE clave = 'BAL-DT'"_s);
    QVERIFY(p.stack.pop());
    asentar();
    // Unlike the form, this screen brings a reload when closed without a result. BAL-DT now has
    // 30, which leaves BUJ-NGK at -1.
    QCOMPARE(p.chip(u"Agotados"_s), u"🔴 Agotados (1)"_s);
}

void TestProductosList::filaDeCategoriasSeDesplaza()
{
    sembrar();
    for (int i = 0; i < 12; ++i)
        db().insert(u"categorias"_s, Row{{u"nombre"_s, u"Categoría extra %1"_s.arg(i)}});
    Pantalla p({}, 500);
    BarraCategorias *barra = p.screen->barraCategorias();
    QScrollBar *h = barra->scroll()->horizontalScrollBar();
    // The row must overflow by more than the steps below, or 120, 180 and 200 would be cut short
    // at its end.
    QVERIFY(h->maximum() > 400);
    // sendEvent() delivers before it returns, so the event can live on the stack and the position
    // can be read right after.
    const auto rueda = [&](QPoint delta) {
        QWidget *vista = barra->scroll()->viewport();
        QWheelEvent evento(QPointF(10, 10), vista->mapToGlobal(QPointF(10, 10)), QPoint(), delta, Qt::NoButton,
                           Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(vista, &evento);
    };
    // The wheel moves the row at once, its vertical turn first, else its sideways one.
    rueda({0, -120});
    QCOMPARE(h->value(), 120);
    rueda({-60, 0});
    // 120 from the first turn plus 60: the sideways part counts here because the vertical one is
    // zero.
    QCOMPARE(h->value(), 180);
    rueda({0, 100000});
    QCOMPARE(h->value(), 0);
    // The buttons move it 200 px, in a short animation, never past its ends.
    QTest::mouseClick(barra->findChild<QToolButton *>(u"btnMasCategorias"_s), Qt::LeftButton);
    // The move is animated, so the value is polled for up to a second instead of being read once.
    QTRY_COMPARE_WITH_TIMEOUT(h->value(), 200, 1000);
    QTest::mouseClick(barra->findChild<QToolButton *>(u"btnCategoriasAnteriores"_s), Qt::LeftButton);
    // Two steps back from 200 would reach -200; the row stops at 0.
    QTest::mouseClick(barra->findChild<QToolButton *>(u"btnCategoriasAnteriores"_s), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(h->value(), 0, 1000);
    rueda({0, -100000});
    QCOMPARE(h->value(), h->maximum());
}

void TestProductosList::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("amplio") << 1280 << u"productos_lista_1280"_s;
    QTest::newRow("angosto") << 500 << u"productos_lista_500"_s;
}

// Compares nothing: it renders the list at each width for a person to look at. The extra
// categories make the chip row long.
void TestProductosList::capturas()
{
    QFETCH(int, ancho);
    QFETCH(QString, nombre);
    sembrar();
    for (int i = 0; i < 12; ++i)
        db().insert(u"categorias"_s, Row{{u"nombre"_s, u"Categoría extra %1"_s.arg(i)}});
    Pantalla p({}, ancho, 860);
    saveScreenshot(&p.stack, nombre);
}

// Makes the QApplication and runs the slots. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp.
QTEST_MAIN(TestProductosList)
#include "test_productos_list.moc"
