#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct SystemPrinter {
    QString name;
    bool isDefault = false;

    friend bool operator==(const SystemPrinter &, const SystemPrinter &) = default;
};

// PDF documents to the system's printers, a print dialog, a preview, or a file. Results
// arrive only while `context` lives; a failure gives false, an empty list or std::nullopt.
class PrintingClient {
public:
    static void listPrinters(QObject *context, std::function<void(QList<SystemPrinter>)> done);
    // Prints straight on `printer` (a name from listPrinters), no dialog.
    static void printPdf(QObject *context, const QString &printer, const QByteArray &pdf, const QString &jobName,
                         std::function<void(bool)> done);
    // false when the user cancels the dialog.
    static void printDialog(QObject *context, const QByteArray &pdf, const QString &jobName,
                            std::function<void(bool)> done);
    static void preview(QObject *context, const QByteArray &pdf, const QString &title, std::function<void(bool)> done);
    // Asks where to save `bytes`, proposing `fileName`; the saved path, or std::nullopt when cancelled.
    static void saveFile(QObject *context, const QByteArray &bytes, const QString &fileName,
                         std::function<void(std::optional<QString>)> done);
};
