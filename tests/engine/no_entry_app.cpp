// A library that loads but does not export the application's entry.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int ravelto_otra_funcion()
{
    return 0;
}
