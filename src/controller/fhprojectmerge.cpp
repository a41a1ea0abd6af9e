// Merging the nodes and maps of another project file into the open one.

#include "fhprojectmerge.h"

#include "fhpanoprojectcontroller.h"

#include "addclonemapundocommand.h"
#include "addclonenodeundocommand.h"
#include "addnodeundocommand.h"
#include "fhasker.h"
#include "fhframeextractionwait.h"
#include "fhhotspotcopy.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhprojectfiledialog.h"
#include "fhundotexts.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"

#include <QFileInfo>
#include <QMap>
#include <algorithm>
#include <cmath>

FhProjectMerge::FhProjectMerge(FhPanoProjectController &controller)
    : m_controller(controller)
{
}

HlvPanoramaProjectSPtr FhProjectMerge::project() const
{
    return m_controller.project();
}

void FhProjectMerge::addProject(FhProgressSPtr progress, QString fileName)
{
    // Connected to nothing: what it reports while loading reaches nobody.
    const HlvPanoramaProjectSPtr other(new HlvPanoramaProject);
    if (progress) {
        progress->setLabel(tr("Loading project"));
        progress->start();
    }
    // Any result but 0 is a failure. Leaving here, before the macro opens, keeps a failed load out
    // of the undo history.
    if (other->open(fileName, progress, QString()) != 0) {
        FhAsker::critical(tr("Error"), tr("Error loading project '%1'!").arg(QFileInfo(fileName).fileName()));
        if (progress)
            progress->stop();
        return;
    }

    m_controller.slotBeginUndoMacro(FhUndoTexts::addProject());
    // Stays in force while nodes arrive and links are still being rewritten; it must be switched
    // off again before leaving, as is done below.
    m_controller.slotIgnoreConnectionUpdates(true);

    // Old node id to clone id. Links are rewritten in a second pass because a node may link to one
    // that is cloned after it, whose new id doesn't exist yet.
    QMap<QString, QString> idMap;
    for (const FhPanoramaNodeSPtr &node : other->nodeList()) {
        // The other project resolves its own file names first; after cloning, this project
        // converts them back against its own location. The order matters, as a relative name means
        // something only beside its own project.
        other->makeFilenamesAbsoluteOrRelative(node, true);
        other->writeElementsToConfig();
        const QString oldId = node->nodeId();
        m_controller.push(new AddCloneNodeUndoCommand(project(), node));
        if (project()->nodeCount() == 0)
            continue;
        // Relies on the push having run the command at once and on the clone being appended last.
        const FhPanoramaNodeSPtr clone = project()->nodeAt(project()->nodeCount() - 1);
        idMap.insert(oldId, clone->nodeId());
        project()->makeFilenamesAbsoluteOrRelative(clone, false);
    }

    int mapCount = 0;
    // Maps belong to the project, not to each node, and are read from the master node's config.
    const FhPanoramaNodeSPtr otherMaster = other->masterNode();
    HlvConfigPanorama *masterView = otherMaster ? otherMaster->config() : nullptr;
    if (masterView && masterView->floorplans()) {
        const QList<HlvConfigPanoramaFloorplanItem *> maps = masterView->floorplans()->floorplans();
        for (HlvConfigPanoramaFloorplanItem *map : maps) {
            m_controller.push(new AddCloneMapUndoCommand(project(), map));
            ++mapCount;
        }
    }

    // Iterating a QMap this way visits its values, here the clones' ids.
    for (const QString &newId : idMap) {
        const FhPanoramaNodeSPtr clone = project()->nodeById(newId);
        if (!clone)
            continue;
        // Copied: the loop must not see the list change under it.
        const QList<FhPanoramaElement *> elements = clone->elements();
        for (FhPanoramaElement *element : elements) {
            auto *hotspot = qobject_cast<FhPanoramaElementHotspot *>(element);
            if (!hotspot || hotspot->linkType() != HotspotLinkNode)
                continue;
            FhPanoramaElementHotspot *copy = copyHotspot(hotspot);
            if (!copy)
                continue;
            const QString url = hotspot->url();
            // Drops the braces: "{node3}" has 7 characters, so 5 are taken from position 1, giving
            // "node3". Anything shorter than 2 characters counts as no target.
            const QString oldTarget = url.size() >= 2 ? url.mid(1, url.size() - 2) : QString();
            const QString newTarget = idMap.value(oldTarget);
            // The live hotspot takes the new state; the copy keeps the old one.
            hotspot->setUrl(QStringLiteral("{%1}").arg(newTarget), nullptr);
            // Both states are needed at once for the undo step. The copy belongs to this loop,
            // which deletes it after the call.
            m_controller.slotModifyPanoramaElement(clone, QString(), copy, hotspot, HotspotUrl);
            delete copy;
        }
    }

    m_controller.slotIgnoreConnectionUpdates(false);
    m_controller.slotEndUndoMacro();
    // Sent once after all maps are in, not per map, and not at all if none came.
    if (mapCount > 0)
        emit project()->floorplanUndoRedo();
    if (progress)
        progress->stop();
}
