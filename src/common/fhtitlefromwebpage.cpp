/*
 * Downloads a page asynchronously: request() starts it, and the manager's finished signal hands
 * the reply to requestFinished(), which emits returnTitle() only when both title tags are found.
 */
#include "fhtitlefromwebpage.h"

#include "fhdatafromvideo.h"
#include "fhserviceoptions.h"
#include "fhwebrequests.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

FhTitleFromWebpage::FhTitleFromWebpage()
    : m_network(new QNetworkAccessManager(this))
{
    connect(m_network, &QNetworkAccessManager::finished, this, &FhTitleFromWebpage::requestFinished);
}

void FhTitleFromWebpage::request(const QUrl &url)
{
    requestedUrl = url;
    m_network->get(FhWebRequests::request(url));
}

void FhTitleFromWebpage::requestFinished(QNetworkReply *reply)
{
    // Deletion waits for the event loop, so the reply can still be read below and every early
    // return frees it.
    reply->deleteLater();
    // An error page has a title too, but it is not the page's.
    if (reply->error() != QNetworkReply::NoError)
        return;
    const QString body = QString::fromUtf8(reply->readAll());
    const qsizetype open = body.indexOf(QLatin1String("<title>"));
    const qsizetype close = body.indexOf(QLatin1String("</title>"));
    if (open < 0 || close < 0)
        return;
    // 7 is the length of "<title>": for "<title>Hi</title>" open is 0 and close 9, so mid(7, 2)
    // gives "Hi".
    emit returnTitle(body.mid(open + 7, close - open - 7), requestedUrl);
}

FhTitleFromWebpage::~FhTitleFromWebpage() = default;
