#include "database/db_error.h"

#include <QDebug>

QString mensajeParaUsuario(const std::exception &error, const QString &general)
{
    if (const auto *rechazo = dynamic_cast<const Rechazo *>(&error))
        return rechazo->message();
    if (const auto *db = dynamic_cast<const DbError *>(&error))
        qWarning().noquote() << "Error de base de datos (" << db->codigo() << "):" << db->message();
    else
        qWarning().noquote() << "Error:" << QString::fromUtf8(error.what());
    return general;
}
