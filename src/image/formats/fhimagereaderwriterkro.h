#pragma once
// "Zavoz Raw" files ("kro"): a 20-byte big-endian header (magic K R O 1,
// width, height, bits per channel 8/16/32, channels 3 or 4) followed by
// big-endian rows of RGB or RGBA (straight alpha) pixels. Read band by band
// (512 rows) while the display pyramid is built; written with four channels
// when the writer option "alpha" is set.

#include "fhrawrowcodec.h"

#include <QByteArray>
#include <QString>

class FhImageReaderWriterKro : public FhRawRowCodec
{
public:
    explicit FhImageReaderWriterKro(FhImage *image);

    QString formatName() const override;
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    using FhImageReaderWriter::canRead;
    bool canRead(QIODevice *device) override;
    bool write(QIODevice *device, FhProgressSPtr progress) override;
    bool readHeader(QIODevice *device, FhProgressSPtr progress, bool headerOnly) override;

    static constexpr int headerSize = 20;
    static QByteArray magic() { return QByteArray("KRO\x01", 4); }

protected:
    void rowToHost(uchar *row, int width) override;

private:
    // What is wrong with the header.
    QString codecFailureText() const override;
    QString m_failure;
};
