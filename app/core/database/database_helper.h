#pragma once

#include "database/database.h"
#include "database/row.h"

#include <QString>

#include <memory>
#include <optional>

// The one data-access object of the program. `database()` opens "ravelto_local.db" in
// the documents folder on first use, runs the upgrade script and keeps the handle for
// the life of the process. The business operations are grouped by area in their own
// source files.
class DatabaseHelper {
public:
    static DatabaseHelper &instance();

    static constexpr auto kFileName = "ravelto_local.db";
    QString databasePath() const;

    // The open handle; throws DbError when the file cannot be opened or upgraded
    // (nothing is kept then, and the next call tries again).
    Database &database();
    bool isOpen() const { return m_db != nullptr; }

    // Settings row
    Row getConfiguracion();
    void saveConfiguracion(const Row &values);
    QString getTipoNegocio();

    // --- Cash movements, day and shift summaries, cash cut, credit, reports, commissions ---
    // Refusals throw RechazoCaja (database/caja_types.h), a DbError with the screen's text.
    qint64 insertMovimientoCaja(const Row &movimiento);
    int deleteMovimientoCaja(qint64 id);  // refused for a movement of a closed cut
    // A day or month prefix wins over the range; a range needs both ends.
    Rows getMovimientosCaja(const QString &fecha = {}, const QString &fechaInicio = {},
                            const QString &fechaFin = {}, const QString &tipo = {});
    Rows getConceptosCaja(const QString &tipo);
    Rows getAllConceptosCaja(const QString &tipo = {});
    qint64 insertConceptoCaja(const QString &nombre, const QString &tipo);
    int updateConceptoCaja(qint64 id, int isActivo, const QString &nombre);

    Row getResumenCorteCaja(const QString &dia);
    Row getResumenTurnoActual();
    Row validarSalidaDinero(const QString &formaPago, double monto);

    Row cerrarCorteCaja(const QString &observaciones, double efectivoReal);
    Rows getHistorialCortes();

    qint64 registrarCargoCredito(qint64 clienteId, const QString &clienteNombre, const QString &concepto,
                                 int diasCredito, const QString &folio, double monto, qint64 referenciaId);
    // creditoId below 1 spreads the payment over the open accounts; a null `notas` stores NULL.
    Row registrarAbonoCredito(qint64 clienteId, qint64 creditoId, const QString &metodoPago,
                              const QString &notas, double monto);
    Rows getCuentasCliente(qint64 clienteId);
    Rows getTodasCuentasCredito(const QString &estado, const QString &busqueda);
    Rows getClientesCredito(const QString &busqueda, bool soloConDeuda);
    Rows getHistorialAbonosCredito();
    Row getCreditosResumenGlobal();
    int actualizarConfigCreditoCliente(qint64 clienteId, int diasCredito, bool activo, double limiteCredito);

    Row getReporteInventarioRotacion();
    Rows getReporteCuentasPorCobrar();
    Row getReporteTallerProductividad(const QString &periodo);

    Row calcularReporteComisiones(const QDateTime &desde, const QDateTime &hasta);
    Rows getMecanicosComisiones();
    Rows getUsuariosVendedoresComisiones();
    int updateComisionMecanico(qint64 id, const QString &tipoComision, double porcentaje);
    int updateComisionUsuario(qint64 id, double porcentaje);
    // (end of cash section)

    // --- Service orders, their lines, states, payments, mechanics, quotes ---
    // Refusals throw RechazoOrden (database/orden_types.h), a DbError with a Spanish message.
    // Order list, newest first; `filtroEstado` "activas", "listas", "entregadas", "canceladas",
    // a state, or empty/"Todos" for all; `limite` < 0 lists every order (one page otherwise).
    Rows getOrdenesServicio(const QString &filtroEstado = {}, const QString &query = {}, int limite = -1,
                            int desde = 0);
    QMap<QString, int> getConteoOrdenesPorEstado();
    QString getNextOrdenServicioFolio();
    std::optional<Row> getOrdenServicioById(qint64 ordenId);
    Rows getOrdenServicioDetalles(qint64 ordenId);
    Rows getAbonosOrdenServicio(qint64 ordenId);
    Rows getHistorialMecanicosOrden(qint64 ordenId);
    Rows getAsignacionesMecanicos(qint64 ordenId);
    qint64 saveOrdenServicio(const Row &orden, const Rows &lineas, bool descontarInventario);
    void agregarPartidaAOrden(qint64 ordenId, const Row &linea, bool descontarInventario);
    void eliminarPartidaDeOrden(qint64 ordenId, qint64 lineaId);
    void updateEstadoOrdenServicio(qint64 ordenId, const QString &estado);
    void cancelarOrdenServicio(qint64 ordenId, const QString &motivo = QStringLiteral("Cancelada por el usuario"));
    Row registrarAbonoOrdenServicio(qint64 ordenId, double monto, const QString &metodoPago, const QString &notas);
    void asignarMecanicosAOrden(qint64 ordenId, const QList<qint64> &mecanicoIds,
                                const std::optional<QString> &notas = std::nullopt);
    Rows getCotizaciones(const QString &query = {});
    std::optional<Row> getCotizacionById(qint64 cotizacionId);
    Rows getCotizacionDetalles(qint64 cotizacionId);
    QString getNextCotizacionFolio();
    qint64 saveCotizacion(const Row &cotizacion, const Rows &lineas);
    void updateEstadoCotizacion(qint64 cotizacionId, const QString &estado);
    void deleteCotizacion(qint64 cotizacionId);
    qint64 convertirCotizacionAOrden(qint64 cotizacionId);
    // (end of orders section)

    // --- Products, customers, data providers, mechanics, appointments, tools ---
    // Refusals throw RechazoCatalogo (database/catalogo_types.h), a DbError with a Spanish message.
    struct PrecioSugerido {
        double precioSugerido = 0.0;
        double margenAplicado = 0.0;
        QString origenRegla;  // "categoria", "proveedor", "global" or "sin_costo"
    };
    struct ResumenHerramientas {
        int total = 0;
        int disponibles = 0;
        int prestadas = 0;
        int mantenimiento = 0;
        int bajas = 0;  // "baja" and "extraviada"
    };
    // A span to check against booked appointments; ids of 0 or less mean none. An end
    // earlier than the start runs past midnight; a duration (0: none) decides how far.
    struct CitaPlaneada {
        qint64 excluirId = 0;
        QString dia;
        QString horaInicio;
        QString horaFin;
        qint64 mecanicoId = 0;
        qint64 motocicletaId = 0;
        int duracionMinutos = 0;
    };

    // Products: every stock change of a save goes through the ledger. An edit may carry
    // `stock_cargado`, the stock its form showed: a `stock` equal to it changes nothing.
    qint64 saveProducto(const Row &producto);
    void deleteProducto(qint64 id);
    Rows getFotosProducto(qint64 productoId);
    void sincronizarFotosProducto(qint64 productoId, const Rows &fotos);
    int reconciliarStock();

    // Customers and motorcycles (soft delete; every read skips deleted rows).
    Rows getClientes(const QString &query = {});
    std::optional<Row> getClienteById(const QVariant &id);
    qint64 saveCliente(const Row &cliente, const Rows &motos);
    void deleteCliente(qint64 id);
    Rows getMotocicletasCliente(qint64 clienteId);
    qint64 saveMotocicleta(const Row &moto);
    void deleteMotocicleta(qint64 id);

    // Data providers and their category margins.
    Rows getProveedoresDatos(bool soloActivos = false);
    std::optional<Row> getProveedorDatosById(qint64 id);
    qint64 saveProveedorDatos(const Row &proveedor);
    void setProveedorDatosDefault(qint64 id);
    void deleteProveedorDatos(qint64 id);
    Rows getMargenesCategoriasProveedor(qint64 proveedorId);
    qint64 saveMargenCategoriaProveedor(const QString &categoria, qint64 proveedorId, double margen);
    void deleteMargenCategoriaProveedor(qint64 id);
    PrecioSugerido calcularPrecioVentaProveedor(const QString &categoria, qint64 proveedorId, double costo);

    // Mechanics; `tipoNivel` empty or "Todos" applies no level filter.
    Rows getMecanicos(bool soloActivos = false, const QString &tipoNivel = {}, const QString &query = {});
    qint64 saveMecanico(const Row &mecanico);
    void deleteMecanico(qint64 id);
    void toggleMecanicoActivo(qint64 id);

    // Appointments; `dia` empty lists every day, `estado` empty or "Todas" every state.
    Rows getCitasServicio(const QString &dia, const QString &estado = {});
    Rows verificarConflictoCita(const CitaPlaneada &cita);
    QString getNextCitaFolio();
    qint64 saveCitaServicio(const Row &cita);
    void deleteCitaServicio(qint64 id);

    // Workshop tools and loans; "todos" or empty applies no category or state filter.
    Rows getHerramientas(const QString &busqueda = {}, const QString &categoria = {}, const QString &estado = {});
    ResumenHerramientas getResumenHerramientas();
    Rows getPrestamosActivos();
    Rows getHistorialPrestamos();
    qint64 saveHerramienta(const Row &herramienta);
    int deleteHerramienta(qint64 id);
    qint64 prestarHerramienta(qint64 herramientaId, qint64 mecanicoId, const QString &mecanicoNombre,
                              const QString &notas = {}, const QString &ordenFolio = {});
    void devolverHerramienta(const QString &estadoFinal, qint64 herramientaId, const QString &notas,
                             qint64 prestamoId);
    // (end of catalogue section)

    // Image base of the default data provider, for bare photo names.
    static QString construirUrlImagen(const QString &reference);
    static QString imageBase();

    // Closes the handle so the next call opens the file again. Only tests and the
    // backup restore use it; the program otherwise keeps the handle open.
    void closeForTests();

private:
    DatabaseHelper() = default;
    ~DatabaseHelper();

    std::unique_ptr<Database> _initDB();
    static void _createDB(Database &db, int version);
    void _onOpenDB(Database &db);
    void _checkMigraciones(Database &db);
    static void _actualizarCacheUrlImagenes(Database &db);
    static void _migrarFotosBase64AArchivos(Database &db);

    static Row configuracionPorDefecto();

    // (private helpers of the cash section)
    static qint64 _guardarOrdenServicio(Database &db, const Row &orden, const Rows &lineas, bool descontarInventario,
                                        const QString &ahora);
    static void _recalcularTotalesOrden(Database &db, qint64 ordenId);
    // (private helpers of the orders section)
    static void _registrarAjusteStock(Database &db, qint64 productoId, const QString &clave,
                                      const QString &descripcion, double anterior, double nueva, const QString &ahora);
    // (private helpers of the catalogue section)

    std::unique_ptr<Database> m_db;
    int m_openCount = 0;
};
