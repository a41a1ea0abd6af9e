#include "skincanvasdroptarget.h"

#include "skineditor2.h"

#include "fhdroppedfiles.h"
#include "fhimage.h"
#include "fhimagereaderwriter.h"
#include "fhskincontroller.h"
#include "fhvideofile.h"
#include "hlvpanoramaprojectfile.h"
#include "skinfunctions.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>

namespace {

const QString nodeFormat = QStringLiteral("halvora/node");
const QString widgetFormat = QStringLiteral("halvora/skinwidget");
const QString iconFormat = QStringLiteral("halvora/skinicon");
const QString lottieFormat = QStringLiteral("halvora/skinlottie");

QString lowerSuffix(const QString &path)
{
    return QFileInfo(path).suffix().toLower();
}

bool canvasTakesSuffix(const QString &suffix)
{
    static const QStringList fixed{QStringLiteral("mp3"),   QStringLiteral("svg"),
                                   QStringLiteral("svgz"),  QLatin1String(HlvProjectFile::skinSuffix),
                                   QLatin1String(HlvProjectFile::skinComponentSuffix), QStringLiteral("json")};
    return skinImageFormats().contains(suffix) || supportedImageSuffixes().contains(suffix) || fixed.contains(suffix)
           || FhVideoFile::videoSuffixes().contains(suffix);
}

QString payload(const QMimeData *mime, const QString &format)
{
    return QString::fromUtf8(mime->data(format));
}

} // namespace

void SkinCanvasDropTarget::dragEnter(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    // Elements are made of files on this computer; addresses are left out.
    const QString first = droppedLocalFiles(mime).value(0);
    if (!first.isEmpty() && canvasTakesSuffix(lowerSuffix(first)))
        event->acceptProposedAction();
    if (mime->hasFormat(nodeFormat)) {
        event->setDropAction(Qt::LinkAction);
        event->accept();
    }
    if (mime->hasFormat(widgetFormat) || mime->hasFormat(iconFormat) || mime->hasFormat(lottieFormat)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    }
}

void SkinCanvasDropTarget::dragMove(QDragMoveEvent *event)
{
    const SkinModel2SPtr document = m_seam.document();
    if (!document)
        return;
    if (m_canvas.previewState == 0) {
        event->acceptProposedAction();
        return;
    }
    // In the mouse-over and pressed states a drop replaces a state image:
    // the elements passed over are collected so the user sees the target.
    const QPoint point = m_canvas.mapToSkin(event->position().toPoint());
    const SkinElementSPtr element = m_canvas.elementAt(point.x(), point.y(), false);
    if (!element) {
        event->ignore();
        return;
    }
    if (document->activeElement() != element) {
        document->setActiveElement(element);
        document->addToSelection(element);
    }
    event->acceptProposedAction();
}

void SkinCanvasDropTarget::drop(QDropEvent *event)
{
    const SkinModel2SPtr document = m_seam.document();
    const QSharedPointer<FhSkinController> controller = m_seam.controller();
    if (!document || !controller)
        return;
    const QMimeData *mime = event->mimeData();
    const QPoint point = m_canvas.mapToSkin(event->position().toPoint());
    const int x = point.x();
    const int y = point.y();
    SkinElementSPtr parent = m_canvas.elementAt(x, y, true);
    if (!parent && document->containerOpened)
        parent = document->openedContainer();
    const bool normal = m_canvas.previewState == 0;

    if (mime->hasImage()) {
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (!image.isNull())
            controller->slotAddDragDropImage(parent, image, x, y, QString());
    }

    QStringList sounds;
    const QStringList files = droppedLocalFiles(mime);
    for (int i = 0; i < files.size(); ++i) {
        const QString &file = files.at(i);
        const QFileInfo info(file);
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String(HlvProjectFile::skinSuffix)) {
            // Opening a skin ends the drop: nothing else of it counts.
            emit m_canvas.signalLoadDroppedFile(info.absoluteFilePath());
            return;
        }
        if (suffix == QLatin1String(HlvProjectFile::skinComponentSuffix))
            emit m_canvas.signalAddDragDropWidget(parent, file, x, y);
        if (!info.exists())
            continue;
        const int o = 5 * i;
        if (skinImageFormats().contains(suffix)) {
            FhImage image;
            image.load(file);
            if (image.width() > 0 && image.height() > 0) {
                if (normal)
                    document->deselectAll();
                controller->slotAddDragDropImage(parent, file, x + o, y + o);
            }
        } else if (FhVideoFile::videoSuffixes().contains(suffix)) {
            const FhVideoFile video(file);
            if (normal)
                document->deselectAll();
            controller->slotAddDragDropVideo(parent, file, video.frameSize(), x + o, y + o);
        }
        if (suffix == QLatin1String("mp3"))
            sounds << file;
        if (suffix == QLatin1String("svg") || suffix == QLatin1String("svgz")) {
            QFile svg(file);
            if (svg.open(QIODevice::ReadOnly)) {
                if (normal)
                    document->deselectAll();
                controller->slotAddDragDropSvgSwf(parent, svg.readAll(), x + o, y + o, true, file);
            }
        }
        if (suffix == QLatin1String("json"))
            controller->slotAddDragDropLottie(parent, file, x + o, y + o);
    }
    if (!sounds.isEmpty())
        controller->slotAddMultipleSounds(sounds);

    if (mime->hasFormat(nodeFormat))
        emit m_canvas.signalAddDragDropMarker(parent, payload(mime, nodeFormat), x, y);
    if (mime->hasFormat(widgetFormat))
        emit m_canvas.signalAddDragDropWidget(parent, payload(mime, widgetFormat), x, y);
    if (mime->hasFormat(iconFormat))
        emit m_canvas.signalAddDragDropIcon(parent, payload(mime, iconFormat), x, y);
    if (mime->hasFormat(lottieFormat))
        emit m_canvas.signalAddDragDropLottie(parent, payload(mime, lottieFormat), x, y);
    event->acceptProposedAction();
}
