#pragma once
// Picks the VR emitter class of a skin element by the element's class.

#include "skinelement.h"

class VrSkinBase;
class JsSkinElement;

// A new emitter, owned by the caller; never null.
JsSkinElement *createVrSkinElement(VrSkinBase *scope, const SkinElementSPtr &element, bool preview);
