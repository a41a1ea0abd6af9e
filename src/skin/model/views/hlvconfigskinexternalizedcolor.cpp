/*
 * Collects the "subcolor" children of a color node as views and frees them on destruction.
 */
#include "hlvconfigskinexternalizedcolor.h"

#include "hlvconfigskinchildren.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinExternalizedColor::HlvConfigSkinExternalizedColor(QDomNode node)
    : FhConfigNode(node)
{
    forEachChildElement(node, [this](const QDomElement &e) {
        if (e.tagName() == QLatin1StringView("subcolor"))
            m_subColors.append(new HlvConfigSkinExternalizedSubColor(e));
    });
}

HlvConfigSkinExternalizedColor::~HlvConfigSkinExternalizedColor()
{
    clear(m_subColors);
}

HlvConfigSkinExternalizedSubColor *HlvConfigSkinExternalizedColor::addSubColor()
{
    // The new view also becomes a QObject child; the destructor deletes it first, which detaches
    // it, so it is not deleted twice.
    return append(this, "subcolor", m_subColors, this);
}
