// Node write-back: the runtime elements stored into the node's configuration.

#include "fhpanoramanode.h"

#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramahotspotitem.h"
#include "hlvconfigpanoramahotspots.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramalensflareitem.h"
#include "hlvconfigpanoramapatch.h"
#include "hlvconfigpanoramapatchitem.h"
#include "hlvconfigpanoramasound.h"
#include "hlvconfigpanoramasounditem.h"
#include "hlvconfigviewlist.h"

#include <utility>

void FhPanoramaNode::writeElementsToConfig()
{
    HlvConfigPanorama *cfg = config();
    if (!cfg)
        return;
    HlvConfigPanoramaPatch *patches = cfg->input() ? cfg->input()->patch() : nullptr;
    HlvConfigPanoramaHotspots *hotspots = cfg->hotspots();
    HlvConfigPanoramaSound *sounds = cfg->sounds();
    // The lists are written anew from the elements and nobody holds a view
    // of the old ones: each save and export would otherwise keep them all.
    if (patches)
        HlvConfigViewList::deleteAll(patches, patches->patchItems());
    if (hotspots)
        hotspots->deleteAllHotspots();
    if (sounds) {
        HlvConfigViewList::deleteAll(sounds, sounds->soundItems());
        HlvConfigViewList::deleteAll(sounds, sounds->lensflares());
    }
    for (FhPanoramaElement *e : std::as_const(m_elements)) {
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(e)) {
            if (patches)
                patch->saveToConfig(patches->addPatchItem());
        } else if (auto *point = qobject_cast<FhPanoramaElementPointHotspot *>(e)) {
            if (hotspots)
                point->saveToConfig(hotspots->addHotspot());
        } else if (auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(e)) {
            if (hotspots)
                poly->saveToConfig(hotspots->addHotspot());
        } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(e)) {
            // The background sound built from "backgroundfile" is stored there;
            // as a sound item as well it would come back twice at every load.
            if (!sounds || (media->isBackgroundSound() && !sounds->backgroundFile().isEmpty()
                            && media->filename() == sounds->backgroundFile()))
                continue;
            media->saveToConfig(sounds->addSound());
        } else if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(e)) {
            if (sounds)
                flare->saveToConfig(sounds->addLensflare());
        }
    }
}
