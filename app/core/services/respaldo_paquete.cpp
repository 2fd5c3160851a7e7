// The backup package: a ZIP with the manifest and a JSON snapshot of every table, written
// from a private copy of the live file and streamed entry by entry to disk.

#include "services/backup_manager_service.h"
#include "services/respaldo_sqlite.h"
#include "database/esquema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>
#include <quazip/zip.h>

#include <sqlite3.h>

#include <charconv>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <cmath>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using RespaldoSqlite::ArchivoTemporal;
using RespaldoSqlite::Conexion;

namespace {

// A threshold, not a ceiling: construirPaquete tests it after each finished row, so a block can
// pass it by one row. At 1,048,575 bytes the block still takes the next row, and a photo row of
// 3,000,000 bytes makes it about 4 MB.
constexpr qsizetype kBloque = 1 << 20; // bytes handed to the ZIP at a time

// Pairs of manifest key and table name. They differ for the cash movements, so the two columns
// can't be swapped. The order is the order of the manifest's text, and a table the database lacks
// is reported as 0.
const char *const kEstadisticas[][2] = {
    {"productos", "productos"},         {"clientes", "clientes"}, {"ventas", "ventas"},
    {"ordenes_servicio", "ordenes_servicio"}, {"cotizaciones", "cotizaciones"},
    {"movimientos_caja", "caja_movimientos"},
};

void anexarCadena(std::string &out, const char *s, size_t n)
{
    static const char *const kHex = "0123456789abcdef";
    out.push_back('"');
    size_t tramo = 0; // start of the run of bytes that need no escape
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, or the bytes of accented letters (0x80 and up) would be negative where char is
        // signed, fall below 0x20 and be escaped one by one as control characters.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        // Long texts (photos as Base64) are mostly plain: they go in whole runs.
        out.append(s + tramo, i - tramo);
        // The next run starts after the escaped byte. For a"b the quote at i = 1 sends out the run
        // "a", tramo becomes 2, and the append after the loop sends "b".
        tramo = i + 1;
        switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
            out.append("\\u00");
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    out.append(s + tramo, n - tramo);
    out.push_back('"');
}

void anexarTexto(std::string &out, const char *s, size_t n)
{
    // The usual valid text is written straight from SQLite's buffer; only a broken one pays for
    // the round trip through QString.
    if (RespaldoSqlite::utf8Valido(s, qsizetype(n))) {
        anexarCadena(out, s, n);
        return;
    }
    // A text stored with broken UTF-8: the package stays readable, the bad bytes become U+FFFD.
    const QByteArray limpio = QString::fromUtf8(s, qsizetype(n)).toUtf8();
    anexarCadena(out, limpio.constData(), size_t(limpio.size()));
}

void anexarCadena(std::string &out, const QString &texto)
{
    const QByteArray utf8 = texto.toUtf8();
    anexarCadena(out, utf8.constData(), size_t(utf8.size()));
}

// A REAL always carries a fraction or an exponent, so it reads back as a real number.
void anexarReal(std::string &out, double valor)
{
    // JSON has no infinity or NaN, and writing one would make the whole snapshot unreadable, so
    // such a value is stored as null.
    if (!std::isfinite(valor)) {
        out.append("null");
        return;
    }
    char buf[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // whatever the locale's decimal sign. That fits in 64 bytes, so ec needs no check.
    const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, valor);
    Q_UNUSED(ec);
    const std::string_view texto(buf, size_t(fin - buf));
    out.append(texto);
    // 5.0 comes out of to_chars as "5" and gets ".0"; 0.5 and 1e+30 already show they are reals
    // and stay as they are.
    if (texto.find_first_of(".eE") == std::string_view::npos)
        out.append(".0");
}

void anexarEntero(std::string &out, qint64 valor)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion can't run
    // out of room.
    char buf[24];
    const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, valor);
    Q_UNUSED(ec);
    out.append(buf, size_t(fin - buf));
}

// An entry that QuaZip compresses as it is written, used for the small manifest. cerrar must be
// called explicitly: a failure at the close is told there and nowhere else in this class.
class EntradaZip {
public:
    EntradaZip(QuaZip &zip, const QString &nombre, const QDateTime &momento) : m_file(&zip)
    {
        QuaZipNewInfo info(nombre);
        info.dateTime = momento;
        info.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                            QFileDevice::ReadOther);
        // The fastest level: the snapshot is repetitive JSON, so it still shrinks about tenfold.
        if (!m_file.open(QIODevice::WriteOnly, info, nullptr, 0, Z_DEFLATED, Z_BEST_SPEED))
            throw RespaldoError(u"No se pudo escribir el paquete de respaldo."_s);
    }
    // Empties datos once written, so the caller can fill it again but must not expect its text
    // afterwards. A short count is treated as a failure.
    void escribir(std::string &datos)
    {
        if (datos.empty())
            return;
        if (m_file.write(datos.data(), qint64(datos.size())) != qint64(datos.size()))
            throw RespaldoError(u"No se pudo escribir el paquete de respaldo (¿disco lleno?)."_s);
        datos.clear();
    }
    void cerrar()
    {
        // Closing writes out what the compressor still holds, so a full disk may first show here;
        // close returns nothing, hence the look at the entry's error.
        m_file.close();
        if (m_file.getZipError() != ZIP_OK)
            throw RespaldoError(u"No se pudo escribir el paquete de respaldo (¿disco lleno?)."_s);
    }

private:
    QuaZipFile m_file;
};

// One block of the snapshot deflated on its own: raw deflate ending on a byte boundary
// (a sync flush), so blocks deflated apart join into one stream, closed by a last empty block.
struct BloqueComprimido {
    std::string bytes;
    // Checksum and size are those of the clear bytes, not of the compressed ones: the ZIP records
    // both that way, and joining two checksums needs the clear length of the second block.
    uLong crc = 0;
    qint64 tamano = 0;
};

// Works on its own stream and shares no state, so several threads can run it at once. Each block
// starts without the history of the one before, which costs a little compression and makes the
// blocks independent.
BloqueComprimido comprimirBloque(const std::string &claro)
{
    BloqueComprimido b;
    b.tamano = qint64(claro.size());
    b.crc = crc32(0L, reinterpret_cast<const Bytef *>(claro.data()), uInt(claro.size()));
    z_stream z{};
    // Negative window bits leave out the zlib header and trailer, which would otherwise sit in the
    // middle of the joined stream.
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw RespaldoError(u"No se pudo escribir el paquete de respaldo."_s);
    // deflateBound does not count the empty stored block a sync flush adds at the end; the 16
    // extra bytes make room for it, so one call to deflate is enough.
    b.bytes.resize(size_t(deflateBound(&z, uLong(claro.size()))) + 16);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(claro.data()));
    z.avail_in = uInt(claro.size());
    z.next_out = reinterpret_cast<Bytef *>(b.bytes.data());
    z.avail_out = uInt(b.bytes.size());
    const int r = deflate(&z, Z_SYNC_FLUSH);
    // Room left in the output is part of the proof: zlib may still hold pending bytes when it
    // fills the buffer exactly, and the block would then not end on a byte boundary.
    const bool entero = r == Z_OK && z.avail_in == 0 && z.avail_out > 0;
    // Cut to what was used: a buffer of 1000 bytes with 400 still available keeps 600.
    b.bytes.resize(b.bytes.size() - z.avail_out);
    // Freed before the check so that the failing path doesn't leak. Its result is not looked at:
    // for a stream never finished with Z_FINISH zlib reports a data error here, which is expected.
    deflateEnd(&z);
    if (!entero)
        throw RespaldoError(u"No se pudo escribir el paquete de respaldo."_s);
    return b;
}

// The snapshot's entry, written already compressed with the checksum and size it records
// at its close: minizip takes those at the end, where QuaZipFile's raw mode wants them first.
class EntradaZipCruda {
public:
    // Opens the entry in minizip directly, with the raw flag set to 1: minizip stores the bytes as
    // given and only labels them as deflated. No other entry of the same ZIP may be open
    // meanwhile.
    EntradaZipCruda(QuaZip &zip, const QString &nombre, const QDateTime &momento) : m_zip(zip.getZipFile())
    {
        zip_fileinfo info{};
        const QDate dia = momento.date();
        const QTime hora = momento.time();
        info.tmz_date.tm_sec = uInt(hora.second());
        info.tmz_date.tm_min = uInt(hora.minute());
        info.tmz_date.tm_hour = uInt(hora.hour());
        info.tmz_date.tm_mday = uInt(dia.day());
        // minizip counts months from 0 and QDate from 1, so December goes in as 11.
        info.tmz_date.tm_mon = uInt(dia.month() - 1);
        info.tmz_date.tm_year = uInt(dia.year());
        info.external_fa = uLong(0100644) << 16; // a regular file, rw-r--r--, as the manifest
        const QByteArray nombreUtf8 = nombre.toUtf8();
        if (!m_zip || zipOpenNewFileInZip4_64(m_zip, nombreUtf8.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                              Z_DEFLATED, Z_BEST_SPEED, 1, -MAX_WBITS, DEF_MEM_LEVEL,
                                              Z_DEFAULT_STRATEGY, nullptr, 0, (3u << 8) | 63u, 0, 0) != ZIP_OK)
            throw RespaldoError(u"No se pudo escribir el paquete de respaldo."_s);
    }
    // Blocks must come in the order of the snapshot's text, since both the joined stream and the
    // combined checksum depend on it.
    void escribir(const BloqueComprimido &bloque)
    {
        // The first block's checksum is taken as it is; later ones are folded in without reading
        // the data again. After blocks of 1000 and 500 clear bytes, m_crc is the checksum of all
        // 1500.
        m_crc = m_tamano == 0 ? bloque.crc : crc32_combine(m_crc, bloque.crc, z_off_t(bloque.tamano));
        m_tamano += bloque.tamano;
        escribirBytes(bloque.bytes.data(), bloque.bytes.size());
    }
    void cerrar()
    {
        // The final empty block: its last-block bit ends the stream.
        static const char kFinal[] = {0x03, 0x00};
        escribirBytes(kFinal, sizeof kFinal);
        // The raw close takes the clear size and checksum from here; minizip has counted the
        // compressed bytes itself.
        if (zipCloseFileInZipRaw64(m_zip, ZPOS64_T(m_tamano), m_crc) != ZIP_OK)
            throw RespaldoError(u"No se pudo escribir el paquete de respaldo (¿disco lleno?)."_s);
    }

private:
    void escribirBytes(const char *datos, size_t n)
    {
        if (n > 0 && zipWriteInFileInZip(m_zip, datos, unsigned(n)) != ZIP_OK)
            throw RespaldoError(u"No se pudo escribir el paquete de respaldo (¿disco lleno?)."_s);
    }

    zipFile m_zip;
    uLong m_crc = 0;
    qint64 m_tamano = 0;
};

// Compresses the snapshot while the rows are read and written as JSON: a thread of its own
// hands each block to a few deflating threads and writes their results in order, so the
// two halves of the work overlap and the compression is not one core's. A few blocks wait
// at most (bounded memory).
class Tuberia {
public:
    explicit Tuberia(EntradaZipCruda &entrada) : m_entrada(entrada), m_hilo([this] { consumir(); }) {}
    ~Tuberia()
    {
        m_errorDado = true; // a destructor never throws: a failure was already told or is moot
        cerrar();
    }
    // Called by the thread that reads the rows. It takes the block's contents and hands back an
    // empty string with room for a block and 64 KiB more, so a row that passes the threshold a
    // little causes no reallocation.
    void enviar(std::string &bloque)
    {
        std::unique_lock bloqueo(m_mutex);
        // Holds the reader back while three blocks wait. With up to four more being deflated and
        // one being filled, about eight blocks exist at the peak, however large the database is.
        m_lugar.wait(bloqueo, [this] { return m_cola.size() < 3 || m_fallo; });
        if (m_fallo)
            throw RespaldoError(m_error);
        m_cola.push_back(std::move(bloque));
        bloque = std::string();
        bloque.reserve(size_t(kBloque) + 65536);
        m_hay.notify_one();
    }
    // Waits for every block to be written; throws the writer's failure.
    void cerrar()
    {
        {
            std::lock_guard bloqueo(m_mutex);
            // Set under the lock: otherwise the writer could test its condition, miss the change
            // and then sleep through the notification, and the join below would never return.
            m_fin = true;
        }
        m_hay.notify_one();
        // Joining once is enough; the destructor's later call finds the thread no longer joinable
        // and goes on.
        if (m_hilo.joinable())
            m_hilo.join();
        if (m_fallo && !m_errorDado) {
            m_errorDado = true;
            throw RespaldoError(m_error);
        }
    }

private:
    // Futures held before the oldest is waited for: when the fourth is added its front is written,
    // which leaves three running or done.
    static constexpr size_t kEnVuelo = 4;

    void consumir()
    {
        std::deque<std::future<BloqueComprimido>> enVuelo;
        try {
            for (;;) {
                std::string bloque;
                {
                    std::unique_lock bloqueo(m_mutex);
                    m_hay.wait(bloqueo, [this] { return !m_cola.empty() || m_fin; });
                    // The wait ends with an empty queue only when m_fin is set, so blocks queued
                    // before the close are still taken and compressed.
                    if (m_cola.empty())
                        break;
                    bloque = std::move(m_cola.front());
                    m_cola.pop_front();
                }
                m_lugar.notify_one();
                if (bloque.empty())
                    continue;
                enVuelo.push_back(std::async(std::launch::async, [b = std::move(bloque)] { return comprimirBloque(b); }));
                while (enVuelo.size() >= kEnVuelo) {
                    // The front is waited for even when a later block is ready first; that keeps
                    // the output in reading order though the deflating threads finish in any
                    // order.
                    m_entrada.escribir(enVuelo.front().get());
                    enVuelo.pop_front();
                }
            }
            // The blocks still in flight after the queue ran dry; without this the end of the
            // snapshot would be missing.
            while (!enVuelo.empty()) {
                m_entrada.escribir(enVuelo.front().get());
                enVuelo.pop_front();
            }
        } catch (const RespaldoError &e) {
            for (auto &f : enVuelo)
                f.wait();
            std::lock_guard bloqueo(m_mutex);
            m_fallo = true;
            m_error = e.mensaje();
            m_cola.clear();
            m_lugar.notify_all();
        }
    }

    EntradaZipCruda &m_entrada;
    std::mutex m_mutex;
    std::condition_variable m_hay;
    std::condition_variable m_lugar;
    std::deque<std::string> m_cola;
    bool m_fin = false;
    bool m_fallo = false;
    bool m_errorDado = false;
    QString m_error;
    // Declared last on purpose: members are built in this order, and the thread uses the mutex,
    // the conditions and the queue as soon as it starts.
    std::thread m_hilo;
};

// A failed count is logged and taken as 0 rather than ending the backup. It only feeds the
// statistics and the progress; the rows themselves are read by a query of their own.
qint64 contar(sqlite3 *db, const QString &tabla)
{
    const QByteArray sql = (u"SELECT COUNT(*) FROM "_s + RespaldoSqlite::identificador(tabla)).toUtf8();
    sqlite3_stmt *stmt = nullptr;
    qint64 n = 0;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    else
        qWarning().noquote() << "Respaldo: conteo de" << tabla << QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return n;
}

QStringList tablasDe(sqlite3 *db)
{
    QStringList tablas;
    sqlite3_stmt *stmt = nullptr;
    const char *sql = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                      "AND name NOT LIKE 'android_%'";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw RespaldoError(u"No se pudo leer la lista de tablas."_s);
    int paso;
    while ((paso = sqlite3_step(stmt)) == SQLITE_ROW) {
        const QString nombre = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        if (!nombre.isEmpty() && BackupManagerService::tablaIncluida(nombre))
            tablas << nombre;
    }
    sqlite3_finalize(stmt);
    // A listing cut short by an error must not pass for a complete one, or the package would
    // silently lack tables.
    if (paso != SQLITE_DONE)
        throw RespaldoError(u"No se pudo leer la lista de tablas."_s);
    return tablas;
}

} // namespace

// The name has a resolution of one second: two packages with the same reason within that second
// get the same name.
QString BackupManagerService::nombreArchivo(const QDateTime &momento, const QString &motivo)
{
    static const QRegularExpression kBlancos(u"\\s+"_s);
    static const QRegularExpression kOtros(u"[^A-Za-z0-9_]"_s);
    QString motivoLimpio = motivo;
    // Blanks are turned into underscores before the second pattern runs, since it would drop them
    // and join the words: "cierre de caja (auto)" becomes "cierre_de_caja_auto". Accented letters
    // are dropped, not replaced.
    motivoLimpio.replace(kBlancos, u"_"_s);
    motivoLimpio.remove(kOtros);
    return u"Backup_"_s + momento.toString(u"yyyyMMdd_HHmmss"_s) + u'_' + motivoLimpio + u".ravelto"_s;
}

bool BackupManagerService::tablaIncluida(const QString &tabla)
{
    // conteo_estados is counted again from the rows at every open: a package never carries it.
    return !tabla.startsWith(u"sqlite_"_s, Qt::CaseInsensitive) &&
           !tabla.startsWith(u"android_"_s, Qt::CaseInsensitive) && tabla != u"conteo_estados"_s;
}

// Copies the live database, counts its tables, writes manifest and snapshot to a .part file and
// renames that at the end, so the final name never shows a half-written package. Counts and rows
// come from the same private copy, so writes to the live database meanwhile can't make them
// disagree. Throws RespaldoError on failure; progreso runs on the calling thread.
BackupPackageResult BackupManagerService::construirPaquete(const QString &rutaBase, const QString &carpeta,
                                                           const DatosPaquete &datos, const Progreso &progreso)
{
    QDir().mkpath(carpeta);
    // Twelve hex digits of a random identifier, so two runs in the same folder don't use the same
    // copy.
    const QString sello = QUuid::createUuid().toString(QUuid::Id128).left(12);
    ArchivoTemporal copia(QDir(carpeta).filePath(u"ravelto_copia_"_s + sello + u".db"_s));
    RespaldoSqlite::copiarConsistente(rutaBase, copia.ruta());
    if (progreso)
        progreso(5);

    // Declared after copia and therefore destroyed first: the connection is closed before the
    // temporary's own destructor runs.
    Conexion db(copia.ruta(), Conexion::Modo::Lectura);
    const QStringList tablas = tablasDe(db.get());
    QMap<QString, qint64> filas;
    qint64 totalFilas = 0;
    // Counted up front because the manifest is written before any row is read, and the total is
    // also the base of the progress.
    for (const QString &tabla : tablas) {
        filas[tabla] = contar(db.get(), tabla);
        totalFilas += filas[tabla];
    }

    const QString timestamp = datos.momento.toString(u"yyyy-MM-ddTHH:mm:ss.zzz"_s);
    const QString fechaHumana = datos.momento.toString(u"dd/MM/yyyy HH:mm:ss"_s);
    QVariantMap estadisticas;
    for (const auto &par : kEstadisticas)
        estadisticas.insert(QString::fromLatin1(par[0]), filas.value(QString::fromLatin1(par[1]), 0));

    // The manifest in the members' fixed order, indented by two spaces.
    std::string manifest = "{\n";
    // Each member ends with a comma, so this serves only for members that another one follows; the
    // last one, esquema_version, is written by hand.
    const auto miembro = [&manifest](const char *clave, const QString &valor) {
        manifest.append("  \"").append(clave).append("\": ");
        anexarCadena(manifest, valor);
        manifest.append(",\n");
    };
    miembro("app", u"Ravelto Taller & Tienda"_s);
    miembro("version", u"1.0.0"_s);
    miembro("timestamp", timestamp);
    miembro("fecha_humana", fechaHumana);
    miembro("negocio_nombre", datos.negocio);
    miembro("cloud_backup_id", datos.cloudBackupId);
    miembro("motivo", datos.motivo);
    manifest.append("  \"estadisticas\": {\n");
    for (size_t i = 0; i < std::size(kEstadisticas); ++i) {
        manifest.append("    \"").append(kEstadisticas[i][0]).append("\": ");
        anexarEntero(manifest, filas.value(QString::fromLatin1(kEstadisticas[i][1]), 0));
        manifest.append(i + 1 < std::size(kEstadisticas) ? ",\n" : "\n");
    }
    manifest.append("  },\n  \"total_tablas\": ");
    anexarEntero(manifest, tablas.size());
    manifest.append(",\n  \"esquema_version\": ");
    anexarEntero(manifest, Esquema::kSchemaVersion);
    manifest.append("\n}");

    const QString fileName = nombreArchivo(datos.momento, datos.motivo);
    ArchivoTemporal parcial(QDir(carpeta).filePath(fileName + u".part"_s));
    QFile::remove(parcial.ruta());
    {
        QuaZip zip(parcial.ruta());
        zip.setUtf8Enabled(true);
        if (!zip.open(QuaZip::mdCreate))
            throw RespaldoError(u"No se pudo crear el paquete de respaldo."_s);
        {
            // The inner block ends this entry before the snapshot's opens: a ZIP is written one
            // entry at a time.
            EntradaZip entrada(zip, u"manifest.json"_s, datos.momento);
            entrada.escribir(manifest);
            entrada.cerrar();
        }
        EntradaZipCruda entrada(zip, u"database_snapshot.json"_s, datos.momento);
        // Declared after entrada and zip, so when a read fails and throws, its destructor joins
        // the writer thread while both still exist.
        Tuberia tuberia(entrada);
        std::string out;
        out.reserve(size_t(kBloque) + 65536);
        out.push_back('{');
        qint64 hechas = 0;
        int ultimoAviso = 5;
        for (qsizetype t = 0; t < tablas.size(); ++t) {
            const QString &tabla = tablas[t];
            if (t > 0)
                out.push_back(',');
            anexarCadena(out, tabla);
            out.append(":[");
            const QByteArray sql = (u"SELECT * FROM "_s + RespaldoSqlite::identificador(tabla)).toUtf8();
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(db.get(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
                throw RespaldoError(u"No se pudo leer la tabla %1."_s.arg(tabla));
            const int columnas = sqlite3_column_count(stmt);
            std::vector<std::string> claves(static_cast<size_t>(columnas));
            for (int c = 0; c < columnas; ++c) {
                const char *nombre = sqlite3_column_name(stmt, c);
                // Keys are escaped once per table, colon included, as in "id": with its quotes,
                // and then copied into each row.
                anexarCadena(claves[size_t(c)], nombre, strlen(nombre));
                claves[size_t(c)].push_back(':');
            }
            bool primera = true;
            int paso;
            while ((paso = sqlite3_step(stmt)) == SQLITE_ROW) {
                if (!primera)
                    out.push_back(',');
                primera = false;
                out.push_back('{');
                for (int c = 0; c < columnas; ++c) {
                    if (c > 0)
                        out.push_back(',');
                    out.append(claves[size_t(c)]);
                    switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER: anexarEntero(out, sqlite3_column_int64(stmt, c)); break;
                    case SQLITE_FLOAT: anexarReal(out, sqlite3_column_double(stmt, c)); break;
                    case SQLITE_NULL: out.append("null"); break;
                    default: {
                        // The text is asked for before its length: sqlite3_column_text may convert
                        // the value, and sqlite3_column_bytes then gives the length of the
                        // converted form. Blobs come this way too and are written as text.
                        const auto *texto = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                        anexarTexto(out, texto, size_t(sqlite3_column_bytes(stmt, c)));
                    }
                    }
                }
                out.push_back('}');
                ++hechas;
                if (qsizetype(out.size()) >= kBloque) {
                    tuberia.enviar(out);
                    // Rows move the progress from 5 to 95: 200 of 1000 rows give 5 + 18 = 23. The
                    // rest is left for closing and renaming.
                    const int ahora = totalFilas > 0 ? int(5 + 90 * hechas / totalFilas) : 95;
                    if (progreso && ahora != ultimoAviso)
                        progreso(ultimoAviso = ahora);
                }
            }
            sqlite3_finalize(stmt);
            // Any end other than SQLITE_DONE means the table was read only in part, so the package
            // is given up.
            if (paso != SQLITE_DONE)
                throw RespaldoError(u"No se pudo leer la tabla %1."_s.arg(tabla));
            out.push_back(']');
        }
        out.push_back('}');
        // The last piece goes out whatever its size; it holds at least the closing brace.
        tuberia.enviar(out);
        // The order matters: all blocks must be written before the entry gets its final block and
        // checksum, and the entry must be closed before the ZIP writes its directory.
        tuberia.cerrar();
        entrada.cerrar();
        zip.close();
        if (zip.getZipError() != ZIP_OK)
            throw RespaldoError(u"No se pudo escribir el paquete de respaldo (¿disco lleno?)."_s);
    }

    const QString destino = QDir(carpeta).filePath(fileName);
    // QFile::rename doesn't replace an existing file, so an earlier package of the same name is
    // removed first.
    QFile::remove(destino);
    if (!QFile::rename(parcial.ruta(), destino))
        throw RespaldoError(u"No se pudo guardar el paquete de respaldo."_s);
    parcial.soltar();

    BackupPackageResult resultado;
    resultado.archivo = destino;
    resultado.fileName = fileName;
    resultado.tamano = QFileInfo(destino).size();
    // The same members as the manifest's text, built apart from it; a member added to one must be
    // added to the other.
    resultado.manifest = {
        {u"app"_s, u"Ravelto Taller & Tienda"_s}, {u"version"_s, u"1.0.0"_s},
        {u"timestamp"_s, timestamp},           {u"fecha_humana"_s, fechaHumana},
        {u"negocio_nombre"_s, datos.negocio},  {u"cloud_backup_id"_s, datos.cloudBackupId},
        {u"motivo"_s, datos.motivo},           {u"estadisticas"_s, estadisticas},
        {u"total_tablas"_s, tablas.size()},    {u"esquema_version"_s, Esquema::kSchemaVersion},
    };
    if (progreso)
        progreso(100);
    return resultado;
}

// Reads the package from disk at each call and holds it whole in memory; it throws if the file has
// been moved or deleted since.
QByteArray BackupPackageResult::bytes() const
{
    QFile file(archivo);
    if (!file.open(QIODevice::ReadOnly))
        throw RespaldoError(u"No se pudo leer el paquete de respaldo."_s);
    return file.readAll();
}
