// The application's entry, called once by the engine with the asset folder and the
// entry arguments (which the application does not read).

#include "app_entry.h"
#include "core/database/database_helper.h"
#include "core/navigation/page_stack.h"
#include "core/platform/http_client_factory.h"
#include "core/utils/app_paths.h"
#include "core/utils/instancia_unica.h"
#include "core/utils/traducciones_qt.h"
#include "core/widgets/aplicar_tema.h"
#include "features/onboarding/presentation/splash_screen.h"

#include <QApplication>
#include <QMessageBox>

#include <memory>

namespace {
QWidget *buildRootView(std::unique_ptr<InstanciaUnica> instancia)
{
    auto *stack = new PageStack;
    stack->setWindowTitle(QStringLiteral("Ravelto Taller & Tienda"));
    // The data store lives as long as the root view: the engine destroys the view before
    // the Qt application object, so the connection closes while Qt Sql still exists. The
    // folder's lock goes after the connection.
    auto *almacen = new DatabaseHelper;
    QObject::connect(stack, &QObject::destroyed, [almacen, candado = instancia.release()] {
        delete almacen;
        delete candado;
    });
    stack->push(new SplashScreen);
    return stack;
}

// Before the database or any screen: a second copy on the same data folder says so and
// ends with nothing opened.
std::unique_ptr<InstanciaUnica> tomarCarpetaDeDatos()
{
    const QString carpeta = AppPaths::documentsDir();
    auto instancia = std::make_unique<InstanciaUnica>(carpeta);
    const InstanciaUnica::Resultado resultado = instancia->tomar();
    if (resultado == InstanciaUnica::Resultado::Tomada)
        return instancia;
    QMessageBox::warning(nullptr, QStringLiteral("Ravelto Taller & Tienda"),
                         InstanciaUnica::mensaje(resultado, carpeta));
    return nullptr;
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
        cargarTraduccionesQt(app, AppPaths::assetsDir());
        aplicarTema(app);
        std::unique_ptr<InstanciaUnica> instancia = tomarCarpetaDeDatos();
        if (!instancia)
            return nullptr;
        return buildRootView(std::move(instancia));
    } catch (...) {
        return nullptr;
    }
}
