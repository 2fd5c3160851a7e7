#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The catalogue import's stock mode: the file's quantity is the new stock, or is added.
enum class ModoImportacion { reemplazar, sumar };
// Where the import's selling price comes from: the file's price column, or cost plus margin.
enum class ModoFijacionPrecio { desdeExcel, margenSobreCosto };

// The import's column mapping: each of the 21 target fields to a column of the file.
namespace ImportacionMapeo {

// Target key -> column index; every key is present, -1 meaning unassigned.
using MapeoColumnas = QMap<QString, int>;
inline constexpr int kSinAsignar = -1;

// The target keys in the wizard's order.
const QStringList &claves();
// Every target unassigned.
MapeoColumnas mapeoVacio();

// Maps the header anew (earlier assignments forgotten): each column to the first target
// whose rule its lower-cased, trimmed text meets, each target taking the first such column
// from the left. `modoPrecio` becomes `desdeExcel` when a price column was found, else
// `margenSobreCosto` when a cost column was, else keeps its value.
MapeoColumnas autoMapearColumnas(const QStringList &encabezados, ModoFijacionPrecio &modoPrecio);

// The names of the required fields left unassigned, in the order clave, descripción,
// cantidad, then the price field of the mode.
QStringList validarMapeoObligatorio(const MapeoColumnas &mapeo, ModoFijacionPrecio modoPrecio);

// What a chooser of the mapping step shows for a target.
struct CampoMapeo {
    QString clave;
    QString etiqueta;
    QString ayuda;
    bool requerido = false;
};
CampoMapeo campo(const QString &clave, ModoFijacionPrecio modoPrecio, ModoImportacion modoImportacion);
// The required and the optional targets in the order the mapping step shows them.
QStringList clavesObligatorias(ModoFijacionPrecio modoPrecio);
QStringList clavesOpcionales(ModoFijacionPrecio modoPrecio);

// A column's entry in the choosers: its header, or "Columna n" (from 1) when it is blank.
QString nombreColumna(const QStringList &encabezados, int indice);

} // namespace ImportacionMapeo
