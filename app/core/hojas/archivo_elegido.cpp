/*
 * Loads a chosen file into rows without holding up the caller. The work runs on the global thread
 * pool, where standard exceptions other than a cancellation become the result's error text. The
 * result then travels back in a shared object through a queued call on the application object's
 * thread.
 */
#include "hojas/archivo_elegido.h"

#include "hojas/lectura_archivo.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

#include <memory>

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
    // Asks for one byte over the limit, so that a file that grew after the size check, or whose
    // size was not known beforehand, still shows itself as too large without being loaded whole.
    QByteArray bytes = archivo.read(kMaxBytesArchivo + 1);
    if (bytes.size() > kMaxBytesArchivo)
        throw ErrorDemasiadoGrande();
    if (archivo.error() != QFileDevice::NoError) {
        qWarning().noquote() << "Archivo elegido: no se leyó" << ruta << archivo.errorString();
        throw ErrorHoja(QStringLiteral("No se pudo leer el archivo."));
    }
    return bytes;
}

void leerElegidoEnSegundoPlano(const QString &ruta, std::stop_token parar, QObject *contexto,
                               std::function<void(const LecturaElegida &)> listo)
{
    QPointer<QObject> guarda(contexto);
    QThreadPool::globalInstance()->start([guarda, ruta, parar, listo = std::move(listo)] {
        auto lectura = std::make_shared<LecturaElegida>();
        try {
            const QByteArray bytes = leerArchivoElegido(ruta);
            lectura->vacio = bytes.isEmpty();
            if (!lectura->vacio)
                lectura->filas = leerArchivo(QFileInfo(ruta).fileName(), bytes, parar);
        } catch (const LecturaCancelada &) {
            return;
        } catch (const ErrorHoja &e) {
            lectura->error = e.mensaje();
        } catch (const std::exception &e) {
            lectura->error = QString::fromUtf8(e.what());
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guarda, parar, lectura, listo] {
                // Both checks wait until this point, on the application object's thread, because
                // the context may go away or a stop may be asked for while the file is being read.
                if (guarda && !parar.stop_requested())
                    listo(*lectura);
            },
            Qt::QueuedConnection);
    });
}

} // namespace Hojas
