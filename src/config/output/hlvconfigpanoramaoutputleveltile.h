#pragma once
// HlvConfigPanoramaOutputLevelTile: one multiresolution level of an output
// (see hlvconfigpanoramaoutputitem.h).

#include "hlvconfigviewproperty.h"
#include "fhfileregistry.h"
#include "hlvleveltilesize.h"
#include <QList>
#include "hlvconfigpanoramaoutputhtml.h"
#include "hlvconfigqualtiyface.h"

// One level of the multiresolution tiles.
class HlvConfigPanoramaOutputLevelTile : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_INT(width, setWidth, "width", 0)
    HLV_PROPERTY_BOOL(loadStart, setLoadStart, "loadstart", false)
    HLV_PROPERTY_BOOL(decodeStart, setDecodeStart, "decodestart", false)
    HLV_PROPERTY_BOOL(embed, setEmbed, "embed", false)
public:
    explicit HlvConfigPanoramaOutputLevelTile(QDomNode node);
    ~HlvConfigPanoramaOutputLevelTile() override;
};
