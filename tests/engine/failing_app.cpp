/*
 * Exports the application's entry but hands back a null widget.
 */
#include "app_entry.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT QWidget *ravelto_app_main(const char *, int, const char *const *)
{
    return nullptr;
}
