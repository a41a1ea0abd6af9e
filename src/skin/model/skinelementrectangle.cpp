/*
 * Defines the constructors, destructors and kind ids of the box elements, mostly through two
 * macros. Each constructor passes the skin to its base, and those of maps and seek bars then
 * replace defaults set by the base layers.
 */
#include "skinelementrectangle.h"

#include "skinvocabulary.h"

// Constructor from the skin, destructor and, where given, kind id.
#define SKIN_BOX_CTOR(Class, Base) \
    Class::Class(SkinSPtr skin) : Base(skin) {} \
    Class::~Class() = default;
#define SKIN_BOX_KIND(Class, kindId) \
    int Class::kind() const { return kindId; }

SKIN_BOX_CTOR(SkinElementAbstractRectangle, SkinElementResizable)
SKIN_BOX_KIND(SkinElementAbstractRectangle, SkinKind::Rectangle)
SKIN_BOX_CTOR(SkinElementRectangle, SkinElementAbstractRectangle)
SKIN_BOX_CTOR(SkinElementText, SkinElementRectangle)
SKIN_BOX_KIND(SkinElementText, SkinKind::Text)
SKIN_BOX_CTOR(SkinElementScrollarea, SkinElementAbstractRectangle)
SKIN_BOX_KIND(SkinElementScrollarea, SkinKind::Scrollarea)
SKIN_BOX_CTOR(SkinElementExternal, SkinElementRectangle)
SKIN_BOX_KIND(SkinElementExternal, SkinKind::External)
SKIN_BOX_CTOR(SkinElementPdf, SkinElementRectangle)
SKIN_BOX_KIND(SkinElementPdf, SkinKind::Pdf)

SkinElementMap::SkinElementMap(SkinSPtr skin)
    : SkinElementRectangle(skin)
{
    // The field belongs to a base class, so it can't go into the initializer list. A copied map
    // takes the value of its source, since copying doesn't run this body.
    backgroundEnabled = false;
}

SkinElementMap::~SkinElementMap() = default;
SKIN_BOX_KIND(SkinElementMap, SkinKind::Map)

SkinElementSeekbar::SkinElementSeekbar(SkinSPtr skin)
    : SkinElementRectangle(skin)
{
    borderRadius = 3;
    handCursor = true;
}

SkinElementSeekbar::~SkinElementSeekbar() = default;
SKIN_BOX_KIND(SkinElementSeekbar, SkinKind::Seekbar)
