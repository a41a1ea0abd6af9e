/*
 * Works out the zoom values around a node transition: one method reads the value for the chosen
 * effect, the other replaces -1 markers with computed starts.
 */
#include "hlvconfigpanoramaoutputtransition.h"

#include "fhenumtables.h"

HlvConfigPanoramaOutputTransition::HlvConfigPanoramaOutputTransition(QDomNode node)
    : FhConfigNode(node)
{
}

HlvConfigPanoramaOutputTransition::~HlvConfigPanoramaOutputTransition() = default;

double HlvConfigPanoramaOutputTransition::zoomAfterFov() const
{
    // Read at double precision, unlike the single-precision properties.
    switch (zoomOutEnabled()) {
    case TransitionEffectZoomOut:
        return getDouble(QByteArrayLiteral("zoomafteroutfov"), -1.0);
    case TransitionEffectZoomIn:
        return getDouble(QByteArrayLiteral("zoomafterinfov"), -1.0);
    default:
        return 0.0;
    }
}

void HlvConfigPanoramaOutputTransition::completeZoomStarts(int fovMode)
{
    // With the default zoom target of 20, the zoom in starts from 90 in vertical mode and from 120
    // otherwise.
    if (zoomAfterInFov() == -1.0f)
        setZoomAfterInFov(zoomFov() + (fovMode == FovModeVertical ? 70.0f : 100.0f));
    if (zoomAfterOutFov() == -1.0f)
        setZoomAfterOutFov(zoomFov());
}
