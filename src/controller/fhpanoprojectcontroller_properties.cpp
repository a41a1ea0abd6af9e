// The node property and copy-to-tour slots of FhPanoProjectController.

#include "fhpanoprojectcontroller.h"

#include "addcustompropertyundocommand.h"
#include "copyinputparametertotournodesundocommand.h"
#include "copyviewingparametertotournodesundocommand.h"
#include "fhasker.h"
#include "fhcontrolleroptions.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhuserdata.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramauserdata.h"
#include "modifyinputundocommand.h"
#include "modifyprojectsettingsundocommand.h"
#include "modifyuserdataundocommand.h"
#include "modifyviewingparametersundocommand.h"

#include <QUndoStack>
#include <algorithm>
#include <cmath>

namespace {
// Link type of the point hotspots that slotCopyHotspotTarget may change; hotspots with other types
// are left alone.
constexpr int NodeLink = 2;

// Compares tag lists without regard to order: "a|b" and "b|a" are equal once sorted. Repeats do
// count, so "a|a" differs from "a".
bool tagsDiffer(const QString &a, const QString &b)
{
    QStringList left = a.split(QLatin1Char('|'));
    QStringList right = b.split(QLatin1Char('|'));
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left != right;
}

bool altitudesDiffer(double a, double b)
{
    return std::isnan(a) || std::isnan(b) || a != b;
}
} // namespace

// ---- node and project properties ----------------------------------------------------

void FhPanoProjectController::slotModifyInput(FhPanoramaNodeSPtr node, FhPanoInput *editedInput,
                                              PanoInputProperty editedProperty, QString text)
{
    // Wraps the single property in a set, so both slots build their command in one place.
    slotModifyInputSet(node, editedInput, PanoInputPropertySet{editedProperty}, text);
}

void FhPanoProjectController::slotModifyInputSet(FhPanoramaNodeSPtr node, FhPanoInput *editedInput,
                                                 PanoInputPropertySet editedProperties, QString text)
{
    push(new ModifyInputUndoCommand(m_project, node, editedInput, editedProperties), text);
}

void FhPanoProjectController::slotModifyViewingParameters(FhPanoramaNodeSPtr node,
                                                          FhViewingParameters *editedViewingParameters,
                                                          ViewingParametersProperty vpProp, QString text)
{
    push(new ModifyViewingParametersUndoCommand(m_project, node, editedViewingParameters, vpProp), text);
}

void FhPanoProjectController::slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata)
{
    // The empty text asks the overload below to compose one from the changed fields.
    slotModifyUserdata(node, editedUserdata, QString());
}

// A text given by the caller is used as it is. An empty one is composed from the differences,
// unless the edited record is null; then it stays empty.
void FhPanoProjectController::slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata, QString text)
{
    // The text is built before the command reads the node.
    if (text.isEmpty() && editedUserdata)
        text = userdataUndoText(node, *editedUserdata);
    push(new ModifyUserdataUndoCommand(m_project, node, editedUserdata), text);
}

// Lists the fields in which the edited record differs from what the node holds now. It must run
// while the node still has its old values, or no difference would be found. A new title and new
// tags give "Modify User Data Title, Tags"; without differences the list after the prefix is
// empty. Without a node or config, the comparison uses a record built from a null pointer.
QString FhPanoProjectController::userdataUndoText(const FhPanoramaNodeSPtr &node, const FhUserdata &edited) const
{
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    const FhUserdata current(view ? view->userdata() : nullptr);
    QStringList words;
    // Adds the word for a text field only if the two values differ, so the order of the calls
    // below is the order of the words in the undo text.
    auto text = [&](const QString &a, const QString &b, const QString &word) {
        if (a != b)
            words << word;
    };
    text(current.title, edited.title, tr("Title"));
    text(current.description, edited.description, tr("Description"));
    text(current.author, edited.author, tr("Author"));
    text(current.dateTime, edited.dateTime, tr("Date and Time"));
    text(current.copyright, edited.copyright, tr("Copyright"));
    text(current.source, edited.source, tr("Source"));
    text(current.information, edited.information, tr("Information"));
    text(current.comment, edited.comment, tr("Comment"));
    if (current.captureDateTime != edited.captureDateTime)
        words << tr("Capture Date and Time");
    const bool latitude = current.latitude != edited.latitude;
    const bool longitude = current.longitude != edited.longitude;
    // A change of both coordinates is reported as one move of the node instead of as two separate
    // words.
    if (latitude && longitude)
        words << tr("Node Position");
    else if (latitude)
        words << tr("Latitude");
    else if (longitude)
        words << tr("Longitude");
    if (altitudesDiffer(current.altitude, edited.altitude))
        words << tr("Altitude");
    text(current.customNodeId, edited.customNodeId, tr("Custom Node ID"));
    if (tagsDiffer(current.tags, edited.tags))
        words << tr("Tags");
    return tr("Modify User Data %1").arg(words.join(tr(", ")));
}

void FhPanoProjectController::slotModifyProjectSettings(FhProjectSettings *modifiedSettings)
{
    push(new ModifyProjectSettingsUndoCommand(m_project, modifiedSettings), tr("Modify Project Settings"));
}

void FhPanoProjectController::slotModifyProjectBgSound(FhPanoramaElementPinnedMedia *modifiedBgSound, QString text,
                                                       PanoramaElementProperty editedProp)
{
    push(new ModifyProjectBgSoundUndoCommand(m_project, modifiedBgSound, int(editedProp)), text);
}

// ---- copy to tour nodes: questions and report -----------------------------------------

bool FhPanoProjectController::confirmCopyToTour(const FhPanoramaNodeList &selection, bool *selectedOnly)
{
    *selectedOnly = false;
    // Asks for the target only where the selection really narrows it. In a tour of 10 nodes, 2 to
    // 9 selected nodes lead to this question; 1 or all 10 lead to the plain confirmation, and
    // selectedOnly stays false. This question comes before the silencing option is read, so that
    // option does not suppress it.
    if (selection.size() >= 2 && selection.size() < m_project->nodeList().size()) {
        bool cancelled = false;
        *selectedOnly = askCopyTarget(&cancelled);
        // False tells the caller to stop before it opens an undo macro.
        return !cancelled;
    }
    // A question the user silenced for good counts as accepted.
    if (FhControllerOptions::current().ignoreCopyToTour)
        return true;
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Copy to Tour");
    request.text = tr("Copy data to tour?");
    request.buttons = FhAsker::Buttons(FhAsker::Ok) | FhAsker::Cancel;
    request.defaultButton = FhAsker::Ok;
    request.id = QLatin1String(FhControllerOptions::copyToTourMessageId);
    const FhAsker::Button answer = FhAsker::ask(request);
    return answer == FhAsker::Ok || answer == FhAsker::Yes;
}

bool FhPanoProjectController::askCopyTarget(bool *cancelled)
{
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Copy to selection");
    request.text = tr("Do you want to copy to all nodes in the tour\nor just the currently selected nodes?");
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No | FhAsker::Cancel;
    request.defaultButton = FhAsker::Yes;
    // The standard buttons get new meanings here: Yes stands for all nodes and No for the selected
    // ones. A No is therefore a choice and not a refusal.
    request.labels = {{FhAsker::Yes, tr("All nodes")}, {FhAsker::No, tr("Selected nodes")}};
    // Both Cancel and NoButton, the value for no button at all, are reported as cancelled. The
    // caller has to check that flag first, because the return value is false for them, just as for
    // "All nodes".
    const FhAsker::Button answer = FhAsker::ask(request);
    *cancelled = answer == FhAsker::Cancel || answer == FhAsker::NoButton;
    return answer == FhAsker::No;
}

void FhPanoProjectController::showCopiedMessage(bool selectedOnly, const QString &what, bool plural)
{
    QString text;
    // Picks one of four whole sentences, by number and by target, and fills in the name
    // afterwards. The choice of "has" or "have" depends on the caller's plural flag, not on the
    // text in what.
    if (plural)
        text = selectedOnly ? tr("%1 have been copied to all currently selected tour nodes.")
                            : tr("%1 have been copied to all tour nodes.");
    else
        text = selectedOnly ? tr("%1 has been copied to all currently selected tour nodes.")
                            : tr("%1 has been copied to all tour nodes.");
    showCopyReport(text.arg(what));
}

void FhPanoProjectController::showCopyReport(const QString &text)
{
    // The user may have silenced the report for good.
    if (!FhControllerOptions::current().showCopyMessage)
        return;
    FhAsker::information(tr("Copy to Tour"), text);
}

// Collects the nodes to copy to, in project order. With selectedOnly the nodes outside the
// selection are left out, and the source is left out in either case. With nodes A, B, C, D,
// selection B and C and source B, only C remains. A null source excludes nothing, which suits
// callers whose value does not belong to one node as a whole.
FhPanoramaNodeList FhPanoProjectController::copyTargets(bool selectedOnly, const FhPanoramaNodeList &selection,
                                                        const FhPanoramaNodeSPtr &source) const
{
    FhPanoramaNodeList targets;
    // The count is read afresh at every step.
    for (int i = 0; i < m_project->nodeCount(); ++i) {
        const FhPanoramaNodeSPtr node = m_project->nodeAt(i);
        if (selectedOnly && !selection.contains(node))
            continue;
        if (source && node == source)
            continue;
        targets.append(node);
    }
    return targets;
}

// ---- copy to tour nodes: slots ---------------------------------------------------------------

void FhPanoProjectController::copyParameterToTourNodes(
    const FhPanoramaNodeSPtr &node, const QString &text, bool plural,
    const std::function<QUndoCommand *(const FhPanoramaNodeSPtr &)> &makeCommand)
{
    // The selection is read once, so the question and the list of targets work from the same nodes
    // even if the project's selection changes in between.
    const FhPanoramaNodeList selection = m_project->selectedNodes();
    bool selectedOnly = false;
    // A cancelled question returns before the macro begins, so no empty undo step is left behind.
    if (!confirmCopyToTour(selection, &selectedOnly))
        return;
    slotBeginUndoMacro(selectedOnly ? tr("Copy %1 to Selected Tour Nodes").arg(text)
                                    : tr("Copy %1 to All Tour Nodes").arg(text));
    // The target list is built in full before the first push, so the commands cannot disturb the
    // walk. Each target needs a command object of its own, which is why the caller passes a
    // function that creates one and not a finished command.
    for (const FhPanoramaNodeSPtr &target : copyTargets(selectedOnly, selection, node))
        push(makeCommand(target));
    slotEndUndoMacro();
    // Shown after the macro is closed, so the undo step is complete while the message is open.
    showCopiedMessage(selectedOnly, text, plural);
}

void FhPanoProjectController::slotCopyViewingParameterToTourNodes(FhPanoramaNodeSPtr node,
                                                                  FhViewingParameters *copyViewingParameters,
                                                                  ViewingParametersProperty vpProp, QString text)
{
    const int code = int(vpProp);
    // The default view, the two kinds of limits and the fly-in take the plural sentence in the
    // report; other properties take the singular one.
    copyParameterToTourNodes(node, text,
                             code == ViewingDefaultView || code == ViewingPanTiltLimits || code == ViewingFovLimits
                                 || code == ViewingFlyIn,
                             [&](const FhPanoramaNodeSPtr &target) -> QUndoCommand * {
                                 // The lambda captures by reference. That holds because
                                 // copyParameterToTourNodes calls it before returning and does not
                                 // store it.
                                 return new CopyViewingParameterToTourNodesUndoCommand(
                                     m_project, target, copyViewingParameters, vpProp);
                             });
}

void FhPanoProjectController::slotCopyInputParameterToTourNodes(FhPanoramaNodeSPtr node,
                                                                FhPanoInput *copyInputParameters,
                                                                PanoInputProperty inputProp, QString text)
{
    // Input parameters are reported in the singular, whichever property is copied.
    copyParameterToTourNodes(node, text, false, [&](const FhPanoramaNodeSPtr &target) -> QUndoCommand * {
        return new CopyInputParameterToTourNodesUndoCommand(m_project, target, copyInputParameters, inputProp);
    });
}

void FhPanoProjectController::slotCopyUserdataToTourNodes(FhPanoramaNodeSPtr node, FhUserdata *copyUserdata,
                                                          UserdataProperty userdataProp, QString text)
{
    // Latitude and longitude are copied as a pair, so the report uses the plural for them.
    copyParameterToTourNodes(node, text, userdataProp == UserdataLatLong,
                             [&](const FhPanoramaNodeSPtr &target) -> QUndoCommand * {
                                 return new CopyUserdataToTourNodesUndoCommand(m_project, target, copyUserdata,
                                                                               userdataProp);
                             });
}

void FhPanoProjectController::slotCopyBGSoundToTourNodes(FhPanoramaNodeSPtr node)
{
    // Without a background sound there is nothing to copy, so the slot returns before asking
    // anything.
    FhPanoramaElementPinnedMedia *source = node ? node->backgroundSoundElement() : nullptr;
    if (!source)
        return;
    const FhPanoramaNodeList selection = m_project->selectedNodes();
    bool selectedOnly = false;
    if (!confirmCopyToTour(selection, &selectedOnly))
        return;
    slotBeginUndoMacro(selectedOnly ? tr("Copy Background Sound to Selected Tour Nodes")
                                    : tr("Copy Background Sound to All Tour Nodes"));
    // Leaving out the source node matters here: its own sound would otherwise be deleted by the
    // loop while it still serves as the template for the remaining targets.
    for (const FhPanoramaNodeSPtr &target : copyTargets(selectedOnly, selection, node)) {
        // The old sound goes first, so the new one replaces it instead of being added beside it.
        // Both steps lie in the same macro and are undone together.
        if (FhPanoramaElementPinnedMedia *existing = target->backgroundSoundElement())
            slotDeletePanoramaElement(target, QString(), existing);
        // Each target gets its own copy of the element, so a later change to one node's sound does
        // not reach the others.
        slotCreatePanoramaElement(target, QString(), new FhPanoramaElementPinnedMedia(*source), false);
    }
    slotEndUndoMacro();
    showCopyReport(selectedOnly
                                                 ? tr("The background sound has been copied to selected nodes.")
                                                 : tr("The background sound has been copied to all nodes."));
}

void FhPanoProjectController::slotCopyBGSoundLevelToTourNodes(FhPanoramaNodeSPtr node)
{
    FhPanoramaElementPinnedMedia *source = node ? node->backgroundSoundElement() : nullptr;
    if (!source)
        return;
    const FhPanoramaNodeList selection = m_project->selectedNodes();
    bool selectedOnly = false;
    if (!confirmCopyToTour(selection, &selectedOnly))
        return;
    slotBeginUndoMacro(selectedOnly ? tr("Copy Background Sound Level to Selected Tour Nodes")
                                    : tr("Copy Background Sound Level to All Tour Nodes"));
    const double level = source->level();
    for (const FhPanoramaNodeSPtr &target : copyTargets(selectedOnly, selection, node)) {
        FhPanoramaElementPinnedMedia *sound = target->backgroundSoundElement();
        // Only the level is copied, so a node without a background sound is passed over and gets
        // no new one.
        if (!sound)
            continue;
        // The old state is saved before the live element is changed, because the modify slot takes
        // both: first the old state, then the element with the new one. The saved copy lives on
        // the stack and is gone after this round, so the slot must not hold on to its address.
        FhPanoramaElementPinnedMedia before(*sound);
        sound->setLevel(level);
        slotModifyPanoramaElement(target, QString(), &before, sound, MediaLevel);
    }
    slotEndUndoMacro();
    showCopyReport(selectedOnly
                                                 ? tr("The background sound level has been copied to selected nodes.")
                                                 : tr("The background sound level has been copied to all nodes."));
}

void FhPanoProjectController::slotCopyHotspotTarget(FhPanoramaElementHotspot *pointHs)
{
    if (!pointHs)
        return;
    // Null if the source is not a point hotspot. The comparison in the loop then excludes nothing,
    // and the source is not in danger of being changed, since the loop handles point hotspots
    // only.
    auto *sourcePoint = qobject_cast<FhPanoramaElementPointHotspot *>(pointHs);
    const FhPanoramaNodeList selection = m_project->selectedNodes();
    bool selectedOnly = false;
    if (!confirmCopyToTour(selection, &selectedOnly))
        return;
    slotBeginUndoMacro(tr("Copy Hotspot Target"));
    // No source node is passed, so the node that holds the source hotspot is included and its
    // other point hotspots are updated as well. The source itself is skipped by pointer in the
    // loop.
    for (const FhPanoramaNodeSPtr &target : copyTargets(selectedOnly, selection, FhPanoramaNodeSPtr())) {
        // A snapshot: the modify commands leave the list as it is, but stay safe.
        const QList<FhPanoramaElement *> elements = target->elements();
        for (FhPanoramaElement *element : elements) {
            auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element);
            // Point hotspots with another link type keep their target, because a node target would
            // not fit them.
            if (!hotspot || hotspot == sourcePoint || hotspot->linkType() != NodeLink)
                continue;
            FhPanoramaElementPointHotspot before(*hotspot);
            // The target and the next pan, tilt and field of view are taken over together and
            // handed on as one HotspotTarget change, so a single undo restores all four.
            hotspot->setTarget(pointHs->target());
            hotspot->setNextPan(pointHs->nextPan());
            hotspot->setNextTilt(pointHs->nextTilt());
            hotspot->setNextFov(pointHs->nextFov());
            slotModifyPanoramaElement(target, QString(), &before, hotspot,
                                      HotspotTarget);
        }
    }
    slotEndUndoMacro();
    showCopyReport(selectedOnly ? tr("The hotspot target has been copied to point hotspots in selected nodes.")
                                      : tr("The hotspot target has been copied to point hotspots in all nodes."));
}

void FhPanoProjectController::slotCustomPropertiesCopyUserdataCustomPropToTour(QString varName, QString value)
{
    const FhPanoramaNodeList selection = m_project->selectedNodes();
    bool selectedOnly = false;
    if (!confirmCopyToTour(selection, &selectedOnly))
        return;
    slotBeginUndoMacro(selectedOnly ? tr("Copy Custom Property Value to Selected Tour Nodes")
                                    : tr("Copy Custom Property Value to All Tour Nodes"));
    // The slot receives only a name and a value, not the node they came from, so no node is
    // excluded. The command finds its node by id.
    for (const FhPanoramaNodeSPtr &target : copyTargets(selectedOnly, selection, FhPanoramaNodeSPtr()))
        push(new ModifyUserdataCustomPropertyValueUndoCommand(m_project, target->nodeId(), varName, value));
    slotEndUndoMacro();
    showCopiedMessage(selectedOnly, tr("Custom property value"), false);
}
