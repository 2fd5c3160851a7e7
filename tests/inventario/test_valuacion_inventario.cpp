// The inventory valuation: its figures over all products whatever the filters, each filter
// and sort key, negative stock, the CSV byte for byte, and the save dialog's three answers.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "features/inventario/presentation/valuacion_inventario_screen.h"
#include "features/inventario/services/valuacion_inventario.h"
#include "navigation/page_stack.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/clock.h"
#include "widgets/snack_bar.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Asks the helper for the database at every call, so no reference is held from one test to the
// next, when the environment is replaced.
Database &db()
{
    return DatabaseHelper::instance().database();
}

// One product; a column given as an invalid QVariant is stored as NULL.
void producto(const QString &clave, const QString &descripcion, const QVariant &categoria, const QVariant &ubicacion,
              double stock, double costo, double precio, const QString &compatibilidad = {},
              const QVariant &unidad = u"PZA"_s)
{
    // The product is saved through the catalogue first and the three nullable columns are then
    // written directly, which lets a test decide between NULL and a text such as "null" or blanks.
    const qint64 id = DatabaseHelper::instance().catalogo().saveProducto(
        Row{{u"clave"_s, clave}, {u"descripcion"_s, descripcion}, {u"costo"_s, costo}, {u"precio_publico"_s, precio},
            {u"stock"_s, stock}, {u"compatibilidad"_s, compatibilidad}});
    const QList<std::pair<QString, QVariant>> columnas{
        {u"categoria"_s, categoria}, {u"ubicacion"_s, ubicacion}, {u"unidad_medida"_s, unidad}};
    for (const auto &[columna, valor] : columnas) {
        // A column name cannot be a bound parameter, so it is put into the SQL text; the names
        // come from the fixed list above. The value itself is bound.
        if (valor.isValid())
            db().execute(u"UPDATE productos SET %1 = ? WHERE id = ?"_s.arg(columna), {valor, id});
        else
            db().execute(u"UPDATE productos SET %1 = NULL WHERE id = ?"_s.arg(columna), {id});
    }
}

// The shop that most tests count on, and the one the CSV fixture describes. Each product brings an
// edge: BAL-1 has a comma, quotes and a line break in its description and a NULL unit; -5MM has
// texts that begin like formulas and no stock; ZAP-1 has a cost of 0; JAL-1 has the category
// "null" and -2 in stock. Changing a figure here changes the expected values in several tests.
void tienda()
{
    producto(u"ACE-1"_s, u"Aceite 20W50"_s, u"Lubricantes"_s, u"A-1"_s, 10, 80, 120, u"FT150"_s);
    producto(u"BAL-1"_s, u"Balata, \"trasera\"\nFT150"_s, u"Frenos"_s, {}, 3, 50, 80, {}, {});
    producto(u"-5MM"_s, u"=SUMA(A1)"_s, u"frenos"_s, u"+Rack 2"_s, 0, 10, 20);
    producto(u"ZAP-1"_s, u"Zapata"_s, {}, {}, 4, 0, 30);
    producto(u"JAL-1"_s, u"jalón"_s, u"null"_s, {}, -2, 50, 80);
}

// A view is a list of positions in the loaded valuation, not of products, so it has meaning only
// together with the valuation that produced it.
QStringList claves(const ValuacionInventario &v, const std::vector<int> &vista)
{
    QStringList salida;
    for (const int i : vista)
        salida << v.producto(i).clave;
    return salida;
}

// The whole file of the fixture shop under "todos", by cost value.
QByteArray csvTodos()
{
    // Read without text mode, so line ends reach the comparison unchanged. If the file cannot be
    // opened the result is empty, and the comparison with the real CSV fails.
    QFile archivo(testDataPath(u"valuacion_inventario_todos.csv"_s));
    if (!archivo.open(QIODevice::ReadOnly))
        return {};
    return archivo.readAll();
}

// Puts the screen in a page stack of a chosen size and lets it settle, so a test starts with the
// first load done. The width matters: 1280 shows the table and 500 the cards.
struct Pantalla {
    explicit Pantalla(int ancho = 1280, int alto = 900)
    {
        stack.resize(ancho, alto);
        valuacion = new ValuacionInventarioScreen;
        stack.push(valuacion);
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        asentar();
    }
    QStringList valoresKpi() const
    {
        QStringList valores;
        // Value and caption are joined so that one comparison covers both.
        for (const auto &k : valuacion->kpis())
            valores << k.valor + u" | "_s + k.caption;
        return valores;
    }
    PageStack stack;
    ValuacionInventarioScreen *valuacion = nullptr;
};
} // namespace

class TestValuacionInventario : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        // Fresh fakes for every test mean that the calls recorded by printing, and the answers
        // prepared for it, belong to the current test.
        m_env = std::make_unique<TestEnv>();
        m_fakes = installFakePlugins();
        SnackBar::clearLog();
    }
    void cleanup() { m_env.reset(); }

    void figurasSobreTodos();
    void categorias();
    void filtrosYOrden_data();
    void filtrosYOrden();
    void ordenesDeTexto();
    void stockNegativo();
    void csvByteAByte();
    void csvTituloYVacios();
    void guardar_data();
    void guardar();
    void sinFilasNoHayArchivo();
    void cargaFallida();
    void cargaGrandeEnOrden_data();
    void cargaGrandeEnOrden();
    void capturas_data();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
};

// The figures leave out stock at or below zero. Cost is 800 + 150 + 0 = $950 and sale 1,200 + 240
// + 120 = $1,560; the gain is $610 and 610 / 1,560 = 39.1 %. With JAL-1 counted, the cost would
// drop to $850. The pieces are 10 + 3 + 4 = 17, and -5MM and JAL-1 are the two without stock.
void TestValuacionInventario::figurasSobreTodos()
{
    tienda();
    Pantalla p;
    const QStringList figuras{u"$950.00 | 17 pzas en existencia"_s, u"$1,560.00 | A precio público actual"_s,
                              u"$610.00 | Ganancia estimada global"_s, u"39.1% | 5 claves (2 sin stock)"_s};
    QCOMPARE(p.valoresKpi(), figuras);
    QCOMPARE(p.valuacion->lineaEnVista(), u"Refacciones en vista (3)"_s);
    QCOMPARE(p.valuacion->avisoSinCosto(), u"⚠️ 1 refacciones con costo $0.00"_s);
    // Filters narrow the rows, never the figures.
    p.valuacion->elegirFiltroStock(u"agotados"_s);
    p.valuacion->elegirCategoria(u"Frenos"_s);
    p.valuacion->campoBusqueda()->setText(u"suma"_s);
    QCOMPARE(p.valoresKpi(), figuras);
    QCOMPARE(p.valuacion->avisoSinCosto(), u"⚠️ 1 refacciones con costo $0.00"_s);
    QCOMPARE(p.valuacion->lineaEnVista(), u"Refacciones en vista (1)"_s);
    // A reload keeps the choices.
    p.valuacion->_cargarDatos();
    QCOMPARE(p.valuacion->filtroStock(), u"agotados"_s);
    QCOMPARE(p.valuacion->categoria(), u"Frenos"_s);
    QCOMPARE(p.valuacion->campoBusqueda()->text(), u"suma"_s);
    QCOMPARE(claves(p.valuacion->valuacion(), p.valuacion->vista()), QStringList{u"-5MM"_s});
}

// "Frenos" and "frenos" are equal in lower case, so their order is a tie. The expected order
// agrees with the load by description, where "=SUMA(A1)" comes before "Balata".
void TestValuacionInventario::categorias()
{
    tienda();
    producto(u"BLK-1"_s, u"Blanco"_s, u"   "_s, {}, 1, 1, 1);
    producto(u"NUL-2"_s, u"Nulo"_s, u"NULL"_s, {}, 1, 1, 1);
    ValuacionInventario v;
    v.cargar(db());
    // Case kept apart, blank and "null" left out, ordered by lower case.
    QCOMPARE(v.categorias(), (QStringList{u"Todas"_s, u"frenos"_s, u"Frenos"_s, u"Lubricantes"_s}));
}

void TestValuacionInventario::filtrosYOrden_data()
{
    QTest::addColumn<QString>("categoria");
    QTest::addColumn<QString>("stock");
    QTest::addColumn<QString>("orden");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("esperado");
    const QString t = ValuacionInventario::kTodas;
    QTest::newRow("inicial") << t << u"con_stock"_s << u"inversion_desc"_s << QString()
                             << QStringList{u"ACE-1"_s, u"BAL-1"_s, u"ZAP-1"_s};
    QTest::newRow("todos") << t << u"todos"_s << u"inversion_desc"_s << QString()
                           << QStringList{u"ACE-1"_s, u"BAL-1"_s, u"-5MM"_s, u"ZAP-1"_s, u"JAL-1"_s};
    QTest::newRow("agotados") << t << u"agotados"_s << u"inversion_desc"_s << QString()
                              << QStringList{u"-5MM"_s, u"JAL-1"_s};
    QTest::newRow("sin costo") << t << u"sin_costo"_s << u"inversion_desc"_s << QString()
                               << QStringList{u"ZAP-1"_s};
    QTest::newRow("por stock") << t << u"todos"_s << u"stock_desc"_s << QString()
                               << QStringList{u"ACE-1"_s, u"ZAP-1"_s, u"BAL-1"_s, u"-5MM"_s, u"JAL-1"_s};
    // The gains are 400 for ACE-1, 120 for ZAP-1, 90 for BAL-1, 0 for -5MM and -60 for JAL-1.
    QTest::newRow("por ganancia") << t << u"todos"_s << u"utilidad_desc"_s << QString()
                                  << QStringList{u"ACE-1"_s, u"ZAP-1"_s, u"BAL-1"_s, u"-5MM"_s, u"JAL-1"_s};
    // By character codes: capitals before small letters.
    QTest::newRow("por descripción") << t << u"todos"_s << u"desc_asc"_s << QString()
                                     << QStringList{u"-5MM"_s, u"ACE-1"_s, u"BAL-1"_s, u"ZAP-1"_s, u"JAL-1"_s};
    QTest::newRow("por clave") << t << u"todos"_s << u"clave_asc"_s << QString()
                               << QStringList{u"-5MM"_s, u"ACE-1"_s, u"BAL-1"_s, u"JAL-1"_s, u"ZAP-1"_s};
    // The list of categories keeps both spellings apart, yet filtering by either one returns the
    // products of both.
    QTest::newRow("categoría en mayúsculas") << u"Frenos"_s << u"todos"_s << u"inversion_desc"_s << QString()
                                            << QStringList{u"BAL-1"_s, u"-5MM"_s};
    QTest::newRow("categoría en minúsculas") << u"frenos"_s << u"todos"_s << u"inversion_desc"_s << QString()
                                            << QStringList{u"BAL-1"_s, u"-5MM"_s};
    QTest::newRow("moto en compatibilidad o descripción") << t << u"todos"_s << u"inversion_desc"_s << u"ft150"_s
                                                          << QStringList{u"ACE-1"_s, u"BAL-1"_s};
    QTest::newRow("ubicación") << t << u"todos"_s << u"inversion_desc"_s << u"a-1"_s << QStringList{u"ACE-1"_s};
    QTest::newRow("clave con blancos") << t << u"con_stock"_s << u"inversion_desc"_s << u"  ACE "_s
                                       << QStringList{u"ACE-1"_s};
    // The search ignores case but not accents, so "jalon" does not find "jalón".
    QTest::newRow("sin acento no encuentra") << t << u"todos"_s << u"inversion_desc"_s << u"jalon"_s
                                             << QStringList{};
    QTest::newRow("con acento") << t << u"todos"_s << u"inversion_desc"_s << u"jalón"_s << QStringList{u"JAL-1"_s};
}

// Works on the valuation alone, without a screen, so a failure here points to the filter or the
// sort and not to the widgets.
void TestValuacionInventario::filtrosYOrden()
{
    QFETCH(QString, categoria);
    QFETCH(QString, stock);
    QFETCH(QString, orden);
    QFETCH(QString, texto);
    QFETCH(QStringList, esperado);
    tienda();
    ValuacionInventario v;
    v.cargar(db());
    QCOMPARE(claves(v, v.filtrar(categoria, stock, orden, texto)), esperado);
}

// The text orders compare UTF-16 units: a character past U+FFFF goes before U+E000..U+FFFF,
// though its UTF-8 bytes (the order of the read) come after; long shared starts still order.
void TestValuacionInventario::ordenesDeTexto()
{
    producto(u"K-1"_s, u"\uFB01ltro"_s, {}, {}, 1, 1, 2);
    producto(u"K-2"_s, u"\U0001F600 casco"_s, {}, {}, 1, 1, 2);
    // The longer code is saved before its sibling, so insertion order cannot pass by chance. Both
    // codes and both descriptions differ only after a long common start, and ABCD checks that a
    // text which is the start of another goes first.
    producto(u"ABCDEFGH-2"_s, u"Balata delantera FT150 larga"_s, {}, {}, 1, 1, 2);
    producto(u"ABCDEFGH-1"_s, u"Balata delantera FT150 corta"_s, {}, {}, 1, 1, 2);
    producto(u"ABCD"_s, u"Balata"_s, {}, {}, 1, 1, 2);
    ValuacionInventario v;
    v.cargar(db());
    const QString t = ValuacionInventario::kTodas;
    QCOMPARE(claves(v, v.filtrar(t, u"todos"_s, u"desc_asc"_s, {})),
             (QStringList{u"ABCD"_s, u"ABCDEFGH-1"_s, u"ABCDEFGH-2"_s, u"K-2"_s, u"K-1"_s}));
    QCOMPARE(claves(v, v.filtrar(t, u"todos"_s, u"clave_asc"_s, {})),
             (QStringList{u"ABCD"_s, u"ABCDEFGH-1"_s, u"ABCDEFGH-2"_s, u"K-1"_s, u"K-2"_s}));
}

// A row with negative stock shows its real negative values: -2 × 50 = -100 and -2 × 80 = -160, a
// gain of -60. The margin is set to 0, although -60 / -160 would give a misleading 37.5 %.
void TestValuacionInventario::stockNegativo()
{
    tienda();
    ValuacionInventario v;
    v.cargar(db());
    const std::vector<int> vista = v.filtrar(ValuacionInventario::kTodas, u"agotados"_s, u"clave_asc"_s, u"jal"_s);
    QCOMPARE(vista.size(), size_t(1));
    const ProductoValuado &p = v.producto(vista.front());
    QCOMPARE(p.valorCosto(), -100.0);
    QCOMPARE(p.valorVenta(), -160.0);
    QCOMPARE(p.utilidad(), -60.0);
    QCOMPARE(p.margen(), 0.0);
    QCOMPARE(p.estado(), u"AGOTADO"_s);
}

void TestValuacionInventario::csvByteAByte()
{
    tienda();
    ValuacionInventario v;
    v.cargar(db());
    const QByteArray csv = v.csv(v.filtrar(ValuacionInventario::kTodas, u"todos"_s, u"inversion_desc"_s, {}),
                                 ValuacionInventario::kTodas, Clock::now());
    // QCOMPARE leaves the function when it fails, so the real output has to be written to the
    // temporary folder before it, to be compared with the fixture by hand.
    if (csv != csvTodos()) {
        QFile salida(QDir::temp().filePath(u"valuacion_real.csv"_s));
        if (salida.open(QIODevice::WriteOnly))
            salida.write(csv);
    }
    QCOMPARE(csv, csvTodos());
    QCOMPARE(ValuacionInventario::nombreArchivo(Clock::now()), u"Valuacion_Inventario_20250309_1030.csv"_s);
}

// An export without rows still has its heading and its totals line. Quotes in the category are
// doubled, as CSV asks, and the totals read 0.00 and 0.0% with no division by the zero sale value.
// Lines end in a bare line feed.
void TestValuacionInventario::csvTituloYVacios()
{
    tienda();
    ValuacionInventario v;
    v.cargar(db());
    const QString texto = QString::fromUtf8(v.csv({}, u"Frenos \"Pro\""_s, Clock::now()));
    const QStringList lineas = texto.split(u'\n');
    QCOMPARE(lineas.at(2), u"\"Filtro Categoria: Frenos \"\"Pro\"\"\""_s);
    QCOMPARE(lineas.at(3), u"\"Total Articulos Reportados: 0\""_s);
    QCOMPARE(lineas.at(7), u"\"TOTALES\",\"-- RESUMEN GENERAL --\",\"\",\"\",\"\",0.00,,0.00,,0.00,0.00,0.0%,\"\""_s);
    QVERIFY(!texto.contains(u'\r'));
}

// For the failure the message is only the start of the text, since the reason follows it. An empty
// message means that nothing must be shown.
void TestValuacionInventario::guardar_data()
{
    QTest::addColumn<QString>("respuesta"); // "guardado", "cancelado" or "falla"
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("guardado") << u"guardado"_s
                              << u"✓ Archivo \"Valuacion_Inventario_20250309_1030.csv\" generado exitosamente. "
                                 "Ábrelo en Excel con formato y fórmulas."_s;
    QTest::newRow("cancelado") << u"cancelado"_s << QString();
    QTest::newRow("falla") << u"falla"_s << u"Error al exportar inventario: "_s;
}

// The same bytes and file name must reach the save dialog whatever its answer, so they are checked
// before the outcome. Cancelling is not an error and stays silent.
void TestValuacionInventario::guardar()
{
    QFETCH(QString, respuesta);
    QFETCH(QString, mensaje);
    tienda();
    Pantalla p;
    // The screen starts with the stock filter on products in stock, so it is widened to match the
    // fixture. The sort stays at its initial cost order, which the fixture also uses.
    p.valuacion->elegirFiltroStock(u"todos"_s);
    // The cancelled case prepares no answer: the fake's own reply, with nothing set, stands for
    // the user closing the dialog.
    if (respuesta == u"guardado"_s)
        m_fakes.printing->setSaveAnswer(m_env->root() + u"/valuacion.csv"_s);
    else if (respuesta == u"falla"_s)
        m_fakes.printing->setFailure(u"Disco lleno"_s);
    QTest::mouseClick(p.valuacion->findChild<QPushButton *>(u"btnExportarExcel"_s), Qt::LeftButton);
    asentar();
    const auto llamadas = m_fakes.printing->callsTo(u"saveFile"_s);
    QCOMPARE(llamadas.size(), 1);
    QCOMPARE(llamadas.constFirst().args.value(u"fileName"_s).toString(), u"Valuacion_Inventario_20250309_1030.csv"_s);
    QCOMPARE(llamadas.constFirst().args.value(u"bytes"_s).toByteArray(), csvTodos());
    if (mensaje.isEmpty()) {
        QVERIFY(SnackBar::log().isEmpty());
    } else {
        QVERIFY2(SnackBar::lastText().startsWith(mensaje), qPrintable(SnackBar::lastText()));
        if (respuesta == u"falla"_s)
            QVERIFY(SnackBar::lastText().contains(u"Disco lleno"_s));
    }
}

// With no rows the export stops before the save dialog opens and says why. The margin, the fourth
// figure, reads 0.0% for an empty shop.
void TestValuacionInventario::sinFilasNoHayArchivo()
{
    Pantalla p;
    QCOMPARE(p.valuacion->cuerpoVisible(), u"vacio"_s);
    QCOMPARE(p.valuacion->kpis().at(3).valor, u"0.0%"_s);
    QTest::mouseClick(p.valuacion->findChild<QPushButton *>(u"btnExportarExcel"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(SnackBar::lastText(), u"No hay productos para exportar con los filtros actuales."_s);
    QVERIFY(m_fakes.printing->callsTo(u"saveFile"_s).isEmpty());
}

// The load must give the same result both ways, so the whole test runs once on the plain database
// and once inside a transaction.
void TestValuacionInventario::cargaGrandeEnOrden_data()
{
    QTest::addColumn<bool>("enTransaccion");
    QTest::newRow("por partes") << false;
    QTest::newRow("en una conexión (dentro de una transacción)") << true;
}

// Enough products for the read by ranges: the order is the store's own, ties by id, an empty
// text first, and each product keeps its own search key.
void TestValuacionInventario::cargaGrandeEnOrden()
{
    QFETCH(bool, enTransaccion);
    QList<QVariantList> filas;
    const QStringList nombres{u"Balata"_s, u"balata"_s, u"Árbol"_s, u"Zapata"_s, u"Ñeque"_s, u"aceite"_s, u"Cadena 😀"_s};
    for (int i = 0; i < 9000; ++i) {
        // Ids with gaps, so the ranges hold uneven numbers of rows.
        const qint64 id = 1 + i + (i / 1000) * 350;
        // Names repeat every 7 rows and suffixes every 13, so the same description returns every
        // 91 rows and ties are plentiful. Every 97th row has an empty description.
        const QString descripcion = i % 97 == 0 ? QString(u""_s) : nombres.at(i % nombres.size()) + u" %1"_s.arg(i % 13);
        filas << QVariantList{id, u"K%1Q"_s.arg(i), descripcion, double(i % 7), 10.0, 20.0};
    }
    db().insertarMuchos(u"productos"_s,
                        {u"id"_s, u"clave"_s, u"descripcion"_s, u"stock"_s, u"costo"_s, u"precio_publico"_s}, filas);
    // The expected order is asked of the database itself, so the test follows its collation
    // without repeating the rules here.
    QStringList esperado;
    db().leer(u"SELECT clave FROM productos ORDER BY descripcion, id"_s, {},
              [&esperado](const Fila &f) { esperado << f.texto(0); });

    ValuacionInventario v;
    if (enTransaccion)
        db().transaction([&v](Database &tx) { v.cargar(tx); });
    else
        v.cargar(db());
    QCOMPARE(v.size(), qsizetype(esperado.size()));
    for (int i = 0; i < int(v.size()); ++i) {
        if (v.producto(i).clave != esperado.at(i))
            QFAIL(qPrintable(u"posición %1: %2 en lugar de %3"_s.arg(i).arg(v.producto(i).clave, esperado.at(i))));
    }
    // The letters around the number make the search exact: "k613q" matches K613Q but not K6130Q.
    // The step of 613 tries 15 codes spread over the whole load.
    for (int i = 0; i < 9000; i += 613) {
        const std::vector<int> vista = v.filtrar(ValuacionInventario::kTodas, u"todos"_s, u"clave_asc"_s, u"k%1q"_s.arg(i));
        QCOMPARE(vista.size(), size_t(1));
        QCOMPARE(v.producto(vista.front()).clave, u"K%1Q"_s.arg(i));
    }
}

// The same failure has two outcomes. With nothing loaded yet, the body turns into an error with a
// retry button; with rows on show, they stay and a snack bar tells the reason.
void TestValuacionInventario::cargaFallida()
{
    tienda();
    // The text is part of the SQL of the load, and it is set before the screen exists so that the
    // first load fails. The failure is spent by that one query, which is why the retry works and a
    // second one is injected later.
    db().injectFailure(u"unidad_medida FROM productos"_s);
    Pantalla p;
    // Told in red with its reason, never as an empty valuation.
    QCOMPARE(p.valuacion->cuerpoVisible(), u"error"_s);
    QVERIFY(!p.valuacion->findChild<QLabel *>(u"lblErrorValuacion"_s)->text().isEmpty());
    QTest::mouseClick(p.valuacion->findChild<QPushButton *>(u"btnReintentarValuacion"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(p.valuacion->cuerpoVisible(), u"tabla"_s);
    // A reload that fails keeps what was shown.
    db().injectFailure(u"unidad_medida FROM productos"_s);
    p.valuacion->_cargarDatos();
    QCOMPARE(p.valuacion->cuerpoVisible(), u"tabla"_s);
    QCOMPARE(p.valuacion->vista().size(), size_t(3));
    QVERIFY(SnackBar::lastText().startsWith(u"Error al cargar valuación de inventario: "_s));
}

void TestValuacionInventario::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QString>("cuerpo");
    QTest::newRow("1280") << 1280 << u"tabla"_s;
    QTest::newRow("500") << 500 << u"tarjetas"_s;
}

// Checks that the width picks the right body, then saves a picture of it with the width in its
// name, so the two rows do not overwrite each other.
void TestValuacionInventario::capturas()
{
    QFETCH(int, ancho);
    QFETCH(QString, cuerpo);
    tienda();
    Pantalla p(ancho, 900);
    p.valuacion->elegirFiltroStock(u"todos"_s);
    asentar();
    QCOMPARE(p.valuacion->cuerpoVisible(), cuerpo);
    saveScreenshot(&p.stack, u"valuacion_inventario_%1"_s.arg(ancho));
}

QTEST_MAIN(TestValuacionInventario)
#include "test_valuacion_inventario.moc"
