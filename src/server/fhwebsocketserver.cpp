/*
 * Turns accepted descriptors into WebSocket connections and offers those whose handshake succeeds.
 * The watch hands each descriptor to accept, which asks for a share of the budget, wraps the
 * descriptor in a plain or TLS socket and gives that to an FhWebSocket. Once open, the connection
 * waits in m_pending until nextPendingConnection hands it out. Parenthood marks ownership: a
 * connection that ends is deleted here only while this server is still its parent.
 */
#include "fhwebsocketserver.h"

#include "fhconnectionbudget.h"
#include "fhlistenerwatch.h"
#include "fhwebsocket.h"

#include <QSslSocket>
#include <QTcpServer>

#include <unistd.h>

namespace {

// A connection's share of the budget, given back when its socket closes or goes.
class BudgetShare : public QObject
{
public:
    // As a child of the socket the share goes with it even if no disconnect is reported. The
    // release sits in the destructor alone, so it happens once, whichever comes first.
    BudgetShare(QObject *socket, FhConnectionBudget::AccountPtr account, QByteArray peer)
        : QObject(socket)
        , m_account(std::move(account))
        , m_peer(std::move(peer))
    {
    }
    ~BudgetShare() override { FhConnectionBudget::release(m_account, m_peer); }

private:
    const FhConnectionBudget::AccountPtr m_account;
    const QByteArray m_peer;
};

} // namespace

FhWebSocketServer::FhWebSocketServer(const QString &serverName, Mode mode, QObject *parent)
    : QObject(parent)
    , m_name(serverName)
    , m_mode(mode)
    , m_listener(new QTcpServer(this))
    , m_watch(new FhListenerWatch(
          m_listener, [this](qintptr descriptor) { accept(descriptor); },
          [this](const QString &line) { emit logMsg(line); }))
{
}

FhWebSocketServer::~FhWebSocketServer() = default;

bool FhWebSocketServer::listen(const QHostAddress &address, quint16 port)
{
    // The watch is told only of a listener that is up. Port 0 lets the system choose; serverPort()
    // then tells which it is.
    if (!m_listener->listen(address, port))
        return false;
    m_watch->listening();
    return true;
}

bool FhWebSocketServer::isListening() const
{
    return m_listener->isListening();
}

quint16 FhWebSocketServer::serverPort() const
{
    return m_listener->serverPort();
}

QHostAddress FhWebSocketServer::serverAddress() const
{
    return m_listener->serverAddress();
}

void FhWebSocketServer::close()
{
    // A second call does nothing, so closed() comes once for each time of listening.
    if (!m_listener->isListening())
        return;
    m_watch->closing();
    m_listener->close();
    emit closed();
}

void FhWebSocketServer::accept(qintptr descriptor)
{
    // Under the budget of every listener: a flood of handshakes must leave
    // descriptors for the program's files, threads and event loops.
    QByteArray peer;
    // From here on the admitted share must be given back once on each path: directly when the
    // socket cannot be set up, otherwise by BudgetShare.
    if (!m_watch->admit(descriptor, m_mode == Mode::Plain, &peer))
        return;
    QTcpSocket *socket = nullptr;
    if (m_mode == Mode::Secure) {
        auto *ssl = new QSslSocket;
        ssl->setSslConfiguration(m_tls);
        socket = ssl;
    } else {
        socket = new QTcpSocket;
    }
    if (!socket->setSocketDescriptor(descriptor)) {
        // The socket has not taken the descriptor over, so it is closed by hand. The leading ::
        // picks the system call, as plain close would name the member function.
        delete socket;
        ::close(int(descriptor));
        FhConnectionBudget::release(m_watch->account(), peer);
        return;
    }
    auto *share = new BudgetShare(socket, m_watch->account(), peer);
    // The share ends with the connection, not with the socket object, which may live on until its
    // owner deletes it.
    connect(socket, &QAbstractSocket::disconnected, share, [share] { delete share; });
    // Encryption can start only once the socket has its descriptor.
    if (auto *ssl = qobject_cast<QSslSocket *>(socket))
        ssl->startServerEncryption();
    auto *connection = new FhWebSocket(socket, m_name, m_originAllowed, this);
    // A crowded server gives a handshake the time it gives a crowded head.
    if (FhConnectionBudget::crowded())
        connection->setHandshakeTimeout(FhConnectionBudget::crowdedHeadMs);
    connection->setIdleTimeout(m_idleTimeoutMs);
    connect(connection, &FhWebSocket::opened, this, [this, connection] {
        // Only open connections are queued, so a taker never sees one in its handshake.
        m_pending.append(connection);
        emit newConnection();
    });
    // Until taken, a connection that goes is the server's to delete.
    connect(connection, &FhWebSocket::disconnected, this, [this, connection] {
        // A taker that has called setParent() owns the connection, and nothing is done here.
        // Otherwise it leaves the queue before it goes; deleteLater() is used because it is still
        // emitting this signal.
        if (connection->parent() == this) {
            m_pending.removeAll(connection);
            connection->deleteLater();
        }
    });
}

FhWebSocket *FhWebSocketServer::nextPendingConnection()
{
    while (!m_pending.isEmpty()) {
        // An entry whose connection has been deleted meanwhile reads as null and is skipped.
        if (FhWebSocket *connection = m_pending.takeFirst())
            return connection;
    }
    return nullptr;
}
