/*
 * Translates between raw bytes and frames and keeps no state of its own: the caller holds the
 * buffer and the offset and calls again when more bytes have come. Reading judges each header
 * field as soon as its bytes are there, and copies the payload only when the whole frame is.
 * Frames for the client, close frames included, are put together in serverFrame.
 */
#include "fhwebsocketframes.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <QtEndian>

namespace FhWebSocketFrames {

Result takeClientFrame(const QByteArray &buffer, qsizetype &offset, qint64 maxPayload, Frame &frame,
                       quint16 &closeCode)
{
    const auto *bytes = reinterpret_cast<const uchar *>(buffer.constData()) + offset;
    const qsizetype available = buffer.size() - offset;
    if (available < 2)
        return Result::NeedMore;
    const bool final = bytes[0] & 0x80;
    const quint8 opcode = bytes[0] & 0x0F;
    const bool masked = bytes[1] & 0x80;
    const quint8 shortLength = bytes[1] & 0x7F;
    // Set ahead for the refusals below; the code means something only when the result is Refused.
    closeCode = ProtocolError;
    // No extension was agreed: reserved bits must be clear.
    if (bytes[0] & 0x70)
        return Result::Refused;
    // Close, Ping and Pong, 0x8 to 0xA, have this bit set; the three data opcodes do not.
    const bool control = opcode & 0x08;
    if (opcode != Continuation && opcode != Text && opcode != Binary && opcode != Close && opcode != Ping
        && opcode != Pong)
        return Result::Refused;
    // RFC 6455, 5.1: the server closes on a frame a client did not mask.
    if (!masked)
        return Result::Refused;
    // Control frames are short and never fragmented (5.5).
    if (control && (!final || shortLength > 125))
        return Result::Refused;
    // A short length up to 125 is the length itself; 126 says that two bytes with it follow, 127
    // that eight do. The bytes 0x82 0xFE 0x01 0x00 start a masked binary frame of 256 bytes:
    // header is 4, and with the mask the frame takes 264 bytes.
    qsizetype header = 2;
    quint64 length = shortLength;
    if (shortLength == 126) {
        if (available < 4)
            return Result::NeedMore;
        length = qFromBigEndian<quint16>(bytes + 2);
        header = 4;
    } else if (shortLength == 127) {
        if (available < 10)
            return Result::NeedMore;
        length = qFromBigEndian<quint64>(bytes + 2);
        header = 10;
        if (length >> 63)
            return Result::Refused;
    }
    // Judged as an unsigned 64-bit number before it is converted, added up or used to size the
    // payload.
    if (length > quint64(maxPayload)) {
        closeCode = TooMuchData;
        return Result::Refused;
    }
    if (available < header + 4 + qsizetype(length))
        return Result::NeedMore;
    const uchar *mask = bytes + header;
    const uchar *data = mask + 4;
    frame.opcode = opcode;
    frame.final = final;
    // The payload is a copy, so it stays valid when the caller cuts or clears the buffer.
    frame.payload.resize(qsizetype(length));
    char *out = frame.payload.data();
    // The four mask bytes repeat: byte 5 is unmasked with mask[1].
    for (qsizetype i = 0; i < qsizetype(length); ++i)
        out[i] = char(data[i] ^ mask[i & 3]);
    offset += header + 4 + qsizetype(length);
    return Result::Frame;
}

quint16 closeAnswer(const QByteArray &payload)
{
    if (payload.isEmpty())
        return Normal;
    if (payload.size() < 2)
        return ProtocolError;
    const quint16 code = qFromBigEndian<quint16>(payload.constData());
    // 1004 to 1006 and 1015 are reserved or stand for a missing code and
    // never go on the wire; below 1000, 1016 to 2999 and from 5000 on no
    // code is assigned. 1012 to 1014 are registered since the RFC.
    const bool sendable = (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014)
        || (code >= 3000 && code <= 4999);
    if (!sendable)
        return ProtocolError;
    // The reason starts behind the two bytes of the code. One cut off within a character counts as
    // an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding happens when its result is taken as a string.
    const QString reason = decoder.decode(QByteArrayView(payload).sliced(2));
    return decoder.hasError() ? InvalidData : Normal;
}

QByteArray serverFrame(quint8 opcode, const QByteArray &payload)
{
    QByteArray frame;
    // The longest header has 10 bytes: opcode, length marker and eight bytes of length.
    frame.reserve(payload.size() + 10);
    frame.append(char(0x80 | opcode));
    const quint64 length = quint64(payload.size());
    // The shortest form that fits is used: 125 goes into one byte, 300 becomes 126, 0x01, 0x2C,
    // and 70000 takes 127 and eight bytes.
    if (length < 126) {
        frame.append(char(length));
    } else if (length <= 0xFFFF) {
        frame.append(char(126));
        uchar bytes[2];
        qToBigEndian<quint16>(quint16(length), bytes);
        frame.append(reinterpret_cast<const char *>(bytes), 2);
    } else {
        frame.append(char(127));
        uchar bytes[8];
        qToBigEndian<quint64>(length, bytes);
        frame.append(reinterpret_cast<const char *>(bytes), 8);
    }
    frame.append(payload);
    return frame;
}

QByteArray closeFrame(quint16 code)
{
    uchar bytes[2];
    // Network byte order: 1000 becomes 0x03 0xE8.
    qToBigEndian<quint16>(code, bytes);
    return serverFrame(Close, QByteArray(reinterpret_cast<const char *>(bytes), 2));
}

QByteArray acceptKey(const QByteArray &key)
{
    // The hash is taken over the key's text with the protocol's fixed string behind it; its 20 raw
    // bytes, not their hex form, are encoded to 28 characters.
    return QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
}

} // namespace FhWebSocketFrames
