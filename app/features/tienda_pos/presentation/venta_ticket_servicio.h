#pragma once

#include "features/tienda_pos/services/ticket_printer_service.h"
#include "features/tienda_pos/services/venta_ticket_acciones.h"
#include "utils/whatsapp_helper.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The ticket actions of the sale screen on the real ticket service: the ticket to paper by
// the printer settings, and to the customer's WhatsApp (the number asked for in a dialog
// when missing). Both start and return; their outcome is told on `pantalla` while it is
// displayed. A child of the screen, so it goes with it.
class VentaTicketServicio : public QObject, public VentaTicketAcciones {
    Q_OBJECT
public:
    explicit VentaTicketServicio(QWidget *pantalla) : QObject(pantalla), m_pantalla(pantalla) {}

    bool imprimir(const VentaTicket &venta, const Row &configuracion) override;
    bool imprimirYAvisar(const VentaTicket &venta, const Row &configuracion, AlImprimir alTerminar) override;
    bool enviarWhatsApp(const VentaTicket &venta) override;

    // What every screen shows when a print or a WhatsApp sending ends.
    static void avisarImpresion(QWidget *pantalla, const ResultadoImpresion &resultado);
    static void avisarEnvio(QWidget *pantalla, const EnvioWhatsApp &envio);
    // What a print dialog the cashier cancelled is told as.
    static QString textoImpresionCancelada();

private:
    QPointer<QWidget> m_pantalla;
};

// A screen with ticket actions (the sale screen, the sales history) as the program opens
// it: on the real ticket service, owned by the screen.
template <typename Pantalla>
Pantalla *conTicketsReales(Pantalla *pantalla)
{
    pantalla->setAccionesTicket(new VentaTicketServicio(pantalla));
    return pantalla;
}
