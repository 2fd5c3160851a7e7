/*
 * Opens the desktop's file dialog for one or several files and answers with absolute paths. The
 * channel checks the arguments and turns the filter list into Qt's filter string before any dialog
 * appears, so a malformed call gets a failure reply without disturbing the user. The file dialog
 * guard is installed next, and the dialog then blocks the call until it is closed. The filter
 * conversion is also exported, so it can be used without the channel.
 */
#include "file_selector_plugin.h"

#include "channel_args.h"
#include "file_dialog_guard.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWidget>

namespace file_selector {

namespace {

const QLatin1String kFileSelectorChannel{"file_selector"};

// Characters that would break the "Label (*.a *.b);;..." syntax of a filter string.
bool breaksFilterSyntax(QStringView text)
{
    // Whitespace counts too, because it separates patterns: "tar gz" would turn into the two
    // patterns "*.tar" and "gz".
    for (const QChar c : text) {
        if (c == u'(' || c == u')' || c == u';' || c.isSpace())
            return true;
    }
    return false;
}

// An empty list, which is what a cancelled dialog gives, stays empty.
QStringList absolutePaths(const QStringList &paths)
{
    QStringList out;
    out.reserve(paths.size());
    for (const QString &path : paths)
        out << QFileInfo(path).absoluteFilePath();
    return out;
}

class FileSelectorChannel final : public engine::PluginChannel {
public:
    void invoke(const QString &method, const QVariantMap &args, engine::MethodReply reply) override
    {
        reply = plugin_support::onceReply(std::move(reply));
        // Both methods share the checks below; this flag only selects the dialog and the shape of
        // the answer.
        const bool single = method == u"openFile";
        if (!single && method != u"openFiles") {
            reply(plugin_support::unknownMethod(kFileSelectorChannel, method));
            return;
        }
        plugin_support::ArgReader reader(args);
        const QString title = reader.optionalString(QStringLiteral("title"));
        const QVariantList filters = reader.optionalList(QStringLiteral("filters"));
        QString filter;
        QString error;
        // Skipped when an argument already has the wrong type, since filters would then be just an
        // empty default.
        if (reader.ok() && !buildFilter(filters, &filter, &error))
            reader.fail(error);
        if (!reader.ok()) {
            reply(engine::MethodResult::failure(reader.error()));
            return;
        }
        // Qt's widgets cannot be created without a QApplication. The test follows the argument
        // checks, so a malformed call reports its own error even where no dialog could open.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            reply(engine::MethodResult::failure(QStringLiteral("file_selector: no widget application")));
            return;
        }
        // Must run before the dialog is created: the guard acts on a dialog as it is polished, and
        // the attribute that turns off system dialogs has to be set by then.
        plugin_support::guardFileDialogs();
        const QString startDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QWidget *parent = QApplication::activeWindow();
        if (single) {
            // An empty path means the user cancelled, which is answered with a null QVariant and
            // not as a failure.
            const QString path = QFileDialog::getOpenFileName(parent, title, startDir, filter);
            reply(engine::MethodResult::success(
                path.isEmpty() ? QVariant() : QVariant(QFileInfo(path).absoluteFilePath())));
            return;
        }
        const QStringList paths = QFileDialog::getOpenFileNames(parent, title, startDir, filter);
        reply(engine::MethodResult::success(absolutePaths(paths)));
    }
};

} // namespace

// Checks every entry before writing *filter, so on failure *filter keeps its old value and *error
// names the first problem. An empty list succeeds with an empty string, which sets no filter.
bool buildFilter(const QVariantList &filters, QString *filter, QString *error)
{
    QStringList parts;
    for (const QVariant &entry : filters) {
        if (entry.metaType().id() != QMetaType::QVariantMap) {
            *error = QStringLiteral("each filter must be a map {label, extensions}");
            return false;
        }
        const QVariantMap map = entry.toMap();
        const QVariant labelValue = map.value(QStringLiteral("label"));
        const QVariant extensionsValue = map.value(QStringLiteral("extensions"));
        const int extensionsType = extensionsValue.metaType().id();
        if (labelValue.metaType().id() != QMetaType::QString
            || (extensionsType != QMetaType::QVariantList && extensionsType != QMetaType::QStringList)) {
            *error = QStringLiteral("a filter needs a string \"label\" and a list \"extensions\"");
            return false;
        }
        QStringList patterns;
        const QVariantList extensions = extensionsValue.toList();
        for (const QVariant &extension : extensions) {
            if (extension.metaType().id() != QMetaType::QString) {
                *error = QStringLiteral("a filter extension must be a string");
                return false;
            }
            QString ext = extension.toString().trimmed();
            // Brings the accepted spellings to the bare extension: "*.xlsx" and ".xlsx" both
            // become "xlsx". "*.*" becomes "*", while "*." becomes empty and is rejected below.
            if (ext.startsWith(u"*."))
                ext.remove(0, 2);
            else if (ext.startsWith(u'.'))
                ext.remove(0, 1);
            if (ext.isEmpty() || breaksFilterSyntax(ext)) {
                *error = QStringLiteral("invalid filter extension \"%1\"").arg(extension.toString());
                return false;
            }
            // A lone "*" stays as it is, because "*.*" would ask for a dot in the name.
            patterns << (ext == u"*" ? QStringLiteral("*") : QString(QStringLiteral("*.") + ext));
        }
        QString label = labelValue.toString().trimmed();
        // Filters are separated by ";;", so a semicolon in a label could split it in two.
        label.replace(u';', u',');
        // An empty extension list is accepted and means all files.
        if (patterns.isEmpty())
            patterns << QStringLiteral("*");
        // Label "Fotos" with "png" and ".jpg" gives "Fotos (*.png *.jpg)".
        parts << QString(label + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    *filter = parts.join(QStringLiteral(";;"));
    return true;
}

} // namespace file_selector

void registerFileSelectorPlugin(engine::PluginRegistrar registrar)
{
    registrar.setChannel(std::make_shared<file_selector::FileSelectorChannel>());
}
