#pragma once
// An action of a skin element: what it does, on which trigger, to which
// target, with its filter expressions. Owned by its element; its link back is weak.
// Its stored form is the view HlvConfigSkinElementAction (views/).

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

class SkinElement;
class SkinElementLogicExpression;
class HlvConfigSkinElementAction;

using SkinElementLogicExpressionSPtr = QSharedPointer<SkinElementLogicExpression>;

class SkinElementAction;
using SkinElementActionSPtr = QSharedPointer<SkinElementAction>;

class SkinElementAction
{
public:
    explicit SkinElementAction(SkinElementSPtr element);
    // Every member is taken over, but the filter gets expressions of its own
    // (with copied conditions): an edited copy must not change its source
    // behind the undo history.
    SkinElementAction(const SkinElementAction &other);
    SkinElementAction &operator=(const SkinElementAction &other);

    // The action keys and its filter; the element reader completes what
    // older files leave out.
    void save(HlvConfigSkinElementAction *node) const;
    void load(HlvConfigSkinElementAction *node);

    int actionType = 0;   // SkinActionType; 0 is never stored
    int actionSource = 0; // SkinActionSource
    QString actionValue;
    QString actionValue2;
    QString actionTarget;
    int actionTransitionTime = -1;           // ms; -1: not set
    int actionTransitionTimingFunction = 3;  // SkinTimingFunction "easeout"
    int actionTransitionDelay = 0;           // ms
    QList<SkinElementLogicExpressionSPtr> filterExpressions;
    QString actionVariableName;
    QWeakPointer<SkinElement> element;
};
