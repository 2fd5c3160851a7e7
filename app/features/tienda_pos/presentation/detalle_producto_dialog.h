#pragma once

#include "features/tienda_pos/services/ficha_producto.h"
#include "widgets/dialogo_superpuesto.h"

#include <QPointer>

class QPushButton;
class QVBoxLayout;
class VisorFoto;

// The data part of a product's view: code tag and price, description and compatibility
// (two lines each at `ancho`), and the buttons "WhatsApp" and "Copiar Ficha".
struct PanelFicha {
    QVBoxLayout *layout = nullptr;
    QPushButton *whatsapp = nullptr;
    QPushButton *copiar = nullptr;
};
PanelFicha panelFicha(QWidget *caja, const FichaProducto::Datos &datos, int ancho, const QColor &verdeWhatsApp);

// A catalogue product seen large from the sale screen: its photo (zoomable), code, price,
// description and compatibility, and its data sent to WhatsApp or copied for any chat.
// Its messages show on `pantalla` (the sale screen), only while that is shown.
class DetalleProductoDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    DetalleProductoDialog(QWidget *parent, const FichaProducto::Datos &datos, QWidget *pantalla);

    const QString &texto() const { return m_texto; }
    VisorFoto *visor() const { return m_visor; }

    void _enviarWhatsApp();
    void _copiarFicha();

protected:
    QRect geometriaPanel(const QSize &area) const override;

private:
    FichaProducto::Datos m_datos;
    QString m_texto; // built once, when the view opens
    QPointer<QWidget> m_pantalla;
    VisorFoto *m_visor = nullptr;
};
