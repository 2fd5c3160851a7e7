/*
 * Seeds a small shop, shows the dashboard on a window and keeps time and program exit under the
 * test's control. A test class calls prepararCaso once, then preparar before and limpiar after
 * each test. preparar replaces the TestEnv, installs a new manual clock and runs sembrar, so a
 * page built afterwards reads the seeded rows. Pantalla then puts a HomeScreen on a PageStack and
 * records what the page hands to its callbacks. The exit code lands in g_salida, which all tests
 * of the program share.
 */
#pragma once

// The dashboard's tests: a small seeded shop, the page on a window, and a manual clock for
// its refresh.

#include "database/database_helper.h"
#include "features/cotizaciones/presentation/cotizacion_detalle_screen.h"
#include "features/home/presentation/home_screen.h"
#include "features/home/presentation/main_scaffold.h"
#include "features/servicios/presentation/calendario_servicios_screen.h"
#include "features/servicios/presentation/orden_servicio_detalle_screen.h"
#include "features/tienda_pos/presentation/corte_caja_dialog.h"
#include "navigation/page_stack.h"
#include "navigation/transiciones.h"
#include "support/temporizador_manual.h"
#include "support/pantallas.h"
#include "support/test_env.h"
#include "widgets/aplicar_tema.h"
#include "widgets/confirmacion.h"
#include "widgets/etiqueta_elidida.h"
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace Qt::Literals::StringLiterals;

// Last code handed to the exit handler set in prepararCaso; -1 until then. preparar does not put
// it back to -1, so a value lasts into the next test.
inline int g_salida = -1;

// A small shop: orders in every state, quotes, today's and tomorrow's appointments,
// mechanics of every level, open and closed sales, low stock and a due credit account.
inline void sembrar(Database &db)
{
    // The ids are written out because the rows below name customers 1 and 2 by number.
    db.execute(u"INSERT INTO clientes (id, nombre, fecha_registro) VALUES (1, 'Ana Pérez', '2025-01-01'), "
               "(2, 'Luis Gómez', '2025-01-01')"_s);
    db.execute(u"INSERT INTO motocicletas (id, cliente_id, marca_modelo, fecha_registro) VALUES "
               "(1, 1, 'Italika FT150', '2025-01-01'), (2, 2, 'Honda Cargo 150', '2025-01-01')"_s);
    const QStringList estados{u"recepcion"_s, u"en_reparacion"_s, u"terminado"_s, u"terminado"_s, u"entregado"_s,
                              u"cancelado"_s};
    // Gives OT-0001 to OT-0006, with customer and motorcycle taking turns: i = 2 gives OT-0003,
    // customer 1, motorcycle 1, "terminado" and a total of 1002. That state appears twice in the
    // list, so its count is 2.
    for (int i = 0; i < estados.size(); ++i)
        db.execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, motocicleta_id, fecha_ingreso, estado, total, "
                   "fotos_recepcion) VALUES (?, ?, ?, '2025-03-01T10:00:00.000', ?, ?, '[\"data:image/png;base64,AAAA\"]')"_s,
                   {u"OT-%1"_s.arg(i + 1, 4, 10, QLatin1Char('0')), 1 + i % 2, 1 + i % 2, estados.at(i), 1000.0 + i});
    // A deleted order in "recepcion": a count that ignores is_deleted gives 2 for that state
    // instead of 1.
    db.execute(u"INSERT INTO ordenes_servicio (folio, cliente_id, fecha_ingreso, estado, is_deleted) VALUES "
               "('OT-0099', 1, '2025-03-01', 'recepcion', 1)"_s);
    db.execute(u"INSERT INTO cotizaciones (folio, cliente_id, fecha, total, estado) VALUES "
               "('COT-0001', 1, '2025-03-01', 500, 'borrador'), ('COT-0002', 2, '2025-03-01', 600, 'Enviada'), "
               "('COT-0003', 2, '2025-03-01', 700, 'aprobada')"_s);
    db.execute(u"INSERT INTO cotizaciones (folio, cliente_id, fecha, total, estado) VALUES ('COT-0004', 1, '2025-03-02', 800, '')"_s);
    // The 12:00 appointment goes in before the 09:30 one, so a list in insertion order differs
    // from one sorted by hour. The third is cancelled and the fourth falls on the next day.
    db.execute(u"INSERT INTO citas_servicio (folio, cliente_id, cliente_nombre, moto_modelo, fecha_cita, hora_inicio, "
               "hora_fin, tipo_servicio, estado) VALUES "
               "('CITA-0001', 1, 'Ana Pérez', 'Italika FT150', '2025-03-09', '12:00', '13:00', 'Afinación', 'programada'), "
               "('CITA-0002', 2, 'Luis Gómez', 'Honda Cargo 150', '2025-03-09', '09:30', '10:00', 'Frenos', 'programada'), "
               "('CITA-0003', 2, 'Luis Gómez', 'Honda Cargo 150', '2025-03-09', '16:00', '17:00', 'Revisión', 'cancelada'), "
               "('CITA-0004', 1, 'Ana Pérez', 'Italika FT150', '2025-03-10', '10:00', '11:00', 'Aceite', 'programada')"_s);
    // Inserted neither by level nor by name, so a sorted list can be told from an unsorted one.
    // The inactive mechanic has the same level as Beto and differs by activo alone.
    db.execute(u"INSERT INTO mecanicos (nombre, tipo_nivel, descripcion_nivel, activo) VALUES "
               "('Zoe', 'Técnico B', 'x', 1), ('Beto', 'Técnico Maestro', 'x', 1), ('Ari', 'Técnico A', 'x', 1), "
               "('Carla', 'Técnico A', 'x', 1), ('Inactivo', 'Técnico Maestro', 'x', 0)"_s);
    // Only VTA-1 is both completed and without a corte_id, so open sales add up to 1234.5. VTA-2
    // is cancelled, and VTA-3 already belongs to corte 3.
    db.execute(u"INSERT INTO ventas (folio, fecha, subtotal, total, forma_pago, estado, corte_id) VALUES "
               "('VTA-1', '2025-03-09T09:00:00.000', 1234.5, 1234.5, 'Efectivo', 'completada', NULL), "
               "('VTA-2', '2025-03-09T09:10:00.000', 99, 99, 'Efectivo', 'cancelada', NULL), "
               "('VTA-3', '2025-03-08T09:00:00.000', 50, 50, 'Efectivo', 'completada', 3)"_s);
    db.execute(u"INSERT INTO productos (clave, descripcion, precio_publico, stock, stock_minimo) VALUES ('B-1', 'Balata', 100, 1, 5)"_s);
    db.execute(u"INSERT INTO creditos_cuentas (cliente_id, cliente_nombre, origen, folio, monto_total, saldo_pendiente, "
               "fecha_emision, fecha_vencimiento) VALUES (1, 'Ana Pérez', 'TIENDA', 'VTA-9', 300, 300, '2025-01-01', '2025-01-16')"_s);
}

// Both callbacks capture this, so the page may call them only while this object lives.
struct Pantalla {
    Pantalla(const QString &tipo, int ancho)
    {
        stack.resize(ancho, 900);
        stack.show();
        home = new HomeScreen(
            tipo, u"Motos Peña Servicio Integral"_s, [this](const QVariant &tab) { tabs << tab.toString(); },
            [this] { ++recargasConfig; });
        stack.push(home);
        // Delivers the events that showing and pushing left in the queue, so a test reads the page
        // after they are handled.
        QCoreApplication::processEvents();
    }
    QString valor(const QString &etiqueta) const
    {
        for (auto *card : home->findChildren<QFrame *>()) {
            if (card->property("etiqueta").toString() == etiqueta)
                return card->findChild<QLabel *>(u"valorMetrica"_s)->text();
        }
        // A text no real card is expected to show, so a missing card fails the caller's comparison
        // with a readable value.
        return u"(sin tarjeta)"_s;
    }
    QStringList etiquetas() const
    {
        QStringList labels;
        // Direct children only: a frame nested inside a card would otherwise add an entry of its
        // own.
        for (auto *card : home->findChild<QWidget *>(u"filaMetricas"_s)->findChildren<QFrame *>(Qt::FindDirectChildrenOnly))
            labels << card->property("etiqueta").toString();
        return labels;
    }
    QWidget *tarjeta(const QString &property, const QString &value) const
    {
        // Takes the first frame whose property reads as the given value. A frame without the
        // property reads as an empty text. With no match the result is null, which pulsar reports
        // as a failure.
        for (auto *w : home->findChildren<QFrame *>()) {
            if (w->property(property.toUtf8().constData()).toString() == value)
                return w;
        }
        return nullptr;
    }
    PageStack stack;
    HomeScreen *home = nullptr;
    QStringList tabs;
    int recargasConfig = 0;
};

// Sends the events straight to the widget, so its handlers have run when this returns. A failed
// QVERIFY leaves only this function; the calling test goes on.
inline void pulsar(QWidget *widget)
{
    QVERIFY(widget);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// Every text the page shows, for checking what never reaches the screen.
inline QStringList textosEnPantalla(QWidget *root)
{
    QStringList texts;
    for (auto *label : root->findChildren<QLabel *>()) {
        // A label under a hidden parent counts as not visible too, so texts on pages that are not
        // showing are left out.
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

// A fresh store per test, seeded, with the manual clock installed; the program's exit is
// caught, not taken.
class TableroEnPantalla {
protected:
    void prepararCaso();
    void preparar();
    void limpiar();
    std::unique_ptr<TestEnv> m_env;
    // Shared with Temporizador, so a test can advance the same clock the program's timers use.
    std::shared_ptr<TemporizadorManual> m_reloj;
};

inline void TableroEnPantalla::prepararCaso()
{
    prepararPantallas(QStringLiteral(RAVELTO_DATA_DIR));
    Transiciones::setSalidaParaPruebas([](int code) { g_salida = code; });
}

inline void TableroEnPantalla::preparar()
{
    // The old environment must be gone before the next one is built; assigning alone would
    // construct the new one while the old still lives.
    m_env.reset();
    m_env = std::make_unique<TestEnv>();
    m_reloj = std::make_shared<TemporizadorManual>();
    Temporizador::instalar(m_reloj);
    sembrar(DatabaseHelper::instance().database());
}

inline void TableroEnPantalla::limpiar()
{
    // Takes the manual clock out of Temporizador before the environment goes; m_reloj itself is
    // kept until the next preparar replaces it.
    Temporizador::instalar(nullptr);
    m_env.reset();
}
