/*
 * Carries one input property from a source record to a node, with redo and undo sharing a single
 * write routine. The constructor records both sides, the new values from the source and the old
 * ones from the node, and apply() then writes whichever record it is given. The node is looked up
 * again on each call, so the command still works after the node object has been replaced by
 * another with the same id.
 */
#include "copyinputparametertotournodesundocommand.h"

#include "fhcommandsupport.h"
#include "fhinputwrites.h"
#include "fhundolog.h"
#include "hlvconfigpanoramainput.h"

CopyInputParameterToTourNodesUndoCommand::CopyInputParameterToTourNodesUndoCommand(HlvPanoramaProjectSPtr project,
                                                                                   FhPanoramaNodeSPtr node,
                                                                                   const FhPanoInput *source,
                                                                                   PanoInputProperty property,
                                                                                   QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString()),
      m_newInput(source ? *source : FhPanoInput()), m_oldInput(node), m_property(property)
{
    // Both records are complete by now; the old one has to be read before the first redo
    // overwrites the node. A null source yields a default record.
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Input Property: " << m_property;
}

CopyInputParameterToTourNodesUndoCommand::~CopyInputParameterToTourNodesUndoCommand() = default;

bool CopyInputParameterToTourNodesUndoCommand::apply(const FhPanoInput &record)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return false;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    HlvConfigPanoramaInput *input = FhCommandSupport::inputView(node);
    switch (m_property) {
    // Codes outside this list fall through to the default and write nothing, even though
    // writeField() could handle some of them.
    case PanoInputType: case PanoInputFilename: case PanoInputCubeFaceFiles: case PanoInputStereoLR:
    case PanoInputHFov: case PanoInputLeveling: case PanoInputLevelPitch: case PanoInputLevelRoll:
        if (input) {
            FhInputWrites::writeField(project.data(), node, input, record, m_property);
            if (m_property == PanoInputType) {
                node->markInputChanged();
                emit project->inputTypeChanged(HlvConfigPanoramaInput::InputType(record.type));
            }
        }
        break;
    default:
        break;
    }
    // A missing node or an uncopied code still counts as applied; the result only decides whether
    // the callers log.
    return true;
}

void CopyInputParameterToTourNodesUndoCommand::redo()
{
    if (apply(m_newInput))
        FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Input Property: " << m_property;
}

void CopyInputParameterToTourNodesUndoCommand::undo()
{
    if (apply(m_oldInput))
        FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Input Property: " << m_property;
}
