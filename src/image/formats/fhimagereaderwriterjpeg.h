#pragma once
// JPEG reader and writer over libjpeg(-turbo) with device-based source and
// destination managers, so files and memory buffers work alike. Reads into
// 8-bit RGBA, writes 8-bit RGB, and carries the ICC profile (APP2), EXIF and
// XMP (APP1) and the image's text entries (APP10 "FHImage").

#include "fhimagereaderwriter.h"

#include <QByteArray>
#include <QMap>
#include <memory>

class FhImageReaderWriterJpeg : public FhImageReaderWriter
{
public:
    FhImageReaderWriterJpeg(FhImage *image, int quality = defaultQuality, bool subsampling = true);
    ~FhImageReaderWriterJpeg() override;

    QString formatName() const override;
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    using FhImageReaderWriter::canRead;
    bool canRead(QIODevice *device) override;
    bool write(QIODevice *device, FhProgressSPtr progress) override;

    int quality() const { return m_quality; }
    bool subsampling() const { return m_subsampling; }

    // The text of the "FHImage" segment and back; pairs without "=" at a
    // position above 0 are dropped.
    static QByteArray encodeTextEntries(const QMap<QString, QString> &entries);
    static QMap<QString, QString> decodeTextEntries(const QByteArray &text);

    static constexpr int defaultQuality = 90;
    static constexpr int defaultDpi = 96;
    // Largest EXIF or XMP block that is embedded.
    static constexpr int maxMetadataBlock = 64000;
    // What a file of that many bytes holds in memory while its bands decode
    // side by side: the file itself when it is read so (within a quarter of
    // the budget in force), else 0.
    static qint64 bandFileBytes(qint64 fileBytes);
    // The same where a band observer has counted the file (whatever the
    // budget): the file itself when it splits, else 0.
    static qint64 splitFileBytes(qint64 fileBytes);

private:
    bool decode(QIODevice *device, FhProgressSPtr progress, bool headerOnly);
    // Large baseline files on a tiled image decode band by band on several
    // cores (FhJpegBands); NotTried leaves the device where it stood.
    enum class BandRead { NotTried, Done, Failed };
    BandRead decodeInBands(QIODevice *device, FhProgressSPtr progress);
    struct BandLoad;
    std::unique_ptr<BandLoad> openBands(QIODevice *device);
    bool decodeBand(BandLoad &load, int k, int piece, int pieces);
    void readBandHeader(const uchar *bytes, qint64 size, int *width, int *height, int *components);
    void takeSegments(void *decompressor);
    // The EXIF orientation among the file's leading bytes; 1 when the
    // stored layout is kept.
    int peekOrientation(QIODevice *device) const;

    // The file's orientation while it is read; 1 unless the pixels are turned.
    int m_orientation = 1;

    int m_quality;
    bool m_subsampling;
};

QString jpegLibraryVersion();
