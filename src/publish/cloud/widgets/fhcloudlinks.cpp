#include "fhcloudlinks.h"

#include <QDebug>
#include <QDesktopServices>
#include <QUrl>

bool openCloudAddress(const QString &address)
{
    const QUrl url(address, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning().noquote() << "Cloud address not opened (not a web page):" << address;
        return false;
    }
    return QDesktopServices::openUrl(url);
}
