/*
 * Connects the editor's panorama view with its project: node, view, projection and active element
 * changes come in through slots, and what the user does to the view goes back to the project. The
 * flag m_syncingView keeps these two directions from echoing each other. Frequent requests, such
 * as new ghost hotspots, merely set flags that a 50 ms timer works off. Editing, painting,
 * posters, drops and menus are left to helper objects built with a reference to the viewer.
 * Textures are made in initializeGL() and need the context current, which the destructor also
 * arranges before it frees them.
 */
#include "fhpanoramaviewer.h"

#include "fhapplicationservices.h"
#include "fhdefaultshortcuts.h"
#include "fhelementinfoframe.h"
#include "fhgeometry.h"
#include "fhglobalshortcuts.h"
#include "fhimagetool.h"
#include "fhinputfile.h"
#include "fhlensflaretool.h"
#include "fhpanoramaelement.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramanode.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramaprojectfilter.h"
#include "fhpatchtool.h"
#include "fhpointhotspottool.h"
#include "fhpolygonhotspottool.h"
#include "fhselecttool.h"
#include "fhsettings.h"
#include "fhsoundtool.h"
#include "hlvconfigpanoramaprojectsettings.h"
#include "fhvideopanocontrols.h"
#include "fhvideopanoramaqt6.h"
#include "fhvideotool.h"
#include "fhwebelementtool.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QLabel>
#include <QOpenGLFunctions>
#include <QSignalBlocker>
#include <QOpenGLTexture>
#include <QPainter>
#include <QPainterPath>
#include <QSurfaceFormat>
#include <QHelpEvent>
#include <QSet>
#include <QVector4D>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// "p/t/f": exactly three numbers.
bool parseTargetView(const QString &target, double &pan, double &tilt, double &fov)
{
    // "12/-5/70" is accepted, while "12/-5" and "$fwd" are not. On failure the outputs may already
    // be partly overwritten, for example with tilt 0 for "12/x/70", so the caller passes variables
    // of its own and uses them after a true result.
    const QStringList parts = target.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    pan = parts.at(0).trimmed().toDouble(&ok1);
    tilt = parts.at(1).trimmed().toDouble(&ok2);
    fov = parts.at(2).trimmed().toDouble(&ok3);
    return ok1 && ok2 && ok3;
}

} // namespace

// Builds things in the order they depend on each other: the ffmpeg process before the poster
// helper that takes a reference to it, the tools before the palette entries that ask them for
// icons, and the entries before setViewerTool() and the stored tool visibility look them up.
FhPanoramaViewer::FhPanoramaViewer(HlvPanoramaProjectSPtr projectPtr, QWidget *parent)
    : GlPanoViewer(parent), m_dropTarget(std::make_unique<FhViewerDropTarget>(*this, m_drop)),
      m_contextMenu(std::make_unique<FhViewerContextMenu>(*this, m_window)),
      m_geometry(std::make_unique<FhViewerGeometry>(*this)), m_painter(std::make_unique<FhViewerPainter>(*this)),
      m_editing(std::make_unique<FhViewerEditing>(*this, static_cast<FhViewerEditingHost &>(*this), m_gestures, m_drag,
                                                  m_toolPalette, m_ghostHotspots))
{
    FhElementInfoFrame::install();
    m_project = projectPtr;
    m_paletteMargin = width() > 800 ? 100 : 64;

    m_gridLines = FhSettings::value(FhSettingKeys::viewer::gridlines);
    m_gridColor = QColor::fromRgb(QRgb(FhSettings::value(FhSettingKeys::viewer::gridcolor)));
    m_inactivePolyHsColor = FhSettings::value(FhSettingKeys::viewer::polyinactivecolor);
    m_activePolyHsColor = FhSettings::value(FhSettingKeys::viewer::polyactivecolor);
    m_soundCenterColor = FhSettings::value(FhSettingKeys::viewer::soundcentercolor);
    m_soundFalloffColor = FhSettings::value(FhSettingKeys::viewer::soundfalloffcolor);

    m_frustum = new ViewFrustum;
    updateFrustrum();
    connect(this, &GlPanoViewer::changed, this, &FhPanoramaViewer::updateFrustrum);
    if (projectPtr)
        connect(projectPtr.data(), &HlvPanoramaProject::fovModeChanged, this, &FhPanoramaViewer::updateFovMode);

    setMouseTracking(true);
    // The polygon fill counts coverage in the stencil buffer.
    QSurfaceFormat surface = format();
    surface.setStencilBufferSize(8);
    // The widget takes its surface format when its context is created, so this belongs in the
    // constructor; in initializeGL() it would come too late.
    setFormat(surface);

    m_autoPlaceImage = FhViewerPainter::autoPlaceButton(tr("Auto Place"), false);
    m_autoPlaceImageHighlighted = FhViewerPainter::autoPlaceButton(tr("Auto Place"), true);
    m_autoPlaceBothWaysImage = FhViewerPainter::autoPlaceButton(tr("Auto Place Both Ways"), false);
    m_autoPlaceBothWaysImageHighlighted = FhViewerPainter::autoPlaceButton(tr("Auto Place Both Ways"), true);

    // These frames are tool-tip windows without a parent, so Qt does not delete them together with
    // the viewer; the destructor does. The labels are children of their frame and go with it.
    auto makeFrame = [](int margin) {
        auto *frame = new QFrame(nullptr, Qt::ToolTip);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        auto *grid = new QGridLayout(frame);
        grid->setContentsMargins(margin, margin, margin, margin);
        grid->setSpacing(5);
        frame->hide();
        return std::pair{frame, grid};
    };
    auto [nodeFrame, nodeGrid] = makeFrame(5);
    m_nodeTooltipFrame = nodeFrame;
    m_nodeThumbnailLabel = new QLabel(nodeFrame);
    m_nodeCaptionLabel = new QLabel(nodeFrame);
    m_nodeTitleLabel = new QLabel(nodeFrame);
    m_distanceCaptionLabel = new QLabel(nodeFrame);
    m_distanceLabel = new QLabel(nodeFrame);
    m_spacerLabel = new QLabel(nodeFrame);
    m_linkHintLabel = new QLabel(nodeFrame);
    nodeGrid->addWidget(m_nodeThumbnailLabel, 0, 1);
    nodeGrid->addWidget(m_nodeCaptionLabel, 1, 0);
    nodeGrid->addWidget(m_nodeTitleLabel, 1, 1);
    nodeGrid->addWidget(m_distanceCaptionLabel, 2, 0);
    nodeGrid->addWidget(m_distanceLabel, 2, 1);
    nodeGrid->addWidget(m_spacerLabel, 3, 0);
    nodeGrid->addWidget(m_linkHintLabel, 3, 1);
    auto [toolFrame, toolGrid] = makeFrame(2);
    m_toolTooltipFrame = toolFrame;
    m_toolTooltipLabel = new QLabel(toolFrame);
    toolGrid->addWidget(m_toolTooltipLabel, 0, 0);

    m_ffmpegProcess = new QProcess(this);
    connect(m_ffmpegProcess, &QProcess::finished, this, &FhPanoramaViewer::ffmpegFinished);
    m_posters = std::make_unique<FhViewerPosters>(*this, *m_ffmpegProcess);
    connect(this, &GlPanoViewer::changed, this, &FhPanoramaViewer::setCurrentViewSet);

    setAutoFillBackground(false);
    setAcceptDrops(true);

    // The palette animation lasts 250 ms, which makes about 17 steps at this interval.
    m_paletteTimer.setInterval(15);
    m_paletteTimer.setSingleShot(false);
    connect(&m_paletteTimer, &QTimer::timeout, this, &FhPanoramaViewer::toolsAnimation);

    std::unique_ptr<FhViewerTool> made[] = {
        std::make_unique<FhSelectTool>(*this, m_drag),       std::make_unique<FhPatchTool>(*this, m_drag),
        std::make_unique<FhPointHotspotTool>(*this, m_drag), std::make_unique<FhPolygonHotspotTool>(*this, m_drag),
        std::make_unique<FhSoundTool>(*this, m_drag),        std::make_unique<FhImageTool>(*this, m_drag),
        std::make_unique<FhVideoTool>(*this, m_drag),        std::make_unique<FhWebElementTool>(*this, m_drag),
        std::make_unique<FhLensflareTool>(*this, m_drag),
    };
    // Each tool is stored under its own id, so the order of the list above has no meaning. The ids
    // must fill 0 to 8 without a gap, because the palette loop below and toolOwning() use the
    // stored pointers without a null check. The id is read before the pointer is moved away.
    for (std::unique_ptr<FhViewerTool> &tool : made) {
        const int id = tool->id();
        m_tools[size_t(id)] = std::move(tool);
    }
    for (int tool = 0; tool < 9; ++tool) {
        auto *entry = new ToolPaletteEntry;
        const QString icon = viewerTool(tool)->iconResource();
        QImage source(icon);
        // An icon missing from the resources is replaced by built-in artwork; if that is null too,
        // the entry stays without an icon and makeTexture() later gives it no texture.
        if (source.isNull())
            source = builtInOverlayArtwork(icon);
        if (!source.isNull()) {
            entry->icon = source.scaled(64, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            entry->largeIcon = source.scaled(100, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        m_toolPalette.insert(tool, entry);
    }
    setViewerTool(ToolSelect);

    m_videoDurationTimer.setInterval(333);
    m_videoDurationTimer.setSingleShot(false);
    connect(&m_videoDurationTimer, &QTimer::timeout, this, &FhPanoramaViewer::slotVideoDurationTimer);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FhPanoramaViewer::showContextMenu);

    // Tool n has bit n + 1, as saveToolVisibility() writes it: a stored 12 has bits 2 and 3 set
    // and shows tools 1 and 2. Tool 0, the selection tool, has no bit.
    const int tools = FhSettings::value(FhSettingKeys::viewer::tools);
    for (int tool = 1; tool < 9; ++tool)
        m_toolPalette.value(tool)->showInAllTools = (tools >> (tool + 1)) & 1;
    viewerSettingsChanged(short(FhSettings::value(FhSettingKeys::viewer::settings)));

    // The id tells this housekeeping timer apart from timers of the base class in timerEvent().
    m_timerId = startTimer(50, Qt::CoarseTimer);
}

FhPanoramaViewer::~FhPanoramaViewer()
{
    // Textures can be deleted only while their context is current, so it stays current until the
    // last of them has gone. Without an initialised context there is none to make current.
    if (glInitialized)
        makeCurrent();
    // Reads the palette entries and therefore has to come before they are deleted below.
    saveToolVisibility();
    if (m_ownShortcuts) {
        // A registry writes its overrides when it goes; hand back what is
        // stored now, so that this fallback never undoes the user's changes.
        m_ownShortcuts->reloadFromSettings();
        delete m_ownShortcuts;
        m_ownShortcuts = nullptr;
    }
    // Deleting a running QProcess kills it and waits for its end, which can still emit finished.
    // At this point the slot still finds m_posters, which is destroyed after this body.
    delete m_ffmpegProcess;
    m_ffmpegProcess = nullptr;
    delete m_frustum;
    m_frustum = nullptr;
    clearTextureCache();
    for (ToolPaletteEntry *entry : std::as_const(m_toolPalette)) {
        delete entry->iconTexture;
        delete entry->largeIconTexture;
        delete entry;
    }
    m_toolPalette.clear();
    delete m_nodeTooltipFrame;
    delete m_toolTooltipFrame;
    delete m_gestures.elementTooltip;
    qDeleteAll(m_overlayTextures);
    m_overlayTextures.clear();
    qDeleteAll(m_ghostHotspots);
    m_ghostHotspots.clear();
    delete m_posterTexture;
    m_painter->releaseTextures();
    if (glInitialized)
        doneCurrent();
}

// Null for a number outside the tool range, so callers with an unchecked number have to test the
// result.
FhViewerTool *FhPanoramaViewer::viewerTool(int tool) const
{
    return tool >= 0 && tool < int(m_tools.size()) ? m_tools[size_t(tool)].get() : nullptr;
}

// Gives -1 for no element and for a kind no tool claims. The tools are asked in the order of their
// ids and the first match wins.
int FhPanoramaViewer::toolOwning(const FhPanoramaElement *element) const
{
    if (!element)
        return -1;
    const int kind = element->elementKind();
    for (const std::unique_ptr<FhViewerTool> &tool : m_tools)
        if (tool->ownsKind(kind))
            return tool->id();
    return -1;
}

double FhPanoramaViewer::vectorPan(double x, double y, double z)
{
    if (x == 0.0 && y == 0.0 && z == 0.0)
        return 0.0;
    // Pan 0 looks along negative z: (0, 0, -1) gives 180 + 180 = 360 and wraps to 0, while (1, 0,
    // 0) gives 270 and becomes -90. Results lie above -180 and up to 180. The null vector has no
    // direction and was answered with 0 above.
    double pan = (std::atan2(x, z) + M_PI) * 180.0 / M_PI;
    if (pan > 180.0)
        pan -= 360.0;
    return pan;
}

double FhPanoramaViewer::vectorTilt(double x, double y, double z)
{
    if (x == 0.0 && y == 0.0 && z == 0.0)
        return 0.0;
    // The angle above the horizontal plane, from -90 to 90: (0, 1, 1) gives 45. Using atan2 with
    // the horizontal length avoids a division by zero straight up and down.
    return std::atan2(y, std::sqrt(x * x + z * z)) * 180.0 / M_PI;
}

bool FhPanoramaViewer::isEditingPossible() const
{
    if (!m_project.toStrongRef())
        return false;
    // Projection 0 counts like 4, the rectilinear one. The previous and the target projection have
    // to be plain too, so editing is also refused while the view is still blending from or to
    // another projection.
    auto plain = [](int p) { return p == 0 || p == 4; };
    return plain(projection) && plain(previousProjection) && plain(targetProjection);
}

// Projects the direction through the current matrices and measures the distance to (x, y) in
// widget pixels. A distance equal to the radius is already a miss.
bool FhPanoramaViewer::isNearScreenPoint(double pointPan, double pointTilt, int x, int y, double radius) const
{
    double v[3];
    panTiltToVector(v, pointPan, pointTilt, 1.0);
    const QVector4D clip = projectionMatrix() * worldMatrix() * QVector4D(float(v[0]), float(v[1]), float(v[2]), 1.0f);
    // With w at or below zero the point lies behind the viewer; dividing by it would mirror the
    // point into the visible area and report false hits.
    if (clip.w() <= 0.0f)
        return false;
    // Clip coordinates run from -1 to 1 with y up, widget pixels from the top left with y down.
    // The centre (0, 0) of an 800 by 600 view becomes (400, 300).
    const double sx = (clip.x() / clip.w() + 1.0) * 0.5 * width();
    const double sy = (1.0 - clip.y() / clip.w()) * 0.5 * height();
    return std::hypot(sx - x, sy - y) < radius;
}

QString FhPanoramaViewer::distanceText(double kilometres, bool imperial)
{
    // Two decimals in both units: 10 kilometres read "10.00 km" or "6.21 mi".
    return imperial ? QStringLiteral("%1 mi").arg(kilometres * 0.62137119, 0, 'f', 2)
                    : QStringLiteral("%1 km").arg(kilometres, 0, 'f', 2);
}

// Makes the tool current, closes the palette at once and announces the tool even if it was current
// before. A number outside 0 to 8 or a vanished project changes nothing.
void FhPanoramaViewer::setViewerTool(int tool)
{
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    if (!p || tool < 0 || tool > 8)
        return;
    m_currentTool = PanoViewerTool(tool);
    // The marks are cleared on all entries first, so that exactly one entry is current afterwards;
    // toolsAnimation() and the tool tips rely on that mark.
    for (ToolPaletteEntry *entry : std::as_const(m_toolPalette)) {
        entry->isCurrent = false;
        entry->iconOpacity = 0.0f;
    }
    ToolPaletteEntry *entry = m_toolPalette.value(tool);
    entry->isCurrent = true;
    entry->iconOpacity = 0.75f;
    entry->toggleOpacity = 0.75f;
    if (viewerTool(tool)->needsEditableProjection() && !isEditingPossible()) {
        // The switch back to rectilinear is the tool's own doing: it must not
        // take the tool away again.
        m_projectionFromTool = true;
        p->setCurrentProjection(4, true);
        m_projectionFromTool = false;
    }
    m_gestures.paletteOpen = false;
    m_gestures.paletteClosing = false;
    m_paletteBackdropOpacity = 0.0f;
    markDirty();
    emit viewerToolChanged(m_currentTool);
}

void FhPanoramaViewer::setupPanorama(QSharedPointer<HlvPanorama> panorama)
{
    GlPanoViewer::setupPanorama(panorama);
}

int FhPanoramaViewer::fovMode() const
{
    // The project's setting takes precedence; the viewer's own mode counts only when the project
    // is gone.
    if (const HlvPanoramaProjectSPtr p = m_project.toStrongRef())
        return p->fovMode();
    return GlPanoViewer::fovMode();
}

void FhPanoramaViewer::setVideoTime(double seconds)
{
    GlPanoViewer::setVideoTime(seconds);
    // Only a paused video follows the time; a playing one keeps its pace.
    FhVideoPanoramaQt6 *v = video();
    // The player counts in milliseconds: 1.5 seconds become 1500.
    if (v && isVideoPanoramaLoaded() && v->isPaused())
        v->seek(qint64(seconds * 1000.0));
}

FhVideoPanoramaQt6 *FhPanoramaViewer::video() const
{
    // Null when there is no video panorama or it is of another class, which is why callers test
    // the result.
    return qobject_cast<FhVideoPanoramaQt6 *>(videoPanorama().data());
}

void FhPanoramaViewer::setProjection(int newProjection, int previous, double blend)
{
    GlPanoViewer::setProjection(newProjection, previous, blend);
    // Each projection has its own widest field of view.
    updateFovLimits();
}

void FhPanoramaViewer::loadVideoPanorama(FhPanoramaNodeSPtr node)
{
    // The url stays empty without a node, a configuration or a file name, and for a file that is
    // missing or may not be opened. All these cases end in releaseVideoPanorama(), so the video of
    // the node shown before does not play on.
    QUrl url;
    HlvConfigPanoramaInput *input = node && node->config() ? node->config()->input() : nullptr;
    const QString value = input ? input->videoFile() : QString();
    // A value with a scheme is used as it stands; anything else is a file name that the node
    // expands first.
    if (value.contains(QStringLiteral("://"))) {
        url = QUrl(value);
    } else if (!value.isEmpty()) {
        const QString file = node->expandFilename(value, true);
        // A named pipe or a device would hold the media player for good.
        if (QFileInfo::exists(file) && FhInputFile::mayOpen(file))
            url = QUrl::fromLocalFile(file);
    }
    FhVideoPanoramaQt6 *v = video();
    if (url.isEmpty() || !v) {
        releaseVideoPanorama();
        return;
    }
    v->setSource(url);
    v->setRenderTarget(this);
    v->open();
}

void FhPanoramaViewer::releaseVideoPanorama()
{
    // The texture name belongs to the GL context, which has to be current for the deletion. The
    // member is reset to 0 in any case, so a second call does not delete the name again.
    if (videoTexture != 0 && glInitialized) {
        makeCurrent();
        GLuint texture = videoTexture;
        gl->glDeleteTextures(1, &texture);
        doneCurrent();
    }
    videoTexture = 0;
    m_videoPlaying = false;
    if (FhVideoPanoramaQt6 *v = video()) {
        v->close();
        v->setSource(QUrl());
    }
}

void FhPanoramaViewer::videoPanoMute(bool mute)
{
    if (m_videoControls)
        m_videoControls->slotVideoPanoMuteChanged(mute);
}

// ---- current node -------------------------------------------------------------

void FhPanoramaViewer::currentNodeChanged()
{
    // A polygon being drawn is finished in its own node before another is
    // shown, so that no half-drawn polygon stays behind in the old one.
    if (m_drag.editMode == DrawPolygon)
        finishPolygon();
    // Brings the view in line with the project's current node. A node without a configuration is
    // treated like no node: the panorama is emptied and the video released. The function may also
    // run for the node already shown, in which case the user's view is kept.
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    FhPanoramaNodeSPtr node = p ? p->currentNode() : FhPanoramaNodeSPtr();
    if (node && node->config()) {
        HlvConfigPanorama *config = node->config();
        HlvConfigPanoramaInput *input = config->input();
        const HlvConfigPanoramaInput::InputType type = input ? input->inputType() : InputTypeUnknown;
        // Compared with the type of the node shown before, so that moving between nodes of the
        // same type does not announce anything.
        if (type != m_currentInputType)
            p->emitInputTypeChanged(type);
        m_currentInputType = type;

        setupPanorama(node->panorama());
        setLeveling(input ? input->levelPitch() : 0.0, input ? input->levelRoll() : 0.0);
        HlvConfigPanoramaViewingparameter *vp = config->viewingparameter();
        // Read while m_currentNode still is the node being left; it is replaced near the end of
        // this function, and the old north is needed to turn the view.
        const double oldNorth = FhPanoramaNode::panNorthOf(m_currentNode);
        m_panNorth = float(node->panNorth());
        if (vp) {
            setPanLimits(vp->pan()->minimum(), vp->pan()->maximum());
            setTiltLimits(vp->tilt()->minimum(), vp->tilt()->maximum());
            applyFovLimits(vp);
        }
        const bool hasImage = node->panorama() && !node->isImageNull();
        // The view is kept when the setting asks for it, when the node has no picture and when the
        // node is the same. Otherwise the node's start projection and start view are applied.
        if (!m_resetViewOnNodeChange || !hasImage || node == m_currentNode) {
            // Keeps the compass direction: pan 30 with the old north at 10 and the new one at 50
            // becomes 70. For the first node there is no earlier direction to carry over.
            if (m_currentNode)
                p->setCurrentView(pan() - oldNorth + m_panNorth, tilt(), fov());
        } else if (vp) {
            // A stored projection of 0 or less means none was chosen and falls back to 4,
            // rectilinear.
            p->setCurrentProjection(vp->projection() > 0 ? vp->projection() : 4, false);
            p->setCurrentView(vp->pan()->start(), vp->tilt()->start(), vp->fov()->start());
        }
        loadVideoPanorama(node);
        if (hasVideoPanorama()) {
            // The length of the video is not known yet; the timer asks until the player is ready
            // and then stops itself.
            m_videoDurationTimer.start();
            if (m_videoControls) {
                m_videoControls->show();
                // This runs for each video node while player and controls may stay the same. The
                // unique connection keeps the slot from being called several times for one end of
                // playback.
                if (FhVideoPanoramaQt6 *v = video())
                    connect(v, &FhVideoPanoramaQt6::playbackFinished, m_videoControls,
                            &FhVideoPanoControls::slotVideoPanoPlaybackFinished, Qt::UniqueConnection);
            }
        } else {
            m_videoDurationTimer.stop();
            if (m_videoControls)
                m_videoControls->hide();
        }
    } else {
        node.reset();
        m_panNorth = 0.0f;
        m_videoDurationTimer.stop();
        releaseVideoPanorama();
        setupPanorama(QSharedPointer<HlvPanorama>());
    }
    // The tool tips describe elements and ghosts of the node being left.
    hideTooltipFrames();
    // followLink() and goBack() set the flag around their switch. A node chosen in any other way
    // starts a new path, so going back to the old one is no longer offered.
    if (!m_switchingNode)
        m_nodeHistory.clear();
    // Has to be set before the ghosts are rebuilt, since rebuildGhostHotspots() places them around
    // m_currentNode.
    m_currentNode = node;
    rebuildGhostHotspots();
    clearTextureCache();
    markDirty();
}

void FhPanoramaViewer::inputTypeChanged(HlvConfigPanoramaInput::InputType inputType)
{
    m_currentInputType = inputType;
    const bool notFlat = inputType != InputTypeFlat;
    // A flat panorama disables the tools that cannot work on one; any other type makes them
    // available again.
    for (const std::unique_ptr<FhViewerTool> &tool : m_tools)
        if (!tool->worksOnFlatPanoramas())
            m_toolPalette.value(tool->id())->available = notFlat;
    // The current tool may just have become unavailable; the selection tool takes over, so that
    // the user is not left with a tool the palette no longer offers.
    if (!m_toolPalette.value(m_currentTool)->available)
        setViewerTool(ToolSelect);
}

void FhPanoramaViewer::activePanoramaElementChanged(FhPanoramaElement *panoEl)
{
    // Choosing another element, or none, ends the drawing. The polygon being drawn is exempt,
    // since making it active must not finish it.
    if (m_drag.editMode == DrawPolygon && m_drag.drawnPolygon && panoEl != m_drag.drawnPolygon)
        finishPolygon();
    // No element, or one without an owning tool, leaves the current tool as it is.
    if (const int tool = toolOwning(panoEl); tool >= 0)
        setViewerTool(tool);
    // Patches and pinned media show their picture in their frame; any other
    // element leaves no poster behind.
    QString file;
    bool hasPoster = true;
    if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(panoEl))
        file = patch->filename();
    else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(panoEl))
        file = media->filename();
    else
        hasPoster = false;
    if (hasPoster) {
        loadPosterImage(file);
    } else if (!m_posterImage.isNull()) {
        setPosterImage(QImage());
    }
    // Remembered so that applyNodeViewSettings() loads the picture again only after the file name
    // has changed.
    m_currentPosterName = file;
    hideTooltipFrames();
}

void FhPanoramaViewer::changeProjection()
{
    // The projection number travels as the data of the menu action that sent the signal. Called
    // directly there is no sender, and nothing happens.
    auto *action = qobject_cast<QAction *>(sender());
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    if (action && p)
        p->setCurrentProjection(action->data().toInt(), true);
}

bool FhPanoramaViewer::canGoBack()
{
    return !m_nodeHistory.isEmpty();
}

// ---- links -----------------------------------------------------------------------

QSharedPointer<FhPanoramaNode> FhPanoramaViewer::nodeById(const QString &id) const
{
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    return p ? p->nodeById(id) : FhPanoramaNodeSPtr();
}

void FhPanoramaViewer::applyFovLimits(HlvConfigPanoramaViewingparameter *)
{
    updateFovLimits();
}

void FhPanoramaViewer::updateFovLimits()
{
    if (!m_currentNode || !m_currentNode->config() || !m_currentNode->config()->viewingparameter())
        return;
    HlvConfigPanoramaViewingparameter *vp = m_currentNode->config()->viewingparameter();
    HlvConfigFovMinMaxDefault *fovView = vp->fov();
    // The maximum depends on the projection, so this function has to run again after each change
    // of projection; setProjection() and setCurrentProjection() both see to it.
    double maximum = fovView->maxForProjection(projection);
    // During a projection blend the wider of both maxima holds.
    if (previousProjection != 0 && projectionBlend < 1.0)
        maximum = qMax(maximum, fovView->maxForProjection(previousProjection));
    m_noScaleToFit = !vp->scaleToFit();
    // The unit decides how the minimum is given, in pixels or as an angle; the maximum is the same
    // value in both cases.
    const bool inPixels = fovView->fovMinUnit() != 0;
    setFovLimits(inPixels ? fovView->minimumPixels() : fovView->minimum(), maximum, inPixels);
}

void FhPanoramaViewer::applyStartView(const FhPanoramaNodeSPtr &node)
{
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    if (!p || !node || !node->config() || !node->config()->viewingparameter())
        return;
    HlvConfigPanoramaViewingparameter *vp = node->config()->viewingparameter();
    // Goes through the project instead of setting the view directly, so that the project's stored
    // view is the start view as well.
    p->setCurrentView(vp->pan()->start(), vp->tilt()->start(), vp->fov()->start());
}

// Follows the active hotspot to the node with this id and picks the view there by the hotspot's
// target: three numbers give a fixed view, the forward and backward words keep or reverse the
// compass direction, and anything else means the node's start view. Without an active hotspot
// nothing happens.
void FhPanoramaViewer::followLink(QString id)
{
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    if (!p)
        return;
    auto *hotspot = dynamic_cast<FhPanoramaElementHotspot *>(p->activePanoramaElement());
    if (!hotspot)
        return;
    const FhPanoramaNodeSPtr from = p->currentNode();
    // A link to a node that is not in the project leaves everything as it is:
    // no history entry for a node that was never left, no view change.
    const FhPanoramaNodeSPtr to = p->nodeById(id);
    if (!from || !to || to->isMaster())
        return;
    // Taken before the hotspot is deactivated and the node is switched, since it decides on the
    // view afterwards.
    const QString target = hotspot->target();
    m_nodeHistory.append(from->nodeId());
    p->setActivePanoramaElement(nullptr, true);
    const double northOld = FhPanoramaNode::panNorthOf(from);
    // The view is read before the switch, because currentNodeChanged() may already replace it with
    // the new node's start view.
    double newPan = p->currentPan();
    double newTilt = p->currentTilt();
    double newFov = p->currentFov();
    // While the flag is set, currentNodeChanged() leaves the history alone, the entry just added
    // included. This depends on the receivers of the signal switching the node before the emit
    // returns.
    m_switchingNode = true;
    emit signalSwitchToNode(id);
    m_switchingNode = false;
    double tp = 0, tt = 0, tf = 0;
    // Parsed into separate variables, so that a target which is not a view leaves the pan, tilt
    // and fov read above untouched.
    if (parseTargetView(target, tp, tt, tf)) {
        newPan = tp;
        newTilt = tt;
        newFov = tf;
    } else {
        const FhPanoramaNodeSPtr now = p->currentNode();
        // Read from the node that is current after the switch, since the pan has to be turned from
        // the old north to the new one.
        const double northNew = FhPanoramaNode::panNorthOf(now);
        if (target == QLatin1String("$fwd") || target == QLatin1String("$(fwd)")) {
            // With pan 30, the old north at 10 and the new one at 50 the view goes to 70, the same
            // compass direction.
            newPan = normalizePan(newPan - northOld + northNew);
        } else if (target == QLatin1String("$bwd") || target == QLatin1String("$(bwd)")) {
            // The same example looking back: 30 - 10 + 50 - 180 gives -110.
            newPan = normalizePan(newPan - northOld + northNew - 180.0);
        } else {
            applyStartView(now);
            return;
        }
    }
    p->setCurrentView(newPan, newTilt, newFov);
}

void FhPanoramaViewer::goBack()
{
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    if (!p || m_nodeHistory.isEmpty())
        return;
    // The entry is removed before the switch, so each step back shortens the history, and the node
    // being left is not added to it.
    const QString id = m_nodeHistory.takeLast();
    p->setActivePanoramaElement(nullptr, true);
    m_switchingNode = true;
    emit signalSwitchToNode(id);
    m_switchingNode = false;
    // The history holds ids but no views, so the earlier node opens with its start view and not
    // where the user left it.
    applyStartView(p->currentNode());
}

void FhPanoramaViewer::setCurrentView(double newPan, double newTilt, double newFov)
{
    // A view that arrives while this viewer is reporting its own to the project is its own echo
    // and is dropped.
    if (m_syncingView)
        return;
    // Pan, tilt and fov are set one after the other. Should a setter emit changed,
    // setCurrentViewSet() ignores it while the flag is set; without it a view with the new pan and
    // the old tilt could reach the project.
    m_syncingView = true;
    setPan(newPan);
    setTilt(newTilt);
    setFov(newFov);
    m_syncingView = false;
    markDirty();
}

void FhPanoramaViewer::moveCurrentView(double newPan, double newTilt, double newFov)
{
    startMoveTo(newPan, newTilt, newFov);
}

void FhPanoramaViewer::setCurrentProjection(Projection newProjection, bool easeIn)
{
    const PanoViewerTool toolBefore = m_currentTool;
    {
        // As long as the blocker lives, no signal leaves the viewer, neither changed nor the tool
        // change made below. It ends with this inner block, so that the announcement after it gets
        // through.
        const QSignalBlocker blocker(this);
        if (easeIn)
            animateToProjection(int(newProjection));
        else
            setProjection(int(newProjection), int(newProjection), 1.0);
        // Elements are edited in the rectilinear view only: leaving it drops
        // the editing tool and the element being edited.
        if (!isEditingPossible()) {
            // When a tool asked for the projection change itself, setViewerTool() is still running
            // and has set the flag; choosing the selection tool here would undo the user's choice.
            if (!m_projectionFromTool)
                setViewerTool(ToolSelect);
            if (const HlvPanoramaProjectSPtr p = m_project.toStrongRef())
                p->setActivePanoramaElement(nullptr, true);
        }
        updateFovLimits();
        markDirty();
    }
    // The tool marks of the window follow the view's tool, so the change made
    // while blocked is still announced.
    if (m_currentTool != toolBefore)
        emit viewerToolChanged(m_currentTool);
}

void FhPanoramaViewer::setCurrentViewSet()
{
    // Keeps the project's view in step with what the user looks at.
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    // The flag is also set while setCurrentView() applies a view from the project; writing that
    // one back would start a circle.
    if (!p || m_syncingView)
        return;
    m_syncingView = true;
    p->setCurrentView(pan(), tilt(), fov());
    m_syncingView = false;
}

void FhPanoramaViewer::highlightNodeChanged()
{
    markDirty();
}

void FhPanoramaViewer::nodeInputReplaced(FhPanoramaNodeSPtr node)
{
    // The input of a node that is not shown matters only when that node is opened, and it is read
    // then.
    if (!node || node != m_currentNode)
        return;
    GlPanoViewer::setupPanorama(QSharedPointer<HlvPanorama>());
    setupPanorama(node->panorama());
    // The node stays the same, so the view is not reset to the start view. The node history is
    // cleared, however, because no switch is under way.
    currentNodeChanged();
}

// ---- timer, settings ------------------------------------------------------------

void FhPanoramaViewer::updateViewer()
{
    // Several requests between two timer ticks are answered by a single update.
    m_viewerUpdatePending = true;
}

void FhPanoramaViewer::updateGhostHS()
{
    // Rebuilding visits all nodes of the project, so it is left to timerEvent(), which also limits
    // how often it happens.
    m_ghostHotspotsDirty = true;
}

void FhPanoramaViewer::setTourFilter()
{
    m_ghostHotspotsDirty = true;
}

void FhPanoramaViewer::rebuildGhostHotspots()
{
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    if (!p)
        return;
    ++m_ghostRebuildCount;
    // Read anew at each rebuild, so a changed setting takes effect with the next one.
    m_filterGhostHotspots = FhSettings::value(FhSettingKeys::tourbrowser::filterhotspots);
    bool useAltitude = false;
    if (const FhPanoramaNodeSPtr master = p->masterNode(); master && master->config() &&
                                                           master->config()->projectSettings())
        useAltitude = master->config()->projectSettings()->useNodeAltitude();
    // The old ghosts are freed before the early return below, so a node without a location, or
    // ghosts switched off, leaves an empty list. The editing helper works on this same list; a
    // ghost pointer kept across a rebuild is no longer valid.
    qDeleteAll(m_ghostHotspots);
    m_ghostHotspots.clear();
    const FhPanoramaNodeSPtr current = m_currentNode ? m_currentNode : FhPanoramaNodeSPtr();
    if (m_hideGhostHotspots || !current || !current->hasGeoLocation() || p->nodeCount() == 0)
        return;
    // The returned ghosts are owned by the member from here on and freed at the next rebuild or in
    // the destructor.
    m_ghostHotspots = placeGhostHotspots(p, current, FhPanoramaNode::panNorthOf(current), useAltitude, m_filterGhostHotspots);
}

void FhPanoramaViewer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        GlPanoViewer::timerEvent(event);
        return;
    }
    // Counts down ten ticks of 50 ms, so rebuilds asked for here are at least about half a second
    // apart. A request made meanwhile stays marked and is served when the count reaches 0. A node
    // change does not wait, since currentNodeChanged() rebuilds directly.
    if (m_ghostRebuildHoldoff > 0)
        --m_ghostRebuildHoldoff;
    if (m_ghostHotspotsDirty && m_ghostRebuildHoldoff == 0) {
        // Cleared before the work, so that a request raised during the rebuild is kept for a later
        // tick.
        m_ghostHotspotsDirty = false;
        m_ghostRebuildHoldoff = 10;
        rebuildGhostHotspots();
        markDirty();
    }
    if (m_viewerUpdatePending) {
        m_viewerUpdatePending = false;
        applyNodeViewSettings();
    }
}

// Takes over edited node settings without disturbing the user: levelling, north, limits and poster
// are refreshed, but the start view is not applied to a node already shown.
void FhPanoramaViewer::applyNodeViewSettings()
{
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    if (!p)
        return;
    // The project may have moved on while the update was waiting; the rest of the function works
    // on m_currentNode and needs it to be up to date.
    if (p->currentNode() != m_currentNode)
        currentNodeChanged();
    updateFrustrum();
    if (m_currentNode && m_currentNode->config()) {
        HlvConfigPanorama *config = m_currentNode->config();
        if (HlvConfigPanoramaInput *input = config->input())
            setLeveling(input->levelPitch(), input->levelRoll());
        if (HlvConfigPanoramaViewingparameter *vp = config->viewingparameter()) {
            m_panNorth = float(m_currentNode->panNorth());
            setPanLimits(vp->pan()->minimum(), vp->pan()->maximum());
            setTiltLimits(vp->tilt()->minimum(), vp->tilt()->maximum());
        }
    }
    updateFovLimits();
    // The poster of the active patch, image or video.
    FhPanoramaElement *active = p->activePanoramaElement();
    QString file;
    bool hasPoster = false;
    // The name is compared with the remembered one below, because this runs after any setting
    // change and loading a picture or a video frame each time would be wasteful.
    if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(active)) {
        file = patch->filename();
        hasPoster = true;
    } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(active);
               media && (media->elementKind() == PanoramaElementImage || media->elementKind() == PanoramaElementVideo)) {
        file = media->filename();
        hasPoster = true;
    }
    // A file name taken away clears the poster as well.
    if (hasPoster && file != m_currentPosterName) {
        m_currentPosterName = file;
        loadPosterImage(file);
    }
    markDirty();
}

void FhPanoramaViewer::updateFrustrum()
{
    // A widget not laid out yet may have no size; at least one pixel each way keeps the aspect
    // ratio defined.
    if (m_frustum)
        m_frustum->build(verticalFov(), qMax(1, width()), qMax(1, height()), 0.001, 3.0);
}

void FhPanoramaViewer::updateFovMode()
{
    updateFrustrum();
    markDirty();
}

// Takes the settings as one bit field: bit 0 compass, bit 1 centre marker, bit 10 limits off, bit
// 11 grid, bit 12 ghost hotspots, bit 13 drag mode and bit 14 start view on node change. The
// grid's line setting and colour are read from the stored settings here as well.
void FhPanoramaViewer::viewerSettingsChanged(short newSettings)
{
    // The earlier value is needed below, where a change of bit 12 is detected.
    const short old = m_viewerSettings;
    m_viewerSettings = newSettings;
    m_showCompass = newSettings & 0x1;
    m_showCenterMarker = newSettings & 0x2;
    m_showGrid = newSettings & (1 << 11);
    m_resetViewOnNodeChange = newSettings & (1 << 14);
    dragMode = newSettings & (1 << 13);
    setCheckLimitsDisabled(newSettings & (1 << 10));
    // This flag is flipped when its bit changes and not copied from the bit: going from 0 to 4096
    // flips it, and a second call with 4096 leaves it alone. It therefore depends on
    // m_viewerSettings holding the value of the previous call.
    if ((old ^ newSettings) & (1 << 12)) {
        m_hideGhostHotspots = !m_hideGhostHotspots;
        m_ghostHotspotsDirty = true;
    }
    m_gridLines = FhSettings::value(FhSettingKeys::viewer::gridlines);
    m_gridColor = QColor::fromRgb(QRgb(FhSettings::value(FhSettingKeys::viewer::gridcolor)));
    markDirty();
}

void FhPanoramaViewer::setViewerColors(QColor inactivePolyHs, QColor activePolyHs, QColor soundCenter,
                                       QColor soundFalloff)
{
    m_inactivePolyHsColor = inactivePolyHs;
    m_activePolyHsColor = activePolyHs;
    m_soundCenterColor = soundCenter;
    m_soundFalloffColor = soundFalloff;
    // The active colour is painted into the handle texture, which has to be made again. Before the
    // context exists the stored colour is enough, since initializeGL() makes the texture from it.
    if (glInitialized && !isOpenGLFailed()) {
        makeCurrent();
        makePolygonHandleTexture();
        doneCurrent();
    }
    markDirty();
}

void FhPanoramaViewer::makePolygonHandleTexture()
{
    // A disc in the active polygon colour, opaque whatever that colour's alpha.
    QImage disc(60, 60, QImage::Format_ARGB32);
    // A new QImage has undefined contents; the corners around the disc have to be transparent.
    disc.fill(QColor(0, 0, 0, 0));
    {
        // The painter is confined to this block, so that it has finished with the image before the
        // texture is made from it.
        QPainter painter(&disc);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor opaque = m_activePolyHsColor;
        opaque.setAlphaF(1.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(opaque);
        painter.drawEllipse(QRectF(0, 0, 60, 60));
    }
    // Taking the old texture out and deleting it allows repeated calls without a leak. The context
    // has to be current here, which both callers ensure.
    delete m_overlayTextures.take(QStringLiteral("handledisc"));
    m_overlayTextures.insert(QStringLiteral("handledisc"), makeTexture(disc, false));
}

void FhPanoramaViewer::toggleMapToolMode(bool v, QString tooltipText)
{
    // In this mode event() leaves tool tips and the Return key to the base class, so the text set
    // below appears as an ordinary widget tool tip.
    m_mapToolMode = v;
    markDirty();
    setToolTip(v ? tooltipText : QString());
}

void FhPanoramaViewer::hideTooltipFrames()
{
    m_nodeTooltipFrame->hide();
    m_toolTooltipFrame->hide();
    // The element's frame is built for one element and thrown away; the other two frames are
    // filled again and reused, so hiding them is enough.
    if (m_gestures.elementTooltip) {
        m_gestures.elementTooltip->hide();
        delete m_gestures.elementTooltip;
        m_gestures.elementTooltip = nullptr;
    }
    m_gestures.tooltipVisible = false;
}

void FhPanoramaViewer::hideTooltip()
{
    hideTooltipFrames();
}

void FhPanoramaViewer::ffmpegFinished(int, QProcess::ExitStatus exitStatus) { m_posters->posterFrameTaken(exitStatus); }

void FhPanoramaViewer::setPosterImage(const QImage &image)
{
    m_posterImage = image;
    // A null image ends here with no picture and no texture, which is how a poster is taken away.
    delete m_posterTexture;
    m_posterTexture = nullptr;
    if (!image.isNull() && glInitialized && !isOpenGLFailed()) {
        makeCurrent();
        m_posterTexture = makeTexture(image, false);
        doneCurrent();
    }
    markDirty();
}

void FhPanoramaViewer::toolsAnimation()
{
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - m_gestures.paletteAnimationStart;
    // Runs from 0 to 1 within 250 ms. The clamp also covers a system clock that was set back,
    // which would make the elapsed time negative.
    const double e = qMin(1.0, qMax(0.0, elapsed / 250.0));
    if (!m_gestures.paletteOpening && !m_gestures.paletteClosing) {
        m_paletteTimer.stop();
        markDirty();
        return;
    }
    // The share of the palette that is open, rising while opening and falling while closing: 125
    // ms after the start it is 0.5 either way, and the backdrop has an opacity of 0.3.
    const double f = m_gestures.paletteOpening ? e : 1.0 - e;
    m_paletteBackdropOpacity = float(0.6 * f);
    for (int tool = 8; tool >= 0; --tool) {
        ToolPaletteEntry *entry = m_toolPalette.value(tool);
        if (entry->isCurrent) {
            // The current tool's icon stays visible with the palette closed, so it fades between
            // 0.75 and 0.85 only, reaching the upper value when the palette is half open.
            entry->iconOpacity = float(0.75 + 0.1 * qMin(2.0 * f, 1.0));
            continue;
        }
        const double rest = entry->xOffsetTarget;
        // Slides between the rest offset and 20: with a rest offset of -60 the icon is at -20
        // halfway through in both directions. Closing ends exactly at the rest offset.
        entry->xOffset = m_gestures.paletteOpening ? int(rest + (20.0 - rest) * e) : int(20.0 - (20.0 - rest) * e);
        entry->iconOpacity = entry->toggleOpacity = float(0.85 * f);
    }
    if (e >= 1.0) {
        if (m_gestures.paletteOpening) {
            m_gestures.paletteOpening = false;
            // Left while opening: the same start time makes the next tick
            // close the menu completely.
            if (m_gestures.paletteOpen)
                m_paletteTimer.stop();
            else
                m_gestures.paletteClosing = true;
        } else {
            m_gestures.paletteClosing = false;
            m_paletteTimer.stop();
        }
    }
    markDirty();
}

void FhPanoramaViewer::saveToolVisibility()
{
    // Tools 1 and 3 shown give 4 + 16 = 20; the constructor reads the same bits back.
    int tools = 0;
    for (int tool = 1; tool < 9; ++tool)
        if (m_toolPalette.value(tool)->showInAllTools)
            tools += 1 << (tool + 1);
    FhSettings::setValue(FhSettingKeys::viewer::tools, tools);
}

void FhPanoramaViewer::slotVideoDurationTimer()
{
    FhVideoPanoramaQt6 *v = video();
    if (hasVideoPanorama() && v && v->isMediaReady()) {
        // Stopping first makes the signal go out once for each start of the timer.
        m_videoDurationTimer.stop();
        emit signalVideoPanoDurationAvailable();
    }
}

// ---- events ------------------------------------------------------------------------

bool FhPanoramaViewer::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !m_mapToolMode) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Shift is tested before Alt, so with both held the Shift signal is sent. Returning true
        // uses the key up before the base class sees it. The keypad's Enter has a key code of its
        // own and is not handled here.
        if (key->key() == Qt::Key_Return) {
            if (key->modifiers() & Qt::ShiftModifier)
                emit shiftReturnPressed();
            else if (key->modifiers() & Qt::AltModifier)
                emit altReturnPressed();
            else
                emit returnPressed();
            return true;
        }
    }
    // Without a node, or with the palette open, the tool tip names the tool under the pointer;
    // otherwise the branch below describes elements and ghosts.
    if (event->type() == QEvent::ToolTip && !m_mapToolMode && m_project.toStrongRef() && (!m_currentNode || m_gestures.paletteOpen)) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int x = help->pos().x(), y = help->pos().y();
        QString text;
        for (int tool = 8; tool >= 0; --tool) {
            const ToolPaletteEntry *entry = m_toolPalette.value(tool);
            // The icons stand in a column that starts 20 pixels from the left edge. Unavailable
            // tools and the current one get no tip.
            if (!entry->available || entry->isCurrent ||
                !(20 < x && x < m_paletteIconSize + 20 && entry->y < y && y < entry->y + m_paletteIconSize))
                continue;
            const FhViewerTool *shown = viewerTool(tool);
            text = shown->label().arg(shown->letter());
        }
        if (!text.isEmpty()) {
            m_toolTooltipLabel->setText(text);
            m_toolTooltipFrame->move(help->globalPos() + QPoint(20, 20));
            m_toolTooltipFrame->show();
            m_gestures.tooltipVisible = true;
        }
    } else if (event->type() == QEvent::ToolTip && !m_mapToolMode && m_project.toStrongRef() && m_currentNode) {
        auto *help = static_cast<QHelpEvent *>(event);
        // An element under the pointer takes precedence over a ghost near the same place.
        if (showElementTooltip(help->pos().x(), help->pos().y(), help->globalPos()))
            return GlPanoViewer::event(event);
        for (const FhGhostHotspot *ghost : std::as_const(m_ghostHotspots)) {
            if (!isNearScreenPoint(ghost->pan, ghost->tilt, help->pos().x(), help->pos().y(), 21.0))
                continue;
            // A ghost holds its node weakly, so a node removed since the last rebuild yields null
            // here and gets no tip.
            const FhPanoramaNodeSPtr target = ghost->node.toStrongRef();
            if (!target)
                continue;
            m_nodeThumbnailLabel->hide();
            m_nodeCaptionLabel->setText(tr("Node:"));
            m_nodeTitleLabel->setText(target->nodeTitle(50));
            if (m_currentNode->hasGeoLocation() && target->hasGeoLocation()) {
                const FhApplicationServices *services = FhApplicationServices::instance();
                m_distanceCaptionLabel->setText(tr("Distance:"));
                // Without application services the distance is given in kilometres.
                m_distanceLabel->setText(distanceText(m_currentNode->geoLocation().distanceTo(target->geoLocation()),
                                                    services && services->units() != 0));
            }
            m_spacerLabel->setText(QString());
            m_linkHintLabel->setText(tr("<b>Double-click to link to this panorama!</b>"));
            m_nodeTooltipFrame->move(help->globalPos() + QPoint(20, 20));
            m_nodeTooltipFrame->show();
            m_gestures.tooltipVisible = true;
        }
    }
    return GlPanoViewer::event(event);
}

void FhPanoramaViewer::resizeEvent(QResizeEvent *event)
{
    // A height of 0 would make the ratio a division by zero, so the project keeps its last one.
    if (const HlvPanoramaProjectSPtr p = m_project.toStrongRef(); p && height() > 0)
        p->setCurrentAspectRatio(float(double(width()) / double(height())));
    m_paletteMargin = width() > 800 && height() > 600 ? 100 : 64;
    // Eight rows share the height below the margin. At 1000 by 700 a row has (700 - 100 - 20) / 8
    // = 72 pixels and the icon its full 64; at a height of 300 the row has 27, and the icon is
    // held at the minimum of 24 with a toggle of 14.
    const int h = (height() - m_paletteMargin - 20) / 8;
    m_paletteIconSize = qMax(24, h < 70 ? h - 5 : 64);
    m_paletteToggleSize = qMin(26, int(0.6 * m_paletteIconSize));
    markDirty();
    GlPanoViewer::resizeEvent(event);
}

// ---- what the mouse and keyboard part may ask ----------------------------------------

void FhPanoramaViewer::navigate(QEvent *event)
{
    // Lets the helpers hand an event on to plain navigation. Naming the base class skips virtual
    // dispatch, so an override in this class is not entered again. The event type decides on the
    // cast; other types are ignored.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        GlPanoViewer::mousePressEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        GlPanoViewer::mouseMoveEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        GlPanoViewer::mouseReleaseEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonDblClick:
        GlPanoViewer::mouseDoubleClickEvent(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::KeyPress:
        GlPanoViewer::keyPressEvent(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::KeyRelease:
        GlPanoViewer::keyReleaseEvent(static_cast<QKeyEvent *>(event));
        break;
    case QEvent::FocusOut:
        GlPanoViewer::focusOutEvent(static_cast<QFocusEvent *>(event));
        break;
    case QEvent::Leave:
        GlPanoViewer::leaveEvent(event);
        break;
    default:
        break;
    }
}

void FhPanoramaViewer::holdNavigation()
{
    navigationBlocked = true;
    targetView.tilt = 0.0;
}

void FhPanoramaViewer::unblockNavigation() { navigationBlocked = false; }

void FhPanoramaViewer::settleView()
{
    // With the target equal to the current view and no momentum left, the view has nothing more to
    // move towards. Tilt is the exception: both values become 0 instead of one following the
    // other. The button counts as released, so a drag does not go on.
    targetView.pan = currentView.pan;
    targetView.fov = currentView.fov;
    currentView.tilt = targetView.tilt = 0.0;
    dragMomentum = GlViewRecord{0.0, 0.0, 0.0, 0.0};
    leftButtonDown = false;
}

void FhPanoramaViewer::setPanNorth(float north) { m_panNorth = north; }

void FhPanoramaViewer::ghostHotspotsMoved() { m_ghostHotspotsDirty = true; }

void FhPanoramaViewer::setAnimationPlaying(bool playing)
{
    m_animationPlaying = playing;
    markDirty();
    if (m_videoControls)
        m_videoControls->setControlsDisabled(playing);
}

// Opens Qt's protected isSignalConnected() to the helpers, which can ask whether anyone listens
// before they emit.
bool FhPanoramaViewer::isHeard(const QMetaMethod &signal) const { return isSignalConnected(signal); }

FhGlobalShortcuts &FhPanoramaViewer::ownShortcuts()
{
    // Made at the first request, so a viewer that is never asked has no registry of its own; the
    // destructor checks for that. The defaults are registered once, when the registry is new.
    if (!m_ownShortcuts) {
        m_ownShortcuts = new FhGlobalShortcuts(this);
        registerDefaultShortcuts(*m_ownShortcuts);
    }
    return *m_ownShortcuts;
}

// ---- textures ----------------------------------------------------------------------

QOpenGLTexture *FhPanoramaViewer::makeTexture(const QImage &image, bool trilinear)
{
    // Needs a current context. The caller owns the texture, and a null image gives a null texture
    // that may be stored and deleted like any other.
    if (image.isNull())
        return nullptr;
    // QImage stores its rows from the top and GL textures start at the bottom, so the picture is
    // flipped here.
    auto *texture = new QOpenGLTexture(image.mirrored());
    texture->generateMipMaps();
    if (trilinear)
        texture->setMinificationFilter(QOpenGLTexture::LinearMipMapLinear);
    return texture;
}

void FhPanoramaViewer::makeOverlayTexture(const QString &name, const QString &resource, bool twin, bool trilinear)
{
    QImage image(resource);
    if (image.isNull())
        image = builtInOverlayArtwork(resource);
    // The old texture goes even if no new one can be made; the name is then absent from the table
    // instead of pointing to an outdated picture.
    delete m_overlayTextures.take(name);
    if (QOpenGLTexture *texture = makeTexture(image, trilinear))
        m_overlayTextures.insert(name, texture);
    if (!twin || image.isNull())
        return;
    // Gives each pixel one 32-bit value, which the QRgb access to the scan lines below requires.
    QImage light = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < light.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(light.scanLine(y));
        for (int x = 0; x < light.width(); ++x) {
            const QColor c = QColor::fromRgba(line[x]).lighter(120);
            // Only the colour gets brighter; the alpha comes from the original pixel, so the
            // outline of the marker stays the same.
            line[x] = qRgba(c.red(), c.green(), c.blue(), qAlpha(line[x]));
        }
    }
    delete m_overlayTextures.take(name + QStringLiteral("_hover"));
    if (QOpenGLTexture *texture = makeTexture(light, trilinear))
        m_overlayTextures.insert(name + QStringLiteral("_hover"), texture);
}

// Qt may call this again when the widget gets a new context, so textures already present are
// deleted before they are replaced.
void FhPanoramaViewer::initializeGL()
{
    GlPanoViewer::initializeGL();
    if (isOpenGLFailed())
        return;
    makeOverlayTexture(QStringLiteral("compass"), QStringLiteral(":/images/compass.png"), false, false);
    for (const char *letter : {"north", "east", "west", "south"})
        makeOverlayTexture(QString::fromLatin1(letter), QStringLiteral(":/images/%1.png").arg(QLatin1String(letter)),
                           false, false);
    // One call makes six textures: "patch" yields patch, patch_locked and patch_active, each with
    // a "_hover" twin. These names are the keys for looking them up, so a change here has to be
    // made there too.
    auto family = [this](const QString &name, const QString &base) {
        makeOverlayTexture(name, QStringLiteral(":/images/%1_red.png").arg(base), true, true);
        makeOverlayTexture(name + QStringLiteral("_locked"), QStringLiteral(":/images/%1_red_locked.png").arg(base),
                           true, true);
        makeOverlayTexture(name + QStringLiteral("_active"), QStringLiteral(":/images/%1_blue.png").arg(base), true,
                           true);
    };
    family(QStringLiteral("patch"), QStringLiteral("patch"));
    family(QStringLiteral("hotspot"), QStringLiteral("hotspot"));
    makeOverlayTexture(QStringLiteral("hotspot_highlighted"), QStringLiteral(":/images/hotspot_yellow.png"), false,
                       true);
    makeOverlayTexture(QStringLiteral("hotspot_grey"), QStringLiteral(":/images/hotspot_grey.png"), true, true);
    const std::pair<const char *, const QImage *> buttons[] = {
        {"autoplace", &m_autoPlaceImage},
        {"autoplace_highlighted", &m_autoPlaceImageHighlighted},
        {"autoplacebothways", &m_autoPlaceBothWaysImage},
        {"autoplacebothways_highlighted", &m_autoPlaceBothWaysImageHighlighted},
    };
    for (const auto &[name, image] : buttons) {
        // These pictures were drawn in the constructor, before there was a context, and become
        // textures here.
        delete m_overlayTextures.take(QString::fromLatin1(name));
        m_overlayTextures.insert(QString::fromLatin1(name), makeTexture(*image, false));
    }
    makePolygonHandleTexture();
    m_painter->forgetTextures();
    family(QStringLiteral("sound"), QStringLiteral("sound_source"));
    family(QStringLiteral("video"), QStringLiteral("video_source"));
    family(QStringLiteral("web"), QStringLiteral("web_source"));
    family(QStringLiteral("image"), QStringLiteral("image_source"));
    family(QStringLiteral("lensflare"), QStringLiteral("lensflare"));
    for (const char *handle : {"resizehandle", "rotatexhandle", "rotateyhandle", "rotatezhandle", "video_pinning_bg"})
        makeOverlayTexture(QString::fromLatin1(handle), QStringLiteral(":/images/%1.png").arg(QLatin1String(handle)),
                           false, false);
    for (const char *toggle : {"Tool_show", "Tool_hide"}) {
        QImage image(QStringLiteral(":/images/%1.png").arg(QLatin1String(toggle)));
        if (image.isNull())
            image = builtInOverlayArtwork(QStringLiteral(":/images/%1.png").arg(QLatin1String(toggle)));
        delete m_overlayTextures.take(QString::fromLatin1(toggle));
        if (!image.isNull())
            m_overlayTextures.insert(QString::fromLatin1(toggle),
                                   makeTexture(image.scaled(26, 26, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                               true));
    }
    // The icons were scaled in the constructor and are kept as images, so the textures can be made
    // again for a new context.
    for (int tool = 8; tool >= 0; --tool) {
        ToolPaletteEntry *entry = m_toolPalette.value(tool);
        delete entry->largeIconTexture;
        delete entry->iconTexture;
        entry->largeIconTexture = makeTexture(entry->largeIcon, true);
        entry->iconTexture = makeTexture(entry->icon, true);
    }
    makeOverlayTexture(QStringLiteral("maptool"), QStringLiteral(":/images/MapTool.png"), false, true);
}

void FhPanoramaViewer::clearTextureCache()
{
    qDeleteAll(m_elementTextures);
    m_elementTextures.clear();
}

void FhPanoramaViewer::projectChanged()
{
    const HlvPanoramaProjectSPtr p = m_project.toStrongRef();
    if (!p)
        return;
    if (const FhPanoramaNodeSPtr node = p->currentNode(); node && node->config()) {
        // Opens the project at the current node's start view; a node without viewing parameters
        // leaves the view where it is.
        if (HlvConfigPanoramaViewingparameter *vp = node->config()->viewingparameter()) {
            setPan(vp->pan()->start());
            setTilt(vp->tilt()->start());
            setFov(vp->fov()->start(), false);
        }
    }
    // Poster frames are cached in this process's own temporary folder, so
    // another running instance keeps the frames it still shows.
    QDir folder(privateTempFolder());
    // The names are listed before the loop removes anything, and the pattern leaves other files in
    // the folder alone.
    for (const QString &name : folder.entryList({QStringLiteral("halvoratemp_*.jpg")}, QDir::Files))
        folder.remove(name);
}
