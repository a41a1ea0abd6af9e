// The canvas's paint pass: floor plan image or tile mosaic, grid, radar,
// links, markers and the overlays of the pointer tools, with the pixmaps
// they are drawn from.

#include "floorplanpainter.h"
#include "fhangles.h"

#include "fhautoplaceposition.h"
#include "fhenumtables.h"
#include "fhiconpixmap.h"
#include "fhimagehelpers.h"
#include "fhimagepainter.h"
#include "fhpanoramaelementpointhotspot.h"
#include "floorplanwidget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "mapgeometry.h"
#include "mapgrid.h"
#include "tilesmanager.h"

#include <QPainter>
#include <QPixmapCache>
#include <cmath>

namespace {
using FhAngles::degToRad;

// The screen vector of a map direction (0 up, growing counter-clockwise).
QPointF direction(double degrees)
{
    // Screen y grows downwards, so 0 gives (0, -1), straight up, and 90 gives (-1, 0), to the
    // left.
    return {-std::sin(degrees * degToRad), -std::cos(degrees * degToRad)};
}

int roundAway(double v)
{
    return int(std::lround(v));
}
} // namespace

// Must run before the first paint. The sizes fix the offsets used when drawing and hit testing: a
// 38-pixel pin goes 19 left of and 38 above its tip, the 80-pixel compass 40 each way, so changing
// one means changing the other.
void FloorplanPainter::loadPixmaps()
{
    auto load = [this](const char *resource, int side, bool light) {
        QImage image(QString::fromLatin1(resource));
        if (light)
            lightenImage(image, 120);
        return iconPixmap(&m_canvas, image, QSize(side, side));
    };
    m_northPixmap = load(":/images/floorplan_north.png", 80, false);
    m_pinActiveLargePixmap = load(":/images/floorplan_pin_active.png", 38, false);
    m_pinActiveLargeLightPixmap = load(":/images/floorplan_pin_active.png", 38, true);
    m_pinActivePixmap = load(":/images/floorplan_pin_active.png", 24, false);
    m_pinActiveLightPixmap = load(":/images/floorplan_pin_active.png", 24, true);
    m_pinPixmap = load(":/images/floorplan_pin.png", 24, false);
    m_pinLightPixmap = load(":/images/floorplan_pin.png", 24, true);
    m_pinHighlightPixmap = load(":/images/floorplan_pin_highlight.png", 24, false);
    m_pinActiveSmallPixmap = load(":/images/floorplan_pin_active.png", 12, false);
    m_pinSmallPixmap = load(":/images/floorplan_pin.png", 12, false);
    m_pinHighlightSmallPixmap = load(":/images/floorplan_pin_highlight.png", 12, false);
    m_linkMarkerPixmap = load(":/images/floorplan_marker_link.png", 20, false);
    m_linkMarkerActivePixmap = load(":/images/floorplan_marker_link_active.png", 20, false);
    m_gpsMarkerPixmap = load(":/images/floorplan_marker_gps.png", 20, false);
    m_gpsMarkerActivePixmap = load(":/images/floorplan_marker_gps_active.png", 20, false);
    m_flagPixmap = load(":/images/flag.png", 36, false);
    m_resizeHandlePixmap = load(":/images/resizehandle.png", 16, false);
    m_rotateHandlePixmap = load(":/images/rotatezhandle.png", 68, false);
    m_mapHandlePixmap = load(":/images/map_handle.png", 36, false);
    m_warningPixmap = load(":/images/warning.png", 32, false);
}

// A link without a hotspot counts as leaving at pan 0, so paintLink can still draw a curve for it.
double FloorplanPainter::hotspotPan(FhPanoramaElementPointHotspot *hotspot) const
{
    if (!hotspot)
        return 0.0;
    return FhAutoPlacePosition::pan(*hotspot, m_canvas.project());
}

// Paints from back to front: background, grid, radar, links, pins, then overlays. On a floor plan
// the painter stays in widget pixels; over a web map it is moved by the web origin, so what
// follows draws in world pixels until the transform is reset.
void FloorplanPainter::paint(QPainter &painter)
{
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    const bool floorplanShown =
        m_canvas.displayKind() == CanvasDisplayKind::Floorplan && m_canvas.toolMode() != MapToolMode::Geolocate;

    // Nothing is filled here, since the web page lying under the canvas is the background and has
    // to show through.
    if (m_canvas.googleBackground() && !floorplanShown) {
        painter.translate(-m_canvas.webOrigin());
    } else {
        painter.fillRect(m_canvas.rect(), QColor(192, 192, 192));
        if (floorplanShown) {
            if (!m_canvas.floorplanImage() || m_canvas.floorplanImage()->isEmpty()) {
                QFont font = painter.font();
                font.setPointSize(17);
                painter.setFont(font);
                painter.setPen(QColor(128, 128, 128));
                painter.drawText(m_canvas.rect(), Qt::AlignCenter,
                                 FloorplanWidget::tr("Drop map image here\nor click the + button at the top."));
                return;
            }
            const double z = m_canvas.floorplanZoom();
            const int iw = m_canvas.floorplanImage()->width(), ih = m_canvas.floorplanImage()->height();
            // The visible part of the image is limited by the widget, the image and what remains
            // beyond the scroll position. Width 800 at zoom 2, an image 500 wide and scroll 200
            // give the least of 400, 500 and 300, so 300 pixels are drawn 600 wide.
            const int w = std::min({int(m_canvas.width() / z), iw, iw - m_canvas.floorplanScroll().x()});
            const int h = std::min({int(m_canvas.height() / z), ih, ih - m_canvas.floorplanScroll().y()});
            const QRect source(m_canvas.floorplanScroll().x(), m_canvas.floorplanScroll().y(), w, h);
            if (source != m_paintedImageRect)
                m_paintedImageRect = source;
            m_canvas.imagePainter()->paint(&painter, m_canvas.floorplanImage(), source,
                                           QRect(0, 0, int(w * z), int(h * z)), m_canvas.devicePixelRatioF());
            if (m_canvas.toolMode() == MapToolMode::Measure) {
                paintToolOverlays(painter);
                return;
            }
        } else {
            painter.translate(-m_canvas.webOrigin());
            paintTiles(painter);
        }
    }

    if (m_canvas.tools().m_gridVisible && m_canvas.toolMode() == MapToolMode::None)
        paintGrid(&painter);
    if (m_canvas.toolMode() == MapToolMode::Geolocate) {
        paintGeolocateOverlay(painter);
        return;
    }

    // Has to come before the links and pins: it sets the screen positions, the onScreen flags and
    // detailedMarkers(), which they and the hit tests in FloorplanGestures read.
    updateMarkerScreenPositions(painter);
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    if ((!m_canvas.googleBackground() || !m_canvas.webPending()) && p) {
        if (m_canvas.activeMarker())
            paintRadar(&painter);
        if (m_canvas.detailedMarkers())
            for (const LinkItemSPtr &link : std::as_const(m_canvas.links()))
                paintLink(link, false, &painter);
        const FhPanoramaNodeSPtr current = p->currentNode();
        for (const MarkerItemSPtr &marker : std::as_const(m_canvas.markers())) {
            if (marker == m_canvas.activeMarker() || !marker->onScreen)
                continue;
            const FhPanoramaNodeSPtr node = p->nodeById(marker->nodeId);
            if (!m_canvas.isVisibleNode(node))
                continue;
            const bool isCurrent = current && current == node;
            if (m_canvas.detailedMarkers()) {
                paintMarker(QPoint(marker->screenX, marker->screenY), marker, node->isSelected(), isCurrent,
                            m_canvas.mapLabel(marker->nodeId), &painter);
            } else {
                // With too many pins in view, small ones without labels are drawn, and the current
                // node's look wins over the selected one's. The 12-pixel pin stands with its tip
                // on the marker.
                const QPixmap &pin = isCurrent ? m_pinHighlightSmallPixmap
                                     : node->isSelected() ? m_pinActiveSmallPixmap
                                                          : m_pinSmallPixmap;
                painter.drawPixmap(marker->screenX - 6, marker->screenY - 12, pin);
            }
        }
        // Comes last so that it covers its neighbours, and is drawn at full size even when the
        // others are small.
        if (m_canvas.activeMarker() && m_canvas.activeMarker()->onScreen) {
            if (const FhPanoramaNodeSPtr node = p->nodeById(m_canvas.activeMarker()->nodeId))
                paintMarker(QPoint(m_canvas.activeMarker()->screenX, m_canvas.activeMarker()->screenY),
                            m_canvas.activeMarker(), node->isSelected(), false,
                            m_canvas.mapLabel(m_canvas.activeMarker()->nodeId), &painter);
        }
        painter.setBrush(Qt::NoBrush);
    }

    if (m_canvas.toolMode() == MapToolMode::Link && m_canvas.activeMarker() && m_seam.gestures().pointerInside()
        && !m_seam.gestures().draggingActiveMarker()) {
        const QPointF from = m_canvas.markerPoint(m_canvas.activeMarker());
        QPointF to = m_seam.gestures().linkRubberEnd();
        // The rubber end is kept in widget pixels, while the painter works in world pixels over a
        // web map.
        if (!floorplanShown)
            to += m_canvas.webOrigin();
        painter.setPen(QPen(QColor(186, 0, 0, 255), 1));
        painter.drawLine(from, to);
        // Two wide, almost transparent lines one pixel off make a soft shadow.
        const QPointF shift(1, 1);
        painter.setPen(QPen(QColor(0, 0, 0, 12), 5));
        painter.drawLine(from + shift, to + shift);
        painter.setPen(QPen(QColor(0, 0, 0, 12), 3));
        painter.drawLine(from + shift, to + shift);
    }

    if (m_canvas.displayKind() == CanvasDisplayKind::Floorplan) {
        painter.save();
        // The compass belongs to the widget, 60 from its right and top edges, where press looks
        // for it, so the map transform is dropped first.
        painter.resetTransform();
        painter.translate(m_canvas.width() - 60, 60);
        painter.rotate(m_canvas.floorplanNorth());
        painter.drawPixmap(-40, -40, m_northPixmap);
        painter.restore();
    } else if ((m_canvas.searchResult().x() != 0.0 || m_canvas.searchResult().y() != 0.0)
               && m_canvas.toolMode() != MapToolMode::Landmark
               && (!m_canvas.googleBackground() || (!m_seam.gestures().panning() && !m_canvas.webPending()))) {
        // The 36-pixel flag stands with the middle of its lower edge on the result, the same box
        // that searchPinHit tests.
        const QPointF at = m_canvas.latLngToWorld(m_canvas.searchResult().x(), m_canvas.searchResult().y());
        painter.drawPixmap(int(at.x()) - 18, int(at.y()) - 36, m_flagPixmap);
    }

    // The limits of a web map: everything outside them darkened.
    if (m_canvas.displayKind() == CanvasDisplayKind::WebMap && m_canvas.toolMode() == MapToolMode::Limits) {
        const bool corners = m_canvas.tools().m_limitsNorthWest.x() != 0.0
            && m_canvas.tools().m_limitsNorthWest.y() != 0.0 && m_canvas.tools().m_limitsSouthEast.x() != 0.0
            && m_canvas.tools().m_limitsSouthEast.y() != 0.0;
        // At rest the rectangle is rebuilt from the stored coordinates at each paint, so it
        // follows the zoom. While it is drawn or resized, the tool's live rectangle must not be
        // overwritten.
        if (corners && !m_canvas.tools().m_limitsDrawing && !m_canvas.tools().m_limitsResizing) {
            const QPointF nw =
                m_canvas.latLngToWorld(m_canvas.tools().m_limitsNorthWest.x(), m_canvas.tools().m_limitsNorthWest.y());
            const QPointF se =
                m_canvas.latLngToWorld(m_canvas.tools().m_limitsSouthEast.x(), m_canvas.tools().m_limitsSouthEast.y());
            m_canvas.tools().m_limitsRect = QRectF(nw, se).normalized();
        }
        if (!m_canvas.tools().m_limitsRect.isEmpty()) {
            const double s = double(MapGeometry::worldSize(std::max(m_canvas.webZoom(), 0)));
            // Odd-even filling leaves the area covered by both rectangles empty, so the shade
            // falls only outside the limits.
            QPainterPath outside;
            outside.addRect(QRectF(0, 0, s, s));
            outside.addRect(m_canvas.tools().m_limitsRect);
            outside.setFillRule(Qt::OddEvenFill);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(m_canvas.tools().m_limitsRect);
            QColor shade(Qt::black);
            shade.setAlphaF(0.7);
            painter.setBrush(shade);
            painter.drawPath(outside);
            painter.setBrush(Qt::NoBrush);
        }
    }
    paintToolOverlays(painter);
}

// The measured segment, the rubber band, the transform box and the Auto Place drop zone.
void FloorplanPainter::paintToolOverlays(QPainter &painter)
{
    const FloorplanSelection &selection = m_canvas.selection();
    painter.save();
    // A negative x marks a measurement not yet started. Its ends are image pixels and are
    // converted to widget pixels, so the transform has to go first.
    if (m_canvas.toolMode() == MapToolMode::Measure && m_canvas.tools().m_measureStart.x() >= 0) {
        painter.resetTransform();
        painter.setPen(QPen(QColor(186, 0, 0), 2));
        painter.drawLine(m_canvas.imageToWidget(QPointF(m_canvas.tools().m_measureStart)),
                         m_canvas.imageToWidget(QPointF(m_canvas.tools().m_measureEnd)));
    }
    if (selection.selectionBoxShown() && !selection.selectionBox().isEmpty()) {
        // The painter is in world pixels on web maps, like the box.
        painter.setPen(QPen(QColor(69, 112, 173), 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(selection.selectionBox());
        const QPointF c = selection.selectionBox().center();
        painter.drawEllipse(c, 21.5, 21.5);
        for (const QPointF &corner : {selection.selectionBox().topLeft(), selection.selectionBox().topRight(),
                                      selection.selectionBox().bottomLeft(), selection.selectionBox().bottomRight()})
            painter.drawPixmap((corner - QPointF(8, 8)).toPoint(), m_resizeHandlePixmap);
    }
    // The rubber band and the drop zone are in widget pixels, unlike the box above, so the reset
    // must stand between them.
    painter.resetTransform();
    if (selection.rubberBandActive()) {
        painter.setPen(QPen(QColor(69, 112, 173), 1));
        painter.setBrush(QColor(69, 112, 173, 40));
        painter.drawRect(selection.rubberBand());
    }
    if (m_seam.dropTarget().autoPlaceZoneShown())
        painter.drawImage(m_canvas.width() - m_seam.dropTarget().autoPlaceIcon(false).width(), 0,
                          m_seam.dropTarget().autoPlaceIcon(m_seam.dropTarget().autoPlaceZoneHovered()));
    painter.restore();
}

// The geo-referenced floor plan drawn over the web map at its place, size and north.
void FloorplanPainter::paintGeolocateOverlay(QPainter &painter)
{
    if (!m_canvas.floorplanHasGeoReference() || !m_canvas.floorplanImage() || m_canvas.floorplanImage()->isEmpty())
        return;
    if (m_canvas.googleBackground() && (m_seam.gestures().panning() || m_canvas.webPending()))
        return;
    const double meters = m_canvas.tools().visibleWidthMeters();
    // Written this way, the test also stops a NaN, and the division by meters below can't be by
    // zero.
    if (!(meters > 0))
        return;
    double scale = m_canvas.currentMap()->floorplanScale() == 0.0 ? 100.0 : m_canvas.currentMap()->floorplanScale();
    // While a handle is dragged, the tool's live scale, position or north replaces the stored one,
    // so the plan follows the pointer before the map itself changes.
    if (m_canvas.tools().m_geoScaling)
        scale = m_canvas.tools().m_geoScale;
    const int iw = m_canvas.floorplanImage()->width(), ih = m_canvas.floorplanImage()->height();
    // The scale works as the plan's width in metres, 100 if unset. A canvas 1000 wide that shows
    // 500 metres draws a 100-metre plan 200 wide, and an image of 400 by 200 then gets a height of
    // 100.
    const double w = m_canvas.width() / meters * scale;
    const double h = w / (double(iw) / ih);
    // Centred on the origin, so that the rotation after translate(centre) turns the plan about its
    // middle.
    const QRect r(int(-w / 2), int(-h / 2), int(w), int(h));
    const QPointF centre = m_canvas.tools().m_geoMoving ? QPointF(m_canvas.tools().m_geoPosition)
                                       : m_canvas.latLngToWorld(m_canvas.currentMap()->floorplanLatitude().toDouble(),
                                                       m_canvas.currentMap()->floorplanLongitude().toDouble());
    const double north =
        m_canvas.tools().m_geoRotating ? m_canvas.tools().m_geoNorth : m_canvas.currentMap()->floorplanNorth();
    painter.save();
    painter.translate(centre);
    painter.rotate(-north);
    painter.setOpacity(0.75);
    m_canvas.imagePainter()->paint(&painter, m_canvas.floorplanImage(), QRect(0, 0, iw, ih), r,
                                   m_canvas.devicePixelRatioF());
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(QStringLiteral("#4570ad")));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r);
    for (const QPoint &corner : {r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()})
        painter.drawPixmap(corner - QPoint(8, 8), m_resizeHandlePixmap);
    // Undoes the plan's rotation, so the rotate and move handles at the centre stay upright; the
    // corner handles above turn with the plan.
    painter.rotate(north);
    painter.drawPixmap(-34, -34, m_rotateHandlePixmap);
    painter.drawPixmap(-18, -18, m_mapHandlePixmap);
    painter.restore();
}

void FloorplanPainter::paintTiles(QPainter &painter)
{
    const int z = std::max(m_canvas.webZoom(), 0);
    // The world is n by n tiles, 8 by 8 at zoom 3; indices beyond that are skipped, which leaves
    // the grey background visible.
    const qint64 n = qint64(std::pow(2.0, z));
    const QPoint origin = m_canvas.webOrigin();
    HlvConfigPanoramaFloorplanItem *map = m_canvas.tileMap();
    // Starts at the tile under the left edge and stops at the right one. Origin 600 and width 800
    // give x from 2, whose tile starts at 512, to 5, which starts at 1280, before 1400.
    for (qint64 x = origin.x() / 256; 256 * x < origin.x() + m_canvas.width(); ++x) {
        for (qint64 y = origin.y() / 256; 256 * y < origin.y() + m_canvas.height(); ++y) {
            if (x >= n || y >= n)
                continue;
            const MapTile tile = map ? MapTile(int(x), int(y), z, map->mapProvider(), QString(), map->mapStyle(),
                                               map->mapSource())
                                     : MapTile(int(x), int(y), z, MapProviderDefault, m_canvas.backgroundKey(), 0,
                                               QStringLiteral("-"));
            const QString cacheKey = QStringLiteral("MapTile_") + tile.key();
            QPixmap pixmap;
            if (!QPixmapCache::find(cacheKey, &pixmap)) {
                bool fromLowerZoom = false;
                const QImage image = m_canvas.tilesManager()->tileImage(tile, &fromLowerZoom);
                if (!image.isNull()) {
                    pixmap = QPixmap::fromImage(image);
                    // An image flagged as coming from a lower zoom is shown but not cached, so the
                    // next paint asks the manager again and can get the proper tile.
                    if (!fromLowerZoom)
                        QPixmapCache::insert(cacheKey, pixmap);
                }
            }
            const QRect square(int(256 * x), int(256 * y), 256, 256);
            if (pixmap.isNull())
                painter.fillRect(square, QColor(192, 192, 192));
            else
                painter.drawPixmap(square, pixmap);
        }
    }
    if (m_canvas.webZoom() >= m_canvas.unavailableZoomLevel() || m_canvas.webZoom() > TilesManager::maxFetchZoom) {
        painter.save();
        painter.resetTransform();
        painter.drawPixmap(m_canvas.width() - 42, 10, m_warningPixmap);
        painter.restore();
    }
}

void FloorplanPainter::paintGrid(QPainter *painter)
{
    const double a = m_canvas.tools().gridSpacingPixels();
    QRectF visible;
    const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    if (floorplan) {
        if (!m_canvas.floorplanImage() || m_canvas.floorplanImage()->isEmpty() || !(m_canvas.floorplanZoom() * a > 30))
            return;
        visible =
            QRectF(m_canvas.floorplanScroll().x(), m_canvas.floorplanScroll().y(),
                   std::min(m_canvas.width() / m_canvas.floorplanZoom(), double(m_canvas.floorplanImage()->width())),
                   std::min(m_canvas.height() / m_canvas.floorplanZoom(), double(m_canvas.floorplanImage()->height())));
    } else {
        if (!(a > 30))
            return;
        visible = QRectF(m_canvas.webOrigin(), QSizeF(m_canvas.width(), m_canvas.height()));
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(m_canvas.tools().m_gridColor, 0.5, Qt::SolidLine));
    const double z = m_canvas.floorplanZoom();
    for (const QLineF &line :
         MapGrid::lines(visible, m_canvas.tools().gridOriginPixels(), a, m_canvas.tools().m_gridAngle)) {
        // The lines come in map coordinates. On a floor plan the painter isn't transformed, so
        // zoom and scroll are applied by hand: x 300 with scroll 200 at zoom 2 lands at 200. Over
        // a web map the painter is already moved.
        if (floorplan)
            painter->drawLine(
                QPoint(int(line.x1() * z - m_canvas.floorplanScroll().x() * z), int(line.y1() * z - m_canvas.floorplanScroll().y() * z)),
                QPoint(int(line.x2() * z - m_canvas.floorplanScroll().x() * z), int(line.y2() * z - m_canvas.floorplanScroll().y() * z)));
        else
            painter->drawLine(line);
    }
    painter->restore();
}

void FloorplanPainter::updateMarkerScreenPositions(QPainter &painter)
{
    // The margin of 100 keeps pins whose tip lies just outside the canvas, and the links ending
    // there, from vanishing at the edge.
    const QRect grown = m_canvas.rect().adjusted(-100, -100, 100, 100);
    // The inverse transform puts the rectangle into the same coordinates as screenX and screenY,
    // so this must run while paint's transform is in force.
    const QRectF visible = painter.transform().inverted().mapRect(QRectF(grown));
    const bool floorplan = m_canvas.displayKind() == CanvasDisplayKind::Floorplan;
    const double z = m_canvas.floorplanZoom();
    int onScreen = 0;
    for (const MarkerItemSPtr &marker : std::as_const(m_canvas.markers())) {
        if (floorplan) {
            marker->screenX = int(z * marker->x - m_canvas.floorplanScroll().x() * z);
            marker->screenY = int(z * marker->y - m_canvas.floorplanScroll().y() * z);
        } else {
            marker->screenX = int(marker->x);
            marker->screenY = int(marker->y);
        }
        marker->onScreen = visible.contains(QPointF(marker->screenX, marker->screenY));
        if (marker->onScreen)
            ++onScreen;
    }
    // With 199 markers in view, full pins and links are still drawn; from 200 on, pins are small
    // and links are neither painted nor pickable.
    m_seam.setDetailedMarkers(onScreen < 200);
}

void FloorplanPainter::paintMarker(QPoint pos, const MarkerItemSPtr &marker, bool selected, bool isCurrent,
                                  const QString &label, QPainter *painter)
{
    painter->save();
    const int mx = pos.x(), my = pos.y();
    const bool active = marker == m_canvas.activeMarker();
    if (active) {
        painter->drawPixmap(mx - 19, my - 38, marker->hovered ? m_pinActiveLargeLightPixmap : m_pinActiveLargePixmap);
        // The buttons start 5 and 25 below the tip and are 20 high, so their centres are 15 and 35
        // below it, the points press measures from.
        if (m_seam.gestures().markerButtonsShown() && !m_seam.gestures().draggingActiveMarker()) {
            painter->drawPixmap(mx - 10, my + 5,
                                m_canvas.toolMode() == MapToolMode::Link ? m_linkMarkerActivePixmap
                                                                         : m_linkMarkerPixmap);
            if (m_canvas.floorplanHasGeoReference())
                painter->drawPixmap(mx - 10, my + 25, marker->autoPlace ? m_gpsMarkerActivePixmap : m_gpsMarkerPixmap);
        }
    } else {
        // Hovering wins over being the current node, and that wins over being selected. A hovered
        // pin is light, in the active look if also selected; a current node that isn't hovered is
        // highlighted even if selected.
        const QPixmap *pin = &m_pinPixmap;
        if (marker->hovered && !selected)
            pin = &m_pinLightPixmap;
        else if (isCurrent && !marker->hovered)
            pin = &m_pinHighlightPixmap;
        else if (selected)
            pin = marker->hovered ? &m_pinActiveLightPixmap : &m_pinActivePixmap;
        painter->drawPixmap(mx - 12, my - 24, *pin);
    }
    if (m_canvas.showLabels() && !label.isEmpty()) {
        const bool hiDpi = m_canvas.devicePixelRatioF() > 1.0;
        const int dx = hiDpi ? 12 : 11;
        const int dy = active ? (hiDpi ? 39 : 37) : (hiDpi ? 28 : 27);
        QFont font = painter->font();
        font.setPixelSize(active ? 16 : 10);
        font.setWeight(QFont::Medium);
        painter->setFont(font);
        painter->setPen(active || selected ? Qt::black : Qt::white);
        painter->drawText(QRect(mx - dx, my - dy, 22, 22), Qt::AlignCenter, label);
    } else if (active) {
        // Without a label the active pin gets a dot centred 26 above the tip, the head centre
        // markerHit uses.
        painter->setPen(Qt::NoPen);
        painter->setBrush(Qt::black);
        painter->drawEllipse(QRect(mx - 4, my - 30, 8, 8));
    }
    painter->restore();
}

void FloorplanPainter::paintRadar(QPainter *painter)
{
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    const FhPanoramaNodeSPtr node = p ? p->nodeById(m_canvas.activeMarker()->nodeId) : FhPanoramaNodeSPtr();
    if (!m_canvas.isVisibleNode(node))
        return;
    const QPointF m = m_canvas.markerPoint(m_canvas.activeMarker());
    const double d = m_canvas.displayKind() == CanvasDisplayKind::Floorplan
        ? (m_canvas.currentMap() ? m_canvas.currentMap()->floorplanNorth() : 0.0)
        : 0.0;
    // First edge of the wedge as a map angle: pan 90, field of view 60 and both norths 0 give 60.
    // Steps of 3 degrees then yield 21 points up to 120, with the eleventh pushed out by 5 percent
    // as a small peak in the view direction.
    const double start = m_canvas.viewPan() - m_canvas.viewFov() / 2 - FhPanoramaNode::panNorthOf(node) - d;
    const double step = m_canvas.viewFov() / 20;
    const double r = m_canvas.compact() ? 170 : 250;
    QPolygonF polygon;
    polygon << m;
    for (int i = 0; i <= 20; ++i)
        polygon << m + (i == 10 ? 1.05 * r : r) * direction(start + i * step);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QColor fill = m_canvas.radarColor();
    fill.setAlpha(50);
    QColor outline = m_canvas.radarColor();
    outline.setAlpha(150);
    painter->setBrush(fill);
    painter->setPen(QPen(outline, 1));
    painter->drawPolygon(polygon, Qt::OddEvenFill);
    // Ten steps from the start is the middle of the view, and a length of 100 radii carries the
    // axis past the canvas edges in both directions.
    const QPointF axis = 100 * r * direction(start + 10 * step);
    for (const QPointF &end : {m + axis, m - axis}) {
        painter->setPen(QPen(QColor(128, 128, 128), 1, Qt::SolidLine));
        painter->drawLine(m, end);
        painter->setPen(QPen(QColor(192, 192, 192), 1, Qt::DotLine));
        painter->drawLine(m, end);
    }
    painter->setBrush(Qt::NoBrush);
    painter->setPen(Qt::NoPen);
    painter->restore();
}

// Builds the curve of a link and, unless hitTestOnly is set, paints it. An empty path means the
// link isn't shown, and pickLink relies on that to refuse it.
QPainterPath FloorplanPainter::paintLink(const LinkItemSPtr &link, bool hitTestOnly, QPainter *painter)
{
    const HlvPanoramaProjectSPtr p = m_canvas.project();
    if (!p || !link || !link->source || !link->target)
        return {};
    if (!link->source->onScreen && !link->target->onScreen)
        return {};
    if (!m_canvas.showAllLinks() && link->source != m_canvas.activeMarker())
        return {};
    const FhPanoramaNodeSPtr sourceNode = p->nodeById(link->source->nodeId);
    const FhPanoramaNodeSPtr targetNode = p->nodeById(link->target->nodeId);
    if (!m_canvas.isVisibleNode(sourceNode) || !m_canvas.isVisibleNode(targetNode))
        return {};
    const LinkItemSPtr reverse = m_canvas.reverseLink(link);
    // Opposite links share one curve. The link gives way if its reverse is active, and otherwise
    // if the reverse comes earlier in the list, unless this link is active or starts at the active
    // marker.
    if (reverse) {
        if (reverse == m_canvas.activeLink())
            return {};
        if (link != m_canvas.activeLink() && link->source != m_canvas.activeMarker()
            && m_canvas.links().indexOf(reverse) < m_canvas.links().indexOf(link))
            return {};
    }
    const QPointF s0 = m_canvas.markerPoint(link->source), t0 = m_canvas.markerPoint(link->target);
    const QPoint s(int(s0.x()), int(s0.y())), t(int(t0.x()), int(t0.y()));
    const double d = m_canvas.displayKind() == CanvasDisplayKind::Floorplan
        ? (m_canvas.currentMap() ? m_canvas.currentMap()->floorplanNorth() : 0.0)
        : 0.0;
    // Turns the hotspot's pan into a map angle, as for the radar: pan 120 with node north 30 and
    // plan north 0 gives 90, so the curve leaves the source to the left.
    const double e = hotspotPan(link->hotspot) - FhPanoramaNode::panNorthOf(sourceNode) - d;
    double g;
    // A two-way link reaches the target along the reverse hotspot's direction; a one-way link has
    // none there and bends towards the source instead.
    if (reverse) {
        if (!targetNode)
            return {};
        g = hotspotPan(reverse->hotspot) - FhPanoramaNode::panNorthOf(targetNode) - d;
    } else {
        // The direction from the target towards the source.
        g = std::atan2(-(s.x() - t.x()), -(s.y() - t.y())) / degToRad;
    }
    // Both control points lie a third of the distance from their ends, so markers 300 apart get
    // handles of 100 and the bend stays in proportion.
    const double l = std::hypot(t.x() - s.x(), t.y() - s.y()) / 3.0;
    const QPointF de = direction(e), dg = direction(g);
    const QPoint p1(roundAway(s.x() + l * de.x()), roundAway(s.y() + l * de.y()));
    const QPoint p2(roundAway(t.x() + l * dg.x()), roundAway(t.y() + l * dg.y()));
    QPainterPath path(s);
    path.cubicTo(p1, p2, t);
    if (hitTestOnly) {
        // Running back along the same curve encloses no area. Left open, the path would count as
        // closed by a straight line, and clicks between that line and the curve would hit.
        path.cubicTo(p2, p1, s);
        return path;
    }
    if (!painter)
        return path;
    const QColor blue(117, 163, 224);
    // Two-way links are the darker blue and one-way links the lighter; red for the active link
    // overrides both.
    QColor colour = reverse ? blue : blue.lighter(130);
    if (link == m_canvas.activeLink())
        colour = QColor(186, 0, 0);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(colour, 2));
    painter->drawPath(path);
    painter->setPen(QPen(colour, 1));
    // Measured in marker coordinates, which on a floor plan are image pixels, not screen pixels;
    // markers closer than 35 get no arrowheads.
    if (std::hypot(link->target->x - link->source->x, link->target->y - link->source->y) >= 35) {
        auto arrow = [](QPoint tip, double angle) {
            QPolygonF triangle;
            // The angle points from the tip back along the curve, and the other two corners lie 10
            // from the tip, 20 degrees to either side of it. For an angle of 90 they lie left of
            // the tip, so the arrow points right.
            triangle << QPointF(0, 0) << 10 * direction(angle + 20) << 10 * direction(angle - 20);
            triangle.translate(tip);
            return triangle;
        };
        painter->setBrush(colour);
        painter->drawPolygon(arrow(t, g));
        // Only a two-way link has a head at its source as well, drawn blue even if the link is
        // active.
        if (reverse) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(blue);
            painter->drawPolygon(arrow(s, e));
        }
    }
    painter->setBrush(Qt::NoBrush);
    painter->restore();
    return path;
}
