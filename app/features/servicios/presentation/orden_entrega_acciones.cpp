#include "orden_entrega_acciones.h"

// Stand-in until the delivery actions land.
namespace OrdenEntregaAcciones {

void entregarACredito(QWidget *, const Row &, std::function<void()>) {}
void confirmarCancelacion(QWidget *, const Row &, std::function<void()>) {}
void cobrarEnPos(QWidget *, const Row &, const Rows &, std::function<void()>) {}

} // namespace OrdenEntregaAcciones
