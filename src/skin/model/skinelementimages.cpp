// Pictures of skin elements: the image record (decoding, format detection,
// encoding), node image previews rendered by the project, the rasterising
// of vector images, and the image formats a skin accepts and keeps.

#include "fhinputfile.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinfunctions.h"
#include "skinprojectnodepreview.h"
#include "skinrecords.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The static inside the function is built on first use, so a renderer can be set at any point of
// start-up. It is empty until then, and updatePreview takes the project's own preview instead.
SkinNodePreviewRenderer &previewRenderer()
{
    static SkinNodePreviewRenderer renderer;
    return renderer;
}

QString sniffFormat(const QByteArray &bytes)
{
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    if (bytes.startsWith(png))
        return QStringLiteral("png");
    // RIFF is a container shared with other formats such as WAV, so the tag at offset 8, behind
    // the four size bytes, is checked too.
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("webp");
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (bytes.startsWith("\xff\xd8"))
        return QStringLiteral("jpg");
    return QStringLiteral("png");
}

} // namespace

// ---- image records --------------------------------------------------------

void FhSkinImage::assign(const FhSkinImage &other)
{
    image = other.image;
    sourceFile = other.sourceFile;
    format = other.format;
    data = other.data;
}

QByteArray FhSkinImage::encodedData() const
{
    // Kept bytes are returned unchanged, so a jpg is not compressed again on saving. Otherwise the
    // pixels are encoded as PNG; a null image gives an empty array.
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
    // A failed read leaves the record as it was.
    if (!FhInputFile::read(fileName, FhInputFile::Kind::Skin, &bytes))
        return false;
    loadFromData(bytes, fileName);
    return true;
}

void FhSkinImage::loadFromData(const QByteArray &bytes, const QString &name)
{
    // Bytes that cannot be decoded give a null image, but data and format are still set from them.
    image = QImage::fromData(bytes);
    data = bytes;
    format = name.isEmpty() ? sniffFormat(bytes) : QFileInfo(name).suffix().toLower();
    // A name like "scan.tif" gives a format that is not kept: the pixels stay, the bytes are
    // dropped and encodedData later produces a PNG. The same happens to "photo.jpeg", since only
    // "jpg" is in the list.
    if (!skinImagePassThroughFormats().contains(format)) {
        format = QStringLiteral("png");
        data.clear();
    }
}

void FhSkinImage::setImage(const QImage &newImage)
{
    image = newImage;
    format = QStringLiteral("png");
    // Without this, encodedData would go on returning the bytes of the previous picture.
    data.clear();
}

QString FhSkinImage::mimeType() const
{
    if (format == QLatin1StringView("jpg"))
        return QStringLiteral("image/jpeg");
    return QStringLiteral("image/") + format;
}

QStringList skinImageFormats()
{
    return {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
            QStringLiteral("webp"), QStringLiteral("tif"), QStringLiteral("tiff")};
}

QStringList skinImagePassThroughFormats()
{
    return {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("webp")};
}

// ---- node image previews --------------------------------------------------

QString SkinElementNodeImage::placeholderPath()
{
    return QStringLiteral(":/images/emptypano.png");
}

QImage SkinElementNodeImage::placeholderImage()
{
    static const QImage placeholder(placeholderPath());
    return placeholder;
}

void SkinElementNodeImage::setPreviewRenderer(SkinNodePreviewRenderer renderer)
{
    // Passing an empty renderer brings back the project's own preview.
    previewRenderer() = std::move(renderer);
}

void SkinElementNodeImage::updatePreview()
{
    const SkinSPtr s = skinPointer();
    if (!s)
        return;
    // The strong reference keeps the owner alive while the preview is rendered.
    const QSharedPointer<QObject> owner = s->owner.toStrongRef();
    QImage preview;
    // No node id gives the placeholder. If the owner is gone, or the result is neither "no node
    // image" nor "rendered", the preview stays null and the old picture is cleared below.
    if (nodeImageNodeId.isEmpty()) {
        preview = placeholderImage();
    } else if (owner) {
        SkinNodePreviewRequest request;
        request.nodeId = nodeImageNodeId;
        request.thumbnailType = nodeImageThumbnailType;
        request.width = int(pixelWidth());
        request.height = int(pixelHeight());
        request.useDefaultView = nodeImageView == 0;
        if (!request.useDefaultView) {
            request.pan = nodeImagePan;
            request.tilt = nodeImageTilt;
            request.roll = nodeImageRoll;
            request.fov = nodeImageFov;
        }
        const SkinNodePreview result = previewRenderer() ? previewRenderer()(owner.data(), request)
                                                         : SkinProjectNodePreview::preview(owner.data(), request);
        if (result.status == SkinNodePreview::NoNodeImage)
            preview = placeholderImage();
        else if (result.status == SkinNodePreview::Rendered)
            preview = result.image;
    }
    // The list must already hold its first record here; this method does not add one.
    FhSkinImage &normal = *images.first();
    normal.image = preview;
    normal.format = QStringLiteral("png");
    normal.data.clear();
    // Both caches were filled from the previous picture, so they are emptied with it.
    thumbnailCache.clear();
    thumbnailRecords.clear();
}

// ---- vector images --------------------------------------------------------

QImage renderSvgImage(const QByteArray &svgData, const QSize &size)
{
    if (svgData.isNull())
        return QImage();
    QSvgRenderer renderer(svgData);
    QSize target = size;
    // Without a usable size the drawing is rendered at twice its natural size, so 100 x 50 becomes
    // 200 x 100.
    if (target.width() <= 0 || target.height() <= 0) {
        const QSizeF natural = renderer.defaultSize();
        target = QSize(qRound(natural.width() * 2), qRound(natural.height() * 2));
    }
    // The longer side is limited to 1024 with the aspect kept: 2000 x 500 becomes 1024 x 256. Very
    // thin sizes can shrink to a zero side, which the next test catches.
    if (target.width() > 1024 || target.height() > 1024)
        target = target.scaled(1024, 1024, Qt::KeepAspectRatio);
    if (target.isEmpty())
        return QImage();
    QImage image(target, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the drawing may not cover them all.
    image.fill(Qt::transparent);
    const QRect viewBox = renderer.viewBox();
    // A drawing without extent has no aspect to keep: it stays transparent.
    if (viewBox.width() <= 0 || viewBox.height() <= 0)
        return image;
    const double targetRatio = double(target.width()) / target.height();
    const double boxRatio = double(viewBox.width()) / viewBox.height();
    QRect into(QPoint(0, 0), target);
    if (!qFuzzyCompare(targetRatio, boxRatio)) {
        // The drawing is fitted inside the target and centred. A square view box in a 200 x 100
        // target has ratio 1 against 2, so it gets 100 x 100 and starts at x = 50.
        if (boxRatio < targetRatio)
            into.setSize(QSize(int(target.height() * boxRatio), target.height()));
        else
            into.setSize(QSize(target.width(), int(target.width() / boxRatio)));
        into.moveTo((target.width() - into.width()) / 2, (target.height() - into.height()) / 2);
    }
    QPainter painter(&image);
    renderer.render(&painter, QRectF(into));
    // The painter has to let go of the image before it is returned.
    painter.end();
    return image;
}

void SkinElementSvg::updateImages()
{
    // A default QSize is invalid, so renderSvgImage takes the natural size. A drawing with no data
    // gives a null image.
    renderedNormal = renderSvgImage(svgNormal, QSize());
    renderedOver = renderSvgImage(svgOver, QSize());
    renderedActive = renderSvgImage(svgActive, QSize());
}
