// The product detail as a user sees it: the shared sheet's text and subject, the viewer's
// arrows and counter, the newest ledger date, a product deleted meanwhile and a photo save
// that fails.
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "features/inventario/presentation/producto_detalle_screen.h"
#include "navigation/page_stack.h"
#include "plugin_registry.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/cargador_fotos.h"
#include "utils/producto_image_helper.h"
#include "theme/app_theme.h"
#include "widgets/snack_bar.h"

#include <QBuffer>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
// Asked for on each use and not kept in a variable, because the tests replace the environment and
// fichaYAsunto() closes the database halfway.
Database &db()
{
    return DatabaseHelper::instance().database();
}

// A solid 64x48 picture encoded in memory. Different colours give different bytes, so the photos
// of one product can be told apart.
QByteArray png(const QColor &color)
{
    QImage imagen(64, 48, QImage::Format_RGB32);
    imagen.fill(color);
    // Declared before the buffer, which writes through a pointer to it and so must not outlive it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// Saves a complete product and returns its id. The columns in mas are laid over the defaults, so a
// test names only what matters to it.
qint64 producto(const QString &clave, const QString &foto = {}, const QVariantMap &mas = {})
{
    Row p{{u"clave"_s, clave},
          {u"descripcion"_s, u"Balata delantera FT150"_s},
          {u"compatibilidad"_s, u"Italika FT150"_s},
          {u"precio_publico"_s, 150.0},
          {u"preciodeventa"_s, 150.0},
          {u"stock"_s, 2.5},
          {u"ubicacion"_s, u"Estante A-2"_s},
          {u"foto_url"_s, foto}};
    // insert() replaces a key that is already there: {preciodeventa: 0.0} turns 150 into 0 and
    // leaves precio_publico at 150.
    for (auto it = mas.cbegin(); it != mas.cend(); ++it)
        p.insert(it.key(), it.value());
    const qint64 id = DatabaseHelper::instance().catalogo().saveProducto(p);
    return id;
}

Row fila(qint64 id)
{
    // A missing id gives an empty row instead of dereferencing an empty optional.
    return DatabaseHelper::instance().catalogo().getProductoById(id).value_or(Row{});
}

// The detail page over a bare root page, as if an opener had pushed it. The constructor reads the
// product's row, so whatever the page should show at first must be in the database before a
// Pantalla is built.
struct Pantalla {
    explicit Pantalla(qint64 id, int ancho = 1000, int alto = 900)
    {
        stack.resize(ancho, alto);
        stack.push(raiz);
        // The callback stands for the opener's reload. Counting its calls lets the tests tell a
        // save, which reports once, from a deletion noticed by the page, which does not call it.
        detalle = new ProductoDetalleScreen(fila(id), [this] { ++recargas; });
        stack.push(detalle, raiz);
        stack.show();
        (void)QTest::qWaitForWindowExposed(&stack);
        asentar();
    }
    // Finds a part of the open viewer by object name. Null means that the viewer is not open or
    // has no such part; fichaYAsunto() relies on the latter for the missing key label.
    template <typename T> T *visor(const QString &nombre) const
    {
        // Searched from the stack's window, not from the detail page, so it does not matter which
        // widget in that window is the dialog's parent.
        auto *dialogo = stack.window()->findChild<QDialog *>(u"visorProductoDialog"_s);
        return dialogo ? dialogo->findChild<T *>(nombre) : nullptr;
    }
    QDialog *dialogoVisor() const { return stack.window()->findChild<QDialog *>(u"visorProductoDialog"_s); }

    PageStack stack;
    QWidget *raiz = new QWidget;
    ProductoDetalleScreen *detalle = nullptr;
    int recargas = 0;
};

// The shared text with two optional parts: %1 the key line, %2 the image line. Each part brings
// its own line breaks, so an empty one leaves no gap. Passing both to a single arg() call fills
// them in one pass, so a percent sign in the first would not be taken for a place marker.
const QString kFicha = u"\U0001F3CD\uFE0F *Balata delantera FT150*\n"
                       "%1"
                       "\U0001F527 *Compatibilidad:* Italika FT150\n"
                       "\U0001F4B5 *Precio:* $150.00\n"
                       "%2"
                       "\n_Compartido desde Ravelto_"_s;
} // namespace

// Tests the detail page against a real database and fake plugins: the share sheet and link opener
// record what they are given, and the tests read those records. Pages are driven partly by clicks
// and partly by calling the page's underscore methods directly.
class TestProductoDetalle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        db();
        // The registry is emptied before the fakes go in, and m_fakes is replaced with them, so
        // the counts of shares and opened links start at zero in each row.
        engine::PluginRegistry::unregisterAll();
        m_fakes = installFakePlugins();
        // The clipboard and the snack bar log outlive a test. Left as they were, text from an
        // earlier row could satisfy a comparison or break the check that sharing copies nothing.
        QGuiApplication::clipboard()->clear();
        SnackBar::clearLog();
    }
    void cleanup()
    {
        // The photo loader is a single shared object that outlives the page. Its work is waited
        // for and the pending events settled before the environment goes away.
        CargadorFotos::instance().esperar();
        asentar();
        m_env.reset();
    }

    void fichaYAsunto_data();
    void fichaYAsunto();
    void paginaMuestraLaFila();
    void visorFlechasYContador();
    void ultimoMovimiento();
    void productoBorradoCierraElDetalle();
    void guardarFotosFallidoNoCambiaNada();
    void guardarFotosQuitaLasFilas();
    void capturas_data();
    void capturas();

private:
    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
};

// One row for each way a product can carry a photo: web address, stored file, bare file name or
// none; one more leaves out the key.
void TestProductoDetalle::fichaYAsunto_data()
{
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("foto");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("asunto");
    const QString linea = u"\U0001F3F7\uFE0F *Clave / SKU:* BAL-001\n"_s;
    const QString sinImagen = QString();
    QTest::newRow("con clave, foto web")
        << u"BAL-001"_s << u"https://fotos.mx/bal.jpg"_s
        << kFicha.arg(linea, u"\n\U0001F5BC\uFE0F *Ver Imagen:* https://fotos.mx/bal.jpg\n"_s)
        << u"BAL-001 - Balata delantera FT150"_s;
    // Without a key the text loses its key line, but the subject keeps the separator and so begins
    // with " - ".
    QTest::newRow("sin clave, foto web") << QString() << u"https://fotos.mx/bal.jpg"_s
                                         << kFicha.arg(QString(), u"\n\U0001F5BC\uFE0F *Ver Imagen:* https://fotos.mx/bal.jpg\n"_s)
                                         << u" - Balata delantera FT150"_s;
    // "local" is only a marker that the test swaps for a real reference. QtTest runs the data
    // function before init(), when this row has no environment to store a file in. A stored file
    // adds no image line.
    QTest::newRow("foto local") << u"BAL-001"_s << u"local"_s << kFicha.arg(linea, sinImagen)
                                << u"BAL-001 - Balata delantera FT150"_s;
    // A bare file name is joined to the default supplier's url_imagenes, so this row depends on
    // the supplier that the test inserts.
    QTest::newRow("nombre suelto") << u"BAL-001"_s << u"bal-001.jpg"_s
                                   << kFicha.arg(linea, u"\n\U0001F5BC\uFE0F *Ver Imagen:* https://img.mx/cat/bal-001.jpg\n"_s)
                                   << u"BAL-001 - Balata delantera FT150"_s;
    QTest::newRow("sin foto") << u"BAL-001"_s << QString() << kFicha.arg(linea, sinImagen)
                              << u"BAL-001 - Balata delantera FT150"_s;
}

void TestProductoDetalle::fichaYAsunto()
{
    QFETCH(QString, clave);
    QFETCH(QString, foto);
    QFETCH(QString, texto);
    QFETCH(QString, asunto);
    // The supplier is written straight into its table, then the database is closed and opened
    // again before the product is saved and the page built.
    db().insert(u"proveedores_datos"_s,
                Row{{u"nombre"_s, u"Catálogo"_s}, {u"url_imagenes"_s, u"https://img.mx/cat/"_s}, {u"es_default"_s, 1}});
    DatabaseHelper::instance().closeForTests();
    db();
    if (foto == u"local"_s)
        foto = ProductoImageHelper::guardarImagenLocal(png(Qt::red), u"png"_s, 1);
    const qint64 id = producto(clave, foto);
    Pantalla p(id);

    p.detalle->_compartirProducto();
    // QTRY_COMPARE keeps running the event loop until the value matches or time runs out, so the
    // share may arrive after the call has returned.
    QTRY_COMPARE(m_fakes.shareSheet->shares().size(), 1);
    QCOMPARE(m_fakes.shareSheet->shares().first().text, texto);
    QCOMPARE(m_fakes.shareSheet->shares().first().subject, asunto);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());  // the app bar's share copies nothing

    if (foto.isEmpty())
        return;  // no photo: the viewer does not open
    p.detalle->_mostrarModalFotoGrande(0);
    QVERIFY(p.dialogoVisor());
    // The viewer has a key label just when the product has a key; in the "sin clave" row the
    // lookup must give null.
    QCOMPARE(bool(p.visor<QLabel>(u"claveDetalle"_s)), !clave.isEmpty());
    // This button does two things, unlike the app bar's share: it sends the sheet a second time,
    // hence 2 shares, and puts the same text on the clipboard.
    QTest::mouseClick(p.visor<QPushButton>(u"btnCopiarFicha"_s), Qt::LeftButton);
    QTRY_COMPARE(m_fakes.shareSheet->shares().size(), 2);
    QCOMPARE(m_fakes.shareSheet->shares().last().text, texto);
    QCOMPARE(m_fakes.shareSheet->shares().last().subject, asunto);
    QCOMPARE(QGuiApplication::clipboard()->text(), texto);
    QTRY_COMPARE(SnackBar::lastText(), u"✅ ¡Ficha copiada al portapapeles! Lista para pegar."_s);
    QTest::mouseClick(p.visor<QPushButton>(u"btnWhatsAppFicha"_s), Qt::LeftButton);
    QTRY_COMPARE(m_fakes.linkOpener->launched().size(), 1);
    const QUrl enlace(m_fakes.linkOpener->launched().first());
    QCOMPARE(enlace.path(), u"/send"_s);
    // Inside the link the text is percent-encoded. FullyDecoded turns line breaks, accents and
    // emoji back, so it can be compared with the same expected text as the shares.
    QCOMPARE(QUrlQuery(enlace).queryItemValue(u"text"_s, QUrl::FullyDecoded), texto);
}

// Checks what the page shows for columns that are zero, null or blank.
void TestProductoDetalle::paginaMuestraLaFila()
{
    const qint64 id = producto(u"BAL-001"_s, {}, {{u"preciodeventa"_s, 0.0}, {u"unidad_medida"_s, u"JGO"_s}});
    // Blanked directly in the table after the save. The page then has to supply its own values:
    // minimum 5, category Refacciones and the "Universal" text.
    db().execute(u"UPDATE productos SET stock_minimo = NULL, categoria = NULL, compatibilidad = '   ' WHERE id = ?"_s,
                 {id});
    Pantalla p(id);
    const auto texto = [&p](const QString &nombre) { return p.detalle->findChild<QLabel *>(nombre)->text(); };
    QCOMPARE(texto(u"lblDescripcionDetalle"_s), u"Balata delantera FT150"_s);
    QCOMPARE(texto(u"lblClaveDetalle"_s), u"CLAVE: BAL-001"_s);
    QCOMPARE(texto(u"lblPrecioDetalle"_s), u"$0.00"_s);  // a stored 0 is the price
    QCOMPARE(texto(u"lblCompatDetalle"_s), u"Universal o no especificado"_s);
    QCOMPARE(texto(u"lblStockDetalle"_s), u"2.5 JGO"_s);
    QCOMPARE(texto(u"lblMinimoDetalle"_s), u"5"_s);
    QCOMPARE(texto(u"lblCategoriaDetalle"_s), u"Refacciones"_s);
    QCOMPARE(texto(u"lblUbicacionDetalle"_s), u"Estante A-2"_s);
    // No photo at all: the add button, no strip.
    QVERIFY(p.detalle->findChild<QPushButton *>(u"btnAgregarFotosDetalle"_s)->isVisible());
    // The strip exists even without photos and is merely hidden, so visibility is checked and not
    // null.
    QVERIFY(!p.detalle->findChild<QWidget *>(u"tiraDetalle"_s)->isVisible());
    // The blanks of the compatibility enter the shared text unchanged.
    p.detalle->_compartirProducto();
    QTRY_COMPARE(m_fakes.shareSheet->shares().size(), 1);
    // Four blanks: one from the template after the label and the three stored ones. The page
    // replaces a blank compatibility with its own wording, but the shared text does not.
    QVERIFY(m_fakes.shareSheet->shares().first().text.contains(u"*Compatibilidad:*    \n"_s));
}

// Follows one selection from the thumbnails to the viewer. The page's choice sets where the viewer
// starts, but paging in the viewer does not write back to it.
void TestProductoDetalle::visorFlechasYContador()
{
    const qint64 id = producto(u"BAL-001"_s);
    QStringList refs;
    for (const QColor &c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        refs << ProductoImageHelper::guardarImagenLocal(png(c), u"png"_s, id);
    // The order of this list is the order shown: red is the main photo at index 0, then green and
    // blue.
    DatabaseHelper::instance().catalogo().sincronizarFotosProducto(
        id, {Row{{u"url"_s, refs[0]}, {u"es_principal"_s, 1}}, Row{{u"url"_s, refs[1]}}, Row{{u"url"_s, refs[2]}}});
    Pantalla p(id);
    QCOMPARE(p.detalle->fotos().size(), 3);
    QVERIFY(p.detalle->findChild<QWidget *>(u"tiraDetalle"_s)->isVisible());
    QVERIFY(p.detalle->findChild<QLabel *>(u"insigniaPrincipalDetalle"_s)->isVisible());
    // A thumbnail tap selects; a tap on the large photo opens the viewer there.
    const QList<QWidget *> miniaturas = p.detalle->findChildren<QWidget *>(u"miniaturaDetalle"_s);
    QCOMPARE(miniaturas.size(), 3);
    // The second thumbnail, index 1. The main-photo badge must then disappear, since it belongs to
    // index 0.
    QTest::mouseClick(miniaturas.at(1), Qt::LeftButton);
    asentar();
    QCOMPARE(p.detalle->fotoSeleccionada(), 1);
    QVERIFY(!p.detalle->findChild<QLabel *>(u"insigniaPrincipalDetalle"_s)->isVisible());
    QTest::mouseClick(p.detalle->findChild<QWidget *>(u"fotoGrande"_s), Qt::LeftButton);
    asentar();
    QVERIFY(p.dialogoVisor());
    // Folds the counter and both arrows into one string, with "-" for a hidden arrow. The middle
    // photo gives "2 / 3 < >", and the ends hide one arrow each, so the viewer does not wrap
    // around.
    const auto estado = [&p] {
        return u"%1 %2 %3"_s.arg(p.visor<QLabel>(u"lblVisorContador"_s)->text())
            .arg(p.visor<QToolButton>(u"btnVisorAnterior"_s)->isVisible() ? u"<"_s : u"-"_s)
            .arg(p.visor<QToolButton>(u"btnVisorSiguiente"_s)->isVisible() ? u">"_s : u"-"_s);
    };
    QCOMPARE(estado(), u"2 / 3 < >"_s);
    QTest::mouseClick(p.visor<QToolButton>(u"btnVisorAnterior"_s), Qt::LeftButton);
    QCOMPARE(estado(), u"1 / 3 - >"_s);
    // Two clicks from the first photo: 1, 2, 3. At 3 the next arrow is hidden.
    QTest::mouseClick(p.visor<QToolButton>(u"btnVisorSiguiente"_s), Qt::LeftButton);
    QTest::mouseClick(p.visor<QToolButton>(u"btnVisorSiguiente"_s), Qt::LeftButton);
    QCOMPARE(estado(), u"3 / 3 < -"_s);
    // Paging the viewer leaves the page's choice alone.
    QCOMPARE(p.detalle->fotoSeleccionada(), 1);
    // The picture needs the photos drawn: first the loader finishes, then a short pause and the
    // settled events bring the images into the dialog.
    CargadorFotos::instance().esperar();
    QTest::qWait(200);
    asentar();
    saveScreenshot(p.dialogoVisor(), u"producto_detalle_visor"_s);
}

void TestProductoDetalle::ultimoMovimiento()
{
    const qint64 sinLibro = producto(u"SIN-1"_s);
    // Saving a product with a stock of 2.5 writes a ledger row of its own. Without this delete the
    // page would have a date to show instead of the dash.
    db().execute(u"DELETE FROM inventario_movimientos WHERE producto_id = ?"_s, {sinLibro});
    const qint64 id = producto(u"CON-1"_s);
    db().execute(u"DELETE FROM inventario_movimientos WHERE producto_id = ?"_s, {id});
    // The newest date sits in the middle, so taking either the first or the last inserted row
    // would fail. 2025-03-01 is the greatest and is shown day first, 01/03/2025.
    for (const QString &fecha : {u"2025-01-05T10:00:00.000"_s, u"2025-03-01T09:15:00.000"_s, u"2024-12-31T23:00:00.000"_s})
        db().execute(u"INSERT INTO inventario_movimientos (producto_id, tipo, cantidad_anterior, cantidad_nueva, "
                     "diferencia, motivo, fecha) VALUES (?, 'entrada', 0, 1, 1, 'Compra', ?)"_s,
                     {id, fecha});
    {
        // The inner block destroys this window before the second one is opened.
        Pantalla p(sinLibro);
        QCOMPARE(p.detalle->findChild<QLabel *>(u"lblUltimoMovimiento"_s)->text(), u"—"_s);
    }
    Pantalla p(id);
    QCOMPARE(p.detalle->findChild<QLabel *>(u"lblUltimoMovimiento"_s)->text(), u"01/03/2025"_s);
}

// The product goes while its page is open. Reloading finds no row, so the page closes itself with
// a notice and leaves the root page on top.
void TestProductoDetalle::productoBorradoCierraElDetalle()
{
    const qint64 id = producto(u"BAL-001"_s);
    Pantalla p(id);
    DatabaseHelper::instance().catalogo().deleteProducto(id);
    p.detalle->_recargarProducto();
    asentar();
    QCOMPARE(p.stack.top(), p.raiz);
    QCOMPARE(SnackBar::lastText(), u"El producto ya no existe"_s);
    QCOMPARE(p.recargas, 0);  // the opener reads again as the page goes, not before
}

// A failed save must leave the stored photos, the files and the page as they were, and keep the
// sheet open with the user's edit in it.
void TestProductoDetalle::guardarFotosFallidoNoCambiaNada()
{
    const qint64 id = producto(u"BAL-001"_s);
    const QString a = ProductoImageHelper::guardarImagenLocal(png(Qt::red), u"png"_s, id);
    const QString b = ProductoImageHelper::guardarImagenLocal(png(Qt::blue), u"png"_s, id);
    DatabaseHelper::instance().catalogo().sincronizarFotosProducto(id, {Row{{u"url"_s, a}, {u"es_principal"_s, 1}},
                                                                        Row{{u"url"_s, b}}});
    Pantalla p(id);
    p.detalle->_abrirGestorFotos();
    asentar();
    QVERIFY(p.detalle->hojaFotos());
    auto *gestor = p.detalle->hojaFotos()->findChild<ProductoFotosManagerWidget *>();
    QVERIFY(gestor);
    // Removing a photo changes only the manager's list until the save; the file and the table rows
    // are still there at this point.
    gestor->_eliminarFoto(0);
    // The product row went meanwhile (its photo rows stay): the save is refused whole.
    db().execute(u"DELETE FROM productos WHERE id = ?"_s, {id});
    QTest::mouseClick(p.detalle->hojaFotos()->findChild<QPushButton *>(u"btnGuardarFotos"_s), Qt::LeftButton);
    asentar();
    QVERIFY(p.detalle->hojaFotos());
    QVERIFY(p.detalle->hojaFotos()->isVisible());
    // Only the beginning is compared; the cause that follows comes from the error itself.
    QVERIFY(SnackBar::lastText().startsWith(u"No se pudieron guardar las fotos: "_s));
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    // The manager still holds the one photo left after the edit, while the table and the page
    // below keep two. The user's change is not lost, but nothing of it was applied.
    QCOMPARE(gestor->fotos().size(), 1);
    QCOMPARE(db().rawQuery(u"SELECT url FROM producto_fotos WHERE producto_id = ? ORDER BY orden"_s, {id}).size(), 2);
    QVERIFY(QFile::exists(*ProductoImageHelper::resolverArchivoLocal(a)));
    QCOMPARE(p.detalle->fotos().size(), 2);
}

// The successful counterpart: removing the only photo clears its row, its file and the product's
// foto_url, and brings the add button back.
void TestProductoDetalle::guardarFotosQuitaLasFilas()
{
    const qint64 id = producto(u"BAL-001"_s);
    const QString a = ProductoImageHelper::guardarImagenLocal(png(Qt::red), u"png"_s, id);
    DatabaseHelper::instance().catalogo().sincronizarFotosProducto(id, {Row{{u"url"_s, a}, {u"es_principal"_s, 1}}});
    Pantalla p(id);
    QVERIFY(!p.detalle->findChild<QPushButton *>(u"btnAgregarFotosDetalle"_s)->isVisible());
    p.detalle->_abrirGestorFotos();
    asentar();
    p.detalle->hojaFotos()->findChild<ProductoFotosManagerWidget *>()->_eliminarFoto(0);
    QTest::mouseClick(p.detalle->hojaFotos()->findChild<QPushButton *>(u"btnGuardarFotos"_s), Qt::LeftButton);
    asentar();
    // A null sheet means that it closed; after a refused save it stays open.
    QVERIFY(!p.detalle->hojaFotos());
    QCOMPARE(p.detalle->fotos().size(), 0);
    QCOMPARE(rowText(p.detalle->producto(), u"foto_url"_s), QString());
    QVERIFY(p.detalle->findChild<QPushButton *>(u"btnAgregarFotosDetalle"_s)->isVisible());
    QVERIFY(!ProductoImageHelper::resolverArchivoLocal(a));  // saved: the dropped photo's file went
    // The opener is told once, by the save; opening the manager and removing the photo do not call
    // it.
    QCOMPARE(p.recargas, 1);
}

void TestProductoDetalle::capturas_data()
{
    QTest::addColumn<int>("ancho");
    QTest::newRow("1280") << 1280;
    QTest::newRow("500") << 500;
}

void TestProductoDetalle::capturas()
{
    QFETCH(int, ancho);
    const qint64 id = producto(u"BAL-001"_s);
    QStringList refs;
    for (const QColor &c : {QColor(0x2E, 0x7D, 0x32), QColor(0xC6, 0x28, 0x28), QColor(0x15, 0x65, 0xC0)})
        refs << ProductoImageHelper::guardarImagenLocal(png(c), u"png"_s, id);
    DatabaseHelper::instance().catalogo().sincronizarFotosProducto(
        id, {Row{{u"url"_s, refs[0]}, {u"es_principal"_s, 1}}, Row{{u"url"_s, refs[1]}}, Row{{u"url"_s, refs[2]}}});
    // One dated movement, so the pictures have a ledger row to draw the last-movement field from.
    db().execute(u"INSERT INTO inventario_movimientos (producto_id, tipo, cantidad_anterior, cantidad_nueva, "
                 "diferencia, motivo, fecha) VALUES (?, 'entrada', 0, 1, 1, 'Compra', '2025-03-01T09:15:00.000')"_s,
                 {id});
    Pantalla p(id, ancho, 1000);
    // The page starts loading its photos when built. Without this wait the picture could be taken
    // before they appear; the same wait comes before the other two pictures.
    CargadorFotos::instance().esperar();
    QTest::qWait(200);
    asentar();
    saveScreenshot(&p.stack, u"producto_detalle_%1"_s.arg(ancho));
    p.detalle->_abrirGestorFotos();
    CargadorFotos::instance().esperar();
    QTest::qWait(300);
    asentar();
    saveScreenshot(p.detalle->hojaFotos(), u"producto_detalle_hoja_fotos_%1"_s.arg(ancho));
    // The sheet is closed and its events settled before the viewer opens, so the two dialogs are
    // not up together.
    p.detalle->hojaFotos()->reject();
    asentar();
    p.detalle->_mostrarModalFotoGrande(1);
    CargadorFotos::instance().esperar();
    QTest::qWait(200);
    asentar();
    saveScreenshot(p.dialogoVisor(), u"producto_detalle_visor_%1"_s.arg(ancho));
    p.dialogoVisor()->reject();
    asentar();
}

// As the test class is defined in this .cpp, its moc output is included right below; without it
// the link fails.
QTEST_MAIN(TestProductoDetalle)
#include "test_producto_detalle.moc"
