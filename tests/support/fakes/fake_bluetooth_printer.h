#pragma once

#include "core/platform/bluetooth_printer_client.h"
#include "support/fakes/fake_channel.h"

#include <QByteArray>
#include <QList>

// A Bluetooth receipt printer that keeps every byte it is sent.
class FakeBluetoothPrinter final : public FakeChannel {
public:
    void setAdapterOn(bool on) { m_adapterOn = on; }
    void setPairedDevices(const QList<BluetoothDevice> &devices) { m_paired = devices; }
    void setConnectResult(bool ok) { m_connectResult = ok; }
    void setWriteResult(bool ok) { m_writeResult = ok; }

    bool isConnected() const { return m_connected; }
    QString connectedAddress() const { return m_connected ? m_address : QString(); }
    QList<QByteArray> writes() const { return m_writes; }  // one entry per accepted write
    QByteArray writtenBytes() const;                       // all of them, in order

protected:
    engine::MethodResult handle(const QString &method, const QVariantMap &args) override;

private:
    bool m_adapterOn = true;
    QList<BluetoothDevice> m_paired;
    bool m_connectResult = true;
    bool m_writeResult = true;
    bool m_connected = false;
    QString m_address;
    QList<QByteArray> m_writes;
};
