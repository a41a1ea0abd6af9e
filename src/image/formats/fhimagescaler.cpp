/*
 * Resizes images by weighted sums of source pixels, and offers a threaded, a single-threaded and a
 * fast way to do it. The tap functions work out which source rows or columns contribute to one
 * destination row or column, and with what weight; the passes apply them. The single-threaded way
 * goes through an intermediate image as wide as the source and as high as the destination, first
 * rows and then columns; scaleImage() hands its jobs an intermediate of the same shape. A call
 * with a width first creates the destination, and one with a width of 0 fills it at its present
 * size. Tables, sizes and the intermediate have to be ready before the jobs start, as the jobs
 * share them.
 */
#include "fhimagescaler.h"

#include "fhimagescalerpasses.h"
#include "fhsystem.h"
#include "fhtiledimage.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <cmath>

namespace {
using FhImageScalerPasses::horizontalColumn;
using FhImageScalerPasses::verticalRow;

QString rescalingLabel()
{
    return QCoreApplication::translate("FhImage", "Image rescaling...");
}

// Makes the weights sum to 1 and drops zeros at both ends, moving first along with the front.
// Weights 0, 1, 3, 0 from first = 3 become 0.25, 0.75 from first = 4. A sum of zero or less is not
// divided by, and weights that are all zero leave an empty list, which verticalTaps() tests for.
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
    // The centre of pixel m lies at m + 0.5, hence the half taken off c. With c = 4 and a factor
    // of 2, pixel 3 is half a pixel before the centre and the kernel is asked at -0.25. Dividing
    // by the factor widens the kernel when reducing.
    for (int m = t0; m <= t1; ++m)
        taps.weights.push_back(kernel((m - (c - 0.5f)) / factor, support));
    normaliseAndTrim(taps);
    return taps;
}

FhImageSPtr makeIntermediate(FhImage *source, FhImage *destination, int width, int height)
{
    FhImageSPtr intermediate;
    // One tiled image on either side is enough to make the intermediate tiled as well, since it
    // shares a dimension with each of them.
    if (source->isTiled() || destination->isTiled())
        intermediate = FhImageSPtr(new FhTiledImage);
    else
        intermediate = FhImageSPtr(new FhImage);
    // Four bytes a channel whatever the depth of the two images, so the first pass is not rounded
    // to 8 or 16 bits.
    intermediate->create(width, height, 4, FhColorF(0, 0, 0, 0));
    return intermediate;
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
        // Together with rowStep this gives each job its own rows: of four jobs, the second gets 1,
        // 5, 9 and so on, or 2, 6, 10 when reversed.
        job->firstRow = reverseRows ? n - 1 - k : k;
        // Has to come before the start, because the job may read these fields as soon as it runs.
        setup(job);
        startImageJob(job);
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
    // Done on the calling thread before any job starts, so the jobs find both tables complete.
    if (!source->linearTable())
        source->buildLinearTable();
    if (!destination->linearTable())
        destination->buildLinearTable();
}

bool finish(FhProgressSPtr progress)
{
    if (progress)
        progress->stop();
    // False only after a cancel. Without a progress object the answer is always true.
    return !(progress && progress->isCanceled());
}
} // namespace

namespace FhImageScaler {

int reductionFactor(int sourceSize, int destinationSize)
{
    if (destinationSize <= 0)
        return 1;
    // Whole-number division: 1000 to 300 gives 3, and enlarging gives 0, which is raised to 1. A
    // destination of zero or less was answered above, before it could divide.
    return qMax(1, sourceSize / destinationSize);
}

Taps verticalTaps(int y, int sourceSize, int destinationSize, int radius, int factor, ResamplingKernel kernel,
                  float support)
{
    // Centre of the destination row in source pixels. For 100 rows reduced to 50, row 10 has its
    // centre at 21, and a radius of 4 gives the taps 17 to 25.
    const float c = float((y + 0.5) * sourceSize / destinationSize);
    const int t1 = qMin(sourceSize - 1, int(std::ceil(radius + c)));
    auto build = [&](int t0) { return tapsBetween(t0, t1, c, factor, kernel, support); };
    // With c = 2.5 and a radius of 0 this first try covers only row 3, a whole pixel from the
    // centre. The second try starts at row 2, which lies exactly on it.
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
    // Rounded down from the outset, so the nearest column before the centre is included and no
    // second try is needed.
    const int t0 = qMax(0, int(std::floor(c - radius)));
    const int t1 = qMin(sourceSize - 1, int(std::ceil(radius + c)));
    return tapsBetween(t0, t1, c, factor, kernel, support);
}

bool scaled(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height,
            int threads)
{
    if (!destination || !source)
        return false;
    // The destination takes the depth of the source here, while the other functions of this
    // namespace keep the destination's own. The height counts only if a width is given.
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
        // The job object runs as a plain call on this thread and is never started. It gets no
        // shared row counter.
        job.source = source.data();
        job.destination = destination;
        job.lastRow = destination->height() - 1;
        job.run();
    } else {
        // One counter for all jobs of this call. Each job holds a share of it, so it lives as long
        // as the last of them.
        const auto nextRow = std::make_shared<std::atomic<int>>(0);
        runJobs<ScaleThread>(n, source.data(), destination, progress, true,
                             [&nextRow](ScaleThread *job) { job->nextRow = nextRow; });
    }
    qDebug() << "Scaling time " << timer.elapsed() << " ms";
    return finish(progress);
}

bool scaleImage(FhImage *destination, FhImageSPtr source, FhProgressSPtr progress, unsigned width,
                unsigned height)
{
    if (!destination || !source || source->width() <= 0 || source->height() <= 0)
        return false;
    // Tested before create(), so a call cancelled beforehand leaves the destination as it was.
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
    // From 4000 x 3000 to 1000 x 750 this is 4000 x 750: the height is already reduced, the width
    // is not.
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
        // One step for each row of the first pass and one for each column of the second.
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
    // The reach of the kernel in source pixels grows with the reduction: a support of 2 at a
    // factor of 3 reaches 6 pixels to each side.
    const int rX = int(std::floor(support * fx));
    const int rY = int(std::floor(support * fy));
    FhImageSPtr intermediate = makeIntermediate(source.data(), destination, sW, dH);

    int steps = 0;
    bool canceled = false;
    // Runs after each row and column. It trims the tile cache so that a tiled destination does not
    // keep growing in memory, and it notes a cancel, which ends both loops.
    auto step = [&]() {
        destination->trimTileCache();
        ++steps;
        if (progress) {
            progress->setValue(steps);
            canceled = progress->isCanceled();
        }
    };
    // The first pass has to finish all rows before the second begins, because each column there is
    // computed over the full height dH of the intermediate.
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
    // This way needs neither an intermediate nor the linear tables, so the jobs get nothing beyond
    // their images and rows.
    runJobs<FastScaleThread>(idealThreadCount(), source.data(), destination, progress, false,
                             [](FastScaleThread *) {});
    qDebug() << "Scaling time " << timer.elapsed() << " ms";
    return finish(progress);
}

} // namespace FhImageScaler
