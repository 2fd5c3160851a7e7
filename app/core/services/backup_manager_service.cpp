#include "services/backup_manager_service.h"

#include "backup/respaldo_servicio.h"
#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"
#include "utils/clock.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QThread>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kCloudId = u"ravelto_cloud_backup_id"_s;
const QString kUltimaFecha = u"ravelto_ultimo_respaldo_fecha"_s;
const QString kUltimoNombre = u"ravelto_ultimo_respaldo_nombre"_s;
const QString kAutoCorte = u"ravelto_auto_respaldo_corte_activo"_s;

// Runs `trabajo` on a thread of its own and hands its value or its failure to `listo` on
// the thread of `context`, only while `context` lives; progress arrives the same way.
template <typename T>
void enHilo(QObject *context, std::function<T(const BackupManagerService::Progreso &)> trabajo,
            BackupManagerService::Listo<T> listo, BackupManagerService::Progreso progreso)
{
    QPointer<QObject> guarda(context);
    const auto aviso = [guarda, progreso](int porcentaje) {
        if (!progreso)
            return;
        QMetaObject::invokeMethod(
            guarda.data(), [guarda, progreso, porcentaje] { if (guarda) progreso(porcentaje); }, Qt::QueuedConnection);
    };
    QThread *hilo = QThread::create([guarda, trabajo = std::move(trabajo), listo = std::move(listo), aviso] {
        std::optional<T> valor;
        QString error;
        try {
            valor = trabajo(aviso);
        } catch (const RespaldoError &e) {
            error = e.mensaje();
        } catch (const std::exception &e) {
            qWarning().noquote() << "Respaldo:" << QString::fromUtf8(e.what());
            error = u"No se pudo completar el respaldo."_s;
        }
        QMetaObject::invokeMethod(
            guarda.data(),
            [guarda, listo, valor = std::move(valor), error] {
                if (guarda && listo)
                    listo(valor, error);
            },
            Qt::QueuedConnection);
    });
    QObject::connect(hilo, &QThread::finished, hilo, &QObject::deleteLater);
    hilo->start(QThread::LowPriority);
}

QString nombreNegocioDe(const Row &config, const QString &siFalta)
{
    const QVariant valor = config.value(u"nombre_negocio"_s);
    return valor.isValid() && !valor.isNull() ? valor.toString() : siFalta;
}

} // namespace

QString BackupManagerService::getCloudBackupId()
{
    KeyValueStore &kv = KeyValueStore::instance();
    QString id = kv.getString(kCloudId);
    if (id.isEmpty()) {
        id = u"QX-"_s + QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
        kv.setString(kCloudId, id);
    }
    return id;
}

QString BackupManagerService::getNombreCarpetaNegocio()
{
    QString negocio = nombreNegocioDe(DatabaseHelper::instance().getConfiguracion(), u"Mi Negocio Ravelto"_s).trimmed();
    for (const QChar c : u"\\/:*?\"<>|"_s)
        negocio.replace(c, u'_');
    return u"Ravelto - "_s + negocio + u" ("_s + getCloudBackupId() + u')';
}

bool BackupManagerService::isAutoRespaldoCorteActivo()
{
    return KeyValueStore::instance().getBool(kAutoCorte, true);
}

void BackupManagerService::setAutoRespaldoCorteActivo(bool valor)
{
    KeyValueStore::instance().setBool(kAutoCorte, valor);
}

std::optional<QDateTime> BackupManagerService::getUltimoRespaldoFecha()
{
    const QDateTime fecha = QDateTime::fromString(KeyValueStore::instance().getString(kUltimaFecha), Qt::ISODateWithMs);
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

void BackupManagerService::registrarRespaldoSubido(const QString &fileName)
{
    KeyValueStore &kv = KeyValueStore::instance();
    kv.setString(kUltimaFecha, Clock::nowIso());
    kv.setString(kUltimoNombre, fileName);
}

void BackupManagerService::generarPaqueteRespaldo(QObject *context, const QString &motivo,
                                                  Listo<BackupPackageResult> listo, Progreso progreso)
{
    DatosPaquete datos;
    QString ruta;
    try {
        DatabaseHelper &helper = DatabaseHelper::instance();
        helper.database(); // the file exists and is upgraded before the copy reads it
        ruta = helper.databasePath();
        datos.momento = Clock::now();
        datos.motivo = motivo;
        datos.negocio = nombreNegocioDe(helper.getConfiguracion(), u"Ravelto"_s);
        datos.cloudBackupId = getCloudBackupId();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Respaldo:" << QString::fromUtf8(e.what());
        QPointer<QObject> guarda(context);
        QMetaObject::invokeMethod(
            context, [guarda, listo] { if (guarda && listo) listo(std::nullopt, u"No se pudo leer la base de datos para el respaldo."_s); },
            Qt::QueuedConnection);
        return;
    }
    const QString carpeta = AppPaths::tempDir();
    enHilo<BackupPackageResult>(
        context, [ruta, carpeta, datos](const Progreso &aviso) { return construirPaquete(ruta, carpeta, datos, aviso); },
        std::move(listo), std::move(progreso));
}

void BackupManagerService::prepararRestauracion(QObject *context, const QString &archivoPaquete,
                                                Listo<RestauracionPreparada> listo, Progreso progreso)
{
    QString ruta;
    try {
        DatabaseHelper &helper = DatabaseHelper::instance();
        helper.database();
        ruta = helper.databasePath();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Restauración:" << QString::fromUtf8(e.what());
    }
    enHilo<RestauracionPreparada>(
        context,
        [ruta, archivoPaquete](const Progreso &aviso) {
            if (ruta.isEmpty())
                throw RespaldoError(u"No se pudo abrir la base de datos actual."_s);
            return prepararRestauracion(ruta, archivoPaquete, aviso);
        },
        std::move(listo), std::move(progreso));
}

QString BackupManagerService::descripcion(const QString &motivo, const QVariantMap &manifest)
{
    const QVariantMap e = manifest.value(u"estadisticas"_s).toMap();
    return u"Motivo: "_s + motivo + u" | Prods: "_s + QString::number(e.value(u"productos"_s).toLongLong()) +
           u" | Ventas: "_s + QString::number(e.value(u"ventas"_s).toLongLong()) + u" | OTs: "_s +
           QString::number(e.value(u"ordenes_servicio"_s).toLongLong());
}

void BackupManagerService::subirRespaldoANube(QObject *context, const QString &motivo, Listo<GoogleDriveFileModel> listo,
                                              Progreso progreso)
{
    const QString sinNube = GoogleDriveService::motivoSinNube();
    if (!sinNube.isEmpty()) {
        // Nothing is packed or sent without an account; the answer still comes later.
        QPointer<QObject> guarda(context);
        QMetaObject::invokeMethod(
            context, [guarda, listo, sinNube] { if (guarda) listo(std::nullopt, sinNube); }, Qt::QueuedConnection);
        return;
    }
    QPointer<QObject> guarda(context);
    generarPaqueteRespaldo(
        context, motivo,
        [guarda, motivo, listo](const std::optional<BackupPackageResult> &paquete, const QString &error) {
            if (!paquete)
                return listo(std::nullopt, error);
            QString carpeta;
            try {
                carpeta = getNombreCarpetaNegocio();
            } catch (const std::exception &e) {
                QFile::remove(paquete->archivo);
                qWarning().noquote() << "Respaldo:" << QString::fromUtf8(e.what());
                return listo(std::nullopt, u"No se pudo leer el nombre del negocio."_s);
            }
            const QString archivo = paquete->archivo;
            const QString fileName = paquete->fileName;
            GoogleDriveService::uploadBackup(
                guarda.data(), archivo, descripcion(motivo, paquete->manifest), fileName, carpeta,
                [archivo, fileName, listo](const std::optional<GoogleDriveFileModel> &subido, const QString &e) {
                    QFile::remove(archivo);
                    if (subido) {
                        try {
                            registrarRespaldoSubido(fileName);
                        } catch (const std::exception &k) {
                            qWarning().noquote() << "Respaldo: fecha del último respaldo:" << QString::fromUtf8(k.what());
                        }
                    }
                    listo(subido, e);
                });
        },
        std::move(progreso));
}

void BackupManagerService::obtenerRespaldosDisponibles(QObject *context, Listo<QList<GoogleDriveFileModel>> listo)
{
    QString carpeta;
    try {
        carpeta = getNombreCarpetaNegocio();
    } catch (const std::exception &e) {
        qWarning().noquote() << "Respaldo:" << QString::fromUtf8(e.what());
        return listo(std::nullopt, u"No se pudo leer el nombre del negocio."_s);
    }
    GoogleDriveService::listBackups(context, carpeta, std::move(listo));
}

void BackupManagerService::descargarRespaldoNube(QObject *context, const QString &fileId, Listo<QString> listo)
{
    QDir().mkpath(AppPaths::tempDir());
    const QString destino = QDir(AppPaths::tempDir()).filePath(u"descarga_nube.ravelto"_s);
    GoogleDriveService::downloadBackup(context, fileId, destino, std::move(listo));
}

namespace {

// The cash cut's backup: the real package and upload.
class RespaldoNube final : public RespaldoServicio {
public:
    void subirRespaldoANube(QObject *context, const QString &motivo, Listo listo) override
    {
        BackupManagerService::subirRespaldoANube(
            context, motivo, [listo](const std::optional<GoogleDriveFileModel> &subido, const QString &error) {
                if (listo)
                    listo(subido ? Resultado{true, subido->size, {}} : Resultado{false, 0, error});
            });
    }
};

} // namespace

RespaldoServicio &respaldoNubeDelPrograma()
{
    static RespaldoNube servicio;
    return servicio;
}
