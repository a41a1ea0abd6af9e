#pragma once
// The scope of a VR cloner: becomes SkinCloner_<name>_Class, one instance
// per node or table row, each owning a new THREE.Group.

#include "vrskinbase.h"

class SkinElementCloner;

class VrSkinCloneElement : public VrSkinBase
{
public:
    using VrSkinBase::VrSkinBase;
    QStringList scopeCode() override;

    SkinElementCloner *templateElement = nullptr; // not owned
};
