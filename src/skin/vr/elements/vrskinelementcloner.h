#pragma once
// The cloner of a VR skin: a group that makes one instance of its template
// class per tour node (or tag-table row) that passes its filter, lays them
// out on a grid, pages through them in the single-row and single-column
// modes and announces every rebuild with "clonerchanged".

#include "vrskinelementresizable.h"

class SkinElementCloner;

class VrSkinElementCloner : public VrSkinElementResizable
{
public:
    using VrSkinElementResizable::VrSkinElementResizable;

    QStringList creationCode() const override;
    void eventHandlerCode() override;

    QStringList updateCode() const;
    SkinElementCloner *cloner() const;
    bool singleMode() const;
    bool columnMode() const;
    // The field one page step moves by: "fhNumCols" or "fhNumRows".
    QString pageField() const;
};
