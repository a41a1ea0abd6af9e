// Merging the nodes and maps of another project file into the open one.

#include "fhpanoprojectcontroller.h"

#include "addclonemapundocommand.h"
#include "addclonenodeundocommand.h"
#include "fhasker.h"
#include "fhhotspotcopy.h"
#include "fhpanoramaelementhotspot.h"
#include "fhundotexts.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"

#include <QFileInfo>
#include <QMap>

namespace {
// Link type of hotspots whose url holds a node id in braces. Hotspots with another type keep their
// url when projects are merged.
constexpr int NodeLinkType = 2;
} // namespace

// Clones the other project's nodes and maps into this one, then repairs the links between the
// clones. The links need their own pass after the node loop: a node may link to one further down
// the list, whose new id is not known until it has been cloned too.
void FhPanoProjectController::addProject(FhProgressSPtr progress, QString fileName)
{
    // Connected to nothing: what it reports while loading reaches nobody.
    const HlvPanoramaProjectSPtr other(new HlvPanoramaProject);
    if (progress) {
        progress->setLabel(tr("Loading project"));
        progress->start();
    }
    // Nonzero means the load failed. The return comes before the undo macro opens, so a failed
    // load leaves no step on the undo stack.
    if (other->open(fileName, progress, QString()) != 0) {
        FhAsker::critical(tr("Error"), tr("Error loading project '%1'!").arg(QFileInfo(fileName).fileName()));
        if (progress)
            progress->stop();
        return;
    }

    slotBeginUndoMacro(FhUndoTexts::addProject());
    slotIgnoreConnectionUpdates(true);

    QMap<QString, QString> idMap;
    for (const FhPanoramaNodeSPtr &node : other->nodeList()) {
        // Relative paths only make sense next to the other project, so they become absolute before
        // cloning. The clone's paths are made relative again below, this time through m_project.
        other->makeFilenamesAbsoluteOrRelative(node, true);
        other->writeElementsToConfig();
        const QString oldId = node->nodeId();
        push(new AddCloneNodeUndoCommand(m_project, node));
        if (m_project->nodeCount() == 0)
            continue;
        const FhPanoramaNodeSPtr clone = m_project->nodeAt(m_project->nodeCount() - 1);
        idMap.insert(oldId, clone->nodeId());
        m_project->makeFilenamesAbsoluteOrRelative(clone, false);
    }

    int mapCount = 0;
    const FhPanoramaNodeSPtr otherMaster = other->masterNode();
    HlvConfigPanorama *masterView = otherMaster ? otherMaster->config() : nullptr;
    if (masterView && masterView->floorplans()) {
        const QList<HlvConfigPanoramaFloorplanItem *> maps = masterView->floorplans()->floorplans();
        for (HlvConfigPanoramaFloorplanItem *map : maps) {
            push(new AddCloneMapUndoCommand(m_project, map));
            ++mapCount;
        }
    }

    // Iterating a QMap yields its values, here the new ids, so nodes that were in the project
    // before the merge are not touched.
    for (const QString &newId : idMap) {
        const FhPanoramaNodeSPtr clone = m_project->nodeById(newId);
        if (!clone)
            continue;
        // Copied: the loop must not see the list change under it.
        const QList<FhPanoramaElement *> elements = clone->elements();
        for (FhPanoramaElement *element : elements) {
            auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element);
            if (!hotspot || hotspot->linkType() != NodeLinkType)
                continue;
            FhPanoramaElementHotspot *copy = copyHotspot(hotspot);
            if (!copy)
                continue;
            const QString url = hotspot->url();
            // Strips the braces: "{node12}" has 8 characters, and mid(1, 6) gives "node12". A url
            // shorter than two characters gives an empty id.
            const QString oldTarget = url.size() >= 2 ? url.mid(1, url.size() - 2) : QString();
            const QString newTarget = idMap.value(oldTarget);
            // The live hotspot takes the new state; the copy keeps the old one.
            hotspot->setUrl(QStringLiteral("{%1}").arg(newTarget), nullptr);
            slotModifyPanoramaElement(clone, QString(), copy, hotspot, HotspotUrl);
            delete copy;
        }
    }

    slotIgnoreConnectionUpdates(false);
    slotEndUndoMacro();
    if (mapCount > 0)
        emit m_project->floorplanUndoRedo();
    if (progress)
        progress->stop();
}
