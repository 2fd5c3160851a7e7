#pragma once

#include "database/row.h"
#include "database/ventas/venta_types.h"
#include "features/tienda_pos/services/ticket_printer_service.h"

#include <QList>
#include <QString>

#include <optional>

// A stored sale as its ticket needs it: what the store answered and what the screen
// showed (lines, link folio, customer, tier, discount).
struct VentaTicket {
    VentaRegistrada venta;
    QList<LineaVenta> lineas;
    // What the sale was linked to: a quote's folio prints as the quote's, a charged
    // order's as the order's, with the deposit it had.
    VinculoVenta::Tipo tipoVinculo = VinculoVenta::Tipo::Ninguno;
    QString folioVinculo;
    QString clienteNombre;
    QString clienteTelefono;
    std::optional<qint64> clienteId; // the registered customer, for the phone dialog's save
    QString tipoPrecio;
    double porcentajeDescuento = 0.0;

    // The ticket's sale map and item maps. A charged order's map holds its deposit
    // (`anticipo`) and, as `total`, the lines' total the deposit is taken from; its folio
    // goes as `orden_folio`, never as a quote's.
    Row mapaVenta() const;
    Rows mapasLineas() const;
};

// What the sale's result dialog and the automatic printing ask of the ticket service:
// print the ticket, send it by WhatsApp. Started and not waited for; each says whether it
// started at all, so the screen never claims a print that did not happen.
class VentaTicketAcciones {
public:
    virtual ~VentaTicketAcciones() = default;
    virtual bool imprimir(const VentaTicket &venta, const Row &configuracion) = 0;
    // As imprimir(), and `alTerminar` is told how the print ended (printed, cancelled in
    // the dialog, failed), maybe before this returns. An implementation that cannot know
    // the outcome never calls it, so nothing claims a print it did not see.
    virtual bool imprimirYAvisar(const VentaTicket &venta, const Row &configuracion, AlImprimir alTerminar)
    {
        Q_UNUSED(alTerminar);
        return imprimir(venta, configuracion);
    }
    virtual bool enviarWhatsApp(const VentaTicket &venta) = 0;
};

// Stands in for the ticket service (VentaTicketServicio) where a screen is given none:
// records every call (tests read them), starts nothing and says so.
class VentaTicketRegistro : public VentaTicketAcciones {
public:
    struct Llamada {
        QString accion; // "imprimir" or "whatsapp"
        QString folio;
        QString telefono;
    };

    bool imprimir(const VentaTicket &venta, const Row &configuracion) override;
    bool imprimirYAvisar(const VentaTicket &venta, const Row &configuracion, AlImprimir alTerminar) override;
    bool enviarWhatsApp(const VentaTicket &venta) override;

    const QList<Llamada> &llamadas() const { return m_llamadas; }
    // The tickets handed over, in call order (prints and sendings alike).
    const QList<VentaTicket> &tickets() const { return m_tickets; }
    void limpiar()
    {
        m_llamadas.clear();
        m_tickets.clear();
        m_inicia = false;
        m_resultado = {ResultadoImpresion::Estado::Impreso, ResultadoImpresion::Ruta::Directa, {}};
    }
    // Tests: answer as a working ticket service would (the action started) and, for a
    // print, end it with `resultado` (printed unless told otherwise).
    void setInicia(bool inicia) { m_inicia = inicia; }
    void setResultado(const ResultadoImpresion &resultado) { m_resultado = resultado; }

    // The one the sale screen uses unless it is given another.
    static VentaTicketRegistro &predeterminado();

private:
    QList<Llamada> m_llamadas;
    QList<VentaTicket> m_tickets;
    bool m_inicia = false;
    ResultadoImpresion m_resultado{ResultadoImpresion::Estado::Impreso, ResultadoImpresion::Ruta::Directa, {}};
};
