#pragma once
// An expression of a logic block or an action filter: its conditions and the
// value it gives. Owns its conditions; `block` and `filterList` point back.
// Its stored form is the view HlvConfigSkinElementLogicExpression (views/).

#include "skinelement.h"
#include "skinelementlogicblock.h"
#include "skinvariable.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class SkinElement;
class SkinElementLogicCondition;
class HlvConfigSkinElementLogicExpression;

using SkinElementLogicExpressionSPtr = QSharedPointer<SkinElementLogicExpression>;
using SkinElementLogicConditionSPtr = QSharedPointer<SkinElementLogicCondition>;

class SkinElementLogicExpression
{
public:
    // An expression of a logic block; its new value starts as the current
    // value of the property on the block's element.
    SkinElementLogicExpression(SkinElementLogicBlock *block, int logicProperty);
    // A condition set of an action's filter.
    SkinElementLogicExpression(QList<SkinElementLogicExpressionSPtr> *filterList, SkinElementSPtr element);
    // New condition records with copied values; owners stay the same.
    SkinElementLogicExpression(const SkinElementLogicExpression &other);
    SkinElementLogicExpression &operator=(const SkinElementLogicExpression &) = delete;
    ~SkinElementLogicExpression();

    // The conditions of an expression node: read into `expression`, and
    // written from it (as a logic block's and an action filter's are).
    static void loadConditions(HlvConfigSkinElementLogicExpression *node, const SkinElementLogicExpressionSPtr &expression);
    static void saveConditions(HlvConfigSkinElementLogicExpression *node, const SkinElementLogicExpression &expression);

    void appendCondition(SkinElementLogicConditionSPtr condition);

    // Same new value and pairwise equal conditions (placeholder names aside).
    bool operator==(const SkinElementLogicExpression &other) const;

    // The text a new expression starts with for `logicProperty` on `element`.
    static QString initialValue(const SkinElement *element, const SkinVariable *variable,
                                int logicProperty, bool additive);

    QString newValue;
    QList<SkinElementLogicConditionSPtr> conditions;
    SkinElementLogicBlock *block = nullptr;
    QList<SkinElementLogicExpressionSPtr> *filterList = nullptr;
    QWeakPointer<SkinElement> element;
};
