#pragma once
// PNG reader and writer over libpng with device callbacks. Reads grey, RGB,
// palette and RGBA files of up to 16 bits into 8- or 16-bit RGBA with their
// ICC profile, EXIF block, XMP packet and common text chunks; writes RGBA of
// 8 or 16 bits with an sRGB chunk or an embedded ICC profile.

#include "fhimagereaderwriter.h"

class FhImageReaderWriterPng : public FhImageReaderWriter
{
public:
    explicit FhImageReaderWriterPng(FhImage *image);

    QString formatName() const override;
    bool read(QIODevice *device, FhProgressSPtr progress) override;
    using FhImageReaderWriter::canRead;
    bool canRead(QIODevice *device) override;
    bool write(QIODevice *device, FhProgressSPtr progress) override;

private:
    bool decode(QIODevice *device, FhProgressSPtr progress, bool headerOnly);
    void takeTextChunks(void *png, void *info);
};

QString pngLibraryVersion();
