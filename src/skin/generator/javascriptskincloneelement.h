#pragma once
// The scope of a cloner's template: becomes the class SkinCloner_<name>_Class,
// one instance per item the cloner shows.

#include "javascriptskinbase.h"

class SkinElementCloner;

class JavaScriptSkinCloneElement : public JavaScriptSkinBase
{
public:
    using JavaScriptSkinBase::JavaScriptSkinBase;
    ~JavaScriptSkinCloneElement() override;
    QStringList scopeCode() override;

    SkinElementCloner *templateElement = nullptr; // not owned
};
