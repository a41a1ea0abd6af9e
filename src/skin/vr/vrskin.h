#pragma once
// VrSkin: the generator of the VR skin script "halvoraVrSkin(player,base)".
// The HTML5 writer drives it exactly as the skin generator (same members,
// same calls). It reuses the skin generator's scopes, sections and shared
// code and replaces the element emitters, the script frame, the scene-graph
// assembly and the class scopes. Like its base it borrows the skin for the
// whole generation; constructing it sets the skin's canvas to 800 by 600.

#include "javascriptskin.h"

class VrSkin : public JavaScriptSkin
{
public:
    VrSkin(const SkinSPtr &skin, const QString &imageFolder, bool isPreview);

    QStringList generate() override;
    void generateFiles() override;
    QStringList addSkinHotspot() override;
    ~VrSkin();

    // The lines of the script's getElementVrPosition function.
    QStringList elementVrPositionCode() const;

    // The canvas the VR skin lays its elements out on.
    static constexpr int canvasWidth = 800;
    static constexpr int canvasHeight = 600;

    // Layer values of the element being emitted, set by the scene-graph
    // assembly and read by the element creation code.
    float currentTranslateZ = 0;
    int currentRenderOrder = 0;

private:
    QList<JavaScriptSkinBase *> ownedVrScopes;
};
