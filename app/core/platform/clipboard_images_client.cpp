/*
 * Asks the clipboard plug-in whether it holds a picture, or for its bytes, in two independent
 * calls.
 */
#include "clipboard_images_client.h"

#include "platform_call.h"
#include "plugin_names.h"

void ClipboardImagesClient::hasImage(QObject *context, std::function<void(bool)> done)
{
    platform_detail::call<bool>(engine::plugin_names::kClipboardImages, QStringLiteral("hasImage"), {}, context,
                                std::move(done), platform_detail::asBool, false);
}

void ClipboardImagesClient::getImage(QObject *context, std::function<void(std::optional<QByteArray>)> done)
{
    // A null reply is a valid answer, so an empty clipboard and a failed call both give
    // std::nullopt; only the failure logs a warning.
    platform_detail::call<std::optional<QByteArray>>(engine::plugin_names::kClipboardImages,
                                                     QStringLiteral("getImage"), {}, context, std::move(done),
                                                     platform_detail::asOptionalBytes, std::nullopt);
}
