// The sale screen's product views: a catalogue product seen large, the supplier catalogue
// query and a supplier item's card (kept apart from the sale itself).
#include "features/tienda_pos/presentation/consulta_externa_dialog.h"
#include "features/tienda_pos/presentation/detalle_producto_dialog.h"
#include "features/tienda_pos/presentation/ficha_proveedor_dialog.h"
#include "features/tienda_pos/presentation/pos_screen.h"
#include "features/tienda_pos/services/ficha_producto.h"

#include <QLineEdit>
#include <QPointer>

void PosScreen::_mostrarModalDetalleFoto(const ProductoPos &producto)
{
    auto *dialogo = new DetalleProductoDialog(this, FichaProducto::deProducto(producto), this);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

void PosScreen::_mostrarModalConsultaExterna()
{
    QPointer<PosScreen> self(this);
    auto *dialogo = new ModalConsultaExternaDialog(
        this, m_buscador->text().trimmed(), [self](const ProductoExterno &producto, bool autoCompartir) {
            if (self)
                self->_mostrarModalDetalleFotoExterno(producto, autoCompartir);
        });
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}

void PosScreen::_mostrarModalDetalleFotoExterno(const ProductoExterno &producto, bool autoCompartir)
{
    // Over the query dialog, which stays open beneath it.
    QWidget *encima = this;
    if (auto *consulta = findChild<ModalConsultaExternaDialog *>(); consulta && consulta->isVisible())
        encima = consulta;
    auto *dialogo = new FichaProveedorDialog(encima, producto, autoCompartir);
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->open();
}
