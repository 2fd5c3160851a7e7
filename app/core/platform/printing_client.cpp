#include "printing_client.h"

#include "platform_call.h"
#include "plugin_names.h"

namespace {

// An absent or null key keeps the default; a key of the wrong type makes the whole answer unexpected.
template <typename T>
bool readField(const QVariantMap &map, const QString &key, T *out)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return true;
    if (!platform_detail::isType(value, QMetaType::fromType<T>().id()))
        return false;
    *out = value.value<T>();
    return true;
}

std::optional<SystemPrinter> systemPrinterOf(const QVariantMap &map)
{
    SystemPrinter printer;
    const bool read = readField(map, QStringLiteral("id"), &printer.id)
        && readField(map, QStringLiteral("name"), &printer.name) && readField(map, QStringLiteral("model"), &printer.model)
        && readField(map, QStringLiteral("location"), &printer.location)
        && readField(map, QStringLiteral("comment"), &printer.comment)
        && readField(map, QStringLiteral("isDefault"), &printer.isDefault)
        && readField(map, QStringLiteral("isAvailable"), &printer.isAvailable);
    if (!read || printer.id.isEmpty())
        return std::nullopt;
    if (printer.name.isEmpty())
        printer.name = printer.id;
    return printer;
}

std::optional<QList<SystemPrinter>> systemPrintersOf(const QVariant &value)
{
    const auto maps = platform_detail::asMapList(value);
    if (!maps)
        return std::nullopt;
    QList<SystemPrinter> printers;
    for (const QVariantMap &map : *maps) {
        const std::optional<SystemPrinter> printer = systemPrinterOf(map);
        if (!printer)
            return std::nullopt;
        printers << *printer;
    }
    return printers;
}

void callPrinting(const QString &method, const QVariantMap &args, QObject *context, std::function<void(bool)> done)
{
    platform_detail::call<bool>(engine::plugin_names::kPrinting, method, args, context, std::move(done),
                                platform_detail::asBool, false);
}

} // namespace

void PrintingClient::listPrinters(QObject *context, std::function<void(QList<SystemPrinter>)> done)
{
    platform_detail::call<QList<SystemPrinter>>(engine::plugin_names::kPrinting, QStringLiteral("listPrinters"), {},
                                                context, std::move(done), systemPrintersOf, QList<SystemPrinter>());
}

void PrintingClient::printPdf(QObject *context, const QString &printer, const QByteArray &pdf, const QString &jobName,
                              std::function<void(bool)> done)
{
    callPrinting(QStringLiteral("printPdf"),
                 {{QStringLiteral("printer"), printer}, {QStringLiteral("bytes"), pdf}, {QStringLiteral("jobName"), jobName}},
                 context, std::move(done));
}

void PrintingClient::printDialog(QObject *context, const QByteArray &pdf, const QString &jobName,
                                 std::function<void(bool)> done)
{
    callPrinting(QStringLiteral("printDialog"), {{QStringLiteral("bytes"), pdf}, {QStringLiteral("jobName"), jobName}},
                 context, std::move(done));
}

void PrintingClient::printDialogResult(QObject *context, const QByteArray &pdf, const QString &jobName,
                                       std::function<void(PlatformResult<bool>)> done)
{
    platform_detail::callForResult<bool>(engine::plugin_names::kPrinting, QStringLiteral("printDialog"),
                                         {{QStringLiteral("bytes"), pdf}, {QStringLiteral("jobName"), jobName}},
                                         context, std::move(done), platform_detail::asBool);
}

void PrintingClient::preview(QObject *context, const QByteArray &pdf, const QString &title, std::function<void(bool)> done)
{
    callPrinting(QStringLiteral("preview"), {{QStringLiteral("bytes"), pdf}, {QStringLiteral("title"), title}}, context,
                 std::move(done));
}

void PrintingClient::saveFile(QObject *context, const QByteArray &bytes, const QString &fileName,
                              std::function<void(SaveFileResult)> done)
{
    platform_detail::callForResult<std::optional<QString>>(
        engine::plugin_names::kPrinting, QStringLiteral("saveFile"),
        {{QStringLiteral("bytes"), bytes}, {QStringLiteral("fileName"), fileName}}, context, std::move(done),
        platform_detail::asOptionalString);
}
