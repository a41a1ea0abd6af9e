// Mouse and keyboard editing in the editor view: hit tests, element drags
// and their undo requests, polygons, the leveling and set-north drags, hover
// highlighting and the tool palette. What a double click on the panorama
// makes is the current tool's.

#include "fhpanoramaviewer.h"

#include "fhautoplaceposition.h"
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
#include "fhvideopanocontrols.h"
#include "fhvideofile.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramaanimationclip.h"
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
#include <QSettings>
#include <QTimer>
#include <QtMath>
#include <cmath>

namespace {

constexpr double Deg = M_PI / 180.0;

// The palette tool of a pinned media element: a media element of no known
// kind goes with the sounds.
int mediaTool(const FhPanoramaViewer *viewer, const FhPanoramaElement *el)
{
    const int tool = viewer->toolOwning(el);
    return tool >= 0 ? tool : int(ToolSounds);
}

QString kindWord(int kind)
{
    switch (kind) {
    case PanoramaElementSound: return QStringLiteral("Sound");
    case PanoramaElementImage: return QStringLiteral("Image");
    case PanoramaElementVideo: return QStringLiteral("Video");
    case PanoramaElementWebElement: return QStringLiteral("Web Element");
    default: return QString();
    }
}

PanoramaElementProperty code(int value)
{
    return PanoramaElementProperty(value);
}

// The node a hotspot URL "{id}" names.
QString linkedNodeId(const FhPanoramaElementHotspot *hs)
{
    const QString url = hs->url();
    return url.size() >= 2 ? url.mid(1, url.size() - 2) : QString();
}

// A clip of the node moves the hotspot: a hotspot track ("id|...", track
// type 3) names it.
bool isHotspotAnimated(const FhPanoramaNodeSPtr &node, const QString &id)
{
    if (!node || !node->config())
        return false;
    for (const HlvConfigPanoramaAnimationClip *clip : node->config()->clips()) {
        const QVariantMap types = clip->additionalTrackTypes();
        for (auto it = types.cbegin(); it != types.cend(); ++it)
            if (it.value().toInt() == 3 && it.key().section(QLatin1Char('|'), 0, 0) == id)
                return true;
    }
    return false;
}

// Direction (x, y, z) to pan/tilt in the frame of the leveling rotation.
void levelFrame(double pan, double tilt, double &x, double &y, double &z)
{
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
        const double cr = std::cos(levelRoll * Deg), sr = std::sin(levelRoll * Deg);
        const double y1 = cr * y + sr * z;
        const double z1 = -sr * y + cr * z;
        const double cp = std::cos(levelPitch * Deg), sp = std::sin(levelPitch * Deg);
        const double x2 = cp * x - sp * y1;
        const double y2 = sp * x + cp * y1;
        pointPan = std::atan2(z1, x2) / Deg;
        pointTilt = std::atan2(y2, std::sqrt(x2 * x2 + z1 * z1)) / Deg;
    }
    double v[3];
    panTiltToVector(v, pointPan, pointTilt, 1.0);
    const QVector4D clip = projectionMatrix() * worldMatrix() * QVector4D(float(v[0]), float(v[1]), float(v[2]), 1.0f);
    if (clip.w() <= 0.0f)
        return false;
    screen = QPointF((clip.x() / clip.w() + 1.0) * 0.5 * w, (1.0 - clip.y() / clip.w()) * 0.5 * h);
    return true;
}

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
    plane.cornerDirection(x, y * stretch / 100.0, z, v);
    if (applyLeveling) {
        const double dp = vectorPan(v[0], v[1], v[2]);
        const double dt = vectorTilt(v[0], v[1], v[2]);
        // Through the screen mapping's leveling: the direction the view shows.
        double lx, ly, lz;
        levelFrame(dp, dt, lx, ly, lz);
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
    bool known = corners.size() == 4;
    for (const FhPanoramaVertexSPtr &c : std::as_const(corners))
        known = known && c && c->tilt != -10000.0;
    if (known)
        return;
    corners.clear();
    const double w = media->size().width(), h = media->size().height();
    const double xs[4] = {-w / 2, w / 2, w / 2, -w / 2};
    const double ys[4] = {h / 2, h / 2, -h / 2, -h / 2};
    for (int i = 0; i < 4; ++i) {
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
        m_ownShortcuts->reloadFromSettings();
        return m_ownShortcuts->keyOf(id);
    }
    return shortcuts->keyOf(id);
}

// ---- polygons, previews, the optimiser -------------------------------------------------

void FhPanoramaViewer::finishPolygon()
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    editMode = None;
    if (!p)
        return;
    auto *poly = drawnPolygon ? drawnPolygon : qobject_cast<FhPanoramaElementPolyHotspot *>(p->activePanoramaElement());
    drawnPolygon = nullptr;
    if (!poly || !currentNode || !currentNode->elements().contains(poly)) {
        markDirty();
        return;
    }
    currentNode->elements().removeAll(poly);
    if (poly->vertices().size() > 2) {
        emit signalCreatePanoramaElement(currentNode, tr("Create Polygon Hotspot"), poly, true);
        p->setActivePanoramaElement(poly, true);
    } else {
        p->setActivePanoramaElement(nullptr, true);
        delete poly;
    }
    markDirty();
}

QStringList FhPanoramaViewer::posterFrameArguments(const QString &videoFile, QSize frameSize, const QString &cacheFile)
{
    QStringList args{QStringLiteral("-i"), QDir::toNativeSeparators(QFileInfo(videoFile).absoluteFilePath())};
    if (frameSize.isValid() && !frameSize.isEmpty())
        args << QStringLiteral("-s") << QStringLiteral("%1x%2").arg(frameSize.width()).arg(frameSize.height());
    args << QStringLiteral("-r") << QStringLiteral("1") << QStringLiteral("-vframes") << QStringLiteral("1")
         << QStringLiteral("-ss") << QStringLiteral("00:00:01.00") << QStringLiteral("-f") << QStringLiteral("image2")
         << QDir::toNativeSeparators(QFileInfo(cacheFile).absoluteFilePath());
    return args;
}

void FhPanoramaViewer::loadPosterImage(const QString &file)
{
    setPosterImage(QImage());
    if (!project.toStrongRef() || !currentNode || file.isEmpty())
        return;
    const QString expanded = currentNode->expandFilename(file, true);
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
        const QSize frame = FhVideoFile(expanded).frameSize();
        if (media && frame.isValid() && !frame.isEmpty()) {
            media->setSize(frame);
            emit signalUpdateProperties();
        }
        const QString ffmpeg = QSettings().value(QStringLiteral("ffmpeg/executable")).toString();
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
    media->setSize(posterSize());
    emit signalUpdateProperties();
}

QSize FhPanoramaViewer::posterSize() const
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p)
        return QSize();
    if (!posterImage.isNull())
        return posterImage.size();
    auto *media = dynamic_cast<FhPanoramaElementPinnedMedia *>(p->activePanoramaElement());
    return media ? media->size() : QSize(100, 100);
}

void FhPanoramaViewer::runMediaOptimizer(FhPanoramaElementPinnedMedia *el)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p || !p->currentNode() || !el || el->corners().size() != 4)
        return;
    auto *old = new FhPanoramaElementPinnedMedia(*el);
    FhOptimizerMediaElement values;
    for (int i = 0; i < 4; ++i) {
        double v[3];
        panTiltToVector(v, el->corners().at(i)->pan, el->corners().at(i)->tilt, 1.0);
        values.targetCorners[size_t(i)] = {v[0], v[1], v[2]};
    }
    values.mediaSize = QSizeF(el->size());
    values.pan = el->pan();
    values.tilt = el->tilt();
    values.fov = el->fov() > 0 ? el->fov() : 90.0;
    values.rotX = el->rotX();
    values.rotY = el->rotY();
    values.rotZ = el->rotZ();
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
    if (!isEditingPossible() || mapToolMode) {
        p->setActivePanoramaElement(nullptr, true);
        emit panoramaClicked();
        GlPanoViewer::mousePressEvent(event);
        return;
    }
    if (navigationBlocked) {
        levelPitchAtPress = levelPitchSaved = levelPitch;
        levelRollAtPress = levelRollSaved = levelRoll;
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
        if (active && currentNode->elements().contains(active)) {
            if (qobject_cast<FhPanoramaElementPinned *>(active))
                taken = pressMedia(event, true);
            else if (qobject_cast<FhPanoramaElementHotspot *>(active))
                taken = pressHotspot(event, true);
            else if (qobject_cast<FhPanoramaElementPatch *>(active))
                taken = pressPatch(event, true);
        } else if (editMode == DrawPolygon) {
            taken = pressHotspot(event, true);
        }
        if (!taken)
            taken = pressMedia(event, false) || pressHotspot(event, false) || pressPatch(event, false);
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
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    FhPanoramaElement *active = p->activePanoramaElement();
    const QList<FhPanoramaElement *> elements = currentNode->elements();
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        auto *patch = qobject_cast<FhPanoramaElementPatch *>(*it);
        if (!patch || (activeOnly && patch != active))
            continue;
        const bool leveled = !patch->applyAfterLevelling();
        if (!isNearScreenPoint(patch->pan(), patch->tilt(), x, y, 23.0, false, leveled))
            continue;
        if (!shift || patchJustCreated) {
            if (!patch->locked()) {
                editMode = MovePatch;
                double mp = 0, mt = 0;
                pointerPosition(x, y, leveled, mp, mt);
                if (alt && (patch->tilt() == 90.0 || patch->tilt() == -90.0)) {
                    patch->setPan(mp);
                } else if (!alt) {
                    const double f = verticalFov();
                    if (mt > 90.0 - f / 10.0) {
                        mp = 0;
                        mt = 90;
                    } else if (mt < f / 10.0 - 90.0) {
                        mp = 0;
                        mt = -90;
                    }
                }
                dragMousePan = mp;
                dragMouseTilt = mt;
                dragStartPan = patch->pan();
                dragStartTilt = patch->tilt();
                delete patchBeforeEdit;
                patchBeforeEdit = new FhPanoramaElementPatch(*patch);
            }
        } else {
            auto *copy = new FhPanoramaElementPatch(*patch);
            patch->setLocked(!copy->locked());
            emit signalModifyPanoramaElement(currentNode, tr("Modify Patch"), copy, patch, PatchLocked);
            delete copy;
        }
        p->setActivePanoramaElement(patch, true);
        return true;
    }
    auto *patch = qobject_cast<FhPanoramaElementPatch *>(active);
    if (!patch || patch->locked() || !currentNode->elements().contains(patch))
        return false;
    const bool leveled = !patch->applyAfterLevelling();
    const double a = patch->aspectRatio();
    const double xs[4] = {-a / 2, a / 2, a / 2, -a / 2};
    const double ys[4] = {0.5, 0.5, -0.5, -0.5};
    bool hit = false;
    for (int i = 0; i < 4 && !hit; ++i) {
        const QVector3D d = planePointDirection(xs[i], ys[i], 0, patch->pan(), patch->tilt(), 0, 0, -patch->roll(),
                                                patch->fov(), QSizeF(a, 1), 100, false);
        if (isNearScreenPoint(vectorPan(d.x(), d.y(), d.z()), vectorTilt(d.x(), d.y(), d.z()), x, y, 6.0, false,
                              leveled)) {
            editMode = ResizePatch;
            hit = true;
        }
    }
    if (!hit) {
        QPointF centre;
        if (panoramaToScreen(patch->pan(), patch->tilt(), false, leveled, centre)) {
            const double r = std::hypot(centre.x() - x, centre.y() - y);
            if (r > 23.0 && r < 33.0) {
                editMode = RotatePatch;
                hit = true;
            }
        }
    }
    if (!hit)
        return false;
    delete patchBeforeEdit;
    patchBeforeEdit = new FhPanoramaElementPatch(*patch);
    dragLastY = y;
    return true;
}

bool FhPanoramaViewer::pressMedia(QMouseEvent *event, bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!boundPanorama() || (event->buttons() & Qt::RightButton))
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool flat = isFlatPanorama();
    FhPanoramaElement *active = p->activePanoramaElement();
    const QList<FhPanoramaElement *> elements = currentNode->elements();
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        if (activeOnly && *it != active)
            continue;
        if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(*it)) {
            if (media->isBackgroundSound() || media->id() == QLatin1String("_background"))
                continue;
            if (!shownHere(mediaTool(this, media)))
                continue;
            if (!isNearScreenPoint(media->pan(), media->tilt(), x, y, 23.0, flat, false))
                continue;
            if (shift) {
                auto *copy = new FhPanoramaElementPinnedMedia(*media);
                media->setLocked(!copy->locked());
                emit signalModifyPanoramaElement(currentNode, tr("Modify Media Element"), copy, media, MediaLocked);
                delete copy;
            } else if (!media->locked()) {
                editMode = MoveMedia;
                pointerPosition(x, y, false, dragMousePan, dragMouseTilt);
                dragStartPan = media->pan();
                dragStartTilt = media->tilt();
                delete mediaBeforeEdit;
                mediaBeforeEdit = new FhPanoramaElementPinnedMedia(*media);
            }
            p->setActivePanoramaElement(media, true);
            if (media->elementKind() == PanoramaElementImage || media->elementKind() == PanoramaElementVideo)
                loadPosterImage(media->filename());
            return true;
        }
        if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(*it)) {
            if (!shownHere(ToolLensflares) || !isNearScreenPoint(flare->pan(), flare->tilt(), x, y, 23.0, flat, false))
                continue;
            if (shift) {
                auto *copy = new FhPanoramaElementPinnedLensflare(*flare);
                flare->setLocked(!copy->locked());
                emit signalModifyPanoramaElement(currentNode, tr("Modify Lens Flare"), copy, flare, LensFlareLocked);
                delete copy;
            } else if (!flare->locked()) {
                editMode = MoveLensflare;
                pointerPosition(x, y, false, dragMousePan, dragMouseTilt);
                dragStartPan = flare->pan();
                dragStartTilt = flare->tilt();
                delete lensflareBeforeEdit;
                lensflareBeforeEdit = new FhPanoramaElementPinnedLensflare(*flare);
            }
            p->setActivePanoramaElement(flare, true);
            return true;
        }
    }
    auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(active);
    if (!media || media->locked() || !currentNode->elements().contains(media))
        return false;
    const int kind = media->elementKind();
    if (kind != PanoramaElementImage && kind != PanoramaElementVideo && kind != PanoramaElementWebElement)
        return false;
    updateMediaCorners(media);
    bool hit = false;
    for (int i = 0; i < 4 && !hit; ++i) {
        const FhPanoramaVertexSPtr &c = media->corners().at(i);
        if (isNearScreenPoint(c->pan, c->tilt, x, y, 6.0, false, false)) {
            editMode = alt ? ResizeMedia : MoveMediaCorner;
            dragCornerIndex = i;
            pointerPosition(x, y, false, dragMousePan, dragMouseTilt);
            dragStartPan = c->pan;
            dragStartTilt = c->tilt;
            hit = true;
        }
    }
    const double w = media->size().width(), h = media->size().height();
    auto midpointHit = [&](double x1, double y1, double x2, double y2) {
        const QVector3D a = planePointDirection(x1, y1, 0, media->pan(), media->tilt(), media->rotX(), media->rotY(),
                                                media->rotZ(), media->fov(), QSizeF(w, h), media->stretch(), false);
        const QVector3D b = planePointDirection(x2, y2, 0, media->pan(), media->tilt(), media->rotX(), media->rotY(),
                                                media->rotZ(), media->fov(), QSizeF(w, h), media->stretch(), false);
        const QVector3D m = (a + b).normalized();
        return isNearScreenPoint(vectorPan(m.x(), m.y(), m.z()), vectorTilt(m.x(), m.y(), m.z()), x, y, 23.0, false,
                                 false);
    };
    if (!hit && midpointHit(-w / 2, h / 2, w / 2, h / 2)) {
        editMode = RotateMediaX;
        hit = true;
    }
    if (!hit && midpointHit(-w / 2, h / 2, -w / 2, -h / 2)) {
        editMode = RotateMediaY;
        hit = true;
    }
    if (!hit) {
        QPointF centre;
        if (panoramaToScreen(media->pan(), media->tilt(), false, false, centre)) {
            const double r = std::hypot(centre.x() - x, centre.y() - y);
            if (r > 23.0 && r < 33.0) {
                editMode = RotateMediaZ;
                hit = true;
            }
        }
    }
    if (!hit)
        return false;
    delete mediaBeforeEdit;
    mediaBeforeEdit = new FhPanoramaElementPinnedMedia(*media);
    dragLastY = y;
    return true;
}

bool FhPanoramaViewer::pressHotspot(QMouseEvent *event, bool activeOnly)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool flat = isFlatPanorama();
    FhPanoramaElement *active = p->activePanoramaElement();
    if (editMode == DrawPolygon) {
        auto *poly = drawnPolygon ? drawnPolygon : qobject_cast<FhPanoramaElementPolyHotspot *>(active);
        if (event->button() == Qt::RightButton) {
            finishPolygon();
            suppressContextMenu = true;
        } else if (poly && !poly->vertices().isEmpty()) {
            const FhPanoramaVertexSPtr &first = poly->vertices().first();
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
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (left && shownHere(ToolPointHotspots)) {
        const QList<FhPanoramaElement *> elements = currentNode->elements();
        for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
            auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(*it);
            if (!hs || (activeOnly && hs != active))
                continue;
            if (hs == active && hs->customImageTexture()) {
                bool corner = false;
                if (hs->use3D()) {
                    const double m = hs->height() > 0 ? double(hs->width()) / hs->height() : 1.0;
                    const double xs[4] = {-m / 2, m / 2, m / 2, -m / 2};
                    const double ys[4] = {0.5, 0.5, -0.5, -0.5};
                    for (int i = 0; i < 4 && !corner; ++i) {
                        const QVector3D d = planePointDirection(xs[i], ys[i], 0, hs->pan(), hs->tilt(), 0, 0, 0,
                                                                hs->fov(), QSizeF(m, 1), 100, false);
                        corner = isNearScreenPoint(vectorPan(d.x(), d.y(), d.z()), vectorTilt(d.x(), d.y(), d.z()),
                                                   x, y, 6.0, false, false);
                    }
                } else {
                    QPointF s;
                    if (panoramaToScreen(FhAutoPlacePosition::pan(*hs, p), FhAutoPlacePosition::tilt(*hs, p), false,
                                         false, s)) {
                        const int hw = hs->width() / 2, hh = hs->height() / 2;
                        for (int i = 0; i < 4 && !corner; ++i) {
                            const int cx = int(s.x()) + ((i == 1 || i == 2) ? hw : -hw);
                            const int cy = int(s.y()) + ((i == 2 || i == 3) ? hh : -hh);
                            corner = std::abs(cx - x) < 8 && std::abs(cy - y) < 8;
                        }
                    }
                }
                if (corner) {
                    editMode = ResizePointHotspot;
                    delete pointHotspotBeforeEdit;
                    pointHotspotBeforeEdit = new FhPanoramaElementPointHotspot(*hs);
                    dragLastY = y;
                    return true;
                }
            }
            if (!hitPointHotspot(hs, x, y, flat))
                continue;
            if (!alt && !ctrl && !hs->autoPlace()) {
                editMode = MovePointHotspot;
                pointerPosition(x, y, false, dragMousePan, dragMouseTilt);
                dragStartPan = FhAutoPlacePosition::pan(*hs, p);
                dragStartTilt = FhAutoPlacePosition::tilt(*hs, p);
                delete pointHotspotBeforeEdit;
                pointHotspotBeforeEdit = new FhPanoramaElementPointHotspot(*hs);
            }
            if (shift && hs == active) {
                auto *copy = new FhPanoramaElementPointHotspot(*hs);
                hs->setAutoPlace(!copy->autoPlace());
                emit signalModifyPanoramaElement(currentNode, tr("Modify Hotspot"), copy, hs,
                                                 PointHotspotAutoPlacement);
                delete copy;
            }
            p->setActivePanoramaElement(hs, true);
            if (alt && hs->linkType() == 2 && p->nodeById(linkedNodeId(hs)))
                followLink(linkedNodeId(hs));
            else if (ctrl && hs->linkType() == 2)
                openTargetPointingOnRelease = true;
            return true;
        }
        if (!activeOnly) {
            for (const FhGhostHotspot *ghost : std::as_const(ghostHotspots)) {
                if (isNearScreenPoint(ghost->pan, ghost->tilt, x, y, 21.0, false, false)) {
                    setViewerTool(ToolPointHotspots);
                    return true;
                }
            }
        }
    }
    if (auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(active);
        poly && currentNode->elements().contains(poly)) {
        FhPanoramaVertexList &vertices = poly->vertices();
        for (int i = 0; i < vertices.size(); ++i) {
            if (!isNearScreenPoint(vertices.at(i)->pan, vertices.at(i)->tilt, x, y, 5.0, flat, false))
                continue;
            if (event->button() == Qt::RightButton) {
                suppressContextMenu = true;
                if (vertices.size() > 3) {
                    auto *copy = new FhPanoramaElementPolyHotspot(*poly);
                    vertices.removeAt(i);
                    emit signalModifyPanoramaElement(currentNode, tr("Modify Polygon Hotspot"), copy, poly,
                                                     PolygonRemoveVertex);
                    delete copy;
                } else {
                    emit signalDeletePanoramaElement(currentNode, tr("Delete Polygon Hotspot"), poly);
                }
                markDirty();
                return true;
            }
            if (left) {
                delete polygonBeforeEdit;
                polygonBeforeEdit = new FhPanoramaElementPolyHotspot(*poly);
                editMode = MovePolygonVertex;
                dragVertexIndex = i;
                return true;
            }
        }
        if (left && vertices.size() > 1) {
            double mp = 0, mt = 0, rawPan = 0, rawTilt = 0;
            pointerPosition(x, y, false, mp, mt);
            screenToPanorama(x, y, false, -1, rawPan, rawTilt);
            const int n = int(vertices.size());
            for (int i = 1; i <= n; ++i) {
                const FhPanoramaVertexSPtr &a = vertices.at(i - 1);
                const FhPanoramaVertexSPtr &b = vertices.at(i % n);
                QPointF pa, pb, q;
                double tolerance = 3.0;
                if (flat) {
                    pa = QPointF(a->pan, a->tilt);
                    pb = QPointF(b->pan, b->tilt);
                    q = QPointF(rawPan, rawTilt);
                    tolerance = 0.5;
                } else {
                    if (!panoramaToScreen(a->pan, a->tilt, false, false, pa) ||
                        !panoramaToScreen(b->pan, b->tilt, false, false, pb))
                        continue;
                    q = QPointF(x, y);
                }
                const QPointF ab = pb - pa;
                const double len2 = QPointF::dotProduct(ab, ab);
                if (len2 <= 0.0)
                    continue;
                const double t = QPointF::dotProduct(q - pa, ab) / len2;
                if (t <= 0.0 || t >= 1.0)
                    continue;
                const QPointF foot = pa + t * ab;
                if (std::hypot(foot.x() - q.x(), foot.y() - q.y()) >= tolerance)
                    continue;
                auto *copy = new FhPanoramaElementPolyHotspot(*poly);
                auto vertex = FhPanoramaVertexSPtr::create();
                vertex->pan = mp;
                vertex->tilt = mt;
                vertex->fov = 70.0;
                vertex->w = 0;
                vertices.insert(i, vertex);
                emit signalModifyPanoramaElement(currentNode, tr("Modify Polygon Hotspot"), copy, poly,
                                                 PolygonAddVertex);
                delete copy;
                delete polygonBeforeEdit;
                polygonBeforeEdit = new FhPanoramaElementPolyHotspot(*poly);
                editMode = MovePolygonVertex;
                dragVertexIndex = i;
                return true;
            }
        }
    }
    if (!activeOnly && left && shownHere(ToolPolygonHotspots)) {
        if (FhPanoramaElementPolyHotspot *poly = polygonHotspotAt(x, y)) {
            p->setActivePanoramaElement(poly, true);
            if (alt && poly->linkType() == 2 && p->nodeById(linkedNodeId(poly)))
                followLink(linkedNodeId(poly));
            else if (ctrl)
                emit signalOpenProperties(true);
            return true;
        }
    }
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
        setTilt(0.0);
        double pp = 0, t = 0;
        screenToViewAngles(x, y, pp, t);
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
        m = rz(levelRollAtPress) * ry(levelPitchAtPress) * rx(pressPan - panAtPress) * ry(pressTilt - t) *
            rx(-pressPan);
        setPan((pp - pressPan) + std::atan2(m(2, 1), m(2, 2)) / Deg);
        setLeveling(std::asin(qBound(-1.0f, m(2, 0), 1.0f)) / Deg, -std::atan2(m(1, 0), m(0, 0)) / Deg);
        markDirty();
    }
    if (setNorthDragging) {
        double pp = 0, t = 0;
        screenToViewAngles(x, y, pp, t);
        panNorth = float(northAtPress - (pp - pressPan));
        markDirty();
        if (currentNode && currentNode->config() && currentNode->config()->viewingparameter()) {
            // The controller's command takes the values over.
            auto *parameters = new FhViewingParameters;
            parameters->readFromConfig(currentNode->config()->viewingparameter());
            parameters->panNorth = panNorth;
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
        if (editMode <= RotatePatch)
            GlPanoViewer::mouseMoveEvent(event);
    } else {
        GlPanoViewer::mouseMoveEvent(event);
    }
    if (handled)
        return;
    hoverHighlight(x, y);
    if (!mapToolMode && event->buttons() == Qt::NoButton)
        paletteHover(x, y);
}

bool FhPanoramaViewer::moveElementDrag(QMouseEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    FhPanoramaElement *active = p->activePanoramaElement();
    const int y = int(event->position().y());
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool alt = event->modifiers() & Qt::AltModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Pointer pans come in one turn's range; the step across the seam is the short way round.
    auto dominant = [shift](float &dp, float &dt) {
        if (!shift)
            return;
        if (std::fabs(dp) > std::fabs(dt))
            dt = 0;
        else
            dp = 0;
    };
    const int x = int(event->position().x());
    if (editMode <= RotatePatch) {
        auto *patch = qobject_cast<FhPanoramaElementPatch *>(active);
        if (!patch)
            return false;
        if (editMode == MovePatch) {
            double mp = 0, mt = 0;
            pointerPosition(x, y, !patch->applyAfterLevelling(), mp, mt);
            bool pole = false;
            if (!alt) {
                const double f = verticalFov();
                if (mt > 90.0 - f / 10.0) {
                    mt = 90;
                    pole = true;
                } else if (mt < f / 10.0 - 90.0) {
                    mt = -90;
                    pole = true;
                }
            }
            float dp = float(normalizePan(mp - dragMousePan)), dt = float(mt - dragMouseTilt);
            dominant(dp, dt);
            if (pole) {
                patch->setPan(0);
                patch->setTilt(mt);
            } else {
                patch->setPan(normalizePan(dragStartPan + dp));
                patch->setTilt(dragStartTilt + dt);
            }
            patch->setLastModified(QDateTime::currentDateTime());
        } else if (editMode == RotatePatch) {
            patch->setRoll(normalizePan(patch->roll() + (dragLastY - y)));
            patch->setLastModified(QDateTime::currentDateTime());
            dragLastY = y;
        } else {
            patch->setFov(qBound(0.0, patch->fov() + (dragLastY - y) / (width() / 180.0), 90.0));
            dragLastY = y;
        }
        markDirty();
        return true;
    }
    if (editMode <= RotateMediaZ) {
        double c = dragLastY - y;
        if (ctrl)
            c /= 10.0;
        double mp = 0, mt = 0;
        pointerPosition(x, y, false, mp, mt);
        float dp = float(normalizePan(mp - dragMousePan)), dt = float(mt - dragMouseTilt);
        dominant(dp, dt);
        if (editMode == MoveLensflare) {
            auto *pinned = qobject_cast<FhPanoramaElementPinned *>(active);
            if (!pinned)
                return false;
            pinned->setPan(dragStartPan + dp);
            pinned->setTilt(dragStartTilt + dt);
            markDirty();
            return true;
        }
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(active);
        if (!media)
            return false;
        switch (editMode) {
        case MoveMedia:
            media->setPan(dragStartPan + dp);
            media->setTilt(dragStartTilt + dt);
            media->corners().clear();
            break;
        case MoveMediaCorner:
            updateMediaCorners(media);
            media->corners()[dragCornerIndex]->pan = dragStartPan + dp;
            media->corners()[dragCornerIndex]->tilt = dragStartTilt + dt;
            runMediaOptimizer(media);
            break;
        case ResizeMedia:
            media->setFov(qBound(0.0, media->fov() + c / (width() / 180.0), 90.0));
            media->corners().clear();
            dragLastY = y;
            break;
        case RotateMediaX:
            media->setRotX(qBound(-180.0, media->rotX() + c, 180.0));
            media->corners().clear();
            dragLastY = y;
            break;
        case RotateMediaY:
            media->setRotY(qBound(-180.0, media->rotY() + c, 180.0));
            media->corners().clear();
            dragLastY = y;
            break;
        default:
            media->setRotZ(qBound(-180.0, media->rotZ() + c, 180.0));
            media->corners().clear();
            dragLastY = y;
            break;
        }
        markDirty();
        return true;
    }
    double mp = 0, mt = 0;
    pointerPosition(x, y, false, mp, mt);
    switch (editMode) {
    case MovePointHotspot: {
        auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(active);
        if (!hs)
            return false;
        float dp = float(normalizePan(mp - dragMousePan)), dt = float(mt - dragMouseTilt);
        dominant(dp, dt);
        hs->setPan(dragStartPan + dp);
        hs->setTilt(dragStartTilt + dt);
        emit p->pointHotspotNewAnimPos(hs->id(), hs->pan(), hs->tilt());
        break;
    }
    case ResizePointHotspot: {
        auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(active);
        if (!hs || !pointHotspotBeforeEdit)
            return false;
        const int diff = dragLastY - y;
        if (hs->use3D()) {
            hs->setFov(qBound(0.0, hs->fov() + diff / (width() / 180.0), 90.0));
            dragLastY = y;
        } else {
            const FhPanoramaElementPointHotspot *copy = pointHotspotBeforeEdit;
            const double ratio = copy->height() > 0 ? double(copy->width()) / copy->height() : 1.0;
            hs->setHeight(qMax(0, copy->height() + diff));
            hs->setWidth(qMax(0, int(diff * ratio + copy->width())));
        }
        break;
    }
    case MovePolygonVertex: {
        auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(active);
        if (!poly || dragVertexIndex < 0 || dragVertexIndex >= poly->vertices().size())
            return false;
        poly->vertices()[dragVertexIndex]->pan = mp;
        poly->vertices()[dragVertexIndex]->tilt = mt;
        break;
    }
    default:
        polygonRubberPan = mp;
        polygonRubberTilt = mt;
        break;
    }
    markDirty();
    return true;
}

// ---- release ------------------------------------------------------------------------------

void FhPanoramaViewer::mouseReleaseEvent(QMouseEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    if (!p || (event->buttons() & Qt::LeftButton))
        return;
    if (navigationBlocked && (levelPitch != levelPitchSaved || levelRoll != levelRollSaved) && currentNode &&
        currentNode->config() && currentNode->config()->input()) {
        // The controller's command takes the values over.
        auto *input = new FhPanoInput;
        input->readFromConfig(currentNode->config()->input());
        input->levelPitch = levelPitch;
        input->levelRoll = levelRoll;
        levelPitchSaved = levelPitch;
        levelRollSaved = levelRoll;
        if (isSignalConnected(QMetaMethod::fromSignal(&FhPanoramaViewer::signalModifyInput)))
            emit signalModifyInput(currentNode, input, PanoInputLeveling, tr("Level input image"));
        else
            delete input;
    }
    if (setNorthDragging) {
        setNorthDragging = false;
        ghostHotspotsDirty = true;
    }
    if (!paletteOpen || paletteOpening || paletteClosing)
        releaseElementDrag();
    else
        paletteClick(int(event->position().x()), int(event->position().y()));
    GlPanoViewer::mouseReleaseEvent(event);
    if (editMode != DrawPolygon)
        editMode = None;
}

void FhPanoramaViewer::releaseElementDrag()
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    FhPanoramaElement *active = p->activePanoramaElement();
    // The drag that was started decides what is recorded, whatever tool is
    // chosen now, so that every drag makes its undo step.
    switch (editMode) {
    case MovePatch:
    case ResizePatch:
    case RotatePatch: {
        auto *patch = qobject_cast<FhPanoramaElementPatch *>(active);
        const FhPanoramaElementPatch *old = patchBeforeEdit;
        if (!patch || !old)
            break;
        if (editMode == MovePatch && (patch->pan() != old->pan() || patch->tilt() != old->tilt())) {
            if (patch->pan() > 360.0)
                patch->setPan(patch->pan() - 360.0);
            else if (patch->pan() < 0.0)
                patch->setPan(patch->pan() + 360.0);
            emit signalModifyPanoramaElement(currentNode, tr("Move Patch"), patchBeforeEdit, patch, ElementPosition);
        } else if (editMode == ResizePatch && patch->fov() != old->fov()) {
            emit signalModifyPanoramaElement(currentNode, tr("Resize Patch"), patchBeforeEdit, patch, PatchFov);
        } else if (editMode == RotatePatch && patch->roll() != old->roll()) {
            emit signalModifyPanoramaElement(currentNode, tr("Rotate Patch"), patchBeforeEdit, patch, PatchRoll);
        }
        break;
    }
    case MovePointHotspot:
    case ResizePointHotspot: {
        auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(active);
        const FhPanoramaElementPointHotspot *old = pointHotspotBeforeEdit;
        if (!hs || !old)
            break;
        if (editMode == MovePointHotspot && isHotspotAnimated(currentNode, hs->id())) {
            // The move went to the animation through pointHotspotNewAnimPos.
            hs->setPan(old->pan());
            hs->setTilt(old->tilt());
        } else if (editMode == MovePointHotspot && (hs->pan() != old->pan() || hs->tilt() != old->tilt()))
            emit signalModifyPanoramaElement(currentNode, tr("Move Point Hotspot"), pointHotspotBeforeEdit, hs,
                                             ElementPosition);
        else if (editMode == ResizePointHotspot &&
                 (hs->use3D() ? hs->fov() != old->fov()
                              : (hs->width() != old->width() || hs->height() != old->height())))
            emit signalModifyPanoramaElement(currentNode, tr("Resize Point Hotspot"), pointHotspotBeforeEdit, hs,
                                             PointHotspot3dFov);
        break;
    }
    case MovePolygonVertex:
        if (auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(active); poly && polygonBeforeEdit)
            emit signalModifyPanoramaElement(currentNode, tr("Modify Polygon Hotspot"), polygonBeforeEdit, poly,
                                             PolygonMoveVertex);
        break;
    case MoveMedia:
    case ResizeMedia:
    case RotateMediaX:
    case RotateMediaY:
    case RotateMediaZ: {
        auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(active);
        const FhPanoramaElementPinnedMedia *old = mediaBeforeEdit;
        if (!media || !old)
            break;
        const QString kind = kindWord(media->elementKind());
        if (editMode == MoveMedia && (media->pan() != old->pan() || media->tilt() != old->tilt())) {
            const QString text = kind == QLatin1String("Sound")         ? tr("Move Pinned Sound")
                                 : kind == QLatin1String("Image")       ? tr("Move Pinned Image")
                                 : kind == QLatin1String("Video")       ? tr("Move Pinned Video")
                                 : kind == QLatin1String("Web Element") ? tr("Move Pinned Web Element")
                                                                        : tr("Move Pinned Media Element");
            emit signalModifyPanoramaElement(currentNode, text, mediaBeforeEdit, media, ElementPosition);
        } else if (editMode == ResizeMedia && media->fov() != old->fov()) {
            const QString text = kind == QLatin1String("Video")         ? tr("Resize Pinned Video")
                                 : kind == QLatin1String("Web Element") ? tr("Resize Pinned Web Element")
                                                                        : tr("Resize Pinned Image");
            emit signalModifyPanoramaElement(currentNode, text, mediaBeforeEdit, media, MediaFov);
        } else if (editMode >= RotateMediaX &&
                   (media->rotX() != old->rotX() || media->rotY() != old->rotY() || media->rotZ() != old->rotZ())) {
            const QString text = kind == QLatin1String("Video")         ? tr("Rotate Pinned Video")
                                 : kind == QLatin1String("Web Element") ? tr("Rotate Pinned Web Element")
                                                                        : tr("Rotate Pinned Image");
            emit signalModifyPanoramaElement(currentNode, text, mediaBeforeEdit, media,
                                             code(MediaRotationX + editMode - RotateMediaX));
        }
        break;
    }
    case MoveLensflare: {
        auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(active);
        const FhPanoramaElementPinnedLensflare *old = lensflareBeforeEdit;
        if (flare && old && (flare->pan() != old->pan() || flare->tilt() != old->tilt()))
            emit signalModifyPanoramaElement(currentNode, tr("Move Pinned Lens Flare"), lensflareBeforeEdit, flare,
                                             ElementPosition);
        break;
    }
    default:
        break;
    }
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
        FhPanoramaElementPolyHotspot *polyUnder = shownHere(ToolPolygonHotspots) ? polygonHotspotAt(x, y) : nullptr;
        for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
            FhPanoramaElement *el = *it;
            bool hit = false;
            if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(el)) {
                if (!shownHere(ToolPatches))
                    continue;
                hit = isNearScreenPoint(patch->pan(), patch->tilt(), x, y, 23.0, false, !patch->applyAfterLevelling());
            } else if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el)) {
                if (!shownHere(ToolPointHotspots))
                    continue;
                hit = hitPointHotspot(hs, x, y, flat);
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
                if (!shownHere(mediaTool(this, media)) ||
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
        if (topBand && x < e + 20) {
            paletteOpen = true;
            paletteOpening = true;
            paletteClosing = false;
            int n = 0;
            for (const ToolPaletteEntry *entry : std::as_const(toolPalette))
                n += entry->available ? 1 : 0;
            int k = n - 2;
            for (int tool = 8; tool >= 0; --tool) {
                ToolPaletteEntry *entry = toolPalette.value(tool);
                if (!entry->available || entry->isCurrent)
                    continue;
                entry->iconOpacity = 0.0f;
                entry->xOffset = entry->xOffsetTarget = -s;
                entry->y = k * (s + 5) + e + 25;
                --k;
            }
            paletteAnimationStart = QDateTime::currentMSecsSinceEpoch();
            paletteTimer.start();
        }
        return;
    }
    if ((topBand && x >= e + 20) || (!topBand && x > s + g + 25) || y > 8 * s + e + 60) {
        closePalette();
        return;
    }
    if (paletteOpening || paletteClosing)
        return;
    for (ToolPaletteEntry *entry : std::as_const(toolPalette)) {
        if (entry->isCurrent)
            continue;
        entry->iconOpacity = (20 < x && x < s + 20 && entry->y < y && y < entry->y + s) ? 1.0f : 0.85f;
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
            setViewerTool(tool);
            if (p)
                p->setActivePanoramaElement(nullptr, true);
            markDirty();
            return true;
        }
        const int t = (s - g) / 2 + entry->y;
        if (viewerTool(tool)->hasVisibilityToggle() && s + 25 < x && x < s + g + 25 && t < y && y < t + g) {
            entry->showInAllTools = !entry->showInAllTools;
            markDirty();
            return true;
        }
    }
    return false;
}

void FhPanoramaViewer::leaveEvent(QEvent *event)
{
    closePalette();
    GlPanoViewer::leaveEvent(event);
}

// ---- keys -----------------------------------------------------------------------------------

void FhPanoramaViewer::keyPressEvent(QKeyEvent *event)
{
    const HlvPanoramaProjectSPtr p = project.toStrongRef();
    const int key = event->key();
    const int editorProjection = p ? p->currentProjection() : 0;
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
        if (!text.isEmpty() && currentNode) {
            if (el->elementKind() == PanoramaElementVideo) {
                auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(el);
                const QFileInfo temp = posterFrameCacheFile(currentNode->expandFilename(media->filename(), true));
                if (temp.exists())
                    QFile::remove(temp.absoluteFilePath());
            }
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
        setPan(pan() + 180.0);
        return;
    }
    GlPanoViewer::keyPressEvent(event);
}

void FhPanoramaViewer::keyReleaseEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == keyOf(QStringLiteral("Viewer_Level"))) {
        if (navigationBlocked && !event->isAutoRepeat()) {
            navigationBlocked = false;
            setLeveling(levelPitchSaved, levelRollSaved);
            targetView.pan = currentView.pan;
            targetView.fov = currentView.fov;
            currentView.tilt = targetView.tilt = 0.0;
            dragMomentum = GlViewRecord{0.0, 0.0, 0.0, 0.0};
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
            emit signalOpenProperties(false);
            return;
        }
    }
    double cp = 0, ct = 0;
    pointerPosition(x, y, false, cp, ct);
    // The view's pan runs on past a turn; what is stored is one turn's angle.
    if (!flat)
        cp = normalizePan(cp);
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
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        FhPanoramaElement *el = *it;
        bool hit = false;
        if (auto *patch = qobject_cast<FhPanoramaElementPatch *>(el)) {
            hit = shownHere(ToolPatches) &&
                  isNearScreenPoint(patch->pan(), patch->tilt(), x, y, 21.0, flat, !patch->applyAfterLevelling());
        } else if (auto *hs = qobject_cast<FhPanoramaElementPointHotspot *>(el)) {
            hit = shownHere(ToolPointHotspots) && hitPointHotspot(hs, x, y, flat);
        } else if (auto *media = qobject_cast<FhPanoramaElementPinnedMedia *>(el)) {
            hit = shownHere(mediaTool(this, media)) && !media->isBackgroundSound() &&
                  isNearScreenPoint(media->pan(), media->tilt(), x, y, 21.0, flat, false);
        } else if (auto *flare = qobject_cast<FhPanoramaElementPinnedLensflare *>(el)) {
            hit = shownHere(ToolLensflares) && isNearScreenPoint(flare->pan(), flare->tilt(), x, y, 21.0, flat, false);
        } else if (qobject_cast<FhPanoramaElementPolyHotspot *>(el)) {
            hit = shownHere(ToolPolygonHotspots) && el == polyUnder;
        }
        if (!hit)
            continue;
        QFrame *tip = el->infoWidget(p);
        if (!tip)
            continue;
        hideTooltip();
        tip->move(globalPos + QPoint(20, 20));
        tip->show();
        elementTooltip = tip;
        tooltipVisible = true;
        return true;
    }
    return false;
}
