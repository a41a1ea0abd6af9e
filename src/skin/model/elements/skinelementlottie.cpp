/*
 * Moves a Lottie element between memory and its skin XML node. Saving and loading both run the
 * resizable layer first and then handle the same settings, while the animation's bytes go
 * separately through writeAsset and readBytes under the key lottiefile. The counter passed to save
 * decides whether those bytes are written at all. The preview image takes no part in saving,
 * loading or copying.
 */
#include "skinelementlottie.h"

#include "fhenumtables.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinelementresizable.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

// Skin XML of the picture kinds: images, buttons, node images, vector
// images and Lottie animations, with their assets as archive entries or
// base64 text.

void SkinElementLottie::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // The base save gets counter by reference and may change it, so the test below uses the value
    // from entry. With -1 the settings are still written, but no animation data.
    const int entryCounter = counter;
    SkinElementResizable::save(node, archive, counter);
    if (entryCounter >= 0)
        writeAsset(node, "lottiefile", archive, entryName(SkinFileTexts::lottieEntry, fileBaseName), lottieData);
    // The resizable save has already put its own kind on the node, so this must follow it.
    writeElementKind(node, SkinKind::Lottie);
    node->setLottieSourceFile(lottieSourceFile);
    writeKeyword(node, "lottiehoveraction", SkinEnum::LottieHoverAction, lottieHoverAction);
    node->setLottieAutoPlay(lottieAutoPlay);
    node->setLottieLoop(lottieLoop);
    node->setLottieBackground(lottieBackground);
    node->setLottieBackwards(lottieBackwards);
    node->setLottieSpeed(lottieSpeed);
    writeKeyword(node, "lottiescaling", SkinEnum::ScalingMode, lottieScaling);
    node->setLottieAlignment(lottieAlignment);
}

void SkinElementLottie::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    readBytes(node, "lottiefile", archive, lottieData);
    lottieSourceFile = node->lottieSourceFile();
    lottieHoverAction = readKeyword(node, "lottiehoveraction", SkinEnum::LottieHoverAction, "none", 0);
    lottieAutoPlay = node->lottieAutoPlay();
    lottieLoop = node->lottieLoop();
    lottieBackground = node->lottieBackground();
    lottieBackwards = node->lottieBackwards();
    lottieSpeed = node->lottieSpeed();
    lottieScaling = readKeyword(node, "lottiescaling", SkinEnum::ScalingMode, "min", 1);
    lottieAlignment = node->lottieAlignment();
}

SkinElementLottie::SkinElementLottie(SkinSPtr skin)
    : SkinElementResizable(skin)
{
}

// A defaulted copy would take lottiePreview as well. A field added to the class must be added to
// this list too, or copies start with its in-class initial value.
SkinElementLottie::SkinElementLottie(const SkinElementLottie &other)
    : SkinElementResizable(other)
    , lottieSourceFile(other.lottieSourceFile)
    , lottieHoverAction(other.lottieHoverAction)
    , lottieAutoPlay(other.lottieAutoPlay)
    , lottieLoop(other.lottieLoop)
    , lottieBackground(other.lottieBackground)
    , lottieBackwards(other.lottieBackwards)
    , lottieSpeed(other.lottieSpeed)
    , lottieScaling(other.lottieScaling)
    , lottieAlignment(other.lottieAlignment)
    , lottieData(other.lottieData)
{
}

SkinElementLottie::~SkinElementLottie() = default;

int SkinElementLottie::kind() const
{
    return SkinKind::Lottie;
}
