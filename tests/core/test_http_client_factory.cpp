/*
 * Runs the network client from MyHttpOverrides against loopback servers to check plain requests,
 * certificate refusal, timeouts and redirects that carry a credential. Each test sets up its own
 * server and client, sends a request, waits for the reply to finish and compares its error or
 * body. The overrides are installed once, before the first test. The TLS tests skip themselves
 * where Qt has no TLS support.
 */
#include "platform/http_client_factory.h"
#include "support/loopback_http_server.h"
#include "support/test_env.h"

#include <QFile>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>

#include <memory>

namespace {
QSslCertificate loadCertificate()
{
    QFile file(testDataPath(QStringLiteral("tls/selfsigned.crt")));
    file.open(QIODevice::ReadOnly);
    return QSslCertificate(&file, QSsl::Pem);
}

QSslKey loadKey()
{
    QFile file(testDataPath(QStringLiteral("tls/selfsigned.key")));
    file.open(QIODevice::ReadOnly);
    return QSslKey(&file, QSsl::Rsa, QSsl::Pem);
}

// Sends a GET and returns once the reply has finished or 10 seconds have passed. The caller owns
// the reply and must destroy it before the client, which is its QObject parent; declaring the
// client first gives that order.
std::unique_ptr<QNetworkReply> fetch(QNetworkAccessManager *client, const QUrl &url, int timeoutMs = 5000)
{
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    std::unique_ptr<QNetworkReply> reply(client->get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    // The finished signal may already have been emitted before the spy was attached, and waiting
    // for it then would use up the full 10 seconds.
    if (!reply->isFinished())
        finished.wait(10000);
    return reply;
}
} // namespace

class TestHttpClientFactory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { MyHttpOverrides::install(); }
    void plainRequestsWork();
    void selfSignedCertificateIsRefused();
    void askingForNoVerificationStillVerifies();
    void callerTimeoutApplies();
    void credentialFollowsOnlyItsOrigin();
};

void TestHttpClientFactory::plainRequestsWork()
{
    LoopbackHttpServer server;
    server.setAnswer("/hola", {200, "hola", "text/plain", 0});
    QVERIFY(server.start());
    std::unique_ptr<QNetworkAccessManager> client(MyHttpOverrides::createHttpClient());
    auto reply = fetch(client.get(), server.url(QStringLiteral("/hola")));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->readAll(), QByteArray("hola"));
}

void TestHttpClientFactory::selfSignedCertificateIsRefused()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("No TLS backend");
    LoopbackHttpServer server;
    server.useTls(loadCertificate(), loadKey());
    server.setAnswer("/secreto", {200, "no deberia llegar", "text/plain", 0});
    QVERIFY(server.start());
    std::unique_ptr<QNetworkAccessManager> client(MyHttpOverrides::createHttpClient());
    auto reply = fetch(client.get(), server.url(QStringLiteral("/secreto")));
    // Nothing vouches for a self-signed certificate, so the handshake must fail and the body of
    // the answer must not get through.
    QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
    QVERIFY(reply->readAll().isEmpty());
}

void TestHttpClientFactory::askingForNoVerificationStillVerifies()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("No TLS backend");
    LoopbackHttpServer server;
    server.useTls(loadCertificate(), loadKey());
    server.setAnswer("/secreto", {200, "no deberia llegar", "text/plain", 0});
    QVERIFY(server.start());
    std::unique_ptr<QNetworkAccessManager> client(MyHttpOverrides::createHttpClient());
    QNetworkRequest request(server.url(QStringLiteral("/secreto")));
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // The request itself asks to skip the certificate check. The client must override that
    // setting, so the result has to match the test above, which asks for nothing special.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    request.setSslConfiguration(config);
    std::unique_ptr<QNetworkReply> reply(client->get(request));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
}

void TestHttpClientFactory::callerTimeoutApplies()
{
    LoopbackHttpServer server;
    server.setAnswer("/lento", {200, "tarde", "text/plain", 3000});
    QVERIFY(server.start());
    std::unique_ptr<QNetworkAccessManager> client(MyHttpOverrides::createHttpClient());
    auto reply = fetch(client.get(), server.url(QStringLiteral("/lento")), 200);
    // Qt reports an expired transfer timeout as a cancelled operation. The limit here is 200 ms,
    // well under the 10 seconds fetch waits, so the timeout is what ends the request.
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
}

// Qt copies every header of a request to where a redirect points; a credential must stay
// with the server it was meant for.
void TestHttpClientFactory::credentialFollowsOnlyItsOrigin()
{
    LoopbackHttpServer origin;
    LoopbackHttpServer elsewhere;
    QVERIFY(origin.start());
    QVERIFY(elsewhere.start());
    elsewhere.setAnswer("/datos", {200, "ajeno", "text/plain", 0});
    origin.setAnswer("/datos", {200, "propio", "text/plain", 0});
    // Two redirects leave from the same server: /aqui stays on it, /fuera points to the second
    // one. The bodies "propio" and "ajeno" tell which server answered.
    origin.setRedirect("/aqui", 302, "/datos");
    origin.setRedirect("/fuera", 302, elsewhere.url(QStringLiteral("/datos")).toEncoded());
    std::unique_ptr<QNetworkAccessManager> client(MyHttpOverrides::createHttpClient());
    // Does what fetch does, but can add the Authorization header and leaves the transfer timeout
    // unset.
    const auto get = [&](const QString &path, bool withCredential) {
        QNetworkRequest request(origin.url(path));
        if (withCredential)
            request.setRawHeader("Authorization", "Bearer secreto");
        std::unique_ptr<QNetworkReply> reply(client->get(request));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(10000);
        return reply;
    };

    auto same = get(QStringLiteral("/aqui"), true);
    QCOMPARE(same->readAll(), QByteArray("propio"));
    // The last request the origin received is the one for /datos, made after the redirect, so this
    // shows that the header survives a redirect within the same server.
    QCOMPARE(origin.requests().constLast().headers.value("authorization"), QByteArray("Bearer secreto"));

    auto away = get(QStringLiteral("/fuera"), true);
    QCOMPARE(away->error(), QNetworkReply::InsecureRedirectError);
    // An error on the reply is not enough: the second server must have seen no request, or the
    // credential could have left before the refusal.
    QVERIFY(elsewhere.requests().isEmpty());

    // Without a credential the redirect is followed as before.
    auto plain = get(QStringLiteral("/fuera"), false);
    QCOMPARE(plain->readAll(), QByteArray("ajeno"));
    // The refused attempt left no request here, so the single one recorded belongs to the call
    // without a credential.
    QCOMPARE(elsewhere.requests().size(), 1);
    QVERIFY(!elsewhere.requests().constFirst().headers.contains("authorization"));
}

QTEST_GUILESS_MAIN(TestHttpClientFactory)
#include "test_http_client_factory.moc"
