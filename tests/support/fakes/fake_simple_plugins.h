#pragma once

#include "core/platform/share_sheet_client.h"
#include "support/fakes/fake_channel.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <optional>

// The open dialog: answers what it is told to; calls() keeps the titles and filters asked for.
class FakeFileSelector final : public FakeChannel {
public:
    void setNextFile(const std::optional<QString> &path) { m_file = path; }  // std::nullopt = cancel
    void setNextFiles(const QStringList &paths) { m_files = paths; }         // empty = cancel

protected:
    engine::MethodResult handle(const QString &method, const QVariantMap &args) override;

private:
    std::optional<QString> m_file;
    QStringList m_files;
};

class FakeClipboardImages final : public FakeChannel {
public:
    void setImage(const std::optional<QByteArray> &png) { m_png = png; }

protected:
    engine::MethodResult handle(const QString &method, const QVariantMap &args) override;

private:
    std::optional<QByteArray> m_png;
};

// Grants everything unless told otherwise for a permission.
class FakePermissions final : public FakeChannel {
public:
    void setStatus(const QString &permission, const QString &status) { m_status.insert(permission, status); }
    QStringList requested() const { return m_requested; }
    int settingsOpened() const { return m_settingsOpened; }

protected:
    engine::MethodResult handle(const QString &method, const QVariantMap &args) override;

private:
    QHash<QString, QString> m_status;
    QStringList m_requested;
    int m_settingsOpened = 0;
};

struct FakeShare {
    QList<ShareFile> files;  // empty for a text share
    QString text;
    QString subject;
};

class FakeShareSheet final : public FakeChannel {
public:
    void setAnswer(const QString &answer) { m_answer = answer; }  // "success" or "dismissed"
    QList<FakeShare> shares() const { return m_shares; }  // the completed ones, files and texts

protected:
    engine::MethodResult handle(const QString &method, const QVariantMap &args) override;

private:
    engine::MethodResult handleText(const QVariantMap &args);

    QString m_answer = QStringLiteral("success");
    QList<FakeShare> m_shares;
};
