// Map ids of the project and its background sound element.

#include "hlvpanoramaproject.h"

#include "fhpanoramaelementclip.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementmap.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaelementnaming.h"
#include "fhpanoramanode.h"
#include "fhtext.h"
#include "fhurlsafenames.h"
#include "fhurlsafevideofilename.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimation.h"
#include "hlvconfigpanoramaanimationclip.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "hlvconfigpanoramasounditem.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
using FhPanoramaElementNaming::firstFreeNumbered;
} // namespace

// Asks firstFreeNumbered for an id, with a predicate that says which candidates are taken. Nothing
// is reserved: two calls with no floor plan added in between give the same id.
QString HlvPanoramaProject::uniqueMapId(bool floorPlan) const
{
    const QString prefix = floorPlan ? QStringLiteral("FloorPlan") : QStringLiteral("Map");
    HlvConfigPanoramaFloorplans *plans = nullptr;
    if (FhPanoramaNodeSPtr master = masterNode(); master && master->config())
        plans = master->config()->floorplans();
    return firstFreeNumbered(prefix, [plans](const QString &candidate) {
        // Without a master node or its floor plans no candidate counts as taken, so the first one
        // tried is used.
        if (!plans)
            return false;
        for (HlvConfigPanoramaFloorplanItem *item : plans->floorplans()) {
            // Ids are compared exactly, case included, against floor plans and maps alike, since
            // both kinds sit in this one list. With "Map01" present, "Map01" is refused while
            // "FloorPlan01" is still free.
            if (item->id() == candidate)
                return true;
        }
        return false;
    });
}

FhPanoramaElementPinnedMedia *HlvPanoramaProject::backgroundSoundElement()
{
    HlvConfigPanoramaSoundItem *view = nullptr;
    if (m_masterNode && m_masterNode->config() && m_masterNode->config()->projectSettings())
        view = m_masterNode->config()->projectSettings()->existingBackgroundSound();
    // The element lives as long as the project: a panel still holding it
    // from before the sound was removed reads stale values, never freed memory.
    if (!view)
        return nullptr;
    // Created on the first call that finds a sound, then reused, so all callers share one object.
    if (!m_backgroundSoundElement)
        m_backgroundSoundElement = std::make_unique<FhPanoramaElementPinnedMedia>();
    // Reloaded on every call, so a pointer handed out earlier also shows the values read here.
    m_backgroundSoundElement->loadFromConfig(view);
    return m_backgroundSoundElement.get();
}
