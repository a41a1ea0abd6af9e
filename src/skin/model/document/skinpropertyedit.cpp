// The element property id table: kinds, copied members, further effects,
// undo footprints and merge rules of ids 0 to 201.

#include "skinpropertyedit.h"

#include "fhroundhalfaway.h"
#include "fhskinimage.h"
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
#include "skinmodel2.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

namespace {

using Ids = SkinPropertyIds;

// The element group an id belongs to.
enum class Group {
    // None matches no element and Any matches every one; each other value stands for one element
    // class. A new value needs both a range in groupOf() and a case in isOf(), because an
    // unhandled value ends in isOf() as false and its ids would then apply to nothing.
    None, Any, Resizable, Bordered, Rectangle, Text, Image, Button, Svg, External, Hotspot, Marker,
    Scrollarea, NodeImage, Cloner, Timer, Map, Video, Seekbar, Pdf, Lottie, Code,
};

// Maps an id to its group by walking down the id order. Each test gives only an upper bound, and
// the lower bound comes from the tests above having returned already, so the order of the ifs is
// part of the logic. Width, for example, fails the Anchor test, passes the HeightUnit one and
// comes out as Resizable.
Group groupOf(int id)
{
    // The gaps and the ids out of range have to go first. Further down only upper bounds are
    // compared, so an unused or sound id would be taken for a member of the next group, and
    // anything above CodeProperties would end up as Code.
    if (id == Ids::Unused64 || id == Ids::Unused100 || id == Ids::Unused153
        || (id >= Ids::SoundId && id <= Ids::SoundLoop) || id < 0 || id > Ids::CodeProperties)
        return Group::None;
    if (id <= Ids::Anchor)
        return Group::Any;
    if (id <= Ids::HeightUnit)
        return Group::Resizable;
    // Mask lies among the ids that every element has, but the member belongs to
    // SkinElementResizable. It must be picked out before the Notes range claims it as Any, which
    // would let copyFields() cast a non-resizable element to SkinElementResizable.
    if (id == Ids::Mask)
        return Group::Resizable;
    if (id <= Ids::Notes)
        return Group::Any;
    // The three radius ids sit between the border width and border color ids, yet their members
    // are declared in SkinElementRectangle and not in SkinElementAbstractRectangle. Testing them
    // after the Bordered range would let them through for bordered elements that have no such
    // members.
    if (id == Ids::BorderRadius || id == Ids::SplitBorderRadius || id == Ids::BorderRadiusSplitValues)
        return Group::Rectangle;
    if (id <= Ids::BorderColorSplitValues)
        return Group::Bordered;
    if (id <= Ids::PaddingSplitValues)
        return Group::Text;
    if (id <= Ids::ImageLazyLoading)
        return Group::Image;
    if (id <= Ids::ButtonImageActive)
        return Group::Button;
    if (id <= Ids::SvgAltText)
        return Group::Svg;
    // These follow the svg ids in number, but the image border radius members live in
    // SkinElementResizable, so other resizable kinds take them as well.
    if (id <= Ids::ImageBorderRadiusSplitValues)
        return Group::Resizable;
    if (id <= Ids::ExternalUnloadOnHide)
        return Group::External;
    if (id <= Ids::HotspotDistortDistance)
        return Group::Hotspot;
    if (id <= Ids::MarkerActiveCloneId)
        return Group::Marker;
    if (id <= Ids::ScrollbarWidth)
        return Group::Scrollarea;
    if (id <= Ids::NodeImageFov)
        return Group::NodeImage;
    if (id <= Ids::ClonerScrollToView)
        return Group::Cloner;
    if (id <= Ids::TimerRepeat)
        return Group::Timer;
    if (id <= Ids::MapFloorplanOverlayAlpha)
        return Group::Map;
    if (id <= Ids::VideoUnloadOnHide)
        return Group::Video;
    if (id <= Ids::SeekbarMediaElement)
        return Group::Seekbar;
    if (id <= Ids::PdfUnloadOnHide)
        return Group::Pdf;
    if (id <= Ids::LottieAlignment)
        return Group::Lottie;
    // Only ids above LottieAlignment and up to CodeProperties get this far, since the first test
    // has turned away everything higher.
    return Group::Code;
}

// Tells whether an element can take the ids of a group. The pointer form of dynamic_cast gives
// null instead of throwing, and it also succeeds for classes derived from the one named, so a
// group covers a class with all its subclasses. The unchecked static_casts in the rest of the code
// rely on a true result from here.
bool isOf(const SkinElement &e, Group g)
{
    const SkinElement *p = &e;
    switch (g) {
    case Group::None: return false;
    case Group::Any: return true;
    case Group::Resizable: return dynamic_cast<const SkinElementResizable *>(p);
    case Group::Bordered: return dynamic_cast<const SkinElementAbstractRectangle *>(p);
    case Group::Rectangle: return dynamic_cast<const SkinElementRectangle *>(p);
    case Group::Text: return dynamic_cast<const SkinElementText *>(p);
    case Group::Image: return dynamic_cast<const SkinElementImage *>(p);
    case Group::Button: return dynamic_cast<const SkinElementButton *>(p);
    case Group::Svg: return dynamic_cast<const SkinElementSvg *>(p);
    case Group::External: return dynamic_cast<const SkinElementExternal *>(p);
    case Group::Hotspot: return dynamic_cast<const SkinElementHotspot *>(p);
    case Group::Marker: return dynamic_cast<const SkinElementMarker *>(p);
    case Group::Scrollarea: return dynamic_cast<const SkinElementScrollarea *>(p);
    case Group::NodeImage: return dynamic_cast<const SkinElementNodeImage *>(p);
    case Group::Cloner: return dynamic_cast<const SkinElementCloner *>(p);
    case Group::Timer: return dynamic_cast<const SkinElementTimer *>(p);
    case Group::Map: return dynamic_cast<const SkinElementMap *>(p);
    case Group::Video: return dynamic_cast<const SkinElementVideo *>(p);
    case Group::Seekbar: return dynamic_cast<const SkinElementSeekbar *>(p);
    case Group::Pdf: return dynamic_cast<const SkinElementPdf *>(p);
    case Group::Lottie: return dynamic_cast<const SkinElementLottie *>(p);
    case Group::Code: return dynamic_cast<const SkinElementCode *>(p);
    }
    // The switch has no default, which lets a compiler warn about a forgotten Group value; this
    // line then answers for any value without a case.
    return false;
}

// The i-th picture of an image element, made when missing.
FhSkinImage &pictureAt(SkinElementImage &e, int i)
{
    // Fills the gap up to i with empty pictures, as the index is fixed by role and not by what
    // happens to be present. Asking for picture 2 of an empty list appends three, at 0, 1 and 2.
    while (e.images.size() <= i)
        e.images.append(FhSkinImageSPtr(new FhSkinImage));
    return *e.images[i];
}

// Copies one picture by content: the target keeps its own FhSkinImage object and gets the data
// through assign(), so its list entry is not swapped for the source's pointer. When the source has
// no picture i, an existing target picture is reset to a default one and a missing one is left
// missing. The list never gets shorter. Both elements must be image elements, as the casts are
// unchecked.
void copyPicture(const SkinElement &from, SkinElement &to, int i)
{
    const auto &s = static_cast<const SkinElementImage &>(from);
    auto &t = static_cast<SkinElementImage &>(to);
    if (i < s.images.size() && s.images[i])
        pictureAt(t, i).assign(*s.images[i]);
    else if (i < t.images.size() && t.images[i])
        t.images[i]->assign(FhSkinImage());
}

// The members an id names, copied as they are (no conversions); ids that
// name no member are missing. Both elements are of the id's kind.
template<class> struct MemberOwner;
// Takes the class out of a pointer-to-member type. The type of such a pointer names the class that
// declares the member, even when the expression is written with a derived class, so Owner is the
// declaring class and the table may name an inherited member through the subclass.
template<class Kind, class Value> struct MemberOwner<Value Kind::*> {
    using Owner = Kind;
};

// Copies any number of members in the order given, through a comma fold, with the owner class
// worked out for each one separately. The members are template arguments, so every instance is a
// plain function whose address fits in MemberCopy. The static_casts do not check anything: callers
// must have asked isOf() for the group of the id first.
template<auto... Members>
void copyFields(const SkinElement &f, SkinElement &t)
{
    ((static_cast<typename MemberOwner<decltype(Members)>::Owner &>(t).*Members =
          static_cast<const typename MemberOwner<decltype(Members)>::Owner &>(f).*Members),
     ...);
}

// Carries the picture index as a template argument, which gives it the two-parameter signature
// that MemberCopy::copy expects. The table uses 0 for the normal picture, 1 for over and 2 for
// active.
template<int Picture>
void copyPictureAt(const SkinElement &f, SkinElement &t)
{
    copyPicture(f, t, Picture);
}

// One row of the table. The copy member is a bare function pointer, so the table can be constexpr;
// the captureless lambdas of the two position unit rows convert to it too.
struct MemberCopy {
    int id;
    void (*copy)(const SkinElement &from, SkinElement &to);
};

// Rows must stay in ascending id order, because copyMembers() searches them by halving. A row
// lists more than one member where the values have to travel together: an svg id takes its
// rendered form and source file along, MapKind also sets the map id, api and clustering, and
// VideoId brings fileOrUrl. These rows serve both for setting values and for undo, so a member
// left out of a row is neither applied nor restored.
constexpr MemberCopy MemberCopies[] = {
    {Ids::ElementId, copyFields<&SkinElement::id>},
    {Ids::HighlightColor, copyFields<&SkinElement::highlightColor>},
    {Ids::PositionX, copyFields<&SkinElement::x>},
    {Ids::PositionY, copyFields<&SkinElement::y>},
    {Ids::PositionXCss, copyFields<&SkinElement::xPosCSS>},
    {Ids::PositionYCss, copyFields<&SkinElement::yPosCSS>},
    {Ids::UsePositionXCss, copyFields<&SkinElement::useXPosCSS>},
    {Ids::UsePositionYCss, copyFields<&SkinElement::useYPosCSS>},
    {Ids::PositionXUnit, [](const SkinElement &f, SkinElement &t) { t.setXUnit(f.xUnit()); }},
    {Ids::PositionYUnit, [](const SkinElement &f, SkinElement &t) { t.setYUnit(f.yUnit()); }},
    {Ids::Anchor, copyFields<&SkinElement::anchor>},
    {Ids::Width, copyFields<&SkinElementResizable::width>},
    {Ids::Height, copyFields<&SkinElementResizable::height>},
    {Ids::WidthCss, copyFields<&SkinElementResizable::widthCSS>},
    {Ids::HeightCss, copyFields<&SkinElementResizable::heightCSS>},
    {Ids::UseWidthCss, copyFields<&SkinElementResizable::useWidthCSS>},
    {Ids::UseHeightCss, copyFields<&SkinElementResizable::useHeightCSS>},
    {Ids::WidthUnit, copyFields<&SkinElementResizable::widthUnit>},
    {Ids::HeightUnit, copyFields<&SkinElementResizable::heightUnit>},
    {Ids::ScaleX, copyFields<&SkinElement::scaleX>},
    {Ids::ScaleY, copyFields<&SkinElement::scaleY>},
    {Ids::TransformOrigin, copyFields<&SkinElement::center>},
    {Ids::Angle, copyFields<&SkinElement::angle>},
    {Ids::Visible, copyFields<&SkinElement::visible>},
    {Ids::Alpha, copyFields<&SkinElement::alpha>},
    {Ids::HandCursor, copyFields<&SkinElement::handCursor>},
    {Ids::Mask, copyFields<&SkinElementResizable::mask>},
    {Ids::ZIndex, copyFields<&SkinElement::zIndex>},
    {Ids::Permeable, copyFields<&SkinElement::permeable>},
    {Ids::HotspotProxy, copyFields<&SkinElement::hotspotProxy>},
    {Ids::CssClasses, copyFields<&SkinElement::cssClasses>},
    {Ids::CssStyles, copyFields<&SkinElement::cssStyles>},
    {Ids::CssStylesInner, copyFields<&SkinElement::cssStylesInner>},
    {Ids::KeyCode, copyFields<&SkinElement::keyCode>},
    {Ids::NoTranslation, copyFields<&SkinElement::noTranslation>},
    {Ids::TabIndex, copyFields<&SkinElement::tabIndex>},
    {Ids::AriaLabel, copyFields<&SkinElement::ariaLabel>},
    {Ids::AriaDescription, copyFields<&SkinElement::ariaDescription>},
    {Ids::AriaDetails, copyFields<&SkinElement::ariaDetails>},
    {Ids::AriaRole, copyFields<&SkinElement::ariaRole>},
    {Ids::AriaHidden, copyFields<&SkinElement::ariaHidden>},
    {Ids::Notes, copyFields<&SkinElement::notes>},
    {Ids::BackgroundEnabled, copyFields<&SkinElementAbstractRectangle::backgroundEnabled>},
    {Ids::BackgroundColor, copyFields<&SkinElementAbstractRectangle::backgroundColor>},
    {Ids::BorderWidth, copyFields<&SkinElementAbstractRectangle::borderWidth>},
    {Ids::SplitBorderWidth, copyFields<&SkinElementAbstractRectangle::splitBorderWidth>},
    {Ids::BorderWidthSplitValues, copyFields<&SkinElementAbstractRectangle::borderWidthSplitValues>},
    {Ids::BorderRadius, copyFields<&SkinElementRectangle::borderRadius>},
    {Ids::SplitBorderRadius, copyFields<&SkinElementRectangle::splitBorderRadius>},
    {Ids::BorderRadiusSplitValues, copyFields<&SkinElementRectangle::borderRadiusSplitValues>},
    {Ids::BorderColor, copyFields<&SkinElementAbstractRectangle::borderColor>},
    {Ids::SplitBorderColor, copyFields<&SkinElementAbstractRectangle::splitBorderColor>},
    {Ids::BorderColorSplitValues, copyFields<&SkinElementAbstractRectangle::borderColorSplitValues>},
    {Ids::Text, copyFields<&SkinElementText::text>},
    {Ids::TextColor, copyFields<&SkinElementText::textColor>},
    {Ids::DefaultFont, copyFields<&SkinElementText::defaultFont>},
    {Ids::FontSize, copyFields<&SkinElementText::fontSize>},
    {Ids::FontWeight, copyFields<&SkinElementText::fontWeight>},
    {Ids::TextAlign, copyFields<&SkinElementText::textAlign>},
    {Ids::TextAlignVertical, copyFields<&SkinElementText::textAlignVert>},
    {Ids::WordWrap, copyFields<&SkinElementText::wordWrap>},
    {Ids::TextAutoSize, copyFields<&SkinElementText::autoSize>},
    {Ids::TextScrollbar, copyFields<&SkinElementText::scrollBar>},
    {Ids::TextElide, copyFields<&SkinElementText::elide>},
    {Ids::Padding, copyFields<&SkinElementText::padding>},
    {Ids::SplitPadding, copyFields<&SkinElementText::splitPadding>},
    {Ids::PaddingSplitValues, copyFields<&SkinElementText::paddingSplitValues>},
    {Ids::ImageNormal, copyPictureAt<0>},
    {Ids::ImageFirstFrame, copyFields<&SkinElementImage::firstFrame>},
    {Ids::ImageFormat, copyFields<&SkinElementImage::imageFormat>},
    {Ids::ImageQuality, copyFields<&SkinElementImage::quality>},
    {Ids::ImageAltText, copyFields<&SkinElementImage::altText>},
    {Ids::ImageLazyLoading, copyFields<&SkinElementImage::lazyLoading>},
    {Ids::ButtonImageOver, copyPictureAt<1>},
    {Ids::ButtonImageActive, copyPictureAt<2>},
    {Ids::SvgNormal, copyFields<&SkinElementSvg::svgNormal, &SkinElementSvg::renderedNormal,
                                &SkinElementSvg::imageNormalSourceFile>},
    {Ids::SvgOver, copyFields<&SkinElementSvg::svgOver, &SkinElementSvg::renderedOver,
                              &SkinElementSvg::imageOverSourceFile>},
    {Ids::SvgActive, copyFields<&SkinElementSvg::svgActive, &SkinElementSvg::renderedActive,
                                &SkinElementSvg::imageActiveSourceFile>},
    {Ids::SvgFirstFrame, copyFields<&SkinElementSvg::firstFrame>},
    {Ids::SvgAltText, copyFields<&SkinElementSvg::altText>},
    {Ids::ImageBorderRadius, copyFields<&SkinElementResizable::imageBorderRadius>},
    {Ids::SplitImageBorderRadius, copyFields<&SkinElementResizable::splitImageBorderRadius>},
    {Ids::ImageBorderRadiusSplitValues, copyFields<&SkinElementResizable::imageBorderRadiusSplitValues>},
    {Ids::ExternalUrl, copyFields<&SkinElementExternal::url>},
    {Ids::ExternalScaling, copyFields<&SkinElementExternal::externalScaling>},
    {Ids::ExternalEnlarge, copyFields<&SkinElementExternal::externalEnlarge>},
    {Ids::ExternalClip, copyFields<&SkinElementExternal::externalClip>},
    {Ids::ExternalScrollbars, copyFields<&SkinElementExternal::externalScrollbars>},
    {Ids::ExternalAlignment, copyFields<&SkinElementExternal::externalAlignment>},
    {Ids::ExternalAltText, copyFields<&SkinElementExternal::altText>},
    {Ids::ExternalUnloadOnHide, copyFields<&SkinElementExternal::unloadOnHide>},
    {Ids::HotspotDistort, copyFields<&SkinElementHotspot::distort>},
    {Ids::HotspotDistortDistance, copyFields<&SkinElementHotspot::distortDistance>},
    {Ids::MarkerNodeId, copyFields<&SkinElementMarker::nodeId>},
    {Ids::MarkerNormalCloneId, copyFields<&SkinElementMarker::normalCloneId>},
    {Ids::MarkerActiveCloneId, copyFields<&SkinElementMarker::activeCloneId>},
    {Ids::ScrollareaInnerWidth, copyFields<&SkinElementScrollarea::innerWidth>},
    {Ids::ScrollareaInnerHeight, copyFields<&SkinElementScrollarea::innerHeight>},
    {Ids::ScrollareaInnerWidthCss, copyFields<&SkinElementScrollarea::innerWidthCss>},
    {Ids::ScrollareaInnerHeightCss, copyFields<&SkinElementScrollarea::innerHeightCss>},
    {Ids::ScrollareaInnerWidthUnit, copyFields<&SkinElementScrollarea::innerWidthUnit>},
    {Ids::ScrollareaInnerHeightUnit, copyFields<&SkinElementScrollarea::innerHeightUnit>},
    {Ids::ScrollareaAlignment, copyFields<&SkinElementScrollarea::alignment>},
    {Ids::ScrollareaHorizontalScrollbar, copyFields<&SkinElementScrollarea::horizontalScrollbar>},
    {Ids::ScrollareaVerticalScrollbar, copyFields<&SkinElementScrollarea::verticalScrollbar>},
    {Ids::ScrollbarForeground, copyFields<&SkinElementScrollarea::scrollbarForeground>},
    {Ids::ScrollbarBackground, copyFields<&SkinElementScrollarea::scrollbarBackground>},
    {Ids::ScrollbarCorner, copyFields<&SkinElementScrollarea::scrollbarsCorner>},
    {Ids::ScrollbarWidth, copyFields<&SkinElementScrollarea::scrollbarsWidth>},
    {Ids::NodeImageNodeId, copyFields<&SkinElementNodeImage::nodeImageNodeId>},
    {Ids::NodeImageThumbnailType, copyFields<&SkinElementNodeImage::nodeImageThumbnailType>},
    {Ids::NodeImageView, copyFields<&SkinElementNodeImage::nodeImageView>},
    {Ids::NodeImagePan, copyFields<&SkinElementNodeImage::nodeImagePan>},
    {Ids::NodeImageTilt, copyFields<&SkinElementNodeImage::nodeImageTilt>},
    {Ids::NodeImageRoll, copyFields<&SkinElementNodeImage::nodeImageRoll>},
    {Ids::NodeImageFov, copyFields<&SkinElementNodeImage::nodeImageFov>},
    {Ids::ClonerDirection, copyFields<&SkinElementCloner::clonerDirection>},
    {Ids::ClonerInvert, copyFields<&SkinElementCloner::clonerInvert>},
    {Ids::ClonerInvertOrder, copyFields<&SkinElementCloner::clonerInvertOrder>},
    {Ids::ClonerAutoSize, copyFields<&SkinElementCloner::clonerAutoSize>},
    {Ids::ClonerCenter, copyFields<&SkinElementCloner::clonerCenter>},
    {Ids::ClonerTransition, copyFields<&SkinElementCloner::clonerTransition>},
    {Ids::ClonerTransitionTime, copyFields<&SkinElementCloner::clonerTransitionTime>},
    {Ids::ClonerRepeat, copyFields<&SkinElementCloner::clonerRepeat>},
    {Ids::ClonerRepeatUnit, copyFields<&SkinElementCloner::clonerRepeatUnit>},
    {Ids::ClonerSource, copyFields<&SkinElementCloner::clonerSource>},
    {Ids::ClonerFilterTags, copyFields<&SkinElementCloner::clonerFilterTags>},
    {Ids::ClonerFilterHotspotSkinId, copyFields<&SkinElementCloner::clonerFilterHsSkinId>},
    {Ids::ClonerTitles, copyFields<&SkinElementCloner::clonerTableContent>},
    {Ids::ClonerExpose, copyFields<&SkinElementCloner::clonerExpose>},
    {Ids::ClonerExposeDescription, copyFields<&SkinElementCloner::clonerExposeDescription>},
    {Ids::ClonerInheritTags, copyFields<&SkinElementCloner::clonerInheritTags>},
    {Ids::ClonerSkipEmpty, copyFields<&SkinElementCloner::clonerSkipEmpty>},
    {Ids::ClonerScrollToView, copyFields<&SkinElementCloner::clonerScrollToView>},
    {Ids::TimerTimeout, copyFields<&SkinElementTimer::timeout>},
    {Ids::TimerType, copyFields<&SkinElementTimer::timerStart>},
    {Ids::TimerRepeat, copyFields<&SkinElementTimer::timerRepeat>},
    {Ids::MapKind, copyFields<&SkinElementMap::isFloorplan, &SkinElementMap::mapId, &SkinElementMap::mapApi,
                              &SkinElementMap::markerClustering>},
    {Ids::MapApiKey, copyFields<&SkinElementMap::apiKey>},
    {Ids::MapId, copyFields<&SkinElementMap::mapId>},
    {Ids::MapApi, copyFields<&SkinElementMap::mapApi>},
    {Ids::MapInitialZoom, copyFields<&SkinElementMap::mapInitZoom>},
    {Ids::MapDisable3d, copyFields<&SkinElementMap::disable3D>},
    {Ids::MapFractionalZoom, copyFields<&SkinElementMap::fractionalZoom>},
    {Ids::MapControls, copyFields<&SkinElementMap::mapControls>},
    {Ids::MapSimpleFloorplan, copyFields<&SkinElementMap::simpleFloorplan>},
    {Ids::MapCenterNode, copyFields<&SkinElementMap::mapCenterNode>},
    {Ids::MapSwitchFloorplans, copyFields<&SkinElementMap::mapSwitchFloorplans>},
    {Ids::MapRadarEnabled, copyFields<&SkinElementMap::radarEnabled>},
    {Ids::MapRadarColor, copyFields<&SkinElementMap::radarColor>},
    {Ids::MapRadarSize, copyFields<&SkinElementMap::radarSize>},
    {Ids::MapMarkerClustering, copyFields<&SkinElementMap::markerClustering>},
    {Ids::MapMarkerCloneId, copyFields<&SkinElementMap::mapMarkerCloneId>},
    {Ids::MapPinOrder, copyFields<&SkinElementMap::mapPinOrder>},
    {Ids::MapFloorplanAlignment, copyFields<&SkinElementMap::floorplanAlignment>},
    {Ids::MapUnloadOnHide, copyFields<&SkinElementMap::unloadOnHide>},
    {Ids::MapFloorplanOverlay, copyFields<&SkinElementMap::floorplanOverlay>},
    {Ids::MapFloorplanOverlayAlpha, copyFields<&SkinElementMap::floorplanOverlayAlpha>},
    {Ids::VideoType, copyFields<&SkinElementVideo::videoType>},
    {Ids::VideoFileOrUrl, copyFields<&SkinElementVideo::fileOrUrl>},
    {Ids::VideoId, copyFields<&SkinElementVideo::videoId, &SkinElementVideo::fileOrUrl>},
    {Ids::VideoPosterFile, copyFields<&SkinElementVideo::posterFile>},
    {Ids::VideoAutoplay, copyFields<&SkinElementVideo::autoplay>},
    {Ids::VideoControls, copyFields<&SkinElementVideo::videoControls>},
    {Ids::VideoLoop, copyFields<&SkinElementVideo::loop>},
    {Ids::VideoMuted, copyFields<&SkinElementVideo::muted>},
    {Ids::VideoUnloadOnHide, copyFields<&SkinElementVideo::unloadOnHide>},
    {Ids::SeekbarDownloadProgressColor, copyFields<&SkinElementSeekbar::downloadProgressColor>},
    {Ids::SeekbarPlaybackProgressColor, copyFields<&SkinElementSeekbar::playbackProgressColor>},
    {Ids::SeekbarPlayheadEnabled, copyFields<&SkinElementSeekbar::playheadEnabled>},
    {Ids::SeekbarPlayheadColor, copyFields<&SkinElementSeekbar::playheadColor>},
    {Ids::SeekbarPlayheadSize, copyFields<&SkinElementSeekbar::playheadSize>},
    {Ids::SeekbarMediaElement, copyFields<&SkinElementSeekbar::mediaElement>},
    {Ids::PdfFile, copyFields<&SkinElementPdf::pdfFile>},
    {Ids::PdfToolbar, copyFields<&SkinElementPdf::pdfToolbar>},
    {Ids::PdfSidebar, copyFields<&SkinElementPdf::pdfSidebar>},
    {Ids::PdfTextSearch, copyFields<&SkinElementPdf::pdfTextSearch>},
    {Ids::PdfAllowFullscreen, copyFields<&SkinElementPdf::pdfAllowFullscreen>},
    {Ids::PdfAllowPrinting, copyFields<&SkinElementPdf::pdfAllowPrinting>},
    {Ids::PdfTools, copyFields<&SkinElementPdf::pdfTools>},
    {Ids::PdfEnableLinks, copyFields<&SkinElementPdf::pdfEnableLinks>},
    {Ids::PdfStartPage, copyFields<&SkinElementPdf::pdfStartPage>},
    {Ids::PdfUnloadOnHide, copyFields<&SkinElementPdf::unloadOnHide>},
    {Ids::LottieAnimation, copyFields<&SkinElementLottie::lottieSourceFile, &SkinElementLottie::lottieData,
                                      &SkinElementLottie::lottiePreview>},
    {Ids::LottieAutoPlay, copyFields<&SkinElementLottie::lottieAutoPlay>},
    {Ids::LottieLoop, copyFields<&SkinElementLottie::lottieLoop>},
    {Ids::LottieHoverAction, copyFields<&SkinElementLottie::lottieHoverAction>},
    {Ids::LottieBackground, copyFields<&SkinElementLottie::lottieBackground>},
    {Ids::LottieBackwards, copyFields<&SkinElementLottie::lottieBackwards>},
    {Ids::LottieSpeed, copyFields<&SkinElementLottie::lottieSpeed>},
    {Ids::LottieScaling, copyFields<&SkinElementLottie::lottieScaling>},
    {Ids::LottieAlignment, copyFields<&SkinElementLottie::lottieAlignment>},
    {Ids::Code, copyFields<&SkinElementCode::code>},
    {Ids::CodeFile, copyFields<&SkinElementCode::codeFile>},
    {Ids::CodeFromFile, copyFields<&SkinElementCode::codeFromFile>},
    {Ids::CodeProperties, copyFields<&SkinElementCode::codeProps, &SkinElementCode::codePropsTypes,
                                     &SkinElementCode::codePropsDefaults>},
};

// Runs at compile time for the static_assert below. It checks order and forbidden ids, but not
// that each id has a row: an id without one still compiles, and copyMembers() then does nothing
// for it. Adding an id therefore means adding its row by hand.
constexpr bool idsAscendAndNameSomething()
{
    // Starts below zero so that a first row with id 0 passes the test for an id at or below the
    // last one.
    int last = -1;
    for (const MemberCopy &m : MemberCopies) {
        // The less-or-equal test catches duplicates as well as wrong order. The list of excluded
        // ids repeats the one at the top of groupOf(), so a change to one has to be made in the
        // other.
        if (m.id <= last || m.id > Ids::CodeProperties || m.id == Ids::Unused64 || m.id == Ids::Unused100
            || m.id == Ids::Unused153 || (m.id >= Ids::SoundId && m.id <= Ids::SoundLoop) || !m.copy)
            return false;
        last = m.id;
    }
    return true;
}
static_assert(idsAscendAndNameSomething(), "one row per element id, in id order, none for unused or sound ids");

// Copies only what the row of the id names, without conversions or side effects. It does not check
// the kind of either element; apply(), restore() and absorb() do that before they call it.
void copyMembers(int id, const SkinElement &f, SkinElement &t)
{
    const auto *row = std::lower_bound(std::begin(MemberCopies), std::end(MemberCopies), id,
                                       [](const MemberCopy &m, int wanted) { return m.id < wanted; });
    // lower_bound() returns the first row whose id is not below the one wanted, so an unused id
    // lands on the row after the gap. Without the equality test that neighbour's members would be
    // copied instead.
    if (row != std::end(MemberCopies) && row->id == id)
        row->copy(f, t);
}

// Ids whose apply() may change members beyond their own.
QList<int> footprint(int id)
{
    // Has to mirror apply(): restore() puts back just the ids listed here, so an extra member that
    // apply() starts to change must be added or undo will leave it altered. The id itself is in
    // every list, and all ids of a list belong to the same group, which is why a single isOf()
    // test in restore() is enough.
    switch (id) {
    case Ids::PositionXUnit: return {Ids::PositionXUnit, Ids::PositionX};
    case Ids::PositionYUnit: return {Ids::PositionYUnit, Ids::PositionY};
    case Ids::Anchor: return {Ids::Anchor, Ids::PositionX, Ids::PositionY};
    // With the aspect ratio locked, setting one side moves the other. Both are listed whether or
    // not the lock was on, so undo does not need to know its state at the time of the edit.
    case Ids::Width: case Ids::Height: return {Ids::Width, Ids::Height};
    case Ids::WidthUnit: return {Ids::WidthUnit, Ids::Width};
    case Ids::HeightUnit: return {Ids::HeightUnit, Ids::Height};
    case Ids::SplitBorderWidth: return {Ids::SplitBorderWidth, Ids::BorderWidth, Ids::BorderWidthSplitValues};
    case Ids::SplitBorderRadius: return {Ids::SplitBorderRadius, Ids::BorderRadius, Ids::BorderRadiusSplitValues};
    case Ids::SplitBorderColor: return {Ids::SplitBorderColor, Ids::BorderColor, Ids::BorderColorSplitValues};
    case Ids::SplitPadding: return {Ids::SplitPadding, Ids::Padding, Ids::PaddingSplitValues};
    case Ids::SplitImageBorderRadius:
        return {Ids::SplitImageBorderRadius, Ids::ImageBorderRadius, Ids::ImageBorderRadiusSplitValues};
    case Ids::ScrollareaInnerWidthUnit: return {Ids::ScrollareaInnerWidthUnit, Ids::ScrollareaInnerWidth};
    case Ids::ScrollareaInnerHeightUnit: return {Ids::ScrollareaInnerHeightUnit, Ids::ScrollareaInnerHeight};
    case Ids::ClonerDirection: return {Ids::ClonerDirection, Ids::ClonerRepeatUnit};
    // Changing the type clears file, id and poster in apply(), so undo has to bring back all three
    // along with the type.
    case Ids::VideoType: return {Ids::VideoType, Ids::VideoFileOrUrl, Ids::VideoId, Ids::VideoPosterFile};
    default: return {id};
    }
}

// Tells which edits call for a new node image preview. Width and Height belong to all resizable
// elements, so a true result says nothing about the element's kind and the node image check still
// has to be made.
bool rendersNodePreview(int id)
{
    return id == Ids::Width || id == Ids::Height || (id >= Ids::NodeImageNodeId && id <= Ids::NodeImageFov);
}

// One of the five split toggles: the flag from the carrier, then either the
// four per-side values from the target's own single value, or the single
// value from the target's first per-side value.
template<class Kind, class Value>
void splitToggle(const SkinElement &carrier, SkinElement &target, bool Kind::*flag, Value Kind::*single,
                 QList<Value> Kind::*split)
{
    const auto &c = static_cast<const Kind &>(carrier);
    auto &t = static_cast<Kind &>(target);
    // Only the flag comes from the carrier. The values are built from the target's own members, so
    // several elements switched together keep their different widths, radii or colors.
    t.*flag = c.*flag;
    // Switching on fills all four sides from the single value and replaces any older per-side
    // list: a border width of 3 gives 3, 3, 3, 3. Switching off takes the first side, so 1, 2, 3,
    // 4 becomes 1; the list itself stays in place. With an empty list there is no first side and
    // the single value remains as it was.
    if (t.*flag)
        t.*split = QList<Value>{t.*single, t.*single, t.*single, t.*single};
    else if (!(t.*split).isEmpty())
        t.*single = (t.*split).first();
}

// Width or height unit: the size follows into the new unit.
void changeSizeUnit(SkinElementResizable &t, bool horizontal, int unit)
{
    // References to the element's own members, so the code below serves both directions. Writing
    // stored changes the element at once, which means setWidth() or setHeight() at the end already
    // run with the new unit in place.
    int &stored = horizontal ? t.widthUnit : t.heightUnit;
    float &size = horizontal ? t.width : t.height;
    stored = unit;
    if (unit == 4) // CSS: the size is not used
        return;
    // Percentages refer to the pixel size of the parent element. An element without one asks its
    // own parentPixelWidth() or parentPixelHeight() for the reference size.
    const SkinElementSPtr parent = t.parentElement();
    const float parentPixels = parent ? (horizontal ? parent->pixelWidth() : parent->pixelHeight())
                                      : (horizontal ? t.parentPixelWidth() : t.parentPixelHeight());
    float value;
    // Unit 1 holds a percentage of the parent: 200 pixels in a parent of 800 become 25, and the
    // other way 800 * 25 / 100 gives 200 again. The percentage keeps its fraction while the pixel
    // value goes through fhRoundHalfAway(). The division is done in float and only the
    // multiplication by 100 in double, so moving the cast can change the last digits of the
    // result.
    if (unit == 1)
        value = float(double(size / parentPixels) * 100);
    else
        value = float(fhRoundHalfAway(double(parentPixels) * size / 100));
    if (horizontal)
        t.setWidth(value, true);
    else
        t.setHeight(value, true);
}

void changeInnerUnit(SkinElementScrollarea &t, bool horizontal, int unit)
{
    // Converts the inner size against the scroll area's own width or height, where
    // changeSizeUnit() works against the parent. The result is written straight into the member,
    // without a setter.
    int &stored = horizontal ? t.innerWidthUnit : t.innerHeightUnit;
    float &inner = horizontal ? t.innerWidth : t.innerHeight;
    const float own = horizontal ? t.width : t.height;
    // If the old or the new unit is 4 or 5 the number is left alone and only the unit changes.
    // This needs the old unit, and stored refers to the element's member, so the new unit must not
    // be written before this point.
    const bool special = [](int u) { return u == 4 || u == 5; }(stored) || unit == 4 || unit == 5;
    if (!special) {
        // An inner width of 800 in an area 400 wide becomes 200 percent, and back again 400 * 200
        // / 100 is 800. A size of 0 would divide by zero, so the inner value then stays as it is.
        if (unit == 1)
            inner = own != 0 ? inner / own * 100 : inner;
        else
            inner = float(fhRoundHalfAway(double(own) * inner / 100));
    }
    stored = unit;
}

void renderPreview(SkinElement &target)
{
    // The cast filters out the other resizable elements that arrive here after a width or height
    // edit; for them nothing happens. The timestamp is renewed together with the picture, and
    // restore() puts both back together.
    if (auto *nodeImage = dynamic_cast<SkinElementNodeImage *>(&target)) {
        nodeImage->updatePreview();
        nodeImage->timestamp = QDateTime::currentDateTime();
    }
}

} // namespace

namespace SkinPropertyEdit {

// Both elements have to be of the id's group, as the value is read from one and written to the
// other. In a mixed selection this skips targets that lack the member, and ids of group None apply
// to nothing.
bool applies(int id, const SkinElement &carrier, const SkinElement &target)
{
    const Group g = groupOf(id);
    return isOf(carrier, g) && isOf(target, g);
}

// Sets one property on the target from the carrier, an element that holds the new value in its own
// members. Most ids are plain copies through the table. The cases above the default are those that
// convert a value, change further members or go through a setter, and the further members must be
// listed in footprint().
void apply(int id, const SkinElement &carrier, SkinElement &target, const SkinModel2 &model)
{
    // A mismatch is skipped silently. This test is also what permits the unchecked static_casts in
    // all the cases that follow.
    if (!applies(id, carrier, target))
        return;
    switch (id) {
    // The new position is read from the carrier's cachedX() and not from its x. The PositionX row
    // of the table copies x to x and serves restore(), so letting this id fall through to the
    // default would read a different value from the carrier.
    case Ids::PositionX: target.x = carrier.cachedX(); break;
    case Ids::PositionY: target.y = carrier.cachedY(); break;
    // Goes through changeXUnit(), which may adjust x as well, as footprint() allows for. Undo uses
    // the plain setXUnit() from the table and copies the old x itself, so no conversion runs a
    // second time.
    case Ids::PositionXUnit: target.changeXUnit(carrier.xUnit()); break;
    case Ids::PositionYUnit: target.changeYUnit(carrier.yUnit()); break;
    case Ids::Anchor: target.setAnchor(carrier.anchor); break;
    case Ids::Width:
    case Ids::Height: {
        const auto &c = static_cast<const SkinElementResizable &>(carrier);
        auto &t = static_cast<SkinElementResizable &>(target);
        const bool horizontal = id == Ids::Width;
        if (horizontal)
            t.setWidth(c.width, true);
        else
            t.setHeight(c.height, true);
        // The other side follows the ratio the panel took from the active element.
        if (model.aspectRatioLocked && c.aspectRatio != 0) {
            // Runs after setWidth() or setHeight() because it starts from the target's resulting
            // pixel size, which also covers sizes kept in percent. The ratio is width divided by
            // height and comes from the carrier, so all targets get the same one. With 1.5, a
            // width of 300 gives a height of 200, and a width of 100 gives 66 since the fraction
            // is cut off. A ratio of 0 is excluded above, as the first branch divides by it.
            if (horizontal)
                t.setHeightPixels(int(std::trunc(t.pixelWidth() / c.aspectRatio)));
            else
                t.setWidthPixels(int(std::trunc(t.pixelHeight() * c.aspectRatio)));
        }
        break;
    }
    case Ids::WidthUnit:
        // The carrier supplies just the unit. The size that gets converted is the target's own,
        // measured against the target's own parent.
        changeSizeUnit(static_cast<SkinElementResizable &>(target), true,
                       static_cast<const SkinElementResizable &>(carrier).widthUnit);
        break;
    case Ids::HeightUnit:
        changeSizeUnit(static_cast<SkinElementResizable &>(target), false,
                       static_cast<const SkinElementResizable &>(carrier).heightUnit);
        break;
    case Ids::SplitBorderWidth:
        // Kind is deduced from all three member pointers, so flag, single value and list must be
        // declared in the same class; otherwise the call does not compile. The same holds for the
        // four toggles below.
        splitToggle(carrier, target, &SkinElementAbstractRectangle::splitBorderWidth,
                    &SkinElementAbstractRectangle::borderWidth, &SkinElementAbstractRectangle::borderWidthSplitValues);
        break;
    case Ids::SplitBorderRadius:
        splitToggle(carrier, target, &SkinElementRectangle::splitBorderRadius, &SkinElementRectangle::borderRadius,
                    &SkinElementRectangle::borderRadiusSplitValues);
        break;
    case Ids::SplitBorderColor:
        splitToggle(carrier, target, &SkinElementAbstractRectangle::splitBorderColor,
                    &SkinElementAbstractRectangle::borderColor, &SkinElementAbstractRectangle::borderColorSplitValues);
        break;
    case Ids::SplitPadding:
        splitToggle(carrier, target, &SkinElementText::splitPadding, &SkinElementText::padding,
                    &SkinElementText::paddingSplitValues);
        break;
    case Ids::SplitImageBorderRadius:
        splitToggle(carrier, target, &SkinElementResizable::splitImageBorderRadius,
                    &SkinElementResizable::imageBorderRadius, &SkinElementResizable::imageBorderRadiusSplitValues);
        break;
    case Ids::ScrollareaInnerWidthUnit:
        changeInnerUnit(static_cast<SkinElementScrollarea &>(target), true,
                        static_cast<const SkinElementScrollarea &>(carrier).innerWidthUnit);
        break;
    case Ids::ScrollareaInnerHeightUnit:
        changeInnerUnit(static_cast<SkinElementScrollarea &>(target), false,
                        static_cast<const SkinElementScrollarea &>(carrier).innerHeightUnit);
        break;
    case Ids::ClonerDirection: {
        auto &t = static_cast<SkinElementCloner &>(target);
        // The direction is stored first because the repeat unit is matched against the new value.
        // Unit 3 turns into 2 when the direction becomes 0, and 2 into 3 when it becomes 1; other
        // units and fitting pairs are left alone.
        t.clonerDirection = static_cast<const SkinElementCloner &>(carrier).clonerDirection;
        // Rows repeat horizontal cloners, columns vertical ones.
        if (t.clonerRepeatUnit == 3 && t.clonerDirection == 0)
            t.clonerRepeatUnit = 2;
        else if (t.clonerRepeatUnit == 2 && t.clonerDirection == 1)
            t.clonerRepeatUnit = 3;
        break;
    }
    case Ids::VideoType: {
        auto &t = static_cast<SkinElementVideo &>(target);
        t.videoType = static_cast<const SkinElementVideo &>(carrier).videoType;
        // File, id and poster are emptied even if the type stays the same, and values the carrier
        // may hold for them are ignored. Undo gets them back through footprint().
        t.fileOrUrl.clear();
        t.videoId.clear();
        t.posterFile.clear();
        break;
    }
    default:
        copyMembers(id, carrier, target);
        break;
    }
    // Comes after the switch so that the preview is made from the new size or view and not from
    // the old one.
    if (rendersNodePreview(id))
        renderPreview(target);
}

// Undoes one id by copying from a snapshot taken before the edit, such as snapshotOf() makes. It
// uses table copies and not apply(), so unit conversion, ratio and clearing do not run again; the
// stored results are simply put back.
void restore(int id, const SkinElement &snapshot, SkinElement &target)
{
    if (!isOf(snapshot, groupOf(id)) || !isOf(target, groupOf(id)))
        return;
    // Undoing a locked width edit, for instance, copies Width and Height, which removes the height
    // that the ratio had produced.
    for (const int member : footprint(id))
        copyMembers(member, snapshot, target);
    if (rendersNodePreview(id)) {
        auto &t = static_cast<SkinElementNodeImage &>(target);
        if (auto *s = dynamic_cast<const SkinElementNodeImage *>(&snapshot)) {
            // The old preview is taken from the snapshot and updatePreview() is not called. Its
            // timestamp has to go back too, since renderPreview() had set it to the time of the
            // edit.
            copyPicture(*s, t, 0);
            t.timestamp = s->timestamp;
        }
    }
}

// Tells whether repeated edits of an id may be joined into one. Of the ids with a footprint wider
// than themselves just Width and Height qualify; unit changes, split toggles, Anchor,
// ClonerDirection and VideoType stay separate steps.
bool merges(int id)
{
    // Pairs of first and last id, both included, built once on the first call. The gaps matter:
    // SplitBorderWidth lies between two ranges and so does not merge. An id inserted inside a
    // range becomes mergeable without any edit here, so check this list when ids are added.
    static const QList<QPair<int, int>> ranges{
        {Ids::ElementId, Ids::ElementId}, {Ids::PositionX, Ids::PositionYCss}, {Ids::Width, Ids::HeightCss},
        {Ids::ScaleX, Ids::ZIndex}, {Ids::HotspotProxy, Ids::KeyCode}, {Ids::TabIndex, Ids::TabIndex},
        {Ids::BackgroundEnabled, Ids::BorderWidth}, {Ids::BorderWidthSplitValues, Ids::BorderRadius},
        {Ids::BorderRadiusSplitValues, Ids::BorderColor}, {Ids::BorderColorSplitValues, Ids::TextColor},
        {Ids::FontSize, Ids::FontSize}, {Ids::Padding, Ids::Padding},
        {Ids::PaddingSplitValues, Ids::PaddingSplitValues}, {Ids::ImageFirstFrame, Ids::ImageAltText},
        {Ids::SvgFirstFrame, Ids::ImageBorderRadius}, {Ids::ImageBorderRadiusSplitValues, Ids::MarkerActiveCloneId},
        {Ids::ScrollareaInnerWidth, Ids::ScrollareaInnerHeight},
        {Ids::ScrollareaAlignment, Ids::ScrollareaVerticalScrollbar}, {Ids::ScrollbarWidth, Ids::ScrollbarWidth},
        {Ids::NodeImagePan, Ids::NodeImageFov}, {Ids::ClonerTransitionTime, Ids::ClonerRepeat},
        {Ids::ClonerFilterHotspotSkinId, Ids::ClonerFilterHotspotSkinId},
        {Ids::ClonerExposeDescription, Ids::ClonerExposeDescription}, {Ids::TimerTimeout, Ids::TimerRepeat},
        {Ids::MapApiKey, Ids::MapApiKey}, {Ids::MapInitialZoom, Ids::MapInitialZoom},
        {Ids::MapRadarSize, Ids::MapRadarSize}, {Ids::MapFloorplanOverlayAlpha, Ids::MapFloorplanOverlayAlpha},
        {Ids::VideoFileOrUrl, Ids::VideoPosterFile}, {Ids::SeekbarPlayheadSize, Ids::SeekbarPlayheadSize},
        {Ids::PdfStartPage, Ids::PdfStartPage}, {Ids::LottieLoop, Ids::LottieLoop},
        {Ids::LottieSpeed, Ids::LottieSpeed}, {Ids::Code, Ids::Code},
    };
    for (const auto &[from, to] : ranges) {
        if (id >= from && id <= to)
            return true;
    }
    return false;
}

// Folds a newer edit into an older carrier, which then holds the latest value for a later apply().
// False means that the older carrier was not touched and the newer edit has to remain an edit of
// its own.
bool absorb(int id, const SkinElement &newer, SkinElement &older)
{
    if (!merges(id) || !applies(id, newer, older))
        return false;
    switch (id) {
    // Hands on the cached position because that is what apply() reads from a carrier. The table
    // row would move x instead and could leave the older carrier's cached value behind.
    case Ids::PositionX: older.setCachedX(newer.cachedX()); return true;
    case Ids::PositionY: older.setCachedY(newer.cachedY()); return true;
    // The VideoId row copies fileOrUrl too. Two id edits are joined only when that second value is
    // equal in both, so a change of file or address is not swallowed by the merge. The test must
    // come before copyMembers(), after which the two would no longer differ.
    case Ids::VideoId:
        if (static_cast<const SkinElementVideo &>(newer).fileOrUrl
            != static_cast<const SkinElementVideo &>(older).fileOrUrl)
            return false;
        break;
    default:
        break;
    }
    copyMembers(id, newer, older);
    return true;
}

// Tells whether an edit can change the outcome of the skin's warnings. The first four ids concern
// element ids or references to clones and count whatever the target is.
bool affectsWarnings(int id, const SkinElement &target)
{
    switch (id) {
    case Ids::ElementId:
    case Ids::MarkerNormalCloneId:
    case Ids::MarkerActiveCloneId:
    case Ids::MapMarkerCloneId:
        return true;
    // The file ids count only for a target that really has the member, because apply() leaves
    // other kinds in a mixed selection unchanged.
    case Ids::VideoFileOrUrl:
    case Ids::VideoPosterFile:
        return isOf(target, Group::Video);
    case Ids::PdfFile:
        return isOf(target, Group::Pdf);
    default:
        return false;
    }
}

SkinElementSPtr snapshotOf(const SkinElement &e)
{
    // The first cast that succeeds decides which copy constructor runs. If a base class were
    // tested before a derived one, the copy would lose the derived members, isOf() would then
    // refuse it in restore(), and undo of those ids would do nothing. A new element class needs
    // its own branch here for the same reason.
    SkinElement *copy = nullptr;
    // Every kind before the kinds it derives from.
    if (auto *k = dynamic_cast<const SkinElementText *>(&e)) copy = new SkinElementText(*k);
    else if (auto *k = dynamic_cast<const SkinElementCloner *>(&e)) copy = new SkinElementCloner(*k);
    else if (auto *k = dynamic_cast<const SkinElementContainer *>(&e)) copy = new SkinElementContainer(*k);
    else if (auto *k = dynamic_cast<const SkinElementScrollarea *>(&e)) copy = new SkinElementScrollarea(*k);
    else if (auto *k = dynamic_cast<const SkinElementExternal *>(&e)) copy = new SkinElementExternal(*k);
    else if (auto *k = dynamic_cast<const SkinElementSeekbar *>(&e)) copy = new SkinElementSeekbar(*k);
    else if (auto *k = dynamic_cast<const SkinElementNodeImage *>(&e)) copy = new SkinElementNodeImage(*k);
    else if (auto *k = dynamic_cast<const SkinElementMap *>(&e)) copy = new SkinElementMap(*k);
    else if (auto *k = dynamic_cast<const SkinElementPdf *>(&e)) copy = new SkinElementPdf(*k);
    else if (auto *k = dynamic_cast<const SkinElementRectangle *>(&e)) copy = new SkinElementRectangle(*k);
    else if (auto *k = dynamic_cast<const SkinElementButton *>(&e)) copy = new SkinElementButton(*k);
    else if (auto *k = dynamic_cast<const SkinElementImage *>(&e)) copy = new SkinElementImage(*k);
    else if (auto *k = dynamic_cast<const SkinElementSvg *>(&e)) copy = new SkinElementSvg(*k);
    else if (auto *k = dynamic_cast<const SkinElementLottie *>(&e)) {
        // The element copy starts without its preview; undo must put it back.
        auto *lottie = new SkinElementLottie(*k);
        // The LottieAnimation row copies the preview together with the source file and data, so a
        // snapshot without it would make restore() overwrite the target's preview.
        lottie->lottiePreview = k->lottiePreview;
        copy = lottie;
    }
    else if (auto *k = dynamic_cast<const SkinElementHotspot *>(&e)) copy = new SkinElementHotspot(*k);
    else if (auto *k = dynamic_cast<const SkinElementMarker *>(&e)) copy = new SkinElementMarker(*k);
    else if (auto *k = dynamic_cast<const SkinElementTimer *>(&e)) copy = new SkinElementTimer(*k);
    else if (auto *k = dynamic_cast<const SkinElementVideo *>(&e)) copy = new SkinElementVideo(*k);
    else if (auto *k = dynamic_cast<const SkinElementCode *>(&e)) copy = new SkinElementCode(*k);
    else if (auto *k = dynamic_cast<const SkinElementResizable *>(&e)) copy = new SkinElementResizable(*k);
    else copy = new SkinElement(e); // the root: base ids still apply to it
    // A snapshot never joins the tree: it must not hold the tree's lists.
    copy->children.clear();
    // The clearing affects the copy and leaves the element itself as it is. As a result a snapshot
    // can bring back property values only: children, actions, modifiers and logic blocks have no
    // row in the table and cannot be undone through restore().
    copy->actions.clear();
    copy->modifiers.clear();
    copy->logicBlocks.clear();
    // Ownership passes to the shared pointer here, so callers keep the snapshot alive just by
    // holding the result.
    return SkinElementSPtr(copy);
}

} // namespace SkinPropertyEdit
