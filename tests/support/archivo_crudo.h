#pragma once

// A database file written as another program (or an older release) left it: the
// statements run on a connection of their own, outside the data store.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QTest>

inline void escribirArchivoCrudo(const QString &path, const QStringList &sentencias)
{
    const QString nombre = QStringLiteral("archivo_crudo");
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        raw.setDatabaseName(path);
        QVERIFY(raw.open());
        QSqlQuery query(raw);
        for (const QString &sql : sentencias)
            QVERIFY2(query.exec(sql), qPrintable(sql));
        raw.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}
