#pragma once
// Picks the emitter class of a skin element by the element's class.

#include "skinelement.h"

class JavaScriptSkinBase;
class JsSkinElement;

// A new emitter, owned by the caller; never null. Only the PDF and video
// emitters keep the preview flag.
JsSkinElement *createJsSkinElement(JavaScriptSkinBase *scope, const SkinElementSPtr &element, bool preview);
