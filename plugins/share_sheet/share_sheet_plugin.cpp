/*
 * Puts a folder dialog and a text window behind the "share_sheet" channel. A call to invoke() goes
 * to one of two static handlers, which read the arguments, check that widgets can be shown, let
 * the user choose, and turn the outcome into the reply. Files pass through parseFiles() into
 * SharedFile values and on to saveFilesInto(), which names each one with safeFileName() before
 * writing it. The dialogs are modal, so the reply comes once the user has decided. The channel
 * holds no state between calls.
 */
#include "share_sheet_plugin.h"

#include "channel_args.h"
#include "file_dialog_guard.h"
#include "share_text_sheet.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

namespace share_sheet {

namespace {

const QLatin1String kShareSheetChannel{"share_sheet"};
const QLatin1String kFallbackName{"archivo"};
// Counted in UTF-16 units, as QString::size() does. The " (2)" that numbered() inserts comes after
// the cut, so a numbered name can be slightly longer.
constexpr qsizetype kMaxNameLength = 180;

// Both slashes are refused on every platform, which keeps a cleaned name inside the chosen folder.
bool isForbiddenChar(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c == u'<' || c == u'>' || c == u':'
        || c == u'"' || c == u'|' || c == u'?' || c == u'*' || c == u'/' || c == u'\\';
}

bool isWindowsDeviceName(const QString &name)
{
    // Only the part before the first dot counts, so "con.tar.gz" is tested as "CON", and "nul
    // .txt" as "NUL" after the trim.
    const QString stem = name.section(u'.', 0, 0).trimmed().toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"),
                                      QStringLiteral("AUX"), QStringLiteral("NUL")};
    if (fixed.contains(stem))
        return true;
    // COM1 to COM9 and LPT1 to LPT9 match. "COM0" is out of the digit range and "COM10" has five
    // characters, so both pass.
    return stem.size() == 4 && (stem.startsWith(u"COM") || stem.startsWith(u"LPT"))
        && stem.at(3) >= u'1' && stem.at(3) <= u'9';
}

// Splits "name.ext" so a long name can be shortened without losing its type.
QString shortened(const QString &name)
{
    if (name.size() <= kMaxNameLength)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A tail of up to 16 characters, dot included, counts as the extension. A name of 200
    // characters ending in ".pdf" keeps its first 176 and the suffix, 180 in all; with a longer
    // tail the name is simply cut.
    const QString suffix = (dot > 0 && name.size() - dot <= 16) ? name.mid(dot) : QString();
    return name.left(kMaxNameLength - suffix.size()).trimmed() + suffix;
}

// Puts the number before the last dot: "recibo.pdf" with 2 gives "recibo (2).pdf", and "a.tar.gz"
// gives "a.tar (2).gz". Without a dot it goes at the end.
QString numbered(const QString &name, int n)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0)
        return name + QStringLiteral(" (%1)").arg(n);
    return name.left(dot) + QStringLiteral(" (%1)").arg(n) + name.mid(dot);
}

// Stops at the first bad entry and leaves the reason in `reader`, so the caller can test the
// reader instead of the result. Entries read before the bad one stay in *files.
bool parseFiles(plugin_support::ArgReader &reader, const QVariantList &list, QList<SharedFile> *files)
{
    if (list.isEmpty()) {
        reader.fail(QStringLiteral("argument \"files\" is empty"));
        return false;
    }
    for (const QVariant &entry : list) {
        const QVariantMap map = reader.asMap(entry, QStringLiteral("files[]"));
        if (!reader.ok())
            return false;
        plugin_support::ArgReader fileReader(map);
        SharedFile file;
        file.name = fileReader.requiredString(QStringLiteral("name"));
        file.mimeType = fileReader.optionalString(QStringLiteral("mimeType"));
        file.bytes = fileReader.requiredBytes(QStringLiteral("bytes"));
        if (!fileReader.ok()) {
            reader.fail(QStringLiteral("files[]: ") + fileReader.error());
            return false;
        }
        files->append(file);
    }
    return true;
}

QString folderDialogTitle(const QString &subject)
{
    return subject.trimmed().isEmpty() ? QStringLiteral("Elige la carpeta donde guardar los archivos")
                                       : QStringLiteral("Guardar «%1» en…").arg(subject.trimmed());
}

class ShareSheetChannel final : public engine::PluginChannel {
public:
    void invoke(const QString &method, const QVariantMap &args, engine::MethodReply reply) override
    {
        reply = plugin_support::onceReply(std::move(reply));
        if (method == u"shareFiles")
            shareFiles(args, reply);
        else if (method == u"shareText")
            shareText(args, reply);
        else
            reply(plugin_support::unknownMethod(kShareSheetChannel, method));
    }

private:
    // Sends the failure reply itself, so a caller that gets false must just return. The cast gives
    // null when there is no application or one without widgets, and a QWidget dialog needs a
    // QApplication.
    static bool hasWidgetApplication(const engine::MethodReply &reply)
    {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            return true;
        reply(engine::MethodResult::failure(QStringLiteral("share_sheet: no widget application")));
        return false;
    }

    static void shareFiles(const QVariantMap &args, const engine::MethodReply &reply)
    {
        plugin_support::ArgReader reader(args);
        const QVariantList list = reader.requiredList(QStringLiteral("files"));
        const QString text = reader.optionalString(QStringLiteral("text"));
        const QString subject = reader.optionalString(QStringLiteral("subject"));
        QList<SharedFile> files;
        if (reader.ok())
            parseFiles(reader, list, &files);
        if (!reader.ok()) {
            reply(engine::MethodResult::failure(reader.error()));
            return;
        }
        if (!hasWidgetApplication(reply))
            return;
        plugin_support::guardFileDialogs();
        const QString folder = QFileDialog::getExistingDirectory(
            QApplication::activeWindow(), folderDialogTitle(subject),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        if (folder.isEmpty()) {
            reply(engine::MethodResult::success(QStringLiteral("dismissed")));
            return;
        }
        QString error;
        // An empty list can only mean a failure here, because parseFiles() has already refused a
        // request without files.
        if (saveFilesInto(folder, files, &error).isEmpty()) {
            reply(engine::MethodResult::failure(error));
            return;
        }
        // The files are on disk by now, so whether the folder window opens does not change the
        // reply.
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        // The files are shared; the message is the user's to copy or mail beside them.
        if (!text.isEmpty())
            showTextSheet(QApplication::activeWindow(), text, subject);
        reply(engine::MethodResult::success(QStringLiteral("success")));
    }

    static void shareText(const QVariantMap &args, const engine::MethodReply &reply)
    {
        plugin_support::ArgReader reader(args);
        const QString text = reader.requiredString(QStringLiteral("text"));
        const QString subject = reader.optionalString(QStringLiteral("subject"));
        // Tested only while the reader is still ok, so an earlier error keeps its own message.
        if (reader.ok() && text.isEmpty())
            reader.fail(QStringLiteral("argument \"text\" is empty"));
        if (!reader.ok()) {
            reply(engine::MethodResult::failure(reader.error()));
            return;
        }
        if (!hasWidgetApplication(reply))
            return;
        const bool shared = showTextSheet(QApplication::activeWindow(), text, subject);
        reply(engine::MethodResult::success(shared ? QStringLiteral("success") : QStringLiteral("dismissed")));
    }
};

} // namespace

// The order of the steps matters. If " .con.txt. " reaches the trim, it becomes "con.txt" once the
// outer spaces and dots are gone, and only then does the device check see "CON" and give
// "_con.txt".
QString safeFileName(const QString &name)
{
    QString out = plugin_support::fileNamePart(name);
    for (QChar &c : out) {
        if (isForbiddenChar(c))
            c = u'_';
    }
    out = out.trimmed();
    // Windows drops trailing dots and spaces; leading dots would hide the file elsewhere.
    while (!out.isEmpty() && (out.endsWith(u'.') || out.endsWith(u' ')))
        out.chop(1);
    while (!out.isEmpty() && (out.startsWith(u'.') || out.startsWith(u' ')))
        out.remove(0, 1);
    if (out.isEmpty())
        return kFallbackName;
    if (isWindowsDeviceName(out))
        out.prepend(u'_');
    return shortened(out);
}

QStringList saveFilesInto(const QString &folder, const QList<SharedFile> &files, QString *error)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) {
        *error = QStringLiteral("share_sheet: the folder %1 does not exist").arg(folder);
        return {};
    }
    QStringList saved;
    // Lower-cased names used in this call, so "A.pdf" and "a.pdf" get different names even where
    // the disk tells them apart.
    QSet<QString> taken;
    for (const SharedFile &file : files) {
        const QString base = safeFileName(file.name);
        QString candidate = base;
        // Numbers are put on `base`, not on the last candidate, so names do not pile up as "x (2)
        // (3).pdf". Two files named "recibo.pdf", saved where one already exists, become "recibo
        // (2).pdf" and "recibo (3).pdf".
        for (int n = 2; taken.contains(candidate.toLower()) || QFileInfo::exists(dir.filePath(candidate)); ++n)
            candidate = numbered(base, n);
        taken.insert(candidate.toLower());
        const QString path = dir.filePath(candidate);
        // QSaveFile writes to a temporary file and renames it on commit(), so a write that fails
        // leaves no partial file at `path`.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() || !out.commit()) {
            *error = QStringLiteral("share_sheet: could not save %1: %2").arg(path, out.errorString());
            return {};
        }
        saved << path;
    }
    return saved;
}

} // namespace share_sheet

void registerShareSheetPlugin(engine::PluginRegistrar registrar)
{
    registrar.setChannel(std::make_shared<share_sheet::ShareSheetChannel>());
}
