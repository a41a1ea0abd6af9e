/*
 * Holds the views of an expression's conditions, built on construction and freed on destruction.
 * The node's own tag is not checked, so the same class serves logic blocks and action filters.
 */
#include "hlvconfigskinelementlogicexpression.h"

#include "hlvconfigskinchildren.h"
#include "hlvconfigskinelementaction.h"
#include "hlvconfigskinelementlogiccondition.h"

using namespace HlvConfigSkinChildren;

HlvConfigSkinElementLogicExpression::HlvConfigSkinElementLogicExpression(QDomNode node)
    : FhConfigNode(node)
{
    buildChildren();
}

HlvConfigSkinElementLogicExpression::~HlvConfigSkinElementLogicExpression()
{
    clear(m_conditions);
}

HlvConfigSkinElementLogicCondition *HlvConfigSkinElementLogicExpression::addCondition()
{
    return append(this, "condition", m_conditions);
}

void HlvConfigSkinElementLogicExpression::clearChildren()
{
    clear(m_conditions);
}

void HlvConfigSkinElementLogicExpression::buildChildren()
{
    forEachChildElement(node(), [this](const QDomElement &e) {
        // Only direct children count, and their order in the document becomes the list order.
        if (e.tagName() == QLatin1StringView("condition"))
            m_conditions.append(new HlvConfigSkinElementLogicCondition(e));
    });
}
