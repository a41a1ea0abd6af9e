#pragma once
// FhPanoramaViewer: the editing view at the centre of a project window. It
// shows the project's current node on the GlPanoViewer base, keeps the tool
// palette and the viewer settings, follows links and keeps the history of
// the nodes left by them. It never writes the project model: every edit
// leaves as a signal the project window connects to the controller. The
// project is held weakly; the tools, the palette entries, tooltip frames,
// the FFmpeg process and the overlay textures are owned by the view. Its
// work is cut into parts, each a class of its own: FhViewerPainter (the
// overlays), FhViewerEditing (mouse and keyboard), FhViewerDropTarget
// (drags), FhViewerContextMenu, FhViewerGeometry (screen mapping and hit
// tests) and FhViewerPosters (pinned videos' poster frames).

#include "fhdatafromvideo.h"
#include "fhenumtables.h"
#include "fhghosthotspot.h"
#include "fhpanoinput.h"
#include "fhpanoramaelement.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewerframe.h"
#include "fhprogress.h"
#include "fhviewingparameters.h"
#include "hlvconfigpanoramainput.h"
#include "fhpropertycodes.h"
#include "fhviewertool.h"
#include "fhviewerseams.h"
#include "glpanoviewer.h"
#include "viewfrustum.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QSharedPointer>
#include <QTimer>
#include <QUrl>
#include <QVector3D>
#include <QWeakPointer>
#include <array>
#include <memory>

class FhDataFromVideo;
class FhGlobalShortcuts;
class FhPanoInput;
class FhPanoramaElement;
class FhPanoramaElementHotspot;
class FhPanoramaElementPatch;
class FhPanoramaElementPinned;
class FhPanoramaElementPinnedLensflare;
class FhPanoramaElementPinnedMedia;
class FhPanoramaElementPointHotspot;
class FhPanoramaElementPolyHotspot;
class FhTitleFromWebpage;
class QDropEvent;
class FhPanoramaNode;
class FhVideoPanoControls;
class FhVideoPanoramaQt6;
class FhViewingParameters;
class HlvPanoramaProject;
class QFrame;
class QLabel;
class QMenu;
class QAction;
class QOpenGLTexture;

enum VideoDataItem : int;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;
using FhPanoramaNodeList = QList<FhPanoramaNodeSPtr>;
using HlvPanoramaProjectSPtr = QSharedPointer<HlvPanoramaProject>;

enum PanoViewerTool : int {
    ToolSelect = 0,
    ToolPatches = 1,
    ToolPointHotspots = 2,
    ToolPolygonHotspots = 3,
    ToolSounds = 4,
    ToolImages = 5,
    ToolVideos = 6,
    ToolWebElements = 7,
    ToolLensflares = 8,
};

// One tool of the palette: its icons, their textures and how it is drawn.
struct ToolPaletteEntry
{
    QImage icon;
    QImage largeIcon;
    QOpenGLTexture *iconTexture = nullptr;
    QOpenGLTexture *largeIconTexture = nullptr;
    float iconOpacity = 0.75f;
    float toggleOpacity = 0.75f;
    double xOffset = 0.0;
    double xOffsetTarget = 0.0;
    int y = 0;
    bool isCurrent = false;
    bool showInAllTools = true;
    bool available = true;
};

// A 3-D point (double precision); quads list four of them: top left, top
// right, bottom right, bottom left.
struct FhCorner
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A row-major 3 x 3 rotation.
struct FhRotationMatrix3
{
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The default value is the identity already.
    static FhRotationMatrix3 identity() { return {}; }
};

class FhViewerContextMenu;
class FhViewerDropTarget;
class FhViewerEditing;
class FhViewerGeometry;
class FhViewerPainter;
class FhViewerPosters;

class FhPanoramaViewer : public GlPanoViewer, private FhViewerEditingHost
{
    Q_OBJECT
    // The view's parts work on its public face; what a part changes besides
    // is one of these, handed to that part alone. Everyone else reads them
    // through gestures(), drag() and dropState(), read-only.
    FhViewerGestures m_gestures;
    FhViewerDropState m_drop;
    FhViewerDrag m_drag;

public:
    FhPanoramaViewer(HlvPanoramaProjectSPtr project, QWidget *parent);
    ~FhPanoramaViewer() override;

    // The inverse of panTiltToVector: pan in -180 to 180, tilt in -90 to 90.
    static double vectorPan(double x, double y, double z);
    static double vectorTilt(double x, double y, double z);

    bool isEditingPossible() const;
    // True when the panorama direction lies in front of the camera and less
    // than radius pixels from the widget point (y downwards).
    bool isNearScreenPoint(double pan, double tilt, int x, int y, double radius) const;
    // "12.50 km", or "7.77 mi" with imperial units.
    static QString distanceText(double kilometres, bool imperial);
    void setViewerTool(int tool);
    // The tool of a number (0 to 8), null for another; the current one is
    // what double clicks, drops and previews go by.
    FhViewerTool *viewerTool(int tool) const;
    FhViewerTool *currentViewerTool() const { return viewerTool(m_currentTool); }
    // The tool that makes elements of the element's kind; -1 for none.
    int toolOwning(const FhPanoramaElement *element) const;
    // The tool that edits the element: its kind's, or the sounds' for pinned
    // media of no known kind; null for other elements of no tool.
    FhViewerTool *elementTool(const FhPanoramaElement *element) const;
    // The tool is current or its elements are shown in every tool.
    bool shownHere(int tool) const;
    // The node a hotspot's URL "{id}" names.
    static QString linkedNodeId(const FhPanoramaElementHotspot *hotspot);

    void setupPanorama(QSharedPointer<HlvPanorama> panorama) override;
    int fovMode() const override;
    void setVideoTime(double seconds) override;
    void setProjection(int projection, int previousProjection, double blend) override;
    // Opens the node's video paused, or releases the video when it has none.
    virtual void loadVideoPanorama(FhPanoramaNodeSPtr node);
    // Deletes the video texture, closes the video and clears its source.
    void releaseVideoPanorama();
    // The view's video source; null only when the base made another kind.
    FhVideoPanoramaQt6 *video() const;

    // ---- what the view shows and keeps; the view alone writes it ----------
    // Its project, held weakly, and the node it shows.
    QWeakPointer<HlvPanoramaProject> project() const { return m_project; }
    const FhPanoramaNodeSPtr &currentNode() const { return m_currentNode; }
    PanoViewerTool currentTool() const { return m_currentTool; }
    bool mapToolMode() const { return m_mapToolMode; }
    // "viewer/tools" and the settings row's bits, as last applied.
    short viewerSettings() const { return m_viewerSettings; }
    bool showCompass() const { return m_showCompass; }
    bool showCenterMarker() const { return m_showCenterMarker; }
    bool showGrid() const { return m_showGrid; }
    bool hideGhostHotspots() const { return m_hideGhostHotspots; }
    bool resetViewOnNodeChange() const { return m_resetViewOnNodeChange; }
    int gridLines() const { return m_gridLines; }
    const QColor &gridColor() const { return m_gridColor; }
    const QColor &inactivePolyHsColor() const { return m_inactivePolyHsColor; }
    const QColor &activePolyHsColor() const { return m_activePolyHsColor; }
    const QColor &soundCenterColor() const { return m_soundCenterColor; }
    const QColor &soundFalloffColor() const { return m_soundFalloffColor; }
    // The current node's north, or the one being dragged.
    float panNorth() const { return m_panNorth; }

    // The tool palette's entry of a tool (0 to 8), null for another; the
    // mouse part moves the entries while the palette animates.
    const ToolPaletteEntry *paletteEntry(int tool) const { return m_toolPalette.value(tool); }
    // The entries in tool order.
    QList<const ToolPaletteEntry *> paletteEntries() const;
    // The palette's toggle: the tool's elements are shown while another
    // tool is current ("viewer/tools" keeps it when the view goes).
    void setShownInAllTools(int tool, bool shown);
    int paletteMargin() const { return m_paletteMargin; }
    int paletteIconSize() const { return m_paletteIconSize; }
    int paletteToggleSize() const { return m_paletteToggleSize; }
    float paletteBackdropOpacity() const { return m_paletteBackdropOpacity; }
    // The palette opens or closes.
    bool paletteAnimating() const { return m_paletteTimer.isActive(); }

    // The tooltips the view shows, read-only.
    const QFrame *nodeTooltipFrame() const { return m_nodeTooltipFrame; }
    const QFrame *toolTooltipFrame() const { return m_toolTooltipFrame; }
    const QLabel *nodeTitleLabel() const { return m_nodeTitleLabel; }
    const QLabel *distanceLabel() const { return m_distanceLabel; }
    const QLabel *linkHintLabel() const { return m_linkHintLabel; }
    const QLabel *toolTooltipLabel() const { return m_toolTooltipLabel; }

    // The ghost hotspots of the nodes nearby; the mouse part marks the one
    // under the mouse.
    QList<const FhGhostHotspot *> ghostHotspots() const { return {m_ghostHotspots.cbegin(), m_ghostHotspots.cend()}; }
    bool ghostHotspotsDirty() const { return m_ghostHotspotsDirty; }
    int ghostRebuildCount() const { return m_ghostRebuildCount; }
    // The ghost the point tool turns into a hotspot leaves the view's list;
    // the caller owns it. Null when the ghost is not the view's.
    std::unique_ptr<FhGhostHotspot> takeGhostHotspot(const FhGhostHotspot *ghost);
    // Ticks until the ghost hotspots may be rebuilt again.
    int ghostRebuildHoldoff() const { return m_ghostRebuildHoldoff; }

    // The Auto Place buttons' pictures.
    const QImage &autoPlaceImage() const { return m_autoPlaceImage; }
    const QImage &autoPlaceBothWaysImage() const { return m_autoPlaceBothWaysImage; }

    // The nodes left by following links, the last one left at the end.
    const QList<QString> &nodeHistory() const { return m_nodeHistory; }

    const QImage &posterImage() const { return m_posterImage; }
    // The FFmpeg run that takes a video's poster frame; the posters part
    // starts it, the view takes its result.
    const QProcess *ffmpegProcess() const { return m_ffmpegProcess; }
    QOpenGLTexture *posterTexture() const { return m_posterTexture; }
    // Overlay textures by name ("compass", "patch", "patch_hover" ...).
    const QMap<QString, QOpenGLTexture *> &overlayTextures() const { return m_overlayTextures; }
    // The node's video is asked for its duration until it knows it.
    bool followsVideoDuration() const { return m_videoDurationTimer.isActive(); }

    // ---- what the window and the video controls tell the view -------------
    // The project window's actions and undo and redo, for the context menu.
    void attachWindow(FhViewerWindowActions actions);
    // Where the view's own long work reports: the window's status bar.
    void setProgress(FhProgressSPtr progress) { m_progress = std::move(progress); }
    const FhProgressSPtr &progress() const { return m_progress; }
    // An animation plays: the view takes no edits and its video controls
    // are disabled until it stops.
    void setAnimationPlaying(bool playing);
    bool animationPlaying() const { return m_animationPlaying; }
    // The controls of the node's video register while they live.
    void setVideoControls(FhVideoPanoControls *controls) { m_videoControls = controls; }
    FhVideoPanoControls *videoControls() const { return m_videoControls; }
    // The node's video plays or pauses: the view draws its state.
    void setVideoPlaying(bool playing);
    bool videoPlaying() const { return m_videoPlaying; }

    void clearTextureCache();
    // A texture of the picture; needs the OpenGL context current.
    static QOpenGLTexture *makeTexture(const QImage &image, bool trilinear);
    // The polygon vertex handle; needs the OpenGL context current.
    void makePolygonHandleTexture();
    void setPosterImage(const QImage &image);

    // ---- editing with the mouse and the keyboard -----------------------------
    enum EditMode {
        None = 0,
        MovePatch = 1,
        ResizePatch = 2,
        RotatePatch = 3,
        MoveMedia = 4,
        MoveLensflare = 5,
        MoveMediaCorner = 6,
        ResizeMedia = 7,
        RotateMediaX = 8,
        RotateMediaY = 9,
        RotateMediaZ = 10,
        MovePointHotspot = 11,
        ResizePointHotspot = 12,
        MovePolygonVertex = 13,
        DrawPolygon = 14,
    };
    // The state of the view's parts, read-only: the mouse and keyboard
    // gestures, the element being dragged and what a drop keeps.
    const FhViewerGestures &gestures() const { return m_gestures; }
    const FhViewerDrag &drag() const { return m_drag; }
    const FhViewerDropState &dropState() const { return m_drop; }
    // The next right click opens no menu: it finished an edit.
    void suppressNextContextMenu() { m_suppressContextMenu = true; }
    bool suppressContextMenu() const { return m_suppressContextMenu; }

    // Where a panorama position appears in the widget (y down); false when
    // it lies behind the camera. Leveling maps input image coordinates.
    bool panoramaToScreen(double pan, double tilt, bool flat, bool applyLeveling, QPointF &screen) const;
    bool isNearScreenPoint(double pan, double tilt, int x, int y, double radius, bool flat,
                           bool applyLeveling) const;
    bool hitPointHotspot(FhPanoramaElementPointHotspot *hotspot, int x, int y, bool flat) const;
    // The first polygon hotspot of the node (in node order) under the mouse (y down).
    FhPanoramaElementPolyHotspot *polygonHotspotAt(int x, int y) const;
    // The panorama direction under the widget point (y down), to two decimals.
    void pointerPosition(int x, int y, bool applyLeveling, double &pan, double &tilt) const;

    // ---- screen geometry (screen points: origin bottom left, y up) -----------
    double focalLengthPixels() const;
    // Rectilinear mapping; false when the direction is not strictly in front.
    bool projectToScreen(double pan, double tilt, double &x, double &y, bool levelled = false) const;
    bool projectPointToScreen(const FhCorner &point, double &x, double &y) const;
    QPoint flatToScreen(double pan, double tilt) const;
    FhCorner quadCorner(FhCorner corner, double pan, double tilt, double rotX, double rotY, double rotZ, double fov,
                        QSizeF size, double stretch, bool levelled) const;
    // Mouse positions arrive with y measured from the top.
    bool hitTestCircle(double pan, double tilt, int mouseX, int mouseY, double radius, bool flat, bool levelled) const;
    bool hitTestRect(double pan, double tilt, int width, int height, int mouseX, int mouseY, bool flat) const;
    bool hitTestPointHotspot(FhPanoramaElementPointHotspot *hotspot, int mouseX, int mouseY, bool flat) const;
    static FhRotationMatrix3 rotationAboutX(double angle);
    static FhRotationMatrix3 rotationAboutY(double angle);
    static FhRotationMatrix3 rotationAboutZ(double angle);
    static FhRotationMatrix3 rotationFromAngles(double a, double b, double c);
    static FhRotationMatrix3 rotationFromAnglesReversed(double a, double b, double c);

    // ---- overlay drawing -----------------------------------------------------
    // Icons of our own for overlay resources the application does not carry.
    static QImage builtInOverlayArtwork(const QString &resource);
    // The 1024 x 40 load progress label, elided to what the view can show.
    static QImage progressLabelImage(const QString &label, int viewWidth);
    QOpenGLTexture *overlayTexture(const QString &name) const;
    QOpenGLTexture *elementIcon(const QString &family, bool active, bool locked, bool hovered) const;
    bool elementScreenPoint(double pan, double tilt, bool levelled, double &x, double &y) const;
    QColor polygonColour(FhPanoramaElementPolyHotspot *poly, bool fill) const;
    QList<FhCorner> patchCorners(FhPanoramaElementPatch *patch) const;
    void drawOverlays();
    void drawIconAt(QOpenGLTexture *texture, double x, double y, double halfSize, float alpha);
    void drawCompass();
    void drawNorthAlignmentMarkers();
    void drawHotspots(bool activeOnly);
    void drawPatches(bool activeOnly);
    void drawPinnedElements(bool activeOnly);
    void draw3dHotspot(FhPanoramaElementPointHotspot *hotspot);
    void drawPolygonHotspot(FhPanoramaElementPolyHotspot *polygon);
    void drawQuadOutline(const QList<FhCorner> &corners, bool locked, bool withHandles);
    void drawActivePatchFrame(FhPanoramaElementPatch *patch);
    void drawActivePinnedMediaFrame(FhPanoramaElementPinnedMedia *media);
    void drawLoadProgress();
    void drawToolPanel();
    // ---- context menu --------------------------------------------------------
    static QString pasteEntryText(const QString &clipboardText);
    static QString copyEntryText(FhPanoramaElement *el);
    // The project window's action of a registry id; null without a window.
    QAction *windowAction(const QString &registryId) const;
    // The menu of a right click; copy and paste are null when not offered.
    QMenu *buildContextMenu(QAction *&copyAction, QAction *&pasteAction);

    // "viewer/tools": bit t + 1 for every tool t whose elements are shown.
    void saveToolVisibility();
    void applyNodeViewSettings();
    void updateFovLimits();
    // Ends the drawing of a polygon hotspot: three or more vertices become an
    // element through the controller, fewer vanish.
    void finishPolygonHotspot() { finishPolygon(); }

    // The unit direction of the point (x, y, z) of an element plane.
    QVector3D planePointDirection(double x, double y, double z, double pan, double tilt, double rx, double ry,
                                  double rz, double fov, QSizeF size, double stretch, bool applyLeveling) const;
    // The four corners of a media element (top left, top right, bottom
    // right, bottom left) computed again when not known.
    void updateMediaCorners(FhPanoramaElementPinnedMedia *media) const;
    void finishPolygon();
    void loadPosterImage(const QString &file);
    // FFmpeg's arguments for the frame at one second (no "-s" without a size).
    static QStringList posterFrameArguments(const QString &videoFile, QSize frameSize, const QString &cacheFile);
    // Gives the active pinned media the poster's size; the argument is unused.
    void usePosterSizeForActiveMedia(const QString &file);
    // The poster's size; without poster the active pinned media's own size,
    // or 100 x 100 when none is active; invalid without a project.
    QSize posterSize() const;
    int keyOf(const QString &id);

signals:
    void viewerToolChanged(PanoViewerTool tool);
    void panoramaClicked();
    void signalCreatePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl,
                                     bool openProperties);
    void signalModifyPanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoElOld,
                                     FhPanoramaElement *panoElNew, PanoramaElementProperty panoElProp);
    void signalDeletePanoramaElement(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *panoEl);
    void signalCopyPanoramaElements(QList<FhPanoramaElement *> elements, FhPanoramaNodeSPtr copyNode);
    void signalPastePanoramaElements(FhPanoramaNodeList nodes, bool usePos, double pan, double tilt);
    void signalDroppedFile(QStringList fileList, bool fromViewer);
    void signalOpenHlvrFile(QString file);
    void signalBeginUndoMacro(QString text);
    void signalEndUndoMacro();
    void signalUpdateProperties();
    void signalFollowLink(QString id);
    void signalSwitchToNode(QString id);
    void signalModifyInput(FhPanoramaNodeSPtr node, FhPanoInput *input, PanoInputProperty prop, QString text);
    void signalCancelMapTool();
    void signalModifyViewingParameters(FhPanoramaNodeSPtr node, FhViewingParameters *parameters,
                                       ViewingParametersProperty prop, QString text);
    void returnPressed();
    void shiftReturnPressed();
    void altReturnPressed();
    void signalVideoPanoDurationAvailable();
    // The project window opens the properties dock (and, when asked, the
    // target pointing dialog of the active hotspot).
    void signalOpenProperties(bool targetPointing);

public slots:
    void currentNodeChanged();
    void inputTypeChanged(HlvConfigPanoramaInput::InputType inputType);
    void activePanoramaElementChanged(FhPanoramaElement *panoEl);
    void changeProjection();
    bool canGoBack();
    void followLink(QString id);
    void goBack();
    void setCurrentView(double pan, double tilt, double fov);
    void moveCurrentView(double pan, double tilt, double fov);
    void setCurrentProjection(Projection projection, bool easeIn);
    void highlightNodeChanged();
    void nodeInputReplaced(FhPanoramaNodeSPtr node);
    void updateViewer() override;
    void updateGhostHS();
    void setTourFilter();
    void updateFrustrum();
    void viewerSettingsChanged(short newSettings);
    void setViewerColors(QColor inactivePolyHs, QColor activePolyHs, QColor soundCenter, QColor soundFalloff);
    void toggleMapToolMode(bool v, QString tooltipText);
    void hideTooltip();
    void rebuildGhostHotspots();
    void runMediaOptimizer(FhPanoramaElementPinnedMedia *el);
    // The mute icon of the video controls; the window sets the volume itself.
    void videoPanoMute(bool mute);
    // Takes a newly loaded or created project: the current node's start view,
    // and the cached poster frames of the last one are dropped.
    void projectChanged();

private slots:
    void ffmpegFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void toolsAnimation();
    void showContextMenu(const QPoint &pos);
    void setCurrentViewSet();
    void slotVideoDurationTimer();
    void updateFovMode();

public:
    // Fill an empty title of the active URL or video hotspot from what was
    // fetched: what a fetcher answers, called by type.
    void receiveTitleFromWebpage(QString title, QUrl url);
    void receiveDataFromVideo(QString id, VideoDataItem dataItem, QString value);

protected:
    bool event(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void initializeGL() override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The press on each family of elements, in the order the view tries
    // them; each asks the tools of the kinds and returns true when one took
    // the press.
    bool pressMedia(QMouseEvent *event, bool activeOnly);
    bool pressHotspot(QMouseEvent *event, bool activeOnly);
    bool pressPatch(QMouseEvent *event, bool activeOnly);
    bool moveElementDrag(QMouseEvent *event);
    void releaseElementDrag();
    void hoverHighlight(int x, int y);
    void paletteHover(int x, int y);
    void closePalette();
    bool paletteClick(int x, int y);
    bool showElementTooltip(int x, int y, const QPoint &globalPos);
    FhGlobalShortcuts *m_ownShortcuts = nullptr;

    QSharedPointer<FhPanoramaNode> nodeById(const QString &id) const;
    void applyStartView(const FhPanoramaNodeSPtr &node);
    void applyFovLimits(class HlvConfigPanoramaViewingparameter *vp);
    void hideTooltipFrames();
    // FhViewerEditingHost, for the mouse and keyboard part.
    void navigate(QEvent *event) override;
    void holdNavigation() override;
    void unblockNavigation() override;
    void settleView() override;
    void setPanNorth(float north) override;
    void ghostHotspotsMoved() override;
    bool isHeard(const QMetaMethod &signal) const override;
    FhGlobalShortcuts &ownShortcuts() override;
    void startPaletteAnimation() override { m_paletteTimer.start(); }

    // ---- the view's state: the view writes it, its parts and the window
    // read it through the getters above.
    QWeakPointer<HlvPanoramaProject> m_project;
    FhPanoramaNodeSPtr m_currentNode;
    HlvConfigPanoramaInput::InputType m_currentInputType = InputTypeUnknown;
    FhViewerWindowActions m_window;
    FhProgressSPtr m_progress;
    FhVideoPanoControls *m_videoControls = nullptr;
    bool m_animationPlaying = false;
    bool m_videoPlaying = false;
    PanoViewerTool m_currentTool = ToolSelect;
    bool m_mapToolMode = false;

    short m_viewerSettings = 0;
    bool m_showCompass = false;
    bool m_showCenterMarker = false;
    bool m_showGrid = false;
    bool m_hideGhostHotspots = false;
    bool m_resetViewOnNodeChange = false;
    int m_gridLines = 3;
    QColor m_gridColor;
    QColor m_inactivePolyHsColor;
    QColor m_activePolyHsColor;
    QColor m_soundCenterColor;
    QColor m_soundFalloffColor;
    float m_panNorth = 0.0f;
    ViewFrustum *m_frustum = nullptr;
    // The viewing parameters ask not to scale the panorama to fit the view.
    bool m_noScaleToFit = false;

    QMap<int, ToolPaletteEntry *> m_toolPalette;
    int m_paletteMargin = 64;
    int m_paletteIconSize = 64;
    int m_paletteToggleSize = 26;
    QTimer m_paletteTimer;
    float m_paletteBackdropOpacity = 0.0f;

    QFrame *m_nodeTooltipFrame = nullptr;
    QFrame *m_toolTooltipFrame = nullptr;
    QLabel *m_nodeThumbnailLabel = nullptr;
    QLabel *m_nodeCaptionLabel = nullptr;
    QLabel *m_nodeTitleLabel = nullptr;
    QLabel *m_distanceCaptionLabel = nullptr;
    QLabel *m_distanceLabel = nullptr;
    QLabel *m_spacerLabel = nullptr;
    QLabel *m_linkHintLabel = nullptr;
    QLabel *m_toolTooltipLabel = nullptr;

    QList<FhGhostHotspot *> m_ghostHotspots;
    bool m_filterGhostHotspots = false;
    bool m_ghostHotspotsDirty = false;
    int m_ghostRebuildCount = 0;
    int m_ghostRebuildHoldoff = 0;

    QImage m_autoPlaceImage;
    QImage m_autoPlaceImageHighlighted;
    QImage m_autoPlaceBothWaysImage;
    QImage m_autoPlaceBothWaysImageHighlighted;
    QTimer m_videoDurationTimer;
    bool m_switchingNode = false;
    QList<QString> m_nodeHistory;

    QMap<QString, QOpenGLTexture *> m_elementTextures;
    QImage m_posterImage;
    QProcess *m_ffmpegProcess = nullptr;
    QOpenGLTexture *m_posterTexture = nullptr;
    // The file the shown poster texture came from.
    QString m_currentPosterName;
    QMap<QString, QOpenGLTexture *> m_overlayTextures;
    bool m_suppressContextMenu = false;

    void makeOverlayTexture(const QString &name, const QString &resource, bool twin, bool trilinear);

    // One tool per number, in palette order.
    std::array<std::unique_ptr<FhViewerTool>, 9> m_tools;
    int m_timerId = 0;
    bool m_viewerUpdatePending = false;
    bool m_syncingView = false;
    // Set while a tool asks for the rectilinear projection it needs.
    bool m_projectionFromTool = false;
    std::unique_ptr<FhViewerDropTarget> m_dropTarget;
    std::unique_ptr<FhViewerContextMenu> m_contextMenu;
    std::unique_ptr<FhViewerGeometry> m_geometry;
    std::unique_ptr<FhViewerPainter> m_painter;
    std::unique_ptr<FhViewerPosters> m_posters;
    std::unique_ptr<FhViewerEditing> m_editing;
};

// ---- the view's parts ---------------------------------------------------
// The view's own methods forward to the part that does the work, so the
// tools, the window and the tests keep calling the view.

#include "fhviewerdroptarget.h"
#include "fhviewercontextmenu.h"
#include "fhviewergeometry.h"
#include "fhviewerpainter.h"
#include "fhviewerposters.h"
#include "fhviewerediting.h"

inline QList<const ToolPaletteEntry *> FhPanoramaViewer::paletteEntries() const
{
    QList<const ToolPaletteEntry *> entries;
    for (const ToolPaletteEntry *entry : m_toolPalette)
        entries.append(entry);
    return entries;
}

inline void FhPanoramaViewer::setShownInAllTools(int tool, bool shown)
{
    if (ToolPaletteEntry *entry = m_toolPalette.value(tool)) {
        entry->showInAllTools = shown;
        markDirty();
    }
}

inline void FhPanoramaViewer::attachWindow(FhViewerWindowActions actions) { m_window = std::move(actions); }

inline void FhPanoramaViewer::setVideoPlaying(bool playing)
{
    m_videoPlaying = playing;
    update();
    markDirty();
}

inline std::unique_ptr<FhGhostHotspot> FhPanoramaViewer::takeGhostHotspot(const FhGhostHotspot *ghost)
{
    const qsizetype at = m_ghostHotspots.indexOf(ghost);
    if (at < 0)
        return nullptr;
    return std::unique_ptr<FhGhostHotspot>(m_ghostHotspots.takeAt(at));
}

inline void FhPanoramaViewer::dragEnterEvent(QDragEnterEvent *event) { m_dropTarget->dragEnterEvent(event); }
inline void FhPanoramaViewer::dragMoveEvent(QDragMoveEvent *event) { m_dropTarget->dragMoveEvent(event); }
inline void FhPanoramaViewer::dragLeaveEvent(QDragLeaveEvent *event) { m_dropTarget->dragLeaveEvent(event); }
inline void FhPanoramaViewer::dropEvent(QDropEvent *event) { m_dropTarget->dropEvent(event); }
inline void FhPanoramaViewer::receiveTitleFromWebpage(QString title, QUrl url)
{
    m_dropTarget->receiveTitleFromWebpage(title, url);
}
inline void FhPanoramaViewer::receiveDataFromVideo(QString id, VideoDataItem dataItem, QString value)
{
    m_dropTarget->receiveDataFromVideo(id, dataItem, value);
}
inline QString FhPanoramaViewer::pasteEntryText(const QString &clipboardText)
{
    return FhViewerContextMenu::pasteEntryText(clipboardText);
}
inline QString FhPanoramaViewer::copyEntryText(FhPanoramaElement *el) { return FhViewerContextMenu::copyEntryText(el); }
inline QAction *FhPanoramaViewer::windowAction(const QString &registryId) const
{
    return m_contextMenu->windowAction(registryId);
}
inline QMenu *FhPanoramaViewer::buildContextMenu(QAction *&copyAction, QAction *&pasteAction)
{
    return m_contextMenu->buildContextMenu(copyAction, pasteAction);
}
inline void FhPanoramaViewer::showContextMenu(const QPoint &pos)
{
    if (m_project.toStrongRef() && m_suppressContextMenu) {
        m_suppressContextMenu = false;
        return;
    }
    m_contextMenu->showContextMenu(pos);
}
inline FhRotationMatrix3 FhPanoramaViewer::rotationAboutX(double angle)
{
    return FhViewerGeometry::rotationAboutX(angle);
}
inline FhRotationMatrix3 FhPanoramaViewer::rotationAboutY(double angle)
{
    return FhViewerGeometry::rotationAboutY(angle);
}
inline FhRotationMatrix3 FhPanoramaViewer::rotationAboutZ(double angle)
{
    return FhViewerGeometry::rotationAboutZ(angle);
}
inline FhRotationMatrix3 FhPanoramaViewer::rotationFromAngles(double a, double b, double c)
{
    return FhViewerGeometry::rotationFromAngles(a, b, c);
}
inline FhRotationMatrix3 FhPanoramaViewer::rotationFromAnglesReversed(double a, double b, double c)
{
    return FhViewerGeometry::rotationFromAnglesReversed(a, b, c);
}
inline double FhPanoramaViewer::focalLengthPixels() const { return m_geometry->focalLengthPixels(); }
inline bool FhPanoramaViewer::projectPointToScreen(const FhCorner &point, double &x, double &y) const
{
    return m_geometry->projectPointToScreen(point, x, y);
}
inline bool FhPanoramaViewer::projectToScreen(double pointPan, double pointTilt, double &x, double &y,
                                              bool levelled) const
{
    return m_geometry->projectToScreen(pointPan, pointTilt, x, y, levelled);
}
inline QPoint FhPanoramaViewer::flatToScreen(double pointPan, double pointTilt) const
{
    return m_geometry->flatToScreen(pointPan, pointTilt);
}
inline FhCorner FhPanoramaViewer::quadCorner(FhCorner corner, double cornerPan, double cornerTilt, double rotX,
                                             double rotY, double rotZ, double cornerFov, QSizeF size, double stretch,
                                             bool levelled) const
{
    return m_geometry->quadCorner(corner, cornerPan, cornerTilt, rotX, rotY, rotZ, cornerFov, size, stretch, levelled);
}
inline bool FhPanoramaViewer::hitTestCircle(double pointPan, double pointTilt, int mouseX, int mouseY, double radius,
                                            bool flat, bool levelled) const
{
    return m_geometry->hitTestCircle(pointPan, pointTilt, mouseX, mouseY, radius, flat, levelled);
}
inline bool FhPanoramaViewer::hitTestRect(double pointPan, double pointTilt, int rectWidth, int rectHeight, int mouseX,
                                          int mouseY, bool flat) const
{
    return m_geometry->hitTestRect(pointPan, pointTilt, rectWidth, rectHeight, mouseX, mouseY, flat);
}
inline bool FhPanoramaViewer::hitTestPointHotspot(FhPanoramaElementPointHotspot *hs, int mouseX, int mouseY,
                                                  bool flat) const
{
    return m_geometry->hitTestPointHotspot(hs, mouseX, mouseY, flat);
}
inline FhPanoramaElementPolyHotspot *FhPanoramaViewer::polygonHotspotAt(int mouseX, int mouseY) const
{
    return m_geometry->polygonHotspotAt(mouseX, mouseY);
}
inline QImage FhPanoramaViewer::builtInOverlayArtwork(const QString &resource)
{
    return FhViewerPainter::builtInOverlayArtwork(resource);
}
inline QOpenGLTexture *FhPanoramaViewer::overlayTexture(const QString &name) const
{
    return m_painter->overlayTexture(name);
}
inline QOpenGLTexture *FhPanoramaViewer::elementIcon(const QString &family, bool active, bool locked,
                                                     bool hovered) const
{
    return m_painter->elementIcon(family, active, locked, hovered);
}
inline void FhPanoramaViewer::drawIconAt(QOpenGLTexture *texture, double x, double y, double halfSize, float alpha)
{
    m_painter->drawIconAt(texture, x, y, halfSize, alpha);
}
inline bool FhPanoramaViewer::elementScreenPoint(double elPan, double elTilt, bool levelled, double &x, double &y) const
{
    return m_painter->elementScreenPoint(elPan, elTilt, levelled, x, y);
}
inline void FhPanoramaViewer::drawOverlays() { m_painter->drawOverlays(); }
inline void FhPanoramaViewer::drawCompass() { m_painter->drawCompass(); }
inline void FhPanoramaViewer::drawNorthAlignmentMarkers() { m_painter->drawNorthAlignmentMarkers(); }
inline void FhPanoramaViewer::drawHotspots(bool activeOnly) { m_painter->drawHotspots(activeOnly); }
inline void FhPanoramaViewer::draw3dHotspot(FhPanoramaElementPointHotspot *hs) { m_painter->draw3dHotspot(hs); }
inline QColor FhPanoramaViewer::polygonColour(FhPanoramaElementPolyHotspot *poly, bool fill) const
{
    return m_painter->polygonColour(poly, fill);
}
inline void FhPanoramaViewer::drawPolygonHotspot(FhPanoramaElementPolyHotspot *poly)
{
    m_painter->drawPolygonHotspot(poly);
}
inline void FhPanoramaViewer::drawQuadOutline(const QList<FhCorner> &corners, bool locked, bool withHandles)
{
    m_painter->drawQuadOutline(corners, locked, withHandles);
}
inline QList<FhCorner> FhPanoramaViewer::patchCorners(FhPanoramaElementPatch *patch) const
{
    return m_painter->patchCorners(patch);
}
inline void FhPanoramaViewer::drawActivePatchFrame(FhPanoramaElementPatch *patch)
{
    m_painter->drawActivePatchFrame(patch);
}
inline void FhPanoramaViewer::drawPatches(bool activeOnly) { m_painter->drawPatches(activeOnly); }
inline void FhPanoramaViewer::drawActivePinnedMediaFrame(FhPanoramaElementPinnedMedia *media)
{
    m_painter->drawActivePinnedMediaFrame(media);
}
inline void FhPanoramaViewer::drawPinnedElements(bool activeOnly) { m_painter->drawPinnedElements(activeOnly); }
inline void FhPanoramaViewer::drawLoadProgress() { m_painter->drawLoadProgress(); }
inline QImage FhPanoramaViewer::progressLabelImage(const QString &label, int viewWidth)
{
    return FhViewerPainter::progressLabelImage(label, viewWidth);
}
inline void FhPanoramaViewer::drawToolPanel() { m_painter->drawToolPanel(); }
inline void FhPanoramaViewer::paintGL()
{
    GlPanoViewer::paintGL();
    if (!gl || !isValid())
        return;
    drawOverlays();
}
inline QStringList FhPanoramaViewer::posterFrameArguments(const QString &videoFile, QSize frameSize,
                                                          const QString &cacheFile)
{
    return FhViewerPosters::posterFrameArguments(videoFile, frameSize, cacheFile);
}
inline void FhPanoramaViewer::loadPosterImage(const QString &file) { m_posters->loadPosterImage(file); }
inline void FhPanoramaViewer::usePosterSizeForActiveMedia(const QString &file)
{
    m_posters->usePosterSizeForActiveMedia(file);
}
inline QSize FhPanoramaViewer::posterSize() const { return m_posters->posterSize(); }
inline bool FhPanoramaViewer::panoramaToScreen(double pointPan, double pointTilt, bool flat, bool applyLeveling,
                                               QPointF &screen) const
{
    return m_editing->panoramaToScreen(pointPan, pointTilt, flat, applyLeveling, screen);
}
inline bool FhPanoramaViewer::isNearScreenPoint(double pointPan, double pointTilt, int x, int y, double radius,
                                                bool flat, bool applyLeveling) const
{
    return m_editing->isNearScreenPoint(pointPan, pointTilt, x, y, radius, flat, applyLeveling);
}
inline bool FhPanoramaViewer::hitPointHotspot(FhPanoramaElementPointHotspot *hs, int x, int y, bool flat) const
{
    return m_editing->hitPointHotspot(hs, x, y, flat);
}
inline QVector3D FhPanoramaViewer::planePointDirection(double x, double y, double z, double planePan, double planeTilt,
                                                       double rx, double ry, double rz, double planeFov, QSizeF size,
                                                       double stretch, bool applyLeveling) const
{
    return m_editing->planePointDirection(x, y, z, planePan, planeTilt, rx, ry, rz, planeFov, size, stretch,
                                          applyLeveling);
}
inline void FhPanoramaViewer::updateMediaCorners(FhPanoramaElementPinnedMedia *media) const
{
    m_editing->updateMediaCorners(media);
}
inline void FhPanoramaViewer::pointerPosition(int x, int y, bool applyLeveling, double &outPan, double &outTilt) const
{
    m_editing->pointerPosition(x, y, applyLeveling, outPan, outTilt);
}
inline QString FhPanoramaViewer::linkedNodeId(const FhPanoramaElementHotspot *hs)
{
    return FhViewerEditing::linkedNodeId(hs);
}
inline FhViewerTool *FhPanoramaViewer::elementTool(const FhPanoramaElement *element) const
{
    return m_editing->elementTool(element);
}
inline bool FhPanoramaViewer::shownHere(int tool) const { return m_editing->shownHere(tool); }
inline int FhPanoramaViewer::keyOf(const QString &id) { return m_editing->keyOf(id); }
inline void FhPanoramaViewer::finishPolygon() { m_editing->finishPolygon(); }
inline void FhPanoramaViewer::mousePressEvent(QMouseEvent *event) { m_editing->mousePressEvent(event); }
inline bool FhPanoramaViewer::pressPatch(QMouseEvent *event, bool activeOnly)
{
    return m_editing->pressPatch(event, activeOnly);
}
inline bool FhPanoramaViewer::pressMedia(QMouseEvent *event, bool activeOnly)
{
    return m_editing->pressMedia(event, activeOnly);
}
inline bool FhPanoramaViewer::pressHotspot(QMouseEvent *event, bool activeOnly)
{
    return m_editing->pressHotspot(event, activeOnly);
}
inline void FhPanoramaViewer::mouseMoveEvent(QMouseEvent *event) { m_editing->mouseMoveEvent(event); }
inline bool FhPanoramaViewer::moveElementDrag(QMouseEvent *event) { return m_editing->moveElementDrag(event); }
inline void FhPanoramaViewer::mouseReleaseEvent(QMouseEvent *event) { m_editing->mouseReleaseEvent(event); }
inline void FhPanoramaViewer::releaseElementDrag() { m_editing->releaseElementDrag(); }
inline void FhPanoramaViewer::hoverHighlight(int x, int y) { m_editing->hoverHighlight(x, y); }
inline void FhPanoramaViewer::closePalette() { m_editing->closePalette(); }
inline void FhPanoramaViewer::paletteHover(int x, int y) { m_editing->paletteHover(x, y); }
inline bool FhPanoramaViewer::paletteClick(int x, int y) { return m_editing->paletteClick(x, y); }
inline void FhPanoramaViewer::leaveEvent(QEvent *event) { m_editing->leaveEvent(event); }
inline void FhPanoramaViewer::keyPressEvent(QKeyEvent *event) { m_editing->keyPressEvent(event); }
inline void FhPanoramaViewer::keyReleaseEvent(QKeyEvent *event) { m_editing->keyReleaseEvent(event); }
inline void FhPanoramaViewer::focusOutEvent(QFocusEvent *event) { m_editing->focusOutEvent(event); }
inline void FhPanoramaViewer::mouseDoubleClickEvent(QMouseEvent *event) { m_editing->mouseDoubleClickEvent(event); }
inline bool FhPanoramaViewer::showElementTooltip(int x, int y, const QPoint &globalPos)
{
    return m_editing->showElementTooltip(x, y, globalPos);
}
inline void FhPanoramaViewer::runMediaOptimizer(FhPanoramaElementPinnedMedia *el) { m_editing->runMediaOptimizer(el); }
