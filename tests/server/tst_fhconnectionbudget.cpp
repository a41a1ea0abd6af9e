// Every listening socket of the process under one connection budget: a
// flood on one listener or on all of them at a low open-file limit leaves the
// program its descriptors (a file still opens and writes), and when the
// kernel had no descriptor left for an accept, each listener takes the next
// client by itself once descriptors are free, saying so once when it stops
// and once when it goes on.

#include "fhconnectionbudget.h"
#include "fhhttpserver.h"
#include "fhlistenerwatch.h"
#include "fhwebsocket.h"
#include "fhwebsocketserver.h"
#include "servertestsupport.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace FhServerTest;

namespace {

const char webSocketHandshake[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                  "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                                  "Origin: http://127.0.0.1\r\n\r\n";

// A child process that opens count connections to each port (sending the
// WebSocket handshake where asked), then holds them until it is killed.
// Plain system calls only: it is a copy of a threaded process.
pid_t flood(const QList<quint16> &ports, const QList<bool> &handshake, int count)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    rlimit own{};
    ::getrlimit(RLIMIT_NOFILE, &own);
    own.rlim_cur = own.rlim_max == RLIM_INFINITY ? 8192 : qMin<rlim_t>(own.rlim_max, 8192);
    ::setrlimit(RLIMIT_NOFILE, &own);
    for (int p = 0; p < ports.size(); ++p) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(ports.at(p));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int i = 0; i < count; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
                break;
            if (handshake.at(p))
                (void)::send(fd, webSocketHandshake, sizeof webSocketHandshake - 1, MSG_NOSIGNAL);
        }
    }
    for (;;)
        ::pause();
}

// A child process that opens count connections to the port, sends each the
// bytes (none: it only connects), then holds them until it is killed.
pid_t floodSending(quint16 port, const QByteArray &bytes, int count)
{
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    rlimit own{};
    ::getrlimit(RLIMIT_NOFILE, &own);
    own.rlim_cur = own.rlim_max == RLIM_INFINITY ? 8192 : qMin<rlim_t>(own.rlim_max, 8192);
    ::setrlimit(RLIMIT_NOFILE, &own);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            break;
        if (!bytes.isEmpty())
            (void)::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    }
    for (;;)
        ::pause();
}

// One request (a WebSocket handshake or a GET) on a new connection; the
// answer's head, or why there is none.
QByteArray probe(quint16 port, bool secure, bool webSocket)
{
    const QByteArray request = webSocket ? QByteArray(webSocketHandshake)
                                         : QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
    QSslSocket socket;
    socket.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (secure)
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    else
        socket.connectToHost(QHostAddress::LocalHost, port);
    if (secure ? !socket.waitForEncrypted(20000) : !socket.waitForConnected(20000))
        return QByteArray("not connected: ") + socket.errorString().toUtf8();
    socket.write(request);
    QByteArray data;
    for (int i = 0; i < 100 && !data.contains("\r\n\r\n"); ++i) {
        socket.waitForReadyRead(200);
        data += socket.readAll();
    }
    return data;
}

// The four listeners of the program (web and live-reload, plain and TLS)
// serving the folder as "files" on 127.0.0.1, every page's Origin taken.
struct Listeners {
    FhHttpServer http;
    FhHttpServer https;
    FhWebSocketServer ws{QStringLiteral("test"), FhWebSocketServer::Mode::Plain};
    FhWebSocketServer wss{QStringLiteral("test"), FhWebSocketServer::Mode::Secure};
    explicit Listeners(const QString &folder)
    {
        http.setBasePath(QStringLiteral("files"), folder);
        https.setUseSsl(true);
        https.setBasePath(QStringLiteral("files"), folder);
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(https.certificate());
        tls.setPrivateKey(https.privateKey());
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        wss.setSslConfiguration(tls);
        for (FhWebSocketServer *server : {&ws, &wss})
            server->setOriginCheck([](const QString &) { return true; });
    }
    bool listen()
    {
        return http.listen(QHostAddress::LocalHost, 0) && https.listen(QHostAddress::LocalHost, 0)
            && ws.listen(QHostAddress::LocalHost, 0) && wss.listen(QHostAddress::LocalHost, 0);
    }
    QMap<QString, quint16> ports() const
    {
        return {{"http", http.serverPort()}, {"https", https.serverPort()}, {"ws", ws.serverPort()},
                {"wss", wss.serverPort()}};
    }
};

void reap(pid_t child)
{
    if (child > 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

} // namespace

class TstFhConnectionBudget : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void floodLeavesTheProgramAndListenersResume_data();
    void floodLeavesTheProgramAndListenersResume();
    void onePeerHoldsAtMostItsMost_data();
    void onePeerHoldsAtMostItsMost();
    void otherListenersKeepTheirShare_data();
    void otherListenersKeepTheirShare();
    void onePeerKeepsEachListener_data();
    void onePeerKeepsEachListener();
    void burstWaitsInEachListenersQueue_data();
    void burstWaitsInEachListenersQueue();

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

void TstFhConnectionBudget::initTestCase()
{
    QVERIFY(m_dir.isValid());
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
    QCoreApplication::setOrganizationName(QStringLiteral("HalvoraTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_fhconnectionbudget"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
    QVERIFY(makeTlsPair(m_dir.filePath("data/HalvoraTests/tst_fhconnectionbudget/sslserver"),
                        QFile::ReadOwner | QFile::WriteOwner));
    m_folder = m_dir.filePath("files");
    QDir().mkpath(m_folder);
    QFile small(m_folder + "/small.bin");
    QVERIFY(small.open(QIODevice::WriteOnly));
    small.write("small");
}

void TstFhConnectionBudget::floodLeavesTheProgramAndListenersResume_data()
{
    QTest::addColumn<QStringList>("flooded");
    // Whether the process then runs out of descriptors for the accepts.
    QTest::addColumn<bool>("exhausted");
    QTest::newRow("flood-http") << QStringList{"http"} << false;
    QTest::newRow("flood-https") << QStringList{"https"} << false;
    QTest::newRow("flood-websocket") << QStringList{"ws"} << false;
    QTest::newRow("flood-secure-websocket") << QStringList{"wss"} << false;
    QTest::newRow("flood-all-together") << QStringList{"http", "https", "ws", "wss"} << false;
    QTest::newRow("no-descriptor-left") << QStringList() << true;
    // The flood's connections have just ended: their descriptors come free
    // while the listeners meet the shortage.
    QTest::newRow("descriptor-shortage-right-after-a-websocket-flood") << QStringList{"ws"} << true;
    QTest::newRow("descriptor-shortage-right-after-every-flood") << QStringList{"http", "https", "ws", "wss"} << true;
}

void TstFhConnectionBudget::floodLeavesTheProgramAndListenersResume()
{
    QFETCH(QStringList, flooded);
    QFETCH(bool, exhausted);
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < 2048)
        QSKIP("the hard open-file limit is below what the clients need");
    const auto restore = qScopeGuard([before] { ::setrlimit(RLIMIT_NOFILE, &before); });
    rlimit lowered = before;
    lowered.rlim_cur = 512;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const int cap = FhConnectionBudget::cap();

    QStringList log;
    const auto keep = [&log](const QString &line) { log.append(line); };
    FhHttpServer http;
    http.setBasePath(QStringLiteral("files"), m_folder);
    FhHttpServer https;
    https.setUseSsl(true);
    // The flood's connections end soon after it goes.
    http.setTimeouts(2000, 2000);
    https.setTimeouts(2000, 2000);
    https.setBasePath(QStringLiteral("files"), m_folder);
    connect(&http, &FhHttpServer::logMsg, this, keep);
    connect(&https, &FhHttpServer::logMsg, this, keep);
    FhWebSocketServer ws(QStringLiteral("test"), FhWebSocketServer::Mode::Plain);
    FhWebSocketServer wss(QStringLiteral("test"), FhWebSocketServer::Mode::Secure);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(https.certificate());
    tls.setPrivateKey(https.privateKey());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    wss.setSslConfiguration(tls);
    QList<FhWebSocket *> taken;
    for (FhWebSocketServer *server : {&ws, &wss}) {
        server->setOriginCheck([](const QString &) { return true; });
        connect(server, &FhWebSocketServer::logMsg, this, keep);
        connect(server, &FhWebSocketServer::newConnection, this, [server, &taken] {
            while (FhWebSocket *connection = server->nextPendingConnection()) {
                connection->setParent(nullptr);
                taken.append(connection);
            }
        });
    }
    const auto dropTaken = qScopeGuard([&taken] { qDeleteAll(taken); });
    QVERIFY(http.listen(QHostAddress::LocalHost, 0));
    QVERIFY(https.listen(QHostAddress::LocalHost, 0));
    QVERIFY(ws.listen(QHostAddress::LocalHost, 0));
    QVERIFY(wss.listen(QHostAddress::LocalHost, 0));
    const QMap<QString, quint16> ports = {{"http", http.serverPort()},
                                          {"https", https.serverPort()},
                                          {"ws", ws.serverPort()},
                                          {"wss", wss.serverPort()}};

    // The flood: more connections than the descriptors allow.
    QList<quint16> floodPorts;
    QList<bool> handshakes;
    for (const QString &name : flooded) {
        floodPorts.append(ports.value(name));
        handshakes.append(name == QLatin1String("ws"));
    }
    pid_t floodChild = floodPorts.isEmpty() ? 0 : flood(floodPorts, handshakes, 700);
    QVERIFY(floodChild >= 0);
    auto endFlood = qScopeGuard([&floodChild] { reap(floodChild); });
    // Watched for three seconds while a flood comes (a listener past its
    // cap may take slowly: a WebSocket flood's count climbs past it only
    // after seconds); without one there is nothing to watch.
    QElapsedTimer timer;
    timer.start();
    int peak = 0;
    while (!floodPorts.isEmpty() && timer.elapsed() < 3000) {
        peak = qMax(peak, FhConnectionBudget::inUse());
        QVERIFY2(FhConnectionBudget::inUse() <= cap, QByteArray::number(FhConnectionBudget::inUse()));
        waitingTurn(20);
    }
    QVERIFY2(floodPorts.isEmpty() || peak > cap / 2, QByteArray::number(peak));
    // The program's own files still open and write.
    {
        QFile own(m_dir.filePath("own.txt"));
        QVERIFY2(own.open(QIODevice::WriteOnly), qPrintable(own.errorString()));
        QCOMPARE(own.write("still writing"), qint64(13));
    }

    // The flood goes; its connections end.
    reap(floodChild);
    floodChild = 0;
    QTRY_COMPARE_WITH_TIMEOUT(FhConnectionBudget::inUse(), 0, 20000);
    // The connection threads go too (each gives back its event loop's
    // descriptors): the count of open descriptors settles (stands still for a
    // second), unless the shortage is to come at once. Without a flood no
    // connection came.
    if (!exhausted && !flooded.isEmpty()) {
        QElapsedTimer settled;
        settled.start();
        qint64 last = -2;
        timer.restart();
        while (settled.elapsed() < 1000 && timer.elapsed() < 30000) {
            const qint64 free = FhConnectionBudget::freeDescriptors();
            if (free != last) {
                last = free;
                settled.restart();
            }
            waitingTurn(50);
        }
    }
    QCOMPARE(FhConnectionBudget::inUse(), 0);

    // Now the process has no descriptor left: every listener's accept fails.
    if (exhausted) {
        std::vector<int> hoard;
        const auto freeHoard = qScopeGuard([&hoard] {
            for (int fd : hoard)
                ::close(fd);
        });
        // Descriptors the servers give back (connections they end) are taken at once.
        const auto grab = [&hoard] {
            for (int i = 0; i < 1024; ++i) {
                const int fd = ::open("/dev/null", O_RDONLY);
                if (fd < 0)
                    break;
                hoard.push_back(fd);
            }
        };
        // A client each: their sockets are made first, so that not one
        // descriptor is free when they connect.
        grab();
        QVERIFY(!hoard.empty());
        std::vector<int> knockers;
        const auto closeKnockers = qScopeGuard([&knockers] {
            for (int fd : knockers)
                ::close(fd);
        });
        for (int i = 0; i < int(ports.size()); ++i) {
            ::close(hoard.back());
            hoard.pop_back();
            knockers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
            QVERIFY(knockers.back() >= 0);
        }
        grab();
        for (int i = 0; i < int(ports.size()); ++i) {
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(ports.values().at(i));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            (void)::connect(knockers.at(i), reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        const auto paused = [&log] { return log.filter(QStringLiteral("No file descriptor is free")).size(); };
        timer.restart();
        while (paused() < 4 && timer.elapsed() < 10000) {
            grab();
            waitingTurn(20);
        }
        QVERIFY2(paused() == 4, qPrintable(log.join(QLatin1Char('\n'))));
        // Short of descriptors still, no listener takes again.
        timer.restart();
        while (timer.elapsed() < 3 * FhListenerWatch::retryMs) {
            grab();
            waitingTurn(20);
        }
        QVERIFY2(log.filter(QStringLiteral("File descriptors are free again")).isEmpty(),
                 qPrintable(log.join(QLatin1Char('\n'))));

        // Descriptors free again: each listener serves the next client by itself.
        for (int fd : hoard)
            ::close(fd);
        hoard.clear();
        for (int fd : knockers)
            ::close(fd);
        knockers.clear();
    }

    for (const QString &name : ports.keys()) {
        const quint16 port = ports.value(name);
        const bool secure = name == QLatin1String("https") || name == QLatin1String("wss");
        const bool webSocket = name == QLatin1String("ws") || name == QLatin1String("wss");
        const QByteArray request = webSocket ? QByteArray(webSocketHandshake)
                                             : QByteArray("GET /files/small.bin HTTP/1.1\r\nHost: localhost\r\n\r\n");
        const QByteArray answer = offThread([port, secure, request] {
            QSslSocket socket;
            socket.setPeerVerifyMode(QSslSocket::VerifyNone);
            if (secure)
                socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
            else
                socket.connectToHost(QHostAddress::LocalHost, port);
            if (secure ? !socket.waitForEncrypted(20000) : !socket.waitForConnected(20000))
                return QByteArray("not connected: ") + socket.errorString().toUtf8();
            socket.write(request);
            QByteArray data;
            for (int i = 0; i < 100 && !data.contains("\r\n\r\n"); ++i) {
                socket.waitForReadyRead(200);
                data += socket.readAll();
            }
            return data;
        });
        QVERIFY2(answer.startsWith(webSocket ? "HTTP/1.1 101" : "HTTP/1.1 200"), qPrintable(name + ": " + answer));
    }
    // One line when each stopped and one when each went on, each naming its port.
    for (const quint16 port : ports) {
        const QString on = QStringLiteral("port %1 ").arg(port);
        const QStringList lines = log.filter(on);
        QVERIFY2(lines.filter(QStringLiteral("No file descriptor is free")).size() == (exhausted ? 1 : 0),
                 qPrintable(on + '\n' + log.join(QLatin1Char('\n'))));
        QVERIFY2(lines.filter(QStringLiteral("File descriptors are free again")).size() == (exhausted ? 1 : 0),
                 qPrintable(on + '\n' + log.join(QLatin1Char('\n'))));
    }
    const auto paused = [&log] { return log.filter(QStringLiteral("No file descriptor is free")).size(); };
    QVERIFY2(paused() == (exhausted ? 4 : 0), qPrintable(log.join(QLatin1Char('\n'))));
    QCOMPARE(log.filter(QStringLiteral("File descriptors are free again")).size(), exhausted ? 4 : 0);
}

void TstFhConnectionBudget::onePeerHoldsAtMostItsMost_data()
{
    // Connections the peer already holds, and whether one more is taken.
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("taken");
    QTest::newRow("none-yet") << 0 << true;
    QTest::newRow("one-below-its-most") << FhConnectionBudget::maxPerPeer - 1 << true;
    QTest::newRow("at-its-most") << FhConnectionBudget::maxPerPeer << false;
}

void TstFhConnectionBudget::onePeerHoldsAtMostItsMost()
{
    // Whatever the cap leaves, one address holds no more than its most;
    // another address, or one the system did not tell, is not held back.
    QFETCH(int, held);
    QFETCH(bool, taken);
    FhHttpServer::raiseOpenFileLimit();
    if (FhConnectionBudget::cap() < 2 * FhConnectionBudget::maxPerPeer + 4)
        QSKIP("the open-file limit leaves fewer connections than two peers' most");
    const FhConnectionBudget::AccountPtr account = FhConnectionBudget::openAccount();
    const QByteArray peer("\x0a\x00\x00\x01", 4);
    const QByteArray other("\x0a\x00\x00\x02", 4);
    int took = 0;
    const auto giveBack = qScopeGuard([&] {
        for (int i = 0; i < took; ++i)
            FhConnectionBudget::release(account, peer);
    });
    for (; took < held; ++took)
        QVERIFY(FhConnectionBudget::take(account, peer));
    QCOMPARE(FhConnectionBudget::heldByPeer(peer), held);
    QCOMPARE(FhConnectionBudget::take(account, peer), taken);
    if (taken)
        ++took;
    QVERIFY(FhConnectionBudget::take(account, other));
    FhConnectionBudget::release(account, other);
    QVERIFY(FhConnectionBudget::take(account, QByteArray()));
    FhConnectionBudget::release(account, QByteArray());
    // One given back leaves room for one again.
    if (!taken) {
        FhConnectionBudget::release(account, peer);
        --took;
        QVERIFY(FhConnectionBudget::take(account, peer));
        ++took;
    }
    QCOMPARE(FhConnectionBudget::heldByPeer(other), 0);
}

void TstFhConnectionBudget::otherListenersKeepTheirShare_data()
{
    // A flood on one listener of more connections than the whole budget:
    // the others keep their reserved share and serve every probe meanwhile.
    QTest::addColumn<QString>("flooded");
    QTest::addColumn<QByteArray>("sent"); // by each flooding connection
    const QByteArray slowHead = "GET /files/small.bin HTTP/1.1\r\nHost: loc";
    const QByteArray handshake(webSocketHandshake);
    QTest::newRow("open-sockets-on-websocket") << "ws" << QByteArray();
    QTest::newRow("slow-handshakes-on-websocket") << "ws" << handshake.left(40);
    QTest::newRow("open-websockets") << "ws" << handshake;
    QTest::newRow("slow-heads-on-http") << "http" << slowHead;
    QTest::newRow("open-sockets-on-http") << "http" << QByteArray();
    QTest::newRow("slow-tls-on-https") << "https" << QByteArray();
    QTest::newRow("slow-tls-on-secure-websocket") << "wss" << QByteArray();
}

void TstFhConnectionBudget::otherListenersKeepTheirShare()
{
    QFETCH(QString, flooded);
    QFETCH(QByteArray, sent);
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < 2048)
        QSKIP("the hard open-file limit is below what the clients need");
    const auto restore = qScopeGuard([before] { ::setrlimit(RLIMIT_NOFILE, &before); });
    rlimit lowered = before;
    lowered.rlim_cur = 512;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const int cap = FhConnectionBudget::cap();

    Listeners listeners(m_folder);
    QVERIFY(listeners.listen());
    const QMap<QString, quint16> ports = listeners.ports();
    const int share = FhConnectionBudget::reservedShare();
    QVERIFY2(share >= 2, QByteArray::number(share).constData());

    pid_t floodChild = floodSending(ports.value(flooded), sent, 2 * cap);
    QVERIFY(floodChild > 0);
    const auto endFlood = qScopeGuard([&floodChild] { reap(floodChild); });
    // The flood holds all the budget the others leave it.
    const int floodMost = cap - 3 * share;
    QTRY_VERIFY_WITH_TIMEOUT(FhConnectionBudget::inUse() >= floodMost, 10000);
    QVERIFY2(FhConnectionBudget::inUse() <= floodMost, QByteArray::number(FhConnectionBudget::inUse()).constData());

    // Meanwhile every other listener serves each of its probes.
    constexpr int probes = 8;
    for (const QString &name : ports.keys()) {
        if (name == flooded)
            continue;
        const quint16 port = ports.value(name);
        const bool secure = name == QLatin1String("https") || name == QLatin1String("wss");
        const bool webSocket = name == QLatin1String("ws") || name == QLatin1String("wss");
        for (int i = 0; i < probes; ++i) {
            const QByteArray answer = offThread([port, secure, webSocket] { return probe(port, secure, webSocket); });
            QVERIFY2(answer.startsWith(webSocket ? "HTTP/1.1 101" : "HTTP/1.1 200"),
                     qPrintable(QStringLiteral("%1, probe %2: %3").arg(name).arg(i).arg(QString::fromUtf8(answer))));
        }
    }
    reap(floodChild);
    floodChild = 0;
    QTRY_COMPARE_WITH_TIMEOUT(FhConnectionBudget::inUse(), 0, 20000);
}

void TstFhConnectionBudget::onePeerKeepsEachListener_data()
{
    // With the user's defaults (the local-only server, the open-file limit
    // the program raises at its start) every client is this machine: one
    // peer. It holds all it may of the live-reload listener, and more are
    // tried; its pages on the other listeners are still answered, each of
    // them, over HTTP and HTTPS.
    QTest::addColumn<int>("count");
    QTest::newRow("websockets-past-the-peer-most") << FhConnectionBudget::maxPerPeer + 256;
}

void TstFhConnectionBudget::onePeerKeepsEachListener()
{
    QFETCH(int, count);
    const QString flooded = QStringLiteral("ws");
    FhHttpServer::raiseOpenFileLimit();
    // The flood's sockets, the listeners' shares and the probes together.
    if (FhConnectionBudget::cap() < 2 * FhConnectionBudget::maxPerPeer)
        QSKIP("the open-file limit leaves fewer connections than the test holds");
    Listeners listeners(m_folder);
    FhWebSocketServer &ws = listeners.ws;
    // Open live-reload sockets stay, however long they send nothing.
    ws.setIdleTimeout(600000);
    QVERIFY(listeners.listen());
    const QMap<QString, quint16> ports = listeners.ports();
    // Taken as the window takes them: a probe's goes when its client does.
    QList<QPointer<FhWebSocket>> opened;
    connect(&ws, &FhWebSocketServer::newConnection, this, [&] {
        while (FhWebSocket *socket = ws.nextPendingConnection())
            opened.append(socket);
    });
    pid_t floodChild = flood({ports.value(flooded)}, {true}, count);
    QVERIFY(floodChild > 0);
    const auto endFlood = qScopeGuard([&floodChild] { reap(floodChild); });
    const QByteArray peer("\x7f\x00\x00\x01", 4);
    const int most = FhConnectionBudget::maxPerPeer;
    QTRY_VERIFY_WITH_TIMEOUT(FhConnectionBudget::heldByPeer(peer) >= most, 30000);
    QTRY_COMPARE_WITH_TIMEOUT(int(opened.size()), most, 30000);
    // Its most on the flooded listener, and not one more.
    QTest::qWait(300);
    QCOMPARE(FhConnectionBudget::heldByPeer(peer), most);

    constexpr int pages = 20;
    constexpr int sockets = 4;
    for (const QString &name : ports.keys()) {
        if (name == flooded)
            continue;
        const quint16 port = ports.value(name);
        const bool secure = name == QLatin1String("https") || name == QLatin1String("wss");
        const bool webSocket = name == QLatin1String("ws") || name == QLatin1String("wss");
        int answered = 0;
        const int probes = webSocket ? sockets : pages;
        QStringList missed;
        for (int i = 0; i < probes; ++i) {
            const QByteArray answer = offThread([port, secure, webSocket] { return probe(port, secure, webSocket); });
            if (answer.startsWith(webSocket ? "HTTP/1.1 101" : "HTTP/1.1 200"))
                ++answered;
            else
                missed.append(QString::fromUtf8(answer.left(80)));
        }
        QVERIFY2(answered == probes, qPrintable(QStringLiteral("%1: %2 of %3 answered; %4")
                                                     .arg(name).arg(answered).arg(probes).arg(missed.join(" | "))));
    }
    for (const QPointer<FhWebSocket> &socket : std::as_const(opened))
        delete socket.data();
    reap(floodChild);
    floodChild = 0;
    QTRY_COMPARE_WITH_TIMEOUT(FhConnectionBudget::inUse(), 0, 30000);
}

void TstFhConnectionBudget::burstWaitsInEachListenersQueue_data()
{
    // A burst of connections comes while the server does not turn (a page's
    // requests, a flood's handshakes being read): the kernel holds each of
    // them for every listener, none is dropped to try again a second later.
    QTest::addColumn<QString>("listener");
    QTest::addColumn<int>("burst");
    for (const char *name : {"http", "https", "ws", "wss"})
        QTest::newRow(name) << QString::fromLatin1(name) << 300;
}

void TstFhConnectionBudget::burstWaitsInEachListenersQueue()
{
    QFETCH(QString, listener);
    QFETCH(int, burst);
    FhHttpServer::raiseOpenFileLimit();
    if (FhConnectionBudget::cap() < 2 * burst)
        QSKIP("the open-file limit leaves fewer connections than the burst");
    Listeners listeners(m_folder);
    QVERIFY(listeners.listen());
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(listeners.ports().value(listener));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> clients;
    const auto closeClients = qScopeGuard([&clients] {
        for (const pollfd &client : clients)
            ::close(client.fd);
    });
    for (int i = 0; i < burst; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        QVERIFY(fd >= 0);
        clients.push_back({fd, POLLOUT, 0});
        const int connected = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
        QVERIFY2(connected == 0 || errno == EINPROGRESS, strerror(errno));
    }
    // A dropped one would try again only after a second.
    QElapsedTimer timer;
    timer.start();
    int established = 0;
    while (timer.elapsed() < 500) {
        established = 0;
        (void)::poll(clients.data(), clients.size(), 50);
        for (const pollfd &client : clients)
            established += (client.revents & POLLOUT) ? 1 : 0;
        if (established == burst)
            break;
    }
    QCOMPARE(established, burst);
    // The server then takes every one of them.
    QTRY_COMPARE_WITH_TIMEOUT(FhConnectionBudget::inUse(), burst, 20000);
    for (const pollfd &client : clients)
        ::close(client.fd);
    clients.clear();
    QTRY_COMPARE_WITH_TIMEOUT(FhConnectionBudget::inUse(), 0, 20000);
}

QTEST_GUILESS_MAIN(TstFhConnectionBudget)
#include "tst_fhconnectionbudget.moc"
