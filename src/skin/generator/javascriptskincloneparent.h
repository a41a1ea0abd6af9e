#pragma once
// The scope of a marker look (an element that markers and maps clone):
// becomes the class SkinElement_<name>_Class.

#include "javascriptskinbase.h"

class JavaScriptSkinCloneParent : public JavaScriptSkinBase
{
public:
    using JavaScriptSkinBase::JavaScriptSkinBase;
    QStringList scopeCode() override;
};
