// The two line dialogs of the order screens: typed numbers read with the one parser (a
// grouping comma accepted), unreadable or out-of-range values refused under their field
// with the dialog kept open, trimmed values handed back, and the caller's answer deciding
// whether the dialog closes.

#include "features/servicios/presentation/widgets/partida_dialogs.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "theme/app_theme.h"
#include "widgets/campo_formulario.h"
#include "widgets/snack_bar.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {

// Types like keyClicks, also the letters outside ASCII that keyClicks refuses.
void teclear(QWidget *widget, const QString &texto)
{
    // Walks UTF-16 units one by one. ASCII goes out as a plain key click; a letter such as "ó"
    // (0xF3) goes as an unknown key that carries its text, which is what a line edit inserts.
    for (const QChar ch : texto) {
        if (ch.unicode() < 0x80)
            QTest::keyClick(widget, char(ch.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Searches the whole tree below d and gives null when no field has that name, so the name must
// match the object name set by the dialog exactly.
CampoFormulario *campo(QWidget *d, const QString &nombre)
{
    return d->findChild<CampoFormulario *>(nombre);
}

// Replaces the field's content instead of adding to it. This matters for the quantity, which opens
// holding "1": typing "2" without clearing would give "12" or "21". An empty texto leaves the
// field empty.
void escribir(QWidget *d, const QString &nombre, const QString &texto)
{
    CampoFormulario *c = campo(d, nombre);
    // On a missing field the failure shows the name that was looked for. The check returns from
    // this helper only, not from the test that called it.
    QVERIFY2(c, qPrintable(nombre));
    c->editor()->selectAll();
    QTest::keyClick(c->editor(), Qt::Key_Delete);
    teclear(c->editor(), texto);
}

// Sends a real mouse click, so the button's own wiring is under test too. Both dialogs use the
// same object name for this button, so the search has to start from the dialog meant and not from
// the window.
void confirmar(QWidget *d)
{
    auto *b = d->findChild<QPushButton *>(u"btnConfirmarPartida"_s);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The refusal under each field, by field name; empty when it shows none.
QString mensaje(QWidget *d, const QString &nombre)
{
    // A missing field gives a marker text instead of an empty string, because empty means "no
    // refusal" and a comparison with an empty expected message would otherwise pass.
    CampoFormulario *c = campo(d, nombre);
    return c ? c->mensaje() : u"<sin campo>"_s;
}

} // namespace

// Qt Test runs init and cleanup around every test and every data row, while the object itself
// lives for the whole run. The callbacks handed to the dialogs write into the lists here, and the
// tests read those lists to see what was delivered and how often.
class TestPartidaDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init, so whatever it prepares is shared by all the tests.
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init();
    void cleanup();

    void manoObra_data();
    void manoObra();
    void manoObraTextosDelLlamador();
    void refaccionExterna_data();
    void refaccionExterna();
    void refaccionExternaTextos_data();
    void refaccionExternaTextos();
    void respuestaFalsaMantieneAbierto();
    void fallaDelLlamadorSeAvisa();
    void enterConfirma();
    void enterConfirmaUnaVez();
    void camposNuevosCadaVez();
    void cancelarNoEntregaNada();
    void capturas();

private:
    // Gives the visible dialog of that name, or null. The tests use null as the sign that the
    // dialog has closed.
    QDialog *dialogo(const QString &nombre) const;
    // respuesta is what the callback returns to the dialog: true lets it close, false keeps it
    // open. The captured values are recorded in both cases.
    void abrirManoObra(bool respuesta = true);
    void abrirRefaccion(bool respuesta = true);

    // Declared before the window so that default destruction, which runs in reverse order, also
    // takes the window down first, as cleanup does.
    std::unique_ptr<TestEnv> m_env;
    std::unique_ptr<QWidget> m_ventana;
    // Lists instead of single values, so that a callback called twice for one confirm shows up as
    // a size of 2.
    QList<ManoObraCapturada> m_manos;
    QList<RefaccionExternaCapturada> m_refacciones;
};

void TestPartidaDialogs::init()
{
    // The environment comes before any widget is built, and cleanup releases it last.
    m_env = std::make_unique<TestEnv>();
    m_ventana = std::make_unique<QWidget>();
    m_ventana->resize(1000, 760);
    m_ventana->show();
    // Showing a window is asynchronous; the tests send mouse and key events, so they start only
    // once the window is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana.get()));
    // The lists outlive each row. Without this, the second accepted row would find two entries
    // where it expects one.
    m_manos.clear();
    m_refacciones.clear();
    // The log is static and would carry messages over from an earlier test, while
    // fallaDelLlamadorSeAvisa counts exactly one.
    SnackBar::clearLog();
}

void TestPartidaDialogs::cleanup()
{
    // Undoes init backwards: the message goes first, then the window together with the dialogs
    // that are its children, and the environment last.
    SnackBar::dismissCurrent();
    m_ventana.reset();
    asentar();
    m_env.reset();
}

QDialog *TestPartidaDialogs::dialogo(const QString &nombre) const
{
    // Several dialogs can share a name, since a closed one may still be a child of the window.
    // Filtering by visibility keeps it from being taken for the open one.
    for (QDialog *d : m_ventana->findChildren<QDialog *>(nombre)) {
        if (d->isVisible())
            return d;
    }
    return nullptr;
}

void TestPartidaDialogs::abrirManoObra(bool respuesta)
{
    // The call returns with the dialog still open, so the callback runs later, after this helper
    // has ended. That is why respuesta is captured by value; a reference to the parameter would
    // dangle.
    PartidaDialogs::manoObra(m_ventana.get(), u"Ej. Servicio preventivo, cambio de balatas, ajuste de cadena"_s,
                             u"Agregar Servicio"_s, [this, respuesta](const ManoObraCapturada &v) {
                                 m_manos << v;
                                 return respuesta;
                             });
    QVERIFY(dialogo(u"dialogoManoObra"_s));
}

void TestPartidaDialogs::abrirRefaccion(bool respuesta)
{
    // Uses the overload without a texts argument; refaccionExternaTextos covers the one that takes
    // them.
    PartidaDialogs::refaccionExterna(m_ventana.get(), u"Agregar Refacción"_s,
                                     [this, respuesta](const RefaccionExternaCapturada &v) {
                                         m_refacciones << v;
                                         return respuesta;
                                     });
    QVERIFY(dialogo(u"dialogoRefaccionExterna"_s));
}

void TestPartidaDialogs::manoObra_data()
{
    // Each row is typed into a fresh dialog. Zero and negative amounts are always refused, so -1
    // can never clash with an accepted amount.
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("monto");
    QTest::addColumn<double>("esperado"); // -1: refused
    QTest::addColumn<QString>("errorDescripcion");
    QTest::addColumn<QString>("errorMonto");
    const QString sinError;
    QTest::newRow("válido") << u"Cambio de balatas"_s << u"350"_s << 350.0 << sinError << sinError;
    // The outer spaces are typed as they stand and must be gone from the delivered description,
    // while "1,500" arrives as 1500.
    QTest::newRow("coma de miles") << u"  Afinación mayor  "_s << u"1,500"_s << 1500.0 << sinError << sinError;
    QTest::newRow("signo y centavos") << u"Ajuste de cadena"_s << u"$1,250.50"_s << 1250.5 << sinError << sinError;
    // Amounts are rounded to two decimals before delivery: 99.999 becomes 100.00.
    QTest::newRow("redondeo a centavos") << u"Lavado"_s << u"99.999"_s << 100.0 << sinError << sinError;
    QTest::newRow("letras") << u"Ajuste"_s << u"trescientos"_s << -1.0 << sinError
                            << u"Escribe un importe válido, por ejemplo 350.00"_s;
    // A comma is accepted for grouping, as in "1,500", but not as a decimal mark: "350,5" is
    // refused and becomes neither 350.5 nor 3505.
    QTest::newRow("coma decimal") << u"Ajuste"_s << u"350,5"_s << -1.0 << sinError
                                  << u"Escribe un importe válido, por ejemplo 350.00"_s;
    // An empty amount counts as unreadable and not as zero, so it gets the example message and not
    // the "mayor que 0" one of the next row.
    QTest::newRow("vacío") << u"Ajuste"_s << u""_s << -1.0 << sinError
                           << u"Escribe un importe válido, por ejemplo 350.00"_s;
    QTest::newRow("cero") << u"Ajuste"_s << u"0"_s << -1.0 << sinError << u"El importe debe ser mayor que 0"_s;
    QTest::newRow("negativo") << u"Ajuste"_s << u"-50"_s << -1.0 << sinError << u"El importe no puede ser negativo"_s;
    // Spaces alone count as no description. The amount is good here, so its field must stay
    // without a message.
    QTest::newRow("sin descripción") << u"   "_s << u"200"_s << -1.0 << u"Escribe la descripción del servicio"_s
                                     << sinError;
}

void TestPartidaDialogs::manoObra()
{
    QFETCH(QString, descripcion);
    QFETCH(QString, monto);
    QFETCH(double, esperado);
    QFETCH(QString, errorDescripcion);
    QFETCH(QString, errorMonto);
    abrirManoObra();
    QDialog *d = dialogo(u"dialogoManoObra"_s);
    escribir(d, u"campoDescripcionServicio"_s, descripcion);
    escribir(d, u"campoMontoServicio"_s, monto);
    confirmar(d);
    asentar();
    // d may still be used in this branch because a refused dialog stays open; the accepted branch
    // below asks for the dialog again instead of touching d.
    if (esperado < 0) {
        QVERIFY(m_manos.isEmpty());
        QVERIFY(dialogo(u"dialogoManoObra"_s));
        QCOMPARE(mensaje(d, u"campoDescripcionServicio"_s), errorDescripcion);
        QCOMPARE(mensaje(d, u"campoMontoServicio"_s), errorMonto);
        // The refused field is marked and the typed text kept.
        const QString refusado = errorMonto.isEmpty() ? u"campoDescripcionServicio"_s : u"campoMontoServicio"_s;
        // The mark is a dynamic property on the inner editor, not on the form field around it.
        QCOMPARE(campo(d, refusado)->editor()->property("error").toBool(), true);
        QCOMPARE(campo(d, u"campoMontoServicio"_s)->text(), monto);
        return;
    }
    QCOMPARE(m_manos.size(), 1);
    QCOMPARE(m_manos.first().descripcion, descripcion.trimmed());
    // QCOMPARE on doubles is a fuzzy comparison, so tiny floating-point differences from parsing
    // and rounding don't fail the row.
    QCOMPARE(m_manos.first().monto, esperado);
    QVERIFY(!dialogo(u"dialogoManoObra"_s));
}

// Calls the dialog directly, with texts that differ from those in abrirManoObra, to prove that the
// placeholder and the button text come from the caller while the title is the dialog's own.
void TestPartidaDialogs::manoObraTextosDelLlamador()
{
    PartidaDialogs::manoObra(m_ventana.get(), u"Ej. Ajuste de punterías, limpieza de carburador"_s, u"Agregar"_s,
                             [](const ManoObraCapturada &) { return true; });
    QDialog *d = dialogo(u"dialogoManoObra"_s);
    QVERIFY(d);
    QCOMPARE(d->findChild<QLabel *>(u"tituloDialogoPartida"_s)->text(), u"Agregar Mano de Obra / Servicio"_s);
    QCOMPARE(campo(d, u"campoDescripcionServicio"_s)->editor()->placeholderText(),
             u"Ej. Ajuste de punterías, limpieza de carburador"_s);
    QCOMPARE(d->findChild<QPushButton *>(u"btnConfirmarPartida"_s)->text(), u"Agregar"_s);
    // focusWidget gives the child that has or would get the focus inside this dialog, so the check
    // doesn't need the dialog to be the active window.
    QCOMPARE(d->focusWidget(), campo(d, u"campoDescripcionServicio"_s)->editor());
}

void TestPartidaDialogs::refaccionExterna_data()
{
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("costo");
    QTest::addColumn<QString>("proveedor");
    QTest::addColumn<bool>("aceptada");
    QTest::addColumn<QStringList>("errores");   // descripción, cantidad, precio, costo
    QTest::addColumn<QList<double>>("valores"); // cantidad, precio, costo
    // One empty string per checked field, because the accepted and refused rows share the same
    // column types.
    const QStringList ninguno{QString(), QString(), QString(), QString()};
    QTest::newRow("válida") << u" Rin trasero 18 "_s << u"2"_s << u"1,500"_s << u"800"_s << u" La Central "_s << true
                            << ninguno << QList<double>{2, 1500, 800};
    // The cost is optional: left empty it is delivered as 0 and not refused. The quantity takes
    // fractions, here 1.5.
    QTest::newRow("cantidad fraccionaria, sin costo") << u"Aceite a granel"_s << u"1.5"_s << u"120.50"_s << u""_s
                                                      << u""_s << true << ninguno << QList<double>{1.5, 120.5, 0};
    QTest::newRow("precio con signo") << u"Bujía"_s << u"1"_s << u"$ 95"_s << u"$60"_s << u""_s << true << ninguno
                                      << QList<double>{1, 95, 60};
    QTest::newRow("cantidad en letras") << u"Bujía"_s << u"dos"_s << u"95"_s << u""_s << u""_s << false
                                        << QStringList{QString(), u"Escribe una cantidad válida, por ejemplo 2 o 1.5"_s,
                                                       QString(), QString()}
                                        << QList<double>{};
    QTest::newRow("cantidad cero") << u"Bujía"_s << u"0"_s << u"95"_s << u""_s << u""_s << false
                                   << QStringList{QString(), u"La cantidad debe ser mayor que 0"_s, QString(),
                                                  QString()}
                                   << QList<double>{};
    // Clearing the preset "1" is an error: the quantity doesn't fall back to 1, nor to 0 as an
    // empty cost does.
    QTest::newRow("cantidad vacía") << u"Bujía"_s << u""_s << u"95"_s << u""_s << u""_s << false
                                    << QStringList{QString(), u"Escribe una cantidad válida, por ejemplo 2 o 1.5"_s,
                                                   QString(), QString()}
                                    << QList<double>{};
    QTest::newRow("precio negativo") << u"Bujía"_s << u"1"_s << u"-95"_s << u""_s << u""_s << false
                                     << QStringList{QString(), QString(), u"El precio no puede ser negativo"_s,
                                                    QString()}
                                     << QList<double>{};
    QTest::newRow("precio cero") << u"Bujía"_s << u"1"_s << u"0"_s << u""_s << u""_s << false
                                 << QStringList{QString(), QString(), u"El precio al cliente debe ser mayor que 0"_s,
                                                QString()}
                                 << QList<double>{};
    QTest::newRow("precio en letras") << u"Bujía"_s << u"1"_s << u"95 pesos"_s << u""_s << u""_s << false
                                      << QStringList{QString(), QString(),
                                                     u"Escribe un precio válido, por ejemplo 150.00"_s, QString()}
                                      << QList<double>{};
    QTest::newRow("costo negativo") << u"Bujía"_s << u"1"_s << u"95"_s << u"-1"_s << u""_s << false
                                    << QStringList{QString(), QString(), QString(), u"El costo no puede ser negativo"_s}
                                    << QList<double>{};
    QTest::newRow("costo en letras") << u"Bujía"_s << u"1"_s << u"95"_s << u"barato"_s << u""_s << false
                                     << QStringList{QString(), QString(), QString(),
                                                    u"Escribe un costo válido, por ejemplo 80.00"_s}
                                     << QList<double>{};
    // Validation doesn't stop at the first bad field: all four messages must appear after one
    // confirm. "-3" can be read as a number, so it gets the range message, while "x" and "y" get
    // the unreadable one.
    QTest::newRow("todo mal a la vez") << u""_s << u"x"_s << u"-3"_s << u"y"_s << u""_s << false
                                       << QStringList{u"Escribe la descripción de la refacción"_s,
                                                      u"Escribe una cantidad válida, por ejemplo 2 o 1.5"_s,
                                                      u"El precio no puede ser negativo"_s,
                                                      u"Escribe un costo válido, por ejemplo 80.00"_s}
                                       << QList<double>{};
}

void TestPartidaDialogs::refaccionExterna()
{
    QFETCH(QString, descripcion);
    QFETCH(QString, cantidad);
    QFETCH(QString, precio);
    QFETCH(QString, costo);
    QFETCH(QString, proveedor);
    QFETCH(bool, aceptada);
    QFETCH(QStringList, errores);
    QFETCH(QList<double>, valores);
    abrirRefaccion();
    QDialog *d = dialogo(u"dialogoRefaccionExterna"_s);
    // The quantity opens at 1, which other tests rely on when they leave that field alone.
    QCOMPARE(campo(d, u"campoCantidadRefaccion"_s)->text(), u"1"_s);
    escribir(d, u"campoDescripcionRefaccion"_s, descripcion);
    escribir(d, u"campoCantidadRefaccion"_s, cantidad);
    escribir(d, u"campoPrecioRefaccion"_s, precio);
    escribir(d, u"campoCostoRefaccion"_s, costo);
    escribir(d, u"campoProveedorRefaccion"_s, proveedor);
    confirmar(d);
    asentar();
    if (!aceptada) {
        QVERIFY(m_refacciones.isEmpty());
        QVERIFY(dialogo(u"dialogoRefaccionExterna"_s));
        // Must keep the order of the errores column, since the loop below pairs names and messages
        // by index.
        const QStringList nombres{u"campoDescripcionRefaccion"_s, u"campoCantidadRefaccion"_s,
                                  u"campoPrecioRefaccion"_s, u"campoCostoRefaccion"_s};
        for (int i = 0; i < nombres.size(); ++i) {
            QCOMPARE(mensaje(d, nombres.at(i)), errores.at(i));
            // Checked in both directions: a field with a message is marked, and a field without
            // one is not, so one bad field can't colour its neighbours.
            QCOMPARE(campo(d, nombres.at(i))->editor()->property("error").toBool(), !errores.at(i).isEmpty());
        }
        QCOMPARE(campo(d, u"campoPrecioRefaccion"_s)->text(), precio);
        return;
    }
    QCOMPARE(m_refacciones.size(), 1);
    const RefaccionExternaCapturada &r = m_refacciones.first();
    QCOMPARE(r.descripcion, descripcion.trimmed());
    // Refused rows carry an empty valores list, so these reads by index are valid only after the
    // early return above.
    QCOMPARE(r.cantidad, valores.at(0));
    QCOMPARE(r.precio, valores.at(1));
    QCOMPARE(r.costo, valores.at(2));
    QCOMPARE(r.proveedor, proveedor.trimmed());
    QVERIFY(!dialogo(u"dialogoRefaccionExterna"_s));
}

void TestPartidaDialogs::refaccionExternaTextos_data()
{
    QTest::addColumn<bool>("detalle");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("aviso");
    QTest::addColumn<QString>("sugerenciaCosto");
    QTest::addColumn<QString>("etiquetaProveedor");
    // This row goes through the overload without texts and so pins the default wording; the next
    // row pins the wording of TextosRefaccionExterna::detalle().
    QTest::newRow("formulario")
        << false << u"Agregar Refacción"_s
        << u"Pieza mandada a comprar fuera. No requiere catálogo ni afectará el inventario del almacén."_s
        << u"Lo que te costó comprarla fuera"_s << u"Proveedor o refaccionaria externa (Opcional)"_s;
    QTest::newRow("detalle")
        << true << u"Agregar a la Orden"_s
        << u"Pieza mandada a comprar fuera. Se agregará a la orden sin descontar inventario del almacén."_s
        << u"Lo que costó comprarla fuera"_s << u"Proveedor o refaccionaria donde se compró (Opcional)"_s;
}

void TestPartidaDialogs::refaccionExternaTextos()
{
    QFETCH(bool, detalle);
    QFETCH(QString, boton);
    QFETCH(QString, aviso);
    QFETCH(QString, sugerenciaCosto);
    QFETCH(QString, etiquetaProveedor);
    const auto ok = [](const RefaccionExternaCapturada &) { return true; };
    if (detalle)
        PartidaDialogs::refaccionExterna(m_ventana.get(), boton, TextosRefaccionExterna::detalle(), ok);
    else
        PartidaDialogs::refaccionExterna(m_ventana.get(), boton, ok);
    QDialog *d = dialogo(u"dialogoRefaccionExterna"_s);
    QVERIFY(d);
    QCOMPARE(d->findChild<QLabel *>(u"tituloDialogoPartida"_s)->text(), u"Refacción Externa / Al Momento"_s);
    QCOMPARE(d->findChild<QLabel *>(u"textoAvisoPartida"_s)->text(), aviso);
    QCOMPARE(campo(d, u"campoCostoRefaccion"_s)->editor()->placeholderText(), sugerenciaCosto);
    QVERIFY(campo(d, u"campoProveedorRefaccion"_s)->findChild<QLabel *>());
    QStringList etiquetas;
    // The field may hold more than one label, so all their texts are gathered and the expected one
    // may be any of them; on failure the full list is printed.
    for (QLabel *l : campo(d, u"campoProveedorRefaccion"_s)->findChildren<QLabel *>())
        etiquetas << l->text();
    QVERIFY2(etiquetas.contains(etiquetaProveedor), qPrintable(etiquetas.join(u" | "_s)));
    QCOMPARE(d->findChild<QPushButton *>(u"btnConfirmarPartida"_s)->text(), boton);
    QCOMPARE(d->focusWidget(), campo(d, u"campoDescripcionRefaccion"_s)->editor());
}

void TestPartidaDialogs::respuestaFalsaMantieneAbierto()
{
    abrirManoObra(false);
    QDialog *d = dialogo(u"dialogoManoObra"_s);
    escribir(d, u"campoDescripcionServicio"_s, u"Afinación"_s);
    escribir(d, u"campoMontoServicio"_s, u"450"_s);
    confirmar(d);
    asentar();
    // The values were valid and did reach the caller once; only its false answer keeps the dialog
    // open, with the typed text intact.
    QCOMPARE(m_manos.size(), 1);
    QVERIFY(dialogo(u"dialogoManoObra"_s));
    QCOMPARE(campo(d, u"campoDescripcionServicio"_s)->text(), u"Afinación"_s);
    QCOMPARE(campo(d, u"campoMontoServicio"_s)->text(), u"450"_s);

    // The labour dialog is still open at this point. The two can be told apart because dialogo
    // searches by name.
    abrirRefaccion(false);
    QDialog *r = dialogo(u"dialogoRefaccionExterna"_s);
    escribir(r, u"campoDescripcionRefaccion"_s, u"Bomba freno"_s);
    // Quantity and cost are not typed: the preset 1 and an empty cost are both acceptable, so the
    // confirm gets as far as the callback.
    escribir(r, u"campoPrecioRefaccion"_s, u"700"_s);
    confirmar(r);
    asentar();
    QCOMPARE(m_refacciones.size(), 1);
    QVERIFY(dialogo(u"dialogoRefaccionExterna"_s));
    QCOMPARE(campo(r, u"campoDescripcionRefaccion"_s)->text(), u"Bomba freno"_s);
}

void TestPartidaDialogs::fallaDelLlamadorSeAvisa()
{
    // Has to be registered before the confirm that causes the warning. The text must match
    // exactly, and the test also fails if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, "Error: disk I/O error");
    PartidaDialogs::manoObra(m_ventana.get(), QString(), u"Agregar"_s,
                             [](const ManoObraCapturada &) -> bool { throw std::runtime_error("disk I/O error"); });
    QDialog *d = dialogo(u"dialogoManoObra"_s);
    QVERIFY(d);
    escribir(d, u"campoDescripcionServicio"_s, u"Afinación"_s);
    escribir(d, u"campoMontoServicio"_s, u"450"_s);
    confirmar(d);
    asentar();
    // An exception from the caller has the same effect on the dialog as a false answer: it stays
    // open and nothing typed is lost.
    QVERIFY(dialogo(u"dialogoManoObra"_s));
    QCOMPARE(SnackBar::log().size(), 1);
    // The user sees a general text; the exception's own "disk I/O error" appears only in the
    // logged warning.
    QCOMPARE(SnackBar::lastText(), u"No se pudo completar la operación. Intenta de nuevo."_s);
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
}

void TestPartidaDialogs::enterConfirma()
{
    abrirManoObra();
    QDialog *d = dialogo(u"dialogoManoObra"_s);
    escribir(d, u"campoDescripcionServicio"_s, u"Afinación"_s);
    escribir(d, u"campoMontoServicio"_s, u"450"_s);
    // Sent to the amount editor, not to the button, so it is the key handling inside the dialog
    // that confirms.
    QTest::keyClick(campo(d, u"campoMontoServicio"_s)->editor(), Qt::Key_Return);
    asentar();
    QCOMPARE(m_manos.size(), 1);
    QCOMPARE(m_manos.first().monto, 450.0);
    QVERIFY(!dialogo(u"dialogoManoObra"_s));
}

void TestPartidaDialogs::enterConfirmaUnaVez()
{
    // A refused confirm leaves the dialog open: one Enter is still one confirm.
    abrirRefaccion(false);
    QDialog *d = dialogo(u"dialogoRefaccionExterna"_s);
    escribir(d, u"campoDescripcionRefaccion"_s, u"Bomba freno"_s);
    escribir(d, u"campoPrecioRefaccion"_s, u"700"_s);
    // Key_Enter is the keypad key, whereas enterConfirma sends Key_Return, so both are covered
    // between the two tests.
    QTest::keyClick(campo(d, u"campoPrecioRefaccion"_s)->editor(), Qt::Key_Enter);
    asentar();
    // If both the field and a default button reacted to the key, the callback would run twice. The
    // false answer keeps the dialog open, so a second call would not be hidden by its closing.
    QCOMPARE(m_refacciones.size(), 1);
    QVERIFY(dialogo(u"dialogoRefaccionExterna"_s));
}

void TestPartidaDialogs::camposNuevosCadaVez()
{
    abrirRefaccion(false);
    QDialog *d = dialogo(u"dialogoRefaccionExterna"_s);
    escribir(d, u"campoDescripcionRefaccion"_s, u"Bomba freno"_s);
    escribir(d, u"campoCantidadRefaccion"_s, u"3"_s);
    // Unreadable on purpose, so that the confirm leaves a message and an error mark behind,
    // besides the typed values, for the next dialog to be free of.
    escribir(d, u"campoPrecioRefaccion"_s, u"abc"_s);
    confirmar(d);
    d->reject();
    asentar();
    // Opened after the first was rejected: it must start with the preset quantity of 1, empty
    // texts and no message.
    abrirRefaccion();
    QDialog *otro = dialogo(u"dialogoRefaccionExterna"_s);
    QCOMPARE(campo(otro, u"campoDescripcionRefaccion"_s)->text(), QString());
    QCOMPARE(campo(otro, u"campoCantidadRefaccion"_s)->text(), u"1"_s);
    QCOMPARE(campo(otro, u"campoPrecioRefaccion"_s)->text(), QString());
    QCOMPARE(mensaje(otro, u"campoPrecioRefaccion"_s), QString());
}

void TestPartidaDialogs::cancelarNoEntregaNada()
{
    abrirManoObra();
    QDialog *d = dialogo(u"dialogoManoObra"_s);
    escribir(d, u"campoDescripcionServicio"_s, u"Afinación"_s);
    escribir(d, u"campoMontoServicio"_s, u"450"_s);
    // Both fields hold valid values, so an empty list afterwards can only be due to cancelling and
    // not to a refusal.
    QTest::mouseClick(d->findChild<QPushButton *>(u"btnCancelarPartida"_s), Qt::LeftButton);
    asentar();
    QVERIFY(m_manos.isEmpty());
    QVERIFY(!dialogo(u"dialogoManoObra"_s));
}

// Saves pictures of both dialogs in their refused state, at a wide and a narrow window size. No
// pixels are compared here; the only checks are those of the helpers.
void TestPartidaDialogs::capturas()
{
    for (const QSize tamano : {QSize(1000, 760), QSize(420, 760)}) {
        m_ventana->resize(tamano);
        asentar();
        abrirRefaccion();
        QDialog *r = dialogo(u"dialogoRefaccionExterna"_s);
        escribir(r, u"campoDescripcionRefaccion"_s, u"Rin trasero 18 con maza"_s);
        escribir(r, u"campoCantidadRefaccion"_s, u"dos"_s);
        escribir(r, u"campoPrecioRefaccion"_s, u"-150"_s);
        confirmar(r);
        // Taken before reject, while the messages are still showing. Only the width goes into the
        // name, giving "_1000" and "_420", so a further size needs a different width or it would
        // reuse a name.
        saveScreenshot(r, u"partida_refaccion_externa_error_%1"_s.arg(tamano.width()));
        r->reject();
        asentar();

        abrirManoObra();
        QDialog *m = dialogo(u"dialogoManoObra"_s);
        escribir(m, u"campoDescripcionServicio"_s, u"Ajuste de cadena"_s);
        escribir(m, u"campoMontoServicio"_s, u"trescientos"_s);
        confirmar(m);
        saveScreenshot(m, u"partida_mano_obra_error_%1"_s.arg(tamano.width()));
        m->reject();
        asentar();
    }
}

// Generates main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPartidaDialogs)
#include "test_partida_dialogs.moc"
