/*
 * Copies, frees and stores a named colour with the sub-colours it owns through plain pointers.
 * Saving adds one child node per sub-colour, and loading allocates one sub-colour per child node.
 * The destructor frees them, so a pointer taken from the list must not outlive its colour.
 */
#include "skinexternalizedcolor.h"

#include "fhsavefile.h"
#include "hlvconfigskinexternalizedcolor.h"
#include "hlvconfigskinexternalizedsubcolor.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinexternalizedsubcolor.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include <charconv>

using namespace SkinXmlIo;

SkinExternalizedColor::SkinExternalizedColor(const SkinExternalizedColor &other)
    : title(other.title)
    , withAlpha(other.withAlpha)
{
    // Each sub-colour is cloned; sharing the pointers would make both destructors delete the same
    // objects.
    for (const SkinExternalizedSubColor *sub : other.subColors)
        subColors.append(new SkinExternalizedSubColor(*sub));
}

SkinExternalizedColor::~SkinExternalizedColor()
{
    qDeleteAll(subColors);
}

// Skin XML of the small records: actions with their filters, modifiers,
// logic blocks with expressions and conditions, variables, sounds, attached
// files and named colours.

void SkinExternalizedColor::save(HlvConfigSkinExternalizedColor *node) const
{
    node->setTitle(title);
    node->setWithAlpha(withAlpha);
    for (const SkinExternalizedSubColor *sub : subColors) {
        HlvConfigSkinExternalizedSubColor *subNode = node->addSubColor();
        subNode->setColor(sub->color);
        writeKeyword(subNode, "colorcategory", SkinEnum::ColorCategory, sub->colorCategory);
        subNode->setSkinElements(sub->skinElements);
    }
}

// Expects a freshly built object, because the sub-colours read are appended to those already in
// the list.
void SkinExternalizedColor::load(HlvConfigSkinExternalizedColor *node)
{
    title = node->title();
    withAlpha = node->withAlpha();
    for (HlvConfigSkinExternalizedSubColor *subNode : node->subColors()) {
        auto *sub = new SkinExternalizedSubColor;
        sub->color = subNode->color();
        // The keyword "master" and the value 0 serve as the defaults of the category.
        sub->colorCategory = readKeyword(subNode, "colorcategory", SkinEnum::ColorCategory, "master", 0);
        sub->skinElements = subNode->skinElements();
        subColors.append(sub);
    }
}
