/*
 * Hands web and local file links to the desktop, after a filter that both openExternalLink()
 * overloads pass through.
 */
#include "fhexternallink.h"

#include <QDebug>
#include <QDesktopServices>
#include <QDir>

bool isOpenableExternalLink(const QUrl &url)
{
    if (!url.isValid())
        return false;
    if (url.isLocalFile())
        return !url.toLocalFile().isEmpty();
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool openExternalLink(const QUrl &url)
{
    if (!isOpenableExternalLink(url)) {
        qDebug() << "Refused to open link" << url.toString();
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool openExternalLink(const QString &link)
{
    const QUrl url(link);
    // A bare absolute path such as /tmp/a.html has no scheme, so it becomes a file URL first; the
    // filter would refuse it otherwise.
    if (url.scheme().isEmpty() && QDir::isAbsolutePath(link))
        return openExternalLink(QUrl::fromLocalFile(link));
    return openExternalLink(url);
}
