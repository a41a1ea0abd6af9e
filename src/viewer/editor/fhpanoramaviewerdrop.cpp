// Drag and drop onto the editor view: tour nodes from the tour browser
// (links, Auto Place), files (media, project files, new nodes) and web links.

#include "fhpanoramaviewer.h"

#include "fhdatafromvideo.h"
#include "fhimagereaderwriter.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhvideofile.h"
#include "fhvideoid.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"
#include "hlvpanoramaprojectfile.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrlQuery>

namespace {

// Turns what is dropped on the view into panorama elements or passes it on. A drag is first
// accepted or refused on entry, then tracked over the two Auto Place buttons, and the drop acts on
// the hover flags the last move left behind. File drops are sorted by suffix and by the current
// tool; links and nodes end in dropLinkOrHotspot. New elements are filled in completely, handed
// over through signalCreatePanoramaElement and only then made active. Titles of web links are
// requested here and arrive later through the fetchers' signals.
const QString NodeFormat = QStringLiteral("halvora/node");
const QString NodesFormat = QStringLiteral("halvora/nodes");

// The list format wins when a drag carries both. The braces stay on, so "{a}|{b}" gives "{a}" and
// "{b}", and callers must strip them before looking a node up.
QStringList draggedNodeIds(const QMimeData *data)
{
    if (data->hasFormat(NodesFormat))
        return QString::fromLatin1(data->data(NodesFormat)).split(QLatin1Char('|'));
    return {QString::fromLatin1(data->data(NodeFormat))};
}

// "{id}" to "id".
QString stripBraces(const QString &text)
{
    // The first and last characters go without a check that they are braces. Text shorter than two
    // characters gives an empty id, as does "{}".
    return text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
}

bool isImageSuffix(const QString &suffix)
{
    // The empty suffix is ruled out first, so a name without an extension never counts as an
    // image; the comparison ignores case.
    return !suffix.isEmpty() && supportedImageSuffixes().contains(suffix, Qt::CaseInsensitive);
}

bool carriesNodes(const QMimeData *data)
{
    return data->hasFormat(NodeFormat) || data->hasFormat(NodesFormat);
}

// The cast to the hotspot base class lets both point and polygon hotspots count as a link back, so
// Auto Place does not add a second one beside a polygon.
bool linksBackTo(const FhPanoramaNodeSPtr &node, const QString &id)
{
    for (FhPanoramaElement *el : node->elements())
        if (auto *hs = qobject_cast<FhPanoramaElementHotspot *>(el))
            if (stripBraces(hs->url()) == id)
                return true;
    return false;
}

} // namespace

void FhPanoramaViewer::dragEnterEvent(QDragEnterEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    // Leaving the event unaccepted makes Qt withhold the later move and drop events, so this is
    // where drops are kept out while editing is not possible or the map tool is on.
    if (!boundPanorama() || !p || !isEditingPossible() || mapToolMode)
        return;
    const QMimeData *data = event->mimeData();
    // URLs are accepted without looking at the file type; dropEvent decides that later.
    if (data->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    if (!carriesNodes(data))
        return;
    event->setDropAction(Qt::LinkAction);
    event->accept();
    // Cleared for each new node drag, since an earlier drag may have left the buttons showing.
    showAutoPlaceButtons = false;
    const QString currentId = currentNode ? currentNode->nodeId() : QString();
    // One usable node is enough to show the buttons. It must differ from the current node, exist
    // in the project and have a geo location, and the current node needs a location too, because
    // the pan of an automatic link is worked out from the pair.
    for (const QString &dragged : draggedNodeIds(data)) {
        const QString id = stripBraces(dragged);
        if (id == currentId || !currentNode || !currentNode->hasGeoLocation())
            continue;
        const FhPanoramaNodeSPtr other = p->nodeById(id);
        if (other && other->hasGeoLocation()) {
            showAutoPlaceButtons = true;
            markDirty();
            break;
        }
    }
}

void FhPanoramaViewer::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    // The Auto Place buttons concern nodes only, so a URL drag leaves the hover flags alone.
    if (data->hasUrls() || !carriesNodes(data))
        return;
    const int w = width();
    const int x = int(event->position().x()), y = int(event->position().y());
    const int ah = autoPlaceImage.height();
    // Both buttons sit against the right edge, one below the other. In a view 800 wide with a
    // first button of 120 by 40, x from 681 to 799 and y from 1 to 39 hit it, and the second
    // begins at y 41. Row 40 belongs to neither, so the two flags are never set together.
    autoPlaceHovered = w - autoPlaceImage.width() < x && x < w && 0 < y && y < ah;
    autoPlaceBothWaysHovered =
        w - autoPlaceBothWaysImage.width() < x && x < w && ah < y && y < ah + autoPlaceBothWaysImage.height();
    markDirty();
    event->acceptProposedAction();
}

void FhPanoramaViewer::dragLeaveEvent(QDragLeaveEvent *)
{
    // A drag that leaves gets no drop, so the state that a drop would have reset is cleared here.
    showAutoPlaceButtons = false;
    autoPlaceHovered = false;
    autoPlaceBothWaysHovered = false;
    markDirty();
}

void FhPanoramaViewer::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    // URLs take precedence over node data. Only the first URL chooses the handling, even when
    // several files were dropped.
    if (data->hasUrls() && !data->urls().isEmpty()) {
        // For a web address toLocalFile is empty, and so is the suffix. Such a drop passes the
        // file tests and reaches dropLinkOrHotspot, which looks at the URL itself.
        const QFileInfo f(data->urls().first().toLocalFile());
        const QString s = f.suffix().toLower();
        if (s == QLatin1String("hlvr") || s == QLatin1String(HlvProjectFile::skinSuffix)
            || s == QLatin1String("fhpkg")) {
            emit signalOpenHlvrFile(f.absoluteFilePath());
        } else if (!f.filePath().isEmpty() && f.isDir()) {
            forwardDroppedFiles(event);
        } else if (isImageSuffix(s)) {
            // What an image becomes depends on the current tool, which answers with a FileDrop
            // value that takeDroppedFile carries out.
            takeDroppedFile(currentViewerTool()->imageDrop(), event, f.absoluteFilePath());
        } else if (s == QLatin1String("mp3") || s == QLatin1String("ogg")) {
            // Sound files skip the tool's choice and always become pinned media.
            dropPinnedMedia(event);
        } else if (!FhVideoFile::videoSuffixes().contains(s)) {
            dropLinkOrHotspot(event);
        } else {
            takeDroppedFile(currentViewerTool()->videoDrop(), event, f.absoluteFilePath());
        }
        return;
    }
    if (carriesNodes(data))
        dropLinkOrHotspot(event);
}

void FhPanoramaViewer::takeDroppedFile(FhViewerTool::FileDrop drop, QDropEvent *event, const QString &file)
{
    switch (drop) {
    case FhViewerTool::FileDrop::Nodes: forwardDroppedFiles(event); break;
    case FhViewerTool::FileDrop::NodesIfPanoramic: {
        // A frame exactly twice as wide as high is taken for a full panorama: 3840 by 1920 gives
        // 2.0 and is offered as a node, 1920 by 1080 gives about 1.78 and becomes a hotspot. A
        // size that cannot be read also goes to the nodes, and the height test keeps the division
        // from running on zero.
        const QSize frame = FhVideoFile(file).frameSize();
        if (!frame.isValid() || frame.height() == 0 ||
            qFuzzyCompare(double(frame.width()) / double(frame.height()), 2.0))
            forwardDroppedFiles(event);
        else
            dropLinkOrHotspot(event);
        break;
    }
    case FhViewerTool::FileDrop::Hotspot: dropLinkOrHotspot(event); break;
    case FhViewerTool::FileDrop::PinnedMedia: dropPinnedMedia(event); break;
    case FhViewerTool::FileDrop::Nothing: break;
    }
}

// Passes on every dropped URL and not just the one that chose this path, so several panoramas can
// be added in one drop.
void FhPanoramaViewer::forwardDroppedFiles(QDropEvent *event)
{
    QStringList files;
    for (const QUrl &url : event->mimeData()->urls())
        files << url.toLocalFile();
    event->acceptProposedAction();
    emit signalDroppedFile(files, true);
}

void FhPanoramaViewer::dropPinnedMedia(QDropEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p || !currentNode || !event->mimeData()->hasUrls())
        return;
    const QString file = event->mimeData()->urls().first().toLocalFile();
    const QString s = QFileInfo(file).suffix().toLower();
    double dropPan = 0, dropTilt = 0;
    // The pointer position is converted without leveling, the same form in which the element's pan
    // and tilt are stored.
    screenToPanorama(int(event->position().x()), int(event->position().y()), false, 2, dropPan, dropTilt);
    auto *media = new FhPanoramaElementPinnedMedia;
    QString text;
    bool sized = false;
    // The suffix alone picks sound, image or, for everything else, video. The caller must
    // therefore have sorted the file beforehand.
    if (s == QLatin1String("ogg") || s == QLatin1String("mp3")) {
        media->setId(currentNode->uniqueElementName(4));
        media->setMediaKind(0);
        media->setMode(3);
        text = tr("Create Sound");
    } else if (isImageSuffix(s)) {
        media->setId(currentNode->uniqueElementName(5));
        media->setMediaKind(2);
        text = tr("Create Image");
        // Only images and videos have a picture whose size must be taken over; a sound leaves this
        // false.
        sized = true;
    } else {
        media->setId(currentNode->uniqueElementName(6));
        media->setMediaKind(1);
        media->setMode(3);
        media->setCopyFile(true);
        text = tr("Create Video");
        sized = true;
    }
    media->setPan(dropPan);
    media->setTilt(dropTilt);
    // The file is stored relative to the project; loadPosterImage expands it again before reading.
    media->setFilename(p->relativeFilename(file), p.data());
    emit signalCreatePanoramaElement(currentNode, text, media, true);
    // Must come before the poster is loaded, because loadPosterImage and
    // usePosterSizeForActiveMedia both find their element by asking the project for the active
    // one.
    p->setActivePanoramaElement(media, true);
    if (sized) {
        loadPosterImage(media->filename());
        // Takes the poster's size if one is loaded. For a video whose frame is still being
        // extracted, posterSize returns the element's own size, so the frame size set by
        // loadPosterImage is kept.
        usePosterSizeForActiveMedia(file);
    }
    event->acceptProposedAction();
}

// Creates each fetcher on first use and connects it once. Without the null checks a second link
// would connect again, and each answer would then be delivered more than once. The view is their
// parent and so destroys them.
void FhPanoramaViewer::ensureFetchers()
{
    if (!dataFromVideo) {
        dataFromVideo = new FhDataFromVideo;
        dataFromVideo->setParent(this);
        connect(dataFromVideo, &FhDataFromVideo::returnDataItem, this, &FhPanoramaViewer::receiveDataFromVideo);
    }
    if (!titleFromWebpage) {
        titleFromWebpage = new FhTitleFromWebpage;
        titleFromWebpage->setParent(this);
        connect(titleFromWebpage, &FhTitleFromWebpage::returnTitle, this, &FhPanoramaViewer::receiveTitleFromWebpage);
    }
}

void FhPanoramaViewer::dropLinkOrHotspot(QDropEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p)
        return;
    const QMimeData *data = event->mimeData();
    const QString nodeText = QString::fromLatin1(data->data(NodeFormat));
    double dropPan = 0, dropTilt = 0;
    screenToPanorama(int(event->position().x()), int(event->position().y()), false, 2, dropPan, dropTilt);
    // Shared ending of the paths below. It also hides the Auto Place buttons, so it must run after
    // the branch that still reads their flags.
    auto finish = [&]() {
        markDirty();
        event->acceptProposedAction();
        activateWindow();
        showAutoPlaceButtons = false;
        autoPlaceHovered = false;
    };
    if (!currentNode) {
        finish();
        return;
    }
    if (data->hasUrls() && !data->urls().isEmpty()) {
        const QUrl u = data->urls().first();
        const QString lf = u.toLocalFile();
        const QString s = QFileInfo(lf).suffix().toLower();
        // The hotspot is not deleted here on any path: from this point each branch runs on to the
        // signal that hands it over.
        auto *hs = new FhPanoramaElementPointHotspot;
        hs->setId(currentNode->uniqueElementName(2));
        hs->setPan(dropPan);
        hs->setTilt(dropTilt);
        // Only these local types get a dedicated link. Another local file, such as a text
        // document, falls through to the other branch and is linked as a plain URL.
        const bool localMedia = !lf.isEmpty() && (isImageSuffix(s) || s == QLatin1String("mp4") ||
                                                  s == QLatin1String("m4v") || s == QLatin1String("pdf"));
        if (localMedia) {
            if (isImageSuffix(s)) {
                hs->setLinkType(HotspotLinkImage);
            } else if (s == QLatin1String("pdf")) {
                hs->setLinkType(HotspotLinkPdf);
            } else {
                hs->setLinkType(HotspotLinkVideo);
                hs->setLinkSubtype(HotspotLinkSubtypeVideoFile);
                hs->setSkinId(hotspotDefaultSkinId(HotspotLinkVideo, HotspotLinkSubtypeVideoFile));
            }
            // A path relative to the project's base folder lets the link survive moving the
            // project together with its files.
            hs->setUrl(QDir(p->basePath(true)).relativeFilePath(lf), p.data());
        } else {
            const QString fileName = u.fileName();
            const QString urlSuffix = QFileInfo(fileName).suffix().toLower();
            const QString host = u.host().toLower();
            // Stays true until a branch recognises the address. A video page without a usable id
            // therefore still ends up as an ordinary URL link instead of an empty video.
            bool plain = true;
            if (!fileName.isEmpty() && isImageSuffix(urlSuffix)) {
                hs->setLinkType(HotspotLinkImage);
                hs->setUrl(u.toString(), nullptr);
                plain = false;
            } else if (!fileName.isEmpty() && (urlSuffix == QLatin1String("mp4") || urlSuffix == QLatin1String("m4v"))) {
                hs->setLinkType(HotspotLinkVideo);
                hs->setLinkSubtype(HotspotLinkSubtypeVideoUrl);
                hs->setUrl(u.toString(), nullptr);
                plain = false;
            } else if (host == QLatin1String("youtube.com") || host == QLatin1String("www.youtube.com")) {
                const QUrlQuery query(u);
                // The id is the query item v, so a query of v=abc gives abc. A page of this host
                // without that item stays plain.
                if (u.hasQuery() && query.hasQueryItem(QStringLiteral("v"))) {
                    const QString id = query.queryItemValue(QStringLiteral("v"));
                    // The bare id is stored, because receiveDataFromVideo compares the hotspot's
                    // URL with the id it gets back. The title is filled in only if this hotspot is
                    // then active and still untitled.
                    hs->setUrl(id, nullptr);
                    hs->setLinkType(HotspotLinkVideo);
                    hs->setLinkSubtype(HotspotLinkSubtypeVideoYoutube);
                    ensureFetchers();
                    dataFromVideo->requestYouTube(id, VideoDataTitle);
                    plain = false;
                }
            } else if (host == QLatin1String("youtu.be")) {
                // Here the id is the path itself: "/abc" gives "abc", and a bare "/" gives nothing
                // and leaves the link plain.
                QString id = u.path();
                if (id.startsWith(QLatin1Char('/')))
                    id = id.mid(1);
                if (!id.isEmpty()) {
                    hs->setUrl(id, nullptr);
                    hs->setLinkType(HotspotLinkVideo);
                    hs->setLinkSubtype(HotspotLinkSubtypeVideoYoutube);
                    ensureFetchers();
                    dataFromVideo->requestYouTube(id, VideoDataTitle);
                    plain = false;
                }
            } else if (host == QLatin1String("vimeo.com") || host == QLatin1String("www.vimeo.com")) {
                const QString id = extractVideoId(u.path(), nullptr);
                if (!id.isEmpty()) {
                    hs->setUrl(id, nullptr);
                    hs->setLinkType(HotspotLinkVideo);
                    hs->setLinkSubtype(HotspotLinkSubtypeVideoVimeo);
                    ensureFetchers();
                    dataFromVideo->requestVimeo(id, VideoDataTitle);
                    plain = false;
                }
            } else {
                // Only web pages have a title to fetch; other schemes (a
                // local file, mail, FTP ...) would be fetched for nothing or
                // be read from the disk.
                const QString scheme = u.scheme().toLower();
                if (!u.isLocalFile() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
                    ensureFetchers();
                    titleFromWebpage->request(u);
                }
            }
            if (plain) {
                hs->setLinkType(HotspotLinkUrl);
                // The same toString form is compared in receiveTitleFromWebpage, so changing how
                // the address is stored here would make the fetched title miss its hotspot.
                hs->setUrl(u.toString(), nullptr);
            }
        }
        emit signalCreatePanoramaElement(currentNode, tr("Create Point Hotspot"), hs, true);
        p->setActivePanoramaElement(hs, true);
        finish();
        return;
    }
    if (!carriesNodes(data)) {
        finish();
        return;
    }
    // The flags come from the last dragMoveEvent. Without a hovered button the node drop is
    // handled at the pointer position further down.
    if (showAutoPlaceButtons && (autoPlaceHovered || autoPlaceBothWaysHovered)) {
        const QStringList dragged = draggedNodeIds(data);
        bool macro = false;
        // Several nodes make several hotspots, and the macro lets them be undone as one step.
        if (dragged.size() > 1) {
            emit signalBeginUndoMacro(tr("Create Point Hotspots"));
            macro = true;
        }
        const QString currentId = currentNode->nodeId();
        for (const QString &text : dragged) {
            const QString id = stripBraces(text);
            // A node cannot link to itself, so the current node is skipped when it is part of the
            // dragged selection.
            if (id == currentId)
                continue;
            const FhPanoramaNodeSPtr target = p->nodeById(id);
            if (!target)
                continue;
            auto *forward = new FhPanoramaElementPointHotspot;
            forward->setId(currentNode->uniqueElementName(2));
            // The bearing counts from north, the pan from the panorama's own zero. With a bearing
            // of 90 and north at pan 30 the hotspot lands at pan 120.
            forward->setPan(nodeBearing(currentNode, target) + FhPanoramaNode::panNorthOf(currentNode));
            forward->setTilt(0);
            forward->setAutoPlace(true);
            forward->setTitle(QStringLiteral("$(ut)"));
            forward->setLinkType(HotspotLinkNode);
            forward->setUrl(QStringLiteral("{%1}").arg(id), nullptr);
            forward->setTarget(QStringLiteral("$fwd"));
            // Turns the view to the new hotspot. With several nodes the last one placed decides
            // where the view ends up.
            setPan(forward->pan());
            setTilt(0);
            if (autoPlaceBothWaysHovered && !linksBackTo(target, currentId)) {
                auto *back = new FhPanoramaElementPointHotspot;
                back->setId(target->uniqueElementName(2));
                back->setPan(nodeBearing(target, currentNode) + FhPanoramaNode::panNorthOf(target));
                back->setTilt(0);
                back->setAutoPlace(true);
                back->setTitle(QStringLiteral("$(ut)"));
                back->setUrl(QStringLiteral("{%1}").arg(currentId), nullptr);
                back->setTarget(QStringLiteral("$fwd"));
                back->setLinkType(HotspotLinkNode);
                // A single node has no macro yet, but two hotspots are now being made. The flag
                // keeps a second macro from being opened inside the first.
                if (!macro) {
                    emit signalBeginUndoMacro(tr("Create Point Hotspots"));
                    macro = true;
                }
                emit signalCreatePanoramaElement(target, tr("Create Point Hotspot"), back, true);
            }
            emit signalCreatePanoramaElement(currentNode, tr("Create Point Hotspot"), forward, true);
            p->setActivePanoramaElement(forward, true);
        }
        // Closes whichever of the two places opened the macro. Every begin needs this matching
        // end.
        if (macro)
            emit signalEndUndoMacro();
        finish();
        return;
    }
    // A node dropped on an existing polygon relinks that polygon instead of placing a new point
    // over it.
    if (FhPanoramaElementPolyHotspot *poly = polygonHotspotAt(int(event->position().x()), int(event->position().y()))) {
        // Holds the state before the change, which the signal needs as its old value. It is
        // deleted right after the emit, so a receiver has to take what it needs during the call.
        auto *copy = new FhPanoramaElementPolyHotspot(*poly);
        poly->setUrl(nodeText, nullptr);
        poly->setLinkType(HotspotLinkNode);
        // A title that is already there survives the relinking.
        if (poly->title().isEmpty())
            poly->setTitle(QStringLiteral("$(ut)"));
        emit signalModifyPanoramaElement(currentNode, tr("Modify Polygon Hotspot"), copy, poly,
                                         HotspotUrl);
        delete copy;
        p->setActivePanoramaElement(poly, true);
    } else {
        auto *hs = new FhPanoramaElementPointHotspot;
        hs->setId(currentNode->uniqueElementName(2));
        hs->setPan(dropPan);
        hs->setTilt(dropTilt);
        hs->setTitle(QStringLiteral("$(ut)"));
        hs->setUrl(nodeText, nullptr);
        hs->setLinkType(HotspotLinkNode);
        emit signalCreatePanoramaElement(currentNode, tr("Create Point Hotspot"), hs, true);
        p->setActivePanoramaElement(hs, true);
    }
    finish();
}

