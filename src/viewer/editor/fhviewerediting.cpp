// Mouse and keyboard input of the editor view: hit tests, the order in which
// a press tries the elements, the drawing of a polygon, the leveling and
// set-north drags, hover highlighting and the tool palette. Pressing and
// dragging an element is the work of its kind's tool, what a double click on
// the panorama makes the current tool's.

#include "fhviewerediting.h"
#include "fhviewerangles.h"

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

using FhViewerAngles::Deg;

// Lets a property be addressed by arithmetic, as runMediaOptimizer does with MediaCorner0 plus the
// corner index. This relies on the corner properties having consecutive values.
PanoramaElementProperty code(int value) { return PanoramaElementProperty(value); }

// Direction (x, y, z) to pan/tilt in the frame of the leveling rotation.
void levelFrame(double pan, double tilt, double &x, double &y, double &z)
{
    // The y axis points up and x points along pan 0: pan 0, tilt 0 gives (1, 0, 0), pan 90 gives
    // (0, 0, 1) and tilt 90 gives (0, 1, 0). Both places that apply leveling start from these
    // axes.
    x = std::cos(tilt * Deg) * std::cos(pan * Deg);
    z = std::cos(tilt * Deg) * std::sin(pan * Deg);
    y = std::sin(tilt * Deg);
}

} // namespace

// ---- hit tests -----------------------------------------------------------------------

bool FhViewerEditing::panoramaToScreen(double pointPan, double pointTilt, bool flat, bool applyLeveling,
                                       QPointF &screen) const
{
    // Maps a panorama position to widget pixels and returns false when it has no place on the
    // screen. True does not mean visible: a point beside the view still gets coordinates, which
    // then lie outside the widget.
    const double w = m_view.width(), h = m_view.height();
    if (flat) {
        // Degrees per pixel. With a height of 600 and a field of view of 60 it is 0.1, so a point
        // 5 degrees of pan above the view's pan lands 50 pixels left of the centre; a higher tilt
        // lies further up.
        const double s = m_view.currentView.fov / h;
        screen = QPointF(w / 2.0 - (pointPan - m_view.currentView.pan) / s,
                         h / 2.0 - (pointTilt - m_view.currentView.tilt) / s);
        return true;
    }
    if (applyLeveling) {
        // The inverse of the leveling that screenToPanorama applies: input
        // image coordinates to what the view shows.
        double x, y, z;
        levelFrame(pointPan, pointTilt, x, y, z);
        const double cr = std::cos(m_view.levelRoll * Deg), sr = std::sin(m_view.levelRoll * Deg);
        // Roll turns y and z about the x axis first, then pitch turns x and y about z. Rotations
        // do not commute, so swapping the two steps would put points elsewhere as soon as both
        // angles are non-zero. planePointDirection repeats the same steps and has to change with
        // them.
        const double y1 = cr * y + sr * z;
        const double z1 = -sr * y + cr * z;
        const double cp = std::cos(m_view.levelPitch * Deg), sp = std::sin(m_view.levelPitch * Deg);
        const double x2 = cp * x - sp * y1;
        const double y2 = sp * x + cp * y1;
        pointPan = std::atan2(z1, x2) / Deg;
        // Dividing by the horizontal length through atan2 keeps the tilt between -90 and 90 and
        // copes with a point straight up, where that length is 0.
        pointTilt = std::atan2(y2, std::sqrt(x2 * x2 + z1 * z1)) / Deg;
    }
    double v[3];
    panTiltToVector(v, pointPan, pointTilt, 1.0);
    const QVector4D clip =
        m_view.projectionMatrix() * m_view.worldMatrix() * QVector4D(float(v[0]), float(v[1]), float(v[2]), 1.0f);
    // The point is behind the camera or in its plane. Dividing by w would mirror it into the view
    // and make hit tests answer for something that cannot be seen.
    if (clip.w() <= 0.0f)
        return false;
    // After the division the visible range is -1 to 1. x runs from 0 to the width, y is flipped
    // because widget rows count downwards: 1 becomes the top row, -1 the bottom.
    screen = QPointF((clip.x() / clip.w() + 1.0) * 0.5 * w, (1.0 - clip.y() / clip.w()) * 0.5 * h);
    return true;
}

bool FhViewerEditing::isNearScreenPoint(double pointPan, double pointTilt, int x, int y, double radius, bool flat,
                                        bool applyLeveling) const
{
    // The distance is measured in pixels, so the area that reacts is equally large at each zoom
    // level. A point exactly at the radius does not count, and one behind the camera is never
    // near.
    QPointF s;
    if (!panoramaToScreen(pointPan, pointTilt, flat, applyLeveling, s))
        return false;
    return std::hypot(s.x() - x, s.y() - y) < radius;
}

bool FhViewerEditing::hitPointHotspot(FhPanoramaElementPointHotspot *hs, int x, int y, bool flat) const
{
    return m_view.hitTestPointHotspot(hs, x, y, flat);
}

QVector3D FhViewerEditing::planePointDirection(double x, double y, double z, double planePan, double planeTilt,
                                               double rx, double ry, double rz, double planeFov, QSizeF size,
                                               double stretch, bool applyLeveling) const
{
    // Gives the direction in which a point of a placed media plane is seen. It uses the
    // optimiser's own plane type, the one runMediaOptimizer fits, so both place a plane's points
    // by the same model.
    FhOptimizerMediaElement plane;
    plane.pan = planePan;
    plane.tilt = planeTilt;
    plane.rotX = rx;
    plane.rotY = ry;
    plane.rotZ = rz;
    plane.fov = planeFov;
    plane.mediaSize = size;
    double v[3];
    // The stretch is a percentage that acts on the height alone: y = 50 with a stretch of 120 is
    // taken as 60.
    plane.cornerDirection(x, y * stretch / 100.0, z, v);
    if (applyLeveling) {
        const double dp = m_view.vectorPan(v[0], v[1], v[2]);
        const double dt = m_view.vectorTilt(v[0], v[1], v[2]);
        // Through the screen mapping's leveling: the direction the view shows.
        double lx, ly, lz;
        // Goes back to pan and tilt first, because the leveling works in its own axis order, then
        // applies the same two rotations as panoramaToScreen.
        levelFrame(dp, dt, lx, ly, lz);
        const double cr = std::cos(m_view.levelRoll * Deg), sr = std::sin(m_view.levelRoll * Deg);
        const double y1 = cr * ly + sr * lz;
        const double z1 = -sr * ly + cr * lz;
        const double cp = std::cos(m_view.levelPitch * Deg), sp = std::sin(m_view.levelPitch * Deg);
        const double x2 = cp * lx - sp * y1;
        const double y2 = sp * lx + cp * y1;
        panTiltToVector(v, std::atan2(z1, x2) / Deg, std::atan2(y2, std::sqrt(x2 * x2 + z1 * z1)) / Deg, 1.0);
    }
    return QVector3D(float(v[0]), float(v[1]), float(v[2]));
}

// Fills in the four corner directions of a medium from its pose, unless they are known already.
// Existing corners are left alone, since they may have been dragged and be waiting for
// runMediaOptimizer to fit the pose to them.
void FhViewerEditing::updateMediaCorners(FhPanoramaElementPinnedMedia *media) const
{
    FhPanoramaVertexList &corners = media->corners();
    bool known = corners.size() == 4;
    // A tilt of -10000 marks a corner as not set. One such corner, a null entry or a count other
    // than four makes all four be computed again.
    for (const FhPanoramaVertexSPtr &c : std::as_const(corners))
        known = known && c && c->tilt != -10000.0;
    if (known)
        return;
    corners.clear();
    const double w = media->size().width(), h = media->size().height();
    // The corners go round the rectangle, so neighbours in the list share an edge. A medium of 400
    // by 200 gives (-200, 100), (200, 100), (200, -100) and (-200, -100).
    const double xs[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const double ys[4] = {h / 2, h / 2, -h / 2, -h / 2};
    for (int i = 0; i < 4; ++i) {
        // Computed without leveling, in the same coordinates as the medium's own pan and tilt.
        const QVector3D d =
            planePointDirection(xs[i], ys[i], 0, media->pan(), media->tilt(), media->rotX(), media->rotY(),
                                media->rotZ(), media->fov(), QSizeF(w, h), media->stretch(), false);
        auto vertex = FhPanoramaVertexSPtr::create();
        vertex->pan = m_view.vectorPan(d.x(), d.y(), d.z());
        vertex->tilt = m_view.vectorTilt(d.x(), d.y(), d.z());
        corners.append(vertex);
    }
}

void FhViewerEditing::pointerPosition(int x, int y, bool applyLeveling, double &outPan, double &outTilt) const
{
    m_view.screenToPanorama(x, y, applyLeveling, 2, outPan, outTilt);
}

// Takes the braces off a node link, "{id}" to "id", without checking that they are braces. A URL
// shorter than two characters gives an empty id.
QString FhViewerEditing::linkedNodeId(const FhPanoramaElementHotspot *hs)
{
    const QString url = hs->url();
    return url.size() >= 2 ? url.mid(1, url.size() - 2) : QString();
}

// Finds the tool that edits an element by its kind, independently of the tool chosen in the
// palette. Pinned media that no tool owns fall back to the sounds tool, and callers such as
// hoverHighlight and pressMedia rely on that: they use the result for media without a null check.
FhViewerTool *FhViewerEditing::elementTool(const FhPanoramaElement *element) const
{
    const int tool = m_view.toolOwning(element);
    if (tool < 0 && qobject_cast<const FhPanoramaElementPinnedMedia *>(element))
        return m_view.viewerTool(ToolSounds);
    return m_view.viewerTool(tool);
}

// An element can be seen and hit when its tool is the current one or when its palette entry is set
// to show in all tools. The press, hover and tooltip code use this so that hidden kinds do not
// react.
bool FhViewerEditing::shownHere(int tool) const
{
    const ToolPaletteEntry *entry = m_palette.value(tool);
    return m_view.currentTool() == tool || (entry && entry->showInAllTools);
}

int FhViewerEditing::keyOf(const QString &id)
{
    // The default table with the overrides as they are stored now.
    FhGlobalShortcuts &own = m_host.ownShortcuts();
    // Reloading before each lookup lets a shortcut changed in the settings work from the next key
    // event on.
    own.reloadFromSettings();
    return own.keyOf(id);
}

// ---- polygons, previews, the optimiser -------------------------------------------------

void FhViewerEditing::finishPolygon()
{
    // Ends drawing, however it was ended: a right click, a click near the first vertex, or Escape.
    // While it is being drawn the polygon sits directly in the node's element list; here it is
    // either announced as a new element or thrown away.
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    m_drag.editMode = m_view.None;
    if (!p)
        return;
    auto *poly = m_drag.drawnPolygon ? m_drag.drawnPolygon
                                     : qobject_cast<FhPanoramaElementPolyHotspot *>(p->activePanoramaElement());
    m_drag.drawnPolygon = nullptr;
    // The remembered pointer may no longer belong to this node, for instance after the current
    // node has changed. contains() compares addresses, so it can be asked before the polygon
    // itself is touched.
    if (!poly || !m_view.currentNode() || !m_view.currentNode()->elements().contains(poly)) {
        m_view.markDirty();
        return;
    }
    // Taken out before the create signal, which presents the polygon as an element the node does
    // not have yet.
    m_view.currentNode()->elements().removeAll(poly);
    // Three vertices are the fewest that enclose an area; a polygon with one or two is discarded.
    if (poly->vertices().size() > 2) {
        emit m_view.signalCreatePanoramaElement(m_view.currentNode(), FhPanoramaViewer::tr("Create Polygon Hotspot"),
                                                poly, true);
        p->setActivePanoramaElement(poly, true);
    } else {
        // Deselected before the delete, so that the project does not keep a pointer to a destroyed
        // element.
        p->setActivePanoramaElement(nullptr, true);
        delete poly;
    }
    m_view.markDirty();
}

// ---- press ------------------------------------------------------------------------------

void FhViewerEditing::mousePressEvent(QMouseEvent *event)
{
    // Decides what a press means, in this order: plain navigation when editing is not possible,
    // the start of a leveling drag, the start of a set-north drag, and last the elements. With the
    // palette open none of the elements is tried; the click is dealt with on release.
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!p)
        return;
    const int x = int(event->position().x()), y = int(event->position().y());
    if (!m_view.isEditingPossible() || m_view.mapToolMode()) {
        p->setActivePanoramaElement(nullptr, true);
        emit m_view.panoramaClicked();
        m_host.navigate(event);
        return;
    }
    if (m_view.navigationBlocked) {
        // Two copies with different uses: the values at press are the base from which the drag
        // computes its rotation, the saved ones tell mouseReleaseEvent whether anything changed
        // and are what releasing the key goes back to.
        m_gestures.levelPitchAtPress = m_gestures.levelPitchSaved = m_view.levelPitch;
        m_gestures.levelRollAtPress = m_gestures.levelRollSaved = m_view.levelRoll;
        m_view.setTilt(0.0);
        m_host.navigate(event);
        m_gestures.panAtPress = m_view.pan();
        // Measured after the tilt is set to 0 and the press has gone to the navigation, so the
        // press angles belong to the view the drag starts from.
        m_view.screenToViewAngles(x, y, m_gestures.pressPan, m_gestures.pressTilt);
    } else if (m_gestures.setNorthKeyDown) {
        m_gestures.setNorthDragging = true;
        m_gestures.northAtPress = m_view.panNorth();
        m_view.screenToViewAngles(x, y, m_gestures.pressPan, m_gestures.pressTilt);
    } else if (!m_gestures.paletteOpen && m_view.currentNode() && m_view.boundPanorama()) {
        FhPanoramaElement *active = p->activePanoramaElement();
        bool taken = false;
        // The active element is asked first, so a selected element stays reachable where others
        // overlap it. The membership test leaves out an active element that belongs to a different
        // node.
        if (active && m_view.currentNode()->elements().contains(active)) {
            if (qobject_cast<FhPanoramaElementPinned *>(active))
                taken = pressMedia(event, true);
            else if (qobject_cast<FhPanoramaElementHotspot *>(active))
                taken = pressHotspot(event, true);
            else if (qobject_cast<FhPanoramaElementPatch *>(active))
                taken = pressPatch(event, true);
        } else if (m_drag.editMode == m_view.DrawPolygon) {
            // Reached when a polygon is being drawn but no element of this node is active;
            // pressHotspot then handles the drawing.
            taken = pressHotspot(event, true);
        }
        // The order is a priority: media and lens flares before hotspots, hotspots before patches.
        // The short circuit keeps a press from being taken twice.
        if (!taken)
            taken = pressMedia(event, false) || pressHotspot(event, false) || pressPatch(event, false);
        // A left press on empty panorama deselects and starts navigating. The press that has just
        // created a patch is exempt, as this would deselect the new patch at once.
        if (!taken && !m_drag.patchJustCreated && event->button() == Qt::LeftButton) {
            m_host.navigate(event);
            p->setActivePanoramaElement(nullptr, true);
            emit m_view.panoramaClicked();
        }
        m_view.markDirty();
    }
    // The exemption holds for one press.
    m_drag.patchJustCreated = false;
}

bool FhViewerEditing::pressPatch(QMouseEvent *event, bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (event->button() != Qt::LeftButton || !shownHere(ToolPatches))
        return false;
    FhViewerTool *patches = m_view.viewerTool(ToolPatches);
    FhPanoramaElement *active = p->activePanoramaElement();
    // A list of its own, so the loop stays valid if a tool changes the node's elements while
    // handling the press.
    const QList<FhPanoramaElement *> elements = m_view.currentNode()->elements();
    // Runs from the back, because later elements lie on top and should be hit first. With
    // activeOnly set, others than the active element are passed over.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (!qobject_cast<FhPanoramaElementPatch *>(*it) || (activeOnly && *it != active))
            continue;
        if (patches->pressOn(*it, event))
            return true;
    }
    // Handles are tried after the patches themselves, so a patch under the pointer wins over a
    // handle at the same place.
    return patches->pressHandles(active, event);
}

bool FhViewerEditing::pressMedia(QMouseEvent *event, bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    // Tests the buttons held, not the one that caused the event, so a left press while the right
    // button is down is refused too.
    if (!m_view.boundPanorama() || (event->buttons() & Qt::RightButton))
        return false;
    FhPanoramaElement *active = p->activePanoramaElement();
    const QList<FhPanoramaElement *> elements = m_view.currentNode()->elements();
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
    // No body was hit; what remains are the handles of the active medium, which can lie well away
    // from its centre.
    if (!qobject_cast<FhPanoramaElementPinnedMedia *>(active))
        return false;
    return elementTool(active)->pressHandles(active, event);
}

// While a polygon is being drawn this takes each press, whichever button, and returns true.
// Otherwise the order is point hotspots, ghost hotspots, the handles of the active element, and
// then polygon areas.
bool FhViewerEditing::pressHotspot(QMouseEvent *event, bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool flat = m_view.isFlatPanorama();
    FhPanoramaElement *active = p->activePanoramaElement();
    if (m_drag.editMode == m_view.DrawPolygon) {
        auto *poly = m_drag.drawnPolygon ? m_drag.drawnPolygon : qobject_cast<FhPanoramaElementPolyHotspot *>(active);
        if (event->button() == Qt::RightButton) {
            // A right click closes the polygon, so the context menu that would follow the same
            // click is held back.
            finishPolygon();
            m_view.suppressNextContextMenu();
        } else if (poly && !poly->vertices().isEmpty()) {
            const FhPanoramaVertexSPtr &first = poly->vertices().first();
            // A click within 5 pixels of the first vertex closes the outline without adding a
            // vertex there; any other click adds one at the pointer.
            if (isNearScreenPoint(first->pan, first->tilt, x, y, 5.0, flat, false)) {
                finishPolygon();
            } else {
                double mp = 0, mt = 0;
                pointerPosition(x, y, false, mp, mt);
                poly->addVertex(mp, mt);
            }
        } else {
            // Drawing mode without a polygon, or with one that has no vertex, cannot go on, so the
            // mode is ended and the polygon discarded.
            finishPolygon();
        }
        m_view.markDirty();
        return true;
    }
    const bool left = event->button() == Qt::LeftButton;
    if (left && shownHere(ToolPointHotspots)) {
        FhViewerTool *points = m_view.viewerTool(ToolPointHotspots);
        const QList<FhPanoramaElement *> elements = m_view.currentNode()->elements();
        for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
            if (!qobject_cast<FhPanoramaElementPointHotspot *>(*it) || (activeOnly && *it != active))
                continue;
            if (points->pressOn(*it, event))
                return true;
        }
        if (!activeOnly) {
            for (const FhGhostHotspot *ghost : std::as_const(m_ghosts)) {
                // A click on a ghost hotspot switches to the point hotspot tool and does nothing
                // more; the ghost itself is not an element that could be selected.
                if (isNearScreenPoint(ghost->pan, ghost->tilt, x, y, 21.0, false, false)) {
                    m_view.setViewerTool(ToolPointHotspots);
                    return true;
                }
            }
        }
    }
    FhViewerTool *polygons = m_view.viewerTool(ToolPolygonHotspots);
    // Tried before the areas, so that a vertex handle of the active polygon can be grabbed where
    // another polygon lies under it.
    if (polygons->pressHandles(active, event))
        return true;
    if (!activeOnly && left && shownHere(ToolPolygonHotspots))
        if (FhPanoramaElementPolyHotspot *poly = m_view.polygonHotspotAt(x, y))
            return polygons->pressOn(poly, event);
    return false;
}

// ---- move ---------------------------------------------------------------------------------

void FhViewerEditing::mouseMoveEvent(QMouseEvent *event)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!p)
        return;
    const int x = int(event->position().x()), y = int(event->position().y());
    // Leveling drag, with its key held and the left button down. The pointer's path since the
    // press is turned into a new pitch and roll, computed each time from the values at press so
    // that rounding does not add up over many moves.
    if (m_view.navigationBlocked && m_view.leftButtonDown) {
        m_host.navigate(event);
        // Navigation may have moved the view up or down; the tilt goes back to 0 before the
        // pointer's angles are read, as it was when the press angles were taken.
        m_view.setTilt(0.0);
        double pp = 0, t = 0;
        m_view.screenToViewAngles(x, y, pp, t);
        QMatrix4x4 m;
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
        // Read from right to left: turn to the pressed pan, tilt by the pointer's vertical travel
        // there, turn back and on to the pan at press, then apply the old pitch and roll. With an
        // unmoved pointer the tilt step vanishes and the two outer turns add up to minus the pan
        // at press, so the lines below give back the old pan, pitch and roll.
        m = rz(m_gestures.levelRollAtPress) * ry(m_gestures.levelPitchAtPress) * rx(m_gestures.pressPan - m_gestures.panAtPress) *
            ry(m_gestures.pressTilt - t) * rx(-m_gestures.pressPan);
        m_view.setPan((pp - m_gestures.pressPan) + std::atan2(m(2, 1), m(2, 2)) / Deg);
        // The third row's first entry is the sine of the pitch. Rounding in float can push it
        // slightly past 1, for which asin would return NaN, hence the bound.
        m_view.setLeveling(std::asin(qBound(-1.0f, m(2, 0), 1.0f)) / Deg, -std::atan2(m(1, 0), m(0, 0)) / Deg);
        m_view.markDirty();
    }
    if (m_gestures.setNorthDragging) {
        double pp = 0, t = 0;
        m_view.screenToViewAngles(x, y, pp, t);
        // North moves against the pointer: with north at 30 at press and the pointer going from 10
        // to 25, the new value is 30 - 15 = 15. It is measured from the press, not from the
        // previous move.
        m_host.setPanNorth(float(m_gestures.northAtPress - (pp - m_gestures.pressPan)));
        m_view.markDirty();
        if (m_view.currentNode() && m_view.currentNode()->config() && m_view.currentNode()->config()->viewingparameter()) {
            // The controller's command takes the values over.
            auto *parameters = new FhViewingParameters;
            // The other values are read from the node first, so the modification changes north and
            // nothing else.
            parameters->readFromConfig(m_view.currentNode()->config()->viewingparameter());
            parameters->panNorth = m_view.panNorth();
            // A receiver of the signal becomes the owner of the object. With none connected nobody
            // would free it, so it is deleted here.
            if (m_host.isHeard(QMetaMethod::fromSignal(&FhPanoramaViewer::signalModifyViewingParameters)))
                emit m_view.signalModifyViewingParameters(m_view.currentNode(), parameters, ViewingPanNorth,
                                                          FhPanoramaViewer::tr("Set North"));
            else
                delete parameters;
        }
        return;
    }
    if (m_gestures.tooltipVisible) {
        // Cleared at once, so further moves within the half second do not start more timers.
        m_gestures.tooltipVisible = false;
        QTimer::singleShot(500, &m_view, &FhPanoramaViewer::hideTooltip);
    }
    bool handled = false;
    // Relies on the order of the edit modes: the element drags lie between MovePatch and
    // DrawPolygon, and those up to RotatePatch pass the event to the navigation as well.
    if (m_drag.editMode >= m_view.MovePatch && m_drag.editMode <= m_view.DrawPolygon) {
        handled = moveElementDrag(event);
        if (m_drag.editMode <= m_view.RotatePatch)
            m_host.navigate(event);
    } else {
        m_host.navigate(event);
    }
    // While an element is being dragged, or a polygon drawn, neither hover highlighting nor the
    // palette reacts.
    if (handled)
        return;
    hoverHighlight(x, y);
    // With a button held, passing the top left corner does not open the palette.
    if (!m_view.mapToolMode() && event->buttons() == Qt::NoButton)
        paletteHover(x, y);
}

bool FhViewerEditing::moveElementDrag(QMouseEvent *event)
{
    if (m_drag.editMode == m_view.DrawPolygon) {
        // The rubber band from the last vertex follows the pointer.
        pointerPosition(int(event->position().x()), int(event->position().y()), false, m_drag.polygonRubberPan,
                        m_drag.polygonRubberTilt);
        m_view.markDirty();
        return true;
    }
    // The tool is looked up from the active element, not from the palette, so a drag goes to the
    // tool that understands the element. Without a tool the move counts as not handled.
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    FhPanoramaElement *active = p->activePanoramaElement();
    FhViewerTool *editor = elementTool(active);
    return editor && editor->drag(active, event);
}

// ---- release ------------------------------------------------------------------------------

void FhViewerEditing::mouseReleaseEvent(QMouseEvent *event)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    // On release, buttons() lists what is still held. Letting go of another button during a left
    // drag therefore does not end the drag.
    if (!p || (event->buttons() & Qt::LeftButton))
        return;
    // A leveling drag is recorded when it ends and only if pitch or roll differ from the saved
    // values, so a click with the key held leaves no undo step.
    if (m_view.navigationBlocked &&
        (m_view.levelPitch != m_gestures.levelPitchSaved || m_view.levelRoll != m_gestures.levelRollSaved) &&
        m_view.currentNode() && m_view.currentNode()->config() && m_view.currentNode()->config()->input()) {
        // The controller's command takes the values over.
        auto *input = new FhPanoInput;
        input->readFromConfig(m_view.currentNode()->config()->input());
        input->levelPitch = m_view.levelPitch;
        input->levelRoll = m_view.levelRoll;
        // Updated to the new values so that the next release does not record the same change
        // again, and so that keyReleaseEvent, which returns to the saved leveling, keeps what was
        // just set.
        m_gestures.levelPitchSaved = m_view.levelPitch;
        m_gestures.levelRollSaved = m_view.levelRoll;
        if (m_host.isHeard(QMetaMethod::fromSignal(&FhPanoramaViewer::signalModifyInput)))
            emit m_view.signalModifyInput(m_view.currentNode(), input, PanoInputLeveling,
                                          FhPanoramaViewer::tr("Level input image"));
        else
            delete input;
    }
    if (m_gestures.setNorthDragging) {
        m_gestures.setNorthDragging = false;
        // Ghost hotspots are brought up to date once at the end of the drag, not on each move.
        m_host.ghostHotspotsMoved();
    }
    // A click reaches the palette when it is fully open. During its animation the icons are still
    // moving, so the release is treated as the end of an element drag.
    if (!m_gestures.paletteOpen || m_gestures.paletteOpening || m_gestures.paletteClosing)
        releaseElementDrag();
    else
        paletteClick(int(event->position().x()), int(event->position().y()));
    m_host.navigate(event);
    // Drawing a polygon spans many clicks and has to survive the releases between them; other
    // modes end with the button.
    if (m_drag.editMode != m_view.DrawPolygon)
        m_drag.editMode = m_view.None;
}

void FhViewerEditing::releaseElementDrag()
{
    // Lets the tool of the active element finish its drag, and then removes the copies made at
    // press.
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    FhPanoramaElement *active = p->activePanoramaElement();
    // The drag that was started decides what is recorded, whatever tool is
    // chosen now, so that every drag makes its undo step.
    if (FhViewerTool *editor = elementTool(active))
        editor->release(active);
    // Every press copy ends with its drag, whichever kind it was.
    delete m_drag.patchBeforeEdit;
    // The copies are deleted after the tool's release has run, so it can still compare with them.
    // Setting each pointer to null keeps a later release, which may have no copy to end, from
    // deleting it twice.
    m_drag.patchBeforeEdit = nullptr;
    delete m_drag.pointHotspotBeforeEdit;
    m_drag.pointHotspotBeforeEdit = nullptr;
    delete m_drag.polygonBeforeEdit;
    m_drag.polygonBeforeEdit = nullptr;
    delete m_drag.mediaBeforeEdit;
    m_drag.mediaBeforeEdit = nullptr;
    delete m_drag.lensflareBeforeEdit;
    m_drag.lensflareBeforeEdit = nullptr;
    // Opening the properties was put off until the button is up and the drag is over; the flag is
    // cleared first so that it happens once.
    if (m_drag.openTargetPointingOnRelease) {
        m_drag.openTargetPointingOnRelease = false;
        emit m_view.signalOpenProperties(true);
    }
}

// ---- hover, palette --------------------------------------------------------------------------

void FhViewerEditing::hoverHighlight(int x, int y)
{
    // Marks what lies under the pointer and passes the node it leads to on to the project. The
    // target is overwritten as the loops proceed, so a linking element takes precedence over a
    // ghost.
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!p)
        return;
    FhPanoramaNodeSPtr highlighted;
    for (FhGhostHotspot *ghost : std::as_const(m_ghosts)) {
        ghost->highlighted = isNearScreenPoint(ghost->pan, ghost->tilt, x, y, 21.0, false, false);
        if (ghost->highlighted)
            highlighted = ghost->node.toStrongRef();
    }
    bool any = false;
    if (m_view.currentNode()) {
        const bool flat = m_view.isFlatPanorama();
        const QList<FhPanoramaElement *> elements = m_view.currentNode()->elements();
        // Asked once for the whole loop. It yields a single polygon, so of several overlapping
        // ones just that one is highlighted.
        FhPanoramaElementPolyHotspot *polyUnder =
            shownHere(ToolPolygonHotspots) ? m_view.polygonHotspotAt(x, y) : nullptr;
        for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
            FhPanoramaElement *el = *it;
            bool hit = false;
            if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(el)) {
                if (!shownHere(ToolPatches))
                    continue;
                // Patches either follow the leveling or not: one applied after leveling is already
                // in the coordinates of the view, another has to be leveled for the comparison.
                hit = isNearScreenPoint(patch->pan(), patch->tilt(), x, y, 23.0, false, !patch->applyAfterLevelling());
            } else if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el)) {
                if (!shownHere(ToolPointHotspots))
                    continue;
                hit = hitPointHotspot(hs, x, y, flat);
                // A hotspot of this link type holds a node id in its URL. If the project has no
                // such node, the highlight found so far stays.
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
                // A background sound with pan and tilt at -1 has no place in the panorama, so it
                // must not react near that position.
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
            // Set for misses as well, which clears the mark of an element the pointer has just
            // left.
            el->setHovered(hit);
            any = any || hit;
        }
    }
    // Compared first, as this runs on almost every pointer move and the project should hear of
    // real changes.
    if (highlighted != p->highlightNode())
        p->setHighlightNode(highlighted);
    if (any)
        m_view.markDirty();
}

void FhViewerEditing::closePalette()
{
    if (!m_gestures.paletteOpen)
        return;
    m_gestures.paletteOpen = false;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_gestures.paletteOpening) {
        // Closing during the opening continues from where the icons are, by moving the start time
        // back. After 100 of 250 ms the start becomes now - 150, so closing counts as 60 percent
        // done, which matches an opening of 40 percent. The animation is already running and is
        // not started again.
        m_gestures.paletteAnimationStart = now - qint64((1.0 - double(now - m_gestures.paletteAnimationStart) / 250.0) * 250.0);
        m_gestures.paletteOpening = false;
        m_gestures.paletteClosing = true;
    } else {
        m_gestures.paletteClosing = true;
        m_gestures.paletteAnimationStart = now;
        m_host.startPaletteAnimation();
    }
}

// Opens the palette when the pointer enters the top left corner, closes it when the pointer leaves
// the area, and in between brightens the icon or toggle under the pointer.
void FhViewerEditing::paletteHover(int x, int y)
{
    const int e = m_view.paletteMargin(), s = m_view.paletteIconSize(), g = m_view.paletteToggleSize();
    const bool topBand = y < e + 20;
    if (!m_gestures.paletteOpen) {
        if (topBand && x < e + 20) {
            m_gestures.paletteOpen = true;
            m_gestures.paletteOpening = true;
            m_gestures.paletteClosing = false;
            int n = 0;
            for (const ToolPaletteEntry *entry : std::as_const(m_palette))
                n += entry->available ? 1 : 0;
            // Index of the lowest row. The current tool has no row and rows count from 0, so with
            // 5 available tools there are 4 rows, numbered 0 to 3. This counts on the current tool
            // being among the available ones.
            int k = n - 2;
            // Runs from the highest tool number and the bottom row upwards, so lower numbers end
            // up higher. An entry is expected for each number from 0 to 8.
            for (int tool = 8; tool >= 0; --tool) {
                ToolPaletteEntry *entry = m_palette.value(tool);
                if (!entry->available || entry->isCurrent)
                    continue;
                entry->iconOpacity = 0.0f;
                // One icon width to the left, fully transparent: the state from which the opening
                // animation starts.
                entry->xOffset = entry->xOffsetTarget = -s;
                // Rows are one icon plus 5 pixels apart. With icons of 40 and a margin of 10, row
                // 0 starts at 35 and row 3 at 146.
                entry->y = k * (s + 5) + e + 25;
                --k;
            }
            m_gestures.paletteAnimationStart = QDateTime::currentMSecsSinceEpoch();
            m_host.startPaletteAnimation();
        }
        return;
    }
    // Leaves the palette to the right of the corner, to the right of the toggles, or below the
    // last row. The lower limit fits eight rows, the most there can be beside the current tool:
    // row 7 starts at 7 * s + e + 60 and is s high.
    if ((topBand && x >= e + 20) || (!topBand && x > s + g + 25) || y > 8 * s + e + 60) {
        closePalette();
        return;
    }
    // Opacities are left to the animation while it runs.
    if (m_gestures.paletteOpening || m_gestures.paletteClosing)
        return;
    for (ToolPaletteEntry *entry : std::as_const(m_palette)) {
        if (entry->isCurrent)
            continue;
        entry->iconOpacity = (20 < x && x < s + 20 && entry->y < y && y < entry->y + s) ? 1.0f : 0.85f;
        // Centres the smaller toggle beside its icon: icons of 40 and toggles of 20 give an offset
        // of 10.
        const int t = (s - g) / 2 + entry->y;
        entry->toggleOpacity = (s + 25 < x && x < s + g + 25 && t < y && y < t + g) ? 1.0f : 0.85f;
    }
    m_view.markDirty();
}

// Uses the same rectangles as paletteHover, so what lights up is what a click hits; the two have
// to be changed together. A click between the icons returns false and has no effect.
bool FhViewerEditing::paletteClick(int x, int y)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    const int s = m_view.paletteIconSize(), g = m_view.paletteToggleSize();
    for (int tool = 8; tool >= 0; --tool) {
        ToolPaletteEntry *entry = m_palette.value(tool);
        if (!entry->available || entry->isCurrent)
            continue;
        if (20 < x && x < s + 20 && entry->y < y && y < entry->y + s) {
            m_view.setViewerTool(tool);
            // The selection is dropped along with the tool change.
            if (p)
                p->setActivePanoramaElement(nullptr, true);
            m_view.markDirty();
            return true;
        }
        const int t = (s - g) / 2 + entry->y;
        // Not each tool can be shown in all tools, so the toggle area counts only where the tool
        // offers it. Switching it changes what shownHere answers for that kind.
        if (m_view.viewerTool(tool)->hasVisibilityToggle() && s + 25 < x && x < s + g + 25 && t < y && y < t + g) {
            m_view.setShownInAllTools(tool, !entry->showInAllTools);
            return true;
        }
    }
    return false;
}

void FhViewerEditing::leaveEvent(QEvent *event)
{
    // Once the pointer is outside, no more moves arrive that could close the palette through
    // paletteHover.
    closePalette();
    m_host.navigate(event);
}

// ---- keys -----------------------------------------------------------------------------------

void FhViewerEditing::keyPressEvent(QKeyEvent *event)
{
    // Handles deleting, Escape and the three viewer shortcuts; other keys go to the navigation.
    // Escape and the shortcuts are used up here even when their conditions do not hold.
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    const int key = event->key();
    const int editorProjection = p ? p->currentProjection() : 0;
    // Leveling and set-north work by dragging in the panorama and are limited to these two
    // projections; without a project the first of them is assumed.
    const bool plainView = editorProjection == 0 || editorProjection == 4;
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (!p)
            return;
        FhPanoramaElement *el = p->activePanoramaElement();
        // Doubles as the permission to delete: an element kind without a text here is deselected
        // but not removed.
        QString text;
        if (el) {
            switch (el->elementKind()) {
            case PanoramaElementPatch: text = FhPanoramaViewer::tr("Delete Patch"); break;
            case PanoramaElementPointHotspot: text = FhPanoramaViewer::tr("Delete Point Hotspot"); break;
            case PanoramaElementPolyHotspot: text = FhPanoramaViewer::tr("Delete Polygon Hotspot"); break;
            case PanoramaElementSound: text = FhPanoramaViewer::tr("Delete Pinned Audio"); break;
            case PanoramaElementImage: text = FhPanoramaViewer::tr("Delete Pinned Image"); break;
            case PanoramaElementVideo: text = FhPanoramaViewer::tr("Delete Pinned Video"); break;
            case PanoramaElementWebElement: text = FhPanoramaViewer::tr("Delete Pinned Web Element"); break;
            case PanoramaElementLensflare: text = FhPanoramaViewer::tr("Delete Pinned Lens Flare"); break;
            case PanoramaElementNone: text = FhPanoramaViewer::tr("Delete Pinned Media Element"); break;
            default: break;
            }
        }
        if (!text.isEmpty() && m_view.currentNode()) {
            if (el->elementKind() == PanoramaElementVideo) {
                auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(el);
                // The cached poster frame belongs to the video being deleted, so its file goes
                // too. The path has to be worked out while the element is still available.
                const QFileInfo temp =
                    posterFrameCacheFile(m_view.currentNode()->expandFilename(media->filename(), true));
                if (temp.exists())
                    QFile::remove(temp.absoluteFilePath());
            }
            // Deselected before the signal, so that the project no longer points at the element
            // when it is removed.
            p->setActivePanoramaElement(nullptr, true);
            emit m_view.signalDeletePanoramaElement(m_view.currentNode(), text, el);
        }
        p->setActivePanoramaElement(nullptr, true);
        m_view.markDirty();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (m_view.mapToolMode())
            emit m_view.signalCancelMapTool();
        // Escape finishes a polygon, it does not throw it away: with three or more vertices it is
        // kept.
        if (m_drag.editMode == m_view.DrawPolygon)
            finishPolygon();
        return;
    }
    if (key == keyOf(QStringLiteral("Viewer_Level"))) {
        // A held key repeats its press event. The test for blocked navigation lets the first one
        // through, so the saved leveling is not overwritten by values from the middle of a drag.
        if (!m_view.navigationBlocked && !m_view.isFlatPanorama() && plainView) {
            m_host.holdNavigation();
            m_gestures.levelPitchSaved = m_view.levelPitch;
            m_gestures.levelRollSaved = m_view.levelRoll;
            m_view.markDirty();
        }
        return;
    }
    if (key == keyOf(QStringLiteral("Viewer_SetNorth"))) {
        if (!m_gestures.setNorthKeyDown && !m_view.isFlatPanorama() && plainView) {
            m_gestures.setNorthKeyDown = true;
            m_view.markDirty();
        }
        return;
    }
    if (key == keyOf(QStringLiteral("Viewer_TurnAround"))) {
        m_view.setPan(m_view.pan() + 180.0);
        return;
    }
    m_host.navigate(event);
}

void FhViewerEditing::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == keyOf(QStringLiteral("Viewer_Level"))) {
        // Key repeat can send release events while the key is still down; reacting to them would
        // end the leveling mode in mid-drag.
        if (m_view.navigationBlocked && !event->isAutoRepeat()) {
            m_host.unblockNavigation();
            // Returns to the last recorded leveling. A finished drag has already updated these
            // values in mouseReleaseEvent, so what is undone here is a drag whose button is still
            // down.
            m_view.setLeveling(m_gestures.levelPitchSaved, m_gestures.levelRollSaved);
            m_host.settleView();
            emit m_view.changed();
            m_view.markDirty();
        }
        return;
    }
    if (key == keyOf(QStringLiteral("Viewer_SetNorth"))) {
        m_gestures.setNorthKeyDown = false;
        m_view.markDirty();
        return;
    }
    m_host.navigate(event);
}

// Without the focus the release of a held key would not arrive, and the view would stay in
// leveling or set-north mode, so both are ended here.
void FhViewerEditing::focusOutEvent(QFocusEvent *event)
{
    m_host.unblockNavigation();
    m_gestures.setNorthKeyDown = false;
    m_host.navigate(event);
}

// ---- double-click ---------------------------------------------------------------------------

void FhViewerEditing::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click on an element opens its properties; anywhere else the current tool decides.
    // Polygons are not among the elements tested, so a double click inside one goes to the tool.
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (m_gestures.paletteOpen || m_view.mapToolMode() || m_view.animationPlaying() || !p)
        return;
    if (!m_view.isEditingPossible())
        return;
    if (!m_view.currentNode()) {
        m_host.navigate(event);
        return;
    }
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool flat = m_view.isFlatPanorama();
    for (FhPanoramaElement *el : m_view.currentNode()->elements()) {
        bool hit = false;
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(el))
            hit = isNearScreenPoint(patch->pan(), patch->tilt(), x, y, 23.0, false, !patch->applyAfterLevelling());
        else if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el))
            hit = hitPointHotspot(hs, x, y, flat);
        else if (auto *pinned = qobject_cast<FhPanoramaElementPinned *>(el))
            hit = isNearScreenPoint(pinned->pan(), pinned->tilt(), x, y, 23.0, flat, false);
        if (hit) {
            emit m_view.signalOpenProperties(false);
            return;
        }
    }
    double cp = 0, ct = 0;
    pointerPosition(x, y, false, cp, ct);
    // The view's pan runs on past a turn; what is stored is one turn's angle.
    if (!flat)
        cp = normalizePan(cp);
    // A flat image has positions instead of angles, so its pan was left unwrapped above, whereas
    // 370 in a panorama is the same direction as 10. A tool that returns true passes the event on
    // to the navigation.
    if (m_view.currentViewerTool()->doubleClick(event, cp, ct))
        m_host.navigate(event);
}

// ---- element tooltips ---------------------------------------------------------------------

bool FhViewerEditing::showElementTooltip(int x, int y, const QPoint &globalPos)
{
    // Shows the info widget of the topmost visible element under the pointer and returns whether
    // there was one, with the same gates as hovering.
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!p || !m_view.currentNode())
        return false;
    const bool flat = m_view.isFlatPanorama();
    FhPanoramaElementPolyHotspot *polyUnder = m_view.polygonHotspotAt(x, y);
    const QList<FhPanoramaElement *> elements = m_view.currentNode()->elements();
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
        // An element without an info widget does not block the ones beneath it; the search goes
        // on.
        if (!tip)
            continue;
        // The previous tooltip goes before the new one is remembered, as there is one place to
        // keep it.
        m_view.hideTooltip();
        tip->move(globalPos + QPoint(20, 20));
        tip->show();
        m_gestures.elementTooltip = tip;
        // From here on the next mouse move starts the timer that hides the tooltip.
        m_gestures.tooltipVisible = true;
        return true;
    }
    return false;
}

// After a corner has been dragged, finds the pose whose corners fit the four dragged directions
// best, writes it to the medium and reports the change. Without exactly four corners there is
// nothing to fit and nothing is changed.
void FhViewerEditing::runMediaOptimizer(FhPanoramaElementPinnedMedia *el)
{
    const HlvPanoramaProjectSPtr p = m_view.project().toStrongRef();
    if (!p || !p->currentNode() || !el || el->corners().size() != 4)
        return;
    // The state before the fit, for the signal below; it must be copied before the setters run.
    auto *old = new FhPanoramaElementPinnedMedia(*el);
    FhOptimizerMediaElement values;
    for (int i = 0; i < 4; ++i) {
        double v[3];
        // The corners become unit vectors, so the fit works with directions and is not troubled by
        // the jump where the pan wraps round.
        panTiltToVector(v, el->corners().at(i)->pan, el->corners().at(i)->tilt, 1.0);
        values.targetCorners[size_t(i)] = {v[0], v[1], v[2]};
    }
    values.mediaSize = QSizeF(el->size());
    // The present pose is the starting point of the search, so after a small corner move the
    // result lies close by.
    values.pan = el->pan();
    values.tilt = el->tilt();
    // A medium without a field of view would start the fit from a plane of no size, so 90 degrees
    // stand in.
    values.fov = el->fov() > 0 ? el->fov() : 90.0;
    values.rotX = el->rotX();
    values.rotY = el->rotY();
    values.rotZ = el->rotZ();
    // The medium keeps a percentage, the optimiser a factor: 120 goes in as 1.2 and is multiplied
    // by 100 again on the way back.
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
    case PanoramaElementImage: text = FhPanoramaViewer::tr("Adjust Pinned Image Corner"); break;
    case PanoramaElementVideo: text = FhPanoramaViewer::tr("Adjust Pinned Video Corner"); break;
    case PanoramaElementWebElement: text = FhPanoramaViewer::tr("Adjust Pinned Web Element Corner"); break;
    default: break;
    }
    // Other kinds keep an empty undo text; the change is still recorded.
    emit m_view.signalModifyPanoramaElement(p->currentNode(), text, old, el,
                                            code(MediaCorner0 + m_drag.dragCornerIndex));
    // The old state is ours and goes once the signal has returned; receivers have to copy what
    // they need from it.
    delete old;
}
