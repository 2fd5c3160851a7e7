#pragma once

#include "database/ventas/venta_types.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class Database;

// Which sales the history lists.
enum class FiltroEstadoVenta { Todos, Completadas, Canceladas };

// A sale as the history lists it: its stored values, with the stored defaults applied
// (no state reads "completada", no method "efectivo").
struct VentaHistorial {
    qint64 id = 0;
    QString folio;
    QString fecha;
    QString estado;
    double total = 0.0;
    QString formaPago;
    QString clienteNombre;
    qint64 clienteId = 0;
    QString canceladaMotivo;

    // Cancelled when the state is "cancelada" in any letter case, as the cash summaries
    // read it (a sale they leave out is never offered for cancelling again); any other
    // value is a completed sale.
    bool cancelada() const { return estado.compare(QStringLiteral("cancelada"), Qt::CaseInsensitive) == 0; }
};

// One stored line of a sale.
struct LineaHistorial {
    qint64 id = 0;
    qint64 productoId = 0; // 0: no catalogue product
    QString clave;
    QString descripcion;
    double cantidad = 0.0;
    double cantidadDevuelta = 0.0;
    double precioUnitario = 0.0;
    double importe = 0.0;
    // The code and description as stored, before the defaults above: a reprinted ticket
    // shows the line as the first print did.
    QString claveGuardada;
    QString descripcionGuardada;

    double pendiente() const { return qMax(0.0, cantidad - cantidadDevuelta); }
};

// A stored sale with its lines, as the ticket sheet and the reprint need it.
struct DetalleVenta {
    VentaHistorial venta;
    double subtotal = 0.0;
    double descuento = 0.0;
    double recibido = 0.0;
    double cambio = 0.0;
    double porcentajeDescuento = 0.0;
    QString tipoPrecio;
    QString folioVinculo; // the quote or service order the sale was linked to
    qint64 ordenServicioId = 0;
    QString clienteTelefono; // of the customer row, empty when gone or without a phone
    qint64 corteId = 0;      // 0: the sale is in the open shift
    QList<LineaHistorial> lineas;
};

// A return of pieces of one line.
struct Devolucion {
    qint64 lineaId = 0;
    double cantidad = 0.0;
    QString motivo;
    bool reintegrar = true; // put the pieces back into sellable stock
};

// What a cancellation or a return handed back. All amounts in cents.
struct ResultadoDevolucion {
    QString folio;
    double piezas = 0.0;      // pieces returned (for a cancellation: put back pending)
    qint64 valor = 0;         // what the returned pieces were worth, at the sale's prices
    qint64 rebajaCredito = 0; // taken off the customer's credit account
    qint64 reembolso = 0;     // money handed back
    qint64 movimientoId = 0;  // the cash withdrawal booked for it, 0 when none was needed
};

// The history's rules that the screen shows before the store applies them.
namespace VentaDevoluciones {

// The return dialog's reasons, in order; the first is preselected.
QStringList motivos();
// Whether choosing `motivo` turns the restock switch off (a damaged piece).
bool apagaReintegro(const QString &motivo);

// What `piezas` of a line at `precioUnitario` are worth on a sale of `subtotal` and
// `total` (cents): the sale's discount applies to them as to the whole ticket.
qint64 valorPiezas(double piezas, double precioUnitario, qint64 subtotal, qint64 total);

// What returning `cantidad` more pieces of `linea` hands back, before any credit: the
// value of the pieces returned after less the value before, so the refunds of a line
// add up to the value of all its returned pieces.
qint64 valorDevolucion(const DetalleVenta &venta, const LineaHistorial &linea, double cantidad);

} // namespace VentaDevoluciones

// The history's search: every sale's folio, folded once when the list opens, in the
// list's order (newest first by `fecha`, then by id), filtered in memory at each keystroke.
class BuscadorVentas {
public:
    // Reads the keys of every sale. A failed read throws and leaves the keys as they were.
    void cargar(Database &db);
    bool cargado() const { return m_cargado; }
    qsizetype total() const { return qsizetype(m_ids.size()); }

    // The ids of the sales whose folded folio holds the folded, trimmed `texto` and whose
    // state passes `estado`, in list order; all of that state for a blank text.
    QList<qint64> filtrar(const QString &texto, FiltroEstadoVenta estado);

    // A cancellation seen by the list without reading the keys again.
    void marcarCancelada(qint64 id);

private:
    // The folios in one text, each folded as UTF-8 and closed by a NUL, so a search is one
    // pass over it rather than a search per sale.
    std::string m_folios;
    std::vector<quint32> m_inicios; // where each sale's folio starts; one more at the end
    std::vector<qint64> m_ids;
    std::vector<char> m_canceladas;
    bool m_cargado = false;
    // The last answer, as positions in list order: a text that extends the last one is
    // looked for only among the sales that held it.
    std::string m_ultimoTexto;
    FiltroEstadoVenta m_ultimoEstado = FiltroEstadoVenta::Todos;
    std::vector<qint32> m_ultimo;
    bool m_hayUltimo = false;
};
