#pragma once
// FhCommandSupport::ElementRef: an element of a node as the undo commands
// find it again (see fhcommandsupport.h).

#include "fhpanoramanode.h"
#include <QDomDocument>
#include <QPointer>
#include <QString>

class FhPanoramaElement;

namespace FhCommandSupport {

// What identifies an element across a replacement of the node's objects:
// the live pointer while it lasts, else its place, kind and id.
struct ElementRef
{
    QPointer<FhPanoramaElement> element;
    int kind = 0;
    QString id;
    int index = -1;

    void capture(FhPanoramaElement *e, int indexInNode);
    // The element as it is in this node's list now: the held one when the
    // list holds it, else the element at the remembered index when its kind
    // and id are the same; null when neither.
    FhPanoramaElement *resolve(const FhPanoramaNode &node) const;
};

} // namespace FhCommandSupport
