#include "vrskinelementfactory.h"

#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "vrskinelementimage.h"
#include "vrskinelementresizable.h"
#include "vrskinelementseekbar.h"

JsSkinElement *createVrSkinElement(VrSkinBase *scope, const SkinElementSPtr &element, bool)
{
    const SkinElement *e = element.data();
    if (dynamic_cast<const SkinElementSeekbar *>(e))
        return new VrSkinElementSeekbar(scope, element);
    // A timer is a bare group, placed by the base code only.
    if (dynamic_cast<const SkinElementTimer *>(e))
        return new VrSkinElement(scope, element);
    // Pictures; the subclasses first.
    if (dynamic_cast<const SkinElementNodeImage *>(e))
        return new VrSkinElementNodeImage(scope, element);
    if (dynamic_cast<const SkinElementSvg *>(e))
        return new VrSkinElementSvg(scope, element);
    if (dynamic_cast<const SkinElementButton *>(e))
        return new VrSkinElementButton(scope, element);
    if (dynamic_cast<const SkinElementImage *>(e))
        return new VrSkinElementImage(scope, element);
    // Every sized kind is placed, scaled and sized alike; the ones without a
    // look of their own are an empty group.
    if (dynamic_cast<const SkinElementResizable *>(e))
        return new VrSkinElementResizable(scope, element);
    // Hotspot templates, markers, the root and plain elements.
    return new VrSkinElement(scope, element);
}
