#include "javascriptskincloneelement.h"

JavaScriptSkinCloneElement::~JavaScriptSkinCloneElement() = default;

QStringList JavaScriptSkinCloneElement::scopeCode()
{
    scopeKind = 2;
    return {};
}
