/*
 * Carries one connection from handshake to end, moving forward through the states Handshake, Open,
 * Closing and Gone. Bytes from the socket gather in m_buffer; readAvailable gives them to the
 * handshake parser and then to the frame loop, which joins fragments and hands whole messages to
 * deliver for the signals. Closing from this side goes through refuseHandshake before the
 * connection is open and through fail afterwards. One timer, m_deadline, bounds first the
 * handshake and then the closing, while m_idle runs only while the connection is open. Whichever
 * way the socket goes, end reports it once.
 */
#include "fhwebsocket.h"

#include "fhwebsocketframes.h"

#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>

namespace {

// How long a closing connection may take to see its close frame out.
constexpr int closingTimeoutMs = 2000;

// The value of a header line of the head, names in any case; empty when
// missing.
QByteArray headerValue(const QList<QByteArray> &lines, const QByteArray &name)
{
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or with nothing before it, is no header and is passed over.
        if (colon > 0 && line.left(colon).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return QByteArray();
}

// Whether a comma-separated header value holds the token (any case).
bool hasToken(const QByteArray &value, const QByteArray &token)
{
    // For "keep-alive, Upgrade" the parts are "keep-alive" and " Upgrade"; the second, trimmed,
    // matches "upgrade".
    for (const QByteArray &part : value.split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

FhWebSocket::FhWebSocket(QTcpSocket *socket, const QString &serverName, OriginCheck originAllowed, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_serverName(serverName)
    , m_originAllowed(std::move(originAllowed))
{
    // As a child the socket is deleted with this object, whatever state the connection is in.
    m_socket->setParent(this);
    // What the socket gathers before it is read is bounded too: a client
    // cannot make it hold more than this between two reads.
    m_socket->setReadBufferSize(maxQueuedBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &FhWebSocket::readAvailable);
    connect(m_socket, &QTcpSocket::disconnected, this, &FhWebSocket::end);
    // An error on a socket that is still connected is left alone. One loss may come as both an
    // error and a disconnect; end() acts on the first.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket->state() != QAbstractSocket::ConnectedState)
            end();
    });
    m_deadline.setSingleShot(true);
    // abort() can emit disconnected, which already runs end(); the direct call covers a socket
    // that emits nothing, and does nothing the second time.
    connect(&m_deadline, &QTimer::timeout, this, [this] { m_socket->abort(); end(); });
    m_deadline.start(handshakeTimeoutMs);
    m_idle.setSingleShot(true);
    // Half the limit passes before the ping and half after it: with 60000 ms, a silent client is
    // pinged after 30000 ms and closed 30000 ms later.
    m_idle.setInterval(idleTimeoutMs / 2);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        if (m_pinged) {
            fail(FhWebSocketFrames::GoingAway);
            return;
        }
        // Asked once whether the page is still there.
        if (queuedBytes() + 16 > maxQueuedBytes) {
            fail(FhWebSocketFrames::PolicyViolated);
            return;
        }
        m_pinged = true;
        // The ping takes 8 bytes, two of header and six of payload, so the 16 reckoned above cover
        // it.
        m_socket->write(FhWebSocketFrames::serverFrame(FhWebSocketFrames::Ping, QByteArray("alive?")));
        m_idle.start();
    });
    // Bytes that came before the connects above may bring no further readyRead. The call is queued
    // so that the creator can connect to opened() and disconnected() first.
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &FhWebSocket::readAvailable, Qt::QueuedConnection);
}

FhWebSocket::~FhWebSocket()
{
    // The socket is deleted by the QObject destructor, after the members here are gone; a
    // disconnected signal it sends then must not reach end().
    m_socket->disconnect(this);
}

void FhWebSocket::setHandshakeTimeout(int ms)
{
    // Later the same timer bounds the closing, and on an open connection it would abort it, so the
    // call counts only during the handshake.
    if (m_state == State::Handshake)
        m_deadline.start(ms);
}

void FhWebSocket::setIdleTimeout(int ms)
{
    // qMax keeps a limit of 0 or 1 ms, whose half is 0, from giving a zero interval. Before the
    // handshake is done the timer does not run, and the value is only stored.
    m_idle.setInterval(qMax(1, ms / 2));
    if (m_idle.isActive())
        m_idle.start();
}

qint64 FhWebSocket::queuedBytes() const
{
    // On a TLS socket these are the bytes not yet encrypted; those already encrypted but not yet
    // on the network are counted separately and added.
    qint64 queued = m_socket->bytesToWrite();
    if (const auto *ssl = qobject_cast<const QSslSocket *>(m_socket))
        queued += ssl->encryptedBytesToWrite();
    return queued;
}

qint64 FhWebSocket::sendTextMessage(const QString &message)
{
    if (m_state != State::Open)
        return -1;
    // Both the bound and the returned size count UTF-8 bytes, not characters, and leave out the
    // frame header.
    const QByteArray payload = message.toUtf8();
    // A page that reads nothing is not sent more than the bound.
    if (queuedBytes() + payload.size() > maxQueuedBytes) {
        fail(FhWebSocketFrames::PolicyViolated);
        return -1;
    }
    m_socket->write(FhWebSocketFrames::serverFrame(FhWebSocketFrames::Text, payload));
    return payload.size();
}

void FhWebSocket::close(quint16 code)
{
    // A connection still in its handshake is not closed by this; m_deadline ends it if it does not
    // get through.
    if (m_state == State::Open)
        fail(code);
}

void FhWebSocket::readAvailable()
{
    if (m_state == State::Closing || m_state == State::Gone) {
        m_socket->readAll(); // nothing more is acted on
        return;
    }
    // readHandshake may switch the state to Open, so the state is asked again after it: frames
    // that arrived in the same read as the head are handled at once, since no further readyRead
    // need come for them.
    m_buffer += m_socket->readAll();
    if (m_state == State::Handshake)
        readHandshake();
    if (m_state == State::Open)
        readFrames();
}

void FhWebSocket::readHandshake()
{
    // The head is searched from the start on each read until its empty line has come; until then
    // nothing is taken from the buffer.
    const qsizetype end = m_buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_buffer.size() > maxHandshakeBytes)
            refuseHandshake("431 Request Header Fields Too Large");
        return;
    }
    // The limit holds for the whole head, its closing empty line included.
    if (end + 4 > maxHandshakeBytes) {
        refuseHandshake("431 Request Header Fields Too Large");
        return;
    }
    // The cut at end removes the last line's '\r', while the lines before it keep theirs. One that
    // has none was ended by a bare line feed, which the loop below refuses.
    const QList<QByteArray> lines = m_buffer.left(end).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    for (const QByteArray &line : lines) {
        // The addresses are compared, not the texts, so a line that merely reads like the last one
        // is still checked.
        if (!line.endsWith('\r') && &line != &lines.last()) {
            refuseHandshake("400 Bad Request");
            return;
        }
    }
    const QByteArray key = headerValue(lines, "Sec-WebSocket-Key");
    // The key must decode to 16 bytes, but acceptKey gets its text as sent, not the decoded bytes.
    if (requestLine.size() != 3 || requestLine.at(0) != "GET" || requestLine.at(2) != "HTTP/1.1"
        || !hasToken(headerValue(lines, "Upgrade"), "websocket") || !hasToken(headerValue(lines, "Connection"), "upgrade")
        || QByteArray::fromBase64(key).size() != 16) {
        refuseHandshake("400 Bad Request");
        return;
    }
    if (headerValue(lines, "Sec-WebSocket-Version") != "13") {
        // The extra line tells the client which version it could try instead.
        refuseHandshake("426 Upgrade Required", "Sec-WebSocket-Version: 13\r\n");
        return;
    }
    // A missing Origin arrives at the check as an empty string, so the check decides about such
    // clients too.
    m_origin = QString::fromLatin1(headerValue(lines, "Origin"));
    if (!m_originAllowed || !m_originAllowed(m_origin)) {
        refuseHandshake("403 Forbidden");
        return;
    }
    // Only the head is removed; what follows it is the start of the first frames.
    m_buffer.remove(0, end + 4);
    // The answer is written before opened() is emitted, so a message sent from a slot of that
    // signal goes out behind it.
    m_socket->write("HTTP/1.1 101 Switching Protocols\r\nServer: " + m_serverName.toUtf8()
                    + "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: "
                    + FhWebSocketFrames::acceptKey(key) + "\r\n\r\n");
    m_state = State::Open;
    // Left running, the handshake timer would abort the open connection.
    m_deadline.stop();
    m_idle.start();
    emit opened();
}

void FhWebSocket::refuseHandshake(const QByteArray &status, const QByteArray &extraLines)
{
    // disconnectFromHost() lets the answer go out before the socket closes; the deadline cuts off
    // a client that does not take it.
    m_socket->write("HTTP/1.1 " + status + "\r\nServer: " + m_serverName.toUtf8() + "\r\n" + extraLines
                    + "Connection: close\r\nContent-Length: 0\r\n\r\n");
    m_state = State::Closing;
    m_buffer.clear();
    m_socket->disconnectFromHost();
    m_deadline.start(closingTimeoutMs);
}

void FhWebSocket::readFrames()
{
    using namespace FhWebSocketFrames;
    QByteArray pongs;
    // The offset moves from frame to frame and the buffer is cut once after the loop, so a read
    // with many small frames does not shift the rest for each of them.
    qsizetype offset = 0;
    // The state is asked on each turn because fail(), or a slot that calls close() on a delivered
    // message, ends the reading in the middle of the buffer.
    while (m_state == State::Open) {
        Frame frame;
        quint16 code = Normal;
        const Result result = takeClientFrame(m_buffer, offset, m_maxFrame, frame, code);
        if (result == Result::NeedMore)
            break;
        if (result == Result::Refused) {
            fail(code);
            break;
        }
        // Any frame (a ping, the pong to ours) keeps the connection.
        m_pinged = false;
        // Only a complete frame gets here; the bytes of one still arriving do not restart the
        // timer.
        m_idle.start();
        switch (frame.opcode) {
        case Ping: {
            // Pongs wait for the client; one that does not read them is
            // closed instead of being queued for without end.
            const QByteArray pong = serverFrame(Pong, frame.payload);
            // The pongs gathered in this loop have not reached the socket yet, so they are added
            // to what waits there.
            if (queuedBytes() + pongs.size() + pong.size() > maxQueuedBytes) {
                pongs.clear();
                fail(PolicyViolated);
                break;
            }
            pongs += pong;
            break;
        }
        case Pong:
            break;
        case Close:
            // This leaves the Open state, so frames behind the close frame are dropped, and so are
            // pongs gathered before it.
            fail(closeAnswer(frame.payload));
            break;
        case Continuation:
            if (!m_messageOpcode) {
                fail(ProtocolError);
                break;
            }
            // The sum is judged, since each fragment alone may pass the frame limit: with 65536
            // allowed, 60000 bytes followed by 6000 make 66000 and are refused.
            if (m_message.size() + frame.payload.size() > m_maxMessage) {
                fail(TooMuchData);
                break;
            }
            m_message += frame.payload;
            if (frame.final) {
                // The gathering state is cleared before deliver() runs the slots, and
                // std::exchange leaves m_message empty for the next message.
                const quint8 opcode = m_messageOpcode;
                m_messageOpcode = 0;
                deliver(opcode, std::exchange(m_message, QByteArray()));
            }
            break;
        // takeClientFrame lets no other opcode through. Pings and pongs may come between
        // fragments, but a new message may not.
        default: // Text, Binary
            if (m_messageOpcode) {
                fail(ProtocolError);
                break;
            }
            if (frame.final) {
                deliver(frame.opcode, frame.payload);
            } else {
                m_messageOpcode = frame.opcode;
                m_message = frame.payload;
            }
            break;
        }
    }
    if (!pongs.isEmpty() && m_state == State::Open)
        m_socket->write(pongs);
    if (m_state == State::Open)
        m_buffer.remove(0, offset);
    else
        m_buffer.clear();
}

void FhWebSocket::deliver(quint8 opcode, const QByteArray &message)
{
    if (opcode == FhWebSocketFrames::Binary) {
        emit binaryMessageReceived(message);
        return;
    }
    // Text is checked once the message is whole, as a character may be split between two
    // fragments. Stateless makes an incomplete character at the end an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(message);
    if (decoder.hasError()) {
        fail(FhWebSocketFrames::InvalidData);
        return;
    }
    emit textMessageReceived(text);
}

void FhWebSocket::fail(quint16 code)
{
    // The first reason wins: later calls find the state changed and send no second close frame.
    if (m_state != State::Open)
        return;
    m_state = State::Closing;
    m_idle.stop();
    m_message.clear();
    m_messageOpcode = 0;
    // A client that has not read what waits for it gets no close frame on
    // top: its connection is cut.
    if (queuedBytes() > maxQueuedBytes - 16) {
        m_socket->abort();
        end();
        return;
    }
    // The frame takes 4 bytes, two of header and two for the code. The client's own close frame is
    // not waited for; readAvailable throws away what still comes.
    m_socket->write(FhWebSocketFrames::closeFrame(code));
    m_socket->disconnectFromHost();
    m_deadline.start(closingTimeoutMs);
}

void FhWebSocket::end()
{
    if (m_state == State::Gone)
        return;
    m_state = State::Gone;
    m_deadline.stop();
    m_idle.stop();
    m_buffer.clear();
    m_message.clear();
    // Emitted last, so slots find the timers stopped and the connection no longer open.
    emit disconnected();
}
