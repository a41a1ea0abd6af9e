/*
 * Reduces an image band by band to one or two kept levels, without storing the levels between.
 * addBand pads the band's rows and feeds them to pushRow, which stores a row if its level is kept,
 * pairs it with the next one and passes their average on to itself one level coarser, up to m_top.
 * The row state belongs to the single addBand call, so threads share just the kept images, the
 * last rows and the counter. The call that completes the counter also runs storeTailRows, and the
 * reading methods are meant for after that.
 */
#include "fhbandpyramidlevel.h"

#include "fhpixelformat.h"
#include "fhrowreduction.h"
#include "fhtiledimage.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr int Edge = FhImage::TileEdge;

// depth is the bytes per channel. outPixels counts the pixels written, so each input row must hold
// twice as many.
void reduceRows(const unsigned char *a, const unsigned char *b, unsigned char *out, int outPixels, int depth)
{
    if (depth == 4)
        FhRowReduction::reduce(reinterpret_cast<const float *>(a), reinterpret_cast<const float *>(b),
                               reinterpret_cast<float *>(out), outPixels);
    else if (depth == 2)
        FhRowReduction::reduce(reinterpret_cast<const quint16 *>(a), reinterpret_cast<const quint16 *>(b),
                               reinterpret_cast<quint16 *>(out), outPixels);
    else
        FhRowReduction::reduce(a, b, out, outPixels);
}

// A level's row filled out to its tile grid: the pixels right of what its
// finer level covers repeat the last covered one (a missing child tile).
void extendRow(unsigned char *row, int covered, int width, int pixel)
{
    // covered must be at least 1, as pixel covered - 1 is the one repeated. With covered 3 and
    // width 5, pixels 3 and 4 become copies of pixel 2.
    for (int x = covered; x < width; ++x)
        std::memcpy(row + size_t(x) * pixel, row + size_t(covered - 1) * pixel, size_t(pixel));
}

} // namespace

FhBandPyramidLevel::FhBandPyramidLevel(const FhTiledImage &image, int level, int secondLevel)
    : m_level(level)
    , m_second(secondLevel == level ? -1 : secondLevel)
    , m_top(std::max(level, secondLevel))
    , m_sourceWidth(image.width())
    , m_sourceHeight(image.height())
    , m_depth(image.bytesPerChannel())
    , m_pixel(4 * image.bytesPerChannel())
{
    // Up to level 9 every row of the level lies in one band of 512 rows.
    auto fits = [&](int l) { return l >= 0 && l < image.levelCount() && l <= FhImage::TileShift; };
    // Level 9 is the limit because 512 >> 9 is 1: a band still gives one whole row there, while a
    // row of level 10 would need two bands.
    m_usable = (m_depth == 1 || m_depth == 2 || m_depth == 4) && fits(level) && (m_second < 0 || fits(m_second)) && m_sourceWidth > 0
               && m_sourceHeight > 0;
    if (!m_usable)
        return;
    // The levels between are recorded too, since rows pass through them and need their widths for
    // the padding.
    for (int l = 0; l <= m_top; ++l) {
        m_across.push_back(image.level(l)->tilesAcross);
        m_down.push_back(image.level(l)->tilesDown);
        m_widths.push_back(image.level(l)->width);
        m_heights.push_back(image.level(l)->height);
    }
    m_bands = m_down[0];
    m_kept.resize(size_t(m_top) + 1);
    for (int l = 0; l <= m_top; ++l)
        if (keeps(l)) {
            // No pixel memory yet: each tile gets its memory from the first
            // band that stores a row in it, on that band's thread.
            FhTiledImageSPtr kept(new FhTiledImage());
            if (!kept->create(m_widths[size_t(l)], m_heights[size_t(l)], m_depth, FhColorF())) {
                m_usable = false;
                m_kept.clear();
                return;
            }
            m_kept[size_t(l)] = kept;
        }
    m_lastRows.resize(size_t(m_top) + 1);
}

// The tile row that holds the row is locked by the caller.
void FhBandPyramidLevel::storeRow(int level, int row, const unsigned char *pixels)
{
    // Padded rows below the level's bottom edge are dropped here, though pushRow still carries
    // them on to coarser levels.
    if (row < 0 || row >= m_heights[size_t(level)])
        return;
    FhTiledImage &kept = *m_kept[size_t(level)];
    const int width = m_widths[size_t(level)];
    // The row is cut at tile edges: a width of 1300 is copied as 512, 512 and 276 pixels.
    for (int x = 0; x < width; x += Edge)
        std::memcpy(kept.pixelPointer(x, row, true), pixels + size_t(x) * m_pixel,
                    size_t(std::min(Edge, width - x)) * m_pixel);
}

// Rows of one level must come from top to bottom, as their number is counted and not passed in.
// The buffer must span the level's full tile grid, because it is padded in place.
void FhBandPyramidLevel::pushRow(int level, unsigned char *row, BandRows &rows, int band, bool lastBand)
{
    const size_t bytes = size_t(m_across[size_t(level)]) * Edge * m_pixel;
    // The pyramid pads every level with its own last column and last row.
    extendRow(row, m_widths[size_t(level)], m_across[size_t(level)] * Edge, m_pixel);
    // The band's first row at this level plus the rows given so far: band 3 at level 2 starts at
    // 1536 >> 2 = 384, and its second row is 385.
    const int y = ((band * Edge) >> level) + rows.produced[size_t(level)]++;
    std::vector<unsigned char> &last = rows.last[size_t(level)];
    if (y == m_heights[size_t(level)] - 1)
        last.assign(row, row + bytes);
    else if (y >= m_heights[size_t(level)] && !last.empty())
        row = last.data();
    // Overwritten by each row of the last band, so its bottom row is what remains for
    // storeTailRows. A single band writes here, hence no lock.
    if (lastBand)
        m_lastRows[size_t(level)].assign(row, row + bytes);
    if (keeps(level))
        storeRow(level, y, row);
    if (level == m_top)
        return;
    std::vector<unsigned char> &first = rows.pending[size_t(level)];
    // The first row of a pair is copied, as the caller reuses its buffer. A band gives 512 >>
    // level rows, an even number at each level below the top, so no row is left waiting at its
    // end.
    if (first.empty()) {
        first.assign(row, row + bytes);
        return;
    }
    // Half the padded width: 3 tiles across cover 768 pixels, and if the next level has 2 tiles,
    // the last 256 of its 1024 pixels are filled by repetition.
    const int covered = m_across[size_t(level)] * Edge / 2;
    std::vector<unsigned char> next(size_t(m_across[size_t(level) + 1]) * Edge * m_pixel);
    reduceRows(first.data(), row, next.data(), covered, m_depth);
    extendRow(next.data(), covered, m_across[size_t(level) + 1] * Edge, m_pixel);
    first.clear();
    pushRow(level + 1, next.data(), rows, band, lastBand);
}

// Each band has to be added exactly once, because the counter counts calls and not band numbers.
bool FhBandPyramidLevel::addBand(FhTiledImage &image, int band)
{
    if (!m_usable || band < 0 || band >= m_bands)
        return false;
    const int y0 = band * Edge;
    // Rows of the band inside the image: a height of 1300 gives 512, 512 and 276.
    const int real = std::min(Edge, m_sourceHeight - y0);
    const bool lastBand = band == m_bands - 1;
    const int across = m_across[0];
    // The last tile column past the image's right edge repeats its last
    // column, as the pyramid pads a partial tile before reducing it.
    const int lastColumnPixels = m_sourceWidth - (across - 1) * Edge;
    std::vector<unsigned char> paddedA(size_t(Edge) * m_pixel);
    std::vector<unsigned char> paddedB(size_t(Edge) * m_pixel);
    auto segment = [&](int column, int y, std::vector<unsigned char> &padded) -> const unsigned char * {
        const unsigned char *p = image.pixelPointer(column * Edge, y, false);
        // A partial last tile is widened in the buffer, which leaves the source tile unchanged.
        // Two rows needed at once take two buffers, or the second would overwrite the first.
        if (column < across - 1 || lastColumnPixels == Edge || !p)
            return p;
        std::memcpy(padded.data(), p, size_t(lastColumnPixels) * m_pixel);
        extendRow(padded.data(), lastColumnPixels, Edge, m_pixel);
        return padded.data();
    };

    BandRows rows;
    rows.pending.resize(size_t(m_top) + 1);
    rows.produced.assign(size_t(m_top) + 1, 0);
    rows.last.resize(size_t(m_top) + 1);
    // A band's rows of a level (512 >> level of them) lie in one tile row of it.
    auto keptRows = [&](int l, bool lock) {
        // Bands 0 to 3 share tile row 0 of level 2 but store rows 0 to 127, 128 to 255 and so on,
        // so no row is written by two of them.
        const int y = y0 >> l;
        if (!keeps(l) || y >= m_heights[size_t(l)])
            return;
        if (lock)
            m_kept[size_t(l)]->lockRowTiles(y);
        else
            m_kept[size_t(l)]->releaseRowTiles(y);
    };
    for (int l = 0; l <= m_top; ++l)
        keptRows(l, true);
    // Held until the loops are done, since segment hands out pointers into these tiles.
    image.lockRowTiles(y0);
    if (keeps(0)) {
        // Rows past the image's bottom edge repeat its last row, as the
        // coarser levels of a second one are reduced from them.
        std::vector<unsigned char> row(size_t(across) * Edge * m_pixel);
        // With no coarser level wanted the real rows are enough; otherwise all 512 are needed for
        // the pairs to come out even.
        for (int r = 0; r < (m_top > 0 ? Edge : real); ++r) {
            for (int c = 0; c < across; ++c)
                if (const unsigned char *p = segment(c, y0 + std::min(r, real - 1), paddedA))
                    std::memcpy(row.data() + size_t(c) * Edge * m_pixel, p, size_t(Edge) * m_pixel);
            pushRow(0, row.data(), rows, band, lastBand);
        }
    } else {
        // Rows past the image's bottom edge repeat its last row.
        const int covered = across * Edge / 2;
        // Level 0 is not kept in this branch, so two source rows are averaged straight into a
        // level-1 row. m_top is at least 1 here, so m_across[1] exists. A tile without pixels
        // leaves its stretch of the row at zero.
        std::vector<unsigned char> row(size_t(m_across[1]) * Edge * m_pixel);
        for (int r = 0; r < Edge; r += 2) {
            const int ya = y0 + std::min(r, real - 1);
            // With 275 real rows, r = 274 reads row 274 twice, and so does each later pair.
            const int yb = y0 + std::min(r + 1, real - 1);
            for (int c = 0; c < across; ++c) {
                const unsigned char *a = segment(c, ya, paddedA);
                const unsigned char *b = segment(c, yb, paddedB);
                if (a && b)
                    reduceRows(a, b, row.data() + size_t(c) * (Edge / 2) * m_pixel, Edge / 2, m_depth);
            }
            extendRow(row.data(), covered, m_across[1] * Edge, m_pixel);
            pushRow(1, row.data(), rows, band, lastBand);
        }
    }
    image.releaseRowTiles(y0);
    for (int l = 0; l <= m_top; ++l)
        keptRows(l, false);
    // Comes after this band's rows are stored. The acq_rel order lets the thread that counts the
    // last band see what the other bands wrote, m_lastRows included.
    if (m_bandsIn->fetch_add(1, std::memory_order_acq_rel) + 1 != m_bands)
        return false;
    storeTailRows();
    return true;
}

void FhBandPyramidLevel::storeTailRows()
{
    // Rows of each level below those the bands give: a partial last tile row
    // of a finer level is padded with its last row, and whatever comes of
    // that padding is one row repeated.
    std::vector<unsigned char> tail;
    bool hasTail = false;
    // Finds the first level whose grid has more rows than the finer one gives: 3 tile rows give
    // 768 rows, while 2 tile rows hold 1024. From there on one row stands for the whole tail, and
    // averaging it with itself leaves just the horizontal mean.
    for (int l = 1; l <= m_top; ++l) {
        const size_t bytes = size_t(m_across[size_t(l)]) * Edge * m_pixel;
        if (hasTail) {
            const int covered = m_across[size_t(l) - 1] * Edge / 2;
            std::vector<unsigned char> next(bytes);
            reduceRows(tail.data(), tail.data(), next.data(), covered, m_depth);
            extendRow(next.data(), covered, m_across[size_t(l)] * Edge, m_pixel);
            tail.swap(next);
        } else if (m_down[size_t(l)] * Edge > m_down[size_t(l) - 1] * Edge / 2) {
            tail = m_lastRows[size_t(l)];
            hasTail = !tail.empty();
        }
        if (!hasTail || !keeps(l))
            continue;
        // The bands gave this many rows: 5 bands at level 3 make 2560 >> 3 = 320. If the level is
        // no taller, the loop does nothing.
        const int bandRows = (m_down[0] * Edge) >> l;
        for (int y = bandRows; y < m_heights[size_t(l)]; ++y) {
            // The first missing row can lie inside a tile row, so it takes a lock of its own
            // besides those at tile row starts.
            if (y == bandRows || (y & FhImage::TileMask) == 0)
                m_kept[size_t(l)]->lockRowTiles(y);
            storeRow(l, y, tail.data());
            if ((y & FhImage::TileMask) == FhImage::TileMask || y == m_heights[size_t(l)] - 1)
                m_kept[size_t(l)]->releaseRowTiles(y);
        }
    }
}

// The level must be a kept one, which the callers test first. The pointer passed to run is for use
// during that call, as the tile row is released after its last row.
void FhBandPyramidLevel::forEachRun(int level, const std::function<void(int, int, int, const unsigned char *)> &run) const
{
    FhTiledImage &kept = *m_kept[size_t(level)];
    const int width = m_widths[size_t(level)];
    const int height = m_heights[size_t(level)];
    for (int y = 0; y < height; ++y) {
        if ((y & FhImage::TileMask) == 0)
            kept.lockRowTiles(y);
        for (int x = 0; x < width; x += Edge)
            run(y, x, std::min(Edge, width - x), kept.pixelPointer(x, y, false));
        if ((y & FhImage::TileMask) == FhImage::TileMask || y == height - 1)
            kept.releaseRowTiles(y);
    }
}

QImage FhBandPyramidLevel::toQImage(int level) const
{
    if (!m_usable || !keeps(level))
        return QImage();
    const int width = m_widths[size_t(level)];
    QImage image(width, m_heights[size_t(level)], QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    forEachRun(level, [&](int y, int x, int count, const unsigned char *pixels) {
        FhPixel::toArgb32(pixels, count, m_depth, reinterpret_cast<QRgb *>(image.scanLine(y)) + x,
                          FhPixel::FloatTo8::Floor);
    });
    return image;
}

QImage FhBandPyramidLevel::toStoredQImage(int level) const
{
    if (!m_usable || !keeps(level))
        return QImage();
    const int width = m_widths[size_t(level)];
    const QImage::Format format =
        m_depth == 4 ? QImage::Format_RGBA32FPx4 : m_depth == 2 ? QImage::Format_RGBA64 : QImage::Format_RGBA8888;
    QImage image(width, m_heights[size_t(level)], format);
    if (image.isNull())
        return image;
    forEachRun(level, [&](int y, int x, int count, const unsigned char *pixels) {
        // m_pixel is 4, 8 or 16 bytes, just the pixel size of the three formats, so samples are
        // copied unconverted. scanLine is asked for each row because QImage may pad its lines.
        std::memcpy(image.scanLine(y) + size_t(x) * m_pixel, pixels, size_t(count) * m_pixel);
    });
    return image;
}

FhTiledImageSPtr FhBandPyramidLevel::toTiledImage(int level) const
{
    if (!m_usable || !keeps(level))
        return {};
    const FhTiledImageSPtr &kept = m_kept[size_t(level)];
    // Nothing here tests whether the bands are in, so call this after addBand has returned true.
    // The result is the kept image itself and not a copy.
    kept->setLoadState(FhImage::LoadComplete);
    return kept;
}
