#pragma once
// JsActionTransform: the actions that move, turn or scale an element through
// its transform parameters (translation rx/ry, angle a, scale sx/sy), then
// rebuild its CSS transform: a set form, a change form with a transition and a
// toggle form that returns to the element's own value.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
struct JsActionContext;

class JsActionTransform
{
public:
    explicit JsActionTransform(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // The families of action types, each in its own file.
    void transformActionCode(const JsActionContext &context, QStringList &prefix, QStringList &body);

private:
    JavaScriptSkinBase &m_scope;
};
