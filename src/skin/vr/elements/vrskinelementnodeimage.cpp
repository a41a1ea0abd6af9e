/*
 * Produces both halves of a node preview: the script lines that load a picture file, and the files
 * themselves, rendered from the nodes of the project. Both sides put the file name together from
 * fileStem, the node id where there is one picture per node, and extension, so a change on one
 * side must be made on the other. The picture comes from the element's thumbnailCache, else from
 * an earlier output, and is rendered only when neither has it. From whichever source, the bytes
 * are then registered with the scope.
 */
#include "vrskinelementnodeimage.h"

#include "fhimage.h"
#include "fhimageencoding.h"
#include "fhnodeimageloader.h"
#include "fhnodeimagerenderer.h"
#include "fhnodesources.h"
#include "fhoutputrecord.h"
#include "fhpanoramanode.h"
#include "fhprogress.h"
#include "fhskinimage.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"
#include "javascriptskin.h"
#include "jsskinelementnodeimage.h"
#include "skinelementaction.h"
#include "skinelementimage.h"
#include "skinelementlogicblock.h"
#include "skinelementlogiccondition.h"
#include "skinelementlogicexpression.h"
#include "skinelementmodifier.h"
#include "skinelementnodeimage.h"
#include "skinelementresizable.h"
#include "skinexternalfile.h"
#include "skinexternalizedcolor.h"
#include "skinexternalizedsubcolor.h"
#include "skinlocalfile.h"
#include "skinsound.h"
#include "skinvariable.h"
#include "vrskinbase.h"

#include <QCryptographicHash>
#include <QDir>
#include <cmath>

// The cast is unchecked and rests on the factory, which builds this class only for a
// SkinElementNodeImage.
SkinElementNodeImage *VrSkinElementNodeImage::nodeImage() const
{
    return static_cast<SkinElementNodeImage *>(element.data());
}

bool VrSkinElementNodeImage::perInstance() const
{
    return isInTemplate();
}

QString VrSkinElementNodeImage::extension() const
{
    // Has to agree with the choice of encoder in writeNodeImage, or the file name would not fit
    // its content.
    return nodeImage()->imageFormat == 1 ? QStringLiteral(".jpg") : QStringLiteral(".png");
}

QSize VrSkinElementNodeImage::imageSize() const
{
    return JsSkinElementNodeImage::pictureSize(nodeImage());
}

QStringList VrSkinElementNodeImage::objectCode() const
{
    const SkinElementNodeImage *e = nodeImage();
    QStringList lines = imagePlaneCode();
    lines << QStringLiteral("loader = new THREE.TextureLoader();");
    // The files are written by generateNodeImages under the same names.
    QString nodeIdLine;
    // For a stem 'images/thumb' and PNG, this branch emits basePath + 'images/thumb_' + nodeId +
    // '.png', with nodeId taken from the running script. The other branch emits the fixed name
    // 'images/thumb.png'.
    if (perInstance()) {
        nodeIdLine = QStringLiteral("el.userData.fhNodeId=nodeId;");
        lines << QStringLiteral("texture = loader.load(basePath + '") + pathLiteral(fileStem() + QLatin1Char('_')) + QStringLiteral("' + nodeId + '")
                     + extension() + QStringLiteral("');");
    } else {
        const QString &nid = e->nodeImageNodeId;
        // Cuts one character from each end, so '{node2}' becomes 'node2'. An id shorter than two
        // characters gives an empty one.
        const QString bare = nid.size() >= 2 ? nid.mid(1, nid.size() - 2) : QString();
        nodeIdLine = QStringLiteral("el.userData.fhNodeId='") + vrQuoted(bare) + QStringLiteral("';");
        lines << QStringLiteral("texture = loader.load(basePath + '") + pathLiteral(fileStem() + extension()) + QStringLiteral("');");
    }
    // The node goes on the new mesh: set before it, it would land on the
    // previous element's object (or on none).
    lines << QStringLiteral("material = ") + materialOf(QStringLiteral("texture"))
          << QStringLiteral("material.name = '") + vrQuoted(element->id) + QStringLiteral("_material';")
          << QStringLiteral("el = new THREE.Mesh( geometry, material );") << nodeIdLine;
    return lines;
}

QStringList VrSkinElementNodeImage::isActiveCode() const
{
    // The node is asked for at each call, so the answer follows the player as it moves between
    // nodes.
    const QString me = QStringLiteral("me._") + elementId();
    return {me + QStringLiteral(".userData.fhIsActive=function() {"),
            QStringLiteral("\treturn player.getCurrentNode()==%1.userData.fhElementNodeId();").arg(me), QStringLiteral("}")};
}

QStringList VrSkinElementNodeImage::elementNodeIdCode() const
{
    // The function is attached through el but reads through me._ and the element's name, because
    // el is reused for later elements by the time the function runs.
    return {QStringLiteral("el.userData.fhElementNodeId=function() {"),
            QStringLiteral("\treturn me._%1.userData.fhNodeId;").arg(elementId()), QStringLiteral("}")};
}

// The result is true on every path, also when there is no scope, project or node, so it does not
// tell whether a file was written.
bool VrSkinElementNodeImage::generateNodeImages(FhProgressSPtr progress)
{
    if (!scope)
        return true;
    // The shared pointer must outlive the raw project pointer below, since it keeps the project
    // alive during the rendering.
    const QSharedPointer<QObject> holder = scope->projectObject();
    auto *project = qobject_cast<HlvPanoramaProject *>(holder.data());
    if (!project)
        return true;
    if (perInstance()) {
        JsSkinElementNodeImage::forEachNode(project, progress, [&](const FhPanoramaNodeSPtr &node) {
            if (node)
                writeNodeImage(node, fileStem() + QLatin1Char('_') + node->nodeId() + extension(), progress);
        });
        return true;
    }
    // An id that matches no node writes no picture.
    if (const FhPanoramaNodeSPtr node = project->nodeById(nodeImage()->nodeImageNodeId))
        writeNodeImage(node, fileStem() + extension(), progress);
    return true;
}

QString VrSkinElementNodeImage::cacheKey(const FhPanoramaNodeSPtr &node) const
{
    const SkinElementNodeImage *e = nodeImage();
    const QSize size = imageSize();
    // An invalid time is written as 0, the same value that level and view keep when the node lacks
    // the configuration they come from.
    const auto stamp = [](const QDateTime &t) { return t.isValid() ? QString::number(t.toMSecsSinceEpoch()) : QStringLiteral("0"); };
    QString level = QStringLiteral("0");
    QString view = QStringLiteral("0");
    if (HlvConfigPanorama *config = node->config()) {
        if (config->input())
            level = stamp(config->input()->levelTimestamp());
        if (config->viewingparameter())
            view = stamp(config->viewingparameter()->defaultViewTimestamp());
    }
    // The order matters: the node id and 'vr', joined by line breaks, form the prefix by which
    // writeNodeImage finds the older entries of a node. Moving them or changing the separator
    // would leave stale pictures in the cache.
    QStringList parts{node->nodeId(), QStringLiteral("vr"), QString::number(size.width()), QString::number(size.height()),
                      QString::number(e->imageFormat), QString::number(e->quality), QString::number(e->nodeImageThumbnailType),
                      QString::number(e->nodeImageView), stamp(e->timestamp), stamp(FhNodeImageLoader::lastModified(*node)), level, view,
                      // The sources themselves: a photo swapped for an older copy keeps no picture of the first.
                      QString::fromLatin1(QCryptographicHash::hash(FhOutputRecord::record(FhNodeSources::files(*node), FhNodeSources::patchLines(*node), QDir()),
                                                                   QCryptographicHash::Sha1).toHex())};
    // Angles and field of view affect the picture only when the view is not 0. Leaving them out
    // otherwise means that changing them does not cause a needless new rendering.
    if (e->nodeImageView != 0) {
        parts << QString::number(e->nodeImagePan) << QString::number(e->nodeImageTilt) << QString::number(e->nodeImageRoll)
              << QString::number(e->nodeImageFov);
    }
    return parts.join(QLatin1Char('\n'));
}

// Returns -1 where this element takes no picture from the node: without a scope or project, for a
// node without an image, or for a node other than the fixed one.
int VrSkinElementNodeImage::nodeImageSourceLevel(FhPanoramaNode &node) const
{
    if (!scope)
        return -1;
    const QSharedPointer<QObject> holder = scope->projectObject();
    auto *project = qobject_cast<HlvPanoramaProject *>(holder.data());
    if (!project || node.isImageNull())
        return -1;
    // Compares addresses, not ids. If the fixed id matches no node, the null result differs from
    // every node and the answer is -1 as well.
    if (!perInstance() && project->nodeById(nodeImage()->nodeImageNodeId).data() != &node)
        return -1;
    return JsSkinElementNodeImage::sourceLevelOf(node, *nodeImage(), imageSize());
}

void VrSkinElementNodeImage::writeNodeImage(const FhPanoramaNodeSPtr &node, const QString &fileName, FhProgressSPtr progress)
{
    if (!node || !scope)
        return;
    // Without an owner there is no filter, and every node is accepted.
    if (scope->owner && !scope->owner->rendersNodeImagesOfNode(*node))
        return;
    // While image loading is suspended the method leaves without registering a file or touching
    // the cache.
    if (node->project() && node->project()->isImageLoadingSuspended())
        return;
    if (node->isImageNull())
        return;
    SkinElementNodeImage *e = nodeImage();
    // An entry counts only while the node and the settings it was made from
    // are unchanged: the key carries their stamps.
    const QString key = cacheKey(node);
    // Empty bytes stand for "not found" throughout this method, which is why an empty encoding is
    // dropped further down and not cached.
    QByteArray bytes = e->thumbnailCache.value(key);
    if (bytes.isEmpty()) {
        // An earlier output is looked for only below an absolute folder; a relative one would
        // depend on the current directory.
        const QString folder = scope->outputFolder();
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
            bytes = JsSkinElementNodeImage::existingImageData(nodeImage(), node, QDir(folder).filePath(fileName));
    }
    if (bytes.isEmpty()) {
        // View 0 ignores the element's angles and passes zeros and a field of view of 70; other
        // views pass the element's own four values.
        const QSize size = imageSize();
        // In the colours of the tiles.
        const FhImageSPtr image = FhNodeImageRenderer::inOutputColours(*node, e->nodeImageView == 0
            ? FhNodeImageRenderer::renderSmallNodeImage(*node, e->nodeImageThumbnailType, size.width(), size.height(), true, 0, 0, 0, 70, progress)
            : FhNodeImageRenderer::renderSmallNodeImage(*node, e->nodeImageThumbnailType, size.width(), size.height(), false, e->nodeImagePan,
                                                   e->nodeImageTilt, e->nodeImageRoll, e->nodeImageFov, progress));
        // A failed rendering registers no file and leaves the older cache entries in place.
        if (!image)
            return;
        // A fully transparent first pixel only causes a debug message; the picture is still
        // encoded and used.
        if (image->pixelF(0, 0).a == 0.0f)
            qDebug() << "empty image";
        bytes = e->imageFormat == 1 ? imageToJpegData(image, e->quality) : imageToPngData(image);
        if (bytes.isEmpty())
            return;
        // Older pictures of this node are stale now.
        const QString stale = node->nodeId() + QStringLiteral("\nvr\n");
        // The line break after the id keeps 'node1' from matching entries of 'node12'. The
        // iterator moves on in just one of the two branches, because erase already returns the
        // next entry.
        for (auto it = e->thumbnailCache.begin(); it != e->thumbnailCache.end();) {
            if (it.key().startsWith(stale))
                it = e->thumbnailCache.erase(it);
            else
                ++it;
        }
        // Inserted after the clean-up, which would otherwise remove this entry too, since it has
        // the same prefix.
        e->thumbnailCache.insert(key, bytes);
    }
    scope->addFile(fileName, bytes);
    const QString folder = scope->outputFolder();
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
        JsSkinElementNodeImage::keepImageRecord(e, *node, QDir(folder).filePath(fileName), bytes);
}
