/*
 * Asks the permissions plug-in for a status, or to request one from the user, and maps its word to
 * a PermissionStatus. Both go through askPermission and differ only in the method name; opening
 * the settings is a separate yes/no call.
 */
#include "permissions_client.h"

#include "platform_call.h"
#include "plugin_names.h"

namespace {

// Only a reply that is not a string is rejected, which logs a warning before Denied is delivered.
// An unknown word is converted to Denied without one.
std::optional<PermissionStatus> permissionStatusOf(const QVariant &value)
{
    if (!platform_detail::isType(value, QMetaType::QString))
        return std::nullopt;
    return PermissionsClient::statusFromString(value.toString());
}

void askPermission(const QString &method, QObject *context, const QString &permission,
                   std::function<void(PermissionStatus)> done)
{
    platform_detail::call<PermissionStatus>(engine::plugin_names::kPermissions, method,
                                            {{QStringLiteral("permission"), permission}}, context,
                                            std::move(done), permissionStatusOf, PermissionStatus::Denied);
}

} // namespace

// The comparison is exact and case-sensitive, so "Granted" is not "granted" and falls through to
// Denied. A new status needs its word here, or it reads as a refusal.
PermissionStatus PermissionsClient::statusFromString(const QString &text)
{
    if (text == u"granted")
        return PermissionStatus::Granted;
    if (text == u"limited")
        return PermissionStatus::Limited;
    if (text == u"permanentlyDenied")
        return PermissionStatus::PermanentlyDenied;
    if (text == u"restricted")
        return PermissionStatus::Restricted;
    return PermissionStatus::Denied;
}

void PermissionsClient::status(QObject *context, const QString &permission, std::function<void(PermissionStatus)> done)
{
    askPermission(QStringLiteral("status"), context, permission, std::move(done));
}

void PermissionsClient::request(QObject *context, const QString &permission, std::function<void(PermissionStatus)> done)
{
    askPermission(QStringLiteral("request"), context, permission, std::move(done));
}

void PermissionsClient::openAppSettings(QObject *context, std::function<void(bool)> done)
{
    // The answer is a bool and not a permission status, so this call bypasses askPermission; a
    // failure gives false.
    platform_detail::call<bool>(engine::plugin_names::kPermissions, QStringLiteral("openAppSettings"), {}, context,
                                std::move(done), platform_detail::asBool, false);
}
