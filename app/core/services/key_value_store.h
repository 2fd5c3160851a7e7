#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

class QSettings;
class QVariant;

// A write that did not reach the disk; the store then holds what the file holds.
class KeyValueError : public std::runtime_error {
public:
    KeyValueError();
};

// Per-PC flags and caches (strings and booleans) kept in an INI file in the user's
// application-data folder. Writes reach the disk at once, or throw KeyValueError.
class KeyValueStore {
public:
    static KeyValueStore &instance();

    QString getString(const QString &key, const QString &fallback = {}) const;
    // The stored value when it is one text; none when it is absent or of another kind (a
    // list, a byte array), which getString would read as empty.
    std::optional<QString> getText(const QString &key) const;
    void setString(const QString &key, const QString &value);
    bool getBool(const QString &key, bool fallback = false) const;
    void setBool(const QString &key, bool value);
    bool contains(const QString &key) const;
    void remove(const QString &key);

    QString filePath() const;
    // Reopens the store at the current application-data folder (after AppPaths changed).
    void reopen();

    // Tests: the next write of `key` fails as if the disk had refused it.
    void injectFailure(const QString &key) { m_failNext = key; }

private:
    KeyValueStore();
    ~KeyValueStore();
    void refuseIfInjected(const QString &key);
    bool synced();
    void commit(const QString &key, const QVariant &before);

    std::unique_ptr<QSettings> m_settings;
    QString m_failNext;
};
