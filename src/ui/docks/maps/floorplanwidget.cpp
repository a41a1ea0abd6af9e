// The canvas's model: construction, the choice of the shown map, the floor
// plan image, markers and links rebuilt from the project, labels, filter,
// deferred work, the view geometry (zoom, scroll, web centre, fitting), the
// context menu and the tool-tip window. Painting, the pointer gestures, the
// selection box, the special tools and drops are the parts it owns.

#include "floorplanwidget.h"

#include "fhasker.h"
#include "fhdockcontext.h"
#include "fhenumtables.h"
#include "fhgeometry.h"
#include "fhimagepainter.h"
#include "fhpanoprojectcontroller.h"
#include "fhpanoramaelementpointhotspot.h"
#include "fhpanoramaprojectfilter.h"
#include "fhprogress.h"
#include "fhsettings.h"
#include "fhtiledimage.h"
#include "fhwidgetresources.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplancoordinates.h"
#include "hlvconfigpanoramafloorplans.h"
#include "hlvconfigpanoramauserdata.h"
#include "hlvconfigpanoramaviewingparameter.h"
#include "mapgeometry.h"
#include "tilesmanager.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QDebug>
#include <QResizeEvent>
#include <QThreadPool>
#include <cmath>

// Outside any namespace: the resource macro declares a global function.
static void initMapResources()
{
    Q_INIT_RESOURCE(halvora_maps);
}

namespace {
// Marker labels in the order they are handed out. updateNodeLabels() wraps its counter at 62, the
// number of characters here, so the two must change together.
const char labelLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";

// Collects a plan's position data for geoToFloorplan(). The size comes from the loaded image where
// there is one, else from the size stored in the map item; without a map the result stays default
// constructed.
FhFloorplanGeoReference geoReference(HlvConfigPanoramaFloorplanItem *map, const FhImageSPtr &image)
{
    FhFloorplanGeoReference geo;
    if (!map)
        return geo;
    geo.width = image && !image->isEmpty() ? image->width() : map->imageWidth();
    geo.height = image && !image->isEmpty() ? image->height() : map->imageHeight();
    geo.latitude = map->floorplanLatitude();
    geo.longitude = map->floorplanLongitude();
    geo.scale = map->floorplanScale();
    geo.north = map->floorplanNorth();
    return geo;
}

bool parsesAsNumber(const QString &text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}
} // namespace

FloorplanWidget::FloorplanWidget(QSharedPointer<FhPanoProjectController> controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_project(controller ? controller->project() : HlvPanoramaProjectSPtr())
{
    initMapResources();
    initWidgetResources();
    // Registration lets these types be carried in a QVariant and through queued connections.
    qRegisterMetaType<MarkerItemSPtr>();
    qRegisterMetaType<LinkItemSPtr>();
    qRegisterMetaType<FloorplanItemType>();
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setContextMenuPolicy(Qt::CustomContextMenu);

    m_imagePainter = new FhImagePainter;
    // Queued, so that the repaint runs from this widget's event loop: the image painter loads in
    // the background, and widgets may only be touched from the GUI thread.
    connect(m_imagePainter, &FhImagePainter::update, this, qOverload<>(&QWidget::update), Qt::QueuedConnection);

    m_tilesManager = new TilesManager(this);
    m_tilesManager->hiDpi = devicePixelRatioF() > 1.0;
    connect(m_tilesManager, &TilesManager::newTilesAvailable, this, &FloorplanWidget::slotNewTilesAvailable);
    connect(m_tilesManager, &TilesManager::zoomLevelUnavailable, this, &FloorplanWidget::slotZoomLevelUnavailable);
    connect(m_tilesManager, &TilesManager::networkError, this, &FloorplanWidget::slotNetworkError);

    if (const HlvPanoramaProjectSPtr p = project()) {
        m_visibleNodes = p->filter() ? p->filter()->visibleNodes() : p->nodeSet();
        m_viewPan = p->currentPan();
        m_viewFov = p->currentFov();
    }
    m_radarColor = QColor(FhSettings::value(FhSettingKeys::floorplaneditor::radarcolor));
    // A missing or unreadable colour setting gives an invalid QColor, which falls back to red.
    if (!m_radarColor.isValid())
        m_radarColor = QColor(255, 0, 0);
    m_painter.loadPixmaps();
    m_showLabels = FhSettings::value(FhSettingKeys::tourbrowser::maplabels);

    // Starting a running single-shot timer begins its interval again, so a burst of centre changes
    // is reported once: starts at 0, 50 and 90 ms give one timeout at about 190 ms.
    m_webRefreshTimer.setSingleShot(true);
    m_webRefreshTimer.setInterval(100);
    connect(&m_webRefreshTimer, &QTimer::timeout, this, qOverload<>(&FloorplanWidget::refreshGoogleMaps));
    m_webIdleTimer.setSingleShot(true);
    m_webIdleTimer.setInterval(300);
    connect(&m_webIdleTimer, &QTimer::timeout, this, &FloorplanWidget::googleMapIdle);

    // Polls the dirty flags every 20 ms. Callers only set a flag, and many requests between two
    // ticks cost one pass of runDeferredWork().
    m_coarseTimer.setInterval(20);
    connect(&m_coarseTimer, &QTimer::timeout, this, &FloorplanWidget::runDeferredWork);
    m_coarseTimer.start();
    m_throttleTimer.start();
}

// The timer stops first so that no deferred work starts during the teardown. The image painter was
// created without a parent and is deleted by hand, unlike the tiles manager, which this widget
// owns as its child.
FloorplanWidget::~FloorplanWidget()
{
    m_coarseTimer.stop();
    releaseFloorplanImage();
    // The painter waits for its background loads before it goes.
    delete m_imagePainter;
    clearMarkers();
    clearLinks();
}

// Switches the canvas to a map item, or with a null map to the plain web background named by
// backgroundKey. Only a repeated non-null map returns early; a null map goes through each time,
// since its background key or Google flag may differ.
void FloorplanWidget::selectMap(HlvConfigPanoramaFloorplanItem *map, bool googleBackground,
                                const QString &backgroundKey)
{
    if (map && map == m_currentMap)
        return;
    m_googleBackground = googleBackground;
    // The Google background has its own zoom limit, so a deeper level from another source is
    // lowered before anything is drawn or announced.
    if (m_googleBackground && m_webZoom > m_googleMaxZoom)
        setWebZoom(m_googleMaxZoom, false);

    // While a plan is being geolocated, the choice changes only the map beneath it. m_currentMap
    // must stay the plan being placed, so this branch returns before touching it.
    if (m_toolMode == MapToolMode::Geolocate) {
        if (map) {
            m_backgroundMap = map;
            configureTileSource(map);
        } else {
            m_backgroundMap = nullptr;
            m_backgroundKey = backgroundKey;
            setWebCenter(m_webCenterX, m_webCenterY, true);
            emitZoomSignals();
        }
        update();
        return;
    }

    const CanvasDisplayKind oldKind = m_displayKind;
    HlvConfigPanoramaFloorplanItem *previous = m_currentMap;
    // Assigned before setDisplayKind(), which rebuilds the markers and reads m_currentMap while
    // doing so. The previous item is kept only to compare the types.
    m_currentMap = map;
    if (!map)
        setDisplayKind(CanvasDisplayKind::WebMap);
    else if (!previous || previous->type() != map->type())
        setDisplayKind(map->type() == FloorplanSourceFile ? CanvasDisplayKind::Floorplan : CanvasDisplayKind::WebMap);

    releaseFloorplanImage();

    if (map) {
        if (map->type() != FloorplanSourceWeb) {
            m_floorplanNorth = map->floorplanNorth();
            // The scroll offset counts pixels of the old image and means nothing on the new one.
            m_scrollX = m_scrollY = 0;
            loadFloorplanImage();
        }
        const int provider = map->mapProvider();
        // Google maps are not drawn from the tiles manager's sources, so it is set up only for the
        // other web providers.
        if (map->type() == FloorplanSourceWeb && provider != MapProviderGoogleMap
            && provider != MapProviderGoogleCustomStyle)
            configureTileSource(map);
    } else {
        m_tilesManager->setStyleUrl(QString());
        m_backgroundKey = backgroundKey;
        // Forced, because the centre itself has not changed and setWebCenter() would otherwise
        // return without telling the Google page about it.
        setWebCenter(m_webCenterX, m_webCenterY, true);
        emit zoomChanged(m_webZoom);
        if (m_googleBackground)
            emit mapZoomChanged(m_webZoom);
    }

    // Fitting comes after the image load above, since fitFloorplan() does nothing without an
    // image. Between two maps of the same kind the zoom level is kept, apart from the cap that
    // computeFloorplanZoomRange() sets.
    if (m_displayKind != oldKind) {
        m_tools.hideGrid();
        if (m_displayKind == CanvasDisplayKind::WebMap)
            fitWebMap();
        else
            fitFloorplan();
    }

    // The full rebuild waits for runDeferredWork(), which then syncs the active marker again. The
    // lookup below works on the markers present now and may find none for the current node.
    markersDirty = true;
    if (const HlvPanoramaProjectSPtr p = project())
        if (const FhPanoramaNodeSPtr current = p->currentNode())
            setActiveMarker(markerByNodeId(current->nodeId()));
    if (map && map->type() == FloorplanSourceWeb)
        m_tools.readMapLimits();
    update();
}

// Changes between plan and web display. Marker coordinates differ in meaning between the two, so
// the active marker and link are dropped first and the markers rebuilt after m_displayKind is set.
void FloorplanWidget::setDisplayKind(CanvasDisplayKind kind)
{
    m_activeMarker.reset();
    m_activeLink.reset();
    m_displayKind = kind;
    if (kind == CanvasDisplayKind::Floorplan) {
        if (m_floorplanImage && !m_floorplanImage->isEmpty())
            computeFloorplanZoomRange();
        rebuildMarkers();
        emitZoomSignals();
    } else if (kind == CanvasDisplayKind::WebMap) {
        // A web zoom of -1 means that no level was chosen yet. The range is announced with 0 in
        // its place, and fitWebMap() then picks a level and announces it.
        emit setZoomMinMax(MapGeometry::minWebZoom, m_googleBackground ? m_googleMaxZoom : MapGeometry::maxWebZoom,
                           m_webZoom == -1 ? 0 : m_webZoom);
        if (m_webZoom == -1)
            fitWebMap();
        rebuildMarkers();
    }
}

// Cancels a load still under way and drops this widget's references. The background task holds its
// own, so the image stays alive until that task ends.
void FloorplanWidget::releaseFloorplanImage()
{
    if (m_imageLoad)
        m_imageLoad->setCanceled(true);
    m_imageLoad.reset();
    m_floorplanImage.reset();
}

// Reads the size at once and the pixels later: loadMetadata() runs here so that zoom range and
// marker placement can use the dimensions, while the full load goes to the thread pool. A file
// that cannot be read leaves an empty image in place, which the drawing geometry checks for with
// isEmpty().
void FloorplanWidget::loadFloorplanImage()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !m_currentMap)
        return;
    releaseFloorplanImage();
    QSharedPointer<FhTiledImage> image(new FhTiledImage);
    image->writerOptions().insert(QByteArrayLiteral("lazyload"), 1);
    m_floorplanImage = image;
    const QString stored = m_currentMap->floorplanFileName();
    const QString fileName = p->expandFilename(stored, true);
    if (image->loadMetadata(fileName) && !image->isEmpty()) {
        computeFloorplanZoomRange();
        m_floorplanZoom = std::pow(2.0, m_floorplanZoomLevel) * m_floorplanBaseScale;
        // Stored in the map item so that geoReference() still has a size when no image is loaded.
        m_currentMap->setImageSize(image->width(), image->height());
        m_currentMap->setEditorScale(-1.0);
        // Holds the name as stored in the project, not the expanded path, because
        // refreshMapProperties() compares it with floorplanFileName().
        image->textEntries().insert(QStringLiteral("Filename"), stored);
        QSharedPointer<FhProgress> progress(new FhProgress);
        m_imageLoad = progress;
        // The task holds its own references; a cancelled load stops early.
        QThreadPool::globalInstance()->start([image, progress, fileName] {
            if (!progress->isCanceled())
                image->load(fileName, progress);
        });
    } else {
        // Recorded for a failed load too. Otherwise refreshMapProperties() would see a different
        // name each time, try again and repeat the warning.
        image->textEntries().insert(QStringLiteral("Filename"), stored);
        FhAsker::warning(tr("Warning"), tr("Error loading floor plan image '%1'!").arg(fileName));
    }
    m_painter.forgetPaintedImage();
}

void FloorplanWidget::configureTileSource(HlvConfigPanoramaFloorplanItem *map)
{
    if (!map)
        return;
    m_tilesManager->setMapKey(map->mapKey());
    m_tilesManager->setStyleUrl(map->styleUrl());
    m_tilesManager->setUrlTemplate(map->mapUrlTemplate());
}

// Passes the current map's provider settings on after they were edited. Only the values that the
// provider uses are set: key and style for Mapbox, the URL template for a custom server.
void FloorplanWidget::applyMapProvider()
{
    if (!m_currentMap)
        return;
    if (m_currentMap->type() == FloorplanSourceWeb) {
        // Forgets the unavailable level along with the tiles. slotZoomLevelUnavailable() only ever
        // lowers it, so a limit met at one provider would otherwise stay in force for the next.
        m_tilesManager->reset();
        m_unavailableZoomLevel = TilesManager::noUnavailableZoom;
    }
    switch (m_currentMap->mapProvider()) {
    case MapProviderMapbox:
        m_tilesManager->setMapKey(m_currentMap->mapKey());
        m_tilesManager->setStyleUrl(m_currentMap->styleUrl());
        break;
    case MapProviderGoogleMap:
    case MapProviderGoogleCustomStyle:
        m_googleBackground = true;
        break;
    case MapProviderCustom:
        m_tilesManager->setUrlTemplate(m_currentMap->mapUrlTemplate());
        break;
    default:
        break;
    }
    update();
}

// Takes over edited properties of the current map: the north angle for a plan from a file, the map
// limits for other types. The image is loaded again only if none is held or its recorded name
// differs, so changing the angle does not read the file anew.
void FloorplanWidget::refreshMapProperties()
{
    if (!m_currentMap)
        return;
    if (m_currentMap->type() == FloorplanSourceFile) {
        m_floorplanNorth = m_currentMap->floorplanNorth();
        update();
    } else {
        m_tools.readMapLimits();
    }
    const QString file = m_currentMap->floorplanFileName();
    if (!file.isEmpty()
        && (!m_floorplanImage || m_floorplanImage->textEntries().value(QStringLiteral("Filename")) != file))
        loadFloorplanImage();
}

// Returns the map whose tiles are drawn. During geolocation that is the background, since
// m_currentMap is then the plan laid over it. The result may be null.
HlvConfigPanoramaFloorplanItem *FloorplanWidget::tileMap() const
{
    return m_toolMode == MapToolMode::Geolocate ? m_backgroundMap.data() : m_currentMap.data();
}

// Adds the marker to both the list and the id lookup. The two must hold the same items, so removal
// has to touch both as well.
MarkerItemSPtr FloorplanWidget::createMarker(const QString &nodeId)
{
    MarkerItemSPtr marker(new MarkerItem);
    marker->nodeId = nodeId;
    m_markers.append(marker);
    m_markersById.insert(nodeId, marker);
    return marker;
}

// The active and dragged markers refer to items of these containers, so they are let go together
// with them. No signal is sent.
void FloorplanWidget::clearMarkers()
{
    m_activeMarker.reset();
    m_markers.clear();
    m_markersById.clear();
    m_gestures.forgetDraggedMarker();
}

void FloorplanWidget::clearLinks()
{
    m_activeLink.reset();
    m_links.clear();
    m_linksByNodes.clear();
}

// Brings the markers in line with the project's nodes. Existing items are updated in place instead
// of replaced, so the active marker, a drag in progress and the links keep pointing at live items.
// Coordinates are image pixels on a floor plan and world pixels at the current zoom on a web map.
// It ends with the links, which depend on the finished marker set.
void FloorplanWidget::rebuildMarkers()
{
    if (suspendRebuild)
        return;
    const HlvPanoramaProjectSPtr p = project();
    // Another kind or another map makes the old coordinates useless, so nothing is reused and the
    // build starts from nothing.
    if (!m_rebuiltOnce || m_rebuiltKind != m_displayKind || m_rebuiltMap != m_currentMap) {
        clearMarkers();
        clearLinks();
        m_rebuiltKind = m_displayKind;
        m_rebuiltMap = m_currentMap;
        m_rebuiltOnce = true;
    }
    // Starts with every known marker. Each node found on the map takes its own out, and what is
    // left at the end has no place on the map any more.
    QMap<QString, MarkerItemSPtr> stale = m_markersById;
    if (p && m_displayKind == CanvasDisplayKind::Floorplan && m_currentMap) {
        const QString mapId = m_currentMap->id();
        const FhFloorplanGeoReference geo = geoReference(m_currentMap, m_floorplanImage);
        for (const FhPanoramaNodeSPtr &node : p->nodeList()) {
            HlvConfigPanorama *view = node->config();
            if (!view || !view->userdata())
                continue;
            for (HlvConfigPanoramaFloorplanCoordinates *place : view->userdata()->floorplanCoordinatesList()) {
                if (place->floorplanId() != mapId)
                    continue;
                MarkerItemSPtr marker = stale.take(node->nodeId());
                if (!marker) {
                    // A node can have more than one entry for the same plan. The first has already
                    // taken the marker out of stale, so it is looked up here instead of being
                    // created twice, and the last entry's position stands.
                    marker = m_markersById.value(node->nodeId());
                    if (!marker) {
                        marker = createMarker(node->nodeId());
                        marker->floorplanId = place->floorplanId();
                    }
                }
                marker->autoPlace = place->autoPlace();
                // Automatic placement needs a georeferenced plan, a known image size and a node
                // with a position. If one is absent, the stored coordinates are used. Computed
                // positions are held to the image's edges, so a node beyond the right edge of a
                // 1000 pixel image gets x = 1000.
                if (marker->autoPlace && geo.isGeoReferenced() && m_floorplanImage && !m_floorplanImage->isEmpty()
                    && node->hasGeoLocation()) {
                    const FhGeoPosition position = node->geoLocation();
                    const QPointF at = geoToFloorplan(position.latitude(), position.longitude(), geo);
                    marker->x = std::clamp(at.x(), 0.0, double(m_floorplanImage->width()));
                    marker->y = std::clamp(at.y(), 0.0, double(m_floorplanImage->height()));
                } else {
                    marker->x = place->x();
                    marker->y = place->y();
                }
            }
        }
    } else if (p && m_displayKind == CanvasDisplayKind::WebMap) {
        for (const FhPanoramaNodeSPtr &node : p->nodeList()) {
            if (!node->hasGeoLocation())
                continue;
            MarkerItemSPtr marker = stale.take(node->nodeId());
            if (!marker)
                marker = createMarker(node->nodeId());
            const FhGeoPosition position = node->geoLocation();
            const QPointF world = latLngToWorld(position.latitude(), position.longitude());
            marker->x = world.x();
            marker->y = world.y();
        }
    }
    // Removes leftovers from list and lookup, and releases a drag or an active marker that refers
    // to one. Listeners are told about the lost active marker, as they may hold it too.
    for (const MarkerItemSPtr &gone : std::as_const(stale)) {
        m_markers.removeAll(gone);
        m_markersById.remove(gone->nodeId);
        if (gone == m_gestures.draggedMarker())
            m_gestures.forgetDraggedMarker();
        if (gone == m_activeMarker) {
            m_activeMarker.reset();
            emit activeMarkerChanged(MarkerItemSPtr());
        }
    }
    // Link mode draws from the active marker and cannot go on without one.
    if (!m_activeMarker && m_toolMode == MapToolMode::Link)
        setToolMode(MapToolMode::None);
    // Runs after the removal above, so links to vanished markers find no target and are dropped.
    rebuildLinks();
    update();
}

// Derives the links from the point hotspots of the nodes that have markers. It uses the same
// scheme as rebuildMarkers(): matched links leave stale, the rest are deleted. There is at most
// one link per ordered pair of nodes, so A to B and B to A are two links, while a second hotspot
// from A to B adds none.
void FloorplanWidget::rebuildLinks()
{
    const HlvPanoramaProjectSPtr p = project();
    QMap<QPair<QString, QString>, LinkItemSPtr> stale = m_linksByNodes;
    if (p) {
        for (const MarkerItemSPtr &source : std::as_const(m_markers)) {
            const FhPanoramaNodeSPtr node = p->nodeById(source->nodeId);
            if (!node)
                continue;
            for (FhPanoramaElement *element : node->elements()) {
                auto *hotspot = qobject_cast<FhPanoramaElementPointHotspot *>(element);
                if (!hotspot)
                    continue;
                // A link to another node is written as its id in braces: "{node5}" has 7
                // characters, and mid(1, 5) gives "node5". Other URLs and a lone brace are passed
                // over.
                const QString url = hotspot->url();
                if (!url.startsWith(QLatin1Char('{')) || url.size() < 2)
                    continue;
                const MarkerItemSPtr target = m_markersById.value(url.mid(1, url.size() - 2));
                if (!target)
                    continue;
                const QPair<QString, QString> key(source->nodeId, target->nodeId);
                // A known link is kept and only its hotspot pointer renewed, since the project may
                // have recreated the element. Once taken out of stale, the pair is still in
                // m_linksByNodes, which is what stops a second hotspot from adding a duplicate.
                if (stale.contains(key)) {
                    stale.take(key)->hotspot = hotspot;
                } else if (!m_linksByNodes.contains(key)) {
                    LinkItemSPtr link(new LinkItem{hotspot, source, target});
                    m_links.append(link);
                    m_linksByNodes.insert(key, link);
                }
            }
        }
    }
    for (auto it = stale.cbegin(); it != stale.cend(); ++it) {
        m_linksByNodes.remove(it.key());
        m_links.removeAll(it.value());
        if (it.value() == m_activeLink) {
            m_activeLink.reset();
            emit activeLinkChanged(LinkItemSPtr());
        }
    }
    update();
}

// Swaps the ids in the lookup key. The result is null if the link lacks an end or no hotspot leads
// back.
LinkItemSPtr FloorplanWidget::reverseLink(const LinkItemSPtr &link) const
{
    if (!link || !link->source || !link->target)
        return {};
    return m_linksByNodes.value(qMakePair(link->target->nodeId, link->source->nodeId));
}

// Returns early on the same marker, which keeps listeners that set the marker in reply from going
// round in circles. A real change also clears the active link, after the new marker is announced.
void FloorplanWidget::setActiveMarker(const MarkerItemSPtr &marker)
{
    if (marker == m_activeMarker)
        return;
    m_activeMarker = marker;
    emit activeMarkerChanged(marker);
    setActiveLink(LinkItemSPtr());
    update();
}

void FloorplanWidget::setActiveLink(const LinkItemSPtr &link)
{
    m_activeLink = link;
    update();
    emit activeLinkChanged(link);
}

void FloorplanWidget::syncActiveMarker()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
    setActiveMarker(current ? markerByNodeId(current->nodeId()) : MarkerItemSPtr());
}

// Refreshes the set of nodes to be shown. The project's filter counts only when the setting is on;
// without either, all nodes are visible. fitWebMap() uses this set too, so it decides which nodes
// a fit covers.
void FloorplanWidget::applyTourFilter()
{
    const HlvPanoramaProjectSPtr p = project();
    m_visibleNodes.clear();
    if (p) {
        const bool filtered = FhSettings::value(FhSettingKeys::tourbrowser::filterhotspots);
        m_visibleNodes = filtered && p->filter() ? p->filter()->visibleNodes() : p->nodeSet();
    }
    update();
}

// Hands out one-character labels in the project's node order to the nodes that have a marker.
// Nodes without a label are removed from m_mapLabels, and thumbnails are asked to repaint because
// the labels concern them as well.
void FloorplanWidget::updateNodeLabels()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    m_showLabels = FhSettings::value(FhSettingKeys::tourbrowser::maplabels);
    int counter = 0;
    for (const FhPanoramaNodeSPtr &node : p->nodeList()) {
        QString label;
        // The counter advances only for nodes that get a label, so the letters have no gaps. The
        // 62nd labelled node gets "0", and the 63rd starts again at "A".
        if (isVisible() && m_showLabels && m_markersById.contains(node->nodeId()))
            label = QString(QLatin1Char(labelLetters[counter++ % 62]));
        if (label.isEmpty())
            m_mapLabels.remove(node->nodeId());
        else
            m_mapLabels.insert(node->nodeId(), label);
    }
    p->emitRepaintThumbnails();
    update();
}

void FloorplanWidget::setShowAllLinks(bool show)
{
    m_showAllLinks = show;
    update();
}

bool FloorplanWidget::isVisibleNode(const FhPanoramaNodeSPtr &node) const
{
    return node && m_visibleNodes.contains(node);
}

// Does the work requested through the dirty flags. The order matters: map properties may load the
// image that marker placement measures, and labels go only to nodes whose markers exist. Each flag
// is cleared before its work, so a request made during that work is kept for a later check instead
// of being wiped out.
void FloorplanWidget::runDeferredWork()
{
    if (!project())
        return;
    if (mapPropertiesDirty) {
        mapPropertiesDirty = false;
        refreshMapProperties();
    }
    if (filterDirty) {
        filterDirty = false;
        applyTourFilter();
    }
    if (markersDirty) {
        markersDirty = false;
        rebuildMarkers();
        syncActiveMarker();
    }
    if (labelsDirty) {
        labelsDirty = false;
        updateNodeLabels();
    }
}

void FloorplanWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_googleBackground) {
        // The allowed range of the centre depends on the widget's size, so the same centre is
        // passed through the clamp again.
        setWebCenter(m_webCenterX, m_webCenterY, false);
        m_webPending = true;
    }
    // One short side is enough: 399 by 800 is compact, 400 by 400 is not.
    const bool compact = width() < 400 || height() < 400;
    if (compact != m_compact) {
        m_compact = compact;
        update();
    }
    if (m_displayKind == CanvasDisplayKind::Floorplan)
        clampFloorplanScroll();
}

// Recalculates the base scale and highest level for the image's size. The scale in use is 2 to the
// power of the level times the base scale: with a base of 0.25, level 0 draws at 0.25 and level 2
// at full size. A level above the new maximum is lowered to it; if no range can be computed, the
// old values stay.
void FloorplanWidget::computeFloorplanZoomRange()
{
    if (!m_floorplanImage)
        return;
    MapGeometry::FloorplanZoomRange range;
    if (!MapGeometry::floorplanZoomRange(m_floorplanImage->width(), m_floorplanImage->height(), &range))
        return;
    m_floorplanBaseScale = range.baseScale;
    m_floorplanMaxZoomLevel = range.maxLevel;
    m_floorplanZoomLevel = std::min(m_floorplanZoomLevel, m_floorplanMaxZoomLevel);
    m_floorplanZoom = std::pow(2.0, m_floorplanZoomLevel) * m_floorplanBaseScale;
    emit setZoomMinMax(0, m_floorplanMaxZoomLevel, m_floorplanZoomLevel);
}

// Picks the level that fits the image to the widget and returns to the top left corner. It relies
// on the base scale and maximum from computeFloorplanZoomRange(), which must have run for this
// image.
void FloorplanWidget::fitFloorplan()
{
    if (!m_floorplanImage || m_floorplanImage->isEmpty())
        return;
    MapGeometry::FloorplanZoomRange range{m_floorplanBaseScale, m_floorplanMaxZoomLevel};
    m_floorplanZoomLevel =
        MapGeometry::fitFloorplanLevel(size(), QSize(m_floorplanImage->width(), m_floorplanImage->height()), range);
    m_floorplanZoom = std::pow(2.0, m_floorplanZoomLevel) * m_floorplanBaseScale;
    emitZoomSignals();
    m_scrollX = m_scrollY = 0;
    update();
}

// Has to follow each change of zoom, scroll or widget size, because the limit depends on all
// three. The scroll values are image pixels, not widget pixels.
void FloorplanWidget::clampFloorplanScroll()
{
    if (!m_floorplanImage || m_floorplanImage->isEmpty())
        return;
    m_scrollX = MapGeometry::clampFloorplanScroll(m_scrollX, m_floorplanImage->width(), width(), m_floorplanZoom);
    m_scrollY = MapGeometry::clampFloorplanScroll(m_scrollY, m_floorplanImage->height(), height(), m_floorplanZoom);
}

void FloorplanWidget::setFloorplanZoomLevel(int level)
{
    m_floorplanZoomLevel = level;
    m_floorplanZoom = std::pow(2.0, level) * m_floorplanBaseScale;
    clampFloorplanScroll();
    update();
}

// Sets level and scale only. Together with scrollFloorplanTo() it lets a caller change zoom and
// scroll as one step, without a clamp against a half-changed view; the caller then has to clamp
// and repaint.
void FloorplanWidget::zoomFloorplanTo(int level)
{
    m_floorplanZoomLevel = level;
    m_floorplanZoom = std::pow(2.0, level) * m_floorplanBaseScale;
}

void FloorplanWidget::scrollFloorplanTo(int x, int y)
{
    m_scrollX = x;
    m_scrollY = y;
}

void FloorplanWidget::dropBackgroundMap()
{
    m_backgroundMap = nullptr;
    m_googleBackground = false;
}

void FloorplanWidget::setFloorplanScroll(int x, int y)
{
    m_scrollX = x;
    m_scrollY = y;
    clampFloorplanScroll();
    update();
}

// Moves the web map's centre, given in world pixels at the current zoom. An unchanged centre
// returns early unless force is set. With a Google background the new centre is also announced as
// latitude and longitude, and the refresh timer is restarted.
void FloorplanWidget::setWebCenter(int x, int y, bool force)
{
    // The zoom may still be -1 before the first fit, and level 0 stands in for it in the
    // conversions.
    const QPoint c = MapGeometry::clampWebCenter(x, y, std::max(m_webZoom, 0), size());
    if (c == QPoint(m_webCenterX, m_webCenterY) && !force)
        return;
    m_webCenterX = c.x();
    m_webCenterY = c.y();
    if (m_googleBackground) {
        m_webPending = true;
        const QPointF ll = MapGeometry::worldToLatLng(c.x(), c.y(), std::max(m_webZoom, 0));
        emit mapCenterChanged(ll.x(), ll.y());
        m_webRefreshTimer.start();
    }
    update();
}

void FloorplanWidget::setWebCenterLatLng(double lat, double lng)
{
    if (m_displayKind != CanvasDisplayKind::WebMap && m_toolMode != MapToolMode::Geolocate)
        return;
    const QPointF world = latLngToWorld(lat, lng);
    setWebCenter(int(world.x()), int(world.y()), false);
    update();
}

// Changes the web zoom while holding one point still: the widget's centre or, if m_zoomAnchor is
// set, the point under the anchor. World pixels are valid for one level only, so the point goes
// through latitude and longitude, and the marker positions are recalculated afterwards.
void FloorplanWidget::setWebZoom(int level, bool fromPage)
{
    if (level == m_webZoom)
        return;
    QPoint fixed(m_webCenterX, m_webCenterY);
    QPoint offset(0, 0);
    // The anchor is in widget pixels, and a negative x means none. In an 800 by 600 widget an
    // anchor at (600, 300) gives the offset (200, 0). It serves one zoom step and is then reset.
    if (m_zoomAnchor.x() >= 0) {
        fixed = m_zoomAnchor + webOrigin();
        offset = QPoint(m_zoomAnchor.x() - width() / 2, m_zoomAnchor.y() - height() / 2);
        m_zoomAnchor = QPoint(-1, -1);
    }
    if (!fromPage || m_googleBackground) {
        // Must read the old m_webZoom, since the fixed point is still in pixels of that level. The
        // assignment follows right after.
        const QPointF ll = MapGeometry::worldToLatLng(fixed.x(), fixed.y(), std::max(m_webZoom, 0));
        m_webZoom = level;
        const QPointF world = MapGeometry::latLngToWorld(ll.x(), ll.y(), m_webZoom);
        // Taking off the offset puts the fixed point back under the anchor: if it now lies at
        // world x 5000 with an offset of 200, the centre becomes 4800.
        setWebCenter(int(std::lround(world.x())) - offset.x(), int(std::lround(world.y())) - offset.y(), false);
        if (!fromPage && m_googleBackground) {
            m_webPending = true;
            emit mapZoomChanged(m_webZoom);
            m_webRefreshTimer.start();
        }
    } else {
        m_webZoom = level;
    }
    updateMarkerWorldPositions();
    update();
    emitZoomSignals();
}

// The result depends on the current zoom, so stored values expire when m_webZoom changes.
QPointF FloorplanWidget::latLngToWorld(double lat, double lng) const
{
    return MapGeometry::latLngToWorld(lat, lng, std::max(m_webZoom, 0));
}

QPoint FloorplanWidget::webOrigin() const
{
    return MapGeometry::webOrigin(m_webCenterX, m_webCenterY, size());
}

// Reports the level of whichever view is in use. During geolocation that is the web zoom, even
// though the current map is a floor plan.
void FloorplanWidget::emitZoomSignals()
{
    if (m_currentMap && m_currentMap->type() != FloorplanSourceWeb && m_toolMode != MapToolMode::Geolocate) {
        emit zoomChanged(m_floorplanZoomLevel);
    } else {
        emit zoomChanged(m_webZoom);
        if (m_googleBackground)
            emit mapZoomChanged(m_webZoom);
    }
}

// Recalculates marker positions from the nodes after a zoom change. It moves existing markers
// only; adding and removing them is left to rebuildMarkers().
void FloorplanWidget::updateMarkerWorldPositions()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    for (const MarkerItemSPtr &marker : std::as_const(m_markers)) {
        const FhPanoramaNodeSPtr node = p->nodeById(marker->nodeId);
        if (!node)
            continue;
        const FhGeoPosition position = node->geoLocation();
        const QPointF world = latLngToWorld(position.latitude(), position.longitude());
        marker->x = world.x();
        marker->y = world.y();
    }
}

// Both coordinates must be numbers. They are kept as text, so a plan at "0", "0" counts as
// referenced and one with empty fields does not.
bool FloorplanWidget::floorplanHasGeoReference() const
{
    return m_currentMap && parsesAsNumber(m_currentMap->floorplanLatitude())
        && parsesAsNumber(m_currentMap->floorplanLongitude());
}

// Sets m_webZoom directly, without signals or new marker positions, and returns the middle of the
// box as latitude and longitude. The caller has to do the rest, as fitWebMap() does.
QPointF FloorplanWidget::fitZoomForBox(double minLat, double minLng, double maxLat, double maxLng)
{
    m_webZoom = MapGeometry::fitZoomForBox(minLat, minLng, maxLat, maxLng, size());
    return {(minLat + maxLat) / 2.0, (minLng + maxLng) / 2.0};
}

// Shows all visible nodes that have a position. With none it goes to the last search result at
// level 18, and without that to latitude and longitude 0 at level 2.
void FloorplanWidget::fitWebMap()
{
    // The limits start inside out, so the first node sets all four. A single node gives a box of
    // no size, with its own position as the centre.
    double minLat = 90, maxLat = -90, minLng = 180, maxLng = -180;
    bool valid = false;
    for (const FhPanoramaNodeSPtr &node : std::as_const(m_visibleNodes)) {
        if (!node || !node->hasGeoLocation())
            continue;
        const FhGeoPosition position = node->geoLocation();
        minLat = std::min(minLat, position.latitude());
        maxLat = std::max(maxLat, position.latitude());
        minLng = std::min(minLng, position.longitude());
        maxLng = std::max(maxLng, position.longitude());
        valid = true;
    }
    QPointF centre;
    if (valid) {
        centre = fitZoomForBox(minLat, minLng, maxLat, maxLng);
    } else if (m_searchLat != 0.0 || m_searchLng != 0.0) {
        m_webZoom = 18;
        centre = QPointF(m_searchLat, m_searchLng);
    } else {
        m_webZoom = 2;
        centre = QPointF(0, 0);
    }
    const QPointF world = latLngToWorld(centre.x(), centre.y());
    // Moving the centre up by 12 pixels makes the content appear 12 pixels lower in the widget.
    // The zoom was assigned directly, so signals and marker positions follow here.
    setWebCenter(int(world.x()), int(world.y()) - 12, false);
    emitZoomSignals();
    updateMarkerWorldPositions();
    update();
}

// Centres the background on the plan's reference point at a zoom chosen from the plan's scale. A
// plan without a reference has no such point, and the nodes are fitted instead.
void FloorplanWidget::fitGeolocate()
{
    if (floorplanHasGeoReference()) {
        // A scale of 0 stands for one not set yet and is replaced by 100 for choosing the zoom;
        // the map item is left unchanged.
        const double scale = m_currentMap->floorplanScale() == 0.0 ? 100.0 : m_currentMap->floorplanScale();
        m_webZoom = MapGeometry::geolocateZoom(scale);
        const double lat = m_currentMap->floorplanLatitude().toDouble();
        const double lng = m_currentMap->floorplanLongitude().toDouble();
        const QPointF world = latLngToWorld(lat, lng);
        setWebCenter(int(world.x()), int(world.y()), false);
        updateMarkerWorldPositions();
    } else {
        fitWebMap();
    }
    emitZoomSignals();
}

// Keeps the position even when the canvas is not showing a web map, so that fitWebMap() can use it
// later. Latitude and longitude both 0 mean that there is no result, and the view then stays where
// it is.
void FloorplanWidget::setSearchResult(double lat, double lng)
{
    m_searchLng = lng;
    m_searchLat = lat;
    if (lat != 0.0 || lng != 0.0)
        setWebCenterLatLng(lat, lng);
    update();
}

void FloorplanWidget::setRadarColor(const QColor &colour)
{
    m_radarColor = colour;
    update();
}

void FloorplanWidget::googleMapCenterChanged(double, double)
{
    // The canvas keeps its own centre.
}

// Follows the page only downwards: at level 20 a report of 18 is adopted and one of 21 is ignored.
// setWebZoom() announces the new level again, and an equal value coming back ends here.
void FloorplanWidget::googleMapZoomChanged(int value)
{
    if (!m_googleBackground || value == m_webZoom)
        return;
    qDebug().noquote() << QStringLiteral("Zoom Level from Google Maps ") + QString::number(value);
    if (value < m_webZoom)
        setWebZoom(value, true);
}

void FloorplanWidget::googleMapMaxZoomChanged(int)
{
    // The canvas's Google maximum stays 22.
}

void FloorplanWidget::googleMapIdle()
{
    m_webPending = false;
    update();
}

// With forceUpdate false and the centre unchanged, setWebCenter() does nothing and only the idle
// timer starts; after 300 ms googleMapIdle() clears m_webPending. With true the centre is
// announced again and the refresh timer restarted.
void FloorplanWidget::refreshGoogleMaps(bool forceUpdate)
{
    setWebCenter(m_webCenterX, m_webCenterY, forceUpdate);
    m_webIdleTimer.start();
}

// Searches in one direction only, from source to target. Links lacking an end are skipped, and no
// match gives a null pointer.
LinkItemSPtr FloorplanWidget::findLinkByNodeIds(const QString &sourceId, const QString &targetId) const
{
    for (const LinkItemSPtr &link : m_links)
        if (link->source && link->target && link->source->nodeId == sourceId && link->target->nodeId == targetId)
            return link;
    return {};
}

// Brings the active marker to the middle of the view. Measuring and geolocation are left alone,
// because moving the view would disturb them.
void FloorplanWidget::centerActiveMarker()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !m_activeMarker || m_toolMode == MapToolMode::Measure || m_toolMode == MapToolMode::Geolocate)
        return;
    if (m_displayKind != CanvasDisplayKind::WebMap) {
        // Half the widget's width is turned into image pixels: in an 800 pixel wide widget at
        // scale 0.5, a marker at 1000 gives 1000 - 400 / 0.5 = 200. The clamp may then keep a
        // marker near the edge off centre.
        m_scrollX = int(m_activeMarker->x - width() * 0.5 / m_floorplanZoom);
        m_scrollY = int(m_activeMarker->y - height() * 0.5 / m_floorplanZoom);
        clampFloorplanScroll();
        update();
        return;
    }
    const FhPanoramaNodeSPtr node = p->nodeById(m_activeMarker->nodeId);
    if (node && node->hasGeoLocation()) {
        const FhGeoPosition position = node->geoLocation();
        setWebCenterLatLng(position.latitude(), position.longitude());
    }
}

// Inverse of imageToWidget(): at scale 0.5 and scroll 200, widget x 400 is image x 1000, and
// imageToWidget() takes 1000 back to 400.
QPointF FloorplanWidget::widgetToImage(QPointF w) const
{
    return w / m_floorplanZoom + QPointF(m_scrollX, m_scrollY);
}

QPointF FloorplanWidget::imageToWidget(QPointF image) const
{
    return QPointF(image.x() * m_floorplanZoom - m_scrollX * m_floorplanZoom,
                   image.y() * m_floorplanZoom - m_scrollY * m_floorplanZoom);
}

// Gives widget pixels in either display. During geolocation the markers lie on the web background,
// so the origin is subtracted although the display kind is still a floor plan.
QPointF FloorplanWidget::markerWidgetPos(const MarkerItemSPtr &marker) const
{
    if (!marker)
        return {};
    if (m_displayKind == CanvasDisplayKind::Floorplan && m_toolMode != MapToolMode::Geolocate)
        return imageToWidget(QPointF(marker->x, marker->y));
    return QPointF(marker->x, marker->y) - QPointF(webOrigin());
}

void FloorplanWidget::slotNewTilesAvailable()
{
    update();
}

// Keeps the lowest level reported: 19 followed by 18 leaves 18, and a later 20 changes nothing.
// The tool tip compares the current zoom with it.
void FloorplanWidget::slotZoomLevelUnavailable(int zoom)
{
    if (zoom < m_unavailableZoomLevel) {
        m_unavailableZoomLevel = zoom;
        update();
    }
}

// Works in two steps. The first switch answers errors that mean there is no connection with one
// plain sentence; what passes it gets a specific line below the general heading.
QString FloorplanWidget::networkErrorText(QNetworkReply::NetworkError error, int provider)
{
    QString line;
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        // An unknown host under a custom provider more likely comes from a mistyped template than
        // from a lost connection, so it leaves this switch and gets the hint about the URL below.
        if (provider == MapProviderCustom)
            break;
        [[fallthrough]];
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        // Offline: an error number tells the person nothing.
        return tr("There is no connection to the map server, so web maps cannot be shown.");
    default:
        break;
    }
    switch (error) {
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProtocolInvalidOperationError:
        line = provider == MapProviderCustom ? tr("Make sure the URL template is correct.")
                                             : tr("Error Number: %1").arg(int(error));
        break;
    case QNetworkReply::TimeoutError:
        line = tr("The connection to the remote server timed out.");
        break;
    case QNetworkReply::AuthenticationRequiredError:
        line = tr("Authentication Error. Please make sure that your access token is correct.");
        break;
    case QNetworkReply::UnknownServerError:
        line = tr("Unknown Server Error (499)");
        break;
    default:
        line = tr("Error Number: %1").arg(int(error));
        break;
    }
    return tr("Maps/Floorplan - %1").arg(tr("There has been a network error!") + QLatin1Char('\n') + line);
}

void FloorplanWidget::slotNetworkError(QNetworkReply::NetworkError nwError)
{
    // No box: a dock remembered open would stop every start without a
    // network, and the floor plans work without one.
    if (m_networkErrorReported)
        return;
    m_networkErrorReported = true;
    // No current map means the plain web background, which is reported with the default provider.
    const int provider = m_currentMap ? m_currentMap->mapProvider() : MapProviderDefault;
    emit networkErrorReported(networkErrorText(nwError, provider));
}

// Offers actions for the marker under the pointer, and nothing on empty ground or during
// measuring, landmark placing and geolocation. Entries that do not apply are not added, and their
// pointers stay null.
void FloorplanWidget::showContextMenu(QPoint pos)
{
    if (m_toolMode == MapToolMode::Measure || m_toolMode == MapToolMode::Landmark
        || m_toolMode == MapToolMode::Geolocate)
        return;
    // Held as a shared pointer for the whole call: the menu runs its own event loop, in which the
    // 20 ms timer can rebuild the markers, and the item must outlive that.
    const MarkerItemSPtr marker = m_gestures.markerAt(pos.x(), pos.y());
    if (!marker)
        return;
    hideTooltip();
    QMenu menu(this);
    QAction *gps = floorplanHasGeoReference() ? menu.addAction(tr("GPS from Map")) : nullptr;
    QAction *link = marker == m_activeMarker ? menu.addAction(tr("Activate Link Mode")) : nullptr;
    menu.addSeparator();
    QAction *remove = menu.addAction(tr("Remove Node from Map"));
    QAction *chosen = menu.exec(mapToGlobal(pos));
    // A dismissed menu returns null. Without this check it would equal gps or link whenever that
    // entry was not offered, and trigger its action.
    if (!chosen)
        return;
    if (chosen == gps) {
        toggleGpsFromMap(marker);
    } else if (chosen == link) {
        setToolMode(MapToolMode::Link);
        // Link mode is set first, as setToolMode() cancels a link toggle for every other mode; the
        // rubber line then starts where the menu was opened.
        m_gestures.startLinkRubber(pos);
        update();
    } else if (chosen == remove) {
        removeNodesFromMap(marker);
    }
}

void FloorplanWidget::hideTooltip()
{
    m_tooltip.hide();
}

// Hides the tip at once instead of after the delay, and ends the selection box, whose remaining
// mouse events may no longer arrive here.
void FloorplanWidget::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_tooltip.forget();
    m_selection.showSelectionBox(false);
}

bool FloorplanWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip)
        m_tooltip.showAt(static_cast<QHelpEvent *>(e)->pos());
    return QWidget::event(e);
}

// Switches the tool without checking whether its needs are met; rebuildMarkers() is what leaves
// link mode when the active marker is gone. The cursor of the previous tool is dropped each time.
void FloorplanWidget::setToolMode(MapToolMode mode)
{
    m_toolMode = mode;
    if (mode != MapToolMode::Link)
        m_gestures.cancelLinkToggle();
    unsetCursor();
    update();
}

// The exact comparison is enough here, as its only purpose is to save a repaint when the same
// values arrive again.
void FloorplanWidget::setViewDirection(double pan, double fov)
{
    if (pan == m_viewPan && fov == m_viewFov)
        return;
    m_viewPan = pan;
    m_viewFov = fov;
    update();
}

// Places or moves a node's marker and reports it by signal. No marker item is created here:
// rebuildMarkers() makes it from the coordinates stored in the project. On a web map x and y are
// taken as widget pixels whatever imageCoordinates says.
void FloorplanWidget::placeMarker(double x, double y, const QString &nodeId, bool imageCoordinates)
{
    const MarkerItemSPtr existing = markerByNodeId(nodeId);
    if (m_displayKind == CanvasDisplayKind::Floorplan) {
        if (!m_floorplanImage || m_floorplanImage->isEmpty() || !m_currentMap)
            return;
        QPointF at(x, y);
        if (!imageCoordinates)
            at = widgetToImage(at);
        // Held to the image and rounded to whole pixels: -3 becomes 0, 12.6 becomes 13, and 1005
        // on a 1000 pixel wide image becomes 1000.
        const double ix = std::round(std::clamp(at.x(), 0.0, double(m_floorplanImage->width())));
        const double iy = std::round(std::clamp(at.y(), 0.0, double(m_floorplanImage->height())));
        if (existing) {
            // An existing marker is moved at once, so the display follows without waiting for a
            // rebuild.
            existing->x = ix;
            existing->y = iy;
            update();
            emit floorplanMarkerMoved(nodeId, m_currentMap->id(), ix, iy);
        } else {
            emit floorplanMarkerPlaced(nodeId, m_currentMap->id(), int(ix), int(iy));
        }
        return;
    }
    const QPointF world = QPointF(x, y) + QPointF(webOrigin());
    const QPointF ll = MapGeometry::worldToLatLng(world.x(), world.y(), std::max(m_webZoom, 0));
    if (existing)
        emit mapMarkerMoved(nodeId, ll.x(), ll.y());
    else
        emit mapMarkerPlaced(nodeId, ll.x(), ll.y());
}

// Removes the given marker's node, or the whole selection if that node belongs to it. With A and B
// selected, a call for B removes both, while a call for C removes only C.
void FloorplanWidget::removeNodesFromMap(const MarkerItemSPtr &marker)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!marker || !p || !c)
        return;
    // The ids are gathered before the first signal, because the receivers may change the selection
    // or the markers. Each marker is then looked up afresh, and nodes without one are skipped.
    QStringList ids;
    const FhPanoramaNodeList selected = p->selectedNodes();
    bool inSelection = false;
    for (const FhPanoramaNodeSPtr &node : selected)
        inSelection = inSelection || node->nodeId() == marker->nodeId;
    if (inSelection)
        for (const FhPanoramaNodeSPtr &node : selected)
            ids << node->nodeId();
    else
        ids << marker->nodeId;
    // The macro makes the removals one undo step. It and the ignore flag must both be closed again
    // below, so nothing in between may return early.
    c->slotBeginUndoMacro(ids.size() > 1 ? tr("Remove nodes from map") : tr("Remove node from map"));
    c->slotIgnoreConnectionUpdates(true);
    for (const QString &id : std::as_const(ids)) {
        const MarkerItemSPtr m = markerByNodeId(id);
        if (!m)
            continue;
        if (m_displayKind == CanvasDisplayKind::Floorplan)
            emit floorplanMarkerDeleted(id, m->floorplanId);
        else
            emit mapMarkerDeleted(id);
    }
    c->slotIgnoreConnectionUpdates(false);
    c->slotEndUndoMacro();
}

// Switches automatic placement through a signal: for the marker alone with fewer than two nodes
// selected or without a controller, otherwise for all selected nodes as one undo step.
void FloorplanWidget::toggleGpsFromMap(const MarkerItemSPtr &marker)
{
    const HlvPanoramaProjectSPtr p = project();
    const QSharedPointer<FhPanoProjectController> c = controller();
    if (!marker || !p)
        return;
    if (p->selectedNodeCount() < 2 || !c) {
        emit floorplanMarkerAutoPlace(marker->nodeId, marker->floorplanId, !marker->autoPlace);
        return;
    }
    // Read once, so that all nodes end up with the same value instead of each being flipped. A
    // signal may also lead to a rebuild that rewrites marker->autoPlace while the loop is still
    // running.
    const bool autoPlace = !marker->autoPlace;
    c->slotBeginUndoMacro(tr("Toggle Node GPS from Map"));
    for (const FhPanoramaNodeSPtr &node : p->selectedNodes())
        if (const MarkerItemSPtr m = markerByNodeId(node->nodeId()))
            emit floorplanMarkerAutoPlace(m->nodeId, m->floorplanId, autoPlace);
    c->slotEndUndoMacro();
}

// Unlike markerWidgetPos() it leaves the web origin in and needs a marker that is not null.
QPointF FloorplanWidget::markerPoint(const MarkerItemSPtr &marker) const
{
    // Painter coordinates: widget pixels on a floor plan, world pixels on a web map.
    if (m_displayKind == CanvasDisplayKind::Floorplan && m_toolMode != MapToolMode::Geolocate)
        return imageToWidget(QPointF(marker->x, marker->y));
    return {marker->x, marker->y};
}

void FloorplanWidget::paintEvent(QPaintEvent *)
{
    // The first fit waits for painting, when the widget has its real size. The flag is cleared
    // before fitting so that this happens once, and the frame is skipped because the fit has just
    // changed zoom and scroll; update() asks for the next one.
    if (m_fitOnFirstPaint && m_displayKind == CanvasDisplayKind::Floorplan) {
        m_fitOnFirstPaint = false;
        if (m_toolMode == MapToolMode::Geolocate)
            fitGeolocate();
        else
            fitFloorplan();
        update();
        return;
    }
    QPainter painter(this);
    m_painter.paint(painter);
}

// This and the following input handlers only pass their events on. The gesture part decides what
// they mean, depending on tool and display, and calls back into the canvas to change the view.
void FloorplanWidget::mousePressEvent(QMouseEvent *event)
{
    m_gestures.press(event);
}

void FloorplanWidget::mouseMoveEvent(QMouseEvent *event)
{
    m_gestures.move(event);
}

void FloorplanWidget::mouseReleaseEvent(QMouseEvent *event)
{
    m_gestures.release(event);
}

void FloorplanWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_gestures.doubleClick(event);
}

void FloorplanWidget::wheelEvent(QWheelEvent *event)
{
    m_gestures.wheel(event);
}

void FloorplanWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_gestures.leave();
}

void FloorplanWidget::keyPressEvent(QKeyEvent *event)
{
    m_gestures.keyPress(event);
}

void FloorplanWidget::keyReleaseEvent(QKeyEvent *event)
{
    m_gestures.keyRelease(event);
}

// Drag and drop events reach the widget because the constructor turned on acceptDrops; whether a
// drag is accepted is decided in m_drop.
void FloorplanWidget::dragEnterEvent(QDragEnterEvent *event)
{
    m_drop.dragEnter(event);
}

void FloorplanWidget::dragMoveEvent(QDragMoveEvent *event)
{
    m_drop.dragMove(event);
}

void FloorplanWidget::dragLeaveEvent(QDragLeaveEvent *)
{
    m_drop.dragLeave();
}

void FloorplanWidget::dropEvent(QDropEvent *event)
{
    m_drop.drop(event);
}
