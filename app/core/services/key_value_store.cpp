/*
 * Keeps small text and boolean preferences in one INI file through QSettings, behind a single
 * shared instance. A write takes the old value, changes the setting in memory, then has commit
 * flush it and check the result. When the flush fails twice, the old value goes back and
 * KeyValueError reaches the caller. Reads use the same QSettings object and fall back when a value
 * is absent or unusable.
 */
#include "services/key_value_store.h"

#include "utils/app_paths.h"

#include <QSettings>

KeyValueError::KeyValueError()
    : std::runtime_error("No se pudieron guardar las preferencias de este equipo.")
{
}

KeyValueStore &KeyValueStore::instance()
{
    static KeyValueStore store;
    return store;
}

KeyValueStore::KeyValueStore()
{
    reopen();
}

KeyValueStore::~KeyValueStore() = default;

void KeyValueStore::reopen()
{
    // QSettings writes pending changes in its destructor, so the old object is finished before the
    // new one opens.
    m_settings.reset();
    m_settings = std::make_unique<QSettings>(AppPaths::appDataDir() + QStringLiteral("/preferencias.ini"),
                                             QSettings::IniFormat);
}

void KeyValueStore::refuseIfInjected(const QString &key)
{
    // An armed failure waits for its own key; writes of other keys pass and leave it armed.
    if (m_failNext.isEmpty() || m_failNext != key)
        return;
    // Disarmed before the throw, so a retry of the same write goes through.
    m_failNext.clear();
    throw KeyValueError();
}

bool KeyValueStore::synced()
{
    m_settings->sync();
    if (m_settings->status() == QSettings::NoError)
        return true;
    // QSettings keeps its first error for good, even one met while reading: try once
    // more on a fresh object, which shares the pending change.
    reopen();
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}

void KeyValueStore::commit(const QString &key, const QVariant &before)
{
    if (synced())
        return;
    // The change stays pending in memory otherwise: put back what the file holds, so the
    // store says what a restart would see.
    if (before.isValid())
        m_settings->setValue(key, before);
    else
        m_settings->remove(key);
    // Drops the object whose error status would stick, so the next write is judged on its own.
    reopen();
    throw KeyValueError();
}

QString KeyValueStore::filePath() const
{
    return m_settings->fileName();
}

QString KeyValueStore::getString(const QString &key, const QString &fallback) const
{
    const QVariant value = m_settings->value(key);
    // A stored empty text is valid and is returned as it is, not replaced by the fallback.
    return value.isValid() ? value.toString() : fallback;
}

std::optional<QString> KeyValueStore::getText(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    // An unquoted a,b in the INI reads back as a string list, so it yields none here.
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

void KeyValueStore::setString(const QString &key, const QString &value)
{
    refuseIfInjected(key);
    const QVariant before = m_settings->value(key);
    m_settings->setValue(key, value);
    commit(key, before);
}

bool KeyValueStore::getBool(const QString &key, bool fallback) const
{
    const QVariant value = m_settings->value(key);
    if (!value.isValid())
        return fallback;
    // The INI file holds text: "true"/"false" as written by setBool.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    // Unrecognised text counts as absent: " TRUE " gives true, but "yes" gives the fallback.
    return fallback;
}

void KeyValueStore::setBool(const QString &key, bool value)
{
    refuseIfInjected(key);
    const QVariant before = m_settings->value(key);
    m_settings->setValue(key, value);
    commit(key, before);
}

bool KeyValueStore::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void KeyValueStore::remove(const QString &key)
{
    refuseIfInjected(key);
    // Read before the removal, since commit needs it to restore the key.
    const QVariant before = m_settings->value(key);
    m_settings->remove(key);
    commit(key, before);
}
