/*
 * Copies a node's input settings and patches into a plain value, the node's own patches first and
 * then, in a tour, the master node's. Each patch is worked out for the node being loaded,
 * whichever node owns it.
 */
#include "fhnodeloadsnapshot.h"

#include "fhpanoramaelement.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvpanoramaproject.h"

namespace {

void addPatches(const FhPanoramaNode &target, const FhPanoramaNode &owner, QList<FhPatchSpec> &out)
{
    for (FhPanoramaElement *element : owner.elements())
        if (element && element->elementKind() == PanoramaElementPatch)
            out.append(FhPatchSpec::fromElement(target, *static_cast<FhPanoramaElementPatch *>(element)));
}

} // namespace

FhNodeLoadSnapshot FhNodeLoadSnapshot::capture(const FhPanoramaNode &node)
{
    FhNodeLoadSnapshot snapshot;
    HlvConfigPanorama *view = node.config();
    // Without a view the snapshot keeps its defaults: valid stays false and there are no patches.
    if (!view)
        return snapshot;
    snapshot.valid = true;
    snapshot.inputType = view->input()->inputType();
    snapshot.swapEyes = !view->input()->stereoLR();
    addPatches(node, node, snapshot.patches);
    HlvPanoramaProject *project = node.project();
    if (project && project->isTour()) {
        // Were the master not skipped here, its patches would be listed, and painted, twice.
        const FhPanoramaNodeSPtr master = project->masterNode();
        if (master && master.data() != &node)
            addPatches(node, *master, snapshot.patches);
    }
    return snapshot;
}
