#include "javascriptskincloneparent.h"

QStringList JavaScriptSkinCloneParent::scopeCode()
{
    scopeKind = 3;
    return {};
}
