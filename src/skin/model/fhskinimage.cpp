#include "fhskinimage.h"

#include "fhinputfile.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinfunctions.h"

#include <QBuffer>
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
    image = other.image;
    sourceFile = other.sourceFile;
    format = other.format;
    data = other.data;
}

QByteArray FhSkinImage::encodedData() const
{
    if (!data.isEmpty())
        return data;
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return encoded;
}

bool FhSkinImage::loadFile(const QString &fileName)
{
    QByteArray bytes;
    if (!FhInputFile::read(fileName, FhInputFile::Kind::Skin, &bytes))
        return false;
    loadFromData(bytes, fileName);
    return true;
}

void FhSkinImage::loadFromData(const QByteArray &bytes, const QString &name)
{
    image = QImage::fromData(bytes);
    data = bytes;
    format = name.isEmpty() ? sniffFormat(bytes) : QFileInfo(name).suffix().toLower();
    if (!skinImagePassThroughFormats().contains(format)) {
        format = QStringLiteral("png");
        data.clear();
    }
}

void FhSkinImage::setImage(const QImage &newImage)
{
    image = newImage;
    format = QStringLiteral("png");
    data.clear();
}

QString FhSkinImage::mimeType() const
{
    if (format == QLatin1StringView("jpg"))
        return QStringLiteral("image/jpeg");
    return QStringLiteral("image/") + format;
}
