#pragma once
// One small pyramid level of a tiled image of 8 or 16 bits or float a channel (or
// two, from one pass over each band), built from its level-0 bands (one tile
// row each) while a band-wise reader stores them, with the pixels
// FhTiledImage::buildPyramid
// gives that level: the same 2 x 2 floor averages level after level, the
// same edge padding of partial and missing tiles. Only the levels
// themselves and a few rows per band are held, so a reader that lets each
// band go after use still gets them. Bands may be added in any order and
// from several threads at once. A kept level is stored straight in the tiles
// of an image of its size, which the tile cache holds (and counts) as any.

#include <QImage>
#include <QSharedPointer>
#include <QSize>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class FhTiledImage;
using FhTiledImageSPtr = QSharedPointer<FhTiledImage>;

class FhBandPyramidLevel
{
public:
    // The level of the image's layout (its size and tile grid; no pixels
    // needed yet). Unusable (isUsable false) for a level whose rows would
    // span bands.
    // With a second level (-1: none), kept from the same reduction: usable
    // only when both can be made.
    FhBandPyramidLevel(const FhTiledImage &image, int level, int secondLevel = -1);

    bool isUsable() const { return m_usable; }
    int level() const { return m_level; }
    QSize size() const
    {
        return m_usable ? QSize(m_widths[size_t(m_level)], m_heights[size_t(m_level)]) : QSize();
    }

    // Reduces band b (level-0 rows 512 b .. 512 b + 511); its tiles are
    // locked while they are read. True for the one call that put the last
    // band in: the levels are then final, whoever reads them next.
    bool addBand(FhTiledImage &image, int band);
    // The level as FhTiledImage::levelToQImage gives it, once every band is in.
    QImage toQImage() const { return toQImage(m_level); }
    // Either level kept (null for another).
    QImage toQImage(int level) const;
    // A kept level's samples as they are, in the QImage format of their
    // layout (RGBA8888, RGBA64 or RGBA32FPx4): cut and scaled at its depth.
    QImage toStoredQImage(int level) const;
    // The same pixels as a tiled image of that size and the image's depth,
    // without its pyramid: the image the level was stored in.
    FhTiledImageSPtr toTiledImage(int level) const;

private:
    // What one band's reduction keeps per level: the first row of a pair
    // waiting for its second, the rows given so far, and the level's last
    // row, which its rows past its bottom edge repeat.
    struct BandRows
    {
        std::vector<std::vector<unsigned char>> pending;
        std::vector<int> produced;
        std::vector<std::vector<unsigned char>> last;
    };
    void pushRow(int level, unsigned char *row, BandRows &rows, int band, bool lastBand);
    void storeRow(int level, int row, const unsigned char *pixels);
    // The rows of each kept level below those the bands give, once every band is in.
    void storeTailRows();
    // Each row of a kept level in order, as runs of pixels (x, count, pixels)
    // of its tiles.
    void forEachRun(int level, const std::function<void(int, int, int, const unsigned char *)> &run) const;
    bool keeps(int level) const { return level == m_level || level == m_second; }

    bool m_usable = false;
    int m_level = 0;
    int m_second = -1;
    // The coarser of the two: the reduction goes that far.
    int m_top = 0;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    int m_bands = 0;
    // Bytes a channel (1, 2 or 4 of float), and a pixel's.
    int m_depth = 1;
    int m_pixel = 4;
    // Tiles across and down, and the size, of every level up to the top.
    std::vector<int> m_across;
    std::vector<int> m_down;
    std::vector<int> m_widths;
    std::vector<int> m_heights;
    // Each kept level (by level; null for the others), of its size.
    std::vector<FhTiledImageSPtr> m_kept;
    // Bands reduced so far.
    std::unique_ptr<std::atomic<int>> m_bandsIn = std::make_unique<std::atomic<int>>(0);
    // The last row each level gets from the last band: the rows below it
    // (padding of a partial last tile row) repeat it.
    std::vector<std::vector<unsigned char>> m_lastRows;
};
