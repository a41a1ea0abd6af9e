#pragma once
// The scope of an element that a VR marker uses as a look: becomes
// SkinElement_<name>_Class, one instance per marker.

#include "vrskinbase.h"

class VrSkinCloneParent : public VrSkinBase
{
public:
    using VrSkinBase::VrSkinBase;
    QStringList scopeCode() override;
};
