/*
 * Sends the dialog's title and type filters to the file-selector plug-in and converts the reply to
 * one path or a list of paths. Both calls build their arguments with fileSelectorArgs.
 */
#include "file_selector_client.h"

#include "platform_call.h"
#include "plugin_names.h"

namespace {

// Each filter becomes a map inside a list, in the caller's order, such as label "Hojas" with
// extensions "xlsx" and "csv".
QVariantMap fileSelectorArgs(const QString &title, const QList<FileFilter> &filters)
{
    QVariantList list;
    for (const FileFilter &filter : filters) {
        list << QVariantMap{{QStringLiteral("label"), filter.label},
                            {QStringLiteral("extensions"), filter.extensions}};
    }
    return {{QStringLiteral("title"), title}, {QStringLiteral("filters"), list}};
}

} // namespace

void FileSelectorClient::openFile(QObject *context, const QString &title, const QList<FileFilter> &filters,
                                  std::function<void(std::optional<QString>)> done)
{
    // A null reply means the dialog was cancelled, and reaches done as the same std::nullopt that
    // a failure gives.
    platform_detail::call<std::optional<QString>>(
        engine::plugin_names::kFileSelector, QStringLiteral("openFile"), fileSelectorArgs(title, filters),
        context, std::move(done), platform_detail::asOptionalString, std::nullopt);
}

void FileSelectorClient::openFiles(QObject *context, const QString &title, const QList<FileFilter> &filters,
                                   std::function<void(QStringList)> done)
{
    // One item that is not a string rejects the whole reply, and done then gets an empty list
    // instead of the remaining paths.
    platform_detail::call<QStringList>(engine::plugin_names::kFileSelector, QStringLiteral("openFiles"),
                                       fileSelectorArgs(title, filters), context, std::move(done),
                                       platform_detail::asStringList, QStringList());
}
