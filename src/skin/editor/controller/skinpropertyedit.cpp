// The element property id table: kinds, copied members, further effects,
// undo footprints and merge rules of ids 0 to 201.

#include "skinpropertyedit.h"

#include "skinelementimage.h"
#include "skinelementrectangle.h"
#include "skinelementresizable.h"
#include "skinmodel2.h"
#include "skinrecords.h"

#include <QDateTime>

#include <cmath>
#include <initializer_list>

namespace {

using Ids = SkinPropertyIds;

// The element group an id belongs to.
enum class Group {
    // None stands for ids that name no property, and Any for members of SkinElement itself.
    // Several groups are base kinds of others, so one element can answer to more than one group,
    // while groupOf gives an id exactly one.
    None, Any, Resizable, Bordered, Rectangle, Text, Image, Button, Svg, External, Hotspot, Marker,
    Scrollarea, NodeImage, Cloner, Timer, Map, Video, Seekbar, Pdf, Lottie, Code,
};

// The tests run in rising order and each relies on the earlier ones having returned, so a bound
// such as id <= 52 really means "from 42 to 52, without 47 to 49". Id 45, for instance, falls past
// the bounds 10, 18 and 41 and the rectangle test and ends as Bordered. A new test must go in by
// its id, not at the end.
Group groupOf(int id)
{
    // These ids have to be sorted out first, because the ranges below would otherwise take them
    // in: 64 would become Text, 153 Map, a negative id Any and 202 Code. None makes isOf return
    // false, so applies, apply, restore and absorb leave such ids alone.
    if (id == 64 || id == 100 || id == 153 || (id >= 97 && id <= 99) || id < 0 || id > 201)
        return Group::None;
    if (id <= 10)
        return Group::Any;
    if (id <= 18)
        return Group::Resizable;
    // Id 26 lies in the middle of a run of ids that go with any element, but its mask member lives
    // in SkinElementResizable. Without this line the next test would let a plain element through
    // to a cast it does not match.
    if (id == 26)
        return Group::Resizable;
    if (id <= 41)
        return Group::Any;
    // The corner radius ids sit inside the run 42 to 52, yet their members belong to
    // SkinElementRectangle and not to its more general relative SkinElementAbstractRectangle. They
    // must be taken out before the Bordered test.
    if (id == 47 || id == 48 || id == 49)
        return Group::Rectangle;
    if (id <= 52)
        return Group::Bordered;
    if (id <= 67)
        return Group::Text;
    if (id <= 73)
        return Group::Image;
    if (id <= 75)
        return Group::Button;
    if (id <= 80)
        return Group::Svg;
    // The image border radius members are declared on SkinElementResizable, so these three ids
    // reach more kinds than their neighbours for SVG and external elements do.
    if (id <= 83)
        return Group::Resizable;
    if (id <= 91)
        return Group::External;
    if (id <= 93)
        return Group::Hotspot;
    if (id <= 96)
        return Group::Marker;
    if (id <= 113)
        return Group::Scrollarea;
    if (id <= 120)
        return Group::NodeImage;
    if (id <= 138)
        return Group::Cloner;
    if (id <= 141)
        return Group::Timer;
    if (id <= 163)
        return Group::Map;
    if (id <= 172)
        return Group::Video;
    if (id <= 178)
        return Group::Seekbar;
    if (id <= 188)
        return Group::Pdf;
    if (id <= 197)
        return Group::Lottie;
    return Group::Code;
}

// The answer comes from a dynamic_cast, so an element of a derived kind also counts as its base
// kinds. The static casts in copyMembers and apply rest on this check, which means the kind tested
// here for a group must be the kind cast to there, or one derived from it.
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
    return false;
}

// Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3. Using floor(v + 0.5) for
// negative values as well would turn -2.5 into -2, so mirrored values would no longer round alike.
double roundHalfAway(double v)
{
    return v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
}

// The i-th picture of an image element, made when missing.
FhSkinImage &pictureAt(SkinElementImage &e, int i)
{
    // Slots before i are filled too, so that i stays a valid index: asking for picture 2 of an
    // element with an empty list appends three empty pictures.
    while (e.images.size() <= i)
        e.images.append(FhSkinImageSPtr(new FhSkinImage));
    return *e.images[i];
}

// Picture content is assigned into the target's own picture object; the shared pointer is not
// handed over, so this copy does not make two elements share one picture. Both elements must be
// image elements, since the casts below are unchecked.
void copyPicture(const SkinElement &from, SkinElement &to, int i)
{
    const auto &s = static_cast<const SkinElementImage &>(from);
    auto &t = static_cast<SkinElementImage &>(to);
    // When the source has no picture at i, an existing target picture is reset to an empty one
    // instead of being taken out of the list, which keeps the indexes of the other pictures. If
    // neither side has one, nothing happens and no slot is made.
    if (i < s.images.size() && s.images[i])
        pictureAt(t, i).assign(*s.images[i]);
    else if (i < t.images.size() && t.images[i])
        t.images[i]->assign(FhSkinImage());
}

// The members an id names, copied as they are (no conversions). Both
// elements are of the id's kind.
void copyMembers(int id, const SkinElement &f, SkinElement &t)
{
// The macro binds s to the source and d to the target as the given kind, without a check at run
// time, so callers have to test the kind first. Because it declares variables, each case using it
// needs its own braces; otherwise later case labels would jump over their initialization and the
// switch would not compile.
#define AS(Kind) auto &s = static_cast<const Kind &>(f); auto &d = static_cast<Kind &>(t)
    switch (id) {
    case 0: t.id = f.id; break;
    case 1: t.highlightColor = f.highlightColor; break;
    case 2: t.x = f.x; break;
    case 3: t.y = f.y; break;
    case 4: t.xPosCSS = f.xPosCSS; break;
    case 5: t.yPosCSS = f.yPosCSS; break;
    case 6: t.useXPosCSS = f.useXPosCSS; break;
    case 7: t.useYPosCSS = f.useYPosCSS; break;
    // The unit is set here without asking for a conversion, unlike the changeXUnit call in apply.
    // When restore puts a unit back it copies the coordinate as a separate id, so converting here
    // as well would distort a value that is already right.
    case 8: t.setXUnit(f.xUnit()); break;
    case 9: t.setYUnit(f.yUnit()); break;
    case 10: t.anchor = f.anchor; break;
    case 11: { AS(SkinElementResizable); d.width = s.width; break; }
    case 12: { AS(SkinElementResizable); d.height = s.height; break; }
    case 13: { AS(SkinElementResizable); d.widthCSS = s.widthCSS; break; }
    case 14: { AS(SkinElementResizable); d.heightCSS = s.heightCSS; break; }
    case 15: { AS(SkinElementResizable); d.useWidthCSS = s.useWidthCSS; break; }
    case 16: { AS(SkinElementResizable); d.useHeightCSS = s.useHeightCSS; break; }
    case 17: { AS(SkinElementResizable); d.widthUnit = s.widthUnit; break; }
    case 18: { AS(SkinElementResizable); d.heightUnit = s.heightUnit; break; }
    case 19: t.scaleX = f.scaleX; break;
    case 20: t.scaleY = f.scaleY; break;
    case 21: t.center = f.center; break;
    case 22: t.angle = f.angle; break;
    case 23: t.visible = f.visible; break;
    case 24: t.alpha = f.alpha; break;
    case 25: t.handCursor = f.handCursor; break;
    case 26: { AS(SkinElementResizable); d.mask = s.mask; break; }
    case 27: t.zIndex = f.zIndex; break;
    case 28: t.permeable = f.permeable; break;
    case 29: t.hotspotProxy = f.hotspotProxy; break;
    case 30: t.cssClasses = f.cssClasses; break;
    case 31: t.cssStyles = f.cssStyles; break;
    case 32: t.cssStylesInner = f.cssStylesInner; break;
    case 33: t.keyCode = f.keyCode; break;
    case 34: t.noTranslation = f.noTranslation; break;
    case 35: t.tabIndex = f.tabIndex; break;
    case 36: t.ariaLabel = f.ariaLabel; break;
    case 37: t.ariaDescription = f.ariaDescription; break;
    case 38: t.ariaDetails = f.ariaDetails; break;
    case 39: t.ariaRole = f.ariaRole; break;
    case 40: t.ariaHidden = f.ariaHidden; break;
    case 41: t.notes = f.notes; break;
    case 42: { AS(SkinElementAbstractRectangle); d.backgroundEnabled = s.backgroundEnabled; break; }
    case 43: { AS(SkinElementAbstractRectangle); d.backgroundColor = s.backgroundColor; break; }
    case 44: { AS(SkinElementAbstractRectangle); d.borderWidth = s.borderWidth; break; }
    case 45: { AS(SkinElementAbstractRectangle); d.splitBorderWidth = s.splitBorderWidth; break; }
    case 46: { AS(SkinElementAbstractRectangle); d.borderWidthSplitValues = s.borderWidthSplitValues; break; }
    case 47: { AS(SkinElementRectangle); d.borderRadius = s.borderRadius; break; }
    case 48: { AS(SkinElementRectangle); d.splitBorderRadius = s.splitBorderRadius; break; }
    case 49: { AS(SkinElementRectangle); d.borderRadiusSplitValues = s.borderRadiusSplitValues; break; }
    case 50: { AS(SkinElementAbstractRectangle); d.borderColor = s.borderColor; break; }
    case 51: { AS(SkinElementAbstractRectangle); d.splitBorderColor = s.splitBorderColor; break; }
    case 52: { AS(SkinElementAbstractRectangle); d.borderColorSplitValues = s.borderColorSplitValues; break; }
    case 53: { AS(SkinElementText); d.text = s.text; break; }
    case 54: { AS(SkinElementText); d.textColor = s.textColor; break; }
    case 55: { AS(SkinElementText); d.defaultFont = s.defaultFont; break; }
    case 56: { AS(SkinElementText); d.fontSize = s.fontSize; break; }
    case 57: { AS(SkinElementText); d.fontWeight = s.fontWeight; break; }
    case 58: { AS(SkinElementText); d.textAlign = s.textAlign; break; }
    case 59: { AS(SkinElementText); d.textAlignVert = s.textAlignVert; break; }
    case 60: { AS(SkinElementText); d.wordWrap = s.wordWrap; break; }
    case 61: { AS(SkinElementText); d.autoSize = s.autoSize; break; }
    case 62: { AS(SkinElementText); d.scrollBar = s.scrollBar; break; }
    case 63: { AS(SkinElementText); d.elide = s.elide; break; }
    case 65: { AS(SkinElementText); d.padding = s.padding; break; }
    case 66: { AS(SkinElementText); d.splitPadding = s.splitPadding; break; }
    case 67: { AS(SkinElementText); d.paddingSplitValues = s.paddingSplitValues; break; }
    // The picture ids share one list: 68 stands for index 0, and the button ids 74 and 75 for
    // indexes 1 and 2. Changing an index here would make old snapshots and targets exchange the
    // wrong pictures.
    case 68: copyPicture(f, t, 0); break;
    case 69: { AS(SkinElementImage); d.firstFrame = s.firstFrame; break; }
    case 70: { AS(SkinElementImage); d.imageFormat = s.imageFormat; break; }
    case 71: { AS(SkinElementImage); d.quality = s.quality; break; }
    case 72: { AS(SkinElementImage); d.altText = s.altText; break; }
    case 73: { AS(SkinElementImage); d.lazyLoading = s.lazyLoading; break; }
    case 74: copyPicture(f, t, 1); break;
    case 75: copyPicture(f, t, 2); break;
    // For the three SVG states the source data, its rendered form and the source file travel
    // together. Copying one without the others would leave an element whose rendered picture does
    // not match its data.
    case 76: { AS(SkinElementSvg); d.svgNormal = s.svgNormal; d.renderedNormal = s.renderedNormal;
               d.imageNormalSourceFile = s.imageNormalSourceFile; break; }
    case 77: { AS(SkinElementSvg); d.svgOver = s.svgOver; d.renderedOver = s.renderedOver;
               d.imageOverSourceFile = s.imageOverSourceFile; break; }
    case 78: { AS(SkinElementSvg); d.svgActive = s.svgActive; d.renderedActive = s.renderedActive;
               d.imageActiveSourceFile = s.imageActiveSourceFile; break; }
    case 79: { AS(SkinElementSvg); d.firstFrame = s.firstFrame; break; }
    case 80: { AS(SkinElementSvg); d.altText = s.altText; break; }
    case 81: { AS(SkinElementResizable); d.imageBorderRadius = s.imageBorderRadius; break; }
    case 82: { AS(SkinElementResizable); d.splitImageBorderRadius = s.splitImageBorderRadius; break; }
    case 83: { AS(SkinElementResizable); d.imageBorderRadiusSplitValues = s.imageBorderRadiusSplitValues; break; }
    case 84: { AS(SkinElementExternal); d.url = s.url; break; }
    case 85: { AS(SkinElementExternal); d.externalScaling = s.externalScaling; break; }
    case 86: { AS(SkinElementExternal); d.externalEnlarge = s.externalEnlarge; break; }
    case 87: { AS(SkinElementExternal); d.externalClip = s.externalClip; break; }
    case 88: { AS(SkinElementExternal); d.externalScrollbars = s.externalScrollbars; break; }
    case 89: { AS(SkinElementExternal); d.externalAlignment = s.externalAlignment; break; }
    case 90: { AS(SkinElementExternal); d.altText = s.altText; break; }
    case 91: { AS(SkinElementExternal); d.unloadOnHide = s.unloadOnHide; break; }
    case 92: { AS(SkinElementHotspot); d.distort = s.distort; break; }
    case 93: { AS(SkinElementHotspot); d.distortDistance = s.distortDistance; break; }
    case 94: { AS(SkinElementMarker); d.nodeId = s.nodeId; break; }
    case 95: { AS(SkinElementMarker); d.normalCloneId = s.normalCloneId; break; }
    case 96: { AS(SkinElementMarker); d.activeCloneId = s.activeCloneId; break; }
    case 101: { AS(SkinElementScrollarea); d.innerWidth = s.innerWidth; break; }
    case 102: { AS(SkinElementScrollarea); d.innerHeight = s.innerHeight; break; }
    case 103: { AS(SkinElementScrollarea); d.innerWidthCss = s.innerWidthCss; break; }
    case 104: { AS(SkinElementScrollarea); d.innerHeightCss = s.innerHeightCss; break; }
    case 105: { AS(SkinElementScrollarea); d.innerWidthUnit = s.innerWidthUnit; break; }
    case 106: { AS(SkinElementScrollarea); d.innerHeightUnit = s.innerHeightUnit; break; }
    case 107: { AS(SkinElementScrollarea); d.alignment = s.alignment; break; }
    case 108: { AS(SkinElementScrollarea); d.horizontalScrollbar = s.horizontalScrollbar; break; }
    case 109: { AS(SkinElementScrollarea); d.verticalScrollbar = s.verticalScrollbar; break; }
    case 110: { AS(SkinElementScrollarea); d.scrollbarForeground = s.scrollbarForeground; break; }
    case 111: { AS(SkinElementScrollarea); d.scrollbarBackground = s.scrollbarBackground; break; }
    case 112: { AS(SkinElementScrollarea); d.scrollbarsCorner = s.scrollbarsCorner; break; }
    case 113: { AS(SkinElementScrollarea); d.scrollbarsWidth = s.scrollbarsWidth; break; }
    case 114: { AS(SkinElementNodeImage); d.nodeImageNodeId = s.nodeImageNodeId; break; }
    case 115: { AS(SkinElementNodeImage); d.nodeImageThumbnailType = s.nodeImageThumbnailType; break; }
    case 116: { AS(SkinElementNodeImage); d.nodeImageView = s.nodeImageView; break; }
    case 117: { AS(SkinElementNodeImage); d.nodeImagePan = s.nodeImagePan; break; }
    case 118: { AS(SkinElementNodeImage); d.nodeImageTilt = s.nodeImageTilt; break; }
    case 119: { AS(SkinElementNodeImage); d.nodeImageRoll = s.nodeImageRoll; break; }
    case 120: { AS(SkinElementNodeImage); d.nodeImageFov = s.nodeImageFov; break; }
    case 121: { AS(SkinElementCloner); d.clonerDirection = s.clonerDirection; break; }
    case 122: { AS(SkinElementCloner); d.clonerInvert = s.clonerInvert; break; }
    case 123: { AS(SkinElementCloner); d.clonerInvertOrder = s.clonerInvertOrder; break; }
    case 124: { AS(SkinElementCloner); d.clonerAutoSize = s.clonerAutoSize; break; }
    case 125: { AS(SkinElementCloner); d.clonerCenter = s.clonerCenter; break; }
    case 126: { AS(SkinElementCloner); d.clonerTransition = s.clonerTransition; break; }
    case 127: { AS(SkinElementCloner); d.clonerTransitionTime = s.clonerTransitionTime; break; }
    case 128: { AS(SkinElementCloner); d.clonerRepeat = s.clonerRepeat; break; }
    case 129: { AS(SkinElementCloner); d.clonerRepeatUnit = s.clonerRepeatUnit; break; }
    case 130: { AS(SkinElementCloner); d.clonerSource = s.clonerSource; break; }
    case 131: { AS(SkinElementCloner); d.clonerFilterTags = s.clonerFilterTags; break; }
    case 132: { AS(SkinElementCloner); d.clonerFilterHsSkinId = s.clonerFilterHsSkinId; break; }
    case 133: { AS(SkinElementCloner); d.clonerTableContent = s.clonerTableContent; break; }
    case 134: { AS(SkinElementCloner); d.clonerExpose = s.clonerExpose; break; }
    case 135: { AS(SkinElementCloner); d.clonerExposeDescription = s.clonerExposeDescription; break; }
    case 136: { AS(SkinElementCloner); d.clonerInheritTags = s.clonerInheritTags; break; }
    case 137: { AS(SkinElementCloner); d.clonerSkipEmpty = s.clonerSkipEmpty; break; }
    case 138: { AS(SkinElementCloner); d.clonerScrollToView = s.clonerScrollToView; break; }
    case 139: { AS(SkinElementTimer); d.timeout = s.timeout; break; }
    case 140: { AS(SkinElementTimer); d.timerStart = s.timerStart; break; }
    case 141: { AS(SkinElementTimer); d.timerRepeat = s.timerRepeat; break; }
    // This id carries the map id, the map API and the clustering flag along with the floor plan
    // flag, although those three also have ids of their own (144, 145 and 157). Since the copy
    // itself covers them, footprint needs no extra entries for 142.
    case 142: { AS(SkinElementMap); d.isFloorplan = s.isFloorplan; d.mapId = s.mapId; d.mapApi = s.mapApi;
                d.markerClustering = s.markerClustering; break; }
    case 143: { AS(SkinElementMap); d.apiKey = s.apiKey; break; }
    case 144: { AS(SkinElementMap); d.mapId = s.mapId; break; }
    case 145: { AS(SkinElementMap); d.mapApi = s.mapApi; break; }
    case 146: { AS(SkinElementMap); d.mapInitZoom = s.mapInitZoom; break; }
    case 147: { AS(SkinElementMap); d.disable3D = s.disable3D; break; }
    case 148: { AS(SkinElementMap); d.fractionalZoom = s.fractionalZoom; break; }
    case 149: { AS(SkinElementMap); d.mapControls = s.mapControls; break; }
    case 150: { AS(SkinElementMap); d.simpleFloorplan = s.simpleFloorplan; break; }
    case 151: { AS(SkinElementMap); d.mapCenterNode = s.mapCenterNode; break; }
    case 152: { AS(SkinElementMap); d.mapSwitchFloorplans = s.mapSwitchFloorplans; break; }
    case 154: { AS(SkinElementMap); d.radarEnabled = s.radarEnabled; break; }
    case 155: { AS(SkinElementMap); d.radarColor = s.radarColor; break; }
    case 156: { AS(SkinElementMap); d.radarSize = s.radarSize; break; }
    case 157: { AS(SkinElementMap); d.markerClustering = s.markerClustering; break; }
    case 158: { AS(SkinElementMap); d.mapMarkerCloneId = s.mapMarkerCloneId; break; }
    case 159: { AS(SkinElementMap); d.mapPinOrder = s.mapPinOrder; break; }
    case 160: { AS(SkinElementMap); d.floorplanAlignment = s.floorplanAlignment; break; }
    case 161: { AS(SkinElementMap); d.unloadOnHide = s.unloadOnHide; break; }
    case 162: { AS(SkinElementMap); d.floorplanOverlay = s.floorplanOverlay; break; }
    case 163: { AS(SkinElementMap); d.floorplanOverlayAlpha = s.floorplanOverlayAlpha; break; }
    case 164: { AS(SkinElementVideo); d.videoType = s.videoType; break; }
    case 165: { AS(SkinElementVideo); d.fileOrUrl = s.fileOrUrl; break; }
    // The video id takes fileOrUrl with it, which is also the member of id 165. That overlap is
    // why absorb compares fileOrUrl before it merges two edits of the video id.
    case 166: { AS(SkinElementVideo); d.videoId = s.videoId; d.fileOrUrl = s.fileOrUrl; break; }
    case 167: { AS(SkinElementVideo); d.posterFile = s.posterFile; break; }
    case 168: { AS(SkinElementVideo); d.autoplay = s.autoplay; break; }
    case 169: { AS(SkinElementVideo); d.videoControls = s.videoControls; break; }
    case 170: { AS(SkinElementVideo); d.loop = s.loop; break; }
    case 171: { AS(SkinElementVideo); d.muted = s.muted; break; }
    case 172: { AS(SkinElementVideo); d.unloadOnHide = s.unloadOnHide; break; }
    case 173: { AS(SkinElementSeekbar); d.downloadProgressColor = s.downloadProgressColor; break; }
    case 174: { AS(SkinElementSeekbar); d.playbackProgressColor = s.playbackProgressColor; break; }
    case 175: { AS(SkinElementSeekbar); d.playheadEnabled = s.playheadEnabled; break; }
    case 176: { AS(SkinElementSeekbar); d.playheadColor = s.playheadColor; break; }
    case 177: { AS(SkinElementSeekbar); d.playheadSize = s.playheadSize; break; }
    case 178: { AS(SkinElementSeekbar); d.mediaElement = s.mediaElement; break; }
    case 179: { AS(SkinElementPdf); d.pdfFile = s.pdfFile; break; }
    case 180: { AS(SkinElementPdf); d.pdfToolbar = s.pdfToolbar; break; }
    case 181: { AS(SkinElementPdf); d.pdfSidebar = s.pdfSidebar; break; }
    case 182: { AS(SkinElementPdf); d.pdfTextSearch = s.pdfTextSearch; break; }
    case 183: { AS(SkinElementPdf); d.pdfAllowFullscreen = s.pdfAllowFullscreen; break; }
    case 184: { AS(SkinElementPdf); d.pdfAllowPrinting = s.pdfAllowPrinting; break; }
    case 185: { AS(SkinElementPdf); d.pdfTools = s.pdfTools; break; }
    case 186: { AS(SkinElementPdf); d.pdfEnableLinks = s.pdfEnableLinks; break; }
    case 187: { AS(SkinElementPdf); d.pdfStartPage = s.pdfStartPage; break; }
    case 188: { AS(SkinElementPdf); d.unloadOnHide = s.unloadOnHide; break; }
    // The preview goes along with the file and the data, so undoing a change of file brings back
    // the matching preview too. It relies on the snapshot holding a preview, which snapshotOf
    // takes care of.
    case 189: { AS(SkinElementLottie); d.lottieSourceFile = s.lottieSourceFile; d.lottieData = s.lottieData;
                d.lottiePreview = s.lottiePreview; break; }
    case 190: { AS(SkinElementLottie); d.lottieAutoPlay = s.lottieAutoPlay; break; }
    case 191: { AS(SkinElementLottie); d.lottieLoop = s.lottieLoop; break; }
    case 192: { AS(SkinElementLottie); d.lottieHoverAction = s.lottieHoverAction; break; }
    case 193: { AS(SkinElementLottie); d.lottieBackground = s.lottieBackground; break; }
    case 194: { AS(SkinElementLottie); d.lottieBackwards = s.lottieBackwards; break; }
    case 195: { AS(SkinElementLottie); d.lottieSpeed = s.lottieSpeed; break; }
    case 196: { AS(SkinElementLottie); d.lottieScaling = s.lottieScaling; break; }
    case 197: { AS(SkinElementLottie); d.lottieAlignment = s.lottieAlignment; break; }
    case 198: { AS(SkinElementCode); d.code = s.code; break; }
    case 199: { AS(SkinElementCode); d.codeFile = s.codeFile; break; }
    case 200: { AS(SkinElementCode); d.codeFromFile = s.codeFromFile; break; }
    // Properties, their types and their defaults form one unit and are replaced together, so a
    // type or default never stays behind from another set of properties.
    case 201: { AS(SkinElementCode); d.codeProps = s.codeProps; d.codePropsTypes = s.codePropsTypes;
                d.codePropsDefaults = s.codePropsDefaults; break; }
    // Ids without a case change nothing, so the gaps in the numbering are harmless here even if a
    // caller did not test them.
    default: break;
    }
#undef AS
}

// Ids whose apply() may change members beyond their own.
QList<int> footprint(int id)
{
    // The lists hold property ids, not members, and restore runs each of them through copyMembers.
    // Whatever a special case in apply changes beyond its own id has to be reachable from here,
    // otherwise undo leaves it at the new value. Ids that copy several members in copyMembers,
    // such as 142 or 189, need no list of their own.
    switch (id) {
    case 8: return {8, 2};
    case 9: return {9, 3};
    case 10: return {10, 2, 3};
    // With a locked aspect ratio, setting one side also sets the other, so both are put back
    // whichever of the two was edited.
    case 11: case 12: return {11, 12};
    case 17: return {17, 11};
    case 18: return {18, 12};
    // A split toggle writes either the per-side list or the single value, depending on the
    // direction of the switch. Both are listed with the flag, so undo need not know which way it
    // went.
    case 45: return {45, 44, 46};
    case 48: return {48, 47, 49};
    case 51: return {51, 50, 52};
    case 66: return {66, 65, 67};
    case 82: return {82, 81, 83};
    case 105: return {105, 101};
    case 106: return {106, 102};
    case 121: return {121, 129};
    // Changing the video type empties the file, the video id and the poster, so undo has to bring
    // back all three together with the type.
    case 164: return {164, 165, 166, 167};
    default: return {id};
    }
}

// Width and height are included although they belong to resizable elements in general, so a true
// result does not mean that the target is a node image; renderPreview tests that itself.
bool rendersNodePreview(int id)
{
    return id == 11 || id == 12 || (id >= 114 && id <= 120);
}

// One of the five split toggles: the flag from the carrier, then either the
// four per-side values from the target's own single value, or the single
// value from the target's first per-side value.
template<class Kind, class Value>
void splitToggle(const SkinElement &carrier, SkinElement &target, bool Kind::*flag, Value Kind::*single,
                 QList<Value> Kind::*split)
{
    // The carrier gives nothing but the flag. With several targets each keeps its own values: one
    // with a border width of 3 becomes 3, 3, 3, 3 on switching the split on, whatever width the
    // carrier has. Switching it off with 5, 1, 1, 1 leaves a single value of 5.
    const auto &c = static_cast<const Kind &>(carrier);
    auto &t = static_cast<Kind &>(target);
    t.*flag = c.*flag;
    // The per-side list is kept when the split is switched off, and an empty list leaves the
    // single value as it is, because there is no first side to take it from.
    if (t.*flag)
        t.*split = QList<Value>{t.*single, t.*single, t.*single, t.*single};
    else if (!(t.*split).isEmpty())
        t.*single = (t.*split).first();
}

// Width or height unit: the size follows into the new unit.
void changeSizeUnit(SkinElementResizable &t, bool horizontal, int unit)
{
    // The references pick the member pair for one axis, so the rest of the method serves width and
    // height alike. The new unit is stored before setWidth or setHeight runs, so those calls find
    // it already in place.
    int &stored = horizontal ? t.widthUnit : t.heightUnit;
    float &size = horizontal ? t.width : t.height;
    stored = unit;
    if (unit == 4) // CSS: the size is not used
        return;
    // Sizes in unit 1 are a share of the parent. An element without a parent element asks its own
    // parentPixelWidth or parentPixelHeight for the size to measure against.
    const SkinElementSPtr parent = t.parentElement();
    const float parentPixels = parent ? (horizontal ? parent->pixelWidth() : parent->pixelHeight())
                                      : (horizontal ? t.parentPixelWidth() : t.parentPixelHeight());
    // Unit 1 turns pixels into percent, and the remaining units turn percent into whole pixels. In
    // a parent 200 pixels wide, a width of 50 becomes 25 percent, and 25 percent becomes 50 pixels
    // again.
    float value;
    if (unit == 1)
        value = float(double(size / parentPixels) * 100);
    else
        value = float(roundHalfAway(double(parentPixels) * size / 100));
    if (horizontal)
        t.setWidth(value, true);
    else
        t.setHeight(value, true);
}

// The inner size of a scroll area is measured against the area's own width or height, not against
// its parent as in changeSizeUnit. With an own width of 200, an inner width of 300 becomes 150
// percent, and 150 percent becomes 300 again.
void changeInnerUnit(SkinElementScrollarea &t, bool horizontal, int unit)
{
    int &stored = horizontal ? t.innerWidthUnit : t.innerHeightUnit;
    float &inner = horizontal ? t.innerWidth : t.innerHeight;
    const float own = horizontal ? t.width : t.height;
    // If the old or the new unit is 4 or 5, there is no conversion between pixels and percent to
    // make: the number stays as it is and just the unit changes.
    const bool special = [](int u) { return u == 4 || u == 5; }(stored) || unit == 4 || unit == 5;
    if (!special) {
        // With an own size of zero there is no percentage to work out; the inner size then keeps
        // its number, which avoids a division by zero.
        if (unit == 1)
            inner = own != 0 ? inner / own * 100 : inner;
        else
            inner = float(roundHalfAway(double(own) * inner / 100));
    }
    // The unit is stored last because the test above still needs the old one. Moving this line up
    // would make the test see the new unit twice and convert numbers that should be left alone.
    stored = unit;
}

// Other kinds pass through untouched, so this can be called after any width or height change. The
// timestamp moves with each new rendering, and restore later puts the old one back along with the
// old picture.
void renderPreview(SkinElement &target)
{
    if (auto *nodeImage = dynamic_cast<SkinElementNodeImage *>(&target)) {
        nodeImage->updatePreview();
        nodeImage->timestamp = QDateTime::currentDateTime();
    }
}

} // namespace

namespace SkinPropertyEdit {

// Both sides are tested because both get cast: the carrier is read and the target written as the
// id's kind. In a mixed selection this is what makes a text id skip an image element instead of
// failing.
bool applies(int id, const SkinElement &carrier, const SkinElement &target)
{
    const Group g = groupOf(id);
    return isOf(carrier, g) && isOf(target, g);
}

// The carrier holds the new value and the target is the element being changed. Ids that convert,
// clear or adjust something have a case of their own; the rest end in the plain copy. A case that
// starts to change a further member also needs that member's id in footprint.
void apply(int id, const SkinElement &carrier, SkinElement &target, const SkinModel2 &model)
{
    if (!applies(id, carrier, target))
        return;
    switch (id) {
    // The new position is read from the carrier's cached coordinate, while copyMembers takes x and
    // y directly. Carriers therefore have to be filled through the cached value, as absorb does
    // when it merges two moves.
    case Ids::PositionX: target.x = carrier.cachedX(); break;
    case Ids::PositionY: target.y = carrier.cachedY(); break;
    // The target converts its own coordinate to the new unit, so targets at different places each
    // keep a value of their own. Just the unit comes from the carrier.
    case Ids::PositionXUnit: target.changeXUnit(carrier.xUnit()); break;
    case Ids::PositionYUnit: target.changeYUnit(carrier.yUnit()); break;
    // The anchor goes through a setter that may move the element's coordinates, which is why
    // footprint lists x and y for this id.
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
            // The ratio is width divided by height and is applied in pixels, so it also holds when
            // the two sides use different units. With a ratio of 1.5, a width of 300 pixels gives
            // a height of 200, and a height of 101 gives a width of 151, as the fraction is cut
            // off. A ratio of zero counts as none and skips this step, which also avoids dividing
            // by it.
            if (horizontal)
                t.setHeightPixels(int(std::trunc(t.pixelWidth() / c.aspectRatio)));
            else
                t.setWidthPixels(int(std::trunc(t.pixelHeight() * c.aspectRatio)));
        }
        break;
    }
    case Ids::WidthUnit:
        changeSizeUnit(static_cast<SkinElementResizable &>(target), true,
                       static_cast<const SkinElementResizable &>(carrier).widthUnit);
        break;
    case Ids::HeightUnit:
        changeSizeUnit(static_cast<SkinElementResizable &>(target), false,
                       static_cast<const SkinElementResizable &>(carrier).heightUnit);
        break;
    case Ids::SplitBorderWidth:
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
        // The direction comes from the carrier but the repeat unit checked next is the target's
        // own. A target with unit 3 that gets direction 0 changes to unit 2, one with unit 2 that
        // gets direction 1 changes to 3, and other units stay.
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
        // These values belong to the former type, so they are emptied and not taken from the
        // carrier, even if it has some.
        t.fileOrUrl.clear();
        t.videoId.clear();
        t.posterFile.clear();
        break;
    }
    default:
        copyMembers(id, carrier, target);
        break;
    }
    // This has to come after the switch, so that the preview is rendered from the new size, node
    // or view and not from the former one.
    if (rendersNodePreview(id))
        renderPreview(target);
}

// Undo copies raw values from the snapshot and does not run apply backwards, because conversions
// round. A width of 33.3 percent in a parent of 200 becomes 67 pixels; converting back would give
// 33.5, whereas the snapshot still has 33.3.
void restore(int id, const SkinElement &snapshot, SkinElement &target)
{
    if (!isOf(snapshot, groupOf(id)) || !isOf(target, groupOf(id)))
        return;
    for (const int member : footprint(id))
        copyMembers(member, snapshot, target);
    // The old preview picture and its timestamp are taken from the snapshot, so undo needs no new
    // rendering. Snapshots of other kinds have no such preview and skip the copy.
    if (rendersNodePreview(id)) {
        auto &t = static_cast<SkinElementNodeImage &>(target);
        if (auto *s = dynamic_cast<const SkinElementNodeImage *>(&snapshot)) {
            copyPicture(*s, t, 0);
            t.timestamp = s->timestamp;
        }
    }
}

bool merges(int id)
{
    // Both ends of a pair are included, so {2, 5} covers 2, 3, 4 and 5. Apart from width and
    // height, ids with more than one entry in footprint are left out: a unit change or a split
    // toggle depends on the state it starts from and stays a separate undo step.
    static const QList<QPair<int, int>> ranges{
        {0, 0},     {2, 5},     {11, 14},   {19, 27},   {29, 33},   {35, 35},   {42, 44},   {46, 47},
        {49, 50},   {52, 54},   {56, 56},   {65, 65},   {67, 67},   {69, 72},   {79, 81},   {83, 96},
        {101, 102}, {107, 109}, {113, 113}, {117, 120}, {127, 128}, {132, 132}, {135, 135}, {139, 141},
        {143, 143}, {146, 146}, {156, 156}, {163, 163}, {165, 167}, {177, 177}, {187, 187}, {191, 191},
        {195, 195}, {198, 198},
    };
    for (const auto &[from, to] : ranges) {
        if (id >= from && id <= to)
            return true;
    }
    return false;
}

// Merging moves the newer value into the older carrier, so one later apply of the older carrier
// gives the final state. On false the older carrier is unchanged and the two edits have to remain
// separate steps.
bool absorb(int id, const SkinElement &newer, SkinElement &older)
{
    if (!merges(id) || !applies(id, newer, older))
        return false;
    switch (id) {
    // The cached coordinate is what apply reads for a position, so it is the value to carry over.
    // Copying x alone through copyMembers would leave apply with the former cached position.
    case Ids::PositionX: older.setCachedX(newer.cachedX()); return true;
    case Ids::PositionY: older.setCachedY(newer.cachedY()); return true;
    case Ids::VideoId:
        // Copying the video id also copies fileOrUrl. If that differs, the newer edit changed more
        // than the id, and merging would hide the change of file inside the older step. If it is
        // equal, the copy below changes just the id.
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

// Element ids and the clone ids that refer to them count for each target without a look at its
// kind. File ids count only when the target is of the kind that owns the file, since on other
// elements apply would do nothing.
bool affectsWarnings(int id, const SkinElement &target)
{
    switch (id) {
    case Ids::ElementId:
    case Ids::MarkerNormalCloneId:
    case Ids::MarkerActiveCloneId:
    case Ids::MapMarkerCloneId:
        return true;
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
    // The copy must be made with the exact kind, because copying through a base kind would cut off
    // the derived members and undo could not restore them. A node image caught by the image test,
    // for example, would lose its node id and view. A new element kind needs its own branch ahead
    // of its bases.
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
        // Without this line, restoring id 189 would copy the missing preview over the target's own
        // and leave the element without one.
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
    // These lists can go because copyMembers has no id for them, so restore and absorb never look
    // for them in a snapshot. An id added for one of them would need its list kept here.
    copy->actions.clear();
    copy->modifiers.clear();
    copy->logicBlocks.clear();
    // The smart pointer takes over ownership of the copy here, so callers keep the snapshot alive
    // by holding on to the returned pointer and must not delete it themselves.
    return SkinElementSPtr(copy);
}

} // namespace SkinPropertyEdit
