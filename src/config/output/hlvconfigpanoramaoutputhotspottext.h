#pragma once
// How a player shows hotspots: the text box of hotspots and the look of
// polygon hotspots. Children of the HTML5 output (and of the retired Flash one).

#include "hlvconfigviewproperty.h"
#include "hlvconfigpanoramaoutputhotspotstyle.h"

class HlvConfigPanoramaOutputHotspotText : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", true)
    HLV_PROPERTY_BOOL(autoSize, setAutoSize, "auto", false)
    HLV_PROPERTY_INT(width, setWidth, "width", 180)
    HLV_PROPERTY_INT(height, setHeight, "height", 20)
    HLV_PROPERTY_BOOL(border, setBorder, "border", true)
    HLV_PROPERTY_BOOL(background, setBackground, "background", true)
    HLV_PROPERTY_COLOR(backgroundColor, setBackgroundColor, "backgroundcolor", QColor(255, 255, 255, 255))
    HLV_PROPERTY_COLOR(textColor, setTextColor, "textcolor", QColor(0, 0, 0, 255))
    HLV_PROPERTY_COLOR(borderColor, setBorderColor, "bordercolor", QColor(0, 0, 0, 255))
    HLV_PROPERTY_INT(borderRadius, setBorderRadius, "borderradius", 1)
    HLV_PROPERTY_BOOL(continuousMovement, setContinuousMovement, "continuousMovement", true)
    HLV_PROPERTY_BOOL(textWrap, setTextWrap, "textwrap", true)
public:
    explicit HlvConfigPanoramaOutputHotspotText(QDomNode node);
    ~HlvConfigPanoramaOutputHotspotText() override;
};

