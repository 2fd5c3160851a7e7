#include "support/fakes/fake_image_picker.h"

#include "plugin_names.h"

#include <QMetaType>

std::shared_ptr<FakeImagePicker> FakeImagePicker::install()
{
    auto fake = std::make_shared<FakeImagePicker>();
    engine::PluginRegistry::registerChannel(QString(engine::plugin_names::kImagePicker), fake);
    return fake;
}

engine::MethodResult FakeImagePicker::handle(const QString &method, const QVariantMap &args)
{
    if (method != u"pickImage")
        return unknown(method);
    const auto source = stringArg(args, QStringLiteral("source"));
    if (!source || (*source != u"camera" && *source != u"gallery"))
        return malformed(method, QStringLiteral("source"));
    for (const QString &key : {QStringLiteral("imageQuality"), QStringLiteral("maxWidth"), QStringLiteral("maxHeight")}) {
        if (args.value(key).metaType().id() != QMetaType::Int)
            return malformed(method, key);
    }
    return engine::MethodResult::success(m_bytes ? QVariant(*m_bytes) : QVariant());
}
