#pragma once

// Shared by the typed plug-in clients: one call through the channel table, its result
// checked, converted and handed over only while the caller's context object lives.

#include "platform_result.h"
#include "plugin_registry.h"

#include <QDebug>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

namespace platform_detail {

// `convert` turns the plug-in's value into the typed result, or std::nullopt when the value
// is not what the plug-in promises. A failure, a missing plug-in or an unexpected value all
// give a failed result with its reason and a warning; nothing is delivered once `context` is gone.
template <typename Result, typename Convert>
void callForResult(QLatin1String plugin, const QString &method, const QVariantMap &args, QObject *context,
                   std::function<void(PlatformResult<Result>)> done, Convert convert)
{
    QPointer<QObject> guard(context);
    const QString name(plugin);
    engine::invokeChannel(
        name, method, args,
        [guard, name, method, done = std::move(done), convert = std::move(convert)](const engine::MethodResult &result) {
            PlatformResult<Result> outcome;
            if (!result.ok) {
                qWarning().noquote() << name << method << "failed:" << result.error;
                outcome = PlatformResult<Result>::failure(
                    result.error.isEmpty() ? QStringLiteral("falló %1.%2").arg(name, method) : result.error);
            } else if (std::optional<Result> value = convert(result.value)) {
                outcome = PlatformResult<Result>::success(std::move(*value));
            } else {
                qWarning().noquote() << name << method << "gave an unexpected value:" << result.value;
                outcome = PlatformResult<Result>::failure(
                    QStringLiteral("respuesta no válida de %1.%2").arg(name, method));
            }
            if (!guard || !done)
                return;
            done(std::move(outcome));
        });
}

// As callForResult, for callers that only need the value: any failure gives `nothing`.
template <typename Result, typename Convert>
void call(QLatin1String plugin, const QString &method, const QVariantMap &args, QObject *context,
          std::function<void(Result)> done, Convert convert, Result nothing)
{
    if (!done)
        return callForResult<Result>(plugin, method, args, context, {}, std::move(convert));
    callForResult<Result>(plugin, method, args, context,
                          [done = std::move(done), nothing = std::move(nothing)](PlatformResult<Result> result) {
                              done(result.ok ? std::move(result.value) : nothing);
                          },
                          std::move(convert));
}

inline bool isType(const QVariant &value, int type)
{
    return value.metaType().id() == type;
}

inline std::optional<bool> asBool(const QVariant &value)
{
    if (!isType(value, QMetaType::Bool))
        return std::nullopt;
    return value.toBool();
}

// A null value is a valid answer meaning "none" (a cancelled dialog, an empty clipboard).
inline std::optional<std::optional<QString>> asOptionalString(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::optional<std::optional<QString>>(std::in_place);
    if (!isType(value, QMetaType::QString))
        return std::nullopt;
    return std::optional<std::optional<QString>>(std::in_place, value.toString());
}

inline std::optional<std::optional<QByteArray>> asOptionalBytes(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::optional<std::optional<QByteArray>>(std::in_place);
    if (!isType(value, QMetaType::QByteArray))
        return std::nullopt;
    return std::optional<std::optional<QByteArray>>(std::in_place, value.toByteArray());
}

inline std::optional<QStringList> asStringList(const QVariant &value)
{
    if (isType(value, QMetaType::QStringList))
        return value.toStringList();
    if (!isType(value, QMetaType::QVariantList))
        return std::nullopt;
    QStringList out;
    const QVariantList list = value.toList();
    for (const QVariant &item : list) {
        if (!isType(item, QMetaType::QString))
            return std::nullopt;
        out << item.toString();
    }
    return out;
}

inline std::optional<QList<QVariantMap>> asMapList(const QVariant &value)
{
    if (!isType(value, QMetaType::QVariantList))
        return std::nullopt;
    QList<QVariantMap> out;
    const QVariantList list = value.toList();
    for (const QVariant &item : list) {
        if (!isType(item, QMetaType::QVariantMap))
            return std::nullopt;
        out << item.toMap();
    }
    return out;
}

} // namespace platform_detail
