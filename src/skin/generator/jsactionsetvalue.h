#pragma once
// JsActionSetValue: "Set Value", which gives a target new content by its kind,
// and the map actions, which change, zoom, fit and centre a map element.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;
struct JsActionContext;

class JsActionSetValue
{
public:
    explicit JsActionSetValue(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    void setValueActionCode(const JsActionContext &context, QStringList &body);
    void mapActionCode(const JsActionContext &context, QStringList &body);

private:
    JavaScriptSkinBase &m_scope;
};
