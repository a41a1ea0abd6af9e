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
#include <QSet>
#include <QString>
#include "elementref.h"

class FhPanoramaElement;
class FhProject;
class HlvPanoramaProject;
class HlvConfigPanoramaInput;
class HlvConfigPanoramaViewingparameter;
class HlvConfigPanoramaUserdata;

namespace FhCommandSupport {

// The property elements (children without element children of their own)
// an element held when a command found it, by tag. A command writes every
// property of its record, and a property written back to the value it read
// while missing stays as an empty element; undo takes away those the command
// added, so undoing every step gives back the document as it was read. By
// tag, not by node: the project may have replaced its document meanwhile.
class PropertyTags
{
public:
    PropertyTags() = default;
    explicit PropertyTags(const QDomNode &element);
    void removeAdded(QDomNode element) const;

private:
    QSet<QString> m_tags;
    bool m_taken = false;
};

HlvConfigPanoramaInput *inputView(const FhPanoramaNodeSPtr &node);
HlvConfigPanoramaViewingparameter *viewingParameterView(const FhPanoramaNodeSPtr &node);
HlvConfigPanoramaUserdata *userdataView(const FhPanoramaNodeSPtr &node);

// Requests to the registered image services; nothing without them.
void loadImage(const FhPanoramaNodeSPtr &node);
void setPanoramaHfov(const FhPanoramaNodeSPtr &node, double hfov);
// 0 none, 1 equirectangular, 2 cube faces, 3 cylindrical, 4 flat; 0 without an image backend.
int panoramaType(const FhPanoramaNodeSPtr &node);

// A deep copy of a node's element in a document of its own, so that it
// outlives the document it came from (a project may replace its whole
// document), with the project file its names are relative to. Only the two
// functions below read it: a node comes back from it with its names rebased
// onto the project's file then, whatever Save As came in between.
class DetachedNode
{
public:
    bool isNull() const { return m_copy.isNull(); }

private:
    friend DetachedNode detachNode(const FhProject &project, const QDomNode &element);
    friend FhPanoramaNodeSPtr insertDetached(HlvPanoramaProject &project, const DetachedNode &copy, int index);
    friend FhPanoramaNodeSPtr nodeForDetached(HlvPanoramaProject &project, const DetachedNode &copy);
    QDomDocument m_copy;
    QString m_fileName;
};
DetachedNode detachNode(const FhProject &project, const QDomNode &element);
// The node inserted into the project at the index.
FhPanoramaNodeSPtr insertDetached(HlvPanoramaProject &project, const DetachedNode &copy, int index);
// A node of the project for the copy, not yet in its list (to replace another).
FhPanoramaNodeSPtr nodeForDetached(HlvPanoramaProject &project, const DetachedNode &copy);

// Puts an element into the node's list (index clamped to the list) and makes
// the node its parent; its names, absolute while it was out, become relative
// to the project's file.
void putElement(HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node, FhPanoramaElement *element, int index);
// Takes the element at the index out of the node's list and releases it from
// the node, its names made absolute, so that a Save As while it is out
// leaves them right; null for an index outside the list.
FhPanoramaElement *takeElement(HlvPanoramaProject &project, const FhPanoramaNodeSPtr &node, int index);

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
