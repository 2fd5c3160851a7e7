#pragma once

#include "database/db_error.h"
#include "database/importacion/catalogo_recepcion.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A refusal of a goods reception (no lines, a quantity of 0, a product that is gone, a
// supplier that exists): nothing was written and the message is the user's sentence.
class RechazoRecepcion : public Rechazo {
public:
    using Rechazo::Rechazo;
};

// The store's stock as a whole: pieces and what they cost at the stored costs.
struct TotalesAlmacen {
    double piezas = 0.0;
    double inversion = 0.0;
};

// What the reception screen reads when it opens and after each change of the catalogue.
struct DatosRecepcion {
    CatalogoRecepcion catalogo;
    QStringList proveedores; // not blank, in the store's text order, as stored
    TotalesAlmacen totales;
};

// A supplier of goods, as its dialog gives it.
struct ProveedorNuevo {
    QString nombre;
    QString contacto;
    QString telefono;
    QString rfc;
};

// One line of a reception: a product and what arrived of it.
struct LineaRecepcion {
    qint64 productoId = 0;
    QString clave;
    QString descripcion;
    double cantidad = 0.0;
    double costo = 0.0; // unit purchase cost
};

struct Recepcion {
    QList<LineaRecepcion> lineas; // in the screen's order, top line first
    QString proveedor;            // as typed; trimmed when applied
    QString factura;              // invoice or delivery-note folio, as typed
    bool actualizarCosto = true;  // write each line's cost (above 0) into the product
};

struct ResultadoRecepcion {
    QString folio;
    QString fecha;
    int lineas = 0;
    double piezas = 0.0;
    double inversion = 0.0;
    bool proveedorNuevo = false; // the supplier's name was stored by this application
};

// The outcome of creating a purchase file's new products.
struct AltasCompra {
    QList<qint64> ids;  // per product, in order; 0 for one not created
    int tomadas = 0;    // skipped: the code was taken (by the catalogue or an earlier one)
    int fallidas = 0;   // codes not created for any other reason (none of their entries saved)
    QString motivo;     // the user's sentence for the first of those
};
