#pragma once

#include "database/row.h"
#include "database/taller/taller_db.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

// The workshop tools screen without its widgets: its five reads, the states' labels and
// colours, the form's reading and the lists of choices.
namespace HerramientasInventario {

// Everything one load of the screen reads, taken together so a failure keeps the old set.
struct Carga {
    Rows herramientas;
    Rows prestamosActivos;
    Rows historial;
    TallerDb::ResumenHerramientas resumen;
    Rows mecanicos;  // active, by name
};

// `estado` "baja" lists the written-off and the lost tools together, as the counts do.
Carga cargar(const QString &busqueda, const QString &categoria, const QString &estado);
Rows herramientas(const QString &busqueda, const QString &categoria, const QString &estado);

// The eight categories, in the form's order; the chips put "todos" ("Todas") before them.
const QStringList &categorias();

// The state menu: value and entry, "todos" first.
struct Opcion {
    QString valor;
    QString texto;
};
const QList<Opcion> &filtrosEstado();
// The return conditions, in the dialog's order.
const QList<Opcion> &condicionesDevolucion();
// The ownership choices of the form.
const QList<Opcion> &propiedades();

// What a card shows for a tool row: its label, colour and the one action it offers.
struct EstadoTarjeta {
    enum class Accion { Ninguna, Prestar, Devolver };
    QString etiqueta;
    QColor color;
    Accion accion = Accion::Ninguna;
    bool fueraDeServicio = false;  // in maintenance, written off or lost: it can be put back
};
EstadoTarjeta estadoTarjeta(const Row &herramienta);

// The form's typed values.
struct Formulario {
    std::optional<qint64> id;
    QString nombre;
    QString codigoInterno;
    QString marca;
    QString modelo;
    QString numeroSerie;
    QString categoria;
    QString ubicacion;
    QString costo;
    QString tipoPropiedad;
    QString notas;
};
// The cost field: "$" signs and outer blanks go, an empty field is 0, thousands commas
// read; text that is no amount (or a negative one) is std::nullopt.
std::optional<double> leerCosto(const QString &texto);
// The row to save, or std::nullopt when the name is blank or the cost does not read.
std::optional<Row> fila(const Formulario &formulario);
// The stored cost as the form shows it ("0.0", "1500.0"); empty when there is none.
QString textoCosto(const Row &herramienta);

// A loan's stored time as the tabs show it ("dd/MM/yyyy hh:mm AM"); std::nullopt when it does not read.
std::optional<QString> fechaPrestamo(const QString &iso);

} // namespace HerramientasInventario
