/*
 * Writes level images as tile files and keeps a record of what shaped them, so that a later run
 * can tell whether the files on disk still fit. The plan and the layout are set at construction,
 * and names, record and jobs are all derived from them. For writing, the level images become one
 * flat list of tiles worked on in parallel, with a shared cancel flag, shared counters, one
 * failure list and a colour transform per thread. The calling thread forwards progress and cancel
 * meanwhile. Callers read the kept record and compare it first, then drop it, write the tiles and
 * store the new one.
 */
#include "imagetiling.h"

#include "fhoutputrecord.h"
#include "fhparallel.h"
#include "fhpyramidlevels.h"
#include "fhsavefile.h"
#include "fhwritejournal.h"
#include "fhwaitcondition.h"
#include "hlvleveltilesize.h"
#include "hlvpanorama.h"
#include "fhtext.h"
#include "tilejob.h"
#include "tilerecord.h"
#include "tilesetprobe.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <cmath>
#include <lcms2.h>

// A copy of the current colour transform for one pool thread, in its own
// Little CMS context.
struct TileColourCopies::Copy
{
    cmsContext context = nullptr;
    cmsHPROFILE input = nullptr;
    cmsHPROFILE output = nullptr;
    cmsHTRANSFORM transform = nullptr;

    // The context goes last, because the transform and both profiles were made in it. Each handle
    // is tested since a profile that did not open leaves the later ones null.
    ~Copy()
    {
        if (transform)
            cmsDeleteTransform(transform);
        if (input)
            cmsCloseProfile(input);
        if (output)
            cmsCloseProfile(output);
        if (context)
            cmsDeleteContext(context);
    }
};

namespace {

QString tilingText(const char *text)
{
    return QCoreApplication::translate("Tiling", text);
}

cmsHPROFILE openProfile(cmsContext context, const QByteArray &bytes)
{
    // Empty bytes stand for sRGB, for the input as well as the output. A null context means the
    // global one of Little CMS.
    if (bytes.isEmpty())
        return cmsCreate_sRGBProfileTHR(context);
    return cmsOpenProfileFromMemTHR(context, bytes.constData(), cmsUInt32Number(bytes.size()));
}

// The sRGB profile made for a run carries the time it was made, and every
// converted tile carries that profile: one fixed time (the well-known sRGB
// profile's) makes the same tiles the same bytes on every run.
void stampFixedCreationTime(QByteArray &profile)
{
    // The header's dateTimeNumber: six big-endian 16-bit fields from byte 24.
    constexpr int at = 24;
    const quint16 time[6] = {1998, 2, 9, 6, 49, 0};
    // The six fields end at byte 36; data too short to hold them is left as it is.
    if (profile.size() < at + 12)
        return;
    for (int k = 0; k < 6; ++k) {
        // High byte first: the fifth field, 49, goes to bytes 32 and 33 as 00 and 31 in
        // hexadecimal.
        profile[at + 2 * k] = char(time[k] >> 8);
        profile[at + 2 * k + 1] = char(time[k] & 0xff);
    }
}

cmsUInt32Number pixelFormat(int bytesPerChannel)
{
    // Four channels in each case. Any depth other than 2 or 4 bytes is taken as 8 bits a channel.
    switch (bytesPerChannel) {
    case 2:
        return TYPE_RGBA_16;
    case 4:
        return TYPE_RGBA_FLT;
    default:
        return TYPE_RGBA_8;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// what the tile jobs share

TileColourCopies::~TileColourCopies()
{
    clear();
}

// Must not run while a job is converting: transform() uses its copy after it has released the
// lock, and that copy would be deleted under it.
void TileColourCopies::clear()
{
    QMutexLocker lock(&m_mutex);
    qDeleteAll(m_copies);
    m_copies.clear();
}

// With the same profiles and format the threads' copies stay, so a run of many levels makes each
// transform once. Anything else discards them all. The three fields are set without the lock and
// read by transform() without it, so call this before the jobs start.
void TileColourCopies::use(const QByteArray &inputProfile, const QByteArray &outputProfile, unsigned pixelFormat)
{
    if (inputProfile == m_inputProfile && outputProfile == m_outputProfile && pixelFormat == m_pixelFormat)
        return;
    clear();
    m_inputProfile = inputProfile;
    m_outputProfile = outputProfile;
    m_pixelFormat = pixelFormat;
}

// Converts count pixels in place with the calling thread's own copy, made at its first call. The
// lock covers only the lookup and the insertion, so threads convert side by side without waiting
// for each other.
void TileColourCopies::transform(void *pixels, int count)
{
    QThread *thread = QThread::currentThread();
    Copy *copy = nullptr;
    {
        QMutexLocker lock(&m_mutex);
        copy = m_copies.value(thread);
    }
    if (!copy) {
        // Made outside the lock: creating a transform takes a while.
        auto *made = new Copy;
        made->context = cmsCreateContext(nullptr, nullptr);
        made->input = openProfile(made->context, m_inputProfile);
        made->output = openProfile(made->context, m_outputProfile);
        if (made->input && made->output)
            made->transform = cmsCreateTransformTHR(made->context, made->input, m_pixelFormat, made->output,
                                                    m_pixelFormat, INTENT_PERCEPTUAL, 0);
        QMutexLocker lock(&m_mutex);
        copy = m_copies.value(thread);
        if (copy) {
            delete made;
        } else {
            // A copy whose transform could not be made is stored too. That thread then leaves its
            // pixels unconverted instead of trying again at every call.
            m_copies.insert(thread, made);
            copy = made;
        }
    }
    // The formats carry alpha as an extra channel, which Little CMS does not convert; working in
    // place therefore keeps each pixel's alpha.
    if (copy->transform)
        cmsDoTransform(copy->transform, pixels, pixels, cmsUInt32Number(count));
}

void TileFailures::record(const QString &fileName)
{
    // Called on the thread whose write failed: its reason is that thread's.
    QString reason = fhWriteFailureOf(fileName);
    if (reason.isEmpty())
        if (const FhWriteJournal *journal = FhWriteJournal::active())
            reason = journal->failure();
    QMutexLocker lock(&m_mutex);
    // A file that fails twice is listed twice, but keeps the first reason found for it. A file
    // without any reason is listed all the same.
    m_files.append(fileName);
    if (!reason.isEmpty() && !m_reasons.contains(fileName))
        m_reasons.insert(fileName, reason);
}

QStringList TileFailures::files() const
{
    QMutexLocker lock(&m_mutex);
    return m_files;
}

QString TileFailures::reason(const QString &fileName) const
{
    QMutexLocker lock(&m_mutex);
    return m_reasons.value(fileName);
}

// ---------------------------------------------------------------------------

QList<QSize> ImageTiling::mapLevels(const QSize &full)
{
    return FhPyramidLevels(full, mapTileSize).sizes();
}

QList<QSize> ImageTiling::mapLevelTiles(const QSize &full)
{
    // Rounded up, so a partly filled last column or row still counts: a level one pixel wider than
    // mapTileSize has two columns.
    QList<QSize> grids;
    for (const QSize &level : mapLevels(full))
        grids.append(QSize((level.width() + mapTileSize - 1) / mapTileSize, (level.height() + mapTileSize - 1) / mapTileSize));
    return grids;
}

double ImageTiling::mapDegreesPerPixel(const QSize &full)
{
    // The first zoom is mapLevelOffset, so n levels end at mapLevelOffset + n - 1. Each zoom
    // doubles the tiles around the full circle: at zoom 3, 360 degrees span 8 * mapTileSize
    // pixels.
    const int finestZoom = mapLevelOffset + int(mapLevels(full).size()) - 1;
    return 360.0 / (std::ldexp(1.0, finestZoom) * mapTileSize);
}

ImageTiling::ImageTiling(const TilePlan &plan, const TileSettings &settings)
    : m_plan(plan)
    , m_convertToSrgb(settings.convertToSrgb)
{
    // Here the level sizes are computed from the plan's full size and level widths. The other
    // constructor takes the caller's cut as it is, which lets a map use pyramid levels.
    const TileSetLayout layout = layoutOf(plan);
    setLayout(layout.tileSize, layout.levels);
}

ImageTiling::ImageTiling(const TilePlan &plan, const TileSetLayout &cut, const TileSettings &settings, bool mapTileAddressing)
    : m_plan(plan)
    , m_convertToSrgb(settings.convertToSrgb)
    , m_mapTileAddressing(mapTileAddressing)
{
    setLayout(cut.tileSize, cut.levels);
}

ImageTiling::~ImageTiling()
{
    clearColorTransform();
}

// ---------------------------------------------------------------------------
// settings

TileSetLayout ImageTiling::layoutOf(const TilePlan &plan)
{
    TileSetLayout layout;
    layout.tileSize = plan.tileSize();
    layout.levels = TileSettings::levelSizes(plan.fullSize, layout.tileSize, plan.levelWidths);
    return layout;
}

void ImageTiling::setLayout(int tileSize, QList<QSize> levels)
{
    // Starts from an empty layout so that both flag lists end up with exactly one entry a level.
    // The sizes are stored before the helpers are asked about single levels.
    m_layout = TileSetLayout();
    m_layout.tileSize = tileSize;
    m_layout.levels = std::move(levels);
    for (int i = 0; i < m_layout.levels.size(); ++i) {
        m_layout.preloaded.append(isLevelPreloaded(i));
        m_layout.predecoded.append(isLevelPredecoded(i));
    }
    m_layout.previewFaceSize = previewFaceSize();
}

int ImageTiling::displayTypeFor(int panoramaType, bool noDistortion)
{
    if (panoramaType == HlvPanorama::TypeFlat)
        return DisplayFlat;
    // Only a cylinder without distortion joins the flat type here; any other cylinder is displayed
    // as a cube.
    if (panoramaType == HlvPanorama::TypeCylindrical && noDistortion)
        return DisplayFlat;
    return DisplayCube;
}

// ---------------------------------------------------------------------------
// placeholders

QString ImageTiling::savingLevelText(int levelIndex, int faceIndex)
{
    // A negative face index means that there is no face to name, as for displays other than the
    // cube.
    return faceIndex >= 0 ? tilingText("Saving Level %1, %2").arg(levelIndex).arg(faceIndex)
                          : tilingText("Saving Level %1").arg(levelIndex);
}

void ImageTiling::setFacePlaceholders(TilePlaceholders &values, int faceIndex)
{
    // Indices above 5 are the second set of six faces, marked by an l: index 8 gives face 2 and
    // the text "2l". Adding 6 before the second modulo keeps a negative index within the letters,
    // so -1 becomes 5.
    const QString suffix = faceIndex > 5 ? QStringLiteral("l") : QString();
    const int face = ((faceIndex % 6) + 6) % 6;
    values.insert(QLatin1Char('c'), QStringLiteral("%1%2").arg(face).arg(suffix));
    values.insert(QLatin1Char('s'), QStringLiteral("%1%2").arg(QLatin1Char(faceLetters[face])).arg(suffix));
}

int ImageTiling::faceCountForDisplay(const HlvPanorama *input) const
{
    if (m_plan.displayType != DisplayCube)
        return 1;
    // The 12 faces of a stereo cube are the indices 0 to 11 that setFacePlaceholders() tells
    // apart. Without a panorama the cube counts as mono.
    return input && input->stereo ? 12 : 6;
}

// ---------------------------------------------------------------------------
// colour

void ImageTiling::clearColorTransform()
{
    // The handles are set to null below, so clearing again, as the destructor does, releases
    // nothing twice.
    if (m_colorTransform)
        cmsDeleteTransform(m_colorTransform);
    if (inputProfile)
        cmsCloseProfile(inputProfile);
    if (outputProfile)
        cmsCloseProfile(outputProfile);
    m_colorTransform = nullptr;
    inputProfile = nullptr;
    outputProfile = nullptr;
}

// Makes the transform from the image's profile to the given one, where empty bytes stand for sRGB,
// and keeps the output profile's bytes for the tiles. The result says whether a conversion is
// possible. The tile jobs do not use this transform but the per-thread copies, which are set up at
// the end from the same bytes and format.
bool ImageTiling::createColorTransform(FhImageSPtr image, const QByteArray &outputProfileBytes)
{
    clearColorTransform();
    if (!image)
        return false;
    const QByteArray imageBytes = image->iccProfile();
    // With neither profile both sides would be sRGB, so there is nothing to convert.
    if (imageBytes.isEmpty() && outputProfileBytes.isEmpty())
        return false;
    inputProfile = openProfile(nullptr, imageBytes);
    if (!inputProfile) {
        qDebug() << "error in input color profile " << image->iccProfileDescription();
        return false;
    }
    outputProfile = openProfile(nullptr, outputProfileBytes);
    if (!outputProfile) {
        // Closed and set to null at once, so that no half of a pair is left behind.
        cmsCloseProfile(inputProfile);
        inputProfile = nullptr;
        qDebug() << "error in output color profile";
        return false;
    }
    const cmsUInt32Number format = pixelFormat(image->bytesPerChannel());
    m_colorTransform = cmsCreateTransform(inputProfile, format, outputProfile, format, INTENT_PERCEPTUAL, 0);
    if (!m_colorTransform)
        qDebug() << "Error: failed to create Transform from cmsCreateTransform";
    cmsUInt32Number size = 0;
    // Without a buffer this call only reports the size needed; the second call fills the buffer.
    cmsSaveProfileToMem(outputProfile, nullptr, &size);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (size > 0 && cmsSaveProfileToMem(outputProfile, bytes.data(), &size)) {
        // Only the profile made here is stamped. One handed in by the caller has no creation time
        // that changes from run to run.
        if (outputProfileBytes.isEmpty())
            stampFixedCreationTime(bytes);
        m_outputProfileData = bytes;
    } else {
        m_outputProfileData.clear();
    }

    // The tile jobs' copies are made from the same profile bytes.
    m_colourCopies.use(imageBytes, outputProfileBytes, format);
    return m_colorTransform != nullptr;
}

bool ImageTiling::convertsToSrgb(const FhImageSPtr &image) const
{
    // Decided by the profile's description: one that starts with "sRGB" counts as already
    // converted, and an image without a profile is taken as it is.
    return m_convertToSrgb && image && !image->iccProfile().isEmpty()
           && !image->iccProfileDescription().startsWith(QLatin1String("sRGB"));
}

bool ImageTiling::prepareTileConversion(const FhImageSPtr &image)
{
    // The empty output profile selects sRGB. The transform is made only if the image needs it, and
    // a failure to make it means the tiles are written unconverted.
    return convertsToSrgb(image) && createColorTransform(image, QByteArray());
}

void ImageTiling::transformPixels(void *pixels, int count)
{
    m_colourCopies.transform(pixels, count);
}

// ---------------------------------------------------------------------------
// failures

QString ImageTiling::saveErrorText(const QString &fileName) const
{
    QString reason = m_failures.reason(fileName);
    // A file this thread wrote (the tile record, the preview).
    if (reason.isEmpty())
        reason = fhWriteFailureOf(fileName);
    const QString text = tilingText("Could not write the tile file %1").arg(QDir::toNativeSeparators(fileName));
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

QString ImageTiling::saveErrorText(const QStringList &fileNames) const
{
    // An empty list ends here too: value(0) then gives an empty name, where first() would need an
    // element.
    if (fileNames.size() <= 1)
        return saveErrorText(fileNames.value(0));
    const QString reason = m_failures.reason(fileNames.first());
    const QString text = tilingText("Could not write %1 tile files, the first %2")
                             .arg(fileNames.size())
                             .arg(QDir::toNativeSeparators(fileNames.first()));
    return reason.isEmpty() ? text : text + QStringLiteral(": ") + reason;
}

void ImageTiling::recordFailedFile(const QString &fileName)
{
    m_failures.record(fileName);
}

QStringList ImageTiling::failedFiles() const
{
    return m_failures.files();
}

TileRunResult ImageTiling::result(bool written) const
{
    TileRunResult result;
    result.written = written;
    // These are all the failures recorded by this tiler so far, not just those of the last level,
    // so the list can hold names even when written is true.
    result.failedFiles = failedFiles();
    return result;
}

// ---------------------------------------------------------------------------
// the level writer

TileRunResult ImageTiling::writeLevelTiles(FhImageSPtr levelImage, const QString &pattern, int levelQuality,
                                           const TilePlaceholders &values, FhProgressSPtr progress, int levelIndex,
                                           const CubeLevelImages *faces, int faceIndex, int xOffset, int yOffset,
                                           const HlvPanorama *input)
{
    if (!levelImage)
        return result(false);
    // One level image is a list of one set, so single levels and whole groups go through the same
    // writer. A null image counts as not written.
    LevelTileSet set;
    set.levelImage = levelImage;
    set.pattern = pattern;
    set.quality = levelQuality;
    set.values = values;
    set.levelIndex = levelIndex;
    set.faces = faces;
    set.faceIndex = faceIndex;
    set.xOffset = xOffset;
    set.yOffset = yOffset;
    return result(writeLevelTileSets({set}, progress, input));
}

// Fills in what the tiles of one set have in common; the position comes later, with each tile. The
// job only points to the run, the failure counter, the mutex, the colour copies and the faces, so
// all of them must outlive it. writeLevelTileSets() ensures this for its locals by returning only
// when the parallel loop is done.
TileJob ImageTiling::tileJob(const LevelTileSet &set, bool useColorTransform, TileLevelRun &run,
                             std::atomic<int> *setFailed, QMutex *transformMutex, const HlvPanorama *input)
{
    TileJob job;
    // At least 1, because the size is a divisor when columns and rows are counted.
    const unsigned T = unsigned(std::max(1, m_layout.tileSize));
    job.tileSize = QSize(int(T), int(T));
    job.overlap = m_plan.overlap;
    job.rimsFromFaces = m_plan.displayType == DisplayCube;
    job.mapTiles = m_mapTileAddressing;
    job.background = m_plan.background;
    job.useColorTransform = useColorTransform;
    // The profile's bytes go only to converted tiles; an unconverted tile must not claim the
    // output profile.
    if (useColorTransform)
        job.outputProfile = m_outputProfileData;
    job.values = set.values;
    job.cancelFlag = &run.cancel;
    job.colour = &m_colourCopies;
    job.failures = &m_failures;
    job.levelImage = set.levelImage;
    job.levelHeight = set.levelImage->height();
    job.edgeScale = TileJob::edgeScaleFor(set.levelImage->height());
    job.faceIndex = set.faceIndex;
    job.faces = set.faces;
    // A cylinder wraps only if it closes the full circle, compared exactly: 359.5 degrees does not
    // wrap, nor does a cylinder without a panorama to ask.
    job.wrapHorizontally = m_plan.displayType == DisplayMap
                           || (m_plan.displayType == DisplayCylinder && input && input->cylinderHfov == 360.0);
    job.transformMutex = transformMutex;
    job.fileNamePattern = set.pattern;
    job.xOffset = set.xOffset;
    job.yOffset = set.yOffset;
    job.quality = set.quality;
    job.run = &run;
    job.setFailed = setFailed;
    return job;
}

// Writes the tiles of several level images in one parallel loop. Sets are split where the profile
// differs from the first one's: with profiles A, A, B the first two form one run and the third the
// next. The two results are joined with & and not &&, so the second run takes place even if the
// first has failed.
bool ImageTiling::writeLevelTileSets(const QList<LevelTileSet> &sets, FhProgressSPtr progress, const HlvPanorama *input)
{
    // Checked for all sets before anything is written, so a missing image leaves no partly written
    // group.
    for (const LevelTileSet &set : sets)
        if (!set.levelImage)
            return false;
    if (sets.isEmpty())
        return true;
    // One colour transform serves a run: a set with another profile starts the next run.
    for (qsizetype k = 1; k < sets.size(); ++k)
        if (sets[k].levelImage->iccProfile() != sets[0].levelImage->iccProfile())
            return writeLevelTileSets(sets.mid(0, k), progress, input)
                   & writeLevelTileSets(sets.mid(k), progress, input);

    const LevelTileSet &first = sets[0];
    // All sets left here share the first one's profile, so its answer holds for every job.
    const bool useColorTransform = prepareTileConversion(first.levelImage);

    const unsigned T = unsigned(std::max(1, m_layout.tileSize));
    TileLevelRun run;
    // A sink cancelled before the level starts writes no tile at all.
    run.cancel.store(progress && progress->isCanceled());
    QMutex transformMutex;
    std::vector<TileJob> jobs(size_t(sets.size()));
    // Sized once and never grown: atomics cannot be moved, and the jobs keep pointers to these
    // elements.
    std::vector<std::atomic<int>> setFailed(size_t(sets.size()));
    // (set, column, row) of every tile, set by set.
    struct Item
    {
        int set;
        QPoint position;
    };
    // One flat list instead of a loop per set lets threads go on to the next image while the last
    // tiles of the previous one are still being written.
    QList<Item> items;
    for (qsizetype k = 0; k < sets.size(); ++k) {
        const LevelTileSet &set = sets[k];
        const unsigned width = unsigned(std::max(0, set.levelImage->width()));
        const unsigned height = unsigned(std::max(0, set.levelImage->height()));
        // Rounded up: a width of 1025 with tiles of 512 gives 3 columns, the last one pixel wide.
        // An image without width or height adds no tile.
        const int columns = int((width + T - 1) / T);
        const int rows = int((height + T - 1) / T);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                items.append(Item{int(k), QPoint(x, y)});

        jobs[size_t(k)] = tileJob(set, useColorTransform, run, &setFailed[size_t(k)], &transformMutex, input);
    }

    if (progress) {
        progress->start();
        // The text names the first set's level and face, though the maximum below counts the tiles
        // of all sets.
        progress->setLabel(savingLevelText(first.levelIndex, m_plan.displayType == DisplayCube ? first.faceIndex : -1));
        progress->setMaximum(int(items.size()));
    }

    // The caller's events flow and its progress and cancel are forwarded
    // between the tiles this thread writes itself and while it waits.
    int seen = -1;
    FhParallel::forEachPolled(
        items.size(),
        [&](qsizetype i) {
            const Item &item = items[i];
            // Each tile works on its own copy of the job, so what writeTile() changes in the job's
            // own members does not reach another thread. Counters and failures are still shared
            // through its pointers.
            TileJob tile = jobs[size_t(item.set)];
            tile.writeTile(item.position);
        },
        [&] {
            // Lets a click on a cancel button arrive while tiles are being written. It also means
            // that other code of the application can run in the middle of this call.
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            const int finished = run.finished.load(std::memory_order_acquire);
            if (progress) {
                // The count is passed on only when it has changed. Since seen starts at -1, the
                // first poll reports even 0 finished tiles.
                if (finished != seen)
                    progress->setValue(finished);
                // The progress object is used on the calling thread only; the jobs learn of the
                // cancel through the flag. Relaxed order is enough, as no other data depends on
                // it.
                if (progress->isCanceled())
                    run.cancel.store(true, std::memory_order_relaxed);
            }
            seen = finished;
        });
    // Accounts for tiles that finished after the last poll.
    if (progress)
        progress->setValue(run.finished.load());

    const int failed = run.failed.load();
    if (failed > 0) {
        // One warning per level image with a missing tile, as when they ran one by one.
        const QStringList files = failedFiles();
        // If no failed name is known, the first set's pattern stands in, with its internal percent
        // character shown as a plain percent sign.
        const QString text = saveErrorText(
            files.isEmpty() ? QString(first.pattern).replace(QChar(filePatternPercent), QLatin1Char('%')) : files.last());
        for (const std::atomic<int> &f : setFailed)
            if (f.load() > 0)
                qWarning() << text;
        if (progress)
            progress->setError(text);
    }
    if (progress)
        progress->stop();
    return failed == 0;
}

// ---------------------------------------------------------------------------
// names, record and probe of the tile set on disk

TileSetNames ImageTiling::names(const HlvPanorama *input) const
{
    return TileSetNames(m_plan, m_layout, m_mapTileAddressing, faceCountForDisplay(input));
}

QString ImageTiling::previewFileName() const
{
    return names(nullptr).previewStrip();
}

QString ImageTiling::incompleteMarkerName() const
{
    return names(nullptr).incompleteMarker();
}

QStringList ImageTiling::writtenTileFiles(const HlvPanorama *input) const
{
    // Map and flat sets count every level of the layout, the others only those up to
    // lastCubeLevel(). The record's file list and the check for missing tiles both use this
    // method, so they agree on what a complete set is.
    const int lastLevel =
        m_mapTileAddressing || m_plan.displayType == DisplayFlat ? int(m_layout.levels.size()) - 1 : lastCubeLevel();
    return names(input).tiles(lastLevel);
}

bool ImageTiling::writesPreview() const
{
    return m_plan.displayType != DisplayFlat && !m_mapTileAddressing && m_plan.previewType != PreviewNone;
}

bool ImageTiling::registerTileFiles(FhFileRegistry &registry, const QString &category, const HlvPanorama *input) const
{
    for (const QString &name : names(input).tiles(int(m_layout.levels.size()) - 1))
        registry.addFile(name, category);
    if (m_plan.displayType != DisplayFlat && m_plan.previewType != PreviewNone)
        registry.addFile(previewFileName(), category);
    return true;
}

bool ImageTiling::isPreviewCacheValid(const HlvPanorama *input, const QDateTime &referenceTime, bool quick)
{
    return TileSetProbe(m_plan, m_layout, names(input)).isCurrent(referenceTime, quick);
}

TileRecordFile ImageTiling::recordFile() const
{
    return TileRecordFile(m_plan.fileNamePattern);
}

QString ImageTiling::tileRecordName() const
{
    return recordFile().name();
}

// Composes the text that a later run compares with its own. Tile and preview settings go into
// separate parts, so that areTilesCurrent() and isPreviewCurrent() can each judge their own.
// Whatever changes the bytes of a tile has to appear here or in the caller's lines, or old tiles
// would be kept after the change.
QByteArray ImageTiling::tileRecord(const HlvPanorama *input, const QStringList &sourceFiles,
                                   const QStringList &callerLines) const
{
    const TileRecordFile file = recordFile();
    const QList<QSize> &levels = m_layout.levels;
    // Without a record name or levels the record is empty, which areTilesCurrent() never accepts
    // as current.
    if (file.name().isEmpty() || levels.isEmpty())
        return QByteArray();
    const QDir here = QFileInfo(file.name()).absoluteDir();
    const QColor &backgroundColor = m_plan.background;
    TileRecordFile::Content content;
    // What shapes every file of the node: its sources, its colour road and
    // its panorama, and the caller's own lines.
    content.common = FhOutputRecord::record(sourceFiles, {}, here);
    // The profile counts by its hash, which stays the same between runs only because a generated
    // profile gets a fixed creation time. It is the profile of the latest createColorTransform(),
    // or none before the first, so records are comparable only if they are taken at the same point
    // of a run.
    content.common += QStringLiteral("colour srgb %1 profile %2 background %3\n")
                          .arg(m_convertToSrgb ? 1 : 0)
                          .arg(m_outputProfileData.isEmpty()
                                   ? QStringLiteral("none")
                                   : QString::fromLatin1(
                                         QCryptographicHash::hash(m_outputProfileData, QCryptographicHash::Sha1).toHex()))
                          .arg(backgroundColor.isValid() ? backgroundColor.name(QColor::HexArgb) : QStringLiteral("none"))
                          .toUtf8();
    if (input)
        content.common += QStringLiteral("panorama type %1 stereo %2 first %3 hfov %4\n")
                              .arg(input->panoramaType())
                              .arg(input->stereo ? 1 : 0)
                              .arg(input->primaryFirst ? 1 : 0)
                              .arg(input->cylinderHfov, 0, 'g', 10)
                              .toUtf8();
    // simplified() turns line breaks into spaces, so each caller's line stays one line of the
    // record.
    for (const QString &line : callerLines)
        content.common += line.simplified().toUtf8() + '\n';

    // The tiles: every level and face the layout has.
    QByteArray sizes;
    // Levels of 1000x800 and 500x400 give the line "levels 1000x800 500x400".
    for (const QSize &level : levels)
        sizes += ' ' + QByteArray::number(level.width()) + 'x' + QByteArray::number(level.height());
    content.tiles = "levels" + sizes + '\n';
    content.tiles += QStringLiteral("tiles %1 overlap %2 quality %3 embedded %4 display %5 map %6\n")
                         .arg(m_layout.tileSize)
                         .arg(m_plan.overlap)
                         .arg(m_plan.quality)
                         .arg(m_plan.embeddedLevelCount)
                         .arg(m_plan.displayType)
                         .arg(m_mapTileAddressing ? 1 : 0)
                         .toUtf8();
    // The preview's settings are left out if none is written, so changing them does not affect
    // such a record.
    if (writesPreview()) {
        content.preview = QStringLiteral("preview %1 %2 %3 face %4\n")
                              .arg(m_plan.previewType)
                              .arg(m_plan.previewResolution)
                              .arg(m_plan.previewQuality)
                              .arg(previewFaceSize())
                              .toUtf8();
        content.previewFile = previewFileName();
    }
    content.files = writtenTileFiles(input);
    return file.compose(content);
}

// Has to be called before dropTileRecord() by a run that wants to compare or remove stale files.
QByteArray ImageTiling::keptTileRecord() const
{
    return recordFile().kept();
}

bool ImageTiling::isTileRecordCurrent(const QByteArray &record) const
{
    return recordFile().isCurrent(record);
}

// Goes from the cheap checks to the costly one: the records, then the marker of an unfinished run,
// then each file. Files are tested for existence only; that their content fits is taken from the
// record.
bool ImageTiling::areTilesCurrent(const HlvPanorama *input, const QByteArray &kept, const QByteArray &record) const
{
    if (record.isEmpty() || kept.isEmpty()) {
        qDebug() << "Tile record missing: " << tileRecordName();
        return false;
    }
    // The preview's sections are not compared here, so a change in them alone does not cause the
    // tiles to be written again.
    if (!TileRecordFile::sameSections(kept, record, {"tiles", "files"})) {
        qDebug() << "Tiles made from other sources or settings: " << tileRecordName();
        return false;
    }
    // The marker outweighs a matching record, since the tiles beside it may come from two runs.
    if (QFileInfo::exists(incompleteMarkerName())) {
        qDebug() << "Tiles of an unfinished run";
        return false;
    }
    for (const QString &file : writtenTileFiles(input))
        if (!QFileInfo::exists(file)) {
            qDebug() << "Tile missing: " << file;
            return false;
        }
    return true;
}

bool ImageTiling::isPreviewCurrent(const QByteArray &kept, const QByteArray &record) const
{
    // A set without a preview counts as current, so that nothing is made for it.
    if (!writesPreview())
        return true;
    if (kept.isEmpty() || !TileRecordFile::sameSections(kept, record, {"preview", "preview file"})) {
        qDebug() << "Preview made from other sources or settings";
        return false;
    }
    return QFileInfo::exists(previewFileName());
}

// Meant for the end of a run, once all tiles are written: from then on the next run may keep them.
// A false result leaves it to the caller to report the record as a failed file, as nothing is
// recorded here.
bool ImageTiling::writeTileRecord(const QByteArray &record) const
{
    return recordFile().write(record);
}

void ImageTiling::dropTileRecord() const
{
    recordFile().drop();
}

// Needs the former record as read before it was dropped, along with the new one, since the stale
// files are found from the two.
int ImageTiling::removeStaleFiles(const QByteArray &kept, const QByteArray &record) const
{
    return recordFile().removeStale(kept, record);
}
