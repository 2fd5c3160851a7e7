#pragma once

#include "features/tienda_pos/services/venta_ticket_acciones.h"
#include "widgets/dialogo_superpuesto.h"

#include <functional>

// The sale's result: folio, amount, method, change or credit account, the link it
// closed, and the ticket's buttons. A click outside does not close it.
class VentaExitosaDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    enum class Vinculo { Ninguno, Cotizacion, Orden };

    VentaExitosaDialog(QWidget *parent, const VentaTicket &venta, Vinculo vinculo);

    // The last line follows the ticket's print: sent, then what the printer answered. The
    // sale is stored whatever it says.
    void impresionEnCurso();
    void mostrarImpresion(const ResultadoImpresion &resultado, bool automatica);
    QString textoImpresion() const;

    std::function<void()> onWhatsApp;
    std::function<void()> onImprimir;

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void ponerPie(const QString &texto, const QColor &color);

    class QLabel *m_pie = nullptr;
};
