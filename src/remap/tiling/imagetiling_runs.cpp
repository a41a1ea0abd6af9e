// The level runs of ImageTiling: the cube faces of a node level by level,
// the levels of a flat panorama, and the preview strip.

#include "fhenumtables.h"
#include "fhimagefilters.h"
#include "fhparallel.h"
#include "fhthreadstart.h"
#include "fhsavefile.h"
#include "fhwritejournal.h"
#include "fhimagehelpers.h"
#include "fhlinearencoder.h"
#include "fhpixelformat.h"
#include "fhtext.h"
#include "fhtiledimage.h"
#include "hlvcubefaces.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"
#include "imagetiling.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

// Removed only once every tile of the run is on disk.
void finishRun(const QString &marker, bool complete)
{
    if (complete && !marker.isEmpty() && FhWriteJournal::aboutToChange(marker))
        QFile::remove(marker);
}

bool isCanceled(const FhProgressSPtr &progress)
{
    return progress && progress->isCanceled();
}

// A level held in memory that stores linear colour as the tiled levels do,
// so its bytes are those a tiled level would hold.
class InMemoryLevelImage : public FhImage
{
public:
    void setPixelLinear(int x, int y, float r, float g, float b, float a) override
    {
        FhLinearEncoder::tiled().store(pixelPointer(x, y, true), bytesPerChannel(), r, g, b, a);
    }
};

} // namespace

FhImageSPtr ImageTiling::cubeLevelImage(const FhTiledImageSPtr &source, const FhImageSPtr &current, int w,
                                        FhProgressSPtr levelProgress, bool onThisThread)
{
    const unsigned h = unsigned(quint64(quint32(source->height())) * quint64(quint32(w))
                                / quint64(quint32(source->width())));
    auto scale = [&](FhImageSPtr into, const FhImageSPtr &from) {
        if (onThisThread)
            into->scaledOnThisThread(from, unsigned(w), h);
        else
            into->scaled(from, levelProgress, unsigned(w), h);
        return into;
    };
    if (source->hasPyramid()) {
        const QList<QSize> sizes = source->levelSizes();
        for (int k = 0; k < sizes.size(); ++k)
            if (sizes[k] == QSize(w, int(h)))
                return k == 0 ? FhImageSPtr(source) : FhImageSPtr(new FhTiledLevelImage(FhImageSPtr(source), k));
    }
    // A small level (below the faces' pyramids) is scaled in memory: the
    // same taps and sums and the same stored bytes, without the tile cache's
    // locks on every tap and every pixel.
    constexpr qint64 smallLevel = qint64(1024) * 1024;
    if (qint64(current->width()) * current->height() <= smallLevel && qint64(w) * h <= smallLevel) {
        FhImageSPtr from = current;
        if (current->isTiled()) {
            from = FhImageSPtr(new FhImage());
            from->copyFrom(current);
            from->copyProfileFrom(current);
            from->setWrapsHorizontally(current->wrapsHorizontally());
        }
        return scale(FhImageSPtr(new InMemoryLevelImage()), from);
    }
    return scale(FhImageSPtr(new FhTiledImage()), current);
}

void ImageTiling::markIncomplete() const
{
    const QString marker = incompleteMarkerName();
    // Left already when the tiles were written while the faces were rendered.
    if (marker.isEmpty() || QFileInfo::exists(marker))
        return;
    // The journal first: a folder is made only for a file it can take back.
    if (!FhWriteJournal::aboutToChange(marker))
        return;
    QDir().mkpath(QFileInfo(marker).absolutePath());
    // Not waited for on the disk: it marks a run that fails or is stopped,
    // which the page cache outlives, and a journalling file system keeps its
    // name ahead of the tiles written after it. Waiting made the disk write
    // every tile of the run before the run could go on.
    fhReplaceFileUnsynced(marker, QByteArray());
}

int ImageTiling::lastCubeLevel() const
{
    const int n = int(m_layout.levels.size());
    if (m_plan.embeddedLevelCount > 0 && m_plan.displayType != DisplayFlat && m_plan.previewType != PreviewNone)
        return n - 2;
    return n - 1;
}

TileRunResult ImageTiling::tileCube(const HlvPanorama &input, FhProgressSPtr progress, FhProgressSPtr levelProgress,
                                    const FedCubeLevels &fed, bool writePreview)
{
    QElapsedTimer timer;
    timer.start();
    const QList<QSize> &levels = m_layout.levels;
    if (levels.isEmpty())
        return result(false);
    const int faceCount = input.stereo ? 12 : 6;
    std::array<FhTiledImageSPtr, 12> sources;
    for (int j = 0; j < faceCount; ++j) {
        sources[size_t(j)] = input.faces[size_t(j)];
        if (!sources[size_t(j)] || sources[size_t(j)]->width() == 0 || sources[size_t(j)]->height() == 0)
            return result(false);
    }
    const int n = int(levels.size());
    const int lastLevel = lastCubeLevel();
    // Every level's tiles were written while these faces were rendered.
    bool levelsWritten = faceCount == 6;
    for (int j = 0; j < 6 && levelsWritten; ++j)
        levelsWritten = fed.faces[size_t(j)] == sources[size_t(j)];

    std::array<FhImageSPtr, 12> current;
    for (int j = 0; j < faceCount; ++j)
        current[size_t(j)] = sources[size_t(j)];
    const QString marker = incompleteMarkerName();
    markIncomplete();
    // The level images of every face first (pyramid views, or each level
    // scaled from the one before), then all their tiles in one parallel run.
    std::vector<CubeLevelImages> eyes;
    eyes.reserve(size_t(2 * (lastLevel + 1)));
    QList<LevelTileSet> sets;
    bool canceled = false;
    for (int i = 0; i <= lastLevel && !canceled; ++i) {
        const int w = levels[i].width();
        QList<int> changed;
        for (int j = 0; j < faceCount; ++j) {
            if (progress) {
                progress->increment();
                if (progress->isCanceled()) {
                    canceled = true;
                    break;
                }
            }
            if (current[size_t(j)]->width() != w)
                changed.append(j);
        }
        if (canceled)
            break;
        if (levelsWritten)
            continue;
        // Levels below the faces' pyramids are scaled, the faces side by side:
        // one small scale keeps few cores busy. Only a lone scale reports to
        // the level sink, which is not shared between threads.
        const FhProgressSPtr scaleProgress = changed.size() == 1 ? levelProgress : FhProgressSPtr();
        FhParallel::map(changed, [&](int j) {
            current[size_t(j)] = cubeLevelImage(sources[size_t(j)], current[size_t(j)], w, scaleProgress);
        });
        CubeLevelImages firstEye;
        CubeLevelImages secondEye;
        for (int k = 0; k < 6; ++k) {
            firstEye[size_t(k)] = current[size_t(k)];
            if (faceCount == 12)
                secondEye[size_t(k)] = current[size_t(k + 6)];
        }
        eyes.push_back(firstEye);
        const CubeLevelImages *first = &eyes.back();
        const CubeLevelImages *second = first;
        if (faceCount == 12) {
            eyes.push_back(secondEye);
            second = &eyes.back();
        }
        for (int j = 0; j < faceCount; ++j) {
            LevelTileSet set;
            setFacePlaceholders(set.values, j);
            set.values.insert(QLatin1Char('r'), i);
            set.values.insert(QLatin1Char('l'), n - 1 - i);
            set.levelImage = current[size_t(j)];
            set.pattern = m_plan.fileNamePattern;
            set.quality = m_plan.quality;
            set.levelIndex = i;
            set.faces = j >= 6 ? second : first;
            set.faceIndex = j >= 6 ? j - 6 : j;
            sets.append(set);
        }
    }
    const int levelImagesMs = int(timer.elapsed());
    // A run cancelled while the levels were prepared writes nothing.
    bool written = canceled || writeLevelTileSets(sets, levelProgress, &input);
    const int tilesMs = int(timer.elapsed()) - levelImagesMs;
    written &= !(levelsWritten && fed.failed);
    if (fed.strip)
        written &= fed.strip->join().written;
    else if (writePreview)
        written &= writeCubePreview(input, progress, levelProgress).written;
    finishRun(marker, written && !canceled && !(progress && progress->isCanceled()));
    if (progress) {
        if (!written && !failedFiles().isEmpty())
            progress->setError(saveErrorText(failedFiles().last()));
        progress->stop();
    }
    qDebug("Tiling cube: %d ms (level images %d ms, tiles %d ms)", int(timer.elapsed()), levelImagesMs, tilesMs);
    return result(written);
}

CubePreviewRun::CubePreviewRun(std::function<TileRunResult()> work)
{
    m_thread = FhThreadStart::make([this, work] { run(work); });
    // Without a thread of its own the preview is made by join(): the work
    // may wait for what its maker decides after this.
    if (!m_thread.joinable())
        m_work = std::move(work);
}

void CubePreviewRun::run(const std::function<TileRunResult()> &work)
{
    try {
        m_result = work();
    } catch (...) {
        m_error = std::current_exception();
    }
}

CubePreviewRun::~CubePreviewRun()
{
    if (m_thread.joinable())
        m_thread.join();
}

TileRunResult CubePreviewRun::join()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_work)
        run(std::exchange(m_work, nullptr));
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
    return m_result;
}

TileRunResult ImageTiling::tileMultiresLevels(const HlvPanorama &input, FhProgressSPtr progress,
                                              FhProgressSPtr levelProgress, bool regenerate)
{
    const QList<QSize> &levels = m_layout.levels;
    FhImageSPtr current = input.primaryImage();
    const int n = int(levels.size());
    const QString marker = incompleteMarkerName();
    markIncomplete();
    bool written = true;
    bool canceled = false;
    for (int i = 0; i < n; ++i) {
        if (progress) {
            progress->increment();
            if (progress->isCanceled()) {
                canceled = true;
                break;
            }
        }
        if (!regenerate && i < n - m_plan.embeddedLevelCount)
            continue;
        const QSize size = levels[i];
        if (current->width() != size.width()) {
            FhImageSPtr scaled(new FhTiledImage());
            scaled->scaled(current, levelProgress, unsigned(size.width()), unsigned(size.height()));
            current = scaled;
        }
        TilePlaceholders values;
        values.insert(QLatin1Char('c'), 0);
        values.insert(QLatin1Char('s'), QString(QLatin1Char(faceLetters[0])));
        values.insert(QLatin1Char('r'), i);
        values.insert(QLatin1Char('l'), n - 1 - i);
        // Embedded levels are written under the tile pattern as well, so the
        // registered names and the files on disk agree.
        written &= writeLevelTiles(current, m_plan.fileNamePattern, m_plan.quality, values, levelProgress, i, nullptr,
                                   0, 0, 0, &input)
                       .written;
    }
    finishRun(marker, written && !canceled);
    if (progress && !written && !failedFiles().isEmpty())
        progress->setError(saveErrorText(failedFiles().last()));
    return result(written);
}

int ImageTiling::previewFaceSize() const
{
    if (m_layout.levels.isEmpty())
        return 0;
    const int w = m_layout.levels.last().width();
    const int r = m_plan.previewResolution < 1 ? 1 : m_plan.previewResolution;
    return (w / r + 15) & 0xFFFF0;
}

int ImageTiling::smallestCubeLevelWidth(int previewType, int previewResolution)
{
    // previewFaceSize is empty exactly for widths below the resolution.
    return previewType == PreviewNone ? 1 : std::max(1, previewResolution);
}

bool ImageTiling::isLevelPreloaded(int levelIndex) const
{
    return qint64(levelIndex)
           >= qint64(m_layout.levels.size()) - qint64(m_plan.preloadedLevelCount) - qint64(m_plan.embeddedLevelCount);
}

bool ImageTiling::isLevelPredecoded(int levelIndex) const
{
    return qint64(levelIndex)
           >= qint64(m_layout.levels.size()) - qint64(m_plan.predecodedLevelCount) - qint64(m_plan.embeddedLevelCount);
}

TileRunResult ImageTiling::writeCubePreview(const HlvPanorama &input, FhProgressSPtr progress,
                                            FhProgressSPtr levelProgress, const std::function<bool()> &mayWrite)
{
    const int previewType = m_plan.previewType;
    if (previewType == PreviewNone || m_layout.levels.isEmpty())
        return result(true);
    const HlvPanorama *panorama = &input;
    const int d = previewFaceSize();
    HlvPanorama preview;
    // Faces rendered straight from a file bring the source level the strip
    // of the loaded source is made from: the strip is made the same way.
    const bool fromSourceLevel =
        panorama->panoramaType() == HlvPanorama::TypeCubeFaces && !panorama->previewSource.isNull();
    preview.setPanoramaType(fromSourceLevel ? panorama->previewSourceType : panorama->panoramaType());
    preview.cylinderHfov = panorama->cylinderHfov;

    if (fromSourceLevel) {
        FhTiledImageSPtr small(new FhTiledImage());
        small->fromQImage(panorama->previewSource, 1);
        preview.setPrimaryImage(small);
        HlvCubeFaces::renderCubeFaces(preview, progress, d, 0.0f, 0.0f);
    } else if (preview.panoramaType() == HlvPanorama::TypeCubeFaces) {
        for (int i = 0; i < 6; ++i) {
            if (progress) {
                progress->increment();
                if (progress->isCanceled())
                    break;
            }
            const FhTiledImageSPtr face = panorama->faces[size_t(i)];
            const int smallest = face->hasPyramid() ? face->levelCount() - 1 : 0;
            FhTiledImageSPtr small(new FhTiledImage());
            small->fromQImage(face->levelToQImage(smallest), 1);
            FhTiledImageSPtr scaled(new FhTiledImage());
            scaled->scaled(small, levelProgress, unsigned(d), unsigned(d));
            preview.faces[size_t(i)] = scaled;
        }
    } else {
        const FhTiledImageSPtr image = panorama->primaryImage();
        const int count = image->hasPyramid() ? image->levelCount() : 1;
        FhTiledImageSPtr small(new FhTiledImage());
        small->fromQImage(image->levelToQImage(std::max(count - 2, 0)), 1);
        preview.setPrimaryImage(small);
        HlvCubeFaces::renderCubeFaces(preview, progress, d, 0.0f, 0.0f);
    }

    for (int i = 0; i < 6 && !isCanceled(progress); ++i) {
        const FhTiledImageSPtr face = preview.faces[size_t(i)];
        switch (previewType) {
        case PreviewGrayscale:
        case PreviewSepia: {
            QImage q = face->toQImage();
            if (previewType == PreviewGrayscale)
                greyscaleImage(q);
            else
                greyscaleImageDimmed(q);
            face->fromQImage(q, 1);
            break;
        }
        case PreviewBlur: {
            FhImageSPtr blurred(new FhTiledImage());
            blurred->create(face->width(), face->height(), face->bytesPerChannel(), FhColorF(0, 0, 0, 0));
            FhImageFilters::gaussianBlur(*face, blurred, 3.0f);
            face->copyFrom(blurred);
            break;
        }
        default:
            break;
        }
    }
    if (isCanceled(progress))
        return result(true);

    FhImageSPtr strip(new FhImage());
    HlvCubeLayouts::assembleCubeLayout(preview, strip, ThumbnailVerticalStrip, FhColorF(0, 0, 0, 0));
    // The colour road of the tiles: the strip that shows first must not be
    // in other colours than the tiles that follow.
    FhImageSPtr profiled = panorama->primaryImage();
    if (!profiled || profiled->iccProfile().isEmpty())
        profiled = panorama->faces[0];
    if (convertsToSrgb(profiled) && !strip->isEmpty()) {
        strip->copyProfileFrom(profiled);
        if (createColorTransform(strip, QByteArray())) {
            const int width = strip->width();
            for (int y = 0; y < strip->height(); ++y)
                transformPixels(strip->pixelPointer(0, y, true), width);
            strip->setIccProfile(m_outputProfileData);
        }
    }
    const QString fileName = previewFileName();
    const int previewQuality = m_plan.previewQuality;
    strip->writerOptions().insert("quality", previewQuality);
    strip->writerOptions().insert("subsampling", 0);
    // As the tiles: a metadata packet would carry the time of writing, and the
    // strip must come out the same on every run of an unchanged tour.
    strip->writerOptions().insert("nometadata", 1);
    strip->textEntries().insert(QStringLiteral("q"), QString::number(previewQuality));
    strip->textEntries().insert(QStringLiteral("pt"), QString::number(previewType));
    // Encoded before the wait for leave to write it (the road's verdict on
    // its faces), so only the file's write follows that verdict.
    QByteArray bytes;
    const bool encoded = !strip->isEmpty() && strip->encoded(QFileInfo(fileName).suffix(), &bytes);
    if (mayWrite && !mayWrite())
        return result(false);
    // Told to the write journal before its folder is made, as a save does,
    // and not waited for on the disk, as the tiles it goes with are not:
    // waiting then made the page wait for the disk to write it.
    const bool kept = encoded && FhWriteJournal::aboutToChange(QFileInfo(fileName).absoluteFilePath());
    if (kept)
        QDir().mkpath(QFileInfo(fileName).absolutePath());
    if (!kept || !fhReplaceFileUnsynced(fileName, bytes)) {
        recordFailedFile(fileName);
        qWarning() << saveErrorText(fileName);
        if (progress)
            progress->setError(saveErrorText(fileName));
        return result(false);
    }
    return result(true);
}
