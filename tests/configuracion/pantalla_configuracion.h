/*
 * Puts the settings screen on a shown page stack and lets tests read, press and type into it by
 * object name. A test calls iniciar() on its Entorno before it makes a Pantalla, because the
 * screen starts loading while that constructor runs, and terminar() comes once the Pantalla is
 * gone. Reading helpers give a marker text or null for a missing widget, while the acting helpers
 * record a test failure. Presses and taps end in asentar(), before the caller checks what they
 * did.
 */
#pragma once

// The settings screen on a page stack, as the dashboard pushes it, with the finders its
// tests share.

#include "database/database_helper.h"
#include "features/configuracion/presentation/configuracion_general_screen.h"
#include "navigation/page_stack.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace ConfigPantalla {

inline QString texto(QWidget *dentro, const QString &nombre)
{
    // A missing label gives a marker such as "<sin cuentaProveedores>", so the failed comparison
    // names the widget and no null pointer is followed.
    auto *label = dentro ? dentro->findChild<QLabel *>(nombre) : nullptr;
    return label ? label->text() : u"<sin %1>"_s.arg(nombre);
}

// A text a provider card paints, as the card tells it.
inline QString dato(QWidget *tarjeta, const char *nombre)
{
    const QVariant v = tarjeta ? tarjeta->property(nombre) : QVariant();
    return v.isValid() ? v.toString() : u"<sin %1>"_s.arg(QLatin1StringView(nombre));
}

inline void pulsar(QWidget *dentro, const QString &nombre)
{
    auto *b = dentro ? dentro->findChild<QAbstractButton *>(nombre) : nullptr;
    QVERIFY2(b, qPrintable(nombre));
    // click() does nothing on a disabled button, so without this check the failure would show up
    // later, far from its cause.
    QVERIFY2(b->isEnabled(), qPrintable(nombre));
    b->click();
    asentar();
}

// A tap on a card-like control (chips, rows).
inline void tocar(QWidget *w)
{
    QVERIFY(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, 6));
    asentar();
}

inline void teclear(QWidget *dentro, const QString &nombre, const QString &valor)
{
    QWidget *campo = dentro->findChild<QWidget *>(nombre);
    QVERIFY2(campo, qPrintable(nombre));
    // The name may belong to the line edit itself or to a compound field around one, such as
    // CampoFormulario.
    auto *edit = qobject_cast<QLineEdit *>(campo);
    if (!edit)
        edit = campo->findChild<QLineEdit *>();
    QVERIFY2(edit, qPrintable(nombre));
    edit->clear();
    QTest::keyClicks(edit, valor);
}

struct Pantalla {
    explicit Pantalla(int ancho = 1280, int alto = 900)
    {
        stack = new PageStack;
        stack->resize(ancho, alto);
        // A blank page lies underneath, so the settings screen is at depth 2 and a screen opened
        // from it at depth 3.
        stack->push(new QWidget);
        screen = new ConfiguracionGeneralScreen;
        stack->push(screen);
        stack->show();
        QVERIFY(QTest::qWaitForWindowExposed(stack));
        asentar(6);
        QTRY_VERIFY(!screen->cargando());
        asentar(4);
    }
    ~Pantalla() { delete stack; }
    // The destructor deletes the stack, so a copy would delete it a second time.
    Pantalla(const Pantalla &) = delete;
    Pantalla &operator=(const Pantalla &) = delete;

    template <typename T = QWidget> T *w(const QString &nombre) const { return screen->findChild<T *>(nombre); }
    QList<QWidget *> filasImpresora() const { return screen->findChildren<QWidget *>(u"filaImpresora"_s); }
    QWidget *tarjetaProveedor(const QString &nombre) const
    {
        // isVisibleTo() leaves out hidden cards without asking whether the window itself is on
        // view.
        for (QWidget *t : screen->findChildren<QWidget *>(u"tarjetaProveedor"_s))
            if (t->isVisibleTo(screen) && dato(t, "nombre") == nombre)
                return t;
        return nullptr;
    }
    QList<QWidget *> tarjetasProveedor() const
    {
        QList<QWidget *> r;
        for (QWidget *t : screen->findChildren<QWidget *>(u"tarjetaProveedor"_s))
            if (t->isVisibleTo(screen))
                r << t;
        return r;
    }
    // The screenshot of the whole form, not only what the window shows.
    QString foto(const QString &nombre) const
    {
        auto *columna = screen->findChild<QWidget *>(u"lienzoConfiguracion"_s);
        return saveScreenshot(columna ? columna : static_cast<QWidget *>(screen), nombre);
    }

    PageStack *stack = nullptr;
    ConfiguracionGeneralScreen *screen = nullptr;
};

inline QWidget *dialogoAbierto(const QString &nombre)
{
    // Dialogs are windows of their own, so they are looked for among the top-level widgets and not
    // under the screen.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == nombre && w->isVisible())
            return w;
    return nullptr;
}

struct Entorno {
    void iniciar()
    {
        env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        fakes = installFakePlugins();
        SnackBar::clearLog();
    }
    void terminar()
    {
        SnackBar::dismissCurrent();
        asentar();
        // Taken down in the reverse order of iniciar(): the fakes go before the environment.
        fakes = {};
        env.reset();
    }
    std::unique_ptr<TestEnv> env;
    FakePlugins fakes;
};

} // namespace ConfigPantalla
