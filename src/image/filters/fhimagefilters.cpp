#include "fhimagefilters.h"

#include "fhimagethread.h"
#include "fhlinearencoder.h"
#include "fhrowblocklock.h"
#include "fhsystem.h"
#include "unsharpmaskthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <cmath>
#include <vector>

namespace {

bool sameSize(const FhImage &a, const FhImageSPtr &b)
{
    return b && a.width() == b->width() && a.height() == b->height();
}

QString filterText(const char *text)
{
    return QCoreApplication::translate("FhImage", text);
}

// Progress protocol of the filters: label, value 0, maximum, start.
void startFilterProgress(const FhProgressSPtr &progress, const QString &label, int maximum)
{
    if (!progress)
        return;
    progress->setLabel(label);
    progress->setValue(0);
    progress->setMaximum(maximum);
    progress->start();
}

// Running mean of a window of pixels x - h .. x + h - 1 along one line, in
// place: the ring keeps the original values of the last 2h pixels read, and
// every read happens before the write of any pixel at or after it. The line
// is walked one output at a time, so several lines can advance together.
class BoxLine
{
public:
    explicit BoxLine(int half)
        : m_half(half)
        , m_ring(size_t(2 * half))
    {
    }

    // Reads the first h pixels of a line of the given length.
    template<typename Read>
    void begin(int length, Read read)
    {
        m_length = length;
        m_sr = m_sg = m_sb = 0;
        m_count = 0;
        const int ahead = std::min(m_half, length);
        for (int p = 0; p < ahead; ++p)
            enter(p, read(p));
    }

    // The mean for pixel x (called for x = 0, 1, ... in order); afterwards
    // the window is moved on to x + 1.
    template<typename Read>
    FhColorF next(int x, Read read)
    {
        const float inv = 1.0f / float(m_count);
        const FhColorF mean(float(m_sr) * inv, float(m_sg) * inv, float(m_sb) * inv, 1.0f);
        const int leaving = x - m_half;
        if (leaving >= 0) {
            const FhColorF &c = m_ring[size_t(leaving % (2 * m_half))];
            m_sr -= c.r, m_sg -= c.g, m_sb -= c.b;
            --m_count;
        }
        const int entering = x + m_half;
        if (entering < m_length)
            enter(entering, read(entering));
        return mean;
    }

private:
    void enter(int p, const FhColorF &c)
    {
        m_ring[size_t(p % (2 * m_half))] = c;
        m_sr += c.r, m_sg += c.g, m_sb += c.b;
        ++m_count;
    }

    int m_half;
    int m_length = 0;
    std::vector<FhColorF> m_ring;
    double m_sr = 0, m_sg = 0, m_sb = 0;
    int m_count = 0;
};

int boxHalf(int size, int length)
{
    int h = (size + 1) / 2;
    if (length < 2 * h)
        h = length / 2;
    return std::max(h, 1);
}

} // namespace

namespace FhImageFilters {

void gaussianBlur(FhImage &source, FhImageSPtr destination, float radius, FhProgressSPtr progress)
{
    QElapsedTimer timer;
    timer.start();
    if (!sameSize(source, destination)) {
        qDebug() << "GaussianBlur: destination does not match the image size";
        return;
    }
    int n = 1;
    const std::vector<float> kernel = FhFilterKernels::gaussian2D(radius, &n);
    const int h = n / 2;
    const int w = source.width();
    const int rows = source.height();
    FhImage *dst = destination.data();
    const FhLinearWriter writer(dst);
    startFilterProgress(progress, filterText("Apply gaussian blur"), rows);
    {
        FhRowWindowLock sourceWindow(&source);
        FhRowBlockLock destinationBlock(dst);
        for (int y = 0; y < rows; ++y) {
            sourceWindow.moveTo(y - h, y + h);
            destinationBlock.moveTo(y);
            for (int x = 0; x < w; ++x)
                writer.write(x, y, source.sampleKernel(x - h, y - h, n, n, kernel.data()));
            if (progress) {
                progress->increment();
                if (progress->isCanceled())
                    break;
            }
        }
    }
    source.trimTileCache();
    if (progress)
        progress->stop();
    qDebug("Time to GaussianBlur: %d ms", int(timer.elapsed()));
}

void gaussianBlurBox(FhImage &source, int size, FhProgressSPtr progress)
{
    QElapsedTimer timer;
    timer.start();
    const int w = source.width();
    const int h = source.height();
    startFilterProgress(progress, filterText("Apply box blur"), h);
    // Both passes share the range: each row and each column is one unit.
    const qint64 units = qint64(w) + qint64(h);
    qint64 done = 0;
    auto step = [&](int lines) -> bool {
        if (!progress)
            return false;
        done += lines;
        progress->setValue(int(done * h / std::max<qint64>(1, units)));
        return progress->isCanceled();
    };
    const FhLinearWriter writer(&source);
    bool canceled = size < 1 || w <= 0 || h <= 0;

    if (!canceled) {
        BoxLine line(boxHalf(size, w));
        FhRowBlockLock block(&source);
        for (int y = 0; y < h && !canceled; ++y) {
            block.moveTo(y);
            auto read = [&](int x) { return readLinear(&source, x, y); };
            line.begin(w, read);
            for (int x = 0; x < w; ++x)
                writer.write(x, y, line.next(x, read));
            canceled = step(1);
        }
    }

    if (!canceled) {
        // Columns in groups that share cache lines; each group inside one
        // 512-column tile column.
        constexpr int group = 16;
        const int half = boxHalf(size, h);
        std::vector<BoxLine> lines(group, BoxLine(half));
        for (int x0 = 0; x0 < w && !canceled; x0 += group) {
            const int count = std::min(group, w - x0);
            if ((x0 & FhImage::TileMask) == 0)
                source.lockColumnTiles(x0);
            for (int i = 0; i < count; ++i) {
                const int x = x0 + i;
                lines[size_t(i)].begin(h, [&](int y) { return readLinear(&source, x, y); });
            }
            for (int y = 0; y < h; ++y) {
                for (int i = 0; i < count; ++i) {
                    const int x = x0 + i;
                    writer.write(x, y, lines[size_t(i)].next(y, [&](int yy) { return readLinear(&source, x, yy); }));
                }
            }
            if (((x0 + count) & FhImage::TileMask) == 0 || x0 + count == w) {
                source.releaseColumnTiles(x0);
                source.trimTileCache();
            }
            canceled = step(count);
        }
    }
    if (progress)
        progress->stop();
    qDebug("Time to Box Blur: %d ms", int(timer.elapsed()));
}

void sharpen(FhImage &source, FhImageSPtr destination, float amount)
{
    if (!sameSize(source, destination))
        return;
    const std::vector<float> kernel = FhFilterKernels::sharpen3x3(amount);
    FhImage *dst = destination.data();
    const FhLinearWriter writer(dst);
    const int w = source.width();
    const int h = source.height();
    FhRowWindowLock sourceWindow(&source);
    FhRowBlockLock destinationBlock(dst);
    for (int y = 0; y < h; ++y) {
        sourceWindow.moveTo(y - 1, y + 1);
        destinationBlock.moveTo(y);
        for (int x = 0; x < w; ++x)
            writer.write(x, y, source.sampleKernel(x - 1, y - 1, 3, 3, kernel.data()));
        if ((y & FhImage::TileMask) == FhImage::TileMask)
            source.trimTileCache();
    }
    sourceWindow.release();
    destinationBlock.release();
    source.trimTileCache();
}

void unsharpMask(FhImage &source, FhImageSPtr destination, float amount, float radius, float threshold)
{
    if (!sameSize(source, destination))
        return;
    QElapsedTimer timer;
    timer.start();
    const std::vector<float> kernel = FhFilterKernels::unsharpLine(radius);
    const int n = idealThreadCount();
    qDebug() << "start UnsharpMask, threads " << n;
    // Keeps this image alive while the jobs borrow it (callers hold theirs).
    QList<FhImageThread *> jobs;
    for (int k = 0; k < n; ++k) {
        auto *job = new UnsharpMaskThread;
        job->source = &source;
        job->destination = destination.data();
        job->rowStep = n;
        job->firstRow = n - 1 - k;
        job->lastRow = source.height() - 1;
        job->kernelLength = int(kernel.size());
        job->kernelWeights = kernel.data();
        job->amount = amount;
        job->threshold = threshold;
        startImageJob(job);
        jobs.append(job);
    }
    waitForImageJobs(jobs, FhProgressSPtr());
    qDebug() << "UnsharpMask time " << timer.elapsed() << " ms";
}

void unsharpMask2D(FhImage &source, FhImageSPtr destination, float amount, float radius, float threshold)
{
    if (!sameSize(source, destination))
        return;
    QElapsedTimer timer;
    timer.start();
    int n = 1;
    const std::vector<float> kernel = FhFilterKernels::gaussian2D(radius, &n);
    const int h = n / 2;
    FhImage *dst = destination.data();
    const FhLinearWriter writer(dst);
    const int w = source.width();
    const int rows = source.height();
    {
        FhRowWindowLock sourceWindow(&source);
        FhRowBlockLock destinationBlock(dst);
        for (int y = 0; y < rows; ++y) {
            sourceWindow.moveTo(y - h, y + h);
            destinationBlock.moveTo(y);
            for (int x = 0; x < w; ++x) {
                const FhColorF b = source.sampleKernel(x - h, y - h, n, n, kernel.data());
                const FhColorF o = readLinear(&source, x, y);
                writer.write(x, y, FhFilterKernels::unsharpRule(o, b, amount, threshold));
            }
            if ((y & FhImage::TileMask) == FhImage::TileMask)
                source.trimTileCache();
        }
    }
    source.trimTileCache();
    qDebug("Time to UnsharpMask: %d ms", int(timer.elapsed()));
}

void levels(FhImage &source, FhImageSPtr destination, int black, float gamma, int white, const float *balance)
{
    // Float images have no tables: they are left unchanged.
    if (!sameSize(source, destination) || destination->bytesPerChannel() != source.bytesPerChannel()
        || source.bytesPerChannel() == 4 || !balance || black >= 256 || white <= 0 || gamma <= 0.0f)
        return;
    // Real arithmetic: black and white stretch the range between them.
    const double scale = (256.0 / (256.0 - black)) * (256.0 / white);
    const double offset = black / 256.0;
    const double power = 1.0 / gamma;
    double factor[3] = {1, 1, 1};
    const double sum = double(balance[0]) + balance[1] + balance[2];
    if (sum > 0)
        for (int c = 0; c < 3; ++c)
            factor[c] = balance[c] != 0.0f ? sum / (3.0 * balance[c]) : 0.0;

    const int entries = source.bytesPerChannel() == 1 ? 256 : 65536;
    const double range = source.bytesPerChannel() == 1 ? 256.0 : 65536.0;
    const double top = entries - 1;
    std::vector<quint16> table(size_t(3 * entries));
    for (int c = 0; c < 3; ++c) {
        for (int v = 0; v < entries; ++v) {
            const double base = (v / range - offset) * scale;
            double out = 0;
            if (base > 0)
                out = std::floor(std::pow(base, power) * factor[c] * range + 0.5);
            table[size_t(c * entries + v)] = quint16(std::clamp(out, 0.0, top));
        }
    }

    FhImage *dst = destination.data();
    const int w = source.width();
    const int h = source.height();
    FhRowBlockLock sourceBlock(&source);
    FhRowBlockLock destinationBlock(dst);
    const quint16 *tr = table.data();
    const quint16 *tg = tr + entries;
    const quint16 *tb = tg + entries;
    for (int y = 0; y < h; ++y) {
        sourceBlock.moveTo(y);
        destinationBlock.moveTo(y);
        for (int x = 0; x < w;) {
            const int run = std::min(w - x, FhImage::TileEdge - (x & FhImage::TileMask));
            const uchar *s = source.pixelPointer(x, y);
            uchar *d = dst->pixelPointer(x, y, true);
            if (source.bytesPerChannel() == 1) {
                for (int i = 0; i < run; ++i, s += 4, d += 4) {
                    d[0] = uchar(tr[s[0]]);
                    d[1] = uchar(tg[s[1]]);
                    d[2] = uchar(tb[s[2]]);
                    d[3] = s[3];
                }
            } else {
                const quint16 *s16 = reinterpret_cast<const quint16 *>(s);
                quint16 *d16 = reinterpret_cast<quint16 *>(d);
                for (int i = 0; i < run; ++i, s16 += 4, d16 += 4) {
                    d16[0] = tr[s16[0]];
                    d16[1] = tg[s16[1]];
                    d16[2] = tb[s16[2]];
                    d16[3] = s16[3];
                }
            }
            x += run;
        }
        if ((y & FhImage::TileMask) == FhImage::TileMask)
            source.trimTileCache();
    }
}

} // namespace FhImageFilters
