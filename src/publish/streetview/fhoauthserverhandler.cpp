/*
 * Answers the browser when it comes back from the sign-in page to the local HTTP server. The code
 * and state of "/oa" go to the owner behind the shared link, whose verdict picks a redirect to
 * "/oa/done", an error page or a refusal. A false return means that nothing was written to the
 * socket, so the request can still be answered elsewhere.
 */
#include "fhoauthserverhandler.h"

#include "fhgoogleoauth.h"
#include "fhserverpages.h"

#include <QTcpSocket>

namespace {

const char pageHead[] = "HTTP/1.1 200 OK\r\n"
                        "Connection: close\r\n"
                        "Content-Type: text/html; charset=\"utf-8\"\r\n"
                        "\r\n";

bool writeAnswer(QTcpSocket *socket, const QByteArray &answer)
{
    if (!socket || !socket->isOpen())
        return false;
    socket->write(answer);
    socket->flush();
    return true;
}

} // namespace

FhOAuthServerHandler::FhOAuthServerHandler(std::shared_ptr<FhOAuthHandlerLink> link)
    : m_link(std::move(link))
{
}

FhOAuthServerHandler::~FhOAuthServerHandler() = default;

bool FhOAuthServerHandler::handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params)
{
    if (path != QLatin1String("/oa") && path != QLatin1String("/oa/done"))
        return false;
    // Held until the return, so code that clears the owner under this lock waits until
    // acceptCallback and the answer are done. The mutex is not recursive: nothing called from here
    // may lock it again.
    QMutexLocker link(&m_link->lock);
    FhGoogleOAuth *owner = m_link->owner;
    if (!owner)
        return false;

    if (path == QLatin1String("/oa/done")) {
        QByteArray page = pageHead;
        page += "<html><head>\n<title>OAuth Success</title>\n</head>\n<body><pre>\n"
                "Success! You can now close this window, and continue in the application!\n"
                "</pre></body></html>\n";
        return writeAnswer(socket, page);
    }

    const FhGoogleOAuth::Callback result =
        owner->acceptCallback(params.value(QStringLiteral("code")), params.value(QStringLiteral("state")));
    if (result == FhGoogleOAuth::Callback::NotMine)
        return false;
    if (result == FhGoogleOAuth::Callback::Accepted) {
        // The redirect leaves the browser on an address without code and state, so reloading the
        // success page does not submit the code a second time.
        const QByteArray done = "/oa/done";
        QByteArray page = "HTTP/1.1 303 See Other\r\n";
        page += "Location: " + done + "\r\n";
        page += "Connection: close\r\n"
                "Content-Type: text/html; charset=\"utf-8\"\r\n"
                "\r\n"
                "<html><body><pre>\n"
                "Redirect\n";
        page += "<a href='" + done + "'>" + done + "</a>\n";
        page += "</pre></body></html>\n";
        return writeAnswer(socket, page);
    }
    QByteArray page = pageHead;
    page += "<html><head>\n<title>OAuth Error</title>\n</head>\n<body><pre>\n";
    // This text comes from the query string, so it is escaped before it becomes part of the page.
    const QString error = params.value(QStringLiteral("error"));
    if (!error.isEmpty())
        page += "Error: " + FhServerPages::escapeHtml(error).toUtf8() + "\n";
    else
        page += "Wrong state!\n";
    page += "</pre></body></html>\n";
    return writeAnswer(socket, page);
}
