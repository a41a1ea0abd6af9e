#pragma once
// The scope of a hotspot template: becomes the class SkinHotspotClass_<name>,
// one instance per point hotspot of the tour that the template serves.

#include "javascriptskinbase.h"

class SkinElementHotspot;

class JavaScriptSkinHotspot : public JavaScriptSkinBase
{
public:
    using JavaScriptSkinBase::JavaScriptSkinBase;
    ~JavaScriptSkinHotspot() override;
    QStringList scopeCode() override;

    SkinElementHotspot *templateElement = nullptr; // not owned
};
