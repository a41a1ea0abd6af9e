/*
 * Reads an action's type and manages the views of its filter expressions. The constructor collects
 * them from the DOM, and building again without clearing first would list them twice.
 */
#include "hlvconfigskinelementaction.h"
#include "hlvconfigskinelementlogicexpression.h"

#include "hlvconfigskinchildren.h"
#include "skinvocabulary.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinElementAction::HlvConfigSkinElementAction(QDomNode node)
    : FhConfigNode(node)
{
    buildChildren();
}

HlvConfigSkinElementAction::~HlvConfigSkinElementAction()
{
    clear(m_filterExpressions);
}

int HlvConfigSkinElementAction::actionType() const
{
    // A missing type is looked up as "none", while an unknown word skips to the final 0.
    return SkinVocabulary::value(SkinEnum::ActionType, getBytes("type", "none"), 0);
}

HlvConfigSkinElementLogicExpression *HlvConfigSkinElementAction::addFilterExpression()
{
    return append(this, "filterexpression", m_filterExpressions);
}

void HlvConfigSkinElementAction::clearChildren()
{
    clear(m_filterExpressions);
}

void HlvConfigSkinElementAction::buildChildren()
{
    forEachChildElement(node(), [this](const QDomElement &e) {
        // Other children are passed over without a view.
        if (e.tagName() == QLatin1StringView("filterexpression"))
            m_filterExpressions.append(new HlvConfigSkinElementLogicExpression(e));
    });
}
