#pragma once
// One lens flare of a node. Owns its position child view.

#include "hlvconfigviewproperty.h"

class HlvConfigPanoramaPosition;

class HlvConfigPanoramaLensflareItem : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(id, setId, "id", "")
    HLV_PROPERTY_INT(alpha, setAlpha, "alpha", 80)
    HLV_PROPERTY_INT(blinding, setBlinding, "blinding", 50)
    // LensflareType: 0 nolensflare (also when missing) to 11 genericlensflare3.
    HLV_PROPERTY_CUSTOM_INT(lensflareType, setLensflareType)
    HLV_PROPERTY_COLOR(color, setColor, "color", QColor(255, 255, 255))
    HLV_PROPERTY_BOOL(locked, setLocked, "locked", false)
public:
    explicit HlvConfigPanoramaLensflareItem(QDomNode node);
    ~HlvConfigPanoramaLensflareItem() override;

    HlvConfigPanoramaPosition *position() const { return m_position; }

    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaPosition *m_position = nullptr;
};
