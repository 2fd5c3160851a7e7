/*
 * Drives the whole settings screen the way its owner would and compares three things: what the
 * screen shows, what ends up in the database and the key-value store, and what the fake plug-ins
 * were asked to do. A test first puts rows, printers or failures in place and then builds a
 * Pantalla, since the screen loads and makes its first printer search at that moment. From there
 * it acts through object names and reads the snack bar log for the messages. Every test, and every
 * row of a data table, starts from a new environment.
 */
#include "pantalla_configuracion.h"

#include "database/catalogo/catalogo_db.h"
#include "features/configuracion/presentation/ajustes_marco.h"
#include "features/configuracion/presentation/respaldos_nube_screen.h"
#include "services/key_value_store.h"
#include "support/fakes/fake_bluetooth_printer.h"
#include "support/fakes/fake_printing.h"
#include "support/fakes/fake_simple_plugins.h"
#include "theme/app_theme.h"
#include "utils/clock.h"
#include "widgets/campo_formulario.h"
#include "widgets/confirmacion.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QPlainTextEdit>
#include <QTimer>

using namespace ConfigPantalla;

namespace {
CatalogoDb &catalogo()
{
    return DatabaseHelper::instance().catalogo();
}

Row filaConfig()
{
    return DatabaseHelper::instance().database().rawQuery(u"SELECT * FROM configuracion ORDER BY id LIMIT 1"_s)
        .value(0);
}

// Sets up columns of the settings row before the screen is built; columns not named keep their
// values.
void ponerConfig(const Row &valores)
{
    // An update adds no row, so the row must exist by now. The condition matches it whatever its
    // id.
    DatabaseHelper::instance().getConfiguracion();
    DatabaseHelper::instance().database().update(u"configuracion"_s, valores, u"id > 0"_s, {});
}

// Stores an active provider and returns its id. The API address uses https and no token is given,
// so a test about tokens has to change the address or type a token itself.
qint64 proveedor(const QString &nombre, const QString &imagenes, bool principal, const QVariant &margen = 30.0)
{
    return catalogo().saveProveedorDatos(Row{{u"nombre"_s, nombre},
                                             {u"url_imagenes"_s, imagenes},
                                             {u"url_api"_s, u"https://api.ejemplo.mx/catalogo"_s},
                                             {u"margen_defecto"_s, margen},
                                             {u"es_default"_s, principal ? 1 : 0},
                                             {u"activo"_s, 1}});
}

QString archivoPng(const QString &carpeta, const QString &nombre, int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_ARGB32);
    imagen.fill(QColor(11, 70, 51));
    const QString ruta = carpeta + u"/"_s + nombre;
    imagen.save(ruta, "PNG");
    return ruta;
}

QString ultimo()
{
    return SnackBar::lastText();
}

// The messages in the order they were shown, for checks where a later message has already replaced
// the one of interest.
QStringList textos()
{
    QStringList r;
    for (const SnackBar::Entry &e : SnackBar::log())
        r << e.text;
    return r;
}
} // namespace

// The general settings screen as the owner uses it: the row's fields and save, the logo,
// the printer card through the recording plug-ins, and the data providers with their dialogs.
class TestConfiguracionScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once for the whole class, while the environment is made anew for each test by init().
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init() { m_e.iniciar(); }
    void cleanup() { m_e.terminar(); }

    void cargaYGuardado();
    void nombreEnBlancoNoGuarda();
    void cargaFallidaSeDice();
    void guardadoFallidoSeDice();
    void logo();
    void busquedaPorTipo_data();
    void busquedaPorTipo();
    void eleccionDeImpresora();
    void bluetoothConProblema();
    void prueba_data();
    void prueba();
    void primerProveedor();
    void proveedorRechazadoSigueAbierto();
    void principalYEliminar();
    void margenes();
    void chipsDeMargen();
    void angosta();

private:
    Entorno m_e;
};

void TestConfiguracionScreen::cargaYGuardado()
{
    // The values are picked to differ from the defaults or to sit at their edge: an empty message,
    // a NULL for automatic printing and a paper width that has no chip.
    ponerConfig({{u"nombre_negocio"_s, u"Motos Ruiz"_s},
                 {u"responsable"_s, u"Ana Ruiz"_s},
                 {u"mensaje_ticket"_s, QString()},
                 {u"tipo_negocio"_s, u"tienda"_s},
                 {u"auto_imprimir"_s, QVariant()},
                 {u"ancho_ticket_mm"_s, 76},
                 {u"tipo_impresora"_s, u"usb"_s}});
    proveedor(u"Refaccionaria del Norte"_s, u"https://img.norte.mx/productos/"_s, true);
    Pantalla p;
    QCOMPARE(p.w<CampoFormulario>(u"campoNombreNegocio"_s)->text(), u"Motos Ruiz"_s);
    QCOMPARE(p.w<CampoFormulario>(u"campoMensajeTicket"_s)->text(), QString());
    // One chip on and another off: the stored kind of business must mark its own chip and no
    // longer the default "taller".
    QVERIFY(p.w(u"chipGiro_tienda"_s)->property("marcado").toBool());
    QVERIFY(!p.w(u"chipGiro_taller"_s)->property("marcado").toBool());
    QVERIFY(p.w<QCheckBox>(u"switchAutoImprimir"_s)->isChecked());
    // 76 mm marks no paper chip.
    QVERIFY(!p.w(u"chipPapel_58"_s)->property("marcado").toBool());
    QVERIFY(!p.w(u"chipPapel_80"_s)->property("marcado").toBool());
    QVERIFY(texto(p.screen, u"descripcionRespaldos"_s).contains(u"10 puntos de restauración"_s));
    QVERIFY(!p.foto(u"configuracion_1280"_s).isEmpty());

    // Blanks are typed around the name to show that the save trims them, in the row and in the
    // mirror alike.
    teclear(p.screen, u"campoNombreNegocio"_s, u"  Motos Ruiz e Hijos  "_s);
    tocar(p.w(u"chipGiro_hibrido"_s));
    p.w<QCheckBox>(u"switchVentasSinStock"_s)->setChecked(true);
    // Nothing has been saved yet, so the note follows the switch at once. Its first 10 characters,
    // with the colon and the blank, are the warning's opening.
    QCOMPARE(texto(p.screen, u"textoNotaPolitica"_s).left(10), u"Atención: "_s);
    pulsar(p.screen, u"btnGuardarConfiguracion"_s);
    QCOMPARE(ultimo(), u"¡Configuración guardada correctamente!"_s);
    // The form and the bar each have a save button; two success messages prove that both work.
    pulsar(p.screen, u"btnGuardarBarra"_s);
    QCOMPARE(textos().count(u"¡Configuración guardada correctamente!"_s), 2);

    const Row fila = filaConfig();
    // Two saves must still leave a single settings row.
    QCOMPARE(DatabaseHelper::instance().database().scalar(u"SELECT COUNT(*) FROM configuracion"_s).toInt(), 1);
    QCOMPARE(rowText(fila, u"nombre_negocio"_s), u"Motos Ruiz e Hijos"_s);
    QCOMPARE(rowText(fila, u"tipo_negocio"_s), u"hibrido"_s);
    // The column was NULL when loaded and showed as on. Saving writes that shown state as 1, so
    // the default becomes a stored value.
    QCOMPARE(rowInt(fila, u"auto_imprimir"_s), 1);
    // With no paper chip marked, the width must still survive the save and not fall back to 58 or
    // 80.
    QCOMPARE(rowInt(fila, u"ancho_ticket_mm"_s), 76);
    QCOMPARE(rowInt(fila, u"permitir_ventas_sin_stock"_s), 1);
    QCOMPARE(rowText(fila, u"mensaje_ticket"_s, u"<null>"_s), QString());
    QCOMPARE(KeyValueStore::instance().getString(u"nombre_negocio"_s), u"Motos Ruiz e Hijos"_s);
    QCOMPARE(KeyValueStore::instance().getString(u"tipo_negocio"_s), u"hibrido"_s);
}

void TestConfiguracionScreen::nombreEnBlancoNoGuarda()
{
    ponerConfig({{u"nombre_negocio"_s, u"Motos Ruiz"_s}});
    Pantalla p;
    // Blanks alone count as an empty name, so typing something is not enough to pass the check.
    teclear(p.screen, u"campoNombreNegocio"_s, u"   "_s);
    pulsar(p.screen, u"btnGuardarBarra"_s);
    QCOMPARE(p.w<CampoFormulario>(u"campoNombreNegocio"_s)->mensaje(), u"Ingresa el nombre del negocio"_s);
    // The complaint belongs to the field itself. An entry in the log would mean that a save was
    // tried or that the error was told twice.
    QVERIFY(SnackBar::log().isEmpty());
    QCOMPARE(rowText(filaConfig(), u"nombre_negocio"_s), u"Motos Ruiz"_s);
}

void TestConfiguracionScreen::cargaFallidaSeDice()
{
    // Called ahead of the failure, so that a settings row is there to compare before and after.
    DatabaseHelper::instance().getConfiguracion();
    // The providers' query fails, not the one for the settings row. One failed part is enough to
    // hold back the whole form, so nobody can save over values that were not fully loaded.
    DatabaseHelper::instance().database().injectFailure(u"proveedores_datos"_s);
    Pantalla p;
    QVERIFY2(texto(p.screen, u"errorCargaConfiguracion"_s).startsWith(u"No se pudo cargar la configuración: "_s),
             qPrintable(texto(p.screen, u"errorCargaConfiguracion"_s)));
    // No form, no printer search, and the bar's button saves nothing.
    QVERIFY(!p.w(u"campoNombreNegocio"_s)->isVisibleTo(p.screen));
    // The first printer search waits for a load that succeeds: none so far, and exactly one after
    // the retry.
    QCOMPARE(m_e.fakes.printing->callsTo(u"listPrinters"_s).size(), 0);
    // The time of the last change stands in for the whole row: if it stays the same, the press
    // wrote nothing.
    const QString antes = rowText(filaConfig(), u"updated_at"_s);
    pulsar(p.screen, u"btnGuardarBarra"_s);
    QCOMPARE(rowText(filaConfig(), u"updated_at"_s), antes);
    // The injected failure was spent on the first load, so this one goes through with nothing
    // reset.
    pulsar(p.screen, u"btnReintentarCarga"_s);
    QVERIFY(!p.screen->cargando());
    QVERIFY(p.w(u"campoNombreNegocio"_s)->isVisibleTo(p.screen));
    QCOMPARE(m_e.fakes.printing->callsTo(u"listPrinters"_s).size(), 1);
}

void TestConfiguracionScreen::guardadoFallidoSeDice()
{
    Pantalla p;
    teclear(p.screen, u"campoNombreNegocio"_s, u"Taller Nuevo"_s);
    // Set after the screen has loaded, so it is the save that meets the failure.
    DatabaseHelper::instance().database().injectFailure(u"UPDATE configuracion"_s);
    pulsar(p.screen, u"btnGuardarConfiguracion"_s);
    QVERIFY2(ultimo().startsWith(u"No se pudo guardar la configuración: "_s), qPrintable(ultimo()));
    QCOMPARE(SnackBar::log().constLast().color, AppTheme::error());
    QVERIFY(!textos().contains(u"¡Configuración guardada correctamente!"_s));
    // After a failed save the busy state has to end and the button must work again, or the owner
    // could not retry without leaving the screen.
    QVERIFY(!p.screen->guardando());
    QVERIFY(p.w<QAbstractButton>(u"btnGuardarBarra"_s)->isEnabled());
    // The name typed did not reach the table; the row still has the default.
    QCOMPARE(rowText(filaConfig(), u"nombre_negocio"_s), u"Ravelto Taller & Refacciones"_s);
    // The next try goes through.
    pulsar(p.screen, u"btnGuardarBarra"_s);
    QCOMPARE(ultimo(), u"¡Configuración guardada correctamente!"_s);
    QCOMPARE(rowText(filaConfig(), u"nombre_negocio"_s), u"Taller Nuevo"_s);
}

void TestConfiguracionScreen::logo()
{
    // A stored logo that gives no picture is shown as "roto", but it still counts as a logo: the
    // button offers to change it, not to upload one.
    ponerConfig({{u"logo_base64"_s, u"bm8gZXMgdW5hIGltYWdlbg=="_s}});
    Pantalla p;
    QLabel *vista = p.w<QLabel>(u"vistaLogo"_s);
    QCOMPARE(vista->property("estadoLogo").toString(), u"roto"_s);
    QCOMPARE(p.w<QAbstractButton>(u"btnLogo"_s)->text(), u"Cambiar Logo"_s);

    // "Eliminar", then leaving: the stored logo stays.
    pulsar(p.screen, u"btnEliminarLogo"_s);
    QCOMPARE(vista->property("estadoLogo").toString(), u"vacio"_s);
    QCOMPARE(p.w<QAbstractButton>(u"btnLogo"_s)->text(), u"Subir Logo"_s);
    QVERIFY(!p.w(u"btnEliminarLogo"_s)->isVisibleTo(p.screen));
    // Removing the logo changes just the form; the table keeps the old one until a save.
    QCOMPARE(rowText(filaConfig(), u"logo_base64"_s), u"bm8gZXMgdW5hIGltYWdlbg=="_s);

    // A cancelled dialog changes nothing; a picture over 1024 px comes back scaled.
    m_e.fakes.fileSelector->setNextFile(std::nullopt);
    pulsar(p.screen, u"btnLogo"_s);
    QCOMPARE(vista->property("estadoLogo").toString(), u"vacio"_s);
    // The longer side, 1600, is brought to 1024, a factor of 0.64, so the height goes from 800 to
    // 512.
    const QString grande = archivoPng(m_e.env->root(), u"logo.png"_s, 1600, 800);
    m_e.fakes.fileSelector->setNextFile(grande);
    pulsar(p.screen, u"btnLogo"_s);
    QCOMPARE(vista->property("estadoLogo").toString(), u"imagen"_s);
    QCOMPARE(p.w<QAbstractButton>(u"btnLogo"_s)->text(), u"Cambiar Logo"_s);

    // Over 2 MB: refused, the logo shown stays.
    const QString pesado = m_e.env->root() + u"/pesado.png"_s;
    {
        // The inner block closes the file at its end, so all the bytes are on disk before the
        // screen reads it.
        QFile f(pesado);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3 * 1024 * 1024, 'x'));
    }
    m_e.fakes.fileSelector->setNextFile(pesado);
    pulsar(p.screen, u"btnLogo"_s);
    QCOMPARE(ultimo(), u"El logotipo pesa más de 2 MB. Elige una imagen más ligera."_s);
    // The state is still that of the picture chosen before, so a refusal does not clear the form.
    QCOMPARE(vista->property("estadoLogo").toString(), u"imagen"_s);

    // A file that cannot be read: told, the logo stays.
    m_e.fakes.fileSelector->setNextFile(m_e.env->root() + u"/no_existe.png"_s);
    pulsar(p.screen, u"btnLogo"_s);
    QVERIFY2(ultimo().startsWith(u"Error al cargar imagen: "_s), qPrintable(ultimo()));
    QCOMPARE(vista->property("estadoLogo").toString(), u"imagen"_s);

    pulsar(p.screen, u"btnGuardarBarra"_s);
    QImage guardada;
    QVERIFY(guardada.loadFromData(QByteArray::fromBase64(rowText(filaConfig(), u"logo_base64"_s).toLatin1())));
    // The size shows that the scaled picture was saved, and that neither the refused file nor the
    // missing one took its place.
    QCOMPARE(guardada.size(), QSize(1024, 512));

    pulsar(p.screen, u"btnEliminarLogo"_s);
    pulsar(p.screen, u"btnGuardarBarra"_s);
    // A removed logo is saved as an empty text, not as NULL; the marker would show the difference.
    QCOMPARE(rowText(filaConfig(), u"logo_base64"_s, u"<null>"_s), QString());
}

void TestConfiguracionScreen::busquedaPorTipo_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("busquedasBluetooth");
    // Paired devices are asked for on opening just when Bluetooth is the stored type. Printers are
    // listed for every type.
    QTest::newRow("bluetooth: devices then printers") << u"bluetooth"_s << 1;
    QTest::newRow("usb: printers only") << u"usb"_s << 0;
    QTest::newRow("sistema: printers only") << u"sistema"_s << 0;
}

void TestConfiguracionScreen::busquedaPorTipo()
{
    QFETCH(QString, tipo);
    QFETCH(int, busquedasBluetooth);
    // The fakes are filled before the screen exists, because the search made on opening would
    // otherwise find them empty.
    m_e.fakes.bluetoothPrinter->setPairedDevices({{u"PT-210"_s, u"66:22:AA:01:02:03"_s}});
    m_e.fakes.printing->setPrinters({{u"EPSON_TM_T20"_s, u"EPSON TM-T20"_s, {}, {}, {}, true, true}});
    ponerConfig({{u"tipo_impresora"_s, tipo}});
    Pantalla p;
    QCOMPARE(m_e.fakes.bluetoothPrinter->callsTo(u"pairedDevices"_s).size(), busquedasBluetooth);
    QCOMPARE(m_e.fakes.printing->callsTo(u"listPrinters"_s).size(), 1);
    // Switching to Bluetooth does not search: what the first search found, or the empty box.
    tocar(p.w(u"chipConexion_bluetooth"_s));
    // The count has not moved, so the chip changes which list is shown without asking for devices
    // again.
    QCOMPARE(m_e.fakes.bluetoothPrinter->callsTo(u"pairedDevices"_s).size(), busquedasBluetooth);
    QCOMPARE(texto(p.screen, u"tituloListaImpresoras"_s), u"Impresoras Bluetooth Detectadas"_s);
    // Starting from usb or sistema no devices were ever searched, so the Bluetooth list is empty
    // although one is paired. Starting from Bluetooth, the device found on opening is shown.
    if (busquedasBluetooth == 0)
        QCOMPARE(texto(p.screen, u"textoSinImpresoras"_s),
                 u"No se detectaron impresoras Bluetooth vinculadas en el celular"_s);
    else
        QCOMPARE(p.filasImpresora().size(), 1);
    pulsar(p.screen, u"btnBuscarImpresoras"_s);
    // The search may still be running when the press returns; checking too early would read the
    // old list.
    QTRY_VERIFY(!p.screen->buscandoImpresoras());
    asentar();
    QCOMPARE(m_e.fakes.bluetoothPrinter->callsTo(u"pairedDevices"_s).size(), busquedasBluetooth + 1);
    QCOMPARE(p.filasImpresora().size(), 1);
    QCOMPARE(texto(p.filasImpresora().constFirst(), u"detalleImpresora"_s),
             u"MAC: 66:22:AA:01:02:03 • Impresora Térmica Móvil"_s);
}

void TestConfiguracionScreen::eleccionDeImpresora()
{
    m_e.fakes.bluetoothPrinter->setPairedDevices(
        {{u"PT-210"_s, u"66:22:AA:01:02:03"_s}, {u"MTP-II"_s, u"66:22:AA:09:09:09"_s}});
    m_e.fakes.printing->setPrinters({{u"EPSON_TM_T20"_s, u"EPSON TM-T20"_s, {}, {}, {}, true, true},
                                     {u"PDF"_s, u"Microsoft Print to PDF"_s, {}, {}, {}, false, true}});
    // The saved name is in small letters while the device calls itself "MTP-II", and no address is
    // stored with it.
    ponerConfig({{u"tipo_impresora"_s, u"bluetooth"_s}, {u"impresora_default"_s, u"mtp-ii"_s}});
    Pantalla p;
    // No MAC chosen: the row is marked by its name, ignoring case.
    QList<QWidget *> filas = p.filasImpresora();
    QCOMPARE(filas.size(), 2);
    QVERIFY(!filas[0]->property("elegida").toBool());
    QVERIFY(filas[1]->property("elegida").toBool());
    QCOMPARE(texto(p.screen, u"impresoraSeleccionada"_s), u"Impresora seleccionada: mtp-ii"_s);

    // Choosing a device keeps its address too, which is why the text now has the MAC in brackets,
    // unlike the name loaded from the row.
    pulsar(filas[0], u"btnSeleccionarImpresora"_s);
    QCOMPARE(texto(p.screen, u"impresoraSeleccionada"_s), u"Impresora seleccionada: PT-210 (66:22:AA:01:02:03)"_s);
    // The rows are looked up again after a choice, so the check does not depend on the old widgets
    // still being the ones shown.
    filas = p.filasImpresora();
    QVERIFY(filas[0]->property("elegida").toBool());
    QVERIFY(!filas[1]->property("elegida").toBool());
    QVERIFY(!p.foto(u"configuracion_bluetooth"_s).isEmpty());

    // A system printer after a device: the address is emptied.
    tocar(p.w(u"chipConexion_usb"_s));
    // Changing the type of connection does not drop the chosen printer; just choosing another or
    // removing it does.
    QCOMPARE(texto(p.screen, u"impresoraSeleccionada"_s), u"Impresora seleccionada: PT-210 (66:22:AA:01:02:03)"_s);
    filas = p.filasImpresora();
    QCOMPARE(filas.size(), 2);
    // Of the two names given to the fake, the first appears as the detail. The second is the one
    // shown as chosen and saved, as the next checks tell with "EPSON TM-T20".
    QCOMPARE(texto(filas[1], u"detalleImpresora"_s), u"PDF"_s);
    // A tap on the row itself chooses the printer, the same as its button.
    tocar(filas[0]);
    QCOMPARE(texto(p.screen, u"impresoraSeleccionada"_s), u"Impresora seleccionada: EPSON TM-T20"_s);
    QVERIFY(p.filasImpresora()[0]->property("elegida").toBool());
    QVERIFY(!p.foto(u"configuracion_impresoras"_s).isEmpty());
    pulsar(p.screen, u"btnGuardarBarra"_s);
    Row fila = filaConfig();
    QCOMPARE(rowText(fila, u"tipo_impresora"_s), u"usb"_s);
    QCOMPARE(rowText(fila, u"impresora_default"_s), u"EPSON TM-T20"_s);
    // Without this the USB printer would be saved beside the address of the Bluetooth device
    // chosen before it.
    QCOMPARE(rowText(fila, u"impresora_mac"_s, u"<null>"_s), QString());

    pulsar(p.screen, u"btnQuitarImpresora"_s);
    QCOMPARE(texto(p.screen, u"impresoraSeleccionada"_s),
             u"Sin impresora fija seleccionada (usará selector del sistema)"_s);
}

void TestConfiguracionScreen::bluetoothConProblema()
{
    // Switched off before the screen is built, so the search on opening meets it. No type is
    // stored, so the default, Bluetooth, applies.
    m_e.fakes.bluetoothPrinter->setAdapterOn(false);
    Pantalla p;
    QCOMPARE(texto(p.screen, u"textoSinImpresoras"_s),
             u"El Bluetooth del celular está apagado. Enciéndelo y vuelve a buscar."_s);
    // The box is the same one that tells of an empty list; the error colour marks this text as a
    // problem.
    QVERIFY(p.w<QLabel>(u"textoSinImpresoras"_s)->styleSheet().contains(AppTheme::error().name()));
    // The desktop grants the permission, so the settings button is not offered.
    QVERIFY(!p.w(u"btnAbrirAjustesApp"_s));
    // With the adapter on and nothing paired, the message must change to the plain empty one; the
    // earlier problem may not linger.
    m_e.fakes.bluetoothPrinter->setAdapterOn(true);
    pulsar(p.screen, u"btnBuscarImpresoras"_s);
    QTRY_VERIFY(!p.screen->buscandoImpresoras());
    asentar();
    QCOMPARE(texto(p.screen, u"textoSinImpresoras"_s),
             u"No se detectaron impresoras Bluetooth vinculadas en el celular"_s);
}

// One case for each outcome. The system cases choose no printer, which covers the "Automática /
// Sistema" wording as well.
void TestConfiguracionScreen::prueba_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("elegida");
    QTest::addColumn<int>("resultado");  // 0 printed, 1 cancelled, 2 failed
    QTest::addColumn<QString>("mensaje");
    QTest::newRow("bluetooth printed")
        << u"bluetooth"_s << u"PT-210"_s << 0 << u"¡Ticket de prueba enviado a impresora Bluetooth (PT-210)!"_s;
    QTest::newRow("sistema cancelled") << u"sistema"_s << QString() << 1 << u"Impresión de prueba cancelada."_s;
    QTest::newRow("sistema failed")
        << u"sistema"_s << QString() << 2
        << u"Error al imprimir prueba en del Sistema: No se pudo imprimir el ticket: no se pudo abrir el diálogo de "
           "impresión."_s;
}

void TestConfiguracionScreen::prueba()
{
    QFETCH(QString, tipo);
    QFETCH(QString, elegida);
    QFETCH(int, resultado);
    QFETCH(QString, mensaje);
    m_e.fakes.bluetoothPrinter->setPairedDevices({{u"PT-210"_s, u"66:22:AA:01:02:03"_s}});
    // The stored name differs from the one typed later, so the ticket and the table each show
    // which of the two they got.
    ponerConfig({{u"tipo_impresora"_s, tipo}, {u"nombre_negocio"_s, u"Guardado"_s}});
    Pantalla p;
    // Just the Bluetooth case picks a row; if no row was found, value(0) is null and tocar()
    // records the failure.
    if (!elegida.isEmpty())
        tocar(p.filasImpresora().value(0));
    // Unsaved values go to the test ticket.
    teclear(p.screen, u"campoNombreNegocio"_s, u"Sin Guardar"_s);
    // The outcome is arranged after loading, so the first printer search has already run by the
    // time these are set.
    if (resultado == 1)
        m_e.fakes.printing->setDialogAccepts(false);
    if (resultado == 2)
        m_e.fakes.printing->setFailure(u"sin diálogo"_s);
    // The button says "Sistema" where the messages say "del Sistema"; the two wordings come from
    // different functions.
    QCOMPARE(p.w<QAbstractButton>(u"btnImprimirPrueba"_s)->text(),
             u"Imprimir Ticket de Prueba (%1)"_s.arg(tipo == u"bluetooth"_s ? u"Bluetooth"_s : u"Sistema"_s));
    pulsar(p.screen, u"btnImprimirPrueba"_s);
    QTRY_VERIFY(!p.screen->imprimiendoPrueba());
    const QString etiqueta = elegida.isEmpty() ? u"Automática / Sistema"_s : elegida;
    // The notice that the ticket is being sent has been followed by the result by now, so the
    // whole log is searched and not just its last entry.
    QVERIFY2(textos().contains(u"Enviando ticket de prueba a impresora %1: \"%2\"..."_s.arg(
                 tipo == u"bluetooth"_s ? u"Bluetooth"_s : u"del Sistema"_s, etiqueta)),
             qPrintable(textos().join(u" | "_s)));
    QCOMPARE(ultimo(), mensaje);
    // Cancelling is the owner's choice and not an error, so the error colour must appear for a
    // failure and for nothing else.
    QCOMPARE(SnackBar::log().constLast().color == AppTheme::error(), resultado == 2);
    if (resultado == 0) {
        QCOMPARE(m_e.fakes.bluetoothPrinter->connectedAddress(), u"66:22:AA:01:02:03"_s);
        // The name may be printed in capitals or as typed; either way it must be the unsaved one.
        QVERIFY(m_e.fakes.bluetoothPrinter->writtenBytes().contains("SIN GUARDAR")
                || m_e.fakes.bluetoothPrinter->writtenBytes().contains("Sin Guardar"));
    }
    if (resultado == 1)
        QCOMPARE(m_e.fakes.printing->callsTo(u"printDialog"_s).size(), 1);
    // Printing a test ticket must not save the form on the way.
    QCOMPARE(rowText(filaConfig(), u"nombre_negocio"_s), u"Guardado"_s);
}

void TestConfiguracionScreen::primerProveedor()
{
    Pantalla p;
    QCOMPARE(texto(p.screen, u"cuentaProveedores"_s), u"Empresas / Proveedores (0)"_s);
    QVERIFY(p.w(u"proveedoresVacio"_s));
    pulsar(p.screen, u"btnPrimerProveedor"_s);
    // The dialog stays open while the test goes on working with it, so this press returns at once,
    // unlike one that asks a modal question.
    QWidget *d = dialogoAbierto(u"dialogoProveedorDatos"_s);
    QVERIFY(d);
    QCOMPARE(texto(d, u"tituloProveedor"_s), u"Nuevo Proveedor de Datos"_s);
    // With no provider yet, the new one is proposed as the main one.
    QVERIFY(d->findChild<QCheckBox *>(u"switchProveedorDefault"_s)->isChecked());
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoMargenGeneral"_s)->text(), u"30.0"_s);
    QVERIFY(d->findChild<CampoFormulario *>(u"campoToken"_s)->textoOculto());

    // Checks: the required fields and the margin.
    teclear(d, u"campoMargenGeneral"_s, u"-5"_s);
    // One press has to report all three fields: name, image address and margin. The first problem
    // may not hide the others.
    pulsar(d, u"btnGuardarProveedor"_s);
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoNombreProveedor"_s)->mensaje(), u"Ingresa el nombre del proveedor"_s);
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoUrlImagenes"_s)->mensaje(), u"Ingresa la URL base de las imágenes"_s);
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoMargenGeneral"_s)->mensaje(),
             u"Ingresa un porcentaje válido (ej. 30)"_s);
    // A blank margin gets a message of its own, different from the one for a value that is not
    // valid.
    teclear(d, u"campoMargenGeneral"_s, u"  "_s);
    pulsar(d, u"btnGuardarProveedor"_s);
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoMargenGeneral"_s)->mensaje(), u"Ingresa el margen general"_s);
    // None of the refused presses may have stored a provider.
    QVERIFY(catalogo().getProveedoresDatos().isEmpty());

    teclear(d, u"campoNombreProveedor"_s, u"  Refaccionaria del Norte "_s);
    teclear(d, u"campoUrlImagenes"_s, u"https://img.norte.mx/productos/"_s);
    // Typed with a comma, stored as the number 27.5 and shown on the card with a point.
    teclear(d, u"campoMargenGeneral"_s, u"27,5"_s);
    teclear(d, u"campoToken"_s, u"secreto-123"_s);
    QVERIFY(!d->findChild<QLabel *>(u"avisoToken"_s)->isVisibleTo(d));  // no API address: nothing travels
    // The owner turns the proposal down, yet the provider is stored as the main one, since there
    // is no other.
    d->findChild<QCheckBox *>(u"switchProveedorDefault"_s)->setChecked(false);
    pulsar(d, u"btnGuardarProveedor"_s);
    QVERIFY(!dialogoAbierto(u"dialogoProveedorDatos"_s));
    QCOMPARE(ultimo(), u"Proveedor de datos registrado exitosamente"_s);

    const Rows guardados = catalogo().getProveedoresDatos();
    QCOMPARE(guardados.size(), 1);
    QCOMPARE(rowText(guardados[0], u"nombre"_s), u"Refaccionaria del Norte"_s);
    QCOMPARE(rowDouble(guardados[0], u"margen_defecto"_s), 27.5);
    QCOMPARE(rowInt(guardados[0], u"es_default"_s), 1);  // the store found no default
    QCOMPARE(rowInt(guardados[0], u"activo"_s), 1);
    // The main provider's image address is mirrored in the key-value store.
    QCOMPARE(KeyValueStore::instance().getString(u"url_imagenes_default"_s), u"https://img.norte.mx/productos/"_s);
    QCOMPARE(texto(p.screen, u"cuentaProveedores"_s), u"Empresas / Proveedores (1)"_s);
    QWidget *t = p.tarjetaProveedor(u"Refaccionaria del Norte"_s);
    QVERIFY(t);
    QVERIFY(t->property("principal").toBool());
    QCOMPARE(dato(t, "margen"), u"Margen General: 27.5%"_s);
    // An API address left empty shows a placeholder on the card and does not stop the save.
    QCOMPARE(dato(t, "urlApi"), u"[No especificada]"_s);
}

void TestConfiguracionScreen::proveedorRechazadoSigueAbierto()
{
    const qint64 id = proveedor(u"Norte"_s, u"https://img.norte.mx/"_s, true);
    Pantalla p;
    pulsar(p.tarjetaProveedor(u"Norte"_s), u"btnEditarProveedor"_s);
    QWidget *d = dialogoAbierto(u"dialogoProveedorDatos"_s);
    QVERIFY(d);
    QCOMPARE(texto(d, u"tituloProveedor"_s), u"Editar Proveedor de Datos"_s);
    // The address stored by proveedor() was https. A plain http one together with a token is what
    // brings up the warning.
    teclear(d, u"campoUrlApi"_s, u"http://api.norte.mx/catalogo"_s);
    teclear(d, u"campoToken"_s, u"clave-secreta"_s);
    QVERIFY(d->findChild<QLabel *>(u"avisoToken"_s)->isVisibleTo(d));
    QCOMPARE(texto(d, u"avisoToken"_s), u"El token viajará sin cifrar; usa una dirección https://"_s);
    // The warning alone does not block the button; it is the save that refuses, and the dialog
    // stays open with what was typed.
    pulsar(d, u"btnGuardarProveedor"_s);
    QVERIFY(dialogoAbierto(u"dialogoProveedorDatos"_s));
    QLabel *error = d->findChild<QLabel *>(u"errorProveedor"_s);
    QVERIFY(error->isVisibleTo(d));
    QVERIFY2(error->text().startsWith(u"No se pudo guardar el proveedor: "_s), qPrintable(error->text()));
    // The message is shown in clear text, so it may not repeat the token, which its field keeps
    // hidden.
    QVERIFY(!error->text().contains(u"clave-secreta"_s));
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoToken"_s)->text(), u"clave-secreta"_s);
    QVERIFY(!saveScreenshot(d, u"proveedor_dialog"_s).isEmpty());
    // The refused save left the row as it was, still without a token.
    QCOMPARE(rowText(*catalogo().getProveedorDatosById(id), u"token_auth"_s), QString());
    // https mends it.
    teclear(d, u"campoUrlApi"_s, u"https://api.norte.mx/catalogo"_s);
    // The warning follows the address as it is typed; no save is needed to clear it.
    QVERIFY(!d->findChild<QLabel *>(u"avisoToken"_s)->isVisibleTo(d));
    pulsar(d, u"btnGuardarProveedor"_s);
    QVERIFY(!dialogoAbierto(u"dialogoProveedorDatos"_s));
    QCOMPARE(ultimo(), u"Proveedor actualizado"_s);
    QCOMPARE(rowText(*catalogo().getProveedorDatosById(id), u"token_auth"_s), u"clave-secreta"_s);
}

void TestConfiguracionScreen::principalYEliminar()
{
    proveedor(u"Alfa"_s, u"https://alfa.mx/img/"_s, true);
    proveedor(u"Beta"_s, u"https://beta.mx/img/"_s, false);
    Pantalla p;
    // The main provider's card has no button to make it the main one. The button moves from Beta
    // to Alfa along with the mark.
    QVERIFY(!p.tarjetaProveedor(u"Alfa"_s)->findChild<QWidget *>(u"btnProveedorPrincipal"_s));
    pulsar(p.tarjetaProveedor(u"Beta"_s), u"btnProveedorPrincipal"_s);
    QCOMPARE(ultimo(), u"Proveedor establecido como principal para imágenes ⭐"_s);
    // The new main provider also moves to the front of the list.
    QCOMPARE(dato(p.tarjetasProveedor().constFirst(), "nombre"), u"Beta"_s);
    QVERIFY(!p.tarjetaProveedor(u"Beta"_s)->findChild<QWidget *>(u"btnProveedorPrincipal"_s));
    QVERIFY(p.tarjetaProveedor(u"Alfa"_s)->findChild<QWidget *>(u"btnProveedorPrincipal"_s));
    QCOMPARE(KeyValueStore::instance().getString(u"url_imagenes_default"_s), u"https://beta.mx/img/"_s);
    QVERIFY(!p.foto(u"configuracion_proveedores_1280"_s).isEmpty());

    // "No" deletes nothing; the question is looked at once, then answered.
    QString foto;
    // The press below does not return until the question is answered, so the timer is started
    // first and fires while the question is open. It takes the picture and then says no.
    QTimer::singleShot(300, this, [&foto] {
        QWidget *pregunta = QApplication::activeModalWidget();
        if (!pregunta)
            return;
        foto = saveScreenshot(pregunta->window(), u"proveedor_eliminar"_s);
        if (auto *dialogo = qobject_cast<QDialog *>(pregunta))
            dialogo->reject();
    });
    pulsar(p.tarjetaProveedor(u"Beta"_s), u"btnEliminarProveedor"_s);
    // An empty path would mean that no question was open when the timer fired, and the checks
    // after it would prove nothing.
    QVERIFY(!foto.isEmpty());
    QCOMPARE(Confirmacion::ultimaPregunta().titulo, u"¿Eliminar proveedor de datos?"_s);
    QCOMPARE(Confirmacion::ultimaPregunta().texto, u"¿Estás seguro de eliminar \"Beta\"?"_s);
    QCOMPARE(p.tarjetasProveedor().size(), 2);

    // The answer is put in place before the press, as no timer is waiting to close the question
    // this time.
    Confirmacion::setNextAnswer(true);
    pulsar(p.tarjetaProveedor(u"Beta"_s), u"btnEliminarProveedor"_s);
    QCOMPARE(ultimo(), u"Proveedor eliminado"_s);
    QCOMPARE(p.tarjetasProveedor().size(), 1);
    QCOMPARE(texto(p.screen, u"cuentaProveedores"_s), u"Empresas / Proveedores (1)"_s);
    // No provider is marked; the images come from the one left.
    QVERIFY(!p.tarjetaProveedor(u"Alfa"_s)->property("principal").toBool());
    // Deleting the main provider must not leave the mirror with Beta's address.
    QCOMPARE(KeyValueStore::instance().getString(u"url_imagenes_default"_s), u"https://alfa.mx/img/"_s);
}

void TestConfiguracionScreen::margenes()
{
    const qint64 id = proveedor(u"Norte"_s, u"https://img.norte.mx/"_s, true);
    Pantalla p;
    pulsar(p.tarjetaProveedor(u"Norte"_s), u"btnMargenesCategoria"_s);
    QWidget *d = dialogoAbierto(u"dialogoMargenesCategoria"_s);
    QVERIFY(d);
    // The general margin is the REAL 30.0 from proveedor(), hence the decimal in both texts.
    QCOMPARE(texto(d, u"textoInfoMargenes"_s),
             u"Margen general del proveedor: 30.0%. Las reglas por categoría tienen prioridad sobre el margen general."_s);
    QCOMPARE(texto(d, u"tituloReglas"_s), u"Reglas activas (0):"_s);
    QCOMPARE(texto(d, u"sinReglas"_s), u"No hay categorías configuradas. Aplica el margen general (30.0%)."_s);

    // Enters one rule as the owner would. It checks no result, so it also serves for the entries
    // that must be refused.
    auto regla = [d](const QString &categoria, const QString &margen) {
        teclear(d, u"campoCategoriaRegla"_s, categoria);
        teclear(d, u"campoMargenRegla"_s, margen);
        pulsar(d, u"btnAgregarRegla"_s);
    };
    regla(u"Llantas"_s, u"25"_s);
    // The category is matched ignoring case, so this changes the first rule from 25 to 35 and
    // keeps its name as "Llantas".
    regla(u"llantas"_s, u"35"_s);
    // After a rule is added, the margin goes back to 25.0 and the category is emptied, ready for
    // the next one.
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoMargenRegla"_s)->text(), u"25.0"_s);
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoCategoriaRegla"_s)->text(), QString());
    regla(u"Motor"_s, u"27,5"_s);
    // A negative margin is refused beside its own field, as in the provider dialog but with a
    // shorter text.
    regla(u"Frenos"_s, u"-5"_s);
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoMargenRegla"_s)->mensaje(), u"Inválido"_s);
    regla(u"  "_s, u"20"_s);
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoCategoriaRegla"_s)->mensaje(), u"Requerido"_s);

    const Rows reglas = catalogo().getMargenesCategoriasProveedor(id);
    // Five entries leave two rules: the second changed the first, the third was new, and the last
    // two were refused.
    QCOMPARE(reglas.size(), 2);
    QCOMPARE(rowText(reglas[0], u"categoria"_s), u"Llantas"_s);
    QCOMPARE(rowDouble(reglas[0], u"margen_porcentaje"_s), 35.0);
    QCOMPARE(rowDouble(reglas[1], u"margen_porcentaje"_s), 27.5);
    QCOMPARE(texto(d, u"tituloReglas"_s), u"Reglas activas (2):"_s);
    QStringList chips;
    // Labels that are hidden in the dialog do not count as rules on view.
    for (QLabel *c : d->findChildren<QLabel *>(u"margenRegla"_s))
        if (c->isVisibleTo(d))
            chips << c->text();
    QCOMPARE(chips, (QStringList{u"+35.0%"_s, u"+27.5%"_s}));
    QVERIFY(!saveScreenshot(d, u"margenes_dialog"_s).isEmpty());

    // A rule goes at the first press.
    QWidget *primera = nullptr;
    // The row is found by its category and not by its place, so the right rule is deleted whatever
    // the order.
    for (QWidget *f : d->findChildren<QWidget *>(u"filaRegla"_s))
        if (f->isVisibleTo(d) && texto(f, u"categoriaRegla"_s) == u"Llantas"_s)
            primera = f;
    QVERIFY(primera);
    pulsar(primera, u"btnEliminarRegla"_s);
    // Gone from the table right after the press, with no question and before the dialog is closed.
    QCOMPARE(catalogo().getMargenesCategoriasProveedor(id).size(), 1);
    QCOMPARE(texto(d, u"tituloReglas"_s), u"Reglas activas (1):"_s);
    pulsar(d, u"btnCerrarMargenes"_s);
    QVERIFY(!dialogoAbierto(u"dialogoMargenesCategoria"_s));
}

void TestConfiguracionScreen::chipsDeMargen()
{
    proveedor(u"Real"_s, u"https://a.mx/"_s, true, 30.0);
    proveedor(u"Decimal"_s, u"https://b.mx/"_s, false, 27.5);
    const qint64 nulo = proveedor(u"Nulo"_s, u"https://c.mx/"_s, false);
    // The NULL is written straight into the table, because proveedor() passes a margin of 30.0
    // unless told otherwise.
    DatabaseHelper::instance().database().execute(u"UPDATE proveedores_datos SET margen_defecto = NULL WHERE id = ?"_s,
                                                  {nulo});
    Pantalla p;
    QCOMPARE(dato(p.tarjetaProveedor(u"Real"_s), "margen"), u"Margen General: 30.0%"_s);
    QCOMPARE(dato(p.tarjetaProveedor(u"Decimal"_s), "margen"), u"Margen General: 27.5%"_s);
    // The missing decimal tells the fallback "30" apart from a stored 30.0, which the first card
    // shows as "30.0%".
    QCOMPARE(dato(p.tarjetaProveedor(u"Nulo"_s), "margen"), u"Margen General: 30%"_s);
    // The dialog of a provider without a margin offers 30.0.
    pulsar(p.tarjetaProveedor(u"Nulo"_s), u"btnEditarProveedor"_s);
    QWidget *d = dialogoAbierto(u"dialogoProveedorDatos"_s);
    QVERIFY(d);
    QCOMPARE(d->findChild<CampoFormulario *>(u"campoMargenGeneral"_s)->text(), u"30.0"_s);
    // Another provider is the main one, so the switch must show this one's own stored state, which
    // is off.
    QVERIFY(!d->findChild<QCheckBox *>(u"switchProveedorDefault"_s)->isChecked());
    // Closes the dialog before the Pantalla, and with it the screen that opened it, is destroyed.
    pulsar(d, u"btnCancelarProveedor"_s);
}

void TestConfiguracionScreen::angosta()
{
    proveedor(u"Refaccionaria del Norte"_s, u"https://img.norte.mx/productos/"_s, true);
    // A 500 px window in place of the usual 1280, to check the narrow layout.
    Pantalla p(500, 900);
    QCOMPARE(p.w<QAbstractButton>(u"btnAbrirRespaldos"_s)->text(), u"Abrir Gestor de Respaldos"_s);
    // At this width the two fields are not side by side in one row.
    QVERIFY(!p.w<FilaAdaptable>(u"filaResponsableRfc"_s)->enFila());
    QVERIFY(!p.foto(u"configuracion_500"_s).isEmpty());
    // The backup card opens the backup manager over the settings.
    pulsar(p.screen, u"btnAbrirRespaldos"_s);
    // Three pages: the blank one from Pantalla, the settings and the backup manager on top of
    // them.
    QCOMPARE(p.stack->depth(), 3);
    QVERIFY(qobject_cast<RespaldosNubeScreen *>(p.stack->top()));
}

// These tests show real widgets, so they need a full QApplication.
QTEST_MAIN(TestConfiguracionScreen)
#include "test_configuracion_screen.moc"
