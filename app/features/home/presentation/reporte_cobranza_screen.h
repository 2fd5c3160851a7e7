#pragma once

#include "database/reportes/reportes_types.h"
#include "database/row.h"

#include <QWidget>

class MarcoReporte;
class TandasReporte;
class QLabel;
class QVBoxLayout;
class QWidget;

// The receivables: every service order with a balance still to pay, largest first, with
// the total owed and the customers owing it; a payment reminder by WhatsApp and the order's
// detail from each, and the list as a letter PDF.
class ReporteCobranzaScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReporteCobranzaScreen(QWidget *parent = nullptr);

    MarcoReporte *marco() const { return m_marco; }
    const OrdenesPorCobrar &ordenes() const { return m_ordenes; }
    const ResumenCobranza &resumen() const { return m_resumen; }

private:
    void _cargarDatos();
    void _mostrar();
    void _enviarWhatsAppRecordatorio(const OrdenPorCobrar &orden);
    void _abrirOrden(qint64 id);
    void _imprimirReportePDF();
    QWidget *_tarjetaOrden(const OrdenPorCobrar &orden, QWidget *parent);

    MarcoReporte *m_marco = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_clientes = nullptr;
    QWidget *m_vacio = nullptr;
    QWidget *m_lista = nullptr;
    QVBoxLayout *m_columnaLista = nullptr;
    TandasReporte *m_tandas = nullptr;
    QLabel *m_pieClientes = nullptr;
    QLabel *m_pieTotal = nullptr;
    OrdenesPorCobrar m_ordenes;
    ResumenCobranza m_resumen;
};
