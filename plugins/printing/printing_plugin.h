#pragma once

#include "plugin_registry.h"
#include "printing_plugin_export.h"

#include <QByteArray>
#include <QString>

class QPrinter;

// Printing PDF documents (quotes, receipts, work orders) on the system's printers.
//   "listPrinters" {}  -> [{id: string, name: string, model: string, location: string, comment: string,
//                          isDefault: bool, isAvailable: bool}]  (id: the queue name; name: its description)
//   "printPdf"     {printer: string (an id), bytes: QByteArray, jobName?: string} -> bool
//   "printDialog"  {bytes: QByteArray, jobName?: string}       -> bool (false when cancelled)
//   "preview"      {bytes: QByteArray, title?: string}         -> bool (true once the preview closed)
//   "saveFile"     {bytes: QByteArray, fileName?: string}      -> saved path, or null when cancelled;
//                                                                 a failed write fails with its reason
// An unknown printer or bytes that are not a PDF give false.
PRINTING_PLUGIN_EXPORT void registerPrintingPlugin(engine::PluginRegistrar registrar);

namespace printing {
// Renders the pages of `pdf` (all, or the printer's from/to page range) onto `printer`,
// which is set up to the size of the first page. False with *error when the bytes are
// not a PDF or the printer cannot be started.
PRINTING_PLUGIN_EXPORT bool printPdfBytes(const QByteArray &pdf, QPrinter *printer, QString *error);
} // namespace printing
