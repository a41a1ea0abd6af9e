#include "fhwebsocket.h"
#include "fhwebsocketserver.h"
#include "servertestsupport.h"

#include "fhconnectionbudget.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

#include <memory>
#include <vector>

#include <sys/resource.h>

using namespace FhServerTest;

// The live-reload WebSocket server's opening handshake over a real socket
// on 127.0.0.1.
class TestFhWebSocket : public QObject
{
    Q_OBJECT
private slots:
    void handshakeLimit_data();
    void handshakeLimit();
    void idleConnectionIsClosedWith1001_data();
    void idleConnectionIsClosedWith1001();
    void crowdedHandshakeGetsTheCrowdedDeadline();
};

namespace {

const QByteArray handshake = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";

// The close code of the first close frame the server sent, 0 when none.
int closeCodeIn(const QByteArray &raw)
{
    qsizetype at = raw.indexOf("\r\n\r\n");
    if (at < 0)
        return 0;
    at += 4;
    while (at + 2 <= raw.size()) {
        const quint8 opcode = quint8(raw.at(at)) & 0x0f;
        const int length = quint8(raw.at(at + 1)) & 0x7f; // server frames here are short
        if (opcode == 0x8)
            return at + 4 <= raw.size() ? (quint8(raw.at(at + 2)) << 8) | quint8(raw.at(at + 3)) : 0;
        at += 2 + length;
    }
    return 0;
}

} // namespace

void TestFhWebSocket::handshakeLimit_data()
{
    // The limit holds for the whole head, its closing empty line included:
    // taken at the limit, refused one byte over, however it is split.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("status");
    const int limit = int(FhWebSocket::maxHandshakeBytes);
    QTest::newRow("at-the-limit") << limit << 1 << 101;
    QTest::newRow("one-byte-over") << limit + 1 << 1 << 431;
    QTest::newRow("many-lines-at-the-limit") << limit << 100 << 101;
    QTest::newRow("many-lines-one-byte-over") << limit + 1 << 100 << 431;
    QTest::newRow("small") << 300 << 1 << 101;
}

void TestFhWebSocket::handshakeLimit()
{
    QFETCH(int, size);
    QFETCH(int, lines);
    FhWebSocketServer server(QStringLiteral("test"), FhWebSocketServer::Mode::Plain);
    server.setOriginCheck([](const QString &) { return true; });
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QByteArray head = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
    const QByteArray name = "X-Pad: ";
    const qsizetype fill = size - head.size() - 2 - lines * (name.size() + 2);
    QVERIFY(fill >= lines);
    for (int i = 0; i < lines; ++i)
        head += name + QByteArray(fill / lines + (i < fill % lines ? 1 : 0), 'p') + "\r\n";
    head += "\r\n";
    QCOMPARE(head.size(), size);
    // The answer's head is all there is to read: a taken socket stays open.
    const quint16 port = server.serverPort();
    const Answer a = parseAnswer(offThread([port, head] {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return QByteArray();
        socket.write(head);
        QByteArray raw;
        while (!raw.contains("\r\n\r\n") && socket.waitForReadyRead(10000))
            raw += socket.readAll();
        return raw;
    }));
    QTEST(a.status, "status");
}

void TestFhWebSocket::idleConnectionIsClosedWith1001_data()
{
    // Pings at this interval for so long, then silence (0: silent at once);
    // or answers the server's pings with pongs for so long, as a browser does.
    QTest::addColumn<int>("pingEveryMs");
    QTest::addColumn<int>("pingForMs");
    QTest::addColumn<bool>("answersPings");
    QTest::newRow("silent-after-the-handshake") << 0 << 0 << false;
    QTest::newRow("pinging-client-kept-then-closed") << 100 << 1200 << false;
    QTest::newRow("page-answering-pings-kept-then-closed") << 0 << 1500 << true;
}

void TestFhWebSocket::idleConnectionIsClosedWith1001()
{
    QFETCH(int, pingEveryMs);
    QFETCH(int, pingForMs);
    QFETCH(bool, answersPings);
    constexpr int idleMs = 400;
    FhWebSocketServer server(QStringLiteral("test"), FhWebSocketServer::Mode::Plain);
    server.setOriginCheck([](const QString &) { return true; });
    server.setIdleTimeout(idleMs);
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QList<FhWebSocket *> taken;
    connect(&server, &FhWebSocketServer::newConnection, this, [&] {
        while (FhWebSocket *connection = server.nextPendingConnection())
            taken.append(connection);
    });
    const quint16 port = server.serverPort();
    struct Seen {
        QByteArray raw;
        qint64 openMs = 0;   // from the handshake's answer to the close frame
        qint64 lastFrameMs = 0; // when the client sent its last frame
        bool closedWhilePinging = false;
    };
    const Seen seen = offThread([port, pingEveryMs, pingForMs, answersPings] {
        Seen s;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000))
            return s;
        socket.write(handshake);
        while (!s.raw.contains("\r\n\r\n") && socket.waitForReadyRead(5000))
            s.raw += socket.readAll();
        QElapsedTimer open;
        open.start();
        // A page: each ping of the server is answered at once.
        qsizetype answered = s.raw.indexOf("\r\n\r\n") + 4;
        while (answersPings && open.elapsed() < pingForMs) {
            if (socket.waitForReadyRead(50))
                s.raw += socket.readAll();
            for (qsizetype at = s.raw.indexOf(char(0x89), answered); at >= 0; at = s.raw.indexOf(char(0x89), answered)) {
                const int length = quint8(s.raw.at(at + 1)) & 0x7f;
                socket.write(webSocketClientFrame(0x8A, s.raw.mid(at + 2, length)));
                s.lastFrameMs = open.elapsed();
                answered = at + 2 + length;
            }
            if (closeCodeIn(s.raw) != 0) {
                s.closedWhilePinging = true;
                return s;
            }
        }
        while (pingEveryMs > 0 && open.elapsed() < pingForMs) {
            socket.write(webSocketClientFrame(0x89, "p"));
            socket.waitForBytesWritten(1000);
            s.lastFrameMs = open.elapsed();
            if (socket.waitForReadyRead(pingEveryMs))
                s.raw += socket.readAll();
            if (closeCodeIn(s.raw) != 0) {
                s.closedWhilePinging = true;
                return s;
            }
        }
        while (closeCodeIn(s.raw) == 0 && open.elapsed() < 20000 && socket.waitForReadyRead(20000))
            s.raw += socket.readAll();
        s.openMs = open.elapsed();
        return s;
    });
    QVERIFY2(seen.raw.startsWith("HTTP/1.1 101 "), seen.raw.constData());
    QVERIFY(!seen.closedWhilePinging);
    QCOMPARE(closeCodeIn(seen.raw), 1001);
    // Not before the client fell silent for the idle time; a client that
    // sent frames (its pings, its pongs to the server's) was kept past it.
    QVERIFY2(seen.openMs >= seen.lastFrameMs + idleMs - 50,
             QByteArray::number(seen.openMs) + " after the last frame at " + QByteArray::number(seen.lastFrameMs));
    if (pingForMs > 0)
        QVERIFY2(seen.lastFrameMs > 2 * idleMs, QByteArray::number(seen.lastFrameMs).constData());
    QTRY_COMPARE(taken.size(), 1);

}

void TestFhWebSocket::crowdedHandshakeGetsTheCrowdedDeadline()
{
    // An open-file limit that leaves room for a few connections only: the
    // silent handshakes that crowd it make the next one lose its place at
    // the crowded head's deadline, not the handshake's own.
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit low = before;
    low.rlim_cur = 300;
    if (before.rlim_max != RLIM_INFINITY && before.rlim_max < low.rlim_cur)
        QSKIP("the hard open-file limit is below 300");
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const auto restore = qScopeGuard([&] { ::setrlimit(RLIMIT_NOFILE, &before); });
    const int cap = FhConnectionBudget::cap();
    QVERIFY2(cap > 2 && cap < 40, QByteArray::number(cap).constData());

    FhWebSocketServer server(QStringLiteral("test"), FhWebSocketServer::Mode::Plain);
    server.setOriginCheck([](const QString &) { return true; });
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 port = server.serverPort();
    // Silent peers up to where the budget is crowded.
    std::vector<std::unique_ptr<QTcpSocket>> silent;
    while (!FhConnectionBudget::crowded()) {
        const int inUse = FhConnectionBudget::inUse();
        silent.push_back(std::make_unique<QTcpSocket>());
        silent.back()->connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(silent.back()->waitForConnected(5000));
        QTRY_VERIFY(FhConnectionBudget::inUse() > inUse);
    }
    QTcpSocket late;
    late.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(late.waitForConnected(5000));
    QElapsedTimer timer;
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(late.state() == QAbstractSocket::UnconnectedState, 15000);
    // Dropped at the crowded deadline, well before the handshake's own.
    QVERIFY2(timer.elapsed() >= FhConnectionBudget::crowdedHeadMs - 200
                 && timer.elapsed() < FhWebSocket::handshakeTimeoutMs - 2000,
             QByteArray::number(timer.elapsed()).constData());
    silent.clear();
    QTRY_COMPARE(FhConnectionBudget::inUse(), 0);
}

QTEST_GUILESS_MAIN(TestFhWebSocket)
#include "tst_fhwebsocket.moc"
