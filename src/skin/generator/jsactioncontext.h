#pragma once
// What the action code derives from one element action before it emits the
// lines of the action's type: converted values, the target element and the
// script reference that addresses it from the scope being generated.

#include "jsplaceholderexpression.h"
#include "skinelement.h"

#include <QString>
#include <QStringList>

struct JsActionContext {
    SkinElementActionSPtr action;
    SkinElementSPtr owner;     // the element that carries the action
    SkinElementSPtr scopeRoot; // the element the current scope is generated from
    QString valueExpression;
    JsPlaceholderExpression valueRecord; // the value's record as converted, for text updates
    QString value2Expression;
    QString targetExpression;
    double valueNumber = 0;
    QStringList parts; // the raw value split at "/", each part converted
    SkinElementSPtr target;
    QString targetReference; // "me._x", "skin._x", "me.parentScope._x", "e" in pattern loops; empty when unreachable
    bool pattern = false;    // the raw target starts with "%" or "#"
    // Position actions: the reference element's stored place, or the parts.
    QString x;
    QString y;
    // Scale actions.
    double scaleX = 1;
    double scaleY = 1;
    // Alpha actions: the raw value read as a number.
    double alpha = 0;
};

// True for the media action types, which need no target element.
bool isMediaActionType(int type);
