/*
 * Cuts a tile out of a level image, gives it its overlap rim and saves it. writeTile is the entry
 * for a work item: it lets buildAndSave do the work, then reports the result through the shared
 * TileLevelRun. buildAndSave clips the tile's window to the level, copies that part, has
 * cubeBorders or edgeBorders fill the rim, converts the colours, pads map tiles and saves. The
 * order counts: edgeBorders repeats rows already copied, and the rim must be in place before the
 * conversion to be converted too.
 */
#include "tilejob.h"

#include "fhintbox.h"
#include "fhtext.h"
#include "fhtiledimage.h"

#include <cstring>

namespace {

// Copies a rectangle between images of the same depth, locking each image's
// tiles of the rectangle once (rather than once per row), and takes over the
// source's colour profile. The rectangle lies inside both images.
void copyRect(FhImage &target, FhImage &source, int sx, int sy, int w, int h, int dx, int dy)
{
    if (w <= 0 || h <= 0)
        return;
    const int bpp = source.bytesPerPixel();
    source.lockRectTiles(sx, sy, sx + w - 1, sy + h - 1);
    target.lockRectTiles(dx, dy, dx + w - 1, dy + h - 1);
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w;) {
            const int x = sx + j;
            const int tx = dx + j;
            // A run stops at the nearer tile end of either image, as memory is contiguous only
            // inside a tile. With 3 pixels left in the source tile and 10 in the target's, the
            // runs are 3, then at most 7.
            int run = w - j;
            run = std::min(run, FhImage::TileEdge - (x & FhImage::TileMask));
            run = std::min(run, FhImage::TileEdge - (tx & FhImage::TileMask));
            std::memcpy(target.pixelPointer(tx, dy + i, true), source.pixelPointer(x, sy + i), size_t(run) * bpp);
            j += run;
        }
    }
    target.releaseRectTiles(dx, dy, dx + w - 1, dy + h - 1);
    source.releaseRectTiles(sx, sy, sx + w - 1, sy + h - 1);
    target.setIccProfile(source.iccProfile());
}

// Where a border pixel of a cube face is sampled on the neighbouring face:
// each coordinate is v, N - 1 - v, 0 or N - 1.
enum Coordinate { V, ReverseV, First, Last };

// One table entry: the face to read and how each coordinate follows from v, the place along the
// border. Face 1's top is {4, Last, ReverseV}: with N = 512 and v = 10 it reads face 4 at (511,
// 501).
struct BorderSource
{
    int neighbour;
    Coordinate x;
    Coordinate y;
};

// Per face f r b l u d: left, right, top and bottom border.
const BorderSource cubeBorderTable[6][4] = {
    {{3, Last, V}, {1, First, V}, {4, V, Last}, {5, V, First}},
    {{0, Last, V}, {2, First, V}, {4, Last, ReverseV}, {5, Last, V}},
    {{1, Last, V}, {3, First, V}, {4, ReverseV, First}, {5, ReverseV, Last}},
    {{2, Last, V}, {0, First, V}, {4, First, V}, {5, First, ReverseV}},
    {{3, V, First}, {1, ReverseV, First}, {2, ReverseV, First}, {0, V, First}},
    {{3, ReverseV, Last}, {1, V, Last}, {0, V, Last}, {2, ReverseV, Last}},
};

inline float coordinate(Coordinate c, float v, int n)
{
    switch (c) {
    case V:
        return v;
    case ReverseV:
        return float(n - 1) - v;
    case First:
        return 0.0f;
    default:
        return float(n - 1);
    }
}

} // namespace

// Divides in double and rounds once to float: 512 gives 512 / 513, about 0.99805.
float TileJob::edgeScaleFor(int levelHeight)
{
    return float(double(float(levelHeight)) / (double(levelHeight) + 1.0));
}

// The last column and row shrink to what is left of the level, and the rim is added on both sides
// even there. Width 1000, tile size 512, overlap 1: column 0 is 514 wide, column 1 is 488 + 2 =
// 490.
QSize TileJob::tileExtent(const QSize &level, int tileSize, int overlap, int x, int y)
{
    return QSize(std::min(tileSize, level.width() - tileSize * x) + 2 * overlap,
                 std::min(tileSize, level.height() - tileSize * y) + 2 * overlap);
}

QString TileJob::tileFileName(const QPoint &position) const
{
    TilePlaceholders tileValues = values;
    tileValues.insert(QLatin1Char('x'), position.x() + xOffset);
    tileValues.insert(QLatin1Char('y'), position.y() + yOffset);
    QString fileName = fileNamePattern;
    expandFilePattern(tileValues, fileName);
    return fileName;
}

void TileJob::writeTile(const QPoint &position)
{
    // Starts true so that a cancelled tile counts as finished but not as failed.
    bool written = true;
    if (!cancelFlag || !cancelFlag->load(std::memory_order_relaxed))
        written = buildAndSave(position);
    if (run) {
        if (!written) {
            run->failed.fetch_add(1, std::memory_order_relaxed);
            if (setFailed)
                setFailed->fetch_add(1, std::memory_order_relaxed);
        }
        // Comes after the failure counts, so a thread that reads this value with acquire order
        // also sees them. Cancelled and failed tiles count too; otherwise a wait for the full
        // number would not end.
        run->finished.fetch_add(1, std::memory_order_release);
        // Waking under the mutex means a waiter that checks the count while holding it cannot miss
        // the wake between its check and its sleep.
        QMutexLocker lock(&run->mutex);
        run->tileDone.wakeAll();
    }
}

bool TileJob::buildAndSave(const QPoint &position)
{
    const int x = position.x();
    const int y = position.y();
    const int T = tileSize.width();
    const int o = overlap;
    FhImage &level = *levelImage;
    const int W = level.width();
    const int H = level.height();

    // A converted tile has to be in memory whatever its size, since the transform below takes all
    // its pixels as one run from a single pointer.
    const bool inMemory = T < 2000 || useColorTransform;
    FhImageSPtr tile(inMemory ? new FhImage() : new FhTiledImage());
    const QSize extent = tileExtent(QSize(W, H), T, o, x, y);
    const int tw = extent.width();
    const int th = extent.height();
    // An in-memory tile is created unfilled: the fill below is the one it
    // starts from.
    tile->create(tw, th, level.bytesPerChannel(), FhColorF(0, 0, 0, inMemory ? -1.0f : 0.0f));

    int sx = T * x - o;
    int sy = T * y - o;
    int cw = tw;
    int ch = th;
    int dx = 0;
    int dy = 0;
    bool left = false, right = false, top = false, bottom = false;
    // With T = 512, o = 1 and W = 1000, column 0 starts at -1 with tw = 514: the copy becomes 513
    // wide, read from 0 and placed at dx = 1.
    if (sx < 0) {
        cw = tw + sx;
        dx = -sx;
        sx = 0;
        left = true;
    }
    if (sy < 0) {
        ch = th + sy;
        dy = -sy;
        sy = 0;
        top = true;
    }
    // Tested after the left clip, because a level one tile wide is clipped on both sides: W = 300
    // gives tw = 302, then 301, then 300.
    if (sx + cw > W) {
        cw = W - sx;
        right = true;
    }
    if (sy + ch > H) {
        ch = H - sy;
        bottom = true;
    }
    // Red shows what neither the copy nor a border wrote; the copy's own
    // pixels (most of a tile, all of an inner one) are not filled first.
    tile->fillOutside(dx, dy, cw, ch, FhColorF(1, 0, 0, 1));
    if (!tile->isEmpty())
        copyRect(*tile, level, sx, sy, cw, ch, dx, dy);

    if (!tile->isEmpty()) {
        if (rimsFromFaces && faces)
            cubeBorders(*tile, x, y, left, right, top, bottom);
        else
            edgeBorders(*tile, sx, sy, dy, ch, left, right, top, bottom);
    }

    if (useColorTransform && !tile->isEmpty()) {
        colour->transform(tile->pixelPointer(0, 0, true), tw * th);
        tile->setIccProfile(outputProfile);
    }

    const QString fileName = tileFileName(position);
    // (The image's save makes the tile's folder.)

    FhImageSPtr output = tile;
    // Padding follows the conversion, so the background colour is written unconverted. With no
    // overlap, a last column 488 wide in tiles of 512 gets 24 columns of background.
    if (mapTiles && (tw != T || th != T)) {
        const QColor &bg = background;
        // Created unfilled: the background goes only where the tile does not.
        output = FhImageSPtr(new FhImage(T, T, tile->bytesPerChannel(), FhColorF(0, 0, 0, -1.0f)));
        output->fillOutside(0, 0, std::min(tw, T), std::min(th, T),
                            FhColorF(float(bg.redF()), float(bg.greenF()), float(bg.blueF()), float(bg.alphaF())));
        copyRect(*output, *tile, 0, 0, std::min(tw, T), std::min(th, T), 0, 0);
    }
    output->writerOptions().insert("quality", quality);
    output->textEntries().insert(QStringLiteral("q"), QString::number(quality));
    output->writerOptions().insert("nometadata", 1);
    // The run marks its output incomplete until the last tile is in.
    output->writerOptions().insert("nosync", 1);
    if (output->isEmpty() || !output->save(fileName)) {
        failures->record(fileName);
        return false;
    }
    return true;
}

void TileJob::cubeBorders(FhImage &tile, int x, int y, bool left, bool right, bool top, bool bottom)
{
    const int T = tileSize.width();
    const int o = overlap;
    const int tw = tile.width();
    const int th = tile.height();
    const int n = levelHeight;
    const double half = n / 2.0;
    const BorderSource *row = cubeBorderTable[faceIndex % 6];
    auto border = [&](const BorderSource &from, int count, int start, auto &&store) {
        FhImage *neighbour = (*faces)[size_t(from.neighbour)].data();
        // Without a neighbour image the rim keeps the red fill.
        if (!neighbour)
            return;
        // The neighbour's tiles under the windows stay locked along the
        // border, not locked and let go again for every pixel.
        FhIntBox locked;
        for (int i = 0; i < count; ++i) {
            const int c = start + i;
            // Shrinks the position about the middle of the face, so the rim's ends beyond the face
            // come back by about half a pixel: with n = 512, -1 becomes about -0.5 and 512 about
            // 511.5.
            const float v = float((c - half) * double(edgeScale) + half);
            const FhColorF s =
                neighbour->sampleFiltered(coordinate(from.x, v, n), coordinate(from.y, v, n), false, &locked);
            store(i, s);
        }
        neighbour->moveLockedRect(locked, FhIntBox());
    };
    if (left)
        border(row[0], th, T * y - o, [&](int i, const FhColorF &s) { tile.setPixelLinear(0, i, s.r, s.g, s.b, s.a); });
    if (right)
        border(row[1], th, T * y - o,
               [&](int i, const FhColorF &s) { tile.setPixelLinear(tw - 1, i, s.r, s.g, s.b, s.a); });
    // Top and bottom run over the full width after the sides, so they decide the corner pixels.
    if (top)
        border(row[2], tw, T * x - o, [&](int i, const FhColorF &s) { tile.setPixelLinear(i, 0, s.r, s.g, s.b, s.a); });
    if (bottom)
        border(row[3], tw, T * x - o,
               [&](int i, const FhColorF &s) { tile.setPixelLinear(i, th - 1, s.r, s.g, s.b, s.a); });
}

void TileJob::edgeBorders(FhImage &tile, int sx, int sy, int dy, int ch, bool left, bool right, bool top,
                          bool bottom)
{
    FhImage &level = *levelImage;
    const int W = level.width();
    const int tw = tile.width();
    const int th = tile.height();
    // A wrapping level takes its left rim from the last column and its right rim from column 0;
    // otherwise the edge column is repeated. Only the copied rows are written here, not the
    // corners.
    if (left)
        for (int k = 0; k < ch; ++k) {
            const FhColorF c = level.pixelF(wrapHorizontally ? W - 1 : 0, sy + k);
            tile.setPixelF(0, dy + k, c.r, c.g, c.b, c.a);
        }
    if (right)
        for (int k = 0; k < ch; ++k) {
            const FhColorF c = level.pixelF(wrapHorizontally ? 0 : W - 1, sy + k);
            tile.setPixelF(tw - 1, dy + k, c.r, c.g, c.b, c.a);
        }
    Q_UNUSED(sx);
    auto copyRow = [&](int to, int from) {
        for (int i = 0; i < tw; ++i) {
            const FhColorF c = tile.pixelF(i, from);
            tile.setPixelF(i, to, c.r, c.g, c.b, c.a);
        }
    };
    // Must follow the side rims: the copied row includes their pixels, which fills the corners.
    if (top && th > 1)
        copyRow(0, 1);
    if (bottom && th > 1)
        copyRow(th - 1, th - 2);
}
