#pragma once
// FhHttpServerHandler: a request handler of the built-in server. Handlers run
// on connection threads; one that takes a request writes a complete answer to
// the socket, flushes it and returns true. The server never owns a handler:
// its owner removes it from the servers it knows and then releases it. A
// restarted server may have taken a chain over unseen, so a released handler
// goes with the last chain that still holds it, or at once when none does.

#include <QByteArray>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

class QTcpSocket;

class FhHttpServerHandler : public QObject
{
    Q_OBJECT
public:
    explicit FhHttpServerHandler(QObject *parent = nullptr);
    ~FhHttpServerHandler() override;

    // path has every escape decoded; params are the query items (GET, HEAD)
    // or the url-encoded body fields (POST). HEAD comes to handleGet too.
    virtual bool handlePost(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params);
    virtual bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params);

    // A complete answer whose page posts the fields to url once loaded.
    virtual QByteArray postFormAnswer(const QString &url, const QMap<QString, QString> &fields);
    // Status line, "Connection: close", the content type with its charset and
    // the empty line; the caller appends the body.
    virtual QByteArray statusHeader(int code, const QString &contentType);

    // In place of delete by the owner, once it took the handler out of every
    // server it knows.
    void release();

private:
    friend class FhHttpServer;
    friend struct FhHttpHandlerList;
    // A server's chain took the handler in, or dropped it (a removal or the
    // chain's end); the last drop after release() deletes it.
    void joinChain();
    void leaveChain();

    QMutex m_chainLock;
    int m_chains = 0;
    bool m_released = false;
};
