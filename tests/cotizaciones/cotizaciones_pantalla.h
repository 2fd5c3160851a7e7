/*
 * Builds what a quote screen test needs around it: a test environment with fake plugins, a page
 * stack to open the screen on, and a sample quote in the database. Entorno is started with
 * iniciar, opens a screen with abrir and is closed with terminar, in that order. The free
 * functions press buttons and read texts by object name, and answer a missing text with a
 * placeholder rather than a crash.
 */
#pragma once

// A shop with quotes, and the page stack the quote screens open on, with the finders their
// tests share.

#include "database/cotizaciones/cotizaciones_db.h"
#include "database/database_helper.h"
#include "navigation/page_stack.h"
#include "ordenes_fixture.h"
#include "support/fakes/fake_plugins.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "utils/app_paths.h"
#include "widgets/confirmacion.h"
#include "widgets/snack_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace Taller;

namespace CotPrueba {

struct Entorno {
    void iniciar()
    {
        env = std::make_unique<TestEnv>();
        AppPaths::setAssetsDir(QStringLiteral(RAVELTO_DATA_DIR));
        fakes = installFakePlugins();
        SnackBar::clearLog();
        Confirmacion::setNextAnswer(std::nullopt);
    }
    // The stack goes first and asentar runs while the fakes and the environment still exist, so
    // work the screens left pending does not outlive what it uses.
    void terminar()
    {
        SnackBar::dismissCurrent();
        delete stack;
        stack = nullptr;
        asentar();
        fakes = {};
        env.reset();
    }
    // A stack with a page under the screen, so the screen can pop.
    template <typename T>
    T *abrir(T *pantalla, int ancho = 1280, int alto = 860)
    {
        // Meant for one call per test: a second would overwrite the pointer that terminar deletes.
        stack = new PageStack;
        stack->resize(ancho, alto);
        stack->push(new QWidget);
        stack->show();
        // A failing QVERIFY does a bare return, which does not compile in a function that returns
        // a pointer; the lambda gives it a void one. The failure is recorded and abrir goes on.
        [&] { QVERIFY(QTest::qWaitForWindowExposed(stack)); }();
        stack->push(pantalla);
        asentar(6);
        return pantalla;
    }
    std::unique_ptr<TestEnv> env;
    FakePlugins fakes;
    PageStack *stack = nullptr;
};

// A stored quote with one store part (2 × 80, cost 50) and one labour line (350).
inline qint64 cotizacion(qint64 clienteId, const QString &estado, qint64 productoId = 0, const Row &extra = {})
{
    Row bujia{{u"descripcion"_s, u"Bujía NGK (BUJ-1)"_s}, {u"tipo"_s, u"refaccion"_s}, {u"cantidad"_s, 2.0},
              {u"precio_unitario"_s, 80.0},           {u"costo_unitario"_s, 50.0}, {u"importe"_s, 160.0},
              {u"tipo_origen"_s, u"local"_s}};
    if (productoId > 0)
        bujia.insert(u"producto_id"_s, productoId);
    const Row mano{{u"descripcion"_s, u"Afinación"_s}, {u"tipo"_s, u"mano_obra"_s}, {u"cantidad"_s, 1.0},
                   {u"precio_unitario"_s, 350.0},    {u"importe"_s, 350.0}};
    // The sums fit the lines: parts sell for 2 × 80 = 160 and cost 2 × 50 = 100, so 60 is profit,
    // and 160 + 350 = 510.
    Row h{{u"cliente_id"_s, clienteId},      {u"fecha"_s, u"2025-03-09 10:30:00"_s}, {u"vigencia_dias"_s, 7},
          {u"costo_refacciones"_s, 100.0},   {u"utilidad_refacciones"_s, 60.0},      {u"venta_refacciones"_s, 160.0},
          {u"mano_obra"_s, 350.0},           {u"total"_s, 510.0},                    {u"estado"_s, estado},
          {u"notas"_s, u"Incluye garantía"_s}, {u"fotos"_s, u"[]"_s}};
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        h.insert(it.key(), it.value());
    return helper().cotizaciones().saveCotizacion(h, {bujia, mano});
}

inline QString estadoDe(qint64 id)
{
    return db().scalar(u"SELECT estado FROM cotizaciones WHERE id = ?"_s, {id}).toString();
}

// A failed check leaves this function but not the calling test, which runs on to its next line.
inline void pulsar(QWidget *dentro, const QString &nombre)
{
    auto *b = dentro ? dentro->findChild<QAbstractButton *>(nombre) : nullptr;
    QVERIFY2(b, qPrintable(nombre));
    QVERIFY2(b->isVisibleTo(dentro->window()), qPrintable(nombre));
    b->click();
    asentar(4);
}

inline QString texto(QWidget *dentro, const QString &nombre)
{
    auto *l = dentro ? dentro->findChild<QLabel *>(nombre) : nullptr;
    return l ? l->text() : u"<sin %1>"_s.arg(nombre);
}

// A text a quote card paints, as the card tells it.
inline QString dato(QWidget *tarjeta, const char *nombre)
{
    const QVariant v = tarjeta ? tarjeta->property(nombre) : QVariant();
    return v.isValid() ? v.toString() : u"<sin %1>"_s.arg(QLatin1StringView(nombre));
}

} // namespace CotPrueba
