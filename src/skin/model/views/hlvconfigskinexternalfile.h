#pragma once
// Typed view of an external file record of a skin.
// The stored form of SkinExternalFile, which owns the values in memory.

#include "hlvconfigskinelement.h"

#include <QList>

class HlvConfigSkinExternalFile : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(url, setUrl, "url", "")
public:
    explicit HlvConfigSkinExternalFile(QDomNode node);
};
