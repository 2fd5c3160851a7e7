/*
 * Serves the picture on the system clipboard over a plug-in channel, either as a yes/no answer or
 * as PNG bytes. A call is checked first for its method name, then for a GUI application, and only
 * then is the clipboard read and decoded. Both methods share that decoding step, so a yes means an
 * image was actually decoded.
 */
#include "clipboard_images_plugin.h"

#include "channel_args.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace {

const QLatin1String kClipboardChannel{"clipboard_images"};

// The clipboard's image, from Qt's decoded image or from raw image/* data some programs offer.
QImage clipboardImage()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return {};
    if (mime->hasImage()) {
        // An announced image can still convert to a null one; the raw formats below are then
        // tried.
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (!image.isNull())
            return image;
    }
    const QStringList formats = mime->formats();
    for (const QString &format : formats) {
        if (!format.startsWith(u"image/"))
            continue;
        QImage image;
        if (image.loadFromData(mime->data(format)))
            return image;
    }
    return {};
}

class ClipboardImagesChannel final : public engine::PluginChannel {
public:
    void invoke(const QString &method, const QVariantMap &, engine::MethodReply reply) override
    {
        reply = plugin_support::onceReply(std::move(reply));
        if (method != u"hasImage" && method != u"getImage") {
            reply(plugin_support::unknownMethod(kClipboardChannel, method));
            return;
        }
        // QGuiApplication::clipboard() needs a GUI application, so this test must stay ahead of
        // clipboardImage().
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
            reply(engine::MethodResult::failure(QStringLiteral("clipboard_images: no GUI application")));
            return;
        }
        const QImage image = clipboardImage();
        if (method == u"hasImage") {
            reply(engine::MethodResult::success(!image.isNull()));
            return;
        }
        // No image is a normal answer, a null QVariant, and not a failure.
        if (image.isNull()) {
            reply(engine::MethodResult::success(QVariant()));
            return;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG")) {
            reply(engine::MethodResult::failure(QStringLiteral("clipboard_images: the image could not be encoded as PNG")));
            return;
        }
        reply(engine::MethodResult::success(png));
    }
};

} // namespace

void registerClipboardImagesPlugin(engine::PluginRegistrar registrar)
{
    registrar.setChannel(std::make_shared<ClipboardImagesChannel>());
}
