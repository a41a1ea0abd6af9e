#pragma once
// FhImage: the program's RGBA raster image with 8-bit, 16-bit or float
// channels in one memory block (rows top to bottom, channels R, G, B, A,
// straight alpha). Images are owned through FhImageSPtr; copies made with the
// copy constructor share the pixel block. FhTiledImage (fhtiledimage.h)
// derives from it and keeps its pixels in 512 x 512 tiles; every pixel walk
// here therefore re-fetches its address at multiples of 512 and calls the
// tile lock operations, which do nothing for an in-memory image.

#include "fhimagemetadata.h"
#include "fhprogress.h"
#include "resamplingfilter.h"

#include <QByteArray>
#include <QColorSpace>
#include <QDateTime>
#include <QImage>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <atomic>

class FhIntBox;
struct FhMatrix3;
enum class FhTileState : int;

// Four float channels. As a fill colour a negative alpha means "fill nothing".
struct FhColorF
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr FhColorF() = default;
    constexpr FhColorF(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha)
    {
    }
    bool operator==(const FhColorF &o) const = default;
};

class FhImage;
using FhImageSPtr = QSharedPointer<FhImage>;

class FhImage : public QObject
{
    Q_OBJECT
public:
    static constexpr int TileShift = 9;
    static constexpr int TileEdge = 512;
    static constexpr int TileMask = 511;

    // Load states.
    enum LoadState { LoadEmpty = 0, LoadHeader = 1, LoadPixels = 2, LoadComplete = 3 };

    FhImage();
    FhImage(int width, int height, int bytesPerChannel, const FhColorF &fill);
    explicit FhImage(const QImage &image);
    // Shares the pixel block; profile, maps, preview and metadata values are not copied.
    FhImage(const FhImage &other);
    FhImage &operator=(const FhImage &) = delete;
    ~FhImage() override;

    // ---- virtual operations -------------------------------------------------
    virtual void clear();
    virtual void reset();
    // Allocates width x height pixels (64-bit size) and fills them unless the
    // fill alpha is negative. False (and 0 x 0) when memory cannot be had.
    virtual bool create(int width, int height, int bytesPerChannel, const FhColorF &fill = FhColorF());
    virtual bool isValid() const;
    virtual int width() const;
    virtual int height() const;
    // Address of pixel (x, y); valid up to the next multiple of 512 columns.
    // Not range checked.
    virtual uchar *pixelPointer(int x, int y, bool forWriting = false);
    virtual bool load(const QString &fileName, FhProgressSPtr progress = FhProgressSPtr());
    // How many times this process began to decode the pixels of the file
    // (whole or in bands; header reads do not count).
    static int decodesOf(const QString &fileName);
    virtual bool loadMetadata(const QString &fileName);
    virtual bool save(const QString &fileName, FhProgressSPtr progress = FhProgressSPtr());
    // The bytes save() writes for a file of the suffix's format, in memory;
    // false (and no bytes) where the write fails or the format is not
    // written (OpenEXR is only read).
    bool encoded(const QString &suffix, QByteArray *bytes);
    virtual QDateTime fileTime() const;
    virtual QDateTime userTime() const;
    virtual void setUserTime(const QDateTime &time);
    virtual bool isFileNewer() const;
    virtual bool isPartialPanorama() const;
    virtual QImage previewImage() const;
    virtual void setPreviewImage(const QImage &image);
    // Keeps the preview encoded losslessly (a PNG) in the preview store
    // (fhpreviewstore.h), within its budget in memory and beyond it in its
    // file: previewImage() decodes it as asked, in its format. A node keeps
    // its preview for as long as it lives, thousands of them beside the few
    // shown.
    void packPreview();
    // The bytes of the preview this image holds itself (0 once packed).
    qint64 heldPreviewBytes() const;
    // 4 x 256 counters (R, G, B, A) of the 8-bit encoded values.
    virtual void histogram(int *bins);
    virtual void fromQImage(const QImage &image, int bytesPerChannel);
    virtual QImage toQImage();
    virtual QImage toQImageWithProfile(const QByteArray &targetProfile);
    // As the display and the tours show it: converted to sRGB from a colour
    // profile of another space, else as toQImage().
    QImage toSrgbQImage();
    // Converts pixels (RGBA of 1 or 2 bytes a channel) from a colour profile
    // to sRGB, in place when in == out; false, leaving out alone, when the
    // profile is empty, sRGB already or unreadable. Thread-safe; the
    // transform of a profile is made once.
    static bool convertPixelsToSrgb(const QByteArray &profile, int bytesPerChannel, const void *in, void *out,
                                    int pixels);
    // The same for the whole image, in place: its pixels become sRGB and
    // its profile is dropped (no profile is sRGB). False, leaving it alone,
    // where convertPixelsToSrgb would be.
    bool convertToSrgb();
    // Why the last load() or loadMetadata() failed, in the codec's words made
    // into a sentence part ("the file is cut off after 9000 bytes"); empty
    // when it did not fail or the codec gave no reason.
    QString readFailure() const { return m_readFailure; }
    void setReadFailure(const QString &text) { m_readFailure = text; }
    // Damaged data that the codec still decoded (its first message); the
    // image is kept, the caller warns. Cleared by load().
    QString readWarning() const { return m_readWarning; }
    void setReadWarning(const QString &text) { m_readWarning = text; }
    // Copies the whole source with its top-left corner at (x, y), clipped.
    virtual void paste(int x, int y, FhImageSPtr source, bool flipRows = false, bool mirrorFlag = false);
    virtual void fill(const FhColorF &colour);
    // The pixels outside the rectangle (x, y, w, h) set as fill sets them, of
    // an image held in memory; a tiled one is filled whole. For a picture the
    // caller then writes inside the rectangle: those pixels are not written twice.
    void fillOutside(int x, int y, int w, int h, const FhColorF &colour);
    virtual uchar *scanLine(int y);
    // Re-creates this image as the source region (-1: the source's full size).
    virtual void copyFrom(FhImageSPtr source, int x = 0, int y = 0, int width = -1, int height = -1,
                          bool flipRows = false, bool mirrorFlag = false);
    // Copies a source region into this image at (targetX, targetY), no resize, no clipping.
    virtual void copyRegionFrom(FhImageSPtr source, int x, int y, int width, int height, int targetX,
                                int targetY);
    virtual quint32 pixelArgb(int x, int y);
    virtual FhColorF pixelF(int x, int y);
    virtual void setPixelF(int x, int y, float r, float g, float b, float a);
    // Always the in-memory store (no override is reached); the tile of a
    // tiled image must already be locked.
    void storePixelF(int x, int y, float r, float g, float b, float a);
    void setPixelF(int x, int y, const FhColorF &c) { storePixelF(x, y, c.r, c.g, c.b, c.a); }
    virtual FhImageSPtr flipped();
    virtual void setPixelLinear(int x, int y, float r, float g, float b, float a);
    virtual FhColorF pixelLinear(int x, int y);
    // Filtered value at a sub-pixel position (pixel centres on integers);
    // with a lockedRect, as sampleSeparable's.
    virtual FhColorF sampleFiltered(float x, float y, bool normaliseByTotal = false,
                                    FhIntBox *lockedRect = nullptr);
    // Weighted average of premultiplied linear colours over a window. With a
    // lockedRect the caller's locked tile window is moved to this window and
    // stays locked (release it with moveLockedRect(box, empty box)).
    virtual FhColorF sampleSeparable(int x0, int y0, int columns, int rows, const float *weightsX,
                                     const float *weightsY, bool normaliseByTotal,
                                     FhIntBox *lockedRect = nullptr);
    // sampleSeparable (not normalised by the total) of `count` windows over the
    // same rows and row weights, window i from column x0[i] with the column
    // weights weightsX + i * columns, into out[i]: the values one call each
    // gives up to the rounding of the floats. Over 8-bit pixels each row is
    // read and summed across once for all the windows.
    void sampleSeparableRow(const int *x0, int count, int y0, int columns, int rows, const float *weightsX,
                            const float *weightsY, FhColorF *out, FhIntBox *lockedRect = nullptr);
    // While one lives on a thread, sampleSeparableRow keeps the rows it has
    // summed for its next calls there with the same windows (a scaler's rows
    // of windows share most of their rows): for work during which no pixel
    // of the images sampled changes, nor the windows' columns and weights.
    class SampledRowsScope
    {
    public:
        SampledRowsScope();
        ~SampledRowsScope();
        SampledRowsScope(const SampledRowsScope &) = delete;
        SampledRowsScope &operator=(const SampledRowsScope &) = delete;

    private:
        quint64 m_outer;
    };
    virtual FhColorF sampleKernel(int x0, int y0, int kernelWidth, int kernelHeight, const float *weights);
    virtual void blendPixel(int x, int y, float r, float g, float b, float t);
    void blendPixelDirect(int x, int y, float r, float g, float b, float t);

    // Tile lock family: nothing for an in-memory image.
    virtual void lockRowTiles(int y);
    virtual void releaseRowTiles(int y);
    virtual void lockColumnTiles(int x);
    virtual void releaseColumnTiles(int x);
    virtual void lockTile(int x, int y);
    virtual void releaseTile(int x, int y);
    // x2 < x1 means every tile column (a region across the horizontal seam).
    virtual void lockRectTiles(int x1, int y1, int x2, int y2);
    virtual void releaseRectTiles(int x1, int y1, int x2, int y2);
    virtual void moveLockedRect(const FhIntBox &oldRect, const FhIntBox &newRect);
    virtual void touchRowTiles(int y);
    virtual void touchLevelRowTiles(int level, int y);
    virtual void setAllTilesState(FhTileState state);
    virtual void setRowTilesState(int y, FhTileState state);
    virtual void logTileStatistics();
    virtual int tilesAcross() const;
    virtual int tilesDown() const;
    virtual int tileCount() const;
    virtual void trimTileCache();

    virtual bool loadFromData(const QByteArray &bytes, FhProgressSPtr progress = FhProgressSPtr());
    virtual QRect rect();
    virtual bool colorTransform(const QByteArray &targetProfile);
    virtual FhImageSPtr rotated(int quarterTurns);
    // EXIF Orientation (tag 274): -1 when absent, 0 without an EXIF block.
    virtual int exifOrientation() const;
    virtual bool buildPyramid(FhProgressSPtr progress = FhProgressSPtr());
    virtual bool hasPyramid() const;
    virtual bool isTiled() const { return false; }
    // Bytes from a pixel to the one below it while both lie in one tile row
    // (one 512-row block of a tiled image).
    virtual qint64 pixelRowStride() const;
    // True after a tile allocation failed for good; the operation that hit it
    // reports an out-of-memory error.
    virtual bool isOutOfMemory() const { return false; }

    // ---- processing operations (filters/ and the scaler) -----------------------
    // Called on the destination (or in place); sources come as shared
    // pointers, progress sinks may be null. Colour is worked in linear light.
    // Filters write a destination of this image's size, which must exist;
    // the local filters are FhImageFilters' operations.
    // Reads this image, writes the destination (created when its size or depth differs).
    virtual void circularCover(FhImageSPtr destination, FhProgressSPtr progress = FhProgressSPtr());
    virtual FhImageSPtr copy(const QRect &rect);
    // A new image of this kind and depth; where the rectangle leaves this
    // image it keeps the fill colour (null: transparent black).
    virtual FhImageSPtr copy(int x, int y, int width, int height, const FhColorF *fill);
    // width 0 keeps this image's size (height is then ignored).
    virtual bool scaled(FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height);
    virtual bool scaledSingleThread(FhImageSPtr source, FhProgressSPtr progress, unsigned width,
                                    unsigned height);
    // As scaled, on the calling thread: for one of several images scaled side by side.
    bool scaledOnThisThread(FhImageSPtr source, unsigned width, unsigned height);
    virtual bool scaleImage(FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height);
    virtual bool fastScaled(FhImageSPtr source, FhProgressSPtr progress, unsigned width, unsigned height);
    // This image becomes the linear-light average of sources of equal size and depth.
    virtual bool combineImages(const QList<FhImageSPtr> &sources, FhProgressSPtr progress = FhProgressSPtr());
    // Fills this image (already sized) by an affine map of destination to source pixels.
    virtual bool transform(FhImageSPtr source, const FhMatrix3 *matrix, FhProgressSPtr progress, bool filtered);
    // In place: transparent outside the inscribed ellipse, fading over edge pixels inside it.
    void maskCircle(float edge);

    // ---- plain accessors ------------------------------------------------------
    int bytesPerChannel() const { return m_bytesPerChannel; }
    int bytesPerPixel() const { return 4 * m_bytesPerChannel; }
    bool isEmpty() const { return width() <= 0 || height() <= 0; }
    void setInvalid(bool invalid) { m_invalid.store(invalid, std::memory_order_relaxed); }
    // Frees the pixels: an empty 8-bit image.
    void releasePixels() { reset(); }
    int loadState() const { return m_loadState.load(std::memory_order_relaxed); }
    void setLoadState(int state) { m_loadState.store(state, std::memory_order_relaxed); }

    // Columns of a full 360 degree image wrap around in sampleSeparable.
    bool wrapsHorizontally() const { return m_wrapsHorizontally; }
    void setWrapsHorizontally(bool wraps) { m_wrapsHorizontally = wraps; }

    void setFileTime(const QDateTime &time) { m_fileTime = time; }
    QString formatSuffix() const { return m_formatSuffix; }
    void setFormatSuffix(const QString &suffix) { m_formatSuffix = suffix; }
    QString sourcePath() const { return m_sourcePath; }
    void setSourcePath(const QString &path) { m_sourcePath = path; }
    QMap<QString, QString> &textEntries() { return m_textEntries; }
    const QMap<QString, QString> &textEntries() const { return m_textEntries; }
    QMap<QByteArray, QVariant> &writerOptions() { return m_writerOptions; }
    const QMap<QByteArray, QVariant> &writerOptions() const { return m_writerOptions; }
    FhImageMetadataSPtr metadata() const { return m_metadata; }
    void setMetadata(FhImageMetadataSPtr metadata) { m_metadata = metadata; }

    // Linear-light table: 256 entries (8-bit), 65536 (16-bit), null for float.
    const float *linearTable() const { return m_linearTable; }
    void buildLinearTable();

    ResamplingKernel filterFunction() const { return m_filterFunction; }
    float filterSupport() const { return m_filterSupport; }
    void setFilter(ResamplingKernel kernel, float support);

    // Colour profile (empty: none, treated as sRGB).
    QByteArray iccProfile() const { return m_iccProfile; }
    void setIccProfile(const QByteArray &profile) { m_iccProfile = profile; }
    QString iccProfileDescription() const;
    void copyProfileFrom(FhImageSPtr source);
    void copyMetadataFrom(FhImageSPtr source);

    // Row conversions of n pixels at this image's depth.
    void swapRowBytes(void *buffer, int n) const;
    void invertRowAlpha(void *buffer, int n) const;
    void unpremultiplyRow(void *buffer, int n) const;
    void packRowRgb(void *buffer, int n) const;
    void premultiplyRow(const void *source, int n, void *target = nullptr) const;
    void premultiplyRowToRgb(const void *source, int n, void *target = nullptr) const;
    void expandRowRgba(void *buffer, int n) const;

    // Byte offset of pixel (x, y) in a flat block of the given width (64-bit).
    static inline quint64 pixelOffset(int x, int y, int width, int bytesPerChannel)
    {
        return (quint64(quint32(x)) + quint64(quint32(y)) * quint64(quint32(width))) * 4u
               * quint64(bytesPerChannel);
    }

protected:
    struct PixelBlock
    {
        int refCount = 1;
        uchar *data = nullptr;
    };

    // The in-memory implementations, callable from overrides.
    FhColorF plainPixelF(int x, int y);
    void releaseBlock();

    int m_width = 0;
    int m_height = 0;
    int m_bytesPerChannel = 1;
    PixelBlock *m_pixels = nullptr;
    ResamplingKernel m_filterFunction = nullptr;
    float m_filterSupport = 2.0f;
    std::atomic<int> m_loadState{0};
    std::atomic<bool> m_invalid{false};
    bool m_wrapsHorizontally = false;
    QDateTime m_fileTime;
    QDateTime m_userTime;
    QImage m_preview;
    // The preview as packPreview encoded it (its key in the store), and its
    // colour space; the load thread packs what the window's thread shows.
    quint64 m_packedPreview = 0;
    QColorSpace m_packedColorSpace;
    QImage::Format m_packedFormat = QImage::Format_Invalid;
    mutable QMutex m_previewMutex;
    QString m_formatSuffix;
    QString m_sourcePath;
    QMap<QString, QString> m_textEntries;
    QMap<QByteArray, QVariant> m_writerOptions;
    // One table per channel depth for the whole program, never freed: a
    // table of its own in every image was what each node's few empty
    // images held most.
    const float *m_linearTable = nullptr;
    FhImageMetadataSPtr m_metadata;
    QByteArray m_iccProfile;
    QString m_readFailure;
    QString m_readWarning;

private:
    void initDefaults();
    void freeLinearTable();
};

// Gathered here: the codecs and their tests ask for it through this header.
#include "fhimagemeta.h"
