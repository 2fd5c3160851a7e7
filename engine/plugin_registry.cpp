/*
 * Keeps one process-wide list of named channels behind a mutex. A registrar binds its stored name
 * to a channel, and invokeChannel looks a name up and passes the call on. The lock covers only the
 * table access, so a channel's invoke runs unlocked and may itself use the registry.
 */
#include "plugin_registry.h"

#include <QList>
#include <QMutex>
#include <QPair>

namespace engine {

namespace {
QMutex g_mutex;
// Hands out a reference, so callers must hold g_mutex for as long as they use it.
QList<QPair<QString, std::shared_ptr<PluginChannel>>> &table()
{
    static QList<QPair<QString, std::shared_ptr<PluginChannel>>> entries;
    return entries;
}
} // namespace

MethodResult MethodResult::success(const QVariant &value)
{
    return MethodResult{true, value, {}};
}

MethodResult MethodResult::failure(const QString &error)
{
    return MethodResult{false, {}, error};
}

PluginChannel::~PluginChannel() = default;

PluginRegistrar::PluginRegistrar(QString name)
    : m_name(std::move(name))
{
}

void PluginRegistrar::setChannel(std::shared_ptr<PluginChannel> channel)
{
    PluginRegistry::registerChannel(m_name, std::move(channel));
}

std::shared_ptr<PluginChannel> PluginRegistry::lookup(const QString &name)
{
    QMutexLocker lock(&g_mutex);
    for (const auto &entry : table()) {
        if (entry.first == name)
            return entry.second;
    }
    return nullptr;
}

QStringList PluginRegistry::registeredNames()
{
    QMutexLocker lock(&g_mutex);
    QStringList names;
    for (const auto &entry : table())
        names << entry.first;
    return names;
}

void PluginRegistry::registerChannel(const QString &name, std::shared_ptr<PluginChannel> channel)
{
    QMutexLocker lock(&g_mutex);
    auto &entries = table();
    for (auto &entry : entries) {
        if (entry.first == name) {
            // A known name keeps its place and gets the new channel: registering a, b and a again
            // still lists a, b.
            entry.second = std::move(channel);
            return;
        }
    }
    entries.append({name, std::move(channel)});
}

void PluginRegistry::unregisterAll()
{
    QMutexLocker lock(&g_mutex);
    table().clear();
}

void invokeChannel(const QString &name, const QString &method, const QVariantMap &args,
                   MethodReply reply)
{
    // This shared pointer keeps the channel alive during the call, even if unregisterAll empties
    // the table meanwhile.
    const auto channel = PluginRegistry::lookup(name);
    if (!channel) {
        reply(MethodResult::failure(QStringLiteral("No plug-in is registered as %1").arg(name)));
        return;
    }
    channel->invoke(method, args, std::move(reply));
}

} // namespace engine
