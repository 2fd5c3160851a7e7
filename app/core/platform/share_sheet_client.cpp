#include "share_sheet_client.h"

#include "platform_call.h"
#include "plugin_names.h"

namespace {

std::optional<ShareOutcome> shareOutcomeOf(const QVariant &value)
{
    if (!platform_detail::isType(value, QMetaType::QString))
        return std::nullopt;
    const QString text = value.toString();
    if (text == u"success")
        return ShareOutcome::Shared;
    if (text == u"dismissed")
        return ShareOutcome::Dismissed;
    return std::nullopt;
}

} // namespace

void ShareSheetClient::shareFiles(QObject *context, const QList<ShareFile> &files, const QString &text,
                                  const QString &subject, std::function<void(ShareOutcome)> done)
{
    QVariantList list;
    for (const ShareFile &file : files) {
        list << QVariantMap{{QStringLiteral("name"), file.name},
                            {QStringLiteral("mimeType"), file.mimeType},
                            {QStringLiteral("bytes"), file.bytes}};
    }
    platform_detail::call<ShareOutcome>(
        engine::plugin_names::kShareSheet, QStringLiteral("shareFiles"),
        {{QStringLiteral("files"), list}, {QStringLiteral("text"), text}, {QStringLiteral("subject"), subject}},
        context, std::move(done), shareOutcomeOf, ShareOutcome::Failed);
}

void ShareSheetClient::shareText(QObject *context, const QString &text, const QString &subject,
                                 std::function<void(ShareOutcome)> done)
{
    platform_detail::call<ShareOutcome>(engine::plugin_names::kShareSheet, QStringLiteral("shareText"),
                                        {{QStringLiteral("text"), text}, {QStringLiteral("subject"), subject}},
                                        context, std::move(done), shareOutcomeOf, ShareOutcome::Failed);
}
