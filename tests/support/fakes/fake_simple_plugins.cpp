/*
 * Stands in for the file dialog, clipboard, permission and share plug-ins, answering from values
 * the test set beforehand. Arguments are validated before any request is recorded, so a malformed
 * call leaves the records untouched. The permission fake logs requests, and the share fake logs
 * shares that its scripted answer completes.
 */
#include "support/fakes/fake_simple_plugins.h"

#include <QMetaType>

engine::MethodResult FakeFileSelector::handle(const QString &method, const QVariantMap &args)
{
    if (method != u"openFile" && method != u"openFiles")
        return unknown(method);
    if (!stringArg(args, QStringLiteral("title")))
        return malformed(method, QStringLiteral("title"));
    const auto filters = listArg(args, QStringLiteral("filters"));
    if (!filters)
        return malformed(method, QStringLiteral("filters"));
    // A filter must be a map with a string label and a list of extensions: {"label": "PDF",
    // "extensions": "pdf"} is refused, since a plain string is neither of the two list types.
    for (const QVariant &filter : *filters) {
        const QVariantMap map = filter.toMap();
        const int extensionsType = map.value(QStringLiteral("extensions")).metaType().id();
        if (filter.metaType().id() != QMetaType::QVariantMap || !stringArg(map, QStringLiteral("label"))
            || (extensionsType != QMetaType::QStringList && extensionsType != QMetaType::QVariantList))
            return malformed(method, QStringLiteral("filters"));
    }
    // A cancelled single choice is a null QVariant, while openFiles answers a cancel with an empty
    // list.
    if (method == u"openFile")
        return engine::MethodResult::success(m_file ? QVariant(*m_file) : QVariant());
    return engine::MethodResult::success(m_files);
}

engine::MethodResult FakeClipboardImages::handle(const QString &method, const QVariantMap &)
{
    if (method == u"hasImage")
        return engine::MethodResult::success(m_png.has_value());
    if (method == u"getImage")
        return engine::MethodResult::success(m_png ? QVariant(*m_png) : QVariant());
    return unknown(method);
}

engine::MethodResult FakePermissions::handle(const QString &method, const QVariantMap &args)
{
    // Handled before the permission argument is read, because this method takes none.
    if (method == u"openAppSettings") {
        ++m_settingsOpened;
        return engine::MethodResult::success(true);
    }
    if (method != u"status" && method != u"request")
        return unknown(method);
    const auto permission = stringArg(args, QStringLiteral("permission"));
    if (!permission)
        return malformed(method, QStringLiteral("permission"));
    // Logged for a request alone, so requested() tells prompting the user apart from merely
    // looking up the status.
    if (method == u"request")
        m_requested << *permission;
    // A request does not alter the stored status: after setStatus("camera", "denied") both methods
    // keep answering "denied" until the test sets another value.
    return engine::MethodResult::success(m_status.value(*permission, QStringLiteral("granted")));
}

engine::MethodResult FakeShareSheet::handle(const QString &method, const QVariantMap &args)
{
    if (method == u"shareText")
        return handleText(args);
    if (method != u"shareFiles")
        return unknown(method);
    const auto files = listArg(args, QStringLiteral("files"));
    const auto text = stringArg(args, QStringLiteral("text"));
    const auto subject = stringArg(args, QStringLiteral("subject"));
    // A file share needs at least one file; an empty list counts as malformed.
    if (!files || files->isEmpty() || !text || !subject)
        return malformed(method, QStringLiteral("files/text/subject"));
    FakeShare share{{}, *text, *subject};
    // The share is built locally and stored after the loop, so a bad second entry records nothing
    // even though the first was good.
    for (const QVariant &entry : *files) {
        const QVariantMap map = entry.toMap();
        const auto name = stringArg(map, QStringLiteral("name"));
        const auto mimeType = stringArg(map, QStringLiteral("mimeType"));
        const auto bytes = bytesArg(map, QStringLiteral("bytes"));
        if (!name || !mimeType || !bytes)
            return malformed(method, QStringLiteral("files[]"));
        share.files << ShareFile{*name, *mimeType, *bytes};
    }
    // Any other answer, such as "dismissed", is passed back as it is but leaves no entry in
    // shares().
    if (m_answer == u"success")
        m_shares << share;
    return engine::MethodResult::success(m_answer);
}

engine::MethodResult FakeShareSheet::handleText(const QVariantMap &args)
{
    const auto text = stringArg(args, QStringLiteral("text"));
    const auto subject = stringArg(args, QStringLiteral("subject"));
    // With no files to carry the share, the text must not be empty; the subject is not tested for
    // that.
    if (!text || !subject || text->isEmpty())
        return malformed(QStringLiteral("shareText"), QStringLiteral("text/subject"));
    if (m_answer == u"success")
        m_shares << FakeShare{{}, *text, *subject};
    return engine::MethodResult::success(m_answer);
}
