#pragma once
// FhImageOptions: the user's options of the image codecs (TIFF compression,
// which metadata fields a picture's EXIF and XMP blocks fill in). The
// application installs the value it read from the stored settings; the
// codecs take the installed one.

#include <QSet>
#include <QString>

struct FhImageOptions
{
    // Written TIFF files are deflated ("general/compresstiff").
    bool compressTiff = false;
    // Keys of FhMetadataSettings switched off; every field is read by default.
    QSet<QString> metadataNotRead;

    bool readsMetadata(const char *key) const { return !metadataNotRead.contains(QLatin1String(key)); }

    static FhImageOptions current();
    static void setCurrent(const FhImageOptions &options);
};
