/*
 * Starts printing a sale's ticket or sending it by WhatsApp, and turns the outcome into a snack
 * bar on the screen that asked. Both actions hand the sale's line and sale maps to
 * TicketPrinterService and return; the result comes back later through a callback. The two static
 * tellers take the screen as a parameter, so they need no instance of the service. The callbacks
 * hold the screen through a guarded pointer and not the service object itself, so a late result
 * can still be handled after the screen is gone.
 */
#include "features/tienda_pos/presentation/venta_ticket_servicio.h"

#include "escpos/escpos.h"
#include "features/tienda_pos/presentation/solicitar_telefono_dialog.h"
#include "pdf/documento_pdf.h"
#include "theme/app_theme.h"
#include "widgets/iconos.h"
#include "widgets/snack_bar.h"

#include <QDebug>

using namespace Qt::Literals::StringLiterals;

namespace VentaTicketAvisos {
const QColor kVerdeImpreso(0x10, 0xB9, 0x81);
const QColor kVerdeOscuro(0x14, 0x53, 0x2D);

// Only while the screen is displayed: a message for a closed screen is dropped.
bool visible(QWidget *pantalla)
{
    // The null test comes first because the callbacks pass a guarded pointer that reads null once
    // the screen is destroyed.
    return pantalla && pantalla->isVisible();
}
} // namespace VentaTicketAvisos

void VentaTicketServicio::avisarImpresion(QWidget *pantalla, const ResultadoImpresion &resultado)
{
    using namespace VentaTicketAvisos;
    if (!visible(pantalla))
        return;
    // A dialog the cashier cancelled printed nothing: said, so no one hands over a sale
    // believing its ticket is coming.
    if (resultado.estado == ResultadoImpresion::Estado::Cancelado && resultado.mensaje.isEmpty()) {
        SnackBar::show(pantalla, textoImpresionCancelada(), AppTheme::error(), 4000, Iconos::glifo(Icono::Advertencia));
        return;
    }
    // A cancellation that brings its own message passes the case above and is told here like other
    // results; a result without text stays silent.
    if (resultado.mensaje.isEmpty())
        return;
    if (resultado.impreso())
        SnackBar::show(pantalla, resultado.mensaje, kVerdeImpreso, 2000, Iconos::glifo(Icono::Imprimir));
    else
        SnackBar::show(pantalla, resultado.mensaje, AppTheme::error(), SnackBar::kDefaultDurationMs,
                       Iconos::glifo(Icono::Error));
}

void VentaTicketServicio::avisarEnvio(QWidget *pantalla, const EnvioWhatsApp &envio)
{
    using namespace VentaTicketAvisos;
    if (!visible(pantalla) || envio.mensaje.isEmpty())
        return;
    switch (envio.estado) {
    case EnvioWhatsApp::Estado::ChatAbierto:
        SnackBar::show(pantalla, envio.mensaje, kVerdeOscuro, 5000, Iconos::glifo(Icono::Pdf));
        break;
    case EnvioWhatsApp::Estado::SinChat:
        SnackBar::show(pantalla, envio.mensaje, AppTheme::error(), 5000, Iconos::glifo(Icono::Pdf));
        break;
    // The remaining states are all told as errors, so a state added to the enum later lands here
    // until it gets a case.
    default:
        SnackBar::show(pantalla, envio.mensaje, AppTheme::error(), SnackBar::kDefaultDurationMs,
                       Iconos::glifo(Icono::Error));
        break;
    }
}

QString VentaTicketServicio::textoImpresionCancelada()
{
    return u"Impresión cancelada: el ticket no se imprimió."_s;
}

bool VentaTicketServicio::imprimir(const VentaTicket &venta, const Row &configuracion)
{
    // An empty callback: the outcome is still told on the screen, and nobody else hears of it.
    return imprimirYAvisar(venta, configuracion, {});
}

bool VentaTicketServicio::imprimirYAvisar(const VentaTicket &venta, const Row &configuracion, AlImprimir alTerminar)
{
    // Captured by value in the callback below. If the screen is destroyed before the printer
    // answers, it turns null and avisarImpresion drops the message.
    QPointer<QWidget> pantalla(m_pantalla);
    // An empty map is no settings: the service reads the settings row itself.
    const std::optional<Row> config = configuracion.isEmpty() ? std::nullopt : std::optional(configuracion);
    // No context: the outcome reaches `alTerminar` even with the screen gone (it guards
    // its own receiver); the message only while the screen is shown.
    TicketPrinterService::imprimirTicket(nullptr, venta.mapasLineas(), venta.mapaVenta(), config,
                                         [pantalla, alTerminar](const ResultadoImpresion &r) {
                                             avisarImpresion(pantalla, r);
                                             if (alTerminar)
                                                 alTerminar(r);
                                         });
    // True means the job was handed over, not that paper came out; success or failure arrives in
    // the callback.
    return true;
}

bool VentaTicketServicio::enviarWhatsApp(const VentaTicket &venta)
{
    QPointer<QWidget> pantalla(m_pantalla);
    // Unlike printing, sending needs a live screen, since the phone dialog is built over it.
    if (!pantalla)
        return false;
    // An empty phone becomes no value, so a blank string is never passed on as if it were a
    // number.
    const std::optional<QString> telefono =
        venta.clienteTelefono.isEmpty() ? std::nullopt : std::optional(venta.clienteTelefono);
    // Building the ticket or its PDF can throw before the sending starts, so the callback would
    // not report it. These two types are told here; other exceptions go on to the caller.
    try {
        TicketPrinterService::compartirTicketWhatsApp(pantalla, venta.mapasLineas(), telefono, venta.mapaVenta(),
                                                      SolicitarTelefonoDialog::sobre(pantalla),
                                                      [pantalla](const EnvioWhatsApp &e) { avisarEnvio(pantalla, e); });
    } catch (const EscPos::ErrorTicket &e) {
        qWarning() << "VentaTicketServicio: ticket not built:" << e.what();
        SnackBar::show(pantalla, u"No se pudo enviar el ticket: "_s + e.message(), AppTheme::error(),
                       SnackBar::kDefaultDurationMs, Iconos::glifo(Icono::Error));
    } catch (const Pdf::ErrorDocumento &e) {
        qWarning() << "VentaTicketServicio: ticket PDF not built:" << e.what();
        SnackBar::show(pantalla, u"No se pudo enviar el ticket: "_s + e.message(), AppTheme::error(),
                       SnackBar::kDefaultDurationMs, Iconos::glifo(Icono::Error));
    }
    // Also true after a caught failure: it has been told already, and a false would make the sales
    // history add its own message about a missing service.
    return true;
}
