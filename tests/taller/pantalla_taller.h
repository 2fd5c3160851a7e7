#pragma once

// The workshop screens' tests: their surroundings and the finders they share.

#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace TallerPantalla {

inline QString texto(const QWidget *dentro, const QString &nombre)
{
    auto *label = dentro ? dentro->findChild<QLabel *>(nombre) : nullptr;
    return label ? label->text() : QStringLiteral("<sin %1>").arg(nombre);
}

inline void pulsar(QWidget *dentro, const QString &nombre)
{
    auto *b = dentro ? dentro->findChild<QAbstractButton *>(nombre) : nullptr;
    QVERIFY2(b, qPrintable(nombre));
    QVERIFY2(b->isEnabled(), qPrintable(nombre));
    b->click();
    asentar();
}

inline void teclear(QWidget *dentro, const QString &nombre, const QString &valor)
{
    auto *campo = dentro ? dentro->findChild<QLineEdit *>(nombre) : nullptr;
    QVERIFY2(campo, qPrintable(nombre));
    campo->selectAll();
    campo->del();
    // QTest types ASCII only; other text goes in as one edit.
    bool ascii = true;
    for (QChar c : valor)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(campo, valor);
    else
        campo->insert(valor);
}

// A screen shown at a size and settled after its first load.
template <typename S>
struct Mostrada {
    Mostrada(int ancho, int alto)
    {
        screen = new S;
        screen->resize(ancho, alto);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        asentar(6);
        QVERIFY(!screen->cargando());
    }
    ~Mostrada() { delete screen; }
    Mostrada(const Mostrada &) = delete;
    Mostrada &operator=(const Mostrada &) = delete;

    S *screen = nullptr;
};

// Each case's folders, clock and recording plug-ins, an empty snack-bar log and no answer queued.
struct Entorno {
    void iniciar(const QDateTime &ahora = TestEnv::defaultNow())
    {
        env = std::make_unique<TestEnv>(ahora);
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        fakes = installFakePlugins();
        SnackBar::clearLog();
        Confirmacion::setNextAnswer(std::nullopt);
    }
    void terminar()
    {
        SnackBar::dismissCurrent();
        asentar();
        fakes = {};
        env.reset();
    }
    std::unique_ptr<TestEnv> env;
    FakePlugins fakes;
};

} // namespace TallerPantalla
