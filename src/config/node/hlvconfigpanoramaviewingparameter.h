#pragma once
// A node's view limits and start view: the pan, tilt and field-of-view limits
// and the fly-in start as fixed child views, which this view owns and builds
// with their per-instance defaults.

#include "hlvconfigviewproperty.h"

class HlvConfigMinMaxDefault;
class HlvConfigFovMinMaxDefault;
class HlvConfigPanoramaPositionFlyIn;

class HlvConfigPanoramaViewingparameter : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_DATETIME(defaultViewTimestamp, setDefaultViewTimestamp, "defaultviewtimestamp", HLV_EPOCH)
    // "pannorth" is read only through panNorthOf(), so that no reader keeps
    // a rule of its own for the missing value: no meta-object property and
    // no generic getter reaches it through this view.
    FH_CONFIG_GENERIC_GETTERS_PRIVATE
    // Projection values; a missing "flyinprojection" reads 9 (stereographic).
    HLV_PROPERTY_CUSTOM_INT(projection, setProjection)
    HLV_PROPERTY_CUSTOM_INT(flyInProjection, setFlyInProjection)
    HLV_PROPERTY_BOOL(scaleToFit, setScaleToFit, "scaletofit", true)
public:
    explicit HlvConfigPanoramaViewingparameter(QDomNode node);

    // The pan angle of north (degrees) the parameters store, 0 without
    // parameters: the one reader of "pannorth".
    static double panNorthOf(const HlvConfigPanoramaViewingparameter *viewing)
    {
        return viewing ? viewing->panNorth() : 0.0;
    }
    void setPanNorth(double value) { setDouble(QByteArrayLiteral("pannorth"), value); }
    ~HlvConfigPanoramaViewingparameter() override;

    HlvConfigMinMaxDefault *pan() const { return m_pan; }
    HlvConfigMinMaxDefault *tilt() const { return m_tilt; }
    HlvConfigFovMinMaxDefault *fov() const { return m_fov; }
    HlvConfigPanoramaPositionFlyIn *flyInStart() const { return m_flyInStart; }

    void clearChildren() override;
    void buildChildren() override;

private:
    double panNorth() const { return getDouble(QByteArrayLiteral("pannorth"), 0.0); }

    HlvConfigMinMaxDefault *m_pan = nullptr;
    HlvConfigMinMaxDefault *m_tilt = nullptr;
    HlvConfigFovMinMaxDefault *m_fov = nullptr;
    HlvConfigPanoramaPositionFlyIn *m_flyInStart = nullptr;
};
