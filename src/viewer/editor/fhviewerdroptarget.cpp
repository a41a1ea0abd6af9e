// Drag and drop onto the editor view: tour nodes from the tour browser
// (links, Auto Place), files (media, project files, new nodes) and web links,
// whose titles and video data are filled in once fetched.

#include "fhviewerdroptarget.h"

#include "fhpanoramaviewer.h"

#include "fhdatafromvideo.h"
#include "fhdroppedfiles.h"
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

// A node drag carries its ids in one of two formats: this one holds a single braced id, the next a
// list of braced ids. When both are present, draggedNodeIds reads the list.
const QString NodeFormat = QStringLiteral("halvora/node");
const QString NodesFormat = QStringLiteral("halvora/nodes");

// Returns the ids still in their braces, so callers pass each one through stripBraces. A list
// payload of "{a}|{b}" gives "{a}" and "{b}". With neither format present the result is a list
// holding one empty string, not an empty list, which is why callers test carriesNodes first.
QStringList draggedNodeIds(const QMimeData *data)
{
    if (data->hasFormat(NodesFormat))
        return QString::fromLatin1(data->data(NodesFormat)).split(QLatin1Char('|'));
    return {QString::fromLatin1(data->data(NodeFormat))};
}

// "{id}" to "id".
QString stripBraces(const QString &text) { return text.size() >= 2 ? text.mid(1, text.size() - 2) : QString(); }

bool isImageSuffix(const QString &suffix)
{
    // A name without a suffix is refused at once; otherwise upper and lower case count as the
    // same.
    return !suffix.isEmpty() && supportedImageSuffixes().contains(suffix, Qt::CaseInsensitive);
}

bool carriesNodes(const QMimeData *data) { return data->hasFormat(NodeFormat) || data->hasFormat(NodesFormat); }

// Casts to the common hotspot base, so point and polygon hotspots both count, and compares the URL
// without its braces with the bare id. The link type is not consulted. Auto Place uses this to
// avoid adding a second link back to the current node.
bool linksBackTo(const FhPanoramaNodeSPtr &node, const QString &id)
{
    for (FhPanoramaElement *el : node->elements())
        if (auto *hs = qobject_cast<FhPanoramaElementHotspot *>(el))
            if (stripBraces(hs->url()) == id)
                return true;
    return false;
}

// The active element when it is a point hotspot of that link type whose URL
// is the given one and whose title is still empty.
FhPanoramaElementHotspot *untitledActiveHotspot(const HlvPanoramaProjectSPtr &project, int linkType, const QString &url)
{
    if (!project)
        return nullptr;
    FhPanoramaElement *element = project->activePanoramaElement();
    if (!element || element->elementKind() != PanoramaElementPointHotspot)
        return nullptr;
    // The kind check above is what makes this static cast valid.
    auto *hotspot = static_cast<FhPanoramaElementHotspot *>(element);
    // The fetched text arrives some time after the drop. By then the user may have selected
    // another hotspot, changed the URL or typed a title; each of these makes the comparison fail
    // and the late answer is dropped.
    if (hotspot->linkType() != linkType || hotspot->url() != url || !hotspot->title().isEmpty())
        return nullptr;
    return hotspot;
}

} // namespace

// Qt delivers the later move and drop events to a widget that accepted the enter event, so
// returning without accepting turns the whole drag away. URLs are looked at before nodes: data
// carrying both is treated as files or links, in the same order as in dropEvent.
void FhViewerDropTarget::dragEnterEvent(QDragEnterEvent *event)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!m_view.boundPanorama() || !p || !m_view.isEditingPossible() || m_view.mapToolMode())
        return;
    const QMimeData *data = event->mimeData();
    if (data->hasUrls()) {
        // Files and links become nodes, media or hotspots; an empty or
        // ill-formed entry would make a hotspot to nowhere.
        if (!droppedItem(data, FhDropTakes::FilesOrLinks).isEmpty())
            event->acceptProposedAction();
        return;
    }
    if (!carriesNodes(data))
        return;
    // The action is set by hand and confirmed with accept(). acceptProposedAction() would put the
    // action proposed by the drag source back in place of the link action.
    event->setDropAction(Qt::LinkAction);
    event->accept();
    m_state.showAutoPlaceButtons = false;
    const QString currentId = m_view.currentNode() ? m_view.currentNode()->nodeId() : QString();
    // The Auto Place buttons need a geographic position on both ends, because the hotspot is later
    // aimed along the bearing between the two nodes. One dragged node that qualifies is enough to
    // show them, so the loop stops there; the current node itself does not count.
    for (const QString &dragged : draggedNodeIds(data)) {
        const QString id = stripBraces(dragged);
        if (id == currentId || !m_view.currentNode() || !m_view.currentNode()->hasGeoLocation())
            continue;
        const FhPanoramaNodeSPtr other = p->nodeById(id);
        if (other && other->hasGeoLocation()) {
            m_state.showAutoPlaceButtons = true;
            m_view.markDirty();
            break;
        }
    }
}

// Works out which Auto Place button the pointer is over and leaves the answer in the shared drag
// state for dropLinkOrHotspot. URL drags return untouched, as the buttons concern nodes.
void FhViewerDropTarget::dragMoveEvent(QDragMoveEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls() || !carriesNodes(data))
        return;
    const int w = m_view.width();
    const int x = int(event->position().x()), y = int(event->position().y());
    const int ah = m_view.autoPlaceImage().height();
    // The two images are stacked in the top right corner. In a view 800 wide with a first image of
    // 100 by 40, x from 701 to 799 and y from 1 to 39 hit the first, and y from 41 on hits the
    // second. All bounds are strict, so y = 40 belongs to neither and both flags cannot be set
    // together.
    m_state.autoPlaceHovered = w - m_view.autoPlaceImage().width() < x && x < w && 0 < y && y < ah;
    m_state.autoPlaceBothWaysHovered = w - m_view.autoPlaceBothWaysImage().width() < x && x < w && ah < y &&
                                      y < ah + m_view.autoPlaceBothWaysImage().height();
    m_view.markDirty();
    event->acceptProposedAction();
}

// A drag that leaves the view ends without a drop here, so the buttons and both hover flags are
// cleared and the view repainted without them.
void FhViewerDropTarget::dragLeaveEvent(QDragLeaveEvent *event)
{
    Q_UNUSED(event);
    m_state.showAutoPlaceButtons = false;
    m_state.autoPlaceHovered = false;
    m_state.autoPlaceBothWaysHovered = false;
    m_view.markDirty();
}

// Chooses a handler from the suffix of the dropped item. The order of the tests matters: project
// suffixes come first, then folders, so that a folder named like a picture still goes on as a
// folder. An item without a path has no suffix and falls through to dropLinkOrHotspot.
void FhViewerDropTarget::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data->hasUrls()) {
        const FhDroppedItem item = droppedItem(data, FhDropTakes::FilesOrLinks);
        if (item.isEmpty()) {
            event->ignore();
            return;
        }
        const QFileInfo f(item.path);
        const QString s = f.suffix().toLower();
        if (s == QLatin1String("hlvr") || s == QLatin1String(HlvProjectFile::skinSuffix)
            || s == QLatin1String("fhpkg")) {
            emit m_view.signalOpenHlvrFile(f.absoluteFilePath());
        } else if (!f.filePath().isEmpty() && f.isDir()) {
            // The folder test looks at one item, but forwardDroppedFiles passes on all local files
            // of the drop.
            forwardDroppedFiles(event);
        } else if (isImageSuffix(s)) {
            takeDroppedFile(m_view.currentViewerTool()->imageDrop(), event, f.absoluteFilePath());
        } else if (s == QLatin1String("mp3") || s == QLatin1String("ogg")) {
            dropPinnedMedia(event);
        } else if (!FhVideoFile::videoSuffixes().contains(s)) {
            dropLinkOrHotspot(event);
        } else {
            // What is left here has a known video suffix; whether it becomes nodes, a hotspot or
            // pinned media is up to the current tool.
            takeDroppedFile(m_view.currentViewerTool()->videoDrop(), event, f.absoluteFilePath());
        }
        return;
    }
    if (carriesNodes(data))
        dropLinkOrHotspot(event);
}

// Carries out the choice the current tool made for this sort of file. The handlers read the
// position and the data from the event again, while the file argument serves to inspect a video's
// frame.
void FhViewerDropTarget::takeDroppedFile(FhViewerTool::FileDrop drop, QDropEvent *event, const QString &file)
{
    switch (drop) {
    case FhViewerTool::FileDrop::Nodes: forwardDroppedFiles(event); break;
    case FhViewerTool::FileDrop::NodesIfPanoramic: {
        // A frame twice as wide as high counts as panoramic: 3840 by 1920 gives 2.0 and becomes
        // nodes, 1920 by 1080 gives about 1.78 and becomes a hotspot. A video whose frame size is
        // not valid is passed on as nodes too. The height is tested separately because a QSize
        // with height 0 is still valid and would be divided by.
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

void FhViewerDropTarget::forwardDroppedFiles(QDropEvent *event)
{
    const QStringList files = droppedLocalFiles(event->mimeData());
    // Data without local files, such as a web link, leaves nothing to forward, so the drop is
    // refused instead of being announced with an empty list.
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit m_view.signalDroppedFile(files, true);
}

// Builds a pinned sound, image or video at the drop position, chosen by suffix, and announces it
// as a new element. Without a project, a current node or a local file it returns before creating
// anything and before accepting the event.
void FhViewerDropTarget::dropPinnedMedia(QDropEvent *event)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    const QString file = droppedItem(event->mimeData(), FhDropTakes::LocalFiles).path;
    if (!p || !m_view.currentNode() || file.isEmpty())
        return;
    const QString s = QFileInfo(file).suffix().toLower();
    double dropPan = 0, dropTilt = 0;
    m_view.screenToPanorama(int(event->position().x()), int(event->position().y()), false, 2, dropPan, dropTilt);
    auto *media = new FhPanoramaElementPinnedMedia;
    QString text;
    // Stays false for sounds, which have no picture to take a size from, so the poster steps at
    // the end are skipped for them.
    bool sized = false;
    if (s == QLatin1String("ogg") || s == QLatin1String("mp3")) {
        media->setId(m_view.currentNode()->uniqueElementName(4));
        media->setMediaKind(0);
        media->setMode(3);
        text = FhPanoramaViewer::tr("Create Sound");
    } else if (isImageSuffix(s)) {
        media->setId(m_view.currentNode()->uniqueElementName(5));
        media->setMediaKind(2);
        text = FhPanoramaViewer::tr("Create Image");
        // Anything that is neither a sound nor an image is handled as a video below, so callers
        // must pass no other kind of file.
        sized = true;
    } else {
        media->setId(m_view.currentNode()->uniqueElementName(6));
        media->setMediaKind(1);
        media->setMode(3);
        media->setCopyFile(true);
        text = FhPanoramaViewer::tr("Create Video");
        sized = true;
    }
    media->setPan(dropPan);
    media->setTilt(dropTilt);
    // The name is stored in the form the project gives for it, while the full dropped path is kept
    // in the local variable for reading the file below.
    media->setFilename(p->relativeFilename(file), p.data());
    emit m_view.signalCreatePanoramaElement(m_view.currentNode(), text, media, true);
    // Must come before the poster steps: usePosterSizeForActiveMedia works on whatever element is
    // active.
    p->setActivePanoramaElement(media, true);
    if (sized) {
        m_view.loadPosterImage(media->filename());
        m_view.usePosterSizeForActiveMedia(file);
    }
    event->acceptProposedAction();
}

// Creates each fetcher on first need and keeps it in the shared state, so later drops reuse it and
// the signals are connected once. The view is the parent and therefore deletes them. The lambdas
// hold this object's pointer while the connections last as long as the view, so this object has to
// live as long as the view does.
void FhViewerDropTarget::ensureFetchers()
{
    if (!m_state.dataFromVideo) {
        m_state.dataFromVideo = new FhDataFromVideo;
        m_state.dataFromVideo->setParent(&m_view);
        QObject::connect(m_state.dataFromVideo, &FhDataFromVideo::returnDataItem, &m_view,
                         [this](QString id, VideoDataItem item, QString value) {
                             receiveDataFromVideo(id, item, value);
                         });
    }
    if (!m_state.titleFromWebpage) {
        m_state.titleFromWebpage = new FhTitleFromWebpage;
        m_state.titleFromWebpage->setParent(&m_view);
        QObject::connect(m_state.titleFromWebpage, &FhTitleFromWebpage::returnTitle, &m_view,
                         [this](QString title, QUrl url) { receiveTitleFromWebpage(title, url); });
    }
}

// Turns a drop into a hotspot in one of four ways, tried in this order: a file or link becomes a
// point hotspot, nodes dropped on an Auto Place button become placed hotspots, a node dropped on a
// polygon becomes that polygon's link, and any other node drop becomes a point hotspot where it
// landed.
void FhViewerDropTarget::dropLinkOrHotspot(QDropEvent *event)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!p)
        return;
    const QMimeData *data = event->mimeData();
    // Kept with its braces, because that is the form in which a node link is stored as a URL. It
    // is empty when the drag carries no single node.
    const QString nodeText = QString::fromLatin1(data->data(NodeFormat));
    double dropPan = 0, dropTilt = 0;
    m_view.screenToPanorama(int(event->position().x()), int(event->position().y()), false, 2, dropPan, dropTilt);
    // Shared ending of the paths below. The drag usually starts in another window, so the view's
    // window is activated; the buttons are hidden here because Qt sends no leave event after a
    // drop.
    auto finish = [&]() {
        m_view.markDirty();
        event->acceptProposedAction();
        m_view.activateWindow();
        m_state.showAutoPlaceButtons = false;
        m_state.autoPlaceHovered = false;
    };
    // Without a node there is nothing to attach a hotspot to, but the drop is still accepted and
    // the drag state tidied.
    if (!m_view.currentNode()) {
        finish();
        return;
    }
    const FhDroppedItem item = droppedItem(data, FhDropTakes::FilesOrLinks);
    if (!item.isEmpty()) {
        // One hotspot is made per drop, from the first URL, even when several were dragged.
        const QUrl u = data->urls().constFirst();
        const QString lf = item.path;
        const QString s = QFileInfo(lf).suffix().toLower();
        auto *hs = new FhPanoramaElementPointHotspot;
        hs->setId(m_view.currentNode()->uniqueElementName(2));
        hs->setPan(dropPan);
        hs->setTilt(dropTilt);
        // Local files of these kinds get a link type of their own. Another local file, for example
        // a text file, goes through the branch for links and ends as a plain URL hotspot.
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
            // Stored relative to the project's folder so that the link holds when the folder is
            // moved as a whole. With a base of /tours/a, the file /tours/a/media/x.mp4 is stored
            // as media/x.mp4.
            hs->setUrl(QDir(p->basePath(true)).relativeFilePath(lf), p.data());
        } else {
            const QString fileName = u.fileName();
            const QString urlSuffix = QFileInfo(fileName).suffix().toLower();
            const QString host = u.host().toLower();
            // Stays true until a branch has set both link type and URL. A YouTube address without
            // a "v" item, or a short address with an empty path, leaves it true and so ends as an
            // ordinary web link.
            bool plain = true;
            // A video of a hosting site by its id; its title is fetched.
            const auto hostedVideo = [&](const QString &id, int subtype) {
                // The bare id is stored as the URL. receiveDataFromVideo compares the id that
                // comes back with this URL, so both have to be the same text.
                hs->setUrl(id, nullptr);
                hs->setLinkType(HotspotLinkVideo);
                hs->setLinkSubtype(subtype);
                ensureFetchers();
                if (subtype == HotspotLinkSubtypeVideoVimeo)
                    m_state.dataFromVideo->requestVimeo(id, VideoDataTitle);
                else
                    m_state.dataFromVideo->requestYouTube(id, VideoDataTitle);
                plain = false;
            };
            if (!fileName.isEmpty() && isImageSuffix(urlSuffix)) {
                hs->setLinkType(HotspotLinkImage);
                hs->setUrl(u.toString(), nullptr);
                plain = false;
            } else if (!fileName.isEmpty() &&
                       (urlSuffix == QLatin1String("mp4") || urlSuffix == QLatin1String("m4v"))) {
                hs->setLinkType(HotspotLinkVideo);
                hs->setLinkSubtype(HotspotLinkSubtypeVideoUrl);
                hs->setUrl(u.toString(), nullptr);
                plain = false;
            } else if (host == QLatin1String("youtube.com") || host == QLatin1String("www.youtube.com")) {
                const QUrlQuery query(u);
                // An address ending in watch?v=abc gives the id abc; other query items are left
                // out.
                if (u.hasQuery() && query.hasQueryItem(QStringLiteral("v")))
                    hostedVideo(query.queryItemValue(QStringLiteral("v")), HotspotLinkSubtypeVideoYoutube);
            } else if (host == QLatin1String("youtu.be")) {
                // The short form has the id as its path: "/abc" becomes "abc".
                QString id = u.path();
                if (id.startsWith(QLatin1Char('/')))
                    id = id.mid(1);
                if (!id.isEmpty())
                    hostedVideo(id, HotspotLinkSubtypeVideoYoutube);
            } else if (host == QLatin1String("vimeo.com") || host == QLatin1String("www.vimeo.com")) {
                const QString id = extractVideoId(u.path(), nullptr);
                if (!id.isEmpty())
                    hostedVideo(id, HotspotLinkSubtypeVideoVimeo);
            } else {
                // Only web pages have a title to fetch; other schemes (a
                // local file, mail, FTP ...) would be fetched for nothing or
                // be read from the disk.
                const QString scheme = u.scheme().toLower();
                if (!u.isLocalFile() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
                    ensureFetchers();
                    // The answer is matched by comparing its url.toString() with the hotspot's
                    // URL, which is set below from the same u.toString().
                    m_state.titleFromWebpage->request(u);
                }
            }
            if (plain) {
                hs->setLinkType(HotspotLinkUrl);
                hs->setUrl(u.toString(), nullptr);
            }
        }
        emit m_view.signalCreatePanoramaElement(m_view.currentNode(), FhPanoramaViewer::tr("Create Point Hotspot"), hs,
                                                true);
        // Also needed for the title: a fetched title goes to the active element, and to no other.
        p->setActivePanoramaElement(hs, true);
        finish();
        return;
    }
    if (!carriesNodes(data)) {
        finish();
        return;
    }
    // Being over a button is not enough, because dragMoveEvent computes the hover flags whether or
    // not the buttons are shown.
    if (m_state.showAutoPlaceButtons && (m_state.autoPlaceHovered || m_state.autoPlaceBothWaysHovered)) {
        const QStringList dragged = draggedNodeIds(data);
        bool macro = false;
        // Several nodes make several create signals; the macro joins them into one undo step.
        if (dragged.size() > 1) {
            emit m_view.signalBeginUndoMacro(FhPanoramaViewer::tr("Create Point Hotspots"));
            macro = true;
        }
        const QString currentId = m_view.currentNode()->nodeId();
        for (const QString &text : dragged) {
            const QString id = stripBraces(text);
            if (id == currentId)
                continue;
            // An id the project does not know is skipped, and so is the current node, which should
            // not link to itself.
            const FhPanoramaNodeSPtr target = p->nodeById(id);
            if (!target)
                continue;
            auto *forward = new FhPanoramaElementPointHotspot;
            forward->setId(m_view.currentNode()->uniqueElementName(2));
            // The bearing counts from north, the pan from the image's own zero, so the pan at
            // which north lies is added: a bearing of 90 with north at pan 15 gives pan 105.
            forward->setPan(nodeBearing(m_view.currentNode(), target) + FhPanoramaNode::panNorthOf(m_view.currentNode()));
            forward->setTilt(0);
            forward->setAutoPlace(true);
            forward->setTitle(QStringLiteral("$(ut)"));
            forward->setLinkType(HotspotLinkNode);
            forward->setUrl(QStringLiteral("{%1}").arg(id), nullptr);
            forward->setTarget(QStringLiteral("$fwd"));
            // Turns the view towards the new hotspot. With several nodes the last one placed
            // decides where the view ends up.
            m_view.setPan(forward->pan());
            m_view.setTilt(0);
            // The way back is made in the target node, with the bearing taken from the target to
            // the current node and the target's own north. It is left out when the target already
            // has a hotspot to the current node.
            if (m_state.autoPlaceBothWaysHovered && !linksBackTo(target, currentId)) {
                auto *back = new FhPanoramaElementPointHotspot;
                back->setId(target->uniqueElementName(2));
                back->setPan(nodeBearing(target, m_view.currentNode()) + FhPanoramaNode::panNorthOf(target));
                back->setTilt(0);
                back->setAutoPlace(true);
                back->setTitle(QStringLiteral("$(ut)"));
                back->setUrl(QStringLiteral("{%1}").arg(currentId), nullptr);
                back->setTarget(QStringLiteral("$fwd"));
                back->setLinkType(HotspotLinkNode);
                // A single node did not open a macro above, but now makes two hotspots, so the
                // macro is opened here before the first of them is announced.
                if (!macro) {
                    emit m_view.signalBeginUndoMacro(FhPanoramaViewer::tr("Create Point Hotspots"));
                    macro = true;
                }
                emit m_view.signalCreatePanoramaElement(target, FhPanoramaViewer::tr("Create Point Hotspot"), back,
                                                        true);
            }
            emit m_view.signalCreatePanoramaElement(m_view.currentNode(), FhPanoramaViewer::tr("Create Point Hotspot"),
                                                    forward, true);
            p->setActivePanoramaElement(forward, true);
        }
        // Closed exactly when one was opened, whichever of the two places did it.
        if (macro)
            emit m_view.signalEndUndoMacro();
        finish();
        return;
    }
    if (FhPanoramaElementPolyHotspot *poly =
            m_view.polygonHotspotAt(int(event->position().x()), int(event->position().y()))) {
        // Taken before the polygon is changed, since the signal below hands over the old state and
        // the new one.
        auto *copy = new FhPanoramaElementPolyHotspot(*poly);
        poly->setUrl(nodeText, nullptr);
        poly->setLinkType(HotspotLinkNode);
        // A title that is already there is kept.
        if (poly->title().isEmpty())
            poly->setTitle(QStringLiteral("$(ut)"));
        emit m_view.signalModifyPanoramaElement(m_view.currentNode(), FhPanoramaViewer::tr("Modify Polygon Hotspot"),
                                                copy, poly, HotspotUrl);
        // The copy lives until the signal has returned, so a receiver must not hold on to its
        // pointer.
        delete copy;
        p->setActivePanoramaElement(poly, true);
    } else {
        auto *hs = new FhPanoramaElementPointHotspot;
        hs->setId(m_view.currentNode()->uniqueElementName(2));
        hs->setPan(dropPan);
        hs->setTilt(dropTilt);
        hs->setTitle(QStringLiteral("$(ut)"));
        hs->setUrl(nodeText, nullptr);
        hs->setLinkType(HotspotLinkNode);
        emit m_view.signalCreatePanoramaElement(m_view.currentNode(), FhPanoramaViewer::tr("Create Point Hotspot"), hs,
                                                true);
        p->setActivePanoramaElement(hs, true);
    }
    finish();
}

// Fills the title in directly and reports the active element as edited; no modify signal with an
// undo text is sent from here.
void FhViewerDropTarget::receiveTitleFromWebpage(QString title, QUrl url)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    // A title the user typed is never replaced.
    if (FhPanoramaElementHotspot *hotspot = untitledActiveHotspot(p, 1, url.toString())) {
        hotspot->setTitle(title);
        emit p->activePanoramaElementEdited();
    }
}

void FhViewerDropTarget::receiveDataFromVideo(QString id, VideoDataItem dataItem, QString value)
{
    // The fetcher can report other items of a video as well; titles are the ones used here.
    if (dataItem != VideoDataTitle)
        return;
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    // For a hosted video the URL is the bare video id, so the id is compared with it as it is.
    if (FhPanoramaElementHotspot *hotspot = untitledActiveHotspot(p, 5, id)) {
        hotspot->setTitle(value);
        emit p->activePanoramaElementEdited();
    }
}
