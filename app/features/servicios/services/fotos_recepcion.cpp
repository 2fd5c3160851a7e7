#include "features/servicios/services/fotos_recepcion.h"

// Stand-in until the photo reader lands.
namespace FotosRecepcion {

QStringList leer(const QVariant &) { return {}; }
QString aJson(const QStringList &) { return QStringLiteral("[]"); }
std::optional<QString> prepararFoto(const QByteArray &) { return std::nullopt; }

} // namespace FotosRecepcion
