#pragma once
// FhWebCientThread: serves one connection of an FhHttpServer: the TLS
// handshake on a TLS server, one request head (bounded in time and size),
// the handlers in order, then static serving; every answer closes the
// connection. The server outlives the thread (it retires, it is not deleted,
// while threads run).

#include <QPointer>
#include <QThread>

class FhHttpServer;
class QTcpSocket;

class FhWebCientThread : public QThread
{
    Q_OBJECT
public:
    FhWebCientThread(FhHttpServer *server, qintptr descriptor);
    ~FhWebCientThread() override;

protected:
    void run() override;

private:
    void serve();

    FhHttpServer *m_server;
    QPointer<QTcpSocket> m_socket;
    qintptr m_descriptor;
};
