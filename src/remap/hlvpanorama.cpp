/*
 * Keeps the state of one panorama, whose pixels lie in m_image or in the face slots depending on
 * m_panoramaType. The queries switch on that type, so it must be set before they give useful
 * answers. reset() returns to an untyped panorama with new images, while unload() keeps type and
 * image objects and frees the pixels. clampViews keeps a view inside the picture, with separate
 * rules for flat pictures, cylinders and the rest.
 */
#include "hlvpanorama.h"

#include "fhenumtables.h"
#include "fhimagehelpers.h"
#include "hlvpanoramanewimage.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Degrees per radian, 180 / pi; the two helpers below divide or multiply by it so that the view
// code can stay in degrees.
constexpr double degrees = 57.29577951308232;

double tanDeg(double a)
{
    return std::tan(a / degrees);
}

double atanDeg(double v)
{
    return std::atan(v) * degrees;
}

using HlvPanoramaNewImage::newTiledImage;

} // namespace

HlvPanorama::HlvPanorama(QObject *parent) : QObject(parent)
{
    m_image = newTiledImage();
    secondaryImage = newTiledImage();
}

HlvPanorama::~HlvPanorama() = default;

void HlvPanorama::setStereoFormat(int format)
{
    m_stereoFormat = format;
    // The flag follows the format's table entry, but it is a separate member and can be changed
    // afterwards, as the strip cutters do.
    stereo = thumbnailTypeInfo(format).stereo;
}

FhImageSPtr HlvPanorama::image() const
{
    switch (m_panoramaType) {
    case TypeEquirectangular:
    case TypeCylindrical:
    case TypeFlat:
        return m_image;
    case TypeCubeFaces:
        // Face 0 stands for the whole cube, so isNull() and imageFormat() look at that face alone.
        return faces[0];
    default:
        return FhImageSPtr();
    }
}

int HlvPanorama::imageFormat() const
{
    const FhImageSPtr current = image();
    return current ? current->bytesPerChannel() : 1;
}

bool HlvPanorama::isNull() const
{
    const FhImageSPtr current = image();
    return !current || current->width() == 0 || current->height() == 0;
}

bool HlvPanorama::isDirty() const
{
    switch (m_panoramaType) {
    case TypeEquirectangular:
    case TypeCylindrical:
    case TypeFlat:
        return m_image && m_image->isFileNewer();
    case TypeCubeFaces:
        for (int i = 0; i < faceCount(); ++i)
            if (faces.has(size_t(i)) && faces[size_t(i)]->isFileNewer())
                return true;
        return false;
    default:
        return false;
    }
}

int HlvPanorama::loadState() const
{
    switch (m_panoramaType) {
    case TypeEquirectangular:
    case TypeCylindrical:
    case TypeFlat:
        return m_image ? m_image->loadState() : 0;
    case TypeCubeFaces: {
        // The least loaded face decides, and a missing face counts as 0, so one gap pulls the
        // whole cube down to 0.
        int state = FhImage::LoadComplete;
        for (int i = 0; i < faceCount(); ++i)
            state = std::min(state, faces.has(size_t(i)) ? faces[size_t(i)]->loadState() : 0);
        return state;
    }
    default:
        return 0;
    }
}

bool HlvPanorama::isFullyLoaded() const
{
    if (m_panoramaType == TypeCubeFaces) {
        // Checks the first six slots whatever faceCount() says, and also needs the complete flag,
        // which unload() clears.
        for (int i = 0; i < 6; ++i)
            if (!faces.has(size_t(i)) || faces[size_t(i)]->loadState() != FhImage::LoadComplete)
                return false;
        return complete;
    }
    return m_image && m_image->loadState() == FhImage::LoadComplete && complete;
}

QDateTime HlvPanorama::imageFileTime() const
{
    switch (m_panoramaType) {
    case TypeEquirectangular:
    case TypeCylindrical:
    case TypeFlat:
        return m_image ? m_image->fileTime() : QDateTime();
    case TypeCubeFaces: {
        // The newest face gives the time of the cube, so replacing a single face file is enough to
        // change it.
        QDateTime latest = faces.has(0) ? faces[0]->fileTime() : QDateTime();
        for (int i = 1; i < faceCount(); ++i) {
            const QDateTime t = faces.has(size_t(i)) ? faces[size_t(i)]->fileTime() : QDateTime();
            if (latest < t)
                latest = t;
        }
        return latest;
    }
    default:
        return QDateTime();
    }
}

void HlvPanorama::buildPyramids(FhProgressSPtr progress)
{
    switch (m_panoramaType) {
    case TypeEquirectangular:
    case TypeCylindrical:
    case TypeFlat:
        m_image->buildPyramid(progress);
        if (secondaryImage && !secondaryImage->isEmpty())
            secondaryImage->buildPyramid(progress);
        break;
    case TypeCubeFaces:
        // Goes over the whole slot array, not faceCount(), so filled second-eye faces get their
        // levels too.
        for (size_t i = 0; i < FaceSlots; ++i)
            if (faces.has(i) && !faces[i]->isEmpty())
                faces[i]->buildPyramid(progress);
        break;
    default:
        break;
    }
}

void HlvPanorama::reset()
{
    m_panoramaType = TypeNone;
    m_stereoFormat = 0;
    stereo = thumbnailTypeInfo(0).stereo;
    // The old image is marked before it is replaced, so others still holding it can tell. The
    // signal goes out between the two steps, when the type is already TypeNone and image() returns
    // null.
    if (m_image)
        m_image->setInvalid(true);
    emit imageInvalid();
    m_image = newTiledImage();
    secondaryImage = newTiledImage();
    previewSource = QImage();
    previewSourceType = TypeEquirectangular;
    keptSource.reset();
    keptSourceLevel = 0;
    for (int i = 0; i < FaceSlots; ++i) {
        faces.drop(size_t(i));
        faceCompanions[size_t(i)].reset();
        faceData[size_t(i)].clear();
    }
    extraFlag = false;
}

void HlvPanorama::unload()
{
    if (m_image) {
        // The image object stays in place, unlike in reset(), so pointers to it remain valid while
        // its pixels are released.
        m_image->setInvalid(true);
        m_image->releasePixels();
    }
    if (secondaryImage)
        secondaryImage->releasePixels();
    for (int i = 0; i < FaceSlots; ++i) {
        if (faces.has(size_t(i))) {
            faces[size_t(i)]->setInvalid(true);
            faces[size_t(i)]->releasePixels();
        }
        faceCompanions[size_t(i)].reset();
        faceData[size_t(i)].clear();
    }
    extraFlag = false;
    complete = false;
}

void HlvPanorama::newCubeFaceImages()
{
    // Slots from 6 on are left alone; reset() is the call that clears the whole array.
    for (int i = 0; i < 6; ++i) {
        faces.drop(size_t(i));
        faceCompanions[size_t(i)].reset();
        faceData[size_t(i)].clear();
    }
}

void HlvPanorama::clampViews(HlvPanoramaView &view, HlvPanoramaView minView, HlvPanoramaView maxView,
                             double aspect, bool fitWidth) const
{
    // Limiting one value shifts the limits of the others, for instance a new tilt changes the pan
    // reach, so the pass is repeated. The limits are passed by value, so each pass starts from the
    // caller's own.
    for (int pass = 0; pass < 3; ++pass)
        clampView(view, minView, maxView, aspect, fitWidth);
}

void HlvPanorama::clampView(HlvPanoramaView &view, HlvPanoramaView min, HlvPanoramaView max, double aspect,
                            bool fitWidth) const
{
    if (m_panoramaType == TypeFlat) {
        // Flat views use units in which the picture is 100 high and 100 * r wide, centred on 0.
        // The 0.01 avoids a division by zero height.
        const double r = m_image ? m_image->width() / (m_image->height() + 0.01) : 1.0;
        const double h = view.fov / 2.0;
        const double w = h * aspect;
        if (view.fov > max.fov)
            view.fov = max.fov;
        // The view height at which the view is exactly as wide as the picture. With r = 2 and
        // aspect 1.5 it is 133.3: fitWidth allows that much, otherwise the limit of 100 applies.
        const double fitFov = 100.0 * r / aspect;
        if (!fitWidth) {
            if (view.fov > fitFov)
                view.fov = fitFov;
            if (view.fov > 100.0)
                view.fov = 100.0;
        } else if (r > aspect) {
            view.fov = std::min(view.fov, fitFov);
        } else {
            view.fov = std::min(view.fov, 100.0);
        }
        // A view taller than the picture is centred. Otherwise its edges are kept inside: fov 40
        // and tilt 45 reach 65, so tilt drops to 30.
        if (h > 50.0) {
            view.tilt = 0.0;
        } else {
            if (view.tilt + h > 50.0)
                view.tilt = 50.0 - h;
            if (view.tilt - h < -50.0)
                view.tilt = h - 50.0;
            if (view.tilt + h > max.tilt)
                view.tilt = max.tilt - h;
            if (view.tilt - h < min.tilt)
                view.tilt = min.tilt + h;
        }
        if (w > 50.0 * r) {
            view.pan = 0.0;
        } else {
            if (view.pan + w > 50.0 * r)
                view.pan = 50.0 * r - w;
            if (view.pan - w < -50.0 * r)
                view.pan = w - 50.0 * r;
        }
        return;
    }

    if (m_panoramaType == TypeCylindrical) {
        const double hfov = cylinderHfov;
        if (hfov < 360.0) {
            max.pan = hfov / 2.0;
            min.pan = -hfov / 2.0;
        }
        if (m_image && m_image->width() > 0) {
            // The angle from the horizon to the picture's upper edge: half the height over the
            // radius, where the width scaled to 360 degrees is the circumference. 8000 x 2000 over
            // a full turn gives about 38 degrees.
            const double t = atanDeg(m_image->height() * M_PI / (m_image->width() * 360.0 / hfov));
            min.tilt = std::max(min.tilt, -t);
            max.tilt = std::min(max.tilt, t);
        }
        // Keeps the horizontal view within the cylinder: hfov 90 and aspect 2 limit fov to about
        // 53. Staying under 179 keeps the tangent finite.
        if (hfov < 179.0)
            max.fov = std::min(max.fov, 2.0 * atanDeg(tanDeg(hfov / 2.0) / aspect));
    }

    double h = view.fov / 2.0;
    const double a = atanDeg(tanDeg(h) * aspect);
    if (view.fov > max.fov)
        view.fov = max.fov;
    const double span = max.tilt - min.tilt;
    if (span < 180.0 && view.fov > span)
        view.fov = span;
    // With a limit short of the pole the view's edge must stay inside: limit 60 and fov 40 allow a
    // tilt of 40. At 90 the centre itself may reach the pole.
    if (max.tilt < 90.0) {
        if (view.tilt + h > max.tilt)
            view.tilt = max.tilt - h;
    } else if (view.tilt > max.tilt) {
        view.tilt = max.tilt;
    }
    if (min.tilt > -90.0) {
        if (view.tilt - h < min.tilt)
            view.tilt = min.tilt + h;
    } else if (view.tilt < min.tilt) {
        view.tilt = min.tilt;
    }
    // h was taken before fov was limited, so it is brought in line here for the pan calculation
    // below.
    if (span < 180.0 && span < 2.0 * h) {
        h = span / 2.0;
        view.fov = span;
    }
    const double panSpan = max.pan - min.pan;
    if (panSpan < 359.99) {
        // Tries the same direction one turn away before clamping: with a range of -90 to 90, a pan
        // of 350 becomes -10.
        if (view.pan < min.pan && view.pan + 360.0 < max.pan)
            view.pan += 360.0;
        if (view.pan > max.pan && view.pan - 360.0 > min.pan)
            view.pan -= 360.0;
        const double k1 = std::sqrt(tanDeg(h) * tanDeg(h) + 1.0);
        const double k2 = tanDeg(a);
        const double k3 = std::sqrt(std::pow(tanDeg(std::fabs(view.tilt) + h), 2.0) + 1.0);
        // Half the pan range covered at the view's corner, which widens away from the horizon: h =
        // 30 and a = 30 give 30 at tilt 0 but 45 at tilt 30.
        const double d = atanDeg(k3 / k1 * k2);
        double limitTilt = 90.0;
        // Solves the formula for d backwards, for the angle from the horizon at which the corners
        // span exactly panSpan.
        if (panSpan < 2.0 * d)
            limitTilt = atanDeg(std::sqrt(std::pow(tanDeg(panSpan / 2.0) / k2 * k1, 2.0) - 1.0));
        if (view.pan + d > max.pan)
            view.pan = max.pan - d;
        if (view.pan - d < min.pan)
            view.pan = min.pan + d;
        if (view.tilt + a > limitTilt)
            view.tilt = limitTilt - a;
        if (view.tilt - a < -limitTilt)
            view.tilt = a - limitTilt;
    }
}

HlvPanoramaSPtr HlvPanorama::emptyPanorama()
{
    // Built once, on the first call, and shared by all callers, so a change made through one
    // pointer shows up for everyone.
    static const HlvPanoramaSPtr placeholder = [] {
        HlvPanoramaSPtr panorama(new HlvPanorama());
        panorama->setPanoramaType(TypeCubeFaces);
        for (int i = 0; i < 6; ++i) {
            panorama->faces[size_t(i)]->fromQImage(placeholderCubeFace(i), 1);
            panorama->faces[size_t(i)]->setPinned(true);
        }
        return panorama;
    }();
    return placeholder;
}

double convertFov(double fov, int projection, double factor)
{
    // Scales the view's size on the projection plane, not the angle: fov 90 with factor 0.5 gives
    // about 53.1. Projection 9 works on the quarter angle and gives about 46.8, and the plain
    // product below gives 45.
    if (projection == 0 || projection == 4)
        return 2.0 * atanDeg(tanDeg(fov / 2.0) * factor);
    if (projection == 9)
        return 4.0 * atanDeg(tanDeg(fov / 4.0) * factor);
    return fov * factor;
}
