#pragma once
// FhTiledImage: an out-of-core FhImage whose pixels live in 512 x 512 tiles,
// created on demand, counted against the process-wide tile budget and written
// to the swap file when memory runs short (FhTileCache). It always carries a
// level pyramid: level 0 is the image, each further level halves the previous
// one until a level fits one tile. Callers lock the tiles they need, use
// pixelPointer, and release them; locked tiles are never evicted.
// FhTiledLevelImage (fhtiledlevelimage.h) is a read view of one level; it
// owns no tiles.

#include "fhimage.h"
#include "fhimagetile.h"

#include <QMutex>
#include <QSharedPointer>
#include <QSize>
#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

class FhImageTile;
using FhImageTileSPtr = QSharedPointer<FhImageTile>;
using FhTileLoaderSPtr = QSharedPointer<FhTileLoader>;
class FhTiledImage;
using FhTiledImageSPtr = QSharedPointer<FhTiledImage>;

class FhTiledImage : public FhImage
{
    Q_OBJECT
public:
    FhTiledImage();
    ~FhTiledImage() override;

    // A level lower than this (in one row of tiles) has short tiles, holding
    // only its rows and one of padding (FhImageTile::isShort).
    static constexpr int ShortTileHeight = TileEdge / 4;

    // ---- overrides of FhImage -------------------------------------------------
    void clear() override;
    // Lays out the levels and Empty tiles; no pixel memory is allocated.
    bool create(int width, int height, int bytesPerChannel, const FhColorF &fill = FhColorF()) override;
    // Address inside the (locked) tile; marks it changed when forWriting.
    uchar *pixelPointer(int x, int y, bool forWriting = false) override;
    bool load(const QString &fileName, FhProgressSPtr progress = FhProgressSPtr()) override;
    void setPreviewImage(const QImage &image) override;
    void histogram(int *bins) override;
    void fromQImage(const QImage &image, int bytesPerChannel) override;
    QImage toQImage() override;
    void fill(const FhColorF &colour) override;
    quint32 pixelArgb(int x, int y) override;
    FhColorF pixelF(int x, int y) override;
    using FhImage::setPixelF;
    void setPixelF(int x, int y, float r, float g, float b, float a) override;
    void setPixelLinear(int x, int y, float r, float g, float b, float a) override;
    FhColorF pixelLinear(int x, int y) override;
    void lockRowTiles(int y) override;
    void releaseRowTiles(int y) override;
    void lockColumnTiles(int x) override;
    void releaseColumnTiles(int x) override;
    void lockTile(int x, int y) override;
    void releaseTile(int x, int y) override;
    void lockRectTiles(int x1, int y1, int x2, int y2) override;
    void releaseRectTiles(int x1, int y1, int x2, int y2) override;
    void moveLockedRect(const FhIntBox &oldRect, const FhIntBox &newRect) override;
    void touchRowTiles(int y) override;
    void touchLevelRowTiles(int level, int y) override;
    void setAllTilesState(FhTileState state) override;
    void setRowTilesState(int y, FhTileState state) override;
    void logTileStatistics() override;
    int tilesAcross() const override;
    int tilesDown() const override;
    int tileCount() const override;
    void trimTileCache() override;
    // Bounding box of the level-0 tiles that hold data.
    QRect rect() override;
    FhImageSPtr rotated(int quarterTurns) override;
    bool buildPyramid(FhProgressSPtr progress = FhProgressSPtr()) override;
    // The same pyramid built on the calling thread alone: for an image that is one of
    // several built side by side, each too small to keep many threads busy.
    bool buildPyramidOnThisThread();
    bool hasPyramid() const override;
    bool isTiled() const override { return true; }
    qint64 pixelRowStride() const override { return qint64(TileEdge) * bytesPerPixel(); }
    bool isOutOfMemory() const override;

    // ---- tile operations ------------------------------------------------------
    virtual int tileNumber(FhImageTile *tile) const;
    virtual void setTilePreviewImage(const QImage &image);
    // Index inside level 0 (a view: inside its level).
    virtual int tileIndex(int x, int y) const;
    virtual FhImageTile *tileAt(int x, int y) const;
    // Record by global index.
    virtual FhImageTile *tile(int index) const;
    virtual FhImageTileSPtr sharedTileAt(int x, int y) const;
    virtual FhImageTileSPtr sharedTile(int index) const;
    // Brings a tile into memory (fill, tile loader or swap file). With lock the
    // lock count grows; with keepMutex the tile's mutex is still held on
    // return. False when no memory could be had for it.
    virtual bool readTile(FhImageTile *tile, bool lock, bool keepMutex);
    // Tile memory with the cache's retries; false (and the out-of-memory flag
    // set, the image marked invalid) when it cannot be had.
    virtual bool allocateTileMemory(FhImageTile *tile);
    // Writes a Dirty tile to the swap file and frees an evictable tile's memory.
    virtual void writeTile(FhImageTile *tile);

    // ---- levels ---------------------------------------------------------------
    int levelCount() const { return int(m_levels.size()); }
    // Level descriptor (index 0 = full size); null beyond the last level.
    const FhTileLevel *level(int index) const;
    QList<QSize> levelSizes() const;
    // Level containing a global tile index, with column, row and level number.
    const FhTileLevel *tileLevelAndPosition(int index, int *column, int *row, int *level) const;
    uchar *levelPixelPointer(int x, int y, int level, bool forWriting);
    void lockLevelRowTiles(int level, int y);
    void releaseLevelRowTiles(int level, int y);
    void setHasPyramid(bool hasPyramid);
    // Off: a load leaves the pyramid unbuilt (a reader that only wants level
    // 0 spares its memory and time). On by default.
    bool buildsPyramidOnLoad() const { return m_buildsPyramidOnLoad; }
    void setBuildsPyramidOnLoad(bool build) { m_buildsPyramidOnLoad = build; }
    // Called by band-wise readers once a band of level-0 rows is stored, with
    // its last row; the observer runs on the reading thread. It says how many
    // bands a reader that splits its file may decode side by side, and on how
    // many threads a reader whose bands come in pieces (strips, tiles) may
    // decode them (memory it has counted); 0 leaves it to defaultBandsAhead,
    // and the threads to the bands. fileBytes is how much of its file a
    // reader may hold beside the tiles while its bands decode (counted too;
    // negative: the reader's own rule).
    void setBandObserver(std::function<void(int lastRow)> observer, int bandsAhead = 0, int decoders = 0,
                         qint64 fileBytes = -1)
    {
        m_bandObserver = std::move(observer);
        m_bandsAheadAllowed = bandsAhead > 0 ? bandsAhead : defaultBandsAhead(bandBytes());
        m_bandDecodersAllowed = std::max(m_bandsAheadAllowed, decoders);
        m_fileBytesAllowed = fileBytes;
    }
    bool hasBandObserver() const { return bool(m_bandObserver); }
    // The bands a reader decodes side by side for the band observer; 0 without one.
    int bandsAheadAllowed() const { return m_bandObserver ? m_bandsAheadAllowed : 0; }
    // The threads a reader of bands in pieces decodes them on; 0 without one.
    int bandDecodersAllowed() const { return m_bandObserver ? m_bandDecodersAllowed : 0; }
    // The file bytes a reader may hold for the band observer; negative
    // without one, or where it leaves that to the reader.
    qint64 fileBytesAllowed() const { return m_bandObserver ? m_fileBytesAllowed : -1; }
    // Up to 128 MiB of bands (four of an 8K or 16K source), never fewer than two.
    static int defaultBandsAhead(qint64 bandBytes)
    {
        return int(std::clamp<qint64>((qint64(128) << 20) / std::max<qint64>(bandBytes, 1), 2, 4));
    }
    void notifyBandLoaded(int lastRow)
    {
        if (m_bandObserver)
            m_bandObserver(lastRow);
    }
    // Bands a reader decodes side by side beyond the one it last told of (0: it decodes
    // one band after the other); an observer that bounds memory counts them too.
    int bandsDecodedAhead() const { return m_bandsDecodedAhead.load(); }
    void setBandsDecodedAhead(int bands) { m_bandsDecodedAhead.store(bands); }
    // The memory one band (a row of level-0 tiles) takes once decoded.
    qint64 bandBytes() const { return qint64(width()) * TileEdge * bytesPerPixel(); }
    // A reader whose bands are final only once it has read the whole file
    // (an interlaced PNG, a progressive JPEG) says why as it reads the
    // header, with the bytes it holds beside the tiles meanwhile (taken from
    // the tile budget while it holds them). Empty: each band is handed on
    // as it is read.
    QString wholeReadReason() const { return m_wholeReadReason; }
    qint64 wholeReadBytes() const { return m_wholeReadBytes; }
    // What each of a reader's threads holds beside the tiles while it decodes
    // a piece of a band (a strip's stored and decoded bytes), as the header
    // says; 0 where it is small.
    qint64 bandDecoderBytes() const { return m_bandDecoderBytes; }
    void setBandDecoderBytes(qint64 bytes) { m_bandDecoderBytes = bytes; }
    void setWholeRead(const QString &reason, qint64 heldBytes)
    {
        m_wholeReadReason = reason;
        m_wholeReadBytes = heldBytes;
    }
    // Frees the memory of the unlocked level-0 tiles of the band holding row
    // y without writing them to the swap file; they read as Empty afterwards
    // (for a reader that is done with those rows). The count freed.
    int discardRowTiles(int y);
    // The same for one tile of any level, by its index in this image's table
    // (a reader that streams the tiles out level by level). True when freed.
    bool discardTile(int index);

    // ---- conversions and renderings ------------------------------------------
    QImage levelToQImage(int level);
    // The tile's memory as a QImage without copying; the tile stays locked
    // until the last copy of the QImage is gone.
    QImage tileAsQImage(FhImageTile *tile);
    // The tile as 262144 8-bit RGBA pixels.
    void copyTilePixels(FhImageTile *tile, uchar *out);
    void updatePreviewFromPyramid();

    // ---- cache side -------------------------------------------------------------
    void setTileLoader(FhTileLoaderSPtr loader);
    FhTileLoaderSPtr tileLoader() const { return m_tileLoader; }
    // Drops every resident tile when none is locked; the image returns to load state 1.
    bool unloadTiles(int *count = nullptr);
    FhColorF fillColour() const { return m_fillColour; }
    qint64 tileByteSize() const { return qint64(m_bytesPerChannel) << 20; }
    // A pinned image's pixels are nowhere but in its tiles (no file to read
    // them from again): nothing drops them, and trim passes move only its
    // tiles whose pixels the swap file keeps (written, or read back from
    // it). Its other tiles stay in memory.
    bool isPinned() const { return m_pinned.load(std::memory_order_relaxed); }
    // Whether a trim pass may take the tile's memory (an unlocked tile of
    // this image): any tile of an image not pinned, only the swap file's
    // of a pinned one.
    bool mayTrim(const FhImageTile &tile) const;
    void setPinned(bool pinned) { m_pinned.store(pinned, std::memory_order_relaxed); }
    QMutex *tableMutex() { return &m_tableMutex; }
    QMutex *unloadMutex() { return &m_unloadMutex; }
    void setOutOfMemory(bool outOfMemory);

protected:
    friend class FhTileCache;

    // The tile at a column and row of this image's grid.
    FhImageTile *gridTile(int column, int row) const
    {
        return m_tileOwner->m_tiles[size_t(m_firstTile + row * m_tilesAcross + column)];
    }
    void clearTiles();
    bool loadTileRow(FhImageTile *tile);
    // Tile boxes of this image's grid; c2 < c1 means every column.
    void lockTileBox(int c1, int r1, int c2, int r2);
    void releaseTileBox(int c1, int r1, int c2, int r2);

    // The table that holds this image's tiles: this image, or a level view's
    // parent; firstTile is added to every index of this image's grid.
    FhTiledImage *m_tileOwner = this;
    int m_firstTile = 0;
    FhColorF m_fillColour;
    int m_tilesAcross = 0;
    int m_tilesDown = 0;
    std::atomic<bool> m_hasPyramid{false};
    std::atomic<bool> m_outOfMemory{false};
    std::atomic<bool> m_pinned{false};
    int m_tileCount = 0;
    QMutex m_tableMutex;
    std::vector<FhImageTile *> m_tiles;
    std::vector<FhImageTileSPtr> m_sharedTiles;
    QMutex m_rowLoadMutex;
    QMutex m_unloadMutex;
    FhTileLoaderSPtr m_tileLoader;
    std::vector<FhTileLevel> m_levels;
    bool m_buildsPyramidOnLoad = true;
    std::function<void(int)> m_bandObserver;
    std::atomic<int> m_bandsDecodedAhead{0};
    int m_bandsAheadAllowed = 2;
    int m_bandDecodersAllowed = 2;
    qint64 m_fileBytesAllowed = -1;
    qint64 m_bandDecoderBytes = 0;
    QString m_wholeReadReason;
    qint64 m_wholeReadBytes = 0;
};

// Gathered here: the remappers ask for level views through this header.
#include "fhtiledlevelimage.h"
