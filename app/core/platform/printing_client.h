#pragma once

#include "platform_result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct SystemPrinter {
    QString id;    // what the system calls the queue; printPdf takes it
    QString name;  // shown to the user
    QString model;
    QString location;
    QString comment;
    bool isDefault = false;
    bool isAvailable = true;  // false when the system reports the printer stopped or in error

    friend bool operator==(const SystemPrinter &, const SystemPrinter &) = default;
};

// The saved path, or std::nullopt when the user cancelled; a failed write is a failed result.
using SaveFileResult = PlatformResult<std::optional<QString>>;

// PDF documents to the system's printers, a print dialog, a preview, or a file. Results
// arrive only while `context` lives; a failure gives false or an empty list, or for
// saveFile a failed result with its reason.
class PrintingClient {
public:
    static void listPrinters(QObject *context, std::function<void(QList<SystemPrinter>)> done);
    // Prints straight on `printer` (the id of one from listPrinters), no dialog.
    static void printPdf(QObject *context, const QString &printer, const QByteArray &pdf, const QString &jobName,
                         std::function<void(bool)> done);
    // false when the user cancels the dialog.
    static void printDialog(QObject *context, const QByteArray &pdf, const QString &jobName,
                            std::function<void(bool)> done);
    // As printDialog, telling a failed or missing plug-in (a failed result) from a cancel (false).
    static void printDialogResult(QObject *context, const QByteArray &pdf, const QString &jobName,
                                  std::function<void(PlatformResult<bool>)> done);
    static void preview(QObject *context, const QByteArray &pdf, const QString &title, std::function<void(bool)> done);
    // Asks where to save `bytes`, proposing `fileName`.
    static void saveFile(QObject *context, const QByteArray &bytes, const QString &fileName,
                         std::function<void(SaveFileResult)> done);
};
