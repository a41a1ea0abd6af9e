#pragma once
// One small pyramid level of an 8-bit tiled image, built from its level-0
// bands (one tile row each) while a band-wise reader stores them, with the
// pixels FhTiledImage::buildPyramid gives that level: the same 2 x 2 floor
// averages level after level, the same edge padding of partial and missing
// tiles. Only the level itself and a few rows per band are held, so a reader
// that lets each band go after use still gets the level. Bands may be added
// in any order and from several threads at once.

#include <QImage>
#include <QSize>
#include <vector>

class FhTiledImage;

class FhBandPyramidLevel
{
public:
    // The level of the image's layout (its size and tile grid; no pixels
    // needed yet). Unusable (isUsable false) for a level whose rows would
    // span bands or an image that is not 8-bit.
    FhBandPyramidLevel(const FhTiledImage &image, int level);

    bool isUsable() const { return m_usable; }
    int level() const { return m_level; }
    QSize size() const { return QSize(m_width, m_height); }

    // Reduces band b (level-0 rows 512 b .. 512 b + 511); its tiles are
    // locked while they are read.
    void addBand(FhTiledImage &image, int band);
    // The level as FhTiledImage::levelToQImage gives it, once every band is in.
    QImage toQImage() const;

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
    void storeRow(int row, const unsigned char *pixels);

    bool m_usable = false;
    int m_level = 0;
    int m_width = 0;
    int m_height = 0;
    int m_sourceWidth = 0;
    int m_sourceHeight = 0;
    int m_bands = 0;
    // Tiles across and down, and the size, of every level up to ours.
    std::vector<int> m_across;
    std::vector<int> m_down;
    std::vector<int> m_widths;
    std::vector<int> m_heights;
    // Our level, m_height rows of 512 * tiles-across pixels.
    std::vector<unsigned char> m_pixels;
    // The last row each level gets from the last band: the rows below it
    // (padding of a partial last tile row) repeat it.
    std::vector<std::vector<unsigned char>> m_lastRows;
};
