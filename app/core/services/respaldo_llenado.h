#pragma once

// The restore's copy: a new file with the live file's schema, filled from the package's
// snapshot in one transaction on a connection of the calling (worker) thread.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace RespaldoLlenado {

struct Resultado {
    QVariantMap conteoPorTabla;    // rows inserted per snapshot table, 0 included
    qint64 total = 0;
    QMap<QString, int> omitidas;   // rows that could not be inserted, per table (only > 0)
    QStringList faltantes;         // tables of the database the package lacks
};

// Makes `copia` (which must not exist) with the schema of the live file `viva`, fills the
// package's tables from its snapshot and copies the live rows of every table the package
// lacks, in one transaction: the ledger's trigger and the plain indexes are made after
// the rows are in. Throws RespaldoError; the caller removes the file then.
Resultado llenar(const QString &viva, const QString &copia, const QString &paquete, const QString &entrada,
                 qint64 limite, const std::function<void(double avance)> &avance);

} // namespace RespaldoLlenado
