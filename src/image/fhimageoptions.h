#pragma once
// FhImageOptions: the user's options of the image codecs (TIFF compression,
// which metadata fields a picture's EXIF and XMP blocks fill in). The
// application installs the value it read from the stored settings; the
// codecs take the installed one.

#include <QSet>
#include <QString>

template<typename T>
struct FhSettingKey;

struct FhImageOptions
{
    // Written TIFF files are deflated ("general/compresstiff").
    bool compressTiff = false;
    // The stored names of the FhMetadataSettings keys switched off; every
    // field is read by default.
    QSet<QString> metadataNotRead;

    // Whether the field of one of the FhMetadataSettings keys is read.
    bool readsMetadata(const FhSettingKey<bool> &key) const;

    static FhImageOptions current();
    static void setCurrent(const FhImageOptions &options);
};
