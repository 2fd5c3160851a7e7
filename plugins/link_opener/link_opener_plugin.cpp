#include "link_opener_plugin.h"

#include "channel_args.h"

#include <QDesktopServices>
#include <QGuiApplication>

namespace link_opener {

namespace {

const QLatin1String kChannel{"link_opener"};

QUrl parse(const QString &text)
{
    return QUrl(text.trimmed(), QUrl::TolerantMode);
}

class LinkOpenerChannel final : public engine::PluginChannel {
public:
    void invoke(const QString &method, const QVariantMap &args, engine::MethodReply reply) override
    {
        reply = plugin_support::onceReply(std::move(reply));
        if (method != u"canLaunch" && method != u"launch") {
            reply(plugin_support::unknownMethod(kChannel, method));
            return;
        }
        plugin_support::ArgReader reader(args);
        const QString text = reader.requiredString(QStringLiteral("url"));
        if (!reader.ok()) {
            reply(engine::MethodResult::failure(reader.error()));
            return;
        }
        const QUrl url = parse(text);
        if (method == u"canLaunch") {
            reply(engine::MethodResult::success(isLaunchable(url)));
            return;
        }
        // QDesktopServices needs a GUI application; without one nothing can open the link.
        if (!isLaunchable(url) || !qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            reply(engine::MethodResult::success(false));
            return;
        }
        // Hands the URL to the desktop's handler directly; no command line is ever built from it.
        reply(engine::MethodResult::success(QDesktopServices::openUrl(url)));
    }
};

} // namespace

bool isLaunchable(const QUrl &url)
{
    if (!url.isValid() || url.isRelative())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return !url.host().isEmpty();
    if (scheme == u"mailto" || scheme == u"tel")
        return !url.path().trimmed().isEmpty();
    if (scheme == u"file")
        return url.isLocalFile() && !url.toLocalFile().isEmpty();
    if (scheme == u"whatsapp")
        return !url.host().isEmpty() || !url.path().isEmpty();
    // Qt offers no way to ask whether the desktop handles another scheme, so none is trusted:
    // "javascript:", "data:" or a custom protocol handler must not be launched from data.
    return false;
}

} // namespace link_opener

void registerLinkOpenerPlugin(engine::PluginRegistrar registrar)
{
    registrar.setChannel(std::make_shared<link_opener::LinkOpenerChannel>());
}
