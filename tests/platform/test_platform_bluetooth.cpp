// The real Bluetooth printer plug-in on whatever this machine has: every call answers,
// within a bounded wait, and without an adapter nothing claims to be connected.

#include "bluetooth_printer_plugin.h"
#include "core/platform/bluetooth_printer_client.h"
#include "plugin_names.h"
#include "plugin_registry.h"

#include <QBluetoothLocalDevice>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Validity is tested first, so a machine without an adapter gives false whatever its host mode
// reads. A host that is connectable but not discoverable still counts as on.
bool machineHasAdapterOn()
{
    const QBluetoothLocalDevice local;
    return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

} // namespace

// The adapter state is read once through Qt and serves as the expected value for the plug-in's own
// answers; it also decides which checks apply.
class TestPlatformBluetooth : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerBluetoothPrinterPlugin(engine::PluginRegistrar(QString(engine::plugin_names::kBluetoothPrinter)));
        m_adapterOn = machineHasAdapterOn();
    }

    void cleanupTestCase() { engine::PluginRegistry::unregisterAll(); }

    void adapterStateAndPairedDevicesAnswer()
    {
        QObject context;
        int adapterReplies = 0;
        // Begins as the opposite of the expected state, so the comparison below can only pass if
        // the callback wrote to it.
        bool adapterOn = !m_adapterOn;
        int deviceReplies = 0;
        PairedDevicesResult devices;
        BluetoothPrinterClient::isAdapterOn(&context, [&](bool on) {
            ++adapterReplies;
            adapterOn = on;
        });
        BluetoothPrinterClient::pairedDevices(&context, [&](PairedDevicesResult r) {
            ++deviceReplies;
            devices = r;
        });
        // Asks for exactly one reply each: a second reply from one call while the other is still
        // pending makes the wait time out.
        QTRY_VERIFY_WITH_TIMEOUT(adapterReplies == 1 && deviceReplies == 1, 15000);
        QCOMPARE(adapterOn, m_adapterOn);
        // No adapter lists nothing and is no failure; a search that fails says why.
        if (!m_adapterOn)
            QVERIFY(devices.ok && devices.value.isEmpty());
        QVERIFY(devices.ok || !devices.error.isEmpty());
        for (const BluetoothDevice &device : std::as_const(devices.value))
            QVERIFY(!device.address.isEmpty());
        // Gives a duplicate reply that is already queued the chance to arrive before the counters
        // are read again.
        QCoreApplication::processEvents();
        QCOMPARE(adapterReplies, 1);
        QCOMPARE(deviceReplies, 1);
    }

    void withoutAConnectionNothingIsSent()
    {
        if (m_adapterOn)
            QSKIP("This machine has Bluetooth on; a connection attempt would reach real devices");
        QObject context;
        std::optional<bool> connected;
        BluetoothPrinterClient::connectPrinter(&context, u"00:11:22:33:44:55"_s, [&](bool ok) { connected = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(connected.has_value(), 15000);
        QVERIFY(!*connected);

        std::optional<bool> isConnected;
        std::optional<bool> written;
        std::optional<bool> disconnected;
        BluetoothPrinterClient::isConnected(&context, [&](bool b) { isConnected = b; });
        BluetoothPrinterClient::write(&context, "\x1b@Hola\n", [&](bool b) { written = b; });
        BluetoothPrinterClient::disconnectPrinter(&context, [&](bool b) { disconnected = b; });
        // These compare straight after the calls with no wait, so the replies must come within the
        // calls; a late one would leave nullopt, which equals neither true nor false.
        // Disconnecting with nothing connected still reports true.
        QCOMPARE(isConnected, std::optional<bool>(false));
        QCOMPARE(written, std::optional<bool>(false));
        QCOMPARE(disconnected, std::optional<bool>(true));
    }

private:
    bool m_adapterOn = false;
};

QTEST_MAIN(TestPlatformBluetooth)
#include "test_platform_bluetooth.moc"
