/*
 * Shows the accounts screen on top of the seeded database and drives it through the object names
 * of its widgets. Entorno prepares the environment around a test, and Pantalla owns the screen
 * during it. Data should be seeded before a Pantalla is built, since its constructor waits for the
 * first load; later changes need actualizar. The finders look widgets up at the moment of the
 * call, so call them again after a reload.
 */
#pragma once

// The accounts screen shown as the cashier meets it, with the finders its tests share.

#include "creditos_fixture.h"
#include "features/creditos/presentation/abono_credito_dialog.h"
#include "features/creditos/presentation/config_credito_dialog.h"
#include "features/creditos/presentation/creditos_cuentas_screen.h"
#include "features/creditos/presentation/creditos_tarjetas.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace CreditosPrueba;

namespace CreditosPantalla {

inline QString texto(QWidget *dentro, const QString &nombre)
{
    // A missing label gives "<sin nombre>" with the name filled in, so a failed comparison tells
    // which widget was absent instead of crashing.
    auto *label = dentro ? dentro->findChild<QLabel *>(nombre) : nullptr;
    return label ? label->text() : u"<sin %1>"_s.arg(nombre);
}

// Owns the screen and, through it, the dialogs opened as its children. Copying is disabled because
// two copies would delete the same screen.
struct Pantalla {
    explicit Pantalla(int ancho = 1280, int alto = 800)
    {
        screen = new CreditosCuentasScreen;
        screen->resize(ancho, alto);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        // Lets the first load finish; the check below stops a test from reading a half-loaded
        // screen.
        asentar(6);
        QVERIFY(!screen->cargando());
    }
    ~Pantalla() { delete screen; }
    Pantalla(const Pantalla &) = delete;
    Pantalla &operator=(const Pantalla &) = delete;

    // The search stays inside the named list because cards called tarjetaCuenta also appear in the
    // account statement sheet. An unknown list gives no cards, and the order is that of the child
    // widgets.
    QList<QFrame *> tarjetas(const QString &lista, const QString &nombre) const
    {
        QList<QFrame *> visibles;
        auto *l = screen->findChild<ListaCreditos *>(lista);
        if (!l)
            return visibles;
        for (QFrame *f : l->findChildren<QFrame *>(nombre))
            visibles << f;
        return visibles;
    }
    QList<QFrame *> clientes() const { return tarjetas(u"listaClientesCredito"_s, u"tarjetaCliente"_s); }
    QList<QFrame *> cuentas() const { return tarjetas(u"listaCuentasCredito"_s, u"tarjetaCuenta"_s); }
    QList<QFrame *> abonosEnLista() const { return tarjetas(u"listaAbonosCredito"_s, u"tarjetaAbono"_s); }
    // Finds a card by its id property. Null means the customer has no card now, for example
    // because a filter hides him.
    QFrame *cliente(qint64 id) const
    {
        for (QFrame *f : clientes())
            if (f->property("clienteId").toLongLong() == id)
                return f;
        return nullptr;
    }
    QFrame *cuenta(qint64 id) const
    {
        for (QFrame *f : cuentas())
            if (f->property("cuentaId").toLongLong() == id)
                return f;
        return nullptr;
    }
    QString metrica(const QString &nombre) const { return texto(screen->findChild<QFrame *>(nombre), u"valor"_s); }
    // A missing badge and a blank one both give an empty string.
    QString badge(const QString &nombre) const
    {
        auto *b = screen->findChild<QLabel *>(nombre);
        return b ? b->text() : QString();
    }
    // isVisibleTo asks about the label relative to its list, so this also works for a list on a
    // tab that is not in front. The list itself must exist.
    QString vacio(const QString &lista) const
    {
        auto *l = screen->findChild<ListaCreditos *>(lista);
        auto *t = l->findChild<QLabel *>(u"vacioTitulo"_s);
        return t->isVisibleTo(l) ? t->text() : QString();
    }
    void pestana(int i) const
    {
        screen->findChild<QTabBar *>(u"pestanasCreditos"_s)->setCurrentIndex(i);
        asentar();
    }
    void actualizar() const
    {
        screen->findChild<QToolButton *>(u"btnActualizarSaldos"_s)->click();
        asentar();
    }
    // Null once the dialog is gone, which is how tests check that it closed. The search is
    // recursive, so a dialog opened from a sheet is found too.
    AbonoCreditoDialog *dialogoAbono() const { return screen->findChild<AbonoCreditoDialog *>(); }
    ConfigCreditoDialog *dialogoConfig() const { return screen->findChild<ConfigCreditoDialog *>(); }
    // Accepts a null container, such as a card that was not found, and then fails with the
    // button's name.
    void pulsar(QWidget *dentro, const QString &nombre) const
    {
        auto *b = dentro ? dentro->findChild<QAbstractButton *>(nombre) : nullptr;
        QVERIFY2(b, qPrintable(nombre));
        b->click();
        asentar();
    }

    CreditosCuentasScreen *screen = nullptr;
};

// Types key by key so the field's own input handling runs; an empty value leaves the field
// cleared.
inline void teclear(QWidget *dentro, const QString &nombre, const QString &valor)
{
    auto *campo = dentro->findChild<QLineEdit *>(nombre);
    QVERIFY2(campo, qPrintable(nombre));
    campo->clear();
    QTest::keyClicks(campo, valor);
}

inline QStringList estados(const QList<QFrame *> &cuentas)
{
    QStringList s;
    for (QFrame *c : cuentas)
        s << texto(c, u"folioCuenta"_s) + u' ' + texto(c, u"estadoCuenta"_s);
    return s;
}

inline QStringList nombres(const QList<QFrame *> &clientes)
{
    QStringList s;
    for (QFrame *c : clientes)
        s << texto(c, u"nombreCliente"_s);
    return s;
}

// Each case's folders, clock and recording plug-ins, and an empty snack-bar log.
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
        // The snack bar goes and pending events run first, while the plug-ins and the environment
        // they may use still exist.
        SnackBar::dismissCurrent();
        asentar();
        fakes = {};
        env.reset();
    }
    std::unique_ptr<TestEnv> env;
    FakePlugins fakes;
};

} // namespace CreditosPantalla
