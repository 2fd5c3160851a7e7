#pragma once

// Shared by the plug-ins (header only, compiled into each): reading the arguments of a
// channel call with type checks, so a malformed call becomes a failure reply, never a crash.

#include "plugin_registry.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <utility>

namespace plugin_support {

// Wraps a reply so it runs at most once and an empty std::function is harmless.
inline engine::MethodReply onceReply(engine::MethodReply reply)
{
    auto shared = std::make_shared<engine::MethodReply>(std::move(reply));
    return [shared](const engine::MethodResult &result) {
        if (!*shared)
            return;
        const engine::MethodReply call = std::move(*shared);
        *shared = nullptr;
        call(result);
    };
}

inline engine::MethodResult unknownMethod(const QString &channel, const QString &method)
{
    return engine::MethodResult::failure(
        QStringLiteral("%1: unknown method \"%2\"").arg(channel, method));
}

// Collects the first problem found; every accessor returns a harmless default after it.
class ArgReader {
public:
    explicit ArgReader(const QVariantMap &args)
        : m_args(args)
    {
    }

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    void fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    QString requiredString(const QString &key)
    {
        if (!m_args.contains(key)) {
            fail(QStringLiteral("missing argument \"%1\"").arg(key));
            return {};
        }
        return optionalString(key);
    }

    QString optionalString(const QString &key, const QString &fallback = {})
    {
        const QVariant value = m_args.value(key);
        if (!value.isValid() || value.isNull())
            return fallback;
        if (value.metaType().id() != QMetaType::QString) {
            fail(QStringLiteral("argument \"%1\" must be a string").arg(key));
            return fallback;
        }
        return value.toString();
    }

    QByteArray requiredBytes(const QString &key)
    {
        const QVariant value = m_args.value(key);
        if (!value.isValid()) {
            fail(QStringLiteral("missing argument \"%1\"").arg(key));
            return {};
        }
        if (value.metaType().id() != QMetaType::QByteArray) {
            fail(QStringLiteral("argument \"%1\" must be bytes").arg(key));
            return {};
        }
        return value.toByteArray();
    }

    QVariantList requiredList(const QString &key)
    {
        if (!m_args.contains(key)) {
            fail(QStringLiteral("missing argument \"%1\"").arg(key));
            return {};
        }
        return optionalList(key);
    }

    QVariantList optionalList(const QString &key)
    {
        const QVariant value = m_args.value(key);
        if (!value.isValid() || value.isNull())
            return {};
        return asList(value, key);
    }

    // A list may come as QVariantList or QStringList; anything else is malformed.
    QVariantList asList(const QVariant &value, const QString &what)
    {
        const int type = value.metaType().id();
        if (type == QMetaType::QVariantList)
            return value.toList();
        if (type == QMetaType::QStringList) {
            QVariantList out;
            const QStringList strings = value.toStringList();
            for (const QString &s : strings)
                out.append(s);
            return out;
        }
        fail(QStringLiteral("argument \"%1\" must be a list").arg(what));
        return {};
    }

    QVariantMap asMap(const QVariant &value, const QString &what)
    {
        if (value.metaType().id() != QMetaType::QVariantMap) {
            fail(QStringLiteral("\"%1\" must be a map").arg(what));
            return {};
        }
        return value.toMap();
    }

private:
    const QVariantMap &m_args;
    QString m_error;
};

// Keeps only the last path component of a name that came from outside, whatever the
// separator, so that joining it to a folder can never leave that folder.
inline QString fileNamePart(const QString &name)
{
    QString normalised = name;
    normalised.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = normalised.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? normalised.mid(slash + 1) : normalised;
}

} // namespace plugin_support
