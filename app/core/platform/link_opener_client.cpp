/*
 * Sends a URL to the link-opener plug-in, either to ask whether it can be opened or to open it;
 * neither call triggers the other.
 */
#include "link_opener_client.h"

#include "platform_call.h"
#include "plugin_names.h"

namespace {

void callLinkOpener(const QString &method, QObject *context, const QUrl &url, std::function<void(bool)> done)
{
    // The link travels as fully encoded text, so a space in its path arrives as %20.
    platform_detail::call<bool>(engine::plugin_names::kLinkOpener, method,
                                {{QStringLiteral("url"), url.toString(QUrl::FullyEncoded)}}, context,
                                std::move(done), platform_detail::asBool, false);
}

} // namespace

void LinkOpenerClient::canLaunch(QObject *context, const QUrl &url, std::function<void(bool)> done)
{
    callLinkOpener(QStringLiteral("canLaunch"), context, url, std::move(done));
}

void LinkOpenerClient::launch(QObject *context, const QUrl &url, std::function<void(bool)> done)
{
    callLinkOpener(QStringLiteral("launch"), context, url, std::move(done));
}
