/*
 * Serves a method channel that lists paired Bluetooth devices and sends bytes over one serial-port
 * connection at a time. Connecting, writing and searching finish later: their replies are kept
 * until a Qt signal or a timer settles them. When a connection is replaced, closed or lost, the
 * waiting connect and writes are answered false and the socket is dropped. Searches do not depend
 * on the socket, and several can run at once. A missing connection or adapter is reported as a
 * successful call with the value false or an empty list, while bad arguments and search errors are
 * failures.
 */
#include "bluetooth_printer_plugin.h"

#include "channel_args.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothSocket>
#include <QBluetoothUuid>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

const QLatin1String kBluetoothChannel{"bluetooth_printer"};

// Paired devices are reported early in a discovery; a full inquiry would take ~12 s.
constexpr int kDiscoveryMs = 4000;
constexpr int kConnectTimeoutMs = 10000;
// A printer that walks out of range may never raise a socket error; stop waiting then.
constexpr int kWriteStallMs = 20000;

bool adapterOn()
{
    // Built anew for each call, so the answer follows an adapter that was plugged in or switched
    // off meanwhile.
    const QBluetoothLocalDevice local;
    return local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

// The reason shown after "Error al leer dispositivos Bluetooth: ", so in the user's language.
QString discoveryErrorText(QBluetoothDeviceDiscoveryAgent::Error error, const QString &qtText)
{
    using Agent = QBluetoothDeviceDiscoveryAgent;
    switch (error) {
    case Agent::InputOutputError:
        return QStringLiteral("el adaptador Bluetooth no respondió");
    case Agent::InvalidBluetoothAdapterError:
        return QStringLiteral("no se encontró el adaptador Bluetooth");
    case Agent::UnsupportedPlatformError:
    case Agent::UnsupportedDiscoveryMethod:
        return QStringLiteral("este equipo no permite buscar dispositivos Bluetooth");
    case Agent::LocationServiceTurnedOffError:
        return QStringLiteral("el servicio de ubicación está apagado");
    case Agent::MissingPermissionsError:
        return QStringLiteral("faltan permisos para usar el Bluetooth");
    // Qt's own text is used for the remaining errors. A powered-off adapter does not get here,
    // because the error handler ends the search normally for it.
    default:
        return qtText.isEmpty() ? QStringLiteral("error desconocido del Bluetooth") : qtText;
    }
}

// A write waiting for its bytes to leave. Offsets count from the start of the connection, not of
// the write, so one running total settles the whole queue in order.
struct PendingWrite {
    qint64 endOffset = 0;  // total bytes queued on the connection once this write is sent
    engine::MethodReply reply;
};

class BluetoothPrinterChannel final : public QObject, public engine::PluginChannel {
public:
    BluetoothPrinterChannel()
    {
        m_connectTimer.setSingleShot(true);
        m_connectTimer.setInterval(kConnectTimeoutMs);
        // Dropping the socket first cuts its signals, so aborting it cannot re-enter through the
        // disconnected handler. No write can be waiting here, since write() refuses until the
        // connection is up.
        connect(&m_connectTimer, &QTimer::timeout, this, [this] {
            qWarning("bluetooth_printer: connection timed out");
            dropSocket();
            finishConnect(false);
        });
        m_writeTimer.setSingleShot(true);
        m_writeTimer.setInterval(kWriteStallMs);
        // Only the waiting replies are given up. The socket and both byte totals stay, so bytes
        // still buffered go on being counted and the offsets of later writes remain right.
        connect(&m_writeTimer, &QTimer::timeout, this, [this] {
            qWarning("bluetooth_printer: the printer stopped accepting data");
            failWrites();
        });
    }

    ~BluetoothPrinterChannel() override
    {
        // Every call is answered exactly once, even the ones still waiting at shutdown.
        const auto discoveries = m_discoveries;
        // Walks a copy, because each finish removes its own entry from m_discoveries. The callers
        // get the devices found so far.
        for (const auto &finish : discoveries)
            finish();
        finishConnect(false);
        failWrites();
        dropSocket();
    }

    void invoke(const QString &method, const QVariantMap &args, engine::MethodReply reply) override
    {
        reply = plugin_support::onceReply(std::move(reply));
        plugin_support::ArgReader reader(args);
        if (method == u"isAdapterOn") {
            reply(engine::MethodResult::success(adapterOn()));
        } else if (method == u"pairedDevices") {
            pairedDevices(std::move(reply));
        } else if (method == u"connect") {
            const QString text = reader.requiredString(QStringLiteral("address"));
            const QBluetoothAddress address(text.trimmed());
            // Judged only when the argument was read, so a missing address keeps its own error.
            if (reader.ok() && address.isNull())
                reader.fail(QStringLiteral("\"%1\" is not a Bluetooth address").arg(text));
            if (!reader.ok())
                return reply(engine::MethodResult::failure(reader.error()));
            connectTo(address, std::move(reply));
        } else if (method == u"isConnected") {
            reply(engine::MethodResult::success(isConnected()));
        } else if (method == u"write") {
            const QByteArray bytes = reader.requiredBytes(QStringLiteral("bytes"));
            if (!reader.ok())
                return reply(engine::MethodResult::failure(reader.error()));
            write(bytes, std::move(reply));
        } else if (method == u"disconnect") {
            // Waiting calls get their false before this one is answered. The answer is true even
            // when there was nothing to disconnect.
            finishConnect(false);
            failWrites();
            dropSocket();
            reply(engine::MethodResult::success(true));
        } else {
            reply(plugin_support::unknownMethod(kBluetoothChannel, method));
        }
    }

private:
    bool isConnected() const
    {
        return m_socket && m_socket->state() == QBluetoothSocket::SocketState::ConnectedState;
    }

    void pairedDevices(engine::MethodReply reply)
    {
        const QBluetoothLocalDevice local;
        if (!local.isValid() || local.hostMode() == QBluetoothLocalDevice::HostPoweredOff) {
            reply(engine::MethodResult::success(QVariantList()));
            return;
        }
        auto *agent = new QBluetoothDeviceDiscoveryAgent(this);
        // A child of the agent, so it is deleted together with it.
        auto *deadline = new QTimer(agent);
        deadline->setSingleShot(true);
        // Whatever ends the discovery first answers; the agent then goes away.
        const auto finish = [this, agent, reply]() {
            // The map entry is the right to answer. The first ending removes it, and later signals
            // of the same search find nothing and return.
            if (!m_discoveries.remove(agent))
                return;
            const QBluetoothLocalDevice localDevice;
            QVariantList devices;
            QStringList seen;
            const QList<QBluetoothDeviceInfo> found = agent->discoveredDevices();
            for (const QBluetoothDeviceInfo &info : found) {
                const QString address = info.address().toString();
                // A device can be reported more than once and unpaired neighbours turn up too; the
                // list keeps each paired address once.
                if (seen.contains(address)
                    || localDevice.pairingStatus(info.address()) == QBluetoothLocalDevice::Unpaired)
                    continue;
                seen << address;
                devices << QVariantMap{{QStringLiteral("name"), info.name()},
                                       {QStringLiteral("address"), address}};
            }
            // Deferred, because this code may be running inside a signal of the agent or of its
            // child timer.
            agent->deleteLater();
            reply(engine::MethodResult::success(devices));
        };
        // Must be stored before the search starts: an ending that finds no entry returns without
        // answering.
        m_discoveries.insert(agent, finish);
        connect(deadline, &QTimer::timeout, this, finish);
        connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, this, finish);
        connect(agent, &QBluetoothDeviceDiscoveryAgent::canceled, this, finish);
        // An adapter switched off ends the search as the deadline would; any other error is
        // the caller's to report, not an empty list.
        connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
                [this, agent, reply, finish](QBluetoothDeviceDiscoveryAgent::Error error) {
                    // The order of the test matters. For a powered-off adapter the entry is left
                    // in place, so finish() can claim it and answer with the devices found so far.
                    // For other errors remove() claims it here, and if the search was already
                    // answered finish() does nothing.
                    if (error == QBluetoothDeviceDiscoveryAgent::PoweredOffError || !m_discoveries.remove(agent))
                        return finish();
                    agent->deleteLater();
                    reply(engine::MethodResult::failure(discoveryErrorText(error, agent->errorString())));
                });
        deadline->start(kDiscoveryMs);
        agent->start(QBluetoothDeviceDiscoveryAgent::ClassicMethod);
    }

    void connectTo(const QBluetoothAddress &address, engine::MethodReply reply)
    {
        // A new connection replaces the old one, and an unanswered attempt loses.
        finishConnect(false);
        failWrites();
        dropSocket();
        // Checked after the old connection is gone, so a connect request ends that connection even
        // when the adapter is off.
        if (!adapterOn()) {
            reply(engine::MethodResult::success(false));
            return;
        }
        m_connectReply = std::move(reply);
        m_socket = new QBluetoothSocket(QBluetoothServiceInfo::RfcommProtocol, this);
        // The handlers compare this pointer with m_socket, so a late signal from a replaced socket
        // cannot touch the new connection.
        QBluetoothSocket *socket = m_socket;
        connect(socket, &QBluetoothSocket::connected, this, [this, socket] {
            if (socket == m_socket)
                finishConnect(true);
        });
        connect(socket, &QBluetoothSocket::errorOccurred, this, [this, socket](QBluetoothSocket::SocketError) {
            if (socket != m_socket)
                return;
            qWarning("bluetooth_printer: %s", qUtf8Printable(socket->errorString()));
            // These three calls suit an error at either stage: finishConnect answers nothing once
            // connected, and failWrites has nothing to answer before that.
            finishConnect(false);
            failWrites();
            dropSocket();
        });
        connect(socket, &QBluetoothSocket::disconnected, this, [this, socket] {
            if (socket != m_socket)
                return;
            finishConnect(false);
            failWrites();
            dropSocket();
        });
        connect(socket, &QIODevice::bytesWritten, this, [this, socket](qint64 count) {
            if (socket == m_socket)
                onBytesWritten(count);
        });
        m_connectTimer.start();
        socket->connectToService(address, QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::SerialPort));
    }

    void write(const QByteArray &bytes, engine::MethodReply reply)
    {
        if (!isConnected()) {
            reply(engine::MethodResult::success(false));
            return;
        }
        // Answered at once, because zero bytes would bring no bytesWritten signal to settle the
        // reply.
        if (bytes.isEmpty()) {
            reply(engine::MethodResult::success(true));
            return;
        }
        const qint64 accepted = m_socket->write(bytes);
        if (accepted != bytes.size()) {
            qWarning("bluetooth_printer: %s", qUtf8Printable(m_socket->errorString()));
            reply(engine::MethodResult::success(false));
            return;
        }
        // Accepted means buffered by the socket, not sent, so the reply waits in the queue for
        // onBytesWritten.
        m_queued += accepted;
        m_writes.append(PendingWrite{m_queued, std::move(reply)});
        m_writeTimer.start();
    }

    void onBytesWritten(qint64 count)
    {
        m_written += count;
        // With writes ending at 100 and 250, a total of 180 answers only the first; 70 more bytes
        // answer the second. One signal may settle several writes.
        while (!m_writes.isEmpty() && m_writes.constFirst().endOffset <= m_written) {
            const engine::MethodReply reply = m_writes.takeFirst().reply;
            reply(engine::MethodResult::success(true));
        }
        // Progress restarts the full wait, so a long, slow print goes on as long as some bytes
        // leave within each interval.
        if (m_writes.isEmpty())
            m_writeTimer.stop();
        else
            m_writeTimer.start();
    }

    void finishConnect(bool connected)
    {
        m_connectTimer.stop();
        if (!m_connectReply)
            return;
        // Moved out and cleared before the call, so a reply that starts another connect finds no
        // old attempt pending. Without a pending attempt the method only stops the timer.
        const engine::MethodReply reply = std::move(m_connectReply);
        m_connectReply = nullptr;
        reply(engine::MethodResult::success(connected));
    }

    void failWrites()
    {
        m_writeTimer.stop();
        // The queue is emptied before the replies run, so a write queued from within one of them
        // is not failed along with these.
        const QList<PendingWrite> writes = std::exchange(m_writes, {});
        for (const PendingWrite &pending : writes)
            pending.reply(engine::MethodResult::success(false));
    }

    void dropSocket()
    {
        // The member is cleared first, so handlers already see this socket as replaced. The totals
        // restart at zero because offsets belong to one connection.
        QBluetoothSocket *socket = std::exchange(m_socket, nullptr);
        m_queued = 0;
        m_written = 0;
        if (!socket)
            return;
        // Disconnected before the abort, which could otherwise signal back into this object.
        // Deletion is deferred because the caller may be one of the socket's own signal handlers.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }

    // The searches not yet answered, each with the closure that ends it.
    QHash<QBluetoothDeviceDiscoveryAgent *, std::function<void()>> m_discoveries;
    QPointer<QBluetoothSocket> m_socket;
    engine::MethodReply m_connectReply;
    QList<PendingWrite> m_writes;
    // Both totals only grow during a connection; m_queued is what the socket accepted, m_written
    // what it reported as sent.
    qint64 m_queued = 0;
    qint64 m_written = 0;
    QTimer m_connectTimer;
    QTimer m_writeTimer;
};

} // namespace

void registerBluetoothPrinterPlugin(engine::PluginRegistrar registrar)
{
    registrar.setChannel(std::make_shared<BluetoothPrinterChannel>());
}
