/*
 * Supplies what is particular to sounds, such as the element kind, dialog texts and file filter,
 * through overrides of FhPinnedFileTool.
 */
#include "fhsoundtool.h"

#include "fhpanoramaviewer.h"
#include "fhproject.h"

PanoViewerTool FhSoundTool::id() const
{
    return ToolSounds;
}

QString FhSoundTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_Sounds.png");
}

QString FhSoundTool::label() const
{
    return FhPanoramaViewer::tr("Sounds (%1)");
}

int FhSoundTool::elementKind() const
{
    return PanoramaElementSound;
}

QString FhSoundTool::dialogCaption() const
{
    return FhPanoramaViewer::tr("Select Sound File");
}

QString FhSoundTool::dialogFilter() const
{
    // The filter comes from FhSoundFile, so the accepted formats are not listed here.
    return FhSoundFile::fileDialogFilter();
}

QString FhSoundTool::undoText() const
{
    return FhPanoramaViewer::tr("Create Sound");
}
