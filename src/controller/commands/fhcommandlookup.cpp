#include "fhcommandlookup.h"

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementmap.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramafloorplans.h"

namespace FhCommandLookup {

HlvConfigPanorama *nodeView(const FhPanoramaNodeSPtr &node)
{
    return node ? node->config() : nullptr;
}

HlvConfigPanorama *masterView(const HlvPanoramaProjectSPtr &project)
{
    return project ? nodeView(project->masterNode()) : nullptr;
}

HlvConfigPanoramaFloorplans *masterFloorplans(const HlvPanoramaProjectSPtr &project)
{
    HlvConfigPanorama *view = masterView(project);
    return view ? view->floorplans() : nullptr;
}

HlvConfigPanoramaAnimation *animationByTitle(HlvConfigPanorama *view, const QString &title)
{
    if (!view)
        return nullptr;
    for (HlvConfigPanoramaAnimation *animation : view->animations()) {
        if (animation->title() == title)
            return animation;
    }
    return nullptr;
}

FhPanoramaElementClip *runtimeClip(const FhPanoramaNodeSPtr &node, const QString &title)
{
    if (!node)
        return nullptr;
    for (FhPanoramaElement *element : node->elements()) {
        auto *clip = qobject_cast<FhPanoramaElementClip *>(element);
        if (clip && clip->title() == title)
            return clip;
    }
    return nullptr;
}

void appendElement(const FhPanoramaNodeSPtr &node, FhPanoramaElement *element)
{
    if (!node || !element)
        return;
    element->setParent(node.data());
    element->setNodeId(node->nodeId());
    node->elements().append(element);
}

void dropElement(const FhPanoramaNodeSPtr &node, FhPanoramaElement *element)
{
    if (node && element)
        node->elements().removeOne(element);
}

FhPanoramaElementMap *mapElementAt(const FhPanoramaNodeSPtr &master, int itemIndex, const QString &id)
{
    if (!master)
        return nullptr;
    FhPanoramaElementMap *first = nullptr;
    int rank = 0;
    for (FhPanoramaElement *element : master->elements()) {
        auto *map = qobject_cast<FhPanoramaElementMap *>(element);
        if (!map)
            continue;
        if (rank == itemIndex && map->id() == id)
            return map;
        if (!first && map->id() == id)
            first = map;
        ++rank;
    }
    return first;
}

} // namespace FhCommandLookup
