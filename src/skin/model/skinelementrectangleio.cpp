// Skin XML of the box kinds: the border and background layer, the border
// radius layer, texts, scroll areas, external content, PDFs, seek bars and
// maps, with the conversions of older files.

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementrectangle.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include "fhasker.h"

using namespace SkinXmlIo;

namespace {

// The skin's document version, or the current one for an element without skin.
int versionOf(const SkinElement *element)
{
    // Taken once into a local, so the pointer that is tested is also the one that is read.
    const SkinSPtr s = element->skinPointer();
    return s ? s->version : SkinFileTexts::documentVersion;
}

} // namespace

// ---- border and background ------------------------------------------------

void SkinElementAbstractRectangle::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // The base goes first because every layer writes a kind id of its own. For a text, Rectangle
    // is written twice by the layers below and Text last. Moving the base call to the end would
    // make the general kind the last one written.
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Rectangle);
    node->setBorderColor(borderColor);
    node->setSplitBorderColor(splitBorderColor);
    writeFourColors(node, "bordercolorsplitvalues", borderColorSplitValues);
    node->setBackgroundColor(backgroundColor);
    // Stores the result of the virtual borderWidthAll(), not the plain field. load() puts the
    // stored number into borderWidth, so the two can differ after a reload if the method returns
    // something else.
    node->setBorderWidth(borderWidthAll());
    node->setSplitBorderWidth(splitBorderWidth);
    // Written even with the split switched off, so the side values aren't lost.
    writeFour(node, "borderwidthsplitvalues", borderWidthSplitValues);
    node->setBackgroundEnabled(backgroundEnabled);
}

void SkinElementAbstractRectangle::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // Fills the general fields before the ones below. Derived classes count on this order when
    // they read a field again or convert it.
    SkinElementResizable::load(node, archive);
    borderColor = node->borderColor();
    splitBorderColor = node->splitBorderColor();
    readFourColors(node, "bordercolorsplitvalues", borderColorSplitValues);
    backgroundColor = node->backgroundColor();
    borderWidth = node->borderWidth();
    splitBorderWidth = node->splitBorderWidth();
    readFour(node, "borderwidthsplitvalues", borderWidthSplitValues);
    backgroundEnabled = node->backgroundEnabled();
}

void SkinElementRectangle::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementAbstractRectangle::save(node, archive, counter);
    // Repeats the kind its base has just written, as this class doesn't override kind(). Derived
    // kinds write theirs after this method returns.
    writeElementKind(node, SkinKind::Rectangle);
    node->setBorderRadius(borderRadius);
    node->setSplitBorderRadius(splitBorderRadius);
    writeFour(node, "borderradiussplitvalues", borderRadiusSplitValues);
}

void SkinElementRectangle::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // Replaces constructor defaults too: the radius 3 of a new seek bar gives way to the node's
    // value below.
    SkinElementAbstractRectangle::load(node, archive);
    borderRadius = node->borderRadius();
    splitBorderRadius = node->splitBorderRadius();
    readFour(node, "borderradiussplitvalues", borderRadiusSplitValues);
}

// ---- texts ----------------------------------------------------------------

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
    // Goes out as a keyword, so the file doesn't depend on the numbers of the vocabulary.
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
    fontWeight = readKeyword(node, "fontweight", SkinEnum::FontWeight, "inherit", 0);
    autoSize = node->autoSize();
    wordWrap = node->wordWrap();
    scrollBar = node->scrollBar();
    elide = node->elide();
    padding = node->padding();
    splitPadding = node->splitPadding();
    // A complete list of four wins whatever the document version. With any other count, a document
    // before version 4 is converted, and a newer one keeps the values the element already had.
    if (node->getStringList("paddingsplitvalues").size() == 4) {
        readFour(node, "paddingsplitvalues", paddingSplitValues);
    } else if (skinPointer() && versionOf(this) < 4) {
        // Older documents kept one padding for top and bottom, one for the sides.
        const int tb = node->paddingTB();
        const int lr = node->paddingLR();
        // Follows the order top, side, bottom, side. With 4 for top and bottom and 10 for the
        // sides the list becomes 4, 10, 4, 10, and the totals are 20 across and 8 down.
        paddingSplitValues = {tb, lr, tb, lr};
        // With both at 0 there is nothing to convert, so the switch keeps the value read above and
        // the single padding can still apply.
        if (tb != 0 || lr != 0)
            splitPadding = true;
    }
}

// Adds the two side entries when split, else counts the single padding once per side: a padding of
// 6 gives 12. value() returns 0 for an index past the end, so a short list doesn't break the sum.
int SkinElementText::horizontalPadding() const
{
    return splitPadding ? paddingSplitValues.value(1) + paddingSplitValues.value(3) : 2 * padding;
}

// Same rule as horizontalPadding(), but with the top and bottom entries 0 and 2.
int SkinElementText::verticalPadding() const
{
    return splitPadding ? paddingSplitValues.value(0) + paddingSplitValues.value(2) : 2 * padding;
}

// ---- scroll areas ---------------------------------------------------------

void SkinElementScrollarea::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // Calls the abstract base and not SkinElementRectangle, so no radius is written for a scroll
    // area.
    SkinElementAbstractRectangle::save(node, archive, counter);
    writeElementKind(node, SkinKind::Scrollarea);
    // The unit goes out as a keyword and the number separately below. Both are needed to restore
    // the size.
    writeKeyword(node, "innerwidthunit", SkinEnum::Unit, innerWidthUnit);
    writeKeyword(node, "innerheightunit", SkinEnum::Unit, innerHeightUnit);
    node->setInnerWidth(innerWidth);
    node->setInnerHeight(innerHeight);
    node->setInnerWidthCss(innerWidthCss);
    node->setInnerHeightCss(innerHeightCss);
    node->setAlignment(alignment);
    writeKeyword(node, "horscrollbar", SkinEnum::ScrollbarMode, horizontalScrollbar);
    writeKeyword(node, "vertscrollbar", SkinEnum::ScrollbarMode, verticalScrollbar);
    node->setScrollbarForeground(scrollbarForeground);
    node->setScrollbarBackground(scrollbarBackground);
    node->setScrollbarsCorner(scrollbarsCorner);
    node->setScrollbarsWidth(scrollbarsWidth);
}

void SkinElementScrollarea::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // Returns before the base class is loaded, so without a skin even position, size and border
    // keep their old values. The version test further down can therefore rely on a skin being
    // there.
    if (!skinPointer())
        return;
    SkinElementAbstractRectangle::load(node, archive);
    innerWidthUnit = readKeyword(node, "innerwidthunit", SkinEnum::Unit, "auto", SkinUnit::Auto);
    innerHeightUnit = readKeyword(node, "innerheightunit", SkinEnum::Unit, "auto", SkinUnit::Pixels);
    innerWidth = node->innerWidth();
    innerHeight = node->innerHeight();
    innerWidthCss = node->innerWidthCss();
    innerHeightCss = node->innerHeightCss();
    // Has to follow the normal reads, because it replaces their results. A version 3 document with
    // an old size of 300 by 200 and the automatic switch off ends up with 300 and 200, both in
    // pixels.
    if (versionOf(this) < 4) {
        innerWidth = float(node->innerWidthLegacy());
        innerHeight = float(node->innerHeightLegacy());
        // One old switch decides for both directions, so the two units can't differ after this
        // conversion.
        innerWidthUnit = innerHeightUnit = node->innerSizeAuto() ? SkinUnit::Auto : SkinUnit::Pixels;
    }
    alignment = node->alignment();
    horizontalScrollbar = readKeyword(node, "horscrollbar", SkinEnum::ScrollbarMode, "auto", 0);
    verticalScrollbar = readKeyword(node, "vertscrollbar", SkinEnum::ScrollbarMode, "auto", 0);
    scrollbarForeground = node->scrollbarForeground();
    scrollbarBackground = node->scrollbarBackground();
    scrollbarsCorner = node->scrollbarsCorner();
    scrollbarsWidth = node->scrollbarsWidth();
}

// ---- external content -----------------------------------------------------

void SkinElementExternal::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // The base call has already stored border and radius along with the kind Rectangle. The kind
    // is written again below, now as External.
    SkinElementRectangle::save(node, archive, counter);
    node->setUnloadOnHide(unloadOnHide);
    writeElementKind(node, SkinKind::External);
    node->setUrl(url);
    writeKeyword(node, "externalscaling", SkinEnum::ScalingMode, externalScaling);
    node->setExternalEnlarge(externalEnlarge);
    node->setExternalClip(externalClip);
    node->setExternalScrollbars(externalScrollbars);
    node->setExternalAlignment(externalAlignment);
    node->setAltText(altText);
    // Written a second time; the children keep their places.
    node->setBorderColor(borderColor);
    node->setBorderWidth(borderWidthAll());
    node->setBorderRadius(borderRadius);
}

void SkinElementExternal::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementRectangle::load(node, archive);
    unloadOnHide = node->unloadOnHide();
    url = node->url();
    externalScaling = readKeyword(node, "externalscaling", SkinEnum::ScalingMode, "none", 0);
    externalEnlarge = node->externalEnlarge();
    externalClip = node->externalClip();
    externalScrollbars = node->externalScrollbars();
    externalAlignment = node->externalAlignment();
    altText = node->altText();
    // The base classes have read these three from the same node already, so the values stay as
    // they are. The lines mirror the repeated writing in save().
    borderColor = node->borderColor();
    borderWidth = node->borderWidth();
    borderRadius = node->borderRadius();
    // Older files stored the two switches under the names "true" and "false".
    QDomNode parentNode = node->node();
    // Runs after the normal reads, so an old child overrides what they gave. If one of the names
    // occurs more than once, the last one counts. A file without such children leaves both
    // switches alone.
    for (QDomElement e = parentNode.firstChildElement(); !e.isNull();) {
        // Fetched before the element may be removed. A removed element has no siblings any more,
        // and the loop would end early.
        const QDomElement next = e.nextSiblingElement();
        if (e.tagName() == QLatin1StringView("true")) {
            // Just the text "1" switches it on. An empty child or any other text means off.
            externalEnlarge = e.text() == QLatin1StringView("1");
            // Loading changes the XML tree here: the old child is gone from the node afterwards.
            parentNode.removeChild(e);
        } else if (e.tagName() == QLatin1StringView("false")) {
            externalClip = e.text() == QLatin1StringView("1");
            parentNode.removeChild(e);
        }
        e = next;
    }
}

// ---- PDFs and seek bars ---------------------------------------------------

void SkinElementPdf::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // Border, background and radius come from the base call, and the kind is then set to Pdf.
    SkinElementRectangle::save(node, archive, counter);
    writeElementKind(node, SkinKind::Pdf);
    node->setPdfFile(pdfFile);
    node->setPdfToolbar(pdfToolbar);
    node->setPdfSidebar(pdfSidebar);
    node->setPdfTextSearch(pdfTextSearch);
    node->setPdfAllowFullscreen(pdfAllowFullscreen);
    node->setPdfAllowPrinting(pdfAllowPrinting);
    node->setPdfTools(pdfTools);
    node->setPdfEnableLinks(pdfEnableLinks);
    node->setPdfStartPage(pdfStartPage);
    node->setUnloadOnHide(unloadOnHide);
}

void SkinElementPdf::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // Needs no skin, unlike scroll areas and maps, and has no conversion for older documents.
    SkinElementRectangle::load(node, archive);
    pdfFile = node->pdfFile();
    pdfToolbar = node->pdfToolbar();
    pdfSidebar = node->pdfSidebar();
    pdfTextSearch = node->pdfTextSearch();
    pdfAllowFullscreen = node->pdfAllowFullscreen();
    pdfAllowPrinting = node->pdfAllowPrinting();
    pdfTools = node->pdfTools();
    pdfEnableLinks = node->pdfEnableLinks();
    pdfStartPage = node->pdfStartPage();
    unloadOnHide = node->unloadOnHide();
}

void SkinElementSeekbar::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // Writes the radius as well, so the seek bar's own default of 3 is stored and needs no special
    // case on loading.
    SkinElementRectangle::save(node, archive, counter);
    writeElementKind(node, SkinKind::Seekbar);
    node->setDownloadProgressColor(downloadProgressColor);
    node->setPlaybackProgressColor(playbackProgressColor);
    node->setPlayheadEnabled(playheadEnabled);
    node->setPlayheadColor(playheadColor);
    node->setPlayheadSize(playheadSize);
    node->setMediaElement(mediaElement);
}

void SkinElementSeekbar::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementRectangle::load(node, archive);
    downloadProgressColor = node->downloadProgressColor();
    playbackProgressColor = node->playbackProgressColor();
    playheadEnabled = node->playheadEnabled();
    playheadColor = node->playheadColor();
    playheadSize = node->playheadSize();
    // Stored as a plain id. Nothing here checks that an element with this id exists, so code that
    // uses it must look it up.
    mediaElement = node->mediaElement();
}

// ---- maps -----------------------------------------------------------------

void SkinElementMap::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementRectangle::save(node, archive, counter);
    writeElementKind(node, SkinKind::Map);
    node->setMapId(mapId);
    node->setIsFloorplan(isFloorplan);
    // Stored as a keyword, like the pin order below. The map type in mapId is already a text and
    // goes out unchanged.
    writeKeyword(node, "mapapi", SkinEnum::MapApi, mapApi);
    node->setMapInitZoom(mapInitZoom);
    node->setDisable3D(disable3D);
    node->setFractionalZoom(fractionalZoom);
    node->setMapControls(mapControls);
    node->setSimpleFloorplan(simpleFloorplan);
    node->setMapCenterNode(mapCenterNode);
    node->setMapSwitchFloorplans(mapSwitchFloorplans);
    node->setRadarEnabled(radarEnabled);
    node->setRadarColor(radarColor);
    node->setRadarSize(radarSize);
    node->setMarkerClustering(markerClustering);
    node->setMapMarkerCloneId(mapMarkerCloneId);
    writeKeyword(node, "mappinorder", SkinEnum::MapPinOrder, mapPinOrder);
    node->setApiKey(apiKey);
    node->setFloorplanAlignment(floorplanAlignment);
    node->setUnloadOnHide(unloadOnHide);
    node->setFloorplanOverlay(floorplanOverlay);
    node->setFloorplanOverlayAlpha(floorplanOverlayAlpha);
}

void SkinElementMap::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // Kept in a local because the skin is needed twice: for the test here and for its message
    // switch at the end. Without a skin the whole element stays unloaded, base fields included.
    const SkinSPtr s = skinPointer();
    if (!s)
        return;
    SkinElementRectangle::load(node, archive);
    mapId = node->mapId();
    isFloorplan = node->isFloorplan();
    mapApi = readKeyword(node, "mapapi", SkinEnum::MapApi, "autoapi", 99);
    mapInitZoom = node->mapInitZoom();
    disable3D = node->disable3D();
    fractionalZoom = node->fractionalZoom();
    mapControls = node->mapControls();
    simpleFloorplan = node->simpleFloorplan();
    mapCenterNode = node->mapCenterNode();
    mapSwitchFloorplans = node->mapSwitchFloorplans();
    radarEnabled = node->radarEnabled();
    radarColor = node->radarColor();
    radarSize = node->radarSize();
    markerClustering = node->markerClustering();
    mapMarkerCloneId = node->mapMarkerCloneId();
    mapPinOrder = readKeyword(node, "mappinorder", SkinEnum::MapPinOrder, "tourbrowser", 0);
    apiKey = node->apiKey();
    floorplanAlignment = node->floorplanAlignment();
    unloadOnHide = node->unloadOnHide();
    floorplanOverlay = node->floorplanOverlay();
    floorplanOverlayAlpha = node->floorplanOverlayAlpha();

    // A filled provider marks the older form, in which provider and type were separate. The
    // conversion comes last because it replaces the mapId read above.
    const QString provider = node->mapProvider();
    // Without a provider the settings are in the present form, and mapId stays as read.
    if (provider.isEmpty())
        return;
    // The switch affects the message alone; the conversion goes on either way.
    if (s->showMessages)
        FhAsker::warning(SkinFileTexts::loadingSkinTitle(), SkinFileTexts::olderMapSettings());
    // Map types of other providers aren't carried over. Such a map becomes a Google road map,
    // whatever type it had.
    if (provider != QLatin1StringView("googlemap")) {
        mapId = QStringLiteral("googleroadmap");
        return;
    }
    const QString type = node->mapType();
    // Joins the old type to the prefix, so "hybrid" becomes "googlehybrid". The names differ, so
    // one at most can match. A type outside the list leaves mapId as it was read.
    for (const char *known : {"roadmap", "hybrid", "satellite", "terrain"}) {
        if (type == QLatin1StringView(known))
            mapId = QStringLiteral("google") + type;
    }
}
