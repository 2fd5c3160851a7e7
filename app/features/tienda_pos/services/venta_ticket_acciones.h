#pragma once

#include "database/row.h"
#include "database/ventas/venta_types.h"

#include <QList>
#include <QString>

#include <optional>

// A stored sale as its ticket needs it: what the store answered and what the screen
// showed (lines, link folio, customer, tier, discount).
struct VentaTicket {
    VentaRegistrada venta;
    QList<LineaVenta> lineas;
    QString folioVinculo;
    QString clienteNombre;
    QString clienteTelefono;
    std::optional<qint64> clienteId; // the registered customer, for the phone dialog's save
    QString tipoPrecio;
    double porcentajeDescuento = 0.0;

    // The ticket's sale map and item maps.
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
    bool enviarWhatsApp(const VentaTicket &venta) override;

    const QList<Llamada> &llamadas() const { return m_llamadas; }
    void limpiar()
    {
        m_llamadas.clear();
        m_inicia = false;
    }
    // Tests: answer as a working ticket service would (the action started).
    void setInicia(bool inicia) { m_inicia = inicia; }

    // The one the sale screen uses unless it is given another.
    static VentaTicketRegistro &predeterminado();

private:
    QList<Llamada> m_llamadas;
    bool m_inicia = false;
};
