#pragma once

#include <QString>

class QCoreApplication;

// Qt's own texts (the buttons of its dialogs, the file, folder and print dialogs, the menu
// of a text field) in Spanish. The copy packaged in the asset folder's "translations" is
// read first, then Qt's own folder; false when neither holds them (logged).
bool cargarTraduccionesQt(QCoreApplication *app, const QString &carpetaAssets);
