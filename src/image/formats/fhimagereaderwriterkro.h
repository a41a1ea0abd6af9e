#pragma once
// "Zavoz Raw" files ("kro"): a 20-byte big-endian header (magic K R O 1,
// width, height, bits per channel 8/16/32, channels 3 or 4) followed by
// big-endian rows of RGB or RGBA (straight alpha) pixels. Read band by band
// (512 rows) while the display pyramid is built; written with four channels
// when the writer option "alpha" is set.

#include "fhimagereaderwriter.h"

#include <QByteArray>

class FhImageReaderWriterKro : public FhImageReaderWriter
{
public:
    explicit FhImageReaderWriterKro(FhImage *image);
    ~FhImageReaderWriterKro() override;

    QString formatName() const override;
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    using FhImageReaderWriter::canRead;
    bool canRead(QIODevice *device) override;
    bool write(QIODevice *device, FhProgressSPtr progress) override;
    // Reads the 512 rows from firstRow into the image; false on a short file.
    bool loadRows(int firstRow) override;
    bool readHeader(QIODevice *device, FhProgressSPtr progress, bool headerOnly) override;
    void closeSource() override;
    bool keepsSourceOpen() const override;

    int channelCount() const { return m_channelCount; }

    static constexpr int headerSize = 20;
    static QByteArray magic() { return QByteArray("KRO\x01", 4); }

private:
    uchar *m_rowBuffer = nullptr;
    qint64 m_rowBytes = 0;
    bool m_keepSource = false;
    int m_channelCount = 4;
    QIODevice *m_source = nullptr;
};
