#pragma once

#include "database/db_error.h"

#include <QList>
#include <QString>

#include <optional>

// One row of the catalogue import as the preview settled it. `productoId` names the
// product to update; none creates one. The `*Dado` flags tell which of the defaulted
// fields the file itself gave: an update writes only those.
struct FilaCatalogo {
    int numeroFila = 0;
    QString clave;
    QString descripcion;
    double cantidad = 0.0; // the file's quantity (whole pieces already rounded)
    double costo = 0.0;
    double precioVenta = 0.0;
    QString compatibilidad;
    QString categoria;
    QString unidadMedida;
    QString ubicacion;
    double stockMin = 5.0;
    double stockMax = 5.0;
    QString proveedor;
    QString imagen;
    QString codigoDeBarras;
    QString marca;
    QString tipo;
    QString almacen;
    QString etiqueta;
    std::optional<qint64> productoId;
    bool categoriaDada = false;
    bool unidadDada = false;
    bool stockMinDado = false;
    bool stockMaxDado = false;
    bool almacenDado = false;
};

struct ImportacionCatalogo {
    QList<FilaCatalogo> filas; // the valid rows, in file order
    bool sumar = false;        // the quantity is added (else it becomes the stock)
    QString nombreArchivo;     // for the ledger notes; "Excel" when empty
};

struct ResultadoImportacion {
    int creados = 0;
    int actualizados = 0;
    int movimientos = 0;
};

// The user pressed "Cancelar": everything was rolled back.
class ImportacionCancelada : public std::exception {
public:
    const char *what() const noexcept override { return "importacion cancelada"; }
};

// A product of the preview is gone from the catalogue: nothing was written.
class RechazoImportacion : public Rechazo {
public:
    using Rechazo::Rechazo;
};
