#pragma once
// FhTitleFromWebpage: fetches a web page and reports its title (see
// fhdatafromvideo.h, which does the same for video pages).

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class FhTitleFromWebpage : public QObject
{
    Q_OBJECT
public:
    FhTitleFromWebpage();
    ~FhTitleFromWebpage() override;

    void request(const QUrl &url);

signals:
    void returnTitle(QString title, QUrl url);

private slots:
    void requestFinished(QNetworkReply *reply);

private:
    QUrl requestedUrl;
    QNetworkAccessManager *m_network = nullptr;
};
