#include "hojas/archivo_elegido.h"

#include "hojas/hojas.h"

#include <QDebug>
#include <QFile>

namespace Hojas {

QByteArray leerArchivoElegido(const QString &ruta)
{
    QFile archivo(ruta);
    if (archivo.size() > kMaxBytesArchivo)
        throw ErrorDemasiadoGrande();
    if (!archivo.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Archivo elegido: no se abrió" << ruta << archivo.errorString();
        throw ErrorHoja(QStringLiteral("No se pudo abrir el archivo."));
    }
    QByteArray bytes = archivo.read(kMaxBytesArchivo + 1);
    if (bytes.size() > kMaxBytesArchivo)
        throw ErrorDemasiadoGrande();
    if (archivo.error() != QFileDevice::NoError) {
        qWarning().noquote() << "Archivo elegido: no se leyó" << ruta << archivo.errorString();
        throw ErrorHoja(QStringLiteral("No se pudo leer el archivo."));
    }
    return bytes;
}

} // namespace Hojas
