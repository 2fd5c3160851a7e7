// An "app" left in the data folder of some other current folder. The host must never load
// it; if it is loaded, its entry leaves a mark beside that data folder and starts nothing.

#include "app_entry.h"

#include <QFile>
#include <QString>

extern "C" Q_DECL_EXPORT QWidget *ravelto_app_main(const char *assetsPath, int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    QFile mark(QString::fromUtf8(assetsPath ? assetsPath : ".") + QStringLiteral("/../foreign_app_loaded"));
    mark.open(QIODevice::WriteOnly);
    return nullptr;
}
