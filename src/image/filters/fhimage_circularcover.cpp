// The circular cover and the circle mask of FhImage, used on the patch that
// covers the nadir of a panorama: the cover fills the inscribed ellipse from
// the colours on its rim, the mask fades the image out towards that rim.

#include "coverring.h"
#include "fhimage.h"
#include "fhlinearencoder.h"
#include "fhrowblocklock.h"

#include <QDebug>
#include <QElapsedTimer>
#include <cmath>

namespace {
constexpr double twoPi = 2.0 * M_PI;

// Prefix sums of one ring's colours, unrolled over as many turns as the
// longest window needs, so that the tent-weighted sum over any window is
// found in constant time: sum of w(j) c(j) with w linear on each side of the
// peak is a combination of the sums of c(j) and of j c(j).
class RingSums
{
public:
    RingSums(const CoverRing &ring, int longestWindow)
        : m_count(ring.count)
    {
        const int length = ring.count + std::max(longestWindow, ring.count);
        for (auto *v : {&m_s0, &m_s1})
            v->assign(size_t(length + 1) * 3, 0.0);
        for (int j = 0; j < length; ++j) {
            const FhColorF &c = ring.samples[size_t(j % ring.count)];
            const double rgb[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                m_s0[size_t(j + 1) * 3 + k] = m_s0[size_t(j) * 3 + k] + rgb[k];
                m_s1[size_t(j + 1) * 3 + k] = m_s1[size_t(j) * 3 + k] + double(j) * rgb[k];
            }
        }
    }

    // Sum over j = first .. last (first <= last + 1) of (a + b j) c(j), and of (a + b j).
    void add(int first, int last, double a, double b, double *rgb, double *weight) const
    {
        if (last < first)
            return;
        const size_t lo = size_t(first) * 3;
        const size_t hi = size_t(last + 1) * 3;
        for (int k = 0; k < 3; ++k)
            rgb[k] += a * (m_s0[hi + k] - m_s0[lo + k]) + b * (m_s1[hi + k] - m_s1[lo + k]);
        const double n = last - first + 1;
        *weight += a * n + b * n * (double(first) + double(last)) / 2.0;
    }

    // Tent weights 1.1 - |j - peak| x slope over the window start .. start + n - 1.
    FhColorF tent(int start, int n, double peak, double slope) const
    {
        double rgb[3] = {0, 0, 0};
        double weight = 0;
        const int last = start + n - 1;
        const int split = std::clamp(int(std::floor(peak)), start - 1, last);
        // Rising side: 1.1 - (peak - j) slope; falling side: 1.1 - (j - peak) slope.
        add(start, split, 1.1 - peak * slope, slope, rgb, &weight);
        add(split + 1, last, 1.1 + peak * slope, -slope, rgb, &weight);
        return FhColorF(float(rgb[0] / weight), float(rgb[1] / weight), float(rgb[2] / weight), 1.0f);
    }

    int count() const { return m_count; }

private:
    int m_count;
    std::vector<double> m_s0;
    std::vector<double> m_s1;
};
} // namespace

std::vector<CoverRing> buildCoverRings(FhImage *image)
{
    std::vector<CoverRing> rings;
    const int w = image->width();
    const int h = image->height();
    const int cx = w / 2;
    const int cy = h / 2;
    CoverRing first;
    first.count = int(std::floor(double(w + h) * M_PI));
    if (first.count < 1)
        return rings;
    first.samples.resize(size_t(first.count));
    for (int i = 0; i < first.count; ++i) {
        const double a = twoPi * i / first.count;
        const int x = int(std::floor(std::sin(a) * (cx - 0.5) + cx));
        const int y = int(std::floor(cy - std::cos(a) * (cy - 0.5)));
        first.samples[size_t(i)] = image->pixelLinear(x, y);
    }
    rings.push_back(std::move(first));
    while (rings.back().count >= 20) {
        std::vector<FhColorF> last = rings.back().samples;
        const int n = rings.back().count;
        // An odd ring repeats its final sample so that every sample pairs.
        if (n % 2 == 1)
            last.push_back(last.back());
        CoverRing next;
        next.count = (n + 1) / 2;
        next.samples.resize(size_t(next.count));
        for (int k = 0; k < next.count; ++k) {
            const FhColorF &c0 = last[size_t(2 * k)];
            const FhColorF &c1 = last[size_t(2 * k + 1)];
            const float w1 = c1.a * 0.5f;
            const float w0 = (1.0f - w1) * c0.a;
            const float sum = w0 + w1;
            FhColorF c(0, 0, 0, sum);
            if (sum > 0.0f) {
                c.r = (c0.r * w0 + c1.r * w1) / sum;
                c.g = (c0.g * w0 + c1.g * w1) / sum;
                c.b = (c0.b * w0 + c1.b * w1) / sum;
            }
            next.samples[size_t(k)] = c;
        }
        rings.push_back(std::move(next));
    }
    return rings;
}

void FhImage::circularCover(FhImageSPtr destination, FhProgressSPtr progress)
{
    if (!destination)
        return;
    QElapsedTimer timer;
    timer.start();
    const int w = width();
    const int h = height();
    FhImage *dst = destination.data();
    if (dst->width() != w || dst->height() != h || dst->bytesPerChannel() != m_bytesPerChannel)
        dst->create(w, h, m_bytesPerChannel, FhColorF());
    if (progress) {
        progress->setLabel(tr("Create circular cover"));
        progress->setValue(0);
        progress->setMaximum(h);
        progress->start();
    }
    const int cx = w / 2;
    const int cy = h / 2;
    const std::vector<CoverRing> rings = cx > 0 && cy > 0 ? buildCoverRings(this) : std::vector<CoverRing>();
    if (!rings.empty()) {
        const double fadeStart =
            std::sqrt((std::pow((cy - 5.0) / cy, 2.0) + std::pow((cx - 5.0) / cx, 2.0)) / 2.0);
        const double fadeScale = 1.0 / (1.0 - fadeStart);
        // Windows are at most a ring long, except on a short ring 0 (which
        // small patches keep even near the centre).
        std::vector<RingSums> sums;
        sums.reserve(rings.size());
        for (size_t i = 0; i < rings.size(); ++i)
            sums.emplace_back(rings[i], i == 0 ? 3 * rings[0].count + 3 : rings[i].count);
        const FhLinearWriter writer(dst);
        FhRowBlockLock destinationBlock(dst);
        for (int y = 0; y < h; ++y) {
            destinationBlock.moveTo(y);
            const double ny = double(y - cy) / cy;
            for (int x = 0; x < w; ++x) {
                const double nx = double(x - cx) / cx;
                const double r = std::sqrt(nx * nx + ny * ny);
                FhColorF out;
                if (r < 1.0) {
                    const double theta = std::atan2(ny, nx);
                    double d = (1.0 - r) * (1.0 - r);
                    d *= d;
                    size_t ring = 0;
                    int count = rings[0].count;
                    int n = int(3.0 * std::floor(count * d + 1.0));
                    while (n > 200 && ring + 1 < rings.size()) {
                        ++ring;
                        count = rings[ring].count;
                        n = std::min(int(3.0 * std::floor(count * d + 1.0)), count);
                    }
                    const double pos = theta / twoPi * count;
                    const double q = std::floor(pos);
                    const double f = pos - q;
                    n = std::max(n, 2);
                    int s = (count - n / 2 + int(count / 4 + 1 + q) + 1) % count;
                    if (s < 0)
                        s += count;
                    // Tap k (sample s + k) weighs 1.1 - |k + 1 - f - n/2| x slope.
                    const double half = n / 2.0;
                    const double slope = (2.0 / 3.0) * std::sqrt(std::sqrt(r)) / half;
                    out = sums[ring].tent(s, n, double(s) - 1.0 + f + half, slope);
                    out.a = 1.0f;
                    if (r >= fadeStart)
                        out.a = float(std::clamp(1.0 - (r - fadeStart) * fadeScale, 0.0, 1.0));
                }
                writer.write(x, y, out);
            }
            if ((y & TileMask) == TileMask)
                trimTileCache();
            if (progress) {
                progress->increment();
                if (progress->isCanceled())
                    break;
            }
        }
    }
    if (progress)
        progress->stop();
    qDebug("Time to Circle Patch Blur: %d ms", int(timer.elapsed()));
}

void FhImage::maskCircle(float edge)
{
    QElapsedTimer timer;
    timer.start();
    const int w = width();
    const int h = height();
    const int cx = w / 2;
    const int cy = h / 2;
    if (cx < 1 || cy < 1)
        return;
    const float ry = (float(cy) - edge) / float(cy);
    const float rx = (float(cx) - edge) / float(cx);
    const float o = std::sqrt((ry * ry + rx * rx) / 2.0f);
    FhRowBlockLock block(this);
    for (int y = 0; y < h; ++y) {
        block.moveTo(y);
        const float ny = float(y - cy) / float(cy);
        for (int x = 0; x < w; ++x) {
            const float nx = float(x - cx) / float(cx);
            const float r = std::sqrt(nx * nx + ny * ny);
            if (r < o)
                continue;
            FhColorF c;
            if (r < 1.0f) {
                c = plainPixelF(x, y); // raw, the row's tiles are locked
                c.a = std::clamp(1.0f - (r - o) / (1.0f - o), 0.0f, 1.0f);
            }
            storePixelF(x, y, c.r, c.g, c.b, c.a);
        }
        if ((y & TileMask) == TileMask)
            trimTileCache();
    }
    block.release();
    trimTileCache();
    qDebug("Time to Mask Circle: %d ms", int(timer.elapsed()));
}
