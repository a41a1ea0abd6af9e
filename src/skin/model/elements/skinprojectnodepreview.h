#pragma once
// The node image previews of a skin that belongs to a project: finds the
// node by id and hands it to the renderer of the layer that can draw views
// of a panorama. Used by node image elements while no other preview
// renderer is installed. Holds no state but the installed node renderer.

#include "skinelementimage.h"
#include "skinnodepreview.h"
#include "skinnodepreviewrequest.h"

#include <QImage>
#include <QSharedPointer>

#include <functional>

class FhPanoramaNode;

class SkinProjectNodePreview
{
public:
    // Draws the requested view of a node that has an image.
    using NodeRenderer = std::function<QImage(const QSharedPointer<FhPanoramaNode> &node,
                                              const SkinNodePreviewRequest &request)>;

    // An owner that is no project gives NoProject; an unknown node or one
    // without an image gives NoNodeImage, and so does a node with an image
    // while no node renderer is installed (the built-in picture is shown
    // rather than nothing).
    static SkinNodePreview preview(QObject *owner, const SkinNodePreviewRequest &request);

    // Installed once at start-up; an empty function removes it.
    static void setNodeRenderer(NodeRenderer renderer);
};
