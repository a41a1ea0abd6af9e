#pragma once
// Node images: a preview picture of a tour node, rendered from the project
// at output time (one file per node inside templates, one for the element's
// fixed node elsewhere) and shown through an inner img node. Node images
// inside templates with the same image settings share one set of files.

#include "jsskinelementimage.h"

#include <QByteArray>
#include <QSharedPointer>

#include <functional>

class FhImage;
class FhPanoramaNode;
class HlvPanoramaProject;
class SkinElementNodeImage;
using FhImageSPtr = QSharedPointer<FhImage>;
using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;

class JsSkinElementNodeImage : public JsSkinElementImage
{
public:
    using JsSkinElementImage::JsSkinElementImage;
    ~JsSkinElementNodeImage() override;
    QStringList creationCode() const override;
    QStringList isActiveCode() const override;
    QStringList elementNodeIdCode() const override;
    bool generateNodeImages(FhProgressSPtr progress) override;
    int nodeImageSourceLevel(FhPanoramaNode &node) const override;
    // Twice the element's size, the height following the thumbnail type's rule where it has one.
    QSize imageSize() const override;
    static QSize pictureSize(const SkinElementNodeImage *element);
    // The smallest pyramid level of the node that the element's picture of
    // it, at this size, is drawn from (its own view or the node's).
    static int sourceLevelOf(FhPanoramaNode &node, const SkinElementNodeImage &element, QSize size);

    // True when both would render the same node pictures.
    bool hasSameImageSettings(const JsSkinElementNodeImage *other) const;
    // Registers the node's picture under `fileName` (relative to the output
    // folder): from the element's cache, from an up-to-date file already
    // there, or rendered; nothing for a node without an image.
    void writeNodeImage(const FhPanoramaNodeSPtr &node, const QString &fileName, FhProgressSPtr progress);
    FhImageSPtr renderImage(const FhPanoramaNodeSPtr &node, FhProgressSPtr progress);
    // Calls `write` for each node of the project in order, under the
    // "Generating Node Images" progress, until the user cancels.
    static void forEachNode(HlvPanoramaProject *project, const FhProgressSPtr &progress,
                            const std::function<void(const FhPanoramaNodeSPtr &)> &write);
    // The bytes of `path` when the record kept beside it says it was made
    // from the node's current sources and the element's settings and the
    // file still holds what was written; else empty. File times decide nothing.
    static QByteArray existingImageData(const SkinElementNodeImage *element, const FhPanoramaNodeSPtr &node,
                                        const QString &path);
    // What makes the node's picture at `path`: the node's picture files and
    // patches, the element's image settings, the levelling and start view.
    static QByteArray imageRecord(const SkinElementNodeImage *element, const FhPanoramaNode &node, const QString &path);
    // Keeps that record beside `path` for the bytes it gets.
    static void keepImageRecord(const SkinElementNodeImage *element, const FhPanoramaNode &node, const QString &path,
                                const QByteArray &bytes);

    // The emitter whose node pictures this one reuses; null when it writes its own.
    JsSkinElementNodeImage *imageSource = nullptr;

    SkinElementNodeImage *nodeImageElement() const;
    // Whether the element outside a template names a node that the project
    // has (any named node without a project), so that its picture is written.
    bool hasNode() const;
    // ".jpg" or ".png", by the element's format.
    QString imageSuffix() const;
};
