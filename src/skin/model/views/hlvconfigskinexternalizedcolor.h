#pragma once
// Typed view of a named colour of a skin; owns the views of its sub-colours.
// The stored form of SkinExternalizedColor, which owns the values in memory.

#include "hlvconfigskinelement.h"
#include "hlvconfigskinexternalizedsubcolor.h"

#include <QList>

// Builds its sub-colour views once, in the constructor.
class HlvConfigSkinExternalizedColor : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(title, setTitle, "title", "")
    HLV_PROPERTY_BOOL(withAlpha, setWithAlpha, "withalpha", false)
public:
    explicit HlvConfigSkinExternalizedColor(QDomNode node);
    ~HlvConfigSkinExternalizedColor() override;

    const QList<HlvConfigSkinExternalizedSubColor *> &subColors() const { return m_subColors; }
    HlvConfigSkinExternalizedSubColor *addSubColor();

private:
    QList<HlvConfigSkinExternalizedSubColor *> m_subColors;
};
