#pragma once
// A stand-in web server on 127.0.0.1 for the video and page requests: each
// path (with its query) answers with a prepared status, headers and body,
// and every request line that arrived is kept. The rewriter sends requests
// for the outside services here, keeping path and query, and remembers the
// URL that was asked for.

#include "fhwebrequests.h"

#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

class StandInServer
{
public:
    struct Answer
    {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    StandInServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QByteArray line = buffer->left(buffer->indexOf("\r\n"));
                    requestLines.append(line);
                    const QList<QByteArray> parts = line.split(' ');
                    const QByteArray target = parts.size() > 1 ? parts.at(1) : QByteArray();
                    // The exact target first, then its path alone.
                    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
                    const Answer missing{404, "<html><title>Not Found</title></html>", {}};
                    const Answer answer = m_answers.value(target, m_answers.value(path, missing));
                    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Stand-in\r\n";
                    reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
                    reply += "Connection: close\r\n";
                    for (const auto &header : answer.headers)
                        reply += header.first + ": " + header.second + "\r\n";
                    reply += "\r\n" + answer.body;
                    socket->write(reply);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        FhWebRequests::setRewriter([this](const QUrl &url) {
            asked.append(url);
            QUrl local = url;
            local.setScheme(QStringLiteral("http"));
            local.setHost(QStringLiteral("127.0.0.1"));
            local.setPort(m_server.serverPort());
            return local;
        });
    }
    ~StandInServer() { FhWebRequests::setRewriter({}); }

    // target: the request target as sent, path and query ("/a/b?c=d").
    void answer(const QByteArray &target, int status, const QByteArray &body,
                QList<QPair<QByteArray, QByteArray>> headers = {})
    {
        m_answers.insert(target, Answer{status, body, headers});
    }
    quint16 port() const { return m_server.serverPort(); }

    QList<QByteArray> requestLines;
    QList<QUrl> asked;

private:
    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
};
