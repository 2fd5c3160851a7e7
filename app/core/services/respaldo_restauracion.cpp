// The restore: the package is read and checked, a new file of the live schema is filled from
// it in one transaction and checked again, and only then swapped in for the live file.

#include "services/backup_manager_service.h"
#include "services/respaldo_llenado.h"
#include "services/respaldo_sqlite.h"
#include "database/database_helper.h"
#include "database/esquema.h"
#include "services/key_value_store.h"
#include "utils/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <sqlite3.h>

using namespace Qt::Literals::StringLiterals;
using RespaldoSqlite::Conexion;

namespace {

// Both caps are in bytes, hold for the whole process and are changed by setLimitesEntrada.
qint64 g_limiteManifest = 1 << 20;
// The snapshot streams into the copy, so its cap bounds the work and the disk, not memory:
// the large shop's is 0.78 GB.
qint64 g_limiteSnapshot = qint64(4) << 30;
// Called by prepararRestauracion on the filled copy just before its checks, so what it changes
// there goes through them; empty means no call.
std::function<void(const QString &)> g_antesDeRevisar;

const QString kManifest = u"manifest.json"_s;
const QString kSnapshot = u"database_snapshot.json"_s;
const QString kApp = u"Ravelto Taller & Tienda"_s;

RespaldoError noEsPaquete()
{
    return RespaldoError(u"El archivo seleccionado no es un respaldo válido de Ravelto."_s);
}

// The manifest, by its exact name, read through a cap whatever its header claims; null when absent.
std::optional<QByteArray> leerManifest(QuaZip &zip)
{
    if (!zip.setCurrentFile(kManifest, QuaZip::csSensitive))
        return std::nullopt;
    QuaZipFile entrada(&zip);
    if (!entrada.open(QIODevice::ReadOnly))
        throw RespaldoError(u"El respaldo está dañado: no se pudo abrir \"%1\"."_s.arg(kManifest));
    QByteArray datos;
    char buf[65536];
    for (;;) {
        // Read to the end even though the size is known to the header: the entry's checksum can
        // only be judged once every byte has been through.
        const qint64 n = entrada.read(buf, sizeof buf);
        if (n < 0)
            throw RespaldoError(u"El respaldo está dañado: no se pudo leer \"%1\"."_s.arg(kManifest));
        if (n == 0)
            break;
        // Tested before appending, so memory never passes the cap: with 1,048,576 a manifest of
        // exactly that size is accepted and one more byte throws.
        if (datos.size() + n > g_limiteManifest)
            throw RespaldoError(u"El respaldo es demasiado grande para restaurarse (\"%1\")."_s.arg(kManifest));
        datos.append(buf, n);
    }
    // close() keeps a bad checksum to itself: the entry's own error tells it.
    const int errorLectura = entrada.getZipError();
    entrada.close();
    if (errorLectura != UNZ_OK || entrada.getZipError() != UNZ_OK)
        throw RespaldoError(u"El respaldo está dañado: \"%1\" no pasó su verificación."_s.arg(kManifest));
    return datos;
}

// Accepts only an object at the root; an array or trailing text is refused as damage. The encoding
// is checked first, so a broken one gets its own message.
QJsonObject objetoJson(const QByteArray &datos, const QString &nombre)
{
    if (!RespaldoSqlite::utf8Valido(datos.constData(), datos.size()))
        throw RespaldoError(u"El respaldo está dañado: \"%1\" no es texto UTF-8 válido."_s.arg(nombre));
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(datos, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw RespaldoError(u"El respaldo está dañado: \"%1\" no es un objeto JSON válido."_s.arg(nombre));
    return doc.object();
}

// The manifest read and checked, and the snapshot's entry found; the snapshot itself is
// read as it streams into the copy.
std::optional<QJsonObject> leerManifestDe(const QString &archivo)
{
    QuaZip zip(archivo);
    if (!zip.open(QuaZip::mdUnzip))
        throw noEsPaquete();
    std::optional<QJsonObject> manifest;
    // A package without a manifest is accepted and skips the checks below; the snapshot entry is
    // required in either case.
    if (const auto datos = leerManifest(zip))
        manifest = objetoJson(*datos, kManifest);
    if (!zip.setCurrentFile(kSnapshot, QuaZip::csSensitive))
        throw RespaldoError(u"El archivo de respaldo es inválido o no contiene \"database_snapshot.json\"."_s);
    zip.close();

    if (manifest) {
        const QJsonObject &m = *manifest;
        // A missing "app" is let through, but one that is present must match exactly; a value that
        // isn't a string reads as empty and is refused.
        if (m.contains(u"app"_s) && m.value(u"app"_s).toString() != kApp)
            throw RespaldoError(u"Este respaldo no es de Ravelto Taller & Tienda y no se puede restaurar."_s);
        // A missing or non-integer version counts as 0 and passes. If the program is at 12,
        // packages marked 11 or 12 are accepted and 13 is refused.
        if (m.value(u"esquema_version"_s).toInteger(0) > Esquema::kSchemaVersion)
            throw RespaldoError(u"Este respaldo viene de una versión más nueva del programa; "
                                "actualiza Ravelto antes de restaurarlo."_s);
    }
    return manifest;
}

// Beside the live file, so that the later swap is a rename within one folder. "datos.local.db"
// gives "datos.local.restaurando.db". The name is fixed, so a database has at most one prepared
// copy.
QString rutaCopia(const QString &rutaBase)
{
    const QFileInfo base(rutaBase);
    return base.dir().filePath(base.completeBaseName() + u".restaurando.db"_s);
}

// Removes a database with its journal and log files. Missing files are no error, and failures to
// delete are not reported.
void quitarArchivoBase(const QString &ruta)
{
    for (const QString &sufijo : {QString(), u"-journal"_s, u"-wal"_s, u"-shm"_s})
        QFile::remove(ruta + sufijo);
}

} // namespace

void BackupManagerService::setLimitesEntrada(qint64 manifest, qint64 snapshot)
{
    g_limiteManifest = manifest;
    g_limiteSnapshot = snapshot;
}

// Looks at the manifest without restoring anything. The snapshot must be present but is not read,
// so a good answer here says nothing about its contents.
ContenidoPaquete BackupManagerService::leerContenido(const QString &archivoPaquete)
{
    const std::optional<QJsonObject> manifest = leerManifestDe(archivoPaquete);
    ContenidoPaquete contenido;
    if (manifest) {
        contenido.tieneManifest = true;
        contenido.manifest = manifest->toVariantMap();
        const QString id = manifest->value(u"cloud_backup_id"_s).toString();
        // A package without an identifier is not reported as foreign, because there is nothing to
        // compare.
        contenido.deOtraInstalacion = !id.isEmpty() && id != getCloudBackupId();
    }
    return contenido;
}

void BackupManagerService::setAntesDeRevisarCopia(std::function<void(const QString &copia)> alterar)
{
    g_antesDeRevisar = std::move(alterar);
}

// First half of a restore: builds and checks a copy while the live file stays in use. The result
// must go to aplicarRestauracion or descartarRestauracion, since the copy stays on disk until one
// of them takes it.
RestauracionPreparada BackupManagerService::prepararRestauracion(const QString &rutaBase,
                                                                 const QString &archivoPaquete,
                                                                 const Progreso &progreso)
{
    const std::optional<QJsonObject> manifest = leerManifestDe(archivoPaquete);
    if (!QFile::exists(rutaBase))
        throw RespaldoError(u"No se encontró la base de datos actual; no se cambió nada."_s);
    if (progreso)
        progreso(5);

    RestauracionPreparada preparada;
    preparada.copia = rutaCopia(rutaBase);
    // llenar needs a path where nothing exists, so what an abandoned attempt left is cleared,
    // including logs that SQLite would take for the new file's own.
    quitarArchivoBase(preparada.copia);
    // Stands guard over the copy while filling and checking can still throw.
    RespaldoSqlite::ArchivoTemporal guarda(preparada.copia);
    int dicho = 5;
    const RespaldoLlenado::Resultado lleno = RespaldoLlenado::llenar(
        rutaBase, preparada.copia, archivoPaquete, kSnapshot, g_limiteSnapshot, [&](double avance) {
            // Filling spans 5 to 90: half way gives 5 + int(42.5) = 47. A value is passed on only
            // when it is higher than the last one.
            const int porcentaje = 5 + int(85 * avance);
            if (progreso && porcentaje > dicho)
                progreso(dicho = porcentaje);
        });
    preparada.omitidasPorTabla = lleno.omitidas;
    preparada.tablasFaltantes = lleno.faltantes;

    if (g_antesDeRevisar)
        g_antesDeRevisar(preparada.copia);
    if (!RespaldoSqlite::integridadCorrecta(preparada.copia))
        throw RespaldoError(u"La base restaurada no pasó la revisión de integridad; no se cambió nada."_s);
    {
        // Scoped so that the connection is closed before the copy is handed over to be renamed.
        Conexion db(preparada.copia, Conexion::Modo::Lectura);
        if (RespaldoSqlite::primerValor(db.get(), QByteArrayLiteral("PRAGMA user_version")).toInt() != Esquema::kSchemaVersion)
            throw RespaldoError(u"La base restaurada no tiene la versión esperada; no se cambió nada."_s);
    }

    Row resultado = manifest ? manifest->toVariantMap() : Row{};
    // Inserted after the manifest's members, so the real counts win over members of the same name
    // in the package.
    resultado.insert(u"total_registros_restaurados"_s, lleno.total);
    resultado.insert(u"conteo_por_tabla"_s, lleno.conteoPorTabla);
    preparada.resultado = resultado;
    // Let go only after the last check that can refuse the copy; from here on it belongs to the
    // caller.
    guarda.soltar();
    if (progreso)
        progreso(100);
    return preparada;
}

void BackupManagerService::descartarRestauracion(const RestauracionPreparada &preparada)
{
    // An empty path would otherwise turn into bare names such as "-wal" in the working folder.
    // Discarding twice does no harm.
    if (!preparada.copia.isEmpty())
        quitarArchivoBase(preparada.copia);
}

// Second half of a restore: closes the live database, moves it aside, puts the copy in its place
// and opens it, undoing the moves if a step fails. After a success the previous database stays
// under its "antes_de_restaurar" name, as nothing here deletes it.
Row BackupManagerService::aplicarRestauracion(const RestauracionPreparada &preparada)
{
    DatabaseHelper &helper = DatabaseHelper::instance();
    const QString vivo = helper.databasePath();
    const QString apartado = QFileInfo(vivo).dir().filePath(
        u"ravelto_local.antes_de_restaurar_"_s + Clock::now().toString(u"yyyyMMdd_HHmmss"_s) + u".db"_s);
    // Checked before the connection is closed, so a missing copy leaves the running database
    // untouched.
    if (!QFile::exists(preparada.copia))
        throw RespaldoError(u"La copia preparada para restaurar ya no está."_s);

    // The files can only be moved once the connection is closed; an open one would keep working on
    // the file set aside, or block the rename on Windows.
    helper.closeForTests();
    // The log files go with the file they belong to: a stale log beside the new file would be
    // replayed into it.
    const QStringList sufijos{QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s};
    quitarArchivoBase(apartado);
    QStringList movidos;
    const auto devolver = [&] {
        // Moves back only what was really moved: if the main file went and its "-wal" didn't, just
        // the main file returns.
        for (const QString &s : std::as_const(movidos))
            QFile::rename(apartado + s, vivo + s);
    };
    for (const QString &s : sufijos) {
        if (!QFile::exists(vivo + s))
            continue;
        if (!QFile::rename(vivo + s, apartado + s)) {
            devolver();
            helper.database();
            throw RespaldoError(u"No se pudo apartar la base actual; no se cambió nada."_s);
        }
        movidos << s;
    }
    if (!QFile::rename(preparada.copia, vivo)) {
        devolver();
        helper.database();
        throw RespaldoError(u"No se pudo colocar la base restaurada; no se cambió nada."_s);
    }
    try {
        // The first opening is the last test of the restored file, made while the old one can
        // still be put back.
        helper.database();
    } catch (const std::exception &error) {
        qWarning().noquote() << "Restauración: la base restaurada no abrió:" << QString::fromUtf8(error.what());
        helper.closeForTests();
        // The rejected file goes first, since the rename back doesn't overwrite and the old
        // database would stay aside.
        quitarArchivoBase(vivo);
        devolver();
        helper.database();
        throw RespaldoError(u"La base restaurada no se pudo abrir; se conservó la base anterior."_s);
    }

    // The settings row's copies in the key-value store; a failure here changes nothing restored.
    try {
        // Only the first row by id counts, and only columns it has are copied. With no row the
        // store keeps its values and is_configured isn't set.
        const Rows filas = helper.database().rawQuery(u"SELECT * FROM configuracion ORDER BY id LIMIT 1"_s);
        if (!filas.isEmpty()) {
            const Row &config = filas.first();
            KeyValueStore &kv = KeyValueStore::instance();
            if (config.contains(u"nombre_negocio"_s))
                kv.setString(u"nombre_negocio"_s, config.value(u"nombre_negocio"_s).toString());
            if (config.contains(u"tipo_negocio"_s))
                kv.setString(u"tipo_negocio"_s, config.value(u"tipo_negocio"_s).toString());
            if (config.contains(u"permitir_ventas_sin_stock"_s))
                kv.setBool(u"permitir_ventas_sin_stock"_s, RowValor::logico(config.value(u"permitir_ventas_sin_stock"_s)));
            kv.setBool(u"is_configured"_s, true);
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "Restauración: copia de la configuración:" << QString::fromUtf8(error.what());
    }
    return preparada.resultado;
}
