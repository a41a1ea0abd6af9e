/*
 * Constructs, copies and destroys the elements that have a size of their own, and gives them their
 * kind ids. Construction and copying run down the chain from SkinElement. Most classes copy by
 * default, but three have a handwritten copy constructor because a field is left out or owned
 * records must be duplicated.
 */
#include "skinelementresizable.h"

#include "skinrecords.h"
#include "skinvocabulary.h"

// Destructor and kind id of a class whose constructors are written out below.
#define SKIN_ELEMENT_KIND(Class, kindId) \
    Class::~Class() = default; \
    int Class::kind() const { return kindId; }

SkinElementResizable::SkinElementResizable(SkinSPtr skin)
    : SkinElement(skin)
{
}

// The fields are listed by hand, and the derived classes copy through this constructor. A new
// field must be added here too, or copies of all these kinds silently get its default.
SkinElementResizable::SkinElementResizable(const SkinElementResizable &other)
    : SkinElement(other)
    , width(other.width)
    , widthCSS(other.widthCSS)
    , widthUnit(other.widthUnit)
    , useWidthCSS(other.useWidthCSS)
    , height(other.height)
    , heightCSS(other.heightCSS)
    , heightUnit(other.heightUnit)
    , useHeightCSS(other.useHeightCSS)
    , imageBorderRadius(other.imageBorderRadius)
    , splitImageBorderRadius(other.splitImageBorderRadius)
    , imageBorderRadiusSplitValues(other.imageBorderRadiusSplitValues)
    , mask(other.mask)
{
}

SKIN_ELEMENT_KIND(SkinElementResizable, SkinKind::Resizeable)

SkinElementContainer::SkinElementContainer(SkinSPtr skin)
    : SkinElementResizable(skin)
{
    // Set in the body because the field is inherited. Cloners get it too, since their constructor
    // runs this one first.
    permeable = true;
}

SKIN_ELEMENT_KIND(SkinElementContainer, SkinKind::Container)

SkinElementCloner::SkinElementCloner(SkinSPtr skin)
    : SkinElementContainer(skin)
{
}

SKIN_ELEMENT_KIND(SkinElementCloner, SkinKind::Cloner)

SkinElementTimer::SkinElementTimer(SkinSPtr skin)
    : SkinElementResizable(skin)
{
    permeable = true;
}

SKIN_ELEMENT_KIND(SkinElementTimer, SkinKind::Timer)

SkinElementVideo::SkinElementVideo(SkinSPtr skin)
    : SkinElementResizable(skin)
{
}

SKIN_ELEMENT_KIND(SkinElementVideo, SkinKind::Video)

SkinElementCode::SkinElementCode(SkinSPtr skin)
    : SkinElementResizable(skin)
{
}

SkinElementCode::SkinElementCode(const SkinElementCode &other)
    : SkinElementResizable(other)
    , code(other.code)
    , codeFile(other.codeFile)
    , codeFromFile(other.codeFromFile)
    , codeProps(other.codeProps)
    , codePropsTypes(other.codePropsTypes)
    , codePropsDefaults(other.codePropsDefaults)
{
    // Creates new records, since the destructor deletes those in its lists. Copying just the
    // pointers would make both elements delete the same objects.
    for (const SkinExternalFile *file : other.codeExternalFiles)
        codeExternalFiles.append(new SkinExternalFile(*file));
    for (const SkinLocalFile *file : other.codeLocalFiles)
        codeLocalFiles.append(new SkinLocalFile(*file));
}

SkinElementCode::~SkinElementCode()
{
    // The lists hold raw pointers and wouldn't free the records themselves.
    qDeleteAll(codeExternalFiles);
    qDeleteAll(codeLocalFiles);
}

int SkinElementCode::kind() const
{
    return SkinKind::Code;
}

bool SkinElementCode::isNotInHtml5() const
{
    // Adds a condition to the base result and never takes one away.
    return SkinElement::isNotInHtml5() || id.startsWith(QLatin1StringView("_pre_"));
}

SkinElementSvg::SkinElementSvg(SkinSPtr skin)
    : SkinElementResizable(skin)
{
}

SKIN_ELEMENT_KIND(SkinElementSvg, SkinKind::Svg)

SkinElementLottie::SkinElementLottie(SkinSPtr skin)
    : SkinElementResizable(skin)
{
}

// Handwritten to leave out the preview image. The animation data is copied, so a preview can be
// made again.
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

SKIN_ELEMENT_KIND(SkinElementLottie, SkinKind::Lottie)
