#pragma once
// HlvConfigPanoramaOutputMenuLink: one link of the player's menu (see
// hlvconfigpanoramaoutputplayer.h).

#include "hlvconfigpanoramaoutputitem.h"

class HlvConfigPanoramaOutputMenuLink : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(text, setText, "text", "")
    HLV_PROPERTY_STRING(url, setUrl, "url", "")
public:
    explicit HlvConfigPanoramaOutputMenuLink(QDomNode node);
    ~HlvConfigPanoramaOutputMenuLink() override;
};
