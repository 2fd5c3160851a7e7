#pragma once

// The opening tests' readers of a database file: the schema a new file must have (written
// down apart from the code), its fingerprint, and reads through a connection of its own.

#include "database/database.h"
#include "support/test_env.h"

#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

using namespace Qt::Literals::StringLiterals;

struct ColumnaEsperada {
    QString tabla;
    int posicion;
    QString columna;
    QString tipo;
    bool notNull;
    bool unique;
    QString defecto;
};

// The shape every table must have on a new installation, written down apart from the code.
inline QList<ColumnaEsperada> esquemaEsperado()
{
    QFile file(testDataPath(u"esquema_esperado.tsv"_s));
    file.open(QIODevice::ReadOnly);
    QList<ColumnaEsperada> columns;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList f = QString::fromUtf8(line).split(u'\t');
        QString defecto = f.value(6);
        defecto.replace(u"@PIN@"_s, u"'"_s + Database::defaultLeaderPin() + u"'"_s);
        columns.append({f.at(0), f.at(1).toInt(), f.at(2), f.at(3), f.at(4) == u"1"_s, f.at(5) == u"1"_s, defecto});
    }
    return columns;
}

inline QStringList uniqueColumns(Database &db, const QString &table)
{
    QStringList columns;
    for (const Row &index : db.rawQuery(u"PRAGMA index_list(%1)"_s.arg(table))) {
        if (rowText(index, u"origin"_s) != u"u"_s)
            continue;
        for (const Row &info : db.rawQuery(u"PRAGMA index_info(%1)"_s.arg(rowText(index, u"name"_s))))
            columns << rowText(info, u"name"_s);
    }
    return columns;
}

// Everything a reopen could change: the schema text and the row counts.
inline QString fingerprint(Database &db)
{
    QString text;
    for (const Row &object : db.rawQuery(u"SELECT type, name, sql FROM sqlite_master ORDER BY type, name"_s)) {
        text += rowText(object, u"type"_s) + u' ' + rowText(object, u"name"_s) + u' ' + rowText(object, u"sql"_s);
        if (rowText(object, u"type"_s) == u"table"_s && rowText(object, u"name"_s) != u"sqlite_sequence"_s)
            text +=
                u" rows=%1"_s.arg(db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(rowText(object, u"name"_s))).toLongLong());
        text += u'\n';
    }
    return text;
}

// The first value of `sql` read through a connection of its own: what is committed.
inline QVariant readCommitted(const QString &path, const QString &sql)
{
    QVariant value;
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"committed"_s);
        raw.setDatabaseName(path);
        if (raw.open()) {
            QSqlQuery query(raw);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
        raw.close();
    }
    QSqlDatabase::removeDatabase(u"committed"_s);
    return value;
}

inline bool hasColumn(const QString &path, const QString &table, const QString &column)
{
    return readCommitted(path, u"SELECT COUNT(*) FROM pragma_table_info('%1') WHERE name = '%2'"_s.arg(table, column))
               .toInt() == 1;
}

inline bool hasObject(const QString &path, const QString &type, const QString &name)
{
    return readCommitted(path,
                         u"SELECT COUNT(*) FROM sqlite_master WHERE type = '%1' AND name = '%2'"_s.arg(type, name))
               .toInt() == 1;
}
