#include "elementref.h"

#include "fhcommandsupport.h"
#include "fhenumtables.h"
#include "fhnodeimageservices.h"
#include "fhpanoramaelement.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaimagebackend.h"
#include "fhproject.h"
#include "hlvconfigpanorama.h"
#include <QFileInfo>

namespace FhCommandSupport {

void ElementRef::capture(FhPanoramaElement *e, int indexInNode)
{
    element = e;
    kind = e ? e->elementKind() : 0;
    id = e ? e->id() : QString();
    index = indexInNode;
}

FhPanoramaElement *ElementRef::resolve(const FhPanoramaNode &node) const
{
    const QList<FhPanoramaElement *> &list = node.elements();
    if (element && list.contains(element.data()))
        return element.data();
    // The held object is gone or no longer in this node (the node was built
    // anew): take the element at the remembered place when it is the same.
    FhPanoramaElement *candidate = index >= 0 ? list.value(index, nullptr) : nullptr;
    if (candidate && candidate->elementKind() == kind && candidate->id() == id)
        return candidate;
    return nullptr;
}

} // namespace FhCommandSupport
