#include "fhwebsocketserver.h"

#include "fhconnectionbudget.h"
#include "fhwebsocket.h"

#include <QSslSocket>
#include <QTcpServer>

#include <unistd.h>

namespace {

// Hands each accepted descriptor to its owner, which makes the socket
// (a TLS one for a secure server) itself.
class Listener : public QTcpServer
{
public:
    Listener(std::function<void(qintptr)> accept, QObject *parent)
        : QTcpServer(parent)
        , m_accept(std::move(accept))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override { m_accept(descriptor); }

private:
    std::function<void(qintptr)> m_accept;
};

// A connection's share of the budget, given back when its socket closes or goes.
class BudgetShare : public QObject
{
public:
    explicit BudgetShare(QObject *socket)
        : QObject(socket)
    {
    }
    ~BudgetShare() override { FhConnectionBudget::release(); }
};

} // namespace

FhWebSocketServer::FhWebSocketServer(const QString &serverName, Mode mode, QObject *parent)
    : QObject(parent)
    , m_name(serverName)
    , m_mode(mode)
    , m_listener(new Listener([this](qintptr descriptor) { accept(descriptor); }, this))
    , m_watch(new FhListenerWatch(m_listener, [this](const QString &line) { emit logMsg(line); }))
{
}

FhWebSocketServer::~FhWebSocketServer() = default;

bool FhWebSocketServer::listen(const QHostAddress &address, quint16 port)
{
    return m_listener->listen(address, port);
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
    if (!m_listener->isListening())
        return;
    m_listener->close();
    emit closed();
}

void FhWebSocketServer::accept(qintptr descriptor)
{
    // Under the budget of every listener: a flood of handshakes must leave
    // descriptors for the program's files, threads and event loops.
    if (!FhConnectionBudget::take()) {
        m_watch->refuse(descriptor, m_mode == Mode::Plain);
        return;
    }
    m_watch->accepted();
    QTcpSocket *socket = nullptr;
    if (m_mode == Mode::Secure) {
        auto *ssl = new QSslSocket;
        ssl->setSslConfiguration(m_tls);
        socket = ssl;
    } else {
        socket = new QTcpSocket;
    }
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        FhConnectionBudget::release();
        return;
    }
    auto *share = new BudgetShare(socket);
    connect(socket, &QAbstractSocket::disconnected, share, [share] { delete share; });
    if (auto *ssl = qobject_cast<QSslSocket *>(socket))
        ssl->startServerEncryption();
    auto *connection = new FhWebSocket(socket, m_name, m_originAllowed, this);
    connect(connection, &FhWebSocket::opened, this, [this, connection] {
        m_pending.append(connection);
        emit newConnection();
    });
    // Until taken, a connection that goes is the server's to delete.
    connect(connection, &FhWebSocket::disconnected, this, [this, connection] {
        if (connection->parent() == this) {
            m_pending.removeAll(connection);
            connection->deleteLater();
        }
    });
}

FhWebSocket *FhWebSocketServer::nextPendingConnection()
{
    while (!m_pending.isEmpty()) {
        if (FhWebSocket *connection = m_pending.takeFirst())
            return connection;
    }
    return nullptr;
}
