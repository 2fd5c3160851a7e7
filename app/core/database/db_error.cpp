#include "database/db_error.h"

#include <QDebug>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kSqliteFull = 13;
// Free space below this, after a failed write, is a full disk (file systems keep a reserve).
constexpr qint64 kMargenLibre = 1024 * 1024;
} // namespace

QString mensajeDiscoLleno()
{
    return u"No hay espacio en el disco para guardar los datos. Libera espacio (borra o mueve archivos que no "
           "uses) y vuelve a intentarlo."_s;
}

bool esDiscoLleno(const QFileDevice &archivo, qint64 bytes)
{
    // Qt tells ENOSPC as a resource error; a volume left with less than the write needs
    // says the same where the platform's error does not.
    if (archivo.error() == QFileDevice::ResourceError)
        return true;
    const QStorageInfo volumen(QFileInfo(archivo.fileName()).absolutePath());
    return volumen.isValid() && volumen.bytesAvailable() >= 0 && volumen.bytesAvailable() < bytes + kMargenLibre;
}

void lanzarFalloEscritura(const QFileDevice &archivo, qint64 bytes, const QString &mensaje)
{
    const QString detalle = mensaje + u": "_s + archivo.errorString();
    if (esDiscoLleno(archivo, bytes))
        throw DiscoLleno(detalle);
    throw std::runtime_error(detalle.toStdString());
}

QString mensajeParaUsuario(const std::exception &error, const QString &general)
{
    if (const auto *rechazo = dynamic_cast<const Rechazo *>(&error))
        return rechazo->message();
    if (const auto *incompleto = dynamic_cast<const ArchivoIncompleto *>(&error))
        return incompleto->message();
    if (const auto *db = dynamic_cast<const DbError *>(&error)) {
        qWarning().noquote() << "Error de base de datos (" << db->codigo() << "):" << db->message();
        if ((db->codigo() & 0xFF) == kSqliteFull)
            return mensajeDiscoLleno();
        return general;
    }
    qWarning().noquote() << "Error:" << QString::fromUtf8(error.what());
    if (dynamic_cast<const DiscoLleno *>(&error))
        return mensajeDiscoLleno();
    return general;
}
