#pragma once

#include <QStringList>

#include <functional>

class QWidget;

// Adding reception photos: the sheet that chooses camera or stored images, the picker, and
// each photo prepared for storing. At most FotosRecepcion::kMaximoFotos in all.
namespace AgregarFotos {

// `yaTiene`: the photos the order holds now. `alAgregar` gets the new photos' texts, in order,
// once, and never after `pantalla` is gone; nothing is called when none was added.
void abrir(QWidget *pantalla, int yaTiene, std::function<void(const QStringList &nuevas)> alAgregar);

} // namespace AgregarFotos
