// Views of the project's outputs: the output list, the item and player bases,
// the HTML5, image and video outputs, the transition settings and the retired
// Flash and QuickTime VR outputs.

#include "domfixture.h"
#include "fhenumtables.h"
#include "hlvconfigpanoramaoutput.h"
#include "hlvconfigpanoramaoutputanimation.h"
#include "hlvconfigpanoramaoutputflash.h"
#include "hlvconfigpanoramaoutputhotspottext.h"
#include "hlvconfigpanoramaoutputhtmlcss.h"
#include "hlvconfigpanoramaoutputitem.h"
#include "hlvconfigpanoramaoutputplayer.h"
#include "hlvconfigpanoramaoutputqtvr.h"
#include "hlvconfigpanoramaoutputthumb.h"
#include "hlvconfigpanoramaoutputtransition.h"
#include "viewpropertyroundtrip.h"

#include <QDomDocument>
#include <QFile>
#include <QtTest>

#include <memory>

using ViewRoundTrip::row;

namespace {

using DomFixture::childTags;
using DomFixture::parse;

// Returns the whole text of a file from the outputviews test data folder. A file that can't be
// opened gives a null string instead of an error, so a test that uses it has to check for empty
// text itself, as outputList() does.
QString fixture(const char *name)
{
    // HALVORA_TEST_DATA has to be a string literal set at compile time, because it is joined to
    // the folder name by literal concatenation inside QStringLiteral.
    QFile file(QStringLiteral(HALVORA_TEST_DATA "/config/outputviews/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // The bytes are decoded as UTF-8 whatever encoding an XML declaration in the file names, since
    // the parser is later handed a QString and not the raw bytes.
    return QString::fromUtf8(file.readAll());
}

using ViewRoundTrip::Factory;
using ViewRoundTrip::make;

// Maps a class name to a function that builds a view of that class over an element. The data rows
// carry class names as text, so this table is what lets one test body run over many classes.
const QHash<QString, Factory> &factories()
{
    // Built on the first call and shared by later ones. Each key repeats the class name exactly,
    // odd spellings such as HlvConfigQualtiyFace included, because rows look the entry up by that
    // text.
    static const QHash<QString, Factory> table{
        {"HlvConfigPanoramaOutput", make<HlvConfigPanoramaOutput>()},
        {"HlvConfigPanoramaOutputItem", make<HlvConfigPanoramaOutputItem>()},
        {"HlvConfigPanoramaOutputHtml", make<HlvConfigPanoramaOutputHtml>()},
        {"HlvConfigQualtiyFace", make<HlvConfigQualtiyFace>()},
        {"HlvConfigPanoramaOutputLevelTile", make<HlvConfigPanoramaOutputLevelTile>()},
        {"HlvConfigPanoramaOutputPlayer", make<HlvConfigPanoramaOutputPlayer>()},
        {"HlvConfigPanoramaOutputMenuLink", make<HlvConfigPanoramaOutputMenuLink>()},
        {"HlvConfigPanoramaOutputHtmlCss", make<HlvConfigPanoramaOutputHtmlCss>()},
        {"HlvConfigPanoramaOutputHtmlCssAutorotate", make<HlvConfigPanoramaOutputHtmlCssAutorotate>()},
        {"HlvConfigPanoramaOutputHtmlCssWebVR", make<HlvConfigPanoramaOutputHtmlCssWebVR>()},
        {"HlvConfigPanoramaOutputHtmlCssResizeItem", make<HlvConfigPanoramaOutputHtmlCssResizeItem>()},
        {"HlvConfigPanoramaOutputSoundsTransition", make<HlvConfigPanoramaOutputSoundsTransition>()},
        {"HlvConfigPanoramaOutputFlyInTransition", make<HlvConfigPanoramaOutputFlyInTransition>()},
        {"HlvConfigPanoramaOutputHotspotText", make<HlvConfigPanoramaOutputHotspotText>()},
        {"HlvConfigPanoramaOutputHotspotStyle", make<HlvConfigPanoramaOutputHotspotStyle>()},
        {"HlvConfigPanoramaOutputThumb", make<HlvConfigPanoramaOutputThumb>()},
        {"HlvConfigPanoramaOutputAnimation", make<HlvConfigPanoramaOutputAnimation>()},
        {"HlvConfigPanoramaOutputTransition", make<HlvConfigPanoramaOutputTransition>()},
        {"HlvConfigPanoramaOutputFlash", make<HlvConfigPanoramaOutputFlash>()},
        {"HlvConfigPanoramaOutputFlashAutorotate", make<HlvConfigPanoramaOutputFlashAutorotate>()},
        {"HlvConfigPanoramaOutputFlashLoading", make<HlvConfigPanoramaOutputFlashLoading>()},
        {"HlvConfigPanoramaOutputFlashLoadBar", make<HlvConfigPanoramaOutputFlashLoadBar>()},
        {"HlvConfigPanoramaOutputFlashLoadText", make<HlvConfigPanoramaOutputFlashLoadText>()},
        {"HlvConfigPanoramaOutputFlashLoadImage", make<HlvConfigPanoramaOutputFlashLoadImage>()},
        {"HlvConfigPanoramaOutputFlashCursor", make<HlvConfigPanoramaOutputFlashCursor>()},
        {"HlvConfigPanoramaOutputQtvr", make<HlvConfigPanoramaOutputQtvr>()},
        {"HlvConfigPanoramaOutputQtvrAutorotate", make<HlvConfigPanoramaOutputQtvrAutorotate>()},
    };
    return table;
}

// A view of the class over the element, owned by the caller.
std::unique_ptr<FhConfigNode> makeView(const QString &className, const QDomElement &element)
{
    // QHash::value() returns a default-constructed factory for a name that isn't in the table, and
    // there is nothing behind it to call. A class named in a data row therefore needs its entry in
    // factories() first.
    return std::unique_ptr<FhConfigNode>(factories().value(className)(element));
}

// A half-transparent red for colour rows. Its alpha of 128 makes the written text "#ff0000,128",
// which covers the form with an alpha part; the opaque colours in the rows cover the short form
// without it.
const QColor Red128(255, 0, 0, 128);

} // namespace

// Qt Test finds the tests through the private slots, which is why the class needs Q_OBJECT. As the
// class is declared in a .cpp file, its moc output has to be included at the end of that file.
class tst_OutputViews : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, before the first test function, so the enum tables are set up
    // before any test builds a view.
    void initTestCase() { initEnumTables(); }

    // Qt Test pairs a slot with the one of the same name plus "_data": the data slot fills the
    // table, then the test runs once per row. Renaming one of the two without the other breaks the
    // pair.
    void propertyRoundTrip_data();
    void propertyRoundTrip();

    void outputList();
    void menuLinkMigration();
    void fixedChildren_data();
    void fixedChildren();
    void childOwnership();
    void completeElementUnchanged_data();
    void completeElementUnchanged();
    void reloadRebuildsOwnChildren();

    void preview_data();
    void preview();
    void flashScaling_data();
    void flashScaling();
    void keywordReads_data();
    void keywordReads();
    void thumbType_data();
    void thumbType();
    void zoomAfterFov_data();
    void zoomAfterFov();

    void addMenuLinkWithText_data();
    void addMenuLinkWithText();
    void levelTiles();
    void resizeItems();
};

// A row names the class, the property, its XML tag, the default for a missing element, a value to
// set and the text expected in the document. For example, quality starts at 90, is set to 70 and
// is stored as "70". A value equal to the default would prove little, so the two differ in these
// rows.
void tst_OutputViews::propertyRoundTrip_data()
{
    ViewRoundTrip::addColumns();
    // The map rows below expect "#ff000012": the two values run together in key order, color
    // before size, with no key names in the text.
    const QVariantMap skinValues{{QStringLiteral("color"), QStringLiteral("#ff0000")},
                                 {QStringLiteral("size"), QStringLiteral("12")}};

    row("HlvConfigPanoramaOutput", "googleAccountId", "googleaccountid", QString(), "acc", "acc");
    row("HlvConfigPanoramaOutput", "placeIdCache", "placeidcache", QString(), "{}", "{}");

    const char *it = "HlvConfigPanoramaOutputItem";
    row(it, "filename", "filename", QString(), "out/$n.jpg", "out/$n.jpg");
    row(it, "quality", "quality", 90, 70, "70");
    row(it, "progressiveJpeg", "progressivejpeg", false, true, "1");
    // The last argument is the value read back when it differs from the one set. Here 5 is stored
    // as "1" and reads as 1, because this integer property keeps no more than zero or non-zero.
    row(it, "levelTileEnabled", "leveltileenabled", 1, 5, "1", 1);
    row(it, "levelTileFormat", "leveltileformat", 0, 1, "1");
    row(it, "levelTileFilename", "leveltilefilename", QStringLiteral("tiles/$y/cf_%c/l_%l/c_%x/tile_%y.jpg"),
        "t/%l_%x.jpg", "t/%l_%x.jpg");
    row(it, "levelTileOverlap", "leveltileoverlap", true, false, "0");
    row(it, "levelSwitchBias", "levelswitchbias", 0.4, 0.25, "0.25");
    row(it, "levelSwitchBiasHidpi", "levelswitchbiashidpi", 1.0, 0.8, "0.8");
    row(it, "levelMemRaw", "levelmemraw", 300, 310, "310");
    row(it, "levelMemBmp", "levelmembmp", 200, 210, "210");
    row(it, "levelQueueRaw", "levelqueueraw", 20, 21, "21");
    row(it, "levelQueueBmp", "levelqueuebmp", 5, 6, "6");
    row(it, "levelTileSize", "leveltilesize", 510, 512, "512");
    row(it, "levelTileGenerateFiles", "leveltilegeneratefiles", 1, 0, "0");
    row(it, "levelNumLoaded", "levelnumloaded", 1, 2, "2");
    row(it, "levelNumEmbeded", "levelnumembeded", 0, 1, "1");
    row(it, "levelNumDecoded", "levelnumdecoded", 1, 3, "3");

    const char *ht = "HlvConfigPanoramaOutputHtml";
    row(ht, "enabled", "enabled", true, false, "0");
    row(ht, "filename", "filename", QStringLiteral("output/index.html"), "o/i.html", "o/i.html");
    row(ht, "htmlTemplate", "template", QStringLiteral("normal.fht"), "vr.fht", "vr.fht");

    const char *fq = "HlvConfigQualtiyFace";
    row(fq, "front", "front", 0, 75, "75");
    row(fq, "left", "left", 0, 76, "76");
    row(fq, "back", "back", 0, 77, "77");
    row(fq, "right", "right", 0, 78, "78");
    row(fq, "top", "top", 0, 79, "79");
    row(fq, "bottom", "bottom", 0, 80, "80");

    const char *lt = "HlvConfigPanoramaOutputLevelTile";
    row(lt, "width", "width", 0, 4096, "4096");
    row(lt, "loadStart", "loadstart", false, true, "1");
    row(lt, "decodeStart", "decodestart", false, true, "1");
    row(lt, "embed", "embed", false, true, "1");

    const char *pl = "HlvConfigPanoramaOutputPlayer";
    row(pl, "tileSize", "tilesize", 0, 1024, "1024");
    row(pl, "subtiles", "subtiles", 1, 2, "2");
    row(pl, "windowWidth", "windowwidth", 640, 800, "800");
    row(pl, "windowHeight", "windowheight", 480, 600, "600");
    row(pl, "exportHotspots", "exporthotspots", true, false, "0");
    // Stored as a keyword and not as a number: 1 becomes "grayscale". The full set of keywords and
    // the fallbacks are covered by preview_data().
    row(pl, "preview", "preview", 2, 1, "grayscale");
    row(pl, "previewResolution", "previewresolution", 4, 8, "8");
    row(pl, "previewQuality", "previewquality", 25, 50, "50");
    // Property and tag names differ here: previewTrackColor lives in "previewcolor". The tag is
    // what saved projects contain, so renaming the property must not change it.
    row(pl, "previewTrackColor", "previewcolor", QColor(128, 128, 128), Red128, "#ff0000,128");
    row(pl, "skinFile", "skinfile", QString(), "skins/a.fhsk", "skins/a.fhsk");
    row(pl, "vrSkinFile", "vrskinfile", QString(), "vr.fhsk", "vr.fhsk");
    row(pl, "skinConfiguration", "skinconfiguration", QVariantMap(), skinValues, "#ff000012");
    row(pl, "skinTablesConfiguration", "skintablesconfiguration", QVariantMap(), skinValues, "#ff000012");
    row(pl, "skinColorsConfiguration", "skincolorsconfiguration", QVariantMap(), skinValues, "#ff000012");
    row(pl, "vrSkinConfiguration", "vrskinconfiguration", QVariantMap(), skinValues, "#ff000012");
    row(pl, "vrSkinTablesConfiguration", "vrskintablesconfiguration", QVariantMap(), skinValues, "#ff000012");
    row(pl, "vrSkinColorsConfiguration", "vrskincolorsconfiguration", QVariantMap(), skinValues, "#ff000012");
    row(pl, "cubeFileName", "cubefilename", QStringLiteral("images/$n_o.jpg"), "c/$n.jpg", "c/$n.jpg");
    row(pl, "cubeFaceNaming", "cubefacenaming", QStringLiteral("_5"), "dn", "dn");
    row(pl, "skinImagePath", "skinimagepath", QStringLiteral("images"), "img", "img");
    // The tags of this row and the next two are in mixed case, unlike their neighbours. XML names
    // are case-sensitive, so lowering them would make stored values look missing and bring back
    // the defaults.
    row(pl, "skinSvgToPng", "skinSvgToPng", false, true, "1");
    row(pl, "skinExportXml", "skinExportXml", false, true, "1");
    row(pl, "skinMaxInlineSize", "skinMaxInlineSize", 10000, 2048, "2048");
    // The keyword for 3 really is spelled "nax". keywordReads_data() also checks that "max" is not
    // accepted and reads as 0, so correcting the spelling would change how stored projects load.
    row(pl, "fovModeOld", "fovmode", 0, 3, "nax");
    row(pl, "hideAboutBox", "hideaboutbox", false, true, "1");
    row(pl, "fullscreenContext", "fullscreencontext", true, false, "0");
    row(pl, "vrContext", "vrcontext", true, false, "0");
    row(pl, "projectionsContext", "projectionscontext", false, true, "1");
    row(pl, "customMenuText", "custommenutext", QString(), "More", "More");
    row(pl, "customMenuLink", "custommenulink", QString(), "https://m/", "https://m/");
    row(pl, "scaleToFit", "scaletofit", true, false, "0");
    row(pl, "hotspotImagePath", "hotspotimagepath", QStringLiteral("images"), "hs", "hs");
    row(pl, "no3dDistortion", "nodistortion", false, true, "1");

    row("HlvConfigPanoramaOutputMenuLink", "text", "text", QString(), "Home", "Home");
    row("HlvConfigPanoramaOutputMenuLink", "url", "url", QString(), "https://h/", "https://h/");

    const char *hc = "HlvConfigPanoramaOutputHtmlCss";
    row(hc, "dblclickFullscreen", "dblclickfullscreen", false, true, "1");
    row(hc, "massSimulation", "masssimulation", true, false, "0");
    row(hc, "sensitivity", "sensitivity", 8, 12, "12");
    row(hc, "locked", "locked", false, true, "1");
    row(hc, "lockedWheel", "lockedwheel", false, true, "1");
    row(hc, "invertWheel", "invertwheel", false, true, "1");
    row(hc, "invertControl", "invertcontrol", true, false, "0");
    // 0.1f widened to double is 0.10000000149011612, yet the expected text is the short "0.1". The
    // float has to be formatted with float precision, or the extra digits would end up in the
    // document.
    row(hc, "speedWheel", "speedwheel", 1.0f, 0.1f, "0.1");
    row(hc, "keyboardLocked", "keyboardlocked", false, true, "1");
    row(hc, "keyboardZoomLocked", "keyboardzoomlocked", false, true, "1");
    row(hc, "rubberBand", "rubberband", false, true, "1");
    row(hc, "zoomCenterCursor", "zoomcentercursor", true, false, "0");
    row(hc, "skinOutFilename", "skinoutfilename", QStringLiteral("skin.js"), "s2.js", "s2.js");
    // The list is stored as one text with "|" between the entries, so two names become
    // "a.pdf|b.mp3". The default is an empty list.
    row(hc, "assets", "assets", QStringList(), QStringList{"a.pdf", "b.mp3"}, "a.pdf|b.mp3");
    row(hc, "smoothHsMovement", "smoothhsmovement", false, true, "1");

    const char *ar = "HlvConfigPanoramaOutputHtmlCssAutorotate";
    row(ar, "enabled", "enabled", false, true, "1");
    // The default is the float 0.1 widened to double, while the value set is the double 0.1. The
    // two are different numbers, so the exact digits of the default matter here.
    row(ar, "speed", "speed", 0.10000000149011612, 0.1, "0.1");
    row(ar, "delay", "delay", 5.0, 2.0, "2");
    row(ar, "nodeDelay", "nodedelay", 0.0, 10.0, "10");
    row(ar, "nodeRandom", "noderandom", true, false, "0");
    row(ar, "nodeFilter", "nodefilter", QString(), "#hasGps", "#hasGps");
    row(ar, "returnToHorizon", "returntohorizon", 0.0, 0.5, "0.5");
    row(ar, "horizonFromDefView", "horizonfromdefview", false, true, "1");
    row(ar, "afterLoaded", "afterloaded", false, true, "1");
    row(ar, "onlyInFocus", "onlyinfocus", false, true, "1");
    row(ar, "useAnimation", "useAnimation", false, true, "1");
    row(ar, "syncAnimWithVideo", "syncanimwithvideo", false, true, "1");
    row(ar, "animSequence", "animsequence", QStringLiteral("Animation01"), "Tour", "Tour");
    row(ar, "clipsRandom", "clipsrandom", false, true, "1");

    row("HlvConfigPanoramaOutputHtmlCssWebVR", "enabled", "enabled", false, true, "1");
    row("HlvConfigPanoramaOutputHtmlCssWebVR", "toggleSkinButton", "toggleskinbutton", true, false, "0");

    const char *rs = "HlvConfigPanoramaOutputHtmlCssResizeItem";
    row(rs, "cubeFileName", "cubefilename", QStringLiteral("images/$n_o.jpg"), "s/$n.jpg", "s/$n.jpg");
    row(rs, "screenSize", "screensize", 0, 800, "800");
    row(rs, "tileSize", "tilesize", 0, 512, "512");
    row(rs, "quality", "quality", 90, 60, "60");

    const char *st = "HlvConfigPanoramaOutputSoundsTransition";
    row(st, "enabled", "enabled", false, true, "1");
    row(st, "transitionTime", "transitiontime", 2.0f, 0.5f, "0.5");
    row(st, "crossFade", "crossfade", false, true, "1");

    row("HlvConfigPanoramaOutputFlyInTransition", "enabled", "enabled", false, true, "1");
    row("HlvConfigPanoramaOutputFlyInTransition", "speed", "speed", 2.0f, 3.5f, "3.5");

    const char *tx = "HlvConfigPanoramaOutputHotspotText";
    row(tx, "enabled", "enabled", true, false, "0");
    // The tag is the short "auto" and not the property's name.
    row(tx, "autoSize", "auto", false, true, "1");
    row(tx, "width", "width", 180, 200, "200");
    row(tx, "height", "height", 20, 24, "24");
    row(tx, "border", "border", true, false, "0");
    row(tx, "background", "background", true, false, "0");
    row(tx, "backgroundColor", "backgroundcolor", QColor(255, 255, 255), Red128, "#ff0000,128");
    row(tx, "textColor", "textcolor", QColor(0, 0, 0), QColor(0, 0, 255), "#0000ff");
    row(tx, "borderColor", "bordercolor", QColor(0, 0, 0), QColor(0, 255, 0), "#00ff00");
    row(tx, "borderRadius", "borderradius", 1, 4, "4");
    row(tx, "continuousMovement", "continuousMovement", true, false, "0");
    row(tx, "textWrap", "textwrap", true, false, "0");

    const char *hs = "HlvConfigPanoramaOutputHotspotStyle";
    row(hs, "backgroundColor", "backgroundcolor", QColor(0, 0, 255, 64), Red128, "#ff0000,128");
    // Full transparency has to survive the trip: alpha 0 is written out as ",0". Without that part
    // the text would be "#000000", the form used for an opaque colour.
    row(hs, "borderColor", "bordercolor", QColor(0, 0, 255), QColor(0, 0, 0, 0), "#000000,0");
    // -1 is a real value here with its own keyword "disabled", not a mark for a missing setting;
    // the default for a missing element is 0.
    row(hs, "viewMode", "viewmode", 0, -1, "disabled");
    row(hs, "handCursor", "handcursor", true, false, "0");

    const char *th = "HlvConfigPanoramaOutputThumb";
    row(th, "width", "width", 0, 1920, "1920");
    row(th, "height", "height", 0, 1080, "1080");
    row(th, "defaultView", "defaultview", true, false, "0");
    row(th, "defaultViewPan", "defaultviewpan", false, true, "1");
    row(th, "defaultViewTilt", "defaultviewtilt", false, true, "1");
    row(th, "defaultViewFov", "defaultviewfov", false, true, "1");
    row(th, "pan", "pan", 0.0, 45.5, "45.5");
    row(th, "tilt", "tilt", 0.0, -10.0, "-10");
    row(th, "roll", "roll", 0.0, 1.0, "1");
    row(th, "fov", "fov", 75.0, 90.0, "90");
    row(th, "cubeFaceNaming", "cubefacenaming", QStringLiteral("_5"), "bottom", "bottom");
    // This class uses the mixed-case tag "backgroundColor", while the hotspot text and hotspot
    // style classes store the property of the same name under "backgroundcolor".
    row(th, "backgroundColor", "backgroundColor", QColor(0, 0, 0, 0), QColor(255, 255, 255), "#ffffff");
    row(th, "noOversampling", "nooversampling", false, true, "1");
    row(th, "cropViewingLimits", "cropviewinglimits", false, true, "1");

    const char *an = "HlvConfigPanoramaOutputAnimation";
    row(an, "animation", "animation", QStringLiteral("Animation01"), "Tour", "Tour");
    row(an, "width", "width", 1080, 1280, "1280");
    row(an, "height", "height", 720, 800, "800");
    row(an, "framerate", "framerate", 24, 30, "30");
    row(an, "oversampling", "oversampling", false, true, "1");
    row(an, "enableMotionBlur", "enablemotionblur", false, true, "1");
    row(an, "motionBlurShutterAngle", "motionblurshutterangle", 180, 90, "90");
    row(an, "motionBlurSamples", "motionblursamples", 3, 8, "8");
    row(an, "generateMovie", "generatemovie", false, true, "1");
    row(an, "deleteFrames", "deleteframes", false, true, "1");
    row(an, "videoQuality", "videoquality", 0, 2, "lossless");

    const char *tr = "HlvConfigPanoramaOutputTransition";
    row(tr, "enabled", "enabled", true, false, "0");
    row(tr, "zoomOutWait", "zoomoutwait", true, false, "0");
    row(tr, "zoomFov", "zoomfov", 20.0f, 30.0f, "30");
    // -1 is what a missing element gives for this value and the next one. zoomAfterFov() passes it
    // on unchanged, as the "zoom-in-without-value" row shows.
    row(tr, "zoomAfterInFov", "zoomafterinfov", -1.0f, 60.0f, "60");
    row(tr, "zoomAfterOutFov", "zoomafteroutfov", -1.0f, 70.0f, "70");
    row(tr, "zoomSpeed", "zoomspeed", 2.0f, 1.5f, "1.5");
    row(tr, "transitionTime", "transitiontime", 1.0f, 0.3f, "0.3");
    row(tr, "transitionColor", "transitioncolor", QColor(0, 0, 0), QColor(255, 255, 255), "#ffffff");
    row(tr, "softEdge", "softedge", 0, 10, "10");
    // The value set is 0, stored as "cut", since the default 1 is the cross dissolve that missing
    // and unknown text also fall back to.
    row(tr, "transitionType", "transitiontype", 1, 0, "cut");
    // Both zoom effects are stored as digits, although they behave like keywords:
    // keywordReads_data() shows that "8" lies outside the table and reads as 0, while 7, set in
    // the next row, is still accepted.
    row(tr, "zoomInEnabled", "zoominenabled", 0, 2, "2");
    row(tr, "zoomOutEnabled", "zoomoutenabled", 0, 7, "7");

    const char *fl = "HlvConfigPanoramaOutputFlash";
    row(fl, "version", "version", 9, 10, "10");
    row(fl, "framerate", "framerate", 60, 30, "30");
    row(fl, "changeStageQuality", "changestagequality", false, true, "1");
    row(fl, "changeBitmapSmoothing", "changesmoothing", false, true, "1");
    row(fl, "scaling", "scaling", 1, 0, "no");
    row(fl, "massSimulation", "masssimulation", true, false, "0");
    row(fl, "sensitivity", "sensitivity", 8, 9, "9");
    row(fl, "fileTemplate", "filetemplate", QString(), "f.html", "f.html");
    row(fl, "allowFullscreen", "allowfullscreen", false, true, "1");
    row(fl, "locked", "locked", false, true, "1");
    row(fl, "lockedWheel", "lockedwheel", false, true, "1");
    row(fl, "invertWheel", "invertwheel", false, true, "1");
    row(fl, "speedWheel", "speedwheel", 1.0f, 2.0f, "2");
    row(fl, "trapWheel", "trapwheel", true, false, "0");
    row(fl, "keyboardLocked", "keyboardlocked", false, true, "1");
    row(fl, "keyboardZoomLocked", "keyboardzoomlocked", false, true, "1");
    // The default is false here but true in the HTML5 output, so the property of the same name
    // can't share one default between the two classes.
    row(fl, "invertControl", "invertcontrol", false, true, "1");
    row(fl, "networkAccess", "networkaccess", false, true, "1");
    row(fl, "externalImage", "externalimage", false, true, "1");
    row(fl, "externalSkin", "externalskin", false, true, "1");
    row(fl, "imageFormat", "imageformat", 1, 2, "2");

    const char *fa = "HlvConfigPanoramaOutputFlashAutorotate";
    row(fa, "enabled", "enabled", false, true, "1");
    row(fa, "speed", "speed", 0.10000000149011612, 0.2, "0.2");
    row(fa, "delay", "delay", 5.0, 1.0, "1");
    row(fa, "nodeDelay", "nodedelay", 0.0, 3.0, "3");
    row(fa, "nodeRandom", "noderandom", true, false, "0");
    row(fa, "onlyInFocus", "onlyinfocus", false, true, "1");
    row(fa, "returnToHorizon", "returntohorizon", 0.0, 0.25, "0.25");
    row(fa, "afterLoaded", "afterloaded", false, true, "1");

    row("HlvConfigPanoramaOutputFlashLoading", "anchor", "anchor", 0, 4, "4");

    const char *lb = "HlvConfigPanoramaOutputFlashLoadBar";
    row(lb, "left", "left", 10, 11, "11");
    row(lb, "top", "top", 30, 31, "31");
    row(lb, "width", "width", 180, 181, "181");
    row(lb, "height", "height", 10, 12, "12");
    row(lb, "color", "color", QColor(0, 0, 224, 224), QColor(1, 2, 3), "#010203");
    // The default colour carries an alpha of 128 and differs from the bar colour above in that
    // part alone, so a reader that dropped alpha would give both properties the same default.
    row(lb, "backColor", "backcolor", QColor(0, 0, 224, 128), QColor(1, 2, 3, 4), "#010203,4");

    const char *ltx = "HlvConfigPanoramaOutputFlashLoadText";
    row(ltx, "left", "left", 10, 12, "12");
    row(ltx, "top", "top", 10, 13, "13");
    row(ltx, "color", "color", QColor(0, 0, 0), QColor(255, 255, 0), "#ffff00");

    const char *li = "HlvConfigPanoramaOutputFlashLoadImage";
    row(li, "left", "left", 10, 14, "14");
    row(li, "top", "top", 10, 15, "15");
    row(li, "filename", "filename", QString(), "load.png", "load.png");

    const char *cu = "HlvConfigPanoramaOutputFlashCursor";
    row(cu, "ownOnMovement", "ownonmovement", true, false, "0");
    row(cu, "ownOnDefault", "ownondefault", true, false, "0");
    row(cu, "imageFile", "imagefile", QString(), "cursor.png", "cursor.png");

    const char *qt = "HlvConfigPanoramaOutputQtvr";
    row(qt, "subtilesCylinder", "cylindersubtiles", 24, 12, "12");
    row(qt, "staticQuality", "staticquality", 1023, 512, "512");
    row(qt, "motionQuality", "motionquality", 256, 128, "128");
    row(qt, "no3dDistortion", "nodistortion", false, true, "1");

    const char *qa = "HlvConfigPanoramaOutputQtvrAutorotate";
    row(qa, "enabled", "enabled", false, true, "1");
    // Unlike the HTML5 and Flash autorotate classes, the default here is the plain double 0.1 and
    // not the widened float.
    row(qa, "speed", "speed", 0.1, 0.5, "0.5");
    row(qa, "delay", "delay", 5.0, 6.0, "6");
}

void tst_OutputViews::propertyRoundTrip()
{
    // Rows hold class names as text, so the shared check is given the factory table to turn a name
    // into a view.
    ViewRoundTrip::check(factories());
}

// ---- the output list and the element tree -------------------------------------------

void tst_OutputViews::outputList()
{
    QDomDocument doc;
    const QString xml = fixture("olderoutputs.xml");
    // fixture() reports a missing file as empty text. Stopping here makes the cause plain, where
    // the comparisons below would fail on an empty list.
    QVERIFY(!xml.isEmpty());
    HlvConfigPanoramaOutput output(parse(doc, xml));
    QCOMPARE(output.googleAccountId(), QStringLiteral("acc-1"));

    QStringList classes;
    for (const HlvConfigPanoramaOutputItem *item : output.items()) {
        // The items are held as base class pointers; the meta-object gives the name of the class
        // that was really built.
        classes << QString::fromLatin1(item->metaObject()->className());
        // The views in the list have no QObject parent, so the QObject tree doesn't delete them
        // together with the output list.
        QCOMPARE(item->parent(), nullptr);
    }
    // The extra parentheses keep the commas in the braces from being read as further macro
    // arguments.
    QCOMPARE(classes, (QStringList{"HlvConfigPanoramaOutputHtmlCss", "HlvConfigPanoramaOutputThumb",
                                   "HlvConfigPanoramaOutputFlash", "HlvConfigPanoramaOutputQtvr",
                                   "HlvConfigPanoramaOutputAnimation", "HlvConfigPanoramaOutputHtmlCss"}));
    QCOMPARE(output.items().at(0)->filename(), QStringLiteral("output/tour.xml"));
    // The next checks read one value from four of the views to show that each sits on its own
    // element. By the keyword tests further down, preview 3 is "sepia", type 6 is "rectilinear"
    // and scaling 2 is "noborder".
    QCOMPARE(qobject_cast<HlvConfigPanoramaOutputPlayer *>(output.items().at(0))->preview(), 3);
    QCOMPARE(qobject_cast<HlvConfigPanoramaOutputThumb *>(output.items().at(1))->type(), 6);
    QCOMPARE(qobject_cast<HlvConfigPanoramaOutputFlash *>(output.items().at(2))->scaling(), 2);
    QCOMPARE(qobject_cast<HlvConfigPanoramaOutputAnimation *>(output.items().at(4))->width(), 1920);
    // The unknown kind keeps its element and gets no view.
    QVERIFY(!output.element().firstChildElement("pdfexport").isNull());

    // createItem() answers an unknown tag and a null node alike with a null pointer, so a caller
    // has to test the result before using it.
    QCOMPARE(HlvConfigPanoramaOutput::createItem(output.element().firstChildElement("pdfexport")), nullptr);
    QCOMPARE(HlvConfigPanoramaOutput::createItem(QDomNode()), nullptr);
}

// Building a player view moves the old pair custommenutext and custommenulink into a normal menu
// link. The test follows that move in the views and in the document, and checks that it happens
// once.
void tst_OutputViews::menuLinkMigration()
{
    QDomDocument doc;
    HlvConfigPanoramaOutput output(parse(doc, fixture("olderoutputs.xml")));
    auto *player = qobject_cast<HlvConfigPanoramaOutputPlayer *>(output.items().at(0));
    QVERIFY(player);
    // One link was in the fixture already and the second is the converted pair. The converted link
    // is added behind the existing one, so links the user had keep their place.
    QCOMPARE(player->menuLinks().size(), 2);
    QCOMPARE(player->menuLinks().at(0)->text(), QStringLiteral("Existing"));
    HlvConfigPanoramaOutputMenuLink *moved = player->menuLinks().at(1);
    QCOMPARE(moved->text(), QStringLiteral("Visit us"));
    QCOMPARE(moved->url(), QStringLiteral("https://example.com/"));
    // The converted link is a child object of the player, as links made by addMenuLinkWithText()
    // are.
    QCOMPARE(moved->parent(), player);
    // Emptying the old pair is what stops a second conversion: the next build finds no old text
    // and so adds no further link.
    QCOMPARE(player->customMenuText(), QString());
    QCOMPARE(player->customMenuLink(), QString());

    // The old elements stay, empty; the new link follows everything the
    // item and player bases had built at that moment.
    const QDomElement e = player->element();
    QVERIFY(!e.firstChildElement("custommenutext").isNull());
    QCOMPARE(e.firstChildElement("custommenutext").text(), QString());
    const QStringList tags = childTags(e);
    QCOMPARE(tags.count("menulink"), 2);
    // "transition" is the last fixed element of the player base, so the link directly behind it
    // shows that the move runs in the base, before the derived HTML5 class adds "autorotate" and
    // the rest. Moving the conversion to a later point would change the element order in saved
    // files.
    QCOMPARE(tags.lastIndexOf("menulink"), tags.indexOf("transition") + 1);
    QCOMPARE(e.lastChildElement("menulink").firstChildElement("text").text(), QStringLiteral("Visit us"));

    // Building the views again moves nothing more.
    const QString once = doc.toString();
    // A second list over the same node stands for opening the project again. Comparing the whole
    // document text also catches changes outside the menu links.
    HlvConfigPanoramaOutput again(output.node());
    QCOMPARE(doc.toString(), once);
    QCOMPARE(qobject_cast<HlvConfigPanoramaOutputPlayer *>(again.items().at(0))->menuLinks().size(), 2);

    // Without an old link nothing is added.
    QDomDocument plain;
    // An address with no old text beside it is not converted: no menu link appears, and the
    // address stays readable through customMenuLink().
    HlvConfigPanoramaOutputHtmlCss html(parse(plain, "<htmlcss><custommenulink>https://x/</custommenulink></htmlcss>"));
    QVERIFY(html.menuLinks().isEmpty());
    QCOMPARE(html.customMenuLink(), QStringLiteral("https://x/"));
}

// Lists the child elements that a view adds to an empty element, in the order it adds them. Base
// class children come first, so "html" and "facequality" open the list of every output item,
// followed by "transition" for players and the video output.
void tst_OutputViews::fixedChildren_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QStringList>("tags");
    const QStringList item{"html", "facequality"};
    QTest::newRow("item") << "HlvConfigPanoramaOutputItem" << item;
    QTest::newRow("image-output") << "HlvConfigPanoramaOutputThumb" << item;
    QTest::newRow("video-output") << "HlvConfigPanoramaOutputAnimation" << item + QStringList{"transition"};
    QTest::newRow("player") << "HlvConfigPanoramaOutputPlayer" << item + QStringList{"transition"};
    QTest::newRow("html5-output") << "HlvConfigPanoramaOutputHtmlCss"
                                  << item + QStringList{"transition", "autorotate", "soundstransition",
                                                        "flyintransition", "hotspottext", "hotspotstyle", "webvr"};
    QTest::newRow("flash-output") << "HlvConfigPanoramaOutputFlash"
                                  << item + QStringList{"transition", "autorotate", "loading", "hotspottext",
                                                        "hotspotstyle", "cursor"};
    QTest::newRow("qtvr-output") << "HlvConfigPanoramaOutputQtvr" << item + QStringList{"transition", "autorotate"};
    QTest::newRow("flash-loading") << "HlvConfigPanoramaOutputFlashLoading" << QStringList{"text", "bar", "image"};
    // The output list is the exception: it creates nothing, so opening a project with an empty
    // list doesn't change the document.
    QTest::newRow("output-list-builds-none") << "HlvConfigPanoramaOutput" << QStringList{};
}

void tst_OutputViews::fixedChildren()
{
    QFETCH(QString, className);
    QFETCH(QStringList, tags);
    QDomDocument doc;
    // The views accept an element of any name here, so a neutral "out" serves for all classes.
    const QDomElement element = parse(doc, "<out/>");
    auto view = makeView(className, element);
    // QDomElement is a shared handle, so children added by the view's constructor are visible
    // through the element the test still holds.
    QCOMPARE(childTags(element), tags);
    // Every fixed element is created empty; no repeated child appears.
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // "loading" is skipped because its own view adds "text", "bar" and "image" to it, as the
        // "flash-loading" row expects.
        if (e.tagName() != QLatin1String("loading"))
            QVERIFY2(!e.hasChildNodes(), qPrintable(e.tagName()));
    }
}

// Records which child views are QObject children of their parent view and which are not. The rule
// differs from class to class, and code that deletes views or finds them by object name depends on
// it.
void tst_OutputViews::childOwnership()
{
    QDomDocument doc;
    HlvConfigPanoramaOutputHtmlCss html(parse(doc, "<htmlcss/>"));
    // The two children of the item base have no parent and "html" has no object name, while
    // "transition" and "autorotate" below belong to the view. An item base child therefore can't
    // be found with findChild().
    QCOMPARE(html.html()->parent(), nullptr);
    QCOMPARE(html.html()->objectName(), QString());
    QCOMPARE(html.faceQuality()->parent(), nullptr);
    QCOMPARE(html.transition()->parent(), &html);
    QCOMPARE(html.transition()->objectName(), QStringLiteral("transition"));
    QCOMPARE(html.autorotate()->parent(), &html);
    QCOMPARE(html.hotspotStyle()->objectName(), QStringLiteral("hotspotstyle"));
    QVERIFY(html.fileRegistry().allFiles().isEmpty());

    // The object properties hand out the child views.
    QCOMPARE(html.property("autorotate").value<HlvConfigPanoramaOutputHtmlCssAutorotate *>(), html.autorotate());
    QCOMPARE(html.property("webvr").value<HlvConfigPanoramaOutputHtmlCssWebVR *>(), html.webvr());
    QCOMPARE(html.property("flyInTransition").value<HlvConfigPanoramaOutputFlyInTransition *>(),
             html.flyInTransition());

    QDomDocument qdoc;
    HlvConfigPanoramaOutputQtvr qtvr(parse(qdoc, "<qtvr/>"));
    // The QuickTime VR output leaves its autorotate view without a parent, unlike the HTML5 output
    // above.
    QCOMPARE(qtvr.autorotate()->parent(), nullptr);
    // QCOMPARE allows doubles to differ by about one part in 10 to the power 12, so the widened
    // float default of the other autorotate classes, 0.10000000149011612, would fail here.
    QCOMPARE(qtvr.autorotate()->speed(), 0.1);

    QDomDocument fdoc;
    HlvConfigPanoramaOutputFlash flash(parse(fdoc, "<flash/>"));
    QCOMPARE(flash.loading()->bar()->parent(), flash.loading());
    // The nesting of the views has to match the nesting of the elements: the bar's element sits
    // directly inside the loading element.
    QCOMPARE(flash.loading()->bar()->node().parentNode(), flash.loading()->node());
    QCOMPARE(flash.invertControl(), false);
}

void tst_OutputViews::completeElementUnchanged_data()
{
    QTest::addColumn<QString>("className");
    for (const char *name : {"HlvConfigPanoramaOutputHtmlCss", "HlvConfigPanoramaOutputThumb",
                             "HlvConfigPanoramaOutputAnimation", "HlvConfigPanoramaOutputFlash",
                             "HlvConfigPanoramaOutputQtvr"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Checks that building a view looks children up by name and not by position: when all fixed
// elements exist in some other order, a further build must neither add nor move one. Otherwise
// opening a project would already alter it.
void tst_OutputViews::completeElementUnchanged()
{
    QFETCH(QString, className);
    // A first build adds every fixed element; reorder them and build again.
    QDomDocument doc;
    QDomElement element = parse(doc, "<out><filename>f</filename></out>");
    // The view is a temporary that is destroyed at the end of this statement. The elements it
    // added belong to the document and stay.
    makeView(className, element);
    const QDomNode first = element.firstChild();
    // Takes "filename" from the front and puts it behind the fixed elements, which gives an order
    // that the build itself doesn't produce.
    element.removeChild(first);
    element.appendChild(first);
    // The snapshot is taken after the reordering, so the comparison below covers the second build
    // alone.
    const QString complete = doc.toString();
    auto view = makeView(className, element);
    QCOMPARE(doc.toString(), complete);
}

// Checks that reload() takes its state from the document: values survive, the lists don't grow and
// no element is added.
void tst_OutputViews::reloadRebuildsOwnChildren()
{
    QDomDocument doc;
    HlvConfigPanoramaOutputHtmlCss html(parse(doc, "<htmlcss><resize/><leveltile/></htmlcss>"));
    QCOMPARE(html.resizeItems().size(), 1);
    QCOMPARE(html.levelTiles().size(), 1);
    // Stored in the document at once, which is why the value is still there after the reload.
    html.autorotate()->setSpeed(0.5);
    const QString before = doc.toString();
    html.reload();
    QCOMPARE(doc.toString(), before);
    // The view is fetched anew through autorotate() because reload() may replace the child views;
    // a pointer kept from before the call should not be used.
    QCOMPARE(html.autorotate()->speed(), 0.5);
    // A reload that added to the list without clearing it first would give 2 here.
    QCOMPARE(html.resizeItems().size(), 1);
    QCOMPARE(html.levelTiles().size(), 1);

    QDomDocument idoc;
    HlvConfigPanoramaOutputThumb thumb(parse(idoc, "<thumb><leveltile/><leveltile/></thumb>"));
    thumb.reload();
    QCOMPARE(thumb.levelTiles().size(), 2);
    // Elements that were in the input stay in front and the created ones follow. "html" and
    // "facequality" appear once each although the views were built twice.
    QCOMPARE(childTags(thumb.element()), (QStringList{"leveltile", "leveltile", "html", "facequality"}));
}

// ---- keyword encodings of their own ---------------------------------------------------

void tst_OutputViews::preview_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("expected");
    // Template for the rows; arg() puts the keyword in place of %1. Missing and empty elements
    // need their own text, because they have different fallbacks from unknown words.
    const QString t = QStringLiteral("<htmlcss><preview>%1</preview></htmlcss>");
    QTest::newRow("color") << t.arg("color") << 2;
    QTest::newRow("missing-is-color") << QStringLiteral("<htmlcss/>") << 2;
    // Empty text counts as missing and gives color, 2, whereas an unknown word gives none, 0. Both
    // cases end in a fallback, but not in the same one.
    QTest::newRow("empty-is-color") << QStringLiteral("<htmlcss><preview/></htmlcss>") << 2;
    QTest::newRow("grayscale") << t.arg("grayscale") << 1;
    QTest::newRow("sepia") << t.arg("sepia") << 3;
    QTest::newRow("blur") << t.arg("blur") << 4;
    QTest::newRow("none") << t.arg("none") << 0;
    QTest::newRow("case-sensitive") << t.arg("Color") << 0;
    QTest::newRow("unknown-is-none") << t.arg("vivid") << 0;
}

void tst_OutputViews::preview()
{
    QFETCH(QString, xml);
    QFETCH(int, expected);
    QDomDocument doc;
    HlvConfigPanoramaOutputHtmlCss html(parse(doc, xml));
    QCOMPARE(html.preview(), expected);

    // Values outside 0 to 4 write nothing.
    const QString before = doc.toString();
    // 5 and -1 are the first values beyond either end of the valid range. The setter ignores them,
    // so the stored keyword stays as it was and no element is created for the "missing" row.
    html.setPreview(5);
    html.setPreview(-1);
    QCOMPARE(doc.toString(), before);
    html.setPreview(4);
    QCOMPARE(html.element().firstChildElement("preview").text(), QStringLiteral("blur"));
}

void tst_OutputViews::flashScaling_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("expected");
    const QString t = QStringLiteral("<flash><scaling>%1</scaling></flash>");
    QTest::newRow("noborder") << t.arg("noborder") << 2;
    // An empty element reads as 4, the result for unknown text, while a missing one gives the
    // default 1. The preview keyword treats these two cases alike, so the readers can't be merged
    // without changing results.
    QTest::newRow("empty-is-unknown") << QStringLiteral("<flash><scaling/></flash>") << 4;
    QTest::newRow("missing-is-stage") << QStringLiteral("<flash/>") << 1;
    QTest::newRow("no") << t.arg("no") << 0;
    QTest::newRow("exact") << t.arg("exact") << 3;
    QTest::newRow("case-sensitive") << t.arg("Stage") << 4;
}

void tst_OutputViews::flashScaling()
{
    QFETCH(QString, xml);
    QFETCH(int, expected);
    QDomDocument doc;
    HlvConfigPanoramaOutputFlash flash(parse(doc, xml));
    QCOMPARE(flash.scaling(), expected);

    const QString before = doc.toString();
    // 4 can come out of scaling() but has no keyword. Writing back a value read from unknown text
    // therefore leaves that text in place instead of replacing it.
    flash.setScaling(4);
    QCOMPARE(doc.toString(), before);
    flash.setScaling(3);
    QCOMPARE(flash.element().firstChildElement("scaling").text(), QStringLiteral("exact"));
}

// Single reads of keyword properties from several classes: exact spellings, case, and the fallback
// for text outside the table. The fallback is particular to the property, for example 1 for the
// transition type and 0 for the zoom effects.
void tst_OutputViews::keywordReads_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<int>("expected");
    const char *tr = "HlvConfigPanoramaOutputTransition";
    const char *hs = "HlvConfigPanoramaOutputHotspotStyle";
    const char *pl = "HlvConfigPanoramaOutputPlayer";
    QTest::newRow("transition-cut") << tr << "<t><transitiontype>cut</transitiontype></t>" << QByteArray("transitionType") << 0;
    QTest::newRow("transition-missing-is-crossdissolve") << tr << "<t/>" << QByteArray("transitionType") << 1;
    // Keywords are case-sensitive: "Cut" doesn't match "cut", so the result is the fallback 1 and
    // not 0.
    QTest::newRow("transition-unknown-is-crossdissolve") << tr << "<t><transitiontype>Cut</transitiontype></t>" << QByteArray("transitionType") << 1;
    QTest::newRow("effect-digit-keyword") << tr << "<t><zoomoutenabled>3</zoomoutenabled></t>" << QByteArray("zoomOutEnabled") << 3;
    QTest::newRow("effect-unnamed-value-1") << tr << "<t><zoominenabled>1</zoominenabled></t>" << QByteArray("zoomInEnabled") << 1;
    QTest::newRow("effect-out-of-table") << tr << "<t><zoominenabled>8</zoominenabled></t>" << QByteArray("zoomInEnabled") << 0;
    QTest::newRow("viewmode-showall") << hs << "<s><viewmode>showall</viewmode></s>" << QByteArray("viewMode") << 3;
    QTest::newRow("viewmode-disabled") << hs << "<s><viewmode>disabled</viewmode></s>" << QByteArray("viewMode") << -1;
    QTest::newRow("fovmode-nax") << pl << "<p><fovmode>nax</fovmode></p>" << QByteArray("fovModeOld") << 3;
    QTest::newRow("fovmode-max-is-no-keyword") << pl << "<p><fovmode>max</fovmode></p>" << QByteArray("fovModeOld") << 0;
    QTest::newRow("fovmode-empty") << pl << "<p><fovmode/></p>" << QByteArray("fovModeOld") << 0;
    QTest::newRow("videoquality-high") << "HlvConfigPanoramaOutputAnimation" << "<a><videoquality>high</videoquality></a>"
                                       << QByteArray("videoQuality") << 1;
    // Reading follows the same rule as writing in the round-trip row: 7 in the document comes back
    // as 1.
    QTest::newRow("leveltileenabled-non-zero-is-1") << "HlvConfigPanoramaOutputItem"
                                                    << "<i><leveltileenabled>7</leveltileenabled></i>"
                                                    << QByteArray("levelTileEnabled") << 1;
}

void tst_OutputViews::keywordReads()
{
    QFETCH(QString, className);
    QFETCH(QString, xml);
    QFETCH(QByteArray, property);
    QFETCH(int, expected);
    QDomDocument doc;
    auto view = makeView(className, parse(doc, xml));
    // property() returns an invalid QVariant for an unknown name, and toInt() turns that into 0. A
    // row that expects 0 thus depends on the property name being spelled exactly as declared.
    QCOMPARE(view->property(property.constData()).toInt(), expected);
}

// The type has two separate fallbacks: a missing or empty element gives rectilinear, 6, but text
// that matches no keyword gives 0.
void tst_OutputViews::thumbType_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<int>("expected");
    const QString t = QStringLiteral("<thumb><type>%1</type></thumb>");
    QTest::newRow("missing-is-rectilinear") << QStringLiteral("<thumb/>") << 6;
    QTest::newRow("empty-is-rectilinear") << QStringLiteral("<thumb><type/></thumb>") << 6;
    // The misspelled "rectlinear" is accepted on reading, while setType(6) writes "rectilinear".
    // Reading has to accept both so that stored files with either spelling load.
    QTest::newRow("rectlinear-spelling") << t.arg("rectlinear") << 6;
    QTest::newRow("case-sensitive-is-unknown") << t.arg("Rectilinear") << 0;
    // "sphere" reads as 4, yet setType(4) writes "ortho" further down: two words share one number,
    // and saving turns the first into the second.
    QTest::newRow("sphere") << t.arg("sphere") << 4;
    QTest::newRow("equirectangular") << t.arg("equirectangular") << 7;
    QTest::newRow("mecator-spelling") << t.arg("mecator") << 18;
}

void tst_OutputViews::thumbType()
{
    QFETCH(QString, xml);
    QFETCH(int, expected);
    QDomDocument doc;
    HlvConfigPanoramaOutputThumb thumb(parse(doc, xml));
    QCOMPARE(thumb.type(), expected);

    // Flat has no keyword and leaves "type" as it was.
    const QString before = doc.toString();
    // When the row has no type element, the unchanged document also shows that the setter didn't
    // create an empty one.
    thumb.setType(17);
    QCOMPARE(doc.toString(), before);
    thumb.setType(4);
    QCOMPARE(thumb.element().firstChildElement("type").text(), QStringLiteral("ortho"));
    thumb.setType(6);
    QCOMPARE(thumb.element().firstChildElement("type").text(), QStringLiteral("rectilinear"));
    QCOMPARE(thumb.type(), 6);
}

// zoomAfterFov() picks its source by the zoom-out effect: 3 reads zoomafteroutfov, 2 reads
// zoomafterinfov, and the other effects tried here, 4 and none, give 0.
void tst_OutputViews::zoomAfterFov_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<double>("expected");
    // Both values are present, 60 and 40, so the row fails if the effect selects the wrong one.
    QTest::newRow("zoom-out-reads-after-out") << "<t><zoomoutenabled>3</zoomoutenabled><zoomafteroutfov>60</zoomafteroutfov>"
                                                 "<zoomafterinfov>40</zoomafterinfov></t>" << 60.0;
    QTest::newRow("zoom-in-without-value") << "<t><zoomoutenabled>2</zoomoutenabled></t>" << -1.0;
    QTest::newRow("zoom-in-reads-after-in") << "<t><zoomoutenabled>2</zoomoutenabled><zoomafterinfov>33.3</zoomafterinfov></t>" << 33.3;
    // A stored value of 60 is ignored, because effect 4 uses neither of the two settings.
    QTest::newRow("fly-in-gives-0") << "<t><zoomoutenabled>4</zoomoutenabled><zoomafteroutfov>60</zoomafteroutfov></t>" << 0.0;
    QTest::newRow("no-effect-gives-0") << "<t/>" << 0.0;
}

void tst_OutputViews::zoomAfterFov()
{
    QFETCH(QString, xml);
    QFETCH(double, expected);
    QDomDocument doc;
    HlvConfigPanoramaOutputTransition transition(parse(doc, xml));
    QCOMPARE(transition.zoomAfterFov(), expected);
}

// ---- lists ------------------------------------------------------------------------------

void tst_OutputViews::addMenuLinkWithText_data()
{
    QTest::addColumn<int>("links");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("index-0-goes-first") << 2 << 0 << QStringList{"new", "a", "b"};
    QTest::newRow("middle") << 2 << 1 << QStringList{"a", "new", "b"};
    QTest::newRow("index-at-count-goes-last") << 2 << 2 << QStringList{"a", "b", "new"};
    QTest::newRow("far-index-goes-last") << 2 << 9 << QStringList{"a", "b", "new"};
    QTest::newRow("negative-index-goes-last") << 2 << -1 << QStringList{"a", "b", "new"};
    QTest::newRow("empty-list") << 0 << 0 << QStringList{"new"};
}

void tst_OutputViews::addMenuLinkWithText()
{
    QFETCH(int, links);
    QFETCH(int, index);
    QFETCH(QStringList, order);
    QDomDocument doc;
    const QString a = QStringLiteral("<menulink><text>a</text></menulink>");
    const QString b = QStringLiteral("<menulink><text>b</text></menulink>");
    // "filename" follows the two links so that "last" can be told apart from the end of the
    // element: a link added last must still come before it.
    const QString xml = links ? "<htmlcss>" + a + b + "<filename>f</filename></htmlcss>" : QStringLiteral("<htmlcss/>");
    HlvConfigPanoramaOutputHtmlCss html(parse(doc, xml));
    // Adds the view to the list and its element to the document in one call, with text and address
    // already set.
    HlvConfigPanoramaOutputMenuLink *link = html.addMenuLinkWithText(index, "new", "https://n/");
    QCOMPARE(link->parent(), &html);
    QCOMPARE(link->url(), QStringLiteral("https://n/"));

    QStringList listOrder;
    for (const HlvConfigPanoramaOutputMenuLink *l : html.menuLinks())
        listOrder << l->text();
    QCOMPARE(listOrder, order);
    // The document holds the links in the same order, next to each other.
    QStringList docOrder;
    for (QDomElement e = html.element().firstChildElement("menulink"); !e.isNull(); e = e.nextSiblingElement("menulink"))
        docOrder << e.firstChildElement("text").text();
    QCOMPARE(docOrder, order);
    // With links present, the new element goes next to them, giving three menulinks in front of
    // "filename". With none, there is no neighbour to insert beside, so it goes to the end, behind
    // the fixed elements.
    if (links)
        QCOMPARE(childTags(html.element()).mid(0, 3), (QStringList{"menulink", "menulink", "menulink"}));
    else
        QCOMPARE(childTags(html.element()).last(), QStringLiteral("menulink"));

    // Removing takes the link out of the list and its element out of the document, but doesn't
    // delete the view: the last check still uses it. It remains a child object of the output.
    html.removeMenuLink(link);
    QCOMPARE(html.menuLinks().size(), links);
    QVERIFY(link->node().parentNode().isNull());
}

void tst_OutputViews::levelTiles()
{
    QDomDocument doc;
    HlvConfigPanoramaOutputHtmlCss html(parse(doc,
        "<htmlcss><leveltile><width>1024</width></leveltile><leveltile/>"
        "<leveltile><width>4096</width></leveltile></htmlcss>"));
    QCOMPARE(html.levelTiles().size(), 3);
    // Tiles read from the document have no parent, while one made by addLevelTile() belongs to the
    // output. Who has to delete a removed tile depends on where it came from.
    QCOMPARE(html.levelTiles().at(0)->parent(), nullptr);
    HlvConfigPanoramaOutputLevelTile *added = html.addLevelTile();
    added->setWidth(2048);
    QCOMPARE(added->parent(), &html);
    QCOMPARE(html.element().lastChildElement().tagName(), QStringLiteral("leveltile"));

    // Sorts the views by width, widest first: 1024, 0, 4096, 2048 becomes 4096, 2048, 1024, 0. The
    // second tile has no width element and counts as 0, so it ends up last.
    html.sortLevelTiles();
    QList<int> widths;
    for (const HlvConfigPanoramaOutputLevelTile *t : html.levelTiles())
        widths << t->width();
    QCOMPARE(widths, (QList<int>{4096, 2048, 1024, 0}));
    // Sorting leaves the document as it was.
    QCOMPARE(html.element().firstChildElement("leveltile").firstChildElement("width").text(), QStringLiteral("1024"));

    // After sorting, the first tile is the 4096 one, which was third in the document. Removal must
    // therefore go by the view's own element and not by its list index.
    HlvConfigPanoramaOutputLevelTile *widest = html.levelTiles().first();
    html.removeLevelTile(widest);
    QCOMPARE(html.levelTiles().size(), 3);
    QVERIFY(widest->node().parentNode().isNull());
    // This tile was read from the document and has no parent, and removeLevelTile() doesn't delete
    // it, so the caller has to.
    delete widest;

    // Clears the elements as well as the list; otherwise the tiles would return with the next
    // reload.
    html.removeAllLevelTiles();
    QVERIFY(html.levelTiles().isEmpty());
    QVERIFY(html.element().firstChildElement("leveltile").isNull());
}

void tst_OutputViews::resizeItems()
{
    QDomDocument doc;
    HlvConfigPanoramaOutputHtmlCss html(parse(doc, "<htmlcss><resize><screensize>800</screensize></resize></htmlcss>"));
    QCOMPARE(html.resizeItems().size(), 1);
    QCOMPARE(html.resizeItems().at(0)->screenSize(), 800);
    // A new item goes to the end of the element, behind the fixed children, so resize elements
    // need not be next to each other as menu links are.
    HlvConfigPanoramaOutputHtmlCssResizeItem *item = html.addResizeItem();
    QCOMPARE(item->parent(), &html);
    QCOMPARE(html.resizeItems().size(), 2);
    QCOMPARE(html.element().lastChildElement().tagName(), QStringLiteral("resize"));
    html.removeResizeItem(item);
    QCOMPARE(html.resizeItems().size(), 1);
    // The fixed elements are among the child tags too, so the check counts "resize" instead of
    // comparing the whole list.
    QCOMPARE(childTags(html.element()).count("resize"), 1);
}

// Creates a QCoreApplication and no GUI application, so the tests run without a display. QColor
// works that way, but a test that needs fonts, pixmaps or widgets would need another main macro.
QTEST_GUILESS_MAIN(tst_OutputViews)
#include "tst_outputviews.moc"
