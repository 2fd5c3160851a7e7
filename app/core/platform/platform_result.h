#pragma once

#include <QString>

#include <utility>

// The answer of a platform call whose caller must tell a failure from an empty or cancelled
// answer (no file saved because the user cancelled, versus a disk that refused the write).
template <typename T>
struct PlatformResult {
    bool ok = false;
    T value{};      // meaningful only when ok
    QString error;  // why the call failed; empty when ok

    static PlatformResult success(T value) { return {true, std::move(value), {}}; }
    static PlatformResult failure(QString error) { return {false, T{}, std::move(error)}; }
};
