#include "fhimagescaler.h"
#include "fhlinearencoder.h"

#include "fhsystem.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QThreadPool>
#include <cmath>
#include <typeinfo>

namespace {
QString rescalingLabel()
{
    return QCoreApplication::translate("FhImage", "Image rescaling...");
}

// Linear colour (through the linearisation table) and alpha of one pixel as
// the two-pass scalers sum them: alpha by 256 (or 65536), colours in linear light.
inline void linearPixel(const uchar *p, int depth, const float *table, float *out)
{
    if (depth == 1) {
        out[0] = table[p[0]];
        out[1] = table[p[1]];
        out[2] = table[p[2]];
        out[3] = p[3] / 256.0f;
    } else if (depth == 2) {
        const auto *q = reinterpret_cast<const quint16 *>(p);
        out[0] = table[q[0]];
        out[1] = table[q[1]];
        out[2] = table[q[2]];
        out[3] = q[3] / 65536.0f;
    } else {
        const auto *f = reinterpret_cast<const float *>(p);
        out[0] = f[0];
        out[1] = f[1];
        out[2] = f[2];
        out[3] = f[3];
    }
}

void normaliseAndTrim(FhImageScaler::Taps &taps)
{
    float sum = 0;
    for (float w : taps.weights)
        sum += w;
    if (sum > 0) {
        for (float &w : taps.weights)
            w /= sum;
    }
    while (!taps.weights.empty() && taps.weights.front() == 0.0f) {
        taps.weights.erase(taps.weights.begin());
        ++taps.first;
    }
    while (!taps.weights.empty() && taps.weights.back() == 0.0f)
        taps.weights.pop_back();
}

// Taps t0 .. t1 around the centre c (in source pixels), weighted by the
// kernel at the reduction factor.
FhImageScaler::Taps tapsBetween(int t0, int t1, float c, int factor, ResamplingKernel kernel, float support)
{
    FhImageScaler::Taps taps;
    taps.first = t0;
    for (int m = t0; m <= t1; ++m)
        taps.weights.push_back(kernel((m - (c - 0.5f)) / factor, support));
    normaliseAndTrim(taps);
    return taps;
}

FhImageSPtr makeIntermediate(FhImage *source, FhImage *destination, int width, int height)
{
    FhImageSPtr intermediate;
    if (source->isTiled() || destination->isTiled())
        intermediate = FhImageSPtr(new FhTiledImage);
    else
        intermediate = FhImageSPtr(new FhImage);
    intermediate->create(width, height, 4, FhColorF(0, 0, 0, 0));
    return intermediate;
}

// Vertical pass of one destination row into the intermediate.
void verticalRow(FhImage *source, FhImage *intermediate, int y, const FhImageScaler::Taps &taps)
{
    const int width = source->width();
    const int depth = source->bytesPerChannel();
    const float *table = source->linearTable();
    const int pixelBytes = 4 * depth;
    const int last = taps.first + int(taps.weights.size()) - 1;
    float acc[FhImage::TileEdge * 4];
    float px[4];
    intermediate->lockRowTiles(y);
    for (int x0 = 0; x0 < width; x0 += FhImage::TileEdge) {
        const int n = qMin(FhImage::TileEdge, width - x0);
        std::fill(acc, acc + n * 4, 0.0f);
        if (!taps.weights.empty()) {
            source->lockRectTiles(x0, taps.first, x0 + n - 1, last);
            for (size_t t = 0; t < taps.weights.size(); ++t) {
                const float w = taps.weights[t];
                const uchar *p = source->pixelPointer(x0, taps.first + int(t), false);
                if (!p)
                    continue;
                for (int i = 0; i < n; ++i, p += pixelBytes) {
                    linearPixel(p, depth, table, px);
                    acc[i * 4] += w * px[0];
                    acc[i * 4 + 1] += w * px[1];
                    acc[i * 4 + 2] += w * px[2];
                    acc[i * 4 + 3] += w * px[3];
                }
            }
            source->releaseRectTiles(x0, taps.first, x0 + n - 1, last);
        }
        if (auto *out = reinterpret_cast<float *>(intermediate->pixelPointer(x0, y, true)))
            std::copy(acc, acc + n * 4, out);
    }
    intermediate->releaseRowTiles(y);
}

// Horizontal pass of one destination column for the rows the filter accepts.
template<typename RowFilter>
void horizontalColumn(FhImage *intermediate, FhImage *destination, int x, const FhImageScaler::Taps &taps,
                      int rows, RowFilter ownsRow)
{
    if (taps.weights.empty())
        return;
    const int last = taps.first + int(taps.weights.size()) - 1;
    for (int block = 0; block < rows; block += FhImage::TileEdge) {
        const int blockEnd = qMin(rows, block + FhImage::TileEdge) - 1;
        bool locked = false;
        for (int y = block; y <= blockEnd; ++y) {
            if (!ownsRow(y))
                continue;
            if (!locked) {
                intermediate->lockRectTiles(taps.first, block, last, blockEnd);
                locked = true;
            }
            float sum[4] = {0, 0, 0, 0};
            for (size_t t = 0; t < taps.weights.size(); ++t) {
                const auto *p = reinterpret_cast<const float *>(
                    intermediate->pixelPointer(taps.first + int(t), y, false));
                if (!p)
                    continue;
                const float w = taps.weights[t];
                sum[0] += w * p[0];
                sum[1] += w * p[1];
                sum[2] += w * p[2];
                sum[3] += w * p[3];
            }
            destination->setPixelLinear(x, y, sum[0], sum[1], sum[2], sum[3]);
        }
        if (locked)
            intermediate->releaseRectTiles(taps.first, block, last, blockEnd);
    }
}

// Starts n jobs, job k with first row firstRowOf(k), waits and deletes them.
template<typename Job, typename Setup>
bool runJobs(int n, FhImage *source, FhImage *destination, FhProgressSPtr progress, bool reverseRows, Setup setup)
{
    QList<FhImageThread *> jobs;
    for (int k = 0; k < n; ++k) {
        auto *job = new Job;
        job->source = source;
        job->destination = destination;
        job->rowStep = n;
        job->lastRow = destination->height() - 1;
        job->firstRow = reverseRows ? n - 1 - k : k;
        setup(job);
        imageThreadPool()->start(job, FhImageThread::poolPriority);
        jobs.append(job);
    }
    return waitForImageJobs(jobs, progress) == 0;
}

void startProgress(FhProgressSPtr progress, int maximum)
{
    if (progress) {
        progress->start();
        progress->setLabel(rescalingLabel());
        progress->setMaximum(maximum);
    }
}

// The linear-light lookup of both images, built where missing.
void buildLinearTables(FhImage *source, FhImage *destination)
{
    if (!source->linearTable())
        source->buildLinearTable();
    if (!destination->linearTable())
        destination->buildLinearTable();
}

bool finish(FhProgressSPtr progress)
{
    if (progress)
        progress->stop();
    return !(progress && progress->isCanceled());
}
} // namespace

namespace FhImageScaler {

int reductionFactor(int sourceSize, int destinationSize)
{
    if (destinationSize <= 0)
        return 1;
    return qMax(1, sourceSize / destinationSize);
}

Taps verticalTaps(int y, int sourceSize, int destinationSize, int radius, int factor, ResamplingKernel kernel,
                  float support)
{
    const float c = float((y + 0.5) * sourceSize / destinationSize);
    const int t1 = qMin(sourceSize - 1, int(std::ceil(radius + c)));
    auto build = [&](int t0) { return tapsBetween(t0, t1, c, factor, kernel, support); };
    Taps taps = build(qMax(0, int(std::ceil(c - radius))));
    // A filter narrower than one pixel (the box at a factor of 1) finds no
    // contributing row from the rounded-up first tap and would leave the row
    // black; start at the row below the centre then, as the horizontal pass does.
    if (taps.weights.empty())
        taps = build(qMax(0, int(std::floor(c - radius))));
    return taps;
}

Taps horizontalTaps(int x, int sourceSize, int destinationSize, int radius, int factor, ResamplingKernel kernel,
                    float support)
{
    const float c = float((x + 0.5) * sourceSize / destinationSize);
    const int t0 = qMax(0, int(std::floor(c - radius)));
    const int t1 = qMin(sourceSize - 1, int(std::ceil(radius + c)));
    return tapsBetween(t0, t1, c, factor, kernel, support);
}

bool scaled(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height,
            int threads)
{
    if (!destination || !source)
        return false;
    if (width != 0)
        destination->create(int(width), int(height), source->bytesPerChannel(), FhColorF(0, 0, 0, 0));
    if (destination->width() <= 0 || destination->height() <= 0)
        return false;
    destination->copyProfileFrom(source);
    startProgress(progress, destination->height());
    QElapsedTimer timer;
    timer.start();
    const int n = threads > 0 ? threads : idealThreadCount();
    qDebug() << "start scaled, threads " << n;
    if (n == 1) {
        // Each row is computed on its own, so one job over all rows gives the same pixels.
        ScaleThread job;
        job.source = source.data();
        job.destination = destination;
        job.lastRow = destination->height() - 1;
        job.run();
    } else {
        runJobs<ScaleThread>(n, source.data(), destination, progress, true, [](ScaleThread *) {});
    }
    qDebug() << "Scaling time " << timer.elapsed() << " ms";
    return finish(progress);
}

bool scaleImage(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width,
                unsigned height)
{
    if (!destination || !source || source->width() <= 0 || source->height() <= 0)
        return false;
    if (progress && progress->isCanceled())
        return false;
    if (width != 0)
        destination->create(int(width), int(height), destination->bytesPerChannel(), FhColorF(0, 0, 0, 0));
    if (destination->width() <= 0 || destination->height() <= 0)
        return false;
    destination->copyProfileFrom(source);
    buildLinearTables(source.data(), destination);
    startProgress(progress, destination->height());
    QElapsedTimer timer;
    timer.start();
    qDebug() << "start scaleImage";
    const int n = idealThreadCount();
    FhImageSPtr intermediate = makeIntermediate(source.data(), destination, source->width(), destination->height());
    runJobs<ScaleImageThread>(n, source.data(), destination, progress, false,
                              [&intermediate](ScaleImageThread *job) { job->intermediate = intermediate; });
    qDebug() << "Scaling time " << timer.elapsed() << " ms " << " Threads: " << n;
    return finish(progress);
}

bool scaledSingleThread(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width,
                        unsigned height)
{
    if (!destination || !source)
        return false;
    if (width != 0)
        destination->create(int(width), int(height), destination->bytesPerChannel(), FhColorF(0, 0, 0, 0));
    if (progress && progress->isCanceled())
        return false;
    const int dW = destination->width();
    const int dH = destination->height();
    const int sW = source->width();
    const int sH = source->height();
    if (dW <= 0 || dH <= 0 || sW <= 0 || sH <= 0)
        return false;
    destination->copyProfileFrom(source);
    buildLinearTables(source.data(), destination);
    if (progress) {
        progress->setLabel(rescalingLabel());
        progress->setMaximum(dW + dH);
        progress->start();
    }
    QElapsedTimer timer;
    timer.start();
    qDebug() << "start scaled_nothread";
    ResamplingKernel kernel = nullptr;
    float support = 2;
    resamplingFilter(currentResamplingFilter(), &kernel, &support);
    const int fx = reductionFactor(sW, dW);
    const int fy = reductionFactor(sH, dH);
    const int rX = int(std::floor(support * fx));
    const int rY = int(std::floor(support * fy));
    FhImageSPtr intermediate = makeIntermediate(source.data(), destination, sW, dH);

    int steps = 0;
    bool canceled = false;
    auto step = [&]() {
        destination->trimTileCache();
        ++steps;
        if (progress) {
            progress->setValue(steps);
            canceled = progress->isCanceled();
        }
    };
    for (int y = 0; y < dH && !canceled; ++y) {
        verticalRow(source.data(), intermediate.data(), y, verticalTaps(y, sH, dH, rY, fy, kernel, support));
        step();
    }
    for (int x = 0; x < dW && !canceled; ++x) {
        horizontalColumn(intermediate.data(), destination, x, horizontalTaps(x, sW, dW, rX, fx, kernel, support), dH,
                         [](int) { return true; });
        step();
    }
    qDebug() << "Scaling time " << timer.elapsed() << " ms " << steps << " Threads: " << 1;
    return finish(progress);
}

bool fastScaled(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height)
{
    if (!destination || !source || source->width() <= 0 || source->height() <= 0)
        return false;
    if (width != 0)
        destination->create(int(width), int(height), destination->bytesPerChannel(), FhColorF(0, 0, 0, 0));
    destination->copyProfileFrom(source);
    startProgress(progress, destination->height());
    QElapsedTimer timer;
    timer.start();
    qDebug() << "Start fast image scaling";
    runJobs<FastScaleThread>(idealThreadCount(), source.data(), destination, progress, false,
                             [](FastScaleThread *) {});
    qDebug() << "Scaling time " << timer.elapsed() << " ms";
    return finish(progress);
}

} // namespace FhImageScaler

// ---------------------------------------------------------------------------
// Jobs

void ScaleThread::run()
{
    const int sW = source->width();
    const int sH = source->height();
    const int dW = destination->width();
    const int dH = destination->height();
    if (sW <= 0 || sH <= 0 || dW <= 0 || dH <= 0)
        return;
    lockedWindow = FhIntBox();
    const int rX = int(std::floor(dW < sW ? support * float(sW) / float(dW) : support));
    const int rY = int(std::floor(dH < sH ? support * float(sH) / float(dH) : support));
    const float scaleX = qMin(1.0f, float(dW) / float(sW));
    const float scaleY = qMin(1.0f, float(dH) / float(sH));
    const int tapsX = 2 * rX + 2;
    const int tapsY = 2 * rY + 2;

    std::vector<float> weightsX(size_t(dW) * tapsX);
    std::vector<int> firstX(static_cast<size_t>(dW));
    for (int i = 0; i < dW; ++i) {
        const float p = float(i) * float(sW) / float(dW);
        const int x0 = int(std::ceil(p - rX));
        firstX[size_t(i)] = x0;
        for (int j = 0; j < tapsX; ++j)
            weightsX[size_t(i) * tapsX + j] = kernel((float(x0 + j) - p - 0.5f) * scaleX, support);
    }
    std::vector<float> weightsY(static_cast<size_t>(tapsY));
    // A tiled destination's row stays locked while it is written: its pixels
    // are stored as its setPixelLinear stores them, without taking the
    // tile's lock again for every pixel.
    FhTiledImage *const tiledDestination =
        typeid(*destination) == typeid(FhTiledImage) ? static_cast<FhTiledImage *>(destination) : nullptr;
    const FhLinearEncoder &encoder = FhLinearEncoder::tiled();
    const int bytesPerChannel = destination->bytesPerChannel();

    for (int y = firstRow; y <= lastRow; y += rowStep) {
        if (canceled.load(std::memory_order_relaxed))
            break;
        destination->lockRowTiles(y);
        const float q = float(y) * float(sH) / float(dH);
        const int y0 = int(std::ceil(q - rY));
        for (int j = 0; j < tapsY; ++j)
            weightsY[size_t(j)] = kernel((float(y0 + j) - q - 0.5f) * scaleY, support);
        for (int i = 0; i < dW; ++i) {
            const FhColorF v = source->sampleSeparable(firstX[size_t(i)], y0, tapsX, tapsY,
                                                       weightsX.data() + size_t(i) * tapsX, weightsY.data(), false,
                                                       &lockedWindow);
            // (A tile's last pixel of the row goes the whole way, which stamps
            // the tile as changed.)
            if (tiledDestination && (i & FhImage::TileMask) != FhImage::TileMask && i + 1 < dW)
                encoder.store(tiledDestination->pixelPointer(i, y, true), bytesPerChannel, v.r, v.g, v.b, v.a);
            else
                destination->setPixelLinear(i, y, v.r, v.g, v.b, v.a);
        }
        source->trimTileCache();
        trimTileCaches();
        destination->releaseRowTiles(y);
        doneCount.fetch_add(1, std::memory_order_relaxed);
    }
    source->moveLockedRect(lockedWindow, FhIntBox());
    lockedWindow = FhIntBox();
}

ScaleImageThread::~ScaleImageThread()
{
    intermediate.reset();
}

void ScaleImageThread::run()
{
    const int sW = source->width();
    const int sH = source->height();
    const int dW = destination->width();
    const int dH = destination->height();
    if (!intermediate || sW <= 0 || sH <= 0 || dW <= 0 || dH <= 0)
        return;
    const int fx = FhImageScaler::reductionFactor(sW, dW);
    const int fy = FhImageScaler::reductionFactor(sH, dH);
    const int rX = int(std::floor(support * fx));
    const int rY = int(std::floor(support * fy));

    // Progress: the job's own rows are its share of the maximum (the
    // destination height), spread over its rows of the first pass and the
    // columns of the second.
    int ownRows = 0;
    for (int y = firstRow; y <= lastRow; y += rowStep)
        ++ownRows;
    if (ownRows == 0)
        return;
    const qint64 totalUnits = qint64(ownRows) + dW;
    qint64 units = 0;
    auto advance = [&]() {
        ++units;
        doneCount.store(int(units * ownRows / totalUnits), std::memory_order_relaxed);
    };

    for (int y = firstRow; y <= lastRow; y += rowStep) {
        if (canceled.load(std::memory_order_relaxed))
            return;
        verticalRow(source, intermediate.data(), y, FhImageScaler::verticalTaps(y, sH, dH, rY, fy, kernel, support));
        trimTileCaches();
        advance();
    }
    auto own = [this](int y) { return ownsRow(y); };
    for (int x = 0; x < dW; ++x) {
        if (canceled.load(std::memory_order_relaxed))
            return;
        horizontalColumn(intermediate.data(), destination, x,
                         FhImageScaler::horizontalTaps(x, sW, dW, rX, fx, kernel, support), dH, own);
        if ((x & 15) == 15)
            trimTileCaches();
        advance();
    }
}

void FastScaleThread::run()
{
    const qint64 sW = source->width();
    const qint64 sH = source->height();
    const int dW = destination->width();
    const int dH = destination->height();
    if (sW <= 0 || sH <= 0 || dW <= 0 || dH <= 0)
        return;
    const int depth = source->bytesPerChannel();
    int sourceBlock = -1;
    int destinationBlock = -1;
    int rowsDone = 0;
    for (int y = firstRow; y <= lastRow; y += rowStep) {
        if (canceled.load(std::memory_order_relaxed))
            break;
        const int sy = int(qint64(y) * sH / dH);
        if ((sy >> FhImage::TileShift) != sourceBlock) {
            if (sourceBlock >= 0)
                source->releaseRowTiles(sourceBlock << FhImage::TileShift);
            sourceBlock = sy >> FhImage::TileShift;
            source->lockRowTiles(sy);
        }
        if ((y >> FhImage::TileShift) != destinationBlock) {
            if (destinationBlock >= 0)
                destination->releaseRowTiles(destinationBlock << FhImage::TileShift);
            destinationBlock = y >> FhImage::TileShift;
            destination->lockRowTiles(y);
        }
        for (int x = 0; x < dW; ++x) {
            const qint64 sx = qint64(x) * sW / dW;
            float c[4] = {0, 0, 0, 0};
            if (sx < sW && sy < sH) {
                const uchar *p = source->pixelPointer(int(sx), sy, false);
                if (p && depth == 1) {
                    for (int k = 0; k < 4; ++k)
                        c[k] = p[k] / 256.0f;
                } else if (p && depth == 2) {
                    const auto *q = reinterpret_cast<const quint16 *>(p);
                    for (int k = 0; k < 4; ++k)
                        c[k] = q[k] / 65536.0f;
                } else if (p) {
                    const auto *f = reinterpret_cast<const float *>(p);
                    for (int k = 0; k < 4; ++k)
                        c[k] = f[k];
                }
            }
            destination->setPixelF(x, y, c[0], c[1], c[2], c[3]);
        }
        if ((++rowsDone & 15) == 0)
            trimTileCaches();
        doneCount.fetch_add(1, std::memory_order_relaxed);
    }
    if (sourceBlock >= 0)
        source->releaseRowTiles(sourceBlock << FhImage::TileShift);
    if (destinationBlock >= 0)
        destination->releaseRowTiles(destinationBlock << FhImage::TileShift);
}
