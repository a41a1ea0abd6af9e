// The node and project property edits, and the copies of a property from
// one node to the other tour nodes.

#include "fhpropertyedits.h"

#include "fhpanoprojectcontroller.h"

// The controller is kept by reference, so it must outlive this object.
FhPropertyEdits::FhPropertyEdits(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhPropertyEdits::project() const
{
    return m_controller.project();
}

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
#include "modifyuserdatacustompropertyvalueundocommand.h"
#include "modifyuserdataundocommand.h"
#include "modifyviewingparametersundocommand.h"

#include <algorithm>
#include <cmath>

namespace {
// slotCopyHotspotTarget changes only point hotspots whose linkType() equals this value; the others
// keep their target.
constexpr int NodeLinkType = 2;

// Compares two tag strings as sorted lists, so order does not matter but repeats do: "a|b" equals
// "b|a", while "a|a|b" differs from "a|b". The parts are neither trimmed nor case-folded, and an
// empty string splits into one empty part, so two empty strings are equal.
bool tagsDiffer(const QString &a, const QString &b)
{
    QStringList left = a.split(QLatin1Char('|'));
    QStringList right = b.split(QLatin1Char('|'));
    std::sort(left.begin(), left.end());
    std::sort(right.begin(), right.end());
    return left != right;
}

// A NaN on either side counts as a difference, even when both are NaN. Numbers are compared
// exactly, without a tolerance.
bool altitudesDiffer(double a, double b)
{
    return std::isnan(a) || std::isnan(b) || a != b;
}
} // namespace

// ---- node and project properties ----------------------------------------------------

void FhPropertyEdits::slotModifyInput(FhPanoramaNodeSPtr node, FhPanoInput *editedInput,
                                      PanoInputProperty editedProperty, QString text)
{
    // Wraps the single property in a set of one, so both input edits build their command in
    // slotModifyInputSet.
    slotModifyInputSet(node, editedInput, PanoInputPropertySet{editedProperty}, text);
}

void FhPropertyEdits::slotModifyInputSet(FhPanoramaNodeSPtr node, FhPanoInput *editedInput,
                                         PanoInputPropertySet editedProperties, QString text)
{
    m_controller.push(new ModifyInputUndoCommand(project(), node, editedInput, editedProperties), text);
}

void FhPropertyEdits::slotModifyViewingParameters(FhPanoramaNodeSPtr node, FhViewingParameters *editedViewingParameters,
                                                  ViewingParametersProperty vpProp, QString text)
{
    // The caller supplies the undo text here, as in the input edits; no text is derived from the
    // changed property.
    m_controller.push(new ModifyViewingParametersUndoCommand(project(), node, editedViewingParameters, vpProp), text);
}

// Passes an empty text, which makes the other overload compose one from the fields that differ.
void FhPropertyEdits::slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata)
{
    slotModifyUserdata(node, editedUserdata, QString());
}

// A text given by the caller is used as it is. An empty one is replaced by a list of the changed
// fields, unless editedUserdata is null; then there is nothing to compare and the text stays
// empty.
void FhPropertyEdits::slotModifyUserdata(FhPanoramaNodeSPtr node, FhUserdata *editedUserdata, QString text)
{
    // The text is built before the command reads the node.
    if (text.isEmpty() && editedUserdata)
        text = userdataUndoText(node, *editedUserdata);
    m_controller.push(new ModifyUserdataUndoCommand(project(), node, editedUserdata), text);
}

// Compares the node's present user data with the edited record field by field and joins the names
// of those that differ. A changed title and latitude give "Modify User Data Title, Latitude". The
// names appear in the order of the tests below, so moving a test changes the text. It must run
// while the node still holds the old values, otherwise no difference is found.
QString FhPropertyEdits::userdataUndoText(const FhPanoramaNodeSPtr &node, const FhUserdata &edited) const
{
    HlvConfigPanorama *view = node ? node->config() : nullptr;
    // A missing node or config ends up as a null user data pointer here, so the edited record is
    // then compared with whatever FhUserdata makes of null.
    const FhUserdata current(view ? view->userdata() : nullptr);
    QStringList words;
    // Captures words by reference and appends the given name when the two strings differ. The
    // other fields need their own comparison and add to the same list.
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
    // Latitude and longitude are tested together so that a move in both directions reads as one
    // "Node Position" instead of two entries; a change in one of them is named by itself.
    const bool latitude = current.latitude != edited.latitude;
    const bool longitude = current.longitude != edited.longitude;
    if (latitude && longitude)
        words << tr("Node Position");
    else if (latitude)
        words << tr("Latitude");
    else if (longitude)
        words << tr("Longitude");
    if (altitudesDiffer(current.altitude, edited.altitude))
        words << tr("Altitude");
    text(current.customNodeId, edited.customNodeId, tr("Custom Node ID"));
    // Tags that were merely reordered are not reported as a change.
    if (tagsDiffer(current.tags, edited.tags))
        words << tr("Tags");
    return tr("Modify User Data %1").arg(words.join(tr(", ")));
}

void FhPropertyEdits::slotModifyProjectSettings(FhProjectSettings *modifiedSettings)
{
    // Project settings belong to no node, so the command gets just the project and the edited
    // record.
    m_controller.push(new ModifyProjectSettingsUndoCommand(project(), modifiedSettings), tr("Modify Project Settings"));
}

void FhPropertyEdits::slotModifyProjectBgSound(FhPanoramaElementPinnedMedia *modifiedBgSound, QString text,
                                               PanoramaElementProperty editedProp)
{
    // This command takes the property code as a plain int, hence the cast.
    m_controller.push(new ModifyProjectBgSoundUndoCommand(project(), modifiedBgSound, int(editedProp)), text);
}

// ---- copy to tour nodes: questions and report -----------------------------------------

bool FhPropertyEdits::confirmCopyToTour(const FhPanoramaNodeList &selection, bool *selectedOnly)
{
    *selectedOnly = false;
    // The choice between all and selected nodes is offered only for a real subset of at least two
    // nodes. In a tour of 10 nodes, 3 selected nodes lead to this question; 0, 1 or 10 selected
    // nodes skip it, and the copy then goes to the whole tour. This branch comes before the
    // silenced-question test, so it is asked even when ignoreCopyToTour is set.
    if (selection.size() >= 2 && selection.size() < project()->nodeList().size()) {
        bool cancelled = false;
        *selectedOnly = askCopyTarget(&cancelled);
        // After a cancel, *selectedOnly is false as well, so callers must look at the return value
        // first.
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
    // Yes is accepted beside Ok although the request offers just Ok and Cancel. Any other answer
    // declines the copy.
    return answer == FhAsker::Ok || answer == FhAsker::Yes;
}

// Returns true for "Selected nodes" and false for "All nodes". A cancel also returns false and is
// told apart through *cancelled, which is written on each call and must not be null.
bool FhPropertyEdits::askCopyTarget(bool *cancelled)
{
    FhAsker::Request request;
    request.icon = FhAsker::Question;
    request.title = tr("Copy to selection");
    request.text = tr("Do you want to copy to all nodes in the tour\nor just the currently selected nodes?");
    request.buttons = FhAsker::Buttons(FhAsker::Yes) | FhAsker::No | FhAsker::Cancel;
    request.defaultButton = FhAsker::Yes;
    // The standard buttons are relabelled, so No is not a refusal here: it picks the selected
    // nodes.
    request.labels = {{FhAsker::Yes, tr("All nodes")}, {FhAsker::No, tr("Selected nodes")}};
    const FhAsker::Button answer = FhAsker::ask(request);
    *cancelled = answer == FhAsker::Cancel || answer == FhAsker::NoButton;
    return answer == FhAsker::No;
}

// Picks one of four whole sentences by number and target, then fills in the name: "Title" with
// plural false and selectedOnly false gives "Title has been copied to all tour nodes."
void FhPropertyEdits::showCopiedMessage(bool selectedOnly, const QString &what, bool plural)
{
    QString text;
    if (plural)
        text = selectedOnly ? tr("%1 have been copied to all currently selected tour nodes.")
                            : tr("%1 have been copied to all tour nodes.");
    else
        text = selectedOnly ? tr("%1 has been copied to all currently selected tour nodes.")
                            : tr("%1 has been copied to all tour nodes.");
    // The name goes in after translation, so each translated sentence has to keep its %1.
    showCopyReport(text.arg(what));
}

void FhPropertyEdits::showCopyReport(const QString &text)
{
    // The user may have silenced the report for good.
    if (!FhControllerOptions::current().showCopyMessage)
        return;
    FhAsker::information(tr("Copy to Tour"), text);
}

// A null source leaves no node out. With nodes A to E, selection A, B, C and source B, a copy to
// the selection reaches A and C, and a copy to all reaches A, C, D and E.
FhPanoramaNodeList FhPropertyEdits::copyTargets(bool selectedOnly, const FhPanoramaNodeList &selection,
                                                const FhPanoramaNodeSPtr &source) const
{
    FhPanoramaNodeList targets;
    // The count is read afresh at every step.
    for (int i = 0; i < project()->nodeCount(); ++i) {
        const FhPanoramaNodeSPtr node = project()->nodeAt(i);
        if (selectedOnly && !selection.contains(node))
            continue;
        if (source && node == source)
            continue;
        targets.append(node);
    }
    return targets;
}

// The shared frame of the copy slots: ask, open a macro, edit each target, close the macro. A
// return of true means that the user accepted; it does not tell whether any target was changed.
// The edit callback runs before this returns, so it may capture the caller's locals by reference.
bool FhPropertyEdits::copyToTourNodes(const FhPanoramaNodeSPtr &source, const QString &selectedTitle,
                                      const QString &allTitle,
                                      const std::function<void(const FhPanoramaNodeSPtr &)> &edit,
                                      bool *selectedOnly)
{
    // The selection is read once, before the question, and the same list decides both which
    // question is asked and which nodes are edited.
    const FhPanoramaNodeList selection = project()->selectedNodes();
    if (!confirmCopyToTour(selection, selectedOnly))
        return false;
    // *selectedOnly is settled by the confirmation above, so the title can follow the answer. No
    // return may be placed between here and slotEndUndoMacro, or the macro would stay open.
    m_controller.slotBeginUndoMacro(*selectedOnly ? selectedTitle : allTitle);
    for (const FhPanoramaNodeSPtr &target : copyTargets(*selectedOnly, selection, source))
        edit(target);
    m_controller.slotEndUndoMacro();
    return true;
}

// ---- copy to tour nodes: slots ---------------------------------------------------------------

void FhPropertyEdits::copyParameterToTourNodes(
    const FhPanoramaNodeSPtr &node, const QString &text, bool plural,
    const std::function<QUndoCommand *(const FhPanoramaNodeSPtr &)> &makeCommand)
{
    // The two titles take the bare property name, so "Title" gives "Copy Title to All Tour Nodes".
    // The commands inside the macro are pushed without a text of their own.
    bool selectedOnly = false;
    if (copyToTourNodes(node, tr("Copy %1 to Selected Tour Nodes").arg(text), tr("Copy %1 to All Tour Nodes").arg(text),
                        [&](const FhPanoramaNodeSPtr &target) { m_controller.push(makeCommand(target)); },
                        &selectedOnly))
        showCopiedMessage(selectedOnly, text, plural);
}

void FhPropertyEdits::slotCopyViewingParameterToTourNodes(FhPanoramaNodeSPtr node,
                                                          FhViewingParameters *copyViewingParameters,
                                                          ViewingParametersProperty vpProp, QString text)
{
    // The code selects the verb of the final report: the four properties listed below read "have
    // been copied", all others "has been copied". A new property with a plural name has to be
    // added to that list.
    const int code = int(vpProp);
    copyParameterToTourNodes(node, text,
                             code == ViewingDefaultView || code == ViewingPanTiltLimits || code == ViewingFovLimits
                                 || code == ViewingFlyIn,
                             [&](const FhPanoramaNodeSPtr &target) -> QUndoCommand * {
                                 // A fresh command is built for each target, while all of them are
                                 // given the same record pointer.
                                 return new CopyViewingParameterToTourNodesUndoCommand(
                                     project(), target, copyViewingParameters, vpProp);
                             });
}

void FhPropertyEdits::slotCopyInputParameterToTourNodes(FhPanoramaNodeSPtr node, FhPanoInput *copyInputParameters,
                                                        PanoInputProperty inputProp, QString text)
{
    // Input parameters are reported in the singular, whatever the property.
    copyParameterToTourNodes(node, text, false, [&](const FhPanoramaNodeSPtr &target) -> QUndoCommand * {
        return new CopyInputParameterToTourNodesUndoCommand(project(), target, copyInputParameters, inputProp);
    });
}

void FhPropertyEdits::slotCopyUserdataToTourNodes(FhPanoramaNodeSPtr node, FhUserdata *copyUserdata,
                                                  UserdataProperty userdataProp, QString text)
{
    // UserdataLatLong covers two values and is the one user data property reported in the plural.
    copyParameterToTourNodes(node, text, userdataProp == UserdataLatLong,
                             [&](const FhPanoramaNodeSPtr &target) -> QUndoCommand * {
                                 return new CopyUserdataToTourNodesUndoCommand(project(), target, copyUserdata,
                                                                               userdataProp);
                             });
}

// Replaces the background sound of each target with a copy of the source's. A node without a sound
// ends the call before any question is asked, so this cannot be used to clear the sound of other
// nodes.
void FhPropertyEdits::slotCopyBGSoundToTourNodes(FhPanoramaNodeSPtr node)
{
    FhPanoramaElementPinnedMedia *source = node ? node->backgroundSoundElement() : nullptr;
    if (!source)
        return;
    bool selectedOnly = false;
    // The old sound is removed before the new one is created, and the surrounding macro makes both
    // one undo step. This relies on the source node not being a target: its sound would otherwise
    // be deleted before it was copied.
    const auto copy = [&](const FhPanoramaNodeSPtr &target) {
        if (FhPanoramaElementPinnedMedia *existing = target->backgroundSoundElement())
            m_controller.slotDeletePanoramaElement(target, QString(), existing);
        // Each target gets its own element, so later edits of one sound do not reach the others.
        m_controller.slotCreatePanoramaElement(target, QString(), new FhPanoramaElementPinnedMedia(*source), false);
    };
    if (!copyToTourNodes(node, tr("Copy Background Sound to Selected Tour Nodes"),
                         tr("Copy Background Sound to All Tour Nodes"), copy, &selectedOnly))
        return;
    showCopyReport(selectedOnly
                                                 ? tr("The background sound has been copied to selected nodes.")
                                                 : tr("The background sound has been copied to all nodes."));
}

void FhPropertyEdits::slotCopyBGSoundLevelToTourNodes(FhPanoramaNodeSPtr node)
{
    FhPanoramaElementPinnedMedia *source = node ? node->backgroundSoundElement() : nullptr;
    if (!source)
        return;
    bool selectedOnly = false;
    // The level is read once, before the question, so all targets get the same value.
    const double level = source->level();
    const auto copy = [&](const FhPanoramaNodeSPtr &target) {
        FhPanoramaElementPinnedMedia *sound = target->backgroundSoundElement();
        // A target without a background sound is passed over; copying a level does not create a
        // sound.
        if (!sound)
            return;
        // The old state must be copied before setLevel, because the live element is changed in
        // place and the edit needs both states. The copy is a local that ends with this call of
        // the lambda.
        FhPanoramaElementPinnedMedia before(*sound);
        sound->setLevel(level);
        m_controller.slotModifyPanoramaElement(target, QString(), &before, sound, MediaLevel);
    };
    if (!copyToTourNodes(node, tr("Copy Background Sound Level to Selected Tour Nodes"),
                         tr("Copy Background Sound Level to All Tour Nodes"), copy, &selectedOnly))
        return;
    showCopyReport(selectedOnly
                                                 ? tr("The background sound level has been copied to selected nodes.")
                                                 : tr("The background sound level has been copied to all nodes."));
}

// Copies the target and the next view of one hotspot to the node-link point hotspots of the chosen
// nodes. Their url is not set here, so each keeps the node it leads to.
void FhPropertyEdits::slotCopyHotspotTarget(FhPanoramaElementHotspot *pointHs)
{
    if (!pointHs)
        return;
    // Null when the source is another kind of hotspot. The source is then no candidate below
    // anyway, and its values are still read through pointHs.
    auto *sourcePoint = qobject_cast<FhPanoramaElementPointHotspot *>(pointHs);
    bool selectedOnly = false;
    const auto copy = [&](const FhPanoramaNodeSPtr &target) {
        // A snapshot: the modify commands leave the list as it is, but stay safe.
        const QList<FhPanoramaElement *> elements = target->elements();
        for (FhPanoramaElement *element : elements) {
            auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element);
            // The source hotspot is skipped here because its node is not left out of the targets:
            // other hotspots in that same node do take the copy.
            if (!hotspot || hotspot == sourcePoint || hotspot->linkType() != NodeLinkType)
                continue;
            // As with the sound level, the snapshot has to precede the setters, which change the
            // live hotspot.
            FhPanoramaElementPointHotspot before(*hotspot);
            hotspot->setTarget(pointHs->target());
            hotspot->setNextPan(pointHs->nextPan());
            hotspot->setNextTilt(pointHs->nextTilt());
            hotspot->setNextFov(pointHs->nextFov());
            m_controller.slotModifyPanoramaElement(target, QString(), &before, hotspot, HotspotTarget);
        }
    };
    const QString title = tr("Copy Hotspot Target");
    // The null source keeps all nodes in reach, including the one that holds the source hotspot.
    // Both answers use the same undo title.
    if (!copyToTourNodes(FhPanoramaNodeSPtr(), title, title, copy, &selectedOnly))
        return;
    showCopyReport(selectedOnly ? tr("The hotspot target has been copied to point hotspots in selected nodes.")
                                      : tr("The hotspot target has been copied to point hotspots in all nodes."));
}

void FhPropertyEdits::slotCustomPropertiesCopyUserdataCustomPropToTour(QString varName, QString value)
{
    bool selectedOnly = false;
    const auto copy = [&](const FhPanoramaNodeSPtr &target) {
        // The command is given the node's id instead of its pointer, unlike the other copies here.
        m_controller.push(new ModifyUserdataCustomPropertyValueUndoCommand(project(), target->nodeId(), varName, value));
    };
    // No source node is known to this slot, so the node the value came from is among the targets
    // too if the answer covers it.
    if (!copyToTourNodes(FhPanoramaNodeSPtr(), tr("Copy Custom Property Value to Selected Tour Nodes"),
                         tr("Copy Custom Property Value to All Tour Nodes"), copy, &selectedOnly))
        return;
    showCopiedMessage(selectedOnly, tr("Custom property value"), false);
}
