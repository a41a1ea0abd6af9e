#pragma once
// Helpers shared by the project undo commands: reaching a node's views, the
// image requests, detached copies of document elements, and moving runtime
// elements in and out of a node's element list.
//
// Patches, hotspots, pinned media and lens flares follow one ownership rule:
// an element in a node's list is a QObject child of that node; one that a
// command has taken out has no parent and belongs to the command. A command
// never treats an element that the project replaced under it (a whole
// document restored from a snapshot) as live: it finds the element again in
// the node it looks up by id.

#include "fhpanoramanode.h"

#include <QDomDocument>
#include <QPointer>
#include <QString>
#include "elementref.h"

class FhPanoramaElement;
class FhProject;
class HlvConfigPanoramaInput;
class HlvConfigPanoramaViewingparameter;
class HlvConfigPanoramaUserdata;

namespace FhCommandSupport {

HlvConfigPanoramaInput *inputView(const FhPanoramaNodeSPtr &node);
HlvConfigPanoramaViewingparameter *viewingParameterView(const FhPanoramaNodeSPtr &node);
HlvConfigPanoramaUserdata *userdataView(const FhPanoramaNodeSPtr &node);

// Requests to the registered image services; nothing without them.
void loadImage(const FhPanoramaNodeSPtr &node);
void setPanoramaHfov(const FhPanoramaNodeSPtr &node, double hfov);
// 0 none, 1 equirectangular, 2 cube faces, 3 cylindrical, 4 flat; 0 without an image backend.
int panoramaType(const FhPanoramaNodeSPtr &node);

// A deep copy of an element in a document of its own, so that it outlives
// the document it came from (a project may replace its whole document).
QDomDocument detachedCopy(const QDomNode &element);
// A deep copy of the detached element made in the project's document, ready
// to be inserted there.
QDomNode importCopy(FhProject &project, const QDomDocument &copy);

// Puts an element into the node's list (index clamped to the list) and makes
// the node its parent.
void putElement(FhPanoramaNode &node, FhPanoramaElement *element, int index);
// Takes the element at the index out of the node's list and releases it from
// the node; null for an index outside the list.
FhPanoramaElement *takeElement(FhPanoramaNode &node, int index);

// Same kind for placing a new element after its kind: both patches, both
// point hotspots, both polygon hotspots, both pinned media of the same media
// kind, or both lens flares.
bool sameInsertionKind(const FhPanoramaElement *a, const FhPanoramaElement *b);
// A patch whose image must be made again: any patch other than a plain image,
// or an image patch whose file exists.
bool needsPatchRefresh(const FhPanoramaElement *element, const FhPanoramaNodeSPtr &node);
// A point or polygon hotspot whose link type is unknown (0) or a tour node (2).
bool takesPartInConnections(const FhPanoramaElement *element);
// Copies every value of the source into the target, chosen by the source's
// kind (patch, point hotspot, polygon hotspot, hotspot, pinned media, lens
// flare); false when the target is not of that kind.
bool copyElementValues(FhPanoramaElement *target, const FhPanoramaElement *source);

} // namespace FhCommandSupport
