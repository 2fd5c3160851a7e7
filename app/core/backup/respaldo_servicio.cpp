/*
 * Chooses which backup service the program talks to and turns errors and byte counts into text for
 * a screen. A service set by setInstancia takes precedence over the real one until nullptr is set,
 * and the pointer is not owned here.
 */
#include "backup/respaldo_servicio.h"

#include "services/backup_manager_service.h"

using namespace Qt::Literals::StringLiterals;

// The real service, beside the backup package it uploads.
RespaldoServicio &respaldoNubeDelPrograma();

namespace {

RespaldoServicio *g_servicio = nullptr;

} // namespace

RespaldoServicio &RespaldoServicio::instancia()
{
    return g_servicio ? *g_servicio : respaldoNubeDelPrograma();
}

bool RespaldoServicio::isAutoRespaldoCorteActivo()
{
    return BackupManagerService::isAutoRespaldoCorteActivo();
}

void RespaldoServicio::setInstancia(RespaldoServicio *servicio)
{
    g_servicio = servicio;
}

QString RespaldoServicio::mensajeCorto(const QString &error)
{
    constexpr qsizetype kMaximo = 120;
    QString linea = error.section(u'\n', 0, 0).trimmed();
    if (linea.isEmpty())
        return u"No se pudo completar el respaldo."_s;
    // A 121-character line keeps 119, so with the ellipsis it stays within 120.
    if (linea.size() > kMaximo)
        linea = linea.left(kMaximo - 1).trimmed() + u"…"_s;
    return linea;
}

QString RespaldoServicio::tamanoLegible(qint64 bytes)
{
    // Binary units: 1536 gives "1.5 KB", and one byte under 1048576 still prints as "1024.0 KB".
    if (bytes < 1024)
        return QString::number(bytes) + u" B"_s;
    if (bytes >= 1048576)
        return QString::number(double(bytes) / 1048576.0, 'f', 2) + u" MB"_s;
    return QString::number(double(bytes) / 1024.0, 'f', 1) + u" KB"_s;
}
