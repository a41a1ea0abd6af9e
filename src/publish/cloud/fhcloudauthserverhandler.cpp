/*
 * Turns a GET path into a complete raw HTTP answer and writes it to the browser's socket.
 * handleGet passes the path, parameters and local port to answerFor, which tries the routes in
 * turn and returns empty bytes when none fits. Values shared with the GUI thread are copied out
 * under tokenMutex, and the lock is released before a page is built from them. Work for the GUI
 * thread is only posted, so no answer waits for its result.
 */
#include "fhcloudauthserverhandler.h"

#include "fhapplicationservices.h"
#include "fhcloudaccount.h"
#include "fhcloudapi.h"
#include "fhcloudauth.h"
#include "fhserverpages.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QTimer>

namespace {

QByteArray notAllowed(FhHttpServerHandler *handler)
{
    return handler->statusHeader(403, QStringLiteral("text/plain")) + "Not Allowed\r\n";
}

} // namespace

// The routes use m_auth unchecked, so it must be non-null and outlive this handler.
FhcloudAuthServerHandler::FhcloudAuthServerHandler(FhcloudAuth *auth)
    : FhHttpServerHandler(nullptr)
    , m_auth(auth)
{
}

FhcloudAuthServerHandler::~FhcloudAuthServerHandler() = default;

bool FhcloudAuthServerHandler::handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params)
{
    // The route runs before the socket is tested, so its effects, such as a used-up state, remain
    // even when false is returned.
    const QByteArray answer = answerFor(path, params, socket ? socket->localPort() : 0);
    if (answer.isEmpty() || !socket || !socket->isOpen())
        return false;
    socket->write(answer);
    socket->flush();
    return true;
}

QByteArray FhcloudAuthServerHandler::answerFor(const QString &path, const QMap<QString, QString> &params,
                                               quint16 localPort)
{
    using namespace FhcloudTexts;
    if (path == QLatin1String(redirectPath)) {
        const QString code = params.value(QStringLiteral("code"));
        const QString state = params.value(QStringLiteral("state"));
        // acceptCode locks tokenMutex itself, so it must not be called with the lock held. It
        // stores the code and verifier before the timer is set, because requestTokens reads them
        // from there.
        if (m_auth->acceptCode(code, state)) {
            // The exchange runs on the sign-in object's (GUI) thread.
            QTimer::singleShot(0, m_auth, &FhcloudAuth::requestTokens);
            QByteArray page;
            // The redirect takes the code and state out of the browser's address, so reloading the
            // final page does not repeat the callback.
            page += "HTTP/1.1 303 See Other\r\n";
            page += QByteArray("Location: ") + donePath + "\r\n";
            page += "Connection: close\r\n";
            page += "Content-Type: text/html; charset=\"utf-8\"\r\n";
            page += "\r\n";
            page += "<html><body><pre>\n";
            page += "Redirect\n";
            page += QByteArray("<a href='") + donePath + "'>" + donePath + "</a>\n";
            page += "</pre></body></html>\n";
            return page;
        }
        QByteArray page = statusHeader(200, QStringLiteral("text/html"));
        page += "<html><head>\n<title>OAuth Error</title>\n</head>\n<body><pre>\n";
        // A reported error wins over the other texts. A code with a used or expired state gives
        // "Wrong state!", and a bare call gives "No code!".
        const QString error = params.value(QStringLiteral("error"));
        if (!error.isEmpty())
            page += "Error: " + FhServerPages::escapeHtml(error).toUtf8() + "\n";
        else if (!code.isEmpty())
            page += "Wrong state!\n";
        else
            page += "No code!\n";
        page += "</pre></body></html>\n";
        return page;
    }
    if (path == QLatin1String(donePath)) {
        QByteArray page = statusHeader(200, QStringLiteral("text/html"));
        page += "<html><head>\n<title>OAuth Success</title>\n</head>\n<body><pre>\n";
        page += "Success! You can now close this window, and continue in the application!\n";
        page += "</pre></body></html>\n";
        if (QCoreApplication *app = QCoreApplication::instance()) {
            // With the application object as context, the lambda runs on that object's thread, not
            // on this connection thread.
            QTimer::singleShot(10, app, [] {
                if (FhApplicationServices *services = FhApplicationServices::instance())
                    services->bringToFront();
            });
        }
        return page;
    }
    if (path.startsWith(QLatin1String(setTokenPath))) {
        QString token;
        bool matched = false;
        {
            QMutexLocker lock(&m_auth->tokenMutex);
            // Compare, clear and copy share one lock, so two simultaneous requests cannot both
            // match. The empty test matters once the state is cleared: the bare prefix would
            // otherwise equal prefix plus "" and be given the token.
            if (!m_auth->dashboardState.isEmpty()
                && path == QLatin1String(setTokenPath) + m_auth->dashboardState) {
                m_auth->dashboardState.clear(); // each state works once
                token = m_auth->cloudAccessToken;
                matched = true;
            }
        }
        if (!matched || m_auth->dashboardUrl.isEmpty())
            return notAllowed(this);
        return postFormAnswer(m_auth->dashboardUrl + QLatin1String(dashboardHandOverPath),
                              {{QStringLiteral("fh_token"), token}});
    }
    // The exact path with the key must be tested before the prefix check further down, which
    // refuses whatever else starts alike.
    if (path == m_auth->subscriptionPath(buySubPath)) {
        QString name;
        QString label;
        bool haveAccount = false;
        {
            QMutexLocker lock(&m_auth->tokenMutex);
            if (m_auth->m_api && m_auth->m_api->currentAccount) {
                name = m_auth->m_api->currentAccount->accountName;
                label = m_auth->m_api->currentAccount->accountLabel;
                haveAccount = true;
            }
        }
        // Without an account there is nothing to buy a subscription for.
        if (!haveAccount)
            return notAllowed(this);
        const QString callback = QStringLiteral("http://%1:%2%3")
                                     .arg(QStringLiteral("127.0.0.1"))
                                     .arg(localPort)
                                     .arg(m_auth->subscriptionPath(updateSubPath));
        return postFormAnswer(m_auth->makerSiteUrl + QLatin1String("/cloud-account/"),
                              {{QStringLiteral("account"), name},
                               {QStringLiteral("account_label"), label},
                               {QStringLiteral("fh_sub_callback"), callback}});
    }
    if (path == m_auth->subscriptionPath(updateSubPath)) {
        FhcloudApi *api = m_auth->cloudApi();
        if (api)
            emit api->updateSub(); // queued to the GUI thread
        // "ok" is sent with or without an API object.
        return statusHeader(200, QStringLiteral("text/plain")) + "ok\r\n";
    }
    // The subscription routes without this run's key: nothing happens.
    if (path.startsWith(QLatin1String(buySubPath)) || path.startsWith(QLatin1String(updateSubPath)))
        return notAllowed(this);
    return QByteArray();
}
