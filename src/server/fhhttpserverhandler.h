#pragma once
// FhHttpServerHandler: a request handler of the built-in server. Handlers run
// on connection threads; one that takes a request writes a complete answer to
// the socket, flushes it and returns true. The server never owns a handler;
// the owner removes it from the server before deleting it. A handler whose
// owner is gone while it stays in a chain a restarted server took over says
// so through retired(), and the chain deletes it with itself.

#include <QByteArray>
#include <QMap>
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

    virtual bool retired() const { return false; }
};
