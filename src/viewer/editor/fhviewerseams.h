#pragma once
// The seams through which the editor view's parts change the view. Each
// part is handed the one state object or interface it may write; the view
// keeps everything else to itself, and every other reader (the painter, the
// window, the tests) reads the view's public, read-only names.

#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>

class FhDataFromVideo;
class FhPanoramaElementPatch;
class FhPanoramaElementPinnedLensflare;
class FhPanoramaElementPinnedMedia;
class FhPanoramaElementPointHotspot;
class FhPanoramaElementPolyHotspot;
class QAction;
class QFrame;
class FhGlobalShortcuts;
class FhTitleFromWebpage;
class QEvent;
class QMetaMethod;

// The gestures of the mouse and keyboard part: the tool palette opening and
// closing (the view's animation moves it on), the leveling drag, the
// set-north drag, and the element tooltip shown on hover (the view hides it).
struct FhViewerGestures
{
    bool paletteOpen = false;
    bool paletteOpening = false;
    bool paletteClosing = false;
    qint64 paletteAnimationStart = 0;
    double levelPitchSaved = 0.0;
    double levelRollSaved = 0.0;
    double levelPitchAtPress = 0.0;
    double levelRollAtPress = 0.0;
    double panAtPress = 0.0;
    double pressPan = 0.0;
    double pressTilt = 0.0;
    bool setNorthKeyDown = false;
    bool setNorthDragging = false;
    double northAtPress = 0.0;
    QFrame *elementTooltip = nullptr;
    bool tooltipVisible = false;
};

// An element being edited with the mouse, from the press to the release:
// what the drag does (one of FhPanoramaViewer::EditMode), where it started,
// the element as it was before (for the undo step) and the polygon being
// drawn. The press is the current tool's, the release the mouse part's.
struct FhViewerDrag
{
    int editMode = 0;
    double dragMousePan = 0.0;
    double dragMouseTilt = 0.0;
    double dragStartPan = 0.0;
    double dragStartTilt = 0.0;
    int dragLastY = 0;
    int dragCornerIndex = 0;
    int dragVertexIndex = 0;
    bool openTargetPointingOnRelease = false;
    FhPanoramaElementPatch *patchBeforeEdit = nullptr;
    FhPanoramaElementPinnedMedia *mediaBeforeEdit = nullptr;
    FhPanoramaElementPinnedLensflare *lensflareBeforeEdit = nullptr;
    FhPanoramaElementPointHotspot *pointHotspotBeforeEdit = nullptr;
    FhPanoramaElementPolyHotspot *polygonBeforeEdit = nullptr;
    FhPanoramaElementPolyHotspot *drawnPolygon = nullptr;
    double polygonRubberPan = 0.0;
    double polygonRubberTilt = 0.0;
    bool patchJustCreated = false;
};

// What the drop part keeps between a drag's events: the Auto Place buttons
// shown while tour nodes are dragged over the view, and the fetchers that
// fill in a dropped link's title and video data (made at the first drop).
struct FhViewerDropState
{
    bool showAutoPlaceButtons = false;
    bool autoPlaceHovered = false;
    bool autoPlaceBothWaysHovered = false;
    FhDataFromVideo *dataFromVideo = nullptr;
    FhTitleFromWebpage *titleFromWebpage = nullptr;
};

// What the mouse and keyboard part may ask of the view beyond its public
// face: the base view's own navigation, holding it while leveling, the
// north being dragged, and the view's fallback shortcut registry.
class FhViewerEditingHost
{
public:
    // The base view's handling of a mouse, key, focus or leave event.
    virtual void navigate(QEvent *event) = 0;
    // Leveling: the view stops navigating and turns to the horizon...
    virtual void holdNavigation() = 0;
    virtual void unblockNavigation() = 0;
    // ...and, when the leveling ends, stands still where it is.
    virtual void settleView() = 0;
    virtual void setPanNorth(float north) = 0;
    // The ghost hotspots follow a north that moved.
    virtual void ghostHotspotsMoved() = 0;
    // The tool palette opens or closes: the view moves it on.
    virtual void startPaletteAnimation() = 0;
    // An edit is sent only when someone takes it over.
    virtual bool isHeard(const QMetaMethod &signal) const = 0;
    // The default shortcut table with the stored overrides, made once.
    virtual FhGlobalShortcuts &ownShortcuts() = 0;

protected:
    ~FhViewerEditingHost() = default;
};

// What the project window lends the view, handed once as one value: its
// actions by registry id (the context menu places them) and its undo and
// redo. The view may stand outside the window (without OpenGL), so it is
// handed these, not the window.
struct FhViewerWindowActions
{
    // The window's action of a registry id; null for none.
    std::function<QAction *(const QString &registryId)> byId;
    QPointer<QAction> undo;
    QPointer<QAction> redo;
};
