// The restore's copy is a new file, not a copy of the live one: the package's rows go into
// empty tables, so nothing is copied only to be deleted, and the rollback journal holds
// next to nothing. The plain indexes are made once the rows are in (one sort each instead
// of a search per row); unique ones stay from the start, so a later row replaces an earlier
// one it clashes with, as the restore's rule asks.

#include "services/respaldo_llenado.h"
#include "services/backup_manager_service.h"
#include "services/respaldo_snapshot.h"
#include "services/respaldo_sqlite.h"
#include "database/conteo_estados.h"
#include "database/database.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUrl>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using RespaldoSqlite::identificador;

namespace {

const QString kTriggerLibro = u"trg_actualizar_stock_movimiento"_s;
constexpr int kSqliteTooBig = 18;
constexpr int kSqliteConstraint = 19;
constexpr int kSqliteMismatch = 20;

QAtomicInt g_conexiones;

// A row SQLite refuses for what it holds (a constraint, a type, a size) is skipped; any
// other failure (a full disk, an I/O error) ends the restore.
bool esFallaDeFila(const DbError &error)
{
    const int primario = error.codigo() & 0xFF;
    return primario == kSqliteConstraint || primario == kSqliteMismatch || primario == kSqliteTooBig;
}

// The live file opened read-only beside the copy: its schema is read, never its lock taken.
QString uriSoloLectura(const QString &ruta)
{
    QUrl url = QUrl::fromLocalFile(ruta);
    url.setQuery(u"mode=ro"_s);
    return url.toString(QUrl::FullyEncoded);
}

struct Objeto {
    QString tipo;
    QString nombre;
    QString sql;
};

class Copia {
public:
    explicit Copia(const QString &ruta) : m_nombre(u"ravelto_restauracion_%1"_s.arg(g_conexiones.fetchAndAddRelaxed(1)))
    {
        QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_nombre);
        conexion.setDatabaseName(ruta);
        conexion.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000"_s);
        if (!conexion.open()) {
            qWarning().noquote() << "Restauración: la copia no abrió:" << conexion.lastError().text();
            conexion = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_nombre);
            throw RespaldoError(u"No se pudo abrir la copia de la base de datos."_s);
        }
        m_db = std::make_unique<Database>(m_nombre);
    }
    ~Copia()
    {
        m_db.reset();
        {
            QSqlDatabase conexion = QSqlDatabase::database(m_nombre, false);
            conexion.close();
        }
        QSqlDatabase::removeDatabase(m_nombre);
    }
    Database &db() { return *m_db; }

private:
    QString m_nombre;
    std::unique_ptr<Database> m_db;
};

class Llenado {
public:
    Llenado(Database &db, const QString &viva) : m_db(db)
    {
        m_db.execute(u"ATTACH DATABASE ? AS viva"_s, {uriSoloLectura(viva)});
        leerEsquema();
    }

    // The file's own settings, which hold only before its first table.
    void prepararArchivo()
    {
        const qint64 pagina = m_db.scalar(u"PRAGMA viva.page_size"_s).toLongLong();
        const qint64 autoVacuum = m_db.scalar(u"PRAGMA viva.auto_vacuum"_s).toLongLong();
        const qint64 version = m_db.scalar(u"PRAGMA viva.user_version"_s).toLongLong();
        const qint64 aplicacion = m_db.scalar(u"PRAGMA viva.application_id"_s).toLongLong();
        m_db.execute(u"PRAGMA main.page_size = %1"_s.arg(pagina));
        m_db.execute(u"PRAGMA main.auto_vacuum = %1"_s.arg(autoVacuum));
        // One file, no log beside it, so the swap moves a single file.
        m_db.execute(u"PRAGMA main.journal_mode = DELETE"_s);
        m_db.execute(u"PRAGMA foreign_keys = OFF"_s);
        m_db.execute(u"PRAGMA main.cache_size = -65536"_s);
        m_db.execute(u"PRAGMA threads = 4"_s); // helpers for the sorts of the plain indexes
        m_version = version;
        m_aplicacion = aplicacion;
    }

    RespaldoLlenado::Resultado llenar(const QString &paquete, const QString &entrada, qint64 limite,
                                      const std::function<void(double)> &avance)
    {
        // Deferred: the live file's read lock is taken only for the tables copied at the end.
        m_db.transaction(
            [&](Database &) {
                crearEsquema();
                RespaldoSnapshot::leer(paquete, entrada, limite, [&](RespaldoSnapshot::Lote &lote) {
                    tomarLote(lote);
                    if (avance)
                        avance(lote.avance);
                });
                if (!m_enPaquete.isEmpty() &&
                    std::none_of(m_enPaquete.begin(), m_enPaquete.end(), [&](const QString &t) { return m_tablas.contains(t); }))
                    throw RespaldoError(u"Este respaldo no corresponde a la base de datos de Ravelto y no se puede restaurar."_s);
                copiarFaltantes();
                for (const Objeto &o : std::as_const(m_objetos))
                    if (o.tipo == u"index"_s && !esUnico(o))
                        m_db.execute(o.sql);
                // The ledger's trigger would have added every re-inserted movement to its
                // product's stock once more: it is made only now, before the commit.
                for (const Objeto &o : std::as_const(m_objetos))
                    if (o.tipo == u"trigger"_s && o.nombre == kTriggerLibro)
                        m_db.execute(o.sql);
            },
            false);
        m_db.execute(u"DETACH DATABASE viva"_s);

        RespaldoLlenado::Resultado resultado;
        for (const QString &tabla : std::as_const(m_enPaquete)) {
            const int insertadas = m_insertadas.value(tabla);
            resultado.conteoPorTabla.insert(tabla, insertadas);
            resultado.total += insertadas;
            if (m_omitidas.value(tabla) > 0)
                resultado.omitidas.insert(tabla, m_omitidas.value(tabla));
        }
        resultado.faltantes = m_faltantes;
        return resultado;
    }

private:
    void leerEsquema()
    {
        m_db.leer(u"SELECT type, name, sql FROM viva.sqlite_master WHERE sql IS NOT NULL"_s, {}, [&](const Fila &f) {
            Objeto o{f.texto(0), f.texto(1), f.texto(2)};
            if (o.tipo == u"table"_s) {
                m_tablas.insert(o.nombre); // sqlite_sequence included: SQLite makes it itself
                if (o.nombre.startsWith(u"sqlite_"_s))
                    return;
                m_orden << o.nombre;
            }
            m_objetos << o;
        });
    }

    // The empty tables, their unique indexes and the triggers other than the ledger's.
    void crearEsquema()
    {
        for (const Objeto &o : std::as_const(m_objetos))
            if (o.tipo == u"table"_s)
                m_db.execute(o.sql);
        for (const Objeto &o : std::as_const(m_objetos))
            if (o.tipo == u"index"_s && esUnico(o))
                m_db.execute(o.sql);
        for (const Objeto &o : std::as_const(m_objetos))
            if ((o.tipo == u"trigger"_s && o.nombre != kTriggerLibro) || o.tipo == u"view"_s)
                m_db.execute(o.sql);
        // The AUTOINCREMENT counters go on from the live file's, as they would in it.
        if (m_tablas.contains(u"sqlite_sequence"_s))
            m_db.execute(u"INSERT INTO main.sqlite_sequence (name, seq) SELECT name, seq FROM viva.sqlite_sequence"_s);
        m_db.execute(u"PRAGMA main.user_version = %1"_s.arg(m_version));
        m_db.execute(u"PRAGMA main.application_id = %1"_s.arg(m_aplicacion));
    }

    static bool esUnico(const Objeto &indice)
    {
        static const QRegularExpression unico(u"^\\s*CREATE\\s+UNIQUE\\s"_s, QRegularExpression::CaseInsensitiveOption);
        return unico.match(indice.sql).hasMatch();
    }

    void tomarLote(RespaldoSnapshot::Lote &lote)
    {
        const QString &tabla = lote.tabla;
        if (!BackupManagerService::tablaIncluida(tabla))
            return;
        const bool existe = m_tablas.contains(tabla);
        if (lote.inicioTabla) {
            if (m_enPaquete.contains(tabla)) {
                // A table named twice: the later list is the one kept, as a JSON object reads.
                if (existe)
                    m_db.execute(u"DELETE FROM "_s + identificador(tabla));
                m_insertadas[tabla] = 0;
                m_omitidas[tabla] = 0;
            } else {
                m_enPaquete << tabla;
                m_insertadas[tabla] = 0;
            }
        }
        m_omitidas[tabla] += lote.omitidas;
        if (lote.filas.isEmpty())
            return;
        bool validas = existe;
        if (validas) {
            const QStringList columnas = m_db.columnsOf(tabla);
            for (const QString &c : std::as_const(lote.columnas))
                validas = validas && columnas.contains(c);
        }
        if (!validas) {
            m_omitidas[tabla] += int(lote.filas.size());
            return;
        }
        // A refused row stays out and the others go in; the transaction holds them all.
        m_insertadas[tabla] += m_db.insertarMuchos(tabla, lote.columnas, lote.filas, OnConflict::Replace,
                                                   [&](qsizetype, const DbError &error) {
                                                       if (!esFallaDeFila(error))
                                                           return false;
                                                       qDebug().noquote() << "Aviso al insertar en tabla"
                                                                          << tabla + u':' << error.message();
                                                       ++m_omitidas[tabla];
                                                       return true;
                                                   });
    }

    // Tables the package lacks keep the live file's rows; the derived counters are made
    // by their triggers from the rows instead.
    void copiarFaltantes()
    {
        for (const QString &tabla : std::as_const(m_orden)) {
            if (m_enPaquete.contains(tabla) || tabla == ConteoEstados::kTabla)
                continue;
            if (BackupManagerService::tablaIncluida(tabla))
                m_faltantes << tabla;
            m_db.execute(u"INSERT INTO main.%1 SELECT * FROM viva.%1"_s.arg(identificador(tabla)));
        }
    }

    Database &m_db;
    QList<Objeto> m_objetos;  // the live file's schema, in its catalogue's order
    QSet<QString> m_tablas;
    QStringList m_orden;      // its tables, in that order
    QStringList m_enPaquete;  // the snapshot's tables, in its order
    QHash<QString, int> m_insertadas;
    QHash<QString, int> m_omitidas;
    QStringList m_faltantes;
    qint64 m_version = 0;
    qint64 m_aplicacion = 0;
};

} // namespace

namespace RespaldoLlenado {

Resultado llenar(const QString &viva, const QString &copia, const QString &paquete, const QString &entrada,
                 qint64 limite, const std::function<void(double)> &avance)
{
    try {
        Copia destino(copia);
        Llenado llenado(destino.db(), viva);
        llenado.prepararArchivo();
        return llenado.llenar(paquete, entrada, limite, avance);
    } catch (const DbError &error) {
        qWarning().noquote() << "Restauración:" << error.message();
        throw RespaldoError(u"No se pudo preparar la copia para restaurar."_s);
    }
}

} // namespace RespaldoLlenado
