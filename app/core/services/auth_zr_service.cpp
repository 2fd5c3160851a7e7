#include "services/auth_zr_service.h"

#include "services/key_value_store.h"

#include <QCryptographicHash>
#include <QUuid>

#ifndef RAVELTO_PASSWORD_SALT
#error "RAVELTO_PASSWORD_SALT is set by the build"
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kHashKey = u"zr_local_password_hash"_s;
const QString kDeviceKey = u"ravelto_device_uuid"_s;

// Takes as long for a near miss as for a total miss.
bool authIgualesEnTiempoConstante(const QByteArray &a, const QByteArray &b)
{
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    const qsizetype length = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const auto x = i < a.size() ? static_cast<unsigned char>(a.at(i)) : 0;
        const auto y = i < b.size() ? static_cast<unsigned char>(b.at(i)) : 0;
        difference |= static_cast<unsigned char>(x ^ y);
    }
    return difference == 0;
}
} // namespace

QString AuthZrService::salt()
{
    return QStringLiteral(RAVELTO_PASSWORD_SALT);
}

bool AuthZrService::tienePasswordLocal()
{
    return !KeyValueStore::instance().getString(kHashKey).isEmpty();
}

void AuthZrService::guardarPasswordLocal(const QString &password)
{
    KeyValueStore::instance().setString(kHashKey, hashPassword(password, getDeviceId()));
}

bool AuthZrService::validarPasswordLocal(const QString &password)
{
    const QString stored = KeyValueStore::instance().getString(kHashKey);
    if (stored.isEmpty())
        return false;
    try {
        return authIgualesEnTiempoConstante(hashPassword(password, getDeviceId()).toLatin1(), stored.toLatin1());
    } catch (const KeyValueError &) {
        // The device id was lost and cannot be stored again: no password can match.
        return false;
    }
}

QString AuthZrService::hashPassword(const QString &password, const QString &identificador)
{
    const QString joined = identificador + salt() + password + u"_"_s + identificador;
    return QString::fromLatin1(QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString AuthZrService::getDeviceId()
{
    auto &store = KeyValueStore::instance();
    QString id = store.getString(kDeviceKey);
    if (id.isEmpty()) {
        id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        store.setString(kDeviceKey, id);
    }
    return id;
}

QMap<QString, QString> AuthZrService::getDatosNegocioLocal()
{
    const auto &store = KeyValueStore::instance();
    const QString nombre = store.getString(u"nombre_negocio"_s);
    return {
        {u"nombre"_s, nombre.isEmpty() ? u"Mi Negocio Ravelto"_s : nombre},
        {u"email"_s, store.getString(u"email_negocio"_s)},
        {u"responsable"_s, store.getString(u"responsable_negocio"_s)},
        {u"tipo"_s, store.contains(u"tipo_negocio"_s) ? store.getString(u"tipo_negocio"_s) : u"taller"_s},
    };
}
