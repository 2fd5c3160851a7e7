/*
 * Checks the method name and then the url argument before answering from preset flags; a launch is
 * recorded even when its scripted result is false.
 */
#include "support/fakes/fake_link_opener.h"

engine::MethodResult FakeLinkOpener::handle(const QString &method, const QVariantMap &args)
{
    if (method != u"canLaunch" && method != u"launch")
        return unknown(method);
    const auto url = stringArg(args, QStringLiteral("url"));
    if (!url)
        return malformed(method, QStringLiteral("url"));
    if (method == u"canLaunch")
        return engine::MethodResult::success(m_canLaunch);
    m_launched << *url;
    return engine::MethodResult::success(m_launchResult);
}
