#pragma once

#include "database/importacion/recepcion_types.h"

#include <QList>
#include <QString>

#include <optional>

// The texts of the goods reception's numbers.
namespace TextosRecepcion {
// A line's quantity: whole figures without decimals (3), others in their shortest text (2.5).
QString cantidad(double valor);
// A cost with two decimals (45.50).
QString costo(double valor);
// Pieces of a total or a stock: whole without decimals, else rounded to one decimal.
QString piezas(double valor);
// What a number cell keeps of an edit: its leading digits, one point and digits.
QString filtrarNumero(const QString &texto);
// A cell's text as a number; 0 when it reads as none (empty, a lone point).
double leerNumero(const QString &texto);
} // namespace TextosRecepcion

// One line of the reception: the product as it was when the line was made, the quantity
// and cost with the texts of their cells.
struct ItemRecepcion {
    qint64 productoId = 0;
    QString clave;
    QString descripcion;
    QString categoria;
    QString ubicacion;
    double stockActual = 0.0; // when the line was made; not refreshed by later loads
    double cantidad = 0.0;
    double costo = 0.0;
    QString cantidadTexto;
    QString costoTexto;

    // The line's amount, in cents' pesos.
    double subtotal() const;
};

// The reception's lines, newest first, and every rule that changes them. No widgets.
class LineasRecepcion {
public:
    enum class Cambio { Agregada, Incrementada };

    const QList<ItemRecepcion> &items() const { return m_items; }
    int size() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    // The line of that product, or -1.
    int posicionDe(qint64 productoId) const;

    // Raises the product's line by `cantidad` (and takes `costo` when above 0), or puts a
    // new line at the top with `costo`, else the product's own cost.
    Cambio agregarOIncrementar(const ProductoRecepcion &producto, double cantidad = 1.0,
                               std::optional<double> costo = std::nullopt);
    // A typed cell: the text is kept as typed (after the number filter), the value read.
    void escribirCantidad(int fila, const QString &texto);
    void escribirCosto(int fila, const QString &texto);
    // Plus adds one; minus takes one only above 1. Each rewrites the quantity's text and
    // tells whether it changed anything.
    bool mas(int fila);
    bool menos(int fila);
    void quitar(int fila);
    void vaciar() { m_items.clear(); }

    double totalPiezas() const;
    double totalInversion() const;
    QList<LineaRecepcion> paraAplicar() const;

private:
    QList<ItemRecepcion> m_items;
};
