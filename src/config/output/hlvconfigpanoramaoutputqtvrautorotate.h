#pragma once
// HlvConfigPanoramaOutputQtvrAutorotate: the autorotation of the QuickTime
// output (see hlvconfigpanoramaoutputqtvr.h).

#include "hlvconfigpanoramaoutputplayer.h"

class HlvConfigPanoramaOutputQtvrAutorotate : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", false)
    // Exactly 0.1 here, unlike the HTML5 and Flash autorotation.
    HLV_PROPERTY_DOUBLE(speed, setSpeed, "speed", 0.1)
    HLV_PROPERTY_DOUBLE(delay, setDelay, "delay", 5.0)
public:
    explicit HlvConfigPanoramaOutputQtvrAutorotate(QDomNode node);
    ~HlvConfigPanoramaOutputQtvrAutorotate() override;
};
