/*
 * Copies the values behind one viewing property code to a node and can put the old ones back. The
 * constructor captures the source record, the node's current values and whether the panorama is
 * flat; redo and undo then feed the new or old record through the same switch in apply(). The
 * direction matters only for the projection codes, where a flat panorama is left alone on redo.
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

CopyViewingParameterToTourNodesUndoCommand::CopyViewingParameterToTourNodesUndoCommand(
    HlvPanoramaProjectSPtr project, FhPanoramaNodeSPtr node, const FhViewingParameters *source,
    ViewingParametersProperty property, QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString()),
      m_newValues(source ? *source : FhViewingParameters()), m_property(property),
      m_flat(FhCommandSupport::panoramaType(node) == FlatPanorama)
{
    // Read now, before the first redo changes the view. Without a view the old values stay at
    // their defaults, and apply() skips the write for as long as the node has none.
    if (HlvConfigPanoramaViewingparameter *view = FhCommandSupport::viewingParameterView(node))
        m_oldValues.readFromConfig(view);
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Viewing Parameters Property: " << m_property;
}

CopyViewingParameterToTourNodesUndoCommand::~CopyViewingParameterToTourNodesUndoCommand() = default;

bool CopyViewingParameterToTourNodesUndoCommand::apply(const FhViewingParameters &values, bool isRedo)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return false;
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    // Covers an empty id, an unknown node and a node without viewing parameters alike: nothing is
    // written, yet the call still returns true.
    if (HlvConfigPanoramaViewingparameter *view = FhCommandSupport::viewingParameterView(node)) {
        // A flat panorama keeps its own projection.
        const bool keepProjection = isRedo && m_flat;
        // Each code touches only its own keys, so a command for the pan start leaves the pan
        // limits as they are.
        switch (m_property) {
        case ViewingPanStart: view->pan()->setStart(values.panStart); break;
        case ViewingTiltStart: view->tilt()->setStart(values.tiltStart); break;
        case ViewingFovStart: view->fov()->setStart(values.fovStart); break;
        case ViewingPanMin: view->pan()->setMinimum(values.panMin); break;
        case ViewingPanMax: view->pan()->setMaximum(values.panMax); break;
        case ViewingTiltMin: view->tilt()->setMinimum(values.tiltMin); break;
        case ViewingTiltMax: view->tilt()->setMaximum(values.tiltMax); break;
        case ViewingFovMin:
            // The unit goes with the number, because the same fovMin means something else in the
            // other unit. It is reduced to 0 or 1: a value of 30 with unit 0 goes to setMinimum(),
            // with any other unit to setMinimumPixels().
            view->fov()->setFovMinUnit(values.fovMinUnit != 0 ? 1 : 0);
            if (values.fovMinUnit != 0)
                view->fov()->setMinimumPixels(values.fovMin);
            else
                view->fov()->setMinimum(values.fovMin);
            break;
        case ViewingFovMax: view->fov()->setMaximum(values.fovMax); break;
        case ViewingMaxFovStereographic: view->fov()->setMaxFovStereographic(values.maxFovStereographic); break;
        case ViewingMaxFovFisheye: view->fov()->setMaxFovFisheye(values.maxFovFisheye); break;
        case ViewingScaleToFit: view->setScaleToFit(values.scaleToFit); break;
        case ViewingPanNorth: view->setPanNorth(values.panNorth); break;
        case ViewingProjection:
            // Undo writes the old projection even for a flat panorama, which is harmless because
            // that value was the node's own.
            if (!keepProjection)
                view->setProjection(values.projection);
            break;
        case ViewingFlyIn:
            // The fly-in projection and its start view are skipped or written together, so a flat
            // panorama never receives a start view without its projection.
            if (!keepProjection) {
                view->setFlyInProjection(values.flyInProjection);
                view->flyInStart()->setPan(values.flyInPan);
                view->flyInStart()->setTilt(values.flyInTilt);
                view->flyInStart()->setFov(values.flyInFov);
            }
            break;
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
    if (apply(m_oldValues, false))
        FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Viewing Parameters Property: " << m_property;
}
