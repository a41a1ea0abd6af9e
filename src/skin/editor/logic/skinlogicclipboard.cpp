/*
 * Moves logic blocks and conditions between the skin objects and clipboard XML. Writing goes from
 * a block through a config view into a document and then to text. Reading parses the clipboard in
 * full, while the offer functions only compare a root tag, so a paste that was offered can still
 * fail in readDocument().
 */
#include "skinlogicclipboard.h"

#include "fhxmlreading.h"
#include "fhxmlwriting.h"
#include "hlvconfigskinelementlogic.h"
#include "hlvconfigskinelementlogiccondition.h"
#include "hlvconfigskinelementlogicexpression.h"
#include "skinclipboard.h"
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
        // The scope ends the view before the document is turned into text.
        HlvConfigSkinElementLogic view(root);
        block.save(&view);
    }
    return FhXmlWriting::toString(doc, 2);
}

bool readDocument(QDomDocument &document, const QStringList &roots)
{
    const QString text = QApplication::clipboard()->text();
    QDomDocument read;
    if (text.isEmpty() || !FhXmlReading::parse(read, text) || !roots.contains(read.documentElement().tagName()))
        return false;
    // Assigned only after all checks have passed, so on failure the caller's document stays as it
    // was.
    document = read;
    return true;
}

bool readBlock(QDomDocument &document)
{
    return readDocument(document, {QStringLiteral("logicblock")});
}

QString offeredRoot(const QStringList &roots)
{
    const QString root = SkinClipboard::offer().root;
    return roots.contains(root) ? root : QString();
}

bool clipboardHoldsBlock()
{
    return !offeredRoot({QStringLiteral("logicblock")}).isEmpty();
}

void loadConditions(const QDomElement &expressionNode, const SkinElementLogicExpressionSPtr &expression)
{
    HlvConfigSkinElementLogicExpression view(expressionNode);
    for (HlvConfigSkinElementLogicCondition *node : view.conditions()) {
        // Each condition is loaded before it is appended; conditions already in the expression are
        // not removed here.
        auto condition = SkinElementLogicConditionSPtr::create(expression);
        condition->load(node);
        expression->appendCondition(condition);
    }
}

} // namespace SkinLogicClipboard
