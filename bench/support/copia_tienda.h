#pragma once

// A copy of the large shop that one benchmark seeds with data of its own, so the shared
// file the other benchmarks read stays as generated. Made once per build folder (a marker
// file beside it says the seeding finished), then opened as the program's store.

#include "support/large_shop.h"

#include "database/database.h"
#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>

namespace CopiaTienda {

// `nombre` names the copy's folder ("caja" → <bench data>/caja_shop); `sembrar` adds its
// rows the first time.
inline DatabaseHelper &abrir(const QString &nombre, const std::function<void(DatabaseHelper &)> &sembrar)
{
    auto &helper = DatabaseHelper::instance();
    const QString base = QStringLiteral(RAVELTO_BENCH_DATA_DIR "/large_shop");
    QDir().mkpath(base);
    const QString original = LargeShop::prepare(base);
    helper.closeForTests();
    AppPaths::overrideRoot(QStringLiteral(RAVELTO_BENCH_DATA_DIR "/") + nombre + QStringLiteral("_shop"));
    KeyValueStore::instance().reopen();
    const QString path = helper.databasePath();
    const QString marca = path + QStringLiteral(".") + nombre + QStringLiteral("-complete");
    if (!QFile::exists(marca)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        QFile::copy(original, path);
        sembrar(helper);
        helper.database().execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        helper.closeForTests();
        QFile(marca).open(QIODevice::WriteOnly);
    }
    helper.database();
    return helper;
}

} // namespace CopiaTienda
