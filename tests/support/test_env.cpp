/*
 * Points the program's global paths, key-value store and clock at per-test values and puts them
 * back afterwards, and offers helpers for screenshots and fixtures. These are process-wide
 * settings, so two TestEnv objects must not overlap.
 */
#include "test_env.h"

#include "database/database_helper.h"
#include "services/key_value_store.h"
#include "utils/app_paths.h"
#include "utils/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

TestEnv::TestEnv(const QDateTime &now)
{
    // The root must change first, so that the stores opened below land in the temporary folder.
    AppPaths::overrideRoot(m_dir.path());
    KeyValueStore::instance().reopen();
    Clock::setFixed(now);
    m_store = std::make_unique<DatabaseHelper>();
}

TestEnv::~TestEnv()
{
    // The data store closes while its folder still exists; m_dir is destroyed after this body.
    m_store.reset();
    Clock::useSystem();
    AppPaths::overrideRoot(QString());
    KeyValueStore::instance().reopen();
}

QDateTime TestEnv::defaultNow()
{
    return QDateTime(QDate(2025, 3, 9), QTime(10, 30));
}

QString saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = QStringLiteral(RAVELTO_BUILD_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    // Let pending layouts settle first, as they would before the screen paints.
    for (int i = 0; i < 3; ++i) {
        // Repeated because handling one layout event can post another.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    widget->grab().save(path);
    return path;
}

QString testDataPath(const QString &relative)
{
    return QStringLiteral(RAVELTO_TEST_DATA_DIR) + QLatin1Char('/') + relative;
}
