#pragma once
// The scope of a VR hotspot template: becomes SkinHotspotClass_<name>, one
// instance per point hotspot; the instance's object is the template's own.

#include "vrskinbase.h"

class SkinElementHotspot;

class VrSkinHotspot : public VrSkinBase
{
public:
    using VrSkinBase::VrSkinBase;
    QStringList scopeCode() override;

    SkinElementHotspot *templateElement = nullptr; // not owned
};
