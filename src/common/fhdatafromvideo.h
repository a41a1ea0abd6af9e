#pragma once
// FhDataFromVideo asks YouTube or Vimeo for the title or the description of
// a video id and answers with returnDataItem. One id has at most one pending
// request: a new one for the same id replaces it, and only the newest is
// answered. Failures (network errors, missing keys) answer nothing.
// FhTitleFromWebpage fetches a page and answers with the text of its title
// element; error replies answer nothing. Both run on the GUI thread.

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include "fhtitlefromwebpage.h"

class QNetworkAccessManager;
class QNetworkReply;

enum VideoDataItem : int { VideoDataTitle = 0, VideoDataDescription = 1 };

class FhDataFromVideo : public QObject
{
    Q_OBJECT
public:
    FhDataFromVideo();
    ~FhDataFromVideo() override;

    // The YouTube Data API key installed (the setting "services/youtubeapikey");
    // without one no YouTube request is made.
    static QString youTubeApiKey();
    static QUrl youTubeRequestUrl(const QString &id, const QString &key);
    static QUrl vimeoRequestUrl(const QString &id);

    void requestYouTube(const QString &id, VideoDataItem item);
    void requestVimeo(const QString &id, VideoDataItem item);
    int pendingCount() const { return int(pendingRequests.size()); }

signals:
    void returnDataItem(QString id, VideoDataItem dataItem, QString value);

private slots:
    void requestFinished(QNetworkReply *reply);

private:
    struct VideoDataRequest
    {
        VideoDataItem item = VideoDataTitle;
        int service = 0; // 0 YouTube, 1 Vimeo
        QPointer<QNetworkReply> reply;
    };
    void start(const QString &id, VideoDataItem item, int service, const QUrl &url);

    QNetworkAccessManager *m_network = nullptr;
    QMap<QString, VideoDataRequest> pendingRequests;
};

