#pragma once
// VrSkin: the generator of the VR skin script "halvoraVrSkin(player,base)".
// The HTML5 writer drives it exactly as the skin generator (same members,
// same calls); until the three-dimensional element emitters exist it writes
// an empty VR skin, so tours with WebXR on load a VR skin that adds nothing.
// Like its base it borrows the skin for the whole generation.

#include "javascriptskin.h"

class VrSkin : public JavaScriptSkin
{
public:
    VrSkin(const SkinSPtr &skin, const QString &imageFolder, bool isPreview);

    QStringList generate() override;
    void generateFiles() override;

    // The canvas the VR skin lays its elements out on.
    int canvasWidth = 800;
    int canvasHeight = 600;
};
