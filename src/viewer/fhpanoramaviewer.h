#pragma once
// FhPanoramaViewer: the editing view at the centre of a project window. It
// shows the project's current node on the GlPanoViewer base, keeps the tool
// palette and the viewer settings, follows links and keeps the history of
// the nodes left by them. It never writes the project model: every edit
// leaves as a signal the project window connects to the controller. The
// project is held weakly; the palette entries, tooltip frames, the FFmpeg
// process and the overlay textures are owned by the view.

#include "fhenumtables.h"
#include "fhpanoinput.h"
#include "fhpanoramaelement.h"
#include "fhpanoramanode.h"
#include "fhviewingparameters.h"
#include "hlvconfigpanoramainput.h"
#include "fhpropertycodes.h"
#include "glpanoviewer.h"
#include "viewfrustum.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QSharedPointer>
#include <QTimer>
#include <QUrl>
#include <QWeakPointer>

class FhPanoInput;
class FhPanoramaElement;
class FhPanoramaElementPinnedMedia;
class FhPanoramaNode;
class FhVideoPanoControls;
class FhViewingParameters;
class HlvPanoramaProject;
class QFrame;
class QLabel;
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

// A marker towards a geo-tagged node the current node does not link to yet.
struct FhGhostHotspot
{
    QWeakPointer<FhPanoramaNode> node;
    float pan = 0.0f;
    float tilt = 0.0f;
    double distance = 0.0; // kilometres
    bool highlighted = false;
};

class FhPanoramaViewer : public GlPanoViewer
{
    Q_OBJECT
public:
    FhPanoramaViewer(HlvPanoramaProjectSPtr project, QWidget *parent);
    ~FhPanoramaViewer() override;

    // The icon resource and key letter of a tool (0 to 8).
    static QString toolIconResource(int tool);
    static QChar toolLetter(int tool);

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

    void setupPanorama(QSharedPointer<HlvPanorama> panorama) override;
    int fovMode() const override;
    void setVideoTime(double seconds) override;
    void setProjection(int projection, int previousProjection, double blend) override;
    virtual void loadVideoPanorama(FhPanoramaNodeSPtr node);

    // ---- project binding ------------------------------------------------
    QWeakPointer<HlvPanoramaProject> project;
    QWidget *mainWindow = nullptr;
    FhPanoramaNodeSPtr currentNode;
    FhVideoPanoControls *videoControls = nullptr;
    bool animationPlaying = false;

    // ---- tools ---------------------------------------------------------------
    PanoViewerTool currentTool = ToolSelect;
    HlvConfigPanoramaInput::InputType currentInputType = InputTypeUnknown;
    bool mapToolMode = false;

    // ---- display ---------------------------------------------------------
    bool showCompass = false;
    bool showCenterMarker = false;
    bool showGrid = false;
    bool hideGhostHotspots = false;
    bool resetViewOnNodeChange = false;
    int gridLines = 3;
    QColor gridColor;
    QColor inactivePolyHsColor;
    QColor activePolyHsColor;
    QColor soundCenterColor;
    QColor soundFalloffColor;
    float panNorth = 0.0f;
    ViewFrustum *frustum = nullptr;
    short viewerSettings = 0;

    // ---- palette --------------------------------------------------------------
    QMap<int, ToolPaletteEntry *> toolPalette;
    bool paletteOpen = false;
    bool paletteOpening = false;
    bool paletteClosing = false;
    int paletteMargin = 64;
    int paletteIconSize = 64;
    int paletteToggleSize = 26;
    QTimer paletteTimer;
    qint64 paletteAnimationStart = 0;
    float paletteBackdropOpacity = 0.0f;

    // ---- tooltips ----------------------------------------------------------
    QFrame *nodeTooltipFrame = nullptr;
    QFrame *toolTooltipFrame = nullptr;
    QFrame *elementTooltip = nullptr;
    QLabel *nodeThumbnailLabel = nullptr;
    QLabel *nodeCaptionLabel = nullptr;
    QLabel *nodeTitleLabel = nullptr;
    QLabel *distanceCaptionLabel = nullptr;
    QLabel *distanceLabel = nullptr;
    QLabel *spacerLabel = nullptr;
    QLabel *linkHintLabel = nullptr;
    QLabel *toolTooltipLabel = nullptr;
    bool tooltipVisible = false;

    // ---- ghost hotspots --------------------------------------------------
    QList<FhGhostHotspot *> ghostHotspots;
    bool filterGhostHotspots = false;
    bool ghostHotspotsDirty = false;
    int ghostRebuildHoldoff = 0;
    int ghostRebuildCount = 0;

    // ---- drops and media ---------------------------------------------------
    bool showAutoPlaceButtons = false;
    bool autoPlaceHovered = false;
    bool autoPlaceBothWaysHovered = false;
    QImage autoPlaceImage;
    QImage autoPlaceImageHighlighted;
    QImage autoPlaceBothWaysImage;
    QImage autoPlaceBothWaysImageHighlighted;
    QProcess *ffmpegProcess = nullptr;
    QTimer videoDurationTimer;

    // ---- links ---------------------------------------------------------------
    QList<QString> nodeHistory;
    bool switchingNode = false;

    // ---- textures ----------------------------------------------------------
    QMap<QString, QOpenGLTexture *> elementTextures;
    QImage previewImage;
    QOpenGLTexture *previewTexture = nullptr;
    QImage progressCaptionImage;
    QOpenGLTexture *progressCaptionTexture = nullptr;
    QString progressCaptionText;
    // Overlay textures by name ("compass", "patch", "patch_hover" ...).
    QMap<QString, QOpenGLTexture *> overlayTextures;

    void clearTextureCache();
    void setPreviewImage(const QImage &image);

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
    // Takes a newly loaded or created project: the current node's start view,
    // and the cached poster frames of the last one are dropped.
    void projectChanged();

private slots:
    void ffmpegFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void toolsAnimation();
    void setCurrentViewSet();
    void slotVideoDurationTimer();
    void updateFovMode();
    // Fill an empty title of the active URL or video hotspot from what was fetched.
    void receiveTitleFromWebpage(QString title, QUrl url);
    void receiveDataFromVideo(QString id, VideoDataItem dataItem, QString value);

protected:
    bool event(QEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void initializeGL() override;

private:
    QSharedPointer<FhPanoramaNode> nodeById(const QString &id) const;
    void applyStartView(const FhPanoramaNodeSPtr &node);
    void applyFovLimits(class HlvConfigPanoramaViewingparameter *vp);
    void hideTooltipFrames();
    QOpenGLTexture *makeTexture(const QImage &image, bool trilinear);
    void makeOverlayTexture(const QString &name, const QString &resource, bool twin, bool trilinear);

    int m_timerId = 0;
    bool m_viewerUpdatePending = false;
    bool m_syncingView = false;
};

// Gives the widget a solid window colour in all colour groups.
void setWidgetBackground(QWidget *widget, const QColor &colour);

// The widget the project window lays out around the view: keeps the view
// filling it, or at the aspect ratio of the tour when one is set.
class FhPanoramaViewerFrame : public QWidget
{
    Q_OBJECT
public:
    FhPanoramaViewerFrame(FhPanoramaViewer *viewer, QWidget *parent);

    void setAspectRatio(double ratio);
    double aspectRatio() const { return m_aspectRatio; }

    FhPanoramaViewer *viewer = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyAspectRatio();

    class QVBoxLayout *m_layout = nullptr;
    double m_aspectRatio = 0.0;
};
