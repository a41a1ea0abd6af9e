#pragma once
// Typed view of one sub-colour of a named skin colour.
// The stored form of SkinExternalizedSubColor, which owns the values in memory.

#include "hlvconfigskinelement.h"

#include <QList>

class HlvConfigSkinExternalizedSubColor : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_COLOR(color, setColor, "color", QColor(255, 255, 255))
    HLV_PROPERTY_STRINGLIST(skinElements, setSkinElements, "skinelements")
public:
    explicit HlvConfigSkinExternalizedSubColor(QDomNode node);
};
