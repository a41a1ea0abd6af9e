#pragma once
// The per-thread part of a remap run: turns one destination block after the
// other into pixels. Walks the step chain a row at a time, samples the source
// with the context's Catmull-Rom weights in linear light and blends the result
// into the destination tile. Owns its buffers, a cache of source pieces
// already converted to premultiplied linear light, and the tile locks it
// takes; everything else belongs to the context.

#include "fhimage.h"
#include "hlvcropplacement.h"
#include "xfmpixelstate.h"

#include <array>
#include <atomic>
#include <climits>
#include <memory>
#include <vector>

class XfmLinearPieceCache;
class XfmRemapContext;

class XfmRemapWorker
{
public:
    explicit XfmRemapWorker(XfmRemapContext &context);
    ~XfmRemapWorker();
    XfmRemapWorker(const XfmRemapWorker &) = delete;
    XfmRemapWorker &operator=(const XfmRemapWorker &) = delete;

    void processBlock(int bx, int by, int face);
    // Every window summed tap by tap from the tiles, the plain sampler the
    // tests hold the fast one against; off by default.
    static void setReferenceSampling(bool on);
    // Frees the sample caches kept for the next remap (several MB each, as
    // many as a run has workers); call once no more remaps are near.
    static void releaseKeptCaches();
    // Releases every tile still held.
    void finish();
    // The source rows the block's taps read from source 0 (from the pixels of
    // the block's edge, or sampled every few rows when a pole lies inside it;
    // widened by the most the rows moved between samples); false when the
    // block reads nothing. Lets a caller that decodes the source in bands run
    // the block once its rows are in.
    bool sourceRows(int bx, int by, int face, int &top, int &bottom);
    // Source 0 may only be read in tile bands first..last (512 rows each):
    // a tap outside is skipped and sets the flag, so a caller that let other
    // bands go knows the block's pixels are not to be trusted.
    void limitSourceBands(int first, int last, std::atomic<bool> *outside);

    // A source image as the sampler reads it: tile base addresses filled on
    // first use (and locked until the end of the block).
    struct Source
    {
        FhImage *image = nullptr;
        int width = 0;
        int height = 0;
        int bytesPerChannel = 1;
        int pixelSize = 4;
        qsizetype stride = 0; // bytes from one row to the next inside a tile
        int tilesAcross = 0;
        int tilesDown = 0;
        const float *linear = nullptr;
        std::vector<const uchar *> tiles;
        std::vector<int> locked;
        int firstBand = 0;
        int lastBand = INT_MAX;
        std::atomic<bool> *outside = nullptr;
        // A partial picture placed in its panorama: width and height are
        // the panorama's, the picture's pixels are read where it lies and
        // the rest reads clear.
        bool placed = false;
        HlvCropPlacement placement;

        void attach(FhImage *source);
        void place(const HlvCropPlacement &where);
        // The pixel at (x, y) of the source as the sampler sees it (the clear
        // pixel around a placed picture); null when its tile is not to be had.
        const uchar *pixel(int x, int y)
        {
            if (placed) {
                int run = 0;
                y = placement.pictureRow(y);
                x = placement.pictureColumn(x, run);
                if (x < 0 || y < 0)
                    return clearPixel();
            }
            const uchar *t = tile(x >> 9, y >> 9);
            return t ? t + qsizetype(y & 511) * stride + qsizetype(x & 511) * pixelSize : nullptr;
        }
        static const uchar *clearPixel();
        const uchar *tile(int tx, int ty)
        {
            const uchar *p = tiles[size_t(ty * tilesAcross + tx)];
            return p ? p : lockTile(tx, ty);
        }
        const uchar *lockTile(int tx, int ty);
        void releaseAll();
    };

    // Tap origins and filter phases of one row, computed in one pass.
    struct Taps;

private:
    void processRow(int y, int x0, int x1, uchar *row, FhImage *destination, int face);
    // The chain and the tap origins of destination row y, columns x0..x1.
    void mapRow(int y, int x0, int x1, int face);
    void setColumns(int x0, int x1);
    void prepareTaps(int n);
    template <int DestinationBpc>
    void writePixels(uchar *row, int n, const float *destinationLinear);
    // Weighted sums of the window at (x0, y0) the slow way: tap by tap from
    // the tiles; writes (R a, G a, B a, a) sums and the weight used.
    void sampleDirect(int face, int x0, int y0, const float *wx, const float *wy, float *sums, float &used);
    // Weighted sums of every lane's window; the wide copy, for processors
    // with AVX2, sums two rows of a window at once, the widest (AVX-512)
    // the whole window, to the same values.
    template <int Width>
    void sumLanes(int n);
    void sumLanesBaseline(int n);
    void sumLanesWide(int n);
    void sumLanesWidest(int n);
    // Weighted sums of lane i's window.
    template <int Width>
    void sumWindow(int i, float *sums, float &used);
    // Colour, alpha and coverage of every lane from its sums.
    void finishSums(int n);
    const float *convertedPiece(int face, int px, int py);
    // Row y of a piece of a placed picture, `columns` pixels from xs; false
    // when a tile is not to be had.
    bool convertPlacedRow(Source &src, int xs, int y, int columns, float *out);
    void convertRun(const Source &src, const uchar *p, int run, float *out);
    // The 4 x 4 window at (x0, y0), inside the source, converted as a piece
    // holds it (rows of 16 floats); false when a tile has no memory.
    bool gatherWindow(Source &src, int x0, int y0, float *window);
    void releaseSources();

    XfmRemapContext &m_context;
    std::unique_ptr<XfmPixelBatch> m_batch;
    std::unique_ptr<Taps> m_taps;
    std::unique_ptr<XfmLinearPieceCache> m_cache;
    std::array<Source, 6> m_sources;
    std::vector<float> m_columnX;
    float m_alpha8[256];
    bool m_wrap = false;
    double m_sourceWidth = 0.0;
    double m_sourceHeight = 0.0;
    double m_sourceAspect = 1.0;
    // Source pixels the current block may still convert into the cache; a
    // block whose footprint is far larger than itself (near the poles of an
    // equirectangular source) samples the tiles directly instead. A window
    // sampled directly converts its 16 pixels, so up to that many a pixel
    // cost no more in pieces, and a piece serves more pixels than the one.
    static constexpr int ConvertsPerPixel = 16;
    // A block is rendered in strips of this many columns.
    static constexpr int StripColumns = 128;
    qint64 m_convertBudget = 0;
    quint32 m_lastKey = 0xffffffffu;
    const float *m_lastPiece = nullptr;
};
