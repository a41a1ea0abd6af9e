#pragma once
// The interface every image file format implements, bound to one target image
// (not owned), plus the factory that picks a format by suffix, the suffix
// lists and dialog filters, format descriptions and library version texts.
// A codec is made for one call and deleted by its caller, except one that
// keeps its source open for lazy tile loading: that one lives on as the tiled
// image's tile loader.

#include "fhheldmemory.h"
#include "fhimagetile.h"
#include "fhprogress.h"

#include <QEnableSharedFromThis>
#include <QImage>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FhImage;
using FhImageSPtr = QSharedPointer<FhImage>;
class FhBuildPyramidTaskQueue;
class QIODevice;

class FhImageReaderWriter : public FhTileLoader, public QEnableSharedFromThis<FhImageReaderWriter>
{
public:
    explicit FhImageReaderWriter(FhImage *image);
    FhImageReaderWriter(const FhImageReaderWriter &) = delete;
    FhImageReaderWriter &operator=(const FhImageReaderWriter &) = delete;

    // Streaming pyramid of a tiled target while the codec reads it.
    virtual void startPyramid();
    virtual void finishPyramid(FhProgressSPtr progress);
    ~FhImageReaderWriter() override;

    virtual QString formatName() const;
    // Opens the file and reads it; false when it cannot be opened.
    virtual bool load(const QString &fileName, FhProgressSPtr progress);
    virtual bool read(QIODevice *device, FhProgressSPtr progress);
    // Reads header and metadata only (no pixels) and tells whether the data
    // is this format.
    virtual bool canRead(const QString &fileName);
    virtual bool canRead(QIODevice *device);
    // Writes into a temporary file beside the target that replaces it only
    // when the whole write succeeded, so a failed save keeps the old file.
    // The device handed to write() is write-only.
    virtual bool save(const QString &fileName, FhProgressSPtr progress);
    virtual bool write(QIODevice *device, FhProgressSPtr progress);
    // The bytes save() writes, into a device of the caller's (a buffer);
    // false when the write failed or the progress sink was cancelled.
    bool writeInto(QIODevice *device, FhProgressSPtr progress);
    bool loadTile(FhImageTile *tile) override;
    bool loadRows(int firstRow) override;
    virtual bool readHeader(QIODevice *device, FhProgressSPtr progress, bool headerOnly);
    virtual void closeSource();
    virtual bool keepsSourceOpen() const;

    // Readers: sizes an empty target (transparent), or checks that a sized
    // one matches exactly. With the source device, a size its header claims
    // that the file cannot hold (plausibleImageSize) is refused first.
    bool allocateImage(int width, int height, int bytesPerChannel, QIODevice *source = nullptr);

    // Limits of a header's image size before anything is allocated: a side
    // of at most maxImageSide, at most maxImagePixels in all, and no more
    // pixels than fileBytes * maxPixelsPerByte + pixelSlack. Real photos
    // compress far less than that; a few kilobytes claiming gigapixels are
    // crafted or damaged, and decoding them would fill memory and swap.
    // The pixels per byte are those of 8-bit RGBA (plainPixelBytes) in the
    // tiles: a deeper pixel costs its share more, so a picture whose pixels
    // are held in pixelBytes each may claim that share fewer a byte (a
    // float RGBA picture a quarter).
    static constexpr qint64 maxImageSide = qint64(1) << 20;
    static constexpr qint64 maxImagePixels = qint64(1) << 36;
    static constexpr qint64 maxPixelsPerByte = 8192;
    static constexpr qint64 pixelSlack = qint64(1) << 20;
    static constexpr int plainPixelBytes = 4;
    // fileBytes < 0: unknown (a sequential device), only the absolute limits apply.
    static bool plausibleImageSize(qint64 width, qint64 height, qint64 fileBytes, int pixelBytes = plainPixelBytes);
    // "The image size W x H in its header is too large for a file of N bytes".
    static QString implausibleSizeText(qint64 width, qint64 height, qint64 fileBytes);
    // The plain size rule without allocating: false, with the size error
    // set and logged, when the source cannot hold width x height.
    bool claimedSizeFits(qint64 width, qint64 height, QIODevice *source, int pixelBytes = plainPixelBytes);
    // The same rule for what a read holds beside its pixels (a codec's
    // buffers, which a header's width or tile size sizes): at most what the
    // plain rule lets the source's pixels take (plainPixelBytes each). False,
    // with the size error set and logged, when `heldBytes` are more.
    bool claimedWorkFits(qint64 width, qint64 height, qint64 heldBytes, QIODevice *source);
    // The `length` bytes a header claims, from where the device stands,
    // judged against the bytes left before anything is allocated for them:
    // a claim past the end reads nothing (an empty array; the source is
    // marked as read past its end). A sequential device, whose end is not
    // known, is read in pieces, so what is held grows with what comes.
    static QByteArray readClaimed(QIODevice *device, qint64 length);
    // The pixels of a header's width x height need at least leastBytes of
    // the file: its stored rows, or the least its compression can pack them
    // into. False, with the size error set and logged, when the file is
    // shorter (fileBytes < 0: unknown, always true).
    bool fileBacksClaim(qint64 width, qint64 height, qint64 leastBytes, qint64 fileBytes);
    // "The image size W x H in its header needs at least N bytes, the file has M".
    static QString unbackedSizeText(qint64 width, qint64 height, qint64 leastBytes, qint64 fileBytes);
    // Set by allocateImage or fileBacksClaim when it refused a size.
    QString sizeError() const { return m_sizeError; }
    // Why the last read failed: the refused size, else that the file is cut
    // off (a reader asked for bytes past its end), else the codec's own words.
    QString failureText() const;
    // The reason of a failed read that gave none of the above, so that every
    // refusal carries one: "the TIFF reader could not decode its data".
    static QString undecodableText(const QString &format);
    // Marks the source as read up to its end and beyond: a decode that fails
    // after this failed because the file is cut off.
    static void noteReadPastEnd(QIODevice *device);
    static bool wasReadPastEnd(const QIODevice *device);
    // "the file is cut off after N bytes".
    static QString cutOffText(qint64 fileBytes);
    // Why a file whose data does not fill its header's frame row by row (a
    // column or a row more or fewer than it was written with) is refused.
    static QString frameMisfitText(int width, int height);
    void setTilesState(FhTileState state);
    // Photoshop image resource blocks of the target (fhpsdimageresources.h):
    // applies a list read from a file, or builds one for writing.
    void readImageResources(const QByteArray &list);
    QByteArray imageResources(bool thumbnailOnly) const;

    // A file's orientation (EXIF or TIFF tag 274, 1 to 8): 2 to 8 mirror
    // or turn the stored pixels for display. Readers that know it deliver
    // the image as shown, unless told to keep the stored layout.
    static bool orientationTurns(int orientation) { return orientation >= 2 && orientation <= 8; }
    static QSize orientedSize(int orientation, int width, int height);
    void setKeepsFileOrientation(bool keep) { m_keepsFileOrientation = keep; }
    // A picture of the stored layout (a thumbnail) as the orientation shows it.
    static QImage orientedPicture(const QImage &picture, int orientation);

    FhImage *image() const { return m_image; }
    QIODevice *device() const { return m_device; }
    FhBuildPyramidTaskQueue *pyramidQueue() const { return m_pyramidQueue; }

    // The band protocol of streaming readers: a band is the 512 rows of one
    // tile row. Begin at its first row, end at its last row and after the
    // image's last row.
    void beginBand(int y);
    void endBand(int y);
    // What follows a band once its tiles are stored and released (cache
    // trim, pyramid, band observer), in band order.
    void bandStored(int y);
    // The file must be read whole before its first band is final: tells a
    // tiled target why and what is held beside its tiles meanwhile
    // (FhTiledImage::wholeReadReason); "a progressive JPEG" and the like.
    void noteWholeRead(const QString &reason, qint64 heldBytes);
    // What each decoding thread holds beside the tiles (FhTiledImage::bandDecoderBytes).
    void noteBandDecoderBytes(qint64 bytes);
    // A file stored turned (orientationTurns) is read whole in its stored
    // layout before it is turned into the target band by band: noted as
    // above, unless a reason of the codec's own was noted already.
    void noteTurnedRead(int orientation);

protected:
    // What the codec itself found wrong with the last read; empty when it
    // has no words of its own.
    virtual QString codecFailureText() const { return QString(); }

    // An empty image of the target's kind for a read of the stored layout.
    FhImageSPtr storedLayoutImage() const;
    // Fills the target with the stored layout as the orientation shows it,
    // band by band; takes over the inner read's failure when it failed.
    bool storeOriented(const FhImageSPtr &stored, const FhImageReaderWriter &inner, bool read, int orientation,
                       FhProgressSPtr progress);
    // Reads the pixels from where the device stands (from the offset `from`
    // when not negative; a failed seek is a failed read) as the file stores
    // them, by a reader of the same codec that storedReader makes for the
    // stored-layout image, then fills the target as the orientation shows them.
    // A failed inner read hands the inner codec's own words to failedRead
    // before the target takes over the failure.
    bool readTurned(QIODevice *device, FhProgressSPtr progress, int orientation,
                    const std::function<std::unique_ptr<FhImageReaderWriter>(FhImage *)> &storedReader,
                    qint64 from = -1, const std::function<void(const QString &codecText)> &failedRead = {});

    bool m_keepsFileOrientation = false;

    FhBuildPyramidTaskQueue *m_pyramidQueue = nullptr;
    FhImage *m_image;
    QIODevice *m_device = nullptr;
    QString m_sizeError;
    // The source's size when a read ran past its end, else -1.
    qint64 m_cutOffAt = -1;
};

using FhImageReaderWriterSPtr = QSharedPointer<FhImageReaderWriter>;

// Whether files of the lower-case suffix are read by a codec that hands
// its bands on in order as it reads them (FhTiledImage::setBandObserver),
// so a reader of the bands need not hold the whole picture: JPEG, TIFF,
// PNG, OpenEXR (by scan lines or tiles) and Photoshop (raw or run-length
// rows).
bool readsInBands(const QString &suffix);
// The bytes of the file its codec holds in memory beside the tiles while the
// bands decode (within the budget in force now); 0 when it reads the file
// from the device as it goes.
qint64 fileBytesHeldInBands(const QString &fileName);
// The same for a band observer that counts the file whatever the budget
// (FhTiledImage::setBandObserver): what the codec would hold if let.
qint64 fileBytesSplitInBands(const QString &fileName);

// New codec for a lower-case suffix, owned by the caller; null when no codec
// handles it (callers then use Qt's image readers and writers).
FhImageReaderWriter *createImageReaderWriter(FhImage *image, const QString &suffix);
// Codec chosen by the leading bytes of data in memory; null when unknown.
FhImageReaderWriter *createImageReaderWriterForData(FhImage *image, const QByteArray &bytes);

QStringList tiffSuffixes();
QStringList jpegSuffixes();
QStringList exrSuffixes();
QStringList fakeImageSuffixes();
QStringList rawSuffixes();
QStringList kroSuffixes();
QStringList psdSuffixes();
QStringList pngSuffixes();

// The suffixes offered to users, sorted.
QStringList supportedImageSuffixes();
// "*.btf *.exr ..." for file dialogs.
QString imageSuffixPatterns();
QString imageFileDialogFilter();
QString imageFileDialogFilterWithSvg();
QString imageFormatDescription(const QString &suffix);
QStringList imageLibraryVersions();
// Every text field read from a file passes through here before it is stored.
QString cleanMetadataText(const QString &text);
