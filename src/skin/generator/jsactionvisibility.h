#pragma once
// JsActionVisibility: the actions that fade, show or hide an element (with the
// loading or unloading of its content), click it, scroll to it or by it,
// stack it, or take it in and out of the layout.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
struct JsActionContext;

class JsActionVisibility
{
public:
    explicit JsActionVisibility(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    void visibilityActionCode(const JsActionContext &context, QStringList &prefix, QStringList &body);

private:
    JavaScriptSkinBase &m_scope;
};
