#pragma once

#include "database/ordenes/orden_comun.h"
#include "database/ordenes/ordenes_db.h"
#include "database/row.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DatabaseHelper;

// One line of the order being written, one field per stored column.
struct PartidaServicioItem {
    std::optional<qint64> id;
    std::optional<qint64> productoId;
    std::optional<qint64> proveedorId;
    QString descripcion;
    QString tipo = QStringLiteral("refaccion");
    QString tipoOrigen = QStringLiteral("local");
    std::optional<QString> notas;
    std::optional<QString> proveedorNombre;
    std::optional<QString> claveExterna;
    double cantidad = 1.0;
    double precioUnitario = 0.0;
    double costoUnitario = 0.0;
    double costoProveedor = 0.0;
    double margenAplicado = 0.0;
    int descontadoInventario = 0;
    int surtidoProveedor = 0;

    // Labour is every kind that is not a part, as the store counts it.
    bool esManoObra() const;
    bool esProveedor() const { return tipoOrigen == QStringLiteral("sobre_pedido"); }
    // Its amount in cents, as the store's totals count it.
    qint64 importeCentavos() const;

    Row aRow() const;
    static PartidaServicioItem deRow(const Row &row);
};

// One choice of the motorcycle list. `ausente`: the order's motorcycle, no longer among
// the customer's, kept so that the order is never switched to another one silently.
struct EntradaMoto {
    qint64 id = 0;
    QString texto;
    bool ausente = false;
};

// The order form's state without its widgets: start-up by mode, the lines, customer,
// motorcycle, mechanics and photos, the totals (the store's one rule, in cents), the
// check before saving, and the rows the save hands the store.
class OrdenFormEstado {
public:
    enum class Modo { Nueva, Prefill, Edicion };
    struct Totales {
        qint64 refacciones = 0;
        qint64 costoRefacciones = 0;
        qint64 manoObra = 0;
        qint64 total = 0;
        qint64 anticipo = 0; // 0 while the typed deposit is unreadable
        qint64 saldo = 0;
    };

    static const QStringList kNivelesCombustible;
    static const QList<QPair<QString, QString>> kEstados; // (value, label)
    static const QStringList kMetodos;
    static inline const QString kSinCliente = QStringLiteral("Por favor, selecciona o registra un cliente.");

    OrdenFormEstado() = default;

    // Fills the state for the mode. A read that fails stops the start-up: the fields read
    // so far keep their values, errorInicio() tells why, and the order cannot be saved.
    void iniciar(DatabaseHelper &store, const std::optional<Row> &orden, const std::optional<Row> &datosIniciales);
    Modo modo() const { return m_modo; }
    bool editando() const { return m_modo == Modo::Edicion; }
    const QString &errorInicio() const { return m_errorInicio; }

    // Reception and money fields, as typed.
    QString folio;
    QString estado = QStringLiteral("recepcion");
    QString nivelCombustible = QStringLiteral("1/2");
    QDateTime fechaEstimadaEntrega;
    QString kilometraje = QStringLiteral("0");
    QString motivo;
    QString diagnostico;
    QString mecanicoAsignado = QStringLiteral("Taller General");
    QString anticipo = QStringLiteral("0.00");
    QString metodoAnticipo = QStringLiteral("Efectivo");
    QString notas;
    bool descontarInventario = true;

    // The date picker's range: from 30 days ago to a year ahead.
    QDate primerDia() const;
    QDate ultimoDia() const;

    // Lines.
    const QList<PartidaServicioItem> &partidas() const { return m_partidas; }
    // A pick of the parts search: a stock part merges with its stock line, else a new line.
    void agregarDesdeBuscador(const Row &item, double cantidad, double precio);
    void agregarRefaccionExterna(const QString &descripcion, double cantidad, double precio, double costo,
                                 const QString &proveedor);
    void agregarManoObra(const QString &descripcion, double monto);
    void incrementar(int indice);
    // Below 1 after the step, the line goes.
    void decrementar(int indice);
    void eliminar(int indice);

    // Customer and motorcycle.
    const std::optional<Row> &cliente() const { return m_cliente; }
    const Rows &motosCliente() const { return m_motos; }
    const std::optional<Row> &moto() const { return m_moto; }
    const QString &errorMotos() const { return m_errorMotos; }
    // Takes the picked customer and reads its motorcycles; one alone is chosen with its mileage.
    void seleccionarCliente(DatabaseHelper &store, const Row &cliente);
    QList<EntradaMoto> entradasMoto() const;
    void elegirMoto(qint64 id);
    // Stores a motorcycle of the chosen customer and chooses it. Refuses a blank model.
    qint64 registrarMoto(DatabaseHelper &store, const QString &modelo, const QString &placas, const QString &anio,
                         const QString &color);

    // Mechanics: the chosen rows replace the list; the text follows them.
    const Rows &mecanicos() const { return m_mecanicos; }
    void setMecanicos(const Rows &mecanicos);
    void quitarMecanico(qint64 id);
    QList<qint64> idsMecanicos() const;

    // Reception photos, at most FotosRecepcion::kMaximoFotos.
    const QStringList &fotos() const { return m_fotos; }
    void agregarFotos(const QStringList &fotos);
    void quitarFoto(int indice);

    // Money. The deposit of an edited order is the stored one (it changes only by payments).
    Totales totales() const;
    std::optional<double> anticipoValor() const;

    // Why the order cannot be saved as it stands; empty when it can.
    QString validar() const;
    Row ordenRow() const;
    Rows lineasRows() const;
    // The one save; throws as the store does, and then nothing is stored.
    OrdenesDb::GuardadoFormulario guardar(DatabaseHelper &store) const;

    // What the deposit receipt of a new order prints.
    Row pagoAnticipo(const OrdenesDb::GuardadoFormulario &guardado) const;
    Row ordenParaRecibo(const OrdenesDb::GuardadoFormulario &guardado) const;
    QString mensajeGuardado(const OrdenesDb::GuardadoFormulario &guardado, bool reciboImpreso) const;

private:
    void leerCliente(DatabaseHelper &store, const Row &fuente, bool conDireccion);
    std::optional<qint64> kilometrajeValor() const;

    Modo m_modo = Modo::Nueva;
    QString m_errorInicio;
    std::optional<Row> m_orden;
    std::optional<qint64> m_cotizacionId;
    QString m_cotizacionFolio;
    double m_anticipoGuardado = 0.0;

    QList<PartidaServicioItem> m_partidas;
    std::optional<Row> m_cliente;
    Rows m_motos;
    std::optional<Row> m_moto;
    QString m_errorMotos;
    Rows m_mecanicos;
    QStringList m_fotos;
};
