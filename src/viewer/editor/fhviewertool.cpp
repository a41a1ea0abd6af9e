#include "fhviewertool.h"

#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

FhViewerTool::FhViewerTool(FhPanoramaViewer &viewer)
    : m_viewer(viewer)
{
}

FhViewerTool::~FhViewerTool() = default;

bool FhViewerTool::ownsKind(int) const
{
    return false;
}

void FhViewerTool::create(FhPanoramaElement *element, const QString &undoText)
{
    emit m_viewer.signalCreatePanoramaElement(m_viewer.currentNode, undoText, element, true);
    if (const HlvPanoramaProjectSPtr p = m_viewer.project.toStrongRef())
        p->setActivePanoramaElement(element, true);
}
