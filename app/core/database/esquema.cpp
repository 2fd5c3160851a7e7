#include "database/esquema.h"
#include "database/esquema_tablas.h"

#include "database/conteo_estados.h"
#include "database/database.h"
#include "database/folios.h"
#include "database/ordenes/estados_orden.h"
#include "utils/clock.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace Esquema {

namespace {

// Step kinds of the script: a fatal step throws, a guarded one drops its error. The script
// runs in one transaction; a guarded step runs in a savepoint of its own, so its failure
// undoes only itself.
void fatal(Database &db, const QString &sql)
{
    db.execute(sql);
}

void enPuntoSeguro(Database &db, const QString &sql, const QVariantList &params = {})
{
    db.transaction([&sql, &params](Database &sp) { sp.execute(sql, params); });
}

const QString kTriggerNombre = u"trg_actualizar_stock_movimiento"_s;

const QString kTriggerBody =
    u"CREATE TRIGGER IF NOT EXISTS trg_actualizar_stock_movimiento "
    "AFTER INSERT ON inventario_movimientos "
    "BEGIN "
    "UPDATE productos SET stock = COALESCE(stock, 0) + NEW.diferencia, updated_at = NEW.fecha "
    "WHERE id = NEW.producto_id; "
    "END"_s;

// The schema steps of the script. Each step records what it makes, so that after the
// run the open can check that all of it is there: a guarded step that found its work
// done and one that failed look alike until then, and a column missing for good would
// otherwise drop its key from every save without a word.
class Guion {
public:
    // One read of the names already there: a table or index found by name is left alone,
    // as its "IF NOT EXISTS" would, without a change of the schema that empties the caches.
    explicit Guion(Database &db)
        : m_db(db)
    {
        const Rows objetos =
            m_db.rawQuery(u"SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index', 'trigger')"_s);
        for (const Row &objeto : objetos) {
            const QString tipo = rowText(objeto, u"type"_s);
            const QString nombre = rowText(objeto, u"name"_s).toLower();
            if (tipo == u"trigger"_s)
                m_disparadoresExistentes.insert(nombre, rowText(objeto, u"sql"_s));
            else
                (tipo == u"table"_s ? m_tablasExistentes : m_indicesExistentes).insert(nombre);
        }
    }

    void requerirTablas(const QStringList &tablas) { m_tablas << tablas; }

    void crearSiFalta(const QString &name)
    {
        m_tablas << name;
        if (m_tablasExistentes.contains(name.toLower()))
            return;
        fatal(m_db, createTable(name, true));
        m_db.forgetSchema();
        m_tablasExistentes.insert(name.toLower());
    }

    // A table the program derives from others (no backup needs it), made when missing.
    void crearDerivadaSiFalta(const QString &name, const QString &columnas)
    {
        m_tablas << name;
        if (m_tablasExistentes.contains(name.toLower()))
            return;
        fatal(m_db, u"CREATE TABLE IF NOT EXISTS "_s + name + u" (\n"_s + columnas + u"\n)"_s);
        m_db.forgetSchema();
        m_tablasExistentes.insert(name.toLower());
    }

    // A trigger as `sql` writes it: made when missing, made again when its text differs.
    void disparador(const QString &name, const QString &sql)
    {
        m_disparadores << name;
        const auto existente = m_disparadoresExistentes.constFind(name.toLower());
        if (existente != m_disparadoresExistentes.constEnd()) {
            if (*existente == sql)
                return;
            fatal(m_db, u"DROP TRIGGER "_s + name);
        }
        fatal(m_db, sql);
        m_disparadoresExistentes.insert(name.toLower(), sql);
    }

    // Older files may lack these; a file made by the creation step has them all.
    void crearAntiguaSiFalta(const QString &name)
    {
        m_tablas << name;
        if (!m_db.tableExists(name))
            fatal(m_db, createTableOlder(name));
        m_db.forgetSchema();
    }

    // Appends a column at the end of the table unless it is already there (SQLite's
    // names ignore ASCII case).
    void agregarColumna(const QString &table, const QString &column, const QString &definition)
    {
        m_columnas.append({table, column});
        try {
            if (m_db.columnsOf(table).contains(column, Qt::CaseInsensitive))
                return;
            enPuntoSeguro(m_db, u"ALTER TABLE %1 ADD COLUMN %2 %3"_s.arg(table, column, definition));
            m_db.forgetSchema();
        } catch (const DbError &) {
        }
    }

    void agregarColumnas(const QList<std::pair<QString, QString>> &columns, const QString &table)
    {
        for (const auto &[column, definition] : columns)
            agregarColumna(table, column, definition);
    }

    // Every column the table is declared with, added where an older file lacks it, and
    // all of them held to the final check: the writers use them, whichever step made them.
    void completarColumnas(const QString &table)
    {
        const QList<std::pair<QString, QString>> declaradas = columnasDeclaradas(table);
        if (declaradas.isEmpty() || m_db.columnsOf(table).isEmpty())
            return; // a missing table is named by the check
        for (const auto &[column, declaration] : declaradas)
            agregarColumna(table, column, declaration);
    }

    void indice(const QString &name, const QString &table, const QString &columns)
    {
        m_indices << name;
        crearIndice(name, u"CREATE INDEX IF NOT EXISTS %1 ON %2(%3)"_s.arg(name, table, columns));
    }

    // An index of the rows meeting `where`; a query uses it only when its WHERE repeats it.
    void indiceParcial(const QString &name, const QString &table, const QString &columns, const QString &where)
    {
        m_indices << name;
        crearIndice(name, u"CREATE INDEX IF NOT EXISTS %1 ON %2(%3) WHERE %4"_s.arg(name, table, columns, where));
    }

    // The ledger trigger; an older trigger that left a NULL stock unmoved is replaced.
    void crearTrigger()
    {
        m_disparadores << kTriggerNombre;
        const QString existing =
            m_db.scalar(u"SELECT sql FROM sqlite_master WHERE type = 'trigger' AND name = ?"_s, {kTriggerNombre})
                .toString();
        if (!existing.isEmpty() && !existing.contains(u"COALESCE"_s, Qt::CaseInsensitive)) {
            m_db.transaction([](Database &tx) {
                tx.execute(u"DROP TRIGGER trg_actualizar_stock_movimiento"_s);
                tx.execute(kTriggerBody);
            });
            return;
        }
        fatal(m_db, kTriggerBody);
    }

    // One read of the whole schema; throws naming what is missing.
    void verificar()
    {
        QSet<QString> tablas;
        QSet<QString> indices;
        QSet<QString> disparadores;
        QSet<QString> columnas;  // "table.column"
        const Rows esquema = m_db.rawQuery(
            u"SELECT m.type AS tipo, m.name AS nombre, p.name AS columna FROM sqlite_master m "
            "LEFT JOIN pragma_table_info(m.name) p ON m.type = 'table' "
            "WHERE m.type IN ('table', 'index', 'trigger')"_s);
        for (const Row &row : esquema) {
            const QString tipo = rowText(row, u"tipo"_s);
            const QString nombre = rowText(row, u"nombre"_s).toLower();
            if (tipo == u"table"_s) {
                tablas.insert(nombre);
                if (row.contains(u"columna"_s))
                    columnas.insert(nombre + u'.' + rowText(row, u"columna"_s).toLower());
            } else if (tipo == u"index"_s) {
                indices.insert(nombre);
            } else {
                disparadores.insert(nombre);
            }
        }

        QStringList faltan;
        const auto falta = [&faltan](const QString &que) {
            if (!faltan.contains(que))
                faltan << que;
        };
        for (const QString &tabla : std::as_const(m_tablas)) {
            if (!tablas.contains(tabla.toLower()))
                falta(u"la tabla "_s + tabla);
        }
        for (const auto &[tabla, columna] : std::as_const(m_columnas)) {
            // A missing table is named once, not once per column.
            if (!tablas.contains(tabla.toLower()))
                falta(u"la tabla "_s + tabla);
            else if (!columnas.contains((tabla + u'.' + columna).toLower()))
                falta(u"la columna "_s + tabla + u'.' + columna);
        }
        for (const QString &indice : std::as_const(m_indices)) {
            if (!indices.contains(indice.toLower()))
                falta(u"el índice "_s + indice);
        }
        for (const QString &disparador : std::as_const(m_disparadores)) {
            if (!disparadores.contains(disparador.toLower()))
                falta(u"el disparador "_s + disparador);
        }
        if (!faltan.isEmpty())
            throw ArchivoIncompleto(u"El archivo de datos no se puede usar: "_s + mensajeFaltantes(faltan)
                                    + u". Pide ayuda técnica para repararlo."_s);
    }

private:
    void crearIndice(const QString &name, const QString &sql)
    {
        if (m_indicesExistentes.contains(name.toLower()))
            return;
        try {
            enPuntoSeguro(m_db, sql);
            m_indicesExistentes.insert(name.toLower());
        } catch (const DbError &) {
        }
    }

    // "falta la columna productos.precio1"; several: "faltan a, b y 3 más".
    static QString mensajeFaltantes(const QStringList &faltan)
    {
        if (faltan.size() == 1)
            return u"falta "_s + faltan.constFirst();
        constexpr qsizetype kNombrados = 3;
        if (faltan.size() <= kNombrados)
            return u"faltan "_s + faltan.mid(0, faltan.size() - 1).join(u", "_s) + u" y "_s + faltan.constLast();
        return u"faltan "_s + faltan.mid(0, kNombrados).join(u", "_s)
               + u" y %1 más"_s.arg(faltan.size() - kNombrados);
    }

    Database &m_db;
    QStringList m_tablas;
    QList<std::pair<QString, QString>> m_columnas;
    QStringList m_indices;
    QStringList m_disparadores;
    // Names found or made by this run, in lower case.
    QSet<QString> m_tablasExistentes;
    QSet<QString> m_indicesExistentes;
    QHash<QString, QString> m_disparadoresExistentes; // name → its CREATE statement
};

void sembrarCatalogos(Database &db)
{
    fatal(db, u"INSERT OR IGNORE INTO unidades_medida (id, clave, nombre, simbolo) VALUES "
              "(1, 'H87', 'Pieza', 'PZA'), (2, 'LTR', 'Litro', 'LTS'), (3, 'SET', 'Juego', 'JGO'), "
              "(4, 'MTR', 'Metro', 'MTO'), (5, 'KGM', 'Kilogramo', 'KG'), (6, 'PR', 'Par', 'PAR'), "
              "(7, 'E48', 'Unidad de servicio', 'SRV')"_s);
    fatal(db, u"INSERT OR IGNORE INTO categorias (id, nombre) VALUES "
              "(1, 'Refacciones'), (2, 'Frenos'), (3, 'Filtros'), (4, 'Lubricantes'), (5, 'Motor'), "
              "(6, 'Transmisión'), (7, 'Eléctrico'), (8, 'Suspensión'), (9, 'Llantas'), (10, 'Accesorios')"_s);
    fatal(db, u"INSERT OR IGNORE INTO sat_claves_prod_serv (id, clave, descripcion) VALUES "
              "(1, '25174800', 'Componentes y sistemas para motocicletas'), "
              "(2, '25172400', 'Pastillas y zapatas de freno'), "
              "(3, '15121500', 'Lubricantes y aceites de motor'), "
              "(4, '25172500', 'Llantas y neumáticos para motocicletas'), "
              "(5, '25172900', 'Bujías y componentes de ignición'), "
              "(6, '78181500', 'Servicios de mantenimiento y reparación vehicular'), "
              "(7, '01010101', 'No existe en el catálogo')"_s);
    fatal(db, u"INSERT OR IGNORE INTO sat_impuestos (id, clave, nombre) VALUES "
              "(1, '002', 'IVA'), (2, '001', 'ISR'), (3, '003', 'IEPS')"_s);
    fatal(db, u"INSERT OR IGNORE INTO sat_tasas (id, valor, descripcion) VALUES "
              "(1, 0.16, '16% (Tasa general)'), (2, 0.08, '8% (Frontera norte)'), "
              "(3, 0.00, '0% (Tasa cero)'), (4, 0.00, 'Exento')"_s);
    fatal(db, u"INSERT OR IGNORE INTO sat_tipos_factor (id, clave) VALUES (1, 'Tasa'), (2, 'Cuota'), (3, 'Exento')"_s);
    fatal(db, u"INSERT OR IGNORE INTO proveedores (id, nombre, rfc, telefono, contacto) VALUES "
              "(1, 'Distribuidor Local / Mostrador', 'XAXX010101000', '', '')"_s);
}

// The rows the first step of the sale-price backfill acts on. Its first term is also the
// condition of a partial index (of the few products without a sale price), so that at
// every open that step reads those rows instead of every product. The index names only
// that column: an index naming a column keeps it from being dropped.
const QString kSinPrecioVenta = u"(preciodeventa IS NULL OR preciodeventa = 0.0)"_s;
const QString kConPrecioNivel = u"(precio1 > 0 OR precio_publico > 0 OR precio_taller > 0 OR precio2 > 0)"_s;
// The inline photos the photo migration reads, written as that read's condition.
const QString kFotoEnLinea = u"foto_url LIKE 'data:image%' OR length(foto_url) > 500"_s;

// Older rows with prices in the level columns get a sale price, and a sale price
// fills empty level columns.
void rellenarPrecioVenta(Database &db)
{
    try {
        enPuntoSeguro(db, u"UPDATE productos SET preciodeventa = CASE "
                          "WHEN precio1 > 0 THEN precio1 WHEN precio_publico > 0 THEN precio_publico "
                          "WHEN precio_taller > 0 THEN precio_taller ELSE precio2 END WHERE "_s +
                              kSinPrecioVenta + u" AND "_s + kConPrecioNivel);
        enPuntoSeguro(db, u"UPDATE productos SET precio1 = preciodeventa, precio_publico = preciodeventa, "
                          "precio2 = preciodeventa, precio3 = preciodeventa, precio_taller = preciodeventa "
                          "WHERE preciodeventa > 0 AND (precio1 IS NULL OR precio1 = 0.0 "
                          "OR precio_publico IS NULL OR precio_publico = 0.0)"_s);
    } catch (const DbError &) {
    }
}

// Known catalogue codes get their compatible models; a location is filled only where
// the shop has none, so its own locations survive every start.
void rellenarCompatibilidad(Database &db)
{
    struct Relleno {
        QStringList claves;
        QString compatibilidad;
        QString ubicacion;
    };
    static const QList<Relleno> rellenos{
        {{u"PF-002"_s, u"BAL-001"_s}, u"Italika FT125, FT150, DT125, DT150, Forza 150"_s, u"Estante B-2"_s},
        {{u"BAL-002"_s}, u"Italika 125Z, 150Z, 150SZ, DM150, RC150"_s, u"Estante B-3"_s},
        {{u"FA-001"_s}, u"Italika 250Z, RT250, DM250, Vort-X 200/300"_s, u"Estante A-1"_s},
        {{u"C-003"_s, u"CAD-401"_s}, u"Italika FT150, DM150, Honda Cargo 150, Suzuki AX4"_s, u"Estante C-1"_s},
        {{u"AO-004"_s, u"ACE-201"_s, u"ACE-202"_s}, u"Universal 4T (Italika, Bajaj Pulsar, Honda, Yamaha)"_s,
         u"Piso Bodega"_s},
        {{u"BU-005"_s, u"BUJ-301"_s}, u"Italika AT110, FT110, Honda Wave 110, Crypton 115"_s, u"Gaveta 3"_s},
        {{u"BUJ-302"_s}, u"Bajaj Pulsar NS200, RS200, Dominar 400, KTM Duke 200"_s, u"Gaveta 4"_s},
        {{u"LL-006"_s}, u"Italika FT150, DT150, Honda CGL 125, Suzuki AX100"_s, u"Racks Llantas"_s},
        {{u"FIL-101"_s}, u"Italika FT150, FT180, RT180, DM150"_s, u"Estante A-3"_s},
        {{u"FIL-102"_s}, u"Universal para manguera 1/4\""_s, u"Gaveta 1"_s},
        {{u"FOCO-501"_s}, u"Entrada H4 universal (Motos y Autos 12V)"_s, u"Mostrador Vitrina"_s},
    };
    try {
        for (const auto &relleno : rellenos) {
            QStringList marks;
            QVariantList params{relleno.compatibilidad, relleno.ubicacion};
            for (const QString &clave : relleno.claves) {
                marks << u"?"_s;
                params << clave;
            }
            enPuntoSeguro(
                db,
                u"UPDATE productos SET compatibilidad = ?, "
                "ubicacion = CASE WHEN ubicacion IS NULL OR ubicacion = '' THEN ? ELSE ubicacion END "
                "WHERE clave IN (%1) AND (compatibilidad IS NULL OR compatibilidad = '')"_s.arg(marks.join(u", ")),
                params);
        }
    } catch (const DbError &) {
    }
}

void sembrarConceptosCaja(Database &db)
{
    try {
        if (db.scalar(u"SELECT COUNT(*) FROM caja_conceptos"_s).toLongLong() != 0)
            return;
        static const QList<std::pair<QString, QString>> conceptos{
            {u"Pago a Proveedor"_s, u"salida"_s},
            {u"Servicios (Luz, Agua, Internet)"_s, u"salida"_s},
            {u"Alimentos y Viáticos"_s, u"salida"_s},
            {u"Compra de Refacción Urgente"_s, u"salida"_s},
            {u"Retiro de Efectivo / Depósito"_s, u"salida"_s},
            {u"Mantenimiento de Local / Taller"_s, u"salida"_s},
            {u"Otro Gasto"_s, u"salida"_s},
            {u"Fondo Inicial de Caja (Apertura)"_s, u"entrada"_s},
            {u"Aportación de Capital / Dueño"_s, u"entrada"_s},
            {u"Cobro de Deuda / Préstamo"_s, u"entrada"_s},
            {u"Cambio / Monralla"_s, u"entrada"_s},
            {u"Otro Ingreso"_s, u"entrada"_s},
        };
        const QString ahora = Clock::nowIso();
        for (const auto &[nombre, tipo] : conceptos) {
            enPuntoSeguro(db, u"INSERT INTO caja_conceptos (nombre, tipo, is_activo, created_at) VALUES (?, ?, 1, ?)"_s,
                          {nombre, tipo, ahora});
        }
    } catch (const DbError &) {
    }
}

} // namespace

void crearBase(Database &db)
{
    db.execute(createTable(u"usuarios"_s, false));
    db.execute(u"INSERT INTO usuarios (uuid, nombre, pin, rol, activo, created_at) VALUES (?, ?, ?, ?, 1, ?)"_s,
               {u"usr_lider_default"_s, u"Líder / Administrador"_s, Database::defaultLeaderPin(), u"lider"_s,
                Clock::nowIso()});
    const QStringList tablas = tablasBase();
    for (qsizetype i = 1; i < tablas.size(); ++i)
        db.execute(createTable(tablas.at(i), false));
    db.forgetSchema();
}

namespace {

// The schema and data steps of the script, in their order.
void pasos(Guion &g, Database &db, const std::function<void(Database &)> &refrescarImagenes)
{
    using Cols = QList<std::pair<QString, QString>>;
    // The creation step made these on a new file; the script never does.
    g.requerirTablas(tablasBase());
    // First: a column of a table's first form that an older file lacks (the steps below add
    // only later columns), so that their indexes and data fixes, and every writer, find it.
    for (const QString &table : todasLasTablas())
        g.completarColumnas(table);

    // 1
    g.agregarColumnas(
                    Cols{{u"compatibilidad"_s, u"TEXT"_s},
                         {u"stock_minimo"_s, u"REAL DEFAULT 5.0"_s},
                         {u"ubicacion"_s, u"TEXT"_s},
                         {u"unidad_medida"_s, u"TEXT DEFAULT 'PZA'"_s},
                         {u"precio_taller"_s, u"REAL DEFAULT 0.0"_s},
                         {u"precio1"_s, u"REAL DEFAULT 0.0"_s},
                         {u"precio2"_s, u"REAL DEFAULT 0.0"_s},
                         {u"precio3"_s, u"REAL DEFAULT 0.0"_s},
                         {u"preciodeventa"_s, u"REAL DEFAULT 0.0"_s},
                         {u"codigo_barras"_s, u"TEXT"_s},
                         {u"marca"_s, u"TEXT"_s},
                         {u"tipo"_s, u"TEXT"_s},
                         {u"stock_maximo"_s, u"REAL DEFAULT 5.0"_s},
                         {u"almacen"_s, u"TEXT DEFAULT 'Almacen General'"_s},
                         {u"etiqueta"_s, u"TEXT"_s},
                         {u"foto_url"_s, u"TEXT"_s},
                         {u"proveedor_datos_id"_s, u"INTEGER"_s}},
                    u"productos"_s);
    // 2, 3
    g.crearSiFalta(u"proveedores_datos"_s);
    g.agregarColumna(u"proveedores_datos"_s, u"margen_defecto"_s, u"REAL DEFAULT 30.0"_s);
    g.crearSiFalta(u"proveedor_margenes_categoria"_s);
    g.indice(u"idx_prov_margenes_cat"_s, u"proveedor_margenes_categoria"_s, u"proveedor_id, categoria"_s);
    // 4
    refrescarImagenes(db);
    // 5
    g.crearSiFalta(u"taller_herramientas"_s);
    g.crearSiFalta(u"taller_herramientas_prestamos"_s);
    g.agregarColumna(u"taller_herramientas"_s, u"mecanico_dueno_nombre"_s, u"TEXT"_s);
    g.agregarColumna(u"taller_herramientas_prestamos"_s, u"orden_folio"_s, u"TEXT"_s);
    // 6
    g.crearSiFalta(u"producto_fotos"_s);
    g.indice(u"idx_producto_fotos_prod"_s, u"producto_fotos"_s, u"producto_id"_s);
    // 7
    g.indiceParcial(u"idx_productos_sin_precio_venta"_s, u"productos"_s, u"id"_s, kSinPrecioVenta);
    g.indiceParcial(u"idx_productos_foto_en_linea"_s, u"productos"_s, u"id"_s, kFotoEnLinea);
    rellenarPrecioVenta(db);
    // 8, 9
    for (const QString &table : {u"unidades_medida"_s, u"categorias"_s, u"sat_claves_prod_serv"_s,
                                 u"sat_impuestos"_s, u"sat_tasas"_s, u"sat_tipos_factor"_s, u"proveedores"_s})
        g.crearSiFalta(table);
    sembrarCatalogos(db);
    // 10
    g.agregarColumnas(
                    Cols{{u"unidad_medida_id"_s, u"INTEGER DEFAULT 1"_s},
                         {u"categoria_id"_s, u"INTEGER DEFAULT 1"_s},
                         {u"sat_clave_prod_serv_id"_s, u"INTEGER DEFAULT 1"_s},
                         {u"sat_impuesto_id"_s, u"INTEGER DEFAULT 1"_s},
                         {u"sat_tasa_id"_s, u"INTEGER DEFAULT 1"_s},
                         {u"sat_tipo_factor_id"_s, u"INTEGER DEFAULT 1"_s},
                         {u"proveedor_id"_s, u"INTEGER"_s}},
                    u"productos"_s);
    // 11, 12
    g.crearSiFalta(u"inventario_movimientos"_s);
    g.agregarColumnas(
                    Cols{{u"estado"_s, u"TEXT DEFAULT 'completada'"_s},
                         {u"cancelada_en"_s, u"TEXT"_s},
                         {u"cancelada_motivo"_s, u"TEXT"_s},
                         {u"cancelada_por"_s, u"TEXT"_s}},
                    u"ventas"_s);
    g.agregarColumna(u"venta_detalles"_s, u"cantidad_devuelta"_s, u"REAL DEFAULT 0.0"_s);
    g.agregarColumna(u"inventario_movimientos"_s, u"folio_referencia"_s, u"TEXT"_s);
    g.agregarColumna(u"inventario_movimientos"_s, u"cantidad"_s, u"REAL DEFAULT 0.0"_s);
    // 13, 14
    g.crearTrigger();
    rellenarCompatibilidad(db);
    // 15
    for (const QString &table : {u"clientes"_s, u"motocicletas"_s, u"cotizaciones"_s, u"cotizacion_detalles"_s})
        g.crearAntiguaSiFalta(table);
    // 16
    g.agregarColumna(u"cotizaciones"_s, u"notas"_s, u"TEXT"_s);
    g.agregarColumna(u"cotizaciones"_s, u"fotos"_s, u"TEXT"_s);
    g.agregarColumna(u"motocicletas"_s, u"foto_base64"_s, u"TEXT"_s);
    g.agregarColumnas(
                    Cols{{u"producto_id"_s, u"INTEGER"_s},
                         {u"tipo"_s, u"TEXT DEFAULT 'refaccion'"_s},
                         {u"tipo_origen"_s, u"TEXT DEFAULT 'local'"_s},
                         {u"proveedor_id"_s, u"INTEGER"_s},
                         {u"proveedor_nombre"_s, u"TEXT"_s},
                         {u"clave_externa"_s, u"TEXT"_s},
                         {u"costo_proveedor"_s, u"REAL DEFAULT 0.0"_s},
                         {u"margen_aplicado"_s, u"REAL DEFAULT 0.0"_s}},
                    u"cotizacion_detalles"_s);
    g.agregarColumnas(
                    Cols{{u"rfc"_s, u"TEXT DEFAULT ''"_s},
                         {u"logo_base64"_s, u"TEXT DEFAULT ''"_s},
                         {u"permitir_ventas_sin_stock"_s, u"INTEGER DEFAULT 0"_s},
                         {u"impresora_default"_s, u"TEXT DEFAULT ''"_s},
                         {u"tipo_impresora"_s, u"TEXT DEFAULT 'sistema'"_s},
                         {u"ancho_ticket_mm"_s, u"INTEGER DEFAULT 58"_s},
                         {u"auto_imprimir"_s, u"INTEGER DEFAULT 1"_s},
                         {u"mensaje_ticket"_s, u"TEXT DEFAULT '¡Gracias por su preferencia!'"_s},
                         {u"impresora_mac"_s, u"TEXT DEFAULT ''"_s}},
                    u"configuracion"_s);
    g.agregarColumnas(
                    Cols{{u"cotizacion_id"_s, u"INTEGER"_s},
                         {u"cotizacion_folio"_s, u"TEXT"_s},
                         {u"cliente_nombre"_s, u"TEXT"_s}},
                    u"ventas"_s);
    g.agregarColumnas(
                    Cols{{u"rfc"_s, u"TEXT DEFAULT ''"_s},
                         {u"tipo_precio"_s, u"TEXT DEFAULT 'publico'"_s},
                         {u"porcentaje_descuento"_s, u"REAL DEFAULT 0.0"_s}},
                    u"clientes"_s);
    g.agregarColumna(u"motocicletas"_s, u"foto_base64"_s, u"TEXT"_s);
    g.agregarColumna(u"motocicletas"_s, u"foto_path"_s, u"TEXT"_s);
    g.agregarColumna(u"ventas"_s, u"tipo_precio"_s, u"TEXT DEFAULT 'publico'"_s);
    g.agregarColumna(u"ventas"_s, u"porcentaje_descuento"_s, u"REAL DEFAULT 0.0"_s);
    // 17, 18, 19
    for (const QString &table : {u"ordenes_servicio"_s, u"orden_servicio_detalles"_s, u"orden_servicio_abonos"_s})
        g.crearSiFalta(table);
    g.agregarColumna(u"cotizaciones"_s, u"orden_servicio_id"_s, u"INTEGER"_s);
    g.agregarColumna(u"cotizaciones"_s, u"orden_servicio_folio"_s, u"TEXT"_s);
    g.agregarColumnas(
                    Cols{{u"fotos_recepcion"_s, u"TEXT"_s},
                         {u"fotos_entrega"_s, u"TEXT"_s},
                         {u"nivel_combustible"_s, u"TEXT DEFAULT '1/2'"_s},
                         {u"mecanico_asignado"_s, u"TEXT DEFAULT 'Taller General'"_s},
                         {u"anticipo"_s, u"REAL DEFAULT 0.0"_s},
                         {u"metodo_anticipo"_s, u"TEXT DEFAULT 'Efectivo'"_s},
                         {u"saldo_pendiente"_s, u"REAL DEFAULT 0.0"_s}},
                    u"ordenes_servicio"_s);
    g.agregarColumna(u"orden_servicio_detalles"_s, u"descontado_inventario"_s, u"INTEGER DEFAULT 0"_s);
    // 20, 21
    g.crearSiFalta(u"mecanicos"_s);
    g.crearSiFalta(u"orden_servicio_mecanicos"_s);
    g.agregarColumnas(
                    Cols{{u"tipo_origen"_s, u"TEXT DEFAULT 'local'"_s},
                         {u"proveedor_id"_s, u"INTEGER"_s},
                         {u"proveedor_nombre"_s, u"TEXT"_s},
                         {u"clave_externa"_s, u"TEXT"_s},
                         {u"costo_proveedor"_s, u"REAL DEFAULT 0.0"_s},
                         {u"margen_aplicado"_s, u"REAL DEFAULT 0.0"_s},
                         {u"surtido_proveedor"_s, u"INTEGER DEFAULT 0"_s}},
                    u"orden_servicio_detalles"_s);
    g.agregarColumna(u"ordenes_servicio"_s, u"tiene_partidas_proveedor"_s, u"INTEGER DEFAULT 0"_s);
    g.agregarColumna(u"ordenes_servicio"_s, u"estado_piezas"_s, u"TEXT DEFAULT 'completas'"_s);
    // 22, 23
    for (const QString &table : {u"citas_servicio"_s, u"caja_conceptos"_s, u"caja_movimientos"_s})
        g.crearSiFalta(table);
    sembrarConceptosCaja(db);
    // 24
    g.crearSiFalta(u"cortes_caja"_s);
    g.agregarColumna(u"cortes_caja"_s, u"estado"_s, u"TEXT DEFAULT 'cerrado'"_s);
    g.agregarColumna(u"ventas"_s, u"corte_id"_s, u"INTEGER"_s);
    g.agregarColumna(u"caja_movimientos"_s, u"corte_id"_s, u"INTEGER"_s);
    g.agregarColumna(u"orden_servicio_abonos"_s, u"corte_id"_s, u"INTEGER"_s);
    g.indice(u"idx_ventas_corte"_s, u"ventas"_s, u"corte_id"_s);
    g.indice(u"idx_caja_mov_corte"_s, u"caja_movimientos"_s, u"corte_id"_s);
    g.indice(u"idx_abonos_corte"_s, u"orden_servicio_abonos"_s, u"corte_id"_s);
    // 25
    g.crearSiFalta(u"taller_herramientas"_s);
    g.crearSiFalta(u"taller_herramientas_prestamos"_s);
    g.agregarColumna(u"taller_herramientas"_s, u"mecanico_dueno_nombre"_s, u"TEXT"_s);
    g.agregarColumna(u"taller_herramientas_prestamos"_s, u"orden_folio"_s, u"TEXT"_s);
    g.agregarColumnas(
                    Cols{{u"limite_credito"_s, u"REAL DEFAULT 0.0"_s},
                         {u"dias_credito"_s, u"INTEGER DEFAULT 15"_s},
                         {u"credito_activo"_s, u"INTEGER DEFAULT 0"_s},
                         {u"saldo_actual"_s, u"REAL DEFAULT 0.0"_s}},
                    u"clientes"_s);
    // 26
    g.crearSiFalta(u"creditos_cuentas"_s);
    g.crearSiFalta(u"creditos_abonos"_s);
    g.indice(u"idx_creditos_cliente"_s, u"creditos_cuentas"_s, u"cliente_id"_s);
    g.indice(u"idx_creditos_estado"_s, u"creditos_cuentas"_s, u"estado"_s);
    g.indice(u"idx_creditos_abonos_cliente"_s, u"creditos_abonos"_s, u"cliente_id"_s);
    g.indice(u"idx_creditos_abonos_corte"_s, u"creditos_abonos"_s, u"corte_id"_s);
    // The accounts screen: a customer's open and overdue accounts, today's payments.
    g.indice(u"idx_creditos_cliente_estado_venc"_s, u"creditos_cuentas"_s, u"cliente_id, estado, fecha_vencimiento"_s);
    g.indice(u"idx_creditos_abonos_fecha"_s, u"creditos_abonos"_s, u"fecha"_s);
    g.indice(u"idx_ventas_fecha"_s, u"ventas"_s, u"fecha"_s);  // the day summary reads a day's sales
    // The dashboard counts orders and quotes by state every few seconds; rows with photos
    // keep their later columns in overflow pages, so the counts read an index instead.
    g.indice(u"idx_ordenes_estado"_s, u"ordenes_servicio"_s, u"is_deleted, estado"_s);
    g.indice(u"idx_cotizaciones_estado"_s, u"cotizaciones"_s, u"is_deleted, estado"_s);
    // A customer's motorcycles are read by customer (the form, the search, the lists).
    g.indice(u"idx_motocicletas_cliente"_s, u"motocicletas"_s, u"cliente_id"_s);
    // The order list: one page newest first by state, each order's lines counted, the
    // search by customer and motorcycle.
    g.indice(u"idx_ordenes_lista"_s, u"ordenes_servicio"_s, u"is_deleted, id, estado"_s);
    // The list's search walks the orders newest first and checks each one's folio, customer
    // and motorcycle: from this index alone, since rows with photos keep the rest in overflow.
    g.indice(u"idx_ordenes_busqueda"_s, u"ordenes_servicio"_s,
             u"is_deleted, id, estado, folio, cliente_id, motocicleta_id"_s);
    g.indice(u"idx_os_detalles_orden"_s, u"orden_servicio_detalles"_s, u"orden_id"_s);
    g.indice(u"idx_ordenes_cliente"_s, u"ordenes_servicio"_s, u"cliente_id"_s);
    g.indice(u"idx_ordenes_moto"_s, u"ordenes_servicio"_s, u"motocicleta_id"_s);
    // The next folio reads the highest number in use from an index of the numbers.
    for (const Folios::Serie &serie : Folios::series())
        g.indiceParcial(serie.indice, serie.tabla, Folios::expresionNumero(u"folio"_s, serie.prefijo),
                        Folios::condicionNumerica(u"folio"_s, serie.prefijo));
    // The dashboard and the calendar read one day's appointments in their hour order.
    g.indice(u"idx_citas_fecha"_s, u"citas_servicio"_s, u"fecha_cita, hora_inicio"_s);
    // A product's history and the stock reconciliation read the ledger by product.
    g.indice(u"idx_inv_mov_producto"_s, u"inventario_movimientos"_s, u"producto_id"_s);
    // The ledger view pages newest first.
    g.indice(u"idx_inv_mov_fecha"_s, u"inventario_movimientos"_s, u"fecha, id"_s);
    // The rows a screen reads by their parent: a sale's lines (its ticket), a quote's lines,
    // an order's payments and mechanics, a tool's loans, the credit account of a sale or an
    // order. Without them each opening walks the whole table.
    g.indice(u"idx_venta_detalles_venta"_s, u"venta_detalles"_s, u"venta_id"_s);
    g.indice(u"idx_cot_detalles_cotizacion"_s, u"cotizacion_detalles"_s, u"cotizacion_id"_s);
    g.indice(u"idx_os_abonos_orden"_s, u"orden_servicio_abonos"_s, u"orden_id"_s);
    g.indice(u"idx_os_mecanicos_orden"_s, u"orden_servicio_mecanicos"_s, u"orden_id"_s);
    g.indice(u"idx_prestamos_herramienta"_s, u"taller_herramientas_prestamos"_s, u"herramienta_id"_s);
    g.indice(u"idx_creditos_referencia"_s, u"creditos_cuentas"_s, u"referencia_id"_s);
    // The tools screen reads its list in name order and the loan log newest first.
    g.indice(u"idx_herramientas_nombre"_s, u"taller_herramientas"_s, u"nombre"_s);
    g.indice(u"idx_prestamos_fecha"_s, u"taller_herramientas_prestamos"_s, u"fecha_prestamo"_s);
    // The open loans, a few among thousands closed: each tool's card reads its own, the
    // "En Uso" tab all of them newest first.
    g.indiceParcial(u"idx_prestamos_abiertos"_s, u"taller_herramientas_prestamos"_s, u"herramienta_id"_s,
                    u"fecha_devolucion IS NULL OR estado_entrega = 'en_uso'"_s);
    g.indiceParcial(u"idx_prestamos_abiertos_fecha"_s, u"taller_herramientas_prestamos"_s, u"fecha_prestamo"_s,
                    u"fecha_devolucion IS NULL OR estado_entrega = 'en_uso'"_s);
    // 27
    g.agregarColumna(u"mecanicos"_s, u"porcentaje_comision"_s, u"REAL DEFAULT 0.0"_s);
    g.agregarColumna(u"mecanicos"_s, u"tipo_comision"_s, u"TEXT DEFAULT 'mano_obra'"_s);
    g.agregarColumna(u"usuarios"_s, u"porcentaje_comision"_s, u"REAL DEFAULT 0.0"_s);
    g.agregarColumna(u"usuarios"_s, u"tipo_comision"_s, u"TEXT DEFAULT 'ventas'"_s);
    // 28, 29
    g.crearSiFalta(u"comisiones_cortes_pagos"_s);
    // A sale that settles a service order names the order in its own columns (never as a
    // quote), with what was paid on the order before; the order's payment made by that
    // sale names the sale, so the cash summaries count its money once, on the sale.
    g.agregarColumnas(
                    Cols{{u"orden_servicio_id"_s, u"INTEGER"_s},
                         {u"orden_servicio_folio"_s, u"TEXT"_s},
                         {u"anticipo"_s, u"REAL DEFAULT 0.0"_s}},
                    u"ventas"_s);
    g.agregarColumna(u"orden_servicio_abonos"_s, u"venta_id"_s, u"INTEGER"_s);
    // An order delivered on credit owes its balance on the credit account it opened: the
    // order keeps the amount moved there and the account's id, its own balance is 0.
    g.agregarColumnas(Cols{{u"saldo_a_credito"_s, u"REAL DEFAULT 0.0"_s}, {u"credito_id"_s, u"INTEGER"_s}},
                      u"ordenes_servicio"_s);
    // The counts of orders and quotes by state, kept by triggers (the dashboard reads them
    // every few seconds); counted again from the rows at every open.
    g.crearDerivadaSiFalta(ConteoEstados::kTabla, ConteoEstados::columnas());
    for (const ConteoEstados::Disparador &d : ConteoEstados::disparadores())
        g.disparador(d.nombre, d.sql);
    ConteoEstados::recontar(db);
    // The dashboard's newest order still in the shop, read from the end of this index.
    g.indiceParcial(u"idx_ordenes_abiertas"_s, u"ordenes_servicio"_s, u"id"_s,
                    u"is_deleted = 0 AND "_s + EstadosOrden::condicionAbiertaSql());
}

} // namespace

void aplicarMigraciones(Database &db, const std::function<void(Database &)> &refrescarImagenes,
                        const std::function<void(Database &)> &migrarFotos)
{
    db.forgetSchema();
    // One transaction for all the steps: an older file is upgraded with one commit, and a
    // current one takes its write lock once. A fatal step's failure still keeps the steps
    // before it: they are committed, then the failure is thrown.
    std::optional<Guion> g;
    std::exception_ptr fallo;
    try {
        db.transaction([&](Database &tx) {
            try {
                g.emplace(tx);
                pasos(*g, tx, refrescarImagenes);
            } catch (...) {
                fallo = std::current_exception();
            }
        });
    } catch (...) {
        if (!fallo)
            throw;
    }
    if (fallo)
        std::rethrow_exception(fallo);
    // Nothing may be missing once the script has run: the open fails instead.
    g->verificar();
    migrarFotos(db);
}

} // namespace Esquema
