// The application's entry, called once by the engine with the asset folder and the
// entry arguments (which the application does not read).

#include "app_entry.h"
#include "core/database/database_helper.h"
#include "core/navigation/page_stack.h"
#include "core/platform/http_client_factory.h"
#include "core/widgets/aplicar_tema.h"
#include "core/utils/app_paths.h"
#include "features/onboarding/presentation/splash_screen.h"

#include <QApplication>

namespace {
QWidget *buildRootView()
{
    auto *stack = new PageStack;
    stack->setWindowTitle(QStringLiteral("Ravelto Taller & Tienda"));
    // The data store lives as long as the root view: the engine destroys the view before
    // the Qt application object, so the connection closes while Qt Sql still exists.
    auto *almacen = new DatabaseHelper;
    QObject::connect(stack, &QObject::destroyed, [almacen] { delete almacen; });
    stack->push(new SplashScreen);
    return stack;
}
} // namespace

extern "C" Q_DECL_EXPORT QWidget *ravelto_app_main(const char *assetsPath, int argc, const char *const *argv)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    try {
        // First, so every HTTP client made later goes through the factory.
        MyHttpOverrides::install();
        auto *app = qobject_cast<QApplication *>(QApplication::instance());
        if (!app)
            return nullptr;
        AppPaths::setAssetsDir(QString::fromUtf8(assetsPath ? assetsPath : ""));
        aplicarTema(app);
        return buildRootView();
    } catch (...) {
        return nullptr;
    }
}
