#pragma once

#include "database/row.h"
#include "services/google_drive_service.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <stdexcept>

// A backup or restore that could not be done; the message is the user's Spanish sentence.
class RespaldoError : public std::runtime_error {
public:
    explicit RespaldoError(const QString &mensaje) : std::runtime_error(mensaje.toStdString()) {}
    QString mensaje() const { return QString::fromStdString(what()); }
};

// A package written to disk: a ".ravelto" file in the temporary folder, whole or absent.
struct BackupPackageResult {
    QString archivo;     // where the package lies (the caller removes it when done)
    QString fileName;    // the name it is offered and uploaded under
    QVariantMap manifest;
    qint64 tamano = 0;   // bytes
    QByteArray bytes() const; // the whole file (throws RespaldoError when it cannot be read)
};

// What a package holds, read before anything is restored: the user confirms from it.
struct ContenidoPaquete {
    QVariantMap manifest;       // empty when the package has none
    bool tieneManifest = false;
    bool deOtraInstalacion = false; // its cloud_backup_id is set and not this installation's
};

// A restore filled into a copy of the live file and checked, waiting to be swapped in.
struct RestauracionPreparada {
    QString copia;                  // the filled copy beside the live file
    Row resultado;                  // manifest members + total_registros_restaurados + conteo_por_tabla
    QMap<QString, int> omitidasPorTabla; // rows that could not be inserted, per table (only > 0)
    QStringList tablasFaltantes;    // tables of the database the package lacks (left as they are)
    bool requiereConfirmacion() const { return !omitidasPorTabla.isEmpty() || !tablasFaltantes.isEmpty(); }
};

// The backup package of the whole data store and its restore. The slow steps (the package,
// filling the restore's copy) run on a worker thread with a connection of their own; the
// answers arrive on the UI thread, only while `context` lives.
class BackupManagerService {
public:
    using Progreso = std::function<void(int porcentaje)>;
    template <typename T>
    using Listo = std::function<void(const std::optional<T> &valor, const QString &error)>;

    static QString getCloudBackupId();
    static QString getNombreCarpetaNegocio();
    static bool isAutoRespaldoCorteActivo();
    static void setAutoRespaldoCorteActivo(bool valor);
    static std::optional<QDateTime> getUltimoRespaldoFecha();
    // Stores the last successful cloud upload.
    static void registrarRespaldoSubido(const QString &fileName);

    // "Backup_yyyyMMdd_HHmmss_<reason>.ravelto".
    static QString nombreArchivo(const QDateTime &momento, const QString &motivo);

    // Worker side (no UI, no shared connection): copies the live file at `rutaBase`
    // consistently and writes the package into `carpeta`.
    struct DatosPaquete {
        QString motivo;
        QString negocio;        // "Ravelto" when the settings row has none
        QString cloudBackupId;
        QDateTime momento;
    };
    static BackupPackageResult construirPaquete(const QString &rutaBase, const QString &carpeta,
                                                const DatosPaquete &datos, const Progreso &progreso = {});

    // Reads the manifest of a package file (refuses what is no package).
    static ContenidoPaquete leerContenido(const QString &archivoPaquete);

    // Worker side: fills a copy of the live file at `rutaBase` from the package and checks it.
    static RestauracionPreparada prepararRestauracion(const QString &rutaBase, const QString &archivoPaquete,
                                                      const Progreso &progreso = {});
    // UI thread: closes the live file, keeps it aside under a dated name, moves the copy in
    // and opens it; when that open fails the old file returns. Then mirrors the settings into
    // the key-value store. Returns the restore result.
    static Row aplicarRestauracion(const RestauracionPreparada &preparada);
    // Drops a prepared copy the user did not confirm.
    static void descartarRestauracion(const RestauracionPreparada &preparada);

    // Asynchronous forms for the screens.
    static void generarPaqueteRespaldo(QObject *context, const QString &motivo, Listo<BackupPackageResult> listo,
                                       Progreso progreso = {});
    static void prepararRestauracion(QObject *context, const QString &archivoPaquete,
                                     Listo<RestauracionPreparada> listo, Progreso progreso = {});

    // Builds a package, uploads it into the business folder and records the last backup.
    static void subirRespaldoANube(QObject *context, const QString &motivo, Listo<GoogleDriveFileModel> listo,
                                   Progreso progreso = {});
    static void obtenerRespaldosDisponibles(QObject *context, Listo<QList<GoogleDriveFileModel>> listo);
    // Downloads a cloud package into the temporary folder; the caller then reads and prepares it.
    static void descargarRespaldoNube(QObject *context, const QString &fileId, Listo<QString> listo);
    // "Motivo: <reason> | Prods: n | Ventas: n | OTs: n".
    static QString descripcion(const QString &motivo, const QVariantMap &manifest);

    // Tests: runs on the filled copy, closed, just before it is checked.
    static void setAntesDeRevisarCopia(std::function<void(const QString &copia)> alterar);

    // Limits of what a package entry may hold once inflated (tests lower them).
    static void setLimitesEntrada(qint64 manifest, qint64 snapshot);

    // Tables a package leaves out: SQLite's own, a platform's, and the derived counters.
    static bool tablaIncluida(const QString &tabla);
};
