/*
 * Copies what a TIFF directory says beside its pixels into the image: colour profile, Photoshop
 * resources, XMP, EXIF and GPS directories, and the plain text tags. read() goes from the embedded
 * blocks to the directories and ends with the text tags, so a text tag has the last word on the
 * fields it sets. Tag values come through the library handle, while the EXIF and GPS directories
 * are parsed from the device, whose position is put back after each. Settings decide which text
 * fields are taken and whether GPS data is.
 */
#include "fhtiffmetadatareader.h"

#include "fhimage.h"
#include "fhimagemetadata.h"
#include "fhimagemetadataio.h"
#include "fhimageoptions.h"
#include "fhimagereaderwriter.h"
#include "fhsettingkeys.h"
#include "fhtiffifd.h"

#include <QDebug>
#include <tiffio.h>

namespace {

bool exifSetting(const FhSettingKey<bool> &key)
{
    return FhImageOptions::current().readsMetadata(key);
}

QString tagText(TIFF *handle, ttag_t tag)
{
    char *text = nullptr;
    if (!TIFFGetField(handle, tag, &text) || !text)
        return QString();
    // The library keeps owning the text, so it is copied into a QString; the bytes are taken as
    // Latin-1, which gives every byte a character.
    return cleanMetadataText(QString::fromLatin1(text).trimmed());
}

// Largest metadata block (ICC profile, Photoshop resources, XMP) that is
// kept: parsing one costs several times its size, and the other readers
// bound theirs too.
constexpr uint32_t maxMetadataBytes = 4 << 20;

// The bytes of a metadata tag; a block beyond maxMetadataBytes is left out
// with a warning that names the block and the file.
QByteArray tagBytes(TIFF *handle, ttag_t tag, const char *what, const QString &fileName)
{
    uint32_t count = 0;
    void *data = nullptr;
    if (!TIFFGetField(handle, tag, &count, &data) || !data || count < 1)
        return QByteArray();
    if (count > maxMetadataBytes) {
        qWarning().noquote() << QStringLiteral("Warning: the %1 of %2 is larger than %3 MB (%4 bytes) and is left out")
                                    .arg(QLatin1String(what),
                                         fileName.isEmpty() ? QStringLiteral("the TIFF image") : fileName)
                                    .arg(maxMetadataBytes >> 20)
                                    .arg(count);
        return QByteArray();
    }
    // A deep copy, as the data belongs to the handle and may go when that changes directory or
    // closes.
    return QByteArray(static_cast<const char *>(data), qsizetype(count));
}

bool isJpeg(const QByteArray &bytes)
{
    return bytes.size() > 2 && uchar(bytes.at(0)) == 0xFF && uchar(bytes.at(1)) == 0xD8;
}

} // namespace

FhTiffMetadataReader::FhTiffMetadataReader(FhImageReaderWriter *codec, tiff *handle, const QString &fileName)
    : m_codec(codec)
    , m_image(codec->image())
    , m_handle(handle)
    , m_sourceFileName(fileName)
{
}

void FhTiffMetadataReader::read(QIODevice *device)
{
    TIFF *handle = m_handle;
    const QByteArray profile = tagBytes(handle, TIFFTAG_ICCPROFILE, "ICC profile", m_sourceFileName);
    if (!profile.isEmpty())
        m_image->setIccProfile(profile);
    const QByteArray resources = tagBytes(handle, TIFFTAG_PHOTOSHOP, "Photoshop resources", m_sourceFileName);
    if (!resources.isEmpty())
        m_codec->readImageResources(resources);
    const QByteArray xmp = tagBytes(handle, TIFFTAG_XMLPACKET, "XMP metadata", m_sourceFileName);
    if (!xmp.isEmpty())
        FhImageMetadataIO::setXmpData(m_image, xmp);

    // The EXIF and GPS directories are read with the classic layout, which
    // BigTIFF files do not use.
    if (!TIFFIsBigTIFF(handle))
        readExifDirectories(device);

    FhImageMetadataSPtr record = m_image->metadata();
    if (!record)
        return;
    // Asked before each assignment because tagText() returns an empty string for a missing tag
    // too, and assigning that would wipe what the field already holds.
    const auto hasTag = [handle](ttag_t tag) {
        char *text = nullptr;
        return TIFFGetField(handle, tag, &text) && text;
    };
    if (hasTag(TIFFTAG_DOCUMENTNAME) && exifSetting(FhMetadataSettings::exifReadTitle))
        record->title = tagText(handle, TIFFTAG_DOCUMENTNAME);
    if (hasTag(TIFFTAG_IMAGEDESCRIPTION)) {
        const QString description = tagText(handle, TIFFTAG_IMAGEDESCRIPTION);
        // Kept whatever the setting says; the setting rules only the description field.
        record->embeddedDescription = description;
        if (exifSetting(FhMetadataSettings::exifReadDescription))
            record->description = description;
    }
    if (hasTag(TIFFTAG_ARTIST) && exifSetting(FhMetadataSettings::exifReadArtist))
        record->author = tagText(handle, TIFFTAG_ARTIST);
    if (hasTag(TIFFTAG_COPYRIGHT) && exifSetting(FhMetadataSettings::exifReadCopyright))
        record->copyright = tagText(handle, TIFFTAG_COPYRIGHT);
    if (hasTag(TIFFTAG_DATETIME) && exifSetting(FhMetadataSettings::exifReadDateTime))
        record->dateTimeText = tagText(handle, TIFFTAG_DATETIME);
}

void FhTiffMetadataReader::readExifDirectories(QIODevice *device)
{
    TIFF *handle = m_handle;
    FhImageMetadataSPtr record = m_image->metadata();
    if (!record)
        return;
    // Both directories use the byte order of the file's header, so the parser is told it before it
    // reads.
    const bool littleEndian = !TIFFIsBigEndian(handle);
    // The library writes 64 bits for this tag even in a classic file with 32-bit offsets, so the
    // variable must be that wide.
    uint64_t exifOffset = 0;
    if (TIFFGetField(handle, TIFFTAG_EXIFIFD, &exifOffset) && exifOffset > 0) {
        const qint64 back = device->pos();
        QSharedPointer<FhTiffIFD> exif(new FhTiffIFD(device));
        exif->littleEndian = littleEndian;
        if (exif->seekInside(qint64(exifOffset)) && exif->readDirectory()) {
            record->exifSubDirectory = exif;
            // A thumbnail is looked for only in the directory chained behind the EXIF one, and is
            // decoded only when it starts as a JPEG.
            if (QSharedPointer<FhTiffIFD> next = exif->nextDirectory()) {
                const QByteArray thumbnail = next->thumbnail();
                if (isJpeg(thumbnail)) {
                    FhImage preview;
                    preview.loadFromData(thumbnail);
                    // The size tells whether the thumbnail decoded: a preview is set only with
                    // both sides above zero.
                    if (preview.width() > 0 && preview.height() > 0)
                        m_image->setPreviewImage(preview.toQImage());
                }
            }
        }
        device->seek(back);
    }
    uint64_t gpsOffset = 0;
    // The setting is tested first, so with GPS reading off the directory is neither parsed nor
    // kept in the record.
    if (exifSetting(FhMetadataSettings::exifReadGps) && TIFFGetField(handle, TIFFTAG_GPSIFD, &gpsOffset)
        && gpsOffset > 0) {
        const qint64 back = device->pos();
        QSharedPointer<FhTiffIFD> gps(new FhTiffIFD(device));
        gps->littleEndian = littleEndian;
        if (gps->seekInside(qint64(gpsOffset)) && gps->readDirectory()) {
            record->gpsDirectory = gps;
            const double latitude = gps->gpsLatitude();
            const double longitude = gps->gpsLongitude();
            if (latitude != 0 && longitude != 0) {
                record->latitude = latitude;
                record->longitude = longitude;
            }
            // The heading does not depend on the position: it is taken even where no coordinates
            // were.
            if (gps->hasGpsImgDirection())
                record->heading = gps->gpsImgDirection();
        }
        device->seek(back);
    }
}
