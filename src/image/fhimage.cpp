#include "fhimage.h"

#include "fhintbox.h"
#include "fhimagemetadataio.h"
#include "fhimagetile.h"
#include "fhlinearencoder.h"
#include "fhpixelformat.h"
#include "fhquarterturn.h"

#include <QFileInfo>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Alpha of the sampling operations: 255 (or 65535) is exactly 1.
struct AlphaTable8
{
    float v[256];
    constexpr AlphaTable8()
        : v()
    {
        for (int i = 0; i < 256; ++i)
            v[i] = float(i) / 255.0f;
    }
};
constexpr AlphaTable8 g_alpha8;

struct SampleSums
{
    float r = 0, g = 0, b = 0, a = 0, weight = 0;
};

// One run of n pixels along a row, every pixel weighted by wy * wx[i].
template<int Depth>
inline void accumulateRun(const uchar *p, int n, const float *wx, float wy, const float *lin,
                          SampleSums &s)
{
    for (int i = 0; i < n; ++i, p += 4 * Depth) {
        const float w = wy * wx[i];
        if (w == 0.0f)
            continue;
        float a, r, g, b;
        if constexpr (Depth == 1) {
            a = g_alpha8.v[p[3]];
            r = lin[p[0]];
            g = lin[p[1]];
            b = lin[p[2]];
        } else if constexpr (Depth == 2) {
            const quint16 *q = reinterpret_cast<const quint16 *>(p);
            a = float(q[3]) / 65535.0f;
            r = lin[q[0]];
            g = lin[q[1]];
            b = lin[q[2]];
        } else {
            const float *q = reinterpret_cast<const float *>(p);
            a = q[3];
            r = q[0];
            g = q[1];
            b = q[2];
        }
        const float aw = w * a;
        s.r += aw * r;
        s.g += aw * g;
        s.b += aw * b;
        s.a += aw;
        s.weight += w;
    }
}

// The run of a window row starting at column x (wrapped into the image when
// wrap is set; *start gets the column): at most left columns, cut at the
// next multiple of 512 and at the right edge.
inline int windowRun(int x, int left, int width, bool wrap, int *start)
{
    if (wrap) {
        x %= width;
        if (x < 0)
            x += width;
    }
    *start = x;
    const int run = std::min(left, FhImage::TileEdge - (x & FhImage::TileMask));
    return std::min(run, width - x);
}

// Column runs of a window: cut at multiples of 512 and at the wrap seam, so
// that each run lies inside one tile column (or one row of a flat block).
struct WindowRuns
{
    static constexpr int Max = 16;
    int count = 0;
    int x[Max];
    int length[Max];
    int weightOffset[Max];

    // False when the window needs more runs than kept here.
    bool build(int xStart, int columns, int width, bool wrap)
    {
        count = 0;
        for (int i = 0; i < columns;) {
            if (count == Max)
                return false;
            int px;
            const int run = windowRun(xStart + i, columns - i, width, wrap, &px);
            x[count] = px;
            length[count] = run;
            weightOffset[count] = i;
            ++count;
            i += run;
        }
        return true;
    }
};

// Accumulates rows y0 .. y0 + rows - 1 (weights wy, zero rows skipped). The
// pixel address of each run is fetched at the first row and at every tile
// row; in between it advances by the image's row stride.
template<int Depth>
void accumulateWindow(FhImage *image, const WindowRuns &runs, int y0, int rows, const float *wy,
                      const float *wx, const float *lin, qint64 rowStride, SampleSums &s)
{
    const uchar *ptr[WindowRuns::Max];
    for (int j = 0; j < rows; ++j) {
        const int y = y0 + j;
        if (j == 0 || (y & FhImage::TileMask) == 0) {
            for (int k = 0; k < runs.count; ++k)
                ptr[k] = image->pixelPointer(runs.x[k], y);
        } else {
            for (int k = 0; k < runs.count; ++k)
                ptr[k] += rowStride;
        }
        if (wy[j] == 0.0f)
            continue;
        for (int k = 0; k < runs.count; ++k)
            accumulateRun<Depth>(ptr[k], runs.length[k], wx + runs.weightOffset[k], wy[j], lin, s);
    }
}

// Slow road for very wide windows: the address fetched for every run of every row.
template<int Depth>
void accumulateRow(FhImage *image, int y, int xStart, int columns, int width, bool wrap,
                   const float *wx, float wy, const float *lin, SampleSums &s)
{
    int i = 0;
    while (i < columns) {
        int x;
        const int run = windowRun(xStart + i, columns - i, width, wrap, &x);
        accumulateRun<Depth>(image->pixelPointer(x, y), run, wx + i, wy, lin, s);
        i += run;
    }
}

template<int Depth>
void accumulate(FhImage *image, int xStart, int colCount, int width, bool wrap, int y0, int rows,
                const float *wy, const float *wx, const float *lin, qint64 rowStride, SampleSums &s)
{
    WindowRuns runs;
    if (runs.build(xStart, colCount, width, wrap)) {
        accumulateWindow<Depth>(image, runs, y0, rows, wy, wx, lin, rowStride, s);
        return;
    }
    for (int j = 0; j < rows; ++j)
        if (wy[j] != 0.0f)
            accumulateRow<Depth>(image, y0 + j, xStart, colCount, width, wrap, wx, wy[j], lin, s);
}

// Colour (un-premultiplied) and alpha of a window's sums.
FhColorF finishedSample(const SampleSums &s, float scale, int bytesPerChannel)
{
    if (!(s.a > 0.0f))
        return FhColorF();
    FhColorF c(std::max(0.0f, s.r) / s.a, std::max(0.0f, s.g) / s.a, std::max(0.0f, s.b) / s.a,
               std::min(1.0f, s.a * scale));
    if (bytesPerChannel != 4) {
        c.r = std::min(c.r, 1.0f);
        c.g = std::min(c.g, 1.0f);
        c.b = std::min(c.b, 1.0f);
    }
    return c;
}

// The rows of a band of 8-bit pixels in linear light, read once for all the
// windows over them: colour with a 1 beside it (so that one multiply gives
// the three products and the alpha's own), and alpha apart.
struct LinearBand
{
    std::vector<float> colour;
    std::vector<float> alpha;
    // The windows of the row that lie inside the band's columns.
    std::vector<int> inside;
    int left = 0;
    int width = 0;

    void read(FhImage *image, int x1, int x2, int y1, int rows, const float *lin)
    {
        left = x1;
        width = x2 - x1 + 1;
        colour.resize(size_t(rows) * size_t(width) * 4);
        alpha.resize(size_t(rows) * size_t(width));
        for (int r = 0; r < rows; ++r) {
            float *c = colour.data() + size_t(r) * size_t(width) * 4;
            float *a = alpha.data() + size_t(r) * size_t(width);
            for (int x = x1; x <= x2;) {
                const int run = std::min(x2 + 1 - x, FhImage::TileEdge - (x & FhImage::TileMask));
                const uchar *p = image->pixelPointer(x, y1 + r);
                for (int k = 0; k < run; ++k, p += 4, c += 4) {
                    c[0] = lin[p[0]];
                    c[1] = lin[p[1]];
                    c[2] = lin[p[2]];
                    c[3] = 1.0f;
                    *a++ = g_alpha8.v[p[3]];
                }
                x += run;
            }
        }
    }
};

// Lanes windows of a band summed side by side, each in the order
// accumulateWindow takes its pixels (rows, then columns) and with the same
// products, so each gets the value of a call of its own; the lanes'
// additions do not wait for one another.
template<int Lanes>
void accumulateBand(const LinearBand &band, const int *x0, int columns, int rows, const float *wy,
                    const float *wx, int wxStride, SampleSums *s)
{
#if defined(__SSE2__)
    __m128 sum[Lanes];
    float weight[Lanes];
    for (int l = 0; l < Lanes; ++l) {
        sum[l] = _mm_setzero_ps();
        weight[l] = 0.0f;
    }
    for (int j = 0; j < rows; ++j) {
        const float v = wy[j];
        if (v == 0.0f)
            continue;
        const size_t row = size_t(j) * size_t(band.width);
        // A zero weight is summed too: the sums never hold -0, so adding
        // its zero products leaves them as skipping it does.
        const float *colour[Lanes];
        const float *alpha[Lanes];
        for (int l = 0; l < Lanes; ++l) {
            const size_t at = row + size_t(x0[l] - band.left);
            colour[l] = band.colour.data() + at * 4;
            alpha[l] = band.alpha.data() + at;
        }
        for (int c = 0; c < columns; ++c)
            for (int l = 0; l < Lanes; ++l) {
                const float w = v * wx[l * wxStride + c];
                const float aw = w * alpha[l][c];
                sum[l] = _mm_add_ps(sum[l], _mm_mul_ps(_mm_loadu_ps(colour[l] + c * 4), _mm_set1_ps(aw)));
                weight[l] += w;
            }
    }
    for (int l = 0; l < Lanes; ++l) {
        alignas(16) float v[4];
        _mm_store_ps(v, sum[l]);
        s[l].r = v[0];
        s[l].g = v[1];
        s[l].b = v[2];
        s[l].a = v[3];
        s[l].weight = weight[l];
    }
#else
    for (int j = 0; j < rows; ++j) {
        const float v = wy[j];
        if (v == 0.0f)
            continue;
        const size_t row = size_t(j) * size_t(band.width);
        for (int c = 0; c < columns; ++c)
            for (int l = 0; l < Lanes; ++l) {
                const float w = v * wx[l * wxStride + c];
                if (w == 0.0f)
                    continue;
                const size_t at = row + size_t(x0[l] - band.left + c);
                const float aw = w * band.alpha[at];
                const float *p = band.colour.data() + at * 4;
                s[l].r += aw * p[0];
                s[l].g += aw * p[1];
                s[l].b += aw * p[2];
                s[l].a += aw;
                s[l].weight += w;
            }
    }
#endif
}

} // namespace

// ---------------------------------------------------------------------------
// construction

void FhImage::initDefaults()
{
    m_metadata = FhImageMetadataSPtr::create();
    resamplingFilter(currentResamplingFilter(), &m_filterFunction, &m_filterSupport);
    m_pixels = new PixelBlock;
}

FhImage::FhImage()
{
    initDefaults();
}

FhImage::FhImage(int width, int height, int bytesPerChannel, const FhColorF &fill)
{
    initDefaults();
    // Not through the virtual slot: a derived class is not built yet.
    FhImage::create(width, height, bytesPerChannel, fill);
}

FhImage::FhImage(const QImage &image)
{
    initDefaults();
    FhImage::fromQImage(image, 1);
}

FhImage::FhImage(const FhImage &other)
    : QObject(nullptr)
{
    m_metadata = FhImageMetadataSPtr::create();
    resamplingFilter(currentResamplingFilter(), &m_filterFunction, &m_filterSupport);
    m_pixels = other.m_pixels;
    if (m_pixels)
        ++m_pixels->refCount;
    else
        m_pixels = new PixelBlock;
    m_width = other.m_width;
    m_height = other.m_height;
    m_bytesPerChannel = other.m_bytesPerChannel;
    m_formatSuffix = other.m_formatSuffix;
    m_sourcePath = other.m_sourcePath;
    buildLinearTable();
}

FhImage::~FhImage()
{
    setInvalid(true);
    m_iccProfile.clear();
    releaseBlock();
    freeLinearTable();
    m_metadata.reset();
}

void FhImage::releaseBlock()
{
    if (!m_pixels)
        return;
    if (--m_pixels->refCount <= 0) {
        std::free(m_pixels->data);
        delete m_pixels;
    }
    m_pixels = nullptr;
}

void FhImage::freeLinearTable()
{
    m_linearTable = nullptr;
}

void FhImage::buildLinearTable()
{
    // Built once, on the first use of each depth (thread-safe statics).
    if (m_bytesPerChannel == 1) {
        static const std::vector<float> table8 = [] {
            std::vector<float> table(256);
            for (int i = 0; i < 256; ++i)
                table[size_t(i)] = float(std::pow(double(i) * 0.00392156862745098, 2.2));
            return table;
        }();
        m_linearTable = table8.data();
    } else if (m_bytesPerChannel == 2) {
        static const std::vector<float> table16 = [] {
            std::vector<float> table(65536);
            for (int i = 0; i < 65536; ++i)
                table[size_t(i)] = float(std::pow(double(i) / 65535.0, 2.2));
            return table;
        }();
        m_linearTable = table16.data();
    } else {
        m_linearTable = nullptr;
    }
}

void FhImage::setFilter(ResamplingKernel kernel, float support)
{
    m_filterFunction = kernel;
    m_filterSupport = support;
}

// ---------------------------------------------------------------------------
// lifecycle

void FhImage::clear()
{
    releaseBlock();
    if (m_metadata)
        m_metadata->clearBlocks();
    freeLinearTable();
}

void FhImage::reset()
{
    create(0, 0, 1, FhColorF());
}

bool FhImage::create(int width, int height, int bytesPerChannel, const FhColorF &fill)
{
    m_width = width;
    m_height = height;
    m_bytesPerChannel = bytesPerChannel;
    if (width == 0)
        setLoadState(LoadEmpty);
    m_iccProfile.clear();
    clear();
    m_pixels = new PixelBlock;
    const qint64 pixels = qint64(width) * qint64(height);
    if (pixels >= 1 && width > 0 && height > 0) {
        // A size that does not fit the address space fails like any allocation.
        const quint64 perPixel = 4u * quint64(std::max(bytesPerChannel, 1));
        const bool fits = quint64(pixels) <= std::numeric_limits<size_t>::max() / perPixel;
        const size_t bytes = fits ? size_t(quint64(pixels) * perPixel) : 0;
        m_pixels->data = fits ? static_cast<uchar *>(std::malloc(bytes)) : nullptr;
        if (!m_pixels->data) {
            m_width = 0;
            m_height = 0;
        } else if (fill.a >= 0.0f) {
            this->fill(fill);
        }
    }
    buildLinearTable();
    return m_pixels->data != nullptr;
}

bool FhImage::isValid() const
{
    return !m_invalid.load(std::memory_order_relaxed);
}

int FhImage::width() const
{
    return m_width;
}

int FhImage::height() const
{
    return m_height;
}

uchar *FhImage::pixelPointer(int x, int y, bool)
{
    return m_pixels->data + pixelOffset(x, y, m_width, m_bytesPerChannel);
}

QDateTime FhImage::fileTime() const
{
    return m_fileTime;
}

QDateTime FhImage::userTime() const
{
    return m_userTime;
}

void FhImage::setUserTime(const QDateTime &time)
{
    m_userTime = time;
}

bool FhImage::isFileNewer() const
{
    if (m_sourcePath.isEmpty())
        return false;
    return m_fileTime < QFileInfo(m_sourcePath).lastModified();
}

bool FhImage::isPartialPanorama() const
{
    if (!m_metadata)
        return false;
    const QSize full = m_metadata->fullPanoramaSize;
    const QSize crop = m_metadata->croppedAreaSize;
    if (full.isEmpty() || crop.isEmpty() || crop == full || crop.width() < 1)
        return false;
    if (QSize(width(), height()) == crop)
        return true;
    return qint64(width()) * crop.height() == qint64(height()) * crop.width();
}

QImage FhImage::previewImage() const
{
    return m_preview;
}

void FhImage::setPreviewImage(const QImage &image)
{
    m_preview = image;
}

void FhImage::histogram(int *bins)
{
    std::memset(bins, 0, sizeof(int) * 1024);
    const int w = width();
    const int h = height();
    for (int y = 0; y < h; ++y) {
        if ((y & TileMask) == 0)
            lockRowTiles(y);
        for (int x = 0; x < w;) {
            const int run = std::min(w - x, TileEdge - (x & TileMask));
            const uchar *p = pixelPointer(x, y);
            for (int i = 0; i < run; ++i) {
                for (int c = 0; c < 4; ++c) {
                    int v;
                    if (m_bytesPerChannel == 1) {
                        v = p[c];
                    } else if (m_bytesPerChannel == 2) {
                        v = reinterpret_cast<const quint16 *>(p)[c] >> 8;
                    } else {
                        const float f = reinterpret_cast<const float *>(p)[c];
                        const float s = std::floor(std::pow(f, FhPixel::EncodeGamma) * 255.0f + 0.5f);
                        v = s >= 255.0f ? 255 : (s > 0.0f ? int(s) : 0);
                    }
                    ++bins[c * 256 + v];
                }
                p += bytesPerPixel();
            }
            x += run;
        }
        if ((y & TileMask) == TileMask || y == h - 1)
            releaseRowTiles(y);
    }
}

void FhImage::fill(const FhColorF &c)
{
    if (!m_pixels || !m_pixels->data)
        return;
    const size_t count = size_t(qint64(m_width) * qint64(m_height));
    uchar *data = m_pixels->data;
    if (m_bytesPerChannel == 1) {
        const quint8 v[4] = {FhPixel::floorTo8(c.r), FhPixel::floorTo8(c.g), FhPixel::floorTo8(c.b),
                             FhPixel::floorTo8(c.a)};
        quint32 word;
        std::memcpy(&word, v, 4);
        quint32 *p = reinterpret_cast<quint32 *>(data);
        std::fill(p, p + count, word);
    } else if (m_bytesPerChannel == 2) {
        const quint16 v[4] = {FhPixel::floorTo16(c.r), FhPixel::floorTo16(c.g), FhPixel::floorTo16(c.b),
                              FhPixel::floorTo16(c.a)};
        quint64 word;
        std::memcpy(&word, v, 8);
        quint64 *p = reinterpret_cast<quint64 *>(data);
        std::fill(p, p + count, word);
    } else {
        float *p = reinterpret_cast<float *>(data);
        for (size_t i = 0; i < count; ++i, p += 4) {
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
}

qint64 FhImage::pixelRowStride() const
{
    return qint64(m_width) * bytesPerPixel();
}

uchar *FhImage::scanLine(int y)
{
    return pixelPointer(0, y, false);
}

// ---------------------------------------------------------------------------
// single pixels

quint32 FhImage::pixelArgb(int x, int y)
{
    const uchar *p = pixelPointer(x, y);
    quint32 r, g, b, a;
    if (m_bytesPerChannel == 1) {
        r = p[0], g = p[1], b = p[2], a = p[3];
    } else if (m_bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        r = q[0] >> 8, g = q[1] >> 8, b = q[2] >> 8, a = q[3] >> 8;
    } else {
        const float *q = reinterpret_cast<const float *>(p);
        r = FhPixel::floorTo8(q[0]), g = FhPixel::floorTo8(q[1]), b = FhPixel::floorTo8(q[2]),
        a = FhPixel::floorTo8(q[3]);
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

FhColorF FhImage::plainPixelF(int x, int y)
{
    const uchar *p = pixelPointer(x, y);
    if (m_bytesPerChannel == 1)
        return FhColorF(p[0] / 256.0f, p[1] / 256.0f, p[2] / 256.0f, p[3] / 256.0f);
    if (m_bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        return FhColorF(q[0] / 65536.0f, q[1] / 65536.0f, q[2] / 65536.0f, q[3] / 65536.0f);
    }
    const float *q = reinterpret_cast<const float *>(p);
    return FhColorF(q[0], q[1], q[2], q[3]);
}

FhColorF FhImage::pixelF(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return FhColorF();
    return plainPixelF(x, y);
}

void FhImage::storePixelF(int x, int y, float r, float g, float b, float a)
{
    uchar *p = pixelPointer(x, y, true);
    if (m_bytesPerChannel == 1) {
        p[0] = FhPixel::store8(r);
        p[1] = FhPixel::store8(g);
        p[2] = FhPixel::store8(b);
        p[3] = FhPixel::store8(a);
    } else if (m_bytesPerChannel == 2) {
        quint16 *q = reinterpret_cast<quint16 *>(p);
        q[0] = FhPixel::store16(r);
        q[1] = FhPixel::store16(g);
        q[2] = FhPixel::store16(b);
        q[3] = FhPixel::store16(a);
    } else {
        float *q = reinterpret_cast<float *>(p);
        q[0] = std::max(r, 0.0f);
        q[1] = std::max(g, 0.0f);
        q[2] = std::max(b, 0.0f);
        q[3] = std::max(a, 0.0f);
    }
}

void FhImage::setPixelF(int x, int y, float r, float g, float b, float a)
{
    storePixelF(x, y, r, g, b, a);
}

void FhImage::setPixelLinear(int x, int y, float r, float g, float b, float a)
{
    FhLinearEncoder::flat().store(pixelPointer(x, y, true), m_bytesPerChannel, r, g, b, a);
}

FhColorF FhImage::pixelLinear(int x, int y)
{
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return FhColorF();
    const uchar *p = pixelPointer(x, y);
    if (m_bytesPerChannel == 1)
        return FhColorF(m_linearTable[p[0]], m_linearTable[p[1]], m_linearTable[p[2]], p[3] / 256.0f);
    if (m_bytesPerChannel == 2) {
        const quint16 *q = reinterpret_cast<const quint16 *>(p);
        return FhColorF(m_linearTable[q[0]], m_linearTable[q[1]], m_linearTable[q[2]], q[3] / 65536.0f);
    }
    const float *q = reinterpret_cast<const float *>(p);
    return FhColorF(q[0], q[1], q[2], q[3]);
}

void FhImage::blendPixel(int x, int y, float r, float g, float b, float t)
{
    const FhColorF old = pixelF(x, y);
    setPixelF(x, y, old.r * (1.0f - t) + r * t, old.g * (1.0f - t) + g * t, old.b * (1.0f - t) + b * t,
              old.a);
}

void FhImage::blendPixelDirect(int x, int y, float r, float g, float b, float t)
{
    const FhColorF old = FhImage::pixelF(x, y);
    storePixelF(x, y, old.r * (1.0f - t) + r * t, old.g * (1.0f - t) + g * t, old.b * (1.0f - t) + b * t,
                old.a);
}

// ---------------------------------------------------------------------------
// sampling

FhColorF FhImage::sampleFiltered(float x, float y, bool normaliseByTotal)
{
    const int n = std::min(5, int(std::ceil(m_filterSupport)));
    float wx[10];
    float wy[10];
    const int x0 = int(std::ceil(x)) - n;
    const int y0 = int(std::ceil(y)) - n;
    for (int i = 0; i < 2 * n; ++i) {
        wx[i] = m_filterFunction(x - float(x0 + i), m_filterSupport);
        wy[i] = m_filterFunction(y - float(y0 + i), m_filterSupport);
    }
    return sampleSeparable(x0, y0, 2 * n, 2 * n, wx, wy, normaliseByTotal, nullptr);
}

FhColorF FhImage::sampleSeparable(int x0, int y0, int columns, int rows, const float *weightsX,
                                  const float *weightsY, bool normaliseByTotal, FhIntBox *lockedRect)
{
    const int w = width();
    const int h = height();
    const bool wrap = m_wrapsHorizontally && w > 0;
    if (columns <= 0 || rows <= 0 || y0 + rows <= 0 || y0 >= h || w <= 0)
        return FhColorF();
    if (!wrap && (x0 + columns <= 0 || x0 >= w))
        return FhColorF();

    float sumX = 0.0f;
    for (int i = 0; i < columns; ++i)
        sumX += weightsX[i];
    float sumY = 0.0f;
    for (int j = 0; j < rows; ++j)
        sumY += weightsY[j];
    const float totalWeight = sumX * sumY;

    // Clip rows; clip columns unless they wrap around the seam.
    int firstRow = std::max(0, -y0);
    int lastRow = std::min(rows, h - y0) - 1;
    int firstCol = 0;
    int lastCol = columns - 1;
    if (!wrap) {
        firstCol = std::max(0, -x0);
        lastCol = std::min(columns, w - x0) - 1;
    }
    const int colCount = lastCol - firstCol + 1;

    // The window in image pixels; x2 < x1 (every column) when it wraps.
    FhIntBox box;
    box.y1 = y0 + firstRow;
    box.y2 = y0 + lastRow;
    if (!wrap) {
        box.x1 = x0 + firstCol;
        box.x2 = x0 + lastCol;
    } else if (colCount >= w) {
        box.x1 = 1;
        box.x2 = 0;
    } else {
        box.x1 = ((x0 % w) + w) % w;
        box.x2 = (((x0 + columns - 1) % w) + w) % w;
    }
    if (lockedRect) {
        moveLockedRect(*lockedRect, box);
        *lockedRect = box;
    } else {
        lockRectTiles(box.x1, box.y1, box.x2, box.y2);
    }

    SampleSums s;
    const float *lin = m_linearTable;
    const int xStart = x0 + firstCol;
    const int rowCount = lastRow - firstRow + 1;
    const qint64 stride = pixelRowStride();
    const float *wy = weightsY + firstRow;
    const float *wx = weightsX + firstCol;
    switch (m_bytesPerChannel) {
    case 1:
        accumulate<1>(this, xStart, colCount, w, wrap, y0 + firstRow, rowCount, wy, wx, lin, stride, s);
        break;
    case 2:
        accumulate<2>(this, xStart, colCount, w, wrap, y0 + firstRow, rowCount, wy, wx, lin, stride, s);
        break;
    default:
        accumulate<4>(this, xStart, colCount, w, wrap, y0 + firstRow, rowCount, wy, wx, lin, stride, s);
        break;
    }

    if (!lockedRect)
        releaseRectTiles(box.x1, box.y1, box.x2, box.y2);

    float scale;
    if (normaliseByTotal)
        scale = totalWeight > 0.0f ? 1.0f / totalWeight : 0.0f;
    else
        scale = s.weight > 0.0f ? 1.0f / s.weight : 0.0f;
    return finishedSample(s, scale, m_bytesPerChannel);
}

void FhImage::sampleSeparableRow(const int *x0, int count, int y0, int columns, int rows, const float *weightsX,
                                 const float *weightsY, FhColorF *out, FhIntBox *lockedRect)
{
    constexpr int Lanes = 4;
    const int w = width();
    const int h = height();
    const int firstRow = std::max(0, -y0);
    const int lastRow = std::min(rows, h - y0) - 1;
    const auto one = [&](int i) {
        out[i] = sampleSeparable(x0[i], y0, columns, rows, weightsX + qsizetype(i) * columns, weightsY, false,
                                 lockedRect);
    };
    const auto inside = [&](int i) { return x0[i] >= 0 && x0[i] + columns <= w; };
    // The band road: 8-bit pixels, columns that do not wrap, windows that
    // lie inside the image's columns (the others take the call of their own).
    int left = w, right = -1;
    if (m_bytesPerChannel == 1 && m_linearTable && !m_wrapsHorizontally && columns > 0 && firstRow <= lastRow)
        for (int i = 0; i < count; ++i)
            if (inside(i)) {
                left = std::min(left, x0[i]);
                right = std::max(right, x0[i] + columns - 1);
            }
    // A band kept for the thread stays small (a large reduction's windows,
    // many rows tall, take the call of their own).
    constexpr qint64 MaxBandPixels = 64 * 1024;
    if (left > right || qint64(right - left + 1) * (lastRow - firstRow + 1) > MaxBandPixels) {
        for (int i = 0; i < count; ++i)
            one(i);
        return;
    }
    FhIntBox box;
    box.x1 = left;
    box.x2 = right;
    box.y1 = y0 + firstRow;
    box.y2 = y0 + lastRow;
    if (lockedRect) {
        moveLockedRect(*lockedRect, box);
        *lockedRect = box;
    } else {
        lockRectTiles(box.x1, box.y1, box.x2, box.y2);
    }
    thread_local LinearBand band;
    band.read(this, left, right, box.y1, lastRow - firstRow + 1, m_linearTable);
    if (!lockedRect)
        releaseRectTiles(box.x1, box.y1, box.x2, box.y2);
    const float *wy = weightsY + firstRow;
    const int bandRows = lastRow - firstRow + 1;
    std::vector<int> &lanes = band.inside;
    lanes.clear();
    for (int i = 0; i < count; ++i) {
        if (inside(i))
            lanes.push_back(i);
        else
            one(i);
    }
    const auto finish = [&](int i, const SampleSums &s) {
        out[i] = finishedSample(s, s.weight > 0.0f ? 1.0f / s.weight : 0.0f, m_bytesPerChannel);
    };
    size_t k = 0;
    // Lanes windows side by side, their column weights packed together.
    if (columns <= 64)
        for (; k + Lanes <= lanes.size(); k += Lanes) {
            int xs[Lanes];
            float wxs[Lanes * 64];
            for (int l = 0; l < Lanes; ++l) {
                xs[l] = x0[lanes[k + size_t(l)]];
                std::memcpy(wxs + l * columns, weightsX + qsizetype(lanes[k + size_t(l)]) * columns,
                            sizeof(float) * size_t(columns));
            }
            SampleSums s[Lanes];
            accumulateBand<Lanes>(band, xs, columns, bandRows, wy, wxs, columns, s);
            for (int l = 0; l < Lanes; ++l)
                finish(lanes[k + size_t(l)], s[l]);
        }
    for (; k < lanes.size(); ++k) {
        const int i = lanes[k];
        SampleSums s;
        accumulateBand<1>(band, x0 + i, columns, bandRows, wy, weightsX + qsizetype(i) * columns, columns, &s);
        finish(i, s);
    }
}

FhColorF FhImage::sampleKernel(int x0, int y0, int kernelWidth, int kernelHeight, const float *weights)
{
    const int w = width();
    const int h = height();
    const int firstRow = std::max(0, -y0);
    const int lastRow = std::min(kernelHeight, h - y0) - 1;
    const int firstCol = std::max(0, -x0);
    const int lastCol = std::min(kernelWidth, w - x0) - 1;
    if (firstRow > lastRow || firstCol > lastCol)
        return FhColorF();
    SampleSums s;
    const int colCount = lastCol - firstCol + 1;
    for (int j = firstRow; j <= lastRow; ++j) {
        const float *wx = weights + qint64(j) * kernelWidth + firstCol;
        switch (m_bytesPerChannel) {
        case 1:
            accumulateRow<1>(this, y0 + j, x0 + firstCol, colCount, w, false, wx, 1.0f, m_linearTable, s);
            break;
        case 2:
            accumulateRow<2>(this, y0 + j, x0 + firstCol, colCount, w, false, wx, 1.0f, m_linearTable, s);
            break;
        default:
            accumulateRow<4>(this, y0 + j, x0 + firstCol, colCount, w, false, wx, 1.0f, m_linearTable, s);
            break;
        }
    }
    if (s.a == 0.0f)
        return FhColorF();
    const float alpha = s.weight > 0.0f ? s.a / s.weight : 0.0f;
    return FhColorF(s.r / s.a, s.g / s.a, s.b / s.a, alpha);
}

// ---------------------------------------------------------------------------
// tile operations: nothing for an in-memory image

void FhImage::lockRowTiles(int) {}
void FhImage::releaseRowTiles(int) {}
void FhImage::lockColumnTiles(int) {}
void FhImage::releaseColumnTiles(int) {}
void FhImage::lockTile(int, int) {}
void FhImage::releaseTile(int, int) {}
void FhImage::lockRectTiles(int, int, int, int) {}
void FhImage::releaseRectTiles(int, int, int, int) {}
void FhImage::moveLockedRect(const FhIntBox &, const FhIntBox &) {}
void FhImage::touchRowTiles(int) {}
void FhImage::touchLevelRowTiles(int, int) {}
void FhImage::setAllTilesState(FhTileState) {}
void FhImage::setRowTilesState(int, FhTileState) {}
void FhImage::logTileStatistics() {}
void FhImage::trimTileCache() {}

int FhImage::tilesAcross() const
{
    return (width() + TileMask) / TileEdge;
}

int FhImage::tilesDown() const
{
    return (height() + TileMask) / TileEdge;
}

int FhImage::tileCount() const
{
    return tilesAcross() * tilesDown();
}

QRect FhImage::rect()
{
    return QRect(0, 0, width(), height());
}

bool FhImage::buildPyramid(FhProgressSPtr progress)
{
    progress.reset();
    return false;
}

bool FhImage::hasPyramid() const
{
    return false;
}

int FhImage::exifOrientation() const
{
    if (!m_metadata || m_metadata->exifBlock.isEmpty())
        return 0;
    QByteArray block = m_metadata->exifBlock;
    if (block.startsWith(QByteArray("Exif\0\0", 6)))
        block.remove(0, 6);
    // The one reader of the tag, as every codec asks it.
    return FhImageMetadataIO::exifOrientation(block);
}

// ---------------------------------------------------------------------------
// copies

void FhImage::paste(int x, int y, FhImageSPtr source, bool flipRows, bool mirrorFlag)
{
    if (!source)
        return;
    const int sw = source->width();
    const int sh = source->height();
    const int firstCol = std::max(0, -x);
    const int lastCol = std::min(sw, width() - x) - 1;
    const int rowsCopied = std::min(sh, height() - y);
    if (lastCol < firstCol || rowsCopied <= 0)
        return;
    const int bpp = bytesPerPixel();
    for (int i = 0; i < rowsCopied; ++i) {
        const int ty = flipRows ? y + (rowsCopied - 1 - i) : y + i;
        if (ty < 0)
            continue;
        lockRowTiles(ty);
        source->lockRowTiles(i);
        if (flipRows == mirrorFlag) {
            for (int sx = firstCol; sx <= lastCol;) {
                const int tx = x + sx;
                int run = lastCol - sx + 1;
                run = std::min(run, TileEdge - (tx & TileMask));
                run = std::min(run, TileEdge - (sx & TileMask));
                std::memcpy(pixelPointer(tx, ty, true), source->pixelPointer(sx, i), size_t(run) * bpp);
                sx += run;
            }
        } else {
            // Mirrored: the block keeps the target columns of the unmirrored copy.
            for (int sx = firstCol; sx <= lastCol; ++sx) {
                const int tx = x + (lastCol - (sx - firstCol));
                std::memcpy(pixelPointer(tx, ty, true), source->pixelPointer(sx, i), bpp);
            }
        }
        releaseRowTiles(ty);
        source->releaseRowTiles(i);
        if ((ty & TileMask) == 0) {
            trimTileCache();
            source->trimTileCache();
        }
    }
}

void FhImage::copyFrom(FhImageSPtr source, int x, int y, int w, int h, bool flipRows, bool mirrorFlag)
{
    if (!source)
        return;
    if (w == -1)
        w = source->width();
    if (h == -1)
        h = source->height();
    const int depth = source->bytesPerChannel();
    if (width() != w || height() != h || m_bytesPerChannel != depth)
        create(w, h, depth, FhColorF());
    const int bpp = bytesPerPixel();
    for (int i = 0; i < h; ++i) {
        const int sy = flipRows ? y + h - 1 - i : y + i;
        lockRowTiles(i);
        source->lockRowTiles(sy);
        if (flipRows == mirrorFlag) {
            for (int j = 0; j < w;) {
                const int sx = x + j;
                int run = w - j;
                run = std::min(run, TileEdge - (j & TileMask));
                run = std::min(run, TileEdge - (sx & TileMask));
                std::memcpy(pixelPointer(j, i, true), source->pixelPointer(sx, sy), size_t(run) * bpp);
                j += run;
            }
        } else {
            for (int j = 0; j < w; ++j)
                std::memcpy(pixelPointer(j, i, true), source->pixelPointer(x + w - 1 - j, sy), bpp);
        }
        releaseRowTiles(i);
        source->releaseRowTiles(sy);
        if ((sy & TileMask) == 0) {
            trimTileCache();
            source->trimTileCache();
        }
    }
    m_iccProfile = source->iccProfile();
    setLoadState(LoadComplete);
}

void FhImage::copyRegionFrom(FhImageSPtr source, int x, int y, int w, int h, int targetX, int targetY)
{
    if (!source)
        return;
    if (w == -1)
        w = source->width();
    if (h == -1)
        h = source->height();
    const int bpp = bytesPerPixel();
    for (int i = 0; i < h; ++i) {
        const int sy = y + i;
        const int ty = targetY + i;
        lockRowTiles(ty);
        source->lockRowTiles(sy);
        for (int j = 0; j < w;) {
            const int sx = x + j;
            const int tx = targetX + j;
            int run = w - j;
            run = std::min(run, TileEdge - (tx & TileMask));
            run = std::min(run, TileEdge - (sx & TileMask));
            std::memcpy(pixelPointer(tx, ty, true), source->pixelPointer(sx, sy), size_t(run) * bpp);
            j += run;
        }
        releaseRowTiles(ty);
        source->releaseRowTiles(sy);
        if ((sy & TileMask) == 0) {
            trimTileCache();
            source->trimTileCache();
        }
    }
    m_iccProfile = source->iccProfile();
}

FhImageSPtr FhImage::flipped()
{
    FhImageSPtr result = FhImageSPtr::create(width(), height(), m_bytesPerChannel, FhColorF());
    const int w = width();
    const int h = height();
    const int bpp = bytesPerPixel();
    for (int y = 0; y < h; ++y) {
        lockRowTiles(y);
        const int ty = h - 1 - y;
        for (int x = 0; x < w; ++x)
            std::memcpy(result->pixelPointer(w - 1 - x, ty, true), pixelPointer(x, y), bpp);
        releaseRowTiles(y);
    }
    return result;
}

FhImageSPtr FhImage::rotated(int quarterTurns)
{
    const int w = width();
    const int h = height();
    const bool swap = quarterTurns == 1 || quarterTurns == 3;
    FhImageSPtr result = FhImageSPtr::create(swap ? h : w, swap ? w : h, m_bytesPerChannel, FhColorF());
    result->setIccProfile(m_iccProfile);
    if (quarterTurns < 0 || quarterTurns > 3 || !result->m_pixels->data)
        return result;
    const int bpp = bytesPerPixel();
    for (int y = 0; y < h; ++y) {
        lockRowTiles(y);
        for (int x = 0; x < w; ++x) {
            int tx, ty;
            FhQuarterTurn::target(quarterTurns, w, h, x, y, &tx, &ty);
            std::memcpy(result->pixelPointer(tx, ty, true), pixelPointer(x, y), bpp);
        }
        releaseRowTiles(y);
    }
    return result;
}

void FhImage::copyProfileFrom(FhImageSPtr source)
{
    if (source)
        m_iccProfile = source->iccProfile();
}

void FhImage::copyMetadataFrom(FhImageSPtr source)
{
    if (!source)
        return;
    if (!m_metadata)
        m_metadata = FhImageMetadataSPtr::create();
    if (source->metadata())
        m_metadata->copyValuesFrom(*source->metadata());
    m_fileTime = source->fileTime();
}

// ---------------------------------------------------------------------------
// row conversions

void FhImage::swapRowBytes(void *buffer, int n) const
{
    const qint64 values = qint64(n) * 4;
    if (m_bytesPerChannel == 2) {
        quint16 *p = static_cast<quint16 *>(buffer);
        for (qint64 i = 0; i < values; ++i)
            p[i] = quint16((p[i] >> 8) | (p[i] << 8));
    } else if (m_bytesPerChannel == 4) {
        quint32 *p = static_cast<quint32 *>(buffer);
        for (qint64 i = 0; i < values; ++i)
            p[i] = __builtin_bswap32(p[i]);
    }
}

void FhImage::invertRowAlpha(void *buffer, int n) const
{
    if (m_bytesPerChannel == 1) {
        quint8 *p = static_cast<quint8 *>(buffer);
        for (int i = 0; i < n; ++i)
            p[4 * i + 3] = quint8(~p[4 * i + 3]);
    } else if (m_bytesPerChannel == 2) {
        quint16 *p = static_cast<quint16 *>(buffer);
        for (int i = 0; i < n; ++i)
            p[4 * i + 3] = quint16(~p[4 * i + 3]);
    } else {
        float *p = static_cast<float *>(buffer);
        for (int i = 0; i < n; ++i)
            p[4 * i + 3] = 1.0f - p[4 * i + 3];
    }
}

namespace {
template<typename T>
void unpremultiplyT(T *p, int n, T max)
{
    for (int i = 0; i < n; ++i, p += 4) {
        const T a = p[3];
        if (a == max)
            continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            if constexpr (std::is_floating_point_v<T>)
                p[c] = p[c] / a;
            else
                p[c] = T(quint32(p[c]) * quint32(max) / quint32(a));
        }
    }
}

template<typename T>
void premultiplyT(const T *s, int n, T *t, T max, int outChannels)
{
    for (int i = 0; i < n; ++i, s += 4, t += outChannels) {
        const T a = s[3];
        T v[4];
        if (a == max) {
            v[0] = s[0], v[1] = s[1], v[2] = s[2];
        } else {
            for (int c = 0; c < 3; ++c) {
                if constexpr (std::is_floating_point_v<T>)
                    v[c] = s[c] * a;
                else
                    v[c] = T(quint32(s[c]) * quint32(a) / quint32(max));
            }
        }
        v[3] = a;
        for (int c = 0; c < outChannels; ++c)
            t[c] = v[c];
    }
}

// In place when target is null.
void premultiplyAtDepth(int bytesPerChannel, const void *source, int n, void *target, int outChannels)
{
    void *t = target ? target : const_cast<void *>(source);
    if (bytesPerChannel == 1)
        premultiplyT(static_cast<const quint8 *>(source), n, static_cast<quint8 *>(t), quint8(255), outChannels);
    else if (bytesPerChannel == 2)
        premultiplyT(static_cast<const quint16 *>(source), n, static_cast<quint16 *>(t), quint16(65535), outChannels);
    else
        premultiplyT(static_cast<const float *>(source), n, static_cast<float *>(t), 1.0f, outChannels);
}
} // namespace

void FhImage::unpremultiplyRow(void *buffer, int n) const
{
    if (m_bytesPerChannel == 1)
        unpremultiplyT(static_cast<quint8 *>(buffer), n, quint8(255));
    else if (m_bytesPerChannel == 2)
        unpremultiplyT(static_cast<quint16 *>(buffer), n, quint16(65535));
    else
        unpremultiplyT(static_cast<float *>(buffer), n, 1.0f);
}

void FhImage::packRowRgb(void *buffer, int n) const
{
    const int c = m_bytesPerChannel;
    uchar *p = static_cast<uchar *>(buffer);
    for (int i = 0; i < n; ++i)
        std::memmove(p + size_t(i) * 3 * c, p + size_t(i) * 4 * c, size_t(3 * c));
}

void FhImage::premultiplyRow(const void *source, int n, void *target) const
{
    premultiplyAtDepth(m_bytesPerChannel, source, n, target, 4);
}

void FhImage::premultiplyRowToRgb(const void *source, int n, void *target) const
{
    premultiplyAtDepth(m_bytesPerChannel, source, n, target, 3);
}

void FhImage::expandRowRgba(void *buffer, int n) const
{
    const int c = m_bytesPerChannel;
    uchar *p = static_cast<uchar *>(buffer);
    for (int i = n - 1; i >= 0; --i) {
        std::memmove(p + size_t(i) * 4 * c, p + size_t(i) * 3 * c, size_t(3 * c));
        uchar *a = p + size_t(i) * 4 * c + 3 * c;
        if (c == 1)
            *a = 255;
        else if (c == 2) {
            const quint16 v = 65535;
            std::memcpy(a, &v, 2);
        } else {
            const float v = 1.0f;
            std::memcpy(a, &v, 4);
        }
    }
}
