// Copy and paste of panorama elements and clips through the system clipboard,
// as an XML text with the root "pinnedelements".

#include "fhelementclipboard.h"

#include "fhanimationedits.h"
#include "fhpanoprojectcontroller.h"

#include "addnodeundocommand.h"
#include "changeanimlengthundocommand.h"
#include "fhasker.h"
#include "fhframeextractionwait.h"
#include "fhkeyframeread.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhprojectfiledialog.h"
#include "fhxmlreading.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QClipboard>
#include <QScopeGuard>
#include <QCoreApplication>
#include <QDomDocument>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>

FhElementClipboard::FhElementClipboard(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhElementClipboard::project() const
{
    return m_controller.project();
}

namespace {
// The tags tie copy and paste together: the root decides whether a text is accepted at all, the
// others which element class reads the child. A tag changed on one side only makes the paste skip
// that kind.
const char rootTag[] = "pinnedelements";
const char patchTag[] = "patch";
const char pointTag[] = "poinths";
const char polyTag[] = "polyhs";
const char mediaTag[] = "media";
const char lensflareTag[] = "lensflare";
const char clipTag[] = "clip";
constexpr int ClipboardIndent = 2;

// Null in a console run: there is no clipboard without a GUI application.
QClipboard *clipboard()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The returned element is a handle to the node now in the document, so what a config view writes
// through it ends up in the text.
QDomElement appendChild(QDomDocument &doc, QDomElement &root, const char *tag)
{
    QDomElement child = doc.createElement(QLatin1String(tag));
    root.appendChild(child);
    return child;
}
} // namespace

// Writes one child per element, in the order of the list; an element of none of the kinds below
// adds nothing. With an empty list the clipboard keeps what it had.
void FhElementClipboard::slotCopyElements(QList<FhPanoramaElement *> elements, FhPanoramaNodeSPtr copyNode)
{
    QClipboard *board = clipboard();
    if (elements.isEmpty() || !board)
        return;
    QDomDocument doc;
    QDomElement root = doc.createElement(QLatin1String(rootTag));
    doc.appendChild(root);
    const HlvPanoramaProjectSPtr from = project();
    for (FhPanoramaElement *element : elements) {
        // The text names files absolutely: it is pasted into this project
        // after a Save As, or into another; the paste stores them relative
        // to the project it goes into.
        if (from)
            from->makeElementFilenamesAbsoluteOrRelative(copyNode, element, true);
        // Runs at the end of each round, after saveToConfig() has written the absolute names. The
        // elements are the caller's own objects, not copies, and would otherwise keep absolute
        // file names.
        const auto relativeAgain = qScopeGuard([&] {
            if (from)
                from->makeElementFilenamesAbsoluteOrRelative(copyNode, element, false);
        });
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(element)) {
            HlvConfigPanoramaPatchItem view(appendChild(doc, root, patchTag));
            patch->saveToConfig(&view);
        } else if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(element)) {
            HlvConfigPanoramaHotspotItem view(appendChild(doc, root, pointTag));
            point->saveToConfig(&view);
        } else if (auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(element)) {
            HlvConfigPanoramaHotspotItem view(appendChild(doc, root, polyTag));
            poly->saveToConfig(&view);
        } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(element)) {
            HlvConfigPanoramaSoundItem view(appendChild(doc, root, mediaTag));
            media->saveToConfig(&view);
        } else if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(element)) {
            HlvConfigPanoramaLensflareItem view(appendChild(doc, root, lensflareTag));
            flare->saveToConfig(&view);
        } else if (auto *clip = qobject_cast<FhPanoramaElementClip *>(element)) {
            // The stored clip is the current one; a clip without one is written as it is.
            HlvConfigPanorama *nodeView = copyNode ? copyNode->config() : nullptr;
            // The stored clip is found by title and loaded into the object passed in, so the
            // caller's clip is refreshed as well.
            if (HlvConfigPanoramaAnimationClip *stored = nodeView ? nodeView->clipByTitle(clip->title()) : nullptr)
                clip->loadFromConfig(stored);
            HlvConfigPanoramaAnimationClip view(appendChild(doc, root, clipTag));
            clip->saveToConfig(&view);
        }
    }
    board->setText(doc.toString(ClipboardIndent));
}

void FhElementClipboard::slotPasteElements(FhPanoramaNodeList nodes)
{
    slotPasteElements(nodes, false, 0, 0);
}

// With usePos set and no angles given, elements that take a position land at pan 0, tilt 0.
void FhElementClipboard::slotPasteElements(FhPanoramaNodeList nodes, bool usePos)
{
    slotPasteElements(nodes, usePos, 0, 0);
}

void FhElementClipboard::slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan)
{
    slotPasteElements(nodes, usePos, pan, 0);
}

// Parses into a local document and hands it over only on success, so the caller's document is
// unchanged when false is returned.
bool FhElementClipboard::readCopy(const QString &text, QDomDocument &document)
{
    QDomDocument read;
    if (text.isEmpty() || !FhXmlReading::parse(read, text) || read.documentElement().tagName() != QLatin1String(rootTag))
        return false;
    document = read;
    return true;
}

FhXmlOffer FhElementClipboard::offer(const QString &text)
{
    const FhXmlOffer read = FhXmlReading::offerOfText(text);
    return read.root == QLatin1String(rootTag) ? read : FhXmlOffer();
}

FhXmlOffer FhElementClipboard::offer()
{
    const QClipboard *board = clipboard();
    return board ? offer(board->text()) : FhXmlOffer();
}

// Goes through each child of the copy and, for each, through the target nodes. The child is read
// anew for each node, so no two nodes share an element object: two patches pasted into three nodes
// give six new elements. Angles count only with usePos.
void FhElementClipboard::slotPasteElements(FhPanoramaNodeList nodes, bool usePos, double pan, double tilt)
{
    QClipboard *board = clipboard();
    const QString text = board ? board->text() : QString();
    QDomDocument doc;
    if (!readCopy(text, doc))
        return;
    const QDomElement root = doc.documentElement();

    // The macro can be opened at several points below, each time just before the first edit that
    // needs it. This flag keeps it from being opened twice and tells the end whether there is one
    // to close.
    bool macroOpen = false;
    auto openMacro = [this, &macroOpen](const QString &macroText) {
        m_controller.slotBeginUndoMacro(macroText);
        macroOpen = true;
    };
    // With two or more children the whole paste is one undo step from the start. A single child
    // gets a macro later, and only if it needs one.
    if (root.childNodes().count() >= 2)
        openMacro(tr("Paste Elements"));

    // Taken from the project's selection, not from the length of the list of nodes passed in.
    const bool severalSelected = project()->selectedNodes().size() > 1;
    bool clipPasted = false;
    for (QDomElement child = root.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        for (const FhPanoramaNodeSPtr &node : nodes) {
            if (!node)
                continue;
            FhPanoramaElement *element = nullptr;
            QString kindText;
            if (tag == QLatin1String(patchTag)) {
                HlvConfigPanoramaPatchItem view(child);
                // Unlike the hotspots and the lens flare, a patch is given no new id.
                auto *patch = new FhPanoramaElementPatch;
                patch->loadFromConfig(&view);
                // Each positioned element gets the same angles, so several pasted together lie on
                // one spot.
                if (usePos) {
                    patch->setPan(pan);
                    patch->setTilt(tilt);
                }
                element = patch;
                kindText = tr("Paste Patch");
            } else if (tag == QLatin1String(pointTag)) {
                HlvConfigPanoramaHotspotItem view(child);
                auto *point = new FhPanoramaElementPointHotspot;
                point->loadFromConfig(&view);
                // Set after loadFromConfig(), so the name made for the target node wins over one
                // read from the copy; pasting into the node copied from must not repeat an id.
                point->setId(node->uniqueElementName(PanoramaElementPointHotspot));
                if (usePos) {
                    point->setPan(pan);
                    point->setTilt(tilt);
                }
                element = point;
                kindText = tr("Paste Point Hotspot");
            } else if (tag == QLatin1String(polyTag)) {
                HlvConfigPanoramaHotspotItem view(child);
                auto *poly = new FhPanoramaElementPolyHotspot;
                poly->loadFromConfig(&view);
                // usePos is not applied to polygons: they stay where the copy has them.
                poly->setId(node->uniqueElementName(PanoramaElementPolyHotspot));
                element = poly;
                kindText = tr("Paste Polygon Hotspot");
            } else if (tag == QLatin1String(mediaTag)) {
                HlvConfigPanoramaSoundItem view(child);
                auto *media = new FhPanoramaElementPinnedMedia;
                media->loadFromConfig(&view);
                kindText = tr("Paste Media Element");
                if (media->isBackgroundSound()) {
                    // A node has one background sound: the pasted one replaces it.
                    for (FhPanoramaElement *existing : node->elements()) {
                        auto *sound = qobject_cast<FhPanoramaElementPinnedMedia *>(existing);
                        if (sound && sound->isBackgroundSound()) {
                            // Replacing a sound takes two edits, a delete and a create, so even a
                            // single pasted child needs the macro here.
                            if (!macroOpen)
                                openMacro(kindText);
                            m_controller.slotDeletePanoramaElement(node, QString(), sound);
                            // Leaves the loop right after the delete, so the node's elements are
                            // not walked any further once one was removed.
                            break;
                        }
                    }
                } else {
                    // Pinned media come in more than one kind, so the name is asked for the kind
                    // just loaded. A background sound gets neither a new id nor a position.
                    media->setId(node->uniqueElementName(media->elementKind()));
                    if (usePos) {
                        media->setPan(pan);
                        media->setTilt(tilt);
                    }
                }
                element = media;
            } else if (tag == QLatin1String(lensflareTag)) {
                HlvConfigPanoramaLensflareItem view(child);
                auto *flare = new FhPanoramaElementPinnedLensflare;
                flare->loadFromConfig(&view);
                flare->setId(node->uniqueElementName(PanoramaElementLensflare));
                if (usePos) {
                    flare->setPan(pan);
                    flare->setTilt(tilt);
                }
                element = flare;
                kindText = tr("Paste Lensflare");
            } else if (tag == QLatin1String(clipTag)) {
                // Clips belong to tour nodes: the master node and the nodes after it get none.
                if (node == project()->masterNode())
                    break;
                // One clip takes a whole series of edits, so it needs a macro even when pasted
                // alone into one node.
                if (!macroOpen)
                    openMacro(tr("Paste Animation Clip"));
                HlvConfigPanoramaAnimationClip source(child);
                const QString nodeId = node->nodeId();
                const QString clipTitle = node->uniqueClipTitle();
                // The clip must exist first, as the edits that follow find it by node id and
                // title. It is created with type 0; its real type and the loop flag are set below.
                m_controller.slotAnimationCreateClip(nodeId, clipTitle, AnimationType(0), QString(), source.flyIn(),
                                        source.videoPano(), source.length());
                m_controller.push(new ChangeAnimLengthUndoCommand(project(), nodeId, clipTitle, source.length()),
                     tr("Change Clip Duration"));
                // Old and new title are the same here, so the clip keeps its name and only type
                // and loop are changed.
                m_controller.animationEdits().slotAnimationModifyClip(
                    nodeId, clipTitle, clipTitle, AnimationType(source.animationType()), source.loop());
                const QVariantMap titles = source.additionalTrackTitles();
                const QVariantMap types = source.additionalTrackTypes();
                // Tracks come before keyframes because a keyframe refers to its track by name, the
                // key of this map. A track without a stored type is added with type 0.
                for (auto it = titles.cbegin(); it != titles.cend(); ++it)
                    m_controller.animationEdits().slotAnimationAddAdditionalTrack(
                        nodeId, clipTitle, it.value().toString(), it.key(), types.value(it.key(), 0).toInt());
                // A keyframe is identified by time, property and track. If the clip already has
                // one at that place, it takes over the pasted values; otherwise a new one is
                // created.
                for (const HlvConfigPanoramaAnimationKeyframe *pasted : source.keyframes()) {
                    FhKeyframe record = keyframeFromConfig(*pasted);
                    // Looked up again for each keyframe, since the edit of the round before may
                    // have changed the node's clips.
                    HlvConfigPanorama *nodeView = node->config();
                    HlvConfigPanoramaAnimationClip *target = nodeView ? nodeView->clipByTitle(clipTitle) : nullptr;
                    HlvConfigPanoramaAnimationKeyframe *existing =
                        target ? target->keyframeAt(record.time, record.property, record.additionalTrackId) : nullptr;
                    if (existing) {
                        FhKeyframe oldKeyframe = keyframeFromConfig(*existing);
                        // Starts from the keyframe already there, so that fields not assigned
                        // below keep their present values; only the value and its in and out
                        // handles come from the copy.
                        FhKeyframe newKeyframe = oldKeyframe;
                        newKeyframe.value = record.value;
                        newKeyframe.valueString = record.valueString;
                        newKeyframe.inTime = record.inTime;
                        newKeyframe.inValue = record.inValue;
                        newKeyframe.outTime = record.outTime;
                        newKeyframe.outValue = record.outValue;
                        m_controller.animationEdits().slotAnimationModifyKeyframe(QString(), nodeId, clipTitle,
                                                                                  &oldKeyframe, &newKeyframe, true);
                    } else {
                        m_controller.animationEdits().slotAnimationCreateKeyframe(nodeId, clipTitle, &record, true);
                    }
                }
                // The clip is complete at this point and element is still null, so the round must
                // skip the creation at the end of the loop.
                clipPasted = true;
                continue;
            } else {
                break; // unknown tag: skipped for every node
            }
            // Opened at the first node with the text of this kind, and left open for the rest. One
            // lens flare pasted with three nodes selected thus becomes a single step of three
            // creations.
            if (!macroOpen && severalSelected)
                openMacro(kindText);
            m_controller.slotCreatePanoramaElement(node, kindText, element, false);
        }
    }
    // The breaks for the master node and for unknown tags leave only the loop over the nodes, so
    // an open macro still gets closed here.
    if (macroOpen)
        m_controller.slotEndUndoMacro();
    // Emitted once for the whole paste, after the macro is closed, however many clips were added.
    if (clipPasted)
        emit project()->animationUpdateClips();
}
