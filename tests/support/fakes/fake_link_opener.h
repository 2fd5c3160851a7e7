#pragma once

#include "support/fakes/fake_channel.h"

#include <QStringList>

// Records the links the application opens instead of opening them.
class FakeLinkOpener final : public FakeChannel {
public:
    void setCanLaunch(bool can) { m_canLaunch = can; }
    void setLaunchResult(bool result) { m_launchResult = result; }

    QStringList launched() const { return m_launched; }  // the URLs as sent, in order

protected:
    engine::MethodResult handle(const QString &method, const QVariantMap &args) override;

private:
    bool m_canLaunch = true;
    bool m_launchResult = true;
    QStringList m_launched;
};
