#include "skinlogicclipboard.h"

#include "hlvconfigskinelementlogic.h"
#include "hlvconfigskinelementlogiccondition.h"
#include "hlvconfigskinelementlogicexpression.h"
#include "skinelementlogiccondition.h"

#include <QApplication>
#include <QClipboard>
#include <QDomDocument>

namespace SkinLogicClipboard {

QString blockText(const SkinElementLogicBlock &block)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("logicblock"));
    doc.appendChild(root);
    {
        HlvConfigSkinElementLogic view(root);
        block.save(&view);
    }
    return doc.toString(2);
}

bool readBlock(QDomDocument &document)
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty() || !document.setContent(text))
        return false;
    return document.documentElement().tagName() == QLatin1String("logicblock");
}

bool clipboardHoldsBlock()
{
    QDomDocument doc;
    return readBlock(doc);
}

void loadConditions(const QDomElement &expressionNode, const SkinElementLogicExpressionSPtr &expression)
{
    HlvConfigSkinElementLogicExpression view(expressionNode);
    for (HlvConfigSkinElementLogicCondition *node : view.conditions()) {
        auto condition = SkinElementLogicConditionSPtr::create(expression);
        condition->load(node);
        expression->appendCondition(condition);
    }
}

} // namespace SkinLogicClipboard
