/*
 * Answers the pinned-file tool base class's questions for videos, such as which element kind to
 * create and which file filter, icon and texts to use.
 */
#include "fhvideotool.h"

#include "fhpanoramaelement.h"
#include "fhpanoramaviewer.h"
#include "fhvideofile.h"

PanoViewerTool FhVideoTool::id() const
{
    return ToolVideos;
}

QString FhVideoTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_Videos.png");
}

QString FhVideoTool::label() const
{
    // The %1 is returned unfilled, as a placeholder.
    return FhPanoramaViewer::tr("Videos (%1)");
}

int FhVideoTool::elementKind() const
{
    return PanoramaElementVideo;
}

QString FhVideoTool::dialogCaption() const
{
    return FhPanoramaViewer::tr("Select Video File");
}

QString FhVideoTool::dialogFilter() const
{
    return FhVideoFile::videoFilterWithAll();
}

QString FhVideoTool::undoText() const
{
    return FhPanoramaViewer::tr("Create Video");
}
