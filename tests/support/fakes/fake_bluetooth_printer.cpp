#include "support/fakes/fake_bluetooth_printer.h"

QByteArray FakeBluetoothPrinter::writtenBytes() const
{
    QByteArray all;
    for (const QByteArray &chunk : m_writes)
        all += chunk;
    return all;
}

engine::MethodResult FakeBluetoothPrinter::handle(const QString &method, const QVariantMap &args)
{
    using engine::MethodResult;
    if (method == u"isAdapterOn")
        return MethodResult::success(m_adapterOn);
    if (method == u"pairedDevices") {
        QVariantList list;
        if (m_adapterOn) {
            for (const BluetoothDevice &device : std::as_const(m_paired))
                list << QVariantMap{{QStringLiteral("name"), device.name}, {QStringLiteral("address"), device.address}};
        }
        return MethodResult::success(list);
    }
    if (method == u"connect") {
        const auto address = stringArg(args, QStringLiteral("address"));
        if (!address)
            return malformed(method, QStringLiteral("address"));
        m_connected = m_adapterOn && m_connectResult;
        m_address = *address;
        return MethodResult::success(m_connected);
    }
    if (method == u"isConnected")
        return MethodResult::success(m_connected);
    if (method == u"write") {
        const auto bytes = bytesArg(args, QStringLiteral("bytes"));
        if (!bytes)
            return malformed(method, QStringLiteral("bytes"));
        if (!m_connected || !m_writeResult)
            return MethodResult::success(false);
        m_writes << *bytes;
        return MethodResult::success(true);
    }
    if (method == u"disconnect") {
        m_connected = false;
        return MethodResult::success(true);
    }
    return unknown(method);
}
