#include "printing_client.h"

#include "platform_call.h"
#include "plugin_names.h"

namespace {

std::optional<QList<SystemPrinter>> systemPrintersOf(const QVariant &value)
{
    const auto maps = platform_detail::asMapList(value);
    if (!maps)
        return std::nullopt;
    QList<SystemPrinter> printers;
    for (const QVariantMap &map : *maps) {
        const QVariant name = map.value(QStringLiteral("name"));
        if (!platform_detail::isType(name, QMetaType::QString))
            return std::nullopt;
        printers << SystemPrinter{name.toString(), map.value(QStringLiteral("isDefault")).toBool()};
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

void PrintingClient::preview(QObject *context, const QByteArray &pdf, const QString &title, std::function<void(bool)> done)
{
    callPrinting(QStringLiteral("preview"), {{QStringLiteral("bytes"), pdf}, {QStringLiteral("title"), title}}, context,
                 std::move(done));
}

void PrintingClient::saveFile(QObject *context, const QByteArray &bytes, const QString &fileName,
                              std::function<void(std::optional<QString>)> done)
{
    platform_detail::call<std::optional<QString>>(
        engine::plugin_names::kPrinting, QStringLiteral("saveFile"),
        {{QStringLiteral("bytes"), bytes}, {QStringLiteral("fileName"), fileName}}, context, std::move(done),
        platform_detail::asOptionalString, std::nullopt);
}
