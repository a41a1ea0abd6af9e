#pragma once
// Typed view of an external file record of a skin.

#include "hlvconfigskinelement.h"

#include <QList>

class HlvConfigSkinExternalFile : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(url, setUrl, "url", "")
public:
    explicit HlvConfigSkinExternalFile(QDomNode node);
};
