#pragma once

#include "database/ventas/venta_historial.h"
#include "features/tienda_pos/presentation/venta_ticket_sheet.h"

#include <QPointer>
#include <QWidget>

class AppBar;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class VentaTicketAcciones;
class VentasHistorialModelo;

// Every counter sale ever stored, newest first, a page at a time: searched by folio,
// filtered by state; a sale's ticket with its reprint, WhatsApp, whole cancellation and
// the return of pieces of one line.
class VentasHistorialScreen : public QWidget {
    Q_OBJECT
public:
    explicit VentasHistorialScreen(QWidget *parent = nullptr);

    // The ticket service; the stand-in that records calls until one is given.
    void setAccionesTicket(VentaTicketAcciones *acciones) { m_acciones = acciones; }

    static constexpr int kPagina = 50;

    // The sheet on screen, or null.
    VentaTicketSheet *ticketAbierto() const { return m_sheet; }
    // Whether something was cancelled or returned since the screen opened (the sale screen
    // then reloads its stock).
    bool huboCambios() const { return m_huboCambios; }

private:
    void _cargarVentas();
    void _cargarClaves();
    void _filtrarVentas();
    void _verMas();
    void _mostrar(const QList<VentaHistorial> &ventas, bool reemplazar, qsizetype totalFiltradas);
    void _mostrarError(const std::exception &error);
    void _mostrarDetalleTicket(qint64 ventaId);
    void _imprimir(qint64 ventaId, QWidget *ancla);
    void _imprimir(const DetalleVenta &venta, QWidget *ancla);
    void _enviarWhatsApp(const DetalleVenta &venta, QWidget *ancla);
    void _confirmarCancelacionTotal(VentaTicketSheet *sheet);
    void _procesarDevolucionParcial(VentaTicketSheet *sheet, const LineaHistorial &linea);
    void _trasCambio(VentaTicketSheet *sheet, qint64 ventaId, bool cancelada);
    QWidget *_buildChips();
    QWidget *_buildLista();
    VentaTicketAcciones *acciones() const;

    AppBar *m_appBar = nullptr;
    QLineEdit *m_busqueda = nullptr;
    QButtonGroup *m_chips = nullptr;
    FiltroEstadoVenta m_filtro = FiltroEstadoVenta::Todos;
    QStackedWidget *m_cuerpo = nullptr;
    QListView *m_lista = nullptr;
    VentasHistorialModelo *m_modelo = nullptr;
    QPushButton *m_verMas = nullptr;
    QLabel *m_cuenta = nullptr;
    QLabel *m_error = nullptr;

    BuscadorVentas m_buscador;
    QList<qint64> m_ids; // the filtered sales, when the search keys are read
    bool m_porClaves = false;
    qsizetype m_mostradas = 0;
    bool m_hayMas = false;
    bool m_huboCambios = false;
    QPointer<VentaTicketSheet> m_sheet;
    VentaTicketAcciones *m_acciones = nullptr;
};
