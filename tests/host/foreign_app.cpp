// An "app" left in the data folder of some other current folder. The host must never load
// it; if it is loaded, its entry leaves a mark beside that data folder and starts nothing.

#include "app_entry.h"

#include <QtGlobal>

#include <cstdio>
#include <string>

extern "C" Q_DECL_EXPORT QWidget *ravelto_app_main(const char *assetsPath, int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    const std::string mark = std::string(assetsPath ? assetsPath : ".") + "/../foreign_app_loaded";
    if (FILE *file = std::fopen(mark.c_str(), "w"))
        std::fclose(file);
    return nullptr;
}
