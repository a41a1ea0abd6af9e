#include "fhlensflaretool.h"

#include "fhpanoramaelementpinnedlensflare.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"

PanoViewerTool FhLensflareTool::id() const
{
    return ToolLensflares;
}

QString FhLensflareTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_Lensflares.png");
}

QString FhLensflareTool::label() const
{
    return FhPanoramaViewer::tr("Lens Flares (%1)");
}

bool FhLensflareTool::ownsKind(int elementKind) const
{
    return elementKind == PanoramaElementLensflare;
}

bool FhLensflareTool::doubleClick(QMouseEvent *, double pan, double tilt)
{
    auto *flare = new FhPanoramaElementPinnedLensflare;
    flare->setId(m_viewer.currentNode->uniqueElementName(PanoramaElementLensflare));
    flare->setPan(pan);
    flare->setTilt(tilt);
    create(flare, FhPanoramaViewer::tr("Create Lens Flare"));
    m_viewer.markDirty();
    return false;
}
