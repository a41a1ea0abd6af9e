/*
 * Emits the inner img of a node image and produces the picture files it points to. The creation
 * code and generateNodeImages build the file name separately from the same folder, element id and
 * suffix, so the two must stay in step. Each picture passes through writeNodeImage, which takes
 * the bytes from memory, from a file whose record still matches, or from a fresh rendering, and
 * then registers them with the scope. The record text made by imageRecord decides whether stored
 * bytes may be reused, so whatever changes the pixels has to appear in it.
 */
#include "jsskinelementnodeimage.h"

#include "fhenumtables.h"
#include "fhimage.h"
#include "fhimageencoding.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhnodesources.h"
#include "fhoutputrecord.h"
#include "fhpanoramanode.h"
#include "fhprogress.h"
#include "fhtext.h"
#include "hlvconfigfovminmaxdefault.h"
#include "hlvconfigminmaxdefault.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"
#include "javascriptskin.h"
#include "javascriptskinbase.h"
#include "skinelementimage.h"
#include "skinelementnodeimage.h"
#include "tilesettings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

JsSkinElementNodeImage::~JsSkinElementNodeImage() = default;

// The cast is unchecked, so the emitter must belong to a SkinElementNodeImage. The pointer is not
// const even from a const method, because writeNodeImage updates the caches kept in the element.
SkinElementNodeImage *JsSkinElementNodeImage::nodeImageElement() const
{
    return static_cast<SkinElementNodeImage *>(element.data());
}

// Format 1 means JPEG and any other value PNG. writeNodeImage picks the encoder with the same
// test, so the suffix and the bytes agree.
QString JsSkinElementNodeImage::imageSuffix() const
{
    return nodeImageElement()->imageFormat == 1 ? QStringLiteral(".jpg") : QStringLiteral(".png");
}

// Alternative text and lazy loading are not compared, since they shape only the script and never
// the picture.
bool JsSkinElementNodeImage::hasSameImageSettings(const JsSkinElementNodeImage *other) const
{
    const auto *a = static_cast<const SkinElementNodeImage *>(element.data());
    const auto *b = static_cast<const SkinElementNodeImage *>(other->element.data());
    // Plain == on floats: an unordered comparison counts as different.
    if (!(a->pixelWidth() == b->pixelWidth()) || !(a->pixelHeight() == b->pixelHeight()))
        return false;
    if (a->imageFormat != b->imageFormat || a->quality != b->quality
        || a->nodeImageThumbnailType != b->nodeImageThumbnailType || a->nodeImageView != b->nodeImageView)
        return false;
    if (a->nodeImageView == 2) {
        return a->nodeImagePan == b->nodeImagePan && a->nodeImageTilt == b->nodeImageTilt
            && a->nodeImageRoll == b->nodeImageRoll && a->nodeImageFov == b->nodeImageFov;
    }
    return true;
}

QSize JsSkinElementNodeImage::imageSize() const
{
    return pictureSize(nodeImageElement());
}

// Fractions are cut off before doubling: a width of 120.7 counts as 120 and gives 240 pixels. If
// the thumbnail type yields a height of 60 for that width, the picture is 240 x 120; if it yields
// less than 1, the element's own height is used, so 80 gives 240 x 160.
QSize JsSkinElementNodeImage::pictureSize(const SkinElementNodeImage *e)
{
    const int w = int(e->pixelWidth());
    int h = thumbnailHeightForWidth(e->nodeImageThumbnailType, w);
    if (h < 1)
        h = int(e->pixelHeight());
    return QSize(2 * w, 2 * h);
}

QStringList JsSkinElementNodeImage::creationCode() const
{
    const SkinElementNodeImage *e = nodeImageElement();
    const QString id = elementId();
    const QString kind = kindKeyword();
    const QString folder = scope ? scope->imageFolder : QStringLiteral("images");
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    // The folder comes from the output settings, the node id from the user:
    // neither may end the string.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./ -]*$"));
    // Text made up only of the listed characters goes in unchanged; a quote, a backslash or an
    // accented letter sends the whole text through escapeJavaScript.
    const auto literal = [](const QString &text) { return plain.match(text).hasMatch() ? text : escapeJavaScript(text); };
    QStringList lines = JsSkinElementResizable::creationCode();
    lines << QStringLiteral("els=me._%1__img=document.createElement('img');").arg(id) << QStringLiteral("els.className='fhskin fhskin_%1';").arg(kind);
    // A picture is decorative until its alternative text names it.
    lines << QStringLiteral("els.setAttribute('alt', '');");
    if (e->lazyLoading)
        lines << QStringLiteral("els.loading = 'lazy';");
    // In a template the node is known only when the script runs, so the address is joined there
    // from basePath, a fixed part and nodeId. With an image source the fixed part carries that
    // emitter's id, because only the source writes the per-node files.
    if (isInTemplate()) {
        const QString sourceId = imageSource ? imageSource->elementId() : id;
        lines << QStringLiteral("els.setAttribute('src',basePath + \"%1\" + nodeId + \"%2\");").arg(literal(prefix + sourceId + QLatin1Char('_')), imageSuffix())
              << QStringLiteral("el.fhNodeId=nodeId;");
    } else {
        // The first and last characters are the braces around the id: "{node1}" becomes "node1",
        // the form fhElementNodeId returns and isActiveCode compares with the player's current
        // node. Anything shorter than two characters becomes empty.
        const QString nodeId = e->nodeImageNodeId.size() >= 2 ? e->nodeImageNodeId.mid(1, e->nodeImageNodeId.size() - 2) : QString();
        // Without its node no picture is written: nothing to ask for.
        if (hasNode())
            lines << QStringLiteral("els.setAttribute('src',basePath + '%1');").arg(literal(prefix + id + imageSuffix()));
        lines << QStringLiteral("el.fhNodeId='%1';").arg(literal(nodeId));
    }
    lines << QStringLiteral("hs ='';")
          << QStringLiteral("hs += 'position: absolute;top: 0px;left: 0px;width: 100%;height: 100%;-webkit-user-drag:none;pointer-events:none;%1;';")
                 .arg(innerCssStyles());
    // The radius lines belong between the start of hs and the setAttribute call that applies it.
    lines << imageBorderRadiusCode();
    lines << QStringLiteral("els.setAttribute('style', hs);") << QStringLiteral("els.className='fhskin fhskin_%1';").arg(kind)
          << QStringLiteral("els['ondragstart']=function() { return false; };") << QStringLiteral("el.appendChild(els);")
          << QStringLiteral("el.fhSubElement = els;");
    // The alternative text needs a scope to build its code; without one the empty alt attribute
    // set above remains.
    if (!e->altText.isEmpty() && scope) {
        lines << scope->altTextCode(QStringLiteral("me._") + id, escapeJavaScript(e->altText));
        lines << QStringLiteral("me._%1.fhUpdateText();").arg(id);
    }
    return lines;
}

// An id that the project does not know gives false, so creationCode leaves out the src instead of
// naming a file that is never written.
bool JsSkinElementNodeImage::hasNode() const
{
    const QString &nodeId = nodeImageElement()->nodeImageNodeId;
    if (nodeId.isEmpty())
        return false;
    // Without a project the node cannot be looked up; its name is all there is.
    const QSharedPointer<QObject> holder = scope ? scope->projectObject() : QSharedPointer<QObject>();
    // The project is a plain pointer into holder, so holder has to stay in scope as long as the
    // project is used.
    auto *project = qobject_cast<HlvPanoramaProject *>(holder.data());
    return !project || project->nodeById(nodeId);
}

QStringList JsSkinElementNodeImage::isActiveCode() const
{
    return {QStringLiteral("me._%1.fhIsActive=function() {").arg(elementId()),
            QStringLiteral("\treturn player.getCurrentNode()==this.fhElementNodeId();"), QStringLiteral("}")};
}

// Both branches of creationCode set fhNodeId, so this works inside and outside templates.
QStringList JsSkinElementNodeImage::elementNodeIdCode() const
{
    return {QStringLiteral("el.fhElementNodeId=function() {"), QStringLiteral("\treturn this.fhNodeId;"), QStringLiteral("}")};
}

// A null progress is allowed and simply means no reporting and no way to cancel. The node count is
// read once, so the callback must not add or remove nodes.
void JsSkinElementNodeImage::forEachNode(HlvPanoramaProject *project, const FhProgressSPtr &progress,
                                         const std::function<void(const FhPanoramaNodeSPtr &)> &write)
{
    const int count = project->nodeCount();
    if (progress) {
        progress->setMaximum(count);
        progress->setValue(0);
        progress->start();
    }
    for (int i = 0; i < count; ++i) {
        if (progress) {
            // Label and maximum are set again for every node, since the callback may hand the same
            // progress object to the renderer, which can change them.
            progress->setLabel(QCoreApplication::translate("htmlskin", "Generating Node Images"));
            progress->setMaximum(count);
            progress->setValue(i);
            // Cancelling is noticed between nodes only: pictures already written stay registered
            // and the current node's callback is not run.
            if (progress->isCanceled())
                break;
        }
        write(project->nodeAt(i));
    }
    if (progress)
        progress->stop();
}

// The result is true on every path, including a missing scope or project and a cancelled run, so
// it does not tell whether pictures were written.
bool JsSkinElementNodeImage::generateNodeImages(FhProgressSPtr progress)
{
    if (!scope)
        return true;
    const QSharedPointer<QObject> holder = scope->projectObject();
    auto *project = qobject_cast<HlvPanoramaProject *>(holder.data());
    if (!project)
        return true;
    const QString folder = scope->imageFolder;
    const QString prefix = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + elementId();
    if (isInTemplate() && !imageSource) {
        // For folder "images", element id "img1", node id "node2" and PNG the file is
        // "images/img1_node2.png", which is what the template's script asks for. A null node still
        // gets a name here, but writeNodeImage drops it.
        forEachNode(project, progress, [&](const FhPanoramaNodeSPtr &node) {
            writeNodeImage(node, prefix + QLatin1Char('_') + (node ? node->nodeId() : QString()) + imageSuffix(), progress);
        });
        return true;
    }
    // A fixed node needs no node id in the name: the same element outside a template writes
    // "images/img1.png". An unknown id writes nothing.
    if (const FhPanoramaNodeSPtr node = project->nodeById(nodeImageElement()->nodeImageNodeId))
        writeNodeImage(node, prefix + imageSuffix(), progress);
    return true;
}

// Returns -1 when this element draws nothing from the node: no scope, no project, no image, or a
// node it does not show. Nodes are compared by address, so the caller must pass the project's own
// object and not a copy.
int JsSkinElementNodeImage::nodeImageSourceLevel(FhPanoramaNode &node) const
{
    if (!scope)
        return -1;
    const QSharedPointer<QObject> holder = scope->projectObject();
    auto *project = qobject_cast<HlvPanoramaProject *>(holder.data());
    if (!project || node.isImageNull())
        return -1;
    // The nodes generateNodeImages writes a picture of.
    if (!(isInTemplate() && !imageSource) && project->nodeById(nodeImageElement()->nodeImageNodeId).data() != &node)
        return -1;
    return sourceLevelOf(node, *nodeImageElement(), imageSize());
}

// The arguments must match those renderImage passes for the same view setting; otherwise the level
// would be worked out for a different picture from the one drawn.
int JsSkinElementNodeImage::sourceLevelOf(FhPanoramaNode &node, const SkinElementNodeImage &e, QSize size)
{
    return e.nodeImageView == 0
               ? FhNodeImageRenderer::smallNodeImageSourceLevel(node, e.nodeImageThumbnailType, size.width(),
                                                                size.height(), true, 0, 0, 0, 70)
               : FhNodeImageRenderer::smallNodeImageSourceLevel(node, e.nodeImageThumbnailType, size.width(),
                                                                size.height(), false, e.nodeImagePan,
                                                                e.nodeImageTilt, e.nodeImageRoll, e.nodeImageFov);
}

// The checks run from cheap to costly, and each early return leaves the scope without a file for
// this node. After them the order is memory, then disk, then rendering.
void JsSkinElementNodeImage::writeNodeImage(const FhPanoramaNodeSPtr &node, const QString &fileName, FhProgressSPtr progress)
{
    if (!node || !scope)
        return;
    if (scope->owner && !scope->owner->rendersNodeImagesOfNode(*node))
        return;
    // A project opened without its images has nothing to render from.
    if (node->project() && node->project()->isImageLoadingSuspended())
        return;
    if (node->isImageNull())
        return;
    SkinElementNodeImage *e = nodeImageElement();
    const QString folder = scope->outputFolder();
    // Without an absolute output folder there is no file to compare with, so path stays empty and
    // the memory cache takes the place of the file and its record.
    const QString path =
        !folder.isEmpty() && QDir::isAbsolutePath(folder) ? QDir(folder).filePath(fileName) : QString();
    // The picture held in memory counts only while what made it is the
    // same: a photo swapped within the session makes another key.
    const QByteArray record = imageRecord(e, *node, path.isEmpty() ? fileName : path);
    const QByteArray digest = QCryptographicHash::hash(record, QCryptographicHash::Sha1);
    const QString key = node->nodeId();
    // The cache is keyed by node id alone. Size, format and view are covered by the digest, so an
    // entry made with other settings is found and then rejected.
    QByteArray bytes = e->thumbnailCache.value(key);
    // An entry filled without a record (by whoever filled the cache) counts.
    if (!bytes.isEmpty() && e->thumbnailRecords.contains(key) && e->thumbnailRecords.value(key) != digest)
        bytes.clear();
    // The disk is read only when memory gave nothing, and an empty result from either leads to
    // rendering.
    if (bytes.isEmpty() && !path.isEmpty())
        bytes = existingImageData(e, node, path);
    if (bytes.isEmpty()) {
        const FhImageSPtr image = renderImage(node, progress);
        // A failed rendering or encoding registers nothing. A stale cache entry may stay behind,
        // but its digest still differs and it is rejected again next time.
        if (!image)
            return;
        // This is only logged; a picture with a transparent top left pixel is still encoded and
        // written.
        if (image->pixelF(0, 0).a == 0.0f)
            qDebug() << "empty image";
        bytes = e->imageFormat == 1 ? imageToJpegData(image, e->quality) : imageToPngData(image);
        if (bytes.isEmpty())
            return;
    }
    // Held in memory only where no file and its record give it back: a tour
    // of many nodes held every picture of each node image element for as
    // long as its skin lived.
    if (path.isEmpty()) {
        e->thumbnailCache.insert(key, bytes);
        e->thumbnailRecords.insert(key, digest);
    } else {
        // An entry left from a run without an output folder is dropped once the picture goes to a
        // file.
        e->thumbnailCache.remove(key);
        e->thumbnailRecords.remove(key);
    }
    // Reused bytes are registered as well, so the scope gets the file whether or not it was
    // rendered in this run.
    scope->addFile(fileName, bytes);
    if (!path.isEmpty())
        keepImageRecord(e, *node, path, bytes);
}

// View 0 passes true and fixed angles, so the element's own pan, tilt, roll and field of view have
// no effect; other views pass false and those four values. The result can be null, which the
// caller checks.
FhImageSPtr JsSkinElementNodeImage::renderImage(const FhPanoramaNodeSPtr &node, FhProgressSPtr progress)
{
    const SkinElementNodeImage *e = nodeImageElement();
    const QSize size = imageSize();
    // In the colours of the tiles.
    if (e->nodeImageView == 0)
        return FhNodeImageRenderer::inOutputColours(
            *node, FhNodeImageRenderer::renderSmallNodeImage(*node, e->nodeImageThumbnailType, size.width(),
                                                             size.height(), true, 0, 0, 0, 70, progress));
    return FhNodeImageRenderer::inOutputColours(
        *node, FhNodeImageRenderer::renderSmallNodeImage(*node, e->nodeImageThumbnailType, size.width(), size.height(),
                                                         false, e->nodeImagePan, e->nodeImageTilt, e->nodeImageRoll,
                                                         e->nodeImageFov, progress));
}

// Builds the text that stands for a picture's inputs; two equal records mean the stored bytes can
// be used again. Every setting is listed whether or not the chosen format or view uses it, so
// changing the quality of a PNG also causes a new rendering. That costs time but never keeps an
// outdated picture for that setting.
QByteArray JsSkinElementNodeImage::imageRecord(const SkinElementNodeImage *element, const FhPanoramaNode &node,
                                               const QString &path)
{
    // The doubled size is recorded: an element of 120 x 80 without a thumbnail rule starts its
    // line with "node image 240x160".
    const QSize size = pictureSize(element);
    QStringList lines{QStringLiteral("node image %1x%2 format %3 quality %4 type %5 view %6 %7 %8 %9 %10")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(element->imageFormat)
                          .arg(element->quality)
                          .arg(element->nodeImageThumbnailType)
                          .arg(element->nodeImageView)
                          .arg(double(element->nodeImagePan), 0, 'g', 10)
                          .arg(double(element->nodeImageTilt), 0, 'g', 10)
                          .arg(double(element->nodeImageRoll), 0, 'g', 10)
                          .arg(double(element->nodeImageFov), 0, 'g', 10),
                      QStringLiteral("colour srgb %1").arg(TileSettings::current().convertToSrgb ? 1 : 0)};
    // A node without a configuration, input or viewing parameters just lacks those lines, and a
    // missing pan, tilt or fov is written as 0. Adding one later changes the record and so renders
    // again.
    if (HlvConfigPanorama *config = node.config()) {
        if (HlvConfigPanoramaInput *input = config->input())
            lines.append(QStringLiteral("levelling %1 %2")
                             .arg(input->levelPitch(), 0, 'g', 10)
                             .arg(input->levelRoll(), 0, 'g', 10));
        if (HlvConfigPanoramaViewingparameter *view = config->viewingparameter())
            lines.append(QStringLiteral("start view %1 %2 %3 projection %4 north %5")
                             .arg(view->pan() ? view->pan()->start() : 0.0, 0, 'g', 10)
                             .arg(view->tilt() ? view->tilt()->start() : 0.0, 0, 'g', 10)
                             .arg(view->fov() ? view->fov()->start() : 0.0, 0, 'g', 10)
                             .arg(view->projection())
                             .arg(node.panNorth(), 0, 'g', 10));
    }
    lines += FhNodeSources::patchLines(node);
    // Only the directory of path enters the record, not the file name, so checking and keeping
    // must use paths in the same folder.
    return FhOutputRecord::record(FhNodeSources::files(node), lines, QFileInfo(path).absoluteDir());
}

void JsSkinElementNodeImage::keepImageRecord(const SkinElementNodeImage *element, const FhPanoramaNode &node,
                                             const QString &path, const QByteArray &bytes)
{
    // Kept for the bytes the file gets: should their write fail, the file's
    // digest no longer matches and the picture is rendered again.
    if (!FhOutputRecord::keep(path, imageRecord(element, node, path), bytes))
        qWarning() << "Cannot keep the record of" << path;
}

QByteArray JsSkinElementNodeImage::existingImageData(const SkinElementNodeImage *element, const FhPanoramaNodeSPtr &node,
                                                     const QString &path)
{
    // Only through the record of the run that wrote it: a photo swapped for
    // another with an older time keeps no thumbnail of the first.
    if (!node || !FhOutputRecord::isCurrent(path, imageRecord(element, *node, path)))
        return {};
    QFile file(path);
    // A file that cannot be opened gives empty bytes, which writeNodeImage treats like an outdated
    // one and renders again.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
