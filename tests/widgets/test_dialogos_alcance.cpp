/*
 * Opens the program's dialogs and sheets one at a time over a PageStack window and checks, at two
 * window sizes, that the named widgets are in view and that field hints are not cut. A text key
 * ties the parts together: botonPrincipalVisible_data() pairs it with the object names to look
 * for, and abrir() turns it into an open dialog. A timer in botonPrincipalVisible() then finds
 * that dialog through dialogoAbierto(), inspects it, takes a screenshot and rejects it. The timer
 * has to be running before abrir() is called, because a dialog may hold that call until it is
 * closed. Each row runs on a new TestEnv that init() builds and sembrar() fills, so a new key
 * needs both a table entry and a branch in abrir().
 */
#include "database/clientes/clientes_db.h"
#include "database/database_helper.h"
#include "features/clientes/presentation/cliente_form_screen.h"
#include "features/creditos/presentation/abono_credito_dialog.h"
#include "features/creditos/presentation/config_credito_dialog.h"
#include "features/home/presentation/buscador_global_dialog.h"
#include "features/home/presentation/home_screen.h"
#include "features/servicios/presentation/cancelacion_orden_dialog.h"
#include "features/servicios/presentation/cita_confirmacion_dialog.h"
#include "features/servicios/presentation/cita_form_dialog.h"
#include "features/servicios/presentation/entrega_credito_dialog.h"
#include "features/servicios/presentation/importar_cotizacion_dialog.h"
#include "features/servicios/presentation/orden_detalle_dialogos.h"
#include "features/servicios/presentation/orden_servicio_form_screen.h"
#include "features/servicios/presentation/widgets/agregar_fotos.h"
#include "features/servicios/presentation/widgets/buscador_refacciones_modal.h"
#include "features/servicios/presentation/widgets/galeria_fotos_dialog.h"
#include "features/servicios/presentation/widgets/partida_dialogs.h"
#include "features/servicios/presentation/widgets/selector_mecanicos_modal.h"
#include "features/tienda_pos/presentation/caja_movimiento_dialog.h"
#include "features/tienda_pos/presentation/cancelacion_venta_dialog.h"
#include "features/tienda_pos/presentation/catalogo_conceptos_dialog.h"
#include "features/tienda_pos/presentation/consulta_externa_dialog.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "features/tienda_pos/presentation/detalle_producto_dialog.h"
#include "features/tienda_pos/presentation/devolucion_venta_dialog.h"
#include "features/tienda_pos/presentation/ficha_proveedor_dialog.h"
#include "features/tienda_pos/presentation/pos_cobro_sheet.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "features/tienda_pos/presentation/venta_exitosa_dialog.h"
#include "features/tienda_pos/presentation/venta_ticket_sheet.h"
#include "navigation/page_stack.h"
#include "support/alcance.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "widgets/confirmacion.h"
#include "widgets/selector_fecha.h"
#include "widgets/selector_hora.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Looked up on each call instead of being kept in a variable, since init() builds a new TestEnv
// for each row.
Database &db()
{
    return DatabaseHelper::instance().database();
}

// The ids and codes are fixed because abrir() relies on them: the client forms load client 1, and
// the carrito branch types FT150 and ACE-20W50 into the search field.
void sembrar()
{
    db().execute(u"INSERT INTO productos (id, clave, descripcion, categoria, precio_publico, precio1, stock) VALUES "
                 "(1, 'FT150', 'Balata delantera FT150', 'Frenos', 185, 185, 6), "
                 "(2, 'ACE-20W50', 'Aceite 20W50 1 litro', 'Lubricantes', 95, 95, 24)"_s);
    // The client branches dereference the result of getClienteById(1) directly, so this row has to
    // exist before abrir() runs.
    db().execute(
        u"INSERT INTO clientes (id, nombre, telefono, fecha_registro) VALUES (1, 'Ana Ruiz', '5512345678', '2025-01-01')"_s);
    // Gives the mechanic selector a list of eight entries, "Mecánico 1" to "Mecánico 8", instead
    // of an empty one.
    for (int i = 1; i <= 8; ++i)
        db().execute(
            u"INSERT INTO mecanicos (nombre, tipo_nivel, descripcion_nivel, activo) VALUES (?, 'Técnico A', 'Reparaciones generales', 1)"_s,
            {u"Mecánico %1"_s.arg(i)});
}

// Passed wherever a dialog takes free text, such as a message, description, reason or notes. Text
// of this length wraps or makes the content grow, which is what could push the buttons out of
// view; a short text would make the check weaker.
const QString kLargo = u"Cadena 428H reforzada de 118 eslabones para trabajo pesado, compatible con Italika, "
                       "Honda y Yamaha de 125 a 150 cc"_s;

// A sale of many lines, as the ticket sheet and the return dialog show it.
DetalleVenta ventaLarga()
{
    DetalleVenta d;
    // Filled by position, so the values must stay in the order in which the struct declares its
    // fields.
    d.venta = {1,
               u"VTA-1741500000000"_s,
               u"2025-03-09T10:30:00.000"_s,
               u"completada"_s,
               3450.0,
               u"Efectivo"_s,
               u"Ana Ruiz"_s,
               1,
               {}};
    d.subtotal = 3450.0;
    // Received, total and change agree: 3500 - 3450 = 50.
    d.recibido = 3500.0;
    d.cambio = 50.0;
    for (int i = 1; i <= 12; ++i)
        d.lineas.append({i, i, u"CLV-%1"_s.arg(i), kLargo, 3.0, i % 3 == 0 ? 1.0 : 0.0, 115.0, 345.0,
                         u"CLV-%1"_s.arg(i), kLargo});
    return d;
}

// Makes a plain 640x480 picture in memory and returns its PNG bytes as base64, so the photo
// dialogs have an image that decodes without a file on disk.
QString fotoBase64()
{
    QImage imagen(640, 480, QImage::Format_RGB32);
    imagen.fill(QColor(0x2E, 0x7D, 0x32));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save() can put the PNG into it; the bytes land
    // in the array it wraps.
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(bytes.toBase64());
}

// Builds a D with the window as the first constructor argument and the rest forwarded, then shows
// it. It fits only dialogs whose constructor takes the parent first. open() returns at once, so
// the caller can still click or call something on the result, but WA_DeleteOnClose makes the
// dialog delete itself on closing, so the pointer must not be kept beyond that.
template <typename D, typename... Args> D *abrirSobre(QWidget *ventana, Args &&...args)
{
    auto *dialogo = new D(ventana, std::forward<Args>(args)...);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
    return dialogo;
}

// Opens the dialog named `clave` over `ventana`, as its screen opens it.
void abrir(const QString &clave, PageStack &ventana)
{
    if (clave == u"confirmacion") {
        Confirmacion::preguntar(
            &ventana, {u"¿Eliminar movimiento?"_s, kLargo + u' ' + kLargo, u"Cancelar"_s, u"Eliminar"_s, {}, true});
    } else if (clave == u"aviso") {
        Confirmacion::avisar(&ventana, u"No se pudo imprimir"_s, kLargo + u' ' + kLargo);
    } else if (clave == u"selector_fecha") {
        SelectorFecha::abrir(&ventana, QDate(2025, 3, 9), QDate(2025, 1, 1), QDate(2026, 12, 31), [](const QDate &) {});
    } else if (clave == u"cancelacion_orden") {
        abrirSobre<CancelacionOrdenDialog>(&ventana, u"OT-0001"_s);
    } else if (clave == u"entrega_credito") {
        abrirSobre<EntregaCreditoDialog>(&ventana,
                                         EntregaCreditoDialog::Datos{u"Ana Ruiz"_s, 5000.0, 1200.0, 2450.5,
                                                                     u"Italika FT150 · ABC-123"_s, u"OT-0001"_s, 15});
    } else if (clave == u"importar_cotizacion") {
        Rows cotizaciones;
        // Twenty quotes make the list long. The folio is padded to four digits, so i = 7 gives
        // COT-0007.
        for (int i = 1; i <= 20; ++i)
            cotizaciones.append({{u"id"_s, i},
                                 {u"folio"_s, u"COT-%1"_s.arg(i, 4, 10, QLatin1Char('0'))},
                                 {u"estado"_s, u"pendiente"_s},
                                 {u"cliente_nombre"_s, u"Ana Ruiz"_s},
                                 {u"moto_modelo"_s, u"Italika FT150"_s},
                                 {u"total"_s, 1500.0}});
        abrirSobre<ImportarCotizacionDialog>(&ventana, cotizaciones);
    } else if (clave == u"abono_orden") {
        // The amounts are consistent: 2450.5 in total less 500 paid leaves 1950.5 pending.
        abrirSobre<OrdenAbonoDialog>(&ventana,
                                     Row{{u"folio"_s, u"OT-0001"_s},
                                         {u"total"_s, 2450.5},
                                         {u"anticipo"_s, 500.0},
                                         {u"saldo_pendiente"_s, 1950.5}},
                                     [](double, const QString &, const QString &) { return QString(); });
    } else if (clave == u"comprobante_orden") {
        // The receipt continues the same order: 1950.5 before the payment, less 500, leaves
        // 1450.5. The notes take the long text to make the receipt taller.
        const Row abono{{u"folio_abono"_s, u"ABO-OT-0001-2"_s},
                        {u"monto"_s, 500.0},
                        {u"metodo_pago"_s, u"Efectivo"_s},
                        {u"saldo_anterior"_s, 1950.5},
                        {u"saldo_restante"_s, 1450.5},
                        {u"notas"_s, kLargo},
                        {u"fecha"_s, u"2025-03-09T10:30:00.000"_s},
                        {u"total_orden"_s, 2450.5}};
        abrirSobre<OrdenComprobanteDialog>(
            &ventana, abono, Row{{u"nombre_negocio"_s, u"Motos Peña"_s}},
            Row{{u"folio"_s, u"OT-0001"_s}, {u"cliente_nombre"_s, u"Ana Ruiz"_s}}, [] {}, [] {});
    } else if (clave == u"saldo_pendiente") {
        abrirSobre<OrdenSaldoPendienteDialog>(&ventana, 1950.5, [](OrdenSaldoPendienteDialog::Eleccion) {});
    } else if (clave == u"refaccion_externa") {
        PartidaDialogs::refaccionExterna(&ventana, u"Agregar Refacción"_s,
                                         [](const RefaccionExternaCapturada &) { return true; });
    } else if (clave == u"mano_obra") {
        PartidaDialogs::manoObra(&ventana, u"Ej. Servicio preventivo"_s, u"Agregar"_s,
                                 [](const ManoObraCapturada &) { return true; });
    } else if (clave == u"galeria") {
        GaleriaFotosDialog::show(&ventana, {fotoBase64(), fotoBase64()}, u"FOTOS Y EVIDENCIAS DE RECEPCIÓN"_s, 0);
    } else if (clave == u"selector_mecanicos" || clave == u"nuevo_mecanico") {
        // Both keys open the selector. For nuevo_mecanico the dialog under test is the one that
        // the selector's own button opens, so the selector has to be up first; dialogoAbierto()
        // then reports whichever of the two is on top.
        auto *selector = SelectorMecanicosModal::show(&ventana, {}, [](std::optional<Rows>) {});
        if (clave == u"nuevo_mecanico") {
            asentar();
            selector->findChild<QAbstractButton *>(u"botonNuevoMecanico"_s)->click();
        }
    } else if (clave == u"buscador_refacciones" || clave == u"eleccion_refaccion") {
        // The search sheet receives the seeded products as its rows, so there is a card to click
        // for eleccion_refaccion.
        auto *hoja = BuscadorRefaccionesModal::show(&ventana, db().rawQuery(u"SELECT * FROM productos"_s), u"Agregar"_s,
                                                    [](const Row &, double, double) {});
        if (clave == u"eleccion_refaccion") {
            (void)QTest::qWaitForWindowExposed(hoja);
            // The simulated click needs a sheet that is on screen and laid out, since it is aimed
            // at the centre of the card. That is why the wait for exposure and asentar() both come
            // before it.
            asentar();
            QTest::mouseClick(hoja->findChild<QWidget *>(u"tarjetaLocal"_s), Qt::LeftButton);
        }
    } else if (clave == u"agregar_fotos") {
        AgregarFotos::abrir(&ventana, 0, [](const QStringList &) {});
    } else if (clave == u"buscador_global") {
        // This constructor takes the parent last, so abrirSobre() cannot build it, and the two
        // steps that the helper would do are repeated here.
        auto *dialogo = new _BuscadorGlobalDialog(
            QString(), [] {}, &ventana);
        dialogo->setAttribute(Qt::WA_DeleteOnClose);
        dialogo->open();
    } else if (clave == u"movimiento_caja") {
        abrirSobre<CajaMovimientoDialog>(&ventana, u"salida"_s);
    } else if (clave == u"conceptos") {
        abrirSobre<CatalogoConceptosDialog>(&ventana, u"salida"_s, std::function<void()>([] {}));
    } else if (clave == u"corte_caja") {
        abrirSobre<CorteCajaDialog>(&ventana);
    } else if (clave == u"cancelacion_venta") {
        abrirSobre<CancelacionVentaDialog>(&ventana, u"VTA-1741500000000"_s, kLargo);
    } else if (clave == u"devolucion_venta") {
        // Kept in a local so that the sale and the line passed with it come from the same object.
        const DetalleVenta venta = ventaLarga();
        abrirSobre<DevolucionVentaDialog>(&ventana, venta, venta.lineas.first());
    } else if (clave == u"ticket_venta") {
        abrirSobre<VentaTicketSheet>(&ventana, ventaLarga());
    } else if (clave == u"venta_exitosa") {
        VentaTicket t;
        t.venta.folio = u"VTA-1741500000000"_s;
        t.clienteNombre = u"Ana Ruiz"_s;
        // impresionEnCurso() is called on the dialog after open(), so the check sees the dialog as
        // that call leaves it.
        abrirSobre<VentaExitosaDialog>(&ventana, t, VentaExitosaDialog::Vinculo::Orden)->impresionEnCurso();
    } else if (clave == u"telefono") {
        abrirSobre<SolicitarTelefonoDialog>(&ventana,
                                            DestinatarioWhatsApp{1, u"Ana Ruiz"_s, u"Ticket de Venta · VTA-0001"_s});
    } else if (clave == u"detalle_producto") {
        abrirSobre<DetalleProductoDialog>(&ventana, FichaProducto::Datos{u"FT150"_s, kLargo, kLargo, {}, {}, 185.0},
                                          &ventana);
    } else if (clave == u"ficha_proveedor") {
        ProductoExterno p;
        p.clave = u"FT150"_s;
        p.descripcion = kLargo;
        p.compatibilidades = kLargo;
        p.precio = 185.0;
        p.existencia = 12;
        p.proveedorNombre = u"Refaccionaria Central"_s;
        abrirSobre<FichaProveedorDialog>(&ventana, p);
    } else if (clave == u"consulta_externa") {
        abrirSobre<ModalConsultaExternaDialog>(
            &ventana, u"balata"_s, ModalConsultaExternaDialog::VerFicha([](const ProductoExterno &, bool) {}));
    } else if (clave == u"cobro" || clave == u"cobro_credito") {
        PosCobroSheet::Datos datos;
        datos.totales.total = 27450; // cents
        // The totals add up: 10 percent of 30500 is 3050, and 30500 - 3050 = 27450.
        datos.totales.subtotal = 30500;
        datos.totales.descuento = 3050;
        datos.totales.articulos = 3;
        datos.porcentajeDescuento = 10;
        datos.clienteRegistrado = true;
        datos.clienteNombre = u"Ana Ruiz"_s;
        auto *hoja = abrirSobre<PosCobroSheet>(&ventana, datos);
        // The credit variant is the same sheet with the credit chip clicked after opening. Both
        // keys ask for the same confirm button, so it must stay in view whatever content the chip
        // brings in.
        if (clave == u"cobro_credito")
            hoja->findChild<QToolButton *>(u"chipCredito"_s)->click();
    } else if (clave == u"carrito") {
        // The cart sheet belongs to a whole screen, so the screen is pushed into the window first
        // and the sheet is opened from it.
        auto *pos = new PosScreen;
        ventana.push(pos);
        asentar();
        // Both codes are claves that sembrar() inserted. Each one is typed and sent with Return,
        // as a cashier would do, and the field is cleared first so that the second code is not
        // appended to the first.
        for (const QString &codigo : {u"FT150"_s, u"ACE-20W50"_s}) {
            auto *buscador = pos->findChild<QLineEdit *>(u"buscador"_s);
            buscador->clear();
            QTest::keyClicks(buscador, codigo);
            QTest::keyClick(buscador, Qt::Key_Return);
        }
        pos->_mostrarModalCarrito();
    } else if (clave == u"alertas") {
        auto *home = new HomeScreen(
            u"hibrido"_s, u"Motos Peña"_s, [](const QVariant &) {}, [] {});
        ventana.push(home);
        asentar();
        home->_mostrarModalNotificaciones();
    } else if (clave == u"moto_cliente") {
        // Loads the client from the database as a saved record, so the form opens for an existing
        // client.
        auto *form = new ClienteFormScreen(*DatabaseHelper::instance().clientes().getClienteById(1));
        ventana.push(form);
        asentar();
        QTest::mouseClick(form->findChild<QWidget *>(u"btnAgregarMoto"_s), Qt::LeftButton);
    } else if (clave == u"fuente_foto_moto") {
        auto *form = new ClienteFormScreen(*DatabaseHelper::instance().clientes().getClienteById(1));
        ventana.push(form);
        asentar();
        QTest::mouseClick(form->findChild<QWidget *>(u"btnAgregarMoto"_s), Qt::LeftButton);
        // The photo source sheet is two steps away from the form: the first click opens the
        // motorcycle dialog, and a click inside that one opens the sheet.
        QDialog *moto = nullptr;
        // Keeps the event loop turning until the dialog turns up under the form. On a timeout it
        // records the failure and leaves abrir(), so the lines below can use the pointer.
        QTRY_VERIFY((moto = form->findChild<QDialog *>(u"dialogoMoto"_s)) != nullptr);
        (void)QTest::qWaitForWindowExposed(moto);
        asentar();
        QTest::mouseClick(moto->findChild<QWidget *>(u"fotoMotoDialogo"_s), Qt::LeftButton);
    } else if (clave == u"moto_con_foto") {
        // Inserted before the form is built, so the motorcycle is already in the database when the
        // form loads and there is one to edit. The photo is bound as a parameter because of its
        // length.
        db().execute(u"INSERT INTO motocicletas (cliente_id, marca_modelo, placas, foto_base64, fecha_registro) "
                     "VALUES (1, 'Italika FT150', 'ABC-123', ?, '2025-01-01')"_s,
                     {fotoBase64()});
        auto *form = new ClienteFormScreen(*DatabaseHelper::instance().clientes().getClienteById(1));
        ventana.push(form);
        asentar();
        QTest::mouseClick(form->findChild<QWidget *>(u"btnEditarMoto"_s), Qt::LeftButton);
    } else if (clave == u"abono_credito") {
        abrirSobre<AbonoCreditoDialog>(&ventana, AbonoCreditoDialog::Datos{1, u"Ana Ruiz"_s, 480.0, 7, u"VTA-0001"_s});
    } else if (clave == u"selector_hora") {
        SelectorHora::abrir(&ventana, QTime(10, 30), [](const QTime &) {});
    } else if (clave == u"cita_form") {
        CitaFormEstado estado;
        estado.iniciar(DatabaseHelper::instance(), std::nullopt, QDate(2025, 3, 9), QTime(10, 30), {});
        // Set after iniciar(), so that nothing done there can replace the long text.
        estado.motivo = kLargo;
        abrirSobre<CitaFormDialog>(&ventana, estado);
    } else if (clave == u"cita_confirmacion") {
        abrirSobre<CitaConfirmacionDialog>(
            &ventana, Row{{u"folio"_s, u"CITA-0008"_s}, {u"fecha_cita"_s, u"2025-03-12"_s}, {u"hora_inicio"_s, u"10:30"_s},
                          {u"cliente_nombre"_s, kLargo}, {u"moto_modelo"_s, u"Italika FT150"_s}});
    } else if (clave == u"config_credito") {
        abrirSobre<ConfigCreditoDialog>(&ventana, ConfigCreditoDialog::Datos{1, u"Ana Ruiz"_s, true, 15, 1000.0});
    } else if (clave == u"moto_orden") {
        // No existing order is passed, only a row that points to the seeded client, so the form
        // has a client to whom the new motorcycle can belong.
        auto *form = new OrdenServicioFormScreen(std::nullopt, Row{{u"cliente_id"_s, 1}});
        ventana.push(form);
        asentar();
        QTest::mouseClick(form->findChild<QWidget *>(u"btnNuevaMoto"_s), Qt::LeftButton);
    } else {
        // A key that is in the table but has no branch above fails with its name, instead of only
        // running out of time.
        QFAIL(qPrintable(u"no dialog named "_s + clave));
    }
}

// The dialog on top over `ventana` (a sheet opened from a dialog is over both), or none.
QDialog *dialogoAbierto(const QWidget *ventana)
{
    // Qt reports the modal widget on top, so with a sheet over a dialog this is the sheet. The
    // cast gives null for a modal widget that is not a QDialog, and a dialog that is still hidden
    // is left out too.
    auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!d || !d->isVisible())
        return nullptr;
    // Walks up the parents by hand because isAncestorOf() stops at window borders, and a dialog is
    // a window of its own. For a sheet whose parent is a dialog over `ventana`, the walk passes
    // through the dialog and then reaches `ventana`. A modal dialog that belongs to something else
    // gives null and is not inspected.
    for (const QWidget *p = d->parentWidget(); p; p = p->parentWidget()) {
        if (p == ventana)
            return d;
    }
    return nullptr;
}

} // namespace

// Every dialog and sheet keeps its main buttons in sight at the laptop size the counter PC
// has most often, and at the size of the test's screen.
class TestDialogosAlcance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR)); }
    void init()
    {
        // Runs before each row. The environment is built first, and the seeding comes last because
        // it writes to the database.
        m_env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        m_fakes = installFakePlugins();
        // The confirmacion and aviso rows need a real dialog on the screen, so no preset answer
        // may be waiting.
        Confirmacion::setNextAnswer(std::nullopt);
        sembrar();
    }
    void cleanup()
    {
        // Any floating message goes away before the environment of the row is torn down.
        SnackBar::dismissCurrent();
        m_env.reset();
    }
    void botonPrincipalVisible_data();
    void botonPrincipalVisible();

private:
    // Replaced in init() and released in cleanup(), so what one row writes does not carry over to
    // the next.
    std::unique_ptr<TestEnv> m_env;
    FakePlugins m_fakes;
};

void TestDialogosAlcance::botonPrincipalVisible_data()
{
    // The column names must match the variables that botonPrincipalVisible() fetches, and the
    // types must match too.
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QStringList>("botones");
    QTest::addColumn<QSize>("tamano");
    // Each key goes with the object names that must be in view in its dialog. They are searched
    // for as plain QWidget, so an entry can be any kind of widget, not just a button. Renaming an
    // object in a dialog means changing it here as well.
    const QList<std::pair<QString, QStringList>> dialogos{
        {u"confirmacion"_s, {u"btnAceptar"_s, u"btnCancelar"_s}},
        {u"aviso"_s, {u"btnEntendido"_s}},
        {u"selector_fecha"_s, {u"btnAceptarFecha"_s}},
        {u"cancelacion_orden"_s, {u"btnSiCancelarOrden"_s, u"btnVolverCancelacion"_s}},
        {u"entrega_credito"_s, {u"btnConfirmarCredito"_s, u"btnCancelarCredito"_s}},
        {u"importar_cotizacion"_s, {u"btnCancelarImportar"_s}},
        {u"abono_orden"_s, {u"btnRegistrarPago"_s, u"btnCancelarAbono"_s}},
        {u"comprobante_orden"_s, {u"btnComprobanteCerrar"_s, u"btnComprobanteImprimir"_s, u"btnComprobanteWhatsApp"_s}},
        {u"saldo_pendiente"_s, {u"btnSaldoLiquidar"_s, u"btnSaldoCredito"_s}},
        {u"refaccion_externa"_s, {u"btnConfirmarPartida"_s}},
        {u"mano_obra"_s, {u"btnConfirmarPartida"_s}},
        {u"galeria"_s, {u"btnCerrarGaleria"_s}},
        {u"selector_mecanicos"_s, {u"aceptarSelector"_s}},
        {u"nuevo_mecanico"_s, {u"guardarNuevoMecanico"_s}},
        {u"buscador_refacciones"_s, {u"buscarRefaccion"_s, u"cerrarBuscador"_s}},
        {u"eleccion_refaccion"_s, {u"confirmarEleccion"_s, u"cancelarEleccion"_s}},
        {u"agregar_fotos"_s, {u"opcionGaleria"_s}},
        {u"buscador_global"_s, {u"txtBuscadorGlobal"_s, u"btnCerrarBuscador"_s}},
        {u"movimiento_caja"_s, {u"btnGuardarMovimiento"_s}},
        {u"conceptos"_s, {u"btnListo"_s, u"btnAgregarConcepto"_s}},
        {u"corte_caja"_s, {u"btnCerrarCorte"_s}},
        {u"cancelacion_venta"_s, {u"btnSiCancelar"_s, u"btnNoCancelar"_s}},
        {u"devolucion_venta"_s, {u"btnConfirmarDevolucion"_s}},
        {u"ticket_venta"_s, {u"btnReimprimir"_s, u"btnWhatsAppTicket"_s, u"btnCancelarTicket"_s}},
        {u"venta_exitosa"_s, {u"btnCerrarVenta"_s, u"btnImprimirTicket"_s, u"btnWhatsApp"_s}},
        {u"telefono"_s, {u"btnEnviarDirecto"_s}},
        {u"detalle_producto"_s, {u"btnWhatsAppFicha"_s, u"btnCopiarFicha"_s}},
        {u"ficha_proveedor"_s, {u"btnWhatsAppFoto"_s, u"btnCopiarDatos"_s}},
        {u"consulta_externa"_s, {u"btnConsultar"_s}},
        {u"cobro"_s, {u"btnConfirmarVenta"_s}},
        {u"cobro_credito"_s, {u"btnConfirmarVenta"_s}},
        {u"carrito"_s, {u"btnCobrarHoja"_s}},
        {u"alertas"_s, {u"btnCerrarAlertas"_s}},
        {u"moto_cliente"_s, {u"btnGuardarMoto"_s}},
        {u"moto_con_foto"_s, {u"btnGuardarMoto"_s}},
        {u"fuente_foto_moto"_s, {u"opcionCamara"_s, u"opcionGaleria"_s}},
        {u"moto_orden"_s, {u"btnGuardarMoto"_s}},
        {u"abono_credito"_s, {u"btnGuardarAbono"_s, u"btnCancelarAbono"_s}},
        {u"config_credito"_s, {u"btnGuardarConfig"_s, u"btnCancelarConfig"_s}},
        {u"selector_hora"_s, {u"btnAceptarHora"_s, u"btnCancelarHora"_s}},
        {u"cita_form"_s, {u"btnGuardarCita"_s, u"btnCancelarCita"_s}},
        {u"cita_confirmacion"_s, {u"btnListoCerrar"_s, u"entradaGoogleCalendar"_s}},
    };
    // The available size leaves out areas such as a taskbar, so it is the room that a window can
    // really take.
    const QSize pantalla = QGuiApplication::primaryScreen()->availableSize();
    // Each key gives two rows. The size is part of the row name, so a failure tells at which size
    // it happened, and one row can be run alone, for example "cobro 1366x768".
    for (const auto &[clave, botones] : dialogos) {
        QTest::newRow(qPrintable(clave + u" 1366x768"_s)) << clave << botones << QSize(1366, 768);
        QTest::newRow(qPrintable(u"%1 %2x%3"_s.arg(clave).arg(pantalla.width()).arg(pantalla.height())))
            << clave << botones << pantalla;
    }
}

void TestDialogosAlcance::botonPrincipalVisible()
{
    QFETCH(QString, clave);
    QFETCH(QStringList, botones);
    QFETCH(QSize, tamano);
    PageStack ventana;
    // A blank first page, so that the branches which need a real screen can push it on top.
    ventana.push(new QWidget);
    // The size is set before showing, so the dialogs open over a window that already has the size
    // under test.
    ventana.resize(tamano);
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    // Looked at from the event loop, so that a dialog run with exec() is seen too.
    QPointer<QDialog> visto;
    int vueltas = 0;
    QStringList fallos;
    bool revisado = false;
    // Declared after the variables that its lambda captures by reference. Locals are destroyed in
    // reverse order, so the timer is gone before they are.
    QTimer reloj;
    reloj.setInterval(20);
    connect(&reloj, &QTimer::timeout, this, [&] {
        // The timer keeps ticking after the check is done; this makes the later ticks do nothing.
        if (revisado)
            return;
        QDialog *d = dialogoAbierto(&ventana);
        // A change of dialog starts the count again, as does having none, so a sheet that opens
        // over another dialog gets its own full wait. `visto` is a QPointer and turns null when
        // its dialog is deleted, so a new dialog created at the same address is not taken for the
        // old one.
        if (!d || d != visto) {
            visto = d;
            vueltas = 0;
            return;
        }
        // The first sighting sets the count to 0, the next four ticks return here, and the fifth
        // goes on. At 20 ms a tick, a dialog is inspected after about 100 ms on top.
        if (++vueltas < 5) // let it lay out and load
            return;
        // Problems are gathered as text instead of stopping at the first, so one run lists all the
        // widgets out of view. A QVERIFY in here would only leave the lambda, not the test
        // function.
        for (const QString &nombre : botones) {
            if (const QString fallo = fueraDeVista(d->findChild<QWidget *>(nombre), &ventana); !fallo.isEmpty())
                fallos << fallo;
        }
        // Their fields' hints are drawn whole too.
        for (const QLineEdit *campo : d->findChildren<QLineEdit *>()) {
            // Hidden fields and fields without a hint have nothing drawn that could be cut.
            if (!campo->isVisible() || campo->placeholderText().isEmpty())
                continue;
            if (const QString fallo = placeholderRecortado(campo); !fallo.isEmpty())
                fallos << fallo;
        }
        // Taken before the dialog closes, and for failing rows too, so there is a picture to look
        // at. The cobro row at the laptop size is named alcance_cobro_1366x768.
        saveScreenshot(d, u"alcance_%1_%2x%3"_s.arg(clave).arg(tamano.width()).arg(tamano.height()));
        // Set before reject(), so that a tick arriving while the dialog closes does not inspect it
        // a second time.
        revisado = true;
        // Closing the dialog also ends its exec() if it was run that way, which lets abrir()
        // return.
        d->reject();
    });
    // Must come before abrir(): if the dialog is run with exec(), the call does not return until
    // it closes, and only a timer already running in that nested loop can inspect and close it.
    reloj.start();
    abrir(clave, ventana);
    // For dialogs shown with open(), abrir() has already returned and this wait is what turns the
    // event loop. If no dialog stays up long enough to be inspected, the row fails here after five
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(revisado, 5000);
    QVERIFY2(fallos.isEmpty(), qPrintable(fallos.join(u"; "_s)));
}

QTEST_MAIN(TestDialogosAlcance)
#include "test_dialogos_alcance.moc"
