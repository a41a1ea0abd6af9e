/*
 * Draws polygon hotspots and edits their corners. A double click starts a polygon or ends the edit
 * under way. On an existing polygon, pressHandles looks for a corner and then for an edge under
 * the pointer: a left press grabs the corner or inserts one into the edge, a right press removes a
 * corner. Either left press leaves the corner's index, a copy of the polygon and the edit mode in
 * m_drag, from which drag moves the corner and release reports the move.
 */
#include "fhpolygonhotspottool.h"

#include "fhpanoramaelementpolyhotspot.h"
#include "fhpanoramanode.h"
#include "fhpanoramaviewer.h"
#include "hlvpanoramaproject.h"

#include <QMouseEvent>
#include <QPointF>
#include <cmath>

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
    // Any edit mode other than None counts as a drawing to be ended, so a new polygon starts only
    // from rest.
    if (m_drag.editMode != FhPanoramaViewer::None) {
        v.finishPolygon();
    } else {
        // The polygon lives in the node's list while it is drawn; finishing
        // hands it to the controller or drops it.
        auto *poly = new FhPanoramaElementPolyHotspot;
        poly->setId(v.currentNode()->uniqueElementName(PanoramaElementPolyHotspot));
        poly->addVertex(pan, tilt);
        poly->setNodeId(v.currentNode()->nodeId());
        v.currentNode()->elements().append(poly);
        m_drag.drawnPolygon = poly;
        m_drag.editMode = FhPanoramaViewer::DrawPolygon;
        if (const HlvPanoramaProjectSPtr p = v.project().toStrongRef())
            p->setActivePanoramaElement(poly, true);
        // The rubber line starts at the first corner and so has no length until the pointer moves.
        m_drag.polygonRubberPan = pan;
        m_drag.polygonRubberTilt = tilt;
    }
    v.markDirty();
    return false;
}

// ---- editing ----------------------------------------------------------------------------

bool FhPolygonHotspotTool::pressOn(FhPanoramaElement *element, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(element);
    const HlvPanoramaProjectSPtr p = v.project().toStrongRef();
    if (!poly || !p)
        return false;
    p->setActivePanoramaElement(poly, true);
    const QString target = FhPanoramaViewer::linkedNodeId(poly);
    if ((event->modifiers() & Qt::AltModifier) && poly->linkType() == 2 && p->nodeById(target))
        v.followLink(target);
    else if (event->modifiers() & Qt::ControlModifier)
        emit v.signalOpenProperties(true);
    return true;
}

bool FhPolygonHotspotTool::pressHandles(FhPanoramaElement *active, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(active);
    // The active element may belong to another node, so it has to be in the current node's list
    // before its corners are tested.
    if (!poly || !v.currentNode()->elements().contains(poly))
        return false;
    const int x = int(event->position().x()), y = int(event->position().y());
    const bool flat = v.isFlatPanorama();
    const bool left = event->button() == Qt::LeftButton;
    // A reference to the polygon's own list: removing and inserting below changes the polygon
    // directly.
    FhPanoramaVertexList &vertices = poly->vertices();
    // Corners are tested before edges, because near a corner its two edges are within reach as
    // well.
    for (int i = 0; i < vertices.size(); ++i) {
        if (!v.isNearScreenPoint(vertices.at(i)->pan, vertices.at(i)->tilt, x, y, 5.0, flat, false))
            continue;
        if (event->button() == Qt::RightButton) {
            // This right press belongs to the corner, so the context menu that would follow it is
            // held back.
            v.suppressNextContextMenu();
            // A polygon needs three corners. With four or more, one is removed; with three,
            // removing one would leave no area, so the whole polygon is deleted.
            if (vertices.size() > 3) {
                auto *copy = new FhPanoramaElementPolyHotspot(*poly);
                vertices.removeAt(i);
                emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Modify Polygon Hotspot"), copy,
                                                   poly, PolygonRemoveVertex);
                delete copy;
            } else {
                emit v.signalDeletePanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Delete Polygon Hotspot"),
                                               poly);
            }
            v.markDirty();
            return true;
        }
        if (left) {
            delete m_drag.polygonBeforeEdit;
            m_drag.polygonBeforeEdit = new FhPanoramaElementPolyHotspot(*poly);
            m_drag.editMode = FhPanoramaViewer::MovePolygonVertex;
            m_drag.dragVertexIndex = i;
            return true;
        }
    }
    if (left && vertices.size() > 1) {
        // The first pair becomes the position of a new corner; the raw pair serves to measure the
        // distance on a flat panorama.
        double mp = 0, mt = 0, rawPan = 0, rawTilt = 0;
        v.pointerPosition(x, y, false, mp, mt);
        v.screenToPanorama(x, y, false, -1, rawPan, rawTilt);
        const int n = int(vertices.size());
        // The edge runs from corner i - 1 to corner i, and the modulo closes the outline: with 4
        // corners, i = 4 tests the edge from corner 3 back to corner 0.
        for (int i = 1; i <= n; ++i) {
            const FhPanoramaVertexSPtr &a = vertices.at(i - 1);
            const FhPanoramaVertexSPtr &b = vertices.at(i % n);
            QPointF pa, pb, q;
            double tolerance = 3.0;
            // Flat panoramas are measured in panorama coordinates with a tolerance of 0.5, others
            // in screen pixels with 3. An edge with an end that cannot be projected to the screen
            // is passed over.
            if (flat) {
                pa = QPointF(a->pan, a->tilt);
                pb = QPointF(b->pan, b->tilt);
                q = QPointF(rawPan, rawTilt);
                tolerance = 0.5;
            } else {
                if (!v.panoramaToScreen(a->pan, a->tilt, false, false, pa) ||
                    !v.panoramaToScreen(b->pan, b->tilt, false, false, pb))
                    continue;
                q = QPointF(x, y);
            }
            const QPointF ab = pb - pa;
            const double len2 = QPointF::dotProduct(ab, ab);
            // Two corners on the same spot give a length of 0, which would be divided by below.
            if (len2 <= 0.0)
                continue;
            // t is the place along the edge nearest the pointer. For an edge from (0, 0) to (100,
            // 0) and the pointer at (40, 2), t is 0.4, the foot (40, 0) and the distance 2, a hit
            // on the screen. At 0 or 1 and beyond, the pointer is past the ends.
            const double t = QPointF::dotProduct(q - pa, ab) / len2;
            if (t <= 0.0 || t >= 1.0)
                continue;
            const QPointF foot = pa + t * ab;
            if (std::hypot(foot.x() - q.x(), foot.y() - q.y()) >= tolerance)
                continue;
            auto *copy = new FhPanoramaElementPolyHotspot(*poly);
            auto vertex = FhPanoramaVertexSPtr::create();
            vertex->pan = mp;
            vertex->tilt = mt;
            vertex->fov = 70.0;
            vertex->w = 0;
            // The corner goes between its neighbours; on the closing edge i equals the old count
            // and this appends. The references a and b point into the list and must not be used
            // after this.
            vertices.insert(i, vertex);
            emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Modify Polygon Hotspot"), copy,
                                               poly, PolygonAddVertex);
            delete copy;
            delete m_drag.polygonBeforeEdit;
            // Copied again after the insertion, so that the release reports the drag as a move of
            // its own, apart from the added corner.
            m_drag.polygonBeforeEdit = new FhPanoramaElementPolyHotspot(*poly);
            m_drag.editMode = FhPanoramaViewer::MovePolygonVertex;
            m_drag.dragVertexIndex = i;
            return true;
        }
    }
    return false;
}

bool FhPolygonHotspotTool::drag(FhPanoramaElement *active, QMouseEvent *event)
{
    FhPanoramaViewer &v = m_viewer;
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(active);
    // The index comes from the press, so it is checked against the list as it is now.
    if (!poly || m_drag.editMode != FhPanoramaViewer::MovePolygonVertex || m_drag.dragVertexIndex < 0 ||
        m_drag.dragVertexIndex >= poly->vertices().size())
        return false;
    double mp = 0, mt = 0;
    v.pointerPosition(int(event->position().x()), int(event->position().y()), false, mp, mt);
    poly->vertices()[m_drag.dragVertexIndex]->pan = mp;
    poly->vertices()[m_drag.dragVertexIndex]->tilt = mt;
    v.markDirty();
    return true;
}

void FhPolygonHotspotTool::release(FhPanoramaElement *active)
{
    FhPanoramaViewer &v = m_viewer;
    auto *poly = qobject_cast<FhPanoramaElementPolyHotspot *>(active);
    // The polygon already has its new shape here; the copy from the press supplies the old one.
    if (m_drag.editMode == FhPanoramaViewer::MovePolygonVertex && poly && m_drag.polygonBeforeEdit)
        emit v.signalModifyPanoramaElement(v.currentNode(), FhPanoramaViewer::tr("Modify Polygon Hotspot"),
                                           m_drag.polygonBeforeEdit, poly, PolygonMoveVertex);
}
