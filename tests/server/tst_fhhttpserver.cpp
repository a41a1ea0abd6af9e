#include "fhhttpserver.h"
#include "fhservedorigin.h"
#include "fhhttpserverhandler.h"
#include "servertestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace FhServerTest;

namespace {

// Takes GET paths that begin with its route and POSTs to it, answering with
// its name, the path and what it received.
class RouteHandler : public FhHttpServerHandler
{
public:
    RouteHandler(const QString &route, const QByteArray &name)
        : m_route(route)
        , m_name(name)
    {
    }
    bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params) override
    {
        if (!path.startsWith(m_route))
            return false;
        answer(socket, "GET " + path.toUtf8() + " " + params.value("q").toUtf8());
        return true;
    }
    bool handlePost(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params) override
    {
        if (!path.startsWith(m_route))
            return false;
        QByteArray fields;
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            fields += it.key().toUtf8() + '=' + it.value().toUtf8() + ';';
        answer(socket, "POST " + path.toUtf8() + " " + fields);
        return true;
    }

private:
    void answer(QTcpSocket *socket, const QByteArray &text)
    {
        socket->write(statusHeader(200, QStringLiteral("text/plain")) + m_name + ": " + text);
        socket->flush();
    }
    QString m_route;
    QByteArray m_name;
};

// Clients on threads of their own that each send their request for the
// large file, then neither read nor close until released; a small receive
// buffer makes the stall come at once.
std::vector<std::thread> stalledClients(quint16 port, bool tls, int count, std::atomic<bool> &release,
                                        std::atomic<int> &requested)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([port, tls, &release, &requested] {
            QSslSocket socket;
            socket.setPeerVerifyMode(QSslSocket::VerifyNone);
            socket.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16 * 1024);
            if (tls)
                socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
            else
                socket.connectToHost(QHostAddress::LocalHost, port);
            if (tls ? socket.waitForEncrypted(30000) : socket.waitForConnected(30000)) {
                socket.write("GET /files/big.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
                socket.waitForBytesWritten(5000);
            }
            ++requested;
            while (!release)
                QThread::msleep(50);
            socket.abort();
        });
    }
    return threads;
}

// Stalls that many clients on the server's large file, takes the resident
// growth over before every 100 ms for samples times while they hang, then
// lets them go and waits until the server has dropped them.
void peakWhileStalled(FhHttpServer &server, bool tls, int clients, int samples, qint64 before, qint64 &peak)
{
    std::atomic<bool> release{false};
    std::atomic<int> requested{0};
    std::vector<std::thread> threads = stalledClients(server.serverPort(), tls, clients, release, requested);
    // A failed check returns early; the clients go all the same.
    const auto letGo = qScopeGuard([&] {
        release = true;
        for (std::thread &thread : threads)
            thread.join();
    });
    QTRY_COMPARE_WITH_TIMEOUT(requested.load(), clients, 60000);
    peak = 0;
    for (int i = 0; i < samples; ++i) {
        QTest::qWait(100);
        peak = qMax(peak, residentKib() - before);
    }
    QCOMPARE(server.activeConnections(), clients);
}

struct Client {
    QTcpSocket *socket;
    QByteArray data;
    bool done = false;
};

} // namespace

class TestFhHttpServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void handlersInOrder_data();
    void handlersInOrder();
    void removedHandlerIsNotAsked();
    void otherMethods_data();
    void otherMethods();
    void unanswered_data();
    void unanswered();
    void refusedHeads_data();
    void refusedHeads();
    void closingPeerEndsThread();
    void neverReadingClientIsDropped();
    void manyConnections_data();
    void manyConnections();
    void threadsAreCapped();
    void slowHeadsDoNotStarveOthers();
    void slowHeadServedWhenNotCrowded();
    void idleThreadsEnd();
    void retiredServerLivesUntilLastConnection();
    void tls();
    void tlsHandshakeFailureEndsConnection();
    void tlsNonReadingClientsStayBounded();
    void stalledClientsGiveMemoryBack_data();
    void stalledClientsGiveMemoryBack();
    void connectionCapFollowsTheLimit_data();
    void connectionCapFollowsTheLimit();
    void softLimitIsRaised();
    void floodPastTheLimitIsRefused();
    void refusedClientReadsItsAnswer_data();
    void refusedClientReadsItsAnswer();

private:
    QTemporaryDir m_dir;
    FhHttpServer *m_server = nullptr;
    RouteHandler m_first{QStringLiteral("/fhoa"), "first"};
    RouteHandler m_second{QStringLiteral("/oa"), "second"};
    QString m_folder;
    QString m_prefix = QStringLiteral("files");
};

void TestFhHttpServer::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // As the program does at its start: the clients of this process share
    // its descriptors with the server.
    FhHttpServer::raiseOpenFileLimit();
    // The TLS pair is looked up in the data folders: point them here.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_fhhttpserver"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
    m_folder = m_dir.filePath("files");
    QDir().mkpath(m_folder);
    QFile small(m_folder + "/small.bin");
    QVERIFY(small.open(QIODevice::WriteOnly));
    for (int i = 0; i < 4000; ++i)
        small.putChar(char('a' + i % 26));
    small.close();
    QFile big(m_folder + "/big.bin");
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(64 * 1024 * 1024));
}

void TestFhHttpServer::init()
{
    m_server = new FhHttpServer(this);
    m_server->addHandler(&m_first);
    m_server->addHandler(&m_second);
    m_server->setBasePath(m_prefix, m_folder);
    QVERIFY(m_server->listen(QHostAddress::LocalHost, 0));
}

void TestFhHttpServer::cleanup()
{
    // Every connection thread has ended: nothing is left behind.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 0, 30000);
    delete m_server;
}

void TestFhHttpServer::handlersInOrder_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("first-handler") << QByteArray("GET /fhoa/done?q=a%20b HTTP/1.1\r\nHost: localhost\r\n\r\n")
                                   << QByteArray("first: GET /fhoa/done a b");
    QTest::newRow("second-handler") << QByteArray("GET /oa?q=1&q=2 HTTP/1.1\r\nHost: localhost\r\n\r\n") << QByteArray("second: GET /oa 2");
    // The sign-in callbacks answer on the server's own host: a page of a
    // folder's origin would read what they say.
    QTest::newRow("handlers-answer-on-the-loopback-address")
        << QByteArray("GET /oa?q=1 HTTP/1.1\r\nHost: 127.0.0.1:8090\r\n\r\n") << QByteArray("second: GET /oa 1");
    QTest::newRow("no-handler-on-a-folder-origin")
        << QByteArray("GET /fhoa/done?q=1 HTTP/1.1\r\nHost: " + FhServedOrigin::hostOf(QStringLiteral("files"))
                      + ":8090\r\nSec-Fetch-Mode: cors\r\n\r\n")
        << QByteArray("File not found: /fhoa/done<br>\n<a href='/'>index</a></pre></body></html>\n");
    QTest::newRow("no-post-handler-on-a-folder-origin")
        << QByteArray("POST /fhoa HTTP/1.1\r\nHost: " + FhServedOrigin::hostOf(QStringLiteral("files"))
                      + "\r\nContent-Length: 3\r\n\r\na=1")
        << QByteArray("File not found: /fhoa\n");
    QTest::newRow("head-goes-to-handleGet") << QByteArray("HEAD /oa/done HTTP/1.1\r\nHost: localhost\r\n\r\n")
                                            << QByteArray("second: GET /oa/done ");
    QTest::newRow("post-fields") << QByteArray("POST /fhoa HTTP/1.1\r\nHost: localhost\r\nContent-Length: 16\r\n\r\na=1+2&b=%26&flag")
                                 << QByteArray("first: POST /fhoa =flag;a=1 2;b=&;");
    QTest::newRow("post-nobody-takes") << QByteArray("POST /nothing HTTP/1.1\r\nHost: localhost\r\n\r\nx=1")
                                       << QByteArray("HTTP/1.0 404 Not Found\r\nConnection: close\r\n"
                                                     + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage)
                                                     + "Content-Type: text/html; charset=\"utf-8\"\r\n\r\n"
                                                       "File not found: /nothing\n");
    QTest::newRow("post-path-escaped") << QByteArray("POST /%3Cscript%3E HTTP/1.1\r\nHost: localhost\r\n\r\nx=1")
                                       << QByteArray("HTTP/1.0 404 Not Found\r\nConnection: close\r\n"
                                                     + FhServedOrigin::headerLines(FhServedOrigin::Policy::ServerPage)
                                                     + "Content-Type: text/html; charset=\"utf-8\"\r\n\r\n"
                                                       "File not found: /&lt;script&gt;\n");
    QTest::newRow("get-falls-to-static") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\nRange: bytes=0-3\r\n\r\n")
                                         << QByteArray("abcd");
    // RFC 9112, 2.2: empty lines before the request line are passed over.
    QTest::newRow("empty-line-before-request-line") << QByteArray("\r\nGET /oa?q=1 HTTP/1.1\r\nHost: localhost\r\n\r\n")
                                                    << QByteArray("second: GET /oa 1");
    QTest::newRow("empty-lines-before-request-line") << QByteArray("\r\n\r\n\r\nGET /files/small.bin HTTP/1.1\r\nHost: localhost\r\nRange: bytes=0-3\r\n\r\n")
                                                     << QByteArray("abcd");
}

void TestFhHttpServer::otherMethods_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("options") << QByteArray("OPTIONS / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QTest::newRow("options-asterisk") << QByteArray("OPTIONS * HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QTest::newRow("put-with-body") << QByteArray("PUT /files/small.bin HTTP/1.1\r\nHost: localhost\r\nContent-Length: 3\r\n\r\nabc");
    QTest::newRow("delete") << QByteArray("DELETE /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QTest::newRow("patch") << QByteArray("PATCH /fhoa HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QTest::newRow("trace") << QByteArray("TRACE / HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QTest::newRow("lower-case-get") << QByteArray("get /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
}

void TestFhHttpServer::otherMethods()
{
    QFETCH(QByteArray, request);
    const Answer a = exchange(m_server->serverPort(), request);
    QCOMPARE(a.status, 405);
    QCOMPARE(a.header("Allow"), QByteArray("GET, HEAD"));
    QCOMPARE(a.header("Content-Length").toLongLong(), qint64(a.body.size()));
    // Neither a handler nor the file answered.
    QVERIFY(!a.body.contains("first:"));
    QVERIFY(!a.body.contains("abcdef"));
    QCOMPARE(QFileInfo(m_folder + "/small.bin").size(), qint64(4000));
}

void TestFhHttpServer::handlersInOrder()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, expected);
    const Answer a = exchange(m_server->serverPort(), request);
    if (expected.isEmpty())
        QVERIFY(!a.answered);
    else if (expected.startsWith("HTTP/"))
        QCOMPARE(a.raw, expected);
    else
        QVERIFY2(a.raw.endsWith(expected), a.raw.constData());
}

void TestFhHttpServer::removedHandlerIsNotAsked()
{
    m_server->removeHandler(&m_first);
    const Answer a = exchange(m_server->serverPort(), "GET /fhoa HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QCOMPARE(a.status, 200);
    QVERIFY(a.body.contains("List of prefixes")); // the root index instead
    QCOMPARE(m_server->handlers(), QList<FhHttpServerHandler *>{&m_second});
}

void TestFhHttpServer::unanswered_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("head-never-finished") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: x");
    // Empty lines alone are no request: the head timeout ends the connection.
    QTest::newRow("no-request-line-unanswered") << QByteArray("\r\n");
}

void TestFhHttpServer::refusedHeads_data()
{
    // Heads that break RFC 9112 are answered at once with their status, and
    // a host that is not this machine's gets 403 however it is written.
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::newRow("bare-lf-head") << QByteArray("GET /files/small.bin HTTP/1.1\n\n") << 400;
    QTest::newRow("oversized-line") << QByteArray("GET /" + QByteArray(70 * 1024, 'a')) << 431;
    QByteArray padded = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 2000; ++i)
        padded += "X-Pad: 0123456789012345678901234567890\r\n";
    QTest::newRow("oversized-head") << padded << 431;
    // The limit holds for the whole head, its closing empty line included:
    // served at the limit, refused one byte over.
    const auto headOf = [](qsizetype size, int lines) {
        QByteArray head = "GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n";
        const QByteArray name = "X-Pad: ";
        const qsizetype fill = size - head.size() - 2 - lines * (name.size() + 2);
        for (int i = 0; i < lines; ++i)
            head += name + QByteArray(fill / lines + (i < fill % lines ? 1 : 0), 'p') + "\r\n";
        return head + "\r\n";
    };
    const qsizetype limit = FhHttpServer::maxHeadBytes;
    QTest::newRow("head-at-the-limit") << headOf(limit, 1) << 200;
    QTest::newRow("head-one-byte-over") << headOf(limit + 1, 1) << 431;
    QTest::newRow("many-lines-at-the-limit") << headOf(limit, 900) << 200;
    QTest::newRow("many-lines-one-byte-over") << headOf(limit + 1, 900) << 431;
    QTest::newRow("host-without-blank") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost:evil.example\r\n\r\n") << 403;
    QTest::newRow("tab-before-colon") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost\t: evil.example\r\n\r\n") << 400;
    QTest::newRow("two-host-lines")
        << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: evil.example\r\nHost: localhost\r\n\r\n") << 400;
    QTest::newRow("absolute-target-foreign-host")
        << QByteArray("GET http://evil.example/files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n") << 403;
    QTest::newRow("absolute-target-local-host")
        << QByteArray("GET http://localhost/files/small.bin HTTP/1.1\r\nHost: evil.example\r\n\r\n") << 200;
    QTest::newRow("request-line-inside-head")
        << QByteArray("GET /fhoa HTTP/1.1\r\nHost: localhost\r\nGET /files/small.bin HTTP/1.1\r\n\r\n") << 400;
    // RFC 9112, 3.2: HTTP/1.1 names its host, and a Host value is a host
    // and a port of digits, nothing else.
    QTest::newRow("http-1.1-without-host") << QByteArray("GET /files/small.bin HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("empty-host") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost:\r\n\r\n") << 400;
    QTest::newRow("blank-host") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost:  \r\n\r\n") << 400;
    QTest::newRow("port-naming-a-host")
        << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: localhost:evil.example\r\n\r\n") << 400;
    QTest::newRow("port-with-letters") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: localhost:80a\r\n\r\n") << 400;
    QTest::newRow("port-past-65535") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: localhost:65536\r\n\r\n") << 400;
    QTest::newRow("two-ports") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: 127.0.0.1:80:90\r\n\r\n") << 400;
    QTest::newRow("host-with-userinfo") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: evil@localhost\r\n\r\n") << 400;
    QTest::newRow("absolute-target-port-naming-a-host")
        << QByteArray("GET http://localhost:evil.example/files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n") << 400;
    QTest::newRow("http-1.0-without-host") << QByteArray("GET /files/small.bin HTTP/1.0\r\n\r\n") << 200;
    QTest::newRow("empty-port") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: localhost:\r\n\r\n") << 200;
    QTest::newRow("ipv6-loopback") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: [::1]:8090\r\n\r\n") << 200;
    QTest::newRow("folder-origin")
        << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: " + FhServedOrigin::hostOf(QStringLiteral("files"))
                      + ":8090\r\n\r\n")
        << 200;
}

void TestFhHttpServer::refusedHeads()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    // The head timeout is long: an answer that comes, comes at once.
    const Answer a = exchange(m_server->serverPort(), request, 20000);
    QTEST(a.status, "status");
    QVERIFY2(a.msElapsed < 10000, QByteArray::number(a.msElapsed).constData());
    QCOMPARE(a.body.contains("abcdef"), status == 200);
    QVERIFY(!a.body.contains("first:"));
    if (status == 400 || status == 431)
        QCOMPARE(a.header("Content-Length").toLongLong(), qint64(a.body.size()));
}

void TestFhHttpServer::unanswered()
{
    QFETCH(QByteArray, request);
    m_server->setTimeouts(500, 30000);
    // The client keeps the connection open; the server closes it unanswered.
    const Answer a = exchange(m_server->serverPort(), request, 20000);
    QVERIFY(!a.answered);
    QVERIFY2(a.msElapsed < 15000, QByteArray::number(a.msElapsed).constData());
}

void TestFhHttpServer::closingPeerEndsThread()
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET / HTTP/1.1\r\n");
    QTRY_COMPARE(m_server->activeConnections(), 1);
    socket.close();
    // Well before the 30 s head timeout.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 0, 10000);
}

void TestFhHttpServer::neverReadingClientIsDropped()
{
    m_server->setTimeouts(30000, 1000);
    QTcpSocket socket;
    socket.setReadBufferSize(1);
    socket.connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    QVERIFY(socket.waitForConnected(5000));
    socket.write("GET /files/big.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
    socket.flush();
    QTRY_COMPARE(m_server->activeConnections(), 1);
    // The client reads nothing: the server gives up after the write stalls.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 0, 20000);
}

void TestFhHttpServer::manyConnections_data()
{
    QTest::addColumn<int>("speedLimit");
    QTest::newRow("unlimited") << 0;
    QTest::newRow("limited-2000-kbyte") << 2000;
}

void TestFhHttpServer::manyConnections()
{
    QFETCH(int, speedLimit);
    m_server->setSpeedLimit(speedLimit);
    const int count = 500;
    QFile file(m_folder + "/small.bin");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected = file.readAll();
    std::vector<Client> clients(count);
    int finished = 0;
    QElapsedTimer timer;
    timer.start();
    for (Client &client : clients) {
        client.socket = new QTcpSocket(this);
        connect(client.socket, &QTcpSocket::connected, this, [&client] {
            client.socket->write("GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
        });
        connect(client.socket, &QTcpSocket::readyRead, this, [&client] { client.data += client.socket->readAll(); });
        connect(client.socket, &QTcpSocket::disconnected, this, [&client, &finished] {
            client.data += client.socket->readAll();
            client.done = true;
            ++finished;
        });
        client.socket->connectToHost(QHostAddress::LocalHost, m_server->serverPort());
    }
    QTRY_COMPARE_WITH_TIMEOUT(finished, count, 120000);
    const qint64 elapsed = timer.elapsed();
    for (const Client &client : clients) {
        const Answer a = parseAnswer(client.data);
        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, expected);
        client.socket->deleteLater();
    }
    if (speedLimit > 0) {
        // The limit holds for the server as a whole: 500 answers of about
        // 4.2 kB at 2000 kB/s take at least about a second.
        const qint64 bytes = qint64(count) * clients.front().data.size();
        const qint64 minimumMs = bytes * 1000 / (qint64(speedLimit) * 1000);
        QVERIFY2(elapsed >= minimumMs * 85 / 100, QByteArray::number(elapsed).constData());
    }
}

void TestFhHttpServer::threadsAreCapped()
{
    // (Twice four idle connections time out in turn before the request; the
    // head timeout outlasts the check that no fifth is taken meanwhile.)
    m_server->setMaxConnections(4);
    m_server->setTimeouts(700, 30000);
    QList<QTcpSocket *> idle;
    for (int i = 0; i < 8; ++i) {
        auto *socket = new QTcpSocket(this);
        socket->connectToHost(QHostAddress::LocalHost, m_server->serverPort());
        idle.append(socket);
    }
    QTRY_COMPARE(m_server->activeConnections(), 4);
    QTest::qWait(300);
    QCOMPARE(m_server->activeConnections(), 4);
    // A request behind the idle ones is served once they have timed out.
    const Answer a = exchange(m_server->serverPort(), "GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n", 30000);
    QCOMPARE(a.status, 200);
    qDeleteAll(idle);
}

void TestFhHttpServer::slowHeadsDoNotStarveOthers()
{
    // More slow clients than threads: each sends a byte of a head that never
    // ends every 300 ms, and connects again when dropped. The head timeout is
    // longer than the wait below, so only the crowded rule can let the
    // request through.
    m_server->setMaxConnections(8);
    m_server->setTimeouts(120000, 30000);
    const quint16 port = m_server->serverPort();
    QList<QTcpSocket *> slow;
    for (int i = 0; i < 12; ++i) {
        auto *socket = new QTcpSocket(this);
        connect(socket, &QTcpSocket::disconnected, socket, [socket, port] {
            socket->connectToHost(QHostAddress::LocalHost, port);
        }, Qt::QueuedConnection);
        socket->connectToHost(QHostAddress::LocalHost, port);
        slow.append(socket);
    }
    const auto dropSlow = qScopeGuard([&slow] {
        for (QTcpSocket *socket : std::as_const(slow)) {
            socket->disconnect();
            socket->abort();
            delete socket;
        }
    });
    QTimer drip;
    connect(&drip, &QTimer::timeout, this, [&slow] {
        for (QTcpSocket *socket : std::as_const(slow)) {
            if (socket->state() == QAbstractSocket::ConnectedState)
                socket->write(socket->property("sent").toBool() ? "a" : "GET /files/small.bin HTTP/1.1\r\nX-Slow: ");
            socket->setProperty("sent", socket->state() == QAbstractSocket::ConnectedState);
        }
    });
    drip.start(300);
    QTRY_COMPARE(m_server->activeConnections(), 8);
    QVERIFY(m_server->crowded());
    const Answer a = exchange(port, "GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n", 60000);
    QCOMPARE(a.status, 200);
    QCOMPARE(a.body.size(), 4000);
}

void TestFhHttpServer::slowHeadServedWhenNotCrowded()
{
    // Away from the limit a slow head keeps the full head timeout.
    m_server->setTimeouts(30000, 30000);
    const quint16 port = m_server->serverPort();
    const QByteArray raw = offThread([port] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return QByteArray();
        // The head's parts 800 ms apart: it takes longer than a crowded
        // server's head timeout.
        static_assert(3 * 800 > FhHttpServer::crowdedHeadMs);
        bool first = true;
        for (const char *part : {"GET /files/", "small.bin HTTP/1.1\r", "\nHost: localhost\r\n\r", "\n"}) {
            if (!first)
                QThread::msleep(800);
            first = false;
            socket.write(part);
            socket.waitForBytesWritten(1000);
        }
        QByteArray data;
        while (socket.waitForReadyRead(10000))
            data += socket.readAll();
        return data;
    });
    QCOMPARE(parseAnswer(raw).status, 200);
}

void TestFhHttpServer::idleThreadsEnd()
{
    // Connection threads wait a while for the next connection, then end: a
    // burst leaves no thread behind, and later requests are still served.
    // Connection threads of this process, found by their name.
    const auto threadCount = [] {
        int count = 0;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("FhWebClient"))
                ++count;
        }
        return count;
    };
    // Threads of earlier servers may still be on their way out.
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), 0, 15000);
    const quint16 port = m_server->serverPort();
    const QList<int> statuses = offThread([port] {
        std::vector<std::future<QByteArray>> burst;
        for (int i = 0; i < 8; ++i)
            burst.push_back(std::async(std::launch::async, [port] {
                return exchangeBlocking(port, "GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
            }));
        QList<int> result;
        for (auto &answer : burst)
            result.append(parseAnswer(answer.get()).status);
        for (int i = 0; i < 8; ++i)
            result.append(parseAnswer(exchangeBlocking(port, "GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n")).status);
        return result;
    });
    QCOMPARE(statuses, QList<int>(16, 200));
    QVERIFY(threadCount() > 0);
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), 0, 15000);
    QCOMPARE(get(port, "/files/small.bin").status, 200);
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), 0, 15000);
}

void TestFhHttpServer::retiredServerLivesUntilLastConnection()
{
    QPointer<FhHttpServer> old = new FhHttpServer;
    old->addHandler(&m_first);
    QVERIFY(old->listen(QHostAddress::LocalHost, 0));
    const quint16 oldPort = old->serverPort();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, oldPort);
    QVERIFY(socket.waitForConnected(5000));
    QTRY_COMPARE(old->activeConnections(), 1);

    FhHttpServer successor;
    successor.shareHandlersWith(old);
    old->retire();
    QVERIFY(!old->isListening());
    QTest::qWait(100);
    QVERIFY(!old.isNull());
    // The open connection is still served by the old server.
    socket.write("GET /fhoa/x HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QTRY_VERIFY(socket.state() == QAbstractSocket::UnconnectedState || socket.bytesAvailable() > 0);
    QTRY_VERIFY(old.isNull());
    QVERIFY(successor.handlers().contains(&m_first));
}

void TestFhHttpServer::tls()
{
    const QString folder = m_dir.filePath("data/HalvoraTests/tst_fhhttpserver/sslserver");
    QVERIFY(makeTlsPair(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(FhHttpServer::sslFolder(), folder);

    FhHttpServer server;
    server.setUseSsl(true);
    server.setBasePath(m_prefix, m_folder);
    QVERIFY(!server.certificate().isNull());
    QVERIFY(!server.privateKey().isNull());
    QVERIFY(server.tlsWarning().contains("key.pem"));
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    const quint16 port = server.serverPort();
    const QByteArray raw = offThread([port] {
        QSslSocket socket;
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        if (!socket.waitForEncrypted(20000))
            return QByteArray("no handshake: ") + socket.errorString().toUtf8();
        socket.write("GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\nRange: bytes=0-9\r\n\r\n");
        QByteArray data;
        for (;;) {
            const QByteArray got = socket.readAll();
            data += got;
            if (got.isEmpty() && !socket.waitForReadyRead(5000))
                break;
        }
        return data;
    });
    const Answer a = parseAnswer(raw);
    QCOMPARE(a.status, 206);
    QCOMPARE(a.body, QByteArray("abcdefghij"));

    // A standard client too.
    int code = -1;
    const QByteArray out = runProgram(QStringLiteral("curl"),
                                      {"-sk", QStringLiteral("https://localhost:%1/files/small.bin").arg(port)}, 30000, &code);
    QCOMPARE(code, 0);
    QCOMPARE(out.size(), 4000);

    QVERIFY(QFile::setPermissions(folder + "/key.pem", QFile::ReadOwner | QFile::WriteOwner));
    FhHttpServer privateKeyServer;
    QVERIFY(privateKeyServer.tlsWarning().isEmpty());
    QTRY_COMPARE(server.activeConnections(), 0);
    QDir(folder).removeRecursively();
}

void TestFhHttpServer::tlsHandshakeFailureEndsConnection()
{
    // No "sslserver" folder: no certificate, every handshake fails.
    QVERIFY(FhHttpServer::sslFolder().isEmpty());
    FhHttpServer server;
    server.setUseSsl(true);
    server.setTimeouts(3000, 3000);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const Answer plain = exchange(server.serverPort(), "GET / HTTP/1.1\r\nHost: localhost\r\n\r\n", 20000);
    QVERIFY(!plain.raw.contains("HTTP/1."));
    const quint16 port = server.serverPort();
    const bool encrypted = offThread([port] {
        QSslSocket socket;
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        return socket.waitForEncrypted(10000);
    });
    QVERIFY(!encrypted);
    QTRY_COMPARE_WITH_TIMEOUT(server.activeConnections(), 0, 10000);
}

void TestFhHttpServer::tlsNonReadingClientsStayBounded()
{
    // Clients that stop reading a large file over TLS: what the server
    // queues for each stays bounded, encrypted bytes included, instead of
    // growing to the whole file.
    const QString folder = m_dir.filePath("data/HalvoraTests/tst_fhhttpserver/sslserver");
    QVERIFY(makeTlsPair(folder, QFile::ReadOwner | QFile::WriteOwner));
    FhHttpServer server;
    server.setUseSsl(true);
    server.setTimeouts(30000, 60000);
    server.setBasePath(m_prefix, m_folder);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const qint64 before = residentKib();
    constexpr int clients = 4;
    // Long enough for the whole 64 MB file to be read and encrypted for
    // every client if nothing held the server back.
    qint64 peak = 0;
    peakWhileStalled(server, true, clients, 40, before, peak);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(server.activeConnections(), 0, 30000);
    QDir(folder).removeRecursively();
    // Without a bound this is clients times the file (256 MB and more).
    // AddressSanitizer's allocator keeps freed buffers in quarantine and adds
    // shadow memory, so under it the resident size measures the sanitizer.
#ifndef __SANITIZE_ADDRESS__
    QVERIFY2(peak < 48 * 1024, QByteArray::number(peak).constData());
#else
    Q_UNUSED(peak);
#endif
}

void TestFhHttpServer::stalledClientsGiveMemoryBack_data()
{
    QTest::addColumn<bool>("tls");
    QTest::addColumn<int>("speedLimit"); // kByte/s, 0: none
    QTest::newRow("tls") << true << 0;
    QTest::newRow("tls-limited") << true << 100000;
    QTest::newRow("plain-limited") << false << 100000;
}

void TestFhHttpServer::stalledClientsGiveMemoryBack()
{
    // Many clients stop reading a large file: each costs the server at most
    // its bounded queue, and once they are gone the memory is given back.
    QFETCH(bool, tls);
    QFETCH(int, speedLimit);
    const QString folder = m_dir.filePath("data/HalvoraTests/tst_fhhttpserver/sslserver");
    if (tls)
        QVERIFY(makeTlsPair(folder, QFile::ReadOwner | QFile::WriteOwner));
    const auto removePair = qScopeGuard([folder] { QDir(folder).removeRecursively(); });
    FhHttpServer server;
    server.setUseSsl(tls);
    server.setSpeedLimit(speedLimit);
    server.setTimeouts(30000, 60000);
    server.setBasePath(m_prefix, m_folder);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    // Settle what the first TLS connection sets up once for the process.
    QCOMPARE(offThread([port, tls] {
                 QSslSocket socket;
                 socket.setPeerVerifyMode(QSslSocket::VerifyNone);
                 if (tls)
                     socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
                 else
                     socket.connectToHost(QHostAddress::LocalHost, port);
                 if (!(tls ? socket.waitForEncrypted(30000) : socket.waitForConnected(30000)))
                     return 0;
                 socket.write("GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
                 QByteArray raw;
                 while (socket.waitForReadyRead(5000))
                     raw += socket.readAll();
                 return parseAnswer(raw).status;
             }),
             200);
    QTRY_COMPARE_WITH_TIMEOUT(server.activeConnections(), 0, 30000);
    const qint64 before = residentKib();
    constexpr int clients = 24;
    qint64 peak = 0;
    peakWhileStalled(server, tls, clients, 30, before, peak);
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(server.activeConnections(), 0, 30000);
    QTest::qWait(200);
    const qint64 after = residentKib() - before;
    qInfo("stalled clients %d: peak growth %lld KiB, left after they went %lld KiB", clients, peak, after);
    // 256 KB queued per client, with room for the TLS state and thread of
    // both ends (the clients run in this process too); without the bound a
    // TLS client held about 2 MB. Under AddressSanitizer or ThreadSanitizer
    // the resident size measures their shadow memory (and ASan's quarantine)
    // instead.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    QVERIFY2(peak < clients * 1024, QByteArray::number(peak).constData());
    QVERIFY2(after < 12 * 1024, QByteArray::number(after).constData());
#endif
}

void TestFhHttpServer::connectionCapFollowsTheLimit_data()
{
    // What the open-file limit leaves beside the reserve (256, or a quarter
    // of the limit when that is more), three descriptors a connection.
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<int>("cap");
    QTest::newRow("usual-1024") << qint64(1024) << (1024 - 256) / 3;
    QTest::newRow("4096") << qint64(4096) << (4096 - 1024) / 3;
    QTest::newRow("barely-past-the-reserve") << qint64(300) << (300 - 256) / 3;
    QTest::newRow("below-the-reserve") << qint64(100) << 1;
    QTest::newRow("unknown") << qint64(-1) << (65536 - 16384) / 3;
}

void TestFhHttpServer::connectionCapFollowsTheLimit()
{
    QFETCH(qint64, limit);
    QTEST(FhHttpServer::connectionCapFor(limit), "cap");
}

void TestFhHttpServer::softLimitIsRaised()
{
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    const auto restore = qScopeGuard([before] { ::setrlimit(RLIMIT_NOFILE, &before); });
    rlimit lowered = before;
    lowered.rlim_cur = qMin<rlim_t>(512, before.rlim_max);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const qint64 wanted = before.rlim_max == RLIM_INFINITY
        ? FhHttpServer::maxOpenFileLimit
        : qMin<qint64>(qint64(before.rlim_max), FhHttpServer::maxOpenFileLimit);
    QCOMPARE(FhHttpServer::raiseOpenFileLimit(), wanted);
    rlimit after{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &after), 0);
    QCOMPARE(qint64(after.rlim_cur), wanted);
}

void TestFhHttpServer::floodPastTheLimitIsRefused()
{
    // Under a soft limit of 512 descriptors, another process opens 400
    // connections at once and sends nothing. The server takes what the
    // limit allows and answers the rest with 503 at once, instead of
    // starting a thread (and its wake-up pipe) for each until the process
    // runs out of descriptors and aborts; at its cap it is crowded, so it
    // drops silent ones it took until there is room, and serves a request
    // while the flood still holds the rest.
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < 1024)
        QSKIP("the hard open-file limit is below what the clients need");
    const auto restore = qScopeGuard([before] { ::setrlimit(RLIMIT_NOFILE, &before); });
    rlimit lowered = before;
    lowered.rlim_cur = 512;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const int cap = FhHttpServer::connectionCapFor(512);
    QCOMPARE(FhHttpServer::processConnectionCap(), cap);
    m_server->setTimeouts(20000, 30000);
    const quint16 port = m_server->serverPort();
    constexpr int clients = 400;

    int report[2];
    QCOMPARE(::pipe(report), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Plain system calls only: this is a copy of a threaded process.
        ::close(report[0]);
        rlimit own = before;
        own.rlim_cur = own.rlim_max == RLIM_INFINITY ? 4096 : qMin<rlim_t>(own.rlim_max, 4096);
        ::setrlimit(RLIMIT_NOFILE, &own);
        std::vector<pollfd> fds;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < clients; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                ::_exit(3);
            fds.push_back({fd, POLLIN, 0});
        }
        // Five seconds for the answers and ends to come.
        int ended = 0, told = 0;
        timespec start{}, now{};
        ::clock_gettime(CLOCK_MONOTONIC, &start);
        do {
            ::poll(fds.data(), nfds_t(fds.size()), 100);
            for (pollfd &entry : fds) {
                if (entry.fd < 0 || !(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char answer[64] = {};
                const ssize_t got = ::recv(entry.fd, answer, sizeof answer - 1, MSG_DONTWAIT);
                if (got > 0 && std::strncmp(answer, "HTTP/1.1 503", 12) == 0)
                    ++told;
                // Ended: poll passes over it from now on (the socket stays open).
                entry.fd = -1;
                ++ended;
            }
            ::clock_gettime(CLOCK_MONOTONIC, &now);
        } while (ended < clients && now.tv_sec - start.tv_sec < 5);
        const int counts[2] = {ended, told};
        [[maybe_unused]] const ssize_t n = ::write(report[1], counts, sizeof counts);
        for (;;)
            ::pause();
    }
    ::close(report[1]);
    const auto reap = qScopeGuard([child, &report] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(report[0]);
    });
    // While the flood lasts, the process stays within its limit.
    int counts[2] = {-1, -1};
    int peakDescriptors = 0;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        pollfd done{report[0], POLLIN, 0};
        if (::poll(&done, 1, 0) > 0) {
            QCOMPARE(::read(report[0], counts, sizeof counts), qint64(sizeof counts));
            break;
        }
        QVERIFY2(FhHttpServer::processConnections() <= cap, QByteArray::number(FhHttpServer::processConnections()));
        peakDescriptors = qMax(peakDescriptors, int(QDir(QStringLiteral("/proc/self/fd")).count()));
        // Short turns: the connection threads open descriptors between them.
        waitingTurn(2);
    }
    qInfo("cap %d: %d of %d connections ended (%d with 503), peak %d descriptors", cap, counts[0], clients,
          counts[1], peakDescriptors);
    QVERIFY2(counts[0] >= 0, "the flooding process did not report");
    QCOMPARE(counts[1], clients - cap);
    // Some of those it took were dropped for being silent near the cap.
    QVERIFY2(counts[0] > clients - cap, QByteArray::number(counts[0]));
    QVERIFY2(peakDescriptors < 512, QByteArray::number(peakDescriptors));
    QVERIFY(m_server->activeConnections() > 0);
    const Answer during = exchange(port, "GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QCOMPARE(during.status, 200);
    // The flood goes; its connections end.
    ::kill(child, SIGKILL);
    QTRY_COMPARE_WITH_TIMEOUT(m_server->activeConnections(), 0, 20000);
    QCOMPARE(FhHttpServer::processConnections(), 0);
    const Answer a = exchange(port, "GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QCOMPARE(a.status, 200);
}

void TestFhHttpServer::refusedClientReadsItsAnswer_data()
{
    // What a client past the budget sends before it reads: its head (which
    // the server must read, or its close becomes a reset that throws the
    // answer away), part of one, or nothing.
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("whole-head") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QTest::newRow("head-with-a-body")
        << QByteArray("POST /fhoa HTTP/1.1\r\nHost: localhost\r\nContent-Length: 2000\r\n\r\n" + QByteArray(2000, 'b'));
    QTest::newRow("part-of-a-head") << QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: loc");
    QTest::newRow("nothing") << QByteArray();
}

void TestFhHttpServer::refusedClientReadsItsAnswer()
{
    // A soft limit of 300 descriptors leaves a handful of connections; the
    // fixture's server holds them for silent peers, and each client past
    // them reads the 503 with its Retry-After, however it closes.
    QFETCH(QByteArray, sent);
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = 300;
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < low.rlim_cur)
        QSKIP("the hard open-file limit is below 300");
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &before); });
    const int cap = FhHttpServer::processConnectionCap();
    QVERIFY2(cap > 2 && cap < 40, QByteArray::number(cap).constData());
    m_server->setTimeouts(20000, 30000);
    const quint16 port = m_server->serverPort();
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    while (FhHttpServer::processConnections() < cap) {
        const int held = FhHttpServer::processConnections();
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(silent.back()->waitForConnected(5000));
        QTRY_VERIFY(FhHttpServer::processConnections() > held);
    }
    constexpr int clients = 8;
    const QList<QByteArray> answers = offThread([port, sent] {
        QList<QByteArray> got;
        for (int i = 0; i < clients; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(port);
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
                got.append("no connection");
                if (fd >= 0)
                    ::close(fd);
                continue;
            }
            if (!sent.isEmpty())
                (void)::send(fd, sent.constData(), size_t(sent.size()), MSG_NOSIGNAL);
            // Read only once the server has ended its side (a close or a
            // reset): what a slow client sees.
            pollfd ended{fd, POLLRDHUP, 0};
            for (int waited = 0; waited < 100 && !(ended.revents & (POLLRDHUP | POLLHUP | POLLERR)); ++waited)
                ::poll(&ended, 1, 100);
            QByteArray answer;
            char chunk[512];
            for (;;) {
                const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
                if (n <= 0)
                    break;
                answer.append(chunk, int(n));
            }
            got.append(answer);
            ::close(fd);
        }
        return got;
    });
    for (const QByteArray &answer : answers) {
        QVERIFY2(answer.startsWith("HTTP/1.1 503 Service Unavailable\r\n"), answer.constData());
        QVERIFY2(answer.contains("\r\nRetry-After: 1\r\n"), answer.constData());
    }
    silent.clear();
}

QTEST_GUILESS_MAIN(TestFhHttpServer)
#include "tst_fhhttpserver.moc"
