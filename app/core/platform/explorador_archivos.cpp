/*
 * Decides what to start for a path as a plain Orden, then carries it out through the replaceable
 * launcher or the system. Keeping the decision apart from the launch lets both platform branches
 * be checked on any host.
 */
#include "platform/explorador_archivos.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace ExploradorArchivos {

namespace {
// Returned by reference so that setLanzador can replace it; being a local static, it is built on
// first use.
Lanzador &lanzadorActual()
{
    static Lanzador lanzador;
    return lanzador;
}

void lanzarEnSistema(const Orden &orden)
{
    if (!orden.programa.isEmpty())
        QProcess::startDetached(orden.programa, orden.argumentos);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(orden.carpeta));
}
} // namespace

Orden ordenMostrar(const QString &ruta, bool windows)
{
    if (windows) {
        // The native form whatever the host: Windows wants back slashes after "/select,".
        QString nativa = ruta;
        nativa.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return {QStringLiteral("explorer.exe"), {QStringLiteral("/select,"), nativa}, {}};
    }
    // The folder alone, without the file name: "/tmp/a.pdf" gives "/tmp". A relative path is
    // resolved against the current directory.
    return {{}, {}, QFileInfo(ruta).absolutePath()};
}

Orden ordenMostrar(const QString &ruta)
{
#ifdef Q_OS_WIN
    return ordenMostrar(ruta, true);
#else
    return ordenMostrar(ruta, false);
#endif
}

void mostrarArchivo(const QString &ruta)
{
    const Orden orden = ordenMostrar(ruta);
    // An empty std::function tests false, which selects the system launch.
    if (const Lanzador &lanzador = lanzadorActual())
        lanzador(orden);
    else
        lanzarEnSistema(orden);
}

void setLanzador(Lanzador lanzador)
{
    lanzadorActual() = std::move(lanzador);
}

} // namespace ExploradorArchivos
