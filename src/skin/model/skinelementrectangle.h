/*
 * Declares skin elements drawn as boxes, from a shared border and background layer up to the kinds
 * that add content. The state is in public fields whose defaults stand here, and save() and load()
 * carry them to and from an XML node. Both call the direct base class before touching their own
 * fields, so a node is filled or read from the general layer to the special one. A new field has
 * to be added to both methods, or it falls back to its default after a reload.
 */
#pragma once
// The box family: elements with a border and a background. The abstract base
// is never created alone; rectangles, texts, external content, PDFs, seek
// bars and maps have a border radius, scroll areas do not.

#include "skinelementresizable.h"

// Holds what the box kinds share and reports the kind Rectangle until a derived class overrides
// kind(). The border comes as one value plus four split values with a switch, for the width and
// the colour alike.
class SkinElementAbstractRectangle : public SkinElementResizable
{
public:
    explicit SkinElementAbstractRectangle(SkinSPtr skin);
    SkinElementAbstractRectangle(const SkinElementAbstractRectangle &other) = default;
    ~SkinElementAbstractRectangle() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;
    int borderWidthAll() const override;
    int borderLeft() const override;
    int borderRight() const override;
    int borderTop() const override;
    int borderBottom() const override;
    int borderLeftRight() const override;
    int borderTopBottom() const override;
    // The margin lies on the left and top only.
    QRect selectionRect(bool flag) const override;
    // Any border colour with an alpha below 1.
    bool hasTranslucentBorder() const;

    int borderWidth = 1;
    // save() writes the four values whatever this switch says, so they outlast a store made while
    // it is off.
    bool splitBorderWidth = false;
    QList<int> borderWidthSplitValues{-1, -1, -1, -1}; // top, right, bottom, left
    QColor borderColor{0, 0, 0};
    bool splitBorderColor = false;
    // A default QColor is invalid, so a side without a colour can be told from a black one. Black
    // itself is a valid colour and the default of borderColor.
    QList<QColor> borderColorSplitValues{QColor(), QColor(), QColor(), QColor()};
    QColor backgroundColor{255, 255, 255};
    bool backgroundEnabled = true;
};

// Keeps the kind of its base.
class SkinElementRectangle : public SkinElementAbstractRectangle
{
public:
    explicit SkinElementRectangle(SkinSPtr skin);
    SkinElementRectangle(const SkinElementRectangle &other) = default;
    ~SkinElementRectangle() override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // The radius layer starts here and not in the base, which keeps it out of scroll areas. Seek
    // bars raise this default to 3 in their constructor.
    int borderRadius = 0;
    bool splitBorderRadius = false;
    QList<int> borderRadiusSplitValues{-1, -1, -1, -1}; // one per corner
};

// A box with text, whose padding is either one value for the four sides or a split list. Code that
// needs the space taken by padding should ask the two total methods, which look at the switch.
class SkinElementText : public SkinElementRectangle
{
public:
    explicit SkinElementText(SkinSPtr skin);
    SkinElementText(const SkinElementText &other) = default;
    ~SkinElementText() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // Padding totals of the two sides.
    int horizontalPadding() const;
    int verticalPadding() const;

    QString text = QStringLiteral("text");
    int textAlign = 1;
    int textAlignVert = 0;
    // Has no default colour: it stays an invalid QColor until load() or other code sets it.
    QColor textColor;
    bool defaultFont = true;
    int fontSize = 14;
    // A number from the font weight vocabulary, not a CSS weight such as 400. The XML holds the
    // matching keyword instead.
    int fontWeight = 13; // SkinFontWeight "inherit"
    bool wordWrap = false;
    bool autoSize = false;
    bool scrollBar = false;
    bool elide = false;
    int padding = 0;
    bool splitPadding = false;
    // Entries 0 and 2 are top and bottom, 1 and 3 the two sides. The padding totals depend on this
    // order.
    QList<int> paddingSplitValues{-1, -1, -1, -1}; // one per side
};

// Derives straight from the abstract base, so its XML passes through the border and background
// layer but not the radius layer. load() does nothing for an element without a skin.
class SkinElementScrollarea : public SkinElementAbstractRectangle
{
public:
    explicit SkinElementScrollarea(SkinSPtr skin);
    SkinElementScrollarea(const SkinElementScrollarea &other) = default;
    ~SkinElementScrollarea() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // The size of the scrollable content.
    float innerWidthPixels() const;
    float innerHeightPixels() const;

    float innerWidth = 0;  // in innerWidthUnit
    float innerHeight = 0; // in innerHeightUnit
    QString innerWidthCss;
    QString innerHeightCss;
    // Width and height have separate units, so a number in innerWidth or innerHeight means nothing
    // without its own unit. Documents before version 4 had one switch for both, and load() then
    // sets the two units alike.
    int innerWidthUnit = 5;  // SkinUnit "auto"
    int innerHeightUnit = 5;
    int alignment = 0;
    int horizontalScrollbar = 2; // SkinScrollbarMode "auto"
    int verticalScrollbar = 2;
    QColor scrollbarForeground{192, 192, 192};
    QColor scrollbarBackground{128, 128, 128};
    QColor scrollbarsCorner{255, 255, 255};
    int scrollbarsWidth = 15;
};

// External web content in a frame.
class SkinElementExternal : public SkinElementRectangle
{
public:
    explicit SkinElementExternal(SkinSPtr skin);
    SkinElementExternal(const SkinElementExternal &other) = default;
    ~SkinElementExternal() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // External content, maps and PDFs each declare this field themselves. The box classes above
    // them have none, so code must know the concrete class to reach it.
    bool unloadOnHide = true;
    QString url;
    int externalScaling = 0; // SkinScalingMode "none"
    bool externalEnlarge = true;
    bool externalClip = false;
    bool externalScrollbars = false;
    int externalAlignment = 0;
    QString altText;
};

// A web map or a floor plan.
class SkinElementMap : public SkinElementRectangle
{
public:
    explicit SkinElementMap(SkinSPtr skin);
    SkinElementMap(const SkinElementMap &other) = default;
    ~SkinElementMap() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // A single id that names provider and map type together. Older documents kept the two apart,
    // and load() joins them.
    QString mapId = QStringLiteral("googleroadmap"); // entry 0 of SkinMapType
    bool isFloorplan = false;
    int mapApi = 0; // SkinMapApi "googleapi"
    int mapInitZoom = -1;
    bool disable3D = false;
    bool fractionalZoom = false;
    bool mapControls = true;
    bool simpleFloorplan = true;
    bool mapCenterNode = false;
    bool mapSwitchFloorplans = true;
    bool radarEnabled = true;
    QColor radarColor{255, 0, 0};
    int radarSize = 250;
    bool markerClustering = false;
    QString mapMarkerCloneId;
    int mapPinOrder = 0; // SkinMapPinOrder "tourbrowser"
    QString apiKey;
    int floorplanAlignment = 0;
    bool unloadOnHide = true;
    QString floorplanOverlay;
    double floorplanOverlayAlpha = 1.0;
};

// Progress bar of a video or sound.
class SkinElementSeekbar : public SkinElementRectangle
{
public:
    // Its constructor also changes the inherited radius and cursor defaults, so a new seek bar
    // differs from a plain rectangle in more than the fields below.
    explicit SkinElementSeekbar(SkinSPtr skin);
    SkinElementSeekbar(const SkinElementSeekbar &other) = default;
    ~SkinElementSeekbar() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    QColor downloadProgressColor{192, 192, 192};
    QColor playbackProgressColor{128, 128, 128};
    bool playheadEnabled = true;
    QColor playheadColor{255, 0, 0};
    int playheadSize = 0;
    QString mediaElement; // id of the video element or sound it follows
};

class SkinElementPdf : public SkinElementRectangle
{
public:
    explicit SkinElementPdf(SkinSPtr skin);
    SkinElementPdf(const SkinElementPdf &other) = default;
    ~SkinElementPdf() override;
    int kind() const override;
    void save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter) override;
    void load(HlvConfigSkinElement *node, SkinZipArchive *archive) override;

    // save() and load() move this string alone. They do nothing with the archive but pass it to
    // the base class.
    QString pdfFile;
    bool pdfToolbar = true;
    bool pdfSidebar = true;
    bool pdfTextSearch = true;
    bool pdfAllowFullscreen = true;
    bool pdfAllowPrinting = true;
    bool pdfTools = true;
    bool pdfEnableLinks = true;
    int pdfStartPage = 1;
    bool unloadOnHide = true;
};
