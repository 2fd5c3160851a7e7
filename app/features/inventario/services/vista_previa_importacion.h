#pragma once

#include "database/importacion/importacion_catalogo_types.h"
#include "features/inventario/services/importacion_mapeo.h"
#include "hojas/hojas.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

// The catalogue import's preview: each data row of the file matched to the catalogue,
// with its problems, its stock before and after and its selling price. Built without the
// screen, from the rows, the mapping, the modes and the catalogue index.
namespace VistaPreviaImportacion {

inline constexpr double kMargenInicial = 30.0;
inline const QString kCategoriaInicial = QStringLiteral("Refacciones");
inline const QString kUnidadInicial = QStringLiteral("PZA");
inline const QString kAlmacenInicial = QStringLiteral("Almacen General");
inline const QString kSinCosto = QStringLiteral("Costo en $0 (Se requiere costo para calcular precio)");
inline const QString kSinPrecio = QStringLiteral("Precio de Venta en $0 en el archivo");

// A row as the import writes it, and what the preview shows besides.
struct FilaImportacion : FilaCatalogo {
    double stockActual = 0.0;     // the stored stock when the preview was built
    double stockResultante = 0.0;
    double diferencia = 0.0;
    bool existe = false; // the key matches a product (then `productoId` names it)
    QStringList errores; // in the order they were found

    bool tieneError() const { return !errores.isEmpty(); }
};

// What the preview knows of a stored product.
struct ProductoIndice {
    qint64 id = 0;
    double stock = 0.0;
    double costo = 0.0;
};
// Keyed by `clave` trimmed and in upper case; the product read last wins.
using IndiceCatalogo = QHash<QString, ProductoIndice>;

// The index key of a key text: trimmed (Unicode blanks) and in upper case.
QString claveIndice(const QString &clave);
// One read of `productos`. Throws DbError.
IndiceCatalogo leerIndice(Database &db);

struct Parametros {
    ModoImportacion modo = ModoImportacion::reemplazar;
    ModoFijacionPrecio modoPrecio = ModoFijacionPrecio::desdeExcel;
    double margen = kMargenInicial;
    bool redondear = true;
};

struct VistaPrevia {
    QList<FilaImportacion> filas;
    int totalNuevos = 0;
    int totalActualizar = 0;
    int totalErrores = 0;
    int validas() const { return int(filas.size()) - totalErrores; }
};

// A cell's number: every character but digits, point and minus dropped, then an optional
// minus, digits and at most one point. Nothing when what is left is no number.
std::optional<double> leerNumero(const QString &texto);
// Whether a unit text counts in fractions (kilos, litres, metres).
bool unidadFraccionaria(const QString &unidad);
// cost × (margin / 100 + 1), in cents, to whole pesos when `redondear`; halves away from zero.
double precioPorMargen(double costo, double margen, bool redondear);

VistaPrevia generar(const Hojas::Filas &filasDatos, const ImportacionMapeo::MapeoColumnas &mapeo,
                    const Parametros &parametros, const IndiceCatalogo &indice);

// Re-prices every row whose cost is above 0 at `margen`, dropping its price problems and
// keeping the others; counts the statuses again. Gives the number of rows re-priced.
int aplicarMargenMasivo(VistaPrevia &vista, bool redondear, double margen);
// The message of a re-pricing.
QString mensajeMargen(double margen, int filas);

void contar(VistaPrevia &vista);

// The rows without problems, in file order, as the import writes them.
ImportacionCatalogo paraImportar(const VistaPrevia &vista, ModoImportacion modo, const QString &nombreArchivo);

} // namespace VistaPreviaImportacion
