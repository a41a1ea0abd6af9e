#pragma once
// TIFF and BigTIFF reader and writer over libtiff, working on any QIODevice
// through a device adapter of its own. RGB files of 8, 16 and 32 bits are
// decoded by the codec itself (strips in parallel, tiles in parallel or on
// demand); grey, planar and CMYK files at their own depth through the
// library's strip and tile reads; everything else through the library's
// 8-bit RGBA conversion. A lazily read tiled file keeps the codec alive as
// the tiled image's tile loader: the image owns it from then on, and the
// codec keeps the source device and the library handle open. Writing makes
// strips, or 512 x 512 tiles with the whole pyramid for tiled images.
// The codec reads the header and picks the reading method; the source, the
// decoding, the pixel conversions, each reading method and the writer are
// parts of their own (fhtiff*.h).

#include "fhfirsterror.h"
#include "fhimagereaderwriter.h"
#include "fhtiffblockdecoder.h"
#include "fhtifflibraryreader.h"
#include "fhtiffondemandtiles.h"
#include "fhtiffparallelreader.h"
#include "fhtiffscanlinereader.h"
#include "fhtiffsource.h"
#include "fhtiffwriter.h"

#include <QList>
#include <QPair>
#include <QSize>
#include <QString>

// Writer options and settings read by the codec.
namespace FhTiffOptions {
inline constexpr char compress[] = "compress";
inline constexpr char noAlpha[] = "noalpha";
inline constexpr char saveAsStrip[] = "saveasstrip";
inline constexpr char crop[] = "crop";
inline constexpr char cropX[] = "crop_x";
inline constexpr char cropY[] = "crop_y";
inline constexpr char fullWidth[] = "fullwidth";
inline constexpr char fullHeight[] = "fullheight";
inline constexpr char lazyLoad[] = "lazyload";
} // namespace FhTiffOptions

class FhImageReaderWriterTiff : public FhImageReaderWriter
{
public:
    explicit FhImageReaderWriterTiff(FhImage *image);
    ~FhImageReaderWriterTiff() override;

    QString formatName() const override;
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    using FhImageReaderWriter::canRead;
    bool canRead(QIODevice *device) override;
    // libtiff reads back its own directories while it writes several, so the
    // file is written through a readable temporary file beside the target
    // that replaces the target only when the whole write succeeded.
    bool save(const QString &fileName, FhProgressSPtr progress) override;
    bool write(QIODevice *device, FhProgressSPtr progress) override;
    bool loadTile(FhImageTile *tile) override;
    bool loadRows(int firstRow) override;
    bool readHeader(QIODevice *device, FhProgressSPtr progress, bool headerOnly) override;
    void closeSource() override;
    bool keepsSourceOpen() const override;

    // What the last readHeader found.
    bool readsStrips() const { return m_readsStrips; }
    bool readsTiles() const { return m_readsTiles; }
    bool readsRgba() const { return m_readsRgba; }
    bool readsSamples() const { return m_readsSamples; }
    bool isLazy() const { return m_lazy; }
    bool pyramidInFile() const { return m_pyramidInFile; }
    QList<QSize> levelSizes() const { return m_levelSizes; }
    int compression() const { return m_compression; }
    int predictor() const { return m_predictor; }
    bool associatedAlpha() const { return m_associatedAlpha; }
    QString compressionName() const { return m_writer.compressionName(); }
    // The first error of the last read or write; empty when there was none.
    QString errorText() const;

    // Files whose RGBA pixel data exceed this many bytes are written as BigTIFF.
    static constexpr qint64 bigTiffThreshold = 2113929216;
    static bool needsBigTiff(qint64 width, qint64 height, int bytesPerChannel);
    // Whether further directories of the given sizes (the first entry is the
    // image, each with its reduced-image flag) form the image's pyramid.
    static bool isFilePyramid(const QList<QSize> &sizes, const QList<bool> &reduced);
    // The pieces (first row, rows) in which strips are decoded: one per strip,
    // or 512-row pieces of a single uncompressed strip.
    static QList<QPair<int, int>> stripPieces(int compression, int strips, int rowsPerStrip, int height);

    // The text of the last library error on the calling thread.
    static QString lastTiffError();
    static void installMessageHandlers();

    static QString damagedDataText();
    static QString unsupportedText();
    static QString notEnoughRowsText();
    // Floating-point samples of a depth or layout the readers do not take.
    static QString floatSamplesText(int bitsPerSample);

private:
    // The parts read what the header says and share the codec's source and first error.
    friend class FhTiffLibraryReader;
    friend class FhTiffOnDemandTiles;
    friend class FhTiffParallelReader;
    friend class FhTiffScanlineReader;
    friend class FhTiffWriter;

    QString codecFailureText() const override;

    // mapped: the library reads strips and tiles from the mapped file or
    // buffer where the device is one; such a handle is to be closed while
    // the device lives, as unmapping goes through it.
    bool openForReading(QIODevice *device, bool mapped = false);
    void setError(const QString &text);
    void reportError(FhProgressSPtr progress);

    // The common end of a whole-image read: a failure or cancel leaves the
    // image invalid (a cancel with its own error text); the pyramid is
    // finished either way. True when the read succeeded.
    bool endRead(bool failed, bool cancelled, FhProgressSPtr progress);

    // What the header says.
    int m_samplesPerPixel = 0;
    quint32 m_tileWidth = 0;
    quint32 m_tileLength = 0;
    int m_bitsPerSample = 0;
    int m_photometric = 0;
    int m_planarConfig = 1;
    int m_sampleFormat = 1;
    quint32 m_bitsPerPixel = 0;
    qint64 m_rowBytes = 0;
    qint64 m_tileBytes = 0;
    bool m_associatedAlpha = false;
    bool m_readsStrips = false;
    bool m_readsTiles = false;
    bool m_lazy = false;
    bool m_pyramidInFile = false;
    bool m_readsRgba = false;
    bool m_readsSamples = false;
    QList<QSize> m_levelSizes;
    int m_compression = 1;
    int m_predictor = 1;
    // The Orientation tag as stored, and whether this read turns the pixels by it.
    int m_fileOrientation = 1;
    bool m_turns = false;

    FhTiffSource m_file;
    FhFirstError m_error{"TIFF:"};
    FhTiffBlockDecoder m_decoder{m_file, m_error};
    FhTiffLibraryReader m_library{*this};
    FhTiffScanlineReader m_scanlines{*this};
    FhTiffParallelReader m_parallel{*this};
    FhTiffOnDemandTiles m_tiles{*this};
    FhTiffWriter m_writer{*this};
};
