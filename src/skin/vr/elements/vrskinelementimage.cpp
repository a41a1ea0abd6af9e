#include "vrskinelementimage.h"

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
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramainput.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "hlvpanoramaproject.h"
#include "javascriptskin.h"
#include "jsskinelementnodeimage.h"
#include "skinelementimage.h"
#include "skinelementresizable.h"
#include "skinfunctions.h"
#include "skinrecords.h"
#include "vrskinbase.h"

#include <QCoreApplication>
#include <QDebug>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>

// ---- image ------------------------------------------------------------------

namespace {
// A file name for a single-quoted script string: plain names as they are,
// anything else (the folder comes from the output settings) escaped.
QString pathLiteral(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./ -]*$"));
    return plain.match(name).hasMatch() ? name : vrQuoted(name);
}
} // namespace

QString VrSkinElementImage::fileStem() const
{
    const QString folder = scope ? scope->imageFolder : QStringLiteral("images");
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + elementId();
}

bool VrSkinElementImage::hasImage(int index) const
{
    const auto *e = dynamic_cast<const SkinElementImage *>(element.data());
    const FhSkinImageSPtr slot = e ? e->images.value(index) : FhSkinImageSPtr();
    return slot && !slot->image.isNull();
}

QByteArray VrSkinElementImage::encodedImage(int index, QString *extension, QString *mimeType) const
{
    const auto *e = dynamic_cast<const SkinElementImage *>(element.data());
    const FhSkinImageSPtr slot = e ? e->images.value(index) : FhSkinImageSPtr();
    const QImage image = slot ? slot->image : QImage();
    const bool jpeg = e && e->imageFormat == 1;
    *extension = jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png");
    *mimeType = jpeg ? QStringLiteral("image/jpeg") : QStringLiteral("image/png");
    // An element without a picture still gets its lines; there is nothing to encode.
    if (image.isNull())
        return {};
    return jpeg ? qimageToJpegData(image, e->quality) : qimageToPngData(image);
}

QString VrSkinElementImage::textureLine(const QString &variable, const QByteArray &bytes, const QString &mimeType, const QString &file) const
{
    const int limit = scope && scope->owner ? scope->owner->maxInlineSize : 10000;
    if (bytes.size() < limit)
        return variable + QStringLiteral(" = loader.load(") + inlineDataUrl(QString(), bytes, mimeType).join(QLatin1Char('\n'))
            + QStringLiteral(");");
    if (scope)
        scope->addFile(file, bytes);
    // The folder comes from the output settings: a quote in it must not end the string.
    return variable + QStringLiteral(" = loader.load(basePath + '") + pathLiteral(file) + QStringLiteral("');");
}

QString VrSkinElementImage::materialOf(const QString &texture)
{
    return QStringLiteral("new THREE.MeshBasicMaterial( {map: %1, side: THREE.DoubleSide, transparent: true} );").arg(texture);
}

QStringList VrSkinElementImage::objectCode() const
{
    QString ext;
    QString mime;
    const QByteArray bytes = encodedImage(0, &ext, &mime);
    QStringList lines = imagePlaneCode();
    lines << QStringLiteral("loader = new THREE.TextureLoader();") << textureLine(QStringLiteral("texture"), bytes, mime, fileStem() + ext)
          << QStringLiteral("material = ") + materialOf(QStringLiteral("texture"))
          << QStringLiteral("material.name = '") + vrQuoted(element->id) + QStringLiteral("_material';")
          << QStringLiteral("el = new THREE.Mesh( geometry, material );");
    return lines;
}

void VrSkinElementImage::stateHandlerCode(bool hasOver, bool hasActive)
{
    const QString me = QStringLiteral("me._") + elementId();
    const auto swap = [&](const char *material) { return QStringLiteral("%1.material = %1.userData.%2;").arg(me, QLatin1StringView(material)); };
    if (hasOver) {
        addMouseOverCode(swap("materialOver"));
        addMouseOutCode(swap("materialNormal"));
    }
    if (hasActive) {
        addMouseDownCode(swap("materialActive"));
        addMouseUpCode(swap(hasOver ? "materialOver" : "materialNormal"));
    }
}

// ---- button -----------------------------------------------------------------

QStringList VrSkinElementButton::creationCode() const
{
    QStringList lines = VrSkinElementImage::creationCode();
    const QString me = QStringLiteral("me._") + elementId();
    const auto state = [&](int index, const char *texture, const char *material, const char *suffix) {
        if (!hasImage(index))
            return;
        QString ext;
        QString mime;
        const QByteArray bytes = encodedImage(index, &ext, &mime);
        const QString t = QLatin1StringView(texture);
        const QString m = QLatin1StringView(material);
        lines << textureLine(t, bytes, mime, fileStem() + QLatin1StringView(suffix) + ext)
              << QStringLiteral("%1.userData.%2 = ").arg(me, m) + materialOf(t)
              << QStringLiteral("%1.userData.%2.name = '").arg(me, m) + vrQuoted(element->id) + QStringLiteral("_%1';").arg(m);
    };
    state(1, "textureOver", "materialOver", "__o");
    state(2, "textureActive", "materialActive", "__a");
    lines << QStringLiteral("%1.userData.materialNormal = %1.material;").arg(me);
    return lines;
}

void VrSkinElementButton::eventHandlerCode()
{
    VrSkinElementImage::eventHandlerCode();
    stateHandlerCode(hasImage(1), hasImage(2));
}

// ---- SVG --------------------------------------------------------------------

QSize VrSkinElementSvg::renderSize() const
{
    // std::round rounds halves away from zero.
    return QSize(int(std::round(2.0 * double(element->pixelWidth()))), int(std::round(2.0 * double(element->pixelHeight()))));
}

QByteArray VrSkinElementSvg::renderedPng(const QByteArray &svg) const
{
    const QImage image = renderSvgImage(svg, renderSize());
    return image.isNull() ? QByteArray() : qimageToPngData(image);
}

QStringList VrSkinElementSvg::objectCode() const
{
    const auto *e = static_cast<const SkinElementSvg *>(element.data());
    QStringList lines = imagePlaneCode();
    lines << QStringLiteral("loader = new THREE.TextureLoader();")
          << textureLine(QStringLiteral("texture"), renderedPng(e->svgNormal), QStringLiteral("image/png"), fileStem() + QStringLiteral(".png"))
          << QStringLiteral("material = ") + materialOf(QStringLiteral("texture"))
          << QStringLiteral("material.name = '") + vrQuoted(element->id) + QStringLiteral("_material';")
          << QStringLiteral("el = new THREE.Mesh( geometry, material );") << QStringLiteral("el.userData.materialNormal = material;");
    return lines;
}

QStringList VrSkinElementSvg::creationCode() const
{
    const auto *e = static_cast<const SkinElementSvg *>(element.data());
    QStringList lines = VrSkinElementResizable::creationCode();
    const auto state = [&](const QByteArray &svg, const char *texture, const char *material, const char *suffix) {
        if (svg.isEmpty())
            return;
        const QString t = QLatin1StringView(texture);
        const QString m = QLatin1StringView(material);
        lines << textureLine(t, renderedPng(svg), QStringLiteral("image/png"), fileStem() + QLatin1StringView(suffix) + QStringLiteral(".png"))
              << QStringLiteral("el.userData.%1 = ").arg(m) + materialOf(t)
              << QStringLiteral("el.userData.%1.name = '").arg(m) + vrQuoted(element->id) + QStringLiteral("_%1';").arg(m);
    };
    state(e->svgOver, "textureOver", "materialOver", "__o");
    state(e->svgActive, "textureActive", "materialActive", "__a");
    return lines;
}

void VrSkinElementSvg::eventHandlerCode()
{
    const auto *e = static_cast<const SkinElementSvg *>(element.data());
    VrSkinElementImage::eventHandlerCode();
    stateHandlerCode(!e->svgOver.isEmpty(), !e->svgActive.isEmpty());
}

// ---- node image -------------------------------------------------------------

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
    if (perInstance()) {
        nodeIdLine = QStringLiteral("el.userData.fhNodeId=nodeId;");
        lines << QStringLiteral("texture = loader.load(basePath + '") + pathLiteral(fileStem() + QLatin1Char('_')) + QStringLiteral("' + nodeId + '")
                     + extension() + QStringLiteral("');");
    } else {
        const QString &nid = e->nodeImageNodeId;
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
    const QString me = QStringLiteral("me._") + elementId();
    return {me + QStringLiteral(".userData.fhIsActive=function() {"),
            QStringLiteral("\treturn player.getCurrentNode()==%1.userData.fhElementNodeId();").arg(me), QStringLiteral("}")};
}

QStringList VrSkinElementNodeImage::elementNodeIdCode() const
{
    return {QStringLiteral("el.userData.fhElementNodeId=function() {"),
            QStringLiteral("\treturn me._%1.userData.fhNodeId;").arg(elementId()), QStringLiteral("}")};
}

bool VrSkinElementNodeImage::generateNodeImages(FhProgressSPtr progress)
{
    if (!scope)
        return true;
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
    if (const FhPanoramaNodeSPtr node = project->nodeById(nodeImage()->nodeImageNodeId))
        writeNodeImage(node, fileStem() + extension(), progress);
    return true;
}

QString VrSkinElementNodeImage::cacheKey(const FhPanoramaNodeSPtr &node) const
{
    const SkinElementNodeImage *e = nodeImage();
    const QSize size = imageSize();
    const auto stamp = [](const QDateTime &t) { return t.isValid() ? QString::number(t.toMSecsSinceEpoch()) : QStringLiteral("0"); };
    QString level = QStringLiteral("0");
    QString view = QStringLiteral("0");
    if (HlvConfigPanorama *config = node->config()) {
        if (config->input())
            level = stamp(config->input()->levelTimestamp());
        if (config->viewingparameter())
            view = stamp(config->viewingparameter()->defaultViewTimestamp());
    }
    QStringList parts{node->nodeId(), QStringLiteral("vr"), QString::number(size.width()), QString::number(size.height()),
                      QString::number(e->imageFormat), QString::number(e->quality), QString::number(e->nodeImageThumbnailType),
                      QString::number(e->nodeImageView), stamp(e->timestamp), stamp(FhNodeImageLoader::lastModified(*node)), level, view,
                      // The sources themselves: a photo swapped for an older copy keeps no picture of the first.
                      QString::fromLatin1(QCryptographicHash::hash(FhOutputRecord::record(FhNodeSources::files(*node), FhNodeSources::patchLines(*node), QDir()),
                                                                   QCryptographicHash::Sha1).toHex())};
    if (e->nodeImageView != 0) {
        parts << QString::number(e->nodeImagePan) << QString::number(e->nodeImageTilt) << QString::number(e->nodeImageRoll)
              << QString::number(e->nodeImageFov);
    }
    return parts.join(QLatin1Char('\n'));
}

void VrSkinElementNodeImage::writeNodeImage(const FhPanoramaNodeSPtr &node, const QString &fileName, FhProgressSPtr progress)
{
    if (!node || !scope)
        return;
    if (node->project() && node->project()->isImageLoadingSuspended())
        return;
    if (node->isImageNull())
        return;
    SkinElementNodeImage *e = nodeImage();
    // An entry counts only while the node and the settings it was made from
    // are unchanged: the key carries their stamps.
    const QString key = cacheKey(node);
    QByteArray bytes = e->thumbnailCache.value(key);
    if (bytes.isEmpty()) {
        const QString folder = scope->outputFolder();
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
            bytes = JsSkinElementNodeImage::existingImageData(nodeImage(), node, QDir(folder).filePath(fileName));
    }
    if (bytes.isEmpty()) {
        FhNodeImageLoader::waitForImageLoaded(*node, progress);
        const QSize size = imageSize();
        // In the colours of the tiles.
        const FhImageSPtr image = FhNodeImageRenderer::inOutputColours(*node, e->nodeImageView == 0
            ? FhNodeImageRenderer::renderNodeImage(*node, e->nodeImageThumbnailType, size.width(), size.height(), true, 0, 0, 0, 70, nullptr)
            : FhNodeImageRenderer::renderNodeImage(*node, e->nodeImageThumbnailType, size.width(), size.height(), false, e->nodeImagePan,
                                                   e->nodeImageTilt, e->nodeImageRoll, e->nodeImageFov, nullptr));
        if (!image)
            return;
        if (image->pixelF(0, 0).a == 0.0f)
            qDebug() << "empty image";
        bytes = e->imageFormat == 1 ? imageToJpegData(image, e->quality) : imageToPngData(image);
        if (bytes.isEmpty())
            return;
        // Older pictures of this node are stale now.
        const QString stale = node->nodeId() + QStringLiteral("\nvr\n");
        for (auto it = e->thumbnailCache.begin(); it != e->thumbnailCache.end();) {
            if (it.key().startsWith(stale))
                it = e->thumbnailCache.erase(it);
            else
                ++it;
        }
        e->thumbnailCache.insert(key, bytes);
    }
    scope->addFile(fileName, bytes);
    const QString folder = scope->outputFolder();
    if (!folder.isEmpty() && QDir::isAbsolutePath(folder))
        JsSkinElementNodeImage::keepImageRecord(e, *node, QDir(folder).filePath(fileName), bytes);
}
