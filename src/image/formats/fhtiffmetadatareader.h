#pragma once
// The metadata of a TIFF file's first directory into the codec's image: ICC
// profile, Photoshop resources, XMP, the EXIF and GPS directories (with the
// EXIF thumbnail as preview) and the text tags the settings ask for.

#include <QString>

struct tiff;
class FhImage;
class FhImageReaderWriter;
class QIODevice;

class FhTiffMetadataReader
{
public:
    // handle: a library handle on the codec's source, standing on the first
    // directory; fileName names the file in warnings (empty: not a file).
    FhTiffMetadataReader(FhImageReaderWriter *codec, tiff *handle, const QString &fileName);

    // device: the source, on which the EXIF and GPS directories are read.
    void read(QIODevice *device);

private:
    void readExifDirectories(QIODevice *device);

    FhImageReaderWriter *m_codec;
    FhImage *m_image;
    tiff *m_handle;
    QString m_sourceFileName;
};
