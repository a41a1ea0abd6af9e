#pragma once
// JsModifierCode: an element's transform rebuilt on every tick of the skin
// timer from its own parameters and the live player values its modifiers
// follow.

#include "skinelement.h"

#include <QString>
#include <QStringList>

class JavaScriptSkinBase;

class JsModifierCode
{
public:
    explicit JsModifierCode(JavaScriptSkinBase &scope)
        : m_scope(scope)
    {
    }

    // The element's modifiers: its transform rebuilt on every timer tick.
    void modifierCode(const SkinElementSPtr &element);

private:
    JavaScriptSkinBase &m_scope;
};
