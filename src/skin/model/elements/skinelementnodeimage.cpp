#include "skinelementnodeimage.h"

#include "fhenumtables.h"
#include "fhinputfile.h"
#include "fhskinimage.h"
#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinfunctions.h"
#include "skinnodepreview.h"
#include "skinnodepreviewrequest.h"
#include "skinprojectnodepreview.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

using namespace SkinXmlIo;

SkinElementNodeImage::SkinElementNodeImage(SkinSPtr skin)
    : SkinElementImage(skin)
{
    // Decoded once per process; every new node image shares the picture.
    images[0]->setPicture(placeholderImage());
    images[0]->format = QStringLiteral("png");
}

SkinElementNodeImage::SkinElementNodeImage(const SkinElementNodeImage &other)
    : SkinElementImage(other)
    , nodeImageNodeId(other.nodeImageNodeId)
    , nodeImageThumbnailType(other.nodeImageThumbnailType)
    , nodeImageView(other.nodeImageView)
    , nodeImagePan(other.nodeImagePan)
    , nodeImageTilt(other.nodeImageTilt)
    , nodeImageRoll(other.nodeImageRoll)
    , nodeImageFov(other.nodeImageFov)
    , timestamp(other.timestamp)
{
}

SkinElementNodeImage::~SkinElementNodeImage() = default;

int SkinElementNodeImage::kind() const
{
    return SkinKind::NodeImage;
}

// Skin XML of the picture kinds: images, buttons, node images, vector
// images and Lottie animations, with their assets as archive entries or
// base64 text.

// The picture is rendered from the tour, so no image key and no entry.
void SkinElementNodeImage::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::NodeImage);
    node->setFirstFrame(firstFrame);
    node->setQuality(quality);
    node->setImageFormat(imageFormat);
    node->setAltText(altText);
    node->setLazyLoading(lazyLoading);
    node->setNodeImageNodeId(nodeImageNodeId);
    node->setString("nodeimagethumbnailtype", thumbnailTypeKeyword(nodeImageThumbnailType));
    writeKeyword(node, "nodeimageview", SkinEnum::NodeImageView, nodeImageView);
    node->setNodeImagePan(nodeImagePan);
    node->setNodeImageTilt(nodeImageTilt);
    node->setNodeImageRoll(nodeImageRoll);
    node->setNodeImageFov(nodeImageFov);
    node->setTimestamp(timestamp);
}

void SkinElementNodeImage::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    const SkinSPtr s = skinPointer();
    if (!s)
        return;
    SkinElementResizable::load(node, archive);
    firstFrame = node->firstFrame();
    quality = node->quality();
    imageFormat = node->imageFormat();
    altText = node->altText();
    lazyLoading = node->lazyLoading();
    nodeImageNodeId = node->nodeImageNodeId();
    nodeImageThumbnailType = node->nodeImageThumbnailType();
    if (s->version >= 4)
        nodeImageView = readKeyword(node, "nodeimageview", SkinEnum::NodeImageView, "default", 0);
    else
        nodeImageView = node->nodeImageDefaultView() ? 0 : 2; // "default" or "specific"
    nodeImagePan = node->nodeImagePan();
    nodeImageTilt = node->nodeImageTilt();
    nodeImageRoll = node->nodeImageRoll();
    nodeImageFov = node->nodeImageFov();
    // A node image never stamped stays so: the epoch's start is only what
    // an absent stamp reads as.
    timestamp = node->getString(QByteArrayLiteral("timestamp")).isEmpty() ? QDateTime() : node->timestamp();
    updatePreview();
}

// Pictures of skin elements: the image record (decoding, format detection,
// encoding), node image previews rendered by the project, the rasterising
// of vector images, and the image formats a skin accepts and keeps.

namespace {

SkinNodePreviewRenderer &previewRenderer()
{
    static SkinNodePreviewRenderer renderer;
    return renderer;
}

} // namespace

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
    previewRenderer() = std::move(renderer);
}

void SkinElementNodeImage::updatePreview()
{
    const SkinSPtr s = skinPointer();
    if (!s)
        return;
    const QSharedPointer<QObject> owner = s->owner.toStrongRef();
    QImage preview;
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
    FhSkinImage &normal = *images.first();
    normal.setPicture(preview);
    normal.format = QStringLiteral("png");
    normal.data.clear();
    thumbnailCache.clear();
    thumbnailRecords.clear();
}
