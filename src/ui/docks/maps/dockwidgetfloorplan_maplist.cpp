// The Tour Map dock's map list: the built-in maps, the Google map types and
// the project's maps; what selecting one does to the controls, the canvas
// and the Google page; and how the list follows loads, undo and redo.

#include "dockwidgetfloorplan.h"

#include "fhpanoprojectcontroller.h"
#include "floorplanwidget.h"
#include "googlemapsbgwidget.h"
#include "hlvconfigpanorama.h"
#include "hlvconfigpanoramafloorplans.h"
#include "mapgeometry.h"
#include "maptileconfig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <cmath>

namespace {
// Built-in tile maps, a separator, the four Google map types.
void fillDefaultMaps(QComboBox *box)
{
    for (const DefaultMapEntry &entry : MapTileConfig::defaultMaps())
        box->addItem(QCoreApplication::translate("Default Map", entry.title.toUtf8().constData()), entry.id);
    box->insertSeparator(box->count());
    const char *types[][2] = {{QT_TRANSLATE_NOOP("Default Map", "Google Maps - Roadmap"), "googlemaps/roadmap"},
                              {QT_TRANSLATE_NOOP("Default Map", "Google Maps - Satellite"), "googlemaps/satellite"},
                              {QT_TRANSLATE_NOOP("Default Map", "Google Maps - Hybrid"), "googlemaps/hybrid"},
                              {QT_TRANSLATE_NOOP("Default Map", "Google Maps - Terrain"), "googlemaps/terrain"}};
    for (const auto &type : types)
        box->addItem(QCoreApplication::translate("Default Map", type[0]), QString::fromLatin1(type[1]));
}

// The prefix alone marks an entry as built in, so a project map's id must not start with either
// one: slotUndoRedo would skip it and isWebLike would count it as a web map.
bool isBuiltInId(const QString &id)
{
    return id.startsWith(QLatin1String("default/")) || id.startsWith(QLatin1String("googlemaps/"));
}

QString entryText(HlvConfigPanoramaFloorplanItem *map)
{
    return map->title().isEmpty() ? QStringLiteral("<%1>").arg(map->id()) : map->title();
}

// The maps are read from the master node's configuration. Without a project, a master node, a
// configuration or a floor plan set the result is an empty list, so callers need no checks of
// their own.
QList<HlvConfigPanoramaFloorplanItem *> projectMaps(const HlvPanoramaProjectSPtr &p)
{
    const FhPanoramaNodeSPtr master = p ? p->masterNode() : FhPanoramaNodeSPtr();
    HlvConfigPanorama *view = master ? master->config() : nullptr;
    return view && view->floorplans() ? view->floorplans()->floorplans() : QList<HlvConfigPanoramaFloorplanItem *>();
}

bool isGoogleProvider(HlvConfigPanoramaFloorplanItem *map)
{
    return map && (map->mapProvider() == MapProviderGoogleMap || map->mapProvider() == MapProviderGoogleCustomStyle);
}
} // namespace

bool DockWidgetFloorplan::isWebMap(HlvConfigPanoramaFloorplanItem *map) const
{
    return map && map->type() == FloorplanSourceWeb;
}

// Reads m_activeMapId and m_activeMap together, so refreshActiveMap has to run after the id
// changes and before this is asked.
bool DockWidgetFloorplan::usesGoogleBackground() const
{
    return m_activeMapId.startsWith(QLatin1String("googlemaps/")) || (isWebMap(m_activeMap) && isGoogleProvider(m_activeMap));
}

// An empty id counts as web; that is what slotMapSelected sees as the previous id right after
// rebuildMapList has cleared it. An id the project no longer knows counts as not web.
bool DockWidgetFloorplan::isWebLike(const QString &id) const
{
    if (id.isEmpty() || isBuiltInId(id))
        return true;
    const HlvPanoramaProjectSPtr p = project();
    return p && isWebMap(p->floorplanById(id));
}

void DockWidgetFloorplan::updateNetworkMessage()
{
    const bool floorplan = m_activeMap && m_activeMap->type() == FloorplanSourceFile;
    m_networkMessage->setVisible(!m_networkMessage->text().isEmpty() && !floorplan);
}

// An undo can take the record out of the project, so it is looked up afresh by id instead of being
// trusted over time. Null means that no project record is active.
void DockWidgetFloorplan::refreshActiveMap()
{
    const HlvPanoramaProjectSPtr p = project();
    m_activeMap = p && !m_activeMapId.isEmpty() ? p->floorplanById(m_activeMapId) : nullptr;
}

// Fills the selector from scratch with its signals blocked, picks an entry and applies it by
// calling slotMapSelected itself. The pick is the last project map, or the default map if there is
// none; the earlier selection is not kept.
void DockWidgetFloorplan::rebuildMapList()
{
    const HlvPanoramaProjectSPtr p = project();
    m_mapSelector->blockSignals(true);
    m_mapSelector->clear();
    fillDefaultMaps(m_mapSelector);
    m_mapSelector->insertSeparator(m_mapSelector->count());
    // Entries from this index on are project maps. With 3 built-in tile maps there is a separator
    // at 3, the Google types at 4 to 7 and a separator at 8, so the value is 9. The remove button
    // and slotUndoRedo rely on it.
    m_firstProjectMapIndex = m_mapSelector->count();
    m_activeMapId.clear();
    m_mapSelector->setCurrentIndex(m_mapSelector->findData(m_defaultMapId));
    const QList<HlvConfigPanoramaFloorplanItem *> maps = projectMaps(p);
    if (p && p->nodeCount() > 0 && !maps.isEmpty()) {
        for (HlvConfigPanoramaFloorplanItem *map : maps)
            m_mapSelector->addItem(entryText(map), map->id());
        m_mapSelector->setCurrentIndex(m_mapSelector->count() - 1);
    }
    slotMapSelected();
    m_mapSelector->setVisible(m_mapSelector->count() > 0);
    m_mapSelector->blockSignals(false);
}

// Applies the selector's entry in one of three ways. Without a current node nothing is applied;
// while geolocating, the entry only changes what the canvas or the Google page shows; otherwise
// the controls, the layer list and the canvas follow it.
void DockWidgetFloorplan::slotMapSelected()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || !p->currentNode()) {
        // Nothing is applied without a current node, but the selection may
        // not keep a record that an undo has taken out of the project.
        if (p && m_activeMap && p->floorplanById(m_activeMapId) != m_activeMap)
            m_activeMap = nullptr;
        return;
    }
    const QString prev = m_activeMapId;
    m_activeMapId = m_mapSelector->currentData().toString();
    refreshActiveMap();
    const bool google = usesGoogleBackground();
    // The part after the slash is the map type handed to the Google page: "googlemaps/satellite"
    // gives "satellite". An id without a slash is used whole.
    const int slash = m_activeMapId.indexOf(QLatin1Char('/'));
    const QString suffix = slash < 0 ? m_activeMapId : m_activeMapId.mid(slash + 1);

    if (m_canvas->toolMode() == MapToolMode::Geolocate) {
        HlvConfigPanoramaFloorplanItem *record = p->floorplanById(m_activeMapId);
        if (!record) {
            m_canvas->selectMap(nullptr, google, m_activeMapId);
            m_webMap->setMapType(suffix);
        } else if (record->type() == FloorplanSourceFile) {
            // The floor plan being geolocated stays.
        } else if (isGoogleProvider(record)) {
            m_canvas->selectMap(nullptr, google, QString());
            m_webMap->setCustomMapType(record->googleCustomStyleCode());
        } else {
            m_canvas->selectMap(record, false, QString());
        }
        // The pick served as a background only, so the id and the selector return to the previous
        // entry. The blocker keeps that move from being signalled as a new selection.
        m_activeMapId = prev;
        const QSignalBlocker block(m_mapSelector);
        m_mapSelector->setCurrentIndex(m_mapSelector->findData(prev));
        return;
    }

    const bool floorplan = m_activeMap && m_activeMap->type() == FloorplanSourceFile;
    const bool web = isWebMap(m_activeMap);
    m_addressPanel->setVisible(!m_activeMap || web);
    updateNetworkMessage();
    m_geolocateAction->setEnabled(floorplan);
    m_measureAction->setEnabled(floorplan);
    m_limitsAction->setEnabled(web);
    m_pickPlaceAction->setEnabled(google);
    updatePickLandmarkEnabled();
    m_fitButton->setToolTip(floorplan ? tr("Fit floor plan in window.") : tr("Fit nodes in window."));
    m_removeButton->setVisible(m_mapSelector->currentIndex() >= m_firstProjectMapIndex);
    rebuildLayerList();

    QWidget *focus = QApplication::focusWidget();
    // During a sync from the project, the entry becomes the project's active map only if this dock
    // or a child of it has the focus. A pick made outside a sync needs no focus.
    if (!m_syncingFromProject || hasFocus() || (focus && isAncestorOf(focus))) {
        p->setActiveMap(m_activeMapId, true);
        cancelMapTool();
    }

    if (m_activeMap && web && isGoogleProvider(m_activeMap)) {
        m_canvas->selectMap(m_activeMap, true, QString());
        setGoogleMapStyle();
    } else if (m_activeMap) {
        m_canvas->selectMap(m_activeMap, false, QString());
    } else {
        m_canvas->selectMap(nullptr, google, m_activeMapId);
        m_webMap->setMapType(suffix);
    }

    // Labels are left alone only when the old and the new entry are both web maps. Going from a
    // built-in map to a floor plan file marks them dirty, and so does going back.
    if (!(isWebLike(m_activeMapId) && isWebLike(prev)))
        m_canvas->labelsDirty = true;
}

void DockWidgetFloorplan::updatePickLandmarkEnabled()
{
    const HlvPanoramaProjectSPtr p = project();
    const FhPanoramaNodeSPtr current = p ? p->currentNode() : FhPanoramaNodeSPtr();
    m_landmarkAction->setEnabled((!m_activeMap || isWebMap(m_activeMap)) && current && current->hasGeoLocation());
}

void DockWidgetFloorplan::rebuildLayerList()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap;
    if (!map || map->useMultiLayer() == 0 || map->mapProvider() == MapProviderOpenStreetMap) {
        m_layerSelector->hide();
        return;
    }
    m_layerSelector->show();
    {
        const QSignalBlocker block(m_layerSelector);
        m_layerSelector->clear();
        int n = 0;
        for (HlvConfigPanoramaMapLayer *layer : map->mapLayers()) {
            ++n;
            m_layerSelector->addItem(layer->name().isEmpty() ? tr("<Layer %1>").arg(n) : layer->name(),
                                     layer->templateOrStyle());
        }
        const QString shown =
            map->mapProvider() == MapProviderMapbox ? map->shownLayerStyle() : map->shownLayerTemplate();
        const int index = m_layerSelector->findData(shown);
        // A stored layer that is not in the list leaves the first entry selected, because addItem
        // on an emptied box selects it. The call to slotMapLayerSelected below then stores that
        // entry in the map.
        if (index >= 0)
            m_layerSelector->setCurrentIndex(index);
    }
    slotMapLayerSelected();
}

void DockWidgetFloorplan::slotMapLayerSelected()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap;
    if (!map)
        return;
    const QString data = m_layerSelector->currentData().toString();
    if (map->mapProvider() == MapProviderCustom)
        map->setShownLayerTemplate(data);
    else if (map->mapProvider() == MapProviderMapbox)
        map->setShownLayerStyle(data);
    else {
        map->setShownLayerMapType(data);
        m_webMap->setMapType(data);
    }
    m_canvas->applyMapProvider();
    m_canvas->mapPropertiesDirty = true;
    m_canvas->markersDirty = true;
}

// Makes the selector's entry the project's active map. This makes up for a sync without focus,
// where slotMapSelected does not tell the project.
void DockWidgetFloorplan::slotFocusIn()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p)
        return;
    m_activeMapId = m_mapSelector->currentData().toString();
    refreshActiveMap();
    p->setActiveMap(m_activeMapId, true);
}

void DockWidgetFloorplan::projectChanged()
{
    // The flag spans the whole rebuild so that slotMapSelected can tell this selection from a
    // user's. The list comes first, so the filter and the zoom fit run with the new map already
    // selected.
    m_syncingFromProject = true;
    rebuildMapList();
    cancelMapTool();
    m_canvas->applyTourFilter();
    slotZoomFit();
    m_syncingFromProject = false;
}

// Patches changed titles in place and rebuilds the list only if its maps and the project's differ,
// because a rebuild moves the selection to the last project map.
void DockWidgetFloorplan::slotUndoRedo()
{
    const HlvPanoramaProjectSPtr p = project();
    if (!p || p->ignoreConnectionUpdates)
        return;
    m_syncingFromProject = true;
    bool consistent = true;
    for (int i = 0; i < m_mapSelector->count(); ++i) {
        const QString id = m_mapSelector->itemData(i).toString();
        if (id.isEmpty() || isBuiltInId(id))
            continue;
        HlvConfigPanoramaFloorplanItem *record = p->floorplanById(id);
        if (!record) {
            consistent = false;
            continue;
        }
        if (m_mapSelector->itemText(i) != record->title())
            m_mapSelector->setItemText(i, entryText(record));
    }
    const QList<HlvConfigPanoramaFloorplanItem *> maps = projectMaps(p);
    // The loop above finds entries whose map is gone; this one finds maps without an entry, such
    // as one brought back by an undo.
    for (HlvConfigPanoramaFloorplanItem *map : maps)
        if (m_mapSelector->findData(map->id()) < 0)
            consistent = false;
    if (!consistent || m_mapSelector->count() - m_firstProjectMapIndex != maps.size())
        rebuildMapList();
    // A map removed by the undo never stays the selected record.
    refreshActiveMap();
    if (m_activeMap) {
        const FhPanoramaNodeSPtr current = p->currentNode();
        m_landmarkAction->setEnabled(isWebMap(m_activeMap) && current && current->hasGeoLocation());
    }
    rebuildLayerList();
    m_syncingFromProject = false;
}

void DockWidgetFloorplan::slotActiveMapEdited()
{
    if (m_canvas->toolMode() == MapToolMode::Geolocate)
        return;
    m_canvas->applyMapProvider();
    const bool google = usesGoogleBackground();
    m_canvas->setGoogleBackground(google);
    if (google) {
        // The conversion uses a zoom of at least 0, so a web zoom of -1 is converted as 0, while
        // the zoom signal carries the value as it is.
        const int zoom = std::max(m_canvas->webZoom(), 0);
        emit m_canvas->mapZoomChanged(m_canvas->webZoom());
        const QPointF ll = MapGeometry::worldToLatLng(m_canvas->webCenter().x(), m_canvas->webCenter().y(), zoom);
        emit m_canvas->mapCenterChanged(ll.x(), ll.y());
    }
    m_canvas->mapPropertiesDirty = true;
    m_canvas->markersDirty = true;
    if (isWebMap(m_activeMap) && isGoogleProvider(m_activeMap))
        setGoogleMapStyle();
}

// The base map type is set first. The custom style follows only for a map without multiple layers
// whose code is not empty and parses as JSON; otherwise the plain type stays.
void DockWidgetFloorplan::setGoogleMapStyle()
{
    HlvConfigPanoramaFloorplanItem *map = m_activeMap;
    if (!map)
        return;
    m_webMap->setMapType(map->googleMapType());
    const QString code = map->googleCustomStyleCode();
    if (code.isEmpty() || map->useMultiLayer() != 0)
        return;
    QJsonParseError error;
    QJsonDocument::fromJson(code.toUtf8(), &error);
    if (error.error == QJsonParseError::NoError)
        m_webMap->setCustomMapType(code);
}
