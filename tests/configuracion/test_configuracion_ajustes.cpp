/*
 * Checks the rules behind the settings form without any window: how a database row becomes an
 * Ajustes, how that is written back and mirrored in the key-value store, and how logos, margins
 * and printer types are treated. Most rules are tables, where a _data() function lists inputs with
 * expected results and the test of the same name runs once for each row. Every run gets a new
 * TestEnv, so rows, mirrored values and injected failures are set up by the test that needs them.
 */
#include "database/database_helper.h"
#include "features/configuracion/services/configuracion_ajustes.h"
#include "services/key_value_store.h"
#include "support/test_env.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace ConfiguracionAjustes;

namespace {
QByteArray png(int ancho, int alto, bool transparente)
{
    // The format has an alpha channel, which lets the transparent variant carry alpha 0; logo()
    // later looks for that value after scaling.
    QImage imagen(ancho, alto, QImage::Format_ARGB32);
    imagen.fill(transparente ? QColor(200, 30, 30, 0) : QColor(20, 120, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// Reads the table directly and not through leer(), so a fault in reading cannot hide one in
// writing. With no row stored, value(0) gives an empty Row.
Row filaGuardada()
{
    return DatabaseHelper::instance().database().rawQuery(u"SELECT * FROM configuracion ORDER BY id LIMIT 1"_s)
        .value(0);
}
} // namespace

// The settings row as the settings screen reads and writes it, and the logo and margin rules.
class TestConfiguracionAjustes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before each row of a data table too, not just once for each test
    // function.
    void init() { m_env = std::make_unique<TestEnv>(); }
    void cleanup() { m_env.reset(); }

    void lectura_data();
    void lectura();
    void guardado();
    void guardadoFallido();
    void logo_data();
    void logo();
    void margen_data();
    void margen();
    void textoDelMargen_data();
    void textoDelMargen();
    void tipos();

private:
    std::unique_ptr<TestEnv> m_env;
};

// Each row holds a database row followed by the values leer() must make of it. Columns left out of
// the database row take their defaults, so a case names just the columns it is about.
void TestConfiguracionAjustes::lectura_data()
{
    QTest::addColumn<Row>("fila");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("giro");
    QTest::addColumn<bool>("sinStock");
    QTest::addColumn<bool>("auto_");
    QTest::addColumn<int>("ancho");
    QTest::addColumn<QString>("tipo");
    const QString def = u"Ravelto Taller & Refacciones"_s;
    const QString gracias = u"¡Gracias por su preferencia!"_s;
    QTest::newRow("all NULL") << Row{} << def << gracias << u"taller"_s << false << true << 58 << u"bluetooth"_s;
    // An empty text is a choice of the owner and must stay, while a missing column gets the
    // default name or message. The two look alike in a QString, so the difference lies in whether
    // the row holds a value.
    QTest::newRow("empty texts stay empty")
        << Row{{u"nombre_negocio"_s, QString()}, {u"mensaje_ticket"_s, QString()}} << QString() << QString()
        << u"taller"_s << false << true << 58 << u"bluetooth"_s;
    QTest::newRow("auto 0, stock 1, 80 mm")
        << Row{{u"auto_imprimir"_s, 0}, {u"permitir_ventas_sin_stock"_s, 1}, {u"ancho_ticket_mm"_s, 80}} << def
        << gracias << u"taller"_s << true << false << 80 << u"bluetooth"_s;
    QTest::newRow("stock true, auto true") << Row{{u"permitir_ventas_sin_stock"_s, true}, {u"auto_imprimir"_s, true}}
                                           << def << gracias << u"taller"_s << true << true << 58 << u"bluetooth"_s;
    // The stock switch counts as on for 1 or true, so 2 is off. The text "1" turns automatic
    // printing off, although a missing value leaves it on.
    QTest::newRow("stock 2 and text 1 are off")
        << Row{{u"permitir_ventas_sin_stock"_s, 2}, {u"auto_imprimir"_s, u"1"_s}} << def << gracias << u"taller"_s
        << false << false << 58 << u"bluetooth"_s;
    // The width loses its fraction and is not rounded: 76.9 gives 76, where rounding would give
    // 77. Unknown type names pass through unchanged.
    QTest::newRow("76.9 mm cut to 76, odd type and giro kept")
        << Row{{u"ancho_ticket_mm"_s, 76.9}, {u"tipo_negocio"_s, u"otro"_s}, {u"tipo_impresora"_s, u"red"_s}} << def
        << gracias << u"otro"_s << false << true << 76 << u"red"_s;
}

void TestConfiguracionAjustes::lectura()
{
    QFETCH(Row, fila);
    const Ajustes a = leer(fila);
    QTEST(a.nombreNegocio, "nombre");
    QTEST(a.mensajeTicket, "mensaje");
    QTEST(a.tipoNegocio, "giro");
    QTEST(a.permitirVentasSinStock, "sinStock");
    QTEST(a.autoImprimir, "auto_");
    QTEST(a.anchoTicketMm, "ancho");
    QTEST(a.tipoImpresora, "tipo");
    // No data row sets a logo or a printer, so these two must come out empty in every case.
    QCOMPARE(a.logoBase64, QString());
    QCOMPARE(a.impresoraDefault, QString());
}

void TestConfiguracionAjustes::guardado()
{
    // Written down apart from the code: the columns and their order.
    const QStringList esperadas{u"nombre_negocio"_s, u"responsable"_s,
                                u"telefono"_s,       u"direccion"_s,
                                u"rfc"_s,            u"mensaje_ticket"_s,
                                u"tipo_negocio"_s,   u"logo_base64"_s,
                                u"permitir_ventas_sin_stock"_s, u"auto_imprimir"_s,
                                u"ancho_ticket_mm"_s, u"tipo_impresora"_s,
                                u"impresora_default"_s, u"impresora_mac"_s};
    // The order is compared here, on the list itself. The keys of the row to save are compared
    // sorted further down, since just their set matters there.
    QCOMPARE(columnasGuardadas(), esperadas);

    Ajustes a;
    a.nombreNegocio = u"  Motos Lupita  "_s;
    a.responsable = u" Lupe "_s;
    a.rfc = u"xaxx010101000 "_s;
    // A message of blanks alone is trimmed to nothing and must be saved as empty, not replaced by
    // the default thanks.
    a.mensajeTicket = u"   "_s;
    a.tipoNegocio = u"hibrido"_s;
    a.logoBase64 = u"iVBORw0KGgo="_s;
    a.permitirVentasSinStock = true;
    a.autoImprimir = false;
    a.anchoTicketMm = 76;
    a.tipoImpresora = u"usb"_s;
    a.impresoraDefault = u"EPSON TM-T20"_s;
    QStringList claves = filaParaGuardar(a).keys();
    std::sort(claves.begin(), claves.end());
    QStringList ordenadas = esperadas;
    std::sort(ordenadas.begin(), ordenadas.end());
    QCOMPARE(claves, ordenadas);

    // Saved twice on purpose: the second save has to update the row the first one left, which the
    // count of 1 confirms.
    QVERIFY(guardar(a).guardado);
    QVERIFY(guardar(a).guardado);
    QCOMPARE(DatabaseHelper::instance().database().scalar(u"SELECT COUNT(*) FROM configuracion"_s).toInt(), 1);
    const Row fila = filaGuardada();
    QCOMPARE(rowText(fila, u"nombre_negocio"_s), u"Motos Lupita"_s);
    QCOMPARE(rowText(fila, u"responsable"_s), u"Lupe"_s);
    // Blanks at the ends go, but the letters keep their case: "xaxx010101000 " is not turned into
    // capitals.
    QCOMPARE(rowText(fila, u"rfc"_s), u"xaxx010101000"_s);
    // The marker is the fallback for a missing value, so this comparison tells a stored empty text
    // from NULL.
    QCOMPARE(rowText(fila, u"mensaje_ticket"_s, u"<null>"_s), QString());
    QCOMPARE(rowText(fila, u"tipo_negocio"_s), u"hibrido"_s);
    QCOMPARE(rowText(fila, u"logo_base64"_s), u"iVBORw0KGgo="_s);
    QCOMPARE(rowInt(fila, u"permitir_ventas_sin_stock"_s), 1);
    QCOMPARE(rowInt(fila, u"auto_imprimir"_s), 0);
    QCOMPARE(rowInt(fila, u"ancho_ticket_mm"_s), 76);
    QCOMPARE(rowText(fila, u"tipo_impresora"_s), u"usb"_s);
    QCOMPARE(rowText(fila, u"impresora_default"_s), u"EPSON TM-T20"_s);
    // This column is not among the saved ones, so a save has to leave its value alone.
    QCOMPARE(rowText(fila, u"folio_prefijo"_s), u"COT-"_s);
    auto &store = KeyValueStore::instance();
    // Some settings are also mirrored in the key-value store, and the mirror gets the trimmed
    // name, the same as the row.
    QCOMPARE(store.getString(u"nombre_negocio"_s), u"Motos Lupita"_s);
    QCOMPARE(store.getString(u"tipo_negocio"_s), u"hibrido"_s);
    QCOMPARE(store.getBool(u"permitir_ventas_sin_stock"_s), true);

    // Read back, the row gives the same values.
    const Ajustes leido = leer(fila);
    // Had the empty message been saved as NULL, leer() would give the default thanks here.
    QCOMPARE(leido.mensajeTicket, QString());
    QCOMPARE(leido.autoImprimir, false);
}

void TestConfiguracionAjustes::guardadoFallido()
{
    Ajustes a;
    a.nombreNegocio = u"Antes"_s;
    QVERIFY(guardar(a).guardado);

    // The row cannot be written: told, with nothing mirrored.
    a.nombreNegocio = u"Después"_s;
    // The failure is spent by the next save: the later call of guardar() succeeds in writing the
    // row with nothing reset in between.
    DatabaseHelper::instance().database().injectFailure(u"UPDATE configuracion"_s);
    const Guardado fallido = guardar(a);
    QVERIFY(!fallido.guardado);
    QVERIFY2(fallido.error.startsWith(u"No se pudo guardar la configuración: "_s), qPrintable(fallido.error));
    QCOMPARE(rowText(filaGuardada(), u"nombre_negocio"_s), u"Antes"_s);
    // The mirror still has the old name, so it is not written ahead of the row. Otherwise the two
    // would disagree after a failed save.
    QCOMPARE(KeyValueStore::instance().getString(u"nombre_negocio"_s), u"Antes"_s);

    // The mirror fails after the row was stored: still a save.
    KeyValueStore::instance().injectFailure(u"nombre_negocio"_s);
    // The row is what decides the outcome. A mirror that fails is neither reported as an error nor
    // a reason to undo the row.
    const Guardado conEspejo = guardar(a);
    QVERIFY(conEspejo.guardado);
    QCOMPARE(conEspejo.error, QString());
    QCOMPARE(rowText(filaGuardada(), u"nombre_negocio"_s), u"Después"_s);
}

// A file is left unchanged, ignored, scaled or refused. An empty file counts as no choice, so it
// gives neither a logo nor an error.
void TestConfiguracionAjustes::logo_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("cambia");
    QTest::addColumn<bool>("rechazado");
    QTest::addColumn<QSize>("tamano");  // invalid: kept byte for byte
    QTest::newRow("empty file: no change") << QByteArray() << false << false << QSize();
    QTest::newRow("small png kept") << png(300, 120, false) << true << false << QSize();
    // Content is not checked at this point: bytes that are no picture are stored as they came.
    QTest::newRow("not a picture kept") << QByteArray("esto no es una imagen") << true << false << QSize();
    // The longer side is brought to 1024: 2000 x 0.512 is 1024, and 1000 x 0.512 is 512.
    QTest::newRow("2000x1000 scaled to 1024x512") << png(2000, 1000, true) << true << false << QSize(1024, 512);
    // The limit holds for the height as well. The width works out at 600 x 1024 / 3000 = 204.8 and
    // is cut to 204, not rounded to 205.
    QTest::newRow("tall 600x3000 scaled") << png(600, 3000, false) << true << false << QSize(204, 1024);
    // One byte over the limit is the smallest file that must be refused.
    QTest::newRow("just over 2 MB refused") << QByteArray(kLogoBytesMaximo + 1, 'x') << false << true << QSize();
}

void TestConfiguracionAjustes::logo()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, cambia);
    QFETCH(bool, rechazado);
    QFETCH(QSize, tamano);
    const Logo logo = prepararLogo(bytes);
    QCOMPARE(logo.base64.has_value(), cambia);
    QCOMPARE(!logo.error.isEmpty(), rechazado);
    if (rechazado)
        QCOMPARE(logo.error, u"El logotipo pesa más de 2 MB. Elige una imagen más ligera."_s);
    if (!cambia)
        return;
    // The text has to be a single line, without the breaks some base64 encoders put in.
    QVERIFY(!logo.base64->contains(u'\n'));
    const QByteArray guardado = QByteArray::fromBase64(logo.base64->toLatin1());
    // Comparing bytes is stricter than comparing pixels: it also shows that a small file was not
    // encoded again.
    if (!tamano.isValid()) {
        QCOMPARE(guardado, bytes);
        return;
    }
    QImage imagen;
    QVERIFY(imagen.loadFromData(guardado, "PNG"));
    QCOMPARE(imagen.size(), tamano);
    // Transparency survives the scaling.
    const bool transparente = QTest::currentDataTag() == QByteArray("2000x1000 scaled to 1024x512");
    // A pixel away from the edge is enough, as the source is one flat colour: alpha 0 for the
    // transparent picture, 255 for the others.
    QCOMPARE(qAlpha(imagen.pixel(10, 10)), transparente ? 0 : 255);
}

void TestConfiguracionAjustes::margen_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<double>("valor");
    QTest::newRow("27,5 comma") << u"27,5"_s << true << 27.5;
    QTest::newRow("30") << u"30"_s << true << 30.0;
    QTest::newRow("blanks around") << u" 12.5 "_s << true << 12.5;
    // Zero is a valid margin, which is why leerMargen() returns an optional: a plain 0.0 could not
    // also mean "not readable".
    QTest::newRow("zero") << u"0"_s << true << 0.0;
    QTest::newRow("negative") << u"-5"_s << false << 0.0;
    QTest::newRow("blank") << u"   "_s << false << 0.0;
    QTest::newRow("letters") << u"treinta"_s << false << 0.0;
    // A comma stands for the decimal point, so this would read as 2.5.1, which is no number.
    QTest::newRow("two separators") << u"2,5.1"_s << false << 0.0;
}

void TestConfiguracionAjustes::margen()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    const std::optional<double> leido = leerMargen(texto);
    QCOMPARE(leido.has_value(), valido);
    // The 0.0 given for refused texts just fills the column; there is no value to compare it with.
    if (valido)
        QTEST(*leido, "valor");
}

void TestConfiguracionAjustes::textoDelMargen_data()
{
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("texto");
    // A REAL keeps at least one decimal, while an INTEGER is shown without any, so 30.0 and 30
    // differ on screen.
    QTest::newRow("REAL 30") << QVariant(30.0) << u"30.0"_s;
    QTest::newRow("REAL 27.5") << QVariant(27.5) << u"27.5"_s;
    QTest::newRow("INTEGER 30") << QVariant(qlonglong(30)) << u"30"_s;
    // NULL takes the fallback text exactly as the caller passed it, with no decimal added.
    QTest::newRow("NULL") << QVariant() << u"30"_s;
}

void TestConfiguracionAjustes::textoDelMargen()
{
    QFETCH(QVariant, valor);
    QTEST(textoMargen(valor, u"30"_s), "texto");
}

void TestConfiguracionAjustes::tipos()
{
    QCOMPARE(tipoEnMensajes(u"bluetooth"_s), u"Bluetooth"_s);
    QCOMPARE(tipoEnMensajes(u"usb"_s), u"USB"_s);
    QCOMPARE(tipoEnMensajes(u"sistema"_s), u"del Sistema"_s);
    // A type without a name of its own, such as "red", gets the same wording as "sistema".
    QCOMPARE(tipoEnMensajes(u"red"_s), u"del Sistema"_s);
    QCOMPARE(tipoEnBoton(u"sistema"_s), u"Sistema"_s);
    QCOMPARE(tipoEnBoton(u"red"_s), u"Sistema"_s);
    Ajustes a;
    a.nombreNegocio = u" Taller Ruiz "_s;
    a.impresoraMac = u"AA:BB"_s;
    const Row m = mapaTicketPrueba(a);
    // The test ticket gets its own, smaller map of 10 entries, not the 14 columns of a save. Its
    // name is trimmed as in a save.
    QCOMPARE(m.size(), 10);
    QCOMPARE(rowText(m, u"nombre_negocio"_s), u"Taller Ruiz"_s);
    QCOMPARE(rowText(m, u"impresora_mac"_s), u"AA:BB"_s);
}

// No widget is created here, so a core application is enough; QImage works without a GUI one.
QTEST_GUILESS_MAIN(TestConfiguracionAjustes)
#include "test_configuracion_ajustes.moc"
