#pragma once
// Headerless pixel files ("bin"): rows of RGB or RGBT pixels (T is the
// transparency, the inverse of alpha) of 8-bit, 16-bit or float channels in
// host byte order. Width and height come from the target image's writer
// options "width" and "height"; the layout follows from the file size.
// Writing takes "alpha" (store four channels) and "swap" (reverse the byte
// order of 16-bit and float values). Read band by band (512 rows).

#include "fhrawrowcodec.h"

class FhImageReaderWriterRaw : public FhRawRowCodec
{
public:
    explicit FhImageReaderWriterRaw(FhImage *image);

    QString formatName() const override;
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    bool write(QIODevice *device, FhProgressSPtr progress) override;
    bool readHeader(QIODevice *device, FhProgressSPtr progress, bool headerOnly) override;

protected:
    void rowToHost(uchar *row, int width) override;
};
