#include "services/key_value_store.h"

#include "utils/app_paths.h"

#include <QSettings>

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
    m_settings.reset();
    m_settings = std::make_unique<QSettings>(AppPaths::appDataDir() + QStringLiteral("/preferencias.ini"),
                                             QSettings::IniFormat);
}

QString KeyValueStore::filePath() const
{
    return m_settings->fileName();
}

QString KeyValueStore::getString(const QString &key, const QString &fallback) const
{
    const QVariant value = m_settings->value(key);
    return value.isValid() ? value.toString() : fallback;
}

void KeyValueStore::setString(const QString &key, const QString &value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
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
    return fallback;
}

void KeyValueStore::setBool(const QString &key, bool value)
{
    m_settings->setValue(key, value);
    m_settings->sync();
}

bool KeyValueStore::contains(const QString &key) const
{
    return m_settings->contains(key);
}

void KeyValueStore::remove(const QString &key)
{
    m_settings->remove(key);
    m_settings->sync();
}
