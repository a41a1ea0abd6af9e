// Street View data of nodes and of the project, and link hotspots between
// downloaded Street View photos.

#include "fhpanoprojectcontroller.h"

#include "fhpanoramaelementpointhotspot.h"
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
#include <cmath>

namespace {
// Shared by linkDownloadedStreetViewPhotos, which writes it, and findLinkHotspot, which filters on
// it, so the links one creates are recognised by the other.
constexpr int NodeLinkType = 2;
// Fills the pan offset argument when the caller of the shorter slotStreetviewSetPhotoId has none
// to give.
constexpr double NoPanOffset = -99999;
} // namespace

// The first place of an untitled node also names it, in the same undo step.
void FhPanoProjectController::pushPlaceIdCommand(const FhPanoramaNodeSPtr &node, QUndoCommand *command,
                                                 const QString &text, const QString &placeTitle)
{
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    HlvConfigPanoramaUserdata *userdata = view ? view->userdata() : nullptr;
    HlvConfigPanoramaStreetview *streetview = view ? view->streetview() : nullptr;
    // Decided once, before anything is pushed, because the pushes change the title and place list
    // tested here; testing again at the end could leave the macro open. An existing title, an
    // existing place ID or an empty placeTitle each rule the naming out.
    const bool nameNode = userdata && userdata->title().isEmpty() && (!streetview || streetview->placeIds().isEmpty())
                       && !placeTitle.isEmpty();
    if (nameNode) {
        auto *record = new FhUserdata(userdata);
        record->title = placeTitle;
        auto *userdataCommand = new ModifyUserdataUndoCommand(m_project, node, record);
        // The macro is opened only when there are two commands to join. An untitled node without
        // places that is given "Town Hall" gets its title and its place ID, and a single undo
        // takes back both.
        slotBeginUndoMacro(text);
        push(userdataCommand);
    }
    push(command, text);
    if (nameNode)
        slotEndUndoMacro();
}

// The command is built before pushPlaceIdCommand looks at the node, and is pushed there exactly
// once whether or not the node gets named.
void FhPanoProjectController::slotStreetviewAddPlaceId(FhPanoramaNodeSPtr node, QString placeId, QString placeTitle)
{
    pushPlaceIdCommand(node, new StreetviewAddPlaceIdUndoCommand(m_project, node, placeId), tr("Add Place ID"),
                       placeTitle);
}

void FhPanoProjectController::slotStreetviewAddReplacePlaceId(FhPanoramaNodeSPtr node, QString placeId,
                                                              QString placeTitle)
{
    pushPlaceIdCommand(node, new StreetviewAddReplacePlaceIdUndoCommand(m_project, node, placeId),
                       tr("Add/Replace Place ID"), placeTitle);
}

void FhPanoProjectController::slotStreetviewRemovePlaceId(FhPanoramaNodeSPtr node, QString placeId)
{
    push(new StreetviewRemovePlaceIdUndoCommand(m_project, node, placeId), tr("Remove Place ID"));
}

// The entry is identified by its old ID, unlike slotStreetviewRearrangePlaceId, which works with
// positions in the list.
void FhPanoProjectController::slotStreetviewChangePlaceId(FhPanoramaNodeSPtr node, QString oldPlaceId,
                                                          QString newPlaceId)
{
    push(new StreetviewChangePlaceIdUndoCommand(m_project, node, oldPlaceId, newPlaceId), tr("Edit Place ID"));
}

void FhPanoProjectController::slotStreetviewRearrangePlaceId(FhPanoramaNodeSPtr node, int oldIndex, int newIndex)
{
    push(new StreetviewRearrangePlaceIdUndoCommand(m_project, node, oldIndex, newIndex), tr("Rearrange Place IDs"));
}

void FhPanoProjectController::slotStreetviewAddExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId)
{
    push(new StreetviewAddExternalLinkUndoCommand(m_project, node, externalPhotoId), tr("Add External Link"));
}

void FhPanoProjectController::slotStreetviewModifyExternalLink(FhPanoramaNodeSPtr node, QString oldExternalPhotoId,
                                                               QString newExternalPhotoId)
{
    push(new StreetviewModifyExternalLinkUndoCommand(m_project, node, oldExternalPhotoId, newExternalPhotoId),
         tr("Modify External Link"));
}

void FhPanoProjectController::slotStreetviewRemoveExternalLink(FhPanoramaNodeSPtr node, QString externalPhotoId)
{
    push(new StreetviewRemoveExternalLinkUndoCommand(m_project, node, externalPhotoId), tr("Remove External Link"));
}

void FhPanoProjectController::slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId)
{
    slotStreetviewSetPhotoId(node, newPhotoId, NoPanOffset);
}

void FhPanoProjectController::slotStreetviewSetPhotoId(FhPanoramaNodeSPtr node, QString newPhotoId, double panOffset)
{
    // The time is taken here, when the edit is made, and handed to the command as a value.
    push(new StreetviewSetPhotoIdUndoCommand(m_project, node, newPhotoId, QDateTime::currentDateTime(), panOffset),
         tr("Update Street View Photo ID"));
}

// No node is passed: the account, like the levels below, is edited on the project as a whole.
void FhPanoProjectController::slotStreetviewSetGoogleAccount(QString newAccountId)
{
    push(new StreetviewSetGoogleAccountUndoCommand(m_project, newAccountId), tr("Set Google Account ID"));
}

void FhPanoProjectController::slotStreetviewAddLevel(QString tag, QString title, double levelIndex)
{
    push(new StreetviewAddLevelUndoCommand(m_project, tag, title, levelIndex), tr("Add Level"));
}

// The old tag travels beside the new one so that the tag itself can be part of the edit.
void FhPanoProjectController::slotStreetviewModifyLevel(QString oldTag, QString tag, QString title, double levelIndex)
{
    push(new StreetviewModifyLevelUndoCommand(m_project, oldTag, tag, title, levelIndex), tr("Modify Level"));
}

void FhPanoProjectController::slotStreetviewRemoveLevel(HlvConfigPanoramaStreetviewLevel *levelCfg)
{
    push(new StreetviewRemoveLevelUndoCommand(m_project, levelCfg), tr("Remove Level"));
}

// Returns the first point hotspot of one node that leads to the other, in element order, or null.
// Only the direction from "from" to "to" is looked at; a link back needs a second call with the
// arguments swapped.
FhPanoramaElementPointHotspot *FhPanoProjectController::findLinkHotspot(FhPanoramaNodeSPtr from,
                                                                         FhPanoramaNodeSPtr to)
{
    if (!from || !to)
        return nullptr;
    for (FhPanoramaElement *element : from->elements()) {
        auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(element);
        if (!point || point->elementKind() != PanoramaElementPointHotspot || point->linkType() != NodeLinkType)
            continue;
        // Node links are stored as "{id}", so "{n12}" becomes "n12" before the lookup; a target
        // without both braces is looked up unchanged.
        QString target = point->url();
        if (target.startsWith(QLatin1Char('{')) && target.endsWith(QLatin1Char('}')))
            target = target.mid(1, target.size() - 2);
        // Comparing nodes rather than texts means an id the project does not know can't match, as
        // "to" is known to be non-null here.
        if (m_project->nodeById(target) == to)
            return point;
    }
    return nullptr;
}

// Brings an angle into the range above -180 up to and including 180. For 270, p is 1.25 and f is
// 0.25, which gives -90.
double FhPanoProjectController::wrappedLinkPan(double degrees)
{
    const double p = degrees / 360.0 + 0.5;
    // Rounding down, not towards zero, keeps f from going negative: for -270, p is -0.25, its
    // floor is -1 and f is 0.75, giving 90.
    const double f = p - std::floor(p);
    // The seam has one spelling: 180, -180 and 540 all leave f at 0 and come out as 180, never
    // -180.
    return f == 0.0 ? 180.0 : (f - 0.5) * 360.0;
}

// Adds a new hotspot on each call without looking for an earlier one; findLinkHotspot answers that
// question. Returns null, and changes nothing, if either node is null.
FhPanoramaElementHotspot *FhPanoProjectController::linkDownloadedStreetViewPhotos(FhPanoramaNodeSPtr from,
                                                                                  FhPanoramaNodeSPtr to)
{
    if (!from || !to)
        return nullptr;
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setId(from->uniqueElementName(PanoramaElementPointHotspot));
    HlvConfigPanorama *view = from->config();
    HlvConfigPanoramaViewingparameter *vp = view ? view->viewingparameter() : nullptr;
    const double north = vp ? vp->panNorth() : 0.0;
    // The bearing is turned into a pan by adding the pan at which the photo faces north. With
    // north at 100 and a bearing of 200 the sum is 300, stored as -60.
    hotspot->setPan(wrappedLinkPan(north + nodeBearing(from, to)));
    hotspot->setTilt(0);
    hotspot->setAutoPlace(true);
    hotspot->setTitle(QStringLiteral("$(ut)"));
    hotspot->setLinkType(NodeLinkType);
    // The braces are the form findLinkHotspot strips again when it resolves the target.
    hotspot->setUrl(QStringLiteral("{%1}").arg(to->nodeId()), nullptr);
    hotspot->setTarget(QStringLiteral("$fwd"));
    // Comes after the setters, so the element is complete when its creation is handed on.
    slotCreatePanoramaElement(from, tr("Create Point Hotspot"), hotspot, true);
    return hotspot;
}
