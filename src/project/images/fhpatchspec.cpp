/*
 * Splits the sources of one value: placement and look come from the patch, while file expansion,
 * title and levelling come from the target node, which need not be the node holding the patch.
 */
#include "fhpatchspec.h"

#include "fhpanoramaelementpatch.h"
#include "fhpanoramanode.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"

FhPatchSpec FhPatchSpec::fromElement(const FhPanoramaNode &target, const FhPanoramaElementPatch &patch)
{
    FhPatchSpec spec;
    spec.pan = patch.pan();
    spec.tilt = patch.tilt();
    spec.roll = patch.roll();
    spec.fov = patch.fov();
    spec.aspectRatio = patch.aspectRatio();
    spec.applyAfterLevelling = patch.applyAfterLevelling();
    spec.quality = patch.quality();
    spec.blurIntensity = patch.blurIntensity();
    spec.kind = patch.patchKind();
    spec.expandedFilename = target.expandFilename(patch.filename(), true);
    spec.lastModified = patch.lastModified();
    spec.viewKey = patch.viewKey();
    spec.nodeTitle = target.nodeTitle(40);
    // Without a view both levelling angles keep their default of 0.
    if (HlvConfigPanorama *view = target.config()) {
        spec.levelPitch = view->input()->levelPitch();
        spec.levelRoll = view->input()->levelRoll();
    }
    return spec;
}
