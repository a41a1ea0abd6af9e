/*
 * Applies one edit of a node's viewing parameters by writing a complete record to the node's view,
 * and reverts it by writing the record read at construction. Both redo and undo go through apply,
 * which looks up the project and node again, writes the values and emits the change signal. The
 * property code does not select what is written; it decides merging, the timestamp, the connection
 * update and whether the new pan limits are shifted.
 */
#include "modifyviewingparametersundocommand.h"

#include "fhcommandsupport.h"
#include "fhundolog.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanoramapositionflyin.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QDateTime>

namespace {

// The whole record, in the order the fields are stored.
void writeViewingParameters(HlvConfigPanoramaViewingparameter *view, const FhViewingParameters &values)
{
    if (!view)
        return;
    HlvConfigMinMaxDefault *pan = view->pan();
    HlvConfigMinMaxDefault *tilt = view->tilt();
    HlvConfigFovMinMaxDefault *fov = view->fov();
    HlvConfigPanoramaPositionFlyIn *flyIn = view->flyInStart();
    pan->setStart(values.panStart);
    tilt->setStart(values.tiltStart);
    fov->setStart(values.fovStart);
    pan->setMinimum(values.panMin);
    pan->setMaximum(values.panMax);
    tilt->setMinimum(values.tiltMin);
    tilt->setMaximum(values.tiltMax);
    fov->setFovMinUnit(values.fovMinUnit);
    // One number, fovMin, serves two settings: unit 0 sends it to the plain minimum, any other
    // unit to the pixel minimum. The setting not chosen keeps the value it had.
    if (values.fovMinUnit != 0)
        fov->setMinimumPixels(values.fovMin);
    else
        fov->setMinimum(values.fovMin);
    fov->setMaximum(values.fovMax);
    fov->setMaxFovStereographic(values.maxFovStereographic);
    fov->setMaxFovFisheye(values.maxFovFisheye);
    view->setScaleToFit(values.scaleToFit);
    view->setPanNorth(values.panNorth);
    view->setProjection(values.projection);
    view->setFlyInProjection(values.flyInProjection);
    flyIn->setPan(values.flyInPan);
    flyIn->setTilt(values.flyInTilt);
    flyIn->setFov(values.flyInFov);
}

} // namespace

// A null newValues is replaced by a default record, so redo can dereference m_newValues without a
// check. With no node the id stays empty and the old record keeps its defaults.
ModifyViewingParametersUndoCommand::ModifyViewingParametersUndoCommand(HlvPanoramaProjectSPtr project,
                                                                       FhPanoramaNodeSPtr node,
                                                                       FhViewingParameters *newValues,
                                                                       ViewingParametersProperty property,
                                                                       QUndoCommand *parent)
    : QUndoCommand(parent), m_project(project), m_nodeId(node ? node->nodeId() : QString()),
      m_newValues(newValues ? newValues : new FhViewingParameters), m_property(property)
{
    if (HlvConfigPanoramaViewingparameter *view = FhCommandSupport::viewingParameterView(node))
        m_oldValues.readFromConfig(view);
    // The new pan start is compared with the old limits, but the shift goes to the new ones. With
    // limits -90 to 90 and a pan of 350, 350 > 90 moves them to 270 to 450, which contains 350.
    // With limits 270 to 450 and a pan of 10, they move back to -90 to 90. Limits of exactly 0 to
    // 360 already cover the circle and are left alone.
    if ((m_property == ViewingDefaultView || m_property == ViewingPanStart)
        && !(m_oldValues.panMin == 0.0 && m_oldValues.panMax == 360.0)) {
        // Limits such as -90 ... 90 follow a default pan given as 350.
        if (m_oldValues.panMin > m_newValues->panStart) {
            m_newValues->panMin -= 360.0;
            m_newValues->panMax -= 360.0;
        } else if (m_newValues->panStart > m_oldValues.panMax) {
            m_newValues->panMin += 360.0;
            m_newValues->panMax += 360.0;
        }
    }
    FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Viewing Parameters Property: " << m_property;
}

ModifyViewingParametersUndoCommand::~ModifyViewingParametersUndoCommand() = default;

int ModifyViewingParametersUndoCommand::id() const
{
    // QUndoStack calls mergeWith for neighbouring commands with equal ids, so mergeWith itself
    // need not compare the property codes.
    return m_property;
}

bool ModifyViewingParametersUndoCommand::apply(const FhViewingParameters &values, bool stampDefaultView)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project)
        return false;
    // An empty id is turned into a null node here instead of being passed to the lookup, where it
    // would name the master node.
    const FhPanoramaNodeSPtr node = m_nodeId.isEmpty() ? FhPanoramaNodeSPtr() : project->nodeById(m_nodeId);
    if (HlvConfigPanoramaViewingparameter *view = FhCommandSupport::viewingParameterView(node)) {
        writeViewingParameters(view, values);
        if (stampDefaultView)
            view->setDefaultViewTimestamp(QDateTime::currentDateTime());
        // Connections are recomputed after the new north is in the view, on undo as well as on
        // redo.
        if (m_property == ViewingPanNorth)
            project->updateConnections();
    }
    // Emitted, and success returned, even if the node was not found; a project that is gone is
    // what makes apply return false.
    emit project->viewingParametersChanged();
    return true;
}

void ModifyViewingParametersUndoCommand::redo()
{
    // The range test relies on the numeric order of the codes from ViewingDefaultView to
    // ViewingFovStart.
    if (apply(*m_newValues, m_property >= ViewingDefaultView && m_property <= ViewingFovStart))
        FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Viewing Parameters Property: " << m_property;
}

void ModifyViewingParametersUndoCommand::undo()
{
    if (apply(m_oldValues, m_property == ViewingDefaultView))
        FH_UNDO_LOG << " | NodeId: " << m_nodeId << " | Viewing Parameters Property: " << m_property;
}

// The push has already run the later command's redo, so merging copies its record and writes
// nothing to the project. m_oldValues stays as it is: field of view edits 70 to 72 and 72 to 75
// become one step whose undo writes 70.
bool ModifyViewingParametersUndoCommand::mergeWith(const QUndoCommand *other)
{
    auto *later = dynamic_cast<const ModifyViewingParametersUndoCommand *>(other);
    if (!later || later->m_nodeId != m_nodeId)
        return false;
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !project->nodeById(m_nodeId))
        return false;
    switch (m_property) {
    case ViewingPanStart: case ViewingTiltStart: case ViewingFovStart: case ViewingPanMin: case ViewingPanMax:
    case ViewingTiltMin: case ViewingTiltMax: case ViewingFovMin: case ViewingFovMax: case ViewingMaxFovStereographic:
    case ViewingMaxFovFisheye: case ViewingPanNorth: case ViewingFlyInPan: case ViewingFlyInTilt: case ViewingFlyInFov:
        *m_newValues = *later->m_newValues;
        return true;
    default:
        return false;
    }
}
