#pragma once

#include <QObject>
#include <QString>

#include <functional>

enum class PermissionStatus {
    Denied,             // also what a failed call gives
    Granted,
    Limited,            // granted in part (some photos only)
    PermanentlyDenied,  // only the system settings can change it
    Restricted,         // blocked by a policy the user cannot change
};

// Run-time permissions ("camera", "photos", "bluetooth", ...). A desktop grants everything.
// Results arrive only while `context` lives.
class PermissionsClient {
public:
    static void status(QObject *context, const QString &permission, std::function<void(PermissionStatus)> done);
    static void request(QObject *context, const QString &permission, std::function<void(PermissionStatus)> done);
    static void openAppSettings(QObject *context, std::function<void(bool)> done);

    // The plug-in's word for a status ("granted", "permanentlyDenied", ...); unknown words are Denied.
    static PermissionStatus statusFromString(const QString &text);
};
