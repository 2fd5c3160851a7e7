#include "database/database_helper.h"
#include "features/clientes/presentation/cliente_form_screen.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/home/presentation/buscador_global_dialog.h"
#include "features/home/presentation/home_screen.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "navigation/page_stack.h"
#include "support/temporizador_manual.h"
#include "support/test_env.h"
#include "widgets/aplicar_tema.h"
#include "widgets/etiqueta_elidida.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
void sembrar(Database &db)
{
    db.execute(u"INSERT INTO clientes (id, nombre, telefono, rfc, fecha_registro) VALUES "
               "(1, 'Pedro Salinas', '5512345678', 'SAPP800101AAA', '2025-01-01'), "
               "(2, 'Marta Ruíz', '5599990000', '', '2025-01-01')"_s);
    db.execute(u"INSERT INTO motocicletas (id, cliente_id, marca_modelo, placas, fecha_registro) VALUES "
               "(1, 1, 'Italika FT150', 'ABC-123', '2025-01-01'), (2, 2, 'Honda Cargo 150', 'XYZ-987', '2025-01-01')"_s);
    db.execute(u"INSERT INTO ordenes_servicio (id, folio, cliente_id, motocicleta_id, fecha_ingreso, estado, total, "
               "fotos_recepcion) VALUES (1, 'OT-0001', 1, 1, '2025-03-01', 'en_reparacion', 1500, '[]'), "
               "(2, 'OT-0002', 2, 2, '2025-03-02', 'terminado', 800, NULL)"_s);
    db.execute(u"INSERT INTO cotizaciones (id, folio, cliente_id, motocicleta_id, fecha, total, estado) VALUES "
               "(1, 'COT-0001', 2, 2, '2025-03-01', 300, 'borrador'), (3, 'COT-0003', 1, 1, '2025-03-02', 450, 'Enviada')"_s);
    db.execute(u"INSERT INTO productos (clave, descripcion, compatibilidad, categoria, precio_publico, precio1, "
               "preciodeventa, stock) VALUES "
               "('BAL-001', 'Balata delantera', 'Italika FT150', 'Frenos', 0, 0, 150, 5), "
               "('ACE-201', 'Aceite 4T 20W50', 'Universal', 'Lubricantes', 120, 120, 120, 2.5)"_s);
    for (int i = 0; i < 30; ++i)
        db.execute(u"INSERT INTO productos (clave, descripcion, precio_publico) VALUES (?, ?, 10)"_s,
                   {u"FIL-%1"_s.arg(i, 3, 10, QLatin1Char('0')), u"Filtro %1"_s.arg(i, 2, 10, QLatin1Char('0'))});
}

QStringList secciones(_BuscadorGlobalDialog &dialog)
{
    QStringList titles;
    for (auto *section : dialog.findChildren<QWidget *>(u"seccionHits"_s))
        titles << section->property("titulo").toString();
    return titles;
}

void pulsar(QWidget *widget)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}
} // namespace

class TestBuscadorGlobal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void queries_data();
    void queries();
    void views();
    void debounce();
    void chips();
    void rows();
    void newRecordsAreFoundAndLongListsCapped();
    void pickingOpensTheRecord_data();
    void pickingOpensTheRecord();
    void dashboardOpensIt();

private:
    std::unique_ptr<TestEnv> m_env;
    std::shared_ptr<TemporizadorManual> m_reloj;
};

void TestBuscadorGlobal::initTestCase()
{
    const QDir fonts(QStringLiteral(RAVELTO_DATA_DIR "/fonts"));
    for (const QString &file : fonts.entryList({u"*.otf"_s, u"*.ttf"_s}))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    aplicarTema(qApp);
}

void TestBuscadorGlobal::init()
{
    m_env = std::make_unique<TestEnv>();
    m_reloj = std::make_shared<TemporizadorManual>();
    Temporizador::instalar(m_reloj);
    sembrar(DatabaseHelper::instance().database());
}

void TestBuscadorGlobal::cleanup()
{
    Temporizador::instalar(nullptr);
    m_env.reset();
}

void TestBuscadorGlobal::queries_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("folios");     // orders and quotes found
    QTest::addColumn<QStringList>("clientes");
    QTest::addColumn<QStringList>("claves");
    // "COT-0001" holds "OT-0001" too.
    QTest::newRow("folio de orden") << u"OT-0001"_s << QStringList{u"OT-0001"_s, u"COT-0001"_s} << QStringList{}
                                    << QStringList{};
    QTest::newRow("folio en minusculas") << u"cot-0003"_s << QStringList{u"COT-0003"_s} << QStringList{} << QStringList{};
    QTest::newRow("cliente sin acentos") << u"salinas"_s << QStringList{u"OT-0001"_s, u"COT-0003"_s}
                                         << QStringList{u"Pedro Salinas"_s} << QStringList{};
    // Accents and capitals never stand in the way, typed or stored.
    QTest::newRow("sin acento lo que lleva acento") << u"ruiz"_s << QStringList{u"OT-0002"_s, u"COT-0001"_s}
                                                    << QStringList{u"Marta Ruíz"_s} << QStringList{};
    QTest::newRow("mayuscula acentuada") << u"RUÍZ"_s << QStringList{u"OT-0002"_s, u"COT-0001"_s}
                                         << QStringList{u"Marta Ruíz"_s} << QStringList{};
    QTest::newRow("placas") << u"xyz-987"_s << QStringList{u"OT-0002"_s, u"COT-0001"_s} << QStringList{u"Marta Ruíz"_s}
                            << QStringList{};
    QTest::newRow("modelo") << u"FT150"_s << QStringList{u"OT-0001"_s, u"COT-0003"_s} << QStringList{u"Pedro Salinas"_s}
                            << QStringList{u"BAL-001"_s};
    QTest::newRow("clave de refaccion") << u"bal-001"_s << QStringList{} << QStringList{} << QStringList{u"BAL-001"_s};
    QTest::newRow("categoria") << u"lubricantes"_s << QStringList{} << QStringList{} << QStringList{u"ACE-201"_s};
}

void TestBuscadorGlobal::queries()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, folios);
    QFETCH(QStringList, clientes);
    QFETCH(QStringList, claves);
    const ResultadosBusqueda r = BuscadorGlobal::buscar(u"  "_s + texto + u" "_s);
    // The same answer after a write elsewhere rebuilt the cached keys.
    DatabaseHelper::instance().database().execute(u"UPDATE clientes SET notas = 'x' WHERE id = 2"_s);
    const ResultadosBusqueda again = BuscadorGlobal::buscar(texto);
    QCOMPARE(again.total(), r.total());
    QStringList found;
    for (const Rows *rows : {&r.ordenes, &r.cotizaciones})
        for (const Row &row : *rows)
            found << rowText(row, u"folio"_s);
    QCOMPARE(found, folios);
    QStringList names;
    for (const Row &row : r.clientes)
        names << rowText(row, u"nombre"_s);
    QCOMPARE(names, clientes);
    QStringList codes;
    for (const Row &row : r.productos)
        codes << rowText(row, u"clave"_s);
    QCOMPARE(codes, claves);
}

void TestBuscadorGlobal::views()
{
    PageStack stack;
    stack.resize(1100, 800);
    stack.show();
    _BuscadorGlobalDialog dialog(QString(), {}, &stack);
    QCOMPARE(dialog.vista(), u"inicial"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"tituloBuscador"_s)->text(), u"Buscador Global Inteligente"_s);
    QStringList sugerencias;
    for (auto *chip : dialog.findChildren<QPushButton *>(u"sugerencia"_s))
        sugerencias << chip->text();
    QCOMPARE(sugerencias, (QStringList{u"Italika"_s, u"FT150"_s, u"Balatas"_s, u"Aceite"_s, u"OT-"_s}));
    dialog.show();
    saveScreenshot(&dialog, u"buscador_inicial"_s);

    dialog.campo()->setText(u"zzzz"_s);
    dialog._buscar(u"zzzz"_s);
    QCOMPARE(dialog.vista(), u"sinResultados"_s);
    QCOMPARE(dialog.findChild<QLabel *>(u"textoSinResultados"_s)->text(),
             u"No se encontraron coincidencias para \"zzzz\""_s);

    // "OT-" is in every order folio and in every quote folio ("COT-...").
    QTest::mouseClick([&] {
        dialog.campo()->clear();
        dialog._buscar(QString());
        return dialog.findChildren<QPushButton *>(u"sugerencia"_s).constLast();
    }(), Qt::LeftButton);
    QCOMPARE(dialog.campo()->text(), u"OT-"_s);
    QCOMPARE(dialog.resultados().ordenes.size(), 2);
    QCOMPARE(dialog.resultados().cotizaciones.size(), 2);
    saveScreenshot(&dialog, u"buscador_resultados"_s);

    // Blanks show the start view and drop the hits.
    dialog.campo()->setText(u"   "_s);
    dialog._buscar(u"   "_s);
    QCOMPARE(dialog.vista(), u"inicial"_s);
    QCOMPARE(dialog.resultados().total(), 0);

    // A failing read keeps the earlier hits.
    dialog.campo()->setText(u"OT-"_s);
    dialog._buscar(u"OT-"_s);
    DatabaseHelper::instance().database().injectFailure(u"productos"_s);
    dialog.campo()->setText(u"FT150"_s);
    dialog._buscar(u"FT150"_s);
    QCOMPARE(dialog.resultados().ordenes.size(), 2);
}

void TestBuscadorGlobal::debounce()
{
    PageStack stack;
    _BuscadorGlobalDialog dialog(QString(), {}, &stack);
    for (const QString &text : {u"f"_s, u"fr"_s, u"fre"_s}) {
        dialog.campo()->setText(text);
        dialog._onSearchChanged(text);
        m_reloj->avanzar(150);
    }
    QCOMPARE(dialog.busquedas(), 0);
    m_reloj->avanzar(49);
    QCOMPARE(dialog.busquedas(), 0);
    m_reloj->avanzar(1);
    QCOMPARE(dialog.busquedas(), 1);  // one search, for the last text, 200 ms after the last key
    QCOMPARE(dialog.resultados().productos.size(), 1);  // "fre" is in the category "Frenos"
    m_reloj->avanzar(1000);
    QCOMPARE(dialog.busquedas(), 1);
}

void TestBuscadorGlobal::chips()
{
    PageStack stack;
    _BuscadorGlobalDialog dialog(u"FT150"_s, {}, &stack);  // searched at once
    QCOMPARE(dialog.vista(), u"resultados"_s);
    QStringList chips;
    for (auto *chip : dialog.findChildren<QPushButton *>(u"chip"_s))
        chips << chip->text();
    QCOMPARE(chips, (QStringList{u"Todos (4)"_s, u"Órdenes (1)"_s, u"Cotizaciones (1)"_s, u"Clientes (1)"_s,
                                 u"Refacciones (1)"_s}));
    QCOMPARE(secciones(dialog), (QStringList{u"Órdenes de Trabajo / Taller"_s, u"Cotizaciones y Presupuestos"_s,
                                             u"Clientes y Motocicletas"_s, u"Refacciones en Inventario"_s}));
    dialog.seleccionarFiltro(u"Clientes"_s);
    QCOMPARE(secciones(dialog), QStringList{u"Clientes y Motocicletas"_s});
    // A new search without customers keeps the filter and shows nothing until another chip.
    dialog.campo()->setText(u"OT-0002"_s);
    dialog._buscar(u"OT-0002"_s);
    QCOMPARE(dialog.filtro(), u"Clientes"_s);
    QVERIFY(secciones(dialog).isEmpty());
    dialog.seleccionarFiltro(u"Todos"_s);
    QCOMPARE(secciones(dialog), QStringList{u"Órdenes de Trabajo / Taller"_s});

    // At most 25 products, by description.
    dialog.campo()->setText(u"filtro"_s);
    dialog._buscar(u"filtro"_s);
    QCOMPARE(dialog.resultados().productos.size(), 25);
    QCOMPARE(rowText(dialog.resultados().productos.constFirst(), u"descripcion"_s), u"Filtro 00"_s);
}

void TestBuscadorGlobal::rows()
{
    PageStack stack;
    _BuscadorGlobalDialog dialog(u"a"_s, {}, &stack);
    QHash<QString, QString> second;
    QHash<QString, QString> amounts;
    for (auto *row : dialog.findChildren<QFrame *>(u"filaHit"_s)) {
        auto *first = row->findChild<QWidget *>(u"primeraLinea"_s);
        auto *elided = qobject_cast<EtiquetaElidida *>(first);
        const QString key = elided ? elided->textoCompleto() : qobject_cast<QLabel *>(first)->text();
        second.insert(key, row->findChild<EtiquetaElidida *>(u"segundaLinea"_s)->textoCompleto());
        if (auto *amount = row->findChild<QLabel *>(u"montoHit"_s))
            amounts.insert(key, amount->text());
    }
    QCOMPARE(second.value(u"OT-0001"_s), u"Pedro Salinas • Italika FT150 (ABC-123)"_s);
    QCOMPARE(amounts.value(u"OT-0001"_s), u"$1,500.00"_s);
    QCOMPARE(second.value(u"Pedro Salinas"_s), u"Tel: 5512345678 • RFC: SAPP800101AAA • 1 moto"_s);
    QVERIFY(!amounts.contains(u"Pedro Salinas"_s));
    QCOMPARE(second.value(u"Balata delantera"_s), u"Italika FT150 • Stock: 5"_s);
    // The selling price, not precio1 alone.
    QCOMPARE(amounts.value(u"Balata delantera"_s), u"$150.00"_s);
    QCOMPARE(second.value(u"Aceite 4T 20W50"_s), u"Universal • Stock: 2.5"_s);
    const auto badges = dialog.findChildren<QLabel *>(u"insigniaHit"_s);
    QStringList texts;
    for (auto *badge : badges)
        texts << badge->text();
    QVERIFY(texts.contains(u"EN REPARACION"_s));
    QVERIFY(texts.contains(u"ENVIADA"_s));
}

void TestBuscadorGlobal::newRecordsAreFoundAndLongListsCapped()
{
    QCOMPARE(BuscadorGlobal::buscar(u"OT-0150"_s).total(), 0);
    Database &db = DatabaseHelper::instance().database();
    db.transaction([](Database &tx) {
        for (int i = 3; i <= 160; ++i)
            tx.execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado) VALUES (?, 2, 'x', 'recepcion')"_s,
                       {u"OT-%1"_s.arg(i, 4, 10, QLatin1Char('0'))});
    });
    QCOMPARE(BuscadorGlobal::buscar(u"OT-0150"_s).ordenes.size(), 1);
    const ResultadosBusqueda marta = BuscadorGlobal::buscar(u"marta"_s);
    QCOMPARE(marta.totalOrdenes, 159);
    QCOMPARE(marta.ordenes.size(), BuscadorGlobal::kMaxFilas);
    QCOMPARE(rowText(marta.ordenes.constFirst(), u"folio"_s), u"OT-0160"_s);  // newest first
    QVERIFY(!marta.ordenes.constFirst().contains(u"fotos_recepcion"_s));
    PageStack stack;
    _BuscadorGlobalDialog dialog(u"marta"_s, {}, &stack);
    QCOMPARE(dialog.findChildren<QFrame *>(u"filaHit"_s).size(), BuscadorGlobal::kMaxFilas + 2);
    QCOMPARE(dialog.findChild<QLabel *>(u"textoMasResultados"_s)->text(),
             u"Mostrando 100 de 159. Escribe más para acotar la búsqueda."_s);
}

void TestBuscadorGlobal::pickingOpensTheRecord_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("tipo");
    QTest::addColumn<QString>("pantalla");
    QTest::newRow("orden") << u"OT-0002"_s << 0 << u"ordenServicioDetalleScreen"_s;
    QTest::newRow("cotizacion") << u"COT-0003"_s << 1 << u"cotizacionDetalleScreen"_s;
    QTest::newRow("cliente") << u"Marta"_s << 2 << u"clienteFormScreen"_s;
    QTest::newRow("refaccion") << u"ACE-201"_s << 3 << u"productoDetalleScreen"_s;
}

void TestBuscadorGlobal::pickingOpensTheRecord()
{
    QFETCH(QString, texto);
    QFETCH(int, tipo);
    QFETCH(QString, pantalla);
    PageStack stack;
    stack.push(new QWidget);
    int actualizaciones = 0;
    auto *dialog = new _BuscadorGlobalDialog(texto, [&actualizaciones] { ++actualizaciones; }, stack.top());
    QFrame *hit = nullptr;
    for (auto *row : dialog->findChildren<QFrame *>(u"filaHit"_s)) {
        if (row->property("tipo").toInt() == tipo)
            hit = row;
    }
    QVERIFY(hit);
    pulsar(hit);
    QCOMPARE(stack.top()->objectName(), pantalla);
    if (auto *orden = qobject_cast<OrdenServicioDetalleScreen *>(stack.top()))
        QCOMPARE(orden->ordenId(), 2);
    if (auto *cotizacion = qobject_cast<CotizacionDetalleScreen *>(stack.top()))
        QCOMPARE(cotizacion->cotizacionId(), 3);
    if (auto *cliente = qobject_cast<ClienteFormScreen *>(stack.top()))
        QCOMPARE(rowText(cliente->cliente(), u"telefono"_s), u"5599990000"_s);
    if (auto *producto = qobject_cast<ProductoDetalleScreen *>(stack.top())) {
        QCOMPARE(rowText(producto->producto(), u"clave"_s), u"ACE-201"_s);
        QVERIFY(!producto->tieneAlRecargar());
    }
    QCOMPARE(actualizaciones, 0);
    QVERIFY(stack.pop());
    QCOMPARE(actualizaciones, 1);
    delete dialog;
}

void TestBuscadorGlobal::dashboardOpensIt()
{
    PageStack stack;
    stack.resize(1280, 800);
    stack.show();
    auto *home = new HomeScreen(u"taller"_s, u"Motos"_s, {}, {});
    stack.push(home);
    QCoreApplication::processEvents();
    auto *field = home->findChild<QLineEdit *>(u"txtBuscar"_s);
    field->setText(u"OT-0001"_s);
    QTest::keyClick(field, Qt::Key_Return);
    auto *dialog = stack.findChild<_BuscadorGlobalDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->campo()->text(), u"OT-0001"_s);
    QCOMPARE(dialog->resultados().ordenes.size(), 1);
    const int antes = home->recargas();
    dialog->reject();
    QCOMPARE(home->recargas(), antes);  // closing without a pick reloads nothing
}

QTEST_MAIN(TestBuscadorGlobal)
#include "test_buscador_global.moc"
