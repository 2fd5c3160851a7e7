#include "partida_dialogs.h"

// Stand-in until the line dialogs land.
namespace PartidaDialogs {

void refaccionExterna(QWidget *, const QString &, std::function<bool(const RefaccionExternaCapturada &)>) {}
void manoObra(QWidget *, const QString &, const QString &, std::function<bool(const ManoObraCapturada &)>) {}

} // namespace PartidaDialogs
