/*
 * Copies one viewing parameter, or one group that belongs together, from a source set into a node.
 * The constructor stores the source values, the node's current values and whether the node is a
 * flat panorama. Redo and undo hand one of the two sets to apply, which chooses the setters by
 * property code. For a flat panorama, redo leaves the projection and the fly-in group untouched.
 */
#include "copyviewingparametertotournodesundocommand.h"

#include "fhcommandsupport.h"
#include "fhundolog.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramapositionflyin.h"
#include "hlvconfigpanoramaviewingparameter.h"

namespace {
// Compared with the node's panorama type in the constructor.
constexpr int FlatPanorama = 4;
}

// The flat check is made once, here, and not repeated at redo. The source is copied, so the
// caller's pointer is not needed later, and a null source gives default values.
CopyViewingParameterToTourNodesUndoCommand::CopyViewingParameterToTourNodesUndoCommand(
    HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, const FhViewingParameters *source,
    ViewingParametersProperty property, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString()),
      m_newValues(source ? *source : FhViewingParameters()), m_property(property),
      m_flat(FhCommandSupport::panoramaType(node) == FlatPanorama)
{
    // Without a view the old values keep their defaults.
    if (HlvConfigPanoramaViewingparameter *view = FhCommandSupport::viewingParameterView(node))
        m_oldValues.readFromConfig(view);
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Viewing Parameters Property: " << m_property;
}

CopyViewingParameterToTourNodesUndoCommand::~CopyViewingParameterToTourNodesUndoCommand() = default;

// Returns false only when the project is gone, which suppresses the log line in redo and undo. A
// missing node or an unhandled code still returns true, although nothing is written.
bool CopyViewingParameterToTourNodesUndoCommand::apply(const FhViewingParameters &values, bool isRedo)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return false;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    if (HlvConfigPanoramaViewingparameter *view = FhCommandSupport::viewingParameterView(node)) {
        // A flat panorama keeps its own projection.
        const bool keepProjection = isRedo && m_flat;
        switch (m_property) {
        case 2: view->pan()->setStart(values.panStart); break;
        case 3: view->tilt()->setStart(values.tiltStart); break;
        case 4: view->fov()->setStart(values.fovStart); break;
        case 7: view->pan()->setMinimum(values.panMin); break;
        case 8: view->pan()->setMaximum(values.panMax); break;
        case 9: view->tilt()->setMinimum(values.tiltMin); break;
        case 10: view->tilt()->setMaximum(values.tiltMax); break;
        // The minimum has two setters, and the unit decides which one gets fovMin. Any nonzero
        // unit is stored as 1: unit 2 with fovMin 300 sets unit 1 and 300 pixels, while unit 0
        // sends fovMin to setMinimum instead. Unit and number must come from the same set, or the
        // number would be read in the wrong unit.
        case 12:
            view->fov()->setFovMinUnit(values.fovMinUnit != 0 ? 1 : 0);
            if (values.fovMinUnit != 0)
                view->fov()->setMinimumPixels(values.fovMin);
            else
                view->fov()->setMinimum(values.fovMin);
            break;
        case 13: view->fov()->setMaximum(values.fovMax); break;
        case 14: view->fov()->setMaxFovStereographic(values.maxFovStereographic); break;
        case 15: view->fov()->setMaxFovFisheye(values.maxFovFisheye); break;
        case 16: view->setScaleToFit(values.scaleToFit); break;
        case 18: view->setPanNorth(values.panNorth); break;
        case 19:
            // Only redo on a flat panorama is held back. Undo always writes, which gives a flat
            // node the projection it had when the command was built.
            if (!keepProjection)
                view->setProjection(values.projection);
            break;
        case 20:
            // The fly-in projection and its start position are written or skipped as one group, so
            // a start view is never paired with a projection from another set.
            if (!keepProjection) {
                view->setFlyInProjection(values.flyInProjection);
                view->flyInStart()->setPan(values.flyInPan);
                view->flyInStart()->setTilt(values.flyInTilt);
                view->flyInStart()->setFov(values.flyInFov);
            }
            break;
        // Codes without a case, such as 5 or 11, leave the node as it is.
        default:
            break;
        }
    }
    return true;
}

void CopyViewingParameterToTourNodesUndoCommand::redo()
{
    if (apply(m_newValues, true))
        FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Viewing Parameters Property: " << m_property;
}

void CopyViewingParameterToTourNodesUndoCommand::undo()
{
    // Passing false lifts the flat panorama exception, since the old values came from this node
    // itself.
    if (apply(m_oldValues, false))
        FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Viewing Parameters Property: " << m_property;
}
