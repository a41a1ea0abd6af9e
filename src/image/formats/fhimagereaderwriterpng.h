#pragma once
// PNG reader and writer over libpng with device callbacks. Reads grey, RGB,
// palette and RGBA files of up to 16 bits into 8- or 16-bit RGBA with their
// ICC profile, EXIF block (whose orientation it applies), XMP packet and
// common text chunks; writes RGBA of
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
    // The orientation of the file's eXIf chunk (before its image data), by
    // the one EXIF reader; 1 when there is none or the layout is kept.
    int peekOrientation(QIODevice *device) const;

    int m_orientation = 1;
};

QString pngLibraryVersion();
