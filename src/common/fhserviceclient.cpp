/*
 * Starts each request before handing its reply to the caller, and words service names and sizes
 * for messages.
 */
#include "fhserviceclient.h"

#include <QLocale>
#include <QNetworkAccessManager>

FhServiceClient::FhServiceClient(const QString &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
    , m_network(new QNetworkAccessManager(this))
{
}

FhServiceClient::~FhServiceClient()
{
    // Replies not yet deleted go before the network manager under them.
    qDeleteAll(findChildren<FhServiceReply *>(QString(), Qt::FindDirectChildrenOnly));
}

FhServiceReply *FhServiceClient::send(const FhServiceRequest &request)
{
    auto *reply = new FhServiceReply(this, request);
    reply->send();
    return reply;
}

QString FhServiceClient::inSentence(const QString &service)
{
    // The space in the test keeps a name such as "Theatre" unchanged.
    if (service.startsWith(QLatin1String("The ")))
        return QLatin1String("the ") + service.mid(4);
    return service;
}

QString FhServiceClient::sizeText(qint64 bytes)
{
    // Units step by 1024 and the C locale fixes the decimal point: 1536 bytes read as 1.5.
    return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}
