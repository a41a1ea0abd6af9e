/*
 * Carries the cloner's settings to and from its XML node. Saving and loading both let the
 * resizable layer handle the inherited fields first and then treat the cloner's own fields.
 * Keyword fields use the same key and vocabulary table in both directions, so a new setting needs
 * a line in each method.
 */
#include "skinelementcloner.h"

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementcontainer.h"
#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinelementunknown.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

// Skin XML of elements: the common and resizable layers, the element
// factory, and the kinds without boxes or pictures (hotspot templates,
// markers, containers, cloners, timers, videos, code).

void SkinElementCloner::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    // Same steps as SkinElementContainer::save, written out here: the node is marked as a
    // container first and as a cloner second.
    writeElementKind(node, SkinKind::Container);
    writeElementKind(node, SkinKind::Cloner);
    writeKeyword(node, "clonerdirection", SkinEnum::ClonerDirection, clonerDirection);
    node->setClonerInvert(clonerInvert);
    node->setClonerCenter(clonerCenter);
    node->setClonerInvertOrder(clonerInvertOrder);
    node->setClonerAutoSize(clonerAutoSize);
    node->setClonerTransition(clonerTransition);
    node->setClonerTransitionTime(clonerTransitionTime);
    node->setClonerRepeat(clonerRepeat);
    writeKeyword(node, "clonerrepeatunit", SkinEnum::Unit, clonerRepeatUnit);
    writeKeyword(node, "clonersource", SkinEnum::ClonerSource, clonerSource);
    // The bar is the separator that load splits at: the tags a and b are stored as a|b.
    node->setClonerFilterTags(clonerFilterTags.join(QLatin1Char('|')));
    node->setClonerFilterHsSkinId(clonerFilterHsSkinId);
    node->setClonerTableContent(clonerTableContent);
    node->setClonerExpose(clonerExpose);
    node->setClonerExposeDescription(clonerExposeDescription);
    node->setClonerInheritTags(clonerInheritTags);
    node->setClonerSkipEmpty(clonerSkipEmpty);
    node->setClonerScrollToView(clonerScrollToView);
}

void SkinElementCloner::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // Fetched before anything is read, because the version check at the end needs it; without a
    // skin the element stays unchanged.
    const SkinSPtr s = skinPointer();
    if (!s)
        return;
    // Must run before the version check below, so that the check has the last word on the
    // inherited mask: version 2 ends with true whatever was read, version 3 keeps its value.
    SkinElementResizable::load(node, archive);
    clonerDirection = readKeyword(node, "clonerdirection", SkinEnum::ClonerDirection, "horizontal", 0);
    clonerInvert = node->clonerInvert();
    clonerCenter = node->clonerCenter();
    clonerInvertOrder = node->clonerInvertOrder();
    clonerAutoSize = node->clonerAutoSize();
    clonerTransition = node->clonerTransition();
    clonerTransitionTime = node->clonerTransitionTime();
    clonerRepeat = node->clonerRepeat();
    clonerRepeatUnit = readKeyword(node, "clonerrepeatunit", SkinEnum::Unit, "rows", SkinUnit::Rows);
    clonerSource = readKeyword(node, "clonersource", SkinEnum::ClonerSource, "nodes", 0);
    // Skipping empty parts lets an empty list come back empty instead of as one blank tag.
    clonerFilterTags = node->clonerFilterTags().split(QLatin1Char('|'), Qt::SkipEmptyParts);
    clonerFilterHsSkinId = node->clonerFilterHsSkinId();
    clonerTableContent = node->clonerTableContent();
    clonerExpose = node->clonerExpose();
    clonerExposeDescription = node->clonerExposeDescription();
    clonerInheritTags = node->clonerInheritTags();
    clonerSkipEmpty = node->clonerSkipEmpty();
    clonerScrollToView = node->clonerScrollToView();
    // Cloners of old documents always clipped their content.
    if (s->version < 3)
        mask = true;
}

SkinElementCloner::SkinElementCloner(SkinSPtr skin)
    : SkinElementContainer(skin)
{
}

SkinElementCloner::~SkinElementCloner() = default;

int SkinElementCloner::kind() const
{
    // Differs from the container's kind although the class derives from it, so a comparison with
    // SkinKind::Container does not match a cloner.
    return SkinKind::Cloner;
}
