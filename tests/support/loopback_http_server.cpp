/*
 * Gathers the bytes of a connection until a whole request has arrived, logs it and sends the
 * answer stored for its path, then closes the connection. Sockets and delayed answers run on the
 * server's event loop, so a test has to keep that loop turning while it waits. useTls() decides
 * both how later connections are accepted and which scheme url() gives, so call it before either
 * matters.
 */
#include "loopback_http_server.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// A request is complete when its headers have arrived and Content-Length bytes follow.
bool complete(const QByteArray &raw)
{
    const qsizetype end = raw.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    // Lower-cased because header names are case-insensitive.
    const QByteArray head = raw.left(end).toLower();
    const qsizetype at = head.indexOf("content-length:");
    // Without a Content-Length the request is taken to have no body and ends at the blank line.
    if (at < 0)
        return true;
    const qsizetype lineEnd = head.indexOf("\r\n", at);
    // 15 is the length of "content-length:", so "content-length: 5" leaves " 5", trimmed to 5. The
    // head stops before the blank line, so a last header has no line end and -1 takes the rest.
    const qsizetype length = head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toLongLong();
    // The 4 is the blank-line marker: with end at 40 and a length of 5, the request is complete at
    // 49 bytes.
    return raw.size() >= end + 4 + length;
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QTcpServer(parent)
{
}

void LoopbackHttpServer::useTls(const QSslCertificate &certificate, const QSslKey &key)
{
    m_certificate = certificate;
    m_key = key;
    m_tls = true;
}

bool LoopbackHttpServer::start()
{
    // Port 0 lets the system pick a free port, so url() gives a usable address only after this has
    // succeeded.
    return listen(QHostAddress::LocalHost, 0);
}

QUrl LoopbackHttpServer::url(const QString &path) const
{
    QUrl url;
    url.setScheme(m_tls ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(serverPort());
    url.setPath(path);
    return url;
}

void LoopbackHttpServer::setAnswer(const QByteArray &path, const Answer &answer)
{
    m_answers.insert(path, answer);
}

void LoopbackHttpServer::setRedirect(const QByteArray &path, int status, const QByteArray &location)
{
    // The status and the target sit in two tables under the same path; handle() joins them again.
    m_answers.insert(path, Answer{status, QByteArray(), "text/plain", 0});
    m_locations.insert(path, location);
}

void LoopbackHttpServer::incomingConnection(qintptr socketDescriptor)
{
    QTcpSocket *socket = nullptr;
    if (m_tls) {
        auto *ssl = new QSslSocket(this);
        ssl->setSocketDescriptor(socketDescriptor);
        ssl->setLocalCertificate(m_certificate);
        ssl->setPrivateKey(m_key);
        ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
        // Starts the handshake, so the descriptor, certificate and key must be in place by now.
        ssl->startServerEncryption();
        socket = ssl;
    } else {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(socketDescriptor);
    }
    // Shared with the lambda so that partial requests survive between readyRead signals; it goes
    // when the connection does.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        if (complete(*buffer)) {
            const QByteArray raw = *buffer;
            buffer->clear();
            handle(socket, raw);
        }
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LoopbackHttpServer::handle(QIODevice *device, const QByteArray &raw)
{
    Request request;
    const qsizetype end = raw.indexOf("\r\n\r\n");
    // Splitting at '\n' leaves a '\r' on the lines, which trimmed() removes below.
    const QList<QByteArray> lines = raw.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    request.body = raw.mid(end + 4);
    m_requests.append(request);

    // "/a?x=1" is answered as "/a", while the logged request keeps the query.
    const QByteArray path = request.path.split('?').value(0);
    const Answer answer = m_answers.value(path, Answer{404, "not found", "text/plain", 0});
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status)
                          + "\r\nContent-Type: " + answer.contentType
                          + "\r\nContent-Length: " + QByteArray::number(answer.body.size())
                          + (m_locations.contains(path) ? "\r\nLocation: " + m_locations.value(path) : QByteArray())
                          + "\r\nConnection: close\r\n\r\n" + answer.body;
    // The client may hang up during the delay, which deletes the socket; the QPointer then turns
    // null and the answer is dropped.
    QPointer<QIODevice> socket(device);
    QTimer::singleShot(answer.delayMs, this, [socket, response] {
        if (!socket)
            return;
        socket->write(response);
        // Closes after the pending bytes are written, so the response is not cut short.
        if (auto *tcp = qobject_cast<QTcpSocket *>(socket.data()))
            tcp->disconnectFromHost();
    });
}
