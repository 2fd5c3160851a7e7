#pragma once

#include "database/database.h"
#include "database/row.h"

#include <QString>

#include <functional>
#include <memory>

class CajaDb;
class CatalogoDb;
class ClientesDb;
class CotizacionesDb;
class CreditosDb;
class ImportacionDb;
class OrdenesDb;
class ReportesDb;
class TallerDb;
class VentasDb;

// The data store: the one connection to "ravelto_local.db" in the documents folder, its
// open and upgrade, the settings row, and the business operations grouped by area (one
// class each under core/database/<area>/, all sharing the connection).
//
// The application creates exactly one and destroys it before the Qt application object
// goes (the connection must close while Qt Sql still exists); while it lives it is the
// shared `instance()`. The file is opened on the first operation and kept open.
class DatabaseHelper {
public:
    DatabaseHelper();
    ~DatabaseHelper();
    DatabaseHelper(const DatabaseHelper &) = delete;
    DatabaseHelper &operator=(const DatabaseHelper &) = delete;

    // The live data store; throws DbError when the application has none (before it made
    // one, or after it closed it on the way out).
    static DatabaseHelper &instance();
    static bool exists();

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
    // The first-run setup's row: updates the row of its uuid, or inserts it, so a second
    // run never leaves two settings rows.
    void guardarConfiguracionInicial(const Row &fila);

    // The business areas.
    CajaDb &caja() { return *m_caja; }
    CreditosDb &creditos() { return *m_creditos; }
    ReportesDb &reportes() { return *m_reportes; }
    OrdenesDb &ordenes() { return *m_ordenes; }
    CotizacionesDb &cotizaciones() { return *m_cotizaciones; }
    CatalogoDb &catalogo() { return *m_catalogo; }
    ClientesDb &clientes() { return *m_clientes; }
    TallerDb &taller() { return *m_taller; }
    VentasDb &ventas() { return *m_ventas; }
    ImportacionDb &importacion() { return *m_importacion; }

    // Image base of the default data provider, for bare photo names.
    static QString construirUrlImagen(const QString &reference);
    static QString imageBase();
    // Rereads that base (after the data providers change).
    static void _actualizarCacheUrlImagenes(Database &db);

    // Tests: called between the steps of moving one inline photo into its file at the
    // open ("archivo": its file is written, "fila": its row names it).
    static void setPasoMigracionFotos(std::function<void(const QString &paso)> alPaso);

    // Closes the handle so the next operation opens the file again (tests and the backup
    // restore; the program otherwise keeps it open until the store goes).
    void closeForTests();

private:
    std::unique_ptr<Database> _initDB();
    static void _createDB(Database &db, int version);
    void _onOpenDB(Database &db);
    void _checkMigraciones(Database &db);
    static void _migrarFotosBase64AArchivos(Database &db);

    static Row configuracionPorDefecto();

    std::unique_ptr<Database> m_db;
    std::unique_ptr<CajaDb> m_caja;
    std::unique_ptr<CreditosDb> m_creditos;
    std::unique_ptr<ReportesDb> m_reportes;
    std::unique_ptr<OrdenesDb> m_ordenes;
    std::unique_ptr<CotizacionesDb> m_cotizaciones;
    std::unique_ptr<CatalogoDb> m_catalogo;
    std::unique_ptr<ClientesDb> m_clientes;
    std::unique_ptr<TallerDb> m_taller;
    std::unique_ptr<VentasDb> m_ventas;
    std::unique_ptr<ImportacionDb> m_importacion;
};
