/*
 * Tests the class of a skin element against one kind after another and builds the emitter of the
 * first match. The order of the tests is part of the result: a cast to a base class also succeeds
 * for its subclasses, so the broad tests stand below the narrower ones. An element that passes no
 * test gets the plain emitter.
 */
#include "vrskinelementfactory.h"

#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementcontainer.h"
#include "skinelementexternal.h"
#include "skinelementhotspot.h"
#include "skinelementimage.h"
#include "skinelementmarker.h"
#include "skinelementnodeimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementseekbar.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"
#include "skinvocabulary.h"
#include "vrskinelementbutton.h"
#include "vrskinelementcloner.h"
#include "vrskinelementcontainer.h"
#include "vrskinelementexternal.h"
#include "vrskinelementhotspot.h"
#include "vrskinelementimage.h"
#include "vrskinelementmarker.h"
#include "vrskinelementnodeimage.h"
#include "vrskinelementrectangle.h"
#include "vrskinelementresizable.h"
#include "vrskinelementseekbar.h"
#include "vrskinelementsvg.h"
#include "vrskinelementtext.h"
#include "vrskinelementtimer.h"
#include "vrskinelementvideo.h"

// The element must not be null: the casts would merely fail, but the kind is then read without a
// check. The last argument is unnamed and has no influence on the choice.
JsSkinElement *createVrSkinElement(VrSkinBase *scope, const SkinElementSPtr &element, bool)
{
    const SkinElement *e = element.data();
    if (dynamic_cast<const SkinElementSeekbar *>(e))
        return new VrSkinElementSeekbar(scope, element);
    if (dynamic_cast<const SkinElementTimer *>(e))
        return new VrSkinElementTimer(scope, element);
    if (dynamic_cast<const SkinElementText *>(e))
        return new VrSkinElementText(scope, element);
    if (dynamic_cast<const SkinElementExternal *>(e))
        return new VrSkinElementExternal(scope, element);
    // The other rectangle kinds (map, PDF) have no look of their own in VR.
    if (e->kind() == SkinKind::Rectangle && dynamic_cast<const SkinElementRectangle *>(e))
        return new VrSkinElementRectangle(scope, element);
    // A rectangle of another kind gets this far too: it passes the class cast above but not the
    // kind test, and goes on through the remaining tests.
    if (dynamic_cast<const SkinElementCloner *>(e))
        return new VrSkinElementCloner(scope, element);
    if (dynamic_cast<const SkinElementContainer *>(e))
        return new VrSkinElementContainer(scope, element);
    if (dynamic_cast<const SkinElementVideo *>(e))
        return new VrSkinElementVideo(scope, element);
    if (dynamic_cast<const SkinElementHotspot *>(e))
        return new VrSkinElementHotspot(scope, element);
    if (dynamic_cast<const SkinElementMarker *>(e))
        return new VrSkinElementMarker(scope, element);
    // Pictures; the subclasses first.
    if (dynamic_cast<const SkinElementNodeImage *>(e))
        return new VrSkinElementNodeImage(scope, element);
    if (dynamic_cast<const SkinElementSvg *>(e))
        return new VrSkinElementSvg(scope, element);
    if (dynamic_cast<const SkinElementButton *>(e))
        return new VrSkinElementButton(scope, element);
    // The general picture test closes the group. If it stood higher, an element derived from
    // SkinElementImage would match here and lose its own emitter.
    if (dynamic_cast<const SkinElementImage *>(e))
        return new VrSkinElementImage(scope, element);
    // Every sized kind is placed, scaled and sized alike; the ones without a
    // look of their own are an empty group.
    if (dynamic_cast<const SkinElementResizable *>(e))
        return new VrSkinElementResizable(scope, element);
    // The root and plain elements.
    return new VrSkinElement(scope, element);
}
