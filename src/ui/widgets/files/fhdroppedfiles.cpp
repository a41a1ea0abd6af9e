#include "fhdroppedfiles.h"

#include "fhexternallink.h"

#include <QMimeData>
#include <QUrl>

namespace {

QString localFileOfDropped(const QUrl &url)
{
    return url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
}

bool isDroppableWebAddress(const QUrl &url)
{
    // The same addresses a field can later open in the browser.
    return !url.isLocalFile() && isOpenableExternalLink(url);
}

} // namespace

QString droppedFile(const QMimeData *mime, FhDropTakes takes)
{
    if (!mime || !mime->hasUrls())
        return QString();
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty())
        return QString();
    const QUrl &url = urls.first();
    const QString local = localFileOfDropped(url);
    if (!local.isEmpty())
        return local;
    if (takes == FhDropTakes::FilesOrWebAddresses && isDroppableWebAddress(url))
        return url.toString();
    return QString();
}

QStringList droppedLocalFiles(const QMimeData *mime)
{
    QStringList files;
    if (!mime || !mime->hasUrls())
        return files;
    for (const QUrl &url : mime->urls()) {
        const QString local = localFileOfDropped(url);
        if (!local.isEmpty())
            files << local;
    }
    return files;
}

bool isDroppedWebAddress(const QString &dropped)
{
    // A local path never holds "://" (the file fields store addresses by it too).
    return dropped.contains(QLatin1String("://"));
}
