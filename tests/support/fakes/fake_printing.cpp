/*
 * Plays the printing plug-in from scripted state: a request has its arguments checked, is answered
 * from the preset values and is recorded if it went through. An unknown printer or a cancelled
 * dialog is still a successful call, answering false or a null value and leaving no record.
 * Malformed arguments and unknown method names go through the helpers unknown() and malformed()
 * instead.
 */
#include "support/fakes/fake_printing.h"

bool FakePrinting::knowsPrinter(const QString &id) const
{
    // The real plug-in finds a queue by its id, ignoring case as the system does.
    for (const SystemPrinter &printer : m_printers) {
        // An empty id matches nothing, even if a scripted printer has an empty id itself; "hp-1"
        // does match "HP-1".
        if (!id.isEmpty() && printer.id.compare(id, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

engine::MethodResult FakePrinting::handle(const QString &method, const QVariantMap &args)
{
    using engine::MethodResult;
    if (method == u"listPrinters") {
        QVariantList list;
        for (const SystemPrinter &printer : std::as_const(m_printers))
            list << QVariantMap{{QStringLiteral("id"), printer.id},
                                {QStringLiteral("name"), printer.name},
                                {QStringLiteral("model"), printer.model},
                                {QStringLiteral("location"), printer.location},
                                {QStringLiteral("comment"), printer.comment},
                                {QStringLiteral("isDefault"), printer.isDefault},
                                {QStringLiteral("isAvailable"), printer.isAvailable}};
        return MethodResult::success(list);
    }
    // Read ahead of the branches because the remaining methods share it. A missing value is
    // reported inside a branch, so an unknown method still ends at unknown().
    const auto bytes = bytesArg(args, QStringLiteral("bytes"));
    if (method == u"printPdf") {
        const auto printer = stringArg(args, QStringLiteral("printer"));
        const auto jobName = stringArg(args, QStringLiteral("jobName"));
        if (!printer || !bytes || !jobName)
            return malformed(method, QStringLiteral("printer/bytes/jobName"));
        if (!knowsPrinter(*printer))
            return MethodResult::success(false);
        m_jobs << FakePrintJob{*printer, *jobName, *bytes, false};
        return MethodResult::success(true);
    }
    if (method == u"printDialog") {
        const auto jobName = stringArg(args, QStringLiteral("jobName"));
        if (!bytes || !jobName)
            return malformed(method, QStringLiteral("bytes/jobName"));
        if (!m_dialogAccepts)
            return MethodResult::success(false);
        m_jobs << FakePrintJob{QString(), *jobName, *bytes, true};
        return MethodResult::success(true);
    }
    if (method == u"preview") {
        const auto title = stringArg(args, QStringLiteral("title"));
        if (!bytes || !title)
            return malformed(method, QStringLiteral("bytes/title"));
        // Recorded whatever the scripted result is, so a preview that answers false also shows up
        // in previews().
        m_previews << FakePreview{*title, *bytes};
        return MethodResult::success(m_previewResult);
    }
    if (method == u"saveFile") {
        const auto fileName = stringArg(args, QStringLiteral("fileName"));
        if (!bytes || !fileName)
            return malformed(method, QStringLiteral("bytes/fileName"));
        // A cancel is a null QVariant. An empty string given to setSaveAnswer() is an answer like
        // any other and gets recorded.
        if (!m_saveAnswer)
            return MethodResult::success(QVariant());
        // The bytes stay in memory; nothing is written at the path.
        m_saved << FakeSavedFile{*fileName, *m_saveAnswer, *bytes};
        return MethodResult::success(*m_saveAnswer);
    }
    return unknown(method);
}
