#pragma once

#include "database/row.h"

#include <QString>
#include <QVariant>

// One quote line as the editor holds it: every stored column of `cotizacion_detalles` but the
// amount, which is always computed (rounded to cents).
struct PartidaCotizacion {
    QVariant productoId; // none for labour and supplier parts
    QString descripcion;
    QString tipo = QStringLiteral("refaccion");
    double cantidad = 1;
    double precioUnitario = 0;
    double costoUnitario = 0;
    QString compatibilidad; // shown, not stored
    QString tipoOrigen = QStringLiteral("local");
    QVariant proveedorId;
    QVariant proveedorNombre;
    QVariant claveExterna;
    double costoProveedor = 0;
    double margenAplicado = 0;

    bool esRefaccion() const { return tipo == QStringLiteral("refaccion"); }
    bool esManoObra() const { return tipo == QStringLiteral("mano_obra"); }
    double importe() const; // cantidad × precio, in pesos rounded to cents

    // A pick of the parts sheet: a store product, or a supplier item when its `tipo_origen`
    // is "sobre_pedido".
    static PartidaCotizacion desdeBuscador(const Row &item, double cantidad, double precio);
    static PartidaCotizacion manoObra(const QString &descripcion, double precio);
    static PartidaCotizacion desdeGuardada(const Row &linea);
    // The line map a save stores.
    Row aFila() const;
};

namespace CotizacionEditor {

// The state a save writes: a new quote takes the button's; an edited one keeps its stored
// state, except that "Guardar y Enviar" sends a draft ("borrador" in any case).
QString estadoAGuardar(bool editando, const QVariant &estadoGuardado, const QString &pedido);

// The header map a save stores. `original`: the edited quote's row, or empty for a new one.
// `clienteId` must be a live id (the editor refuses a customer without one).
Row encabezado(const Row &original, const QString &folio, qint64 clienteId, const QVariant &motocicletaId,
               int vigenciaDias, const QString &estado, const QString &notas, const QStringList &fotos,
               const QList<PartidaCotizacion> &partidas);

} // namespace CotizacionEditor
