#include "fhdatafromvideo.h"

#include "fhserviceoptions.h"
#include "fhwebrequests.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

FhDataFromVideo::FhDataFromVideo()
    : m_network(new QNetworkAccessManager(this))
{
    connect(m_network, &QNetworkAccessManager::finished, this, &FhDataFromVideo::requestFinished);
}

FhDataFromVideo::~FhDataFromVideo() = default;

QString FhDataFromVideo::youTubeApiKey()
{
    return FhServiceOptions::current().youTubeApiKey;
}

QUrl FhDataFromVideo::youTubeRequestUrl(const QString &id, const QString &key)
{
    QUrl url(QStringLiteral("https://www.googleapis.com/youtube/v3/videos"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), QString::fromLatin1(QUrl::toPercentEncoding(id)));
    query.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(key)));
    query.addQueryItem(QStringLiteral("part"), QStringLiteral("snippet,contentDetails"));
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("video"));
    url.setQuery(query);
    return url;
}

QUrl FhDataFromVideo::vimeoRequestUrl(const QString &id)
{
    // Over https, and with the id encoded, so that an id taken from a pasted
    // link cannot reach another path of the service.
    QUrl url(QStringLiteral("https://vimeo.com"));
    url.setPath(QStringLiteral("/api/v2/video/") + QString::fromLatin1(QUrl::toPercentEncoding(id))
                    + QStringLiteral(".json"),
                QUrl::TolerantMode);
    return url;
}

void FhDataFromVideo::start(const QString &id, VideoDataItem item, int service, const QUrl &url)
{
    QNetworkReply *reply = m_network->get(FhWebRequests::request(url));
    VideoDataRequest record;
    record.item = item;
    record.service = service;
    record.reply = reply;
    pendingRequests.insert(id, record);
}

void FhDataFromVideo::requestYouTube(const QString &id, VideoDataItem item)
{
    const QString key = youTubeApiKey();
    if (key.isEmpty())
        return;
    start(id, item, 0, youTubeRequestUrl(id, key));
}

void FhDataFromVideo::requestVimeo(const QString &id, VideoDataItem item)
{
    start(id, item, 1, vimeoRequestUrl(id));
}

void FhDataFromVideo::requestFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const QByteArray body = reply->readAll();
    for (auto it = pendingRequests.begin(); it != pendingRequests.end(); ++it) {
        if (it.value().reply != reply)
            continue;
        const QString id = it.key();
        const VideoDataRequest record = it.value();
        pendingRequests.erase(it);
        if (reply->error() != QNetworkReply::NoError)
            return;
        QJsonObject object;
        if (record.service == 1) {
            const qsizetype first = body.indexOf('{');
            const qsizetype last = body.lastIndexOf('}');
            if (first < 0 || last < first)
                return;
            object = QJsonDocument::fromJson(body.mid(first, last - first + 1)).object();
        } else {
            const QJsonArray items = QJsonDocument::fromJson(body).object().value(QStringLiteral("items")).toArray();
            if (items.isEmpty())
                return;
            object = items.first().toObject().value(QStringLiteral("snippet")).toObject();
        }
        const QString key = record.item == VideoDataTitle ? QStringLiteral("title") : QStringLiteral("description");
        if (object.contains(key))
            emit returnDataItem(id, record.item, object.value(key).toString());
        return;
    }
}

