#pragma once
// One condition of a logic expression or an action filter. Its expression
// owns it.
// Its stored form is the view HlvConfigSkinElementLogicCondition (views/).

#include "skinelement.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class SkinElementLogicExpression;
class HlvConfigSkinElementLogicCondition;

using SkinElementLogicExpressionSPtr = QSharedPointer<SkinElementLogicExpression>;

class SkinElementLogicCondition;
using SkinElementLogicConditionSPtr = QSharedPointer<SkinElementLogicCondition>;

class SkinElementLogicCondition
{
public:
    // The expression is not kept.
    explicit SkinElementLogicCondition(SkinElementLogicExpressionSPtr expression);

    void save(HlvConfigSkinElementLogicCondition *node) const;
    void load(HlvConfigSkinElementLogicCondition *node);
    void setCompareValue(const QString &value) { compareValue = value; }

    // The fields that decide equality (all but the placeholder name).
    bool sameTest(const SkinElementLogicCondition &other) const;

    int logicTrigger = 0;    // SkinLogicTrigger
    int logicComparison = 0; // SkinLogicComparison
    QString compareValue = QStringLiteral("0");
    int logicOperator = 0;   // SkinLogicOperator "and"
    QString variableName;
    QString placeholderName;
};
