// Mouse and keyboard input of the editor view: hit tests, the order in which
// a press tries the elements, the drawing of a polygon, the leveling and
// set-north drags, hover highlighting and the tool palette. Pressing and
// dragging an element is the work of its kind's tool, what a double click on
// the panorama makes the current tool's.

#include "fhpanoramaviewer.h"

#include "fhdefaultshortcuts.h"
#include "fhgeometry.h"
#include "fhglobalshortcuts.h"
#include "fhimage.h"
#include "fhoptimizer.h"
#include "fhpanoramaelementhotspot.h"
#include "fhpanoramaelementpatch.h"
#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramaelementpinnedmedia.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhproject.h"
#include "fhsettings.h"
#include "fhvideopanocontrols.h"
#include "fhvideofile.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"

#include <QDateTime>
#include <QDebug>
#include <QFrame>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QTimer>
#include <QtMath>
#include <cmath>

namespace {

// Translates pointer and key events into selection, element drags, leveling, north setting and
// palette actions. A press decides what is edited, moves go to the tool of the active element, and
// the release records the undo step and drops the press copies. The state between those events
// lives in editMode, the values saved at press and the key flags navigationBlocked and
// setNorthKeyDown. Hit tests all go through panoramaToScreen, so drawing, hovering and pressing
// agree only while its leveling matches that of planePointDirection. Changes leave as signals
// carrying old and new values.
constexpr double Deg = M_PI / 180.0;

// Lets a property be computed, as runMediaOptimizer does when it adds a corner index to
// MediaCorner0; adding to an enum yields an int that does not convert back by itself.
PanoramaElementProperty code(int value)
{
    return PanoramaElementProperty(value);
}

// Direction (x, y, z) to pan/tilt in the frame of the leveling rotation.
void levelFrame(double pan, double tilt, double &x, double &y, double &z)
{
    // Gives a unit vector with y up: pan 0, tilt 0 is (1, 0, 0), pan 90 is (0, 0, 1) and tilt 90
    // is (0, 1, 0).
    x = std::cos(tilt * Deg) * std::cos(pan * Deg);
    z = std::cos(tilt * Deg) * std::sin(pan * Deg);
    y = std::sin(tilt * Deg);
}

} // namespace

// ---- hit tests -----------------------------------------------------------------------

bool FhPanoramaViewer::panoramaToScreen(double pointPan, double pointTilt, bool flat, bool applyLeveling,
                                        QPointF &screen) const
{
    const double w = width(), h = height();
    // A flat image needs no projection: fov divided by the height is the number of units per
    // pixel. With fov 60 and height 600 that is 0.1, so a point 5 units greater in pan lies 50
    // pixels left of the centre and one 5 greater in tilt 50 pixels above it.
    if (flat) {
        const double s = currentView.fov / h;
        screen = QPointF(w / 2.0 - (pointPan - currentView.pan) / s, h / 2.0 - (pointTilt - currentView.tilt) / s);
        return true;
    }
    if (applyLeveling) {
        // The inverse of the leveling that screenToPanorama applies: input
        // image coordinates to what the view shows.
        double x, y, z;
        levelFrame(pointPan, pointTilt, x, y, z);
        // Roll turns y and z about the x axis first, then pitch turns x and y about the z axis.
        // With roll 0 and pitch 10 the point at pan 0, tilt 0 becomes (cos 10, sin 10, 0) and is
        // shown at tilt 10. Swapping the two steps changes the result once both angles are set.
        const double cr = std::cos(levelRoll * Deg), sr = std::sin(levelRoll * Deg);
        const double y1 = cr * y + sr * z;
        const double z1 = -sr * y + cr * z;
        const double cp = std::cos(levelPitch * Deg), sp = std::sin(levelPitch * Deg);
        const double x2 = cp * x - sp * y1;
        const double y2 = sp * x + cp * y1;
        pointPan = std::atan2(z1, x2) / Deg;
        // Dividing by the horizontal length through atan2 keeps the tilt between -90 and 90 and
        // defined even straight up, where that length is 0.
        pointTilt = std::atan2(y2, std::sqrt(x2 * x2 + z1 * z1)) / Deg;
    }
    double v[3];
    panTiltToVector(v, pointPan, pointTilt, 1.0);
    const QVector4D clip = projectionMatrix() * worldMatrix() * QVector4D(float(v[0]), float(v[1]), float(v[2]), 1.0f);
    // A point with w at or below zero is not in front of the camera. Dividing by w would still
    // give a position, a mirrored one, so the caller is told there is none.
    if (clip.w() <= 0.0f)
        return false;
    // Maps the range -1 to 1 onto the widget; y is flipped because pixels count downwards. The
    // centre (0, 0) gives half the width and half the height.
    screen = QPointF((clip.x() / clip.w() + 1.0) * 0.5 * w, (1.0 - clip.y() / clip.w()) * 0.5 * h);
    return true;
}

// The distance is in pixels and must be strictly below the radius, so the target keeps its size on
// screen at any zoom. A point behind the camera is never near.
bool FhPanoramaViewer::isNearScreenPoint(double pointPan, double pointTilt, int x, int y, double radius, bool flat,
                                         bool applyLeveling) const
{
    QPointF s;
    if (!panoramaToScreen(pointPan, pointTilt, flat, applyLeveling, s))
        return false;
    return std::hypot(s.x() - x, s.y() - y) < radius;
}

bool FhPanoramaViewer::hitPointHotspot(FhPanoramaElementPointHotspot *hs, int x, int y, bool flat) const
{
    return hitTestPointHotspot(hs, x, y, flat);
}

// Finds the direction in which a point of a tilted media plane is seen. A temporary optimiser
// element does the geometry, so this and runMediaOptimizer share one model of the plane.
QVector3D FhPanoramaViewer::planePointDirection(double x, double y, double z, double planePan, double planeTilt,
                                                double rx, double ry, double rz, double planeFov, QSizeF size,
                                                double stretch, bool applyLeveling) const
{
    FhOptimizerMediaElement plane;
    plane.pan = planePan;
    plane.tilt = planeTilt;
    plane.rotX = rx;
    plane.rotY = ry;
    plane.rotZ = rz;
    plane.fov = planeFov;
    plane.mediaSize = size;
    double v[3];
    // Stretch is a percentage that acts on the height alone: at 200 a y of 50 is treated as 100.
    plane.cornerDirection(x, y * stretch / 100.0, z, v);
    if (applyLeveling) {
        const double dp = vectorPan(v[0], v[1], v[2]);
        const double dt = vectorTilt(v[0], v[1], v[2]);
        // Through the screen mapping's leveling: the direction the view shows.
        double lx, ly, lz;
        levelFrame(dp, dt, lx, ly, lz);
        // The same steps in the same order as in panoramaToScreen. Both have to be changed
        // together, or leveled corners would part from the points that are hit.
        const double cr = std::cos(levelRoll * Deg), sr = std::sin(levelRoll * Deg);
        const double y1 = cr * ly + sr * lz;
        const double z1 = -sr * ly + cr * lz;
        const double cp = std::cos(levelPitch * Deg), sp = std::sin(levelPitch * Deg);
        const double x2 = cp * lx - sp * y1;
        const double y2 = sp * lx + cp * y1;
        panTiltToVector(v, std::atan2(z1, x2) / Deg, std::atan2(y2, std::sqrt(x2 * x2 + z1 * z1)) / Deg, 1.0);
    }
    return QVector3D(float(v[0]), float(v[1]), float(v[2]));
}

void FhPanoramaViewer::updateMediaCorners(FhPanoramaElementPinnedMedia *media) const
{
    FhPanoramaVertexList &corners = media->corners();
    // The stored corners count only if there are four, none is null and none has the tilt -10000
    // that marks an unset one. One bad corner causes all four to be rebuilt.
    bool known = corners.size() == 4;
    for (const FhPanoramaVertexSPtr &c : std::as_const(corners))
        known = known && c && c->tilt != -10000.0;
    if (known)
        return;
    corners.clear();
    const double w = media->size().width(), h = media->size().height();
    // The corners run round the edge, starting at negative x and positive y. For 200 by 100 they
    // are (-100, 50), (100, 50), (100, -50) and (-100, -50). The index is also the corner number
    // used when one is dragged, so the order must not change.
    const double xs[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const double ys[4] = {h / 2, h / 2, -h / 2, -h / 2};
    for (int i = 0; i < 4; ++i) {
        // Leveling is left out because corners are stored as panorama positions; stored leveled
        // ones would be wrong as soon as the leveling changed.
        const QVector3D d = planePointDirection(xs[i], ys[i], 0, media->pan(), media->tilt(), media->rotX(),
                                                media->rotY(), media->rotZ(), media->fov(), QSizeF(w, h),
                                                media->stretch(), false);
        auto vertex = FhPanoramaVertexSPtr::create();
        vertex->pan = vectorPan(d.x(), d.y(), d.z());
        vertex->tilt = vectorTilt(d.x(), d.y(), d.z());
        corners.append(vertex);
    }
}

void FhPanoramaViewer::pointerPosition(int x, int y, bool applyLeveling, double &outPan, double &outTilt) const
{
    screenToPanorama(x, y, applyLeveling, 2, outPan, outTilt);
}

// Undoes the "{id}" form in which node links are stored. A URL of fewer than two characters gives
// an empty id.
QString FhPanoramaViewer::linkedNodeId(const FhPanoramaElementHotspot *hs)
{
    const QString url = hs->url();
    return url.size() >= 2 ? url.mid(1, url.size() - 2) : QString();
}

FhViewerTool *FhPanoramaViewer::elementTool(const FhPanoramaElement *element) const
{
    const int tool = toolOwning(element);
    // Pinned media without an owning tool falls back to the sound tool. hoverHighlight and
    // pressMedia use the result for media without a null check and depend on this.
    if (tool < 0 && qobject_cast<const FhPanoramaElementPinnedMedia *>(element))
        return viewerTool(ToolSounds);
    return viewerTool(tool);
}

// Elements respond while their own tool is current or while the palette's toggle shows them in all
// tools. A tool without a palette entry counts only when it is current.
bool FhPanoramaViewer::shownHere(int tool) const
{
    const ToolPaletteEntry *entry = toolPalette.value(tool);
    return currentTool == tool || (entry && entry->showInAllTools);
}

int FhPanoramaViewer::keyOf(const QString &id)
{
    if (!shortcuts) {
        // Without the application's registry: the default table with the
        // overrides as they are stored now.
        if (!m_ownShortcuts) {
            m_ownShortcuts = new FhGlobalShortcuts(this);
            registerDefaultShortcuts(*m_ownShortcuts);
        }
        // Read again on each call, so a shortcut changed in the settings works with the next key
        // press.
        m_ownShortcuts->reloadFromSettings();
        return m_ownShortcuts->keyOf(id);
    }
    return shortcuts->keyOf(id);
}

// ---- polygons, previews, the optimiser -------------------------------------------------

void FhPanoramaViewer::finishPolygon()
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    // Reset before any return, so that drawing mode ends whatever becomes of the polygon.
    editMode = None;
    if (!p)
        return;
    auto *poly = drawnPolygon ? drawnPolygon : qobject_cast<FhPanoramaElementPolyHotspot *>(p->activePanoramaElement());
    drawnPolygon = nullptr;
    // A polygon that is no longer in the current node is neither recorded nor deleted here, since
    // this code cannot tell that it still owns it.
    if (!poly || !currentNode || !currentNode->elements().contains(poly)) {
        markDirty();
        return;
    }
    // While being drawn the polygon sits in the node without an undo step. It is taken out first
    // so that the create signal can add it as a recorded change and not a second time.
    currentNode->elements().removeAll(poly);
    // Fewer than three vertices enclose no area, so such a drawing is thrown away.
    if (poly->vertices().size() > 2) {
        emit signalCreatePanoramaElement(currentNode, tr("Create Polygon Hotspot"), poly, true);
        p->setActivePanoramaElement(poly, true);
    } else {
        // The selection is cleared before the delete, or the project would keep a pointer to a
        // destroyed element.
        p->setActivePanoramaElement(nullptr, true);
        delete poly;
    }
    markDirty();
}

QStringList FhPanoramaViewer::posterFrameArguments(const QString &videoFile, QSize frameSize, const QString &cacheFile)
{
    QStringList args{QStringLiteral("-i"), QDir::toNativeSeparators(QFileInfo(videoFile).absoluteFilePath())};
    // Without a known frame size the option is left out and ffmpeg keeps the video's own size. A
    // frame of 1920 by 1080 gives "-s 1920x1080".
    if (frameSize.isValid() && !frameSize.isEmpty())
        args << QStringLiteral("-s") << QStringLiteral("%1x%2").arg(frameSize.width()).arg(frameSize.height());
    // Options between the input and the output path apply to the output: one single frame, taken
    // one second into the video, written as an image file.
    args << QStringLiteral("-r") << QStringLiteral("1") << QStringLiteral("-vframes") << QStringLiteral("1")
         << QStringLiteral("-ss") << QStringLiteral("00:00:01.00") << QStringLiteral("-f") << QStringLiteral("image2")
         << QDir::toNativeSeparators(QFileInfo(cacheFile).absoluteFilePath());
    return args;
}

void FhPanoramaViewer::loadPosterImage(const QString &file)
{
    // The old poster goes first, so every early return and failed load below leaves no picture of
    // another element behind.
    setPosterImage(QImage());
    if (!project.toStrongRef() || !currentNode || file.isEmpty())
        return;
    const QString expanded = currentNode->expandFilename(file, true);
    // The current tool and not the file type decides how the poster is made, so the tool must suit
    // the active element when this is called.
    const FhViewerTool::Poster poster = currentViewerTool()->poster();
    if (poster == FhViewerTool::Poster::Image) {
        FhImage image;
        if (image.load(expanded))
            setPosterImage(image.toQImage());
    } else if (poster == FhViewerTool::Poster::VideoFrame) {
        // The cache lives in the process's private temporary folder (0700),
        // so no other user can plant a frame there or read it.
        const QFileInfo temp = posterFrameCacheFile(expanded);
        if (temp.exists()) {
            setPosterImage(QImage(temp.absoluteFilePath()));
            return;
        }
        const HlvPanoramaProjectSPtr p = project.toStrongRef();
        auto *media = p ? dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement()) : nullptr;
        // The element gets the video's real size at once, since the frame itself arrives only
        // after ffmpeg has run.
        const QSize frame = FhVideoFile(expanded).frameSize();
        if (media && frame.isValid() && !frame.isEmpty()) {
            media->setSize(frame);
            emit signalUpdateProperties();
        }
        const QString ffmpeg = FhSettings::value(FhSettingKeys::ffmpeg::executable);
        // One process serves all videos. While it is running no second extraction is started;
        // start itself returns at once, so the poster is still empty when this method ends.
        if (!ffmpeg.isEmpty() && QFileInfo(ffmpeg).isFile() && ffmpegProcess->state() == QProcess::NotRunning) {
            const QStringList args = posterFrameArguments(expanded, frame, temp.absoluteFilePath());
            qDebug() << "ffmpeg" << args;
            ffmpegProcess->start(ffmpeg, args);
        }
    }
}

void FhPanoramaViewer::usePosterSizeForActiveMedia(const QString &)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    auto *media = p ? dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement()) : nullptr;
    if (!media)
        return;
    // Relies on posterSize giving back the element's own size when no poster is loaded, which
    // makes this harmless while a frame is still pending.
    media->setSize(posterSize());
    emit signalUpdateProperties();
}

QSize FhPanoramaViewer::posterSize() const
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p)
        return QSize();
    // A loaded poster comes first, then the size of the active media, and 100 by 100 if the active
    // element is not pinned media.
    if (!posterImage.isNull())
        return posterImage.size();
    auto *media = dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement());
    return media ? media->size() : QSize(100, 100);
}

void FhPanoramaViewer::runMediaOptimizer(FhPanoramaElementPinnedMedia *el)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    // The corners must already be filled, which updateMediaCorners does; with any other count
    // there is nothing to fit to.
    if (!p || !p->currentNode() || !el || el->corners().size() != 4)
        return;
    // Copied before the fit changes the element, to serve as the old value of the undo step.
    auto *old = new FhPanoramaElementPinnedMedia(*el);
    FhOptimizerMediaElement values;
    for (int i = 0; i < 4; ++i) {
        double v[3];
        panTiltToVector(v, el->corners().at(i)->pan, el->corners().at(i)->tilt, 1.0);
        // The dragged corners become the directions the plane should reach; position, field of
        // view, rotation and stretch are what the optimiser starts from and adjusts.
        values.targetCorners[size_t(i)] = {v[0], v[1], v[2]};
    }
    values.mediaSize = QSizeF(el->size());
    values.pan = el->pan();
    values.tilt = el->tilt();
    // A field of view of 0 or less gives no usable plane to start from, so 90 is used.
    values.fov = el->fov() > 0 ? el->fov() : 90.0;
    values.rotX = el->rotX();
    values.rotY = el->rotY();
    values.rotZ = el->rotZ();
    // The element stores percent, the optimiser works with a factor: 150 goes in as 1.5 and is
    // multiplied by 100 on the way back.
    values.stretch = el->stretch() / 100.0;
    FhOptimizer optimizer;
    optimizer.optimize(&values, nullptr);
    el->setPan(values.pan);
    el->setTilt(values.tilt);
    el->setFov(values.fov);
    el->setRotX(values.rotX);
    el->setRotY(values.rotY);
    el->setRotZ(values.rotZ);
    el->setStretch(values.stretch * 100.0);
    QString text;
    switch (el->elementKind()) {
    case PanoramaElementImage: text = tr("Adjust Pinned Image Corner"); break;
    case PanoramaElementVideo: text = tr("Adjust Pinned Video Corner"); break;
    case PanoramaElementWebElement: text = tr("Adjust Pinned Web Element Corner"); break;
    default: break;
    }
    // Other kinds keep an empty undo text; the change is still recorded.
    emit signalModifyPanoramaElement(p->currentNode(), text, old, el, code(MediaCorner0 + dragCornerIndex));
    delete old;
}

// ---- press ------------------------------------------------------------------------------

void FhPanoramaViewer::mousePressEvent(QMouseEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p)
        return;
    const int x = int(event->position().x()), y = int(event->position().y());
    // Without editing the view is for navigation only: the selection is dropped and the base class
    // gets the press.
    if (!isEditingPossible() || mapToolMode) {
        p->setActivePanoramaElement(nullptr, true);
        emit panoramaClicked();
        GlPanoViewer::mousePressEvent(event);
        return;
    }
    if (navigationBlocked) {
        // The AtPress values stay fixed as the base of the whole drag, while the Saved ones tell
        // the release whether anything changed.
        levelPitchAtPress = levelPitchSaved = levelPitch;
        levelRollAtPress = levelRollSaved = levelRoll;
        // The leveling drag works from a level view, so the tilt is set to 0 before the press
        // angles are measured; measuring first would mix the old tilt into them.
        setTilt(0.0);
        GlPanoViewer::mousePressEvent(event);
        panAtPress = pan();
        screenToViewAngles(x, y, pressPan, pressTilt);
    } else if (setNorthKeyDown) {
        setNorthDragging = true;
        northAtPress = panNorth;
        screenToViewAngles(x, y, pressPan, pressTilt);
    } else if (!paletteOpen && currentNode && boundPanorama()) {
        FhPanoramaElement *active = p->activePanoramaElement();
        bool taken = false;
        // The active element is tried alone first, so one that lies under another can still be
        // grabbed by its body or handles once it is selected.
        if (active && currentNode->elements().contains(active)) {
            if (qobject_cast<FhPanoramaElementPinned *>(active))
                taken = pressMedia(event, true);
            else if (qobject_cast<FhPanoramaElementHotspot *>(active))
                taken = pressHotspot(event, true);
            else if (qobject_cast<FhPanoramaElementPatch *>(active))
                taken = pressPatch(event, true);
        } else if (editMode == DrawPolygon) {
            // While drawing, presses belong to the polygon even when the active element is not
            // part of the current node.
            taken = pressHotspot(event, true);
        }
        // The first kind that takes the press wins: media and lens flares, then hotspots, then
        // patches.
        if (!taken)
            taken = pressMedia(event, false) || pressHotspot(event, false) || pressPatch(event, false);
        // A left press on empty panorama starts navigation and clears the selection. The flag
        // skips this for the press that follows the creation of a patch, and is used up after one
        // press.
        if (!taken && !patchJustCreated && event->button() == Qt::LeftButton) {
            GlPanoViewer::mousePressEvent(event);
            p->setActivePanoramaElement(nullptr, true);
            emit panoramaClicked();
        }
        markDirty();
    }
    patchJustCreated = false;
}

bool FhPanoramaViewer::pressPatch(QMouseEvent *event, bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (event->button() != Qt::LeftButton || !shownHere(ToolPatches))
        return false;
    FhViewerTool *patches = viewerTool(ToolPatches);
    FhPanoramaElement *active = p->activePanoramaElement();
    // Iterating over a copy keeps the iterators valid if a tool changes the node's element list.
    // The list is walked backwards because later elements lie on top.
    const QList<FhPanoramaElement *> elements = currentNode->elements();
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (!qobject_cast<FhPanoramaElementPatch *>(*it) || (activeOnly && *it != active))
            continue;
        if (patches->pressOn(*it, event))
            return true;
    }
    // Handles come after the bodies, and only those of the active element are tried.
    return patches->pressHandles(active, event);
}

bool FhPanoramaViewer::pressMedia(QMouseEvent *event, bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!boundPanorama() || (event->buttons() & Qt::RightButton))
        return false;
    FhPanoramaElement *active = p->activePanoramaElement();
    const QList<FhPanoramaElement *> elements = currentNode->elements();
    // Media and lens flares are tried together, the topmost first.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (activeOnly && *it != active)
            continue;
        if (!qobject_cast<FhPanoramaElementPinnedMedia *>(*it) &&
            !qobject_cast<FhPanoramaElementPinnedLensflare *>(*it))
            continue;
        FhViewerTool *tool = elementTool(*it);
        if (tool && tool->pressOn(*it, event))
            return true;
    }
    if (!qobject_cast<FhPanoramaElementPinnedMedia *>(active))
        return false;
    // Needs no null check, because elementTool has a fallback for pinned media.
    return elementTool(active)->pressHandles(active, event);
}

bool FhPanoramaViewer::pressHotspot(QMouseEvent *event, bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool flat = isFlatPanorama();
    FhPanoramaElement *active = p->activePanoramaElement();
    // In drawing mode every press is consumed here, so nothing else can be selected before the
    // polygon is finished.
    if (editMode == DrawPolygon) {
        auto *poly = drawnPolygon ? drawnPolygon : qobject_cast<FhPanoramaElementPolyHotspot *>(active);
        if (event->button() == Qt::RightButton) {
            finishPolygon();
            // The right press was used to end the drawing and must not open the context menu as
            // well.
            suppressContextMenu = true;
        } else if (poly && !poly->vertices().isEmpty()) {
            const FhPanoramaVertexSPtr &first = poly->vertices().first();
            // A press within 5 pixels of the first vertex closes the outline. If there are only
            // two vertices by then, finishPolygon discards the drawing.
            if (isNearScreenPoint(first->pan, first->tilt, x, y, 5.0, flat, false)) {
                finishPolygon();
            } else {
                double mp = 0, mt = 0;
                pointerPosition(x, y, false, mp, mt);
                poly->addVertex(mp, mt);
            }
        } else {
            finishPolygon();
        }
        markDirty();
        return true;
    }
    const bool left = event->button() == Qt::LeftButton;
    if (left && shownHere(ToolPointHotspots)) {
        FhViewerTool *points = viewerTool(ToolPointHotspots);
        const QList<FhPanoramaElement *> elements = currentNode->elements();
        for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
            if (!qobject_cast<FhPanoramaElementPointHotspot *>(*it) || (activeOnly && *it != active))
                continue;
            if (points->pressOn(*it, event))
                return true;
        }
        if (!activeOnly) {
            // Ghost hotspots are not elements and cannot be dragged. Pressing one within 21 pixels
            // switches to the point hotspot tool and uses up the press.
            for (const FhGhostHotspot *ghost : std::as_const(ghostHotspots)) {
                if (isNearScreenPoint(ghost->pan, ghost->tilt, x, y, 21.0, false, false)) {
                    setViewerTool(ToolPointHotspots);
                    return true;
                }
            }
        }
    }
    FhViewerTool *polygons = viewerTool(ToolPolygonHotspots);
    // Tried for any button, unlike the body test below, so the polygon tool can also react to a
    // right press on its handles.
    if (polygons->pressHandles(active, event))
        return true;
    if (!activeOnly && left && shownHere(ToolPolygonHotspots))
        if (FhPanoramaElementPolyHotspot *poly = polygonHotspotAt(x, y))
            return polygons->pressOn(poly, event);
    return false;
}

// ---- move ---------------------------------------------------------------------------------

void FhPanoramaViewer::mouseMoveEvent(QMouseEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p)
        return;
    const int x = int(event->position().x()), y = int(event->position().y());
    if (navigationBlocked && leftButtonDown) {
        GlPanoViewer::mouseMoveEvent(event);
        // The base class has just moved the view with the pointer; the tilt is put back to 0 so
        // that vertical movement goes into the leveling instead.
        setTilt(0.0);
        double pp = 0, t = 0;
        screenToViewAngles(x, y, pp, t);
        QMatrix4x4 m;
        // QMatrix4x4 takes its values row by row. Each helper leaves the axis it is named after
        // unchanged, and the sign convention matters for reading the angles back out below.
        auto rx = [](double a) {
            const float c = float(std::cos(a * Deg)), s = float(std::sin(a * Deg));
            return QMatrix4x4(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1);
        };
        auto ry = [](double a) {
            const float c = float(std::cos(a * Deg)), s = float(std::sin(a * Deg));
            return QMatrix4x4(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1);
        };
        auto rz = [](double a) {
            const float c = float(std::cos(a * Deg)), s = float(std::sin(a * Deg));
            return QMatrix4x4(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
        };
        // Builds the new orientation from the values at press, not from the last move, so rounding
        // does not add up. With an unmoved pointer the pan parts reduce to rx(-panAtPress), and
        // reading the matrix returns exactly the pan, pitch and roll of the press.
        m = rz(levelRollAtPress) * ry(levelPitchAtPress) * rx(pressPan - panAtPress) * ry(pressTilt - t) *
            rx(-pressPan);
        setPan((pp - pressPan) + std::atan2(m(2, 1), m(2, 2)) / Deg);
        // Float rounding can push the matrix element slightly past 1, for which asin would return
        // NaN, hence the bound.
        setLeveling(std::asin(qBound(-1.0f, m(2, 0), 1.0f)) / Deg, -std::atan2(m(1, 0), m(0, 0)) / Deg);
        markDirty();
    }
    if (setNorthDragging) {
        double pp = 0, t = 0;
        screenToViewAngles(x, y, pp, t);
        // Counted from the press, not from the last move. With north at 30 and the pointer moved
        // by 10 degrees, north becomes 20.
        panNorth = float(northAtPress - (pp - pressPan));
        markDirty();
        if (currentNode && currentNode->config() && currentNode->config()->viewingparameter()) {
            // The controller's command takes the values over.
            auto *parameters = new FhViewingParameters;
            // All parameters are read first and one is replaced, so the command leaves the others
            // as they are.
            parameters->readFromConfig(currentNode->config()->viewingparameter());
            parameters->panNorth = panNorth;
            // Ownership passes with the signal. With no receiver connected nobody would free the
            // object, so it is deleted here.
            if (isSignalConnected(QMetaMethod::fromSignal(&FhPanoramaViewer::signalModifyViewingParameters)))
                emit signalModifyViewingParameters(currentNode, parameters, ViewingPanNorth,
                                                   tr("Set North"));
            else
                delete parameters;
        }
        return;
    }
    if (tooltipVisible) {
        tooltipVisible = false;
        QTimer::singleShot(500, this, &FhPanoramaViewer::hideTooltip);
    }
    bool handled = false;
    if (editMode >= MovePatch && editMode <= DrawPolygon) {
        handled = moveElementDrag(event);
        // The modes up to RotatePatch also let the base class see the move; the later ones keep it
        // to the element's tool.
        if (editMode <= RotatePatch)
            GlPanoViewer::mouseMoveEvent(event);
    } else {
        GlPanoViewer::mouseMoveEvent(event);
    }
    // A move that went into a drag leaves hover states and the palette alone.
    if (handled)
        return;
    hoverHighlight(x, y);
    // The palette opens only with no button held, so dragging through the corner does not bring it
    // up.
    if (!mapToolMode && event->buttons() == Qt::NoButton)
        paletteHover(x, y);
}

bool FhPanoramaViewer::moveElementDrag(QMouseEvent *event)
{
    if (editMode == DrawPolygon) {
        // The rubber band from the last vertex follows the pointer.
        pointerPosition(int(event->position().x()), int(event->position().y()), false, polygonRubberPan,
                        polygonRubberTilt);
        markDirty();
        return true;
    }
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    // The project is not checked again; mouseMoveEvent returns early without one and must keep
    // doing so.
    FhPanoramaElement *active = p->activePanoramaElement();
    FhViewerTool *editor = elementTool(active);
    return editor && editor->drag(active, event);
}

// ---- release ------------------------------------------------------------------------------

void FhPanoramaViewer::mouseReleaseEvent(QMouseEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    // Letting go of another button while the left one is held does not end the drag.
    if (!p || (event->buttons() & Qt::LeftButton))
        return;
    // Only a leveling that differs from the saved one is recorded, so a plain click with the key
    // held makes no undo step.
    if (navigationBlocked && (levelPitch != levelPitchSaved || levelRoll != levelRollSaved) && currentNode &&
        currentNode->config() && currentNode->config()->input()) {
        // The controller's command takes the values over.
        auto *input = new FhPanoInput;
        input->readFromConfig(currentNode->config()->input());
        input->levelPitch = levelPitch;
        input->levelRoll = levelRoll;
        // The recorded values become the saved ones. Otherwise the next release would record them
        // again and keyReleaseEvent would restore the leveling from before the drag.
        levelPitchSaved = levelPitch;
        levelRollSaved = levelRoll;
        if (isSignalConnected(QMetaMethod::fromSignal(&FhPanoramaViewer::signalModifyInput)))
            emit signalModifyInput(currentNode, input, PanoInputLeveling, tr("Level input image"));
        else
            delete input;
    }
    if (setNorthDragging) {
        setNorthDragging = false;
        // The ghosts are marked out of date because north has moved.
        ghostHotspotsDirty = true;
    }
    // With the palette fully open the release is a click on it. While it is sliding its entries
    // have no fixed place, so the release ends an element drag as usual.
    if (!paletteOpen || paletteOpening || paletteClosing)
        releaseElementDrag();
    else
        paletteClick(int(event->position().x()), int(event->position().y()));
    GlPanoViewer::mouseReleaseEvent(event);
    // Drawing a polygon takes many clicks, so it alone survives the release.
    if (editMode != DrawPolygon)
        editMode = None;
}

void FhPanoramaViewer::releaseElementDrag()
{
    // Depends on mouseReleaseEvent having checked the project. The tool has to record the change
    // before the copies below are freed, since they hold the state at press.
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    FhPanoramaElement *active = p->activePanoramaElement();
    // The drag that was started decides what is recorded, whatever tool is
    // chosen now, so that every drag makes its undo step.
    if (FhViewerTool *editor = elementTool(active))
        editor->release(active);
    // Every press copy ends with its drag, whichever kind it was.
    delete patchBeforeEdit;
    patchBeforeEdit = nullptr;
    delete pointHotspotBeforeEdit;
    pointHotspotBeforeEdit = nullptr;
    delete polygonBeforeEdit;
    polygonBeforeEdit = nullptr;
    delete mediaBeforeEdit;
    mediaBeforeEdit = nullptr;
    delete lensflareBeforeEdit;
    lensflareBeforeEdit = nullptr;
    if (openTargetPointingOnRelease) {
        // Cleared before the signal, so that events handled while the properties are open do not
        // ask for them again.
        openTargetPointingOnRelease = false;
        emit signalOpenProperties(true);
    }
}

// ---- hover, palette --------------------------------------------------------------------------

void FhPanoramaViewer::hoverHighlight(int x, int y)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p)
        return;
    // Starts out empty, so the project's highlight is removed when the pointer is over no link.
    FhPanoramaNodeSPtr highlighted;
    for (FhGhostHotspot *ghost : std::as_const(ghostHotspots)) {
        ghost->highlighted = isNearScreenPoint(ghost->pan, ghost->tilt, x, y, 21.0, false, false);
        if (ghost->highlighted)
            highlighted = ghost->node.toStrongRef();
    }
    bool any = false;
    if (currentNode) {
        const bool flat = isFlatPanorama();
        const QList<FhPanoramaElement *> elements = currentNode->elements();
        // Looked up once for the whole pass; of several overlapping polygons only this one is
        // shown as hovered.
        FhPanoramaElementPolyHotspot *polyUnder = shownHere(ToolPolygonHotspots) ? polygonHotspotAt(x, y) : nullptr;
        for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
            FhPanoramaElement *el = *it;
            bool hit = false;
            if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(el)) {
                if (!shownHere(ToolPatches))
                    continue;
                // A patch applied before leveling is stored in input image coordinates and must be
                // leveled to find its place on screen; one applied after it already has view
                // coordinates.
                hit = isNearScreenPoint(patch->pan(), patch->tilt(), x, y, 23.0, false, !patch->applyAfterLevelling());
            } else if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el)) {
                if (!shownHere(ToolPointHotspots))
                    continue;
                hit = hitPointHotspot(hs, x, y, flat);
                // For a node link the URL names the target, whose node is highlighted too. An id
                // that is not in the project highlights nothing.
                if (hit && hs->linkType() == 2)
                    if (FhPanoramaNodeSPtr target = p->nodeById(linkedNodeId(hs)))
                        highlighted = target;
            } else if (auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(el)) {
                if (!shownHere(ToolPolygonHotspots))
                    continue;
                hit = poly == polyUnder;
                if (hit && poly->linkType() == 2)
                    if (FhPanoramaNodeSPtr target = p->nodeById(linkedNodeId(poly)))
                        highlighted = target;
            } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(el)) {
                // The background sound at -1, -1 has no place in the panorama, so it must not
                // react there.
                if (!shownHere(elementTool(media)->id()) ||
                    (media->id() == QLatin1String("_background") && media->pan() == -1 && media->tilt() == -1))
                    continue;
                hit = isNearScreenPoint(media->pan(), media->tilt(), x, y, 23.0, flat, false);
            } else if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(el)) {
                if (!shownHere(ToolLensflares))
                    continue;
                hit = isNearScreenPoint(flare->pan(), flare->tilt(), x, y, 23.0, flat, false);
            } else {
                continue;
            }
            el->setHovered(hit);
            any = any || hit;
        }
    }
    // The project is told only about a change and not about every pointer move.
    if (highlighted != p->highlightNode())
        p->setHighlightNode(highlighted);
    if (any)
        markDirty();
}

void FhPanoramaViewer::closePalette()
{
    if (!paletteOpen)
        return;
    paletteOpen = false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (paletteOpening) {
        // Turns a half finished opening round without a jump by moving the start back. If 100 of
        // the 250 ms have passed, the new start is 150 ms ago, so closing begins with 150 ms done
        // and 100 left. The timer is already running in that case.
        paletteAnimationStart = now - qint64((1.0 - double(now - paletteAnimationStart) / 250.0) * 250.0);
        paletteOpening = false;
        paletteClosing = true;
    } else {
        paletteClosing = true;
        paletteAnimationStart = now;
        paletteTimer.start();
    }
}

void FhPanoramaViewer::paletteHover(int x, int y)
{
    const int e = paletteMargin, s = paletteIconSize, g = paletteToggleSize;
    const bool topBand = y < e + 20;
    if (!paletteOpen) {
        // The palette opens from the top left corner only: with a margin of 10, x and y must both
        // be below 30.
        if (topBand && x < e + 20) {
            paletteOpen = true;
            paletteOpening = true;
            paletteClosing = false;
            int n = 0;
            for (const ToolPaletteEntry *entry : std::as_const(toolPalette))
                n += entry->available ? 1 : 0;
            // The current tool gets no row, and rows count from 0. With five available tools the
            // four others take rows 3 down to 0 as the loop runs from the highest tool to the
            // lowest, so low tool numbers end up on top.
            int k = n - 2;
            for (int tool = 8; tool >= 0; --tool) {
                ToolPaletteEntry *entry = toolPalette.value(tool);
                if (!entry->available || entry->isCurrent)
                    continue;
                entry->iconOpacity = 0.0f;
                // Entries start one icon width to the left and fully transparent, from where the
                // animation brings them in.
                entry->xOffset = entry->xOffsetTarget = -s;
                // With icons of 32 and a margin of 10, row 0 lies at 35 and row 1 at 72.
                entry->y = k * (s + 5) + e + 25;
                --k;
            }
            paletteAnimationStart = QDateTime::currentMSecsSinceEpoch();
            paletteTimer.start();
        }
        return;
    }
    // Leaving to the right is judged differently in the top band, where only the corner counts,
    // than below it, where icon and toggle columns both do. Passing the lowest row closes the
    // palette as well.
    if ((topBand && x >= e + 20) || (!topBand && x > s + g + 25) || y > 8 * s + e + 60) {
        closePalette();
        return;
    }
    // Opacities belong to the animation while it runs, so hovering does not touch them then.
    if (paletteOpening || paletteClosing)
        return;
    for (ToolPaletteEntry *entry : std::as_const(toolPalette)) {
        if (entry->isCurrent)
            continue;
        entry->iconOpacity = (20 < x && x < s + 20 && entry->y < y && y < entry->y + s) ? 1.0f : 0.85f;
        // Centres the smaller toggle beside its icon: with sizes 32 and 16 it starts 8 pixels
        // lower. paletteClick uses the same rectangles, and both must be changed together.
        const int t = (s - g) / 2 + entry->y;
        entry->toggleOpacity = (s + 25 < x && x < s + g + 25 && t < y && y < t + g) ? 1.0f : 0.85f;
    }
    markDirty();
}

bool FhPanoramaViewer::paletteClick(int x, int y)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    const int s = paletteIconSize, g = paletteToggleSize;
    for (int tool = 8; tool >= 0; --tool) {
        ToolPaletteEntry *entry = toolPalette.value(tool);
        if (!entry->available || entry->isCurrent)
            continue;
        if (20 < x && x < s + 20 && entry->y < y && y < entry->y + s) {
            // The selection is dropped with the change of tool, because the active element may
            // belong to the previous one.
            setViewerTool(tool);
            if (p)
                p->setActivePanoramaElement(nullptr, true);
            markDirty();
            return true;
        }
        const int t = (s - g) / 2 + entry->y;
        if (viewerTool(tool)->hasVisibilityToggle() && s + 25 < x && x < s + g + 25 && t < y && y < t + g) {
            // shownHere reads this flag, so the toggle changes at once which elements can be
            // hovered and pressed.
            entry->showInAllTools = !entry->showInAllTools;
            markDirty();
            return true;
        }
    }
    return false;
}

void FhPanoramaViewer::leaveEvent(QEvent *event)
{
    // No further moves arrive once the pointer is outside, so paletteHover could not close the
    // palette.
    closePalette();
    GlPanoViewer::leaveEvent(event);
}

// ---- keys -----------------------------------------------------------------------------------

void FhPanoramaViewer::keyPressEvent(QKeyEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    const int key = event->key();
    const int editorProjection = p ? p->currentProjection() : 0;
    // Leveling and setting north are offered in projections 0 and 4 only; without a project the
    // projection counts as 0.
    const bool plainView = editorProjection == 0 || editorProjection == 4;
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (!p)
            return;
        FhPanoramaElement *el = p->activePanoramaElement();
        QString text;
        if (el) {
            switch (el->elementKind()) {
            case PanoramaElementPatch: text = tr("Delete Patch"); break;
            case PanoramaElementPointHotspot: text = tr("Delete Point Hotspot"); break;
            case PanoramaElementPolyHotspot: text = tr("Delete Polygon Hotspot"); break;
            case PanoramaElementSound: text = tr("Delete Pinned Audio"); break;
            case PanoramaElementImage: text = tr("Delete Pinned Image"); break;
            case PanoramaElementVideo: text = tr("Delete Pinned Video"); break;
            case PanoramaElementWebElement: text = tr("Delete Pinned Web Element"); break;
            case PanoramaElementLensflare: text = tr("Delete Pinned Lens Flare"); break;
            case PanoramaElementNone: text = tr("Delete Pinned Media Element"); break;
            default: break;
            }
        }
        // The text doubles as the permission: a kind without one is only deselected, not deleted.
        if (!text.isEmpty() && currentNode) {
            if (el->elementKind() == PanoramaElementVideo) {
                auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(el);
                // The cached frame goes with the video, so the same file added again gets a fresh
                // one.
                const QFileInfo temp = posterFrameCacheFile(currentNode->expandFilename(media->filename(), true));
                if (temp.exists())
                    QFile::remove(temp.absoluteFilePath());
            }
            // Deselected before the delete signal, so the project does not point at an element
            // that is being removed.
            p->setActivePanoramaElement(nullptr, true);
            emit signalDeletePanoramaElement(currentNode, text, el);
        }
        p->setActivePanoramaElement(nullptr, true);
        markDirty();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (mapToolMode)
            emit signalCancelMapTool();
        if (editMode == DrawPolygon)
            finishPolygon();
        return;
    }
    if (key == keyOf(QStringLiteral("Viewer_Level"))) {
        // The flag also swallows key repeats, which would otherwise overwrite the saved leveling
        // in the middle of a drag.
        if (!navigationBlocked && !isFlatPanorama() && plainView) {
            navigationBlocked = true;
            levelPitchSaved = levelPitch;
            levelRollSaved = levelRoll;
            targetView.tilt = 0.0;
            markDirty();
        }
        return;
    }
    if (key == keyOf(QStringLiteral("Viewer_SetNorth"))) {
        if (!setNorthKeyDown && !isFlatPanorama() && plainView) {
            setNorthKeyDown = true;
            markDirty();
        }
        return;
    }
    if (key == keyOf(QStringLiteral("Viewer_TurnAround"))) {
        // Adds half a turn without wrapping, so pan 200 becomes 380.
        setPan(pan() + 180.0);
        return;
    }
    GlPanoViewer::keyPressEvent(event);
}

void FhPanoramaViewer::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == keyOf(QStringLiteral("Viewer_Level"))) {
        // A held key also sends repeated release events, and only the real one ends the mode.
        if (navigationBlocked && !event->isAutoRepeat()) {
            navigationBlocked = false;
            // Goes back to the last recorded leveling. If the key is let go before the mouse
            // button, the unfinished drag is undone.
            setLeveling(levelPitchSaved, levelRollSaved);
            // Target and current view are made equal and the momentum is cleared, so the view
            // stays put instead of gliding on from the leveling drag.
            targetView.pan = currentView.pan;
            targetView.fov = currentView.fov;
            currentView.tilt = targetView.tilt = 0.0;
            dragMomentum = GlViewRecord{0.0, 0.0, 0.0, 0.0};
            // The button may still be down; without this the next moves would go on as a normal
            // drag.
            leftButtonDown = false;
            emit changed();
            markDirty();
        }
        return;
    }
    if (key == keyOf(QStringLiteral("Viewer_SetNorth"))) {
        setNorthKeyDown = false;
        markDirty();
        return;
    }
    GlPanoViewer::keyReleaseEvent(event);
}

void FhPanoramaViewer::focusOutEvent(QFocusEvent *event)
{
    // The key release goes to whichever widget has the focus next, so both modes end here or they
    // would stay on.
    navigationBlocked = false;
    setNorthKeyDown = false;
    GlPanoViewer::focusOutEvent(event);
}

// ---- double-click ---------------------------------------------------------------------------

void FhPanoramaViewer::mouseDoubleClickEvent(QMouseEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (paletteOpen || mapToolMode || animationPlaying || !p)
        return;
    if (!isEditingPossible())
        return;
    if (!currentNode) {
        GlPanoViewer::mouseDoubleClickEvent(event);
        return;
    }
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool flat = isFlatPanorama();
    for (FhPanoramaElement *el : currentNode->elements()) {
        bool hit = false;
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(el))
            hit = isNearScreenPoint(patch->pan(), patch->tilt(), x, y, 23.0, false, !patch->applyAfterLevelling());
        else if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el))
            hit = hitPointHotspot(hs, x, y, flat);
        else if (auto *pinned = qobject_cast<FhPanoramaElementPinned *>(el))
            hit = isNearScreenPoint(pinned->pan(), pinned->tilt(), x, y, 23.0, flat, false);
        if (hit) {
            // A hit on an existing element opens its properties, and the return keeps the tool
            // from creating another one on top of it.
            emit signalOpenProperties(false);
            return;
        }
    }
    double cp = 0, ct = 0;
    pointerPosition(x, y, false, cp, ct);
    // The view's pan runs on past a turn; what is stored is one turn's angle.
    if (!flat)
        cp = normalizePan(cp);
    // A true result means the tool wants the base class to handle the double click too.
    if (currentViewerTool()->doubleClick(event, cp, ct))
        GlPanoViewer::mouseDoubleClickEvent(event);
}

// ---- element tooltips ---------------------------------------------------------------------

bool FhPanoramaViewer::showElementTooltip(int x, int y, const QPoint &globalPos)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p || !currentNode)
        return false;
    const bool flat = isFlatPanorama();
    FhPanoramaElementPolyHotspot *polyUnder = polygonHotspotAt(x, y);
    const QList<FhPanoramaElement *> elements = currentNode->elements();
    // Goes from the top down and stops at the first element that has something to show.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        FhPanoramaElement *el = *it;
        bool hit = false;
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(el)) {
            hit = shownHere(ToolPatches) &&
                  isNearScreenPoint(patch->pan(), patch->tilt(), x, y, 21.0, flat, !patch->applyAfterLevelling());
        } else if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el)) {
            hit = shownHere(ToolPointHotspots) && hitPointHotspot(hs, x, y, flat);
        } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(el)) {
            hit = shownHere(elementTool(media)->id()) && !media->isBackgroundSound() &&
                  isNearScreenPoint(media->pan(), media->tilt(), x, y, 21.0, flat, false);
        } else if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(el)) {
            hit = shownHere(ToolLensflares) && isNearScreenPoint(flare->pan(), flare->tilt(), x, y, 21.0, flat, false);
        } else if (qobject_cast<FhPanoramaElementPolyHotspot *>(el)) {
            hit = shownHere(ToolPolygonHotspots) && el == polyUnder;
        }
        if (!hit)
            continue;
        QFrame *tip = el->infoWidget(p);
        // An element without an info widget does not block the ones beneath it.
        if (!tip)
            continue;
        // The previous tip is dismissed before the member is overwritten, while it can still be
        // reached. mouseMoveEvent later clears tooltipVisible and hides this one after 500 ms.
        hideTooltip();
        tip->move(globalPos + QPoint(20, 20));
        tip->show();
        elementTooltip = tip;
        tooltipVisible = true;
        return true;
    }
    return false;
}
