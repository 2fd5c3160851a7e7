/*
 * Turns each printer operation into one named call on the Bluetooth plug-in's channel and hands
 * the converted answer to the caller's callback. The yes/no operations share callBluetooth, while
 * the device list has its own converter and keeps the reason of a failure. No connection state is
 * held here, so each question about it goes to the plug-in.
 */
#include "bluetooth_printer_client.h"

#include "platform_call.h"
#include "plugin_names.h"

namespace {

// All or nothing: one entry that is not a map, or whose address is not a string, rejects the whole
// list and makes the call a failed result. A missing name is accepted and becomes an empty string,
// since only the address is needed to connect.
std::optional<QList<BluetoothDevice>> bluetoothDevicesOf(const QVariant &value)
{
    const auto maps = platform_detail::asMapList(value);
    if (!maps)
        return std::nullopt;
    QList<BluetoothDevice> devices;
    for (const QVariantMap &map : *maps) {
        const QVariant address = map.value(QStringLiteral("address"));
        if (!platform_detail::isType(address, QMetaType::QString))
            return std::nullopt;
        devices << BluetoothDevice{map.value(QStringLiteral("name")).toString(), address.toString()};
    }
    return devices;
}

void callBluetooth(const QString &method, const QVariantMap &args, QObject *context,
                   std::function<void(bool)> done)
{
    // A failed call, a reply that is not a bool and a plain false from the plug-in all reach done
    // as false; the first two also log a warning.
    platform_detail::call<bool>(engine::plugin_names::kBluetoothPrinter, method, args, context, std::move(done),
                                platform_detail::asBool, false);
}

} // namespace

void BluetoothPrinterClient::isAdapterOn(QObject *context, std::function<void(bool)> done)
{
    callBluetooth(QStringLiteral("isAdapterOn"), {}, context, std::move(done));
}

void BluetoothPrinterClient::pairedDevices(QObject *context, std::function<void(PairedDevicesResult)> done)
{
    // Uses callForResult rather than call, so that an empty list stays distinct from a search that
    // failed.
    platform_detail::callForResult<QList<BluetoothDevice>>(engine::plugin_names::kBluetoothPrinter,
                                                           QStringLiteral("pairedDevices"), {}, context,
                                                           std::move(done), bluetoothDevicesOf);
}

void BluetoothPrinterClient::connectPrinter(QObject *context, const QString &address, std::function<void(bool)> done)
{
    callBluetooth(QStringLiteral("connect"), {{QStringLiteral("address"), address}}, context, std::move(done));
}

void BluetoothPrinterClient::isConnected(QObject *context, std::function<void(bool)> done)
{
    callBluetooth(QStringLiteral("isConnected"), {}, context, std::move(done));
}

void BluetoothPrinterClient::write(QObject *context, const QByteArray &bytes, std::function<void(bool)> done)
{
    callBluetooth(QStringLiteral("write"), {{QStringLiteral("bytes"), bytes}}, context, std::move(done));
}

void BluetoothPrinterClient::disconnectPrinter(QObject *context, std::function<void(bool)> done)
{
    callBluetooth(QStringLiteral("disconnect"), {}, context, std::move(done));
}
