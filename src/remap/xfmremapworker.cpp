#include "xfmremapworker.h"

#include "fhtilecache.h"
#include "xfmfastmath.h"
#include "xfmgammaencoder8.h"
#include "xfmlinearpiececache.h"
#include "xfmremapcontext.h"

#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

inline unsigned char encodeAlpha8(float a)
{
    const float v = std::max(0.0f, a) * 256.0f;
    return v > 255.0f ? 255 : (unsigned char)(int(v + 0.5f));
}

inline quint16 encode16(float v)
{
    v = std::max(0.0f, v);
    return v > 65535.0f ? 65535 : quint16(int(v + 0.5f));
}

// Reads the destination pixel as linear light (colour through the table,
// alpha in units of 256 or 65536, as the image core's pixelLinear does).
inline FhColorF readLinear(const uchar *p, int bytesPerChannel, const float *linear)
{
    if (bytesPerChannel == 1)
        return FhColorF(linear[p[0]], linear[p[1]], linear[p[2]], p[3] / 256.0f);
    if (bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        return FhColorF(linear[q[0]], linear[q[1]], linear[q[2]], q[3] / 65536.0f);
    }
    const float *f = reinterpret_cast<const float *>(p);
    return FhColorF(f[0], f[1], f[2], f[3]);
}

// Stores a linear-light colour the way the image core's setPixelLinear does.
inline void writeLinear(uchar *p, int bytesPerChannel, const FhColorF &c, const XfmGammaEncoder8 &enc)
{
    if (bytesPerChannel == 1) {
        p[0] = enc.encode(c.r);
        p[1] = enc.encode(c.g);
        p[2] = enc.encode(c.b);
        p[3] = encodeAlpha8(c.a);
    } else if (bytesPerChannel == 2) {
        quint16 *q = reinterpret_cast<quint16 *>(p);
        const float g = 0.45454544f;
        q[0] = encode16(std::pow(std::max(0.0f, c.r), g) * 65535.0f);
        q[1] = encode16(std::pow(std::max(0.0f, c.g), g) * 65535.0f);
        q[2] = encode16(std::pow(std::max(0.0f, c.b), g) * 65535.0f);
        q[3] = encode16(c.a * 65536.0f);
    } else {
        float *f = reinterpret_cast<float *>(p);
        f[0] = std::max(0.0f, c.r);
        f[1] = std::max(0.0f, c.g);
        f[2] = std::max(0.0f, c.b);
        f[3] = std::max(0.0f, c.a);
    }
}

// One source pixel in premultiplied linear light: (R a, G a, B a, a), alpha
// in units of 255 (65535) as the filtered sampling of the image core counts it.
template <int Bpc>
inline void premultiplied(const uchar *p, const float *linear, const float *alpha8, float *out)
{
#if defined(__SSE2__)
    if constexpr (Bpc == 1) {
        // One load of the pixel and one store of the result; alpha is
        // multiplied by 1, which leaves it as it is.
        quint32 v;
        std::memcpy(&v, p, sizeof v);
        const __m128 c = _mm_setr_ps(linear[v & 0xff], linear[(v >> 8) & 0xff], linear[(v >> 16) & 0xff], 1.0f);
        // An opaque pixel's product with 1 is the pixel itself.
        _mm_storeu_ps(out, (v >> 24) == 255 ? c : _mm_mul_ps(c, _mm_set1_ps(alpha8[v >> 24])));
        return;
    }
#endif
    float r, g, b, a;
    if constexpr (Bpc == 1) {
        r = linear[p[0]];
        g = linear[p[1]];
        b = linear[p[2]];
        a = alpha8[p[3]];
    } else if constexpr (Bpc == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        r = linear[q[0]];
        g = linear[q[1]];
        b = linear[q[2]];
        a = q[3] == 65535 ? 1.0f : q[3] * (1.0f / 65535.0f);
    } else {
        const float *f = reinterpret_cast<const float *>(p);
        r = f[0];
        g = f[1];
        b = f[2];
        a = f[3];
    }
    out[0] = r * a;
    out[1] = g * a;
    out[2] = b * a;
    out[3] = a;
}

// 4 x 4 taps of premultiplied pixels, rows `rowStride` floats apart.
// Inlined into the per-pixel loop: a call per pixel cost more than the sums.
Q_ALWAYS_INLINE void accumulateWindow(const float *p, int rowStride, const float *wx, const float *wy, float *acc)
{
#if defined(__SSE2__)
    const __m128 w0 = _mm_set1_ps(wx[0]), w1 = _mm_set1_ps(wx[1]);
    const __m128 w2 = _mm_set1_ps(wx[2]), w3 = _mm_set1_ps(wx[3]);
    __m128 sum = _mm_setzero_ps();
    for (int r = 0; r < 4; ++r, p += rowStride) {
        __m128 a = _mm_mul_ps(_mm_load_ps(p), w0);
        __m128 b = _mm_mul_ps(_mm_load_ps(p + 4), w1);
        a = _mm_add_ps(a, _mm_mul_ps(_mm_load_ps(p + 8), w2));
        b = _mm_add_ps(b, _mm_mul_ps(_mm_load_ps(p + 12), w3));
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_add_ps(a, b), _mm_set1_ps(wy[r])));
    }
    _mm_storeu_ps(acc, sum);
#else
    for (int k = 0; k < 4; ++k)
        acc[k] = 0.0f;
    for (int r = 0; r < 4; ++r, p += rowStride)
        for (int k = 0; k < 4; ++k)
            acc[k] += wy[r] * (wx[0] * p[k] + wx[1] * p[4 + k] + wx[2] * p[8 + k] + wx[3] * p[12 + k]);
#endif
}

typedef float XfmFloat4 __attribute__((vector_size(16)));
typedef float XfmFloat8 __attribute__((vector_size(32)));

// Vectors of eight go by reference: the helpers are compiled without AVX
// and only ever inlined into the AVX2 copy.
Q_ALWAYS_INLINE void splat8(XfmFloat8 &out, float lo, float hi)
{
    out = XfmFloat8{lo, lo, lo, lo, hi, hi, hi, hi};
}

// [lo, lo, lo, lo, hi, hi, hi, hi]: two broadcasts and a blend, which
// leave the shuffle units to the sums.
Q_ALWAYS_INLINE void pairWeights(XfmFloat8 &out, const float &lo, const float &hi)
{
    XfmFloat8 a, b;
    splat8(a, lo, lo);
    splat8(b, hi, hi);
    out = __builtin_shufflevector(a, b, 0, 1, 2, 3, 12, 13, 14, 15);
}

// accumulateWindow with rows 0 and 1, then 2 and 3, in one register: each
// half multiplies and adds as the baseline does for its row, and the rows
// are summed in the baseline's order, from zero. A row's four pixels are
// two loads of two pixels: (p0 w0, p1 w1) + (p2 w2, p3 w3) is the
// baseline's (a, b) of the row, side by side; the halves of two rows then
// cross so that a and b of each row meet. Written with vector types rather
// than intrinsics so that it may be inlined into the AVX2 copy of its
// caller; there it must not meet FMA, which would fuse the products.
Q_ALWAYS_INLINE void accumulateWindowWide(const float *p, int rowStride, const float *wx, const float *wy,
                                          float *acc)
{
    XfmFloat8 w01, w23;
    pairWeights(w01, wx[0], wx[1]);
    pairWeights(w23, wx[2], wx[3]);
    XfmFloat8 rows[2];
    for (int k = 0; k < 2; ++k, p += 2 * rowStride) {
        const float *q = p + rowStride;
        XfmFloat8 p01, p23, q01, q23, h;
        std::memcpy(&p01, p, sizeof p01);
        std::memcpy(&p23, p + 8, sizeof p23);
        std::memcpy(&q01, q, sizeof q01);
        std::memcpy(&q23, q + 8, sizeof q23);
        const XfmFloat8 abP = p01 * w01 + p23 * w23;
        const XfmFloat8 abQ = q01 * w01 + q23 * w23;
        const XfmFloat8 a = __builtin_shufflevector(abP, abQ, 0, 1, 2, 3, 8, 9, 10, 11);
        const XfmFloat8 b = __builtin_shufflevector(abP, abQ, 4, 5, 6, 7, 12, 13, 14, 15);
        pairWeights(h, wy[2 * k], wy[2 * k + 1]);
        rows[k] = (a + b) * h;
    }
    XfmFloat4 sum = XfmFloat4{0.0f, 0.0f, 0.0f, 0.0f};
    sum = sum + __builtin_shufflevector(rows[0], rows[0], 0, 1, 2, 3);
    sum = sum + __builtin_shufflevector(rows[0], rows[0], 4, 5, 6, 7);
    sum = sum + __builtin_shufflevector(rows[1], rows[1], 0, 1, 2, 3);
    sum = sum + __builtin_shufflevector(rows[1], rows[1], 4, 5, 6, 7);
    std::memcpy(acc, &sum, sizeof sum);
}

typedef float XfmFloat16 __attribute__((vector_size(64)));

// accumulateWindow with a row of the window (four pixels) in one register:
// each row's products as the baseline's, its (p0 w0 + p2 w2) + (p1 w1 +
// p3 w3) taken across the register's quarters, rows 0 and 1 and rows 2 and
// 3 side by side, and the rows weighted: the window's four weighted rows,
// which the baseline then sums in order. Inlined only into the AVX-512 copy
// of its caller (so vectors go by reference, as the AVX2 helpers').
Q_ALWAYS_INLINE void windowRows16(XfmFloat16 &rows, const float *p, int rowStride, const float *wx, const float *wy)
{
    const XfmFloat16 w = {wx[0], wx[0], wx[0], wx[0], wx[1], wx[1], wx[1], wx[1],
                          wx[2], wx[2], wx[2], wx[2], wx[3], wx[3], wx[3], wx[3]};
    XfmFloat16 t[4];
    for (int r = 0; r < 4; ++r, p += rowStride) {
        XfmFloat16 row;
        std::memcpy(&row, p, sizeof row);
        t[r] = row * w;
    }
    // (a, b) of rows 0 and 1, then of rows 2 and 3.
    const XfmFloat16 ab01 = __builtin_shufflevector(t[0], t[1], 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23)
                            + __builtin_shufflevector(t[0], t[1], 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28,
                                                      29, 30, 31);
    const XfmFloat16 ab23 = __builtin_shufflevector(t[2], t[3], 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23)
                            + __builtin_shufflevector(t[2], t[3], 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28,
                                                      29, 30, 31);
    const XfmFloat16 a = __builtin_shufflevector(ab01, ab23, 0, 1, 2, 3, 8, 9, 10, 11, 16, 17, 18, 19, 24, 25, 26, 27);
    const XfmFloat16 b = __builtin_shufflevector(ab01, ab23, 4, 5, 6, 7, 12, 13, 14, 15, 20, 21, 22, 23, 28, 29, 30, 31);
    const XfmFloat16 h = {wy[0], wy[0], wy[0], wy[0], wy[1], wy[1], wy[1], wy[1],
                          wy[2], wy[2], wy[2], wy[2], wy[3], wy[3], wy[3], wy[3]};
    rows = (a + b) * h;
}

Q_ALWAYS_INLINE void accumulateWindow16(const float *p, int rowStride, const float *wx, const float *wy, float *acc)
{
    XfmFloat16 rows;
    windowRows16(rows, p, rowStride, wx, wy);
    XfmFloat4 sum = XfmFloat4{0.0f, 0.0f, 0.0f, 0.0f};
    sum = sum + __builtin_shufflevector(rows, rows, 0, 1, 2, 3);
    sum = sum + __builtin_shufflevector(rows, rows, 4, 5, 6, 7);
    sum = sum + __builtin_shufflevector(rows, rows, 8, 9, 10, 11);
    sum = sum + __builtin_shufflevector(rows, rows, 12, 13, 14, 15);
    std::memcpy(acc, &sum, sizeof sum);
}

// The sums of four windows' weighted rows (windowRows16) at once, each in
// the baseline's order, as (R a) of the four, then (G a), (B a) and a.
Q_ALWAYS_INLINE void sumFourWindows16(const XfmFloat16 &w0, const XfmFloat16 &w1, const XfmFloat16 &w2,
                                      const XfmFloat16 &w3, float *r, float *g, float *b, float *a)
{
    // Row k of every window side by side.
    const XfmFloat16 lo01 = __builtin_shufflevector(w0, w1, 0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23);
    const XfmFloat16 lo23 = __builtin_shufflevector(w2, w3, 0, 1, 2, 3, 16, 17, 18, 19, 4, 5, 6, 7, 20, 21, 22, 23);
    const XfmFloat16 hi01 =
        __builtin_shufflevector(w0, w1, 8, 9, 10, 11, 24, 25, 26, 27, 12, 13, 14, 15, 28, 29, 30, 31);
    const XfmFloat16 hi23 =
        __builtin_shufflevector(w2, w3, 8, 9, 10, 11, 24, 25, 26, 27, 12, 13, 14, 15, 28, 29, 30, 31);
    const XfmFloat16 row0 = __builtin_shufflevector(lo01, lo23, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
    const XfmFloat16 row1 =
        __builtin_shufflevector(lo01, lo23, 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
    const XfmFloat16 row2 = __builtin_shufflevector(hi01, hi23, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 23);
    const XfmFloat16 row3 =
        __builtin_shufflevector(hi01, hi23, 8, 9, 10, 11, 12, 13, 14, 15, 24, 25, 26, 27, 28, 29, 30, 31);
    XfmFloat16 sum = XfmFloat16{};
    sum = sum + row0;
    sum = sum + row1;
    sum = sum + row2;
    sum = sum + row3;
    const XfmFloat16 channels =
        __builtin_shufflevector(sum, sum, 0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    std::memcpy(r, reinterpret_cast<const float *>(&channels), 4 * sizeof(float));
    std::memcpy(g, reinterpret_cast<const float *>(&channels) + 4, 4 * sizeof(float));
    std::memcpy(b, reinterpret_cast<const float *>(&channels) + 8, 4 * sizeof(float));
    std::memcpy(a, reinterpret_cast<const float *>(&channels) + 12, 4 * sizeof(float));
}

// Width: the floats of the register the window is summed in (4 baseline,
// 8 AVX2, 16 AVX-512); every width gives the same sums.
template <int Width>
Q_ALWAYS_INLINE void accumulate(const float *p, int rowStride, const float *wx, const float *wy, float *acc)
{
    if constexpr (Width == 16)
        accumulateWindow16(p, rowStride, wx, wy, acc);
    else if constexpr (Width == 8)
        accumulateWindowWide(p, rowStride, wx, wy, acc);
    else
        accumulateWindow(p, rowStride, wx, wy, acc);
}

// The window tap by tap from the tiles: taps outside the image are skipped,
// columns wrap around a 360 degree source.
template <int Bpc>
void directSums(XfmRemapWorker::Source &src, int x0, int y0, const float *wx, const float *wy, bool wrap,
                const float *alpha8, float *acc, float &used)
{
    acc[0] = acc[1] = acc[2] = acc[3] = 0.0f;
    used = 0.0f;
    for (int r = 0; r < 4; ++r) {
        const int y = y0 + r;
        if (y < 0 || y >= src.height)
            continue;
        for (int c = 0; c < 4; ++c) {
            int x = x0 + c;
            if (wrap) {
                x %= src.width;
                if (x < 0)
                    x += src.width;
            } else if (x < 0 || x >= src.width) {
                continue;
            }
            const uchar *p = src.pixel(x, y);
            if (!p)
                continue;
            float px[4];
            premultiplied<Bpc>(p, src.linear, alpha8, px);
            const float w = wy[r] * wx[c];
            for (int k = 0; k < 4; ++k)
                acc[k] += w * px[k];
            used += w;
        }
    }
}

std::atomic<bool> referenceSampling{false};

} // namespace

void XfmRemapWorker::setReferenceSampling(bool on)
{
    referenceSampling.store(on, std::memory_order_relaxed);
}

struct XfmRemapWorker::Taps
{
    alignas(64) int x0[XfmPixelBatch::Capacity];
    alignas(64) int y0[XfmPixelBatch::Capacity];
    alignas(64) int phaseX[XfmPixelBatch::Capacity];
    alignas(64) int phaseY[XfmPixelBatch::Capacity];
    alignas(64) int ok[XfmPixelBatch::Capacity];
    // Of a window that lies inside source 0 and inside a piece, the piece's
    // key and the window's offset in it (in floats); other windows have
    // key ~0, which never names a piece that is held.
    alignas(64) quint32 pieceKey[XfmPixelBatch::Capacity];
    alignas(64) int pieceOffset[XfmPixelBatch::Capacity];
    // Weighted sums of premultiplied linear colour, the weight used, and
    // then the finished colour with its coverage.
    alignas(64) float sumR[XfmPixelBatch::Capacity];
    alignas(64) float sumG[XfmPixelBatch::Capacity];
    alignas(64) float sumB[XfmPixelBatch::Capacity];
    alignas(64) float sumA[XfmPixelBatch::Capacity];
    alignas(64) float used[XfmPixelBatch::Capacity];
    alignas(64) float r[XfmPixelBatch::Capacity];
    alignas(64) float g[XfmPixelBatch::Capacity];
    alignas(64) float b[XfmPixelBatch::Capacity];
    alignas(64) float a[XfmPixelBatch::Capacity];
    alignas(64) float coverage[XfmPixelBatch::Capacity];
};

void XfmRemapWorker::Source::attach(FhImage *source)
{
    releaseAll();
    image = source;
    tiles.clear();
    if (!source || source->isEmpty()) {
        width = height = 0;
        tilesAcross = tilesDown = 0;
        return;
    }
    width = source->width();
    height = source->height();
    bytesPerChannel = source->bytesPerChannel();
    pixelSize = 4 * bytesPerChannel;
    stride = qsizetype(source->isTiled() ? 512 : width) * pixelSize;
    tilesAcross = (width + 511) >> 9;
    tilesDown = (height + 511) >> 9;
    linear = source->linearTable();
    tiles.assign(size_t(tilesAcross) * size_t(tilesDown), nullptr);
}

void XfmRemapWorker::Source::place(const HlvCropPlacement &where)
{
    placed = image && where.isValid() && where.picture == QSize(width, height);
    if (!placed)
        return;
    placement = where;
    width = where.full.width();
    height = where.full.height();
}

const uchar *XfmRemapWorker::Source::clearPixel()
{
    alignas(16) static const uchar clear[16] = {};
    return clear;
}

const uchar *XfmRemapWorker::Source::lockTile(int tx, int ty)
{
    if (ty < firstBand || ty > lastBand) {
        if (outside)
            outside->store(true, std::memory_order_relaxed);
        return nullptr;
    }
    const int x = tx << 9, y = ty << 9;
    image->lockTile(x, y);
    const uchar *p = image->pixelPointer(x, y, false);
    if (!p) {
        // No memory for the tile: give the lock back, its taps are skipped.
        image->releaseTile(x, y);
        return nullptr;
    }
    const int index = ty * tilesAcross + tx;
    tiles[size_t(index)] = p;
    locked.push_back(index);
    return p;
}

void XfmRemapWorker::Source::releaseAll()
{
    for (int index : locked) {
        tiles[size_t(index)] = nullptr;
        image->releaseTile((index % tilesAcross) << 9, (index / tilesAcross) << 9);
    }
    locked.clear();
}

XfmRemapWorker::XfmRemapWorker(XfmRemapContext &context)
    : m_context(context),
      m_batch(std::make_unique<XfmPixelBatch>()),
      m_taps(std::make_unique<Taps>()),
      m_cache(XfmLinearPieceCache::take())
{
    for (int v = 0; v < 256; ++v)
        m_alpha8[v] = v == 255 ? 1.0f : float(v) / 255.0f;
    for (int i = 0; i < 6; ++i)
        m_sources[size_t(i)].attach(context.image(i).data());
    m_sources[0].place(context.sourcePlacement());
    m_wrap = context.sourceWrap();
    m_sourceWidth = context.sourceSize().width();
    m_sourceHeight = context.sourceSize().height();
    m_sourceAspect = context.sourceAspect();
    m_columnX.resize(XfmRemapContext::BlockSize);
}

void XfmRemapWorker::releaseKeptCaches()
{
    XfmLinearPieceCache::releaseKept();
}

XfmRemapWorker::~XfmRemapWorker()
{
    finish();
    XfmLinearPieceCache::give(std::move(m_cache));
}

void XfmRemapWorker::releaseSources()
{
    for (Source &s : m_sources)
        if (s.image)
            s.releaseAll();
}

void XfmRemapWorker::finish()
{
    releaseSources();
}

void XfmRemapWorker::processBlock(int bx, int by, int face)
{
    FhImageSPtr destination = m_context.image(XfmRemapContext::DestinationBase + face);
    if (!destination || destination->isEmpty())
        return;
    const int width = destination->width();
    const QRect block = m_context.blockPixels(bx, by);
    const int x0 = block.left(), y0 = block.top();
    const int x1 = std::min(block.right(), width - 1);
    const int y1 = std::min(block.bottom(), destination->height() - 1);
    if (x0 > x1 || y0 > y1)
        return;
    // As many conversions as sampling every window alone would make.
    m_convertBudget = ConvertsPerPixel * qint64(x1 - x0 + 1) * qint64(y1 - y0 + 1);

    destination->lockTile(x0, y0);
    uchar *base = destination->pixelPointer(x0, y0, true);
    if (base) {
        const qsizetype stride = qsizetype(destination->isTiled() ? 512 : width)
                                 * destination->bytesPerPixel();
        // Strip by strip: near the poles a row of the whole block reads more
        // pieces than the cache holds, a row of a strip far fewer, so the
        // next rows find them converted. Each pixel is its own, so the order
        // changes no value.
        const int bytesPerPixel = destination->bytesPerPixel();
        for (int sx = x0; sx <= x1; sx += StripColumns) {
            const int ex = std::min(x1, sx + StripColumns - 1);
            setColumns(sx, ex);
            uchar *strip = base + qsizetype(sx - x0) * bytesPerPixel;
            for (int y = y0; y <= y1; ++y)
                processRow(y, sx, ex, strip + qsizetype(y - y0) * stride, destination.data(), face);
        }
    }
    destination->releaseTile(x0, y0);
    releaseSources();
    destination->trimTileCache();
    if (FhImage *source = m_sources[0].image)
        source->trimTileCache();
}

void XfmRemapWorker::setColumns(int x0, int x1)
{
    const double w = m_context.destinationSize().width();
    for (int i = x0; i <= x1; ++i)
        m_columnX[size_t(i - x0)] = float(((i + 0.5) / w) * 2.0 - 1.0);
}

XFM_VECTOR_CLONES
void XfmRemapWorker::prepareTaps(int n)
{
    // Source pixel position, wrap and bounds, then the window origin
    // (floor - 1: taps floor - 1 .. floor + 2 around the pixel-centre
    // position sx - 0.5) and the sub-pixel phase, for every lane at once.
    const XfmPixelBatch &b = *m_batch;
    Taps &t = *m_taps;
    const float sw = float(m_sourceWidth), sh = float(m_sourceHeight);
    const float halfW = 0.5f * sw;
    const float scaleY = float(m_sourceAspect * 0.5 * m_sourceHeight);
    const float halfH = 0.5f * sh;
    // Without wrap the shifts below add nothing.
    const float wrapWidth = m_wrap ? sw : 0.0f;
    const float phases = float(XfmRemapContext::FilterPhases);
    for (int i = 0; i < n; ++i) {
        float sx = b.srcX[i] * halfW + halfW;
        const float sy = b.srcY[i] * scaleY + halfH;
        sx = sx < 0.0f ? sx + wrapWidth : sx;
        sx = sx >= sw ? sx - wrapWidth : sx;
        const int face = b.srcFace[i];
        const bool ok = (b.valid[i] != 0) & (face >= 0) & (face <= 5) & (sx >= 0.0f) & (sx <= sw) & (sy >= 0.0f)
                        & (sy <= sh);
        const float e = ok ? sx - 0.5f : 0.0f;
        const float f = ok ? sy - 0.5f : 0.0f;
        // e, f >= -0.5, so truncation after adding 1 is floor + 1.
        const int ie = int(e + 1.0f) - 1;
        const int jf = int(f + 1.0f) - 1;
        t.x0[i] = ie - 1;
        t.y0[i] = jf - 1;
        t.phaseX[i] = int((e - float(ie)) * phases + 0.5f);
        t.phaseY[i] = int((f - float(jf)) * phases + 0.5f);
        t.ok[i] = ok ? 1 : 0;
    }
}

void XfmRemapWorker::mapRow(int y, int x0, int x1, int face)
{
    XfmPixelBatch &b = *m_batch;
    const int n = x1 - x0 + 1;
    const double h = m_context.destinationSize().height();
    const float dstY = float((((y + 0.5) / h) * 2.0 - 1.0) / double(m_context.destinationAspect()));
    std::memcpy(b.dstX, m_columnX.data(), sizeof(float) * size_t(n));
    for (int i = 0; i < n; ++i)
        b.dstY[i] = dstY;
    b.begin(n, face);
    for (const XfmRemapAction *action : m_context.actions())
        action->applyBatch(b);
    prepareTaps(n);
}

bool XfmRemapWorker::sourceRows(int bx, int by, int face, int &top, int &bottom)
{
    FhImageSPtr destination = m_context.image(XfmRemapContext::DestinationBase + face);
    if (!destination || destination->isEmpty())
        return false;
    const QRect block = m_context.blockPixels(bx, by);
    const int x0 = block.left(), y0 = block.top();
    const int x1 = std::min(block.right(), destination->width() - 1);
    const int y1 = std::min(block.bottom(), destination->height() - 1);
    if (x0 > x1 || y0 > y1)
        return false;
    XfmPixelBatch &b = *m_batch;
    const Taps &t = *m_taps;
    int lo = INT_MAX, hi = INT_MIN, moved = 0;
    bool any = false;
    // The source's rows follow the latitude and its columns the longitude.
    // Over a block the latitude has no extreme inside unless a pole lies
    // there, so the rows of the block's edge bound the rows of all its
    // pixels. The edge's pixels are mapped in the order they go round it: a
    // pole inside shows as a full turn of the longitude. A block with a pole
    // inside, or with pixels that read nothing, is probed every few rows.
    {
        const double w = m_context.destinationSize().width();
        const double h = m_context.destinationSize().height();
        const double aspect = double(m_context.destinationAspect());
        const float halfW = 0.5f * float(m_sourceWidth);
        const float turn = float(m_sourceWidth);
        std::vector<std::pair<int, int>> ring;
        ring.reserve(size_t(2 * (x1 - x0 + y1 - y0) + 2));
        for (int x = x0; x <= x1; ++x)
            ring.emplace_back(x, y0);
        for (int y = y0 + 1; y <= y1; ++y)
            ring.emplace_back(x1, y);
        if (y1 > y0)
            for (int x = x1 - 1; x >= x0; --x)
                ring.emplace_back(x, y1);
        if (x1 > x0)
            for (int y = y1 - 1; y > y0; --y)
                ring.emplace_back(x0, y);
        bool edgeHolds = true;
        float firstX = 0.0f, previousX = 0.0f, turned = 0.0f;
        int firstRow = 0, previousRow = 0;
        // The longitude's step from one edge pixel to the next, the shorter
        // way round; a step of more than a quarter turn leaves the turn
        // unknown.
        const auto step = [&](float from, float to) {
            float d = to - from;
            if (m_wrap) {
                d = d > 0.5f * turn ? d - turn : d;
                d = d < -0.5f * turn ? d + turn : d;
            }
            if (std::abs(d) > 0.25f * turn)
                edgeHolds = false;
            return d;
        };
        for (size_t start = 0; start < ring.size() && edgeHolds; start += size_t(XfmPixelBatch::Capacity)) {
            const int count = int(std::min(ring.size() - start, size_t(XfmPixelBatch::Capacity)));
            for (int i = 0; i < count; ++i) {
                const auto [x, y] = ring[start + size_t(i)];
                b.dstX[i] = float(((x + 0.5) / w) * 2.0 - 1.0);
                b.dstY[i] = float((((y + 0.5) / h) * 2.0 - 1.0) / aspect);
            }
            b.begin(count, face);
            for (const XfmRemapAction *action : m_context.actions())
                action->applyBatch(b);
            prepareTaps(count);
            for (int i = 0; i < count && edgeHolds; ++i) {
                if (!t.ok[i] || b.srcFace[i] != 0) {
                    edgeHolds = false;
                    break;
                }
                const float sx = b.srcX[i] * halfW;
                const int row = t.y0[i];
                if (start == 0 && i == 0) {
                    firstX = sx;
                    firstRow = row;
                } else {
                    turned += step(previousX, sx);
                    moved = std::max(moved, std::abs(row - previousRow));
                }
                previousX = sx;
                previousRow = row;
                lo = std::min(lo, row);
                hi = std::max(hi, row);
            }
        }
        if (edgeHolds) {
            turned += step(previousX, firstX);
            moved = std::max(moved, std::abs(firstRow - previousRow));
        }
        any = edgeHolds && std::abs(turned) < 0.5f * turn;
        if (!any) {
            lo = INT_MAX;
            hi = INT_MIN;
            moved = 0;
        }
    }
    if (!any) {
        setColumns(x0, x1);
        const int n = x1 - x0 + 1;
        constexpr int step = 8;
        int previousLo = 0, previousHi = 0;
        for (int y = y0;; y = std::min(y + step, y1)) {
            mapRow(y, x0, x1, face);
            int rowLo = INT_MAX, rowHi = INT_MIN;
            for (int i = 0; i < n; ++i)
                if (t.ok[i] && b.srcFace[i] == 0) {
                    rowLo = std::min(rowLo, t.y0[i]);
                    rowHi = std::max(rowHi, t.y0[i]);
                }
            if (rowLo <= rowHi) {
                if (any)
                    moved = std::max({moved, std::abs(rowLo - previousLo), std::abs(rowHi - previousHi)});
                previousLo = rowLo;
                previousHi = rowHi;
                lo = std::min(lo, rowLo);
                hi = std::max(hi, rowHi);
                any = true;
            }
            if (y == y1)
                break;
        }
    }
    if (!any)
        return false;
    // Rows between the samples reach at most about as far as the samples
    // moved from one to the next. A window is read from the converted piece
    // its origin falls in, which holds the piece's rows and three more.
    constexpr int s = XfmLinearPieceCache::Shift;
    lo = std::max(0, lo - moved - 4);
    hi = std::max(0, hi + moved + 4);
    top = (lo >> s) << s;
    bottom = ((hi >> s) << s) + XfmLinearPieceCache::Edge - 1;
    // Of a placed picture, its own rows; none when the block reads only
    // the clear rows around it.
    const Source &src = m_sources[0];
    if (src.placed) {
        top -= src.placement.offset.y();
        bottom -= src.placement.offset.y();
        if (bottom < 0 || top >= src.placement.picture.height())
            return false;
    }
    return true;
}

void XfmRemapWorker::limitSourceBands(int first, int last, std::atomic<bool> *outside)
{
    Source &s = m_sources[0];
    s.firstBand = first;
    s.lastBand = last;
    s.outside = outside;
}

void XfmRemapWorker::processRow(int y, int x0, int x1, uchar *row, FhImage *destination, int face)
{
    const int n = x1 - x0 + 1;
    mapRow(y, x0, x1, face);

    const float *linear = destination->linearTable();
    switch (destination->bytesPerChannel()) {
    case 1: writePixels<1>(row, n, linear); break;
    case 2: writePixels<2>(row, n, linear); break;
    default: writePixels<4>(row, n, linear); break;
    }
}

const float *XfmRemapWorker::convertedPiece(int face, int px, int py)
{
    constexpr int PrefetchRows = 4;
    const quint32 key = XfmLinearPieceCache::key(face, px, py);
    if (key == m_lastKey)
        return m_lastPiece;
    const float *piece = m_cache->find(key);
    if (!piece && m_convertBudget > 0) {
        Source &src = m_sources[size_t(face)];
        const int xs = px << XfmLinearPieceCache::Shift, ys = py << XfmLinearPieceCache::Shift;
        const int columns = std::min(XfmLinearPieceCache::Edge, src.width - xs);
        const int rows = std::min(XfmLinearPieceCache::Edge, src.height - ys);
        float *out = m_cache->insert(key);
        bool complete = true;
        for (int r = 0; r < rows && complete; ++r) {
            const int y = ys + r;
            float *o = out + size_t(r) * XfmLinearPieceCache::RowFloats;
            if (src.placed) {
                complete = convertPlacedRow(src, xs, y, columns, o);
                continue;
            }
            // A row of the piece lies in at most two tiles.
            for (int c = 0; c < columns;) {
                const int x = xs + c;
                const uchar *tile = src.tile(x >> 9, y >> 9);
                if (!tile) {
                    complete = false;
                    break;
                }
                const int run = std::min(columns - c, 512 - (x & 511));
                const uchar *p = tile + qsizetype(y & 511) * src.stride + qsizetype(x & 511) * src.pixelSize;
                // The source is read once, far from the caches: ask for a
                // row further down the tile while this one converts.
                if ((y & 511) + PrefetchRows < 512 && r + PrefetchRows < rows) {
                    const uchar *ahead = p + PrefetchRows * src.stride;
                    const qsizetype bytes = qsizetype(run) * src.pixelSize;
                    for (qsizetype k = 0; k < bytes; k += 64)
                        __builtin_prefetch(ahead + k);
                    __builtin_prefetch(ahead + bytes - 1);
                }
                convertRun(src, p, run, o + c * 4);
                c += run;
            }
        }
        if (complete) {
            m_convertBudget -= qint64(columns) * rows;
            piece = out;
        } else {
            m_cache->forget(key);
        }
    }
    m_lastKey = key;
    m_lastPiece = piece;
    return piece;
}

void XfmRemapWorker::convertRun(const Source &src, const uchar *p, int run, float *out)
{
    switch (src.bytesPerChannel) {
    case 1:
        for (int k = 0; k < run; ++k)
            premultiplied<1>(p + k * 4, src.linear, m_alpha8, out + k * 4);
        break;
    case 2:
        for (int k = 0; k < run; ++k)
            premultiplied<2>(p + k * 8, src.linear, m_alpha8, out + k * 4);
        break;
    default:
        for (int k = 0; k < run; ++k)
            premultiplied<4>(p + k * 16, src.linear, m_alpha8, out + k * 4);
        break;
    }
}

bool XfmRemapWorker::convertPlacedRow(Source &src, int xs, int y, int columns, float *out)
{
    // Clear pixels are (0, 0, 0, 0) premultiplied, as the clear tiles of
    // the assembled panorama give.
    const int py = src.placement.pictureRow(y);
    if (py < 0) {
        std::memset(out, 0, sizeof(float) * 4 * size_t(columns));
        return true;
    }
    for (int c = 0; c < columns;) {
        int run = 0;
        const int px = src.placement.pictureColumn(xs + c, run);
        run = std::min(run, columns - c);
        if (px < 0) {
            std::memset(out + c * 4, 0, sizeof(float) * 4 * size_t(run));
            c += run;
            continue;
        }
        run = std::min(run, 512 - (px & 511));
        const uchar *tile = src.tile(px >> 9, py >> 9);
        if (!tile)
            return false;
        convertRun(src, tile + qsizetype(py & 511) * src.stride + qsizetype(px & 511) * src.pixelSize, run,
                   out + c * 4);
        c += run;
    }
    return true;
}

void XfmRemapWorker::sampleDirect(int face, int x0, int y0, const float *wx, const float *wy, float *sums,
                                  float &used)
{
    Source &src = m_sources[size_t(face)];
    switch (src.bytesPerChannel) {
    case 1: directSums<1>(src, x0, y0, wx, wy, m_wrap, m_alpha8, sums, used); break;
    case 2: directSums<2>(src, x0, y0, wx, wy, m_wrap, m_alpha8, sums, used); break;
    default: directSums<4>(src, x0, y0, wx, wy, m_wrap, m_alpha8, sums, used); break;
    }
}

bool XfmRemapWorker::gatherWindow(Source &src, int x0, int y0, float *window)
{
    // A row of the window inside one tile is four pixels in a row there.
    if (!src.placed && (x0 & 511) <= 508 && src.bytesPerChannel == 1) {
        for (int r = 0; r < 4; ++r) {
            const int y = y0 + r;
            const uchar *tile = src.tile(x0 >> 9, y >> 9);
            if (!tile)
                return false;
            const uchar *p = tile + qsizetype(y & 511) * src.stride + qsizetype(x0 & 511) * 4;
            float *o = window + r * 16;
            for (int c = 0; c < 4; ++c)
                premultiplied<1>(p + c * 4, src.linear, m_alpha8, o + c * 4);
        }
        return true;
    }
    for (int r = 0; r < 4; ++r) {
        const int y = y0 + r;
        for (int c = 0; c < 4; ++c) {
            const uchar *p = src.pixel(x0 + c, y);
            if (!p)
                return false;
            float *o = window + (r * 4 + c) * 4;
            switch (src.bytesPerChannel) {
            case 1: premultiplied<1>(p, src.linear, m_alpha8, o); break;
            case 2: premultiplied<2>(p, src.linear, m_alpha8, o); break;
            default: premultiplied<4>(p, src.linear, m_alpha8, o); break;
            }
        }
    }
    return true;
}

template <int Width>
Q_ALWAYS_INLINE void XfmRemapWorker::sumWindow(int i, float *sums, float &used)
{
    // A window inside one converted piece of the cache is sixteen vector
    // loads, and as the tabulated weights of a phase sum to 1 the weight
    // used is 1. Other windows go tap by tap.
    constexpr int s = XfmLinearPieceCache::Shift;
    constexpr int e = XfmLinearPieceCache::Step - 1;
    const XfmPixelBatch &b = *m_batch;
    const Taps &t = *m_taps;
    const int face = b.srcFace[i];
    Source &src = m_sources[size_t(face)];
    if (!src.image || src.width <= 0)
        return;
    const int x0 = t.x0[i], y0 = t.y0[i];
    const float *wx = m_context.filterWeights(t.phaseX[i]);
    const float *wy = m_context.filterWeights(t.phaseY[i]);
    // Keys hold piece positions up to 2^14 (images up to a million pixels wide).
    if (!referenceSampling.load(std::memory_order_relaxed) && x0 >= 0 && y0 >= 0 && x0 + 3 < src.width
        && y0 + 3 < src.height && (x0 >> s) < 16384 && (y0 >> s) < 16384) {
        const quint32 key = XfmLinearPieceCache::key(face, x0 >> s, y0 >> s);
        const float *piece = key == m_lastKey ? m_lastPiece : convertedPiece(face, x0 >> s, y0 >> s);
        if (piece) {
            accumulate<Width>(piece + size_t(y0 & e) * XfmLinearPieceCache::RowFloats + size_t(x0 & e) * 4,
                             XfmLinearPieceCache::RowFloats, wx, wy, sums);
            used = 1.0f;
            return;
        }
        // The block's conversion budget is spent: the window's sixteen pixels
        // are converted on their own and summed exactly as from a piece, so a
        // pixel's value does not depend on what the cache still holds.
        alignas(16) float window[64];
        if (gatherWindow(src, x0, y0, window)) {
            accumulate<Width>(window, 16, wx, wy, sums);
            used = 1.0f;
            return;
        }
    }
    sampleDirect(face, x0, y0, wx, wy, sums, used);
}

XFM_VECTOR_CLONES
void XfmRemapWorker::finishSums(int n)
{
    // Colour by the alpha sum, alpha by the weight used (rounding of the sums
    // must not turn an opaque sample into a blend), limits as the image
    // core's sampling has them; coverage with the chain's weight.
    const XfmPixelBatch &b = *m_batch;
    Taps &t = *m_taps;
    const float top = m_sources[0].bytesPerChannel != 4 ? 1.0f : 3.0e38f;
    for (int i = 0; i < n; ++i) {
        const float sa = t.sumA[i];
        const float used = t.used[i];
        const bool any = sa > 0.0f && used > 0.0f;
        const float inv = 1.0f / (any ? sa : 1.0f);
        const float alpha = sa >= used * 0.999999f ? 1.0f : sa / (used > 0.0f ? used : 1.0f);
        t.r[i] = std::min(top, std::max(0.0f, t.sumR[i]) * inv);
        t.g[i] = std::min(top, std::max(0.0f, t.sumG[i]) * inv);
        t.b[i] = std::min(top, std::max(0.0f, t.sumB[i]) * inv);
        t.a[i] = alpha;
        t.coverage[i] = any ? alpha * b.weight[i] : 0.0f;
    }
}

template <int Width>
Q_ALWAYS_INLINE void XfmRemapWorker::sumLanes(int n)
{
    constexpr int s = XfmLinearPieceCache::Shift;
    constexpr int e = XfmLinearPieceCache::Step - 1;
    const XfmPixelBatch &b = *m_batch;
    Taps &t = *m_taps;
    // The tests of sumWindow's piece road for source 0, for all lanes in
    // one loop: a lane that passes them and whose piece is the one last
    // used needs nothing more than its sums.
    const Source &first = m_sources[0];
    const bool pieces = first.image && first.width > 0 && !referenceSampling.load(std::memory_order_relaxed);
    const int right = pieces ? std::min(first.width - 3, 16384 << s) : 0;
    const int bottom = pieces ? std::min(first.height - 3, 16384 << s) : 0;
    for (int i = 0; i < n; ++i) {
        const int x0 = t.x0[i], y0 = t.y0[i];
        const bool inside = (t.ok[i] != 0) & (b.srcFace[i] == 0) & (x0 >= 0) & (y0 >= 0) & (x0 < right)
                            & (y0 < bottom);
        t.pieceKey[i] = inside ? XfmLinearPieceCache::key(0, x0 >> s, y0 >> s) : ~0u;
        t.pieceOffset[i] = (y0 & e) * XfmLinearPieceCache::RowFloats + (x0 & e) * 4;
        // A window of a piece uses the weight of its taps, which is 1; the
        // other roads set their own.
        t.used[i] = 1.0f;
    }
    const float *weights = m_context.filterWeights(0);
    // Inlined: a lambda is a function of its own, compiled for the baseline
    // whatever the target of the copy it stands in, and called per lane.
    const auto one = [&](int i) __attribute__((always_inline)) {
        float sums[4];
        if (t.pieceKey[i] == m_lastKey && m_lastPiece) {
            accumulate<Width>(m_lastPiece + t.pieceOffset[i], XfmLinearPieceCache::RowFloats,
                              weights + size_t(t.phaseX[i]) * XfmRemapContext::FilterTaps,
                              weights + size_t(t.phaseY[i]) * XfmRemapContext::FilterTaps, sums);
        } else {
            sums[0] = sums[1] = sums[2] = sums[3] = 0.0f;
            if (t.ok[i])
                sumWindow<Width>(i, sums, t.used[i]);
        }
        t.sumR[i] = sums[0];
        t.sumG[i] = sums[1];
        t.sumB[i] = sums[2];
        t.sumA[i] = sums[3];
    };
    int i = 0;
    if constexpr (Width == 16) {
        // Four lanes of the last piece at a time, their windows' last sums
        // side by side; a group with a lane elsewhere goes lane by lane.
        for (; i + 4 <= n; i += 4) {
            const quint32 key = m_lastKey;
            if (!m_lastPiece || t.pieceKey[i] != key || t.pieceKey[i + 1] != key || t.pieceKey[i + 2] != key
                || t.pieceKey[i + 3] != key) {
                for (int l = 0; l < 4; ++l)
                    one(i + l);
                continue;
            }
            XfmFloat16 rows[4];
            for (int l = 0; l < 4; ++l)
                windowRows16(rows[l], m_lastPiece + t.pieceOffset[i + l], XfmLinearPieceCache::RowFloats,
                             weights + size_t(t.phaseX[i + l]) * XfmRemapContext::FilterTaps,
                             weights + size_t(t.phaseY[i + l]) * XfmRemapContext::FilterTaps);
            sumFourWindows16(rows[0], rows[1], rows[2], rows[3], t.sumR + i, t.sumG + i, t.sumB + i, t.sumA + i);
        }
    }
    for (; i < n; ++i)
        one(i);
}

void XfmRemapWorker::sumLanesBaseline(int n)
{
    sumLanes<4>(n);
}

XFM_TARGET_AVX2
void XfmRemapWorker::sumLanesWide(int n)
{
    sumLanes<8>(n);
}

XFM_TARGET_AVX512
void XfmRemapWorker::sumLanesWidest(int n)
{
    sumLanes<16>(n);
}

template <int DestinationBpc>
void XfmRemapWorker::writePixels(uchar *row, int n, const float *destinationLinear)
{
    Taps &t = *m_taps;
    // 1. Weighted sums of premultiplied linear colour.
    if (XfmFastMath::avx512Runs())
        sumLanesWidest(n);
    else if (XfmFastMath::avx2Runs())
        sumLanesWide(n);
    else
        sumLanesBaseline(n);
    finishSums(n);

    // 3. Store: full coverage replaces, partial coverage blends over what
    // is there, none leaves the pixel as it was.
    constexpr int dps = 4 * DestinationBpc;
    const XfmGammaEncoder8 &encoder = XfmGammaEncoder8::instance();
    auto store = [&](int i) {
        const float coverage = t.coverage[i];
        if (!(coverage > 0.0f))
            return;
        uchar *p = row + qsizetype(i) * dps;
        if (coverage >= 1.0f) {
            if constexpr (DestinationBpc == 1) {
                // writeLinear's 8-bit store, inline in the loop; a coverage
                // of 1 or more always encodes to 255.
                const uchar bytes[4] = {encoder.encode(t.r[i]), encoder.encode(t.g[i]), encoder.encode(t.b[i]), 255};
                std::memcpy(p, bytes, sizeof bytes);
            } else {
                writeLinear(p, DestinationBpc, FhColorF(t.r[i], t.g[i], t.b[i], coverage), encoder);
            }
            return;
        }
        FhColorF result;
        if (XfmRemapContext::blendSample(FhColorF(t.r[i], t.g[i], t.b[i], t.a[i]), coverage,
                                         readLinear(p, DestinationBpc, destinationLinear), result))
            writeLinear(p, DestinationBpc, result, encoder);
    };
    int i = 0;
    if constexpr (DestinationBpc == 1) {
        // Runs of wholly covered lanes eight or sixteen at a time; then
        // eight lanes, one of which blends or is left, go lane by lane.
        while (i < n) {
            i += encoder.storeOpaque(t.r + i, t.g + i, t.b + i, t.coverage + i, n - i, row + qsizetype(i) * 4);
            for (const int group = std::min(n, i + 8); i < group; ++i)
                store(i);
        }
    }
    for (; i < n; ++i)
        store(i);
}
