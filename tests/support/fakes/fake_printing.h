#pragma once

#include "core/platform/printing_client.h"
#include "support/fakes/fake_channel.h"

#include <QByteArray>
#include <QList>

#include <optional>

struct FakePrintJob {
    QString printer;  // the id asked for; empty when printed through the dialog
    QString jobName;
    QByteArray pdf;
    bool viaDialog = false;
};

struct FakePreview {
    QString title;
    QByteArray pdf;
};

struct FakeSavedFile {
    QString proposedName;
    QString path;
    QByteArray bytes;
};

// The system's printers, print dialog, preview and save dialog, all scripted and recorded.
class FakePrinting final : public FakeChannel {
public:
    void setPrinters(const QList<SystemPrinter> &printers) { m_printers = printers; }
    void setDialogAccepts(bool accepts) { m_dialogAccepts = accepts; }
    void setPreviewResult(bool result) { m_previewResult = result; }
    // The path the save dialog answers; std::nullopt (the default) is a cancel.
    void setSaveAnswer(const std::optional<QString> &path) { m_saveAnswer = path; }

    QList<FakePrintJob> jobs() const { return m_jobs; }
    QList<FakePreview> previews() const { return m_previews; }
    QList<FakeSavedFile> savedFiles() const { return m_saved; }

protected:
    engine::MethodResult handle(const QString &method, const QVariantMap &args) override;

private:
    bool knowsPrinter(const QString &id) const;

    QList<SystemPrinter> m_printers;
    bool m_dialogAccepts = true;
    bool m_previewResult = true;
    std::optional<QString> m_saveAnswer;
    QList<FakePrintJob> m_jobs;
    QList<FakePreview> m_previews;
    QList<FakeSavedFile> m_saved;
};
