/*
 * Maps the runtime class of a skin element to a new emitter for the same scope and element. The
 * tests run from top to bottom and the first match wins, so their order is part of the logic. A
 * class without a test of its own is caught by the first tested base: it silently gets that base's
 * emitter, or stops the program if the base counts as abstract here. A new element class therefore
 * needs its test above that of its base.
 */
#include "jsskinelementfactory.h"

#include "jsskinelementbutton.h"
#include "jsskinelementcloner.h"
#include "jsskinelementcode.h"
#include "jsskinelementcontainer.h"
#include "jsskinelementexternal.h"
#include "jsskinelementhotspot.h"
#include "jsskinelementlottie.h"
#include "jsskinelementmap.h"
#include "jsskinelementmarker.h"
#include "jsskinelementnodeimage.h"
#include "jsskinelementpdf.h"
#include "jsskinelementscrollarea.h"
#include "jsskinelementseekbar.h"
#include "jsskinelementsvg.h"
#include "jsskinelementtext.h"
#include "jsskinelementtimer.h"
#include "jsskinelementvideo.h"
#include "skinelementabstractrectangle.h"
#include "skinelementbutton.h"
#include "skinelementcloner.h"
#include "skinelementcode.h"
#include "skinelementcontainer.h"
#include "skinelementexternal.h"
#include "skinelementhotspot.h"
#include "skinelementimage.h"
#include "skinelementlottie.h"
#include "skinelementmap.h"
#include "skinelementmarker.h"
#include "skinelementnodeimage.h"
#include "skinelementpdf.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementscrollarea.h"
#include "skinelementseekbar.h"
#include "skinelementsvg.h"
#include "skinelementtext.h"
#include "skinelementtimer.h"
#include "skinelementvideo.h"

#include <QDebug>

// True for the class itself and for classes derived from it, which is why the order of the tests
// matters. A null element gives false rather than an error.
template<class Model>
static bool is(const SkinElementSPtr &element)
{
    return dynamic_cast<const Model *>(element.data()) != nullptr;
}

// Derived classes are tested before their bases.
JsSkinElement *createJsSkinElement(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview)
{
    if (is<SkinElementCloner>(element))
        return new JsSkinElementCloner(scope, element);
    if (is<SkinElementNodeImage>(element))
        return new JsSkinElementNodeImage(scope, element);
    if (is<SkinElementMap>(element))
        return new JsSkinElementMap(scope, element);
    if (is<SkinElementMarker>(element))
        return new JsSkinElementMarker(scope, element);
    if (is<SkinElementHotspot>(element))
        return new JsSkinElementHotspot(scope, element);
    if (is<SkinElementTimer>(element))
        return new JsSkinElementTimer(scope, element);
    if (is<SkinElementContainer>(element))
        return new JsSkinElementContainer(scope, element);
    if (is<SkinElementText>(element))
        return new JsSkinElementText(scope, element);
    if (is<SkinElementScrollarea>(element))
        return new JsSkinElementScrollarea(scope, element);
    if (is<SkinElementExternal>(element))
        return new JsSkinElementExternal(scope, element);
    if (is<SkinElementSeekbar>(element))
        return new JsSkinElementSeekbar(scope, element);
    if (is<SkinElementPdf>(element))
        return new JsSkinElementPdf(scope, element, preview);
    // Stays behind the external test, whose emitter builds on the rectangle's: an external image
    // caught here would lose its inner img and all its loading code.
    if (is<SkinElementRectangle>(element))
        return new JsSkinElementRectangle(scope, element);
    if (is<SkinElementVideo>(element))
        return new JsSkinElementVideo(scope, element, preview);
    // Reached only by an abstract rectangle that none of the tests above has caught. qFatal ends
    // the program, so the return after it does not run.
    if (is<SkinElementAbstractRectangle>(element)) {
        qFatal("abstract class....");
        return new JsSkinElementAbstractRectangle(scope, element);
    }
    if (is<SkinElementSvg>(element))
        return new JsSkinElementSvg(scope, element);
    if (is<SkinElementLottie>(element))
        return new JsSkinElementLottie(scope, element);
    if (is<SkinElementButton>(element))
        return new JsSkinElementButton(scope, element);
    if (is<SkinElementImage>(element))
        return new JsSkinElementImage(scope, element);
    if (is<SkinElementCode>(element))
        return new JsSkinElementCode(scope, element);
    // The same stop for a resizable element that matched nothing above; the concrete resizable
    // classes must all be tested before this point.
    if (is<SkinElementResizable>(element)) {
        qFatal("abstract class....");
        return new JsSkinElementResizable(scope, element);
    }
    // Elements that match no test get the plain base emitter, without any message.
    return new JsSkinElement(scope, element);
}
