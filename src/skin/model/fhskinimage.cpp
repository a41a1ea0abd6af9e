/*
 * Keeps a skin picture as encoded bytes, as a decoded image, or both, and decodes when asked. A
 * decoded picture, once set, wins over the bytes in every method that reads pixels or the size.
 * The bytes held for decoding are separate from the public data, which is filled when the format
 * may be kept as it is and is what encodedData() hands out first. The size and the last shown
 * rendering are cached, so replacing the picture has to reset both.
 */
#include "fhskinimage.h"

#include "fhinputfile.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinfunctions.h"

#include <QBuffer>
#include <QImageReader>
#include <QFileInfo>

// Pictures of skin elements: the image record (decoding, format detection,
// encoding), node image previews rendered by the project, the rasterising
// of vector images, and the image formats a skin accepts and keeps.

namespace {

QString sniffFormat(const QByteArray &bytes)
{
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    if (bytes.startsWith(png))
        return QStringLiteral("png");
    // RIFF is a general container; four bytes of length follow, and the content type starts at
    // offset 8.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (bytes.startsWith("\xff\xd8"))
        return QStringLiteral("jpg");
    return QStringLiteral("png");
}

} // namespace

void FhSkinImage::assign(const FhSkinImage &other)
{
    *this = other;
}

QByteArray FhSkinImage::encodedData() const
{
    // Returning the kept bytes avoids encoding again, which would cost quality with formats such
    // as JPEG.
    if (!data.isEmpty())
        return data;
    const QImage picture = image();
    QByteArray encoded;
    if (picture.isNull())
        return encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return encoded;
}

bool FhSkinImage::loadFile(const QString &fileName)
{
    QByteArray bytes;
    // A failed read returns before anything is changed, so the earlier picture stays.
    if (!FhInputFile::read(fileName, FhInputFile::Kind::Skin, &bytes))
        return false;
    loadFromData(bytes, fileName);
    return true;
}

void FhSkinImage::loadFromData(const QByteArray &bytes, const QString &name)
{
    m_encoded = bytes;
    m_picture = QImage();
    m_shown = QImage();
    m_shownFor = QSize();
    m_size = QSize();
    data = bytes;
    // A given name decides by its suffix alone, without a look at the bytes: "Photo.PNG" gives
    // "png".
    format = name.isEmpty() ? sniffFormat(bytes) : QFileInfo(name).suffix().toLower();
    // Other formats are still decoded from m_encoded, but with data empty encodedData() writes
    // them as PNG, which format has to match.
    if (!skinImagePassThroughFormats().contains(format)) {
        format = QStringLiteral("png");
        data.clear();
    }
}

void FhSkinImage::setImage(const QImage &newImage)
{
    setPicture(newImage);
    // Old bytes left here or in data would survive beside the new picture, and encodedData() would
    // return the old one.
    m_encoded.clear();
    format = QStringLiteral("png");
    data.clear();
}

void FhSkinImage::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_shown = QImage();
    m_shownFor = QSize();
    m_size = QSize();
}

QImage FhSkinImage::image() const
{
    if (!m_picture.isNull() || m_encoded.isEmpty())
        return m_picture;
    // The result is not stored, so each call decodes at full size again.
    return QImage::fromData(m_encoded);
}

QImage FhSkinImage::shownImage(const QSize &size) const
{
    if (!m_picture.isNull() || m_encoded.isEmpty())
        return m_picture;
    // One rendering is kept; asking for another size replaces it.
    if (!m_shown.isNull() && m_shownFor == size)
        return m_shown;
    m_shown = decodedAt(size);
    m_shownFor = size;
    return m_shown;
}

QImage FhSkinImage::decodedAt(const QSize &size) const
{
    if (!m_picture.isNull() || m_encoded.isEmpty())
        return m_picture;
    QBuffer buffer;
    buffer.setData(m_encoded);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // For a picture of 4000 x 2000, a request for 1000 x 500 is decoded at that size, while 8000 x
    // 4000 or an empty size gives the full picture.
    const QSize full = reader.size();
    // Never larger than the picture: shown larger, the painter scales it.
    if (full.isValid() && size.isValid() && !size.isEmpty() && (size.width() < full.width() || size.height() < full.height()))
        reader.setScaledSize(size.boundedTo(full));
    return reader.read();
}

QSize FhSkinImage::size() const
{
    if (!m_picture.isNull() || m_encoded.isEmpty())
        return m_picture.size();
    if (!m_size.isValid()) {
        QBuffer buffer;
        buffer.setData(m_encoded);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        m_size = reader.size();
        // A reader that cannot tell from the header decodes to know.
        if (!m_size.isValid())
            m_size = reader.read().size();
        // QSize(0, 0) counts as valid, unlike a default QSize, so an unreadable picture is not
        // decoded again on the next call.
        if (!m_size.isValid())
            m_size = QSize(0, 0);
    }
    return m_size;
}

bool FhSkinImage::samePicture(const FhSkinImage &other) const
{
    // Equal bytes settle it without decoding. Otherwise the sizes are compared first, since
    // image() may have to decode both pictures in full.
    if (m_picture.isNull() && other.m_picture.isNull() && m_encoded == other.m_encoded)
        return true;
    return size() == other.size() && image() == other.image();
}

QString FhSkinImage::mimeType() const
{
    // The registered type is image/jpeg, so "jpg" cannot simply be appended as "png" or "webp"
    // can.
    if (format == QLatin1StringView("jpg"))
        return QStringLiteral("image/jpeg");
    return QStringLiteral("image/") + format;
}
