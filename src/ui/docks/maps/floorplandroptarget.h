#pragma once
// FloorplanDropTarget: what the Tour Map canvas does with a drag. Nodes from
// the tour browser are placed on the shown map, image files dropped on a
// floor plan become new floor plans; over a geolocated floor plan it shows an
// Auto Place zone that places the dragged nodes at their GPS positions.

#include <QImage>
#include <QStringList>

class FloorplanWidget;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;

class FloorplanDropTarget
{
public:
    explicit FloorplanDropTarget(FloorplanWidget &canvas);

    void dragEnter(QDragEnterEvent *event);
    void dragMove(QDragMoveEvent *event);
    void dragLeave();
    void drop(QDropEvent *event);

    bool autoPlaceZoneShown() const { return m_autoPlaceZoneShown; }
    bool autoPlaceZoneHovered() const { return m_autoPlaceZoneHovered; }
    const QImage &autoPlaceIcon(bool hovered) const { return m_autoPlaceIcons[hovered ? 1 : 0]; }

private:
    QStringList draggedNodeIds(const QMimeData *mime) const;

    FloorplanWidget &m_canvas;
    bool m_autoPlaceZoneShown = false;
    bool m_autoPlaceZoneHovered = false;
    QImage m_autoPlaceIcons[2];
};
