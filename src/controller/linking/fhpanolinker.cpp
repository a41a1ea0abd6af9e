/*
 * Turns linking requests into commands on an undo stack. The automatic strategies share one
 * FhAutomaticLinking, which answers with signals to begin a macro, create a hotspot and end the
 * macro, and the last three slots turn these into undo commands. Links between two markers do
 * without that object and go through pushLink. The project is held weakly, so methods that change
 * it take a strong reference first and return without effect when it is gone. m_openMacros counts
 * the macros opened through the signals, so that begin and end stay in balance.
 */
#include "fhpanolinker.h"

#include "createpanoramaelementundocommand.h"
#include "deletepanoramaelementundocommand.h"
#include "fhautomaticlinking.h"
#include "fhcommandsupport.h"
#include "fhenumtables.h"
#include "fhgeometry.h"
#include "fhpanoramaelementpointhotspot.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaviewingparameter.h"

#include <QCoreApplication>
#include <QPoint>
#include <QUndoStack>

namespace {
// Undo texts share the translation context of the project controller.
QString controllerText(const char *text)
{
    return QCoreApplication::translate("FhPanoProjectController", text);
}
} // namespace

FhPanoLinker::FhPanoLinker(HlvPanoramaProjectSPtr project, QUndoStack *undoStack, QObject *parent)
    : QObject(parent), m_project(project), m_undoStack(undoStack)
{
}

FhPanoLinker::~FhPanoLinker()
{
    // A macro is never left open behind the stack's owner.
    while (m_openMacros > 0)
        slotEndUndoMacro();
}

void FhPanoLinker::ensureAutomaticLinking()
{
    // Connecting a second time would deliver each signal twice. With the early return one created
    // hotspot gives one command.
    if (m_linking)
        return;
    m_linking = std::make_unique<FhAutomaticLinking>(m_project.toStrongRef());
    connect(m_linking.get(), &FhAutomaticLinking::createHotspotElement, this, &FhPanoLinker::slotCreatePanoramaElement);
    connect(m_linking.get(), &FhAutomaticLinking::beginUndoMacro, this, &FhPanoLinker::slotBeginUndoMacro);
    connect(m_linking.get(), &FhAutomaticLinking::endUndoMacro, this, &FhPanoLinker::slotEndUndoMacro);
}

void FhPanoLinker::slotLinkNodesComplete(FhProgressSPtr progress)
{
    ensureAutomaticLinking();
    // The false and the empty id stand for the whole tour; the floor plan variants pass true and
    // the id of their plan.
    m_linking->linkNodesComplete(progress, nullptr, false, QString());
}

void FhPanoLinker::slotLinkNodesFromCurrent(FhProgressSPtr progress)
{
    ensureAutomaticLinking();
    m_linking->linkNodesFromCurrent(progress, nullptr, false, QString());
}

void FhPanoLinker::slotLinkNodesSequential(FhProgressSPtr progress)
{
    ensureAutomaticLinking();
    m_linking->linkNodesSequential(progress, nullptr, false, QString());
}

void FhPanoLinker::slotLinkNodesSpanningTree(FhProgressSPtr progress)
{
    ensureAutomaticLinking();
    // The spanning tree strategy is linkNodesClosest in the linking object.
    m_linking->linkNodesClosest(progress, nullptr, false, QString());
}

void FhPanoLinker::slotLinkNodesCompleteFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    ensureAutomaticLinking();
    m_linking->linkNodesComplete(progress, nullptr, true, floorplanId);
}

void FhPanoLinker::slotLinkNodesFromCurrentFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    ensureAutomaticLinking();
    m_linking->linkNodesFromCurrent(progress, nullptr, true, floorplanId);
}

void FhPanoLinker::slotLinkNodesSequentialFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    ensureAutomaticLinking();
    m_linking->linkNodesSequential(progress, nullptr, true, floorplanId);
}

void FhPanoLinker::slotLinkNodesSpanningTreeFloorplan(QString floorplanId, FhProgressSPtr progress)
{
    ensureAutomaticLinking();
    m_linking->linkNodesClosest(progress, nullptr, true, floorplanId);
}

// Builds a node hotspot and pushes its creation as one command. The source must not be null: both
// callers look it up and test it first.
void FhPanoLinker::pushLink(const FhPanoramaNodeSPtr &source, const QString &targetId, double pan, bool autoPlace)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_undoStack)
        return;
    // Created after the checks, so the early return has no hotspot to free.
    auto *hotspot = new FhPanoramaElementPointHotspot;
    hotspot->setLinkType(HotspotLinkNode);
    hotspot->setId(source->uniqueElementName(PanoramaElementPointHotspot));
    hotspot->setPan(pan);
    hotspot->setTitle(QStringLiteral("$(ut)"));
    // A node link names its target as the id in braces: the id node7 gives the url {node7}.
    hotspot->setUrl(QStringLiteral("{%1}").arg(targetId), nullptr);
    hotspot->setTarget(QStringLiteral("$fwd"));
    hotspot->setAutoPlace(autoPlace);
    m_undoStack->push(new CreatePanoramaElementUndoCommand(project, source, hotspot));
}

void FhPanoLinker::slotLinkNodesOnFloorplan(const FhLinkMarker *sourceMarker, const FhLinkMarker *targetMarker)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !sourceMarker || !targetMarker)
        return;
    const FhPanoramaNodeSPtr source = project->nodeById(sourceMarker->nodeId);
    if (!source)
        return;
    double northOffset = 0.0;
    // When the plan is not found, the offset stays at 0.0 and the link is still made.
    if (HlvConfigPanoramaFloorplanItem *plan = project->floorplanById(sourceMarker->floorplanId))
        northOffset = plan->getDouble("floorplannorth", 0.0);
    // Marker positions count in whole pixels.
    const QPoint from(int(sourceMarker->x), int(sourceMarker->y));
    // The cast cuts the fraction off towards zero, so 10.9 becomes 10. Both ends are cut alike
    // before the angle is taken.
    const QPoint to(int(targetMarker->x), int(targetMarker->y));
    const double angle = angleBetweenPoints(from, to, northOffset);
    // Adding the source's own north pan turns a direction on the plan into a pan inside that
    // panorama. The link is placed automatically only if both markers are; a single false makes it
    // false.
    pushLink(source, targetMarker->nodeId, FhPanoramaNode::panNorthOf(source) + angle,
             sourceMarker->autoPlace && targetMarker->autoPlace);
}

void FhPanoLinker::slotLinkNodesOnMap(const FhLinkMarker *sourceNode, const FhLinkMarker *targetNode)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !sourceNode || !targetNode)
        return;
    const FhPanoramaNodeSPtr source = project->nodeById(sourceNode->nodeId);
    // The target is needed as well, because the bearing is computed from the two nodes and not
    // from the marker positions.
    const FhPanoramaNodeSPtr target = project->nodeById(targetNode->nodeId);
    if (!source || !target)
        return;
    pushLink(source, targetNode->nodeId, FhPanoramaNode::panNorthOf(source) + nodeBearing(source, target), true);
}

void FhPanoLinker::slotRemoveLinkFromFloorplan(const QString &sourceNodeId, FhPanoramaElement *hotspot)
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_undoStack || !hotspot)
        return;
    auto *command = new DeletePanoramaElementUndoCommand(project, project->nodeById(sourceNodeId), hotspot);
    // The text is set before the push, since the stack takes the command over at that point.
    command->setText(controllerText("Delete Point Hotspot"));
    m_undoStack->push(command);
}

void FhPanoLinker::slotRemoveLinks()
{
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    if (!project || !m_undoStack)
        return;
    // With exactly one node selected this is still true, so the links of the whole tour go and not
    // just those of that node.
    const bool all = project->selectedNodeCount() < 2;
    const FhPanoramaNodeList nodes = all ? project->allNodes() : project->selectedNodes();
    // Opened and closed directly on the stack, without m_openMacros. There is no return between
    // the two calls, which keeps them paired, and the whole removal becomes one undo step.
    m_undoStack->beginMacro(all ? controllerText("Remove All Links") : controllerText("Remove Links from Selected Nodes"));
    for (const FhPanoramaNodeSPtr &node : nodes) {
        // A snapshot: the removals change the live list.
        const QList<FhPanoramaElement *> elements = node->elements();
        for (FhPanoramaElement *element : elements) {
            auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element);
            if (!hotspot || hotspot->linkType() != HotspotLinkNode)
                continue;
            if (!all) {
                // An empty target resolves to the master node, which is no tour node.
                const FhPanoramaNodeSPtr target = project->nodeById(hotspot->url());
                // A link stays only if its target exists, is not the master node and is not
                // selected. With A and B selected, A's link to B goes and A's link to C stays.
                if (target && target != project->masterNode() && !target->isSelected())
                    continue;
            }
            auto *command = new DeletePanoramaElementUndoCommand(project, node, hotspot);
            command->setText(controllerText("Remove Point Hotspot"));
            m_undoStack->push(command);
        }
    }
    m_undoStack->endMacro();
}

void FhPanoLinker::slotCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *element,
                                             bool openProperties)
{
    Q_UNUSED(openProperties)
    const HlvPanoramaProjectSPtr project = m_project.toStrongRef();
    // The element that comes with the signal is this slot's to dispose of: it goes into the
    // command, or is deleted here when no command can be made.
    if (!project || !m_undoStack || !node) {
        delete element;
        return;
    }
    auto *command = new CreatePanoramaElementUndoCommand(project, node, element);
    command->setText(text);
    m_undoStack->push(command);
}

void FhPanoLinker::slotBeginUndoMacro(QString text)
{
    if (!m_undoStack)
        return;
    m_undoStack->beginMacro(text);
    // Counted only after a macro was really opened, so a begin without an undo stack needs no end.
    ++m_openMacros;
}

void FhPanoLinker::slotEndUndoMacro()
{
    // An end without a counted begin is ignored. Otherwise endMacro could close a macro that
    // someone else has open on the same stack.
    if (!m_undoStack || m_openMacros == 0)
        return;
    m_undoStack->endMacro();
    --m_openMacros;
}

// The meta object stays with the class, so users of the linking need no
// other meta objects of this library.
#include "moc_fhpanolinker.cpp"
