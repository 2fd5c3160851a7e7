#include "support/fakes/fake_channel.h"

#include <QMetaType>

void FakeChannel::invoke(const QString &method, const QVariantMap &args, engine::MethodReply reply)
{
    m_calls.append(FakeCall{method, args});
    const engine::MethodResult result =
        m_failure.isEmpty() ? handle(method, args) : engine::MethodResult::failure(m_failure);
    if (m_hold) {
        m_held.append(Held{std::move(reply), result});
        return;
    }
    if (reply)
        reply(result);
}

QList<FakeCall> FakeChannel::callsTo(const QString &method) const
{
    QList<FakeCall> out;
    for (const FakeCall &call : m_calls) {
        if (call.method == method)
            out << call;
    }
    return out;
}

void FakeChannel::releaseReplies()
{
    const QList<Held> held = std::exchange(m_held, {});
    for (const Held &entry : held) {
        if (entry.reply)
            entry.reply(entry.result);
    }
}

std::optional<QString> FakeChannel::stringArg(const QVariantMap &args, const QString &key)
{
    const QVariant value = args.value(key);
    if (value.metaType().id() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

std::optional<QByteArray> FakeChannel::bytesArg(const QVariantMap &args, const QString &key)
{
    const QVariant value = args.value(key);
    if (value.metaType().id() != QMetaType::QByteArray)
        return std::nullopt;
    return value.toByteArray();
}

std::optional<QVariantList> FakeChannel::listArg(const QVariantMap &args, const QString &key)
{
    const QVariant value = args.value(key);
    if (value.metaType().id() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

engine::MethodResult FakeChannel::malformed(const QString &method, const QString &key)
{
    return engine::MethodResult::failure(QStringLiteral("fake: %1 needs a well-typed \"%2\"").arg(method, key));
}

engine::MethodResult FakeChannel::unknown(const QString &method)
{
    return engine::MethodResult::failure(QStringLiteral("fake: unknown method %1").arg(method));
}
