#include "fhpolygonhotspottool.h"

#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

PanoViewerTool FhPolygonHotspotTool::id() const
{
    return ToolPolygonHotspots;
}

QString FhPolygonHotspotTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_PolyHS.png");
}

QString FhPolygonHotspotTool::label() const
{
    return FhPanoramaViewer::tr("Polygon Hotspots (%1)");
}

bool FhPolygonHotspotTool::ownsKind(int elementKind) const
{
    return elementKind == PanoramaElementPolyHotspot;
}

bool FhPolygonHotspotTool::doubleClick(QMouseEvent *, double pan, double tilt)
{
    FhPanoramaViewer &v = m_viewer;
    if (v.editMode != FhPanoramaViewer::None) {
        v.finishPolygon();
    } else {
        // The polygon lives in the node's list while it is drawn; finishing
        // hands it to the controller or drops it.
        auto *poly = new FhPanoramaElementPolyHotspot;
        poly->setId(v.currentNode->uniqueElementName(PanoramaElementPolyHotspot));
        poly->addVertex(pan, tilt);
        poly->setNodeId(v.currentNode->nodeId());
        v.currentNode->elements().append(poly);
        v.drawnPolygon = poly;
        v.editMode = FhPanoramaViewer::DrawPolygon;
        if (const HlvPanoramaProjectSPtr p = v.project.toStrongRef())
            p->setActivePanoramaElement(poly, true);
        v.polygonRubberPan = pan;
        v.polygonRubberTilt = tilt;
    }
    v.markDirty();
    return false;
}
