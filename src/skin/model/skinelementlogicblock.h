#pragma once
// A logic block of a skin element: one property's expressions, the first of
// which whose conditions hold gives the value. Owns its expressions.
// Its stored form is the view HlvConfigSkinElementLogic (views/).

#include "skinelement.h"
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
class SkinElementLogicExpression;
class SkinVariable;
class HlvConfigSkinElementLogic;

using SkinElementLogicExpressionSPtr = QSharedPointer<SkinElementLogicExpression>;

class SkinElementLogicBlock;
using SkinElementLogicBlockSPtr = QSharedPointer<SkinElementLogicBlock>;

// Sets one property of its element (or the value of its variable) to the new
// value of the first expression whose conditions hold.
class SkinElementLogicBlock
{
public:
    SkinElementLogicBlock(SkinElementSPtr element, int logicProperty);
    explicit SkinElementLogicBlock(SkinVariable *variable);
    // Deep: new expressions and conditions with copied values.
    SkinElementLogicBlock(const SkinElementLogicBlock &other);
    SkinElementLogicBlock &operator=(const SkinElementLogicBlock &) = delete;
    ~SkinElementLogicBlock();

    void appendExpression(SkinElementLogicExpressionSPtr expression);

    void save(HlvConfigSkinElementLogic *node) const;
    // Appends the node's expressions to those the block holds.
    void load(HlvConfigSkinElementLogic *node);

    // The player events (`SkinPlayerEvent` ids) after which the block must
    // be evaluated again. `variableEventIds` maps the generator's variable
    // event ids (100 and more) to variable names; may be null.
    QSet<int> triggers(const QMap<int, QString> *variableEventIds) const;
    // Whether the property can be changed additively.
    bool supportsAdditiveMode() const;

    // Placeholder names and owner links take no part.
    bool operator==(const SkinElementLogicBlock &other) const;
    bool operator!=(const SkinElementLogicBlock &other) const { return !(*this == other); }

    int logicProperty = 0; // SkinLogicProperty
    bool transitionEnabled = false;
    int transitionTime = 1000;         // ms
    int transitionTimingFunction = 0;  // SkinTimingFunction "ease"
    int transitionDelay = 0;           // ms
    bool additiveMode = false;
    QList<SkinElementLogicExpressionSPtr> expressions;
    QWeakPointer<SkinElement> element;
    SkinVariable *variable = nullptr;
};
