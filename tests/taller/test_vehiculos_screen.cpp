/*
 * Drives the motorcycle list in a shown window against a store filled with known rows, and checks
 * what a user would see. A test calls registro() first and builds a Pantalla second, because the
 * screen reads the store as it opens and later rows need a reload. Taps on the list open a history
 * sheet, which pushes other screens on the same stack; popping one makes the list load again. The
 * screen's counters of loads and decoded photos tell a fresh read from reused data.
 */
#include "database/ordenes/ordenes_db.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/vehiculos_historial_screen.h"
#include "navigation/page_stack.h"
#include "pantalla_taller.h"
#include "taller_fixture.h"
#include "theme/app_theme.h"
#include "widgets/app_bar.h"
#include "widgets/bottom_sheet.h"
#include "widgets/etiqueta_elidida.h"

#include <QBuffer>
#include <QImage>
#include <QListView>
#include <QPushButton>

using namespace TallerPrueba;
using namespace TallerPantalla;

namespace {

// Gives a real picture in the form the foto_base64 column holds: a plain 80 by 60 image, saved as
// PNG into memory and turned into base64 text. The buffer has to be open for writing before save()
// can use it.
QString fotoPng()
{
    QImage imagen(80, 60, QImage::Format_RGB32);
    imagen.fill(QColor(0x25, 0x63, 0xEB));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// The phone is a QVariant so that a test can store NULL, as registro() does for María. The result
// serves as the customer id for moto() and orden().
qint64 cliente(const QString &nombre, const QVariant &telefono)
{
    return db().insert(u"clientes"_s, Row{{u"nombre"_s, nombre},
                                          {u"telefono"_s, telefono},
                                          {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
}

// Entries in extra are written after the defaults, so they replace a column of the same name or
// add a new one. Columns named in neither place are left out of the insert, which is how a
// motorcycle without year or photo is made.
qint64 moto(qint64 dueno, const QString &modelo, const Row &extra = {})
{
    Row row{{u"cliente_id"_s, dueno}, {u"marca_modelo"_s, modelo}, {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return db().insert(u"motocicletas"_s, row);
}

// The owner is passed apart from the motorcycle and is not checked against it. Leaving a column
// out of extra differs from giving it a null QVariant: an order without kilometraje later reads "0
// km", one with NULL reads "S/K".
qint64 orden(qint64 motoId, qint64 dueno, const QString &folio, const QString &fecha, const Row &extra = {})
{
    Row row{{u"folio"_s, folio},
            {u"cliente_id"_s, dueno},
            {u"motocicleta_id"_s, motoId},
            {u"fecha_ingreso"_s, fecha},
            {u"estado"_s, u"recepcion"_s},
            {u"total"_s, 0.0}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        row.insert(it.key(), it.value());
    return db().insert(u"ordenes_servicio"_s, row);
}

// Four motorcycles: one with everything, one of a customer that is gone, one without
// plates or year, one with a broken photo; and the Italika's orders.
struct Registro {
    // Ids of the rows that tests refer to later; zero means not inserted yet. Of the orders only
    // two are kept, the others being recognised by their folio.
    qint64 jose = 0, maria = 0;
    qint64 italika = 0, vento = 0, honda = 0, yamaha = 0;
    qint64 terminada = 0, entregada = 0;
};

// Expected texts, counts and orderings throughout the tests come from these rows, so a change here
// has to be carried into them. The Italika gets five orders, of which four are to be listed, and
// they are not inserted in display order, so the sorting has work to do.
Registro registro()
{
    Registro r;
    r.jose = cliente(u"José Núñez"_s, u"33 1111 2222"_s);
    r.maria = cliente(u"María Ruiz"_s, QVariant());
    // The blanks and lower case in the plates are deliberate input: the card is expected to tidy
    // them to "ABC-123", the sheet only to trim them.
    r.italika = moto(r.jose, u"Italika FT150"_s,
                     {{u"anio"_s, 2019}, {u"placas"_s, u" abc-123 "_s}, {u"color"_s, u"Rojo"_s},
                      {u"foto_base64"_s, fotoPng()}});
    // 999 matches neither customer inserted above, so the owner lookup finds nothing and the
    // fallback texts come into play.
    r.vento = moto(999, u"Vento Nitrox"_s, {{u"placas"_s, u"XYZ-9"_s}, {u"color"_s, u"Gris"_s}});
    r.honda = moto(r.maria, u"Honda Cargo"_s, {{u"placas"_s, u"   "_s}});
    // This photo is text that yields no picture. It still costs one decoding attempt, which the
    // photo test counts.
    r.yamaha = moto(r.maria, u"Yamaha FZ"_s, {{u"placas"_s, u"FZ-77"_s}, {u"foto_base64"_s, u"no es foto!"_s}});
    orden(r.italika, r.jose, u"OT-0001"_s, u"2025-01-10T09:00:00.000"_s,
          {{u"kilometraje"_s, 0}, {u"total"_s, 450.5}, {u"estado"_s, u"cancelado"_s},
           {u"mecanico_asignado"_s, QVariant()}});
    r.terminada = orden(r.italika, r.jose, u"OT-0005"_s, u"2025-03-02T10:15:00.000"_s,
                        {{u"kilometraje"_s, 12000},
                         {u"total"_s, 1850.0},
                         {u"estado"_s, u"terminado"_s},
                         {u"trabajo_realizado"_s, u"Afinación mayor"_s},
                         {u"mecanico_asignado"_s, u"Ana López"_s}});
    r.entregada = orden(r.italika, r.jose, u"OT-0003"_s, u"2025-02-14T18:00:00.000"_s,
                        {{u"kilometraje"_s, QVariant()}, {u"total"_s, 1234.5}, {u"estado"_s, u"entregado"_s},
                         {u"is_deleted"_s, QVariant()}, {u"mecanico_asignado"_s, u"Beto"_s}});
    orden(r.italika, r.jose, u"OT-0004"_s, u"2025-02-20T10:00:00.000"_s, {{u"is_deleted"_s, 1}});
    orden(r.italika, r.jose, u"OT-0006"_s, u"fecha rara"_s, {{u"estado"_s, u"Terminado"_s}});
    orden(r.vento, 999, u"OT-0002"_s, u"2025-01-15T09:00:00.000"_s);
    return r;
}

// Puts the screen on a page stack of the given size and waits until its first load is over. Being
// a local variable of the test, it takes its window down before cleanup() ends the environment.
struct Pantalla {
    explicit Pantalla(int ancho = 1280, int alto = 860)
    {
        stack.resize(ancho, alto);
        screen = new VehiculosHistorialScreen;
        stack.push(screen);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        asentar(6);
        // Tests take cargas() as their starting count right after this, so a load still running
        // here would upset their comparisons.
        QVERIFY(!screen->cargando());
    }
    // Titles in the order shown, after any search, so one comparison covers both which cards are
    // there and how they are sorted.
    QStringList titulos() const
    {
        QStringList s;
        for (int i = 0; i < screen->cantidad(); ++i)
            s << screen->tarjeta(i).titulo;
        return s;
    }
    // Matches the stored model, not the card title, which may carry the year: "Italika FT150"
    // finds the card titled "Italika FT150 (2019)". Gives -1 when a search has hidden the
    // motorcycle. The position is only good until the list is filtered or loaded again.
    int fila(const QString &modelo) const
    {
        for (int i = 0; i < screen->cantidad(); ++i)
            if (rowText(screen->moto(i), u"marca_modelo"_s) == modelo)
                return i;
        return -1;
    }
    void tocar(const QString &modelo) const
    {
        const int f = fila(modelo);
        QVERIFY2(f >= 0, qPrintable(modelo));
        QListView *lista = screen->lista();
        // visualRect() answers in viewport coordinates, so the click has to be sent to the
        // viewport and not to the list itself. Positions from fila() are used directly as model
        // rows.
        const QRect r = lista->visualRect(lista->model()->index(f, 0));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
        asentar();
    }
    // The frames come in the order they sit under the sheet, which the tests read as top to
    // bottom. With no sheet open the list is empty, so check its size before indexing.
    QList<QFrame *> entradas() const
    {
        BottomSheet *h = screen->hoja();
        return h ? h->findChildren<QFrame *>(u"entradaHistorial"_s) : QList<QFrame *>{};
    }
    PageStack stack;
    VehiculosHistorialScreen *screen = nullptr;
};

// An elided label may show a shortened text when space is tight, so the full text is asked for and
// the result does not hang on window width or font. Names that belong to another kind of label go
// through texto().
QString linea(QWidget *dentro, const QString &nombre)
{
    auto *l = dentro->findChild<EtiquetaElidida *>(nombre);
    return l ? l->textoCompleto() : texto(dentro, nombre);
}

} // namespace

class TestVehiculosScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    // Qt Test calls init() and cleanup() around each data row too, not just each function, so
    // every row of busqueda starts from an environment of its own.
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void tarjetasYRespaldos();
    void busqueda_data();
    void busqueda();
    void fotosUnaVezPorCarga();
    void historial();
    void historialVacioYCabecera();
    void accionesRecargan_data();
    void accionesRecargan();
    void fallosEnRojo();
    void capturas();

private:
    Entorno m_e;
};

// Checks the cards' texts and what stands in for absent values. The titles also prove the sorting
// by model, since the motorcycles were inserted as Italika, Vento, Honda, Yamaha.
void TestVehiculosScreen::tarjetasYRespaldos()
{
    registro();
    Pantalla p;
    QCOMPARE(p.screen->findChild<AppBar *>()->title(), u"Vehículos / Motocicletas"_s);
    QCOMPARE(p.titulos(), (QStringList{u"Honda Cargo"_s, u"Italika FT150 (2019)"_s, u"Vento Nitrox"_s,
                                       u"Yamaha FZ"_s}));
    const ListasTaller::TarjetaMoto italika = p.screen->tarjeta(p.fila(u"Italika FT150"_s));
    QCOMPARE(italika.placas, u"ABC-123"_s);
    // The phone follows the name after a dot only if there is one; María's is NULL, so her card
    // further down ends at the name.
    QCOMPARE(italika.dueno, u"Dueño: José Núñez · 33 1111 2222"_s);
    QCOMPARE(italika.color, u"Color: Rojo"_s);
    const ListasTaller::TarjetaMoto vento = p.screen->tarjeta(p.fila(u"Vento Nitrox"_s));
    QCOMPARE(vento.dueno, u"Dueño: Sin dueño"_s);
    QCOMPARE(vento.titulo, u"Vento Nitrox"_s);
    const ListasTaller::TarjetaMoto honda = p.screen->tarjeta(p.fila(u"Honda Cargo"_s));
    QVERIFY(honda.placas.isEmpty());  // blanks only: no chip
    QCOMPARE(honda.dueno, u"Dueño: María Ruiz"_s);
    QVERIFY(honda.color.isEmpty());
}

// One row for each field the search looks into. Case and outer blanks must not matter: "  YAMAHA "
// finds "Yamaha FZ", and "1111" is found in the middle of "33 1111 2222".
void TestVehiculosScreen::busqueda_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("titulos");
    QTest::newRow("placas") << u"abc"_s << QStringList{u"Italika FT150 (2019)"_s};
    QTest::newRow("modelo con espacios") << u"  YAMAHA "_s << QStringList{u"Yamaha FZ"_s};
    QTest::newRow("dueño") << u"maría"_s << (QStringList{u"Honda Cargo"_s, u"Yamaha FZ"_s});
    QTest::newRow("teléfono") << u"1111"_s << QStringList{u"Italika FT150 (2019)"_s};
    QTest::newRow("color") << u"gris"_s << QStringList{u"Vento Nitrox"_s};
    QTest::newRow("nada") << u"ducati"_s << QStringList{};
}

void TestVehiculosScreen::busqueda()
{
    QFETCH(QString, texto);
    QFETCH(QStringList, titulos);
    registro();
    Pantalla p;
    const int cargas = p.screen->cargas();
    teclear(p.screen, u"buscarMotos"_s, texto);
    asentar();
    QCOMPARE(p.titulos(), titulos);
    // The search filters what was loaded: the store is not read again.
    QCOMPARE(p.screen->cargas(), cargas);
    if (titulos.isEmpty()) {
        QVERIFY(p.screen->findChild<QWidget *>(u"vacioMotos"_s)->isVisible());
        // The namespace is spelled out because the local variable texto, made by QFETCH, hides the
        // function of that name.
        QCOMPARE(TallerPantalla::texto(p.screen, u"vacioTitulo"_s), u"No se encontraron motocicletas"_s);
        QCOMPARE(TallerPantalla::texto(p.screen, u"vacioDetalle"_s),
                 u"Las motos se registran automáticamente en cada cliente o recepción."_s);
    }
    // Clearing the field must bring back all four, showing that the search only hides rows and
    // does not drop them.
    p.screen->campoBusqueda()->clear();
    asentar();
    QCOMPARE(p.screen->cantidad(), 4);
}

void TestVehiculosScreen::fotosUnaVezPorCarga()
{
    const Registro r = registro();
    Pantalla p;
    // Painting the list again and again decodes each photo once.
    for (int i = 0; i < 3; ++i) {
        // grab() renders the viewport at once, which makes the list paint its cards and ask for
        // their photos.
        p.screen->lista()->viewport()->grab();
        asentar();
    }
    // Two, from four motorcycles: the Italika's picture and the Yamaha's broken text. The failed
    // attempt is remembered as well, or repeated painting would push the count up.
    QCOMPARE(p.screen->fotosDecodificadas(), 2);
    QVERIFY(!p.screen->foto(p.fila(u"Italika FT150"_s)).isNull());
    // Text that is no picture shows the motorcycle icon; no photo at all is not decoded.
    QVERIFY(p.screen->foto(p.fila(u"Yamaha FZ"_s)).isNull());
    QVERIFY(p.screen->foto(p.fila(u"Honda Cargo"_s)).isNull());
    QCOMPARE(p.screen->fotosDecodificadas(), 2);
    // A search keeps the decoded photos; a new load decodes again.
    teclear(p.screen, u"buscarMotos"_s, u"ita"_s);
    asentar();
    p.screen->lista()->viewport()->grab();
    QCOMPARE(p.screen->fotosDecodificadas(), 2);
    p.tocar(u"Italika FT150"_s);
    QVERIFY(p.screen->hoja());
    pulsar(p.screen->hoja(), u"btnNuevaOT"_s);
    // Popping the form triggers the new load that discards the decoded photos.
    QVERIFY(p.stack.pop());
    asentar();
    // The search "ita" still applies after the load, so row 0 is the Italika and hers is the only
    // photo needed: 2 + 1 = 3. Asking for it directly makes the count independent of whether a
    // repaint has already happened.
    p.screen->foto(0);
    QCOMPARE(p.screen->fotosDecodificadas(), 3);
    QVERIFY(r.italika > 0);
}

// Opens the Italika's sheet and checks heading, order, texts and colours of its entries, then
// compares them with the rows the store returns.
void TestVehiculosScreen::historial()
{
    const Registro r = registro();
    Pantalla p;
    p.tocar(u"Italika FT150"_s);
    BottomSheet *h = p.screen->hoja();
    QVERIFY(h && h->isVisible());
    QCOMPARE(texto(h, u"nombreMotoHistorial"_s), u"Italika FT150"_s);
    // Plates are trimmed here but keep their case, unlike on the card.
    QCOMPARE(texto(h, u"detalleMotoHistorial"_s), u"Placas: abc-123 · Dueño: José Núñez"_s);
    // Newest reception first; the deleted order is not there, the one with a NULL flag is;
    // an unreadable date sorts as its text and shows as stored.
    QCOMPARE(texto(h, u"tituloHistorial"_s), u"Historial de Órdenes de Servicio (4)"_s);
    const QList<QFrame *> e = p.entradas();
    QCOMPARE(e.size(), 4);
    QStringList folios;
    for (QFrame *f : e)
        folios << linea(f, u"folioHistorial"_s);
    QCOMPARE(folios, (QStringList{u"OT-0006 · 0 km"_s, u"OT-0005 · 12000 km"_s, u"OT-0003 · S/K"_s,
                                  u"OT-0001 · 0 km"_s}));
    // OT-0006 was inserted without a mechanic and reads "Taller General"; OT-0001 has an explicit
    // NULL and reads "Sin asignar" below.
    QCOMPARE(linea(e.at(0), u"fechaHistorial"_s), u"fecha rara · Mecánico: Taller General"_s);
    QCOMPARE(linea(e.at(1), u"trabajoHistorial"_s), u"Afinación mayor"_s);
    QCOMPARE(linea(e.at(1), u"fechaHistorial"_s), u"02/03/2025 · Mecánico: Ana López"_s);
    QCOMPARE(texto(e.at(1), u"totalHistorial"_s), u"$1,850.00"_s);
    QCOMPARE(texto(e.at(2), u"totalHistorial"_s), u"$1,234.50"_s);
    QCOMPARE(linea(e.at(3), u"trabajoHistorial"_s), u"Servicio general"_s);
    QCOMPARE(linea(e.at(3), u"fechaHistorial"_s), u"10/01/2025 · Mecánico: Sin asignar"_s);
    // Only "terminado" exactly is green; delivered, cancelled and "Terminado" are amber.
    const QStringList estados{u"TERMINADO"_s, u"TERMINADO"_s, u"ENTREGADO"_s, u"CANCELADO"_s};
    const QStringList colores{u"#d97706"_s, u"#16a34a"_s, u"#d97706"_s, u"#d97706"_s};
    for (int i = 0; i < 4; ++i) {
        auto *estado = e.at(i)->findChild<QLabel *>(u"estadoHistorial"_s);
        QCOMPARE(estado->text(), estados.at(i));
        QCOMPARE(estado->property("color").toString(), colores.at(i));
    }
    QCOMPARE(e.at(1)->property("ordenId").toLongLong(), r.terminada);
    // The same rows as the store's one read gives.
    const Rows filas = DatabaseHelper::instance().ordenes().getHistorialMotocicleta(r.italika);
    QCOMPARE(filas.size(), 4);
    QCOMPARE(rowInt(filas.at(2), u"id"_s), r.entregada);
    // The store hands out mecanico_asignado and fecha_ingreso under the names mecanico_nombre and
    // fecha, with the date still in its stored form.
    QCOMPARE(rowText(filas.at(1), u"mecanico_nombre"_s), u"Ana López"_s);
    QCOMPARE(rowText(filas.at(1), u"fecha"_s), u"2025-03-02T10:15:00.000"_s);
}

// Covers a motorcycle with no orders and the heading's fallbacks: blank plates read "Sin placa",
// and a missing owner reads "Cliente" here though the card says "Sin dueño".
void TestVehiculosScreen::historialVacioYCabecera()
{
    registro();
    Pantalla p;
    p.tocar(u"Honda Cargo"_s);
    BottomSheet *h = p.screen->hoja();
    QVERIFY(h);
    QCOMPARE(texto(h, u"detalleMotoHistorial"_s), u"Placas: Sin placa · Dueño: María Ruiz"_s);
    QCOMPARE(texto(h, u"tituloHistorial"_s), u"Historial de Órdenes de Servicio (0)"_s);
    QCOMPARE(texto(h, u"vacioHistorial"_s), u"Aún no hay órdenes registradas para esta moto."_s);
    h->close();
    asentar();
    p.tocar(u"Vento Nitrox"_s);
    QCOMPARE(texto(p.screen->hoja(), u"detalleMotoHistorial"_s), u"Placas: XYZ-9 · Dueño: Cliente"_s);
    QCOMPARE(p.entradas().size(), 1);
}

void TestVehiculosScreen::accionesRecargan_data()
{
    QTest::addColumn<bool>("nueva");
    QTest::newRow("Nueva OT") << true;
    QTest::newRow("una orden") << false;
}

// Leaves the sheet by either way out, a new order or an existing one, and checks that the list
// reloads on return and not before.
void TestVehiculosScreen::accionesRecargan()
{
    QFETCH(bool, nueva);
    const Registro r = registro();
    Pantalla p;
    p.tocar(u"Italika FT150"_s);
    // A QPointer turns null once its object is destroyed, so the check after settling proves that
    // the sheet is really gone, not just hidden.
    QPointer<BottomSheet> hoja(p.screen->hoja());
    const int cargas = p.screen->cargas();
    if (nueva)
        pulsar(hoja, u"btnNuevaOT"_s);
    else
        QTest::mouseClick(p.entradas().at(1), Qt::LeftButton);
    asentar();
    // The sheet closes before the screen opens.
    QVERIFY(!hoja);
    QCOMPARE(p.stack.depth(), 2);
    if (nueva)
        QVERIFY(qobject_cast<OrdenServicioFormScreen *>(p.stack.top()));
    else
        QVERIFY(qobject_cast<OrdenServicioDetalleScreen *>(p.stack.top()));
    QCOMPARE(p.screen->cargas(), cargas);
    // A motorcycle registered meanwhile shows once that screen closes.
    moto(r.jose, u"Bajaj Pulsar"_s);
    QVERIFY(p.stack.pop());
    asentar();
    QCOMPARE(p.screen->cargas(), cargas + 1);
    QCOMPARE(p.screen->cantidad(), 5);
}

void TestVehiculosScreen::fallosEnRojo()
{
    registro();
    Pantalla p;
    // The failure hits the next statement containing this text and is then used up, which is why
    // the second tap succeeds with nothing reset.
    db().injectFailure(u"FROM ordenes_servicio WHERE motocicleta_id"_s);
    p.tocar(u"Italika FT150"_s);
    QVERIFY(!p.screen->hoja());
    QVERIFY(SnackBar::lastText().startsWith(u"Error al cargar el historial: "_s));
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    // The next tap works.
    p.tocar(u"Italika FT150"_s);
    QVERIFY(p.screen->hoja());
    p.screen->hoja()->close();
    asentar();
    // A failed load of the list keeps it.
    teclear(p.screen, u"buscarMotos"_s, u"ma"_s);
    asentar();
    const QStringList antes = p.titulos();
    p.tocar(u"Yamaha FZ"_s);
    pulsar(p.screen->hoja(), u"btnNuevaOT"_s);
    // Set only after the form is open, so that it strikes the reload caused by the pop.
    db().injectFailure(u"FROM motocicletas m LEFT JOIN clientes"_s);
    QVERIFY(p.stack.pop());
    asentar();
    QVERIFY(SnackBar::lastText().startsWith(u"Error al cargar motocicletas: "_s));
    QCOMPARE(SnackBar::log().last().color, AppTheme::error());
    QCOMPARE(p.titulos(), antes);
    QVERIFY(p.screen->lista()->isVisible());
}

// Writes pictures of the wide window, the sheet and a 500 pixel wide window for a person to look
// at. Only the saving is checked, not the looks.
void TestVehiculosScreen::capturas()
{
    registro();
    Pantalla p;
    QVERIFY(!saveScreenshot(&p.stack, u"vehiculos_1280"_s).isEmpty());
    p.tocar(u"Italika FT150"_s);
    QVERIFY(!saveScreenshot(p.screen->hoja(), u"historial_moto"_s).isEmpty());
    p.screen->hoja()->close();
    asentar();
    p.stack.resize(500, 860);
    asentar();
    QVERIFY(!saveScreenshot(&p.stack, u"vehiculos_500"_s).isEmpty());
}

QTEST_MAIN(TestVehiculosScreen)
#include "test_vehiculos_screen.moc"
