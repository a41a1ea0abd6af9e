// Node image previews drawn from the project the skin belongs to.

#include "skinprojectnodepreview.h"

#include "hlvpanoramaproject.h"

namespace {

SkinProjectNodePreview::NodeRenderer &nodeRenderer()
{
    static SkinProjectNodePreview::NodeRenderer renderer;
    return renderer;
}

} // namespace

SkinNodePreview SkinProjectNodePreview::preview(QObject *owner, const SkinNodePreviewRequest &request)
{
    SkinNodePreview result;
    const auto *project = qobject_cast<HlvPanoramaProject *>(owner);
    if (!project)
        return result;
    const FhPanoramaNodeSPtr node = project->nodeById(request.nodeId);
    result.status = SkinNodePreview::NoNodeImage;
    if (!node || node->isImageNull() || !nodeRenderer())
        return result;
    result.image = nodeRenderer()(node, request);
    // A renderer that could not draw leaves the built-in picture.
    if (!result.image.isNull())
        result.status = SkinNodePreview::Rendered;
    return result;
}

void SkinProjectNodePreview::setNodeRenderer(NodeRenderer renderer)
{
    nodeRenderer() = std::move(renderer);
}
