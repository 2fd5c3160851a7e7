#pragma once

#include "platform_result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

struct BluetoothDevice {
    QString name;
    QString address;  // "AA:BB:CC:DD:EE:FF"

    friend bool operator==(const BluetoothDevice &, const BluetoothDevice &) = default;
};

// The paired devices in the link's order; an adapter that is off lists none, a failed
// search is a failed result with its reason.
using PairedDevicesResult = PlatformResult<QList<BluetoothDevice>>;

// The receipt printer on Bluetooth (one connection at a time). Results arrive only while
// `context` lives, maybe before the call returns; a failure gives false, or for
// pairedDevices a failed result.
class BluetoothPrinterClient {
public:
    static void isAdapterOn(QObject *context, std::function<void(bool)> done);
    static void pairedDevices(QObject *context, std::function<void(PairedDevicesResult)> done);
    static void connectPrinter(QObject *context, const QString &address, std::function<void(bool)> done);
    static void isConnected(QObject *context, std::function<void(bool)> done);
    // true once every byte has left for the printer.
    static void write(QObject *context, const QByteArray &bytes, std::function<void(bool)> done);
    static void disconnectPrinter(QObject *context, std::function<void(bool)> done);
};
