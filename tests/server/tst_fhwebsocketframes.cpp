/*
 * Checks the WebSocket frame code on plain byte arrays, without a socket: taking client frames
 * from a buffer, building server frames, the handshake's accept key and the answer to a close
 * frame. The slots ending in _data fill a table, and the slot of the same name runs once for each
 * of its rows. Outcomes are turned into short texts or numbers, so that one column can hold both
 * accepted and refused cases. The slots share no state, so they can run in any order or alone.
 */
#include "fhwebsocketframes.h"
#include "servertestsupport.h"

#include <QTest>

using namespace FhWebSocketFrames;

using FhServerTest::webSocketClientFrame;

class TestFhWebSocketFrames : public QObject
{
    Q_OBJECT
private slots:
    void takeClientFrame_data();
    void takeClientFrame();
    void framesFollowEachOther();
    void serverFrameLengths_data();
    void serverFrameLengths();
    void acceptKeyOfTheRfc();
    void closeAnswer_data();
    void closeAnswer();
};

void TestFhWebSocketFrames::takeClientFrame_data()
{
    // RFC 6455, 5: what a client frame must be; "refused" carries the close code.
    QTest::addColumn<QByteArray>("bytes");
    // One text for all three results lets a single comparison check the kind of result, the
    // frame's fields and the close code.
    QTest::addColumn<QByteArray>("expected"); // "frame OPCODE FINAL PAYLOAD", "more" or "refused CODE"
    QTest::newRow("masked-text") << webSocketClientFrame(0x81, "hello") << QByteArray("frame 1 1 hello");
    QTest::newRow("first-fragment") << webSocketClientFrame(0x01, "hel") << QByteArray("frame 1 0 hel");
    QTest::newRow("masked-ping") << webSocketClientFrame(0x89, "p") << QByteArray("frame 9 1 p");
    // A payload above 125 bytes does not fit the 7-bit length: the second byte then holds 126 and
    // the next two bytes the length, here 300.
    QTest::newRow("16-bit-length") << webSocketClientFrame(0x82, QByteArray(300, 'b')) << ("frame 2 1 " + QByteArray(300, 'b'));
    QTest::newRow("unmasked-text") << webSocketClientFrame(0x81, "hello", false) << QByteArray("refused 1002");
    QTest::newRow("unmasked-close") << webSocketClientFrame(0x88, "", false) << QByteArray("refused 1002");
    // 0xc1 is 0x81 with bit 0x40 added, the first of the three reserved bits.
    QTest::newRow("reserved-bits") << webSocketClientFrame(0xc1, "x") << QByteArray("refused 1002");
    QTest::newRow("reserved-data-opcode") << webSocketClientFrame(0x83, "x") << QByteArray("refused 1002");
    QTest::newRow("reserved-control-opcode") << webSocketClientFrame(0x8b, "x") << QByteArray("refused 1002");
    QTest::newRow("fragmented-control") << webSocketClientFrame(0x09, "x") << QByteArray("refused 1002");
    // Control frames carry at most 125 bytes, so 126 is the smallest payload that must be refused.
    QTest::newRow("long-control") << webSocketClientFrame(0x89, QByteArray(126, 'x')) << QByteArray("refused 1002");
    // The huge claimed length makes the helper write the 64-bit form. Its first two bytes are
    // kept, and eight length bytes starting with 0x80 follow, so the top bit, which must be zero,
    // is set.
    QTest::newRow("top-bit-of-64-bit-length") << webSocketClientFrame(0x82, "", true, qint64(1) << 62).left(2) + QByteArray(1, char(0x80)) + QByteArray(7, '\0')
                                             << QByteArray("refused 1002");
    // The length is judged from the header, before any payload comes.
    QTest::newRow("claims-more-than-allowed") << webSocketClientFrame(0x82, "", true, 100 * 1024 * 1024).left(10)
                                              << QByteArray("refused 1009");
    // The cuts stop in different parts of a frame: after the first byte, inside the four mask
    // bytes, one byte short of the payload's end, and between the two bytes of a 16-bit length.
    QTest::newRow("one-byte") << webSocketClientFrame(0x81, "hello").left(1) << QByteArray("more");
    QTest::newRow("header-without-mask") << webSocketClientFrame(0x81, "hello").left(4) << QByteArray("more");
    QTest::newRow("payload-cut") << webSocketClientFrame(0x81, "hello").chopped(1) << QByteArray("more");
    QTest::newRow("16-bit-length-cut") << webSocketClientFrame(0x82, QByteArray(300, 'b')).left(3) << QByteArray("more");
}

void TestFhWebSocketFrames::takeClientFrame()
{
    QFETCH(QByteArray, bytes);
    // The frame starts at offset 4, so a parser that reads from the start of the buffer instead of
    // the offset fails here.
    const QByteArray prefix = "junk";
    const QByteArray buffer = prefix + bytes;
    qsizetype offset = prefix.size();
    Frame frame;
    quint16 code = 0;
    // The limit of 64 KiB lets the 300-byte row pass and refuses the row that claims 100 MiB.
    const Result result = FhWebSocketFrames::takeClientFrame(buffer, offset, 64 * 1024, frame, code);
    QByteArray got;
    if (result == Result::Frame) {
        got = "frame " + QByteArray::number(frame.opcode) + ' ' + QByteArray::number(int(frame.final)) + ' ' + frame.payload;
        QCOMPARE(offset, buffer.size());
    } else {
        got = result == Result::NeedMore ? QByteArray("more") : "refused " + QByteArray::number(code);
        // Without a frame the offset stays put, so a caller can append more bytes and try again
        // from the same place.
        QCOMPARE(offset, prefix.size());
    }
    QTEST(got, "expected");
}

void TestFhWebSocketFrames::framesFollowEachOther()
{
    const QByteArray buffer = webSocketClientFrame(0x89, "a") + webSocketClientFrame(0x81, "bc") + webSocketClientFrame(0x88, "");
    qsizetype offset = 0;
    QList<QByteArray> payloads;
    Frame frame;
    quint16 code = 0;
    // Each call moves the offset past one frame. At the buffer's end nothing is left to take, so
    // the result is no longer Frame and the loop stops.
    while (FhWebSocketFrames::takeClientFrame(buffer, offset, 125, frame, code) == Result::Frame)
        payloads.append(QByteArray::number(frame.opcode) + ':' + frame.payload);
    // The empty payload after "8:" also shows that nothing of the previous frame stays in the
    // reused variable.
    QCOMPARE(payloads, (QList<QByteArray>{"9:a", "1:bc", "8:"}));
    QCOMPARE(offset, buffer.size());
}

void TestFhWebSocketFrames::serverFrameLengths_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QByteArray>("head");
    // The explicit sizes keep zero bytes in the expected heads, where a plain C string would end.
    QTest::newRow("short") << 5 << QByteArray("\x81\x05", 2);
    // 0x7e is 126, the mark of a 16-bit length; 0x012c is 256 + 44 = 300.
    QTest::newRow("16-bit") << 300 << QByteArray("\x81\x7e\x01\x2c", 4);
    // 70000 exceeds 65535, so 0x7f (127) announces eight length bytes: 0x11170 is 65536 + 4464.
    QTest::newRow("64-bit") << 70000 << QByteArray("\x81\x7f\x00\x00\x00\x00\x00\x01\x11\x70", 10);
}

void TestFhWebSocketFrames::serverFrameLengths()
{
    QFETCH(int, size);
    QFETCH(QByteArray, head);
    const QByteArray frame = serverFrame(Text, QByteArray(size, 't'));
    QCOMPARE(frame.left(head.size()), head);
    // Head and payload make up the whole frame: a server's frame has no mask key between them.
    QCOMPARE(frame.size(), head.size() + size);
}

void TestFhWebSocketFrames::acceptKeyOfTheRfc()
{
    // RFC 6455, 1.3.
    QCOMPARE(acceptKey("dGhlIHNhbXBsZSBub25jZQ=="), QByteArray("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="));
    // The payload is the code alone, high byte first: 0x03f0 is 1008.
    QCOMPARE(closeFrame(1008), QByteArray("\x88\x02\x03\xf0", 4));
}

void TestFhWebSocketFrames::closeAnswer_data()
{
    // RFC 6455, 5.5.1, 7.4 and 8.1: what the payload of a client's close frame
    // may be, and the code the server answers it with.
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("answer");
    // Builds a close payload: the code in two bytes, high byte first, then the reason. 1000
    // becomes 03 e8.
    const auto code = [](quint16 value, const QByteArray &reason = QByteArray()) {
        return QByteArray(1, char(value >> 8)) + char(value & 0xff) + reason;
    };
    QTest::newRow("no-code") << QByteArray() << 1000;
    QTest::newRow("one-byte") << QByteArray(1, '\x03') << 1002;
    // Whatever permitted code the client sends, the answer is a normal 1000, not an echo of it.
    for (const quint16 value : {1000, 1001, 1002, 1003, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 3000, 3999, 4000, 4999})
        QTest::newRow(("sendable-" + QByteArray::number(value)).constData()) << code(value) << 1000;
    for (const quint16 value : {0, 999, 1004, 1005, 1006, 1015, 1016, 2000, 2999, 5000, 65535})
        QTest::newRow(("not-sendable-" + QByteArray::number(value)).constData()) << code(value) << 1002;
    QTest::newRow("utf8-reason") << code(1001, "gone \xc3\xa9") << 1000;
    // 0xc3 opens a two-byte sequence, but 0x28 is no continuation byte.
    QTest::newRow("invalid-utf8-reason") << code(1000, QByteArray("\xc3\x28", 2)) << 1007;
    // 0xe2 0x82 are the first two bytes of a three-byte character; the reason ends before the
    // third.
    QTest::newRow("cut-utf8-reason") << code(1000, QByteArray("ok \xe2\x82", 5)) << 1007;
    // These bytes would encode U+D800, a surrogate, which UTF-8 does not allow.
    QTest::newRow("surrogate-in-reason") << code(1000, QByteArray("\xed\xa0\x80", 3)) << 1007;
    // A bad code is a protocol error whatever the reason.
    QTest::newRow("bad-code-bad-reason") << code(1005, QByteArray("\xff", 1)) << 1002;
}

void TestFhWebSocketFrames::closeAnswer()
{
    QFETCH(QByteArray, payload);
    // The cast matches the int column, since QTEST compares values of the same type only.
    QTEST(int(FhWebSocketFrames::closeAnswer(payload)), "answer");
}

QTEST_GUILESS_MAIN(TestFhWebSocketFrames)
#include "tst_fhwebsocketframes.moc"
