// What the element tree and the empty space below it take by drag and drop.
// Files dropped on a row become elements inside that row's element, placed
// at its top-left corner with a 5-pixel cascade; the toolbox's components,
// icons and animations go to the window by signal. The space below the rows
// takes only sounds.

#include "skintree.h"

#include "fhimage.h"
#include "fhimagereaderwriter.h"
#include "fhskincontroller.h"
#include "fhvideofile.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

namespace {

// These three names must match the strings the drag's source sets, since both dragEnterEvent() and
// dropEvent() look the payloads up by exact name. Each payload is read as UTF-8 text and passed on
// unparsed.
const QString widgetFormat = QStringLiteral("halvora/skinwidget");
const QString iconFormat = QStringLiteral("halvora/skinicon");
const QString lottieFormat = QStringLiteral("halvora/skinlottie");

// A URL that is not a local file gives an empty path and so an empty suffix. Only the part after
// the last dot counts, in lower case: "Intro.Final.MP3" gives "mp3".
QString lowerSuffix(const QUrl &url)
{
    return QFileInfo(url.toLocalFile()).suffix().toLower();
}

// The suffixes a row takes are the readable image formats, the video formats and four named here.
// Whatever is let in here needs a matching branch in dropEvent(), or the drop does nothing.
bool treeTakesSuffix(const QString &suffix)
{
    static const QStringList fixed{QStringLiteral("mp3"), QStringLiteral("svg"), QStringLiteral("svgz"),
                                   QStringLiteral("gif")};
    return supportedImageSuffixes().contains(suffix) || fixed.contains(suffix)
           || FhVideoFile::videoSuffixes().contains(suffix);
}

} // namespace

void SkinTree::dragEnterEvent(QDragEnterEvent *event)
{
    // Only the first URL decides whether the drag is let in; dropEvent() then judges each file by
    // its own suffix. A drag of a.png and b.txt enters, and b.txt is passed over on the drop.
    const QMimeData *mime = event->mimeData();
    if (mime->hasUrls() && !mime->urls().isEmpty() && treeTakesSuffix(lowerSuffix(mime->urls().first())))
        event->acceptProposedAction();
    if (mime->hasFormat(widgetFormat) || mime->hasFormat(iconFormat) || mime->hasFormat(lottieFormat)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void SkinTree::dropEvent(QDropEvent *event)
{
    // The strong references keep the document and the controller alive until the handler ends,
    // while elements are being created.
    const SkinModel2SPtr document = m_document.toStrongRef();
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    if (!document || !controller)
        return;
    // Stopped before the target is looked up, so a drop that hits no row ends the autoscroll too.
    m_scrollTimer->stop();
    const SkinElementSPtr target = elementAt(event->position().toPoint().y());
    if (!target)
        return;
    const int baseX = int(target->pixelX());
    const int baseY = int(target->pixelY());
    const QMimeData *mime = event->mimeData();

    // The selection is cleared at most once, and just before the first element is created. A drop
    // with nothing but sounds or unreadable images never reaches this and leaves the selection to
    // stand.
    bool cleared = false;
    auto beforeCreate = [&] {
        if (!cleared)
            document->deselectAll();
        cleared = true;
    };
    QStringList sounds;
    const QList<QUrl> urls = mime->hasUrls() ? mime->urls() : QList<QUrl>();
    for (int i = 0; i < urls.size(); ++i) {
        const QString file = urls.at(i).toLocalFile();
        const QString suffix = QFileInfo(file).suffix().toLower();
        // The offset follows the file's place in the whole drop, skipped files and sounds
        // included. With the target at 100,40, the third file lands at 110,50 even if the first
        // two were sounds.
        const int x = baseX + 5 * i;
        const int y = baseY + 5 * i;
        if (suffix == QLatin1String("mp3")) {
            // Sounds belong to no row: they are gathered here and handed over in one call after
            // the loop.
            sounds << file;
            continue;
        }
        if (!QFileInfo::exists(file))
            continue;
        if (suffix == QLatin1String("gif") || suffix == QLatin1String("png")) {
            const QImage image(file);
            if (!image.isNull()) {
                beforeCreate();
                controller->slotAddDragDropImage(target, image, x, y, QString());
            }
        } else if (supportedImageSuffixes().contains(suffix)) {
            FhImage image;
            image.load(file);
            if (image.width() > 0 && image.height() > 0) {
                beforeCreate();
                controller->slotAddDragDropImage(target, image.toQImage(), x, y, QString());
            }
        } else if (FhVideoFile::videoSuffixes().contains(suffix)) {
            const FhVideoFile video(file);
            beforeCreate();
            controller->slotAddDragDropVideo(target, file, video.frameSize(), x, y);
        }
        if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
            QFile svg(file);
            if (svg.open(QIODevice::ReadOnly)) {
                beforeCreate();
                controller->slotAddDragDropSvgSwf(target, svg.readAll(), x, y, true, QString());
            }
        }
    }
    if (!sounds.isEmpty())
        controller->slotAddMultipleSounds(sounds);

    // The toolbox formats count only when no URL came along, so one drop is never taken both as
    // files and as a component.
    if (urls.isEmpty()) {
        if (mime->hasFormat(widgetFormat))
            emit signalAddDragDropWidget(target, QString::fromUtf8(mime->data(widgetFormat)), baseX, baseY);
        if (mime->hasFormat(iconFormat))
            emit signalAddDragDropIcon(target, QString::fromUtf8(mime->data(iconFormat)), baseX, baseY);
        if (mime->hasFormat(lottieFormat))
            emit signalAddDragDropLottie(target, QString::fromUtf8(mime->data(lottieFormat)), baseX, baseY);
    }
    // Left unaccepted: the drag's source sees no drop action.
}

void TreeScrollArea::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasUrls() && !mime->urls().isEmpty() && lowerSuffix(mime->urls().first()) == QLatin1String("mp3")) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void TreeScrollArea::dropEvent(QDropEvent *event)
{
    // The lock may give null when the controller is gone; the sounds are then dropped silently,
    // but the event is still accepted as a copy.
    const QSharedPointer<FhSkinController> controller = m_controller.toStrongRef();
    QStringList sounds;
    for (const QUrl &url : event->mimeData()->urls()) {
        if (lowerSuffix(url) == QLatin1String("mp3"))
            sounds << url.toLocalFile();
    }
    if (controller && !sounds.isEmpty())
        controller->slotAddMultipleSounds(sounds);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}
