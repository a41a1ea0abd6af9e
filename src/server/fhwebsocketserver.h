#pragma once
// FhWebSocketServer: the live-reload WebSocket server of the web server
// window, plain or TLS, on the GUI thread. Accepted connections do their
// handshake as FhWebSockets (the Origin judged by the check set here) and
// are then offered as pending connections; the taker owns them from there.
// A connection whose handshake fails is deleted by the server. Every
// connection counts in FhConnectionBudget until its socket closes.

#include "fhwebsocket.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>

#include <functional>

class FhListenerWatch;
class FhWebSocket;
class QTcpServer;

class FhWebSocketServer : public QObject
{
    Q_OBJECT
public:
    enum class Mode { Plain, Secure };
    FhWebSocketServer(const QString &serverName, Mode mode, QObject *parent = nullptr);
    ~FhWebSocketServer() override;

    QString serverName() const { return m_name; }
    void setSslConfiguration(const QSslConfiguration &configuration) { m_tls = configuration; }
    // Whether a page of this origin may connect; without a check none may.
    void setOriginCheck(std::function<bool(const QString &origin)> check) { m_originAllowed = std::move(check); }
    // How long an open connection may send no frame (FhWebSocket::idleTimeoutMs).
    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }

    bool listen(const QHostAddress &address, quint16 port);
    bool isListening() const;
    quint16 serverPort() const;
    QHostAddress serverAddress() const;
    // Stops listening; connections already made stay.
    void close();

    // The next connection whose handshake has succeeded, or null.
    FhWebSocket *nextPendingConnection();

signals:
    void newConnection();
    void closed();
    // A line for the window's log (the listener stopped, refused or took again).
    void logMsg(QString msg);

private:
    void accept(qintptr descriptor);

    QString m_name;
    Mode m_mode;
    QSslConfiguration m_tls;
    std::function<bool(const QString &)> m_originAllowed;
    int m_idleTimeoutMs = FhWebSocket::idleTimeoutMs;
    QTcpServer *m_listener;
    FhListenerWatch *m_watch;
    QList<QPointer<FhWebSocket>> m_pending;
};
