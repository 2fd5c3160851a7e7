// The restore's copy is a new file, not a copy of the live one: the package's rows go into
// empty tables, so nothing is copied only to be deleted, and the rollback journal holds
// next to nothing. The plain indexes are made once the rows are in (one sort each instead
// of a search per row); unique ones stay from the start, so a later row replaces an earlier
// one it clashes with, as the restore's rule asks.
//
// The copy is private to this worker: it is written through SQLite's C API on a plain
// handle, the snapshot's values bound as they were read, several rows a statement (a
// statement's own work, AUTOINCREMENT's counter among it, costs more than a narrow row).

#include "services/respaldo_llenado.h"
#include "services/backup_manager_service.h"
#include "services/respaldo_snapshot.h"
#include "services/respaldo_sqlite.h"
#include "database/conteo_estados.h"

#include <QAtomicInt>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <utility>

using namespace Qt::Literals::StringLiterals;
using RespaldoSnapshot::Lote;
using RespaldoSnapshot::Valor;
using RespaldoSqlite::identificador;

namespace {

const QString kTriggerLibro = u"trg_actualizar_stock_movimiento"_s;
// Values a statement takes on any SQLite build, and rows a statement at most.
constexpr qsizetype kMaxValores = 999;
constexpr qsizetype kMaxFilasPorSentencia = 32;

QAtomicInt g_conexiones;

RespaldoError falloDeCopia()
{
    return RespaldoError(u"No se pudo preparar la copia para restaurar."_s);
}

// What a row's own values make SQLite refuse (a constraint, a type, a size): the row is
// skipped and SQLite undoes that statement alone. Any other failure (a full disk, an I/O
// error) ends the restore.
bool esFallaDeFila(int codigo)
{
    const int primario = codigo & 0xFF;
    return primario == SQLITE_CONSTRAINT || primario == SQLITE_MISMATCH || primario == SQLITE_TOOBIG;
}

struct Objeto {
    QString tipo;
    QString nombre;
    QString sql;
};

QString texto(sqlite3_stmt *stmt, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)),
                             sqlite3_column_bytes(stmt, i));
}

// A statement finalised when it goes.
class Sentencia {
public:
    Sentencia() = default;
    Sentencia(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK) {
            qWarning().noquote() << "Restauración:" << sql.left(200) << QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
            throw falloDeCopia();
        }
    }
    ~Sentencia() { sqlite3_finalize(m_stmt); }
    Sentencia(Sentencia &&otra) noexcept : m_stmt(std::exchange(otra.m_stmt, nullptr)) {}
    Sentencia &operator=(Sentencia &&otra) noexcept
    {
        std::swap(m_stmt, otra.m_stmt);
        return *this;
    }
    sqlite3_stmt *get() const { return m_stmt; }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

// The live file, read on a read-only connection of this thread through the program's own
// database driver: only the driver's SQLite ever opens it, as two SQLite libraries on one
// file would drop each other's locks where locks are POSIX ones.
class LecturaViva {
public:
    explicit LecturaViva(const QString &ruta)
        : m_nombre(u"ravelto_restauracion_%1"_s.arg(g_conexiones.fetchAndAddRelaxed(1)))
    {
        QSqlDatabase conexion = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_nombre);
        conexion.setDatabaseName(ruta);
        conexion.setConnectOptions(u"QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000"_s);
        if (!conexion.open()) {
            qWarning().noquote() << "Restauración: la base actual no abrió:" << conexion.lastError().text();
            conexion = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_nombre);
            throw falloDeCopia();
        }
    }
    ~LecturaViva()
    {
        {
            QSqlDatabase conexion = QSqlDatabase::database(m_nombre, false);
            conexion.close();
        }
        QSqlDatabase::removeDatabase(m_nombre);
    }
    LecturaViva(const LecturaViva &) = delete;
    LecturaViva &operator=(const LecturaViva &) = delete;

    // Every row of `sql`, in order; a failure throws.
    void leer(const QString &sql, const std::function<void(const QSqlQuery &)> &porFila)
    {
        QSqlQuery q(QSqlDatabase::database(m_nombre, false));
        q.setForwardOnly(true);
        if (q.exec(sql)) {
            while (q.next())
                porFila(q);
        }
        if (q.lastError().isValid()) {
            qWarning().noquote() << "Restauración: al leer la base actual:" << sql.left(200) << q.lastError().text();
            throw falloDeCopia();
        }
    }
    qint64 entero(const QString &sql)
    {
        qint64 valor = 0;
        leer(sql, [&](const QSqlQuery &q) { valor = q.value(0).toLongLong(); });
        return valor;
    }
    // One read transaction, so the tables read in it come from one moment.
    void empezar()
    {
        if (!QSqlDatabase::database(m_nombre, false).transaction())
            throw falloDeCopia();
    }
    void terminar()
    {
        if (!QSqlDatabase::database(m_nombre, false).commit())
            throw falloDeCopia();
    }

private:
    QString m_nombre;
};

// A value read from the live file bound as SQLite would have copied it.
int enlazar(sqlite3_stmt *stmt, int n, const QVariant &v)
{
    if (v.isNull())
        return sqlite3_bind_null(stmt, n);
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::ULongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, n, v.toLongLong());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, n, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob64(stmt, n, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray texto = v.toString().toUtf8();
        return sqlite3_bind_text64(stmt, n, texto.constData(), sqlite3_uint64(texto.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
}

// The inserts of one table and one list of members: a row at a time, and several.
struct Insercion {
    QString clave;
    Sentencia una;
    Sentencia varias;
    qsizetype filasPorSentencia = 1;
};

class Llenado {
public:
    Llenado(RespaldoSqlite::Conexion &copia, LecturaViva &viva) : m_db(copia.get()), m_viva(viva)
    {
        leerEsquema();
    }

    // The file's own settings, which hold only before its first table.
    void prepararArchivo()
    {
        m_version = m_viva.entero(u"PRAGMA user_version"_s);
        m_aplicacion = m_viva.entero(u"PRAGMA application_id"_s);
        ejecutar(u"PRAGMA main.page_size = %1"_s.arg(m_viva.entero(u"PRAGMA page_size"_s)));
        ejecutar(u"PRAGMA main.auto_vacuum = %1"_s.arg(m_viva.entero(u"PRAGMA auto_vacuum"_s)));
        // One file, no log beside it, so the swap moves a single file.
        ejecutar(u"PRAGMA main.journal_mode = DELETE"_s);
        ejecutar(u"PRAGMA foreign_keys = OFF"_s);
        ejecutar(u"PRAGMA main.cache_size = -65536"_s);
        ejecutar(u"PRAGMA threads = 4"_s); // helpers for the sorts of the plain indexes
    }

    RespaldoLlenado::Resultado llenar(const QString &paquete, const QString &entrada, qint64 limite,
                                      const std::function<void(double)> &avance)
    {
        ejecutar(u"BEGIN"_s);
        try {
            crearEsquema();
            RespaldoSnapshot::leer(paquete, entrada, limite, [&](Lote &lote) {
                tomarLote(lote);
                if (avance)
                    avance(lote.avance);
            });
            m_insercion.reset();
            if (!m_enPaquete.isEmpty() &&
                std::none_of(m_enPaquete.begin(), m_enPaquete.end(), [&](const QString &t) { return m_tablas.contains(t); }))
                throw RespaldoError(u"Este respaldo no corresponde a la base de datos de Ravelto y no se puede restaurar."_s);
            copiarFaltantes();
            for (const Objeto &o : std::as_const(m_objetos))
                if (o.tipo == u"index"_s && !esUnico(o))
                    ejecutar(o.sql);
            // The ledger's trigger would have added every re-inserted movement to its
            // product's stock once more: it is made only now, before the commit.
            for (const Objeto &o : std::as_const(m_objetos))
                if (o.tipo == u"trigger"_s && o.nombre == kTriggerLibro)
                    ejecutar(o.sql);
            ejecutar(u"COMMIT"_s);
        } catch (...) {
            m_insercion.reset();
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }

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
    [[noreturn]] void fallo(const QString &que)
    {
        qWarning().noquote() << "Restauración:" << que.left(200) << QString::fromUtf8(sqlite3_errmsg(m_db));
        throw falloDeCopia();
    }

    void ejecutar(const QString &sql)
    {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fallo(sql);
    }

    void leerEsquema()
    {
        m_viva.leer(u"SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL"_s, [&](const QSqlQuery &q) {
            Objeto o{q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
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
                ejecutar(o.sql);
        for (const Objeto &o : std::as_const(m_objetos))
            if (o.tipo == u"index"_s && esUnico(o))
                ejecutar(o.sql);
        for (const Objeto &o : std::as_const(m_objetos))
            if ((o.tipo == u"trigger"_s && o.nombre != kTriggerLibro) || o.tipo == u"view"_s)
                ejecutar(o.sql);
        // The AUTOINCREMENT counters go on from the live file's, as they would in it.
        if (m_tablas.contains(u"sqlite_sequence"_s))
            copiarDeViva(u"sqlite_sequence"_s);
        ejecutar(u"PRAGMA main.user_version = %1"_s.arg(m_version));
        ejecutar(u"PRAGMA main.application_id = %1"_s.arg(m_aplicacion));
    }

    static bool esUnico(const Objeto &indice)
    {
        static const QRegularExpression unico(u"^\\s*CREATE\\s+UNIQUE\\s"_s, QRegularExpression::CaseInsensitiveOption);
        return unico.match(indice.sql).hasMatch();
    }

    // The copy's column names of a table, read once.
    const QSet<QString> &columnasDe(const QString &tabla)
    {
        auto it = m_columnas.find(tabla);
        if (it != m_columnas.end())
            return *it;
        QSet<QString> columnas;
        const QString sql = u"PRAGMA main.table_info(%1)"_s.arg(identificador(tabla));
        Sentencia s(m_db, sql);
        int rc;
        while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
            columnas.insert(texto(s.get(), 1));
        if (rc != SQLITE_DONE)
            fallo(sql);
        return *m_columnas.insert(tabla, columnas);
    }

    void tomarLote(Lote &lote)
    {
        const QString &tabla = lote.tabla;
        if (!BackupManagerService::tablaIncluida(tabla))
            return;
        const bool existe = m_tablas.contains(tabla);
        if (lote.inicioTabla) {
            if (m_enPaquete.contains(tabla)) {
                // A table named twice: the later list is the one kept, as a JSON object reads.
                if (existe)
                    ejecutar(u"DELETE FROM main."_s + identificador(tabla));
                m_insertadas[tabla] = 0;
                m_omitidas[tabla] = 0;
            } else {
                m_enPaquete << tabla;
                m_insertadas[tabla] = 0;
            }
        }
        m_omitidas[tabla] += lote.omitidas;
        if (lote.filas == 0)
            return;
        bool validas = existe;
        if (validas) {
            const QSet<QString> &columnas = columnasDe(tabla);
            for (const QString &c : std::as_const(lote.columnas))
                validas = validas && columnas.contains(c);
        }
        if (!validas) {
            m_omitidas[tabla] += int(lote.filas);
            return;
        }
        insertar(lote);
    }

    // The batch's rows, several a statement; a statement SQLite refuses for a row's values
    // goes again a row at a time, so only that row stays out.
    void insertar(const Lote &lote)
    {
        const Insercion &ins = insercionPara(lote);
        const qsizetype ancho = lote.columnas.size();
        int &insertadas = m_insertadas[lote.tabla];
        qsizetype i = 0;
        while (ins.filasPorSentencia > 1 && lote.filas - i >= ins.filasPorSentencia) {
            if (paso(ins.varias.get(), lote, i, ins.filasPorSentencia, ancho))
                insertadas += int(ins.filasPorSentencia);
            else
                insertadas += unaPorUna(ins.una.get(), lote, i, i + ins.filasPorSentencia, ancho);
            i += ins.filasPorSentencia;
        }
        insertadas += unaPorUna(ins.una.get(), lote, i, lote.filas, ancho);
    }

    int unaPorUna(sqlite3_stmt *stmt, const Lote &lote, qsizetype desde, qsizetype hasta, qsizetype ancho)
    {
        int hechas = 0;
        for (qsizetype i = desde; i < hasta; ++i) {
            if (paso(stmt, lote, i, 1, ancho)) {
                ++hechas;
                continue;
            }
            qDebug().noquote() << "Aviso al insertar en tabla" << lote.tabla + u':' << m_error;
            ++m_omitidas[lote.tabla];
        }
        return hechas;
    }

    // Binds rows [desde, desde + filas) and steps them: true when in, false when SQLite
    // refused them for a row's values (its message in m_error); any other failure throws.
    bool paso(sqlite3_stmt *stmt, const Lote &lote, qsizetype desde, qsizetype filas, qsizetype ancho)
    {
        int rc = SQLITE_OK;
        for (qsizetype f = 0; f < filas && rc == SQLITE_OK; ++f) {
            const Valor *valores = lote.fila(desde + f);
            for (qsizetype c = 0; c < ancho && rc == SQLITE_OK; ++c) {
                const int n = int(f * ancho + c + 1);
                const Valor &v = valores[c];
                switch (v.tipo) {
                case Valor::Tipo::Nulo: rc = sqlite3_bind_null(stmt, n); break;
                case Valor::Tipo::Entero: rc = sqlite3_bind_int64(stmt, n, v.entero); break;
                case Valor::Tipo::Real: rc = sqlite3_bind_double(stmt, n, v.real); break;
                case Valor::Tipo::Logico: rc = sqlite3_bind_int(stmt, n, v.logico ? 1 : 0); break;
                case Valor::Tipo::Texto:
                    // The batch's texts outlive the step: SQLite reads them where they lie.
                    rc = sqlite3_bind_text64(stmt, n, v.texto, v.largo, SQLITE_STATIC, SQLITE_UTF8);
                    break;
                }
            }
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) {
                sqlite3_reset(stmt);
                return true;
            }
            rc = sqlite3_extended_errcode(m_db);
        }
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(stmt);
        // A refused row's statement is undone alone, unless the transaction went with it.
        if (!esFallaDeFila(rc) || sqlite3_get_autocommit(m_db)) {
            qWarning().noquote() << "Restauración: al insertar en" << lote.tabla + u':' << m_error;
            throw falloDeCopia();
        }
        return false;
    }

    // The statements of the batch's table and members: the last ones kept, as batches of one
    // table and members come one after another.
    const Insercion &insercionPara(const Lote &lote)
    {
        const QString clave = lote.tabla + QChar(0) + lote.columnas.join(QChar(0));
        if (m_insercion && m_insercion->clave == clave)
            return *m_insercion;
        m_insercion.reset();
        QStringList columnas;
        for (const QString &c : std::as_const(lote.columnas))
            columnas << identificador(c);
        const QString insercion =
            u"INSERT OR REPLACE INTO main.%1 (%2) VALUES "_s.arg(identificador(lote.tabla), columnas.join(u", "_s));
        const QString tupla = u'(' + QStringList(columnas.size(), u"?"_s).join(u", "_s) + u')';
        const qsizetype filas = std::clamp<qsizetype>(kMaxValores / columnas.size(), 1, kMaxFilasPorSentencia);
        auto nueva = std::make_unique<Insercion>();
        nueva->clave = clave;
        nueva->una = Sentencia(m_db, insercion + tupla);
        if (filas > 1)
            nueva->varias = Sentencia(m_db, insercion + QStringList(filas, tupla).join(u", "_s));
        nueva->filasPorSentencia = filas;
        m_insercion = std::move(nueva);
        return *m_insercion;
    }

    // Tables the package lacks keep the live file's rows, read at one moment; the derived
    // counters are made by their triggers from the rows instead.
    void copiarFaltantes()
    {
        m_viva.empezar();
        for (const QString &tabla : std::as_const(m_orden)) {
            if (m_enPaquete.contains(tabla) || tabla == ConteoEstados::kTabla)
                continue;
            if (BackupManagerService::tablaIncluida(tabla))
                m_faltantes << tabla;
            copiarDeViva(tabla);
        }
        m_viva.terminar();
    }

    // Every row of the live file's `tabla` into the copy's, value for value.
    void copiarDeViva(const QString &tabla)
    {
        Sentencia insercion;
        QString sql;
        int ancho = 0;
        m_viva.leer(u"SELECT * FROM "_s + identificador(tabla), [&](const QSqlQuery &q) {
            if (!insercion.get()) {
                const QSqlRecord registro = q.record();
                ancho = registro.count();
                QStringList columnas;
                for (int c = 0; c < ancho; ++c)
                    columnas << identificador(registro.fieldName(c));
                sql = u"INSERT INTO main.%1 (%2) VALUES (%3)"_s.arg(identificador(tabla), columnas.join(u", "_s),
                                                                  QStringList(ancho, u"?"_s).join(u", "_s));
                insercion = Sentencia(m_db, sql);
            }
            for (int c = 0; c < ancho; ++c) {
                if (enlazar(insercion.get(), c + 1, q.value(c)) != SQLITE_OK)
                    fallo(sql);
            }
            // The live file's own row: any refusal ends the restore.
            if (sqlite3_step(insercion.get()) != SQLITE_DONE)
                fallo(sql);
            sqlite3_reset(insercion.get());
        });
    }

    sqlite3 *m_db;
    LecturaViva &m_viva;
    QList<Objeto> m_objetos;  // the live file's schema, in its catalogue's order
    QSet<QString> m_tablas;
    QStringList m_orden;      // its tables, in that order
    QHash<QString, QSet<QString>> m_columnas;
    std::unique_ptr<Insercion> m_insercion;
    QString m_error;          // the last row SQLite refused, for the log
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
    LecturaViva lectura(viva);
    RespaldoSqlite::Conexion destino(copia, RespaldoSqlite::Conexion::Modo::Nueva);
    Llenado llenado(destino, lectura);
    llenado.prepararArchivo();
    return llenado.llenar(paquete, entrada, limite, avance);
}

} // namespace RespaldoLlenado
