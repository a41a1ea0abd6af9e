/*
 * Turns a pasted link into a video id. The end of editing runs urlEditingFinished, which has
 * parseUrl read the id according to the current video type and the link's host. A Vimeo link
 * without a number is accepted at once and networkRequestFinished may replace its id later, so one
 * link can send editingFinished twice. Callers set the type first, then the id, then the link
 * text, because setVideoType clears both on a change and setVideoId clears the link text.
 */
#include "fhvideoidedit.h"

#include "fhasker.h"
#include "fhexternallink.h"
#include "fhiconlabels.h"
#include "fhvideoid.h"
#include "fhwebrequests.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace {

const QString youTubeHost = QStringLiteral("youtube.com");
const QString youTubeShortHost = QStringLiteral("youtu.be");
const QString vimeoHost = QStringLiteral("vimeo.com");

// Only the bare host and its www form match; 'm.youtube.com', for instance, does not.
bool isMainHost(const QString &host, const QString &main)
{
    return host == main || host == QStringLiteral("www.") + main;
}

} // namespace

// -------------------------------------------------------------- FhVideoIdEdit

FhVideoIdEdit::FhVideoIdEdit(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_label = new IdLabel(QStringLiteral("-"));
    m_label->setTextFormat(Qt::RichText);
    m_layout->addWidget(m_label);
    m_layout->addSpacing(10);
    m_edit = new QLineEdit;
    m_layout->addWidget(m_edit);
    connect(m_edit, &QLineEdit::editingFinished, this, &FhVideoIdEdit::urlEditingFinished);
    connect(m_label, &QLabel::linkActivated, this, &FhVideoIdEdit::idClicked);
    connect(m_label, &IdLabel::clearId, this, &FhVideoIdEdit::idCleared);
}

void FhVideoIdEdit::updateIdLabel()
{
    if (m_videoId.isEmpty()) {
        m_label->setText(QStringLiteral("-"));
        return;
    }
    // The id comes from pasted text; shown as text, not as markup.
    const QString shown = m_videoId.toHtmlEscaped();
    // The link only makes the label clickable: idClicked ignores the href and builds the page
    // address from m_videoId.
    m_label->setText(QStringLiteral("<a href = '%1'>%1</a>").arg(shown));
}

void FhVideoIdEdit::setVideoType(int type)
{
    if (type == m_videoType)
        return;
    m_videoType = type;
    m_videoId.clear();
    m_urlText.clear();
    m_label->setText(QStringLiteral("-"));
    m_edit->clear();
    if (m_hint) {
        m_layout->removeWidget(m_hint);
        delete m_hint;
        m_hint = nullptr;
    }
    if (type == YouTube)
        m_hint = new FhInfoIcon(tr("Paste the YouTube video URL here!"), QString(), QString());
    else if (type == Vimeo)
        m_hint = new FhInfoIcon(tr("Paste the Vimeo video URL here!"), QString(), QString());
    if (m_hint)
        m_layout->addWidget(m_hint);
}

void FhVideoIdEdit::setVideoId(const QString &id)
{
    m_videoId = id;
    updateIdLabel();
    m_urlText.clear();
    m_edit->clear();
}

void FhVideoIdEdit::setUrlText(const QString &url)
{
    // Stored without parsing, so the id stays as it is. If the user leaves this text unchanged,
    // urlEditingFinished just empties the field.
    m_urlText = url;
    m_edit->setText(url);
}

QUrl FhVideoIdEdit::videoPageUrl(int type, const QString &id)
{
    if (type == YouTube) {
        QUrl url(QStringLiteral("https://www.youtube.com/watch"));
        QUrlQuery query;
        // Percent-encoding keeps a '&' or '#' in the id inside the v value.
        query.addQueryItem(QStringLiteral("v"), QString::fromLatin1(QUrl::toPercentEncoding(id)));
        url.setQuery(query);
        return url;
    }
    // Appended as it is, because parseUrl may have put a fragment into the id: '123#t=30s' must
    // open the page at that fragment.
    if (type == Vimeo)
        return QUrl(QStringLiteral("https://vimeo.com/") + id);
    return QUrl();
}

void FhVideoIdEdit::idClicked()
{
    const QUrl page = videoPageUrl(m_videoType, m_videoId);
    if (!page.isEmpty())
        openExternalLink(page);
}

void FhVideoIdEdit::idCleared()
{
    m_videoId.clear();
    m_urlText.clear();
    updateIdLabel();
    m_edit->clear();
    emit editingFinished();
}

void FhVideoIdEdit::urlEditingFinished()
{
    const QString t = m_edit->text();
    // An empty field means no new link, not a wish to remove the id; idCleared does that.
    if (t.isEmpty())
        return;
    if (t == m_urlText) {
        m_edit->clear();
        return;
    }
    // Saved because parseUrl overwrites the id before it knows whether the link is valid.
    const QString oldUrl = m_urlText;
    const QString oldId = m_videoId;
    m_urlText = t;
    if (parseUrl()) {
        emit editingFinished();
        return;
    }
    FhAsker::warning(tr("Warning"), m_videoType == YouTube ? tr("This does not seem to be a valid YouTube URL!")
                                                           : tr("This does not seem to be a valid Vimeo URL!"));
    m_urlText = oldUrl;
    m_edit->setText(oldUrl);
    m_videoId = oldId;
    updateIdLabel();
}

bool FhVideoIdEdit::parseUrl()
{
    m_videoId.clear();
    if (m_urlText.isEmpty()) {
        updateIdLabel();
        return true;
    }
    QString text = m_urlText;
    // Without a scheme QUrl would take 'youtu.be/abc' as a path with no host, and the host checks
    // below would fail.
    if (!text.startsWith(QLatin1String("http")))
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text);
    const QString host = url.host(QUrl::FullyDecoded);
    bool ok = false;
    if (m_videoType == YouTube) {
        if (isMainHost(host, youTubeHost)) {
            const QUrlQuery query(url);
            if (url.hasQuery() && query.hasQueryItem(QStringLiteral("v"))) {
                m_videoId = query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
                ok = true;
            }
        } else if (host == youTubeShortHost) {
            QString path = url.path(QUrl::FullyDecoded);
            if (path.startsWith(QLatin1Char('/')))
                path.remove(0, 1);
            if (!path.isEmpty()) {
                m_videoId = path;
                // Keeps the rest of a short link: 'youtu.be/abc?t=30' gives the id 'abc&t=30'.
                if (url.hasQuery() && !url.query().isEmpty())
                    m_videoId += QLatin1Char('&') + url.query();
                ok = true;
            }
        }
    } else if (m_videoType == Vimeo && isMainHost(host, vimeoHost)) {
        const QString path = url.path(QUrl::FullyDecoded);
        if (!path.isEmpty()) {
            bool numeric = false;
            m_videoId = extractVideoId(path, &numeric);
            if (!url.fragment().isEmpty())
                m_videoId += QLatin1Char('#') + url.fragment();
            ok = true;
            // The text from extractVideoId stands as the id until the site's redirect supplies a
            // number; if none comes, it stays.
            if (!numeric) {
                if (!m_network) {
                    m_network = new QNetworkAccessManager(this);
                    connect(m_network, &QNetworkAccessManager::finished, this,
                            &FhVideoIdEdit::networkRequestFinished);
                }
                QNetworkRequest request = FhWebRequests::request(url);
                // The redirect target is the answer wanted here. If the request followed it, the
                // reply would carry the final page's status instead of the redirect's.
                request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
                m_network->get(request);
            }
        }
    }
    updateIdLabel();
    return ok;
}

void FhVideoIdEdit::networkRequestFinished(QNetworkReply *reply)
{
    // Scheduled before the checks so that each early return also frees the reply.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 301 && status != 302 && status != 307)
        return;
    // A redirect to '/12345' gives the id '12345'; a path that is not all digits leaves the
    // current id alone.
    QString path = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl().path(QUrl::FullyDecoded);
    if (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    // A redirect to the site's front page has no id at all.
    if (path.isEmpty() || !allDigits(path))
        return;
    m_videoId = path;
    updateIdLabel();
    emit editingFinished();
}
