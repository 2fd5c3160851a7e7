#pragma once

#include "database/row.h"

#include <functional>

class QWidget;

// The order detail's three ways out of the workshop: delivery on credit, cancellation, and
// the hand-over of the balance to the sale screen. Each asks what it needs over `pantalla`,
// writes through the store, reports with a snack-bar, and calls `recargar` after a write (or,
// for the hand-over, when the sale screen closes); never after `pantalla` is gone.
namespace OrdenEntregaAcciones {

void entregarACredito(QWidget *pantalla, const Row &orden, std::function<void()> recargar);
void confirmarCancelacion(QWidget *pantalla, const Row &orden, std::function<void()> recargar);
void cobrarEnPos(QWidget *pantalla, const Row &orden, const Rows &partidas, std::function<void()> recargar);

} // namespace OrdenEntregaAcciones
