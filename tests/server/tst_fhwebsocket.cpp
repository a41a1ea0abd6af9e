#include "fhwebsocket.h"
#include "fhwebsocketserver.h"
#include "servertestsupport.h"

#include <QTest>

using namespace FhServerTest;

// The live-reload WebSocket server's opening handshake over a real socket
// on 127.0.0.1.
class TestFhWebSocket : public QObject
{
    Q_OBJECT
private slots:
    void handshakeLimit_data();
    void handshakeLimit();
};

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

QTEST_GUILESS_MAIN(TestFhWebSocket)
#include "tst_fhwebsocket.moc"
