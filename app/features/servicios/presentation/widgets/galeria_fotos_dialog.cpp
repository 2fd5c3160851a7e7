#include "galeria_fotos_dialog.h"

// Stand-in until the viewer lands.
void GaleriaFotosDialog::show(QWidget *, const QStringList &, const QString &, int) {}
