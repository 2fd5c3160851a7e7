#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class DatabaseHelper;

// Per-test-case surroundings: a private documents/temp/app-data folder, a fresh
// key-value store in it and a fixed clock. Make one in init(), drop it in cleanup().
class TestEnv {
public:
    explicit TestEnv(const QDateTime &now = defaultNow());
    ~TestEnv();

    QString root() const { return m_dir.path(); }
    static QDateTime defaultNow();  // 2025-03-09 10:30 local

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseHelper> m_store;  // the case's data store, as the application owns one
};

// Saves a picture of `widget` as <build>/screenshots/<name>.png and returns the path.
class QWidget;
QString saveScreenshot(QWidget *widget, const QString &name);

// The folder that holds the test fixtures.
QString testDataPath(const QString &relative);
