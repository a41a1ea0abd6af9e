/*
 * Declares the object through which a dock drives a map canvas and through which the canvas's
 * helpers share its state. Outside code calls the public face, part of which only forwards to the
 * helper parts held by value at the end of the class. The parts work on the widget by reference,
 * and those that must change more than the public face allows also get a private interface to it.
 * The display kind decides what a marker's position means: image pixels on a floor plan, world
 * pixels at the current web zoom on a web map. Requests for a rebuild from the parts only raise
 * dirty flags, so several requests can share one later pass.
 */
#pragma once
// FloorplanWidget: the canvas of the Tour Map dock. Shows one map of the tour
// at a time, a floor plan image (nodes placed in image pixels) or a web map
// drawn from tiles (nodes at their latitude and longitude), or the built-in
// background map when no tour map is selected; paints the nodes' markers, the
// links between them, the active node's radar and the grid, and turns the
// pointer into edits. It never writes the project: every edit leaves as a
// signal that the dock hands to the controller. It holds the controller and
// project weakly; the image, the tile manager and the records are its own,
// and so are its parts: the painter, the selection box, the special tools,
// the pointer gestures and the drop target.

#include "fhimage.h"
#include "fhpanoramanode.h"
#include "fhpropertycodes.h"
#include "floorplandroptarget.h"
#include "floorplangestures.h"
#include "floorplanpainter.h"
#include "floorplanseams.h"
#include "floorplanselection.h"
#include "floorplantools.h"
#include "floorplantooltip.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"
#include "mapitems.h"

#include <QColor>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QNetworkReply>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWeakPointer>
#include <QWidget>

// The types below stay incomplete in this header, so a source file that calls into one of them has
// to include its header itself.
class FhImagePainter;
class QMimeData;
class FhPanoProjectController;
class FhPanoramaElement;
class FhProgress;
class TilesManager;

// The seam is a private base, so code outside cannot convert the widget to it and reach the
// setters that bypass the public face. The parts get it because the class itself passes it to them
// when they are built.
class FloorplanWidget : public QWidget, private FloorplanCanvasSeam
{
    Q_OBJECT
public:
    FloorplanWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent = nullptr);
    ~FloorplanWidget() override;

    // Null once the last owner has let the controller go. Keep the result in a local variable for
    // the whole operation, as dropEvent does, so the controller cannot disappear between two
    // calls. The same holds for project().
    QSharedPointer<FhPanoProjectController> controller() const { return m_controller.toStrongRef(); }
    HlvPanoramaProjectSPtr project() const { return m_project.toStrongRef(); }

    // ---- what is shown -----------------------------------------------------
    void selectMap(HlvConfigPanoramaFloorplanItem *map, bool googleBackground, const QString &backgroundKey);
    void setDisplayKind(CanvasDisplayKind kind);
    void loadFloorplanImage();
    void applyMapProvider();
    void configureTileSource(HlvConfigPanoramaFloorplanItem *map);
    void readMapLimits() { m_tools.readMapLimits(); }
    void refreshMapProperties();
    // Null when no map is set and also after the item was destroyed, because the field behind it
    // is a QPointer. Test it at each use and do not store the plain pointer, which would lose that
    // protection.
    HlvConfigPanoramaFloorplanItem *currentMap() const { return m_currentMap; }
    CanvasDisplayKind displayKind() const { return m_displayKind; }
    FhImageSPtr floorplanImage() const { return m_floorplanImage; }
    TilesManager *tilesManager() const { return m_tilesManager; }
    QString backgroundKey() const { return m_backgroundKey; }
    bool googleBackground() const { return m_googleBackground; }

    // ---- markers and links -------------------------------------------------
    void rebuildMarkers();
    void rebuildLinks();
    // Gives a null pointer for a node id that has no marker here, so test the result before using
    // it.
    MarkerItemSPtr markerByNodeId(const QString &nodeId) const { return m_markersById.value(nodeId); }
    LinkItemSPtr reverseLink(const LinkItemSPtr &link) const;
    void setActiveMarker(const MarkerItemSPtr &marker);
    void setActiveLink(const LinkItemSPtr &link);
    void syncActiveMarker();
    MarkerItemSPtr activeMarker() const { return m_activeMarker; }
    LinkItemSPtr activeLink() const { return m_activeLink; }
    // Hands out the widget's own list, not a copy. A loop over it must not run code that adds or
    // removes markers, since that would invalidate its iterators; copy the list first in that
    // case. The same goes for links().
    const QList<MarkerItemSPtr> &markers() const { return m_markers; }
    const QList<LinkItemSPtr> &links() const { return m_links; }
    void applyTourFilter();
    void updateNodeLabels();
    // The node's map label (one letter while labels are on, else empty).
    QString mapLabel(const QString &nodeId) const { return m_mapLabels.value(nodeId); }
    void setShowAllLinks(bool show);
    void clearMapLabels() { m_mapLabels.clear(); }
    // A plain flag, which a part can also set through holdRebuilds().
    bool suspendRebuild = false;

    // ---- deferred work (the dock raises the flags) -------------------------
    bool markersDirty = false;
    // Like markersDirty, this is raised from inside as well: a part reaches it through
    // mapPropertiesChanged(). Setting it does no work by itself.
    bool mapPropertiesDirty = false;
    bool filterDirty = false;
    bool labelsDirty = false;
    void runDeferredWork();

    // ---- geometry ----------------------------------------------------------
    void computeFloorplanZoomRange();
    void fitFloorplan();
    void fitWebMap();
    void fitGeolocate();
    void clampFloorplanScroll();
    void setWebCenter(int x, int y, bool force);
    void setWebCenterLatLng(double lat, double lng);
    void setWebZoom(int level, bool fromPage);
    QPointF latLngToWorld(double lat, double lng) const;
    void emitZoomSignals();
    void updateMarkerWorldPositions();
    bool floorplanHasGeoReference() const;
    QPointF fitZoomForBox(double minLat, double minLng, double maxLat, double maxLng);
    QPoint webOrigin() const;
    // The same vector with its signs turned, for callers that add an offset: an origin of (500,
    // 300) gives (-500, -300).
    QPoint webOriginOffset() const { return -webOrigin(); }
    QPointF markerWidgetPos(const MarkerItemSPtr &marker) const;
    QPointF widgetToImage(QPointF widget) const;
    QPointF imageToWidget(QPointF image) const;

    int floorplanZoomLevel() const { return m_floorplanZoomLevel; }
    int floorplanMaxZoomLevel() const { return m_floorplanMaxZoomLevel; }
    double floorplanBaseScale() const { return m_floorplanBaseScale; }
    // The zoom as a factor from image pixels to widget pixels. At level 3 with a base scale of
    // 0.25 it is 8 * 0.25 = 2, so one image pixel covers two widget pixels. The arrow keys divide
    // by it to go the other way.
    double floorplanZoom() const { return m_floorplanZoom; }
    QPoint floorplanScroll() const { return {m_scrollX, m_scrollY}; }
    void setFloorplanScroll(int x, int y);
    // The zoom slider's floor-plan level: zoom 2^level times the base scale.
    void setFloorplanZoomLevel(int level);
    double floorplanNorth() const { return m_floorplanNorth; }
    // Starts at -1, which is below any real level. Code that feeds it to a map projection has to
    // raise it to 0 first, as keyPressEvent does.
    int webZoom() const { return m_webZoom; }
    QPoint webCenter() const { return {m_webCenterX, m_webCenterY}; }
    int unavailableZoomLevel() const { return m_unavailableZoomLevel; }
    void setSearchResult(double lat, double lng);
    // Pass (-1, -1) to take the anchor away again.
    void setZoomAnchor(QPoint anchor) { m_zoomAnchor = anchor; }

    // ---- tools -------------------------------------------------------------
    void setToolMode(MapToolMode mode);
    MapToolMode toolMode() const { return m_toolMode; }
    void setViewDirection(double pan, double fov);
    // The last argument names the frame of x and y. With true they are pixels of the floor plan
    // image, as computed from a node's GPS position; with false they are pixels of this widget, as
    // a drop at the pointer gives them.
    void placeMarker(double x, double y, const QString &nodeId, bool imageCoordinates);
    void removeNodesFromMap(const MarkerItemSPtr &marker);
    void toggleGpsFromMap(const MarkerItemSPtr &marker);
    bool detailedMarkers() const { return m_detailedMarkers; }
    // The background map under a geolocated floor plan.
    HlvConfigPanoramaFloorplanItem *backgroundMap() const { return m_backgroundMap; }
    int googleMaxZoom() const { return m_googleMaxZoom; }
    // -1, -1 without an anchor.
    QPoint zoomAnchor() const { return m_zoomAnchor; }
    bool compact() const { return m_compact; }
    bool showLabels() const { return m_showLabels; }
    FhImagePainter *imagePainter() const { return m_imagePainter; }
    const QSet<FhPanoramaNodeSPtr> &visibleNodes() const { return m_visibleNodes; }
    bool isVisibleNode(const FhPanoramaNodeSPtr &node) const;
    QPointF markerPoint(const MarkerItemSPtr &marker) const;
    HlvConfigPanoramaFloorplanItem *tileMap() const;

    // The network error line shown for an error code and provider.
    static QString networkErrorText(QNetworkReply::NetworkError error, int provider);

    // ---- view settings the dock sets ---------------------------------------
    void setGoogleBackground(bool google) { m_googleBackground = google; }
    void setRadarColor(const QColor &colour);
    QColor radarColor() const { return m_radarColor; }
    bool showAllLinks() const { return m_showAllLinks; }
    double viewPan() const { return m_viewPan; }
    double viewFov() const { return m_viewFov; }
    bool webPending() const { return m_webPending; }
    // Shown as the tool tip over the search pin. While it is empty the pin gets no tool tip,
    // because event() shows nothing for an empty text.
    QString searchLabel;
    // Latitude is in x and longitude in y, the reverse of the usual horizontal and vertical
    // reading of a point.
    QPointF searchResult() const { return {m_searchLat, m_searchLng}; }
    LinkItemSPtr findLinkByNodeIds(const QString &sourceId, const QString &targetId) const;
    void centerActiveMarker();

    // ---- the parts ---------------------------------------------------------
    FloorplanTools &tools() { return m_tools; }
    FloorplanSelection &selection() { return m_selection; }
    // The link's outline (painted too unless only a hit test asks for it).
    QPainterPath paintLink(const LinkItemSPtr &link, bool hitTestOnly, QPainter *painter)
    {
        return m_painter.paintLink(link, hitTestOnly, painter);
    }
    void setNorthKeyHeld(bool held) { m_gestures.setNorthKeyHeld(held); }
    bool markerButtonsShown() const { return m_gestures.markerButtonsShown(); }
    bool autoPlaceZoneShown() const { return m_drop.autoPlaceZoneShown(); }

    // ---- the special tools and the grid (FloorplanTools) -------------------
    void updateToolHint() { m_tools.updateToolHint(); }
    void toggleGeolocateTool() { m_tools.toggleGeolocateTool(); }
    void toggleLimitsTool() { m_tools.toggleLimitsTool(); }
    void toggleGrid() { m_tools.toggleGrid(); }
    void resetMeasure() { m_tools.resetMeasure(); }
    void setGrid(bool visible, double spacingMeters, double angleDegrees, const QColor &colour, QPointF origin)
    {
        m_tools.setGrid(visible, spacingMeters, angleDegrees, colour, origin);
    }
    bool gridVisible() const { return m_tools.gridVisible(); }
    QPointF gridOrigin() const { return m_tools.gridOrigin(); }
    double visibleWidthMeters() const { return m_tools.visibleWidthMeters(); }
    QPoint measureStart() const { return m_tools.measureStart(); }
    QPoint measureEnd() const { return m_tools.measureEnd(); }
    bool measureAwaitingEnd() const { return m_tools.measureAwaitingEnd(); }
    QRectF limitsRect() const { return m_tools.limitsRect(); }

    // ---- multi-node selection and transform box (FloorplanSelection) ------
    void showSelectionBox(bool show) { m_selection.showSelectionBox(show); }
    QRectF selectionBox() const { return m_selection.selectionBox(); }
    bool selectionBoxShown() const { return m_selection.selectionBoxShown(); }

signals:
    // Sent once for each accepted file of a drop, with the absolute path, so a drop of three
    // images sends it three times.
    void floorplanAdded(QString fileName);
    // Carries whole numbers, while floorplanMarkerMoved carries doubles: a fraction in a position
    // does not get through this signal.
    void floorplanMarkerPlaced(QString nodeId, QString floorplanId, int x, int y);
    void floorplanMarkerAutoPlace(QString nodeId, QString floorplanId, bool autoPlace);
    // When the arrow keys send this, the marker record already stands at x and y. The receiver has
    // to store the position, not apply it as a further shift.
    void floorplanMarkerMoved(QString nodeId, QString floorplanId, double x, double y);
    void floorplanMarkerDeleted(QString nodeId, QString floorplanId);
    void markersLinked(MarkerItemSPtr source, MarkerItemSPtr target, FloorplanItemType type);
    // Sent by the Delete and Backspace keys with the two ends of the active link. The shared
    // pointers keep both records alive while the slots run, even if a slot causes the markers to
    // be rebuilt.
    void markersUnlinked(MarkerItemSPtr source, MarkerItemSPtr target);
    void floorplanScaleSet(double scale);
    void floorplanPositionChanged(double lat, double lng);
    void floorplanAnchorNodesChanged(bool anchorNodes);
    void nodeNorthSet(QString nodeId, double north);
    void mapMarkerPlaced(QString nodeId, double lat, double lng);
    // Geographic degrees, not the world pixels that the marker record holds. The arrow key code
    // converts at the current web zoom before sending.
    void mapMarkerMoved(QString nodeId, double lat, double lng);
    void mapMarkerDeleted(QString nodeId);
    void linkDeleted(LinkItemSPtr link);
    void activeMarkerChanged(MarkerItemSPtr marker);
    void activeLinkChanged(LinkItemSPtr link);
    void floorplanNorthChanged(double north);
    void swapNodes();
    void zoomChanged(int level);
    void setZoomMinMax(int min, int max, int value);
    void mapZoomChanged(int level);
    void mapCenterChanged(double lat, double lng);
    void mapToolCancelled();
    void panoramaElementModified(FhPanoramaNodeSPtr node, QString text, FhPanoramaElement *oldElement,
                                 FhPanoramaElement *newElement, PanoramaElementProperty property);
    void mapLimitsChanged(double north, double east, double south, double west);
    // The first network error of the widget's life, as a text for its dock
    // to show: without a network every tile fails, and one word is enough.
    void networkErrorReported(QString text);

public slots:
    void googleMapCenterChanged(double lat, double lng);
    void googleMapZoomChanged(int value);
    void googleMapMaxZoomChanged(int value);
    void googleMapIdle();
    void refreshGoogleMaps(bool forceUpdate);
    // An overload in place of a default argument, so that a signal without arguments can be
    // connected to it. It asks for a refresh without forcing one.
    void refreshGoogleMaps() { refreshGoogleMaps(false); }
    void showContextMenu(QPoint pos);
    void hideTooltip();
    void slotNewTilesAvailable();
    void slotZoomLevelUnavailable(int zoom);
    void slotNetworkError(QNetworkReply::NetworkError nwError);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void releaseFloorplanImage();
    MarkerItemSPtr createMarker(const QString &nodeId);
    void clearMarkers();
    void clearLinks();

    // FloorplanCanvasSeam: what the parts may change besides the public face.
    void setDetailedMarkers(bool detailed) override { m_detailedMarkers = detailed; }
    // Only stores the mode. A part that needs whatever else goes with a change of tool must go
    // through setToolMode().
    void switchToolMode(MapToolMode mode) override { m_toolMode = mode; }
    void dropBackgroundMap() override;
    // Latitude 0 with longitude 0 is the cleared state, the same values the fields start with.
    void clearSearchResult() override { m_searchLat = m_searchLng = 0.0; }
    // Changes the angle alone: floorplanNorthChanged is not sent and no repaint is asked for, so
    // the caller sees to both when they are needed.
    void turnFloorplan(double north) override { m_floorplanNorth = north; }
    void scrollFloorplanTo(int x, int y) override;
    void zoomFloorplanTo(int level) override;
    // Holds do not add up. After two calls with true, a single call with false lets rebuilds run
    // again, so nested holders must agree on who releases last.
    void holdRebuilds(bool hold) override { suspendRebuild = hold; }
    // Cheap to call often: ten calls before the next deferred pass leave the same single flag
    // raised as one call does.
    void markersChanged() override { markersDirty = true; }
    void mapPropertiesChanged() override { mapPropertiesDirty = true; }
    // These accessors are how one part reaches another. They must not be used from a part's
    // constructor, because the parts are built one after the other and a later one does not exist
    // yet.
    FloorplanPainter &painter() override { return m_painter; }
    FloorplanGestures &gestures() override { return m_gestures; }
    FloorplanDropTarget &dropTarget() override { return m_drop; }
    FloorplanTooltip &tooltip() override { return m_tooltip; }

    // Weak on purpose of lifetime: an open canvas does not keep a closed project or its controller
    // in memory. Each use has to take a strong reference and test it.
    QWeakPointer<FhPanoProjectController> m_controller;
    QWeakPointer<HlvPanoramaProject> m_project;

    // Becomes null by itself when the item is destroyed, so a map deleted elsewhere leaves no
    // dangling pointer behind. It also means the value can turn null between two events.
    QPointer<HlvConfigPanoramaFloorplanItem> m_currentMap;
    QPointer<HlvConfigPanoramaFloorplanItem> m_backgroundMap;
    QString m_backgroundKey;
    bool m_googleBackground = false;
    CanvasDisplayKind m_displayKind = CanvasDisplayKind::None;
    MapToolMode m_toolMode = MapToolMode::None;
    FhImageSPtr m_floorplanImage;
    QSharedPointer<FhProgress> m_imageLoad; // its cancel flag stops a background load
    FhImagePainter *m_imagePainter = nullptr;
    int m_floorplanZoomLevel = 0;
    int m_floorplanMaxZoomLevel = 0;
    double m_floorplanBaseScale = 1.0;
    // Used as a divisor when a key press is turned into an image distance, so it has to stay above
    // zero; hence the start value of 1 even before an image is loaded.
    double m_floorplanZoom = 1.0;
    int m_scrollX = 0;
    int m_scrollY = 0;
    double m_floorplanNorth = 0.0;
    int m_webZoom = -1;
    int m_webCenterX = 0;
    int m_webCenterY = 0;
    int m_googleMaxZoom = 22;
    QPoint m_zoomAnchor{-1, -1};
    bool m_webPending = false;
    // Higher than any real zoom level, so the test "current zoom at or above this" in event()
    // fails until a real limit is stored here.
    int m_unavailableZoomLevel = 10000;
    double m_searchLat = 0.0;
    double m_searchLng = 0.0;

    // the Google page
    QTimer m_webRefreshTimer;
    QTimer m_webIdleTimer;

    // Finds by node id what m_markers holds as a list. Both share the same records through counted
    // pointers, so whoever replaces the markers must change the two together, or a lookup would
    // return a marker that the list no longer has.
    QMap<QString, MarkerItemSPtr> m_markersById;
    QList<MarkerItemSPtr> m_markers;
    QList<LinkItemSPtr> m_links;
    // The key is an ordered pair of node ids. A link from A to B and one from B to A are therefore
    // separate entries, while a second insert under the same pair replaces the first.
    QMap<QPair<QString, QString>, LinkItemSPtr> m_linksByNodes;
    // A strong pointer, so the record outlives its removal from the lists. It has to be reset or
    // moved to the new record when the markers are replaced, or edits would go to a marker that is
    // no longer listed.
    MarkerItemSPtr m_activeMarker;
    LinkItemSPtr m_activeLink;
    QSet<FhPanoramaNodeSPtr> m_visibleNodes;
    QHash<QString, QString> m_mapLabels;
    bool m_showLabels = false;
    bool m_showAllLinks = true;
    QColor m_radarColor;
    double m_viewPan = 0.0;
    double m_viewFov = 70.0;
    bool m_compact = false;
    bool m_fitOnFirstPaint = true;
    bool m_networkErrorReported = false;
    bool m_detailedMarkers = true;
    CanvasDisplayKind m_rebuiltKind = CanvasDisplayKind::None;
    // A QPointer rather than a bare address: after the item is destroyed it reads null, so a new
    // item created at the same address cannot be mistaken for the old one.
    QPointer<HlvConfigPanoramaFloorplanItem> m_rebuiltMap;
    bool m_rebuiltOnce = false;

    TilesManager *m_tilesManager = nullptr;
    QTimer m_coarseTimer;
    QElapsedTimer m_throttleTimer;

    // the parts, each with its own state

    FloorplanCanvasSeam &seam() { return *this; }
    // The parts stand last because members are initialised in the order of declaration: the fields
    // above are ready when a part's constructor gets the widget. They are also destroyed first, so
    // a part can still read those fields in its destructor. Keep new plain fields above this line.
    FloorplanPainter m_painter{*this, seam()};
    FloorplanSelection m_selection{*this, seam()};
    FloorplanTools m_tools{*this, seam()};
    FloorplanGestures m_gestures{*this, seam()};
    // Gets the widget alone, without the seam that the other parts receive.
    FloorplanDropTarget m_drop{*this};
    FloorplanTooltip m_tooltip{*this, seam()};
};
