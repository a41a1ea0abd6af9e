#pragma once
// JsConditionCode: the conditions of logic blocks and action filters of one
// scope as script terms: the value a trigger reads, the comparison of two
// values, one term per condition and the if / else if heads they make.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
class SkinElementAction;
using SkinElementActionSPtr = QSharedPointer<SkinElementAction>;
class SkinElementLogicExpression;
using SkinElementLogicExpressionSPtr = QSharedPointer<SkinElementLogicExpression>;
class SkinElementLogicCondition;
using SkinElementLogicConditionSPtr = QSharedPointer<SkinElementLogicCondition>;

class JsConditionCode
{
public:
    explicit JsConditionCode(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // The string comparison of two expressions; empty for the ordering
    // comparisons and unknown values.
    QString comparisonCode(int comparison, const QString &left, const QString &right);
    // The script expression a logic trigger reads.
    QString triggerExpression(const SkinElementSPtr &element, int trigger);
    // One condition as a parenthesised term, followed by its joiner unless last.
    QString conditionTerm(const SkinElementLogicConditionSPtr &condition, const SkinElementSPtr &element, bool isLast);
    // Appends the head of one branch: "if (" or "else if (", one line per
    // condition term, ")". The element may be null (variable blocks).
    void ifElseCode(QStringList &lines, const SkinElementLogicExpressionSPtr &expression, const SkinElementSPtr &element,
                    bool elseIf);
    // The action's filter around its lines; without a filter the lines as they are.
    QStringList actionFilterCode(const SkinElementActionSPtr &action, const QStringList &lines);

private:
    JavaScriptSkinBase &m_scope;
};
