// The catalogue import: the preview's valid rows written in one transaction, in blocks
// between which progress is told and a cancel is honoured.

#include "database/importacion/importacion_db.h"

#include "database/database.h"
#include "database/inventario/libro_inventario.h"
#include "utils/clock.h"
#include "utils/dinero.h"

#include <QAtomicInt>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>

using namespace Qt::Literals::StringLiterals;

namespace {

// Rows handled per pass of importarCatalogo's loop, which is also how often a stop is looked at
// and progress is told. With 1200 rows the blocks are 0–511, 512–1023 and 1024–1199, so progress
// reads 512, 1024 and 1200. All blocks share one transaction: a larger value means slower reaction
// to a cancel, not a larger commit.
constexpr qsizetype kFilasPorBloque = 512;
// Numbers the private connections. The increment must be atomic because Qt keeps connections in a
// process-wide registry by name, and two imports at once need different names; no other data hangs
// on it, so relaxed ordering is enough.
QAtomicInt g_conexiones;

// Guards g_alAbrir, which one thread may set while another is opening its import connection.
QMutex g_ganchoMutex;
std::function<void(Database &)> g_alAbrir;

QString recortado(const QString &texto)
{
    return texto.trimmed();
}

// Blank text becomes a null QVariant, bound as SQL NULL. In an insert the column is left NULL; in
// kActualizarProducto the COALESCE then keeps the stored value.
QVariant textoONulo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The unit texts that name one of the seeded units.
QString simboloCanonico(const QString &u)
{
    // Built on the first call and shared afterwards. The keys are in upper case, so the caller
    // must pass the text already trimmed and upper-cased, as unidad() does.
    static const QHash<QString, QString> sinonimos = [] {
        QHash<QString, QString> m;
        const auto poner = [&m](const QString &simbolo, std::initializer_list<const char16_t *> textos) {
            for (const char16_t *t : textos)
                m.insert(QString::fromUtf16(t), simbolo);
        };
        poner(u"PZA"_s, {u"PZS", u"PZA", u"PZAS", u"PIEZA", u"PIEZAS", u"PCE"});
        poner(u"PAR"_s, {u"PAR", u"PARS", u"PAIRS", u"PARES", u"PR"});
        poner(u"JGO"_s, {u"SET", u"SETS", u"JGO", u"JUEGO", u"JUEGOS"});
        poner(u"LTS"_s, {u"LTR", u"LTS", u"LITRO", u"LITROS"});
        poner(u"MTO"_s, {u"MTR", u"MTO", u"METRO", u"METROS"});
        poner(u"KG"_s, {u"KG", u"KGM", u"KILO", u"KILOS", u"KILOGRAMO"});
        return m;
    }();
    // A text outside the table comes back unchanged, so the caller can look it up like any other.
    return sinonimos.value(u, u);
}

// Categories, units and suppliers, read once and looked up by their normalised text; the
// rows the import creates join them at once.
class Catalogos {
public:
    // Reads through the transaction's own connection. The object must not outlive that
    // transaction: ids of rows it created would point nowhere after a rollback.
    explicit Catalogos(Database &tx) : m_tx(tx)
    {
        // Keys are trimmed and lower-cased, the same form buscarOCrear looks up. If two stored
        // names fold to one key, the later insert replaces the earlier, so the higher id is used;
        // units do the opposite.
        tx.leer(u"SELECT id, nombre FROM categorias ORDER BY id"_s, {},
                [this](const Fila &f) { m_categorias.insert(f.texto(1).trimmed().toLower(), f.entero(0)); });
        tx.leer(u"SELECT id, clave, nombre, simbolo FROM unidades_medida ORDER BY id"_s, {}, [this](const Fila &f) {
            agregarUnidad(f.entero(0), f.texto(1), f.texto(2), f.texto(3));
        });
        tx.leer(u"SELECT id, nombre FROM proveedores ORDER BY id"_s, {},
                [this](const Fila &f) { m_proveedores.insert(f.texto(1).trimmed().toLower(), f.entero(0)); });
    }

    // A blank text gives id 1, the same default that Ids carries; any other text is found or
    // inserted.
    qint64 categoria(const QString &texto)
    {
        return buscarOCrear(m_categorias, texto, u"INSERT INTO categorias (nombre) VALUES (?)"_s).value_or(1);
    }

    // Finds the unit in three maps and creates it only if none has it. "piezas" becomes U =
    // "PIEZAS" and K = "PZA", so the unit whose symbol or key is PZA is found before any row named
    // PIEZAS. A blank text gives unit 1.
    qint64 unidad(const QString &texto)
    {
        const QString u = recortado(texto);
        const QString U = u.toUpper();
        if (U.isEmpty())
            return 1;
        const QString K = simboloCanonico(U);
        // The order is the priority: the canonical form by symbol, then by key, then the text as
        // written by symbol, key and name. Putting the name first could pick a custom unit over
        // the one its synonym stands for.
        for (const auto &[mapa, llave] : {std::pair{&m_porSimbolo, K}, std::pair{&m_porClave, K},
                                          std::pair{&m_porSimbolo, U}, std::pair{&m_porClave, U},
                                          std::pair{&m_porNombre, U}}) {
            if (const auto it = mapa->constFind(llave); it != mapa->constEnd())
                return *it;
        }
        // The new key is the first three letters, with a number added while it is taken: "Caja"
        // tries CAJ, then CAJ1, then CAJ2. U is already upper-cased, so it compares correctly with
        // m_clavesUsadas, which holds upper-cased keys.
        const QString base = U.left(3);
        QString candidata = base;
        for (int n = 1; m_clavesUsadas.contains(candidata); ++n)
            candidata = base + QString::number(n);
        const qint64 id = m_tx.rawInsert(u"INSERT INTO unidades_medida (clave, nombre, simbolo) VALUES (?, ?, ?)"_s,
                                         {candidata, u, U.left(5)});
        agregarUnidad(id, candidata, u, U); // remembered whole, so the same text finds it again
        return id;
    }

    // A blank text gives no supplier rather than a default id: a new product gets NULL and an
    // updated one keeps the supplier it had.
    std::optional<qint64> proveedor(const QString &texto)
    {
        return buscarOCrear(m_proveedores, texto, u"INSERT INTO proveedores (nombre) VALUES (?)"_s);
    }

private:
    // By the text trimmed and in lower case; nothing for a blank one. A plain insert:
    // replacing a row would give it a new id and strand the rows that name it.
    std::optional<qint64> buscarOCrear(QHash<QString, qint64> &cache, const QString &texto, const QString &insercion)
    {
        const QString t = recortado(texto);
        if (t.isEmpty())
            return std::nullopt;
        // Only the lookup key is lower-cased; the row is stored with the letter case of the text
        // that first created it. "Bosal" followed by " BOSAL " therefore makes one row, named
        // "Bosal".
        const QString llave = t.toLower();
        if (const auto it = cache.constFind(llave); it != cache.constEnd())
            return *it;
        const qint64 id = m_tx.rawInsert(insercion, {t});
        // Without this, a later row with the same text would insert the name a second time, since
        // the tables are read only in the constructor.
        cache.insert(llave, id);
        return id;
    }

    void agregarUnidad(qint64 id, const QString &clave, const QString &nombre, const QString &simbolo)
    {
        // The first unit of each text wins, as a walk of the list in id order would find it.
        const auto poner = [id](QHash<QString, qint64> &mapa, const QString &texto) {
            const QString llave = texto.trimmed().toUpper();
            if (!mapa.contains(llave))
                mapa.insert(llave, id);
        };
        poner(m_porSimbolo, simbolo);
        poner(m_porClave, clave);
        poner(m_porNombre, nombre);
        // Kept as a set of its own because it must hold the key exactly as upper-cased, for the
        // search of a free key in unidad().
        m_clavesUsadas.insert(clave.toUpper());
    }

    // Held by reference; it must be the Database of the running transaction so that inserts are
    // undone with it.
    Database &m_tx;
    QHash<QString, qint64> m_categorias;
    QHash<QString, qint64> m_porSimbolo;
    QHash<QString, qint64> m_porClave;
    QHash<QString, qint64> m_porNombre;
    QSet<QString> m_clavesUsadas;
    QHash<QString, qint64> m_proveedores;
};

// Packs a list into one JSON array text, so that json_each can expand a single bound parameter.
// The SQL stays constant and the list's length does not count against SQLite's limit on bound
// parameters.
QString jsonTextos(const QStringList &textos)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(textos)).toJson(QJsonDocument::Compact));
}

// The stock of every product the rows update, in one read inside the transaction: a sale
// since the preview moved it, and the ledger starts from what is stored now.
QHash<qint64, double> stocksActuales(Database &tx, const QList<FilaCatalogo> &filas)
{
    QJsonArray ids;
    for (const FilaCatalogo &f : filas) {
        if (f.productoId)
            ids.append(*f.productoId);
    }
    // An id that no longer exists is simply absent from the result; importarCatalogo takes that
    // absence as the product being gone.
    QHash<qint64, double> stocks;
    if (ids.isEmpty())
        return stocks;
    stocks.reserve(ids.size());
    tx.leer(u"SELECT id, stock FROM productos WHERE id IN (SELECT value FROM json_each(?))"_s,
            {QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact))},
            [&stocks](const Fila &f) { stocks.insert(f.entero(0), f.real(1)); });
    return stocks;
}

// Ends at VALUES: the tuple is kept apart so that insertarFilas can be given it together with a
// list of rows. The column order here, the tuple and filaNueva must change together.
const QString kInsertarProducto =
    u"INSERT INTO productos (clave, descripcion, compatibilidad, costo, preciodeventa, precio_publico, precio_taller, "
    "precio1, precio2, precio3, stock, stock_minimo, stock_maximo, ubicacion, unidad_medida, unidad_medida_id, "
    "categoria, categoria_id, sat_clave_prod_serv_id, sat_impuesto_id, sat_tasa_id, sat_tipo_factor_id, proveedor_id, "
    "foto_url, codigo_barras, marca, tipo, almacen, etiqueta, created_at, updated_at) VALUES "_s;
// Stock is the literal 0 and not a parameter: the file's quantity arrives through the ledger
// movement importarCatalogo registers afterwards. Binding the quantity here as well would count it
// twice. The four literal 1s fill the sat_ columns.
const QString kTuplaProducto =
    u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;

// Constant SQL, prepared once: a column the row does not give is bound NULL and kept.
const QString kActualizarProducto =
    u"UPDATE productos SET descripcion = ?, categoria = COALESCE(?, categoria), "
    "categoria_id = COALESCE(?, categoria_id), unidad_medida = COALESCE(?, unidad_medida), "
    "unidad_medida_id = COALESCE(?, unidad_medida_id), updated_at = ?, costo = COALESCE(?, costo), "
    "preciodeventa = COALESCE(?, preciodeventa), precio_publico = COALESCE(?, precio_publico), "
    "precio1 = COALESCE(?, precio1), precio2 = COALESCE(?, precio2), precio3 = COALESCE(?, precio3), "
    "precio_taller = COALESCE(?, precio_taller), compatibilidad = COALESCE(?, compatibilidad), "
    "ubicacion = COALESCE(?, ubicacion), stock_minimo = COALESCE(?, stock_minimo), "
    "stock_maximo = COALESCE(?, stock_maximo), foto_url = COALESCE(?, foto_url), "
    "codigo_barras = COALESCE(?, codigo_barras), marca = COALESCE(?, marca), tipo = COALESCE(?, tipo), "
    "almacen = COALESCE(?, almacen), etiqueta = COALESCE(?, etiqueta), proveedor_id = COALESCE(?, proveedor_id) "
    "WHERE id = ?"_s;

// The ids resolved for one row in the first pass of a block, kept for the update in the second.
// The defaults match what Catalogos gives for blank texts.
struct Ids {
    qint64 categoria = 1;
    qint64 unidad = 1;
    std::optional<qint64> proveedor;
};

// Values for one kTuplaProducto, in its order; the literals in the tuple have no entry here. The
// single sale price, rounded once, fills all six price columns.
QVariantList filaNueva(const FilaCatalogo &f, const Ids &ids, const QString &fecha)
{
    const double precio = Dinero::redondear(f.precioVenta);
    const QVariant proveedor = ids.proveedor ? QVariant(*ids.proveedor) : QVariant();
    return {f.clave.trimmed(),
            f.descripcion,
            f.compatibilidad.isNull() ? u""_s : f.compatibilidad,
            Dinero::redondear(f.costo),
            precio,
            precio,
            precio,
            precio,
            precio,
            precio,
            f.stockMin,
            f.stockMax,
            f.ubicacion.isNull() ? u""_s : f.ubicacion,
            f.unidadMedida,
            ids.unidad,
            f.categoria,
            ids.categoria,
            proveedor,
            textoONulo(f.imagen),
            textoONulo(f.codigoDeBarras),
            textoONulo(f.marca),
            textoONulo(f.tipo),
            f.almacen.trimmed().isEmpty() ? u"Almacen General"_s : f.almacen.trimmed(),
            textoONulo(f.etiqueta),
            fecha,
            fecha};
}

// Values for kActualizarProducto, in its order, with the id last for the WHERE. A null means "keep
// what is stored", so blank texts and zero costs, prices or stock limits cannot clear a column.
// The description is written regardless, while the key and the stock are not touched.
QVariantList filaActualizada(const FilaCatalogo &f, const Ids &ids, const QString &fecha)
{
    const auto si = [](bool escribir, const QVariant &valor) { return escribir ? valor : QVariant(); };
    // Used for six price columns: a price of 0 leaves all six as they are, while 150 overwrites
    // all six.
    const QVariant precio = si(f.precioVenta > 0.0, Dinero::redondear(f.precioVenta));
    return {f.descripcion,
            si(f.categoriaDada, f.categoria),
            si(f.categoriaDada, ids.categoria),
            si(f.unidadDada, f.unidadMedida),
            si(f.unidadDada, ids.unidad),
            fecha,
            si(f.costo > 0.0, Dinero::redondear(f.costo)),
            precio,
            precio,
            precio,
            precio,
            precio,
            precio,
            si(!f.compatibilidad.trimmed().isEmpty(), f.compatibilidad),
            si(!f.ubicacion.trimmed().isEmpty(), f.ubicacion),
            si(f.stockMinDado && f.stockMin > 0.0, f.stockMin),
            si(f.stockMaxDado && f.stockMax > 0.0, f.stockMax),
            textoONulo(f.imagen),
            textoONulo(f.codigoDeBarras),
            textoONulo(f.marca),
            textoONulo(f.tipo),
            si(f.almacenDado, textoONulo(f.almacen)),
            textoONulo(f.etiqueta),
            ids.proveedor ? QVariant(*ids.proveedor) : QVariant(),
            *f.productoId};
}

} // namespace

// Works block by block in two passes. The first resolves ids and collects the new products for one
// bulk insert; the second updates the existing ones and builds the movements, which need the ids
// the insert produced. Exceptions thrown inside the lambda abandon the whole transaction,
// including blocks already reported as done.
ResultadoImportacion ImportacionDb::importarCatalogo(Database &db, const ImportacionCatalogo &importacion,
                                                     const Progreso &progreso, std::stop_token parar)
{
    const QList<FilaCatalogo> &filas = importacion.filas;
    const int total = int(filas.size());
    // Taken once, so all products and movements of one import carry the same time.
    const QString fecha = Clock::nowIso();
    const QString motivo = importacion.sumar ? kMotivoSumar : kMotivoReemplazar;
    const QString archivo = importacion.nombreArchivo.isEmpty() ? u"Excel"_s : importacion.nombreArchivo;
    if (progreso)
        progreso(0, total);

    return db.transaction([&](Database &tx) {
        ResultadoImportacion r;
        Catalogos catalogos(tx);
        // Read once for all rows, not per block; the loop keeps it up to date as it goes.
        QHash<qint64, double> stocks = stocksActuales(tx, filas);
        for (qsizetype inicio = 0; inicio < filas.size(); inicio += kFilasPorBloque) {
            if (parar.stop_requested())
                throw ImportacionCancelada();
            const qsizetype fin = std::min(filas.size(), inicio + kFilasPorBloque);
            QList<Ids> ids;
            ids.reserve(fin - inicio);
            QList<QVariantList> nuevas;
            QStringList clavesNuevas;
            for (qsizetype i = inicio; i < fin; ++i) {
                const FilaCatalogo &f = filas.at(i);
                Ids id;
                id.categoria = catalogos.categoria(f.categoria);
                id.unidad = catalogos.unidad(f.unidadMedida);
                id.proveedor = catalogos.proveedor(f.proveedor);
                ids << id;
                if (!f.productoId) {
                    nuevas << filaNueva(f, id, fecha);
                    // Trimmed exactly as filaNueva stores it and as the second pass looks it up; a
                    // difference between the three would lose the new product's id.
                    clavesNuevas << f.clave.trimmed();
                }
            }
            QHash<QString, qint64> idsNuevos;
            if (!nuevas.isEmpty()) {
                tx.insertarFilas(kInsertarProducto, kTuplaProducto, nuevas);
                // The bulk insert gives no id per row, so they are read back by key.
                tx.leer(u"SELECT id, clave FROM productos WHERE clave IN (SELECT value FROM json_each(?))"_s,
                        {jsonTextos(clavesNuevas)},
                        [&idsNuevos](const Fila &fila) { idsNuevos.insert(fila.texto(1), fila.entero(0)); });
            }
            QList<LibroInventario::Movimiento> movimientos;
            for (qsizetype i = inicio; i < fin; ++i) {
                const FilaCatalogo &f = filas.at(i);
                qint64 productoId = 0;
                double anterior = 0.0;
                const bool creado = !f.productoId;
                if (creado) {
                    productoId = idsNuevos.value(f.clave.trimmed());
                    ++r.creados;
                } else {
                    productoId = *f.productoId;
                    const auto stock = stocks.find(productoId);
                    // The product was deleted after the preview. Throwing here also undoes the
                    // earlier blocks, so the user gets no half-applied file.
                    if (stock == stocks.end()) {
                        throw RechazoImportacion(
                            u"La refacción %1 (Fila %2) ya no está en el catálogo: genere la vista previa de nuevo."_s
                                .arg(f.clave)
                                .arg(f.numeroFila));
                    }
                    anterior = *stock;
                    tx.rawUpdate(kActualizarProducto, filaActualizada(f, ids.at(i - inicio), fecha));
                    ++r.actualizados;
                }
                // The signed change for the ledger. With 10 in stock and 4 in the file, adding
                // gives +4 (an "entrada", ending at 14), while replacing gives 4 − 10 = −6 (a
                // "salida", ending at 4). For a new product anterior is 0, so both modes give the
                // quantity itself.
                const double diferencia = importacion.sumar ? f.cantidad : f.cantidad - anterior;
                if (productoId != 0 && !creado)
                    stocks[productoId] = anterior + diferencia;
                // An existing product whose stock does not change gets no movement, though its
                // other fields were already updated. A new product gets one even for a quantity of
                // 0, recorded as "entrada".
                if (diferencia == 0.0 && !creado)
                    continue;
                movimientos << LibroInventario::Movimiento{productoId,
                                                           f.clave,
                                                           f.descripcion,
                                                           diferencia >= 0.0 ? u"entrada"_s : u"salida"_s,
                                                           anterior,
                                                           diferencia,
                                                           motivo,
                                                           QString(),
                                                           u"Archivo: %1 (Fila %2)"_s.arg(archivo).arg(f.numeroFila),
                                                           fecha};
            }
            LibroInventario::registrar(tx, movimientos);
            r.movimientos += int(movimientos.size());
            // Runs on the importing thread with the transaction still open, so a total reached
            // here does not yet mean the data is committed.
            if (progreso)
                progreso(int(fin), total);
        }
        // Catches a stop requested during the last block, which the check at the top of the loop
        // would miss; it is also the only check when there are no rows.
        if (parar.stop_requested())
            throw ImportacionCancelada();
        return r;
    });
}

void ImportacionDb::setAlAbrirConexionImportacion(std::function<void(Database &)> alAbrir)
{
    QMutexLocker bloqueo(&g_ganchoMutex);
    g_alAbrir = std::move(alAbrir);
}

// Failures are held in `fallo` instead of leaving at once, because the named connection has to be
// closed and removed from Qt's registry on each path before the caller sees the error.
ResultadoImportacion ImportacionDb::importarCatalogoAparte(const QString &ruta, const ImportacionCatalogo &importacion,
                                                           const Progreso &progreso, std::stop_token parar)
{
    const QString nombre = u"ravelto_importacion_%1"_s.arg(g_conexiones.fetchAndAddRelaxed(1));
    std::optional<ResultadoImportacion> resultado;
    std::exception_ptr fallo;
    {
        QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, nombre);
        conexion.setDatabaseName(ruta);
        // SQLite waits up to 5 seconds for a lock held by another connection before it reports the
        // database as busy.
        conexion.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=5000"_s);
        if (!conexion.open()) {
            const QString error = conexion.lastError().text();
            fallo = std::make_exception_ptr(DbError(error.isEmpty() ? u"No se pudo abrir la base de datos"_s : error));
        } else {
            try {
                Database db(nombre);
                db.execute(u"PRAGMA synchronous = FULL"_s);
                db.execute(u"PRAGMA foreign_keys = OFF"_s);
                {
                    // The lock is held while the hook runs, so the hook must not call
                    // setAlAbrirConexionImportacion: QMutex is not recursive and it would
                    // deadlock.
                    QMutexLocker bloqueo(&g_ganchoMutex);
                    if (g_alAbrir)
                        g_alAbrir(db);
                }
                resultado = importarCatalogo(db, importacion, progreso, parar);
            } catch (...) {
                fallo = std::current_exception();
            }
        }
        conexion.close();
    }
    // Must stay outside the block above: Qt requires that no QSqlDatabase copy or query on the
    // connection be alive when it is removed, and `conexion` and `db` are destroyed by then.
    QSqlDatabase::removeDatabase(nombre);
    if (fallo)
        std::rethrow_exception(fallo);
    // Holds a value here: either the import assigned it or `fallo` was set and has just been
    // rethrown.
    return *resultado;
}
