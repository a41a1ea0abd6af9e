#include "javascriptskinhotspot.h"

JavaScriptSkinHotspot::~JavaScriptSkinHotspot() = default;

QStringList JavaScriptSkinHotspot::scopeCode()
{
    scopeKind = 1;
    return {};
}
