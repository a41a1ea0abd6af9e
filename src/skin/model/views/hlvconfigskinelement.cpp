/*
 * Turns one skin element node into a tree of child views and keeps the lists in step with the DOM.
 * The constructor walks the direct children once; each nested element repeats this for its own
 * node, so the recursion follows the depth of the XML. The add methods extend DOM and list
 * together, while clearing drops only the views.
 */
#include "hlvconfigskinelement.h"

#include "hlvconfigskin.h"
#include "hlvconfigskinchildren.h"
#include "hlvconfigskinexternalfile.h"
#include "hlvconfigskinlocalfile.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinElement::HlvConfigSkinElement(QDomNode node)
    : FhConfigNode(node)
{
    buildChildren();
}

HlvConfigSkinElement::~HlvConfigSkinElement()
{
    clearChildren();
}

int HlvConfigSkinElement::nodeImageThumbnailType() const
{
    const QString text = getString("nodeimagethumbnailtype");
    // The fallback of -1 lies outside the types accepted below, so a keyword whose type is 0 is
    // still told apart from a miss.
    const int type = thumbnailTypeByKeyword(text, -1);
    if (type >= 0)
        return type;
    // Reached only on a miss: "" gives 1, while an unlisted word such as "foo" gives 0.
    return text.isEmpty() ? 1 : 0;
}

HlvConfigSkinElement *HlvConfigSkinElement::addElement()
{
    return append(this, "element", m_elements);
}

HlvConfigSkinElementAction *HlvConfigSkinElement::addAction()
{
    return append(this, "action", m_actions);
}

HlvConfigSkinElementModifier *HlvConfigSkinElement::addModifier()
{
    return append(this, "modifier", m_modifiers);
}

HlvConfigSkinElementLogic *HlvConfigSkinElement::addLogicBlock()
{
    return append(this, "logicblock", m_logicBlocks);
}

HlvConfigSkinExternalFile *HlvConfigSkinElement::addExternalFile()
{
    return append(this, "externalfile", m_externalFiles);
}

HlvConfigSkinLocalFile *HlvConfigSkinElement::addLocalFile()
{
    return append(this, "localfile", m_localFiles);
}

void HlvConfigSkinElement::clearChildren()
{
    // Deleting a nested element view runs its own destructor, which clears its lists in turn, so
    // whole branches go here.
    clear(m_elements);
    clear(m_actions);
    clear(m_modifiers);
    clear(m_logicBlocks);
    clear(m_externalFiles);
    clear(m_localFiles);
}

void HlvConfigSkinElement::buildChildren()
{
    // A skin element is read or written whole, a hundred properties at a
    // time, through a view of its own: the walk that finds its lists also
    // indexes its properties.
    startIndex();
    forEachChildElement(node(), [this](const QDomElement &e) {
        const QString tag = e.tagName();
        // Runs before the tag tests so that children matching none of the lists are indexed too.
        noteChild(e, tag);
        if (tag == QLatin1StringView("element"))
            m_elements.append(new HlvConfigSkinElement(e));
        else if (tag == QLatin1StringView("action"))
            m_actions.append(new HlvConfigSkinElementAction(e));
        else if (tag == QLatin1StringView("modifier"))
            m_modifiers.append(new HlvConfigSkinElementModifier(e));
        else if (tag == QLatin1StringView("logicblock"))
            m_logicBlocks.append(new HlvConfigSkinElementLogic(e));
        else if (tag == QLatin1StringView("externalfile"))
            m_externalFiles.append(new HlvConfigSkinExternalFile(e));
        else if (tag == QLatin1StringView("localfile"))
            m_localFiles.append(new HlvConfigSkinLocalFile(e));
    });
    finishIndex();
}
