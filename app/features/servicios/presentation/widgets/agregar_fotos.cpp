#include "agregar_fotos.h"

// Stand-in until the photo sheet lands.
namespace AgregarFotos {

void abrir(QWidget *, int, std::function<void(const QStringList &)>) {}

} // namespace AgregarFotos
