#include "skinelementmodifier.h"

#include "fhsavefile.h"
#include "hlvconfigskinelementmodifier.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <charconv>

using namespace SkinXmlIo;

SkinElementModifier::SkinElementModifier(SkinElementSPtr element)
    : element(element)
{
}

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

void SkinElementModifier::save(HlvConfigSkinElementModifier *node) const
{
    writeKeyword(node, "type", SkinEnum::ModifierType, modifierType);
    writeKeyword(node, "source", SkinEnum::ModifierSource, modifierSource);
    node->setOffset(offset);
    node->setFactor(factor);
}

void SkinElementModifier::load(HlvConfigSkinElementModifier *node)
{
    modifierType = readKeyword(node, "type", SkinEnum::ModifierType, "none", 0);
    modifierSource = readKeyword(node, "source", SkinEnum::ModifierSource, "none", 0);
    factor = node->factor();
    offset = node->offset();
}
