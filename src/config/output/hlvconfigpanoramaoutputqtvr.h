#pragma once
// The retired QuickTime VR output. Projects are still read with it so that the
// project reader can remove it. The view owns its autorotation view.

#include "hlvconfigpanoramaoutputplayer.h"
#include "hlvconfigpanoramaoutputqtvrautorotate.h"

class HlvConfigPanoramaOutputQtvr : public HlvConfigPanoramaOutputPlayer
{
    Q_OBJECT
    HLV_PROPERTY_INT(subtilesCylinder, setSubtilesCylinder, "cylindersubtiles", 24)
    HLV_PROPERTY_INT(staticQuality, setStaticQuality, "staticquality", 1023)
    HLV_PROPERTY_INT(motionQuality, setMotionQuality, "motionquality", 256)
    HLV_PROPERTY_BOOL(no3dDistortion, setNo3dDistortion, "nodistortion", false)
public:
    explicit HlvConfigPanoramaOutputQtvr(QDomNode node);
    ~HlvConfigPanoramaOutputQtvr() override;

    HlvConfigPanoramaOutputQtvrAutorotate *autorotate() const { return m_autorotate; }

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaOutputQtvrAutorotate *m_autorotate = nullptr;
};
