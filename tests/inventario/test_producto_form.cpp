// The product form driven as a user does: what it stores, its checks and texts, the ledger
// row of a typed stock, a sale made while it is open, a refused code and the delete.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/inventario/libro_inventario.h"
#include "features/inventario/presentation/producto_form_screen.h"
#include "navigation/page_stack.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/boton_progreso.h"
#include "widgets/campo_formulario.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Used to read the tables past the form and the catalogue, so the checks see what was really
// stored.
Database &db()
{
    return DatabaseHelper::instance().database();
}

CatalogoDb &catalogo()
{
    return DatabaseHelper::instance().catalogo();
}

// An unknown id gives an empty row, and an empty row given to Pantalla opens the form for a new
// product. A wrong id therefore shows up as "Nuevo Producto", not as a crash.
Row fila(qint64 id)
{
    return catalogo().getProductoById(id).value_or(Row{});
}

// Ordered by id, so last() is the latest movement written. The rows stay readable after the
// product is deleted, which eliminar() checks.
Rows libro(qint64 id)
{
    return db().rawQuery(u"SELECT tipo, motivo, cantidad_anterior, cantidad_nueva, diferencia, folio_referencia "
                         "FROM inventario_movimientos WHERE producto_id = ? ORDER BY id"_s,
                         {id});
}

// A ledger row as its four figures and reason.
QString movimiento(const Row &r)
{
    // Gives texts such as "salida Venta 12→10 (-2)", so one comparison covers type, reason,
    // before, after and difference. Whole figures print without decimals: 12.0 becomes 12.
    return u"%1 %2 %3→%4 (%5)"_s.arg(rowText(r, u"tipo"_s), rowText(r, u"motivo"_s))
        .arg(rowDouble(r, u"cantidad_anterior"_s))
        .arg(rowDouble(r, u"cantidad_nueva"_s))
        .arg(rowDouble(r, u"diferencia"_s));
}

// Stores a product without going through the form. A stock other than 0 also writes a ledger row,
// so a test that then changes the stock in the form finds two movements, not one.
qint64 guardado(const QString &clave, double stock, const QVariantMap &columnas = {})
{
    Row p{{u"clave"_s, clave},          {u"descripcion"_s, u"Filtro de aceite"_s},
          {u"precio_publico"_s, 150.0}, {u"preciodeventa"_s, 150.0},
          {u"costo"_s, 120.0},          {u"stock"_s, stock}};
    // Later inserts replace the defaults, which lets a test set another cost or leave the category
    // null.
    for (auto it = columnas.cbegin(); it != columnas.cend(); ++it)
        p.insert(it.key(), it.value());
    return catalogo().saveProducto(p);
}

// A sale made outside the form. The product is read inside the same transaction that records the
// movement, so the figures start from the current stock: 12 with 2 sold leaves 10.
void vender(qint64 id, double piezas)
{
    db().transaction([&](Database &tx) {
        const Row producto = *LibroInventario::producto(tx, id);
        // The quantity is a signed change, so a sale is passed as a negative number.
        LibroInventario::registrar(tx, id, producto, -piezas, u"Venta"_s, u"VTA-1"_s, {}, u"2025-03-09T11:00:00.000"_s);
    });
}

// The form over a bare root page, with small helpers that type and save as a user would. An empty
// row opens it for a new product, a stored row for editing.
struct Pantalla {
    explicit Pantalla(const Row &producto = {}, int ancho = 1000, int alto = 900)
    {
        stack.resize(ancho, alto);
        stack.push(raiz);
        form = new ProductoFormScreen(producto);
        // Collects what the form hands back when it closes. One true means that it saved or
        // deleted; an empty list means that it gave no result.
        stack.push(form, raiz, [this](const QVariant &r) { resultados << r; });
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        asentar();
    }
    CampoFormulario *campo(const QString &nombre) const { return form->findChild<CampoFormulario *>(nombre); }
    // Replaces the whole content of a field. It edits the line edit and does not set the text from
    // code, so the field's own handling of input, such as turning the key into capitals, takes
    // part.
    void escribir(const QString &nombre, const QString &texto)
    {
        QLineEdit *edit = campo(nombre)->editor();
        edit->selectAll();
        edit->del();
        // Typed key by key where the test keyboard has the keys; other letters are pasted.
        bool ascii = true;
        // One letter beyond ASCII sends the whole text through insert(): "Bujía" is inserted at
        // once, "mucho" is typed key by key.
        for (const QChar c : texto)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(edit, texto);
        else
            edit->insert(texto);
    }
    void guardar()
    {
        QTest::mouseClick(form->findChild<BotonProgreso *>(u"btnGuardarProducto"_s), Qt::LeftButton);
        asentar();
    }
    // Compares with the top of the stack, which stays valid as a question even after the form has
    // been popped.
    bool abierto() const { return stack.top() == form; }

    PageStack stack;
    QWidget *raiz = new QWidget;
    ProductoFormScreen *form = nullptr;
    QList<QVariant> resultados;
};
} // namespace

// Drives the form through its fields and buttons, then checks three things: the result given to
// the opener, the notice shown, and the rows in the product and ledger tables.
class TestProductoForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // The snack bar log and the prepared confirmation answer are shared by the whole program.
        // They are cleared so that a leftover text or answer does not reach the next test.
        SnackBar::clearLog();
        Confirmacion::setNextAnswer(std::nullopt);
    }
    void cleanup() { m_env.reset(); }

    void nuevoGuardaElMapa();
    void vacioTomaLosValoresPorOmision();
    void validacionesDetienenElGuardado();
    void lineaDeMargen();
    void edicionConStockEscrito();
    void ventaMientrasEstaAbierto_data();
    void ventaMientrasEstaAbierto();
    void claveDuplicadaMantieneElFormulario();
    void unidadesYCategorias();
    void dialogoNuevaCategoria();
    void eliminar();
    void eliminarFallidoMantieneElFormulario();
    void capturas_data();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
};

// A new product with each field filled in, some with blanks around them, to show what is trimmed
// and where every value ends up.
void TestProductoForm::nuevoGuardaElMapa()
{
    Pantalla p;
    QCOMPARE(p.form->findChild<AppBar *>()->title(), u"Nuevo Producto"_s);
    // There is nothing to delete yet, so a new product's form does not have the button at all.
    QVERIFY(!p.form->findChild<QToolButton *>(u"btnEliminarProducto"_s));
    // Capitals come while typing, trimming only on save: " fa-001 " shows as " FA-001 " and is
    // stored as "FA-001".
    p.escribir(u"campoClave"_s, u" fa-001 "_s);
    QCOMPARE(p.campo(u"campoClave"_s)->text(), u" FA-001 "_s); // capitals as typed
    p.escribir(u"campoDescripcion"_s, u"  Filtro de aceite  "_s);
    p.form->findChild<QComboBox *>(u"menuCategoria"_s)->setCurrentText(u"Filtros"_s);
    p.form->findChild<QComboBox *>(u"menuUnidad"_s)->setCurrentText(u"LT"_s);
    p.escribir(u"campoCosto"_s, u"99.5"_s);
    p.escribir(u"campoPrecio"_s, u"150.5"_s);
    p.escribir(u"campoStock"_s, u"12"_s);
    p.escribir(u"campoStockMinimo"_s, u"3"_s);
    p.escribir(u"campoUbicacion"_s, u" Estante A-2 "_s);
    p.form->findChild<QPlainTextEdit *>(u"campoCompatibilidad"_s)->setPlainText(u" Italika FT150 "_s);
    p.guardar();

    QCOMPARE(p.resultados, QList<QVariant>{true});
    QCOMPARE(SnackBar::lastText(), u"¡Producto guardado exitosamente!"_s);
    QCOMPARE(SnackBar::log().last().color, QColor(0x0B, 0x46, 0x33));
    const Rows filas = db().rawQuery(u"SELECT * FROM productos"_s);
    QCOMPARE(filas.size(), 1);
    const Row &r = filas.first();
    QCOMPARE(rowText(r, u"clave"_s), u"FA-001"_s);
    QCOMPARE(rowText(r, u"descripcion"_s), u"Filtro de aceite"_s);
    QCOMPARE(rowText(r, u"categoria"_s), u"Filtros"_s);
    QCOMPARE(rowText(r, u"unidad_medida"_s), u"LT"_s);
    QCOMPARE(rowDouble(r, u"costo"_s), 99.5);
    // The form has one price field and fills six columns from it. A column left out here would
    // keep another price than the one typed.
    for (const QString &columna :
         {u"preciodeventa"_s, u"precio1"_s, u"precio2"_s, u"precio3"_s, u"precio_publico"_s, u"precio_taller"_s})
        QCOMPARE(rowDouble(r, columna), 150.5);
    QCOMPARE(rowDouble(r, u"stock"_s), 12.0);
    QCOMPARE(rowDouble(r, u"stock_minimo"_s), 3.0);
    QCOMPARE(rowText(r, u"ubicacion"_s), u"Estante A-2"_s);
    QCOMPARE(rowText(r, u"compatibilidad"_s), u"Italika FT150"_s);
    QCOMPARE(rowText(r, u"foto_url"_s), QString());
    // The typed stock arrived as one counted adjustment in the ledger.
    const Rows movimientos = libro(rowInt(r, u"id"_s));
    QCOMPARE(movimientos.size(), 1);
    QCOMPARE(movimiento(movimientos.first()), u"entrada Ajuste manual / Conteo físico 0→12 (12)"_s);
}

void TestProductoForm::vacioTomaLosValoresPorOmision()
{
    Pantalla p;
    QCOMPARE(p.campo(u"campoCosto"_s)->text(), u"0"_s);
    QCOMPARE(p.campo(u"campoPrecio"_s)->text(), u"0"_s);
    QCOMPARE(p.campo(u"campoStock"_s)->text(), u"0"_s);
    QCOMPARE(p.campo(u"campoStockMinimo"_s)->text(), u"5"_s);
    QCOMPARE(p.form->categoriaSeleccionada(), u"Refacciones"_s);
    QCOMPARE(p.form->unidadSeleccionada(), u"PZA"_s);
    p.escribir(u"campoClave"_s, u"BUJ-1"_s);
    p.escribir(u"campoDescripcion"_s, u"Bujía"_s);
    // The cost is not checked: text that is not a number is stored as 0 without stopping the save.
    p.escribir(u"campoCosto"_s, u"mucho"_s);
    // An empty minimum is stored as 5, the value the form starts with, and not as 0.
    p.escribir(u"campoStockMinimo"_s, u""_s);
    p.guardar();
    // value(0) gives an empty row if nothing was saved, so the text comparisons below fail instead
    // of reading past the end.
    const Row r = db().rawQuery(u"SELECT * FROM productos"_s).value(0);
    QCOMPARE(rowDouble(r, u"costo"_s), 0.0);
    QCOMPARE(rowDouble(r, u"stock_minimo"_s), 5.0);
    QCOMPARE(rowDouble(r, u"precio3"_s), 0.0);
    QCOMPARE(rowText(r, u"categoria"_s), u"Refacciones"_s);
    QCOMPARE(rowText(r, u"unidad_medida"_s), u"PZA"_s);
    // A stock of 0 on a new product moves nothing.
    QCOMPARE(libro(rowInt(r, u"id"_s)).size(), 0);
}

void TestProductoForm::validacionesDetienenElGuardado()
{
    Pantalla p;
    // Four faults in one save: a key of blanks only, an untouched description, a decimal comma in
    // the price and an empty stock. All four messages must show at once, not just the first.
    p.escribir(u"campoClave"_s, u"   "_s);
    p.escribir(u"campoPrecio"_s, u"150,5"_s);
    p.escribir(u"campoStock"_s, u""_s);
    p.guardar();
    QVERIFY(p.abierto());
    QCOMPARE(p.campo(u"campoClave"_s)->mensaje(), u"Ingresa la clave"_s);
    QCOMPARE(p.campo(u"campoDescripcion"_s)->mensaje(), u"Ingresa la descripción"_s);
    QCOMPARE(p.campo(u"campoPrecio"_s)->mensaje(), u"Precio inválido"_s);
    QCOMPARE(p.campo(u"campoStock"_s)->mensaje(), u"Inválido"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM productos"_s).toInt(), 0);
    // Cost and minimum have no rule; a negative stock passes.
    p.escribir(u"campoClave"_s, u"X-1"_s);
    p.escribir(u"campoDescripcion"_s, u"Pieza"_s);
    p.escribir(u"campoPrecio"_s, u"0"_s);
    // The minus sign is accepted and stored as it is, giving a stock of -2.
    p.escribir(u"campoStock"_s, u"-2"_s);
    p.guardar();
    QCOMPARE(p.resultados, QList<QVariant>{true});
    QCOMPARE(db().scalar(u"SELECT stock FROM productos"_s).toDouble(), -2.0);
}

// The margin is measured against the cost, not the price: cost 100 and price 150 give 50 / 100 =
// +50.0%, and price 80 gives -20 / 100 = -20.0%.
void TestProductoForm::lineaDeMargen()
{
    Pantalla p;
    // Cost and price both start at 0, and no line is shown then.
    QCOMPARE(p.form->lineaMargen(), QString());
    p.escribir(u"campoCosto"_s, u"100"_s);
    p.escribir(u"campoPrecio"_s, u"150"_s);
    QCOMPARE(p.form->lineaMargen(), u"Margen de utilidad: +50.0% (Ganancia: +$50.00)"_s);
    auto *linea = p.form->findChild<QLabel *>(u"lblMargen"_s);
    // The same label changes its colour with the sign, green for a gain and red for a loss, so the
    // pointer is looked up once and checked again after the price drops.
    QVERIFY(linea->styleSheet().contains(u"#16a34a"_s));
    p.escribir(u"campoPrecio"_s, u"80"_s);
    QCOMPARE(p.form->lineaMargen(), u"Margen de utilidad: -20.0% (Pérdida: -$20.00)"_s);
    QVERIFY(linea->styleSheet().contains(u"#dc2626"_s));
    // A price of 0 hides the line even though the cost is still 100; it is not reported as a loss
    // of 100%.
    p.escribir(u"campoPrecio"_s, u"0"_s);
    QCOMPARE(p.form->lineaMargen(), QString());
}

void TestProductoForm::edicionConStockEscrito()
{
    const qint64 id = guardado(u"FA-001"_s, 12, {{u"unidad_medida"_s, u"pza"_s}});
    Pantalla p(fila(id));
    QCOMPARE(p.form->findChild<AppBar *>()->title(), u"Editar Producto"_s);
    QCOMPARE(p.form->findChild<BotonProgreso *>(u"btnGuardarProducto"_s)->text(), u"Guardar Cambios"_s);
    // The formats differ on purpose of the checks: cost and stock open with a decimal, "120.0" and
    // "12.0", while the price opens as "150".
    QCOMPARE(p.campo(u"campoCosto"_s)->text(), u"120.0"_s);
    QCOMPARE(p.campo(u"campoPrecio"_s)->text(), u"150"_s);
    QCOMPARE(p.campo(u"campoStock"_s)->text(), u"12.0"_s);
    p.escribir(u"campoStock"_s, u"10"_s);
    p.guardar();
    QCOMPARE(p.resultados, QList<QVariant>{true});
    QCOMPARE(SnackBar::lastText(), u"¡Producto actualizado con éxito!"_s);
    QCOMPARE(rowDouble(fila(id), u"stock"_s), 10.0);
    const Rows movimientos = libro(id);
    // One movement from guardado() with its stock of 12, and one from the form.
    QCOMPARE(movimientos.size(), 2);
    QCOMPARE(movimiento(movimientos.last()), u"salida Ajuste manual / Conteo físico 12→10 (-2)"_s);
}

// The form opens with 12 and a sale leaves 10. An untouched stock field must not bring the 12
// back; a typed 15 is a count and wins, but its movement starts from the real 10, so it reads
// 10→15 (5) and not 12→15 (3).
void TestProductoForm::ventaMientrasEstaAbierto_data()
{
    QTest::addColumn<QString>("escrito"); // empty: the field as it opened
    QTest::addColumn<double>("stock");
    QTest::addColumn<QString>("ultimo");
    QTest::newRow("sin tocar la existencia") << QString() << 10.0 << u"salida Venta 12→10 (-2)"_s;
    QTest::newRow("con un conteo nuevo") << u"15"_s << 15.0 << u"entrada Ajuste manual / Conteo físico 10→15 (5)"_s;
}

void TestProductoForm::ventaMientrasEstaAbierto()
{
    QFETCH(QString, escrito);
    QFETCH(double, stock);
    QFETCH(QString, ultimo);
    const qint64 id = guardado(u"FA-001"_s, 12);
    Pantalla p(fila(id));
    // The order matters: the form already holds the row with 12 when the sale changes the table.
    vender(id, 2); // at the counter, while the form is open
    // Another field is edited in both rows, to show that the rest of the form is saved even when
    // the stock is left alone.
    p.escribir(u"campoDescripcion"_s, u"Filtro de aceite Honda"_s);
    if (!escrito.isEmpty())
        p.escribir(u"campoStock"_s, escrito);
    p.guardar();
    QCOMPARE(p.resultados, QList<QVariant>{true});
    const Row r = fila(id);
    QCOMPARE(rowDouble(r, u"stock"_s), stock);
    QCOMPARE(rowText(r, u"descripcion"_s), u"Filtro de aceite Honda"_s);
    QCOMPARE(movimiento(libro(id).last()), ultimo);
}

// A refused key must not cost the user the typed data: the form stays open, the button can be used
// again and a second try with another key goes through.
void TestProductoForm::claveDuplicadaMantieneElFormulario()
{
    guardado(u"FA-001"_s, 3);
    Pantalla p;
    // Typed in small letters, yet it clashes with the stored FA-001, because the field turns it
    // into capitals.
    p.escribir(u"campoClave"_s, u"fa-001"_s);
    p.escribir(u"campoDescripcion"_s, u"Otro filtro"_s);
    p.escribir(u"campoPrecio"_s, u"99"_s);
    p.guardar();
    QVERIFY(p.abierto());
    QVERIFY(p.resultados.isEmpty());
    QCOMPARE(SnackBar::lastText(), u"Error al guardar producto: Ya existe un producto con la clave FA-001"_s);
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    QCOMPARE(p.campo(u"campoDescripcion"_s)->text(), u"Otro filtro"_s);
    auto *boton = p.form->findChild<BotonProgreso *>(u"btnGuardarProducto"_s);
    // The button shows progress while saving; after the error it must be back to its normal state
    // and text, or the second save below could not be made.
    QVERIFY(!boton->isBusy());
    QCOMPARE(boton->text(), u"Registrar Producto"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM productos"_s).toInt(), 1);
    // Another code then saves.
    p.escribir(u"campoClave"_s, u"FA-002"_s);
    p.guardar();
    QCOMPARE(p.resultados, QList<QVariant>{true});
}

void TestProductoForm::unidadesYCategorias()
{
    guardado(u"OTRO"_s, 1, {{u"categoria"_s, u"Transmisión"_s}});
    // A category of blanks must not become a menu entry; the count of 11 below would be 12 if it
    // did.
    guardado(u"BLANCO"_s, 1, {{u"categoria"_s, u"  "_s}});
    // The unit "caja" is not among the form's own, so it is added at the end in capitals.
    // Otherwise editing this product would change its unit.
    const qint64 id = guardado(u"FA-001"_s, 1, {{u"unidad_medida"_s, u"caja"_s}, {u"categoria"_s, QVariant()}});
    Pantalla p(fila(id));
    QCOMPARE(p.form->unidadSeleccionada(), u"CAJA"_s);
    QCOMPARE(p.form->unidades().last(), u"CAJA"_s);
    // A product without a category shows the first default; stored ones follow the defaults.
    QCOMPARE(p.form->categoriaSeleccionada(), u"Refacciones"_s);
    // Ten defaults plus Transmisión from the stored product; the blank and the null category add
    // nothing.
    QCOMPARE(p.form->categorias().size(), 11);
    QCOMPARE(p.form->categorias().last(), u"Transmisión"_s);
    // A name of blanks only is refused. A valid one is trimmed, added and selected at once.
    QVERIFY(!p.form->agregarCategoria(u"   "_s));
    QVERIFY(p.form->agregarCategoria(u"  Suspensión "_s));
    QCOMPARE(p.form->categoriaSeleccionada(), u"Suspensión"_s);
    // Counted before the save and again after it: a new category is stored on the product and adds
    // no row to categorias.
    const int enTabla = db().scalar(u"SELECT COUNT(*) FROM categorias"_s).toInt();
    p.guardar();
    const Row r = fila(id);
    QCOMPARE(rowText(r, u"unidad_medida"_s), u"CAJA"_s);
    QCOMPARE(rowText(r, u"categoria"_s), u"Suspensión"_s);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM categorias"_s).toInt(), enTabla);
    // The next form offers it, because a product carries it.
    Pantalla otra;
    QVERIFY(otra.form->categorias().contains(u"Suspensión"_s));
}

void TestProductoForm::dialogoNuevaCategoria()
{
    Pantalla p;
    // Answers the dialog once it is up: first an empty name (it stays open), then a name.
    QStringList visto;
    // Queued before the click that opens the dialog, because it has to run while the dialog is up:
    // the answers it collects are read as soon as the click returns.
    QTimer::singleShot(0, p.form, [&visto] {
        QDialog *dialogo = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            // Visibility is checked as well as the name, so a closed dialog that still exists is
            // not taken for the open one.
            if (w->objectName() == u"dialogoNuevaCategoria"_s && w->isVisible())
                dialogo = static_cast<QDialog *>(w);
        }
        // Nothing is recorded in this case, so the comparison of visto after the click fails and
        // shows the problem.
        if (!dialogo)
            return;
        auto *campo = dialogo->findChild<CampoFormulario *>(u"campoNuevaCategoria"_s);
        // The "1" says that the name field has the focus when the dialog opens, so the user can
        // type straight away.
        visto << campo->editor()->placeholderText() << QString::number(dialogo->focusWidget() == campo->editor());
        auto *agregar = dialogo->findChild<QPushButton *>(u"btnAgregarCategoria"_s);
        campo->setText(u"   "_s);
        QTest::mouseClick(agregar, Qt::LeftButton);
        // Still visible after adding a blank name: the second "1" in the expected list.
        visto << QString::number(dialogo->isVisible());
        campo->setText(u" Transmisión "_s);
        QTest::mouseClick(agregar, Qt::LeftButton);
    });
    QTest::mouseClick(p.form->findChild<QToolButton *>(u"btnNuevaCategoria"_s), Qt::LeftButton);
    QCOMPARE(visto, QStringList({u"Ej. Transmisión, Suspensión..."_s, u"1"_s, u"1"_s}));
    QCOMPARE(p.form->categoriaSeleccionada(), u"Transmisión"_s);
    QCOMPARE(p.form->categorias().count(u"Transmisión"_s), 1);

    // Cancel leaves the menu as it was.
    QTimer::singleShot(0, p.form, [] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"dialogoNuevaCategoria"_s && w->isVisible())
                QTest::mouseClick(w->findChild<QPushButton *>(u"btnCancelarCategoria"_s), Qt::LeftButton);
        }
    });
    QTest::mouseClick(p.form->findChild<QToolButton *>(u"btnNuevaCategoria"_s), Qt::LeftButton);
    QCOMPARE(p.form->categoriaSeleccionada(), u"Transmisión"_s);
    // Ten defaults plus the one added before; cancelling neither adds an entry nor changes the
    // selection.
    QCOMPARE(p.form->categorias().size(), 11);
}

// Deletes in two rounds on the same form: a refusal changes nothing, an acceptance removes the
// product and closes the form.
void TestProductoForm::eliminar()
{
    const qint64 id = guardado(u"FA-001"_s, 4);
    Pantalla p(fila(id));
    // Typed but not saved. The question has to quote the text in the field, not the stored "Filtro
    // de aceite".
    p.escribir(u"campoDescripcion"_s, u"Filtro tal como lo escribo"_s);
    // The answer is prepared before the click, and the question asked is read back afterwards
    // through ultimaPregunta().
    Confirmacion::setNextAnswer(false);
    QTest::mouseClick(p.form->findChild<QToolButton *>(u"btnEliminarProducto"_s), Qt::LeftButton);
    asentar();
    const Confirmacion::Pregunta pregunta = Confirmacion::ultimaPregunta();
    QCOMPARE(pregunta.titulo, u"¿Eliminar producto?"_s);
    QCOMPARE(pregunta.texto,
             u"¿Estás seguro de eliminar \"Filtro tal como lo escribo\"? Esta acción no se puede deshacer."_s);
    QCOMPARE(pregunta.aceptar, u"Eliminar"_s);
    QVERIFY(p.abierto());
    QVERIFY(catalogo().getProductoById(id));
    Confirmacion::setNextAnswer(true);
    QTest::mouseClick(p.form->findChild<QToolButton *>(u"btnEliminarProducto"_s), Qt::LeftButton);
    asentar();
    // A delete hands back the same true as a save, so the opener cannot tell them apart from the
    // result alone.
    QCOMPARE(p.resultados, QList<QVariant>{true});
    QVERIFY(!catalogo().getProductoById(id));
    QCOMPARE(SnackBar::lastText(), u"Producto eliminado"_s);
    QCOMPARE(SnackBar::log().last().durationMs, 4000);
    // The ledger keeps the product's history.
    QCOMPARE(libro(id).size(), 1);
}

// The product is already gone when the user confirms. The form reports the error and stays open
// without a result, so the opener is not told of a change.
void TestProductoForm::eliminarFallidoMantieneElFormulario()
{
    const qint64 id = guardado(u"FA-001"_s, 4);
    Pantalla p(fila(id));
    catalogo().deleteProducto(id); // from another screen, meanwhile
    Confirmacion::setNextAnswer(true);
    QTest::mouseClick(p.form->findChild<QToolButton *>(u"btnEliminarProducto"_s), Qt::LeftButton);
    asentar();
    QVERIFY(p.abierto());
    QVERIFY(p.resultados.isEmpty());
    QCOMPARE(SnackBar::lastText(), u"Error al eliminar producto: Producto no encontrado"_s);
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
}

void TestProductoForm::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("editar");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("nuevo amplio") << 1280 << false << u"producto_form_nuevo_1280"_s;
    QTest::newRow("nuevo angosto") << 500 << false << u"producto_form_nuevo_500"_s;
    QTest::newRow("edición amplia") << 1280 << true << u"producto_form_editar_1280"_s;
    QTest::newRow("edición angosta") << 500 << true << u"producto_form_editar_500"_s;
}

void TestProductoForm::capturas()
{
    QFETCH(int, ancho);
    QFETCH(bool, editar);
    QFETCH(QString, nombre);
    // Saved in both modes, although the rows for a new product open the form with an empty row and
    // do not show it.
    const qint64 id = guardado(u"BAL-FT150"_s, 8,
                               {{u"descripcion"_s, u"Balata delantera FT150"_s},
                                {u"categoria"_s, u"Frenos"_s},
                                {u"ubicacion"_s, u"Estante A-2"_s},
                                {u"compatibilidad"_s, u"Italika FT150, DT150"_s},
                                {u"costo"_s, 180.0}});
    Pantalla p(editar ? fila(id) : Row{}, ancho, 1300);
    // A new form starts with cost and price at 0 and shows no margin line; 100 and 150 bring it
    // into the picture as +50.0%.
    if (!editar) {
        p.escribir(u"campoCosto"_s, u"100"_s);
        p.escribir(u"campoPrecio"_s, u"150"_s);
    }
    saveScreenshot(&p.stack, nombre);
}

QTEST_MAIN(TestProductoForm)
#include "test_producto_form.moc"
