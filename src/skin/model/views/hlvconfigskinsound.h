#pragma once
// Typed view of a sound record of a skin.
// The stored form of SkinSound, which owns the values in memory.

#include "hlvconfigskinelement.h"

#include <QList>

class HlvConfigSkinSound : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(id, setId, "id", "")
    HLV_PROPERTY_STRING(filename, setFilename, "filename", "")
    HLV_PROPERTY_INT(loop, setLoop, "loop", 1)
    HLV_PROPERTY_INT(frame, setFrame, "frame", 3000)
    HLV_PROPERTY_DOUBLE(level, setLevel, "level", 1)
public:
    explicit HlvConfigSkinSound(QDomNode node);
};
