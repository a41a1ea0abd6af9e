/*
 * Stores a text element in skin XML, reads it back and totals its padding. Saving and loading each
 * run the rectangle layer first and then handle the text's own keys, so a new setting needs a line
 * in both. Padding has two forms, one number for all sides or a list of four, and splitPadding
 * selects which of them the totals use. Loading also turns the older two-number padding into the
 * list.
 */
#include "skinelementtext.h"

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

SkinElementText::SkinElementText(SkinSPtr skin)
    : SkinElementRectangle(skin)
{
}

SkinElementText::~SkinElementText() = default;

int SkinElementText::kind() const
{
    return SkinKind::Text;
}

// Skin XML of the box kinds: the border and background layer, the border
// radius layer, texts, scroll areas, external content, PDFs, seek bars and
// maps, with the conversions of older files.

void SkinElementText::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementRectangle::save(node, archive, counter);
    writeElementKind(node, SkinKind::Text);
    node->setText(text);
    node->setTextAlign(textAlign);
    node->setTextAlignVert(textAlignVert);
    node->setTextColor(textColor);
    node->setDefaultFont(defaultFont);
    node->setFontSize(fontSize);
    writeKeyword(node, "fontweight", SkinEnum::FontWeight, fontWeight);
    node->setAutoSize(autoSize);
    node->setWordWrap(wordWrap);
    node->setScrollBar(scrollBar);
    node->setElide(elide);
    node->setSplitPadding(splitPadding);
    node->setPadding(padding);
    writeFour(node, "paddingsplitvalues", paddingSplitValues);
}

void SkinElementText::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementRectangle::load(node, archive);
    text = node->text();
    textAlign = node->textAlign();
    textAlignVert = node->textAlignVert();
    textColor = node->textColor();
    defaultFont = node->defaultFont();
    fontSize = node->fontSize();
    // Stored as a keyword but held as a number, so this has to use the same key and table as
    // save().
    fontWeight = readKeyword(node, "fontweight", SkinEnum::FontWeight, "inherit", 0);
    autoSize = node->autoSize();
    wordWrap = node->wordWrap();
    scrollBar = node->scrollBar();
    elide = node->elide();
    padding = node->padding();
    splitPadding = node->splitPadding();
    // A list of any other length is not taken over; unless the version branch below applies,
    // paddingSplitValues keeps what it held before.
    if (node->getStringList("paddingsplitvalues").size() == 4) {
        readFour(node, "paddingsplitvalues", paddingSplitValues);
    } else if (skinPointer() && versionOf(this) < 4) {
        // Older documents kept one padding for top and bottom, one for the sides.
        const int tb = node->paddingTB();
        const int lr = node->paddingLR();
        // The order is top, right, bottom, left: 4 and 10 become {4, 10, 4, 10}, which totals 20
        // horizontally and 8 vertically.
        paddingSplitValues = {tb, lr, tb, lr};
        // Without the flag the totals would ignore the list just filled. With both numbers 0 the
        // flag stays as it was read above.
        if (tb != 0 || lr != 0)
            splitPadding = true;
    }
}

int SkinElementText::horizontalPadding() const
{
    // QList::value() gives 0 for a missing index, so a shorter list does not break the sum.
    return splitPadding ? paddingSplitValues.value(1) + paddingSplitValues.value(3) : 2 * padding;
}

int SkinElementText::verticalPadding() const
{
    return splitPadding ? paddingSplitValues.value(0) + paddingSplitValues.value(2) : 2 * padding;
}
