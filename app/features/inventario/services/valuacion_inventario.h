#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string>
#include <vector>

class Database;

// One product as the valuation reads it; a missing text is empty with its flag unset.
struct ProductoValuado {
    QString clave;
    QString descripcion;
    QString categoria;
    QString ubicacion;
    QString unidad;
    double stock = 0.0;
    double costo = 0.0;
    double precio = 0.0; // precio_publico
    bool hayClave = false;
    bool hayDescripcion = false;
    bool hayCategoria = false;
    bool hayUbicacion = false;
    bool hayUnidad = false;

    double valorCosto() const { return stock * costo; }
    double valorVenta() const { return stock * precio; }
    double utilidad() const { return valorVenta() - valorCosto(); }
    // On the selling price; 0 when the sale value is not above 0.
    double margen() const;
    // "EN STOCK", "SIN COSTO DEFINIDO" or "AGOTADO".
    QString estado() const;
};

// The figures over all products, whatever the filters: money summed in cents.
struct MetricasValuacion {
    int productos = 0;
    double unidades = 0.0;
    double inversion = 0.0;
    double valorVenta = 0.0;
    double utilidad = 0.0;
    double margen = 0.0;
    int sinCosto = 0; // in stock without a cost
    int sinStock = 0;
};

// The valuation's products in memory: loaded once, then filtered and sorted at each change
// without reading again. No widgets; a failed load throws and keeps what was loaded.
class ValuacionInventario {
public:
    static inline const QString kTodas = QStringLiteral("Todas");
    static inline const QStringList kFiltrosStock{QStringLiteral("con_stock"), QStringLiteral("todos"),
                                                  QStringLiteral("agotados"), QStringLiteral("sin_costo")};
    static inline const QStringList kOrdenes{QStringLiteral("inversion_desc"), QStringLiteral("stock_desc"),
                                             QStringLiteral("utilidad_desc"), QStringLiteral("desc_asc"),
                                             QStringLiteral("clave_asc")};

    void cargar(Database &db);

    qsizetype size() const { return qsizetype(m_productos.size()); }
    const ProductoValuado &producto(int i) const { return m_productos[size_t(i)]; }
    // "Todas", then each distinct trimmed category (not blank, not "null"), by lower case.
    const QStringList &categorias() const { return m_categorias; }
    const MetricasValuacion &metricas() const { return m_metricas; }

    // Positions of the products in view, in the order of `orden`.
    std::vector<int> filtrar(const QString &categoria, const QString &filtroStock, const QString &orden,
                             const QString &texto) const;

    // The CSV of the products at `posiciones`, as the export writes it.
    QByteArray csv(const std::vector<int> &posiciones, const QString &categoria, const QDateTime &ahora) const;
    static QString nombreArchivo(const QDateTime &ahora);

private:
    const std::vector<int> &ordenDe(const QString &orden) const;

    std::vector<ProductoValuado> m_productos; // by description, as read
    // Which products hold the typed text, by position: one pass over all keys.
    std::vector<char> coincidencias(const QString &texto) const;

    // The search keys, lower case, as UTF-8 one after another, each ended by a line feed
    // (a search field holds none): one pass of memmem finds every product holding the text.
    std::string m_claves;
    std::vector<qsizetype> m_inicios; // where each product's key starts; one more at the end
    std::vector<QString> m_categoriasFila;    // each product's category, trimmed, lower case
    QStringList m_categorias{kTodas};
    MetricasValuacion m_metricas;
    mutable std::array<std::optional<std::vector<int>>, 5> m_ordenes; // made on first use
};

// Quantities as "#,##0.##": 2,500 and 2.5.
QString cantidadValuacion(double valor);
