#include "fhwebpage.h"

#include <QDebug>
#include <QDesktopServices>

FhWebPage::FhWebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
}

bool FhWebPage::opensOutside(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void FhWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &message, int lineNumber,
                                         const QString &sourceID)
{
    qDebug().noquote() << QStringLiteral("%1 line %2: %3").arg(sourceID).arg(lineNumber).arg(message);
}

bool FhWebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool)
{
    if (type != NavigationTypeLinkClicked)
        return true;
    if (opensOutside(url))
        QDesktopServices::openUrl(url);
    return false;
}
