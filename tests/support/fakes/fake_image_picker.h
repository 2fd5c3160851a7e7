#pragma once

#include "support/fakes/fake_channel.h"

#include <QByteArray>

#include <memory>
#include <optional>

// The camera and gallery picker: hands back the bytes it is told to (std::nullopt is a
// cancel); setFailure() makes it fail as an unreachable camera would. calls() keeps the
// source, quality and size asked for.
class FakeImagePicker final : public FakeChannel {
public:
    void setNextImage(const std::optional<QByteArray> &bytes) { m_bytes = bytes; }

    // Registers a fresh fake under the picker's name.
    static std::shared_ptr<FakeImagePicker> install();

protected:
    engine::MethodResult handle(const QString &method, const QVariantMap &args) override;

private:
    std::optional<QByteArray> m_bytes;
};
