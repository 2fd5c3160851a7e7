#pragma once

// Hand-made ZIP files for the restore's refusals and a hash of a closed database file.

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

namespace PaquetesPrueba {

using Entrada = QPair<QString, QByteArray>;

// method 0 stores the bytes as they are (so a test can damage them in place), 8 deflates.
inline bool escribirZip(const QString &ruta, const QList<Entrada> &entradas, int metodo = 8)
{
    QuaZip zip(ruta);
    zip.setUtf8Enabled(true);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const Entrada &e : entradas) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(e.first), nullptr, 0, metodo, metodo ? 6 : 0))
            return false;
        f.write(e.second);
        f.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

inline QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void escribir(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(datos);
}

inline QByteArray huella(const QString &ruta)
{
    return QCryptographicHash::hash(leer(ruta), QCryptographicHash::Sha256);
}

} // namespace PaquetesPrueba
