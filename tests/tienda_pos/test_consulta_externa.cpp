/*
 * Drives the external-parts search dialog through its widgets, with its searches and its clock
 * under the test's control. BuscadorFalso stands in for the search and keeps the callbacks, so a
 * test picks when, in what order and with what a query is answered. Vista opens the dialog over a
 * shown window, finds its widgets by object name and records the products it hands back. The
 * manual clock goes in before a dialog is built, and a test moves it to end the typing wait. The
 * last test passes no fake, so the dialog queries two loopback servers registered as suppliers in
 * the test database.
 */
#include "database/catalogo/catalogo_db.h"
#include "database/database_helper.h"
#include "database/db_error.h"
#include "features/tienda_pos/presentation/consulta_externa_dialog.h"
#include "features/tienda_pos/services/ficha_producto.h"
#include "support/loopback_http_server.h"
#include "support/pantallas.h"
#include "support/temporizador_manual.h"
#include "support/test_env.h"
#include "widgets/snack_bar.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// The source name in fuente is what the dialog groups and counts its chips by, and the price
// decides the order of the cards.
ProductoExterno item(const QString &clave, double precio, const QString &fuente, double existencia = 2,
                     double sucursal = 0)
{
    ProductoExterno p;
    p.clave = clave;
    p.descripcion = u"Refacción "_s + clave;
    p.precio = precio;
    p.existencia = existencia;
    p.existenciaSucursal = sucursal;
    p.proveedorNombre = fuente;
    return p;
}

// Holds every query the dialog starts until the test answers it.
struct BuscadorFalso {
    // A query stays in the list after it is answered, so a test can answer the same one twice, as
    // consultaViejaPierde does with query 0.
    struct Pedido {
        QString texto;
        std::function<void(ResultadoConsultaExterna)> listo;
    };
    QList<Pedido> pedidos;
    // Makes the search call itself throw. Nothing is added to pedidos then, so there is no
    // callback to answer.
    bool fallar = false;

    // The returned function holds this, so the BuscadorFalso must outlive the dialog: tests
    // declare it before their Vista, which is then destroyed first.
    ModalConsultaExternaDialog::Buscador buscador()
    {
        return [this](QObject *, const QString &texto, std::function<void(ResultadoConsultaExterna)> listo) {
            if (fallar)
                throw DbError(u"no such table: proveedores_datos"_s, 1);
            pedidos.append({texto, std::move(listo)});
        };
    }
    // Runs the dialog's callback at once, inside this call. The index follows the order in which
    // queries started and must be one already in pedidos, but the answers may come in another
    // order.
    void responder(int i, QList<ProductoExterno> productos, QList<QPair<QString, QString>> errores = {})
    {
        ResultadoConsultaExterna r;
        r.productos = std::move(productos);
        r.errores = std::move(errores);
        pedidos.at(i).listo(r);
    }
};

// The dialog is a child of ventana, so it goes away with the window when the Vista ends, unless it
// was closed before.
struct Vista {
    // A null falso becomes an empty Buscador, which leaves the dialog to search by itself. With
    // text in inicial the search starts while this constructor runs, so a query is already pending
    // when it returns.
    explicit Vista(const QString &inicial, BuscadorFalso *falso, int ancho = 1000, int alto = 760)
    {
        ventana.resize(ancho, alto);
        // The parent is shown first because isVisible() needs all ancestors shown, and the tests
        // ask it of widgets deep in the dialog.
        ventana.show();
        (void)QTest::qWaitForWindowExposed(&ventana);
        dialogo = new ModalConsultaExternaDialog(
            &ventana, inicial,
            [this](const ProductoExterno &p, bool autoCompartir) {
                // Appends instead of overwriting, so a test can tell one selection from two for a
                // single click.
                fichas.append({p.clave, autoCompartir});
            },
            falso ? falso->buscador() : ModalConsultaExternaDialog::Buscador{});
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        // open() returns at once, where exec() would block here until the dialog closed.
        dialogo->open();
        (void)QTest::qWaitForWindowExposed(dialogo);
        QCoreApplication::processEvents();
    }
    // Gives null when no child has that name and type. texto() and pagina() use the result
    // unchecked, so they suit widgets the dialog surely has.
    template <typename T = QWidget> T *hijo(const QString &nombre) const { return dialogo->findChild<T *>(nombre); }
    QString texto(const QString &nombre) const { return hijo<QLabel>(nombre)->text(); }
    QString pagina() const { return hijo<QStackedWidget>(u"cuerpoConsulta"_s)->currentWidget()->objectName(); }
    // Keys of the cards not hidden, in the order of the object tree, not of screen positions. A
    // card without its key label adds an empty string, so it breaks the comparison instead of
    // passing unnoticed.
    QStringList claves() const
    {
        QStringList lista;
        for (auto *card : dialogo->findChildren<QFrame *>(u"tarjetaExterna"_s)) {
            if (!card->isHidden() && card->parentWidget()) {
                auto *clave = card->findChild<QLabel *>(u"claveExterna"_s);
                lista << (clave ? clave->text() : QString());
            }
        }
        return lista;
    }
    // A star marks the checked chip, so one list comparison covers texts, counts, order and
    // selection: "Todas (3)*" is the active one.
    QStringList chips() const
    {
        QStringList lista;
        for (auto *chip : dialogo->findChildren<QPushButton *>(u"chipProveedor"_s))
            lista << chip->text() + (chip->isChecked() ? u"*"_s : u""_s);
        return lista;
    }
    // Sends real key events that add to the text already there: "ata" typed after an initial "bal"
    // gives "balata".
    void escribir(const QString &t) const
    {
        auto *campo = hijo<QLineEdit>(u"buscadorConsulta"_s);
        campo->setFocus();
        QTest::keyClicks(campo, t);
    }

    QWidget ventana;
    // WA_DeleteOnClose deletes the dialog when it closes. The QPointer turns null then, so a test
    // can check it before use.
    QPointer<ModalConsultaExternaDialog> dialogo;
    QList<QPair<QString, bool>> fichas;
};

} // namespace

class TestConsultaExterna : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        m_reloj = std::make_shared<TemporizadorManual>();
        // Must come before a test builds its dialog, whose typing wait then passes just when the
        // test calls avanzar().
        Temporizador::instalar(m_reloj);
        SnackBar::clearLog();
    }
    void cleanup()
    {
        Temporizador::instalar(nullptr);
        m_env.reset();
    }

    void abrir_data();
    void abrir();
    void consultaViejaPierde();
    void consultandoSeVe();
    void tecleoRapidoEsUnaConsulta();
    void borrarElCampoConservaElResultado();
    void filtroPorFuente();
    void unaFuenteYOtraFallida();
    void falloDeLaLlamadaEntera();
    void existenciasEnLaTarjeta();
    void unaSeleccionPorToque_data();
    void unaSeleccionPorToque();
    void copiarDatos();
    void conServidorReal_data();
    void conServidorReal();

private:
    std::unique_ptr<TestEnv> m_env;
    std::shared_ptr<TemporizadorManual> m_reloj;
};

// consultas is the number of queries started by opening alone; the page follows from it.
void TestConsultaExterna::abrir_data()
{
    QTest::addColumn<QString>("inicial");
    QTest::addColumn<int>("consultas");
    QTest::addColumn<QString>("pagina");
    // The outer spaces must be trimmed before searching: abrir() expects the query text to be
    // exactly "balata".
    QTest::newRow("con texto busca al abrir") << u"  balata "_s << 1 << u"paginaCargando"_s;
    QTest::newRow("vacío espera y enfoca") << u""_s << 0 << u"paginaSinBusqueda"_s;
    QTest::newRow("solo espacios no busca") << u"   "_s << 0 << u"paginaSinBusqueda"_s;
}

void TestConsultaExterna::abrir()
{
    QFETCH(QString, inicial);
    QFETCH(int, consultas);
    QFETCH(QString, pagina);
    BuscadorFalso falso;
    Vista v(inicial, &falso);
    QCOMPARE(falso.pedidos.size(), consultas);
    if (consultas)
        QCOMPARE(falso.pedidos.constFirst().texto, u"balata"_s);
    QCOMPARE(v.pagina(), pagina);
    // While a query runs the button is disabled and the progress shows; with none it is the other
    // way round.
    QCOMPARE(v.hijo<QToolButton>(u"btnConsultar"_s)->isEnabled(), consultas == 0);
    QCOMPARE(v.hijo(u"progresoConsultar"_s)->isVisible(), consultas != 0);
    if (!consultas)
        QVERIFY(v.hijo<QLineEdit>(u"buscadorConsulta"_s)->hasFocus());
}

void TestConsultaExterna::consultaViejaPierde()
{
    BuscadorFalso falso;
    Vista v(u"bal"_s, &falso);
    QCOMPARE(falso.pedidos.size(), 1);
    v.escribir(u"ata"_s);
    // Passing the full wait starts a second query while the first is still unanswered, which sets
    // up the race.
    m_reloj->avanzar(ModalConsultaExternaDialog::kEsperaTecleoMs);
    QCOMPARE(falso.pedidos.size(), 2);
    QCOMPARE(falso.pedidos.at(1).texto, u"balata"_s);

    // The older answer arrives first: it is dropped and the newer search still runs.
    falso.responder(0, {item(u"VIEJA"_s, 10, u"Alfa"_s)});
    QVERIFY(v.dialogo->cargando());
    QCOMPARE(v.pagina(), u"paginaCargando"_s);
    // The dropped answer must not be stored either: there is no result until query 1 is answered.
    QVERIFY(!v.dialogo->resultado());

    falso.responder(1, {item(u"NUEVA"_s, 20, u"Alfa"_s)});
    asentar();
    QVERIFY(!v.dialogo->cargando());
    QCOMPARE(v.claves(), QStringList{u"NUEVA"_s});
    QCOMPARE(v.texto(u"cuentaResultados"_s), u"1 resultado"_s);

    // And an old answer arriving after the newer one changes nothing.
    falso.responder(0, {item(u"VIEJA"_s, 10, u"Alfa"_s)});
    asentar();
    QCOMPARE(v.claves(), QStringList{u"NUEVA"_s});
}

void TestConsultaExterna::consultandoSeVe()
{
    BuscadorFalso falso;
    Vista v(u"balata"_s, &falso);
    asentar();
    saveScreenshot(v.dialogo, u"consulta_externa_consultando"_s);
    // Ends the pending search before the dialog is destroyed.
    falso.responder(0, {});
}

void TestConsultaExterna::tecleoRapidoEsUnaConsulta()
{
    BuscadorFalso falso;
    Vista v({}, &falso);
    v.escribir(u"cadena"_s);
    // One millisecond short of the wait nothing may start; the next one completes it and starts a
    // single query for the six keys.
    m_reloj->avanzar(ModalConsultaExternaDialog::kEsperaTecleoMs - 1);
    QCOMPARE(falso.pedidos.size(), 0);
    m_reloj->avanzar(1);
    QCOMPARE(falso.pedidos.size(), 1);
    QCOMPARE(falso.pedidos.constFirst().texto, u"cadena"_s);

    // Enter before the wait ends searches at once, and the wait then adds nothing.
    v.escribir(u" 428"_s);
    // The query for "cadena" is still unanswered here, so Enter must search even while another
    // search is running.
    QTest::keyClick(v.hijo<QLineEdit>(u"buscadorConsulta"_s), Qt::Key_Return);
    QCOMPARE(falso.pedidos.size(), 2);
    m_reloj->avanzar(ModalConsultaExternaDialog::kEsperaTecleoMs);
    QCOMPARE(falso.pedidos.size(), 2);
}

// An emptied field starts no query and keeps the stored result, while the title follows the field
// and now quotes an empty text.
void TestConsultaExterna::borrarElCampoConservaElResultado()
{
    BuscadorFalso falso;
    Vista v(u"xyz"_s, &falso);
    falso.responder(0, {});
    asentar();
    QCOMPARE(v.pagina(), u"paginaSinResultados"_s);
    QCOMPARE(v.texto(u"paginaSinResultadosTitulo"_s), u"No se encontraron refacciones para \"xyz\""_s);
    QCOMPARE(v.texto(u"cuentaResultados"_s), u"0 resultados"_s);
    v.hijo<QLineEdit>(u"buscadorConsulta"_s)->clear();
    m_reloj->avanzar(ModalConsultaExternaDialog::kEsperaTecleoMs);
    QCOMPARE(falso.pedidos.size(), 1);
    QCOMPARE(v.texto(u"paginaSinResultadosTitulo"_s), u"No se encontraron refacciones para \"\""_s);
    QVERIFY(v.dialogo->resultado());
}

void TestConsultaExterna::filtroPorFuente()
{
    BuscadorFalso falso;
    Vista v(u"balata"_s, &falso);
    // Given out of price order on purpose: the cards must come as 100, 200, 300, that is B1, A2,
    // A1.
    falso.responder(0, {item(u"A1"_s, 300, u"Alfa"_s), item(u"B1"_s, 100, u"Beta"_s), item(u"A2"_s, 200, u"Alfa"_s)});
    asentar();
    QCOMPARE(v.claves(), (QStringList{u"B1"_s, u"A2"_s, u"A1"_s}));
    // The source of the cheapest item has the first source chip.
    QCOMPARE(v.chips(), (QStringList{u"Todas (3)*"_s, u"Beta (1)"_s, u"Alfa (2)"_s}));

    // Index 2 is the "Alfa (2)" chip, after "Todas" and "Beta".
    QTest::mouseClick(v.dialogo->findChildren<QPushButton *>(u"chipProveedor"_s).at(2), Qt::LeftButton);
    asentar();
    QCOMPARE(v.claves(), (QStringList{u"A2"_s, u"A1"_s}));
    QCOMPARE(v.texto(u"cuentaResultados"_s), u"2 resultados"_s);
    // The counts describe the whole result, so filtering moves the star and leaves the numbers
    // alone.
    QCOMPARE(v.chips(), (QStringList{u"Todas (3)"_s, u"Beta (1)"_s, u"Alfa (2)*"_s}));

    // A new search starts over with every source.
    QTest::mouseClick(v.hijo<QToolButton>(u"btnConsultar"_s), Qt::LeftButton);
    QCOMPARE(falso.pedidos.size(), 2);
    QVERIFY(!v.hijo(u"barraResultados"_s)->isVisible());
    QVERIFY(v.hijo(u"filtroProveedores"_s)->isVisible()); // the previous result's chips stay
    falso.responder(1, {item(u"A1"_s, 300, u"Alfa"_s), item(u"B1"_s, 100, u"Beta"_s)});
    asentar();
    // The Alfa filter is gone: "Todas" is checked again and the counts are those of the new
    // answer.
    QCOMPARE(v.chips(), (QStringList{u"Todas (2)*"_s, u"Beta (1)"_s, u"Alfa (1)"_s}));
    QCOMPARE(v.claves(), (QStringList{u"B1"_s, u"A1"_s}));
}

void TestConsultaExterna::unaFuenteYOtraFallida()
{
    BuscadorFalso falso;
    Vista v(u"balata"_s, &falso);
    falso.responder(
        0, {item(u"A1"_s, 300, u"Alfa"_s)},
        {{u"Beta"_s, u"Error del servidor remoto (500)"_s}, {u"Gama"_s, u"Tiempo de espera agotado (timeout 8s)"_s}});
    asentar();
    // Just one source returned products, so there is nothing to filter; the two that failed get no
    // chip.
    QVERIFY(!v.hijo(u"filtroProveedores"_s)->isVisible());
    QVERIFY(v.hijo(u"bannerErrores"_s)->isVisible());
    QCOMPARE(v.hijo<QLabel>(u"textoErrores"_s)->toolTip(),
             u"Beta: Error del servidor remoto (500) \u2022 Gama: Tiempo de espera agotado (timeout 8s)"_s);
    QCOMPARE(v.claves(), QStringList{u"A1"_s});
}

// The search throws while Vista is opening the dialog. The dialog must catch it, or it would
// escape the constructor, and must stop loading though no callback will ever come.
void TestConsultaExterna::falloDeLaLlamadaEntera()
{
    BuscadorFalso falso;
    falso.fallar = true;
    Vista v(u"balata"_s, &falso);
    asentar();
    QVERIFY(!v.dialogo->cargando());
    QCOMPARE(v.pagina(), u"paginaSinResultados"_s);
    const QString banner = v.hijo<QLabel>(u"textoErrores"_s)->toolTip();
    QVERIFY2(banner.startsWith(u"Error: "_s), qPrintable(banner));
    QVERIFY2(!banner.contains(u"no such table"_s), qPrintable(banner)); // SQLite's words stay in the log
}

void TestConsultaExterna::existenciasEnLaTarjeta()
{
    BuscadorFalso falso;
    Vista v(u"balata"_s, &falso);
    // Both have no main stock. A1 has 3 in the branch and A2 none, and A1 is the first card
    // because 300 is below 400.
    falso.responder(0, {item(u"A1"_s, 300, u"Alfa"_s, 0, 3), item(u"A2"_s, 400, u"Alfa"_s, 0, 0)});
    asentar();
    const auto cards = v.dialogo->findChildren<QFrame *>(u"tarjetaExterna"_s);
    QCOMPARE(cards.size(), 2);
    auto *matriz = cards.at(0)->findChild<QLabel *>(u"stockMatriz"_s);
    QCOMPARE(matriz->text(), u"Matriz: 0 un."_s);
    QVERIFY(matriz->styleSheet().contains(u"#b91c1c"_s));
    QCOMPARE(cards.at(0)->findChild<QLabel *>(u"stockSucursal"_s)->text(), u"Sucursal: 3 un."_s);
    // A branch with zero stock gets no label at all, unlike the main store, which shows its zero
    // in red.
    QVERIFY(!cards.at(1)->findChild<QLabel *>(u"stockSucursal"_s));
    QCOMPARE(cards.at(0)->findChild<QLabel *>(u"precioExterno"_s)->text(), u"$300.00"_s);
}

void TestConsultaExterna::unaSeleccionPorToque_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("autoCompartir");
    QTest::newRow("ampliar") << u"btnZoom"_s << false;
    QTest::newRow("miniatura") << u"miniaturaExterna"_s << false;
    // The WhatsApp button selects the product too, but asks for it to be shared straight away.
    QTest::newRow("WhatsApp") << u"btnWhatsAppFoto"_s << true;
}

void TestConsultaExterna::unaSeleccionPorToque()
{
    QFETCH(QString, control);
    QFETCH(bool, autoCompartir);
    BuscadorFalso falso;
    Vista v(u"balata"_s, &falso);
    falso.responder(0, {item(u"A1"_s, 300, u"Alfa"_s), item(u"B1"_s, 100, u"Beta"_s)});
    asentar();
    // Card 1 is A1: B1 costs 100 and goes first.
    auto *card = v.dialogo->findChildren<QFrame *>(u"tarjetaExterna"_s).at(1);
    QWidget *boton = card->findChild<QWidget *>(control);
    QVERIFY(boton);
    QTest::mouseClick(boton, Qt::LeftButton, {}, QPoint(8, 8));
    asentar();
    // Exactly one: a click handled both by the control and by the card around it would record two.
    QCOMPARE(v.fichas.size(), 1);
    QCOMPARE(v.fichas.constFirst(), qMakePair(u"A1"_s, autoCompartir));
    QVERIFY(v.dialogo && v.dialogo->isVisible()); // stays open beneath the card
}

void TestConsultaExterna::copiarDatos()
{
    BuscadorFalso falso;
    Vista v(u"balata"_s, &falso);
    ProductoExterno p = item(u"A1"_s, 300, u"Alfa"_s, 0, 3);
    p.compatibilidades = u"FT150"_s;
    falso.responder(0, {p});
    asentar();
    QTest::mouseClick(v.hijo(u"btnCopiarDatos"_s), Qt::LeftButton);
    // Expected text and dialog share this function, so this proves which text is copied, not its
    // wording. The next check tests by itself that the source name is left out.
    QCOMPARE(QGuiApplication::clipboard()->text(), FichaProducto::textoCopiaConsulta(p));
    QVERIFY(!QGuiApplication::clipboard()->text().contains(u"Alfa"_s));
    QCOMPARE(SnackBar::lastText(), u"\U0001F4CB Datos de la refacción copiados (sin datos de proveedor ni enlaces)"_s);
}

void TestConsultaExterna::conServidorReal_data()
{
    QTest::addColumn<int>("ancho");
    QTest::addColumn<int>("alto");
    QTest::addColumn<QString>("nombre");
    QTest::newRow("amplia") << 1100 << 800 << u"consulta_externa_amplia"_s;
    QTest::newRow("angosta") << 420 << 820 << u"consulta_externa_angosta"_s;
}

void TestConsultaExterna::conServidorReal()
{
    QFETCH(int, ancho);
    QFETCH(int, alto);
    QFETCH(QString, nombre);
    // Declared before the Vista, so both servers still run while the dialog exists.
    LoopbackHttpServer alfa;
    LoopbackHttpServer beta;
    QVERIFY(alfa.start() && beta.start());
    QImage foto(160, 120, QImage::Format_RGB32);
    foto.fill(QColor(0x33, 0x55, 0x77));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    foto.save(&buffer, "PNG");
    // The product names its picture just "b1.png", so the dialog has to build this path from the
    // supplier's address.
    alfa.setAnswer("/api/imagenes/b1.png", {200, png, "image/png", 0});
    // One price is a string and the other a number, and both must be read: 185.5 before 240 gives
    // the card order checked below. No answer is set for the second picture, which is to end as a
    // broken photo.
    alfa.setAnswer("/api/productos",
                   {200,
                    R"({"data":[{"Clave":"BAL-FT150","Descripcion":"Balata delantera FT150 cerámica","Precio":"185.5",
                    "Existencia":4,"ExistenciaSucursal":2,"LineaNombre":"Frenos","Compatibilidades":"Italika FT150, FT125",
                    "RutaImgUrl":"b1.png"},
                    {"Clave":"BAL-DM200","Descripcion":"Balata trasera DM200 para trabajo pesado y uso diario en ciudad",
                    "Precio":240,"Existencia":0,"ExistenciaSucursal":3,"LineaNombre":"Frenos",
                    "RutaImgUrl":"/no/existe.png"}]})",
                    "application/json", 0});
    // Alfa's address is registered with "/api" and this one's with "/" alone, yet both answers are
    // set at /api/productos, so either form must lead there.
    beta.setAnswer("/api/productos", {500, "", "text/plain", 0});
    auto &catalogo = DatabaseHelper::instance().catalogo();
    catalogo.saveProveedorDatos(
        {{u"nombre"_s, u"Refaccionaria Alfa"_s}, {u"url_api"_s, alfa.url(u"/api"_s).toString()}});
    catalogo.saveProveedorDatos({{u"nombre"_s, u"Sucursal Centro"_s}, {u"url_api"_s, beta.url(u"/"_s).toString()}});

    Vista v(u"balata"_s, nullptr, ancho, alto);
    // Real network time passes here, which the manual clock does not drive. Pictures may arrive
    // after the products, so they are awaited separately before the screenshot.
    QTRY_VERIFY_WITH_TIMEOUT(!v.dialogo->cargando(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(v.dialogo->findChild<QLabel *>(u"fotoRota"_s), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(v.dialogo->findChild<QLabel *>(u"fotoCargada"_s), 10000);
    QCOMPARE(v.claves(), (QStringList{u"BAL-FT150"_s, u"BAL-DM200"_s}));
    QCOMPARE(v.hijo<QLabel>(u"textoErrores"_s)->toolTip(), u"Sucursal Centro: Error del servidor remoto (500)"_s);
    asentar();
    saveScreenshot(v.dialogo, nombre);
}

QTEST_MAIN(TestConsultaExterna)
#include "test_consulta_externa.moc"
