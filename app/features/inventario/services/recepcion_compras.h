#pragma once

#include "database/row.h"
#include "features/inventario/services/recepcion_lineas.h"
#include "hojas/hojas.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A supplier's purchase file read into reception lines: its columns, its cells, its codes
// matched against the catalogue, the new products it brings and the CSV template. No widgets.
namespace ComprasRecepcion {

// The file's columns (0-based): the code and the quantity always hold one, the cost and the
// description -1 when left out.
struct Mapeo {
    int clave = 0;
    int cantidad = 0;
    int costo = -1;
    int descripcion = -1;
    bool operator==(const Mapeo &) const = default;
};

// The columns the header texts suggest: each header, in order, goes to the first of clave,
// cantidad, costo and descripcion that no earlier column took and whose words it holds.
Mapeo proponerColumnas(const QStringList &encabezados);

// One line of the column dialog's preview ("Fila 1: "…"  |  "…"  |  Cant: …  |  Costo: …"),
// the cells as read; an omitted description reads Auto, an omitted cost Catálogo.
QString lineaVistaPrevia(int numero, const QStringList &fila, const Mapeo &mapeo);

// A quantity cell: 1 when it reads as no number above 0. Doubtful when it read as none, when
// it carried a minus sign or when it ends in a comma and one or two digits (a decimal comma
// read ten or a hundred times larger).
struct Cantidad {
    double valor = 1.0;
    bool dudosa = false;
};
// `celda` null: the row is too short for the column.
Cantidad leerCantidad(const QString *celda);
// A cost cell, only its digits and points kept; nothing when that reads as no number.
std::optional<double> leerCosto(const QString &celda);

// A data row with a code.
struct FilaCompra {
    QString clave; // trimmed, as written
    QString descripcion;
    Cantidad cantidad;
    std::optional<double> costo;
};
// The data rows (every row after the header) that hold a code, in file order.
QList<FilaCompra> leerFilas(const Hojas::Filas &filas, const Mapeo &mapeo);

// A row whose code is not in the catalogue: a product to be created.
struct EntradaNueva {
    QString clave;       // upper case
    QString descripcion; // never empty
    double cantidad = 1.0;
    double costo = 0.0;
    bool dudosa = false;
};

// The rows matched by their folded code or barcode: the known ones as lines to add, the
// others as new-product entries, both in file order.
struct Emparejado {
    QList<AgregadoRecepcion> conocidas;
    QList<EntradaNueva> nuevas;
};
Emparejado emparejar(const QList<FilaCompra> &filas, const CatalogoRecepcion &catalogo);
// After the creation: the lines of the entries whose product now exists (found by its
// folded code), and how many were passed over.
QList<AgregadoRecepcion> lineasDeNuevas(const QList<EntradaNueva> &nuevas, const CatalogoRecepcion &catalogo);

// The new products' margins; the dialog opens at kMargenInicial.
inline constexpr double kMargenes[] = {20.0, 30.0, 40.0, 50.0};
inline constexpr double kMargenInicial = 30.0;
// cost × (1 + margin/100), not rounded; 0 for no cost.
double precioSugerido(double costo, double margen);
// The product's row for CatalogoDb::saveProducto.
Row filaProducto(const EntradaNueva &entrada, double margen);
// "10.0", "2.5": the shortest decimal with at least one decimal place.
QString cantidadConDecimal(double cantidad);

// The CSV template: four lines ended by CR LF, UTF-8 without a byte-order mark.
inline const QString kNombrePlantilla = QStringLiteral("Plantilla_Recepcion_Mercancia.csv");
QByteArray plantilla();

// The final message of a load.
struct Resumen {
    int cargadas = 0;
    int dudosas = 0;  // of the loaded rows
    int fallidas = 0; // new products that could not be created for another reason than a taken code
    QString motivo;   // of the first of those
    bool operator==(const Resumen &) const = default;
};
QString mensajeFinal(const Resumen &resumen);

} // namespace ComprasRecepcion
