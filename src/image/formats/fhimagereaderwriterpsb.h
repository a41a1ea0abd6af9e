#pragma once
// Photoshop documents, version 1 (PSD) and version 2 (PSB, large documents):
// only the merged composite image is read (layers are skipped) and written
// (raw RGB planes, no layers). Reading decodes the planar channel data in
// 64-row chunks on the global thread pool straight into the target image,
// feeding the display pyramid band by band. The image resource section
// carries profile, EXIF, XMP and thumbnail (fhpsdimageresources.h).
// After readHeader the codec holds the source device (not owned) for band
// reads through loadRows.

#include "fhfirsterror.h"
#include "fhimagereaderwriter.h"
#include "fhresourcestack.h"

#include <QByteArray>
#include <QMutex>
#include <vector>

class FhImageReaderWriterPsb : public FhImageReaderWriter
{
public:
    // version: 1 PSD, 2 PSB (3 or more gives 2, 0 or less gives 1).
    explicit FhImageReaderWriterPsb(FhImage *image, int version = 1);
    ~FhImageReaderWriterPsb() override;

    QString formatName() const override;
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    using FhImageReaderWriter::canRead;
    bool canRead(QIODevice *device) override;
    bool write(QIODevice *device, FhProgressSPtr progress) override;
    bool loadRows(int firstRow) override;
    bool readHeader(QIODevice *device, FhProgressSPtr progress, bool headerOnly) override;
    void closeSource() override;
    bool keepsSourceOpen() const override;

    // Decodes rows firstRow .. firstRow + rows - 1 (cut at the height) into
    // the target; false when the data is damaged or incomplete.
    bool loadBand(int firstRow, int rows);

    int version() const { return m_version; }
    int channels() const { return m_channels; }
    int compression() const { return m_compression; }
    int colourMode() const { return m_colourMode; }
    // The first error of the last read or write; empty when there was none.
    QString errorText() const;

    // Rows per decoding job; a 512-row band holds eight of them.
    static constexpr int chunkRows = 64;
    static QList<int> chunkStarts(int height);
    // Jobs per 512-row band.
    static QList<int> bandChunkCounts(int height);

    static QString noCompositeText();
    static QString damagedDataText();
    static QString unsupportedText();
    static QString writeFailedText();

    enum ColourMode { Bitmap = 0, Grayscale = 1, Indexed = 2, Rgb = 3, Cmyk = 4, Multichannel = 7, Duotone = 8, Lab = 9 };

private:
    QString codecFailureText() const override;

    // The next big-endian value of the source; 0 and m_readFailed set at its end.
    template<typename T>
    T readBigEndian();
    bool skip(qint64 bytes);
    void setError(const QString &text);
    // The file channel that feeds image channel c (R, G, B, A), -1 for none.
    int sourceChannel(int c) const;
    bool readPlane(int fileChannel, int firstRow, int rows, QByteArray *plane, QByteArray *compressed);
    // The read for a band observer (FhTiledImage::setBandObserver): bands in
    // order, as many decoded at once on as many threads as it allows.
    bool readBandsInTurn(FhProgressSPtr progress);

    FhResourceStack<QByteArray> m_compressedBuffers;
    FhResourceStack<QByteArray> m_planeBuffers;
    bool m_sourceKept = false;
    int m_version = 1;
    int m_bitsPerChannel = 8;
    int m_colourMode = Rgb;
    int m_compression = 0;
    int m_channels = 3;
    int m_width = 0;
    int m_height = 0;
    std::vector<quint32> m_rowByteCounts;
    std::vector<qint64> m_rowOffsets;
    qint64 m_dataStart = 0;
    QIODevice *m_source = nullptr;
    bool m_readFailed = false;
    QMutex m_deviceMutex;
    FhFirstError m_error{"PSD:"};
};

// PackBits: a signed control byte n, 0..127 copies the next n + 1 bytes,
// -1..-127 repeats the next byte 1 - n times, -128 is skipped. Writes at most
// targetSize bytes and stops once the target is full; -1 when a run would
// pass the end of the target or the source ends inside a run. Otherwise the
// number of bytes written; consumed, when given, gets the source bytes read.
qint64 unpackBits(const uchar *source, qint64 sourceLength, uchar *target, qint64 targetSize,
                  qint64 *consumed = nullptr);
