#pragma once
// Look-ups shared by the map, animation and settings commands: the master
// node's view, animations and runtime clips found by title without creating
// anything, and the runtime map element that belongs to a map item.
//
// Runtime maps and clips are made anew from their views at every redo; one
// that a command takes out of a node's list stays a QObject child of the node
// (as the node's own rebuild leaves them), so nothing that still points at it
// is left with a freed object.

#include "hlvpanoramaproject.h"

class FhPanoramaElement;
class FhPanoramaElementClip;
class FhPanoramaElementMap;
class HlvConfigPanorama;
class HlvConfigPanoramaAnimation;
class HlvConfigPanoramaFloorplanItem;
class HlvConfigPanoramaFloorplans;

namespace FhCommandLookup {

HlvConfigPanorama *nodeView(const FhPanoramaNodeSPtr &node);
HlvConfigPanorama *masterView(const HlvPanoramaProjectSPtr &project);
HlvConfigPanoramaFloorplans *masterFloorplans(const HlvPanoramaProjectSPtr &project);

// The first animation of the view with this title ("Animation01" when it has
// none); null when there is none. Never adds one.
HlvConfigPanoramaAnimation *animationByTitle(HlvConfigPanorama *view, const QString &title);
// The first runtime clip of the node with this title; null when none.
FhPanoramaElementClip *runtimeClip(const FhPanoramaNodeSPtr &node, const QString &title);

// Appends a runtime element to the node's list: the node becomes its parent
// and its node id the node's.
void appendElement(const FhPanoramaNodeSPtr &node, FhPanoramaElement *element);
// Takes the element out of the node's list; it stays a child of the node.
void dropElement(const FhPanoramaNodeSPtr &node, FhPanoramaElement *element);

// The runtime map of the master node that stands for the item: maps are
// built in the order of the items, so the map element at the item's place
// among the map elements, when it carries the id; else the first map element
// with the id; null when none. itemIndex is the item's index in the master's
// floor plan list (taken before the item leaves it).
FhPanoramaElementMap *mapElementAt(const FhPanoramaNodeSPtr &master, int itemIndex, const QString &id);

} // namespace FhCommandLookup
