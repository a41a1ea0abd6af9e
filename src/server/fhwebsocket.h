#pragma once
// FhWebSocket: the server side of one live-reload WebSocket connection
// (RFC 6455) on the GUI thread: the opening handshake (bounded in size and
// time, the Origin judged by the server's check), then the client's frames
// gathered into text and binary messages. What the connection may hold is
// bounded both ways: a frame or message beyond its limit closes it (1009),
// a frame the client did not mask or that breaks the protocol closes it
// (1002), and a client that sends pings without reading the pongs is closed
// (1008) once a few hundred KB wait unsent for it. It owns its socket.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QTcpSocket;

class FhWebSocket : public QObject
{
    Q_OBJECT
public:
    // Bytes that may wait unsent for the client before it is closed.
    static constexpr qint64 maxQueuedBytes = 256 * 1024;
    static constexpr qint64 maxHandshakeBytes = 8 * 1024;
    static constexpr int handshakeTimeoutMs = 10000;
    // An open connection that sends no frame for this long (a page gone
    // without a word) is closed with 1001. Halfway through the server pings
    // it: a page still open answers with a pong (browsers do so by
    // themselves), which counts as a frame.
    static constexpr int idleTimeoutMs = 60000;

    using OriginCheck = std::function<bool(const QString &origin)>;
    // Takes the socket (connected; a TLS socket may still be encrypting) and
    // reads the handshake from it; serverName goes into the answer's Server
    // line.
    FhWebSocket(QTcpSocket *socket, const QString &serverName, OriginCheck originAllowed, QObject *parent = nullptr);
    ~FhWebSocket() override;

    void setMaxAllowedIncomingFrameSize(qint64 bytes) { m_maxFrame = bytes; }
    // While the handshake lasts: how long it may take from now.
    void setHandshakeTimeout(int ms);
    void setIdleTimeout(int ms);
    void setMaxAllowedIncomingMessageSize(qint64 bytes) { m_maxMessage = bytes; }
    // Sends a text message; -1 when the connection is not open.
    qint64 sendTextMessage(const QString &message);
    // Starts the closing handshake with the code.
    void close(quint16 code = 1000);
    // The handshake is done and the connection not closing.
    bool isOpen() const { return m_state == State::Open; }
    QString origin() const { return m_origin; }
    // What waits unsent for the client, encrypted bytes included.
    qint64 queuedBytes() const;

signals:
    // The handshake has succeeded.
    void opened();
    void textMessageReceived(QString message);
    void binaryMessageReceived(QByteArray message);
    // The connection is gone (after a failed handshake too).
    void disconnected();

private:
    enum class State { Handshake, Open, Closing, Gone };
    void readAvailable();
    void readHandshake();
    void readFrames();
    void refuseHandshake(const QByteArray &status, const QByteArray &extraLines = QByteArray());
    void fail(quint16 code);
    void deliver(quint8 opcode, const QByteArray &message);
    void end();

    QTcpSocket *m_socket;
    QString m_serverName;
    OriginCheck m_originAllowed;
    QString m_origin;
    State m_state = State::Handshake;
    QByteArray m_buffer;
    QByteArray m_message;
    quint8 m_messageOpcode = 0; // of the message being gathered, 0 when none
    qint64 m_maxFrame = 64 * 1024;
    qint64 m_maxMessage = 64 * 1024;
    QTimer m_deadline; // handshake, then the closing handshake
    QTimer m_idle;     // no frame while open: a ping, then the close
    bool m_pinged = false;
};
