#pragma once
// FhWebClientThread: serves connections of an FhHttpServer one after the
// other, each taken from the server's queue: the TLS handshake on a TLS
// server, one request head (bounded in time and size, and cut short while
// the server is crowded), the handlers in order, then static serving; other
// methods than GET, HEAD and POST get 405. Every answer closes the
// connection. A thread that finds no connection for a while ends. The server
// waits for its threads when it is deleted.

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>

#include <functional>

class FhHttpServer;
class QTcpSocket;

class FhWebClientThread : public QThread
{
    Q_OBJECT
public:
    explicit FhWebClientThread(FhHttpServer *server);
    ~FhWebClientThread() override;

protected:
    void run() override;

private:
    void serve(qintptr descriptor);
    // Waits until done() within the head timeout counted from started, and
    // within crowdedHeadMs while the server is crowded; wait(ms) waits for
    // the socket once. False when the time is up or the peer failed.
    bool waitInSlices(QTcpSocket *socket, const QElapsedTimer &started, const std::function<bool()> &done,
                      const std::function<bool(int)> &wait);

    FhHttpServer *m_server;
    QPointer<QTcpSocket> m_socket;
};
