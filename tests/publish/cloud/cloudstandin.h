#pragma once
// A stand-in for the maker's sign-in service and the cloud REST API on
// 127.0.0.1, plain or over TLS, run on the test's event loop. Answers come
// from a table keyed by "METHOD /path" or from a function; each answer can
// carry a fault (connection dropped, answer delayed, request body cut).
// Every request is recorded with its head and body. Also the test helpers
// the cloud tests share: settings pointing at the stand-in, a log catcher
// and a wait for handles.

#include "fhcloudconfig.h"
#include "fhlibrarysettings.h"
#include "fhprogress.h"
#include "eventwait.h"
#include "servicedeadlines.h"
#include "fhsettingkeys.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMap>
#include <QMutex>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <functional>
#include <optional>

namespace CloudTest {

using ShortDeadlines = ::ShortServiceDeadlines;

struct Request {
    QByteArray method;
    QByteArray target;
    QString path;            // decoded
    QByteArray rawPath;      // as sent
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const char *name) const { return headers.value(QByteArray(name).toLower()); }
    // Fields of a url-encoded form body.
    QMap<QString, QString> form() const
    {
        QMap<QString, QString> fields;
        QByteArray text = body;
        text.replace('+', "%20");
        for (const QByteArray &piece : text.split('&')) {
            const qsizetype eq = piece.indexOf('=');
            if (eq > 0)
                fields.insert(QUrl::fromPercentEncoding(piece.left(eq)), QUrl::fromPercentEncoding(piece.mid(eq + 1)));
        }
        return fields;
    }
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
};

struct Answer {
    // Drop: closed without an answer. CutBody: closed while the request's
    // body comes in. CutAnswer: the head promises the whole body, half of it
    // comes, then the connection closes. Silent: never answered. Drip:
    // the head at once, then one byte of the body every dripMs. Overlong:
    // the head declares declaredExtra bytes more than the body, the body
    // comes, then a blank every dripMs, never the whole. CutAfterBody: the
    // same head, the whole body, then the connection closes. ChunkUnended:
    // the body as one chunk of a chunked answer, then the connection closes
    // without the last, empty chunk.
    enum Fault { None, Drop, CutBody, CutAnswer, Silent, Drip, Overlong, CutAfterBody, ChunkUnended };
    // When the answer goes and the connection closes: once the whole
    // request came, or as soon as its head did (its body, if any, unread).
    enum Moment { AfterRequest, AfterHead };
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    Fault fault = None;
    int delayMs = 0;
    qint64 cutAfterBytes = 0; // CutBody: close once this much of the body came
    int dripMs = 100;
    qint64 declaredExtra = 100LL * 1024 * 1024; // Overlong, CutAfterBody
    Moment moment = AfterRequest;

    static Answer json(int status, const QByteArray &body)
    {
        Answer a;
        a.status = status;
        a.body = body;
        return a;
    }
    static Answer error(int status, const char *error) { return json(status, QByteArray("{\"error\":\"") + error + "\"}"); }
    static Answer drop()
    {
        Answer a;
        a.fault = Drop;
        return a;
    }
    static Answer withFault(Fault fault, int status = 200, const QByteArray &body = QByteArray())
    {
        Answer a = json(status, body);
        a.fault = fault;
        return a;
    }
};

// No Q_OBJECT: moc sees only the test files; connections use lambdas.
class Standin : public QObject
{
public:
    explicit Standin(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    // tlsFolder: where the certificate and key are made (TLS only);
    // certifiedName: the name the certificate is for.
    bool start(bool tls = false, const QString &tlsFolder = QString(),
               const QString &certifiedName = QStringLiteral("IP:127.0.0.1"))
    {
        if (tls) {
            auto *server = new QSslServer(this);
            if (!makeCertificate(tlsFolder, certifiedName))
                return false;
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificate(m_certificate);
            config.setPrivateKey(m_key);
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            m_server = server;
            connect(server, &QSslServer::pendingConnectionAvailable, this, &Standin::accept);
        } else {
            m_server = new QTcpServer(this);
            connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &Standin::accept);
        }
        m_tls = tls;
        return m_server->listen(QHostAddress::LocalHost, 0);
    }

    QString baseUrl() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? "https" : "http").arg(m_server->serverPort());
    }
    QSslCertificate certificate() const { return m_certificate; }

    void route(const QByteArray &methodAndPath, const Answer &answer) { m_routes.insert(methodAndPath, answer); }
    void clear()
    {
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_silent))
            if (socket)
                socket->abort();
        m_silent.clear();
        m_routes.clear();
        requests.clear();
        dynamic = nullptr;
        cutConnections = 0;
        connections = 0;
        onConnect.reset();
    }
    // Written to every connection as soon as it is made, before any of the
    // request is read, then the connection closes.
    std::optional<Answer> onConnect;
    int connections = 0; // made since the last clear
    // Tried before the table; an empty result falls through to it.
    std::function<std::optional<Answer>(const Request &)> dynamic;

    QList<Request> requests;
    QList<Request> requestsTo(const QString &path) const
    {
        QList<Request> found;
        for (const Request &r : requests) {
            if (r.path == path)
                found.append(r);
        }
        return found;
    }
    int cutConnections = 0; // connections closed by CutBody

private:
    void accept()
    {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            ++connections;
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            if (onConnect) {
                answer(socket, *onConnect);
                continue;
            }
            m_buffers.insert(socket, QByteArray());
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            // A later socket may get the same address: nothing of this one may stay.
            connect(socket, &QObject::destroyed, this, [this, socket] {
                m_buffers.remove(socket);
                m_pending.remove(socket);
            });
            readFrom(socket);
        }
    }

private:
    struct Pending {
        Request request;
        qint64 length = 0;
        bool headDone = false;
        Answer answer;
        bool answerChosen = false;
    };

    void readFrom(QTcpSocket *socket)
    {
        m_buffers[socket] += socket->readAll();
        QByteArray &buffer = m_buffers[socket];
        Pending &p = m_pending[socket];
        if (!p.headDone) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer.left(end).split('\n');
            const QList<QByteArray> first = lines.first().trimmed().split(' ');
            p.request.method = first.value(0);
            p.request.target = first.value(1);
            const QUrl url = QUrl::fromEncoded(p.request.target);
            p.request.rawPath = p.request.target.split('?').first();
            p.request.path = url.path(QUrl::FullyDecoded);
            p.request.query = QUrlQuery(url);
            for (int i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines.at(i).trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon > 0)
                    p.request.headers.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
            }
            p.length = p.request.header("content-length").toLongLong();
            buffer.remove(0, end + 4);
            p.headDone = true;
            p.answer = choose(p.request);
            p.answerChosen = true;
            if (p.answer.moment == Answer::AfterHead) {
                const Answer early = p.answer;
                requests.append(p.request);
                m_pending.remove(socket);
                answer(socket, early);
                return;
            }
        }
        if (p.answer.fault == Answer::CutBody && buffer.size() >= p.answer.cutAfterBytes) {
            p.request.body = buffer;
            requests.append(p.request);
            m_pending.remove(socket);
            ++cutConnections;
            socket->abort();
            return;
        }
        if (buffer.size() < p.length)
            return;
        p.request.body = buffer.left(p.length);
        buffer.clear();
        const Request request = p.request;
        // Chosen again with the body: a dynamic answer may read it.
        const Answer answer = choose(request);
        m_pending.remove(socket);
        requests.append(request);
        if (answer.fault == Answer::Drop) {
            socket->abort();
            return;
        }
        if (answer.fault == Answer::Silent) {
            m_silent.append(socket);
            return;
        }
        this->answer(socket, answer);
    }

    void answer(QTcpSocket *socket, const Answer &answer)
    {
        QPointer<QTcpSocket> guard(socket);
        if (answer.fault == Answer::Drip) {
            QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
            head += "Content-Type: " + answer.contentType + "\r\n";
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
            head += "Connection: close\r\n\r\n";
            socket->write(head);
            auto *drip = new QTimer(socket);
            auto sent = std::make_shared<qsizetype>(0);
            connect(drip, &QTimer::timeout, socket, [guard, drip, sent, body = answer.body] {
                if (!guard || *sent >= body.size()) {
                    drip->stop();
                    return;
                }
                guard->write(body.mid((*sent)++, 1));
            });
            drip->start(answer.dripMs);
            return;
        }
        auto send = [guard, answer] {
            if (!guard)
                return;
            QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
            out += "Content-Type: " + answer.contentType + "\r\n";
            for (const auto &h : answer.headers)
                out += h.first + ": " + h.second + "\r\n";
            const bool overlong = answer.fault == Answer::Overlong || answer.fault == Answer::CutAfterBody;
            if (answer.fault == Answer::ChunkUnended)
                out += "Transfer-Encoding: chunked\r\n";
            else
                out += "Content-Length: "
                       + QByteArray::number(answer.body.size() + (overlong ? answer.declaredExtra : 0)) + "\r\n";
            out += "Connection: close\r\n\r\n";
            if (answer.fault == Answer::ChunkUnended)
                out += QByteArray::number(answer.body.size(), 16) + "\r\n" + answer.body + "\r\n";
            else
                out += answer.fault == Answer::CutAnswer ? answer.body.left(answer.body.size() / 2) : answer.body;
            guard->write(out);
            if (answer.fault == Answer::Overlong) {
                auto *drip = new QTimer(guard.data());
                QObject::connect(drip, &QTimer::timeout, guard.data(), [guard] { guard->write(" "); });
                drip->start(answer.dripMs);
                return;
            }
            guard->disconnectFromHost();
        };
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, this, send);
        else
            send();
    }

    Answer choose(const Request &request)
    {
        if (dynamic) {
            if (std::optional<Answer> a = dynamic(request))
                return *a;
        }
        const QByteArray key = request.method + ' ' + request.path.toUtf8();
        if (m_routes.contains(key))
            return m_routes.value(key);
        return Answer::error(404, "not_found");
    }

    bool makeCertificate(const QString &folder, const QString &certifiedName)
    {
        const QString cert = QDir(folder).filePath(QStringLiteral("cert.pem"));
        const QString key = QDir(folder).filePath(QStringLiteral("key.pem"));
        // A folder holds the pair of one name: one made before is read again.
        if (QFileInfo::exists(cert) && QFileInfo::exists(key))
            return readCertificate(cert, key);
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                       "-subj", "/CN=" + certifiedName.section(QLatin1Char(':'), 1), "-addext",
                       "subjectAltName=" + certifiedName});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
            return false;
        return readCertificate(cert, key);
    }

    bool readCertificate(const QString &cert, const QString &key)
    {
        QFile certFile(cert);
        QFile keyFile(key);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        m_certificate = QSslCertificate(&certFile, QSsl::Pem);
        m_key = QSslKey(&keyFile, QSsl::Rsa, QSsl::Pem);
        return !m_certificate.isNull() && !m_key.isNull();
    }

    QTcpServer *m_server = nullptr;
    QList<QPointer<QTcpSocket>> m_silent; // kept open, never answered
    bool m_tls = false;
    QMap<QByteArray, Answer> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QTcpSocket *, Pending> m_pending;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

// Settings of the cloud client pointing at the stand-in: the maker site
// below "/maker", the API below "/cloud", the dashboard below "/dash".
inline void pointSettingsAt(const QString &base)
{
    QSettings settings;
    settings.setValue(FhSettingKeys::fhcloud::makersiteurl.name, base + QLatin1String("/maker/"));
    settings.setValue(FhSettingKeys::fhcloud::apibaseurl.name, base + QLatin1String("/cloud"));
    settings.setValue(FhSettingKeys::fhcloud::dashboardurl.name, base + QLatin1String("/dash"));
    settings.setValue(FhSettingKeys::fhcloud::clientid.name, QStringLiteral("client-id-0123456789abcdef0123456789abcd"));
    settings.setValue(FhSettingKeys::fhcloud::clientsecret.name, QStringLiteral("client-secret-S3cr3tS3cr3tS3cr3tS3cr3t"));
    settings.setValue(FhSettingKeys::fhcloud::scramblekey.name,
                      QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghi"));
    // The client takes the values the application installs from its settings.
    FhLibrarySettings::apply();
}

inline void useOwnSettings(const QTemporaryDir &folder, const QString &application)
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTestOrg"));
    QCoreApplication::setApplicationName(application);
}

// Every message of the process while it lives, debug lines included.
class LogCatcher
{
public:
    LogCatcher()
    {
        // A filter, not rules: the test environment's QT_LOGGING_RULES
        // would override rules and hide the debug lines to be searched.
        previousFilter() = QLoggingCategory::installFilter(&LogCatcher::enableAll);
        current() = this;
        m_previous = qInstallMessageHandler(&LogCatcher::handle);
    }
    ~LogCatcher()
    {
        QLoggingCategory::installFilter(previousFilter());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_lines.clear();
    }
    bool contains(const QString &text) const
    {
        for (const QString &line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    static QLoggingCategory::CategoryFilter &previousFilter()
    {
        static QLoggingCategory::CategoryFilter filter = nullptr;
        return filter;
    }
    static void enableAll(QLoggingCategory *category)
    {
        if (previousFilter())
            previousFilter()(category);
        category->setEnabled(QtDebugMsg, true);
    }
    static LogCatcher *&current()
    {
        static LogCatcher *catcher = nullptr;
        return catcher;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        LogCatcher *c = current();
        if (!c)
            return;
        {
            QMutexLocker lock(&c->m_mutex);
            c->m_lines.append(message);
        }
        if (type != QtDebugMsg && c->m_previous)
            c->m_previous(type, context, message);
    }
    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// Waits until the handle has finished; false on a timeout.
inline bool waitFor(const FhAsyncProgressSPtr &handle, int timeoutMs = 15000)
{
    if (!handle)
        return false;
    return FhTest::waitUntil([&] { return handle->isFinished(); }, timeoutMs);
}

// Every text of every argument of every emission of the spy.
inline QString spyText(const QSignalSpy &spy)
{
    QString text;
    for (const QList<QVariant> &args : spy) {
        for (const QVariant &v : args)
            text += v.toString() + QLatin1Char('\n');
    }
    return text;
}

// What a cloud client test case owns from start to end: its own settings
// folder, a stand-in the settings point at, and a log catcher.
struct CloudCase
{
    QTemporaryDir m_settingsDir;
    Standin m_standin;
    // Made in startCase: the test runner installs its own handler first.
    QScopedPointer<LogCatcher> m_log;

    // For initTestCase; false when the folder or the stand-in failed.
    bool startCase(const QString &application)
    {
        if (!m_settingsDir.isValid())
            return false;
        m_log.reset(new LogCatcher);
        useOwnSettings(m_settingsDir, application);
        if (!m_standin.start())
            return false;
        pointSettingsAt(m_standin.baseUrl());
        return true;
    }
};

} // namespace CloudTest
