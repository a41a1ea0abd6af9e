// Street View data of nodes and of the project, and link hotspots between
// downloaded Street View photos.

#include "fhstreetviewedits.h"

#include "fhpanoprojectcontroller.h"

#include "addnodeundocommand.h"
#include "fhasker.h"
#include "fhframeextractionwait.h"
#include "fhhotspotcopy.h"
#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhprojectfiledialog.h"
#include "fhuserdata.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramastreetview.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "modifyuserdataundocommand.h"
#include "streetviewaddexternallinkundocommand.h"
#include "streetviewaddlevelundocommand.h"
#include "streetviewaddplaceidundocommand.h"
#include "streetviewaddreplaceplaceidundocommand.h"
#include "streetviewchangeplaceidundocommand.h"
#include "streetviewmodifyexternallinkundocommand.h"
#include "streetviewmodifylevelundocommand.h"
#include "streetviewrearrangeplaceidundocommand.h"
#include "streetviewremoveexternallinkundocommand.h"
#include "streetviewremovelevelundocommand.h"
#include "streetviewremoveplaceidundocommand.h"
#include "streetviewsetgoogleaccountundocommand.h"
#include "streetviewsetphotoidundocommand.h"

#include <QDateTime>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>

// Holds a reference to the controller, which therefore has to outlive this object.
FhStreetViewEdits::FhStreetViewEdits(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhStreetViewEdits::project() const
{
    return m_controller.project();
}

namespace {
// Stands for "no pan offset given": the photo id overload without an offset passes it on to the
// command.
constexpr double NoPanOffset = -99999;
} // namespace

// The first place of an untitled node also names it, in the same undo step.
void FhStreetViewEdits::pushPlaceIdCommand(const FhPanoramaNodeSPtr &node, QUndoCommand *command, const QString &text,
                                           const QString &placeTitle)
{
    // Each step tolerates null. Without user data the node is not named and the place command is
    // pushed alone; a missing Street View config counts as having no places yet.
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr;
    HlvConfigPanoramaStreetview *streetview = view ? view->streetview() : nullptr;
    // All conditions have to hold: an empty title, no place id so far and a non-empty place title.
    // They are tested before the push, since afterwards the node would already have a place. A
    // node titled "Lobby", or one with a place id, keeps its title.
    const bool nameNode = userdata && userdata->title().isEmpty() && (!streetview || streetview->placeIds().isEmpty())
                       && !placeTitle.isEmpty();
    if (nameNode) {
        // The record starts as a copy of the present user data and changes just the title, so the
        // other fields go into the command as they were.
        auto *record = new FhUserdata(userdata);
        record->title = placeTitle;
        auto *userdataCommand = new ModifyUserdataUndoCommand(project(), node, record);
        // The macro carries the same text as the place command, so the undo step reads alike
        // whether or not the node was named.
        m_controller.slotBeginUndoMacro(text);
        m_controller.push(userdataCommand);
    }
    m_controller.push(command, text);
    // Relies on the value computed at the start. Testing the title again here would find it filled
    // in and leave the macro open.
    if (nameNode)
        m_controller.slotEndUndoMacro();
}

void FhStreetViewEdits::slotStreetviewAddPlaceId(FhPanoramaNodeSPtr node, QString placeId, QString placeTitle)
{
    // The command is built while the arguments are evaluated, so before the node can be named.
    pushPlaceIdCommand(node, new StreetviewAddPlaceIdUndoCommand(project(), node, placeId), tr("Add Place ID"),
                       placeTitle);
}

void FhStreetViewEdits::slotStreetviewAddReplacePlaceId(FhPanoramaNodeSPtr node, QString placeId, QString placeTitle)
{
    // When a place id is already there, and so may be replaced, the title is left alone even if it
    // is empty.
    pushPlaceIdCommand(node, new StreetviewAddReplacePlaceIdUndoCommand(project(), node, placeId),
                       tr("Add/Replace Place ID"), placeTitle);
}

void FhStreetViewEdits::slotStreetviewRemovePlaceId(FhPanoramaNodeSPtr node, QString placeId)
{
    m_controller.push(new StreetviewRemovePlaceIdUndoCommand(project(), node, placeId), tr("Remove Place ID"));
}

void FhStreetViewEdits::slotStreetviewChangePlaceId(FhPanoramaNodeSPtr node, QString oldPlaceId, QString newPlaceId)
{
    m_controller.push(new StreetviewChangePlaceIdUndoCommand(project(), node, oldPlaceId, newPlaceId),
                      tr("Edit Place ID"));
}

// Addresses the entries by position, while the other place edits go by the id itself.
void FhStreetViewEdits::slotStreetviewRearrangePlaceId(FhPanoramaNodeSPtr node, int oldIndex, int newIndex)
{
    m_controller.push(new StreetviewRearrangePlaceIdUndoCommand(project(), node, oldIndex, newIndex),
                      tr("Rearrange Place IDs"));
}

void FhStreetViewEdits::slotStreetviewAddExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId)
{
    m_controller.push(new StreetviewAddExternalLinkUndoCommand(project(), node, externalPhotoId),
                      tr("Add External Link"));
}

void FhStreetViewEdits::slotStreetviewModifyExternalLink(FhPanoramaNodeSPtr node, QString oldExternalPhotoId,
                                                         QString newExternalPhotoId)
{
    m_controller.push(
        new StreetviewModifyExternalLinkUndoCommand(project(), node, oldExternalPhotoId, newExternalPhotoId),
        tr("Modify External Link"));
}

void FhStreetViewEdits::slotStreetviewRemoveExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId)
{
    m_controller.push(new StreetviewRemoveExternalLinkUndoCommand(project(), node, externalPhotoId),
                      tr("Remove External Link"));
}

void FhStreetViewEdits::slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId)
{
    // Forwards the marker value, so both overloads build their command in one place.
    slotStreetviewSetPhotoId(node, newPhotoId, NoPanOffset);
}

void FhStreetViewEdits::slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId, double panOffset)
{
    // The time is taken here, once, and handed to the command as the moment of the edit.
    m_controller.push(
        new StreetviewSetPhotoIdUndoCommand(project(), node, newPhotoId, QDateTime::currentDateTime(), panOffset),
        tr("Update Street View Photo ID"));
}

void FhStreetViewEdits::slotStreetviewSetGoogleAccount(QString newAccountId)
{
    m_controller.push(new StreetviewSetGoogleAccountUndoCommand(project(), newAccountId), tr("Set Google Account ID"));
}

void FhStreetViewEdits::slotStreetviewAddLevel(QString tag, QString title, double levelIndex)
{
    m_controller.push(new StreetviewAddLevelUndoCommand(project(), tag, title, levelIndex), tr("Add Level"));
}

void FhStreetViewEdits::slotStreetviewModifyLevel(QString oldTag, QString tag, QString title, double levelIndex)
{
    // The old tag is passed beside the new one, so the tag itself can be changed too.
    m_controller.push(new StreetviewModifyLevelUndoCommand(project(), oldTag, tag, title, levelIndex),
                      tr("Modify Level"));
}

void FhStreetViewEdits::slotStreetviewRemoveLevel(HlvConfigPanoramaStreetviewLevel *levelCfg)
{
    m_controller.push(new StreetviewRemoveLevelUndoCommand(project(), levelCfg), tr("Remove Level"));
}

// Returns the first point hotspot in from's element order that links to the given node, or null
// when there is none or a node is null. It looks in one direction only: a link from to back to
// from is not found.
FhPanoramaElementPointHotspot *FhStreetViewEdits::findLinkHotspot(FhPanoramaNodeSPtr from, FhPanoramaNodeSPtr to)
{
    if (!from || !to)
        return nullptr;
    for (FhPanoramaElement *element : from->elements()) {
        auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(element);
        // The kind is checked beside the cast because an object of a derived class would pass the
        // cast alone.
        if (!point || point->elementKind() != PanoramaElementPointHotspot || point->linkType() != HotspotLinkNode)
            continue;
        QString target = point->url();
        // The braces are removed only as a pair: "{node5}" becomes "node5", while "node5" is
        // looked up unchanged.
        if (target.startsWith(QLatin1Char('{')) && target.endsWith(QLatin1Char('}')))
            target = target.mid(1, target.size() - 2);
        // The nodes themselves are compared, not the id strings. A lookup that yields null cannot
        // match, as to is known to be non-null here.
        if (project()->nodeById(target) == to)
            return point;
    }
    return nullptr;
}

// Brings an angle into the range above -180 up to and including 180. For 270, p is 1.25 and f is
// 0.25, which gives -90; for -270, p is -0.25, floor gives -1 and f is 0.75, which gives 90.
double FhStreetViewEdits::wrappedLinkPan(double degrees)
{
    const double p = degrees / 360.0 + 0.5;
    const double f = p - std::floor(p);
    // A zero fraction is the seam, reached by 180 and -180 alike. Without this case both would
    // come out as -180.
    return f == 0.0 ? 180.0 : (f - 0.5) * 360.0;
}

// Creates a link in one direction; the way back needs a second call with the nodes swapped. It
// does not look for an existing link, which findLinkHotspot can tell beforehand.
FhPanoramaElementHotspot *FhStreetViewEdits::linkDownloadedStreetViewPhotos(FhPanoramaNodeSPtr from,
                                                                            FhPanoramaNodeSPtr to)
{
    if (!from || !to)
        return nullptr;
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setId(from->uniqueElementName(PanoramaElementPointHotspot));
    // The sum can leave the range of a pan, hence the wrap: a panNorth of 300 and a bearing of 100
    // give 400, which becomes 40.
    hotspot->setPan(wrappedLinkPan(from->panNorth() + nodeBearing(from, to)));
    hotspot->setTilt(0);
    hotspot->setAutoPlace(true);
    hotspot->setTitle(QStringLiteral("$(ut)"));
    hotspot->setLinkType(HotspotLinkNode);
    // Writes the node id in braces, the form that findLinkHotspot strips again.
    hotspot->setUrl(QStringLiteral("{%1}").arg(to->nodeId()), nullptr);
    hotspot->setTarget(QStringLiteral("$fwd"));
    // The hotspot is filled in completely before it is handed over, so the creation step covers
    // all its values. The pointer returned afterwards is for further use by the caller, not for
    // deletion.
    m_controller.slotCreatePanoramaElement(from, tr("Create Point Hotspot"), hotspot, true);
    return hotspot;
}
