#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// One line of the open dialog's type list, e.g. {"Hojas de cálculo", {"xlsx", "csv"}}.
struct FileFilter {
    QString label;
    QStringList extensions;  // without "*." ("xlsx")
};

// Asks the user for files to open. Results arrive only while `context` lives (maybe before
// the call returns); a failure gives std::nullopt or an empty list.
class FileSelectorClient {
public:
    static void openFile(QObject *context, const QString &title, const QList<FileFilter> &filters,
                         std::function<void(std::optional<QString>)> done);
    static void openFiles(QObject *context, const QString &title, const QList<FileFilter> &filters,
                          std::function<void(QStringList)> done);
};
