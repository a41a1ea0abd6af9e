#pragma once
// The base of the VR element emitters: writes the three.js object of one
// skin element (its name, placement, layer, rotation, opacity and visibility
// functions) and the element's shared handlers. Kinds without a look of
// their own in VR are an empty THREE.Group, so that their children, actions
// and listeners always find an object.
//
// Holds its scope as a VrSkinBase (not owned), like JsSkinElement holds it.

#include "jsskinelement.h"

class VrSkinBase;

// A rectangle in scene units: the centre relative to the parent's centre
// (y upwards) and the size; 100 skin pixels are one unit.
struct VrSceneRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class VrSkinElement : public JsSkinElement
{
public:
    VrSkinElement(VrSkinBase *scope, const SkinElementSPtr &element);

    QStringList creationCode() const override;
    QStringList elementProperties() const override;
    void eventHandlerCode() override;
    void activeChangeCode() override;
    QRect elementRect() const override;
    int borderWidth() const override;

    // Whether the element gets a three.js object; the scene graph leaves an
    // element without one out, with its subtree.
    virtual bool hasObject() const { return true; }
    // The lines that put a new object into `el`; an empty group here.
    virtual QStringList objectCode() const;

    // The lines shared by every kind once `el` holds the new object; the
    // last one stores it as me._<code name>.
    QStringList baseCreationCode() const;
    // "el = new THREE.Group();" with a do-nothing opacity function.
    static QStringList groupCreationCode();
    VrSceneRect sceneRect() const;
    // True when one of the element's actions starts on activation or
    // deactivation.
    bool hasActivationActions() const;

    VrSkinBase *vrScope = nullptr;
};
