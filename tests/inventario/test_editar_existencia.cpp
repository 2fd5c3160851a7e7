// The stock adjustment: the exact ledger row it writes, a sale made while it was open, a
// failing insert, its checks, the success notice and the page's result.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/inventario/libro_inventario.h"
#include "features/inventario/presentation/editar_existencia_screen.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "widgets/boton_progreso.h"
#include "widgets/campo_formulario.h"
#include "widgets/snack_bar.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
Database &db()
{
    return DatabaseHelper::instance().database();
}

// The stock is set by a direct UPDATE after the product is saved, so the fixture adds no
// adjustment of its own and the tests can count ledger rows from zero. The default key is the one
// filaExacta() expects in the SKU label and in the ledger row.
qint64 producto(const QVariant &stock, const QString &clave = u"BAL-1"_s)
{
    const qint64 id = DatabaseHelper::instance().catalogo().saveProducto(
        Row{{u"clave"_s, clave}, {u"descripcion"_s, u"Balata trasera"_s}, {u"precio_publico"_s, 80.0}});
    // The stock as an older file may hold it, NULL included.
    db().execute(u"UPDATE productos SET stock = ? WHERE id = ?"_s, {stock, id});
    return id;
}

// A product that is no longer stored comes back as an empty row, not as a failure at this point.
Row fila(qint64 id)
{
    return DatabaseHelper::instance().catalogo().getProductoById(id).value_or(Row{});
}

// Ordered by id, so the last row is the newest one; ventaEntreAbrirYGuardar() relies on that to
// tell the adjustment from the sale before it.
Rows libro(qint64 id)
{
    return db().rawQuery(u"SELECT * FROM inventario_movimientos WHERE producto_id = ? ORDER BY id"_s, {id});
}

// Reads the product and records the movement in one transaction, with the sign turned: 3 pieces
// sold are a difference of -3. The lookup is dereferenced unchecked, so id must name a stored
// product.
void vender(qint64 id, double piezas)
{
    db().transaction([&](Database &tx) {
        LibroInventario::registrar(tx, id, *LibroInventario::producto(tx, id), -piezas, u"Venta"_s, u"VTA-1"_s, {},
                                   u"2025-03-09T10:00:00.000"_s);
    });
}

// Puts the page on a real stack above a plain root widget, so a test can see whether the page is
// still open and what it handed back on closing. The product row is read once, before the page is
// built, so later changes in the database are not in it.
struct Pantalla {
    explicit Pantalla(const Row &producto, int ancho = 1000, int alto = 900)
    {
        stack.resize(ancho, alto);
        stack.push(raiz);
        pagina = new EditarExistenciaScreen(producto);
        // Collects what the page returns when it leaves the stack: true after the notice is
        // accepted, an invalid QVariant when the user just goes back. The list stays empty while
        // the page is open.
        stack.push(pagina, raiz, [this](const QVariant &r) { resultados << r; });
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        asentar();
    }
    CampoFormulario *campo() const { return pagina->findChild<CampoFormulario *>(u"campoNuevaExistencia"_s); }
    // Empties the field before inserting, so an empty text really leaves it blank instead of
    // keeping the prefilled stock.
    void escribir(const QString &texto)
    {
        QLineEdit *edit = campo()->editor();
        edit->selectAll();
        edit->del();
        edit->insert(texto);
    }
    void guardar()
    {
        QTest::mouseClick(pagina->findChild<BotonProgreso *>(u"btnGuardarExistencia"_s), Qt::LeftButton);
        asentar();
    }
    // Second half of a save: guardar() leaves the notice open, and the page closes once it is
    // accepted here. A failed QVERIFY returns from this helper alone, so the calling test goes on
    // to its next line.
    void aceptarAviso()
    {
        QDialog *aviso = pagina->avisoExito();
        QVERIFY(aviso);
        QTest::mouseClick(aviso->findChild<QPushButton *>(u"btnAceptarExistencia"_s), Qt::LeftButton);
        asentar();
    }
    QString texto(const QString &nombre) const { return pagina->findChild<QLabel *>(nombre)->text(); }

    PageStack stack;
    // Created by its initialiser before the constructor body runs, which needs it both as the
    // first page and as the origin of the second push.
    QWidget *raiz = new QWidget;
    EditarExistenciaScreen *pagina = nullptr;
    QList<QVariant> resultados;
};
} // namespace

class TestEditarExistencia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // QtTest runs this before each data row too, so every row starts with its own TestEnv and can
    // save BAL-1 again. The snack bar log is static and would otherwise carry a message over from
    // the row before.
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        SnackBar::clearLog();
    }
    void cleanup() { m_env.reset(); }

    void filaExacta_data();
    void filaExacta();
    void ventaEntreAbrirYGuardar();
    void insercionFallida();
    void productoBorrado();
    void validacion_data();
    void validacion();
    void regresarNoEscribe();
    void detalleAbreYRecarga();
    void capturas_data();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
};

void TestEditarExistencia::filaExacta_data()
{
    QTest::addColumn<QVariant>("stock");   // as stored; invalid = NULL
    QTest::addColumn<QString>("mostrado"); // the box and the prefilled field
    QTest::addColumn<QString>("tecleado");
    // Index into EditarExistenciaScreen::kMotivos, which is also the position in the combo box.
    QTest::addColumn<int>("motivo");
    QTest::addColumn<QString>("notas");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<double>("anterior");
    QTest::addColumn<double>("nueva");
    QTest::addColumn<double>("diferencia");
    QTest::addColumn<QString>("notasGuardadas");
    QTest::newRow("sube") << QVariant(4.0) << u"4"_s << u"10"_s << 2 << u"  Caja nueva  "_s << u"entrada"_s << 4.0
                          << 10.0 << 6.0 << u"Caja nueva"_s;
    // Negative stock is accepted: from 4 to -3 the difference is -7, and its sign makes the row a
    // "salida".
    QTest::newRow("baja a negativo") << QVariant(4.0) << u"4"_s << u"-3"_s << 3 << QString() << u"salida"_s << 4.0
                                     << -3.0 << -7.0 << QString();
    // Saving the same count still writes a row, with difference 0 and type "entrada"; notes made
    // of blanks are stored as empty text.
    QTest::newRow("sin cambio") << QVariant(12.0) << u"12"_s << u"12"_s << 0 << u"   "_s << u"entrada"_s << 12.0
                                << 12.0 << 0.0 << QString();
    // Blanks around the number are ignored and decimals are kept: 7.25 - 2.5 = 4.75.
    QTest::newRow("fracción con blancos") << QVariant(2.5) << u"2.5"_s << u"  7.25 "_s << 0 << QString()
                                          << u"entrada"_s << 2.5 << 7.25 << 4.75 << QString();
    // A NULL stock is shown and counted as 0, so typing 5 gives a difference of 5.
    QTest::newRow("sin stock guardado") << QVariant() << u"0"_s << u"5"_s << 4 << QString() << u"entrada"_s << 0.0
                                        << 5.0 << 5.0 << QString();
}

void TestEditarExistencia::filaExacta()
{
    QFETCH(QVariant, stock);
    QFETCH(QString, mostrado);
    QFETCH(QString, tecleado);
    QFETCH(int, motivo);
    QFETCH(QString, notas);
    QFETCH(QString, tipo);
    QFETCH(double, anterior);
    QFETCH(double, nueva);
    QFETCH(double, diferencia);
    QFETCH(QString, notasGuardadas);
    // The invalid QVariant of the data table becomes a null of type double here, which is bound as
    // SQL NULL.
    const qint64 id = producto(stock.isValid() ? stock : QVariant(QMetaType::fromType<double>()));
    Pantalla p(fila(id));
    QCOMPARE(p.texto(u"lblExistenciaAnterior"_s), mostrado);
    QCOMPARE(p.campo()->text(), mostrado);
    QCOMPARE(p.texto(u"lblSkuExistencia"_s), u"SKU: BAL-1"_s);
    p.escribir(tecleado);
    p.pagina->findChild<QComboBox *>(u"menuMotivo"_s)->setCurrentIndex(motivo);
    p.pagina->findChild<QPlainTextEdit *>(u"campoNotasExistencia"_s)->setPlainText(notas);
    p.guardar();
    // Saved, then told; the page waits for the notice.
    QCOMPARE(p.stack.top(), static_cast<QWidget *>(p.pagina));
    QVERIFY(p.resultados.isEmpty());
    p.aceptarAviso();
    QCOMPARE(p.resultados, QList<QVariant>{true});
    QCOMPARE(p.stack.top(), p.raiz);

    const Rows filas = libro(id);
    QCOMPARE(filas.size(), 1);
    const Row &r = filas.constFirst();
    QCOMPARE(rowText(r, u"tipo"_s), tipo);
    QCOMPARE(rowDouble(r, u"cantidad_anterior"_s), anterior);
    QCOMPARE(rowDouble(r, u"cantidad_nueva"_s), nueva);
    QCOMPARE(rowDouble(r, u"diferencia"_s), diferencia);
    // The ledger holds the text of the reason, not its index.
    QCOMPARE(rowText(r, u"motivo"_s), EditarExistenciaScreen::kMotivos.at(motivo));
    QCOMPARE(rowText(r, u"folio_referencia"_s), u"AJUSTE-MANUAL"_s);
    QCOMPARE(rowText(r, u"clave"_s), u"BAL-1"_s);
    QCOMPARE(rowText(r, u"descripcion"_s), u"Balata trasera"_s);
    // Blank notes are an empty text, not NULL.
    QVERIFY(r.contains(u"notas"_s));
    QCOMPARE(rowText(r, u"notas"_s), notasGuardadas);
    QCOMPARE(rowText(r, u"usuario_id"_s), u"usr_lider_default"_s);
    // A literal time can be compared because the clock stands still during the test.
    QCOMPARE(rowText(r, u"fecha"_s), u"2025-03-09T10:30:00.000"_s);
    // The ledger row and the product must agree: cantidad_nueva is also the stock left behind.
    QCOMPARE(rowDouble(fila(id), u"stock"_s), nueva);
}

void TestEditarExistencia::ventaEntreAbrirYGuardar()
{
    const qint64 id = producto(10.0);
    Pantalla p(fila(id));
    // The page still holds the row with 10 pieces, while the database goes down to 7. Typing 8
    // must then record 7 to 8, a difference of +1; measured against the 10 on screen it would have
    // been -2.
    vender(id, 3); // the counter sells while the count is typed
    p.escribir(u"8"_s);
    p.guardar();
    p.aceptarAviso();
    const Row ajuste = libro(id).constLast();
    // Against the stock at the save: the count lands as typed.
    QCOMPARE(rowDouble(ajuste, u"cantidad_anterior"_s), 7.0);
    QCOMPARE(rowDouble(ajuste, u"diferencia"_s), 1.0);
    QCOMPARE(rowDouble(fila(id), u"stock"_s), 8.0);
}

void TestEditarExistencia::insercionFallida()
{
    const qint64 id = producto(4.0);
    Pantalla p(fila(id));
    p.escribir(u"9"_s);
    p.pagina->findChild<QPlainTextEdit *>(u"campoNotasExistencia"_s)->setPlainText(u"Estante A"_s);
    // The injected failure fires once: the second guardar() below succeeds without anything being
    // reset.
    db().injectFailure(u"INSERT INTO inventario_movimientos"_s);
    p.guardar();
    // The ledger row and the stock change together or not at all, so both are checked after the
    // failure.
    QVERIFY(libro(id).isEmpty());
    QCOMPARE(rowDouble(fila(id), u"stock"_s), 4.0);
    QVERIFY2(SnackBar::lastText().startsWith(u"Error al actualizar existencia: "_s), qPrintable(SnackBar::lastText()));
    // The page stays with what was typed, ready to try again.
    QCOMPARE(p.stack.top(), static_cast<QWidget *>(p.pagina));
    QVERIFY(!p.pagina->avisoExito());
    // The busy state has to end after an error, or the second click could not save.
    QVERIFY(!p.pagina->guardando());
    QCOMPARE(p.campo()->text(), u"9"_s);
    QCOMPARE(p.pagina->findChild<QPlainTextEdit *>(u"campoNotasExistencia"_s)->toPlainText(), u"Estante A"_s);
    p.guardar();
    p.aceptarAviso();
    QCOMPARE(rowDouble(fila(id), u"stock"_s), 9.0);
}

void TestEditarExistencia::productoBorrado()
{
    const qint64 id = producto(4.0);
    Pantalla p(fila(id));
    // Deleted behind the open page, whose prefilled 4 is still a valid number; the refusal
    // therefore comes from the save and not from the field check.
    DatabaseHelper::instance().catalogo().deleteProducto(id);
    p.guardar();
    QCOMPARE(SnackBar::lastText(), u"Error al actualizar existencia: Producto no encontrado"_s);
    // Counts the whole table, so a row written under another product id would show up as well.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM inventario_movimientos"_s).toInt(), 0);
    QVERIFY(p.resultados.isEmpty());
}

void TestEditarExistencia::validacion_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("vacío") << QString() << u"Ingresa la nueva cantidad"_s;
    QTest::newRow("blancos") << u"   "_s << u"Ingresa la nueva cantidad"_s;
    QTest::newRow("coma decimal") << u"2,5"_s << u"Ingresa un número válido"_s;
    QTest::newRow("exponente") << u"1e3"_s << u"Ingresa un número válido"_s;
    QTest::newRow("letras") << u"diez"_s << u"Ingresa un número válido"_s;
}

void TestEditarExistencia::validacion()
{
    QFETCH(QString, texto);
    QFETCH(QString, mensaje);
    const qint64 id = producto(4.0);
    Pantalla p(fila(id));
    // The field starts with a valid "4", so the message can come only from the text typed here.
    p.escribir(texto);
    p.guardar();
    QCOMPARE(p.campo()->mensaje(), mensaje);
    QVERIFY(libro(id).isEmpty());
    QVERIFY(!p.pagina->avisoExito());
}

void TestEditarExistencia::regresarNoEscribe()
{
    const qint64 id = producto(4.0);
    Pantalla p(fila(id));
    p.escribir(u"20"_s);
    // Leaving without saving still calls the result callback, exactly once and with an invalid
    // value, which the opener can tell from the true of a save.
    QVERIFY(p.stack.pop());
    asentar();
    QCOMPARE(p.resultados.size(), 1);
    QVERIFY(!p.resultados.constFirst().isValid());
    QVERIFY(libro(id).isEmpty());
}

void TestEditarExistencia::detalleAbreYRecarga()
{
    const qint64 id = producto(4.0);
    PageStack stack;
    stack.resize(900, 800);
    int recargas = 0;
    // The stack is built by hand because here the detail page itself must open the editor and
    // react to its result. The callback counts how often the detail page reports a change.
    auto *detalle = new ProductoDetalleScreen(fila(id), [&recargas] { ++recargas; });
    stack.push(detalle);
    stack.show();
    asentar();
    QTest::mouseClick(detalle->findChild<QPushButton *>(u"btnEditarExistencia"_s), Qt::LeftButton);
    asentar();
    auto *pagina = qobject_cast<EditarExistenciaScreen *>(stack.top());
    QVERIFY(pagina);
    pagina->findChild<CampoFormulario *>(u"campoNuevaExistencia"_s)->setText(u"6"_s);
    // Called directly instead of through the button; the notice must still be accepted before the
    // detail page is back on top.
    pagina->_guardarAjuste();
    asentar();
    QTest::mouseClick(pagina->avisoExito()->findChild<QPushButton *>(u"btnAceptarExistencia"_s), Qt::LeftButton);
    asentar();
    QCOMPARE(stack.top(), static_cast<QWidget *>(detalle));
    // The detail page has read the product again: it was built with 4 and now holds 6.
    QCOMPARE(rowDouble(detalle->producto(), u"stock"_s), 6.0);
    QCOMPARE(recargas, 1);
}

void TestEditarExistencia::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::newRow("1280") << 1280;
    QTest::newRow("500") << 500;
}

void TestEditarExistencia::capturas()
{
    QFETCH(int, ancho);
    const qint64 id = producto(2.5);
    Pantalla p(fila(id), ancho, 800);
    saveScreenshot(&p.stack, u"editar_existencia_%1"_s.arg(ancho));
    // The decimal comma is refused, so the second picture shows the field with its error message.
    p.escribir(u"2,5"_s);
    p.guardar();
    saveScreenshot(&p.stack, u"editar_existencia_%1_error"_s.arg(ancho));
}

// The pages are widgets, so the test needs the full QApplication that this macro creates.
QTEST_MAIN(TestEditarExistencia)
#include "test_editar_existencia.moc"
