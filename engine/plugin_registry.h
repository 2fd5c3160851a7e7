#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

#include "engine_channels_export.h"

namespace engine {

// Outcome of one call on a plug-in channel.
struct ENGINE_CHANNELS_EXPORT MethodResult {
    bool ok = false;
    QVariant value;
    QString error;

    static MethodResult success(const QVariant &value = {});
    static MethodResult failure(const QString &error);
};

using MethodReply = std::function<void(const MethodResult &)>;

// What a plug-in puts behind its name. A call may be answered at once or later
// (a Bluetooth connection, a dialog); the reply is called exactly once.
class ENGINE_CHANNELS_EXPORT PluginChannel {
public:
    virtual ~PluginChannel();
    virtual void invoke(const QString &method, const QVariantMap &args, MethodReply reply) = 0;
};

// Handed to a plug-in's registration function; binds a channel to the plug-in's name.
class ENGINE_CHANNELS_EXPORT PluginRegistrar {
public:
    explicit PluginRegistrar(QString name);
    QString name() const { return m_name; }
    void setChannel(std::shared_ptr<PluginChannel> channel);

private:
    QString m_name;
};

// The process-wide table of named channels. The host's plug-ins and the tests'
// fakes both land here; the application only ever asks by name.
class ENGINE_CHANNELS_EXPORT PluginRegistry {
public:
    static std::shared_ptr<PluginChannel> lookup(const QString &name);
    static QStringList registeredNames();  // in registration order
    static void registerChannel(const QString &name, std::shared_ptr<PluginChannel> channel);
    static void unregisterAll();
};

// Calls `method` on the channel registered as `name`; a missing channel answers
// with a failure instead of leaving the caller waiting.
ENGINE_CHANNELS_EXPORT void invokeChannel(const QString &name, const QString &method,
                                          const QVariantMap &args, MethodReply reply);

} // namespace engine
