#pragma once
// FhcloudAuthServerHandler: the loopback routes of the cloud sign-in on the
// built-in server: the browser sign-in's return "/fhoa" and "/fhoa/done",
// the dashboard hand-over "/fhcloud/settoken_" + state, and the
// subscription routes "/fhcloud/buysub" and "/fhcloud/updatesub", each
// followed by "/" and the run's key (FhcloudAuth::subscriptionPath). Runs on
// connection threads; hands work to the GUI thread by zero-delay timers and
// the API object's queued updateSub(). The sign-in object owns it.

#include "fhhttpserverhandler.h"

class FhcloudAuth;

class FhcloudAuthServerHandler : public FhHttpServerHandler
{
    Q_OBJECT
public:
    explicit FhcloudAuthServerHandler(FhcloudAuth *auth);
    ~FhcloudAuthServerHandler() override;

    bool handleGet(QTcpSocket *socket, const QString &path, const QMap<QString, QString> &params) override;

    // The answer of a route, or empty when the path is none of them.
    // localPort: the port the request came in on, the current server's.
    QByteArray answerFor(const QString &path, const QMap<QString, QString> &params, quint16 localPort);

private:
    FhcloudAuth *m_auth;
};
