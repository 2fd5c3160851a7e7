/*
 * Answers permission calls with fixed values: a named permission is reported as granted, and
 * opening the settings reports true without doing anything.
 */
#include "permissions_plugin.h"

#include "channel_args.h"

namespace {

const QLatin1String kPermissionsChannel{"permissions"};

class PermissionsChannel final : public engine::PluginChannel {
public:
    void invoke(const QString &method, const QVariantMap &args, engine::MethodReply reply) override
    {
        reply = plugin_support::onceReply(std::move(reply));
        if (method == u"openAppSettings") {
            reply(engine::MethodResult::success(true));
            return;
        }
        // Status and request share one path, since there is nobody to ask and no state to keep.
        if (method != u"status" && method != u"request") {
            reply(plugin_support::unknownMethod(kPermissionsChannel, method));
            return;
        }
        plugin_support::ArgReader reader(args);
        const QString permission = reader.requiredString(QStringLiteral("permission"));
        // The name is not compared with any list, but a missing, non-string or blank one fails, so
        // a malformed call is still noticed.
        if (reader.ok() && permission.trimmed().isEmpty())
            reader.fail(QStringLiteral("argument \"permission\" is empty"));
        if (!reader.ok()) {
            reply(engine::MethodResult::failure(reader.error()));
            return;
        }
        reply(engine::MethodResult::success(QStringLiteral("granted")));
    }
};

} // namespace

void registerPermissionsPlugin(engine::PluginRegistrar registrar)
{
    registrar.setChannel(std::make_shared<PermissionsChannel>());
}
