#pragma once
// A stand-in for Google's services on 127.0.0.1, run on the test's own event
// loop: it parses each HTTP request, records it and answers what the test's
// route function returns, with injected faults (a dropped connection, an
// upload dropped part-way through its body, a slow answer). Every answer
// closes its connection. Also what the Street View tests share: settings in
// a temporary folder whose Google bases point at stand-ins.

#include "fhlibrarysettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>

namespace StandIn {

struct Request
{
    QByteArray method;
    QString path;
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    bool complete = true; // false for an upload the stand-in dropped

    QByteArray header(const char *name) const { return headers.value(QByteArray(name).toLower()); }
    QString item(const QString &name) const { return query.queryItemValue(name, QUrl::FullyDecoded); }
    QUrlQuery form() const { return QUrlQuery(QString::fromUtf8(body)); }
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

struct Reply
{
    // CutAnswer: the head promises the whole body, half of it comes, then
    // the connection closes. Silent: never answered. Overlong: the head
    // declares declaredExtra bytes more than the body, the body comes, then
    // a blank every delayMs, never the whole. CutAfterBody: the same head,
    // the whole body, then the connection closes. ChunkUnended: the body as
    // one chunk of a chunked answer, then the connection closes without the
    // last, empty chunk.
    enum Fault { None, Drop, Slow, Trickle, CutAnswer, Silent, Overlong, CutAfterBody, ChunkUnended };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    Fault fault = None;
    int delayMs = 0;
    int firstBytes = 0; // Trickle: head and this much body at once, as much again every delayMs
    qint64 declaredExtra = 100LL * 1024 * 1024; // Overlong, CutAfterBody

    static Reply json(const QByteArray &body, int status = 200)
    {
        Reply r;
        r.status = status;
        r.body = body;
        return r;
    }
    static Reply json(const QJsonObject &object, int status = 200)
    {
        return json(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
    }
    static Reply drop()
    {
        Reply r;
        r.fault = Drop;
        return r;
    }
};

class Server : public QObject
{
public:
    using Route = std::function<Reply(const Request &)>;

    Server() { listen(new QTcpServer(this)); }
    // Over TLS with this certificate and key.
    Server(const QSslCertificate &certificate, const QSslKey &key)
    {
        auto *server = new QSslServer(this);
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate);
        config.setPrivateKey(key);
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(config);
        m_tls = true;
        listen(server);
    }

    quint16 port() const { return m_server->serverPort(); }
    QString base() const { return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(port()); }

    Route route;
    // Written to each connection as soon as it is made, before any of the
    // request is read, then the connection closes.
    std::optional<Reply> onConnect;
    int connections = 0;
    // Uploads to a path are cut off after that many body bytes.
    QMap<QString, qint64> dropBodyAfter;
    QList<Request> requests;

    QList<Request> requestsTo(const QString &path) const
    {
        QList<Request> found;
        for (const Request &r : requests)
            if (r.path == path)
                found.append(r);
        return found;
    }

private:
    struct Pending
    {
        QByteArray buffer;
        bool headParsed = false;
        qint64 length = 0;
        Request request;
    };

    void serve(QTcpSocket *socket)
    {
        auto pending = std::make_shared<Pending>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, pending]() {
            pending->buffer += socket->readAll();
            if (!pending->headParsed) {
                const qsizetype end = pending->buffer.indexOf("\r\n\r\n");
                if (end < 0)
                    return;
                parseHead(pending->buffer.left(end), pending->request, pending->length);
                pending->buffer = pending->buffer.mid(end + 4);
                pending->headParsed = true;
            }
            const qint64 cut = dropBodyAfter.value(pending->request.path, -1);
            if (cut >= 0 && pending->buffer.size() >= cut && pending->length > cut) {
                pending->request.body = pending->buffer;
                pending->request.complete = false;
                requests.append(pending->request);
                pending->headParsed = false;
                socket->abort();
                socket->deleteLater();
                return;
            }
            if (pending->buffer.size() < pending->length)
                return;
            pending->request.body = pending->buffer.left(pending->length);
            pending->headParsed = false;
            requests.append(pending->request);
            answer(socket, route ? route(pending->request) : Reply::json(QByteArray("{}"), 404));
        });
    }

    static void parseHead(const QByteArray &head, Request &request, qint64 &length)
    {
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        const QUrl url(QString::fromLatin1(first.value(1)));
        request.path = url.path();
        request.query = QUrlQuery(url.query(QUrl::FullyEncoded));
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                request.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
        }
        length = request.headers.value("content-length").toLongLong();
    }

    void answer(QTcpSocket *socket, const Reply &reply)
    {
        if (reply.fault == Reply::Drop) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        if (reply.fault == Reply::Silent)
            return; // the socket stays open until the client gives up
        QPointer<QTcpSocket> target(socket);
        auto send = [target, reply]() {
            if (!target)
                return;
            const bool overlong = reply.fault == Reply::Overlong || reply.fault == Reply::CutAfterBody;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Stand-in\r\n";
            out += "Content-Type: " + reply.contentType + "\r\n";
            if (reply.fault == Reply::ChunkUnended)
                out += "Transfer-Encoding: chunked\r\n";
            else
                out += "Content-Length: "
                       + QByteArray::number(reply.body.size() + (overlong ? reply.declaredExtra : 0)) + "\r\n";
            for (const auto &h : reply.headers)
                out += h.first + ": " + h.second + "\r\n";
            out += "Connection: close\r\n\r\n";
            if (reply.fault == Reply::ChunkUnended)
                out += QByteArray::number(reply.body.size(), 16) + "\r\n" + reply.body + "\r\n";
            else
                out += reply.fault == Reply::CutAnswer ? reply.body.left(reply.body.size() / 2) : reply.body;
            target->write(out);
            if (reply.fault == Reply::Overlong) {
                auto *blanks = new QTimer(target.data());
                QObject::connect(blanks, &QTimer::timeout, target.data(), [target] { target->write(" "); });
                blanks->start(reply.delayMs > 0 ? reply.delayMs : 100);
                return;
            }
            target->disconnectFromHost();
        };
        if (reply.fault == Reply::Trickle) {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " Stand-in\r\n";
            head += "Content-Type: " + reply.contentType + "\r\n";
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
            socket->write(head + reply.body.left(reply.firstBytes));
            auto timer = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(reply.firstBytes);
            QObject::connect(timer, &QTimer::timeout, socket, [target, reply, sent, timer]() {
                target->write(reply.body.mid(*sent, reply.firstBytes));
                *sent += reply.firstBytes;
                if (*sent >= reply.body.size()) {
                    timer->stop();
                    target->disconnectFromHost();
                }
            });
            timer->start(reply.delayMs);
        } else if (reply.fault == Reply::Slow)
            QTimer::singleShot(reply.delayMs, this, send);
        else
            send();
    }

    void listen(QTcpServer *server)
    {
        m_server = server;
        m_server->listen(QHostAddress::LocalHost, 0);
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this]() {
            while (QTcpSocket *socket = m_server->nextPendingConnection()) {
                ++connections;
                if (onConnect) {
                    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                    answer(socket, *onConnect);
                } else {
                    serve(socket);
                }
            }
        });
    }

    QTcpServer *m_server = nullptr;
    bool m_tls = false;
};

// A self-signed certificate for name ("DNS:other.example") made by openssl
// in folder; false when none could be made.
inline bool makeCertificate(const QString &folder, const QString &name, QSslCertificate *certificate, QSslKey *key)
{
    const QString certPath = folder + QStringLiteral("/cert.pem");
    const QString keyPath = folder + QStringLiteral("/key.pem");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", keyPath, "-out", certPath, "-days", "2",
                   "-subj", "/CN=" + name.section(QLatin1Char(':'), 1), "-addext", "subjectAltName=" + name});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return false;
    QFile certFile(certPath);
    QFile keyFile(keyPath);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
        return false;
    *certificate = QSslCertificate(&certFile, QSsl::Pem);
    *key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
    return !certificate->isNull() && !key->isNull();
}

// Settings in a temporary folder for the life of the object.
class Environment
{
public:
    Environment()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("FernhollowSoftware"));
        QCoreApplication::setApplicationName(QStringLiteral("HalvoraTest"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        clear();
    }
    void clear()
    {
        QSettings settings;
        settings.clear();
        settings.sync();
        FhLibrarySettings::apply();
    }
    // Every Google base at the one stand-in; the upload base at another
    // when given.
    static void pointAt(const Server &google, const Server *upload = nullptr)
    {
        QSettings settings;
        settings.beginGroup(QStringLiteral("google_oauth"));
        for (const char *key : {"accountbase", "apibase", "streetviewbase", "placesbase"})
            settings.setValue(QLatin1String(key), google.base());
        settings.setValue(QStringLiteral("uploadbase"), upload ? upload->base() : google.base());
        settings.setValue(QStringLiteral("clientid"), QStringLiteral("test-client.apps"));
        settings.setValue(QStringLiteral("clientsecret"), QStringLiteral("s3cr3t-value"));
        settings.sync();
        // The clients take the values the application installs from its settings.
        FhLibrarySettings::apply();
    }

private:
    QTemporaryDir m_dir;
};

// Runs the event loop until the condition holds or the timeout passes.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(2);
    }
    return true;
}

} // namespace StandIn
