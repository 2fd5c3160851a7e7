#pragma once

#include "database/row.h"
#include "utils/producto_search_helper.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Database;
class Fila;

// One store product as the parts sheet offers it and hands it over.
struct ProductoRefaccion {
    qint64 id = 0;
    QString clave;
    QString descripcion;
    QString compatibilidad;
    QString unidadMedida;
    double stock = 0.0;
    // The part's own stored price: its first stored `preciodeventa`, `precio1` or
    // `precio_publico`, a stored 0 included; 0 when it has none.
    double precio = 0.0;
    double costo = 0.0;
    std::optional<qint64> proveedorId;

    // A product row as the store gives it (NULL columns absent).
    static ProductoRefaccion deFila(const Row &fila);
    // Profit over the cost as a percentage (one decimal); none without a cost.
    std::optional<double> margen() const;
    // The map the sheet's callers receive: the columns above, `tipo_origen` "local".
    Row item() const;
};

// Every live product the parts sheet can offer, by description, with its search key: the
// sheet of the order form, the order detail and the quote editor reads it at each opening.
// Tens of thousands of products are held as fixed records whose texts and keys lie in a few
// shared UTF-8 buffers, as the sale screen's catalogue does, not as a map per product.
class CatalogoRefacciones {
public:
    // Reads every product that is not deleted (a deleted one cannot take a stock move).
    // Throws DbError when the read fails.
    static CatalogoRefacciones leer(Database &db);
    // The same from rows (NULL columns absent), in their order.
    static CatalogoRefacciones deFilas(const Rows &filas);

    qsizetype size() const { return qsizetype(m_registros.size()); }
    bool isEmpty() const { return m_registros.empty(); }
    ProductoRefaccion producto(qsizetype i) const;
    // Positions of the products matching `texto` (all for a blank one), in order.
    QList<qsizetype> filtrar(const QString &texto) const;

private:
    // A product's numbers and where its texts lie in its buffer: code, description,
    // compatibility, unit, one after another; then its search key.
    struct Registro {
        enum Texto { Clave, Descripcion, Compatibilidad, Unidad, kTextos };
        qint64 id = 0;
        double stock = 0.0;
        double precio = 0.0;
        double costo = 0.0;
        qint64 proveedorId = 0;
        bool conProveedor = false;
        quint32 bloque = 0;
        quint32 texto = 0;
        std::array<quint32, kTextos> largos{};
        ProductoSearchHelper::ClaveEnTexto busqueda;
    };
    struct Campos; // one product's values while it is read
    void anexar(const Campos &campos);
    void leerFila(const Fila &f);
    bool antes(const Registro &a, const Registro &b) const;
    void compactar();
    std::string_view textoDe(const Registro &r, Registro::Texto cual) const;

    std::vector<std::string> m_textos; // buffers filled one after another, never grown
    std::vector<Registro> m_registros;
};
