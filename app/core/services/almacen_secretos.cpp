#include "services/almacen_secretos.h"

#include "utils/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace {
std::unique_ptr<AlmacenSecretos> &unico()
{
    static std::unique_ptr<AlmacenSecretos> almacen;
    return almacen;
}

[[noreturn]] void fallar(const QString &motivo)
{
    throw std::runtime_error(motivo.toStdString());
}

void exigirClave(const QString &clave)
{
    if (!AlmacenSecretos::claveValida(clave))
        fallar(u"Nombre de secreto no válido"_s);
}

constexpr QFile::Permissions kSoloUsuario = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kCarpetaUsuario = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
} // namespace

AlmacenSecretos &AlmacenSecretos::instance()
{
    if (!unico())
        unico() = crearAlmacenSecretosDelSistema();
    return *unico();
}

void AlmacenSecretos::setInstance(std::unique_ptr<AlmacenSecretos> almacen)
{
    unico() = std::move(almacen);
}

bool AlmacenSecretos::claveValida(const QString &clave)
{
    static const QRegularExpression forma(u"^[A-Za-z0-9_]{1,64}$"_s);
    return forma.match(clave).hasMatch();
}

QString AlmacenSecretosArchivo::carpeta()
{
    return QDir(AppPaths::appDataDir()).filePath(u"secretos"_s);
}

std::optional<QString> AlmacenSecretosArchivo::leer(const QString &clave)
{
    exigirClave(clave);
    QFile archivo(QDir(carpeta()).filePath(clave + extension()));
    if (!archivo.exists())
        return std::nullopt;
    if (!archivo.open(QIODevice::ReadOnly))
        fallar(u"No se pudo leer el secreto guardado: %1"_s.arg(archivo.errorString()));
    return QString::fromUtf8(descifrar(archivo.readAll()));
}

void AlmacenSecretosArchivo::guardar(const QString &clave, const QString &valor)
{
    exigirClave(clave);
    const QString dir = carpeta();
    if (!QDir().mkpath(dir))
        fallar(u"No se pudo crear la carpeta de secretos"_s);
    // The folder first: no other user may even list it while the file is written.
    QFile::setPermissions(dir, kCarpetaUsuario);
    QSaveFile archivo(QDir(dir).filePath(clave + extension()));
    if (!archivo.open(QIODevice::WriteOnly))
        fallar(u"No se pudo guardar el secreto: %1"_s.arg(archivo.errorString()));
    archivo.setPermissions(kSoloUsuario);
    const QByteArray bytes = cifrar(valor.toUtf8());
    if (archivo.write(bytes) != bytes.size() || !archivo.commit())
        fallar(u"No se pudo guardar el secreto: %1"_s.arg(archivo.errorString()));
    QFile::setPermissions(QDir(dir).filePath(clave + extension()), kSoloUsuario);
}

void AlmacenSecretosArchivo::borrar(const QString &clave)
{
    exigirClave(clave);
    const QString ruta = QDir(carpeta()).filePath(clave + extension());
    if (QFileInfo::exists(ruta) && !QFile::remove(ruta))
        fallar(u"No se pudo borrar el secreto guardado"_s);
}

#ifndef Q_OS_WIN
std::unique_ptr<AlmacenSecretos> crearAlmacenSecretosDelSistema()
{
    return std::make_unique<AlmacenSecretosArchivo>();
}
#endif
