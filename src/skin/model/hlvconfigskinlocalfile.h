#pragma once
// Typed view of a local file record of a skin (a file packed into the skin).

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
