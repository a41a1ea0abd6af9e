#pragma once
// FhHtmlNodeImageInfo: the image facts of a node as the HTML5 writer needs
// them, read from the node's own panorama image. Stateless; one shared
// instance serves every writer.

#include "fhxmlnodeimageinfo.h"

class FhHtmlNodeImageInfo : public FhXmlNodeImageInfo
{
public:
    static const FhHtmlNodeImageInfo *instance();

    int panoramaType(const FhPanoramaNodeSPtr &node) const override;
    QSize imageSize(const FhPanoramaNodeSPtr &node) const override;
    int optimalCubeFaceSize(const FhPanoramaNodeSPtr &node) const override;
};
