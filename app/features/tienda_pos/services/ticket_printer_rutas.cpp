/*
 * Sends sale tickets, payment receipts, quotations, commission reports and test tickets to paper,
 * and reports one result to the caller. A sale set up for Bluetooth tries that printer first, then
 * a system printer, then the print dialog; a route that answers false hands over to the next,
 * while an exception ends the print. The steps are asynchronous callbacks that share one Impresion
 * and keep it alive until the last is done. Bluetooth jobs pass through a process-wide queue, and
 * the connected address and last listing error are globals shared by all prints.
 */
#include "features/tienda_pos/services/ticket_printer_service.h"

#include "database/database_helper.h"
#include "database/db_error.h"
#include "escpos/escpos.h"
#include "pdf/documento_pdf.h"
#include "platform/permissions_client.h"
#include "utils/clock.h"

#include <QDebug>
#include <QPointer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Named, so the unity build keeps these apart from other files' helpers.
namespace RutasTicket {

// Written by obtenerDispositivosBluetoothVinculados and read through ultimoErrorBluetooth(). It
// describes the latest device listing, including the one a print makes in buscarDireccion, not a
// failed connection or write.
QString g_ultimoErrorBluetooth;
bool g_permisoBluetoothDenegado = false;
// The address this process last connected the link to: the link reports only whether it
// is connected, not to which printer.
QString g_direccionConectada;

const QString kAdaptadorApagado = u"El Bluetooth del celular está apagado. Enciéndelo y vuelve a buscar."_s;

void pedirPermisoBluetooth()
{
    // The desktop needs no run-time permission.
    g_permisoBluetoothDenegado = false;
}

// Bluetooth jobs one at a time: the link has one connection, and a second ticket started
// while the first is connecting (the result dialog's button during the automatic print)
// must not reconnect under it or interleave its bytes.
using TrabajoBluetooth = std::function<void(std::function<void()> listo)>;
// Waiting jobs, oldest first. A job must call its `listo` exactly once: without the call the queue
// stays busy and later tickets wait forever, and a second call would start another job while one
// still uses the link. There is no lock, so all of this belongs on one thread.
QList<TrabajoBluetooth> g_colaBluetooth;
bool g_bluetoothOcupado = false;

// Runs when a job finishes or when one is queued on an idle link. With tickets A and B queued, A's
// `listo` comes back here and starts B; B's finds the list empty and clears the flag.
void siguienteBluetooth()
{
    if (g_colaBluetooth.isEmpty()) {
        g_bluetoothOcupado = false;
        return;
    }
    // Set before the job runs, because its callbacks may queue another print; encolarBluetooth
    // then only appends it.
    g_bluetoothOcupado = true;
    const TrabajoBluetooth trabajo = g_colaBluetooth.takeFirst();
    trabajo([] { siguienteBluetooth(); });
}

void encolarBluetooth(TrabajoBluetooth trabajo)
{
    g_colaBluetooth.append(std::move(trabajo));
    if (!g_bluetoothOcupado)
        siguienteBluetooth();
}

// An empty `a` never matches, not even an empty `b`. With the remembered address passed first,
// having no known printer counts as a different one and forces a reconnect.
bool mismaDireccion(const QString &a, const QString &b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The sentence after "No se pudo imprimir el ticket: ": a document's own reason, else a
// general one (the raw text goes to the log).
QString razon(const std::exception &e)
{
    if (const auto *ticket = dynamic_cast<const EscPos::ErrorTicket *>(&e))
        return ticket->message();
    if (const auto *documento = dynamic_cast<const Pdf::ErrorDocumento *>(&e))
        return documento->message();
    return mensajeParaUsuario(e, u"ocurrió un error inesperado."_s);
}

// Missing and null values give `defecto`; a stored empty text does not and comes back empty.
QString texto(const Row &mapa, const QString &clave, const QString &defecto = {})
{
    const QVariant valor = mapa.value(clave);
    return !valor.isValid() || valor.isNull() ? defecto : valor.toString();
}

// Printer settings after normalising: `tipo` is lower case, so it can be compared with lower-case
// literals, and an empty `nombre` or `direccion` means it was not configured.
struct Ajustes {
    QString tipo;
    QString nombre;
    QString direccion;
};

Ajustes ajustesDe(const Row &config)
{
    // Without `tipo_impresora` the type is "bluetooth", so an unset configuration enters the
    // Bluetooth route and moves on to the PDF when no address turns up. A stored "USB" becomes
    // "usb".
    return {texto(config, u"tipo_impresora"_s, u"bluetooth"_s).toLower(),
            texto(config, u"impresora_default"_s).trimmed(), texto(config, u"impresora_mac"_s).trimmed()};
}

// One print from its start to its result. Platform answers arrive on `vida`, which the
// print owns, so a caller's screen closed meanwhile does not stop the ticket.
class Impresion : public std::enable_shared_from_this<Impresion> {
public:
    Impresion(QObject *contexto, AlImprimir alTerminar)
        : m_contexto(contexto), m_conContexto(contexto != nullptr), m_alTerminar(std::move(alTerminar)),
          m_vida(new QObject)
    {
    }
    ~Impresion()
    {
        // The last reference may go away inside a callback running on this very object, so it is
        // deleted later and not on the spot.
        if (m_vida)
            m_vida->deleteLater();
    }

    QObject *vida() const { return m_vida; }
    void registrarComo(const QString &prefijo) { m_prefijoLog = prefijo; }

    void terminar(ResultadoImpresion resultado)
    {
        if (m_terminada)
            return;
        // Set before the callback runs, so a callback that leads back here cannot deliver a second
        // result.
        m_terminada = true;
        if (m_alTerminar && (!m_conContexto || m_contexto))
            m_alTerminar(resultado);
    }

    void fallar(const std::exception &e)
    {
        qWarning().noquote() << m_prefijoLog + QString::fromUtf8(e.what());
        terminar({ResultadoImpresion::Estado::Fallido, ResultadoImpresion::Ruta::Ninguna,
                  u"No se pudo imprimir el ticket: "_s + razon(e)});
    }

    // Runs one step; an exception ends the print with its reason, no further route.
    template <typename Paso> void intentar(Paso paso)
    {
        // Catches what `paso` throws while it runs, not what a callback it started throws later.
        // Steps that run from such callbacks therefore open their own intentar.
        try {
            paso();
        } catch (const std::exception &e) {
            fallar(e);
        }
    }

private:
    QPointer<QObject> m_contexto;
    // A QPointer is null both when no context was given and when the context has been destroyed.
    // This flag tells them apart: with no context the result is still delivered, after a destroyed
    // one it is dropped.
    bool m_conContexto;
    AlImprimir m_alTerminar;
    QPointer<QObject> m_vida;
    bool m_terminada = false;
    QString m_prefijoLog = u"Error al imprimir ticket: "_s;
};

// With no address but a name, the paired device of that name (or address), ignoring case.
// Any failure leaves the address empty.
void buscarDireccion(const std::shared_ptr<Impresion> &impresion, const Ajustes &ajustes,
                     std::function<void(QString)> siguiente)
{
    // The search is needed only for a Bluetooth printer known by name alone. Otherwise `siguiente`
    // gets the configured address at once, possibly empty, and the callers read an empty one as no
    // Bluetooth route.
    if (ajustes.tipo != u"bluetooth"_s || !ajustes.direccion.isEmpty() || ajustes.nombre.isEmpty())
        return siguiente(ajustes.direccion);
    TicketPrinterService::obtenerDispositivosBluetoothVinculados(
        impresion->vida(), [nombre = ajustes.nombre, siguiente](const QList<BluetoothDevice> &dispositivos) {
            for (const BluetoothDevice &d : dispositivos) {
                // The first match wins. A configured "pos-58" finds a device listed as "POS-58",
                // and the second test serves a configuration that holds the address in its name
                // field.
                if (d.name.compare(nombre, Qt::CaseInsensitive) == 0 ||
                    d.address.compare(nombre, Qt::CaseInsensitive) == 0)
                    return siguiente(d.address);
            }
            siguiente(QString());
        });
}

void dialogo(const std::shared_ptr<Impresion> &impresion, const QByteArray &pdf, const QString &trabajo)
{
    // The last route, so each answer ends the print. A dialog that could not open is a failure;
    // one that opened and answered false is a cancellation, reported without a message.
    PrintingClient::printDialogResult(impresion->vida(), pdf, trabajo, [impresion](const PlatformResult<bool> &r) {
        using R = ResultadoImpresion;
        if (!r.ok) {
            qWarning().noquote() << u"Error al imprimir ticket: "_s + r.error;
            return impresion->terminar({R::Estado::Fallido, R::Ruta::Dialogo,
                                        u"No se pudo imprimir el ticket: no se pudo abrir el diálogo de impresión."_s});
        }
        impresion->terminar({r.value ? R::Estado::Impreso : R::Estado::Cancelado, R::Ruta::Dialogo, {}});
    });
}

QString nombreTrabajo(const QString &texto)
{
    return Pdf::nombreSeguro(texto, u"Ticket"_s);
}

} // namespace RutasTicket

void TicketPrinterService::imprimirTicket(QObject *contexto, const Rows &items, const Row &venta,
                                          const std::optional<Row> &config, AlImprimir alTerminar)
{
    using namespace RutasTicket;
    auto impresion = std::make_shared<Impresion>(contexto, std::move(alTerminar));
    // This outer lambda runs before imprimirTicket returns, so it may capture by reference. The
    // inner ones can run later and hold copies, among them the shared `impresion`.
    impresion->intentar([&] {
        // Read inside intentar, so an exception from the database ends as a failed print. The same
        // row then serves all routes.
        const Row configuracion = config ? *config : DatabaseHelper::instance().getConfiguracion();
        const Ajustes ajustes = ajustesDe(configuracion);
        const QString folio = texto(venta, u"folio"_s, u"Venta"_s);

        // The PDF routes: straight to a system printer, else the dialog.
        const auto rutaPdf = [impresion, items, venta, configuracion, ajustes, folio] {
            // Has its own intentar because it is also reached from Bluetooth callbacks, after the
            // outer one has returned. Both remaining routes need this PDF, so failing to build it
            // ends the print.
            impresion->intentar([&] {
                const QByteArray pdf = generateTicketPdf(items, venta, configuracion);
                imprimirTicketUsb(
                    impresion->vida(), ajustes.nombre, nombreTrabajo(u"Ticket_"_s + folio), pdf,
                    [impresion, pdf, ajustes, folio](bool impreso) {
                        if (impreso) {
                            const QString nombre = ajustes.nombre.isEmpty() ? u"Predeterminada"_s : ajustes.nombre;
                            return impresion->terminar({ResultadoImpresion::Estado::Impreso,
                                                        ResultadoImpresion::Ruta::Directa,
                                                        u"Ticket impreso en impresora térmica ("_s + nombre + u")"_s});
                        }
                        // Reuses the PDF already built. The job names differ: for folio "A12" and
                        // type "usb" the direct job is built as "Ticket_A12" and the dialog's as
                        // "Ticket_USB_A12".
                        dialogo(impresion, pdf, nombreTrabajo(u"Ticket_"_s + ajustes.tipo.toUpper() + u"_"_s + folio));
                    });
            });
        };

        if (ajustes.tipo != u"bluetooth"_s)
            return rutaPdf();
        buscarDireccion(
            impresion, ajustes, [impresion, items, venta, configuracion, ajustes, rutaPdf](QString direccion) {
                // An adapter that is off, a failed listing and a name with no paired device all
                // arrive here as an empty address, and the sale goes on as a PDF.
                if (direccion.trimmed().isEmpty())
                    return rutaPdf();
                // Bytes that cannot be built, for instance from a total stored as text, end the
                // print here. The PDF reads the same total, so it is not tried.
                impresion->intentar([&] {
                    const QByteArray bytes = generateTicketEscPosBytes(configuracion, items, venta);
                    imprimirTicketBluetooth(
                        impresion->vida(), bytes, direccion, [impresion, ajustes, direccion, rutaPdf](bool impreso) {
                            // False stands for a failed connection as well as a failed write.
                            if (!impreso)
                                return rutaPdf();
                            // A printer known only by its address is named by it.
                            const QString nombre = ajustes.nombre.isEmpty() ? direccion.trimmed() : ajustes.nombre;
                            impresion->terminar({ResultadoImpresion::Estado::Impreso,
                                                 ResultadoImpresion::Ruta::Bluetooth,
                                                 u"Ticket impreso vía Bluetooth ("_s + nombre + u")"_s});
                        });
                });
            });
    });
}

void TicketPrinterService::imprimirTicketAbono(QObject *contexto, const Row &abono, const std::optional<Row> &config,
                                               const Row &orden, AlImprimir alTerminar)
{
    using namespace RutasTicket;
    auto impresion = std::make_shared<Impresion>(contexto, std::move(alTerminar));
    // Changes only the text that fallar logs; dialogo logs with its own fixed prefix.
    impresion->registrarComo(u"Error al imprimir ticket de abono: "_s);
    impresion->intentar([&] {
        const Row configuracion = config ? *config : DatabaseHelper::instance().getConfiguracion();
        const Ajustes ajustes = ajustesDe(configuracion);
        const QString folioOrden = texto(orden, u"folio"_s, u"OT"_s);
        const QString folioAbono = texto(abono, u"folio_abono"_s, u"ABO"_s);
        const QByteArray pdf = generateAbonoTicketPdf(abono, orden, configuracion);
        // The receipt has no ESC/POS form: whatever the printer type, never Bluetooth.
        imprimirTicketUsb(
            impresion->vida(), ajustes.nombre, nombreTrabajo(u"Ticket_"_s + folioAbono + u"_"_s + folioOrden), pdf,
            [impresion, pdf, ajustes, folioAbono](bool impreso) {
                if (impreso) {
                    const QString nombre = ajustes.nombre.isEmpty() ? u"Predeterminada"_s : ajustes.nombre;
                    return impresion->terminar({ResultadoImpresion::Estado::Impreso, ResultadoImpresion::Ruta::Directa,
                                                u"Ticket de abono impreso en impresora térmica ("_s + nombre + u")"_s});
                }
                // The printer type only marks the job name here: a shop set to Bluetooth gets
                // "Ticket_BLUETOOTH_" plus the payment folio although no Bluetooth was tried.
                dialogo(impresion, pdf, nombreTrabajo(u"Ticket_"_s + ajustes.tipo.toUpper() + u"_"_s + folioAbono));
            });
    });
}

void TicketPrinterService::imprimirReporteComisiones(QObject *contexto, const std::optional<Row> &config,
                                                     const QVariantMap &reporte, const QString &formato,
                                                     AlImprimir alTerminar)
{
    using namespace RutasTicket;
    // Runs before the Impresion exists, so an exception from the generator goes to the caller and
    // not to `alTerminar`.
    const QByteArray pdf = generateReporteComisionesPdf(config, reporte, formato);
    auto impresion = std::make_shared<Impresion>(contexto, std::move(alTerminar));
    dialogo(impresion, pdf,
            nombreTrabajo(u"Reporte_Comisiones_"_s + texto(reporte, u"periodo_desde"_s) + u"_"_s +
                          texto(reporte, u"periodo_hasta"_s) + u".pdf"_s));
}

void TicketPrinterService::imprimirTicketCotizacion(QObject *contexto, const Row &cotizacion, const Rows &detalles,
                                                    AlImprimir alTerminar)
{
    using namespace RutasTicket;
    // As with the commission report, a generator exception reaches the caller directly, and the
    // dialog is the only route.
    const QByteArray pdf = generateTicketCotizacionPdf(cotizacion, detalles);
    auto impresion = std::make_shared<Impresion>(contexto, std::move(alTerminar));
    dialogo(impresion, pdf,
            nombreTrabajo(u"Ticket_Cotizacion_"_s + texto(cotizacion, u"folio"_s, u"COT-000"_s) + u".pdf"_s));
}

Row TicketPrinterService::ventaDePrueba()
{
    // Dropping the first seven digits keeps the fast-changing end of the clock: 1700000123456
    // gives "PRUEBA-123456".
    const QString ms = QString::number(Clock::now().toMSecsSinceEpoch());
    // The figures have to agree with itemsDePrueba: 180 + 145 + 25 = 350, and 500 received leaves
    // 150 of change.
    return Row{{u"folio"_s, QString(u"PRUEBA-"_s + ms.mid(7))},
               {u"fecha"_s, Clock::nowIso()},
               {u"cliente_nombre"_s, u"Cliente de Prueba"_s},
               {u"cotizacion_folio"_s, u"COT-DEMO"_s},
               {u"forma_pago"_s, u"Efectivo"_s},
               {u"subtotal"_s, 350.0},
               {u"descuento"_s, 0.0},
               {u"total"_s, 350.0},
               {u"recibido"_s, 500.0},
               {u"cambio"_s, 150.0}};
}

Rows TicketPrinterService::itemsDePrueba()
{
    // The quantity is 1, so the line amount equals the unit price and `precio` fills both.
    const auto item = [](const QString &clave, const QString &descripcion, double precio) {
        return Row{{u"clave"_s, clave},
                   {u"descripcion"_s, descripcion},
                   {u"cantidad"_s, 1},
                   {u"precio_unitario"_s, precio},
                   {u"importe"_s, precio}};
    };
    return {item(u"BAL-001"_s, u"Balatas Delanteras FT150"_s, 180.0),
            item(u"ACE-201"_s, u"Aceite 4T 20W50 Mineral 1L"_s, 145.0),
            item(u"FIL-102"_s, u"Filtro Gasolina Universal"_s, 25.0)};
}

void TicketPrinterService::imprimirTicketPrueba(QObject *contexto, const Row &config, AlImprimir alTerminar)
{
    using namespace RutasTicket;
    auto impresion = std::make_shared<Impresion>(contexto, std::move(alTerminar));
    impresion->intentar([&] {
        const Ajustes ajustes = ajustesDe(config);
        const Row venta = ventaDePrueba();
        const Rows items = itemsDePrueba();
        const QString trabajoDialogo = nombreTrabajo(u"Ticket_Prueba_"_s + ajustes.tipo.toUpper());

        const auto rutaPdf = [impresion, items, venta, config, ajustes, trabajoDialogo] {
            impresion->intentar([&] {
                const QByteArray pdf = generateTicketPdf(items, venta, config);
                // Only type "usb" tries a system printer directly. After a failed Bluetooth
                // attempt the type is still "bluetooth", so the test goes to the dialog, where a
                // real sale would try a system printer first.
                if (ajustes.tipo != u"usb"_s)
                    return dialogo(impresion, pdf, trabajoDialogo);
                imprimirTicketUsb(impresion->vida(), ajustes.nombre, u"Ticket_Prueba_USB"_s, pdf,
                                  [impresion, pdf, trabajoDialogo](bool impreso) {
                                      if (!impreso)
                                          return dialogo(impresion, pdf, trabajoDialogo);
                                      // A successful test carries an empty message, here and on
                                      // the Bluetooth route, so a caller that shows one has to
                                      // word it.
                                      impresion->terminar(
                                          {ResultadoImpresion::Estado::Impreso, ResultadoImpresion::Ruta::Directa, {}});
                                  });
            });
        };

        if (ajustes.tipo != u"bluetooth"_s)
            return rutaPdf();
        buscarDireccion(impresion, ajustes, [impresion, items, venta, config, rutaPdf](QString direccion) {
            if (direccion.trimmed().isEmpty())
                return rutaPdf();
            impresion->intentar([&] {
                const QByteArray bytes = generateTicketEscPosBytes(config, items, venta);
                imprimirTicketBluetooth(impresion->vida(), bytes, direccion, [impresion, rutaPdf](bool impreso) {
                    if (!impreso)
                        return rutaPdf();
                    impresion->terminar({ResultadoImpresion::Estado::Impreso, ResultadoImpresion::Ruta::Bluetooth, {}});
                });
            });
        });
    });
}

void TicketPrinterService::imprimirTicketBluetooth(QObject *vida, const QByteArray &bytes, const QString &direccion,
                                                   std::function<void(bool)> alTerminar)
{
    using namespace RutasTicket;
    const QString mac = direccion.trimmed();
    // Answers at once without joining the queue; the print routes take false as the signal to go
    // on to the PDF.
    if (mac.isEmpty())
        return alTerminar(false);
    pedirPermisoBluetooth();

    // The answer goes back only while the caller's object lives; the job itself runs on
    // its own object, so the queue never waits on an answer that cannot arrive.
    QPointer<QObject> caller(vida);
    const auto responder = [caller, conCaller = vida != nullptr, alTerminar](bool ok) {
        if (alTerminar && (!conCaller || caller))
            alTerminar(ok);
    };
    encolarBluetooth([mac, bytes, responder](std::function<void()> listo) {
        // Receives this job's client callbacks. It is released only in `terminar`, so each path
        // below has to end there.
        auto *propio = new QObject;
        // The order matters: the result is reported before `listo` may start the next job on the
        // link. `propio` goes through deleteLater because this runs inside one of its own
        // callbacks.
        const auto terminar = [propio, responder, listo](bool ok) {
            propio->deleteLater();
            responder(ok);
            listo();
        };
        const auto escribir = [propio, bytes, terminar] {
            // Nothing closes the link after a write, so the next ticket for the same printer can
            // skip connecting.
            BluetoothPrinterClient::write(propio, bytes, [terminar](bool escrito) {
                qDebug().noquote() << u"Resultado de impresión Bluetooth: "_s + (escrito ? u"true"_s : u"false"_s);
                terminar(escrito);
            });
        };
        const auto conectar = [propio, mac, terminar, escribir] {
            BluetoothPrinterClient::connectPrinter(propio, mac, [mac, terminar, escribir](bool conectado) {
                if (!conectado) {
                    // Forgotten, so a later job cannot take a link in an unknown state for the
                    // right printer.
                    g_direccionConectada.clear();
                    qWarning().noquote() << u"No se pudo conectar a la impresora Bluetooth MAC: "_s + mac;
                    return terminar(false);
                }
                // Stored before writing: the link belongs to this printer even if the write then
                // fails.
                g_direccionConectada = mac;
                escribir();
            });
        };
        // Asked for each job, since the link can drop between tickets. The remembered address
        // counts only together with a live link.
        BluetoothPrinterClient::isConnected(propio, [propio, mac, escribir, conectar](bool conectado) {
            if (!conectado)
                return conectar();
            if (mismaDireccion(g_direccionConectada, mac))
                return escribir();
            // Connected to another printer (or one this process did not connect): never
            // send this ticket there.
            qDebug().noquote() << u"Impresora Bluetooth conectada no es la configurada; se reconecta a "_s + mac;
            // The answer to the disconnect is ignored, because the connect that follows decides
            // the outcome. Clearing the address first keeps it from naming the old printer
            // meanwhile.
            BluetoothPrinterClient::disconnectPrinter(propio, [conectar](bool) {
                g_direccionConectada.clear();
                conectar();
            });
        });
    });
}

std::optional<SystemPrinter> TicketPrinterService::elegirImpresora(const QList<SystemPrinter> &impresoras,
                                                                   const QString &nombre)
{
    const QString buscado = nombre.trimmed();
    // An exact match on name or id beats a partial one wherever it stands in the list, hence two
    // separate passes.
    if (!buscado.isEmpty()) {
        for (const SystemPrinter &p : impresoras) {
            if (p.name.compare(buscado, Qt::CaseInsensitive) == 0 || p.id.compare(buscado, Qt::CaseInsensitive) == 0)
                return p;
        }
        for (const SystemPrinter &p : impresoras) {
            // Either text may contain the other: both "Caja" and "Caja 2 USB" find a printer
            // called "Caja 2". The empty check is needed because every text contains the empty
            // one, so a nameless printer would match any setting.
            if (p.name.contains(buscado, Qt::CaseInsensitive) ||
                (!p.name.isEmpty() && buscado.contains(p.name, Qt::CaseInsensitive)))
                return p;
        }
    }
    // Compared with the lower-cased printer name, so entries must stay lower case; "POS-80"
    // matches through "pos".
    static const QStringList claves = {u"pos"_s, u"usb"_s, u"thermal"_s, u"ticket"_s, u"receipt"_s, u"80"_s, u"58"_s};
    for (const SystemPrinter &p : impresoras) {
        const QString minusculas = p.name.toLower();
        const bool clave =
            std::any_of(claves.begin(), claves.end(), [&](const QString &c) { return minusculas.contains(c); });
        if (clave || p.isDefault)
            return p;
    }
    for (const SystemPrinter &p : impresoras) {
        if (p.isDefault)
            return p;
    }
    // Only an empty list gives no printer; constFirst() needs at least one element.
    if (impresoras.isEmpty())
        return std::nullopt;
    return impresoras.constFirst();
}

void TicketPrinterService::imprimirTicketUsb(QObject *vida, const QString &nombre, const QString &trabajo,
                                             const QByteArray &pdf, std::function<void(bool)> alTerminar)
{
    // Answers false both when there is no printer to choose and when the chosen one does not take
    // the job. The callers respond to either by opening the dialog.
    obtenerImpresorasDisponibles(vida, [vida, nombre, trabajo, pdf, alTerminar](const QList<SystemPrinter> &lista) {
        const std::optional<SystemPrinter> elegida = elegirImpresora(lista, nombre);
        if (!elegida)
            return alTerminar(false);
        PrintingClient::printPdf(vida, elegida->id, pdf, trabajo, [alTerminar, elegida](bool impreso) {
            if (!impreso)
                qWarning().noquote() << u"Error al imprimir USB directo: la impresora "_s + elegida->id +
                                            u" no aceptó el trabajo"_s;
            alTerminar(impreso);
        });
    });
}

void TicketPrinterService::obtenerDispositivosBluetoothVinculados(
    QObject *vida, std::function<void(QList<BluetoothDevice>)> alTerminar)
{
    using namespace RutasTicket;
    // Cleared first, so that once the answer arrives an empty list with no error means no paired
    // devices, and an empty list with a text means the listing failed.
    g_ultimoErrorBluetooth.clear();
    pedirPermisoBluetooth();
    BluetoothPrinterClient::isAdapterOn(vida, [vida, alTerminar](bool encendido) {
        if (!encendido) {
            g_ultimoErrorBluetooth = kAdaptadorApagado;
            return alTerminar({});
        }
        BluetoothPrinterClient::pairedDevices(vida, [alTerminar](const PairedDevicesResult &r) {
            if (!r.ok) {
                qWarning().noquote() << u"Error al obtener dispositivos Bluetooth vinculados: "_s + r.error;
                g_ultimoErrorBluetooth = u"Error al leer dispositivos Bluetooth: "_s + r.error;
                return alTerminar({});
            }
            QList<BluetoothDevice> dispositivos;
            for (const BluetoothDevice &d : r.value) {
                // Trimmed here because buscarDireccion compares whole texts with its own trimmed
                // settings. A device without a name gets a label and can still be found by its
                // address.
                const QString nombre = d.name.trimmed();
                dispositivos.append({nombre.isEmpty() ? u"Impresora Bluetooth"_s : nombre, d.address.trimmed()});
            }
            alTerminar(dispositivos);
        });
    });
}

void TicketPrinterService::obtenerImpresorasDisponibles(QObject *vida,
                                                        std::function<void(QList<SystemPrinter>)> alTerminar)
{
    // The client logs a failed listing and answers it as an empty list.
    PrintingClient::listPrinters(vida, std::move(alTerminar));
}

QString TicketPrinterService::ultimoErrorBluetooth()
{
    return RutasTicket::g_ultimoErrorBluetooth;
}

bool TicketPrinterService::permisoBluetoothDenegado()
{
    return RutasTicket::g_permisoBluetoothDenegado;
}

bool TicketPrinterService::solicitarPermisosBluetooth()
{
    // There is nothing to grant on the desktop, so the call only resets the denied flag and the
    // answer is true.
    RutasTicket::pedirPermisoBluetooth();
    return true;
}

void TicketPrinterService::abrirAjustesApp(QObject *vida)
{
    // The caller gets no answer; a page that does not open is only logged.
    PermissionsClient::openAppSettings(vida, [](bool abierto) {
        if (!abierto)
            qDebug() << "TicketPrinterService: the app settings page did not open";
    });
}
