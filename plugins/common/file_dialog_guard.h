#pragma once

// Shared by the plug-ins that open Qt's dialogs (header only, compiled into each).
//
// Outside Windows a close() of any descriptor of a file drops every lock that the process
// holds on it, SQLite's included. Qt's file dialogs read a file to guess its type when its
// name does not tell (the shop's database beside its "-wal" and "-shm" files, in the
// documents folder the choosers open on), and that would leave the program's connection
// unlocked: the next SQLite connection anywhere that closes takes itself for the last one
// and deletes the log under the running program. So there every file model of a dialog
// names and draws files by their names alone, and no system dialog runs in the process.

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QMimeDatabase>
#include <QObject>

namespace plugin_support {

// Opens no file: folders and files get the style's icons, files their type by extension.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return icon(Drive);
        return icon(info.isDir() ? Folder : File);
    }

    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info); // folders and drives: nothing is read
        const QMimeType mime = m_mimes.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase m_mimes;
};

// Gives the provider to the file models of every dialog as it is polished: a dialog is
// polished when it is shown, before its event loop hands its models their first entries.
class FileDialogGuard final : public QObject {
public:
    using QObject::QObject;
    static constexpr auto kObjectName = "ravelto_file_dialog_guard";

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish) {
            if (auto *dialog = qobject_cast<QDialog *>(watched)) {
                const auto models = dialog->findChildren<QFileSystemModel *>();
                for (QFileSystemModel *model : models) {
                    if (!dynamic_cast<const NameOnlyIconProvider *>(model->iconProvider()))
                        model->setIconProvider(&m_provider);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    NameOnlyIconProvider m_provider;
};

// Called before a plug-in opens a dialog; the guard is installed once per process.
inline void guardFileDialogs()
{
#ifndef Q_OS_WIN
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // A system dialog (GTK's, through a platform theme) would read the files itself.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    const QString name = QString::fromLatin1(FileDialogGuard::kObjectName);
    if (app->findChild<QObject *>(name, Qt::FindDirectChildrenOnly))
        return;
    auto *guard = new FileDialogGuard(app);
    guard->setObjectName(name);
    app->installEventFilter(guard);
#endif
}

} // namespace plugin_support
