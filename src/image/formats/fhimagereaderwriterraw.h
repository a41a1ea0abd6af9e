#pragma once
// Headerless pixel files ("bin"): rows of RGB or RGBT pixels (T is the
// transparency, the inverse of alpha) of 8-bit, 16-bit or float channels in
// host byte order. Width and height come from the target image's writer
// options "width" and "height"; the layout follows from the file size.
// Writing takes "alpha" (store four channels) and "swap" (reverse the byte
// order of 16-bit and float values). Read band by band (512 rows).

#include "fhimagereaderwriter.h"

class FhImageReaderWriterRaw : public FhImageReaderWriter
{
public:
    explicit FhImageReaderWriterRaw(FhImage *image);
    ~FhImageReaderWriterRaw() override;

    QString formatName() const override;
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    bool write(QIODevice *device, FhProgressSPtr progress) override;
    // Reads the 512 rows from firstRow into the image; false on a short file.
    bool loadRows(int firstRow) override;
    bool readHeader(QIODevice *device, FhProgressSPtr progress, bool headerOnly) override;
    void closeSource() override;
    bool keepsSourceOpen() const override;

    int channelCount() const { return m_channelCount; }

private:
    uchar *m_rowBuffer = nullptr;
    qint64 m_rowBytes = 0;
    bool m_keepSource = false;
    int m_channelCount = 4;
    QIODevice *m_source = nullptr;
};
