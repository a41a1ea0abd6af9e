#pragma once
// JPEG reader and writer over libjpeg(-turbo) with device-based source and
// destination managers, so files and memory buffers work alike. Reads into
// 8-bit RGBA, writes 8-bit RGB, and carries the ICC profile (APP2), EXIF and
// XMP (APP1) and the image's text entries (APP10 "FHImage").

#include "fhimagereaderwriter.h"

#include <QByteArray>
#include <QMap>
#include <vector>

class FhImageReaderWriterJpeg : public FhImageReaderWriter
{
public:
    FhImageReaderWriterJpeg(FhImage *image, int quality = defaultQuality, bool subsampling = true);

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

    // The first rows of the decoders that decode a baseline file of `height`
    // rows side by side, each from its own band edge to the next one's
    // start. A decoder reaches its first row by entropy-decoding the rows
    // before it, at `skipShare` of the cost of decoding a row, so later
    // ranges are shorter and all end together. Starts are band edges, the
    // first is 0; fewer than `decoders` when the image has too few bands.
    static std::vector<int> bandDecoderStarts(int height, int decoders, double skipShare);
    // The share of a row's decoding spent on its entropy data, estimated from
    // the compressed size per pixel (noisy, finely quantised photos spend
    // most of their time there).
    static double skipShare(qint64 fileBytes, int width, int height);
    // Decoders worth running side by side on the file with `threads` cores:
    // several for a large baseline colour JPEG, else 1.
    static int usefulBandDecoders(const QString &fileName, int threads);

    static constexpr int defaultQuality = 90;
    static constexpr int defaultDpi = 96;
    // Largest EXIF or XMP block that is embedded.
    static constexpr int maxMetadataBlock = 64000;

private:
    bool decode(QIODevice *device, FhProgressSPtr progress, bool headerOnly);
    bool decodeSideBySide(QIODevice *device, const std::vector<int> &starts, FhProgressSPtr progress);
    void takeSegments(void *decompressor);

    int m_quality;
    bool m_subsampling;
};

QString jpegLibraryVersion();
