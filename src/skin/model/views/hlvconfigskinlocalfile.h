#pragma once
// Typed view of a local file record of a skin (a file packed into the skin).
// The stored form of SkinLocalFile, which owns the values in memory.

#include "hlvconfigskinelement.h"

#include <QList>

class HlvConfigSkinLocalFile : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(fileName, setFileName, "filename", "")
    HLV_PROPERTY_STRING(binFileName, setBinFileName, "binfilename", "")
public:
    explicit HlvConfigSkinLocalFile(QDomNode node);
};
