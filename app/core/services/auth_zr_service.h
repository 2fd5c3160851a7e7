#pragma once

#include <QMap>
#include <QString>

// The business's one local password, kept only as a salted SHA-256 hash bound to this
// installation's identifier, and the business data the setup left in the key-value store.
class AuthZrService {
public:
    static bool tienePasswordLocal();
    static void guardarPasswordLocal(const QString &password);
    static bool validarPasswordLocal(const QString &password);
    static QString hashPassword(const QString &password, const QString &identificador);
    static QString getDeviceId();
    // "nombre", "email", "responsable", "tipo"
    static QMap<QString, QString> getDatosNegocioLocal();

    // The installation's salt (a build setting).
    static QString salt();
};
