/*
 * Decides which links may leave the program and hands them to the desktop. The text overload turns
 * its argument into a URL and passes it to the URL overload, where the check stands. openInBrowser
 * goes that way unless a starter is set, and warns the user when the result is false.
 */
#include "fhexternallink.h"

#include "fhasker.h"

#include <QCoreApplication>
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
    // "/tmp/a.html" has no scheme and is absolute, so it becomes a local-file URL; "docs/a.html"
    // is relative and is refused.
    if (url.scheme().isEmpty() && QDir::isAbsolutePath(link))
        return openExternalLink(QUrl::fromLocalFile(link));
    return openExternalLink(url);
}

namespace {

std::function<bool(const QUrl &)> &browserStarter()
{
    // Built on first use, so a call during static initialisation also finds it ready.
    static std::function<bool(const QUrl &)> starter;
    return starter;
}

} // namespace

void setBrowserStarter(std::function<bool(const QUrl &)> starter)
{
    browserStarter() = std::move(starter);
}

QString browserFailedText(const QUrl &url)
{
    return QCoreApplication::translate("FhExternalLink",
                                       "The browser could not be started. Open this address in a browser:\n%1")
        .arg(url.toString());
}

bool openInBrowser(const QUrl &url)
{
    const bool started = browserStarter() ? browserStarter()(url) : openExternalLink(url);
    if (!started)
        FhAsker::warning(QCoreApplication::translate("FhExternalLink", "Open in Browser"), browserFailedText(url));
    return started;
}
