#pragma once

#include <QString>

#include <memory>

class QSettings;

// Per-PC flags and caches (strings and booleans) kept in an INI file in the user's
// application-data folder. Writes reach the disk at once.
class KeyValueStore {
public:
    static KeyValueStore &instance();

    QString getString(const QString &key, const QString &fallback = {}) const;
    void setString(const QString &key, const QString &value);
    bool getBool(const QString &key, bool fallback = false) const;
    void setBool(const QString &key, bool value);
    bool contains(const QString &key) const;
    void remove(const QString &key);

    QString filePath() const;
    // Reopens the store at the current application-data folder (after AppPaths changed).
    void reopen();

private:
    KeyValueStore();
    ~KeyValueStore();
    std::unique_ptr<QSettings> m_settings;
};
