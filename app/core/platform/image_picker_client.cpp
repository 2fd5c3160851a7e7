/*
 * Asks the image-picker plug-in for one picture and reports bytes, a cancel or a failure with its
 * reason. The registry is checked first, so a computer without the plug-in gets the text of
 * sinCamara instead of the channel's own error.
 */
#include "image_picker_client.h"

#include "platform_call.h"
#include "plugin_names.h"

QString ImagePickerClient::sinCamara()
{
    return QStringLiteral("no hay cámara disponible en este equipo");
}

void ImagePickerClient::pickImage(QObject *context, Fuente fuente, int calidad, QSize tamanoMaximo,
                                  std::function<void(PlatformResult<std::optional<QByteArray>>)> done)
{
    const QString nombre(engine::plugin_names::kImagePicker);
    if (!engine::PluginRegistry::lookup(nombre)) {
        // The engine's own reason is English and names the channel; the user reads this one.
        qWarning().noquote() << nombre << "is not registered";
        // This path answers before pickImage returns. A null context counts as one already gone,
        // so done is not called.
        QPointer<QObject> guard(context);
        if (guard && done)
            done(PlatformResult<std::optional<QByteArray>>::failure(sinCamara()));
        return;
    }
    const QVariantMap args{
        {QStringLiteral("source"), fuente == Fuente::Camara ? QStringLiteral("camera") : QStringLiteral("gallery")},
        {QStringLiteral("imageQuality"), calidad},
        {QStringLiteral("maxWidth"), tamanoMaximo.width()},
        {QStringLiteral("maxHeight"), tamanoMaximo.height()},
    };
    // A null reply becomes a successful result holding std::nullopt, which keeps a cancel apart
    // from a failure.
    platform_detail::callForResult<std::optional<QByteArray>>(engine::plugin_names::kImagePicker,
                                                              QStringLiteral("pickImage"), args, context,
                                                              std::move(done), platform_detail::asOptionalBytes);
}
