#pragma once

#include "plugin_registry.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

struct FakeCall {
    QString method;
    QVariantMap args;
};

// Base of the recording fakes: remembers every call, can fail every call, and can hold
// replies back until released (to test answers that come late, or never).
class FakeChannel : public engine::PluginChannel {
public:
    void invoke(const QString &method, const QVariantMap &args, engine::MethodReply reply) final;

    QList<FakeCall> calls() const { return m_calls; }
    QList<FakeCall> callsTo(const QString &method) const;
    void clearCalls() { m_calls.clear(); }

    // Every call replies this failure until set back to an empty string.
    void setFailure(const QString &error) { m_failure = error; }

    // While held, replies queue up; releaseReplies() sends them in order.
    void setHoldReplies(bool hold) { m_hold = hold; }
    qsizetype heldReplies() const { return m_held.size(); }
    void releaseReplies();

protected:
    // The fake's answer; side effects (recording) happen here, at call time.
    virtual engine::MethodResult handle(const QString &method, const QVariantMap &args) = 0;

    // Argument readers as strict as the real plug-ins: a wrong key or type is a failure,
    // so a client that sends the wrong shape is caught by its tests.
    static std::optional<QString> stringArg(const QVariantMap &args, const QString &key);
    static std::optional<QByteArray> bytesArg(const QVariantMap &args, const QString &key);
    static std::optional<QVariantList> listArg(const QVariantMap &args, const QString &key);
    static engine::MethodResult malformed(const QString &method, const QString &key);
    static engine::MethodResult unknown(const QString &method);

private:
    struct Held {
        engine::MethodReply reply;
        engine::MethodResult result;
    };
    QList<FakeCall> m_calls;
    QString m_failure;
    bool m_hold = false;
    QList<Held> m_held;
};
