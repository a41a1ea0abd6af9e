/*
 * Declares the HTML5 output as a view over its XML element, with smaller views for groups of
 * settings. General item settings come from the item base, and window, preview, skin and menu
 * settings from the player base; this class adds control and navigation settings. Fixed children
 * are held by pointer, while the resize sets form a list of any length. Some fixed children are
 * also exposed as Qt properties, so code working through the meta-object can reach their settings.
 */
#pragma once
// The HTML5 output item and its settings children: automatic rotation, VR
// display, sounds and fly-in transitions, hotspot text and style, and the
// extra cube image sets for screen sizes. The item owns all these views.

#include "hlvconfigpanoramaoutputplayer.h"

// Names are enough for the pointers below. The source file includes the full definitions, which it
// needs because deleting an incomplete type would not run its destructor properly.
class HlvConfigPanoramaOutputHotspotText;
class HlvConfigPanoramaOutputHotspotStyle;

// The keys are part of the project format and XML names are case-sensitive, so "useAnimation" must
// keep its capital although its neighbours are all lower case.
class HlvConfigPanoramaOutputHtmlCssAutorotate : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", false)
    // 0.1 in single precision, as the player has always read it.
    HLV_PROPERTY_DOUBLE(speed, setSpeed, "speed", 0.10000000149011612)
    HLV_PROPERTY_DOUBLE(delay, setDelay, "delay", 5.0)
    HLV_PROPERTY_DOUBLE(nodeDelay, setNodeDelay, "nodedelay", 0.0)
    HLV_PROPERTY_BOOL(nodeRandom, setNodeRandom, "noderandom", true)
    HLV_PROPERTY_STRING(nodeFilter, setNodeFilter, "nodefilter", "")
    HLV_PROPERTY_DOUBLE(returnToHorizon, setReturnToHorizon, "returntohorizon", 0.0)
    HLV_PROPERTY_BOOL(horizonFromDefView, setHorizonFromDefView, "horizonfromdefview", false)
    HLV_PROPERTY_BOOL(afterLoaded, setAfterLoaded, "afterloaded", false)
    HLV_PROPERTY_BOOL(onlyInFocus, setOnlyInFocus, "onlyinfocus", false)
    HLV_PROPERTY_BOOL(useAnimation, setUseAnimation, "useAnimation", false)
    HLV_PROPERTY_BOOL(syncAnimWithVideo, setSyncAnimWithVideo, "syncanimwithvideo", false)
    HLV_PROPERTY_STRING(animSequence, setAnimSequence, "animsequence", "Animation01")
    HLV_PROPERTY_BOOL(clipsRandom, setClipsRandom, "clipsrandom", false)
public:
    explicit HlvConfigPanoramaOutputHtmlCssAutorotate(QDomNode node);
    ~HlvConfigPanoramaOutputHtmlCssAutorotate() override;
};

class HlvConfigPanoramaOutputHtmlCssWebVR : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", false)
    HLV_PROPERTY_BOOL(toggleSkinButton, setToggleSkinButton, "toggleskinbutton", true)
public:
    explicit HlvConfigPanoramaOutputHtmlCssWebVR(QDomNode node);
    ~HlvConfigPanoramaOutputHtmlCssWebVR() override;
};

// A further set of cube images for screens up to a size.
class HlvConfigPanoramaOutputHtmlCssResizeItem : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_STRING(cubeFileName, setCubeFileName, "cubefilename", "images/$n_o.jpg")
    HLV_PROPERTY_INT(screenSize, setScreenSize, "screensize", 0)
    HLV_PROPERTY_INT(tileSize, setTileSize, "tilesize", 0)
    HLV_PROPERTY_INT(quality, setQuality, "quality", 90)
public:
    // The view does not register itself with the output. addResizeItem creates one that the output
    // owns, and that ownership lasts while the view is in the output's list.
    explicit HlvConfigPanoramaOutputHtmlCssResizeItem(QDomNode node);
    ~HlvConfigPanoramaOutputHtmlCssResizeItem() override;
};

class HlvConfigPanoramaOutputSoundsTransition : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", false)
    HLV_PROPERTY_FLOAT(transitionTime, setTransitionTime, "transitiontime", 2.0f)
    HLV_PROPERTY_BOOL(crossFade, setCrossFade, "crossfade", false)
public:
    explicit HlvConfigPanoramaOutputSoundsTransition(QDomNode node);
    ~HlvConfigPanoramaOutputSoundsTransition() override;
};

class HlvConfigPanoramaOutputFlyInTransition : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", false)
    HLV_PROPERTY_FLOAT(speed, setSpeed, "speed", 2.0f)
public:
    explicit HlvConfigPanoramaOutputFlyInTransition(QDomNode node);
    ~HlvConfigPanoramaOutputFlyInTransition() override;
};

// Some keys also occur in the Flash output but with other defaults: invertControl starts as true
// here and as false there. Code that carries settings between the two should therefore copy the
// values read, not assume that matching defaults mean the same.
class HlvConfigPanoramaOutputHtmlCss : public HlvConfigPanoramaOutputPlayer
{
    Q_OBJECT
    // Fixed child views; writing one through the meta-object only replaces the pointer.
    Q_PROPERTY(HlvConfigPanoramaOutputHtmlCssAutorotate *autorotate READ autorotate WRITE setAutorotate)
    Q_PROPERTY(HlvConfigPanoramaOutputHtmlCssWebVR *webvr READ webvr WRITE setWebvr)
    Q_PROPERTY(HlvConfigPanoramaOutputSoundsTransition *soundsTransition READ soundsTransition WRITE setSoundsTransition)
    Q_PROPERTY(HlvConfigPanoramaOutputFlyInTransition *flyInTransition READ flyInTransition WRITE setFlyInTransition)
    HLV_PROPERTY_BOOL(dblclickFullscreen, setDblclickFullscreen, "dblclickfullscreen", false)
    HLV_PROPERTY_BOOL(massSimulation, setMassSimulation, "masssimulation", true)
    HLV_PROPERTY_INT(sensitivity, setSensitivity, "sensitivity", 8)
    HLV_PROPERTY_BOOL(locked, setLocked, "locked", false)
    HLV_PROPERTY_BOOL(lockedWheel, setLockedWheel, "lockedwheel", false)
    HLV_PROPERTY_BOOL(invertWheel, setInvertWheel, "invertwheel", false)
    HLV_PROPERTY_BOOL(invertControl, setInvertControl, "invertcontrol", true)
    HLV_PROPERTY_FLOAT(speedWheel, setSpeedWheel, "speedwheel", 1.0f)
    HLV_PROPERTY_BOOL(keyboardLocked, setKeyboardLocked, "keyboardlocked", false)
    HLV_PROPERTY_BOOL(keyboardZoomLocked, setKeyboardZoomLocked, "keyboardzoomlocked", false)
    HLV_PROPERTY_BOOL(rubberBand, setRubberBand, "rubberband", false)
    HLV_PROPERTY_BOOL(zoomCenterCursor, setZoomCenterCursor, "zoomcentercursor", true)
    HLV_PROPERTY_STRING(skinOutFilename, setSkinOutFilename, "skinoutfilename", "skin.js")
    HLV_PROPERTY_STRINGLIST(assets, setAssets, "assets")
    HLV_PROPERTY_BOOL(smoothHsMovement, setSmoothHsMovement, "smoothhsmovement", false)
public:
    // The base constructors have already built their views and moved an older custom menu link
    // into the list by the time this constructor's body runs.
    explicit HlvConfigPanoramaOutputHtmlCss(QDomNode node);
    ~HlvConfigPanoramaOutputHtmlCss() override;

    HlvConfigPanoramaOutputHtmlCssAutorotate *autorotate() const { return m_autorotate; }
    // clearChildren deletes whichever view is held at that time, so a view passed to one of these
    // setters must be allocated with new and have no other owner. The setter does not touch the
    // XML, so the new view's node is not attached to this output by the call.
    void setAutorotate(HlvConfigPanoramaOutputHtmlCssAutorotate *view) { m_autorotate = view; }
    HlvConfigPanoramaOutputHtmlCssWebVR *webvr() const { return m_webvr; }
    void setWebvr(HlvConfigPanoramaOutputHtmlCssWebVR *view) { m_webvr = view; }
    HlvConfigPanoramaOutputSoundsTransition *soundsTransition() const { return m_soundsTransition; }
    void setSoundsTransition(HlvConfigPanoramaOutputSoundsTransition *view) { m_soundsTransition = view; }
    HlvConfigPanoramaOutputFlyInTransition *flyInTransition() const { return m_flyInTransition; }
    void setFlyInTransition(HlvConfigPanoramaOutputFlyInTransition *view) { m_flyInTransition = view; }
    // The two hotspot views have getters only and no Q_PROPERTY, so they are reached through C++
    // calls and are never replaced from outside.
    HlvConfigPanoramaOutputHotspotText *hotspotText() const { return m_hotspotText; }
    HlvConfigPanoramaOutputHotspotStyle *hotspotStyle() const { return m_hotspotStyle; }

    // The reference allows direct changes to the list, but these do not alter the XML elements,
    // and the output deletes whatever the list holds. Use addResizeItem and removeResizeItem to
    // keep views and elements in step.
    QList<HlvConfigPanoramaOutputHtmlCssResizeItem *> &resizeItems() { return m_resizeItems; }
    const QList<HlvConfigPanoramaOutputHtmlCssResizeItem *> &resizeItems() const { return m_resizeItems; }
    HlvConfigPanoramaOutputHtmlCssResizeItem *addResizeItem();
    // Detaches the element and drops the view from the list; the caller keeps it.
    void removeResizeItem(HlvConfigPanoramaOutputHtmlCssResizeItem *item);

    // Neither override calls the base version. Clearing and rebuilding through them renews this
    // class's own views and resize items, and leaves the HTML page, face quality, level tiles,
    // transition and menu links as they were.
    void clearChildren() override;
    void buildChildren() override;

private:
    HlvConfigPanoramaOutputHtmlCssAutorotate *m_autorotate = nullptr;
    HlvConfigPanoramaOutputSoundsTransition *m_soundsTransition = nullptr;
    HlvConfigPanoramaOutputFlyInTransition *m_flyInTransition = nullptr;
    HlvConfigPanoramaOutputHotspotText *m_hotspotText = nullptr;
    HlvConfigPanoramaOutputHotspotStyle *m_hotspotStyle = nullptr;
    HlvConfigPanoramaOutputHtmlCssWebVR *m_webvr = nullptr;
    // Unlike the fixed views, an output may have none of these, so callers must expect an empty
    // list.
    QList<HlvConfigPanoramaOutputHtmlCssResizeItem *> m_resizeItems;
};
