#pragma once
// FloorplanWidget: the canvas of the Tour Map dock. Shows one map of the tour
// at a time, a floor plan image (nodes placed in image pixels) or a web map
// drawn from tiles (nodes at their latitude and longitude), or the built-in
// background map when no tour map is selected; paints the nodes' markers, the
// links between them, the active node's radar and the grid, and turns the
// pointer into edits. It never writes the project: every edit leaves as a
// signal that the dock hands to the controller. It holds the controller and
// project weakly; the image, the tile manager and the records are its own.

#include "fhimage.h"
#include "fhpanoramanode.h"
#include "fhpropertycodes.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvpanoramaproject.h"
#include "mapitems.h"

#include <QColor>
#include <QCursor>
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

class FhImagePainter;
class QMimeData;
class FhPanoProjectController;
class FhPanoramaElement;
class FhProgress;
class TilesManager;

// The plain widget the dock lays out: it holds the embedded web map page
// under the canvas and gives both its whole rectangle.
class FloorplanFrame : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

class FloorplanWidget : public QWidget
{
    Q_OBJECT
public:
    FloorplanWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent = nullptr);
    ~FloorplanWidget() override;

    QSharedPointer<FhPanoProjectController> controller() const { return m_controller.toStrongRef(); }
    HlvPanoramaProjectSPtr project() const { return m_project.toStrongRef(); }

    // ---- what is shown -----------------------------------------------------
    void selectMap(HlvConfigPanoramaFloorplanItem *map, bool googleBackground, const QString &backgroundKey);
    void setDisplayKind(CanvasDisplayKind kind);
    void loadFloorplanImage();
    void applyMapProvider();
    void configureTileSource(HlvConfigPanoramaFloorplanItem *map);
    void readMapLimits();
    void refreshMapProperties();
    HlvConfigPanoramaFloorplanItem *currentMap() const { return m_currentMap; }
    CanvasDisplayKind displayKind() const { return m_displayKind; }
    FhImageSPtr floorplanImage() const { return m_floorplanImage; }
    TilesManager *tilesManager() const { return m_tilesManager; }
    QString backgroundKey() const { return m_backgroundKey; }
    bool googleBackground() const { return m_googleBackground; }

    // ---- markers and links -------------------------------------------------
    void rebuildMarkers();
    void rebuildLinks();
    MarkerItemSPtr markerByNodeId(const QString &nodeId) const { return m_markersById.value(nodeId); }
    LinkItemSPtr reverseLink(const LinkItemSPtr &link) const;
    void setActiveMarker(const MarkerItemSPtr &marker);
    void setActiveLink(const LinkItemSPtr &link);
    void syncActiveMarker();
    MarkerItemSPtr activeMarker() const { return m_activeMarker; }
    LinkItemSPtr activeLink() const { return m_activeLink; }
    const QList<MarkerItemSPtr> &markers() const { return m_markers; }
    const QList<LinkItemSPtr> &links() const { return m_links; }
    void applyTourFilter();
    void updateNodeLabels();
    // The node's map label (one letter while labels are on, else empty).
    QString mapLabel(const QString &nodeId) const { return m_mapLabels.value(nodeId); }
    void setShowAllLinks(bool show);
    void clearMapLabels() { m_mapLabels.clear(); }
    bool suspendRebuild = false;

    // ---- deferred work (the dock raises the flags) -------------------------
    bool markersDirty = false;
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
    QPoint webOriginOffset() const { return -webOrigin(); }
    QPointF markerWidgetPos(const MarkerItemSPtr &marker) const;
    QPointF widgetToImage(QPointF widget) const;
    QPointF imageToWidget(QPointF image) const;

    int floorplanZoomLevel() const { return m_floorplanZoomLevel; }
    int floorplanMaxZoomLevel() const { return m_floorplanMaxZoomLevel; }
    double floorplanBaseScale() const { return m_floorplanBaseScale; }
    double floorplanZoom() const { return m_floorplanZoom; }
    QPoint floorplanScroll() const { return {m_scrollX, m_scrollY}; }
    void setFloorplanScroll(int x, int y);
    // The zoom slider's floor-plan level: zoom 2^level times the base scale.
    void setFloorplanZoomLevel(int level);
    double floorplanNorth() const { return m_floorplanNorth; }
    int webZoom() const { return m_webZoom; }
    QPoint webCenter() const { return {m_webCenterX, m_webCenterY}; }
    int unavailableZoomLevel() const { return m_unavailableZoomLevel; }
    void setSearchResult(double lat, double lng);
    void setZoomAnchor(QPoint anchor) { m_zoomAnchor = anchor; }

    // ---- grid --------------------------------------------------------------
    void setGrid(bool visible, double spacingMeters, double angleDegrees, const QColor &colour, QPointF origin);
    bool gridVisible() const { return m_gridVisible; }
    // Grid spacing in the canvas's pixel space (image pixels or world pixels).
    double gridSpacingPixels() const;
    QPointF gridOriginPixels() const;
    double visibleWidthMeters() const;
    void snapToGrid(double &x, double &y) const;
    void snapToGridFamily(int line, double &x, double &y) const;

    // ---- tools -------------------------------------------------------------
    void setToolMode(MapToolMode mode);
    MapToolMode toolMode() const { return m_toolMode; }
    void setViewDirection(double pan, double fov);
    void placeMarker(double x, double y, const QString &nodeId, bool imageCoordinates);
    void removeNodesFromMap(const MarkerItemSPtr &marker);
    void toggleGpsFromMap(const MarkerItemSPtr &marker);
    void setNorthKeyHeld(bool held) { m_northKeyHeld = held; }
    bool detailedMarkers() const { return m_detailedMarkers; }
    bool markerButtonsShown() const { return m_markerButtonsShown; }

    // ---- painting helpers (also used for hit tests) ------------------------
    QPainterPath paintLink(const LinkItemSPtr &link, bool hitTestOnly, QPainter *painter);
    bool markerHit(const MarkerItemSPtr &marker, int x, int y) const;
    MarkerItemSPtr markerAt(int x, int y) const;
    bool radarHit(int x, int y, double *angle) const;
    bool pickLink(const LinkItemSPtr &link, int x, int y);
    bool searchPinHit(int x, int y) const;
    // The web map's limits in world pixels, recomputed by each paint in the limits tool.
    QRectF limitsRect() const { return m_limitsRect; }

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
    QString searchLabel;
    QPointF searchResult() const { return {m_searchLat, m_searchLng}; }
    LinkItemSPtr findLinkByNodeIds(const QString &sourceId, const QString &targetId) const;
    void centerActiveMarker();

    // ---- measuring, landmark, geolocation, limits and grid tools ----------
    void updateToolHint();
    void restoreToolCursor();
    void toggleGeolocateTool();
    void toggleLimitsTool();
    void toggleGrid();
    void setGridOrigin(double x, double y);
    int limitsHandleAt(int x, int y) const;
    void finishMeasure();
    // Start and end (-1, -1), not awaiting the second click.
    void resetMeasure();
    QPoint measureStart() const { return m_measureStart; }
    QPoint measureEnd() const { return m_measureEnd; }
    bool measureAwaitingEnd() const { return m_measureAwaitingEnd; }
    QPointF gridOrigin() const { return m_gridOrigin; }
    double gridAngle() const { return m_gridAngle; }
    double gridSpacing() const { return m_gridSpacing; }
    bool anchorNodes() const { return m_anchorNodes; }
    QPointF limitsNorthWest() const { return m_limitsNorthWest; }
    QPointF limitsSouthEast() const { return m_limitsSouthEast; }

    // ---- multi-node selection and transform box ----------------------------
    void snapshotSelectedMarkers();
    void showSelectionBox(bool show);
    void rotateSelection();
    void scaleSelection();
    void commitSelectionTransform();
    QRectF selectionBox() const { return m_selectionBox; }
    bool selectionBoxShown() const { return m_selectionBoxShown; }
    bool autoPlaceZoneShown() const { return m_autoPlaceZoneShown; }

signals:
    void floorplanAdded(QString fileName);
    void floorplanMarkerPlaced(QString nodeId, QString floorplanId, int x, int y);
    void floorplanMarkerAutoPlace(QString nodeId, QString floorplanId, bool autoPlace);
    void floorplanMarkerMoved(QString nodeId, QString floorplanId, double x, double y);
    void floorplanMarkerDeleted(QString nodeId, QString floorplanId);
    void markersLinked(MarkerItemSPtr source, MarkerItemSPtr target, FloorplanItemType type);
    void markersUnlinked(MarkerItemSPtr source, MarkerItemSPtr target);
    void floorplanScaleSet(double scale);
    void floorplanPositionChanged(double lat, double lng);
    void floorplanAnchorNodesChanged(bool anchorNodes);
    void nodeNorthSet(QString nodeId, double north);
    void mapMarkerPlaced(QString nodeId, double lat, double lng);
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
    void loadPixmaps();
    void releaseFloorplanImage();
    MarkerItemSPtr createMarker(const QString &nodeId);
    void clearMarkers();
    void clearLinks();
    bool isVisibleNode(const FhPanoramaNodeSPtr &node) const;
    void paintTiles(QPainter &painter);
    void paintGrid(QPainter *painter);
    void paintMarker(QPoint screenPos, const MarkerItemSPtr &marker, bool selected, bool isCurrent,
                     const QString &label, QPainter *painter);
    void paintRadar(QPainter *painter);
    void paintGeolocateOverlay(QPainter &painter);
    void updateMarkerScreenPositions(QPainter &painter);
    void commitMarkerDrag(const MarkerItemSPtr &marker, int dx, int dy);
    void endGestures();
    double hotspotPan(FhPanoramaElementPointHotspot *hotspot) const;
    QPointF markerPoint(const MarkerItemSPtr &marker) const;
    HlvConfigPanoramaFloorplanItem *tileMap() const;
    // tools
    bool toolPress(QMouseEvent *event, QPoint pos);
    bool toolMove(QPoint pos, int dx, int dy);
    bool toolRelease(QPoint pos, int dx, int dy);
    bool toolDoubleClick(QPoint pos);
    void limitsMouseMove(QPoint pos, int dx, int dy);
    bool selectionPress(QPoint pos, Qt::KeyboardModifiers mods);
    bool selectionMove(QPoint pos, int dx, int dy, Qt::KeyboardModifiers mods);
    bool selectionRelease(QPoint pos);
    QStringList draggedNodeIds(const QMimeData *mime) const;
    QPointF overlayCenterWidget() const;
    QPointF widgetToLatLng(QPointF widget) const;
    void paintToolOverlays(QPainter &painter);

    QWeakPointer<FhPanoProjectController> m_controller;
    QWeakPointer<HlvPanoramaProject> m_project;

    QPointer<HlvConfigPanoramaFloorplanItem> m_currentMap;
    QPointer<HlvConfigPanoramaFloorplanItem> m_backgroundMap;
    QString m_backgroundKey;
    bool m_googleBackground = false;
    CanvasDisplayKind m_displayKind = CanvasDisplayKind::None;
    MapToolMode m_toolMode = MapToolMode::None;
    FhImageSPtr m_floorplanImage;
    QSharedPointer<FhProgress> m_imageLoad; // its cancel flag stops a background load
    FhImagePainter *m_imagePainter = nullptr;
    QRect m_paintedImageRect;
    int m_floorplanZoomLevel = 0;
    int m_floorplanMaxZoomLevel = 0;
    double m_floorplanBaseScale = 1.0;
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
    int m_unavailableZoomLevel = 10000;
    double m_searchLat = 0.0;
    double m_searchLng = 0.0;
    QPointF m_limitsNorthWest;
    QPointF m_limitsSouthEast;
    QRectF m_limitsRect;

    // measure, geolocate, limits and grid tools
    QPoint m_measureStart{-1, -1};
    QPoint m_measureEnd{-1, -1};
    bool m_measureAwaitingEnd = false;
    bool m_geoMoving = false;
    bool m_geoRotating = false;
    bool m_geoScaling = false;
    QPoint m_geoPositionAtPress;
    QPoint m_geoPosition;
    double m_geoNorthAtPress = 0.0;
    double m_geoNorth = 0.0;
    double m_geoScaleAtPress = 100.0;
    double m_geoScale = 100.0;
    bool m_anchorNodes = false;
    QRectF m_limitsRectAtPress;
    bool m_limitsDrawing = false;
    bool m_limitsResizing = false;
    int m_limitsHandle = -1;
    QPointF m_savedFloorplanGridOrigin;
    QPointF m_savedWebGridOrigin;
    bool m_gridMoving = false;
    bool m_gridRotating = false;
    QPointF m_gridOriginAtPress;
    QPointF m_gridPivot;
    double m_gridAngleAtPress = 0.0;
    QCursor m_measureCursor{Qt::CrossCursor};
    QCursor m_landmarkCursor{Qt::CrossCursor};
    QCursor m_limitsCursor{Qt::CrossCursor};

    // selection
    bool m_rubberBandActive = false;
    QRectF m_rubberBand;
    bool m_selectionBoxShown = false;
    QRectF m_selectionBox;
    QRectF m_selectionBoxAtPress;
    bool m_selectionMoving = false;
    bool m_selectionResizing = false;
    bool m_selectionRotating = false;
    int m_selectionResizeCorner = -1;
    double m_selectionRotation = 0.0;
    QList<MarkerItem> m_dragOriginals;

    // drag and drop, tool tips
    bool m_autoPlaceZoneShown = false;
    bool m_autoPlaceZoneHovered = false;
    bool m_tooltipShown = false;
    class QFrame *m_tooltipFrame = nullptr;
    class QLabel *m_tooltipTitleLabel = nullptr;
    class QLabel *m_tooltipImageLabel = nullptr;

    // the Google page
    QTimer m_webRefreshTimer;
    QTimer m_webIdleTimer;

    bool m_gridVisible = false;
    double m_gridSpacing = 0.0;
    QPointF m_gridOrigin;
    double m_gridAngle = 0.0;
    QColor m_gridColor = Qt::black;

    QMap<QString, MarkerItemSPtr> m_markersById;
    QList<MarkerItemSPtr> m_markers;
    QList<LinkItemSPtr> m_links;
    QMap<QPair<QString, QString>, LinkItemSPtr> m_linksByNodes;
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
    QPointer<HlvConfigPanoramaFloorplanItem> m_rebuiltMap;
    bool m_rebuiltOnce = false;

    TilesManager *m_tilesManager = nullptr;
    QTimer m_coarseTimer;
    QElapsedTimer m_throttleTimer;
    QImage m_autoPlaceIcons[2];

    // pointer state
    QPoint m_pressPoint;
    QPoint m_lastPointer;
    bool m_panning = false;
    bool m_northDragging = false;
    double m_northAtPress = 0.0;
    bool m_draggingActiveMarker = false;
    bool m_draggingOtherMarker = false;
    MarkerItemSPtr m_draggedMarker;
    QPointF m_markerPosAtPress;
    bool m_markerButtonsShown = false;
    bool m_radarViewDragging = false;
    bool m_radarNorthDragging = false;
    double m_radarAngleAtPress = 0.0;
    double m_radarValueAtPress = 0.0;
    bool m_northKeyHeld = false;
    QPoint m_linkRubberEnd;
    bool m_linkModeTogglePending = false;
    bool m_pointerInside = false;
    bool m_markerHovered = false;
    QElapsedTimer m_wheelTimer;

    // pixmaps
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
