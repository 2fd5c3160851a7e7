#pragma once

#include "features/tienda_pos/services/catalogo_externo_service.h"
#include "widgets/dialogo_superpuesto.h"

class QFrame;
class QPushButton;
class VisorFoto;

// A supplier item as a card that can be sent as a picture: photo and data strip, painted
// to a PNG and handed to the share sheet; its data copied without supplier or links.
// One share at a time: a press while one is under way does nothing.
class FichaProveedorDialog : public DialogoSuperpuesto {
    Q_OBJECT
public:
    static constexpr int kAnchoEstrecho = 600;
    static constexpr int kEsperaPintadoMs = 300;
    static constexpr double kEscalaCaptura = 2.5;

    // With `autoCompartir` the photo share starts by itself once the card is first shown.
    FichaProveedorDialog(QWidget *parent, const ProductoExterno &producto, bool autoCompartir = false);

    void ejecutarCompartirFoto();
    void _copiarDatos();
    bool compartiendo() const { return m_compartiendo; }
    const QString &texto() const { return m_texto; }
    // The card as the share sends it (photo and data strip, no buttons).
    QByteArray pngTarjeta() const;

protected:
    QRect geometriaPanel(const QSize &area) const override;
    void showEvent(QShowEvent *event) override;

private:
    void capturarYCompartir();
    void terminarCompartir();

    ProductoExterno m_producto;
    QString m_texto;
    bool m_autoCompartir = false;
    bool m_compartiendo = false;
    QFrame *m_tarjeta = nullptr;
    VisorFoto *m_visor = nullptr;
    QPushButton *m_botonFoto = nullptr;
};
