/*
 * Follows a node's pointers to its picture facts and answers with a fallback value where a pointer
 * on the way is null.
 */
#include "fhhtmlnodeimageinfo.h"

#include "fhnodeimagerenderer.h"
#include "hlvpanorama.h"

const FhHtmlNodeImageInfo *FhHtmlNodeImageInfo::instance()
{
    // Built on the first call and kept until the program ends, so callers must not delete it.
    static const FhHtmlNodeImageInfo info;
    return &info;
}

int FhHtmlNodeImageInfo::panoramaType(const FhPanoramaNodeSPtr &node) const
{
    const QSharedPointer<HlvPanorama> panorama = node ? node->panorama() : QSharedPointer<HlvPanorama>();
    return panorama ? panorama->panoramaType() : 0;
}

QSize FhHtmlNodeImageInfo::imageSize(const FhPanoramaNodeSPtr &node) const
{
    const QSharedPointer<HlvPanorama> panorama = node ? node->panorama() : QSharedPointer<HlvPanorama>();
    const FhImageSPtr image = panorama ? panorama->image() : FhImageSPtr();
    // Without an image the result is -1 by -1, an invalid size, not 0 by 0.
    return image ? QSize(image->width(), image->height()) : QSize();
}

int FhHtmlNodeImageInfo::optimalCubeFaceSize(const FhPanoramaNodeSPtr &node) const
{
    // The renderer takes a reference, so null is caught before the dereference.
    return node ? FhNodeImageRenderer::optimalCubeFaceSize(*node) : 0;
}
