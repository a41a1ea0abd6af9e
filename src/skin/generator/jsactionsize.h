#pragma once
// JsActionSize: "setsize" and "changesize": a new CSS width and height,
// re-centred when the anchor centres the element, then the element and the
// skin laid out again at once or after the transition.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
struct JsActionContext;

class JsActionSize
{
public:
    explicit JsActionSize(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    void sizeActionCode(const JsActionContext &context, QStringList &body);

private:
    JavaScriptSkinBase &m_scope;
};
