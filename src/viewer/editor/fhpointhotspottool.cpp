#include "fhpointhotspottool.h"

#include "fhgeometry.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

#include <QMouseEvent>

PanoViewerTool FhPointHotspotTool::id() const
{
    return ToolPointHotspots;
}

QString FhPointHotspotTool::iconResource() const
{
    return QStringLiteral(":/images/Tool_PointHS.png");
}

QString FhPointHotspotTool::label() const
{
    return FhPanoramaViewer::tr("Point Hotspots (%1)");
}

bool FhPointHotspotTool::ownsKind(int elementKind) const
{
    return elementKind == PanoramaElementPointHotspot;
}

bool FhPointHotspotTool::doubleClick(QMouseEvent *event, double pan, double tilt)
{
    if (linkGhostAt(int(event->position().x()), int(event->position().y())))
        return false;
    auto *hs = new FhPanoramaElementPointHotspot;
    hs->setId(m_viewer.currentNode->uniqueElementName(PanoramaElementPointHotspot));
    hs->setPan(pan);
    hs->setTilt(tilt);
    create(hs, FhPanoramaViewer::tr("Create Point Hotspot"));
    m_viewer.markDirty();
    return false;
}

bool FhPointHotspotTool::linkGhostAt(int x, int y)
{
    const HlvPanoramaProjectSPtr p = m_viewer.project.toStrongRef();
    QList<FhGhostHotspot *> &ghosts = m_viewer.ghostHotspots;
    for (int i = 0; i < ghosts.size(); ++i) {
        FhGhostHotspot *ghost = ghosts.at(i);
        if (!m_viewer.isNearScreenPoint(ghost->pan, ghost->tilt, x, y, 21.0, false, false))
            continue;
        if (m_viewer.tooltipVisible)
            m_viewer.hideTooltip();
        ghosts.removeAt(i);
        const FhPanoramaNodeSPtr target = ghost->node.toStrongRef();
        if (p && target && p->nodeById(target->nodeId())) {
            auto *hs = new FhPanoramaElementPointHotspot;
            hs->setId(m_viewer.currentNode->uniqueElementName(PanoramaElementPointHotspot));
            hs->setPan(normalizePan(ghost->pan));
            hs->setTilt(0);
            hs->setAutoPlace(true);
            hs->setLinkType(2);
            hs->setTitle(QStringLiteral("$(ut)"));
            hs->setUrl(QStringLiteral("{%1}").arg(target->nodeId()), p.data());
            hs->setTarget(QStringLiteral("$fwd"));
            create(hs, FhPanoramaViewer::tr("Create Point Hotspot"));
        }
        delete ghost;
        m_viewer.markDirty();
        return true;
    }
    return false;
}
