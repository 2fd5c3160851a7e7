// The customer form and its motorcycle editor, driven as a cashier would, over a real
// data store and the recording fakes of the picker and the open dialog.

#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "features/clientes/presentation/cliente_form_screen.h"
#include "navigation/page_stack.h"
#include "support/fakes/fake_image_picker.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "widgets/aplicar_tema.h"
#include "widgets/campo_formulario.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds a picture in memory and returns its encoded bytes. The colour changes from pixel to pixel
// while the channels stay in range: red runs from 20 to 219 and green from 90 to 209. The quality
// of 85 loses detail in a JPEG, whereas a PNG decodes to the same pixels at any setting.
QByteArray imagen(int ancho, int alto, const char *formato)
{
    QImage img(ancho, alto, QImage::Format_RGB32);
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x)
            img.setPixel(x, y, qRgb(20 + x % 200, 90 + y % 120, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, formato, 85);
    return bytes;
}

// Asks the singleton on each call instead of keeping a reference, because init() builds a new
// environment for each test.
ClientesDb &clientes()
{
    return DatabaseHelper::instance().clientes();
}

Database &db()
{
    return DatabaseHelper::instance().database();
}

// The form pushed over a first page, as the customer list opens it.
struct Pantalla {
    // The stack gets its size before the form is pushed, so the form meets the requested width
    // from the start; the width tests depend on that. An empty row opens the form for a new
    // customer, a filled one for editing.
    explicit Pantalla(const Row &cliente = {}, int ancho = 1300, int alto = 900)
    {
        stack.resize(ancho, alto);
        stack.push(new QWidget);
        form = new ClienteFormScreen(cliente);
        // The callback records how the form closed. It captures this, so a Pantalla has to stay
        // where it was built for as long as the form can still report back.
        stack.push(form, &opener, [this](const QVariant &r) {
            cerrado = true;
            resultado = r;
        });
        stack.show();
        // A window that is not exposed in time gives a warning and the test carries on, so this
        // line in the log may explain a later failure about clicks or geometry.
        if (!QTest::qWaitForWindowExposed(&stack))
            qWarning("form window not exposed");
    }
    PageStack stack;
    QObject opener;
    // Turns null by itself once the form is destroyed, so it never dangles after the stack lets
    // the form go.
    QPointer<ClienteFormScreen> form;
    // Needed beside resultado: leaving with Cancel closes the form with an invalid result, which
    // looks the same as a form that has not closed at all.
    bool cerrado = false;
    QVariant resultado;
};

// Types like keyClicks, also the letters outside ASCII ("é", "ñ") that keyClicks refuses.
void teclear(QWidget *widget, const QString &texto)
{
    // Walks UTF-16 units, one key event each. "é" is a single unit at 0x80 or above and travels as
    // the event's text; a character outside the basic plane would arrive as two separate halves.
    for (const QChar ch : texto) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Returns null for an unknown name. Callers use the pointer without testing it, so the warning is
// what tells a misspelt field name apart from other failures.
CampoFormulario *campo(QWidget *parent, const QString &name)
{
    auto *c = parent->findChild<CampoFormulario *>(name);
    if (!c)
        qWarning("no field %s", qPrintable(name));
    return c;
}

// Clears first, so the text replaces what an edited customer already had instead of being added to
// it. An empty text leaves the field empty. The rest goes in as key events, through the same input
// handling a user's typing meets.
void escribir(QWidget *parent, const QString &name, const QString &texto)
{
    CampoFormulario *c = campo(parent, name);
    c->editor()->clear();
    teclear(c->editor(), texto);
}

// Clicks the n-th button of that name, counted from 0 in findChildren order; repeated rows such as
// the motorcycle cards share one name. A failed check returns from this helper alone: the failure
// is recorded, but the calling test goes on with its next line.
void pulsar(QWidget *parent, const QString &name, int n = 0)
{
    const QList<QAbstractButton *> botones = parent->findChildren<QAbstractButton *>(name);
    QVERIFY2(botones.size() > n, qPrintable(name));
    QTest::mouseClick(botones.at(n), Qt::LeftButton);
}

// Accepts any widget, where pulsar() finds just QAbstractButton children; the photo area and the
// options of the photo sheet are reached this way.
void tocar(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Finds a window by name among the visible top-level ones. A closed window may exist for a while
// before it is deleted, so the visibility test is what lets callers wait for null as the sign that
// it closed.
QWidget *ventana(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible())
            return w;
    }
    return nullptr;
}

// The dialog is looked up as a child of the form. Hidden ones are passed over, since a test that
// opens the editor twice could otherwise be handed the dialog it has already closed.
QDialog *dialogoMoto(ClienteFormScreen *form)
{
    for (auto *d : form->findChildren<QDialog *>(u"dialogoMoto"_s))
        if (d->isVisible())
            return d;
    return nullptr;
}

// Fills and saves the motorcycle dialog that is open.
void llenarMoto(ClienteFormScreen *form, const QString &marca, const QString &placas = {}, const QString &anio = {})
{
    // Fills the fields and leaves the dialog open; the caller presses btnGuardarMoto. Omitted
    // arguments are written as empty texts, so they clear their fields. As in pulsar(), a failed
    // check here ends the helper and not the test.
    QDialog *d = dialogoMoto(form);
    QVERIFY(d);
    escribir(d, u"campoMarcaModelo"_s, marca);
    escribir(d, u"campoPlacas"_s, placas);
    escribir(d, u"campoAnio"_s, anio);
}

// Reads the table directly, with no filter but the customer and no ordering, so it suits customers
// with a single motorcycle. A column that is NULL is absent from the returned Row, which is why
// tests ask contains() to check for null. No match gives an empty Row.
Row motoGuardada(qint64 clienteId)
{
    const Rows rows = db().rawQuery(u"SELECT * FROM motocicletas WHERE cliente_id = ?"_s, {clienteId});
    return rows.isEmpty() ? Row() : rows.first();
}

// Inserts a customer past the form and returns its id. The credit columns hold distinctive values
// other than zero, such as 5000, 30 and 1250.5, so a save that reset them would show. The price
// type 'publico' is there to be converted by an edit.
qint64 sembrarCliente()
{
    return db().rawInsert(u"INSERT INTO clientes (nombre, telefono, rfc, tipo_precio, porcentaje_descuento, "
                          "limite_credito, dias_credito, credito_activo, saldo_actual, fecha_registro, is_deleted) "
                          "VALUES ('Pedro Salinas', '5512345678', 'SAPP800101AAA', 'publico', 7.5, 5000, 30, 1, "
                          "1250.5, '2024-01-15T09:00:00.000', 0)"_s);
}

} // namespace

// Each slot without a _data partner runs once; the others run once per row of their table. init()
// and cleanup() surround every such run, so rows share no stored customers, fakes or snack log.
class TestClienteForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void nuevoClienteSeGuardaRecortado();
    void descuento_data();
    void descuento();
    void descuentoAlAbrir_data();
    void descuentoAlAbrir();
    void nombreEnBlancoNoSeGuarda();
    void edicionNoTocaCreditoNiRegistro();
    void motoQueFallaNoDejaCliente();
    void motoDelDialogo_data();
    void motoDelDialogo();
    void marcaRequerida();
    void fotoDeCamaraEnAmbasColumnas();
    void quitarFotoGuardaNulo_data();
    void quitarFotoGuardaNulo();
    void motoEliminadaSigueEliminadaAlCancelar();
    void motoNuevaEliminadaNuncaSeGuarda();
    void captura_data();
    void captura();
    void motosQueNoSePuedenLeer();
    void disposicionPorAncho_data();
    void disposicionPorAncho();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
    // Handles to the registered fakes, kept so that a test can prepare the file selector's answer
    // and read the calls it received.
    FakePlugins m_fakes;
    // The picker registered by init(). In the captura() rows without a plug-in this handle
    // remains, but the registry no longer holds the picker.
    std::shared_ptr<FakeImagePicker> m_picker;
};

void TestClienteForm::initTestCase()
{
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
}

// The environment comes first, since the fakes and forms work on top of it. Clearing the snack log
// matters to captura(), which takes an empty log to mean that no message was shown.
void TestClienteForm::init()
{
    m_env = std::make_unique<TestEnv>();
    m_fakes = installFakePlugins();
    m_picker = FakeImagePicker::install();
    SnackBar::clearLog();
}

// Undoes init() from the outside in: the visible snack, then the registry, then the handles to the
// fakes, and the environment last, when nothing built over it is in use.
void TestClienteForm::cleanup()
{
    SnackBar::dismissCurrent();
    engine::PluginRegistry::unregisterAll();
    m_picker.reset();
    m_fakes = {};
    m_env.reset();
}

void TestClienteForm::nuevoClienteSeGuardaRecortado()
{
    Pantalla p;
    QCOMPARE(p.form->findChild<QLabel *>(u"appBarTitulo"_s)->text(), u"Nuevo Cliente"_s);
    escribir(p.form, u"campoNombre"_s, u"  Juan Pérez  "_s);
    escribir(p.form, u"campoTelefono"_s, u" 55 1234 5678 "_s);
    escribir(p.form, u"campoCorreo"_s, u" juan@correo.mx "_s);
    escribir(p.form, u"campoRfc"_s, u" peju800101abc "_s);
    escribir(p.form, u"campoDireccion"_s, u" Toluca "_s);
    // The notes are a plain text editor and not a CampoFormulario, so escribir() cannot find them
    // and the keys go straight to the widget.
    teclear(p.form->findChild<QPlainTextEdit *>(u"campoNotas"_s), u" Cliente de taller "_s);
    pulsar(p.form, u"btnGuardarBarra"_s);

    QVERIFY(p.cerrado);
    // Checks the exact type, because toLongLong() would also convert a text or a double and hide a
    // change in what the form hands back.
    QCOMPARE(p.resultado.metaType().id(), QMetaType::LongLong);
    const std::optional<Row> row = clientes().getClienteById(p.resultado);
    QVERIFY(row);
    QCOMPARE(rowText(*row, u"nombre"_s), u"Juan Pérez"_s);
    QCOMPARE(rowText(*row, u"telefono"_s), u"55 1234 5678"_s);
    QCOMPARE(rowText(*row, u"correo"_s), u"juan@correo.mx"_s);
    // The RFC is trimmed and also put in capitals: " peju800101abc " is stored as "PEJU800101ABC".
    QCOMPARE(rowText(*row, u"rfc"_s), u"PEJU800101ABC"_s);
    QCOMPARE(rowText(*row, u"direccion"_s), u"Toluca"_s);
    QCOMPARE(rowText(*row, u"notas"_s), u"Cliente de taller"_s);
    QCOMPARE(rowText(*row, u"tipo_precio"_s), u"precio1"_s);
    // The fallback is -1, so a missing column fails the comparison instead of passing as the
    // expected 0. The discount was never typed here.
    QCOMPARE(rowDouble(*row, u"porcentaje_descuento"_s, -1), 0.0);
    QCOMPARE(SnackBar::lastText(), u"Cliente registrado exitosamente"_s);
}

void TestClienteForm::descuento_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("aceptado");
    // Compared on accepted rows alone; for rejected texts the 0.0 is just filler.
    QTest::addColumn<double>("guardado");
    QTest::newRow("100") << u"100"_s << true << 100.0;
    QTest::newRow("7.5 con blancos") << u" 7.5 "_s << true << 7.5;
    QTest::newRow("vacío guarda 0") << QString() << true << 0.0;
    QTest::newRow("0") << u"0"_s << true << 0.0;
    // This row and "-1" lie just outside the range of 0 to 100, while "100" and "0" above show
    // that both ends are included.
    QTest::newRow("100.5") << u"100.5"_s << false << 0.0;
    QTest::newRow("-1") << u"-1"_s << false << 0.0;
    QTest::newRow("abc") << u"abc"_s << false << 0.0;
    QTest::newRow("inf") << u"inf"_s << false << 0.0;
}

void TestClienteForm::descuento()
{
    QFETCH(QString, texto);
    QFETCH(bool, aceptado);
    QFETCH(double, guardado);
    Pantalla p;
    escribir(p.form, u"campoNombre"_s, u"Taller Hermanos"_s);
    escribir(p.form, u"campoDescuento"_s, texto);
    pulsar(p.form, u"btnGuardar"_s);
    QCOMPARE(p.cerrado, aceptado);
    // With an accepted value the form has already closed at this point, so reading its field
    // relies on the widget outliving its own closing. Keep event-loop waits out from between the
    // click and this line.
    QCOMPARE(campo(p.form, u"campoDescuento"_s)->mensaje(),
             aceptado ? QString() : u"Ingresa un porcentaje válido entre 0 y 100"_s);
    QCOMPARE(clientes().contarClientes(), aceptado ? 1 : 0);
    if (aceptado)
        QCOMPARE(rowDouble(*clientes().getClienteById(p.resultado), u"porcentaje_descuento"_s, -1), guardado);
}

void TestClienteForm::descuentoAlAbrir_data()
{
    QTest::addColumn<QVariant>("guardado");
    QTest::addColumn<QString>("texto");
    // A whole number is shown without decimals: 10.0 becomes "10", while 7.5 keeps its fraction.
    QTest::newRow("10.0") << QVariant(10.0) << u"10"_s;
    QTest::newRow("7.5") << QVariant(7.5) << u"7.5"_s;
    QTest::newRow("0") << QVariant(0.0) << u"0"_s;
    // An invalid QVariant marks the case where the column is left out of the row altogether, as
    // happens with a NULL.
    QTest::newRow("sin valor") << QVariant() << u"0"_s;
    QTest::newRow("texto numérico") << QVariant(u"12.25"_s) << u"12.25"_s;
}

void TestClienteForm::descuentoAlAbrir()
{
    QFETCH(QVariant, guardado);
    QFETCH(QString, texto);
    // No customer 5 exists in the store. The form fills its fields from the row it is given, so
    // none is needed.
    Row cliente{{u"id"_s, 5}, {u"nombre"_s, u"Ana"_s}};
    if (guardado.isValid())
        cliente.insert(u"porcentaje_descuento"_s, guardado);
    // Built without a stack or a window, as the text under test is already set when the
    // constructor returns.
    ClienteFormScreen form(cliente);
    QCOMPARE(campo(&form, u"campoDescuento"_s)->text(), texto);
}

void TestClienteForm::nombreEnBlancoNoSeGuarda()
{
    Pantalla p;
    // Four blanks are not an empty text, so the name has to be trimmed before it is judged.
    escribir(p.form, u"campoNombre"_s, u"    "_s);
    pulsar(p.form, u"btnGuardar"_s);
    QVERIFY(!p.cerrado);
    QCOMPARE(campo(p.form, u"campoNombre"_s)->mensaje(), u"Ingresa el nombre del cliente"_s);
    QCOMPARE(clientes().contarClientes(), 0);
    // A refused save must not leave the form marked as busy, or the user could not correct the
    // name and try again.
    QVERIFY(!p.form->guardando());
}

void TestClienteForm::edicionNoTocaCreditoNiRegistro()
{
    const qint64 id = sembrarCliente();
    // Taken before the form opens, to be compared column by column with the row after the save.
    const Row antes = *clientes().getClienteById(id);
    Pantalla p(antes);
    QCOMPARE(p.form->findChild<QLabel *>(u"appBarTitulo"_s)->text(), u"Editar Cliente"_s);
    QCOMPARE(p.form->findChild<QPushButton *>(u"btnGuardar"_s)->text(), u"Actualizar"_s);
    QCOMPARE(campo(p.form, u"campoDescuento"_s)->text(), u"7.5"_s);
    escribir(p.form, u"campoNombre"_s, u"Pedro Salinas Ruiz"_s);
    pulsar(p.form, u"btnGuardar"_s);

    QVERIFY(p.cerrado);
    QCOMPARE(p.resultado.toLongLong(), id);
    QCOMPARE(SnackBar::lastText(), u"Cliente actualizado correctamente"_s);
    QCOMPARE(clientes().contarClientes(), 1);
    const Row despues = *clientes().getClienteById(id);
    QCOMPARE(rowText(despues, u"nombre"_s), u"Pedro Salinas Ruiz"_s);
    // The seeded 'publico' comes back as 'precio1': saving an edit rewrites the old price type
    // even when the user never touched it.
    QCOMPARE(rowText(despues, u"tipo_precio"_s), u"precio1"_s);
    // The discount travels through the field as text, from 7.5 to "7.5" and back, without
    // changing.
    QCOMPARE(rowDouble(despues, u"porcentaje_descuento"_s), 7.5);
    // Columns the form has no say in. The seed sets no created_at, so that one is compared with
    // whatever the store held before, and two missing values count as equal.
    for (const QString &col : {u"limite_credito"_s, u"dias_credito"_s, u"credito_activo"_s, u"saldo_actual"_s,
                               u"fecha_registro"_s, u"is_deleted"_s, u"created_at"_s})
        QCOMPARE(despues.value(col), antes.value(col));
}

// The customer and its motorcycles are one save: a failed motorcycle leaves no customer,
// the form keeps what was typed, and the next save makes exactly one customer.
void TestClienteForm::motoQueFallaNoDejaCliente()
{
    Pantalla p;
    escribir(p.form, u"campoNombre"_s, u"Lucía Mendoza"_s);
    pulsar(p.form, u"btnAgregarMoto"_s);
    llenarMoto(p.form, u"Italika FT150"_s, u"abc-123"_s, u"2021"_s);
    pulsar(dialogoMoto(p.form), u"btnGuardarMoto"_s);
    // The motorcycle is so far held by the form alone; the table is written when the customer is
    // saved.
    QCOMPARE(p.form->motos().size(), 1);

    // Makes a statement containing this text fail, once: the second save below succeeds with
    // nothing reset in between.
    db().injectFailure(u"INSERT INTO motocicletas"_s);
    pulsar(p.form, u"btnGuardar"_s);
    QVERIFY(!p.cerrado);
    QVERIFY(SnackBar::lastText().startsWith(u"Error al guardar cliente: "_s));
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    QCOMPARE(clientes().contarClientes(), 0);
    // Counts the whole table, so a motorcycle left behind without its customer would be noticed as
    // well.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM motocicletas"_s).toInt(), 0);
    QCOMPARE(campo(p.form, u"campoNombre"_s)->text(), u"Lucía Mendoza"_s);
    QCOMPARE(p.form->motos().size(), 1);
    QVERIFY(!p.form->guardando());
    QVERIFY(p.form->findChild<QPushButton *>(u"btnGuardar"_s)->isEnabled());

    // Pressed with nothing retyped, which proves that the form kept both the name and the
    // motorcycle after the failure.
    pulsar(p.form, u"btnGuardar"_s);
    QVERIFY(p.cerrado);
    QCOMPARE(SnackBar::lastText(), u"Cliente registrado exitosamente"_s);
    QCOMPARE(clientes().contarClientes(), 1);
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM motocicletas WHERE cliente_id = ?"_s, {p.resultado}).toInt(), 1);
}

void TestClienteForm::motoDelDialogo_data()
{
    QTest::addColumn<QString>("placas");
    QTest::addColumn<QString>("anio");
    QTest::addColumn<QString>("placasGuardadas");
    QTest::addColumn<QVariant>("anioGuardado");
    // The columns are plates typed, year typed, plates stored and year stored. An invalid QVariant
    // in the last one stands for NULL.
    QTest::newRow("placas en minúsculas con blanco") << u"abc-123 "_s << u"2019"_s << u"ABC-123"_s << QVariant(2019);
    QTest::newRow("año vacío es nulo") << u"XYZ-987"_s << QString() << u"XYZ-987"_s << QVariant();
    // Text that is not a number is stored as no year and does not block the save. Blanks are
    // trimmed at the ends of the plates and kept inside: "m1 23" becomes "M1 23".
    QTest::newRow("año con letras es nulo") << u"m1 23"_s << u"dos mil"_s << u"M1 23"_s << QVariant();
    QTest::newRow("año con blancos") << QString() << u" 2024 "_s << QString() << QVariant(2024);
}

void TestClienteForm::motoDelDialogo()
{
    QFETCH(QString, placas);
    QFETCH(QString, anio);
    QFETCH(QString, placasGuardadas);
    QFETCH(QVariant, anioGuardado);
    Pantalla p;
    escribir(p.form, u"campoNombre"_s, u"Raúl"_s);
    // The button offered while the list is empty; other tests reach the same dialog through
    // btnAgregarMoto.
    pulsar(p.form, u"btnRegistrarPrimeraMoto"_s);
    QDialog *d = dialogoMoto(p.form);
    QVERIFY(d);
    QCOMPARE(d->findChild<QLabel *>(u"tituloDialogoMoto"_s)->text(), u"Nueva Motocicleta"_s);
    llenarMoto(p.form, u" Pulsar NS200 "_s, placas, anio);
    escribir(d, u"campoColor"_s, u" Negro "_s);
    escribir(d, u"campoCilindrada"_s, u" 200cc "_s);
    pulsar(d, u"btnGuardarMoto"_s);
    QVERIFY(!dialogoMoto(p.form));
    pulsar(p.form, u"btnGuardar"_s);
    QVERIFY(p.cerrado);

    const Row moto = motoGuardada(p.resultado.toLongLong());
    QCOMPARE(rowText(moto, u"marca_modelo"_s), u"Pulsar NS200"_s);
    QCOMPARE(rowText(moto, u"placas"_s), placasGuardadas);
    // A NULL year is absent from the Row, so value() gives an invalid QVariant, which matches the
    // invalid one in the table of cases.
    QCOMPARE(moto.value(u"anio"_s).isValid(), anioGuardado.isValid());
    if (anioGuardado.isValid())
        QCOMPARE(rowInt(moto, u"anio"_s), anioGuardado.toLongLong());
    QCOMPARE(rowText(moto, u"color"_s), u"Negro"_s);
    QCOMPARE(rowText(moto, u"cilindrada"_s), u"200cc"_s);
    // A new motorcycle is stored with 0 kilometres. The fallback of -1 keeps a missing column from
    // passing as that 0.
    QCOMPARE(rowInt(moto, u"kilometraje"_s, -1), 0);
    QVERIFY(!moto.contains(u"foto_base64"_s));
    QVERIFY(!moto.contains(u"foto_path"_s));
}

void TestClienteForm::marcaRequerida()
{
    Pantalla p;
    pulsar(p.form, u"btnAgregarMoto"_s);
    QDialog *d = dialogoMoto(p.form);
    escribir(d, u"campoMarcaModelo"_s, u"   "_s);
    pulsar(d, u"btnGuardarMoto"_s);
    // The dialog has to stay open after a refusal, or the other data typed in it would be lost.
    QVERIFY(dialogoMoto(p.form));
    QCOMPARE(campo(d, u"campoMarcaModelo"_s)->mensaje(), u"Requerido"_s);
    pulsar(d, u"btnCancelarMoto"_s);
    QVERIFY(!dialogoMoto(p.form));
    QVERIFY(p.form->motos().isEmpty());
}

// A camera photo goes into both photo columns, as one text; editing the motorcycle's data
// later keeps its mileage.
void TestClienteForm::fotoDeCamaraEnAmbasColumnas()
{
    const QByteArray png = imagen(64, 48, "PNG");
    // The answer is queued before the camera option is touched, since the picker replies from what
    // was prepared.
    m_picker->setNextImage(png);
    Pantalla p;
    escribir(p.form, u"campoNombre"_s, u"Marta"_s);
    pulsar(p.form, u"btnAgregarMoto"_s);
    QDialog *d = dialogoMoto(p.form);
    llenarMoto(p.form, u"Honda Cargo 150"_s);
    QCOMPARE(d->findChild<QLabel *>(u"textoTomarFoto"_s)->text(), u"Tomar o adjuntar foto"_s);
    tocar(d->findChild<QWidget *>(u"fotoMotoDialogo"_s));
    QWidget *sheet = ventana(u"hojaFotoMoto"_s);
    QVERIFY(sheet);
    tocar(sheet->findChild<QWidget *>(u"opcionCamara"_s));
    // Polls while events run, because the sheet need not be gone by the time the click returns.
    QTRY_VERIFY(!ventana(u"hojaFotoMoto"_s));
    QCOMPARE(m_picker->callsTo(u"pickImage"_s).size(), 1);
    QCOMPARE(m_picker->callsTo(u"pickImage"_s).first().args.value(u"source"_s).toString(), u"camera"_s);
    QTRY_VERIFY(d->findChild<QLabel *>(u"textoFotoAdjuntada"_s));
    pulsar(d, u"btnGuardarMoto"_s);
    QVERIFY(p.form->findChild<QLabel *>(u"textoFotoGuardada"_s));
    QCOMPARE(p.form->findChild<QWidget *>(u"miniaturaMoto"_s)->toolTip(), u"Toca para cambiar la foto"_s);
    pulsar(p.form, u"btnGuardar"_s);

    const Row moto = motoGuardada(p.resultado.toLongLong());
    // A 64 by 48 picture is stored exactly as the camera gave it, byte for byte, with no new
    // encoding.
    QCOMPARE(rowText(moto, u"foto_base64"_s), QString::fromLatin1(png.toBase64()));
    QCOMPARE(rowText(moto, u"foto_path"_s), rowText(moto, u"foto_base64"_s));
}

void TestClienteForm::quitarFotoGuardaNulo_data()
{
    QTest::addColumn<bool>("guardar");
    QTest::newRow("guardando el cliente") << true;
    QTest::newRow("saliendo sin guardar") << false;
}

void TestClienteForm::quitarFotoGuardaNulo()
{
    QFETCH(bool, guardar);
    // The same steps run twice and differ just in the last button, showing that removing a photo
    // is a pending change: saving applies it and cancelling drops it.
    const qint64 id = sembrarCliente();
    const QString foto = QString::fromLatin1(imagen(40, 40, "PNG").toBase64());
    db().execute(u"INSERT INTO motocicletas (cliente_id, marca_modelo, placas, kilometraje, foto_base64, foto_path, "
                 "fecha_registro) VALUES (?, 'Vento Nitrox', 'NTX-01', 12000, ?, ?, '2024-02-01')"_s,
                 {id, foto, foto});
    Pantalla p(*clientes().getClienteById(id));
    QCOMPARE(p.form->motos().size(), 1);
    QVERIFY(p.form->findChild<QLabel *>(u"fotoMoto"_s));
    pulsar(p.form, u"btnQuitarFotoMoto"_s);
    // Waits for the label to be gone, as the card may be refreshed after the click has returned.
    QTRY_VERIFY(!p.form->findChild<QLabel *>(u"textoFotoGuardada"_s));
    QCOMPARE(p.form->findChild<QWidget *>(u"miniaturaMoto"_s)->toolTip(), u"Toca para tomar/subir foto"_s);
    pulsar(p.form, guardar ? u"btnGuardar"_s : u"btnCancelar"_s);
    QVERIFY(p.cerrado);
    const Row moto = motoGuardada(id);
    if (guardar) {
        QVERIFY(!moto.contains(u"foto_base64"_s));
        QVERIFY(!moto.contains(u"foto_path"_s));
        // Saving updates the stored motorcycle and keeps its 12000 kilometres, which the photo
        // change has nothing to do with.
        QCOMPARE(rowInt(moto, u"kilometraje"_s), 12000);
    } else {
        QCOMPARE(rowText(moto, u"foto_base64"_s), foto);
        QCOMPARE(rowText(moto, u"foto_path"_s), foto);
    }
}

// Deleting a stored motorcycle takes effect at once, unlike removing its photo: leaving with
// Cancel does not bring it back.
void TestClienteForm::motoEliminadaSigueEliminadaAlCancelar()
{
    const qint64 id = sembrarCliente();
    db().execute(u"INSERT INTO motocicletas (cliente_id, marca_modelo, fecha_registro) VALUES "
                 "(?, 'Italika DS150', '2024-02-01'), (?, 'Yamaha FZ', '2024-02-01')"_s,
                 {id, id});
    Pantalla p(*clientes().getClienteById(id));
    QCOMPARE(p.form->motos().size(), 2);
    pulsar(p.form, u"btnEliminarMoto"_s, 0);  // "Italika DS150", first by make and model
    QCOMPARE(p.form->motos().size(), 1);
    pulsar(p.form, u"btnCancelar"_s);
    QVERIFY(p.cerrado);
    // Cancel closes the form with no value, even though a motorcycle was deleted meanwhile.
    QVERIFY(!p.resultado.isValid());
    const Rows vivas = clientes().getMotocicletasCliente(id);
    QCOMPARE(vivas.size(), 1);
    QCOMPARE(rowText(vivas.first(), u"marca_modelo"_s), u"Yamaha FZ"_s);
}

void TestClienteForm::motoNuevaEliminadaNuncaSeGuarda()
{
    Pantalla p;
    escribir(p.form, u"campoNombre"_s, u"Óscar"_s);
    for (const QString &marca : {u"Bajaj Boxer"_s, u"Suzuki GN125"_s}) {
        pulsar(p.form, u"btnAgregarMoto"_s);
        llenarMoto(p.form, marca);
        pulsar(dialogoMoto(p.form), u"btnGuardarMoto"_s);
    }
    // Neither motorcycle has been stored yet, so this drops an entry from the form's list. Index 0
    // is the Bajaj, the first one added.
    pulsar(p.form, u"btnEliminarMoto"_s, 0);
    QCOMPARE(p.form->motos().size(), 1);
    pulsar(p.form, u"btnGuardar"_s);
    const Rows motos = clientes().getMotocicletasCliente(p.resultado.toLongLong());
    QCOMPARE(motos.size(), 1);
    QCOMPARE(rowText(motos.first(), u"marca_modelo"_s), u"Suzuki GN125"_s);
    // Counts the raw table as well, which shows that the removed motorcycle was never inserted,
    // not even as a row the normal reading would leave out.
    QCOMPARE(db().scalar(u"SELECT COUNT(*) FROM motocicletas"_s).toInt(), 1);
}

void TestClienteForm::captura_data()
{
    QTest::addColumn<QString>("opcion");
    QTest::addColumn<QString>("picker");   // "none" (no plug-in), "cancel", "bytes", "failure"
    QTest::addColumn<QString>("archivo");  // what the open dialog gives: "", "texto", "grande", "png"
    QTest::addColumn<QString>("aviso");    // the snack shown, or empty
    QTest::addColumn<QString>("foto");     // "", "igual" (bytes kept), "reducida" (1600 JPEG)
    // Shared by two rows: the camera without a plug-in, and the gallery without one after its open
    // dialog is cancelled.
    const QString sinCamara = u"No se pudo acceder a la imagen o cámara: no hay cámara disponible en este equipo"_s;
    QTest::newRow("cámara cancelada") << u"opcionCamara"_s << u"cancel"_s << QString() << QString() << QString();
    QTest::newRow("sin cámara") << u"opcionCamara"_s << u"none"_s << QString() << sinCamara << QString();
    QTest::newRow("cámara que falla") << u"opcionCamara"_s << u"failure"_s << QString()
                                      << u"No se pudo acceder a la imagen o cámara: cámara ocupada"_s << QString();
    QTest::newRow("cámara con una imagen grande") << u"opcionCamara"_s << u"bytes"_s << QString() << QString()
                                                  << u"reducida"_s;
    // With no plug-in the gallery option uses the open dialog. Cancelling that dialog ends in the
    // no-camera message, not in silence as a cancelled camera does.
    QTest::newRow("galería sin plug-in, diálogo cancelado") << u"opcionGaleria"_s << u"none"_s << QString()
                                                            << sinCamara << QString();
    QTest::newRow("galería sin plug-in, archivo de texto")
        << u"opcionGaleria"_s << u"none"_s << u"texto"_s << u"El archivo seleccionado no es una imagen válida."_s
        << QString();
    QTest::newRow("galería sin plug-in, imagen grande") << u"opcionGaleria"_s << u"none"_s << u"grande"_s << QString()
                                                        << u"reducida"_s;
    QTest::newRow("galería sin plug-in, PNG") << u"opcionGaleria"_s << u"none"_s << u"png"_s << QString() << u"igual"_s;
}

// Each way of getting a photo, through the motorcycle dialog, to what the row stores.
void TestClienteForm::captura()
{
    QFETCH(QString, opcion);
    QFETCH(QString, picker);
    QFETCH(QString, archivo);
    QFETCH(QString, aviso);
    QFETCH(QString, foto);
    const QByteArray grande = imagen(3000, 2000, "JPEG");
    const QByteArray png = imagen(80, 60, "PNG");
    if (picker == u"none") {
        // Empties the registry and puts back the general fakes without the picker, so the lookup
        // of the image picker finds nothing.
        engine::PluginRegistry::unregisterAll();
        m_fakes = installFakePlugins();
        // Has to be set before the action that logs the warning. It is also a check: Qt Test fails
        // the test if the announced message never arrives.
        QTest::ignoreMessage(QtWarningMsg, "image_picker is not registered");
    } else if (picker == u"failure") {
        m_picker->setFailure(u"cámara ocupada"_s);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^image_picker pickImage failed"_s));
    } else {
        // An empty optional is the picker's way of saying that the user cancelled.
        m_picker->setNextImage(picker == u"bytes" ? std::optional<QByteArray>(grande) : std::nullopt);
    }
    // The file name has no extension, so whether it is an image must be decided from its content.
    const QString ruta = m_env->root() + u"/elegido"_s;
    if (!archivo.isEmpty()) {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(archivo == u"texto" ? "Factura 123, no es foto"_ba : archivo == u"grande" ? grande : png);
        // Set just for rows that name a file; without it the open dialog answers as cancelled.
        m_fakes.fileSelector->setNextFile(ruta);
    }

    Pantalla p;
    escribir(p.form, u"campoNombre"_s, u"Ramiro"_s);
    pulsar(p.form, u"btnAgregarMoto"_s);
    QDialog *d = dialogoMoto(p.form);
    llenarMoto(p.form, u"Italika 125Z"_s);
    tocar(d->findChild<QWidget *>(u"fotoMotoDialogo"_s));
    QWidget *sheet = ventana(u"hojaFotoMoto"_s);
    QVERIFY(sheet);
    tocar(sheet->findChild<QWidget *>(opcion));

    // The open dialog should appear in a single combination, gallery without a plug-in. In the
    // other cases the count of calls must be 0.
    const bool alDialogo = opcion == u"opcionGaleria" && picker == u"none";
    QCOMPARE(m_fakes.fileSelector->callsTo(u"openFile"_s).size(), alDialogo ? 1 : 0);
    QCOMPARE(SnackBar::log().isEmpty() ? QString() : SnackBar::lastText(), aviso);
    if (!aviso.isEmpty())
        QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    QCOMPARE(bool(d->findChild<QLabel *>(u"textoFotoAdjuntada"_s)), !foto.isEmpty());
    // The motorcycle is saved in each case: a photo that was cancelled, refused or failed does not
    // hold up the rest of its data.
    pulsar(d, u"btnGuardarMoto"_s);
    pulsar(p.form, u"btnGuardar"_s);
    QVERIFY(p.cerrado);
    const Row moto = motoGuardada(p.resultado.toLongLong());
    // The two columns must agree also when there is no photo, when both are missing and read the
    // same.
    QCOMPARE(rowText(moto, u"foto_base64"_s), rowText(moto, u"foto_path"_s));
    if (foto.isEmpty()) {
        QVERIFY(!moto.contains(u"foto_base64"_s));
        return;
    }
    const QByteArray guardada = QByteArray::fromBase64(rowText(moto, u"foto_base64"_s).toLatin1());
    if (foto == u"igual") {
        QCOMPARE(guardada, png);
        return;
    }
    QBuffer buffer;
    // The data goes in before opening, because QBuffer ignores setData() while it is open.
    buffer.setData(guardada);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), "jpeg"_ba);
    // The longer side is brought down to 1600 and the other follows: 2000 * 1600 / 3000 is
    // 1066.67, cut to 1066.
    QCOMPARE(reader.read().size(), QSize(1600, 1066));
}

void TestClienteForm::motosQueNoSePuedenLeer()
{
    const qint64 id = sembrarCliente();
    db().execute(u"INSERT INTO motocicletas (cliente_id, marca_modelo, fecha_registro) VALUES (?, 'Italika', '2024')"_s,
                 {id});
    // Read before the failure is armed, so that the failure is left for the form's own reading of
    // the motorcycles.
    const Row cliente = *clientes().getClienteById(id);
    db().injectFailure(u"FROM motocicletas"_s);
    Pantalla p(cliente);
    QVERIFY(p.form->motos().isEmpty());
    // A failed read shows an error and not the text for an empty list, which would tell the
    // cashier that the customer has no motorcycles.
    QVERIFY(p.form->findChild<QLabel *>(u"errorMotos"_s));
    QVERIFY(!p.form->findChild<QLabel *>(u"textoSinMotos"_s));
    // Still usable: the customer's data saves, its stored motorcycle stays.
    pulsar(p.form, u"btnGuardar"_s);
    QVERIFY(p.cerrado);
    // The empty list in the form must not be taken as a wish to delete. This read works because
    // the injected failure was used up when the form opened.
    QCOMPARE(clientes().getMotocicletasCliente(id).size(), 1);
}

void TestClienteForm::disposicionPorAncho_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<bool>("amplio");
    QTest::addColumn<bool>("pareados");
    // The rows stand on both sides of each limit: 920 is the first wide layout and 919 the last
    // narrow one, 520 the first width with paired fields and 519 the last without.
    QTest::newRow("1300") << 1300 << true << true;
    QTest::newRow("920") << 920 << true << true;
    QTest::newRow("919") << 919 << false << true;
    QTest::newRow("520") << 520 << false << true;
    QTest::newRow("519") << 519 << false << false;
    QTest::newRow("420") << 420 << false << false;
}

void TestClienteForm::disposicionPorAncho()
{
    QFETCH(int, ancho);
    QFETCH(bool, amplio);
    QFETCH(bool, pareados);
    Pantalla p({}, ancho, 800);
    QCOMPARE(p.form->esAmplio(), amplio);
    QCOMPARE(p.form->camposPareados(), pareados);
    QWidget *telefono = campo(p.form, u"campoTelefono"_s);
    QWidget *correo = campo(p.form, u"campoCorreo"_s);
    // Paired fields share a row and so have the same top. The comparison is retried because the
    // layout may settle after the window is shown.
    QTRY_COMPARE(telefono->geometry().top() == correo->geometry().top(), pareados);
    QWidget *contacto = p.form->findChild<QWidget *>(u"tarjetaContacto"_s);
    QWidget *tarifa = p.form->findChild<QWidget *>(u"tarjetaTarifa"_s);
    // Wide forms place the contact and rate cards side by side; narrow ones put them one under the
    // other.
    QCOMPARE(contacto->geometry().top() == tarifa->geometry().top(), amplio);
    // On broad windows the content stops growing: at 1300 the card may take at most 1160, and at
    // 919 at most 620.
    QVERIFY(contacto->width() <= (amplio ? 1160 : 620));
}

void TestClienteForm::capturas()
{
    {
        Pantalla p({}, 1300, 900);
        saveScreenshot(&p.stack, u"cliente_form_nuevo_amplio"_s);
    }
    {
        Pantalla p({}, 420, 900);
        // An invalid discount and a press on save put the form in its refused state, so the narrow
        // picture includes an error message.
        escribir(p.form, u"campoDescuento"_s, u"abc"_s);
        pulsar(p.form, u"btnGuardar"_s);
        saveScreenshot(&p.stack, u"cliente_form_nuevo_angosto"_s);
    }
    const qint64 id = sembrarCliente();
    const QString foto = QString::fromLatin1(imagen(120, 90, "PNG").toBase64());
    // One motorcycle has year and photo and the other has neither, so both kinds of card appear in
    // one picture. The values bind in the order customer, photo, photo, customer.
    db().execute(u"INSERT INTO motocicletas (cliente_id, marca_modelo, placas, anio, color, foto_base64, foto_path, "
                 "fecha_registro) VALUES (?, 'Italika FT150', 'ABC-123', 2021, 'Rojo', ?, ?, '2024'), "
                 "(?, 'Yamaha FZ 2.0', 'XYZ-987', NULL, 'Negro', NULL, NULL, '2024')"_s,
                 {id, foto, foto, id});
    Pantalla p(*clientes().getClienteById(id), 1300, 900);
    saveScreenshot(&p.stack, u"cliente_form_editar_dos_motos"_s);
    pulsar(p.form, u"btnEditarMoto"_s, 0);
    QDialog *d = dialogoMoto(p.form);
    QVERIFY(d);
    QCOMPARE(d->findChild<QLabel *>(u"tituloDialogoMoto"_s)->text(), u"Editar Motocicleta"_s);
    // Index 0 opened the Italika, the one with a year, and the stored 2021 arrives in the field as
    // text.
    QCOMPARE(campo(d, u"campoAnio"_s)->text(), u"2021"_s);
    saveScreenshot(d, u"cliente_form_dialogo_moto"_s);
    tocar(d->findChild<QWidget *>(u"fotoMotoDialogo"_s));
    QWidget *sheet = ventana(u"hojaFotoMoto"_s);
    QVERIFY(sheet);
    saveScreenshot(sheet, u"cliente_form_hoja_foto"_s);
    pulsar(sheet, u"btnCerrarHoja"_s);
    // The sheet has to be gone before the dialog beneath it is cancelled.
    QTRY_VERIFY(!ventana(u"hojaFotoMoto"_s));
    pulsar(d, u"btnCancelarMoto"_s);
}

// Supplies main() with a QApplication and runs the slots. The .moc include that follows is needed
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestClienteForm)
#include "test_cliente_form.moc"
