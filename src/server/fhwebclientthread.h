#pragma once
// FhWebCientThread: serves connections of an FhHttpServer one after the
// other, each taken from the server's queue: the TLS handshake on a TLS
// server, one request head (bounded in time and size), the handlers in order,
// then static serving; every answer closes the connection. A thread that
// finds no connection for a while ends. The server waits for its threads
// when it is deleted.

#include <QPointer>
#include <QThread>

class FhHttpServer;
class QTcpSocket;

class FhWebCientThread : public QThread
{
    Q_OBJECT
public:
    explicit FhWebCientThread(FhHttpServer *server);
    ~FhWebCientThread() override;

protected:
    void run() override;

private:
    void serve(qintptr descriptor);

    FhHttpServer *m_server;
    QPointer<QTcpSocket> m_socket;
};
