#include "utils/instancia_unica.h"

#include <QDir>
#include <QLockFile>

InstanciaUnica::InstanciaUnica(const QString &carpeta)
    : m_ruta(QDir(carpeta).filePath(QString::fromLatin1(kFileName)))
    , m_candado(std::make_unique<QLockFile>(m_ruta))
{
    // The default stale time stays: an old lock of a live process is still refused, since
    // Qt removes a stale-looking lock only when no process holds it (flock on Linux, an
    // open handle on Windows); a lock copied from another PC ages out.
}

InstanciaUnica::~InstanciaUnica() = default;

InstanciaUnica::Resultado InstanciaUnica::tomar()
{
    if (m_candado->isLocked() || m_candado->tryLock(0))
        return Resultado::Tomada;
    return m_candado->error() == QLockFile::LockFailedError ? Resultado::OtraCopiaAbierta : Resultado::SinAcceso;
}

QString InstanciaUnica::mensaje(Resultado resultado, const QString &carpeta)
{
    switch (resultado) {
    case Resultado::Tomada:
        return {};
    case Resultado::OtraCopiaAbierta:
        return QStringLiteral("Ravelto Taller & Tienda ya está abierto en esta computadora.\n\n"
                              "Usa la ventana que ya está abierta; esta copia se cerrará sin abrir nada.");
    case Resultado::SinAcceso:
        break;
    }
    return QStringLiteral("No se pudo preparar la carpeta de datos:\n%1\n\n"
                          "Revisa que exista y que se pueda escribir en ella; el programa se cerrará sin abrir nada.")
        .arg(QDir::toNativeSeparators(carpeta));
}
