#pragma once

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

// The receipt printer on Bluetooth (one connection at a time). Results arrive only while
// `context` lives, maybe before the call returns; a failure gives false or an empty list.
class BluetoothPrinterClient {
public:
    static void isAdapterOn(QObject *context, std::function<void(bool)> done);
    static void pairedDevices(QObject *context, std::function<void(QList<BluetoothDevice>)> done);
    static void connectPrinter(QObject *context, const QString &address, std::function<void(bool)> done);
    static void isConnected(QObject *context, std::function<void(bool)> done);
    // true once every byte has left for the printer.
    static void write(QObject *context, const QByteArray &bytes, std::function<void(bool)> done);
    static void disconnectPrinter(QObject *context, std::function<void(bool)> done);
};
