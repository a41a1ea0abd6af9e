/*
 * Supplies what sets images apart from other pinned files: tool id, icon, element kind and dialog
 * texts.
 */
#include "fhimagetool.h"

#include "fhpanoramaelement.h"
#include "fhpanoramaviewer.h"

PanoViewerTool FhImageTool::id() const
{
    return ToolImages;
}

QString FhImageTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_Images.png");
}

QString FhImageTool::label() const
{
    // The "%1" stays in the translated text; the viewer's tool tip fills in letter() there.
    return FhPanoramaViewer::tr("Images (%1)");
}

int FhImageTool::elementKind() const
{
    return PanoramaElementImage;
}

QString FhImageTool::dialogCaption() const
{
    return FhPanoramaViewer::tr("Select Image File");
}

QString FhImageTool::dialogFilter() const
{
    return FhPanoramaViewer::tr("Image Files (*.png *.jpg *.jpeg);;All Files (*.*)");
}

QString FhImageTool::undoText() const
{
    return FhPanoramaViewer::tr("Create Image");
}
