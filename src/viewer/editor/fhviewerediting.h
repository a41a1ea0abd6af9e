#pragma once
// FhViewerEditing: mouse and keyboard input of the editor view: hit tests,
// the order in which a press tries the elements, the drawing of a polygon,
// the leveling and set-north drags, hover highlighting, element tooltips
// and the tool palette, and the media optimizer fitting a pinned media's
// corners. Pressing and dragging an element is the work of its kind's tool,
// what a double click on the panorama makes the current tool's.

#include <QList>
#include <QMap>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QVector3D>

class FhPanoramaElement;
class FhPanoramaElementHotspot;
class FhPanoramaElementPinnedMedia;
class FhPanoramaElementPointHotspot;
class FhViewerTool;
class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPoint;

class FhPanoramaViewer;
class FhViewerEditingHost;
struct FhViewerDrag;
struct FhGhostHotspot;
struct FhViewerGestures;
struct ToolPaletteEntry;

class FhViewerEditing
{
public:
    // The view's public face, what the view lets this part ask of it, the
    // gestures this part keeps, the element drag it ends, the tool palette
    // it opens, closes and highlights, and the ghost hotspots it highlights.
    FhViewerEditing(FhPanoramaViewer &view, FhViewerEditingHost &host, FhViewerGestures &gestures,
                    FhViewerDrag &drag, QMap<int, ToolPaletteEntry *> &palette, QList<FhGhostHotspot *> &ghosts)
        : m_view(view), m_host(host), m_gestures(gestures), m_drag(drag), m_palette(palette), m_ghosts(ghosts)
    {
    }

    bool panoramaToScreen(double pointPan, double pointTilt, bool flat, bool applyLeveling, QPointF &screen) const;
    bool isNearScreenPoint(double pointPan, double pointTilt, int x, int y, double radius, bool flat,
                           bool applyLeveling) const;
    bool hitPointHotspot(FhPanoramaElementPointHotspot *hs, int x, int y, bool flat) const;
    QVector3D planePointDirection(double x, double y, double z, double planePan, double planeTilt, double rx, double ry,
                                  double rz, double planeFov, QSizeF size, double stretch, bool applyLeveling) const;
    void updateMediaCorners(FhPanoramaElementPinnedMedia *media) const;
    void pointerPosition(int x, int y, bool applyLeveling, double &outPan, double &outTilt) const;
    static QString linkedNodeId(const FhPanoramaElementHotspot *hs);
    FhViewerTool *elementTool(const FhPanoramaElement *element) const;
    bool shownHere(int tool) const;
    int keyOf(const QString &id);
    void finishPolygon();

    // The view's input events; a press tries the element families in turn.
    void mousePressEvent(QMouseEvent *event);
    bool pressPatch(QMouseEvent *event, bool activeOnly);
    bool pressMedia(QMouseEvent *event, bool activeOnly);
    bool pressHotspot(QMouseEvent *event, bool activeOnly);
    void mouseMoveEvent(QMouseEvent *event);
    bool moveElementDrag(QMouseEvent *event);
    void mouseReleaseEvent(QMouseEvent *event);
    void releaseElementDrag();
    void hoverHighlight(int x, int y);
    void closePalette();
    void paletteHover(int x, int y);
    bool paletteClick(int x, int y);
    void leaveEvent(QEvent *event);
    void keyPressEvent(QKeyEvent *event);
    void keyReleaseEvent(QKeyEvent *event);
    void focusOutEvent(QFocusEvent *event);
    void mouseDoubleClickEvent(QMouseEvent *event);
    bool showElementTooltip(int x, int y, const QPoint &globalPos);
    void runMediaOptimizer(FhPanoramaElementPinnedMedia *el);

private:
    FhPanoramaViewer &m_view;
    FhViewerEditingHost &m_host;
    FhViewerGestures &m_gestures;
    FhViewerDrag &m_drag;
    QMap<int, ToolPaletteEntry *> &m_palette;
    QList<FhGhostHotspot *> &m_ghosts;
};
