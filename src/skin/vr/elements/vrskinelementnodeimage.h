#pragma once
// The node image of a VR skin: a preview of a tour node, always loaded from a file
// of the output.

#include "vrskinelementimage.h"

#include <QSharedPointer>

class FhPanoramaNode;
class SkinElementNodeImage;

using FhPanoramaNodeSPtr = QSharedPointer<FhPanoramaNode>;

class VrSkinElementNodeImage : public VrSkinElementImage
{
public:
    using VrSkinElementImage::VrSkinElementImage;
    QStringList objectCode() const override;
    QStringList isActiveCode() const override;
    QStringList elementNodeIdCode() const override;
    bool generateNodeImages(FhProgressSPtr progress) override;
    int nodeImageSourceLevel(FhPanoramaNode &node) const override;

    // One picture per node when the element runs once per clone, hotspot
    // or marker look; else the one of its fixed node.
    bool perInstance() const;
    // Twice the element's width, and twice the height its thumbnail type
    // gives for that width (the element's own height where it gives none).
    QSize imageSize() const;
    QString extension() const;
    void writeNodeImage(const FhPanoramaNodeSPtr &node, const QString &fileName, FhProgressSPtr progress);
    // The key of a cached picture: the node with every stamp and setting
    // the picture depends on, so a changed node is rendered anew.
    QString cacheKey(const FhPanoramaNodeSPtr &node) const;
    SkinElementNodeImage *nodeImage() const;
};
