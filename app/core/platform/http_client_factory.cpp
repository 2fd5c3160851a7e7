/*
 * Makes network managers that adjust each request just before Qt sends it: first the installed TLS
 * context, then the redirect limit for requests with credentials, and last the peer verification.
 * The context is shared by all these managers through a global that install sets.
 */
#include "platform/http_client_factory.h"

#include <QNetworkReply>
#include <QSslKey>

namespace {
bool g_installed = false;
// Read at each request rather than when a client is made, so install also affects clients that
// already exist.
std::optional<QSslConfiguration> g_context;

class ValidatingAccessManager : public QNetworkAccessManager {
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original, QIODevice *data) override
    {
        QNetworkRequest request(original);
        if (g_context && request.url().scheme() == QLatin1String("https")) {
            QSslConfiguration config = request.sslConfiguration();
            // This replaces the request's CA list instead of adding to it, so the context must
            // carry every root that is to be trusted.
            config.setCaCertificates(g_context->caCertificates());
            if (!g_context->localCertificate().isNull()) {
                config.setLocalCertificate(g_context->localCertificate());
                config.setPrivateKey(g_context->privateKey());
            }
            request.setSslConfiguration(config);
        }
        // A credential never follows a redirect to another scheme, host or port: Qt would copy
        // the header to wherever the server points.
        if (request.hasRawHeader("Authorization")) {
            const QVariant pedida = request.attribute(QNetworkRequest::RedirectPolicyAttribute);
            // The request's own policy wins over the manager's default. A manual policy follows
            // nothing by itself and is left alone; any other is narrowed to the same origin.
            const auto politica =
                pedida.isValid() ? QNetworkRequest::RedirectPolicy(pedida.toInt()) : redirectPolicy();
            if (politica != QNetworkRequest::ManualRedirectPolicy)
                request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                     QNetworkRequest::SameOriginRedirectPolicy);
        }
        // Whatever a request asked for, the peer is always verified.
        QSslConfiguration config = request.sslConfiguration();
        // Must come after the context step, which may have set another configuration. VerifyNone
        // and QueryPeer are replaced here; the two accepted modes both verify a server.
        if (config.peerVerifyMode() != QSslSocket::VerifyPeer && config.peerVerifyMode() != QSslSocket::AutoVerifyPeer) {
            config.setPeerVerifyMode(QSslSocket::AutoVerifyPeer);
            request.setSslConfiguration(config);
        }
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};
} // namespace

void MyHttpOverrides::install(const std::optional<QSslConfiguration> &securityContext)
{
    g_context = securityContext;
    g_installed = true;
}

bool MyHttpOverrides::isInstalled()
{
    return g_installed;
}

QNetworkAccessManager *MyHttpOverrides::createHttpClient(QObject *parent)
{
    // A parent deletes the manager with itself; without one, the caller owns it.
    return new ValidatingAccessManager(parent);
}
