// The cube faces of an equirectangular JPEG, TIFF or PNG rendered while the
// file is still being decoded: one thread hands on band after band (512 rows)
// of the source image (decoded there, or by a few threads side by side where
// the file's data splits), the remap workers take the face blocks in the order of the
// last source band they read, each as soon as its bands are in, and a band
// whose blocks are all done is let go. So the whole decoded source is never
// held at once, its pyramid is never built, the decode overlaps the remap,
// and the faces reuse the memory of the bands already done. The pixels are
// those of the whole-source road: every block reads the same source pixels
// through the same sampler; a block that would read a band it was not
// granted makes the run fall back to that road. A file whose bands are final
// only once it is read whole (a progressive JPEG, an interlaced PNG) is said
// so in the log; its reader counts what it holds meanwhile in the tile
// budget, and its bands are still handed on one by one.

#include "fhbandpyramidlevel.h"
#include "fhimagereaderwriter.h"
#include "fhprogressstop.h"
#include "fhparallel.h"
#include "fhsystem.h"
#include "fhthreadstart.h"
#include "fhtilecache.h"
#include "fhtiledimage.h"
#include "hlvcubefaces.h"
#include "hlvcubelayouts.h"
#include "hlvpanorama.h"
#include "hlvstreamedfloor.h"
#include "xfmremapchain.h"
#include "xfmremapcontext.h"
#include "xfmremapworker.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr int BandShift = 9;

// A block of a face, or (face -1) the reduction of band `by` into the
// source's preview level.
struct StreamBlock
{
    int bx = 0;
    int by = 0;
    int face = 0;
    int firstBand = 0;
    int lastBand = 0;
};

// Hands out the blocks once their bands are decoded and lets a band go once
// no block still to run reads it.
class BandSchedule
{
public:
    // The bands handed on that are held before the decode waits come of the
    // road's plan: beside bands decoded side by side, and beside a reader that
    // decodes one band after the other.
    BandSchedule(FhTiledImage *source, std::vector<StreamBlock> blocks, int bands, const HlvStreamedFloor &plan)
        : m_source(source), m_blocks(std::move(blocks)), m_pending(size_t(bands), 0),
          m_heldBesideDecoders(std::max(1, plan.bandsHeld)), m_heldInTurn(std::max(1, plan.bandsHeldInTurn)),
          m_waitsBesideDecoders(plan.decodeWaitsForBlocks(true)), m_waitsInTurn(plan.decodeWaitsForBlocks(false))
    {
        std::sort(m_blocks.begin(), m_blocks.end(), [](const StreamBlock &a, const StreamBlock &b) {
            return a.lastBand != b.lastBand ? a.lastBand < b.lastBand : a.firstBand < b.firstBand;
        });
        m_endingIn.assign(size_t(bands), 0);
        for (const StreamBlock &b : m_blocks) {
            for (int k = b.firstBand; k <= b.lastBand; ++k)
                ++m_pending[size_t(k)];
            ++m_endingIn[size_t(b.lastBand)];
        }
    }

    enum class Next { Block, Work, None };

    // The next thing for a worker to do: the block it holds (taking the
    // next one when it holds none) once the bands it reads are in, else the
    // observer's ready work while it waits. None when no block is left,
    // nothing is ready and every block is done, or the run was stopped.
    Next next(StreamBlock &block, bool &holding)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_stopped)
                return Next::None;
            if (!holding && m_next < m_blocks.size()) {
                block = m_blocks[m_next++];
                holding = true;
            }
            // Faces streamed out are let go only as their tiles are
            // written: that work goes first, so their memory serves the
            // faces still to come instead of new memory.
            if (m_workFirst && m_observer->hasWork())
                return Next::Work;
            if (holding && (m_decodeEnded || m_decodedBands > block.lastBand)) {
                holding = false;
                return Next::Block;
            }
            if (m_observer && m_observer->hasWork())
                return Next::Work;
            if (!holding && m_done >= int(m_blocks.size())) {
                // The faces' smaller levels are being built: their tiles
                // are written by every thread, not only by the builders.
                if (m_observer && m_observer->workComing()) {
                    m_cond.wait_for(lock, std::chrono::milliseconds(1));
                    continue;
                }
                return Next::None;
            }
            m_cond.wait(lock);
        }
    }

    void blockDone(const StreamBlock &block)
    {
        std::vector<int> free;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_done;
            if (block.lastBand < m_decodedBands)
                --m_readyNotDone;
            for (int k = block.firstBand; k <= block.lastBand; ++k)
                if (--m_pending[size_t(k)] == 0 && k < m_decodedBands) {
                    free.push_back(k);
                    --m_held;
                }
            // A block is one image tile of its face.
            if (m_observer && block.face >= 0)
                m_observer->tileDone(block.face, block.bx, block.by);
            if (m_observer && m_done == int(m_blocks.size()))
                m_observer->blocksDone();
        }
        m_cond.notify_all();
        discard(free);
    }

    void setObserver(HlvCubeFaces::FaceTileObserver *observer)
    {
        m_observer = observer;
        m_workFirst = observer && observer->facesReleased();
    }

    // Called on the decoding thread with the last row of a stored band.
    // When the workers lag behind (few cores, a busy machine), the decode
    // waits for them once a few bands are held, so memory stays bounded; it
    // only waits while blocks whose bands are all in are still to be done.
    void bandDecoded(int lastRow)
    {
        const int band = lastRow >> BandShift;
        std::vector<int> free;
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (band >= m_decodedBands && band < int(m_pending.size())) {
                for (int k = m_decodedBands; k <= band; ++k) {
                    m_readyNotDone += m_endingIn[size_t(k)];
                    ++m_held;
                    if (m_pending[size_t(k)] == 0) {
                        free.push_back(k);
                        --m_held;
                    }
                }
                m_decodedBands = band + 1;
            }
            last = m_decodedBands >= int(m_pending.size());
        }
        m_cond.notify_all();
        discard(free);
        // After the last band no band is decoded whose memory the wait would
        // bound, nor where the plan holds every band at once: the decoding
        // thread goes on (at the end it lets its decoders and the file go and
        // remaps) instead of idling until the blocks catch up.
        const bool beside = m_source->bandsDecodedAhead() > 0;
        if (last || !(beside ? m_waitsBesideDecoders : m_waitsInTurn))
            return;
        // Bands decoded side by side ahead of this one, and the file's data their
        // decoders keep, are memory too: fewer bands handed on are then held.
        const int limit = beside ? m_heldBesideDecoders : m_heldInTurn;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_cond.wait(lock, [&] { return m_stopped || m_held < limit || m_readyNotDone <= 0; });
    }

    // The decode has ended (done or failed): nobody waits any more.
    void decodeEnded()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_decodeEnded = true;
        }
        m_cond.notify_all();
    }

    void stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_cond.notify_all();
    }

    int blocksDone() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_done;
    }

    int blockCount() const { return int(m_blocks.size()); }
    // Every block has been handed out.
    bool allTaken() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_next >= m_blocks.size();
    }

private:
    void discard(const std::vector<int> &bands)
    {
        for (int k : bands)
            m_source->discardRowTiles(k << BandShift);
    }

    FhTiledImage *m_source;
    std::vector<StreamBlock> m_blocks;
    std::vector<int> m_pending;
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    // Blocks by the last band they read.
    std::vector<int> m_endingIn;
    size_t m_next = 0;
    // Blocks whose bands are all in and that are not done yet.
    int m_readyNotDone = 0;
    int m_held = 0;
    int m_decodedBands = 0;
    int m_done = 0;
    HlvCubeFaces::FaceTileObserver *m_observer = nullptr;
    int m_heldBesideDecoders;
    int m_heldInTurn;
    bool m_waitsBesideDecoders;
    bool m_waitsInTurn;
    // The observer's ready work before ready blocks.
    bool m_workFirst = false;
    bool m_decodeEnded = false;
    bool m_stopped = false;
};

bool fileReadsInBands(const QString &fileName)
{
    return readsInBands(QFileInfo(fileName).suffix().toLower());
}

// The source's pyramid level the preview strip is made from.
int previewSourceLevel(const FhTiledImage &source)
{
    const int count = source.hasPyramid() ? source.levelCount() : 1;
    return std::max(count - 2, 0);
}

// The empty main image the faces' panorama is left with, carrying what the
// decoder of the source recovered from, so the caller can say it.
FhTiledImageSPtr emptyWithReadWarning(const FhTiledImage &source)
{
    FhTiledImageSPtr empty(new FhTiledImage());
    empty->setReadWarning(source.readWarning());
    return empty;
}

// A read that failed leaves the faces' panorama an empty main image
// carrying the reader's reason, so the caller says why, as of a load.
void keepReadFailure(HlvPanorama &p, const FhTiledImage &read)
{
    FhTiledImageSPtr failed(new FhTiledImage());
    failed->setReadFailure(read.readFailure());
    failed->setReadWarning(read.readWarning());
    p.setPrimaryImage(failed);
}

// The source as the whole-source road reads it: a partial picture assembled
// into its full panorama, as the load does; null when it cannot be read
// (its reason left on p).
FhTiledImageSPtr wholeSourceImage(HlvPanorama &p, const HlvCubeFaces::StreamedSource &source,
                                  FhProgressSPtr progress)
{
    HlvStreamedFloor::wholeReadOf(source.fileName).sayForTheBudget(source.fileName);
    FhTiledImageSPtr image(new FhTiledImage());
    if (!image->load(source.fileName, progress)) {
        keepReadFailure(p, *image);
        return FhTiledImageSPtr();
    }
    if (!source.placement.isValid())
        return image;
    if (source.placement.picture != QSize(image->width(), image->height()))
        return FhTiledImageSPtr();
    FhTiledImageSPtr whole = source.placement.makeWhole(FhImageSPtr(image));
    if (!whole)
        return FhTiledImageSPtr();
    source.placement.paste(*whole, FhImageSPtr(image));
    whole->setReadWarning(image->readWarning());
    whole->setLoadState(image->loadState());
    return whole;
}

int sourceType(const HlvCubeFaces::StreamedSource &source)
{
    return source.placement.isValid() || source.panoramaType != HlvPanorama::TypeCylindrical
               ? int(HlvPanorama::TypeEquirectangular)
               : int(HlvPanorama::TypeCylindrical);
}

using StripCuts = std::array<HlvCubeLayouts::FaceCut, 6>;

// A strip's cuts by face slot, when its six cells lie inside it.
std::optional<StripCuts> stripCuts(int layout, int width, int height)
{
    const auto cuts = HlvCubeLayouts::monoStripCuts(layout, unsigned(width), unsigned(height));
    if (!cuts)
        return std::nullopt;
    StripCuts bySlot;
    for (const HlvCubeLayouts::FaceCut &cut : *cuts) {
        if (cut.slot < 0 || cut.slot >= 6 || cut.edge <= 0 || cut.x < 0 || cut.y < 0 || cut.x + cut.edge > width
            || cut.y + cut.edge > height)
            return std::nullopt;
        bySlot[size_t(cut.slot)] = cut;
    }
    return bySlot;
}

// A strip read whole and cut as the node load cuts it: the faces at their
// own edge, with their pyramids.
int wholeStripRoad(HlvPanorama &p, const HlvCubeFaces::StreamedSource &source, FhProgressSPtr progress)
{
    FhTiledImageSPtr image(new FhTiledImage());
    if (!image->load(source.fileName, progress)) {
        keepReadFailure(p, *image);
        return progress && progress->isCanceled() ? 10 : 99;
    }
    const std::optional<StripCuts> cuts = stripCuts(source.cubeLayout, image->width(), image->height());
    if (!cuts)
        return 99;
    const int edge = (*cuts)[0].edge;
    p.setStereoFormat(source.cubeLayout);
    p.faces[0]->copyMetadataFrom(image);
    p.faces[0]->create(edge, edge, image->bytesPerChannel());
    HlvCubeLayouts::setInputImage(p, source.cubeLayout, image);
    p.setPanoramaType(HlvPanorama::TypeCubeFaces);
    p.buildPyramids(FhProgressSPtr());
    p.previewSource = QImage();
    p.setPrimaryImage(emptyWithReadWarning(*image));
    return progress && progress->isCanceled() ? 10 : 0;
}

// The face tiles of a strip with the source bands each is cut from.
std::vector<StreamBlock> stripBlocks(const StripCuts &cuts)
{
    std::vector<StreamBlock> blocks;
    for (const HlvCubeLayouts::FaceCut &cut : cuts) {
        const int tiles = (cut.edge + FhImage::TileEdge - 1) / FhImage::TileEdge;
        for (int by = 0; by < tiles; ++by) {
            const int top = by * FhImage::TileEdge;
            const int bottom = std::min(cut.edge, top + FhImage::TileEdge) - 1;
            const int first = std::min(cut.sourceRow(top), cut.sourceRow(bottom)) >> BandShift;
            const int last = std::max(cut.sourceRow(top), cut.sourceRow(bottom)) >> BandShift;
            for (int bx = 0; bx < tiles; ++bx)
                blocks.push_back(StreamBlock{bx, by, cut.slot, first, last});
        }
    }
    return blocks;
}

// Face tile (bx, by) copied from its cell of the strip, pixel for pixel as
// the cut of the whole picture copies it.
void cutBlock(FhTiledImage &source, FhTiledImage &face, const HlvCubeLayouts::FaceCut &cut, int bx, int by)
{
    const int x0 = bx * FhImage::TileEdge;
    const int y0 = by * FhImage::TileEdge;
    const int x1 = std::min(cut.edge, x0 + FhImage::TileEdge);
    const int y1 = std::min(cut.edge, y0 + FhImage::TileEdge);
    const int sx0 = std::min(cut.sourceColumn(x0), cut.sourceColumn(x1 - 1));
    const int sx1 = std::max(cut.sourceColumn(x0), cut.sourceColumn(x1 - 1));
    const int sy0 = std::min(cut.sourceRow(y0), cut.sourceRow(y1 - 1));
    const int sy1 = std::max(cut.sourceRow(y0), cut.sourceRow(y1 - 1));
    const int bpp = face.bytesPerPixel();
    face.lockTile(x0, y0);
    source.lockRectTiles(sx0, sy0, sx1, sy1);
    for (int y = y0; y < y1; ++y) {
        const int sy = cut.sourceRow(y);
        if (cut.mirrored) {
            for (int x = x0; x < x1; ++x)
                std::memcpy(face.pixelPointer(x, y, true), source.pixelPointer(cut.sourceColumn(x), sy), size_t(bpp));
            continue;
        }
        for (int x = x0; x < x1;) {
            const int sx = cut.sourceColumn(x);
            const int run = std::min(x1 - x, FhImage::TileEdge - (sx & FhImage::TileMask));
            std::memcpy(face.pixelPointer(x, y, true), source.pixelPointer(sx, sy), size_t(run) * bpp);
            x += run;
        }
    }
    source.releaseRectTiles(sx0, sy0, sx1, sy1);
    face.releaseTile(x0, y0);
}

// The threads that remap beside the decoding one (which remaps once it has
// read the file): about three quarters of the cores, every core but one up
// to seven. While the file is decoded the band decoders take cores too, and
// more remapping threads only wait for bands, each with a sampling cache of
// fresh memory (at 8K on 13 cores ten took 30 ms less cpu than twelve, in
// the same time; on 8 cores six 55 ms less than seven).
int remapWorkers()
{
    const int cores = idealThreadCount();
    return std::max(1, std::min(cores - 1, (3 * cores + 3) / 4));
}

// The road's bands for the user's budget, decided once before the decode
// (the reader decodes as many side by side as it gives, the schedule holds
// as many as it gives). Below the floor of the picture's road the budget
// cannot be kept: the run says so once for the picture and budget at its
// start, and goes on at the floor. A budget set alone for a tool or a test
// is not the user's: the road then takes as many bands as a large one.
HlvStreamedFloor planRoad(const FhTiledImage &source, const std::vector<StreamBlock> &blocks, int bands,
                          bool cutFromStrip, qint64 levelBytes, const QString &fileName)
{
    FhTileCache &cache = FhTileCache::instance();
    HlvStreamedFloor::Picture picture;
    picture.bandBytes = source.bandBytes();
    picture.bands = bands;
    for (const StreamBlock &block : blocks)
        picture.span = std::max(picture.span, block.lastBand - block.firstBand + 1);
    picture.heldFileBytes = fileBytesSplitInBands(fileName);
    picture.decoderBytes = source.bandDecoderBytes();
    picture.remapThreads = cutFromStrip ? 0 : remapWorkers() + 1;
    picture.faceTileBytes = qint64(FhImage::TileEdge) * FhImage::TileEdge * 4 * source.bytesPerChannel();
    picture.bandsAhead = FhTiledImage::defaultBandsAhead(source.bandBytes());
    // A band comes in pieces that decode side by side: the first bands reach
    // the blocks sooner on more threads than bands, while the other cores
    // still wait for them. Two thirds of the cores, as the blocks then take
    // the rest.
    picture.decoders = std::max(picture.bandsAhead, 2 * idealThreadCount() / 3);
    picture.levelBytes = levelBytes;
    // The page's preview and the preview strip.
    picture.drawThreads = 2 * HlvStreamedFloor::DrawThreads;
    const bool users = cache.budgetCoversProgram();
    const HlvStreamedFloor plan =
        HlvStreamedFloor::plan(picture, users ? cache.tileMemoryHint() : std::numeric_limits<int>::max());
    plan.sayForTheBudget(fileName);
    return plan;
}

// The road through the whole decoded source and its pyramid.
int wholeSourceRoad(HlvPanorama &p, const HlvCubeFaces::StreamedSource &source, FhProgressSPtr progress,
                    int faceSize, float levelPitch, float levelRoll)
{
    if (source.cubeLayout != 0)
        return wholeStripRoad(p, source, progress);
    FhTiledImageSPtr image = wholeSourceImage(p, source, progress);
    if (!image)
        return progress && progress->isCanceled() ? 10 : 99;
    p.setPanoramaType(sourceType(source));
    p.cylinderHfov = source.cylinderHfov;
    p.setPrimaryImage(image);
    p.buildPyramids(progress);
    const int result = HlvCubeFaces::renderCubeFaces(p, progress, faceSize, levelPitch, levelRoll);
    p.previewSource = result == 0 ? image->levelToQImage(previewSourceLevel(*image)) : QImage();
    p.previewSourceType = sourceType(source);
    p.setPrimaryImage(emptyWithReadWarning(*image));
    image.reset();
    p.setPanoramaType(HlvPanorama::TypeCubeFaces);
    return result;
}

} // namespace

namespace HlvCubeFaces {

int renderCubeFacesFromFile(HlvPanorama &p, const QString &fileName, FhProgressSPtr progress, int faceSize,
                            float levelPitch, float levelRoll, FaceTileObserver *observer)
{
    StreamedSource source;
    source.fileName = fileName;
    return renderCubeFacesFromFile(p, source, progress, faceSize, levelPitch, levelRoll, observer);
}

int renderCubeFacesFromFile(HlvPanorama &p, const StreamedSource &streamed, FhProgressSPtr progress,
                            int faceSize, float levelPitch, float levelRoll, FaceTileObserver *observer)
{
    const QString &fileName = streamed.fileName;
    const HlvCropPlacement &placement = streamed.placement;
    QElapsedTimer timer;
    timer.start();
    // The observer hears the end on every road; only the streamed faces
    // handed back keep its work.
    struct ObserverEnd
    {
        FaceTileObserver *observer;
        ~ObserverEnd()
        {
            // Also run while what the road threw goes on (memory it did
            // not get): a second throw here would end the process.
            try {
                if (observer)
                    observer->finish(false);
            } catch (...) {
            }
        }
    } observerEnd{observer};
    // A file holds one eye.
    p.stereo = false;
    // Both roads' floors count the program's figure beside the picture: the
    // tile cache keeps to it while they run.
    const FhTileCache::PlannedRoad planned;
    if (!fileReadsInBands(fileName))
        return wholeSourceRoad(p, streamed, progress, faceSize, levelPitch, levelRoll);

    // The header gives the size (and lays out the tiles; no pixel memory yet).
    // Sources of 8 and 16 bits are sampled through their linear tables,
    // float ones as they are, on both roads.
    FhTiledImageSPtr source(new FhTiledImage());
    if (!source->loadMetadata(fileName) || source->isEmpty()
        || (placement.isValid() && placement.picture != QSize(source->width(), source->height())))
        return wholeSourceRoad(p, streamed, progress, faceSize, levelPitch, levelRoll);
    // A strip's faces are its cells, cut band by band when they are taken
    // at their own edge.
    std::optional<StripCuts> cuts;
    if (streamed.cubeLayout != 0) {
        cuts = stripCuts(streamed.cubeLayout, source->width(), source->height());
        if (!cuts || (*cuts)[0].edge != faceSize)
            return wholeSourceRoad(p, streamed, progress, faceSize, levelPitch, levelRoll);
    }
    const int depth = source->bytesPerChannel();
    if (!source->wholeReadReason().isEmpty()) {
        const qint64 held = (source->wholeReadBytes() + (qint64(1) << 20) - 1) >> 20;
        qInfo("Streamed cube faces: %s cannot be read in order (%s): it is read whole first, %s, then handed on "
              "band by band",
              qPrintable(QFileInfo(fileName).fileName()), qPrintable(source->wholeReadReason()),
              qPrintable(held > 0 ? QStringLiteral("its %1 MiB held within the memory budget").arg(held)
                                  : QStringLiteral("into tiles within the memory budget")));
    }

    std::array<FhTiledImageSPtr, 6> faces;
    for (int i = 0; i < 6; ++i) {
        p.faceData[size_t(i)].clear();
        faces[size_t(i)] = FhTiledImageSPtr(new FhTiledImage());
        // The cut faces start as the whole picture's cut makes them.
        faces[size_t(i)]->create(faceSize, faceSize, depth, cuts ? FhColorF() : FhColorF(0, 0, 0, 0));
        if (faces[size_t(i)]->isEmpty())
            return 1001;
    }

    std::unique_ptr<XfmRemapContext> context;
    FhTiledImageSPtr whole;
    if (!cuts) {
        const XfmRemapParameters parameters = cubeFaceParameters(levelPitch, levelRoll);
        context = std::make_unique<XfmRemapContext>();
        if (assembleRemapChain(*context, parameters, QSize(faceSize, faceSize),
                               XfmRemapSource{sourceType(streamed), streamed.cylinderHfov})
            != 0)
            return wholeSourceRoad(p, streamed, progress, faceSize, levelPitch, levelRoll);
        // Faces that need a smaller level of the source read its pyramid: that
        // takes the whole source.
        // A partial picture is sampled in its full panorama, whose layout (no
        // pixels) gives the levels and, band by band, the preview's level.
        if (placement.isValid()) {
            whole = placement.makeWhole(FhImageSPtr(source));
            if (!whole)
                return 1001;
        }
        const FhTiledImage &layout = whole ? *whole : *source;
        if (xfmSourceLevel(layout.levelSizes(), xfmNeededSourceWidth(faceSize, context->sourceScale())) != 0)
            return wholeSourceRoad(p, streamed, progress, faceSize, levelPitch, levelRoll);

        context->setSourceImage(0, source, true);
        context->setSourcePlacement(placement);
    }
    const FhTiledImage &layout = whole ? *whole : *source;
    // The header's profile, which the faces carry from the start so the
    // observer's work sees their final profile (checked once decoded).
    const QByteArray headerProfile = source->iccProfile();
    for (int i = 0; i < 6; ++i) {
        faces[size_t(i)]->copyProfileFrom(FhImageSPtr(source));
        if (context)
            context->setDestinationImage(i, faces[size_t(i)]);
    }
    if (context) {
        context->setDestinationSize(QSize(faceSize, faceSize));
        context->splitIntoBlocks();
    }

    // Every block with the bands its taps read.
    const int bands = (source->height() + (1 << BandShift) - 1) >> BandShift;
    std::vector<StreamBlock> blocks;
    if (cuts) {
        blocks = stripBlocks(*cuts);
    } else {
        StreamBlock b;
        while (context->cursor()->take(b.bx, b.by, b.face))
            blocks.push_back(b);
        // Probed on all cores: the decode waits for the schedule.
        const int parts = std::max(1, idealThreadCount());
        std::vector<int> slices(static_cast<size_t>(parts));
        std::iota(slices.begin(), slices.end(), 0);
        FhParallel::map(slices, [&](int k) {
            XfmRemapWorker probe(*context);
            for (size_t i = size_t(k); i < blocks.size(); i += size_t(parts)) {
                StreamBlock &block = blocks[i];
                int top = 0, bottom = 0;
                if (!probe.sourceRows(block.bx, block.by, block.face, top, bottom)) {
                    top = 0;
                    bottom = 0;
                }
                block.firstBand = std::clamp(top, 0, source->height() - 1) >> BandShift;
                block.lastBand = std::clamp(bottom, 0, source->height() - 1) >> BandShift;
            }
        });
    }
    // The preview strip of the loaded source is made from a small level of
    // its pyramid: that level is reduced from the bands as they come. A
    // strip's is made from its faces, as of the loaded strip.
    // The level asked to be kept comes of the same pass over each band (of
    // a strip, the level its faces are cut from later), where the road's
    // plan for the budget keeps it; else whoever asked reads the picture
    // after the road.
    const int previewLevel = cuts ? -1 : std::max(layout.levelCount() - 2, 0);
    const FhTileLevel *keptLayout = streamed.keptLevel > 0 && !whole ? layout.level(streamed.keptLevel) : nullptr;
    const qint64 keptBytes =
        keptLayout ? qint64(keptLayout->height) * keptLayout->tilesAcross * FhImage::TileEdge * 4 * depth : 0;
    const HlvStreamedFloor plan = planRoad(*source, blocks, bands, bool(cuts), keptBytes, fileName);
    const int keptLevel = plan.keepsLevel ? streamed.keptLevel : -1;
    // A strip reduces its bands for the kept level alone.
    FhBandPyramidLevel preview = cuts ? FhBandPyramidLevel(layout, keptLevel)
                                      : FhBandPyramidLevel(layout, previewLevel, keptLevel);
    const bool keptFromBands = keptLevel > 0 && preview.isUsable();
    if (!cuts && !preview.isUsable() && keptLevel > 0)
        preview = FhBandPyramidLevel(layout, previewLevel);
    const bool previewFromBands = preview.isUsable();
    if (previewFromBands && !whole) {
        for (int k = 0; k < bands; ++k)
            blocks.push_back(StreamBlock{0, k, -1, k, k});
    } else if (previewFromBands) {
        // Each band of the full panorama, from the picture's rows in it.
        const int wholeBands = (whole->height() + (1 << BandShift) - 1) >> BandShift;
        for (int k = 0; k < wholeBands; ++k) {
            int top = 0, bottom = 0;
            placement.pictureRowsOfBand(k, top, bottom);
            const int first = top <= bottom ? top >> BandShift : 0;
            blocks.push_back(StreamBlock{0, k, -1, first, top <= bottom ? bottom >> BandShift : 0});
        }
    }
    BandSchedule schedule(source.data(), std::move(blocks), bands, plan);
    static_assert(XfmRemapContext::BlockSize == FhImage::TileEdge, "a block is one image tile of its face");
    if (observer) {
        observer->start(faces);
        schedule.setObserver(observer);
    }
    qDebug() << "prepare streamed faces:" << timer.restart() << "ms";

    if (progress) {
        progress->setLabel(QCoreApplication::translate("HlvPanorama", "Remapping..."));
        progress->setMaximum(schedule.blockCount());
        progress->start();
    }

    // The memory of the bands let go serves the bands and faces to come.
    // What the road kept beyond the usual capacity is unmapped on a pool
    // thread as the road ends: on this one each unmapping would wait for
    // the other cores' flushes before the rest of the node's work.
    struct ReuseScope
    {
        int previous = FhTileCache::instance().reuseCapacity();
        ~ReuseScope()
        {
            try {
                FhTileCache::instance().lowerReuseCapacityLater(previous);
                FhParallel::runLater([] { FhTileCache::instance().releaseReuseSurplus(); });
            } catch (...) {
                // (As the observer's end: what the road threw goes on.)
            }
        }
    } reuse;
    const int bandTiles = (source->width() + FhImage::TileEdge - 1) / FhImage::TileEdge;
    const int heldBands = std::min(bands, HlvStreamedFloor::HeldBandsInTurn + 1);
    // Bands of fresh buffers made ready beyond the first: the decode takes
    // them while the first blocks run; after that it reuses the bands let go
    // (as do the face tiles, each given its memory by the block that
    // renders it). No more than the road holds at once: they are memory
    // before the decoders' own is.
    const int StockBands = plan.stockBands();
    FhTileCache::instance().setReuseCapacity(std::max(reuse.previous, heldBands * bandTiles * depth));
    // The decoding thread bounds the run: the fresh pages of the bands it
    // fills first are faulted in on the other cores while it reads the
    // file's header and index (the first band's first, then the others
    // beside its first bands), so it seldom waits for the system to clear
    // memory; later bands reuse those pages.
    // One thread decodes and then remaps; the others remap (or cut a strip's
    // cells) from the start.
    const int n = cuts ? std::max(1, idealThreadCount() - 1) : remapWorkers();
    // Worker k's share of `count` buffers.
    auto share = [n](int count, int k) { return (count * (k + 1)) / n - (count * k) / n; };

    source->setBuildsPyramidOnLoad(false);
    source->setBandObserver([&schedule](int lastRow) { schedule.bandDecoded(lastRow); }, plan.bandsAhead,
                            plan.decoders, plan.plannedFileBytes);
    // A stop reaches the decode between two bands, not after the file's
    // last: its readers poll this sink.
    const FhProgressSPtr decodeProgress = streamed.decodeProgress ? streamed.decodeProgress : FhProgressSPtr::create();
    if (progress && progress->isCanceled())
        decodeProgress->setCanceled(true);
    std::mutex wholeBandMutex;
    std::atomic<bool> decoded{false};
    std::atomic<bool> outside{false};
    std::atomic<int> running{n + 1};
    std::mutex endMutex;
    std::condition_variable ended;
    // What a worker threw (a tile writer, the decoder): the run stops as a
    // cancelled one does and the first exception goes on from this thread,
    // where the export's edge catches it; on a worker it would end the program.
    std::mutex errorMutex;
    std::exception_ptr error;
    auto keepError = [&] {
        {
            std::lock_guard<std::mutex> lock(errorMutex);
            if (!error)
                error = std::current_exception();
        }
        decodeProgress->setCanceled(true);
        schedule.stop();
    };
    // The levels reduced from the bands are final with the last band, while
    // the faces' last blocks still run: whoever waits for them may start on
    // them then (the decoded file's profile is known from its header on),
    // where the budget holds what is drawn from them beside the road.
    FhTiledImageSPtr earlyKept;
    QImage earlyPreview;
    auto levelsFinal = [&] {
        if (!observer || !plan.drawsBeside)
            return;
        if (keptFromBands) {
            earlyKept = preview.toTiledImage(keptLevel);
            observer->keptLevelReady(earlyKept, keptLevel);
        }
        if (previewFromBands && !cuts && source->iccProfile() == headerProfile) {
            earlyPreview = preview.toQImage();
            FhTiledImageSPtr profiled(new FhTiledImage());
            profiled->copyProfileFrom(FhImageSPtr(source));
            observer->previewSourceReady(earlyPreview, sourceType(streamed), streamed.cylinderHfov, profiled,
                                         HlvStreamedFloor::DrawThreads);
        }
    };
    auto remapBlocks = [&] {
        try {
            std::optional<XfmRemapWorker> worker;
            if (context)
                worker.emplace(*context);
            StreamBlock b;
            bool holding = false;
            for (;;) {
                const BandSchedule::Next next = schedule.next(b, holding);
                if (next == BandSchedule::Next::None)
                    break;
                if (next == BandSchedule::Next::Work) {
                    observer->runOne();
                    continue;
                }
                if (b.face < 0 && whole) {
                    bool last = false;
                    {
                        // One band of the full panorama at a time is held.
                        std::lock_guard<std::mutex> lock(wholeBandMutex);
                        whole->lockRowTiles(b.by << BandShift);
                        placement.placeBand(*whole, *source, b.by);
                        last = preview.addBand(*whole, b.by);
                        whole->releaseRowTiles(b.by << BandShift);
                        whole->discardRowTiles(b.by << BandShift);
                    }
                    if (last)
                        levelsFinal();
                } else if (b.face < 0) {
                    if (preview.addBand(*source, b.by))
                        levelsFinal();
                } else if (cuts) {
                    cutBlock(*source, *faces[size_t(b.face)], (*cuts)[size_t(b.face)], b.bx, b.by);
                } else {
                    worker->limitSourceBands(b.firstBand, b.lastBand, &outside);
                    worker->processBlock(b.bx, b.by, b.face);
                }
                schedule.blockDone(b);
                // With no block left to take, the thread only writes tiles:
                // its sampling cache goes back for the drawings beside them,
                // which then fault in none of their own.
                if (worker && schedule.allTaken())
                    worker.reset();
            }
            if (worker)
                worker->finish();
        } catch (...) {
            keepError();
        }
        if (running.fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> lock(endMutex);
            ended.notify_all();
        }
    };
    std::thread decoder = FhThreadStart::make([&] {
        try {
            decoded = source->load(fileName, decodeProgress);
        } catch (...) {
            decoded = false;
            keepError();
        }
        // A file that cannot be decoded is not remapped any further.
        if (!decoded)
            schedule.stop();
        schedule.decodeEnded();
        remapBlocks();
    });
    // The road's threads are its plan: one the system refuses stops it, and
    // the picture is read whole instead (unless the run stops for want of
    // it). None is left running.
    if (!decoder.joinable()) {
        source->setBandObserver(nullptr);
        source.reset();
        faces = {};
        if ((progress && progress->isCanceled()) || fhIsStopRequested())
            return 10;
        return wholeSourceRoad(p, streamed, progress, faceSize, levelPitch, levelRoll);
    }

    std::vector<std::thread> workers;
    workers.reserve(size_t(n));
    bool refused = false;
    for (int k = 0; k < n && !refused; ++k) {
        std::thread worker = FhThreadStart::make([&, k] {
            try {
                FhTileCache::instance().prefillReuse(depth, share(bandTiles, k));
                FhTileCache::instance().prefillReuse(depth, share(StockBands * bandTiles, k));
            } catch (...) {
                keepError();
            }
            remapBlocks();
        });
        if (!worker.joinable()) {
            refused = true;
            // The workers that never came are counted out.
            running.fetch_sub(n - k);
            decodeProgress->setCanceled(true);
            schedule.stop();
            break;
        }
        workers.push_back(std::move(worker));
    }
    bool canceled = false;
    while (running.load() > 0) {
        // A stop of the process reaches a road run without a sink too.
        if (!canceled && ((progress && progress->isCanceled()) || fhIsStopRequested())) {
            canceled = true;
            decodeProgress->setCanceled(true);
            schedule.stop();
        }
        if (progress)
            progress->setValue(schedule.blocksDone());
        keepAwake();
        // Woken by the last worker, so the run goes on the moment it ends.
        std::unique_lock<std::mutex> lock(endMutex);
        ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return running.load() == 0; });
    }
    for (std::thread &w : workers)
        w.join();
    if (canceled || error)
        source->setInvalid(true);
    decoder.join();
    source->setBandObserver(nullptr);
    context.reset();
    qDebug() << "streamed faces:" << timer.restart() << "ms";
    if (progress)
        progress->stop();
    if (error)
        std::rethrow_exception(error);
    // A decode stopped with the run is no failure to redo on the whole road.
    if (canceled || (progress && progress->isCanceled()) || fhIsStopRequested())
        return 10;
    if (refused) {
        faces = {};
        source.reset();
        return wholeSourceRoad(p, streamed, progress, faceSize, levelPitch, levelRoll);
    }
    if (!decoded || outside) {
        faces = {};
        // A failed decode is reported as the whole road reports it; a block
        // that read outside its bands is redone there.
        if (outside)
            qWarning("Streamed cube faces: a block read outside its source bands; rendering from the whole source");
        source.reset();
        return wholeSourceRoad(p, streamed, progress, faceSize, levelPitch, levelRoll);
    }

    // The observer's work stands only when the decoded file kept the
    // header's profile; it ends (doing what it could not do yet) before the
    // faces it has not given their pyramids get theirs.
    QImage previewSource;
    if (observer) {
        observerEnd.observer = nullptr;
        const bool kept = source->iccProfile() == headerProfile;
        // The strip's level is final with the last band: its strip may be
        // made beside the rest of the hand-back.
        if (kept && previewFromBands && !cuts) {
            previewSource = earlyPreview.isNull() ? preview.toQImage() : earlyPreview;
            if (earlyPreview.isNull()) {
                FhTiledImageSPtr profiled(new FhTiledImage());
                profiled->copyProfileFrom(FhImageSPtr(source));
                observer->previewSourceReady(previewSource, sourceType(streamed), streamed.cylinderHfov, profiled, 0);
            }
        }
        observer->finish(kept);
        // Faces streamed out hold no pixels to tile again: the file is read
        // again on the whole-source road.
        if (!kept && observer->facesReleased()) {
            qInfo("Streamed cube faces: the file's colour profile is not its header's; rendering from the whole source");
            faces = {};
            source.reset();
            return wholeSourceRoad(p, streamed, progress, faceSize, levelPitch, levelRoll);
        }
    }
    // The faces' pyramids side by side: each level of one face is too
    // small to keep the cores busy.
    for (int i = 0; i < 6; ++i) {
        faces[size_t(i)]->copyProfileFrom(FhImageSPtr(source));
        // As the cut of the loaded strip gives them.
        if (cuts) {
            faces[size_t(i)]->copyMetadataFrom(FhImageSPtr(source));
            faces[size_t(i)]->setLoadState(FhImage::LoadComplete);
        }
    }
    FhParallel::map(faces, [](const FhTiledImageSPtr &face) {
        // (The observer may have built it already.)
        if (!face->hasPyramid())
            face->buildPyramidOnThisThread();
    });
    qDebug() << "face pyramids:" << timer.restart() << "ms";
    FhTiledImageSPtr emptied = emptyWithReadWarning(*source);
    source.reset();
    for (int i = 0; i < 6; ++i) {
        p.faces[size_t(i)] = faces[size_t(i)];
        p.faceData[size_t(i)].clear();
    }
    if (previewSource.isNull() && previewFromBands && !cuts)
        previewSource = preview.toQImage();
    p.previewSource = previewSource;
    // (The image handed out early, not set again: it may be read by now.)
    p.keptSource = earlyKept ? earlyKept : keptFromBands ? preview.toTiledImage(keptLevel) : FhTiledImageSPtr();
    p.keptSourceLevel = keptFromBands ? keptLevel : 0;
    if (cuts)
        p.setStereoFormat(streamed.cubeLayout);
    p.previewSourceType = sourceType(streamed);
    p.cylinderHfov = streamed.cylinderHfov;
    p.setPrimaryImage(emptied);
    p.setPanoramaType(HlvPanorama::TypeCubeFaces);
    p.imageTime = QDateTime::currentDateTime();
    if (progress && progress->isCanceled())
        return 10;
    return 0;
}

} // namespace HlvCubeFaces
