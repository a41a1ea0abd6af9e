#pragma once
// FloorplanPainter: the paint pass of the Tour Map canvas. Draws the floor
// plan image or the tile mosaic, the grid, the active node's radar, links,
// markers and the overlays of the pointer tools from the canvas's state; it
// owns the pixmaps they are drawn from and the image area last painted. The
// link outlines it draws are also the shapes a click on a link is tested on.

#include "mapitems.h"

#include <QPainterPath>
#include <QPixmap>
#include <QRect>

class FhPanoramaElementPointHotspot;
class FloorplanCanvasSeam;
class FloorplanWidget;
class QPainter;

class FloorplanPainter
{
public:
    // The canvas's public face, and what the canvas lets its parts change.
    FloorplanPainter(FloorplanWidget &canvas, FloorplanCanvasSeam &seam)
        : m_canvas(canvas), m_seam(seam)
    {
    }

    void loadPixmaps();
    void paint(QPainter &painter);
    // The link's outline; painted too unless only a hit test asks for it.
    QPainterPath paintLink(const LinkItemSPtr &link, bool hitTestOnly, QPainter *painter);
    // The next paint draws the floor plan image afresh.
    void forgetPaintedImage() { m_paintedImageRect = QRect(); }

private:
    void paintTiles(QPainter &painter);
    void paintGrid(QPainter *painter);
    void paintMarker(QPoint screenPos, const MarkerItemSPtr &marker, bool selected, bool isCurrent,
                     const QString &label, QPainter *painter);
    void paintRadar(QPainter *painter);
    void paintGeolocateOverlay(QPainter &painter);
    void paintToolOverlays(QPainter &painter);
    void updateMarkerScreenPositions(QPainter &painter);
    double hotspotPan(FhPanoramaElementPointHotspot *hotspot) const;

    FloorplanWidget &m_canvas;
    FloorplanCanvasSeam &m_seam;
    QRect m_paintedImageRect;

    QPixmap m_northPixmap;
    QPixmap m_pinActiveLargePixmap, m_pinActiveLargeLightPixmap;
    QPixmap m_pinActivePixmap, m_pinActiveLightPixmap;
    QPixmap m_pinPixmap, m_pinLightPixmap, m_pinHighlightPixmap;
    QPixmap m_pinActiveSmallPixmap, m_pinSmallPixmap, m_pinHighlightSmallPixmap;
    QPixmap m_linkMarkerPixmap, m_linkMarkerActivePixmap;
    QPixmap m_gpsMarkerPixmap, m_gpsMarkerActivePixmap;
    QPixmap m_flagPixmap;
    QPixmap m_resizeHandlePixmap, m_rotateHandlePixmap, m_mapHandlePixmap;
    QPixmap m_warningPixmap;
};
