#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// One backup file of the business's cloud folder.
struct GoogleDriveFileModel {
    QString id;
    QString name;
    qint64 size = 0;
    QDateTime createdTime;
    std::optional<QString> description;

    static GoogleDriveFileModel fromJson(const QJsonObject &json);
    QString sizeHuman() const;
};

// The program's own small client of the Drive files API, for backups only. Every answer
// arrives on the UI thread, only while `context` lives; a failure is a Spanish sentence that
// never carries a token, a secret or a server's body (those go to the debug log, tokens never).
//
// The shop authorises its own account once (`conectarCuenta`: the browser, a redirect to
// 127.0.0.1, PKCE). Its refresh token lives in the user's secret store (DPAPI on Windows,
// an owner-only file elsewhere); the access token only in memory.
class GoogleDriveService {
public:
    template <typename T>
    using Listo = std::function<void(const std::optional<T> &valor, const QString &error)>;

    // The installation's OAuth client (build options; empty unless set).
    static bool credencialesConfiguradas();
    static bool cuentaConectada();
    // Why nothing can be sent, or empty when the client and the account are there.
    static QString motivoSinNube();

    static void conectarCuenta(QObject *context, Listo<bool> listo);
    // Whether the stored account is gone (a store that refuses the removal keeps it).
    [[nodiscard]] static bool desconectarCuenta();

    static void getAccessToken(QObject *context, Listo<QString> listo);
    static void getOrCreateFolder(QObject *context, const QString &token, const QString &folderName, Listo<QString> listo);
    // The upload body is streamed from `archivoPaquete`.
    static void uploadBackup(QObject *context, const QString &archivoPaquete, const QString &description,
                             const QString &fileName, const QString &folderName, Listo<GoogleDriveFileModel> listo);
    static void purgeOldBackups(QObject *context, const QString &token, const QString &folderId, Listo<int> listo);
    static void listBackups(QObject *context, const QString &folderName, Listo<QList<GoogleDriveFileModel>> listo);
    // Downloads into `destino` (written whole or not at all).
    static void downloadBackup(QObject *context, const QString &fileId, const QString &destino, Listo<QString> listo);

    // "'" + text with backslashes and single quotes escaped + "'", a literal of Drive's queries.
    static QString literal(const QString &texto);

    // Tests: where requests go, the client, the time-out and the back-off, and a clean cache.
    struct Ajustes {
        QUrl tokenUrl;
        QUrl authUrl;
        QUrl apiBase;
        QString clientId;
        QString clientSecret;
        int tiempoLimiteMs = 0;
        int esperaReintentoMs = 0;
    };
    static Ajustes ajustes();
    static void setAjustes(const Ajustes &ajustes);
    static void restablecer();
    // The account's refresh token is this user's secret (`AlmacenSecretos`) under this key.
    static inline const QString kSecretoCuenta = QStringLiteral("cuenta_drive");
    // Where an older version kept it; moved into the secret store at the first read.
    static QString rutaTokenAnterior();
};
