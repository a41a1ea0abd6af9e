// Skin XML of the picture kinds: images, buttons, node images, vector
// images and Lottie animations, with their assets as archive entries or
// base64 text.

#include "hlvconfigskinelement.h"
#include "skin.h"
#include "skinelementimage.h"
#include "skinfiletexts.h"
#include "skinfunctions.h"
#include "skinvocabulary.h"
#include "skinxmlio.h"

#include "fhenumtables.h"

using namespace SkinXmlIo;

namespace {

QString entryName(const char *pattern, const QString &baseName)
{
    return QString::fromLatin1(pattern).arg(baseName);
}

// Both values go in through one arg call, so a base name that itself holds text like %2 is not
// expanded again, as it would be with two chained calls.
QString entryName(const char *pattern, const QString &baseName, const QString &format)
{
    return QString::fromLatin1(pattern).arg(baseName, format);
}

void writeImage(HlvConfigSkinElement *node, const char *key, SkinZipArchive *archive, const char *pattern,
                const QString &baseName, const FhSkinImage &image)
{
    // The entry's suffix comes from the record's format and the content from encodedData, so the
    // two have to agree. The record keeps them paired by falling back to png whenever it drops the
    // original bytes.
    writeAsset(node, key, archive, entryName(pattern, baseName, image.format), image.encodedData());
}

void readImage(HlvConfigSkinElement *node, const char *key, SkinZipArchive *archive, FhSkinImage &image)
{
    // The name handed back by readAsset decides the format in loadFromData; when it is empty, the
    // format is detected from the bytes. If nothing could be read, the record keeps what it had.
    QByteArray bytes;
    QString name;
    if (readAsset(node, key, archive, bytes, name))
        image.loadFromData(bytes, name);
}

void readBytes(HlvConfigSkinElement *node, const char *key, SkinZipArchive *archive, QByteArray &target)
{
    // Reading goes through a local array, so the target changes only when readAsset succeeds. The
    // name is not needed, because these assets are kept as plain bytes.
    QByteArray bytes;
    QString name;
    if (readAsset(node, key, archive, bytes, name))
        target = bytes;
}

// The picture records of a button, made complete if a copy lacks one.
FhSkinImage &imageAt(QList<FhSkinImageSPtr> &images, int index)
{
    // Asking for index 2 of an empty list appends three separate records, so the lower places
    // exist as well.
    while (images.size() <= index)
        images.append(FhSkinImageSPtr::create());
    return *images[index];
}

} // namespace

// ---- images and buttons ---------------------------------------------------

void SkinElementImage::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // The counter must be copied before the base call, which raises it for this element and for
    // its children. A negative value means that no asset is written: with -1 the base call leaves
    // at least 0 behind, so a test of the counter afterwards would write the picture after all.
    const int entryCounter = counter;
    SkinElementResizable::save(node, archive, counter);
    // The base layers have already put their own kind under the same key, so this has to come
    // after the base call for the most derived kind to remain.
    writeElementKind(node, SkinKind::Image);
    node->setFirstFrame(firstFrame);
    if (entryCounter >= 0)
        writeImage(node, "image", archive, SkinFileTexts::imageEntry, fileBaseName, imageAt(images, 0));
    node->setQuality(quality);
    node->setImageFormat(imageFormat);
    node->setAltText(altText);
    node->setLazyLoading(lazyLoading);
    // The source file is noted even when the picture itself was left out, so it lies outside the
    // counter test.
    node->setImageNormalSourceFile(imageAt(images, 0).sourceFile);
}

void SkinElementImage::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    firstFrame = node->firstFrame();
    readImage(node, "image", archive, imageAt(images, 0));
    quality = node->quality();
    imageFormat = node->imageFormat();
    altText = node->altText();
    lazyLoading = node->lazyLoading();
    // Decoding does not touch sourceFile, so it is restored from its own key.
    imageAt(images, 0).sourceFile = node->imageNormalSourceFile();
}

void SkinElementButton::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // The image layer takes its own copy, but its base call moves the shared counter on, so the
    // button needs the starting value too.
    const int entryCounter = counter;
    SkinElementImage::save(node, archive, counter);
    writeElementKind(node, SkinKind::Button);
    // These two calls also make sure that the list holds three records, which the direct accesses
    // to places 1 and 2 below rely on.
    node->setImageOverSourceFile(imageAt(images, 1).sourceFile);
    node->setImageActiveSourceFile(imageAt(images, 2).sourceFile);
    if (entryCounter < 0)
        return;
    // The over and active pictures are optional and get an entry only when they hold an image,
    // whereas the image layer writes the normal one without such a test.
    if (!images[1]->image.isNull())
        writeImage(node, "imageover", archive, SkinFileTexts::overImageEntry, fileBaseName, *images[1]);
    if (!images[2]->image.isNull())
        writeImage(node, "imageactive", archive, SkinFileTexts::activeImageEntry, fileBaseName, *images[2]);
}

void SkinElementButton::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementImage::load(node, archive);
    imageAt(images, 1).sourceFile = node->imageOverSourceFile();
    imageAt(images, 2).sourceFile = node->imageActiveSourceFile();
    // A button without these keys keeps its two records as they are, which for a new element means
    // no over or active picture.
    readImage(node, "imageover", archive, imageAt(images, 1));
    readImage(node, "imageactive", archive, imageAt(images, 2));
}

// ---- node images ----------------------------------------------------------

// The picture is rendered from the tour, so no image key and no entry.
void SkinElementNodeImage::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    // This kind builds on the resizable layer and not on the image layer, so the fields it shares
    // with images are written here once more.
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
    // The angles are written whatever view is chosen, so a specific view is not lost while the
    // default one is in use.
    node->setNodeImagePan(nodeImagePan);
    node->setNodeImageTilt(nodeImageTilt);
    node->setNodeImageRoll(nodeImageRoll);
    node->setNodeImageFov(nodeImageFov);
    node->setTimestamp(timestamp);
}

void SkinElementNodeImage::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    // The skin's version decides how the view is read, so without a skin the method stops before
    // the base layer and nothing is loaded.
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
    // From version 4 on the view is a keyword; earlier files hold a flag, where true becomes 0 and
    // false becomes 2. The value 1 therefore cannot come from an old file.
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
    // This comes last because the preview request is built from the node id, view, angles and size
    // read above.
    updatePreview();
}

// ---- vector images --------------------------------------------------------

void SkinElementSvg::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    const int entryCounter = counter;
    SkinElementResizable::save(node, archive, counter);
    writeElementKind(node, SkinKind::Svg);
    node->setFirstFrame(firstFrame);
    node->setAltText(altText);
    // The source file names are stored before the early return, so they are kept even when the
    // drawings are left out.
    node->setImageNormalSourceFile(imageNormalSourceFile);
    node->setImageOverSourceFile(imageOverSourceFile);
    node->setImageActiveSourceFile(imageActiveSourceFile);
    if (entryCounter < 0)
        return;
    // The normal drawing is written even when it is empty; the over and active ones only when they
    // hold bytes.
    writeAsset(node, "image", archive, entryName(SkinFileTexts::svgEntry, fileBaseName), svgNormal);
    if (!svgOver.isEmpty())
        writeAsset(node, "imageover", archive, entryName(SkinFileTexts::overSvgEntry, fileBaseName), svgOver);
    if (!svgActive.isEmpty())
        writeAsset(node, "imageactive", archive, entryName(SkinFileTexts::activeSvgEntry, fileBaseName), svgActive);
}

void SkinElementSvg::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    firstFrame = node->firstFrame();
    altText = node->altText();
    imageNormalSourceFile = node->imageNormalSourceFile();
    imageOverSourceFile = node->imageOverSourceFile();
    imageActiveSourceFile = node->imageActiveSourceFile();
    // Only the SVG bytes are read here. The rendered pictures come from updateImages, which this
    // method does not call.
    readBytes(node, "image", archive, svgNormal);
    readBytes(node, "imageover", archive, svgOver);
    readBytes(node, "imageactive", archive, svgActive);
}

// ---- Lottie animations ----------------------------------------------------

void SkinElementLottie::save(HlvConfigSkinElement *node, SkinZipArchive *archive, int &counter)
{
    const int entryCounter = counter;
    SkinElementResizable::save(node, archive, counter);
    // This tests the copy because the base call has already raised the counter.
    if (entryCounter >= 0)
        writeAsset(node, "lottiefile", archive, entryName(SkinFileTexts::lottieEntry, fileBaseName), lottieData);
    writeElementKind(node, SkinKind::Lottie);
    node->setLottieSourceFile(lottieSourceFile);
    writeKeyword(node, "lottiehoveraction", SkinEnum::LottieHoverAction, lottieHoverAction);
    node->setLottieAutoPlay(lottieAutoPlay);
    node->setLottieLoop(lottieLoop);
    node->setLottieBackground(lottieBackground);
    node->setLottieBackwards(lottieBackwards);
    node->setLottieSpeed(lottieSpeed);
    writeKeyword(node, "lottiescaling", SkinEnum::ScalingMode, lottieScaling);
    node->setLottieAlignment(lottieAlignment);
}

void SkinElementLottie::load(HlvConfigSkinElement *node, SkinZipArchive *archive)
{
    SkinElementResizable::load(node, archive);
    readBytes(node, "lottiefile", archive, lottieData);
    lottieSourceFile = node->lottieSourceFile();
    lottieHoverAction = readKeyword(node, "lottiehoveraction", SkinEnum::LottieHoverAction, "none", 0);
    lottieAutoPlay = node->lottieAutoPlay();
    lottieLoop = node->lottieLoop();
    lottieBackground = node->lottieBackground();
    lottieBackwards = node->lottieBackwards();
    lottieSpeed = node->lottieSpeed();
    // The scaling falls back to 1, the number passed along with "min", and not to 0 as the hover
    // action does.
    lottieScaling = readKeyword(node, "lottiescaling", SkinEnum::ScalingMode, "min", 1);
    lottieAlignment = node->lottieAlignment();
}
