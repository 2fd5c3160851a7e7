#pragma once

#include "database/importacion/recepcion_types.h"
#include "database/row.h"

#include <QList>
#include <QString>
#include <QStringList>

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

// The header's supplier suggestions: every name for an empty text, else those whose lower
// case holds the text's lower case anywhere, in the list's order.
QStringList sugerenciasProveedor(const QStringList &proveedores, const QString &texto);

// A product created on the spot from the reception: its form's texts read by their rules.
struct AltaRapidaRecepcion {
    static inline const QStringList kCategorias{QStringLiteral("Refacciones"), QStringLiteral("Frenos"),
                                                QStringLiteral("Filtros"),     QStringLiteral("Lubricantes"),
                                                QStringLiteral("Motor"),       QStringLiteral("Eléctrico"),
                                                QStringLiteral("Llantas"),     QStringLiteral("Accesorios")};
    static constexpr double kMargen = 1.3;

    QString clave;       // trimmed, in capitals
    QString descripcion; // trimmed
    double costo = 0.0;  // 0 when the text reads as no number
    double precio = 0.0; // cost × 1.3 when the text reads as no number
    double cantidad = 1.0;
    QString categoria;

    static AltaRapidaRecepcion leer(const QString &clave, const QString &descripcion, const QString &costo,
                                    const QString &precio, const QString &cantidad, const QString &categoria);
    // The price a typed cost suggests (two decimals), or nothing for an empty cost or 0.
    static std::optional<QString> precioSugerido(const QString &costo);
    // The product's row for CatalogoDb::saveProducto.
    Row fila() const;
};

// One product to add to the reception (a row of a purchase file): its quantity, its cost
// when the file gave one, and whether the quantity is doubtful.
struct AgregadoRecepcion {
    ProductoRecepcion producto;
    double cantidad = 1.0;
    std::optional<double> costo;
    bool dudosa = false;
};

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
    // Its quantity came from a doubtful cell of a purchase file: marked until it is edited.
    bool cantidadDudosa = false;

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
    // As agregarOIncrementar for each one in turn (new lines end on top, the last first),
    // with one look-up of the lines for all; a doubtful quantity marks its line.
    void agregarLote(const QList<AgregadoRecepcion> &agregados);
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
