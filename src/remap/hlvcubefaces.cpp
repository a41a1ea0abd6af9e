/*
 * Renders a panorama into six or twelve square faces, in one of two ways. createCubeFaces goes
 * face by face, each turned by faceRotation and filled by runCubeFaceJobs, which splits its tiles
 * among threads. renderCubeFaces hands six faces at once to remapPanorama, with a second pass for
 * the second eye. Both write into the panorama's face slots, which are also the source when it is
 * a cube already, so the order of rendering and storing matters. A result other than 0 means the
 * faces are not complete.
 */
#include "hlvcubefaces.h"

#include "fhsystem.h"
#include "fhtiledimage.h"
#include "hlvpanorama.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>

namespace {

QString translated(const char *text)
{
    // The context is HlvPanorama although this is no member of it: a text is translated only if it
    // is listed under that name.
    return QCoreApplication::translate("HlvPanorama", text);
}

int faceCount(const HlvPanorama &p)
{
    return p.stereo ? 12 : 6;
}

// New face images of the panorama's depth. A cube panorama reads its own
// faces while the new ones are rendered, so they only take the slots once
// every face is done.
bool makeFaces(const HlvPanorama &p, int faceSize, std::array<FhTiledImageSPtr, 12> &faces)
{
    for (int i = 0; i < faceCount(p); ++i) {
        faces[size_t(i)] = FhTiledImageSPtr(new FhTiledImage());
        faces[size_t(i)]->create(faceSize, faceSize, p.imageFormat(), FhColorF(0, 0, 0, 0));
        // An image that could not be made shows by being empty. The panorama's own slots are still
        // untouched then.
        if (faces[size_t(i)]->isEmpty())
            return false;
    }
    return true;
}

} // namespace

namespace HlvCubeFaces {

RemapMatrix3 faceRotation(int face)
{
    // Both eyes share the six directions: slot 7 becomes face 1, turned 90 degrees about Y, and
    // slot 10 becomes face 4, turned -90 degrees about X.
    face %= 6;
    if (face < 4)
        return RemapMatrix3::rotationY(face * 90.0);
    return RemapMatrix3::rotationX(face == 4 ? -90.0 : 90.0);
}

int createCubeFaces(HlvPanorama &p, FhProgressSPtr progress, int faceSize, float fov)
{
    if (p.panoramaType() == HlvPanorama::TypeNone)
        return 99;
    FhProgressSPtr jobProgress;
    const int count = faceCount(p);
    if (progress) {
        jobProgress = progress->subProgress();
        progress->setMaximum(count);
        progress->start();
        progress->setLabel(translated("Creating cube faces..."));
    }
    const bool cubeSource = p.panoramaType() == HlvPanorama::TypeCubeFaces;
    std::array<FhTiledImageSPtr, 12> made;
    for (int i = 0; i < count; ++i) {
        if (progress) {
            // The jobs report to the nested sink, which a plain sink lacks:
            // cancellation is also honoured between faces.
            if (progress->isCanceled())
                return -1;
            progress->increment();
        }
        // A face image already in the slot is used again, except for a cube source, whose old
        // faces are still being read for the remaining views.
        FhTiledImageSPtr face = cubeSource ? FhTiledImageSPtr() : p.faces[size_t(i)];
        if (!face)
            face = FhTiledImageSPtr(new FhTiledImage());
        face->create(faceSize, faceSize, p.imageFormat(), FhColorF(0, 0, 0, 0));
        if (face->isEmpty())
            return 1001;
        // Whatever the jobs leave unwritten stays opaque black rather than clear.
        face->fill(FhColorF(0, 0, 0, 1));
        if (!cubeSource)
            p.faces[size_t(i)] = face;
        made[size_t(i)] = face;
        const int result =
            runCubeFaceJobs(p, jobProgress, RemapThread::Rectilinear, face, true, faceRotation(i), fov, i > 5);
        // Stopping here leaves a cube source with all its old faces, while other panoramas already
        // hold the faces made so far.
        if (result != 0)
            return result;
    }
    // Every view has been rendered by now, so nothing reads the old faces any more and they can be
    // replaced.
    if (cubeSource)
        for (int i = 0; i < count; ++i) {
            p.faces[size_t(i)] = made[size_t(i)];
            p.faceData[size_t(i)].clear();
        }
    p.imageTime = QDateTime::currentDateTime();
    return 0;
}

XfmRemapParameters cubeFaceParameters(float levelPitch, float levelRoll)
{
    XfmRemapParameters parameters(2);
    parameters.fov = 90.0f;
    parameters.levelPitch = levelPitch;
    parameters.levelRoll = levelRoll;
    return parameters;
}

int renderCubeFaces(HlvPanorama &p, FhProgressSPtr progress, int faceSize, float levelPitch, float levelRoll)
{
    std::array<FhTiledImageSPtr, 12> faces;
    for (int i = 0; i < faceCount(p); ++i)
        p.faceData[size_t(i)].clear();
    if (!makeFaces(p, faceSize, faces))
        return 1001;

    XfmRemapParameters parameters = cubeFaceParameters(levelPitch, levelRoll);
    for (int i = 0; i < 6; ++i)
        parameters.destinations[size_t(i)] = faces[size_t(i)];
    int result = p.remapPanorama(progress, parameters);
    // The second pass reuses the request with slots 6 to 11 as destinations 0 to 5. It is skipped
    // when the first pass failed, so that result is the one returned.
    if (p.stereo && result == 0) {
        for (int i = 0; i < 6; ++i)
            parameters.destinations[size_t(i)] = faces[size_t(i + 6)];
        parameters.rightEye = true;
        result = p.remapPanorama(progress, parameters);
    }
    for (int i = 0; i < faceCount(p); ++i)
        p.faces[size_t(i)] = faces[size_t(i)];
    if (result == 0)
        for (int i = 0; i < faceCount(p); ++i)
            p.faceData[size_t(i)].clear();
    p.imageTime = QDateTime::currentDateTime();
    return result;
}

int runCubeFaceJobs(HlvPanorama &p, FhProgressSPtr progress, int destinationType, FhImageSPtr destination,
                    bool filter, const RemapMatrix3 &rotation, float destinationFov, bool rightEye)
{
    if (!destination)
        return 0;
    QElapsedTimer timer;
    timer.start();
    if (progress) {
        progress->setLabel(translated("Remapping..."));
        progress->start();
    }
    qDebug() << "Start remap";
    const int type = p.panoramaType();
    // The pixels come from this source, so the destination takes over its colour profile. For a
    // cube, face 0 speaks for all faces.
    destination->copyProfileFrom(type == HlvPanorama::TypeCubeFaces ? FhImageSPtr(p.faces[0])
                                                                    : FhImageSPtr(p.primaryImage()));

    FhImage *sourceImage = nullptr;
    int sourceType = RemapThread::Equirectangular;
    // Stays all null unless the source is a cube; the other types are read through sourceImage
    // alone.
    std::array<FhImage *, 6> faces{};
    switch (type) {
    case HlvPanorama::TypeEquirectangular:
        sourceImage = rightEye ? p.secondaryImage.data() : p.primaryImage().data();
        break;
    case HlvPanorama::TypeCylindrical:
        // Cylindrical and flat panoramas are read from the primary image for both eyes: rightEye
        // has no effect on them.
        sourceImage = p.primaryImage().data();
        sourceType = RemapThread::Cylindrical;
        break;
    case HlvPanorama::TypeFlat:
        sourceImage = p.primaryImage().data();
        sourceType = RemapThread::Rectilinear;
        break;
    case HlvPanorama::TypeCubeFaces:
        for (int i = 0; i < 6; ++i)
            faces[size_t(i)] = p.faces[size_t(i + (rightEye ? 6 : 0))].data();
        sourceImage = faces[0];
        sourceType = RemapThread::CubeFaces;
        break;
    default:
        break;
    }

    // At least one job, since n is also the tile stride and a stride of 0 would never advance.
    const int n = std::max(1, idealThreadCount());
    QList<FhImageThread *> jobs;
    for (int k = 0; k < n; ++k) {
        auto *job = new RemapThread();
        job->filter = filter;
        job->matrix = rotation;
        job->destinationFov = destinationFov;
        job->destinationType = destinationType;
        job->sourceType = sourceType;
        job->sourceFaces = faces;
        job->cylinderHfov = p.cylinderHfov;
        job->setImages(sourceImage, destination.data());
        // Jobs take interleaved tiles, so no tile belongs to two of them and costly regions are
        // spread out. With 4 jobs and 10 tiles, job 1 gets tiles 1, 5 and 9; lastTile is
        // inclusive.
        job->firstTile = k;
        job->tileStride = n;
        job->lastTile = destination->tileCount() - 1;
        jobs.append(job);
    }
    for (FhImageThread *job : std::as_const(jobs))
        startImageJob(job);
    if (progress)
        progress->setMaximum(destination->tileCount());
    // The jobs hold plain pointers to the source and destination images, so this function must not
    // return before they have ended.
    const int result = waitForImageJobs(jobs, progress);
    if (progress)
        progress->stop();
    qDebug() << "Remapping time " << timer.elapsed() << " ms";
    return result;
}

} // namespace HlvCubeFaces
