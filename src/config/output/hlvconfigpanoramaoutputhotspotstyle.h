/*
 * Declares the view of polygon hotspot colours, visibility and cursor; the text view's header
 * includes it, so including that one gives both.
 */
#pragma once
// HlvConfigPanoramaOutputHotspotStyle: the style of hotspot texts (see
// hlvconfigpanoramaoutputhotspottext.h).

#include "hlvconfigviewproperty.h"

// The default fill has alpha 64 of 255, about a quarter opaque, while the border is fully opaque.
class HlvConfigPanoramaOutputHotspotStyle : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_COLOR(backgroundColor, setBackgroundColor, "backgroundcolor", QColor(0, 0, 255, 64))
    HLV_PROPERTY_COLOR(borderColor, setBorderColor, "bordercolor", QColor(0, 0, 255, 255))
    HLV_PROPERTY_ENUM(viewMode, setViewMode, "viewmode", PolygonViewMode, "", PolygonViewHidden)
    HLV_PROPERTY_BOOL(handCursor, setHandCursor, "handcursor", true)
public:
    explicit HlvConfigPanoramaOutputHotspotStyle(QDomNode node);
    ~HlvConfigPanoramaOutputHotspotStyle() override;
};
