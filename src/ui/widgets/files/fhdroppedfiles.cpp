#include "fhdroppedfiles.h"

#include "fhexternallink.h"

#include <QMimeData>
#include <QUrl>

namespace {

QString localFileOfDropped(const QUrl &url)
{
    return url.isValid() && url.isLocalFile() ? url.toLocalFile() : QString();
}

bool takesAddress(const QUrl &url, FhDropTakes takes)
{
    if (takes == FhDropTakes::LocalFiles || !url.isValid() || url.isLocalFile())
        return false;
    // The same addresses a field can later open in the browser.
    if (isOpenableExternalLink(url))
        return true;
    if (takes != FhDropTakes::FilesOrLinks)
        return false;
    // A link names something beyond its scheme. Scripts would run in the tour's
    // page, and a file on another computer is no link a visitor can follow.
    static const QStringList refused{QStringLiteral("javascript"), QStringLiteral("vbscript"), QStringLiteral("data"),
                                     QStringLiteral("file")};
    const QString scheme = url.scheme().toLower();
    return !scheme.isEmpty() && !refused.contains(scheme) && (!url.host().isEmpty() || !url.path().isEmpty());
}

} // namespace

FhDroppedItem droppedItem(const QMimeData *mime, FhDropTakes takes)
{
    FhDroppedItem item;
    if (!mime || !mime->hasUrls())
        return item;
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty())
        return item;
    const QUrl &url = urls.first();
    item.path = localFileOfDropped(url);
    if (item.path.isEmpty() && takesAddress(url, takes))
        item.address = url.toString();
    return item;
}

QString droppedFile(const QMimeData *mime, FhDropTakes takes)
{
    return droppedItem(mime, takes).text();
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
