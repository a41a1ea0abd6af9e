/*
 * Keeps the view's pan, tilt and fov, and turns input into movement. Mouse handlers and the zoom
 * keys mostly record state, which stepNavigation turns into view changes; a 20 ms timer drives
 * timed moves and projection changes. Code that changes the view writes currentView and usually
 * targetView with it, runs applyLimits and emits changed. Repaints are requested through
 * markDirty, which merges requests until the dirty flag is cleared.
 */
#include "glpanoviewer.h"

#include "fhgeometry.h"
#include "fhsettings.h"
#include "fhvideopanoramaqt6.h"
#include "glpanoloadworker.h"
#include "glpanoviewerpainterequicyl.h"
#include "glpanoviewerpainterflat.h"
#include "glpanoviewerpainterremap.h"
#include "xfmremapactioncombine.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace {

// setFov, zoomBy and the timed moves drop a fov at or below this value and keep the previous one.
constexpr double MinStoredFov = 5e-7;
constexpr int TimerInterval = 20;
constexpr int MoveDurationMs = 170;

// Paces the texture statistic over all viewers; unlocked on purpose.
int navigationStepCounter = 0;

bool readInvertWheel()
{
    return FhSettings::value(FhSettingKeys::viewer::invertwheel);
}

} // namespace

FhVideoPanorama *createVideoPanorama()
{
    return new FhVideoPanoramaQt6;
}

// Pan 0, tilt 0 gives (0, 0, -r), straight ahead along negative z; pan 90 gives (-r, 0, 0), so a
// growing pan turns left.
double panTiltToVector(double out[3], double pan, double tilt, double r)
{
    const double p = pan * M_PI / 180.0;
    const double t = tilt * M_PI / 180.0;
    out[0] = -r * std::sin(p) * std::cos(t);
    out[1] = r * std::sin(t);
    out[2] = -r * std::cos(p) * std::cos(t);
    return out[2];
}

double normalizeVector(double &x, double &y, double &z)
{
    const double l = std::sqrt(x * x + y * y + z * z);
    if (l != 0.0) {
        x /= l;
        y /= l;
        z /= l;
    }
    return l;
}

GlPanoViewer::GlPanoViewer(QWidget *parent)
    : QOpenGLWidget(parent, Qt::WindowFlags()), m_overlay(std::make_unique<GlOverlayPrimitives>(*this)),
      m_mapping(std::make_unique<GlViewMapping>(*this))
{
    // With deleteLater as the deleter, dropping the last reference only schedules the deletion for
    // the event loop.
    m_videoPanorama = QSharedPointer<FhVideoPanorama>(createVideoPanorama(), &QObject::deleteLater);
    m_videoPanorama->setViewer(this);
    setFocusPolicy(Qt::StrongFocus);
    connect(&timer, &QTimer::timeout, this, &GlPanoViewer::onTimer);
    timer.start(TimerInterval);
    emptyPanorama = HlvPanorama::emptyPanorama();
    invertWheel = readInvertWheel();
    remapPainter = new GlPanoViewerPainterRemap(this);
    equiCylPainter = new GlPanoViewerPainterEquiCyl(this);
    flatPainter = new GlPanoViewerPainterFlat(this);
}

GlPanoViewer::~GlPanoViewer()
{
    // The video object is deleted later; frames still queued for it must not
    // reach this view any more.
    if (m_videoPanorama)
        m_videoPanorama->setViewer(nullptr);
    if (auto *video = qobject_cast<FhVideoPanoramaQt6 *>(m_videoPanorama.data()))
        video->close();
    // The worker reads faceCaches, so it has to finish before the textures are freed and the
    // members go. It checks stop between faces, so wait() lasts at most about one tile read or one
    // 10 ms sleep. Deleting a QThread that still runs would abort the program.
    if (loadWorker) {
        loadWorker->stop = true;
        loadWorker->wait();
        delete loadWorker;
        loadWorker = nullptr;
    }
    timer.stop();
    freeAllTextures();
    delete remapPainter;
    delete equiCylPainter;
    delete flatPainter;
    remapPainter = nullptr;
    equiCylPainter = nullptr;
    flatPainter = nullptr;
}

int GlPanoViewer::fovMode() const
{
    return 1;
}

void GlPanoViewer::setVideoTime(double seconds)
{
    videoTime = seconds;
}

void GlPanoViewer::updateViewer() {}

bool GlPanoViewer::isFlatPanorama() const
{
    QSharedPointer<HlvPanorama> p = panorama.toStrongRef();
    return p && p->panoramaType() == HlvPanorama::TypeFlat;
}

// The stored pan may lie outside one turn, because the arrow keys add to it without wrapping;
// angles are therefore normalised on reading. A flat picture has no turn to wrap, so its value is
// returned as stored.
double GlPanoViewer::pan() const
{
    return isFlatPanorama() ? currentView.pan : normalizePan(currentView.pan);
}

void GlPanoViewer::setPan(double value)
{
    if (!isFlatPanorama())
        value = normalizePan(value);
    setPanUnwrapped(value);
}

void GlPanoViewer::setPanUnwrapped(double value)
{
    if (value == currentView.pan)
        return;
    // Both views are set together; if the target kept its old value, the easing in stepNavigation
    // would pull the view back to it.
    currentView.pan = targetView.pan = value;
    applyLimits();
    emit changed();
}

void GlPanoViewer::setTilt(double value)
{
    if (value == currentView.tilt)
        return;
    currentView.tilt = targetView.tilt = value;
    applyLimits();
    emit changed();
}

void GlPanoViewer::setFov(double value, bool skipLimits)
{
    // The negated comparison also turns away NaN, which a plain "value <= MinStoredFov" would let
    // through.
    if (!(value > MinStoredFov) || value == currentView.fov)
        return;
    currentView.fov = targetView.fov = value;
    if (!skipLimits)
        applyLimits();
    emit changed();
}

void GlPanoViewer::setPanLimits(double min, double max)
{
    limitMin.pan = min;
    limitMax.pan = max;
    applyLimits();
}

void GlPanoViewer::setTiltLimits(double min, double max)
{
    limitMin.tilt = min;
    limitMax.tilt = max;
    applyLimits();
}

void GlPanoViewer::setFovLimits(double min, double max, bool minInPixels)
{
    limitMin.fov = min;
    limitMax.fov = max;
    minFovInPixels = minInPixels;
    applyLimits();
}

void GlPanoViewer::setLeveling(double pitch, double roll)
{
    levelPitch = pitch;
    levelRoll = roll;
    emit changed();
}

void GlPanoViewer::setCheckLimitsEnabled(bool value)
{
    // This slot and the next one write the same flag with opposite sense, so a checkbox of either
    // meaning can be connected. Switching the limits on pulls the current view in at once, but
    // only after OpenGL is initialised; switching them off leaves the view where it is.
    checkLimits = value;
    if (value && glInitialized) {
        applyLimits();
        emit changed();
    }
}

void GlPanoViewer::setCheckLimitsDisabled(bool value)
{
    checkLimits = !value;
    if (!value && glInitialized) {
        applyLimits();
        emit changed();
    }
}

void GlPanoViewer::setGammaExposure(double g, double e)
{
    gamma = g;
    exposure = e;
    markDirty();
}

void GlPanoViewer::emitVideoPanoTimeChanged(double time)
{
    emit videoPanoTimeChanged(time);
}

// The setting is cached in invertWheel, so a change takes effect for wheelEvent only after this
// call.
void GlPanoViewer::readWheelSetting()
{
    invertWheel = readInvertWheel();
}

bool GlPanoViewer::hasVideoPanorama() const
{
    return m_videoPanorama && m_videoPanorama->isSupported() && !m_videoPanorama->source().isEmpty();
}

bool GlPanoViewer::isVideoPanoramaLoaded() const
{
    return m_videoPanorama && m_videoPanorama->isMediaLoaded();
}

// Ratio of the window height to the extent the fov is measured along. A 1600x900 window gives
// 900/1600 = 0.5625 for the horizontal measure and about 0.49 for the diagonal one. An empty
// window gives 1, which avoids a division by zero.
double GlPanoViewer::fovModeFactor() const
{
    const double w = width();
    const double h = height();
    switch (fovMode()) {
    case 1:
        return w > 0.0 ? h / w : 1.0;
    case 2: {
        const double d = std::sqrt(w * w + h * h);
        return d > 0.0 ? h / d : 1.0;
    }
    default:
        return 1.0;
    }
}

double GlPanoViewer::verticalFov() const
{
    if (isFlatPanorama())
        return currentView.fov;
    const double k = fovModeFactor();
    const double v = convertFov(currentView.fov, projection, k);
    // During a projection change the two vertical angles are mixed linearly: a blend of 0.25 takes
    // three quarters of the old projection's angle and one quarter of the new one's.
    if (previousProjection != 0 && projectionBlend < 1.0) {
        const double p = convertFov(currentView.fov, previousProjection, k);
        return (1.0 - projectionBlend) * p + projectionBlend * v;
    }
    return v;
}

// With minFovInPixels, limitMin.fov is not an angle but the number of screen pixels one image
// pixel may cover, at least 0.01. In a 1000 pixel high window with limit 1, a 2000 pixel cube face
// gives 2*atan(0.5), about 53 degrees; a 4000 pixel high image, counted as 180 degrees, gives 45.
// Without a known image height the plain limit stays. The result never exceeds the maximum fov.
double GlPanoViewer::minimumFov() const
{
    double m = limitMin.fov;
    QSharedPointer<HlvPanorama> p = panorama.toStrongRef();
    if (p && minFovInPixels) {
        const double d = std::max(limitMin.fov, 0.01);
        const double hPixels = height();
        if (p->panoramaType() == HlvPanorama::TypeCubeFaces) {
            const double c = p->faces[0] ? p->faces[0]->height() : 0;
            if (c > 0.0)
                m = 2.0 * std::atan(hPixels / (d * c)) * 180.0 / M_PI;
        } else {
            const double c = p->primaryImage() ? p->primaryImage()->height() : 0;
            if (c > 0.0)
                m = hPixels / d * 180.0 / c;
        }
    }
    return std::min(limitMax.fov, m);
}

// Clamps currentView in place and does nothing without a panorama. It emits changed only when
// clampViews alters the fov; pan and tilt are written back without a signal, so callers that moved
// them emit their own.
void GlPanoViewer::applyLimits()
{
    QSharedPointer<HlvPanorama> p = panorama.toStrongRef();
    if (!p)
        return;
    const bool flat = p->panoramaType() == HlvPanorama::TypeFlat;
    double &fov = currentView.fov;
    if (fov > 1000000.0)
        fov = 1000000.0;
    else if (fov < 1e-10)
        fov = 1e-10;
    const bool blending = previousProjection != 0 && projectionBlend < 1.0;
    if (!flat) {
        const double cap = (projection == 0 || projection == 4) ? 175.0 : projection == 9 ? 359.0 : 3600.0;
        // These caps hold even with limit checking off or during a projection change, as they come
        // before the early return. Flat pictures skip both the caps and that return, so they are
        // clamped regardless of checkLimits.
        if (projection == 0 || projection == 4 || projection == 9 || projection == 12)
            fov = std::min(fov, cap);
        if (!checkLimits || blending)
            return;
    }
    const double minFov = minimumFov();
    if (minFov > fov)
        fov = minFov;
    const double aspect = height() > 0 ? double(width()) / height() : 1.0;
    double maxFov = limitMax.fov;
    // This projection is also bounded by the window's shape: at 1600x800 the aspect is 2, the
    // candidates are 720 and 180, and the fov stops at 180 unless limitMax.fov is smaller.
    if (projection == 12)
        maxFov = std::min({limitMax.fov, 360.0 * aspect, 360.0 / aspect});
    if (flat)
        maxFov = 1000000.0;
    // The clamp works on a copy whose fov is the vertical angle, not the stored measure. For
    // panoramas that are not flat, the result must be converted back with 1/k below before it is
    // compared or stored.
    HlvPanoramaView working;
    working.pan = currentView.pan;
    working.tilt = currentView.tilt;
    working.fov = verticalFov();
    HlvPanoramaView minView{limitMin.pan, limitMin.tilt, limitMin.fov, 0.0};
    HlvPanoramaView maxView{limitMax.pan, limitMax.tilt, maxFov, 0.0};
    p->clampViews(working, minView, maxView, aspect, false);
    if (flat) {
        if (working.fov > MinStoredFov && working.fov != currentView.fov) {
            currentView.fov = targetView.fov = working.fov;
            emit changed();
        }
    } else {
        const double k = fovModeFactor();
        double f = convertFov(working.fov, projection, 1.0 / k);
        if (blending)
            f = (1.0 - projectionBlend) * convertFov(working.fov, previousProjection, 1.0 / k) + projectionBlend * f;
        if (f > MinStoredFov && f != currentView.fov) {
            currentView.fov = targetView.fov = f;
            emit changed();
        }
    }
    currentView.pan = working.pan;
    currentView.tilt = working.tilt;
}

// Sets the projection pair and the blend between them; a previous projection of 0 means there is
// nothing to blend from. A new pair rebuilds the remap painter's chain, while a new blend alone
// only updates the factor, which keeps the ticks of a transition cheap.
void GlPanoViewer::setProjection(int p, int previous, double blend)
{
    if (p != projection || previous != previousProjection) {
        // Projection 0 is stored as 4, so after a call with 0 the member reads 4.
        projection = p == 0 ? 4 : p;
        previousProjection = previous;
        QSharedPointer<HlvPanorama> bound = panorama.toStrongRef();
        if (bound && remapPainter) {
            if (context()) {
                makeCurrent();
                remapPainter->setPanorama(bound);
            } else {
                // No context to build programs in: the chain is rebuilt now
                // for the screen mapping, the programs on the first paint.
                remapPainter->tileProgram.reset();
                remapPainter->cubeProgram.reset();
                remapPainter->buildChain(remapPainter->remapContext, bound.data());
                remapPainter->remapContext.splitIntoBlocks();
            }
        }
    }
    // Brings the blend into 0 to 1: negative values become 0, and NaN fails the first comparison
    // and becomes 1.
    blend = blend < 1.0 ? blend : 1.0;
    if (!(blend > 0.0))
        blend = 0.0;
    if (blend == projectionBlend)
        return;
    projectionBlend = blend;
    if (remapPainter) {
        // Only a combining step takes a factor; with any other destination step just the stored
        // blend changes.
        if (auto *combine = dynamic_cast<XfmRemapActionCombine *>(remapPainter->destinationStep()))
            combine->setFactor(float(blend));
    }
}

// Only records the goal; stepProjectionTransition carries it out over the following timer ticks.
// Asking for the current projection is ignored and does not cancel a change that is already under
// way.
void GlPanoViewer::animateToProjection(int p)
{
    if (p != projection)
        targetProjection = p;
}

// ---- navigation --------------------------------------------------------------------------

void GlPanoViewer::markDirty()
{
    // While the flag is up further calls return at once, so many changes between two paints cost
    // one update().
    if (dirty)
        return;
    dirty = true;
    update();
}

void GlPanoViewer::keyPressEvent(QKeyEvent *event)
{
    const double step = (event->modifiers() & Qt::ShiftModifier) ? 10.0 : 1.0;
    switch (event->key()) {
    case Qt::Key_Left:
        setPanUnwrapped(currentView.pan + step);
        break;
    case Qt::Key_Right:
        setPanUnwrapped(currentView.pan - step);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const double t = currentView.tilt + (event->key() == Qt::Key_Up ? step : -step);
        if (t != currentView.tilt) {
            currentView.tilt = targetView.tilt = t;
            applyLimits();
            emit changed();
        }
        break;
    }
    // The zoom keys only raise a flag; stepNavigation then zooms one step per call for as long as
    // it stays up.
    case Qt::Key_Plus:
        zoomInKey = true;
        break;
    case Qt::Key_Minus:
        zoomOutKey = true;
        break;
    case Qt::Key_Control:
    case Qt::Key_Shift:
        break;
    case Qt::Key_0:
        qDebug() << pan() << "," << currentView.tilt << "," << verticalFov() << " - " << width() << "x" << height();
        break;
    default:
        event->ignore();
        break;
    }
    markDirty();
}

void GlPanoViewer::keyReleaseEvent(QKeyEvent *)
{
    // Releasing any key ends both zooms, since the handler does not look at which key it was.
    zoomInKey = false;
    zoomOutKey = false;
    markDirty();
}

void GlPanoViewer::mousePressEvent(QMouseEvent *event)
{
    QOpenGLWidget::mousePressEvent(event);
    // A press cancels a running timed move, which would otherwise go on overwriting the view under
    // the drag.
    moveActive = false;
    dragPanDelta = 0.0;
    pressPos = mousePos = event->position().toPoint();
    // buttons() reports all buttons held, so pressing the right one during a left drag lands here
    // too. The press point and the start view are then retaken together, which keeps the drag
    // consistent.
    if (event->buttons() & Qt::LeftButton) {
        leftButtonDown = true;
        targetView = dragStartView = currentView;
    }
    if (event->buttons() & Qt::RightButton)
        rightButtonDown = true;
    markDirty();
}

void GlPanoViewer::mouseMoveEvent(QMouseEvent *event)
{
    QOpenGLWidget::mouseMoveEvent(event);
    mousePos = event->position().toPoint();
    // Shift locks the drag to its larger axis, measured from the press point: 30 pixels across and
    // 10 down becomes a purely horizontal drag. On a tie the vertical movement is kept.
    if (event->modifiers() & Qt::ShiftModifier) {
        if (std::abs(mousePos.x() - pressPos.x()) > std::abs(mousePos.y() - pressPos.y()))
            mousePos.setY(pressPos.y());
        else
            mousePos.setX(pressPos.x());
    }
    markDirty();
}

void GlPanoViewer::mouseReleaseEvent(QMouseEvent *event)
{
    QOpenGLWidget::mouseReleaseEvent(event);
    // Only the button flags are cleared; momentumFrames keeps its count, so the view glides on
    // after the release.
    leftButtonDown = false;
    rightButtonDown = false;
}

void GlPanoViewer::wheelEvent(QWheelEvent *event)
{
    // The wheel is ignored during a projection change, because stepProjectionTransition is
    // adjusting the fov itself.
    if (targetProjection != 0)
        return;
    QOpenGLWidget::wheelEvent(event);
    const QPoint delta = event->angleDelta();
    // angleDelta counts eighths of a degree, so the usual notch of 120 gives 120/8/15 = 1. A
    // horizontal notch thus pans by one degree, and a vertical one zooms by ten steps; invertWheel
    // affects only the zoom.
    const double h = qRound(delta.x() / 8.0) / 15.0;
    const double v = qRound(delta.y() / 8.0) / 15.0;
    if (currentView.pan + h != currentView.pan) {
        currentView.pan = targetView.pan = currentView.pan + h;
        applyLimits();
        emit changed();
    }
    zoomBy((invertWheel ? -1.0 : 1.0) * v * 10.0);
    applyLimits();
    markDirty();
}

// Scales the fov exponentially, so equal steps feel alike at any zoom; positive steps widen the
// view. The cosine damps the step for wide views: from 60 degrees, ten steps give
// 60*exp(0.866*10/90), about 66.1. Above 90 degrees the damping stays at its 90 degree value.
void GlPanoViewer::zoomBy(double steps)
{
    const double f = currentView.fov;
    const double g = f * std::exp(std::cos(std::min(f, 90.0) * M_PI / 360.0) * steps / 90.0);
    if (g > MinStoredFov && g != f) {
        currentView.fov = targetView.fov = g;
        applyLimits();
        emit changed();
    }
}

void GlPanoViewer::startMoveTo(double toPan, double toTilt, double toFov)
{
    moveToView = GlViewRecord{toPan, toTilt, toFov, 0.0};
    double dp = toPan - currentView.pan;
    // Takes the short way round: from pan 170 to -170 the difference of -340 becomes 20. Only one
    // turn is corrected, so the two pans should lie less than a turn and a half apart.
    if (dp < -180.0)
        dp += 360.0;
    if (dp > 180.0)
        dp -= 360.0;
    // 170 ms at a 20 ms interval makes n = 8.5. onTimer applies eight such steps, up to 160 ms,
    // and the ninth tick at 180 ms sets the exact target.
    const double n = double(MoveDurationMs) / timer.interval();
    moveStep = GlViewRecord{dp / n, (toTilt - currentView.tilt) / n, (toFov - currentView.fov) / n, 0.0};
    moveElapsedMs = 0;
    moveActive = true;
}

// Advances dragging, gliding and zoom keys by one step and returns whether any of them was active.
// Distances and speeds are per call, not per unit of time, so the pace follows how often it is
// called.
bool GlPanoViewer::stepNavigation()
{
    bool moved = false;
    if (leftButtonDown && !navigationBlocked) {
        const double w = width();
        const double h = height();
        if (dragMode) {
            // The pointer keeps its spot on the picture only with the vertical angle
            // the view draws with, whichever way the stored angle is measured.
            const double a = std::min(verticalFov(), 120.0);
            const double t = std::tan(a * M_PI / 360.0);
            // The focal length in pixels: a 1000 pixel high window at 90 degrees gives 500, so a
            // pointer 500 pixels beside the centre looks 45 degrees to the side.
            const double f = h / (2.0 * t);
            const double px = pressPos.x() - w / 2.0, py = pressPos.y() - h / 2.0;
            const double mx = mousePos.x() - w / 2.0, my = mousePos.y() - h / 2.0;
            const double a0 = std::atan(px / f), b0 = std::atan(py / std::sqrt(px * px + f * f));
            const double a1 = std::atan(mx / f), b1 = std::atan(my / std::sqrt(mx * mx + f * f));
            double u = (a1 - a0) * 180.0 / M_PI;
            // dragPanDelta is the angle from the previous step, reset to 0 on each press. Shifting
            // u by whole turns until it lies within 180 degrees of it prevents a jump the long way
            // round.
            const double d = dragPanDelta;
            while (d - u < -180.0)
                u -= 360.0;
            while (d - u > 180.0)
                u += 360.0;
            dragPanDelta = u;
            // While the button is held, dragMomentum is the distance still missing to where the
            // drag wants the view. It is recomputed from the start view each step, so errors do
            // not add up.
            dragMomentum.pan = dragStartView.pan - currentView.pan + u;
            dragMomentum.tilt = dragStartView.tilt + (b1 - b0) * 180.0 / M_PI - currentView.tilt;
        } else {
            const double dx = mousePos.x() - pressPos.x();
            const double dy = mousePos.y() - pressPos.y();
            // In this mode the pointer's distance from the press point sets a speed. In a 1000
            // pixel wide window at 90 degrees or more, g is 0.009, so holding the pointer 100
            // pixels away moves the target by 0.9 degrees per step. Narrower views move more
            // slowly.
            const double g = std::min(90.0, verticalFov()) / (w * 10.0);
            targetView.pan -= dx * g;
            targetView.tilt -= dy * g;
        }
        // Refilled on every step of the drag, so up to 100 more steps of gliding or easing follow
        // the release.
        momentumFrames = 100;
    }
    if (momentumFrames > 0) {
        const int before = momentumFrames--;
        if (!dragMode || navigationBlocked) {
            // Each step closes a tenth of the remaining gap, which alone would never reach the
            // target; the last frame therefore jumps the small rest.
            if (before == 1) {
                currentView.pan = targetView.pan;
                currentView.tilt = targetView.tilt;
            } else {
                currentView.pan += (targetView.pan - currentView.pan) * 0.1;
                currentView.tilt += (targetView.tilt - currentView.tilt) * 0.1;
            }
            applyLimits();
        } else {
            // Half the distance is covered per step. After the release it is no longer recomputed
            // but shrinks by a tenth each time, so a momentum of 2 moves the view by 1, 0.9, 0.81
            // and so on, about 10 degrees in all.
            const double p = currentView.pan + dragMomentum.pan * 0.5;
            if (p != currentView.pan) {
                currentView.pan = targetView.pan = p;
                applyLimits();
                emit changed();
            }
            const double t = currentView.tilt + dragMomentum.tilt * 0.5;
            if (t != currentView.tilt) {
                currentView.tilt = targetView.tilt = t;
                applyLimits();
                emit changed();
            }
            dragMomentum.pan *= 0.9;
            dragMomentum.tilt *= 0.9;
            dragMomentum.fov *= 0.9;
            dragMomentum.roll *= 0.9;
            applyLimits();
            // Keeps the target on the view, so a switch to the easing branch, for instance when
            // navigation becomes blocked, does not pull it back.
            targetView = currentView;
        }
        moved = true;
    }
    if (targetProjection == 0) {
        if (zoomInKey) {
            zoomBy(-1.0);
            moved = true;
        }
        if (zoomOutKey) {
            zoomBy(1.0);
            moved = true;
        }
    }
    // True on every twelfth call, counted over all viewers together. The easing branch above emits
    // no signal for pan and tilt itself, so listeners learn of that movement here.
    if (navigationStepCounter++ > 10) {
        navigationStepCounter = 0;
        if (moved)
            emit changed();
        textureCount = countTextures();
    }
    return moved;
}

void GlPanoViewer::onTimer()
{
    // A raised paintChanged asks for one repaint on the next tick. Otherwise the countdown raises
    // it after 60 ticks, about 1.2 seconds, so an idle view is still repainted now and then. With
    // a video texture present, this path repaints only during a glide.
    if (paintChanged) {
        paintChanged = false;
        if (videoTexture == 0 || momentumFrames > 0)
            markDirty();
    } else if (--idleCountdown <= 0) {
        idleCountdown = 60;
        paintChanged = true;
    }
    if (moveActive) {
        moveElapsedMs += timer.interval();
        auto setPanValue = [this](double v) {
            if (v != currentView.pan) {
                currentView.pan = targetView.pan = v;
                applyLimits();
                emit changed();
            }
        };
        auto setTiltValue = [this](double v) {
            if (v != currentView.tilt) {
                currentView.tilt = targetView.tilt = v;
                applyLimits();
                emit changed();
            }
        };
        auto setFovValue = [this](double v) {
            if (v != currentView.fov && v > MinStoredFov) {
                currentView.fov = targetView.fov = v;
                applyLimits();
                emit changed();
            }
        };
        if (moveElapsedMs <= MoveDurationMs) {
            setPanValue(currentView.pan + moveStep.pan);
            setTiltValue(currentView.tilt + moveStep.tilt);
            setFovValue(currentView.fov + moveStep.fov);
        } else {
            // Setting the target itself at the end removes rounding errors and the half step left
            // over from n = 8.5.
            setPanValue(moveToView.pan);
            setTiltValue(moveToView.tilt);
            setFovValue(moveToView.fov);
            moveActive = false;
        }
        markDirty();
    }
    stepProjectionTransition();
}

// Runs a projection change in phases, one step per tick: shrink the fov until both projections can
// show it, switch with blend 0, raise the blend to 1, then drop the previous projection and clear
// the target. A target of 0 means no change is running.
void GlPanoViewer::stepProjectionTransition()
{
    if (targetProjection == 0)
        return;
    markDirty();
    if (targetProjection == projection) {
        if (projectionBlend < 1.0) {
            // From 0 the blend reaches 1 after 34 ticks, roughly 0.7 seconds, as setProjection
            // cuts the last 1.02 down to 1.
            setProjection(projection, previousProjection, projectionBlend + 0.03);
        } else {
            setProjection(targetProjection, 0, 1.0);
            if (projection != 0)
                targetProjection = 0;
        }
        return;
    }
    const double r = height() > 0 ? double(width()) / height() : 1.0;
    const bool diagonal = fovMode() == 2;
    // Turns a limit meant for either window direction into one for the stored fov: at 1600x800 a
    // limit of 90 gives min(180, 45) = 45. The diagonal measure uses its own fixed limit.
    auto within = [diagonal, r](double diagonalLimit, double limit) {
        return diagonal ? diagonalLimit : std::min(limit * r, limit / r);
    };
    double g = 360.0;
    if (targetProjection == 0 || targetProjection == 4)
        g = within(110.0, 90.0);
    else if (targetProjection == 9)
        g = within(330.0, 330.0);
    else if (targetProjection == 12)
        g = within(360.0, 360.0);
    double m = 360.0;
    if (projection == 0 || projection == 4)
        m = within(170.0, 170.0);
    else if (projection == 12 && !diagonal)
        m = within(360.0, 360.0);
    // Shrinks by 2 percent per tick until the fov fits both the current and the target projection;
    // from 100 to a bound of 85 that takes nine ticks.
    if (currentView.fov > std::min(m, g)) {
        const double f = currentView.fov * 0.98;
        if (f > MinStoredFov && f != currentView.fov) {
            currentView.fov = targetView.fov = f;
            emit changed();
        }
    } else {
        // The old projection is passed as 4 when it is 0, because a previous projection of 0 would
        // mean no blending.
        setProjection(targetProjection, projection == 0 ? 4 : projection, 0.0);
    }
}
