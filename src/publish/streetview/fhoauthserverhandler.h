#pragma once
// FhOAuthServerHandler: the loopback routes "/oa" and "/oa/done" of one
// FhGoogleOAuth on the built-in server. A callback whose state belongs to
// another window's sign-in is declined so that the next handler takes it.
// The handler reaches its sign-in only through the shared link, which the
// sign-in empties when it goes; an empty link declines everything.

#include "fhhttpserverhandler.h"

#include <QMutex>

#include <memory>

class FhGoogleOAuth;

struct FhOAuthHandlerLink
{
    QMutex lock;
    FhGoogleOAuth *owner = nullptr;
};

class FhOAuthServerHandler : public FhHttpServerHandler
{
    Q_OBJECT
public:
    explicit FhOAuthServerHandler(std::shared_ptr<FhOAuthHandlerLink> link);
    ~FhOAuthServerHandler() override;

    bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params) override;

private:
    std::shared_ptr<FhOAuthHandlerLink> m_link;
};
