// Nodes dragged from the tour browser are placed on the shown map, image
// files dropped on a floor plan become new floor plans; over a geolocated
// floor plan an Auto Place zone places the nodes at their GPS positions.

#include "floorplandroptarget.h"

#include "fhdroppedfiles.h"
#include "fhgeometry.h"
#include "fhimagehelpers.h"
#include "fhimagereaderwriter.h"
#include "fhpanoprojectcontroller.h"
#include "floorplanwidget.h"
#include "hlvconfigpanoramafloorplans.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

namespace {
// Judges a drag by its mime data and turns the drop into floorplanAdded signals or placeMarker
// calls on the canvas. dragEnter accepts or refuses the drag and decides whether the Auto Place
// zone appears; dragMove tracks whether the pointer is over it. drop relies on the hover flag left
// by the last dragMove instead of testing its own position against the zone, so the events have to
// arrive in that order. dragLeave and drop both clear the two zone flags.
const char nodeFormat[] = "halvora/node";
const char nodesFormat[] = "halvora/nodes";

// Each brace is tested separately, so "{n1}" and "n1" both give "n1", and at most one brace goes
// from each end.
QString unbraced(QString id)
{
    if (id.startsWith(QLatin1Char('{')))
        id.remove(0, 1);
    if (id.endsWith(QLatin1Char('}')))
        id.chop(1);
    return id;
}
} // namespace

FloorplanDropTarget::FloorplanDropTarget(FloorplanWidget &canvas)
    : m_canvas(canvas)
{
    // Both icons share one size because dragMove takes the zone's hit area from the first of them,
    // whichever is shown.
    m_autoPlaceIcons[0] = QImage(140, 100, QImage::Format_ARGB32_Premultiplied);
    m_autoPlaceIcons[1] = QImage(140, 100, QImage::Format_ARGB32_Premultiplied);
    autoPlaceIcons(m_autoPlaceIcons[0], m_autoPlaceIcons[1]);
}

QStringList FloorplanDropTarget::draggedNodeIds(const QMimeData *mime) const
{
    QStringList ids;
    if (mime->hasFormat(QLatin1String(nodesFormat))) {
        const QString text = QString::fromLatin1(mime->data(QLatin1String(nodesFormat)));
        for (const QString &part : text.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            ids << unbraced(part);
    } else if (mime->hasFormat(QLatin1String(nodeFormat))) {
        const QString text = QString::fromLatin1(mime->data(QLatin1String(nodeFormat)));
        // The first and last characters go without a test for braces, so the single form must come
        // wrapped: "{n1}" has 4 characters and mid(1, 2) gives "n1".
        const QString id = text.mid(1, text.size() - 2);
        if (!id.isEmpty())
            ids << id;
    }
    return ids;
}

void FloorplanDropTarget::dragEnter(QDragEnterEvent *event)
{
    if (m_canvas.toolMode() == MapToolMode::Measure || m_canvas.toolMode() == MapToolMode::Landmark
        || m_canvas.toolMode() == MapToolMode::Geolocate) {
        event->ignore();
        return;
    }
    const QMimeData *mime = event->mimeData();
    const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    if (mime->hasUrls()) {
        // A floor plan is an image file on this computer; addresses are left out.
        const QString first = droppedLocalFiles(mime).value(0);
        // The first local file alone decides here; drop tests each file by itself.
        if (floorplan && !first.isEmpty()) {
            const QString suffix = QFileInfo(first).suffix().toLower();
            if (supportedImageSuffixes().contains(suffix))
                event->acceptProposedAction();
        }
        return;
    }
    const bool shown = (floorplan && m_canvas.floorplanImage() && !m_canvas.floorplanImage()->isEmpty())
        || m_canvas.displayKind() == CanvasDisplayKind::WebMap;
    if (!shown || !(mime->hasFormat(QLatin1String(nodesFormat)) || mime->hasFormat(QLatin1String(nodeFormat))))
        return;
    const QStringList ids = draggedNodeIds(mime);
    if (ids.isEmpty())
        return;
    if (floorplan && m_canvas.floorplanHasGeoReference()) {
        const HlvPanoramaProjectSPtr p = m_canvas.project();
        // One node that is missing or has no GPS position keeps the zone away for the whole drag:
        // with two located nodes out of three, all ends up false and the drop goes by the pointer.
        bool all = p != nullptr;
        for (const QString &id : ids) {
            const FhPanoramaNodeSPtr node = p ? p->nodeById(id) : FhPanoramaNodeSPtr();
            all = all && node && node->hasGeoLocation();
        }
        if (all) {
            m_autoPlaceZoneShown = true;
            m_canvas.update();
        }
    }
    event->setDropAction(Qt::LinkAction);
    // accept() keeps the link action just set; acceptProposedAction() would put the proposed
    // action back.
    event->accept();
}

void FloorplanDropTarget::dragMove(QDragMoveEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasUrls()) {
        event->acceptProposedAction();
        return;
    }
    if (!mime->hasFormat(QLatin1String(nodeFormat)) && !mime->hasFormat(QLatin1String(nodesFormat)))
        return;
    const QPoint pos = event->position().toPoint();
    const int zw = m_autoPlaceIcons[0].width(), zh = m_autoPlaceIcons[0].height();
    // The zone is the top right corner, borders excluded: on a canvas 800 wide with icons of 140
    // by 100 it covers x 661 to 799 and y 1 to 99. It counts only while shown.
    const bool hovered = m_autoPlaceZoneShown && pos.x() > m_canvas.width() - zw && pos.x() < m_canvas.width()
        && pos.y() > 0 && pos.y() < zh;
    if (hovered != m_autoPlaceZoneHovered) {
        m_autoPlaceZoneHovered = hovered;
        m_canvas.update();
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
}

void FloorplanDropTarget::dragLeave()
{
    m_autoPlaceZoneShown = m_autoPlaceZoneHovered = false;
    m_canvas.update();
}

void FloorplanDropTarget::drop(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const QPoint pos = event->position().toPoint();
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    const QSharedPointer<FhPanoProjectController> c = m_canvas.controller();
    // Turns a node's GPS position into floor plan coordinates. The size comes from the loaded
    // image, or from the map's record while no image is there. Callers must first check that a
    // current map exists and that the node has a position.
    auto geoPoint = [this](const FhPanoramaNodeSPtr &node) {
        FhFloorplanGeoReference geo;
        geo.width = m_canvas.floorplanImage() && !m_canvas.floorplanImage()->isEmpty()
            ? m_canvas.floorplanImage()->width()
            : m_canvas.currentMap()->imageWidth();
        geo.height = m_canvas.floorplanImage() && !m_canvas.floorplanImage()->isEmpty()
            ? m_canvas.floorplanImage()->height()
            : m_canvas.currentMap()->imageHeight();
        geo.latitude = m_canvas.currentMap()->floorplanLatitude();
        geo.longitude = m_canvas.currentMap()->floorplanLongitude();
        geo.scale = m_canvas.currentMap()->floorplanScale();
        geo.north = m_canvas.currentMap()->floorplanNorth();
        const FhGeoPosition position = node->geoLocation();
        return geoToFloorplan(position.latitude(), position.longitude(), geo);
    };
    if (mime->hasUrls()) {
        QStringList suffixes = supportedImageSuffixes();
        suffixes << QStringLiteral("gif");
        for (const QString &path : droppedLocalFiles(mime)) {
            const QFileInfo file(path);
            if (file.exists() && suffixes.contains(file.suffix().toLower()))
                emit m_canvas.floorplanAdded(file.absoluteFilePath());
        }
    } else if (mime->hasFormat(QLatin1String(nodesFormat)) && p && c) {
        const QStringList ids = draggedNodeIds(mime);
        c->slotBeginUndoMacro(FloorplanWidget::tr("Place Nodes on Map"));
        if (m_autoPlaceZoneHovered && m_canvas.currentMap()) {
            for (const QString &id : ids) {
                const FhPanoramaNodeSPtr node = p->nodeById(id);
                if (!node || !node->hasGeoLocation())
                    continue;
                const QPointF at = geoPoint(node);
                m_canvas.placeMarker(at.x(), at.y(), id, true);
            }
        } else {
            for (int i = 0; i < ids.size(); ++i)
                m_canvas.placeMarker(pos.x() + 30 * i, pos.y(), ids.at(i), false);
        }
        c->slotEndUndoMacro();
    } else if (mime->hasFormat(QLatin1String(nodeFormat)) && p) {
        const QStringList ids = draggedNodeIds(mime);
        const FhPanoramaNodeSPtr node = ids.isEmpty() ? FhPanoramaNodeSPtr() : p->nodeById(ids.first());
        // If one of these conditions fails, the node still lands at the pointer.
        if (node && m_autoPlaceZoneHovered && node->hasGeoLocation() && m_canvas.currentMap() && c) {
            c->slotBeginUndoMacro(FloorplanWidget::tr("Place Node on Map"));
            const QPointF at = geoPoint(node);
            m_canvas.placeMarker(at.x(), at.y(), ids.first(), true);
            c->slotEndUndoMacro();
        } else if (!ids.isEmpty()) {
            m_canvas.placeMarker(pos.x(), pos.y(), ids.first(), false);
        }
    }
    event->acceptProposedAction();
    // Cleared only now, because the placing above reads the hover flag.
    m_autoPlaceZoneShown = m_autoPlaceZoneHovered = false;
    m_canvas.update();
}
