/*
 * Gives typed access to the XML of a Flash output. The property macros tie a getter and setter to
 * a stored key and a default, and groups of related settings get a view class of their own. The
 * output class inherits the general item and player settings, then adds pointers to its child
 * views, which buildChildren and clearChildren manage. The loading view in turn holds the text,
 * bar and image views declared here. This header and the loading header include each other, so the
 * order of declarations and includes matters.
 */
#pragma once
// The retired Flash player output. Projects are still read with it so that the
// project reader can remove it. The Flash view owns all its child views.

#include "hlvconfigpanoramaoutputplayer.h"

// Pointers are all this header needs of the two hotspot types, so their names suffice. Code that
// deletes or dereferences them needs hlvconfigpanoramaoutputhotspottext.h, which brings in both
// definitions.
class HlvConfigPanoramaOutputHotspotText;
class HlvConfigPanoramaOutputHotspotStyle;
class HlvConfigPanoramaOutputFlashLoading;

// The speed default is 0.1 in single precision widened to double, so comparing it with the double
// literal 0.1 gives false.
class HlvConfigPanoramaOutputFlashAutorotate : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(enabled, setEnabled, "enabled", false)
    HLV_PROPERTY_DOUBLE(speed, setSpeed, "speed", 0.10000000149011612)
    HLV_PROPERTY_DOUBLE(delay, setDelay, "delay", 5.0)
    HLV_PROPERTY_DOUBLE(nodeDelay, setNodeDelay, "nodedelay", 0.0)
    HLV_PROPERTY_BOOL(nodeRandom, setNodeRandom, "noderandom", true)
    HLV_PROPERTY_BOOL(onlyInFocus, setOnlyInFocus, "onlyinfocus", false)
    HLV_PROPERTY_DOUBLE(returnToHorizon, setReturnToHorizon, "returntohorizon", 0.0)
    HLV_PROPERTY_BOOL(afterLoaded, setAfterLoaded, "afterloaded", false)
public:
    explicit HlvConfigPanoramaOutputFlashAutorotate(QDomNode node);
    ~HlvConfigPanoramaOutputFlashAutorotate() override;
};

class HlvConfigPanoramaOutputFlashLoadText : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_INT(left, setLeft, "left", 10)
    HLV_PROPERTY_INT(top, setTop, "top", 10)
    HLV_PROPERTY_COLOR(color, setColor, "color", QColor(0, 0, 0, 255))
public:
    explicit HlvConfigPanoramaOutputFlashLoadText(QDomNode node);
    ~HlvConfigPanoramaOutputFlashLoadText() override;
};

// The defaults span 10 to 190 horizontally (10 + 180) and 30 to 40 vertically (30 + 10), which
// starts 20 units below the default top of the text. Both colours are the same blue and differ
// only in alpha, 224 against 128.
class HlvConfigPanoramaOutputFlashLoadBar : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_INT(left, setLeft, "left", 10)
    HLV_PROPERTY_INT(top, setTop, "top", 30)
    HLV_PROPERTY_INT(width, setWidth, "width", 180)
    HLV_PROPERTY_INT(height, setHeight, "height", 10)
    HLV_PROPERTY_COLOR(color, setColor, "color", QColor(0, 0, 224, 224))
    HLV_PROPERTY_COLOR(backColor, setBackColor, "backcolor", QColor(0, 0, 224, 128))
public:
    explicit HlvConfigPanoramaOutputFlashLoadBar(QDomNode node);
    ~HlvConfigPanoramaOutputFlashLoadBar() override;
};

// The default position (10, 10) equals that of the load text, so the two share an origin until one
// of them is moved.
class HlvConfigPanoramaOutputFlashLoadImage : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_INT(left, setLeft, "left", 10)
    HLV_PROPERTY_INT(top, setTop, "top", 10)
    HLV_PROPERTY_STRING(filename, setFilename, "filename", "")
public:
    explicit HlvConfigPanoramaOutputFlashLoadImage(QDomNode node);
    ~HlvConfigPanoramaOutputFlashLoadImage() override;
};

class HlvConfigPanoramaOutputFlashCursor : public FhConfigNode
{
    Q_OBJECT
    HLV_PROPERTY_BOOL(ownOnMovement, setOwnOnMovement, "ownonmovement", true)
    HLV_PROPERTY_BOOL(ownOnDefault, setOwnOnDefault, "ownondefault", true)
    HLV_PROPERTY_STRING(imageFile, setImageFile, "imagefile", "")
public:
    explicit HlvConfigPanoramaOutputFlashCursor(QDomNode node);
    ~HlvConfigPanoramaOutputFlashCursor() override;
};

// The item and player constructors run first, so the HTML page, face quality, level tiles,
// transition and menu links exist before this constructor's body starts. Only the views pointed to
// below are this class's own.
class HlvConfigPanoramaOutputFlash : public HlvConfigPanoramaOutputPlayer
{
    Q_OBJECT
    HLV_PROPERTY_INT(version, setVersion, "version", 9)
    HLV_PROPERTY_INT(framerate, setFramerate, "framerate", 60)
    HLV_PROPERTY_BOOL(changeStageQuality, setChangeStageQuality, "changestagequality", false)
    HLV_PROPERTY_BOOL(changeBitmapSmoothing, setChangeBitmapSmoothing, "changesmoothing", false)
    // 0 "no", 1 "stage" (also when missing), 2 "noborder", 3 "exact"; any other text 4.
    HLV_PROPERTY_CUSTOM_INT(scaling, setScaling)
    HLV_PROPERTY_BOOL(massSimulation, setMassSimulation, "masssimulation", true)
    HLV_PROPERTY_INT(sensitivity, setSensitivity, "sensitivity", 8)
    HLV_PROPERTY_STRING(fileTemplate, setFileTemplate, "filetemplate", "")
    HLV_PROPERTY_BOOL(allowFullscreen, setAllowFullscreen, "allowfullscreen", false)
    HLV_PROPERTY_BOOL(locked, setLocked, "locked", false)
    HLV_PROPERTY_BOOL(lockedWheel, setLockedWheel, "lockedwheel", false)
    HLV_PROPERTY_BOOL(invertWheel, setInvertWheel, "invertwheel", false)
    HLV_PROPERTY_FLOAT(speedWheel, setSpeedWheel, "speedwheel", 1.0f)
    HLV_PROPERTY_BOOL(trapWheel, setTrapWheel, "trapwheel", true)
    HLV_PROPERTY_BOOL(keyboardLocked, setKeyboardLocked, "keyboardlocked", false)
    HLV_PROPERTY_BOOL(keyboardZoomLocked, setKeyboardZoomLocked, "keyboardzoomlocked", false)
    HLV_PROPERTY_BOOL(invertControl, setInvertControl, "invertcontrol", false)
    HLV_PROPERTY_BOOL(networkAccess, setNetworkAccess, "networkaccess", false)
    HLV_PROPERTY_BOOL(externalImage, setExternalImage, "externalimage", false)
    HLV_PROPERTY_BOOL(externalSkin, setExternalSkin, "externalskin", false)
    HLV_PROPERTY_INT(imageFormat, setImageFormat, "imageformat", 1)
public:
    explicit HlvConfigPanoramaOutputFlash(QDomNode node);
    ~HlvConfigPanoramaOutputFlash() override;

    // These getters lend out views that remain the output's property: callers must not delete
    // them, and should fetch them again after a rebuild.
    HlvConfigPanoramaOutputFlashAutorotate *autorotate() const { return m_autorotate; }
    HlvConfigPanoramaOutputFlashLoading *loading() const { return m_loading; }
    HlvConfigPanoramaOutputHotspotText *hotspotText() const { return m_hotspotText; }
    HlvConfigPanoramaOutputHotspotStyle *hotspotStyle() const { return m_hotspotStyle; }
    HlvConfigPanoramaOutputFlashCursor *cursor() const { return m_cursor; }

    // The item's constructor calls its own buildChildren by qualified name, so these overrides do
    // not run during base construction. Each derived class has to build its own children.
    void clearChildren() override;
    void buildChildren() override;

private:
    // Starting from null makes a clear before the first build harmless, since deleting a null
    // pointer does nothing.
    HlvConfigPanoramaOutputFlashAutorotate *m_autorotate = nullptr;
    HlvConfigPanoramaOutputFlashLoading *m_loading = nullptr;
    HlvConfigPanoramaOutputHotspotText *m_hotspotText = nullptr;
    HlvConfigPanoramaOutputHotspotStyle *m_hotspotStyle = nullptr;
    HlvConfigPanoramaOutputFlashCursor *m_cursor = nullptr;
};

#include "hlvconfigpanoramaoutputflashloading.h"
