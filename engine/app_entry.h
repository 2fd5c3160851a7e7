#pragma once

// The entry that the application library exports and the engine calls.
//
// `assetsPath` is the asset folder (UTF-8), `argv` the entry arguments (UTF-8, without the
// program path). The entry returns the root view, parentless, or null when it cannot start.
// It must not let an exception escape.

class QWidget;

extern "C" {
using RaveltoAppEntry = QWidget *(*)(const char *assetsPath, int argc, const char *const *argv);
}

#define RAVELTO_APP_ENTRY_SYMBOL "ravelto_app_main"
