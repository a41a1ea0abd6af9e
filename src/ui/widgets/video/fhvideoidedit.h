#pragma once
// FhVideoIdEdit: the field where the user pastes a YouTube or Vimeo link. It
// takes the video id out of the link, shows it as a link to the video's
// page and reports editingFinished; a Vimeo link without a numeric id asks
// the site for its redirect. IdLabel is the id display, with "Clear".

#include <QLabel>
#include <QUrl>
#include <QWidget>
#include "idlabel.h"

class FhInfoIcon;
class QHBoxLayout;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;

class FhVideoIdEdit : public QWidget
{
    Q_OBJECT
public:
    enum VideoType : int { YouTube = 2, Vimeo = 3 };

    explicit FhVideoIdEdit(QWidget *parent = nullptr);

    void setVideoType(int type);
    void setVideoId(const QString &id);
    void setUrlText(const QString &url);

    int videoType() const { return m_videoType; }
    QString videoId() const { return m_videoId; }
    QString urlText() const { return m_urlText; }
    IdLabel *idLabel() const { return m_label; }
    QLineEdit *lineEdit() const { return m_edit; }
    FhInfoIcon *hintIcon() const { return m_hint; }

    // The video's page on the service's web site; empty for other types.
    static QUrl videoPageUrl(int type, const QString &id);

signals:
    void editingFinished();

private slots:
    void urlEditingFinished();
    void idClicked();
    void idCleared();
    void networkRequestFinished(QNetworkReply *reply);

private:
    bool parseUrl();
    void updateIdLabel();

    QHBoxLayout *m_layout = nullptr;
    IdLabel *m_label = nullptr;
    QLineEdit *m_edit = nullptr;
    int m_videoType = 0;
    QString m_videoId;
    QString m_urlText;
    FhInfoIcon *m_hint = nullptr;
    QNetworkAccessManager *m_network = nullptr;
};
