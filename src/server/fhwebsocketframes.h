#pragma once
// The frames of the WebSocket protocol (RFC 6455) as the live-reload server
// reads and writes them, without sockets: client frames are taken from a
// buffer one at a time and judged (a client must mask every frame), server
// frames are built unmasked. Also the handshake's accept key.

#include <QByteArray>

namespace FhWebSocketFrames {

enum Opcode : quint8 { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

// Close codes (RFC 6455, 7.4.1).
enum CloseCode : quint16 {
    Normal = 1000,
    GoingAway = 1001,
    ProtocolError = 1002,
    InvalidData = 1007,
    PolicyViolated = 1008,
    TooMuchData = 1009,
};

struct Frame {
    quint8 opcode = 0;
    bool final = false;
    QByteArray payload; // unmasked
};

enum class Result { NeedMore, Frame, Refused };

// Takes the client frame that starts at offset in buffer. Frame: the frame
// is filled and offset moved past it. NeedMore: the frame is not complete
// yet (nothing moves). Refused: the frame breaks the protocol or is larger
// than maxPayload; closeCode says how the connection is to be closed. The
// length is judged from the header, before the payload arrives.
Result takeClientFrame(const QByteArray &buffer, qsizetype &offset, qint64 maxPayload, Frame &frame,
                       quint16 &closeCode);

// The code the server answers a client's close frame with: 1000 for a
// close without a code or with one a client may send, 1002 for a code no
// endpoint may send or a one-byte payload (RFC 6455, 5.5.1 and 7.4), 1007
// for a reason that is not UTF-8 (8.1).
quint16 closeAnswer(const QByteArray &payload);

// A final, unmasked frame as a server sends it.
QByteArray serverFrame(quint8 opcode, const QByteArray &payload);
// A close frame with its code.
QByteArray closeFrame(quint16 code);
// Sec-WebSocket-Accept for a Sec-WebSocket-Key (RFC 6455, 4.2.2).
QByteArray acceptKey(const QByteArray &key);

} // namespace FhWebSocketFrames
