#include "services/auth_zr_service.h"

#include "services/key_value_store.h"
#include "utils/clock.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include <optional>

#ifndef RAVELTO_PASSWORD_SALT
#error "RAVELTO_PASSWORD_SALT is set by the build"
#endif

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kHashKey = u"zr_local_password_hash"_s;
const QString kDeviceKey = u"ravelto_device_uuid"_s;
const QString kFallosKey = u"zr_desbloqueo_fallos"_s;
const QString kEsperaHastaKey = u"zr_desbloqueo_espera_hasta"_s;
const QString kPrefijo = u"pbkdf2_sha256"_s;
constexpr int kBytesHash = 32;

int g_iteracionesPruebas = 0;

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

QByteArray authDerivar(const QString &password, const QByteArray &sal, int iteraciones)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), sal, iteraciones,
                                              kBytesHash);
}

// A stored value, read: the older form's hex text, or the current form's parts.
struct HashGuardado {
    bool antiguo = false;
    QString hex;
    int iteraciones = 0;
    QByteArray sal;
    QByteArray hash;
};

std::optional<QByteArray> authBase64(const QString &texto)
{
    auto decodificado =
        QByteArray::fromBase64Encoding(texto.toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decodificado || texto.isEmpty())
        return std::nullopt;
    return *decodificado;
}

std::optional<HashGuardado> authLeer(const QString &texto)
{
    static const QRegularExpression antiguo(u"^[0-9a-f]{64}$"_s);
    if (antiguo.match(texto).hasMatch())
        return HashGuardado{true, texto, 0, {}, {}};
    const QStringList partes = texto.split(u'$');
    if (partes.size() != 4 || partes.at(0) != kPrefijo)
        return std::nullopt;
    static const QRegularExpression digitos(u"^[1-9][0-9]{0,8}$"_s);
    if (!digitos.match(partes.at(1)).hasMatch())
        return std::nullopt;
    const int iteraciones = partes.at(1).toInt();
    const auto sal = authBase64(partes.at(2));
    const auto hash = authBase64(partes.at(3));
    if (iteraciones > AuthZrService::kIteracionesMaximas || !sal || sal->size() < AuthZrService::kBytesSal || !hash ||
        hash->size() != kBytesHash)
        return std::nullopt;
    return HashGuardado{false, {}, iteraciones, *sal, *hash};
}

// Nothing stored, or what is stored read; a value that does not read is neither.
struct Lectura {
    AuthZrService::EstadoPassword estado = AuthZrService::EstadoPassword::Ninguna;
    std::optional<HashGuardado> hash;
};

Lectura authLeerGuardado()
{
    const auto &store = KeyValueStore::instance();
    if (!store.contains(kHashKey))
        return {};
    const std::optional<QString> texto = store.getText(kHashKey);
    std::optional<HashGuardado> hash = texto ? authLeer(*texto) : std::nullopt;
    if (!hash)
        return {AuthZrService::EstadoPassword::Ilegible, std::nullopt};
    return {AuthZrService::EstadoPassword::Legible, std::move(hash)};
}

bool authCoincide(const HashGuardado &guardado, const QString &password)
{
    if (guardado.antiguo) {
        const QString calculado = AuthZrService::hashPassword(password, AuthZrService::getDeviceId());
        return authIgualesEnTiempoConstante(calculado.toLatin1(), guardado.hex.toLatin1());
    }
    return authIgualesEnTiempoConstante(authDerivar(password, guardado.sal, guardado.iteraciones), guardado.hash);
}

int authFallosGuardados()
{
    bool ok = false;
    const int fallos = KeyValueStore::instance().getString(kFallosKey).toInt(&ok);
    return ok && fallos > 0 ? fallos : 0;
}

void authRegistrarFallo()
{
    auto &store = KeyValueStore::instance();
    const int fallos = authFallosGuardados() + 1;
    // The end of the wait first: a count without its wait would let the next try through.
    if (const int espera = AuthZrService::esperaTrasFallos(fallos); espera > 0)
        store.setString(kEsperaHastaKey, Clock::isoOf(Clock::now().addSecs(espera)));
    store.setString(kFallosKey, QString::number(fallos));
}

void authOlvidarFallos()
{
    auto &store = KeyValueStore::instance();
    if (store.contains(kFallosKey))
        store.remove(kFallosKey);
    if (store.contains(kEsperaHastaKey))
        store.remove(kEsperaHastaKey);
}
} // namespace

QString AuthZrService::salt()
{
    return QStringLiteral(RAVELTO_PASSWORD_SALT);
}

int AuthZrService::iteraciones()
{
    return g_iteracionesPruebas > 0 ? g_iteracionesPruebas : kIteracionesPorOmision;
}

void AuthZrService::setIteracionesParaPruebas(int iteraciones)
{
    g_iteracionesPruebas = qMax(0, iteraciones);
}

AuthZrService::EstadoPassword AuthZrService::estadoPasswordLocal()
{
    return authLeerGuardado().estado;
}

bool AuthZrService::tienePasswordLocal()
{
    return KeyValueStore::instance().contains(kHashKey);
}

QString AuthZrService::derivarPassword(const QString &password, const QByteArray &sal, int iteraciones)
{
    return u"%1$%2$%3$%4"_s.arg(kPrefijo, QString::number(iteraciones), QString::fromLatin1(sal.toBase64()),
                                QString::fromLatin1(authDerivar(password, sal, iteraciones).toBase64()));
}

void AuthZrService::guardarPasswordLocal(const QString &password)
{
    QByteArray sal(kBytesSal, Qt::Uninitialized);
    QRandomGenerator::system()->generate(sal.begin(), sal.end());
    KeyValueStore::instance().setString(kHashKey, derivarPassword(password, sal, iteraciones()));
}

int AuthZrService::esperaTrasFallos(int fallos)
{
    if (fallos < kIntentosSinEspera)
        return 0;
    const int dobleces = qMin(fallos - kIntentosSinEspera, 8);
    return qMin(kPrimeraEsperaS << dobleces, kEsperaMaximaS);
}

int AuthZrService::segundosDeEspera()
{
    const QString hasta = KeyValueStore::instance().getString(kEsperaHastaKey);
    if (hasta.isEmpty())
        return 0;
    const QDateTime fin = QDateTime::fromString(hasta, Qt::ISODateWithMs);
    if (!fin.isValid())
        return 0;
    const QDateTime ahora = Clock::now();
    qint64 ms = ahora.msecsTo(fin);
    if (ms <= 0)
        return 0;
    // An end beyond the longest wait means the clock was set back: the wait starts again
    // from now, so it never lasts longer than the longest one.
    if (ms > qint64(kEsperaMaximaS) * 1000) {
        ms = qint64(kEsperaMaximaS) * 1000;
        try {
            KeyValueStore::instance().setString(kEsperaHastaKey, Clock::isoOf(ahora.addMSecs(ms)));
        } catch (const KeyValueError &) {
            qWarning() << "No se pudo guardar la espera tras un cambio de hora";
        }
    }
    return int((ms + 999) / 1000);
}

AuthZrService::Verificacion AuthZrService::verificarPasswordLocal(const QString &password)
{
    const Lectura lectura = authLeerGuardado();
    if (lectura.estado == EstadoPassword::Ilegible)
        return Verificacion::Ilegible;
    if (segundosDeEspera() > 0)
        return Verificacion::EnEspera;
    bool correcta = false;
    try {
        correcta = lectura.hash && authCoincide(*lectura.hash, password);
    } catch (const KeyValueError &) {
        // The device id was lost and cannot be stored again: no older hash can match.
        correcta = false;
    }
    if (!correcta) {
        try {
            authRegistrarFallo();
        } catch (const KeyValueError &) {
            qWarning() << "No se pudo guardar el intento fallido de contraseña";
        }
        return Verificacion::Incorrecta;
    }
    try {
        authOlvidarFallos();
        if (lectura.hash->antiguo || lectura.hash->iteraciones < iteraciones())
            guardarPasswordLocal(password);
    } catch (const KeyValueError &) {
        // The password was right; the older hash stays and is upgraded at a later entry.
        qWarning() << "No se pudo actualizar la contraseña guardada";
    }
    return Verificacion::Correcta;
}

bool AuthZrService::validarPasswordLocal(const QString &password)
{
    return verificarPasswordLocal(password) == Verificacion::Correcta;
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
