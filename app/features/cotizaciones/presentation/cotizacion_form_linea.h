#pragma once

#include "database/cotizaciones/partida_cotizacion.h"
#include "utils/producto_search_helper.h"

#include <QFont>
#include <QWidget>
#include <QStringList>

#include <functional>

class QAbstractButton;

// One line of the quote editor. Its texts, tile and frame are painted and its buttons placed
// by hand: a 30-line quote opened with some 350 labels and layouts, each polished and laid
// out when the editor showed. The buttons (minus and plus on parts, remove on all) stay real
// buttons, reached by Tab and pressed with Space, that paint themselves (no sheet to match).
class FilaPartidaCotizacion : public QWidget {
public:
    FilaPartidaCotizacion(const PartidaCotizacion &partida, int indice, bool angosto,
                          std::function<void(int delta)> cambiar, std::function<void()> quitar, QWidget *parent);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where everything of the line goes at one width.
    struct Medidas {
        QStringList descripcion;
        QStringList badge;
        int textoX = 0, textoAncho = 0;
        int alto = 0;
        int filaAlto = 0;   // of the first row (tile, texts and, when wide, the controls)
        int controlesX = 0; // minus, quantity, plus
        int controlesY = 0;
        int importeX = 0;
        int quitarX = 0, quitarY = 0;
    };
    // Measured once per width: a layout asks the same width several times.
    const Medidas &medidas(int ancho) const;
    Medidas medir(int ancho) const;

    PartidaCotizacion m_partida;
    bool m_angosto;
    QString m_origen, m_precio, m_cantidad, m_importe;
    // Each text measured once: most fit their room whole, and then need no wrap or cut.
    int m_anchoDescripcion = 0, m_anchoOrigen = 0, m_anchoPrecio = 0, m_anchoCantidad = 0, m_anchoImporte = 0;
    bool m_conBadge = false;
    BadgeCompatibilidad m_badge;
    QFont m_fuenteBadge;
    int m_altoBadge = 0, m_anchoBadge = 0;
    QAbstractButton *m_menos = nullptr;
    QAbstractButton *m_mas = nullptr;
    QAbstractButton *m_quitar = nullptr;
    mutable int m_anchoMedido = -1;
    mutable Medidas m_medidas;
};
