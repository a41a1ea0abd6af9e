/*
 * Applies an edited input record to a node, limited to a set of property codes, and keeps the
 * former record for undo. Both directions walk the same code list, hand most fields to
 * FhInputWrites, and treat the type and the alternative videos specially. Signals and timestamps
 * follow the writes, so listeners find the new values in place. Successive edits of the same
 * numeric properties can be folded into one command through id() and mergeWith().
 */
#include "modifyinputundocommand.h"

#include "fhcommandsupport.h"
#include "fhenumtables.h"
#include "fhinputwrites.h"
#include "fhpanoramaelementpatch.h"
#include "fhundolog.h"
#include "hlvconfigpanoramainput.h"

#include <QDateTime>

namespace {

// Redo writes in this order so that levelling as a whole comes after its parts.
const int RedoOrder[] = {
    PanoInputType,        PanoInputFilename,         PanoInputCubeFaceFiles,  PanoInputStereoLR,
    PanoInputVideoFile,   PanoInputAltVideoFiles,    PanoInputVideoLevel,     PanoInputVideoType,
    PanoInputStartOnLoad, PanoInputStartMutedMobile, PanoInputVideoEndAction, PanoInputTargetView,
    PanoInputHFov,        PanoInputLevelPitch,       PanoInputLevelRoll,      PanoInputLeveling,
};

// True as soon as one of the codes is in the set. It lets a group of related properties trigger
// one follow-up step, however many of them changed.
bool holdsAny(const PanoInputPropertySet &set, std::initializer_list<int> codes)
{
    for (int code : codes) {
        if (set.contains(PanoInputProperty(code)))
            return true;
    }
    return false;
}

// Type and file names form one unit for both directions: undoing a type change has to bring back
// the names that belonged to the old type, even if only the type code is in the set.
void writeTypeAndFiles(HlvConfigPanoramaInput *input, const FhPanoInput &record)
{
    input->setInputType(record.type);
    input->setFilename(record.filename);
    for (int face = 0; face < FhPanoInput::CubeFaceCount; ++face)
        input->setCubeFaceFileName(face, record.cubeFaceFilenames.value(face));
}

} // namespace

ModifyInputUndoCommand::ModifyInputUndoCommand(HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node,
                                               FhPanoInput *newInput, PanoInputPropertySet properties,
                                               QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString()),
      m_newInput(newInput ? newInput : new FhPanoInput), m_oldInput(node), m_properties(properties)
{
    // The old record was read from the node in the initializer list, before any redo. A null new
    // record is replaced by a default one, because redo() dereferences it unchecked.
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Input Property: " << m_properties;
}

ModifyInputUndoCommand::~ModifyInputUndoCommand() = default;

int ModifyInputUndoCommand::id() const
{
    // Qt offers a command for merging only if its id is not -1 and equals that of the command
    // before it, so returning 0 is what makes mergeWith() reachable.
    return 0;
}

void ModifyInputUndoCommand::redo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    HlvConfigPanoramaInput *input = FhCommandSupport::inputView(node);
    // An empty id, an unknown node or a node without an input all end here with nothing written;
    // the log line below still appears.
    if (input) {
        const FhPanoInput &record = *m_newInput;
        for (int code : RedoOrder) {
            if (!m_properties.contains(PanoInputProperty(code)))
                continue;
            if (code == PanoInputType) {
                // The file names the panel adapted to the new type go with it.
                writeTypeAndFiles(input, record);
            } else if (code == PanoInputAltVideoFiles) {
                // The non-empty names packed to the front, each with its URL-safe name.
                int next = 0;
                // With the names "a", "" and "b", slot 0 gets "a" and slot 1 gets "b", and next
                // ends at 2. The gap is closed and the order kept.
                for (int i = 0; i < FhPanoInput::AltVideoCount; ++i) {
                    const QString name = record.altVideoFiles.value(i);
                    if (name.isEmpty())
                        continue;
                    input->setAltVideoFileName(next, name);
                    input->setUrlSafeAltVideoFileName(next, FhInputWrites::urlSafeVideoName(project.data(), name));
                    ++next;
                }
                // Slots from next upwards hold leftovers of a longer earlier list. They are
                // removed from the back, so that a removal does not shift the indexes still to be
                // visited; the size check skips slots that were never filled.
                for (int k = FhPanoInput::AltVideoCount - 1; k >= next; --k) {
                    if (k < input->altVideos().size()) {
                        input->removeAltVideo(k);
                        input->removeUrlSafeAltVideo(k);
                    }
                }
            } else {
                FhInputWrites::writeField(project.data(), node, input, record, code);
            }
        }
        // Placed after the loop so that a set with several of these codes causes one signal, sent
        // when all names are written.
        if (holdsAny(m_properties, {PanoInputType, PanoInputFilename, PanoInputCubeFaceFiles, PanoInputStereoLR})) {
            node->markInputChanged();
            emit project->inputTypeChanged(HlvConfigPanoramaInput::InputType(record.type));
        }
        if (holdsAny(m_properties, {PanoInputLeveling, PanoInputLevelPitch, PanoInputLevelRoll})) {
            // Records when levelling last changed; it is set even if the values written equal the
            // old ones.
            input->setLevelTimestamp(QDateTime::currentDateTime());
            emit project->levelingChanged();
        }
    }
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Input Property: " << m_properties;
}

void ModifyInputUndoCommand::undo()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    HlvConfigPanoramaInput *input = FhCommandSupport::inputView(node);
    if (input) {
        // The record taken at construction. Merging does not touch it, so undo goes back to the
        // state before the first of the merged edits.
        const FhPanoInput &record = m_oldInput;
        for (int code : RedoOrder) {
            if (!m_properties.contains(PanoInputProperty(code)))
                continue;
            if (code == PanoInputType) {
                writeTypeAndFiles(input, record);
                node->markInputChanged();
                emit project->inputTypeChanged(HlvConfigPanoramaInput::InputType(record.type));
            } else if (code == PanoInputAltVideoFiles) {
                // Back exactly as recorded, empty entries included.
                for (int i = 0; i < FhPanoInput::AltVideoCount; ++i) {
                    // The URL-safe names come from the record here, whereas redo derives them from
                    // the video names.
                    input->setAltVideoFileName(i, record.altVideoFiles.value(i));
                    input->setUrlSafeAltVideoFileName(i, record.urlSafeAltVideoFiles.value(i));
                }
            } else {
                FhInputWrites::writeField(project.data(), node, input, record, code);
            }
        }
        if (holdsAny(m_properties, {PanoInputLeveling, PanoInputLevelPitch, PanoInputLevelRoll})) {
            // Patches applied after levelling must be rendered again.
            const QDateTime now = QDateTime::currentDateTime();
            // The cast gives null for elements that are not patches. The patches and the input get
            // the same time stamp, so neither counts as newer than the other.
            for (FhPanoramaElement *element : node->elements()) {
                auto *patch = qobject_cast<FhPanoramaElementPatch *>(element);
                if (patch && patch->applyAfterLevelling())
                    patch->setLastModified(now);
            }
            input->setLevelTimestamp(now);
            emit project->levelingChanged();
        }
    }
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Input Property: " << m_properties;
}

bool ModifyInputUndoCommand::mergeWith(const QUndoCommand *other)
{
    // Only a command for the same node and exactly the same set of codes can be absorbed;
    // otherwise undo would miss properties or reach another node.
    auto *later = dynamic_cast<const ModifyInputUndoCommand *>(other);
    if (!later || later->m_nodeId != m_nodeId || later->m_properties != m_properties)
        return false;
    // One code outside these numeric ones is enough to refuse, so changes of files or type remain
    // separate undo steps.
    for (PanoInputProperty code : m_properties) {
        if (code != PanoInputVideoLevel && code != PanoInputHFov && code != PanoInputLeveling
            && code != PanoInputLevelPitch && code != PanoInputLevelRoll)
            return false;
    }
    *m_newInput = *later->m_newInput;
    // Only the new record was taken over. Field of view edits from 90 to 100 and then to 110
    // become one command that redoes to 110 and undoes to 90.
    return true;
}
