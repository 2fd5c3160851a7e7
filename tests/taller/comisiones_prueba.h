/*
 * Seeds the data store with a shop whose commissions are known in advance, and wraps the
 * commissions screen in finders for its figures, cards and filters. The seeded rows pair ones that
 * count with near misses, so a wrong filter shifts a known amount. The finders go by widget object
 * names and must change together with the screen's. Amounts, dates and names depend on one
 * another, so altering a row means working the expected figures out again.
 */
#pragma once

// The commissions screen's shop and the finders its tests share.

#include "features/comisiones/presentation/comisiones_screen.h"
#include "pantalla_taller.h"
#include "taller_fixture.h"

#include <QPushButton>

namespace ComisionesPrueba {

using namespace TallerPrueba;
using namespace TallerPantalla;

// Two mechanics and two sellers with figures worked out by hand for 1–15 March 2025:
//   Luis, 10 % of labour:  OT-1 labour 800 (his by name) + OT-2 labour 500 (by name, spaced) = 1,300 → 130.00
//   Ana, 12.5 % of totals: OT-2 total 1,500 (assigned)                                       = 1,500 → 187.50
//   Carla, 5 %:            1,000.00 + 450.40 sales                                           = 1,450.40 → 72.52
//   Leader, 2 %:           200.00                                                            = 200.00 → 4.00
// Left out: an order in repair, an order of 28 Feb, a cancelled sale, a sale of 16 March,
// and an inactive mechanic.
inline void tiendaConComisiones()
{
    const qint64 luis = mecanico(u"Luis Pérez"_s, 1, u"Técnico A"_s,
                                 {{u"porcentaje_comision"_s, 10.0}, {u"tipo_comision"_s, u"mano_obra"_s},
                                  {u"telefono"_s, u"33 1234 5678"_s}});
    const qint64 ana = mecanico(u"Ana Torres"_s, 1, u"Técnico Maestro"_s,
                                {{u"porcentaje_comision"_s, 12.5}, {u"tipo_comision"_s, u"total_orden"_s}});
    // The high rate makes a leak easy to see if this inactive mechanic were ever paid.
    mecanico(u"Zeta Baja"_s, 0, u"Técnico C"_s, {{u"porcentaje_comision"_s, 50.0}});
    // Luis is tied to his orders by name alone, so his id goes unused, whereas Ana's is needed for
    // the assignment row below.
    Q_UNUSED(luis);
    const qint64 cliente =
        db().insert(u"clientes"_s, Row{{u"nombre"_s, u"Pedro"_s}, {u"fecha_registro"_s, u"2025-01-01T00:00:00.000"_s}});
    // Returns the new row's id, which OT-2 needs to be linked to Ana.
    const auto orden = [cliente](const QString &folio, const QString &fecha, const QString &estado, double mano,
                                 double total, const QString &mecanico) {
        return db().insert(u"ordenes_servicio"_s, Row{{u"folio"_s, folio},
                                                      {u"cliente_id"_s, cliente},
                                                      {u"fecha_ingreso"_s, fecha},
                                                      {u"estado"_s, estado},
                                                      {u"mano_obra"_s, mano},
                                                      {u"total"_s, total},
                                                      {u"mecanico_asignado"_s, mecanico}});
    };
    orden(u"OT-1"_s, u"2025-03-02T09:00:00.000"_s, u"entregado"_s, 800, 2000, u"Luis Pérez"_s);
    // Tests two edges at once: the name differs in case and spacing, and the order comes in at
    // 18:00 on the last day. Matching names exactly, or ending the period at midnight as 15 March
    // begins, would lose its 500 of labour and leave Luis with 80.00 instead of 130.00.
    const qint64 ot2 = orden(u"OT-2"_s, u"2025-03-15T18:00:00.000"_s, u"terminado"_s, 500, 1500, u"  luis pérez "_s);
    // Falls inside the dates, so its state alone keeps it out; counting it would add 30.00 to
    // Luis.
    orden(u"OT-3"_s, u"2025-03-05T09:00:00.000"_s, u"en_reparacion"_s, 300, 300, u"Luis Pérez"_s);
    // One day before the period; its 900 of labour would add 90.00 to Luis.
    orden(u"OT-4"_s, u"2025-02-28T09:00:00.000"_s, u"entregado"_s, 900, 900, u"Luis Pérez"_s);
    // Ana earns on OT-2 through this row while the order's own text names Luis, so one order pays
    // both: 500 × 10 % = 50.00 to him and 1,500 × 12.5 % = 187.50 to her.
    db().insert(u"orden_servicio_mecanicos"_s, Row{{u"orden_id"_s, ot2},
                                                   {u"mecanico_id"_s, ana},
                                                   {u"mecanico_nombre"_s, u"Ana Torres"_s},
                                                   {u"tipo_nivel"_s, u"Técnico Maestro"_s},
                                                   {u"fecha_asignacion"_s, u"2025-03-15T18:00:00.000"_s},
                                                   {u"activo"_s, 1}});
    // An update, not an insert: it relies on the leader's row already being in the store, and
    // would change nothing without it.
    db().execute(u"UPDATE usuarios SET porcentaje_comision = 2 WHERE uuid = 'usr_lider_default'"_s);
    db().insert(u"usuarios"_s, Row{{u"uuid"_s, u"usr-carla"_s},
                                   {u"nombre"_s, u"Carla Mostrador"_s},
                                   {u"rol"_s, u"vendedor"_s},
                                   {u"activo"_s, 1},
                                   {u"porcentaje_comision"_s, 5.0}});
    // Captured by reference below, so the folios run from VTA-1 to VTA-5 in the order of the
    // calls.
    int n = 0;
    const auto venta = [&n](const QString &usuario, const QString &fecha, double total, const QString &estado) {
        db().insert(u"ventas"_s, Row{{u"folio"_s, u"VTA-%1"_s.arg(++n)},
                                     {u"fecha"_s, fecha},
                                     {u"subtotal"_s, total},
                                     {u"total"_s, total},
                                     {u"estado"_s, estado},
                                     {u"usuario_id"_s, usuario}});
    };
    venta(u"usr-carla"_s, u"2025-03-03T10:00:00.000"_s, 1000.0, u"completada"_s);
    venta(u"usr-carla"_s, u"2025-03-09T10:00:00.000"_s, 450.40, u"completada"_s);
    // Early on the first day, which checks that the period includes its start.
    venta(u"usr_lider_default"_s, u"2025-03-01T08:00:00.000"_s, 200.0, u"completada"_s);
    // Dated within the period, so only its state excludes it; at 5 % it would raise Carla from
    // 72.52 to 122.47.
    venta(u"usr-carla"_s, u"2025-03-04T10:00:00.000"_s, 999.0, u"cancelada"_s);
    // The day after the period ends; counting it would give Carla 107.52.
    venta(u"usr-carla"_s, u"2025-03-16T10:00:00.000"_s, 700.0, u"completada"_s);
}

struct Pantalla : Mostrada<ComisionesScreen> {
    explicit Pantalla(int ancho = 1280, int alto = 900) : Mostrada(ancho, alto) {}
    // Looks up the figure's frame by object name, then reads the label called parte inside it.
    QString kpi(const QString &nombre, const QString &parte = u"valor"_s) const
    {
        return texto(screen->findChild<QFrame *>(nombre), parte);
    }
    QList<QFrame *> tarjetas() const
    {
        QList<QFrame *> visibles;
        // isVisibleTo() asks whether a card would show if the screen did, so cards hidden by a
        // filter are dropped without the result depending on the window itself being visible.
        for (QFrame *f : screen->findChildren<QFrame *>(u"tarjetaColaborador"_s))
            if (f->isVisibleTo(screen))
                visibles << f;
        return visibles;
    }
    QStringList nombres() const
    {
        QStringList s;
        for (QFrame *f : tarjetas())
            s << texto(f, u"nombreColaborador"_s);
        return s;
    }
    // Searches the visible cards for an exact name, so the result is null for a collaborator who
    // is filtered out as well as for an unknown one.
    QFrame *tarjeta(const QString &nombre) const
    {
        for (QFrame *f : tarjetas())
            if (texto(f, u"nombreColaborador"_s) == nombre)
                return f;
        return nullptr;
    }
    // The argument is the tail of the button's object name, not its caption; grupo() works the
    // same way with its own prefix.
    void chip(const QString &periodo) const { pulsar(screen, u"chip_"_s + periodo); }
    void grupo(const QString &valor) const { pulsar(screen, u"segmento_"_s + valor); }
    QString periodoActivo() const { return texto(screen, u"periodoActivo"_s); }
    QString encabezado() const { return texto(screen, u"encabezadoColaboradores"_s); }
};

} // namespace ComisionesPrueba
