#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QTcpServer>
#include <QUrl>

// A small HTTP/1.1 server on 127.0.0.1 for tests: canned answers by path, an optional
// delay, optional TLS, and a log of what was asked.
class LoopbackHttpServer : public QTcpServer {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QByteArray contentType = "application/octet-stream";
        int delayMs = 0;
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;
    };

    explicit LoopbackHttpServer(QObject *parent = nullptr);

    // Serves over TLS with this certificate and key.
    void useTls(const QSslCertificate &certificate, const QSslKey &key);
    bool start();
    QUrl url(const QString &path = QStringLiteral("/")) const;

    void setAnswer(const QByteArray &path, const Answer &answer);
    // Answers `path` with a redirect (301, 302, 303, 307 or 308) to `location`.
    void setRedirect(const QByteArray &path, int status, const QByteArray &location);
    QList<Request> requests() const { return m_requests; }

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void handle(QIODevice *socket, const QByteArray &raw);

    QHash<QByteArray, Answer> m_answers;
    QHash<QByteArray, QByteArray> m_locations;
    QList<Request> m_requests;
    QSslCertificate m_certificate;
    QSslKey m_key;
    bool m_tls = false;
};
